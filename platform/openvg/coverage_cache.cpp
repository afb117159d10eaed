#include "openvg/coverage_cache.h"

#include <bit>

namespace platform::vg {

CoverageCache::CoverageCache(std::size_t entries) : entries_(std::bit_ceil(entries)) {}

std::size_t CoverageCache::slot_of(const CoverageKey& key) const {
  // FNV-1a over the key's fields.
  std::uint64_t h = 1469598103934665603ull;
  const auto mix = [&](std::uint32_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  mix(key.path);
  mix(key.version);
  for (float f : {key.sx, key.shy, key.shx, key.sy}) mix(std::bit_cast<std::uint32_t>(f));
  mix(static_cast<std::uint32_t>(key.fraction_x));
  mix(static_cast<std::uint32_t>(key.fraction_y));
  mix(key.fill_rule ^ (key.quality << 16));
  return static_cast<std::size_t>(h ^ (h >> 29)) & (entries_.size() - 1);
}

const std::vector<std::uint8_t>* CoverageCache::find(const CoverageKey& key) {
  const std::size_t start = slot_of(key);
  for (std::size_t i = 0; i < kProbe; ++i) {
    Entry& e = entries_[(start + i) & (entries_.size() - 1)];
    if (e.last_used != 0 && e.key == key) {
      e.last_used = ++clock_;
      return &e.data;
    }
  }
  return nullptr;
}

std::vector<std::uint8_t>& CoverageCache::insert(const CoverageKey& key) {
  const std::size_t start = slot_of(key);
  Entry* victim = &entries_[start];
  for (std::size_t i = 0; i < kProbe; ++i) {
    Entry& e = entries_[(start + i) & (entries_.size() - 1)];
    if (e.last_used == 0 || e.key == key) {
      victim = &e;
      break;
    }
    if (e.last_used < victim->last_used) victim = &e;
  }
  victim->key = key;
  victim->last_used = ++clock_;
  return victim->data;
}

}  // namespace platform::vg
