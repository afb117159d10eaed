// Path objects: segment data as appended, and the geometry drawn from it
// (absolute vertices in user space, their bounds, and whether the path is
// one axis-aligned rectangle, which the fast fills use).
#pragma once

#include <VG/openvg.h>

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "openvg/handles.h"
#include "openvg/matrix.h"
#include "openvg/params.h"

namespace platform::vg {

// Vertex commands of the geometry cache; the values are the rasteriser's
// own, so the cache feeds it without translation.
enum VertexCommand : std::uint8_t {
  kMoveTo = 1,
  kLineTo = 2,
  kCurve3 = 3,  // quadratic: control point, then end point
  kCurve4 = 4,  // cubic: two control points, then end point
  kClose = 0x0F | 0x40,  // end of polygon, closed
};

struct Vertex {
  double x, y;
  std::uint8_t command;
};

// An axis-aligned box; empty when min > max.
struct Box {
  double x0 = 1, y0 = 1, x1 = 0, y1 = 0;
  bool empty() const { return x0 > x1 || y0 > y1; }
  void add(double x, double y) {
    if (empty()) x0 = x1 = x, y0 = y1 = y;
    else x0 = x < x0 ? x : x0, x1 = x > x1 ? x : x1, y0 = y < y0 ? y : y0, y1 = y > y1 ? y : y1;
  }
};

// The state that relative and smooth segments depend on.
struct Pen {
  double start_x = 0, start_y = 0;      // start of the current subpath
  double x = 0, y = 0;                  // current point
  double control_x = 0, control_y = 0;  // last control point, reflected by smooth segments
  bool subpath_open = false;            // a MOVE_TO has begun a subpath not yet closed
};

struct Path : Object {
  static constexpr Kind kKind = Kind::Path;
  Path(VGint format, VGPathDatatype datatype, VGfloat scale, VGfloat bias, VGbitfield capabilities);

  const VGint format;
  const VGPathDatatype datatype;
  const VGfloat scale;
  const VGfloat bias;
  VGbitfield capabilities;

  std::vector<std::uint8_t> segments;  // commands as appended (segment | abs/rel)
  std::vector<VGfloat> coords;         // coordinates in user units (scale and bias applied)

  // Geometry cache in user space, absolute, arcs as cubics; kept up to date
  // with every change, so drawing never rebuilds it.
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> vertex_segment;  // the segment each vertex came from
  Pen pen;                                    // after the last segment
  Box bounds;                                 // of the geometry, curves tight
  bool finite = true;                         // no coordinate is infinite or NaN
  std::uint32_t version = 0;                  // changes with the geometry
  std::uint32_t fills = 0;                    // times filled (paths drawn once are not cached)
  // `bounds` as centre and half extents in float, for the per-draw test of
  // whether the path can touch the surface at all. The centre is NaN, which
  // fails that test, when there is nothing to draw: no geometry, or geometry
  // that is not finite.
  float centre_x = NAN, centre_y = NAN, half_width = -1, half_height = -1;

  // Set when the path is a single axis-aligned rectangle (corners in user
  // space), which may be filled without the rasteriser.
  bool is_rectangle = false;
  Box rectangle;
};

// Number of coordinates a segment command takes; -1 for an invalid command.
int coordinate_count(std::uint8_t command);

// The bounds of the path after `t`: tight for lines and curves.
Box transformed_bounds(const Path& path, const Matrix& t);

// Appends segments with their coordinates as stored values of the path's
// datatype (each read as stored * scale + bias), as vgAppendPathData does
// with its data: for VGU, which encodes its shapes itself. False, with the
// path unchanged, when memory runs out. The caller checks the segments and
// the path's capabilities.
bool append_stored_segments(Path& path, std::span<const std::uint8_t> segments, std::span<const double> stored);

// Path parameters for vgGetParameter*.
ParamResult get_path_parameter(const Path& path, VGint type, std::vector<double>& out);

}  // namespace platform::vg
