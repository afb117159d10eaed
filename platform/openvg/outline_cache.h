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
#include "openvg/path.h"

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

// Outlines of paths filled for the first time, found by their shape: a
// balloon is a new path every frame, of the same size, somewhere else. A
// path matches a stored shape when, under the same linear part, its vertices
// less its first one lie within kTolerance pixels of the stored shape's
// (those of a moved shape differ only by their rounding); the stored outline
// is then moved to where its first vertex lands. Only paths with curves and
// at most kMostVertices vertices are kept, and their outlines only up to
// OutlineCache::kMostPoints points; the table is direct-mapped.
class ShapeOutlineCache {
 public:
  static constexpr std::size_t kSlots = 4096;
  static constexpr std::size_t kMostVertices = 64;
  static constexpr double kTolerance = 1.0 / 1024;

  // Whether a path of these vertices can be kept.
  static bool keeps(const std::vector<Vertex>& vertices);
  // The outline stored for this shape under `linear` (a, b, c, d of the
  // matrix), or nullptr; `vertices` as keeps() took them.
  const std::vector<FlatPoint>* find(const std::vector<Vertex>& vertices, const float linear[4]) const;
  // The slot's buffer, emptied, now under this shape.
  std::vector<FlatPoint>& insert(const std::vector<Vertex>& vertices, const float linear[4]);
  // Lets go of the entry for this shape and its memory.
  void forget(const std::vector<Vertex>& vertices, const float linear[4]);

 private:
  struct Entry {
    bool used = false;
    float linear[4] = {};
    std::vector<Vertex> shape;  // the vertices less the first one's position
    std::vector<FlatPoint> points;
  };
  static std::size_t slot_of(const std::vector<Vertex>& vertices, const float linear[4]);
  static bool matches(const Entry& e, const std::vector<Vertex>& vertices, const float linear[4]);
  std::vector<Entry> slots_;  // made at the first insert()
};

}  // namespace platform::vg
