// Coverage of solid fills kept for reuse: glyph paths are drawn again and
// again at the same size, and a moving label comes back to the same fraction
// of a pixel, so their rasterised coverage can be replayed instead of
// rasterised anew (small_fills.h decides what is stored and replays it).
//
// Call order: find() a key; on a miss, seen_before() tells whether the key
// was offered before, and only then is its coverage insert()ed: a placement
// seen once is not kept, most are never seen again. Entries are held to a
// budget of bytes.
#pragma once

#include <VG/openvg.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::vg {

// The steps of a phase: a sixteenth of a pixel.
constexpr int kPhaseSteps = 16;

// What a path's coverage depends on. The translation's whole pixels are not
// part of it: coverage is made at the phase and moved.
struct CoverageKey {
  VGHandle path = VG_INVALID_HANDLE;
  std::uint32_t version = 0;  // the path's geometry version
  float sx = 0, shy = 0, shx = 0, sy = 0;
  std::int32_t phase_x = 0, phase_y = 0;  // in 1/kPhaseSteps pixel
  std::uint32_t fill_rule = 0, quality = 0;
  bool operator==(const CoverageKey&) const = default;
};

// Entries in an open-addressed table that grows with them, replaced least
// recently used first within a short probe window, and held to a budget of
// bytes: past it, entries not used for a while are let go. Entries keep
// their buffers when replaced, so a cache in steady state allocates little.
class CoverageCache {
 public:
  static constexpr std::size_t kDefaultBudget = std::size_t{16} << 20;
  explicit CoverageCache(std::size_t budget_bytes = kDefaultBudget);

  // The stored coverage for `key`, or nullptr.
  const std::vector<std::uint8_t>* find(const CoverageKey& key);
  // True when `key` was offered before (and may now be stored); otherwise
  // remembers it and gives false. Remembers a bounded number of keys.
  bool seen_before(const CoverageKey& key);
  // A buffer of `bytes` bytes to store coverage for `key` in.
  std::vector<std::uint8_t>& insert(const CoverageKey& key, std::size_t bytes);

  std::uint64_t lookups() const { return lookups_; }
  std::uint64_t hits() const { return hits_; }
  std::size_t entries() const { return occupied_; }
  std::size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    CoverageKey key;
    std::uint64_t last_used = 0;  // 0: empty
    std::vector<std::uint8_t> data;
  };
  static constexpr std::size_t kProbe = 8;
  static constexpr std::size_t kFirstSlots = 1024, kMostSlots = std::size_t{1} << 16;
  static constexpr std::size_t kSeenSlots = 65536;

  static std::uint64_t hash_of(const CoverageKey& key);
  Entry& victim_for(const CoverageKey& key);
  void grow();
  void release(Entry& e);
  void keep_to_budget(std::size_t incoming);

  std::vector<Entry> slots_;
  std::vector<std::uint32_t> seen_;  // fingerprints of keys offered once
  std::size_t budget_, bytes_ = 0, occupied_ = 0, hand_ = 0;
  std::uint64_t clock_ = 0, lookups_ = 0, hits_ = 0;
};

}  // namespace platform::vg
