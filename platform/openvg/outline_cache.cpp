// The outline cache. See outline_cache.h.
#include "openvg/outline_cache.h"

#include <agg_basics.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "openvg/key_hash.h"

namespace platform::vg {

std::size_t OutlineCache::slot_of(const OutlineKey& key) {
  const std::uint64_t h = KeyHash().mix(key.path).mix(key.version).mix({key.sx, key.shy, key.shx, key.sy}).value();
  return static_cast<std::size_t>(h) & (kSlots - 1);
}

const std::vector<OutlinePoint>* OutlineCache::find(const OutlineKey& key) const {
  if (slots_.empty()) return nullptr;
  const Entry& e = slots_[slot_of(key)];
  return e.used && e.key == key ? &e.points : nullptr;
}

std::vector<OutlinePoint>& OutlineCache::insert(const OutlineKey& key) {
  if (slots_.empty()) slots_.resize(kSlots);
  Entry& e = slots_[slot_of(key)];
  e.key = key;
  e.used = true;
  e.points.clear();
  return e.points;
}

void OutlineCache::forget(const OutlineKey& key) {
  if (slots_.empty()) return;
  Entry& e = slots_[slot_of(key)];
  if (!(e.used && e.key == key)) return;
  e.used = false;
  std::vector<OutlinePoint>().swap(e.points);
}

namespace {

// How far a pixel reaches under the linear part: the larger column sum.
double stretch_of(const float linear[4]) {
  return std::max(std::fabs(linear[0]) + std::fabs(linear[2]), std::fabs(linear[1]) + std::fabs(linear[3]));
}

// A shape's coordinate, on a grid of 1/16 pixel, for its hash: shapes that
// match almost always fall on the same points. Rounded by hand: lround() is
// a call, and this runs for every vertex of every new path. Beyond what an
// integer holds (or NaN) every coordinate falls on one point.
std::uint32_t on_grid(double from_first, double stretch) {
  const double g = from_first * stretch * 16;
  if (!(std::fabs(g) < 1e15)) return 0;
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(g + (g < 0 ? -0.5 : 0.5)));
}

// A path with a vertex farther than this from its first one (in its own
// units) is not kept.
constexpr double kMostReach = 1 << 20;

// A vertex's position from the first one; nothing for a command that has
// no position (a close), whose coordinates mean nothing.
void from_first(const Vertex& v, const Vertex& first, double& dx, double& dy) {
  const bool placed = agg::is_vertex(v.command);
  dx = placed ? v.x - first.x : 0;
  dy = placed ? v.y - first.y : 0;
}

}  // namespace

bool ShapeOutlineCache::keeps(const std::vector<Vertex>& vertices) {
  if (vertices.empty() || vertices.size() > kMostVertices) return false;
  const Vertex& first = vertices.front();
  bool curves = false;
  for (const Vertex& v : vertices) {
    curves |= v.command == agg::path_cmd_curve3 || v.command == agg::path_cmd_curve4;
    double dx, dy;
    from_first(v, first, dx, dy);
    if (!(std::fabs(dx) < kMostReach && std::fabs(dy) < kMostReach)) return false;
  }
  return curves;
}

std::size_t ShapeOutlineCache::slot_of(const std::vector<Vertex>& vertices, const float linear[4]) {
  const double stretch = stretch_of(linear);
  const Vertex& first = vertices.front();
  KeyHash h;
  h.mix({linear[0], linear[1], linear[2], linear[3]});
  for (const Vertex& v : vertices) {
    double dx, dy;
    from_first(v, first, dx, dy);
    h.mix(v.command).mix(on_grid(dx, stretch)).mix(on_grid(dy, stretch));
  }
  return static_cast<std::size_t>(h.value()) & (kSlots - 1);
}

bool ShapeOutlineCache::matches(const Entry& e, const std::vector<Vertex>& vertices, const float linear[4]) {
  if (!e.used || e.shape.size() != vertices.size()) return false;
  for (int i = 0; i < 4; ++i)
    if (std::bit_cast<std::uint32_t>(e.linear[i]) != std::bit_cast<std::uint32_t>(linear[i])) return false;
  const double tolerance = kTolerance / std::max(stretch_of(linear), 1e-30);
  const Vertex& first = vertices.front();
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& s = e.shape[i];
    double dx, dy;
    from_first(vertices[i], first, dx, dy);
    if (vertices[i].command != s.command || !(std::fabs(dx - s.x) <= tolerance) || !(std::fabs(dy - s.y) <= tolerance))
      return false;
  }
  return true;
}

const std::vector<FlatPoint>* ShapeOutlineCache::find(const std::vector<Vertex>& vertices,
                                                      const float linear[4]) const {
  if (slots_.empty()) return nullptr;
  const Entry& e = slots_[slot_of(vertices, linear)];
  return matches(e, vertices, linear) ? &e.points : nullptr;
}

std::vector<FlatPoint>& ShapeOutlineCache::insert(const std::vector<Vertex>& vertices, const float linear[4]) {
  if (slots_.empty()) slots_.resize(kSlots);
  Entry& e = slots_[slot_of(vertices, linear)];
  e.used = true;
  std::copy(linear, linear + 4, e.linear);
  const Vertex& first = vertices.front();
  e.shape.clear();
  for (const Vertex& v : vertices) {
    double dx, dy;
    from_first(v, first, dx, dy);
    e.shape.push_back({dx, dy, v.command});
  }
  e.points.clear();
  return e.points;
}

void ShapeOutlineCache::forget(const std::vector<Vertex>& vertices, const float linear[4]) {
  if (slots_.empty()) return;
  Entry& e = slots_[slot_of(vertices, linear)];
  e.used = false;
  std::vector<Vertex>().swap(e.shape);
  std::vector<FlatPoint>().swap(e.points);
}

}  // namespace platform::vg
