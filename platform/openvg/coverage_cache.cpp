// The coverage cache. See coverage_cache.h.
#include "openvg/coverage_cache.h"

#include <algorithm>

#include "openvg/key_hash.h"

namespace platform::vg {

CoverageCache::CoverageCache(std::size_t budget_bytes)
    : slots_(kFirstSlots), budget_(budget_bytes) {}

std::uint64_t CoverageCache::hash_of(const CoverageKey& key) {
  return KeyHash()
      .mix(key.path)
      .mix(key.version)
      .mix({key.sx, key.shy, key.shx, key.sy})
      .mix(static_cast<std::uint32_t>(key.phase_x) | (static_cast<std::uint32_t>(key.phase_y) << 8))
      .mix(key.fill_rule ^ (key.quality << 16))
      .value();
}

const std::vector<std::uint8_t>* CoverageCache::find(const CoverageKey& key) {
  ++lookups_;
  const std::size_t mask = slots_.size() - 1, start = static_cast<std::size_t>(hash_of(key)) & mask;
  for (std::size_t i = 0; i < kProbe; ++i) {
    Entry& e = slots_[(start + i) & mask];
    if (e.last_used != 0 && e.key == key) {
      e.last_used = ++clock_;
      ++hits_;
      return &e.data;
    }
  }
  return nullptr;
}

bool CoverageCache::seen_before(const CoverageKey& key) {
  const std::uint64_t h = hash_of(key);
  const auto fingerprint = static_cast<std::uint32_t>(h >> 32) | 1u;
  // Made at first use: a context that never fills a path twice needs none.
  if (seen_.empty()) seen_.assign(kSeenSlots, 0);
  std::uint32_t& slot = seen_[static_cast<std::size_t>(h) & (kSeenSlots - 1)];
  if (slot == fingerprint) return true;
  slot = fingerprint;
  return false;
}

// An empty slot in the key's probe window, the key's own, or else the
// window's least recently used.
CoverageCache::Entry& CoverageCache::victim_for(const CoverageKey& key) {
  const std::size_t mask = slots_.size() - 1, start = static_cast<std::size_t>(hash_of(key)) & mask;
  Entry* victim = &slots_[start];
  for (std::size_t i = 0; i < kProbe; ++i) {
    Entry& e = slots_[(start + i) & mask];
    if (e.last_used == 0 || e.key == key) return e;
    if (e.last_used < victim->last_used) victim = &e;
  }
  return *victim;
}

// Twice the slots, every entry moved into the new table (an entry whose
// window is full there is let go).
void CoverageCache::grow() {
  std::vector<Entry> old(slots_.size() * 2);
  old.swap(slots_);
  occupied_ = 0;
  bytes_ = 0;
  for (Entry& e : old) {
    if (e.last_used == 0) continue;
    Entry& to = victim_for(e.key);
    if (to.last_used != 0) continue;
    to = std::move(e);
    ++occupied_;
    bytes_ += to.data.capacity();
  }
}

void CoverageCache::release(Entry& e) {
  bytes_ -= e.data.capacity();
  std::vector<std::uint8_t>().swap(e.data);
  e.last_used = 0;
  --occupied_;
}

// Lets go of entries, oldest first as a clock hand finds them, until
// `incoming` more bytes fit the budget.
void CoverageCache::keep_to_budget(std::size_t incoming) {
  const std::size_t n = slots_.size();
  for (std::size_t step = 0; step < 2 * n && occupied_ > 0 && bytes_ + incoming > budget_; ++step) {
    Entry& e = slots_[hand_];
    hand_ = (hand_ + 1) % n;
    // Past the first round every entry goes; in it, only the older half.
    if (e.last_used != 0 && (step >= n || e.last_used + occupied_ / 2 < clock_)) release(e);
  }
}

std::vector<std::uint8_t>& CoverageCache::insert(const CoverageKey& key, std::size_t bytes) {
  if (occupied_ >= slots_.size() / 2 && slots_.size() < kMostSlots && bytes_ + bytes <= budget_) grow();
  Entry* e = &victim_for(key);
  if (e->last_used != 0) release(*e);
  keep_to_budget(bytes);
  e->key = key;
  e->last_used = ++clock_;
  e->data.resize(bytes);
  bytes_ += e->data.capacity();
  ++occupied_;
  return e->data;
}

}  // namespace platform::vg
