// Coverage of solid fills kept for reuse: glyph paths are drawn again and
// again at the same size and the same fraction of a pixel (a banner moves by
// whole pixels), so their rasterised coverage can be replayed instead of
// rasterised anew.
//
// Call order: fill_small_solid() looks the draw up; on a hit it replays the
// stored coverage, moved by the translation's whole pixels; on a miss it
// rasterises at the fraction of a pixel, writes the result, and (from the
// path's second fill on) records it in AGG's serialised scanline form. A
// shape that covers nothing is stored as empty coverage and replays as
// nothing; draws that are not small solid fills are declined.
#pragma once

#include <VG/openvg.h>

#include <cstdint>
#include <vector>

namespace platform {
struct Surface;
}

namespace platform::vg {

struct Context;
struct RenderState;
struct Path;
struct Matrix;

// What a path's coverage depends on. The translation's whole pixels are not
// part of it: coverage is made at the fraction of a pixel and moved.
struct CoverageKey {
  VGHandle path = VG_INVALID_HANDLE;
  std::uint32_t version = 0;  // the path's geometry version
  float sx = 0, shy = 0, shx = 0, sy = 0;
  std::int32_t fraction_x = 0, fraction_y = 0;  // in 1/256 pixel
  std::uint32_t fill_rule = 0, quality = 0;
  bool operator==(const CoverageKey&) const = default;
};

// A fixed number of entries, replaced least recently used first within a
// short probe window. Entries keep their buffers, so a full cache allocates
// nothing more in steady state.
class CoverageCache {
 public:
  explicit CoverageCache(std::size_t entries = 2048);

  // The stored coverage for `key`, or nullptr.
  const std::vector<std::uint8_t>* find(const CoverageKey& key);
  // A buffer to store coverage for `key` in, replacing an old entry.
  std::vector<std::uint8_t>& insert(const CoverageKey& key);

 private:
  struct Entry {
    CoverageKey key;
    std::uint64_t last_used = 0;  // 0: empty
    std::vector<std::uint8_t> data;
  };
  static constexpr std::size_t kProbe = 8;

  std::size_t slot_of(const CoverageKey& key) const;

  std::vector<Entry> entries_;
  std::uint64_t clock_ = 0;
};

// A solid fill of a shape up to 256 pixels each way, through the
// cache of `st`. False when the draw is not of that kind.
bool fill_small_solid(Context& ctx, RenderState& st, Surface& surface, Path& path, const Matrix& t);

}  // namespace platform::vg
