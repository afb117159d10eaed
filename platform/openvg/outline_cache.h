// Flattened outlines of small shapes kept for reuse. A label or a line of
// text comes back at one size and many fractions of a pixel; its outline is
// the same at each, only moved, so it is flattened once per size and moved
// by the fraction in whole steps of the rasteriser's 1/256 pixel.
//
// Call order: find() with the key; on nullptr, flatten the path at no
// translation and insert() the points. Outlines of more than kMostPoints
// points are not kept (they are flattened at every draw). The table is
// direct-mapped: a key takes its slot from whatever held it.
#pragma once

#include <VG/openvg.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "openvg/box_raster.h"

namespace platform::vg {

// What a flattened outline depends on: the path's geometry and the linear
// part of the matrix (the translation moves it).
struct OutlineKey {
  VGHandle path = VG_INVALID_HANDLE;
  std::uint32_t version = 0;
  float sx = 0, shy = 0, shx = 0, sy = 0;
  bool operator==(const OutlineKey&) const = default;
};

class OutlineCache {
 public:
  static constexpr std::size_t kSlots = 512;
  static constexpr std::size_t kMostPoints = 1024;

  const std::vector<OutlinePoint>* find(const OutlineKey& key) const;
  // The slot's buffer, emptied, now under `key`.
  std::vector<OutlinePoint>& insert(const OutlineKey& key);
  // Lets go of `key`'s entry and its memory (an outline too long to keep).
  void forget(const OutlineKey& key);

 private:
  struct Entry {
    OutlineKey key;
    bool used = false;
    std::vector<OutlinePoint> points;
  };
  static std::size_t slot_of(const OutlineKey& key);
  std::vector<Entry> slots_;  // made at the first insert()
};

}  // namespace platform::vg
