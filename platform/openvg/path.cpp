// Paths: segment decoding, the user-space geometry cache, bounds and the
// path entry points.
//
// Call order: vgCreatePath, vgAppendPathData (or another path's data), then
// draws, which use the geometry cache: the segments turned into absolute
// lines and curves once per change of the path (its version). Bad segment
// data is VG_ILLEGAL_ARGUMENT_ERROR and appends nothing; a path without
// segments draws nothing and has empty bounds (width and height -1).
#include "openvg/path.h"

#include <agg_bezier_arc.h>
#include <agg_curves.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <numbers>

#include "common/settings.h"
#include "openvg/context.h"
#include "openvg/enum_args.h"

namespace platform::vg {

// Turns OpenVG path commands and coordinates into absolute user-space vertices and answers queries
// about them. Entry points check their arguments, then hand the commands to append_segments(),
// which stores them and has extend_geometry() decode each with next_segment(), add its vertices
// and refresh bounds, cull box, rectangle flag and version. Coordinates are stored already scaled
// and biased, so changing them in place calls for rebuild_geometry(). The path's own Pen carries
// position and subpath state from one append to the next; length queries, transforms and
// interpolation decode the segments again with a fresh Pen.
Path::Path(VGint format_, VGPathDatatype datatype_, VGfloat scale_, VGfloat bias_, VGbitfield capabilities_)
    : Object(kKind), format(format_), datatype(datatype_), scale(scale_), bias(bias_), capabilities(capabilities_) {}

// The vertex commands must keep AGG's numeric values, close flag included. If either side changed,
// the build stops here instead of vertices being taken for other commands.
static_assert(int{kMoveTo} == int{agg::path_cmd_move_to} && int{kLineTo} == int{agg::path_cmd_line_to} &&
              int{kCurve3} == int{agg::path_cmd_curve3} && int{kCurve4} == int{agg::path_cmd_curve4} &&
              int{kClose} == (int{agg::path_cmd_end_poly} | int{agg::path_flags_close}));

// The lowest bit of a command marks relative coordinates and does not change how many there are,
// so it is shifted away before the lookup: 11, a relative quadratic, gives 11 >> 1 = 5 and so 4
// values. Anything past the last arc gives -1, which callers that add up counts must have ruled
// out beforehand.
int coordinate_count(std::uint8_t command) {
  static constexpr int kCounts[13] = {0, 2, 2, 1, 1, 4, 6, 2, 4, 5, 5, 5, 5};
  const int segment = command >> 1;
  return segment < 13 ? kCounts[segment] : -1;
}

namespace {

constexpr VGbitfield kAllCapabilities = VG_PATH_CAPABILITY_ALL;

// --- coordinate data --------------------------------------------------------

int datatype_size(VGPathDatatype datatype) {
  // Both 4-byte types, S_32 and F, fall to the default.
  switch (datatype) {
    case VG_PATH_DATATYPE_S_8: return 1;
    case VG_PATH_DATATYPE_S_16: return 2;
    default: return 4;
  }
}

bool valid_datatype(VGint datatype) { return datatype >= VG_PATH_DATATYPE_S_8 && datatype <= VG_PATH_DATATYPE_F; }

// Reads value `i`, an index in values and not in bytes, before scale and bias. The widest integer
// type, 32 bits, is still exact in a double.
double read_raw(VGPathDatatype datatype, const void* data, std::size_t i) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  switch (datatype) {
    case VG_PATH_DATATYPE_S_8: return static_cast<std::int8_t>(bytes[i]);
    case VG_PATH_DATATYPE_S_16: {
      std::int16_t v;
      // Copied out with memcpy because the bytes may not be read through a pointer to another
      // type.
      std::memcpy(&v, bytes + 2 * i, 2);
      return v;
    }
    case VG_PATH_DATATYPE_S_32: {
      std::int32_t v;
      std::memcpy(&v, bytes + 4 * i, 4);
      return v;
    }
    default: {
      float v;
      std::memcpy(&v, bytes + 4 * i, 4);
      return v;
    }
  }
}

// Worked out in double and rounded to float once, at the end.
VGfloat to_user(const Path& path, double raw) { return static_cast<VGfloat>(raw * path.scale + path.bias); }

// A user-space value as the path's datatype can hold it.
VGfloat requantise(const Path& path, double user) {
  // Undoes to_user(). The division is why vgCreatePath refuses a scale of 0.
  const double raw = (user - path.bias) / path.scale;
  if (path.datatype == VG_PATH_DATATYPE_F) return to_user(path, static_cast<float>(raw));
  const int bits = 8 * datatype_size(path.datatype);
  const double limit = std::ldexp(1.0, bits - 1);
  // Rounds to a whole step, then clamps to the signed range; NaN becomes 0. With S_8 and scale
  // 0.5, a user value of 10.3 is raw 20.6, stored as 21 and returned as 10.5, while 70.3 is raw
  // 140.6, clamped to 127 and returned as 63.5.
  const double q = std::isnan(raw) ? 0.0 : std::clamp(std::nearbyint(raw), -limit, limit - 1);
  return to_user(path, q);
}

// Commands up to this one are exactly those for which coordinate_count() has an entry.
bool valid_command(std::uint8_t command) { return command <= VG_LCWARC_TO_REL; }

// SIZE_MAX when the total does not fit size_t (on a 32-bit target), which no
// storage can hold.
std::size_t total_coordinates(const std::uint8_t* commands, VGint count) {
  // Summed in 64 bits: at most six values a segment times the largest VGint would overflow 32. The
  // commands must already be valid, since a count of -1 would turn into a huge unsigned number.
  std::uint64_t total = 0;
  for (VGint i = 0; i < count; ++i) total += static_cast<std::uint64_t>(coordinate_count(commands[i]));
  if constexpr (sizeof(std::size_t) < sizeof(std::uint64_t))
    if (total > SIZE_MAX) return SIZE_MAX;
  // The SIZE_MAX given above for a total that does not fit is turned down by the room check in
  // append_segments().
  return static_cast<std::size_t>(total);
}

// --- absolute segments ------------------------------------------------------

// One segment in absolute user coordinates. Lines of every kind become
// VG_LINE_TO and smooth curves get their reflected control point.
struct AbsSegment {
  // Carries no relative bit: next_segment() has already added the pen's position.
  std::uint8_t type;  // VG_MOVE_TO, VG_LINE_TO, VG_QUAD_TO, VG_CUBIC_TO, an arc type, or VG_CLOSE_PATH
  // Left unset for VG_CLOSE_PATH, whose `points` is 0; code that handles a close must not read it.
  double p[3][2];     // control points, then the end point
  int points = 0;
  double rh = 0, rv = 0, rotation = 0;  // arcs, rotation in degrees
  bool implicit_move = false;           // a subpath begins here without a MOVE_TO
  double from_x = 0, from_y = 0;        // the current point before the segment
};

// Decodes `command` with its coordinates `c` against the pen, and advances it.
AbsSegment next_segment(Pen& pen, std::uint8_t command, const VGfloat* c) {
  // Decoding depends on every segment before this one, so callers walk a path from its first
  // segment, or go on with the Pen that the last decode left behind.
  AbsSegment s;
  // Bits 1 to 4 hold the kind of segment, bit 0 the relative flag. A close has no coordinates, so
  // its relative form is treated like the absolute one and `c` is not read.
  const int segment = command & 0x1E;
  const bool relative = (command & 1) && segment != VG_CLOSE_PATH;
  // Every relative point of a segment is measured from where the segment starts, including the
  // second control point and the end point of a curve, not from the point before it.
  const double ox = relative ? pen.x : 0, oy = relative ? pen.y : 0;
  const auto set = [&](int i, double x, double y) { s.p[i][0] = x, s.p[i][1] = y; };

  // After a close, or before any move, a drawing segment starts a subpath at the pen. The start is
  // recorded here so that a later close returns to this place and not to that of an earlier
  // subpath.
  if (segment != VG_MOVE_TO && segment != VG_CLOSE_PATH && !pen.subpath_open) {
    s.implicit_move = true;
    pen.start_x = pen.x, pen.start_y = pen.y;
    pen.subpath_open = true;
  }
  // Taken before the pen moves: arcs, flattening and the raising of quadratics need the segment's
  // start.
  s.from_x = pen.x, s.from_y = pen.y;

  switch (segment) {
    case VG_CLOSE_PATH: s.type = VG_CLOSE_PATH; break;
    case VG_MOVE_TO: s.type = VG_MOVE_TO, s.points = 1, set(0, ox + c[0], oy + c[1]); break;
    case VG_LINE_TO: s.type = VG_LINE_TO, s.points = 1, set(0, ox + c[0], oy + c[1]); break;
    // The missing coordinate is the pen's own, whether the command is relative or absolute.
    case VG_HLINE_TO: s.type = VG_LINE_TO, s.points = 1, set(0, ox + c[0], pen.y); break;
    case VG_VLINE_TO: s.type = VG_LINE_TO, s.points = 1, set(0, pen.x, oy + c[0]); break;
    case VG_QUAD_TO:
      s.type = VG_QUAD_TO, s.points = 2;
      set(0, ox + c[0], oy + c[1]), set(1, ox + c[2], oy + c[3]);
      break;
    case VG_SQUAD_TO:
      // The control point is the previous one mirrored in the pen: with the pen at (10, 0) and the
      // last control point at (8, 4) it is (12, -4). After a segment without control points the
      // two coincide, and the mirrored point is the pen itself.
      s.type = VG_QUAD_TO, s.points = 2;
      set(0, 2 * pen.x - pen.control_x, 2 * pen.y - pen.control_y), set(1, ox + c[0], oy + c[1]);
      break;
    case VG_CUBIC_TO:
      s.type = VG_CUBIC_TO, s.points = 3;
      set(0, ox + c[0], oy + c[1]), set(1, ox + c[2], oy + c[3]), set(2, ox + c[4], oy + c[5]);
      break;
    case VG_SCUBIC_TO:
      s.type = VG_CUBIC_TO, s.points = 3;
      set(0, 2 * pen.x - pen.control_x, 2 * pen.y - pen.control_y);
      set(1, ox + c[0], oy + c[1]), set(2, ox + c[2], oy + c[3]);
      break;
    default:  // the four arcs
      s.type = static_cast<std::uint8_t>(segment), s.points = 1;
      // The sign of a radius is dropped. Radii and rotation are the same in relative and absolute
      // arcs; the end point alone takes the offset.
      s.rh = std::fabs(c[0]), s.rv = std::fabs(c[1]), s.rotation = c[2];
      set(0, ox + c[3], oy + c[4]);
      break;
  }

  // A close puts the pen back at the start of the subpath and marks it as not open, so a drawing
  // segment that follows directly begins a new subpath there.
  if (s.type == VG_CLOSE_PATH) {
    pen.x = pen.control_x = pen.start_x;
    pen.y = pen.control_y = pen.start_y;
    pen.subpath_open = false;
  } else {
    const double* end = s.p[s.points - 1];
    // Remembers the last control point for a smooth segment that may follow. For curves it is the
    // point before the end, which for a smooth quadratic is the mirrored one, so chains of them
    // keep mirroring; for the rest it is the end point.
    const double* control = s.type == VG_QUAD_TO || s.type == VG_CUBIC_TO ? s.p[s.points - 2] : end;
    if (s.type == VG_MOVE_TO) pen.start_x = end[0], pen.start_y = end[1], pen.subpath_open = true;
    pen.x = end[0], pen.y = end[1];
    pen.control_x = control[0], pen.control_y = control[1];
  }
  return s;
}

// Size and direction of an arc are told apart by its type alone, so `type` must be free of the
// relative bit, as AbsSegment::type is.
bool arc_large(std::uint8_t type) { return type == VG_LCCWARC_TO || type == VG_LCWARC_TO; }
bool arc_counter_clockwise(std::uint8_t type) { return type == VG_SCCWARC_TO || type == VG_LCCWARC_TO; }

// Calls line(x, y) or cubic(c1x, c1y, c2x, c2y, x, y) for the pieces of an arc.
template <class Line, class Cubic>
void arc_pieces(const AbsSegment& s, Line line, Cubic cubic) {
  const double x = s.p[0][0], y = s.p[0][1];
  if (x == s.from_x && y == s.from_y) return;  // no arc between equal points
  // An arc with a zero radius is a straight line to its end point.
  if (s.rh == 0 || s.rv == 0) return line(x, y);
  // Counter-clockwise on the y-up surface is the direction of increasing angle.
  agg::bezier_arc_svg arc(s.from_x, s.from_y, s.rh, s.rv, s.rotation * std::numbers::pi / 180.0, arc_large(s.type),
                          arc_counter_clockwise(s.type), x, y);
  // AGG counts single doubles, so half of that is the number of points.
  const double* v = arc.vertices();
  const unsigned n = arc.num_vertices() / 2;
  // A single cubic needs four points; with fewer, AGG has found no usable arc and the end point is
  // joined by a line.
  if (n < 4) return line(x, y);
  // Point 0 is the start, which the caller already has; then come three points for each cubic.
  // With 13 points, i takes 1, 4, 7 and 10, which makes four cubics.
  for (unsigned i = 1; i + 2 < n; i += 3)
    cubic(v[2 * i], v[2 * i + 1], v[2 * i + 2], v[2 * i + 3], v[2 * i + 4], v[2 * i + 5]);
}

// --- bounds -----------------------------------------------------------------

void add_quad_extrema(Box& box, const double* p0, const double* p1, const double* p2) {
  // On each axis the derivative is zero at t = (p0 - p1) / (p0 - 2 p1 + p2). For 0, 10, 0 that is
  // -10 / -20 = 0.5, where the curve reaches 5, half the height of its control point. Roots at or
  // outside 0 and 1 add nothing, since the caller adds the end points.
  for (int axis = 0; axis < 2; ++axis) {
    const double d = p0[axis] - 2 * p1[axis] + p2[axis];
    // A zero here means the axis changes at a constant rate, so its extremes are at the ends.
    if (d == 0) continue;
    const double t = (p0[axis] - p1[axis]) / d;
    if (t <= 0 || t >= 1) continue;
    const double u = 1 - t;
    box.add(u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0], u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1]);
  }
}

// Adds the points where the cubic turns back on either axis; the caller adds the end point, and
// the start is in the box from the vertex before.
void add_cubic_extrema(Box& box, const double* p0, const double* p1, const double* p2, const double* p3) {
  const auto point_at = [&](double t) {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    box.add(a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0], a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]);
  };
  for (int axis = 0; axis < 2; ++axis) {
    // The derivative / 3 is a t^2 + b t + c.
    const double a = -p0[axis] + 3 * p1[axis] - 3 * p2[axis] + p3[axis];
    const double b = 2 * (p0[axis] - 2 * p1[axis] + p2[axis]);
    const double c = p1[axis] - p0[axis];
    const auto try_root = [&](double t) {
      if (t > 0 && t < 1) point_at(t);
    };
    // When the squared term is negligible next to the others the quadratic formula would divide by
    // almost nothing, so the linear equation is solved instead. For 0, 10, 10, 0: a = 0, b = -20
    // and c = 10, giving t = 0.5 and a peak of 7.5. The tiny constant keeps the comparison true
    // when all three are zero.
    if (std::fabs(a) < 1e-12 * (std::fabs(b) + std::fabs(c) + 1e-300)) {
      if (b != 0) try_root(-c / b);
      continue;
    }
    const double disc = b * b - 4 * a * c;
    // No real root: the axis runs one way over the whole curve.
    if (disc < 0) continue;
    const double root = std::sqrt(disc);
    try_root((-b + root) / (2 * a));
    try_root((-b - root) / (2 * a));
  }
}

// Extends `box` by vertices [first, vertices.size()) mapped through `map`.
template <class Map>
void accumulate_bounds(const std::vector<Vertex>& vertices, std::size_t first, Map map, Box& box) {
  // `first` must be the start of a segment's vertices, never the middle of a curve. `prev` is the
  // start point of the next curve, taken from the vertex before the range when there is one.
  double prev[2] = {0, 0};
  if (first > 0) map(vertices[first - 1], prev);
  for (std::size_t i = first; i < vertices.size();) {
    const Vertex& v = vertices[i];
    // A close carries no position: its stored 0, 0 must not get into the box. It need not update
    // `prev` either, because the vertex after a close is a move, written out even where the path
    // data had none.
    if (v.command == kClose) {
      ++i;
      continue;
    }
    if (v.command == kCurve3 && i + 1 < vertices.size()) {
      double c[2], e[2];
      map(vertices[i], c), map(vertices[i + 1], e);
      // Control points are not added, only end points and extrema, so the box fits the curve
      // itself and not its control polygon.
      box.add(e[0], e[1]);
      add_quad_extrema(box, prev, c, e);
      prev[0] = e[0], prev[1] = e[1];
      i += 2;
      continue;
    }
    if (v.command == kCurve4 && i + 2 < vertices.size()) {
      double c1[2], c2[2], e[2];
      map(vertices[i], c1), map(vertices[i + 1], c2), map(vertices[i + 2], e);
      box.add(e[0], e[1]);
      add_cubic_extrema(box, prev, c1, c2, e);
      prev[0] = e[0], prev[1] = e[1];
      i += 3;
      continue;
    }
    map(v, prev);
    box.add(prev[0], prev[1]);
    ++i;
  }
}

void identity_map(const Vertex& v, double* out) { out[0] = v.x, out[1] = v.y; }

// --- geometry cache -----------------------------------------------------------

void emit(Path& path, std::uint32_t segment, double x, double y, std::uint8_t command) {
  // Clears the flag and never sets it again: one infinite or NaN coordinate marks the path until
  // rebuild_geometry() starts over. Vertices and vertex_segment grow together, one entry each.
  if (!std::isfinite(x) || !std::isfinite(y)) path.finite = false;
  path.vertices.push_back({x, y, command});
  path.vertex_segment.push_back(segment);
}

void append_geometry(Path& path, std::uint32_t index, const AbsSegment& s) {
  // The inserted move is filed under the segment that needed it, so each vertex still belongs to a
  // segment of the path.
  if (s.implicit_move) emit(path, index, s.from_x, s.from_y, kMoveTo);
  switch (s.type) {
    case VG_CLOSE_PATH:
      // Only an open subpath can be closed.
      if (!path.vertices.empty() && path.vertices.back().command != kClose) emit(path, index, 0, 0, kClose);
      break;
    case VG_MOVE_TO: emit(path, index, s.p[0][0], s.p[0][1], kMoveTo); break;
    case VG_LINE_TO: emit(path, index, s.p[0][0], s.p[0][1], kLineTo); break;
    case VG_QUAD_TO:
      // A curve is stored as consecutive vertices with the same command, two for a quadratic and
      // three for a cubic, the end point last. accumulate_bounds() steps over them in these
      // groups.
      emit(path, index, s.p[0][0], s.p[0][1], kCurve3);
      emit(path, index, s.p[1][0], s.p[1][1], kCurve3);
      break;
    case VG_CUBIC_TO:
      for (int i = 0; i < 3; ++i) emit(path, index, s.p[i][0], s.p[i][1], kCurve4);
      break;
    default: {
      // An arc between equal points produces no vertices. The count taken here tells whether the
      // last vertex belongs to this arc and may be moved, or to an earlier segment and must be
      // left alone.
      const std::size_t before = path.vertices.size();
      arc_pieces(
          s, [&](double x, double y) { emit(path, index, x, y, kLineTo); },
          [&](double ax, double ay, double bx, double by, double x, double y) {
            emit(path, index, ax, ay, kCurve4);
            emit(path, index, bx, by, kCurve4);
            emit(path, index, x, y, kCurve4);
          });
      // Land exactly on the arc's end point, whatever rounding did.
      if (path.vertices.size() > before) {
        path.vertices.back().x = s.p[0][0];
        path.vertices.back().y = s.p[0][1];
      }
      break;
    }
  }
}

// One axis-aligned rectangle: a move, three or four lines (the fourth back
// to the start) and an optional close.
void detect_rectangle(Path& path) {
  // Cleared first, so that each early return below leaves the path marked as no rectangle. Points
  // are compared exactly, without tolerance.
  path.is_rectangle = false;
  const std::vector<Vertex>& v = path.vertices;
  std::size_t n = v.size();
  // The closing vertex is left out of the count, and so is a fifth point that returns to the
  // first, so that the open, closed and explicitly returned forms all come down to four corners. A
  // second subpath makes the count too large and is refused.
  if (n > 0 && v[n - 1].command == kClose) --n;
  if (n == 5 && v[4].x == v[0].x && v[4].y == v[0].y && v[4].command == kLineTo) --n;
  if (n != 4 || v[0].command != kMoveTo) return;
  for (std::size_t i = 1; i < 4; ++i)
    if (v[i].command != kLineTo) return;
  for (std::size_t i = 0; i < 4; ++i) {
    const Vertex& a = v[i];
    const Vertex& b = v[(i + 1) % 4];
    // Exactly one of the two must hold. A slanted edge and an edge of zero length make both false,
    // as does a NaN coordinate, and the path is refused.
    const bool horizontal = a.y == b.y && a.x != b.x;
    const bool vertical = a.x == b.x && a.y != b.y;
    if (horizontal == vertical) return;
  }
  // Alternating edges around four distinct corners make a rectangle.
  if (!(v[0].x == v[1].x) == !(v[1].x == v[2].x)) return;
  path.rectangle = Box{};
  for (std::size_t i = 0; i < 4; ++i) path.rectangle.add(v[i].x, v[i].y);
  path.is_rectangle = true;
}

void update_cull_box(Path& path) {
  const Box& b = path.bounds;
  if (b.empty() || path.vertices.empty() || !path.finite) {
    // Marks a path that has no usable box: a NaN centre and a half size of -1, which no real box
    // has.
    path.centre_x = path.centre_y = NAN;
    path.half_width = path.half_height = -1;
    return;
  }
  path.centre_x = static_cast<float>((b.x0 + b.x1) / 2);
  path.centre_y = static_cast<float>((b.y0 + b.y1) / 2);
  // Rounded up a little: the float box must not be smaller than the geometry.
  path.half_width = static_cast<float>((b.x1 - b.x0) / 2 * (1 + 1e-6)) + 1e-6f;
  path.half_height = static_cast<float>((b.y1 - b.y0) / 2 * (1 + 1e-6)) + 1e-6f;
}

// Extends the cache with segments [first_segment, end), coordinates from first_coord.
void extend_geometry(Path& path, std::size_t first_segment, std::size_t first_coord) {
  const std::size_t first_vertex = path.vertices.size();
  std::size_t coord = first_coord;
  for (std::size_t i = first_segment; i < path.segments.size(); ++i) {
    const std::uint8_t command = path.segments[i];
    const AbsSegment s = next_segment(path.pen, command, path.coords.data() + coord);
    append_geometry(path, static_cast<std::uint32_t>(i), s);
    // Coordinates have no index per segment; their position is found by adding up the counts along
    // the way.
    coord += static_cast<std::size_t>(coordinate_count(command));
  }
  // The order matters: the cull box is computed from the bounds. The rectangle test looks at the
  // whole path again, since an append can complete a rectangle or spoil one.
  accumulate_bounds(path.vertices, first_vertex, identity_map, path.bounds);
  update_cull_box(path);
  detect_rectangle(path);
  // One step per call, however many segments were added. OutlineKey holds this number, so outlines
  // stored for the earlier geometry no longer match.
  ++path.version;
}

// Decodes everything from the first segment. Needed when stored coordinates change, because a
// relative or smooth segment depends on those before it, and bounds can grow in place but not
// shrink. The version is not reset but goes on counting, so an old key does not match again.
void rebuild_geometry(Path& path) {
  path.vertices.clear();
  path.vertex_segment.clear();
  path.pen = Pen{};
  path.bounds = Box{};
  path.finite = true;
  extend_geometry(path, 0, 0);
}

// Room for the vertices of `count` more segments, most of which make at
// most four (an arc may make more), so that a new path of a few segments is
// not grown vertex by vertex. Growth stays geometric: a path appended to
// segment by segment does not reallocate at every append.
void reserve_vertices(Path& path, std::size_t count) {
  // Keeps the multiplication below from overflowing. Reserving is an optimisation, so skipping it
  // leaves the growth to the vectors.
  if (count > path.vertices.max_size() / 8) return;
  const std::size_t wanted = path.vertices.size() + 4 * count;
  if (wanted <= path.vertices.capacity()) return;
  // An empty path given 3 segments reserves 12. With those 12 in use, one more segment wants 16
  // but reserves 24, twice the old capacity.
  const std::size_t size = std::max(wanted, 2 * path.vertices.capacity());
  path.vertices.reserve(size);
  path.vertex_segment.reserve(size);
}

// Appends segments and their user-space coordinates; all or nothing.
// `coordinate(i)` gives the i-th new coordinate.
template <class Coordinate>
bool append_segments(Path& path, const std::uint8_t* commands, std::size_t count, std::size_t coordinates,
                     Coordinate coordinate) {
  // All that is needed to go back if memory runs out halfway. The cull box and the rectangle are
  // not saved, as both follow from the state that is.
  const std::size_t old_segments = path.segments.size();
  const std::size_t old_coords = path.coords.size();
  const std::size_t old_vertices = path.vertices.size();
  const Pen old_pen = path.pen;
  const Box old_bounds = path.bounds;
  const bool old_finite = path.finite;
  // Written as subtractions so that the sums cannot overflow. This also turns down the SIZE_MAX
  // that total_coordinates() gives for a total too large.
  if (count > path.segments.max_size() - old_segments || coordinates > path.coords.max_size() - old_coords)
    return false;  // more than this address space can hold
  try {
    path.segments.insert(path.segments.end(), commands, commands + count);
    path.coords.reserve(old_coords + coordinates);
    reserve_vertices(path, count);
    for (std::size_t i = 0; i < coordinates; ++i) path.coords.push_back(coordinate(i));
    extend_geometry(path, old_segments, old_coords);
  } catch (const std::bad_alloc&) {
    // Shrinking a vector allocates nothing, so going back cannot itself run out of memory.
    // Vertices and vertex_segment may differ in length by one at this point; cutting both to the
    // old count brings them level again.
    path.segments.resize(old_segments);
    path.coords.resize(old_coords);
    path.vertices.resize(old_vertices);
    path.vertex_segment.resize(old_vertices);
    path.pen = old_pen;
    path.bounds = old_bounds;
    path.finite = old_finite;
    update_cull_box(path);
    detect_rectangle(path);
    // The version moves on although the geometry is as before: a key made from the old number then
    // misses, which costs a new flattening and nothing else.
    ++path.version;
    return false;
  }
  return true;
}

}  // namespace

// Takes values as the path's datatype holds them, still to be scaled and biased, unlike
// append_list(), whose values are in user space. The caller must pass valid commands and as many
// values as they take.
bool append_stored_segments(Path& path, std::span<const std::uint8_t> segments, std::span<const double> stored) {
  return append_segments(path, segments.data(), segments.size(), stored.size(),
                         [&](std::size_t i) { return to_user(path, stored[i]); });
}

namespace {

// Builds absolute segments for other paths (transform, interpolation).
struct SegmentList {
  // Coordinates stay in double until append_list() fits them to the target's datatype, so they are
  // rounded once.
  std::vector<std::uint8_t> commands;
  std::vector<double> coords;

  void add(std::uint8_t command, std::initializer_list<double> values) {
    commands.push_back(command);
    coords.insert(coords.end(), values);
  }
};

bool append_list(Path& path, const SegmentList& list) {
  return append_segments(path, list.commands.data(), list.commands.size(), list.coords.size(),
                         [&](std::size_t i) { return requantise(path, list.coords[i]); });
}

// Walks every segment of `path` in absolute form.
template <class Visit>
void for_each_segment(const Path& path, Visit visit) {
  // A fresh pen and not path.pen, which already stands at the end of the path.
  Pen pen;
  std::size_t coord = 0;
  for (std::size_t i = 0; i < path.segments.size(); ++i) {
    const AbsSegment s = next_segment(pen, path.segments[i], path.coords.data() + coord);
    coord += static_cast<std::size_t>(coordinate_count(path.segments[i]));
    visit(i, s);
  }
}

// The ellipse radii and rotation (degrees) of an arc after the linear part
// of `t`, from the eigen-decomposition of E E^T with E = T R(rotation) S(rh, rv).
void transform_arc(const Matrix& t, double rh, double rv, double rotation, double& out_rh, double& out_rv,
                   double& out_rotation) {
  // The unit circle under E is the transformed ellipse; the eigenvalues of E E^T are the squares
  // of its radii. A circle of radius 10 scaled by 1 and 2 gives a = 100, d = 400 and b = 0, so
  // mean 250 and spread 150: radii 20 and 10, with a rotation of 90 degrees, as the longer radius
  // comes first.
  const double r = rotation * std::numbers::pi / 180.0;
  const double c = std::cos(r), s = std::sin(r);
  const double e00 = (t.m[0] * c + t.m[3] * s) * rh, e01 = (-t.m[0] * s + t.m[3] * c) * rv;
  const double e10 = (t.m[1] * c + t.m[4] * s) * rh, e11 = (-t.m[1] * s + t.m[4] * c) * rv;
  const double a = e00 * e00 + e01 * e01, b = e00 * e10 + e01 * e11, d = e10 * e10 + e11 * e11;
  // The limits at 0 catch small negative results of rounding, for which sqrt would give NaN.
  const double mean = (a + d) / 2, spread = std::sqrt(std::max(0.0, (a - d) * (a - d) / 4 + b * b));
  out_rh = std::sqrt(std::max(0.0, mean + spread));
  out_rv = std::sqrt(std::max(0.0, mean - spread));
  out_rotation = 0.5 * std::atan2(2 * b, a - d) * 180.0 / std::numbers::pi;
}

// The segments of `path` under `t`, each of its own kind (OpenVG 1.1
// §8.6.8): only H/VLINE_TO become LINE_TO. Absolute points are transformed
// whole; relative ones are vectors, transformed by the linear part alone.
// Smooth segments stay smooth: an affine map keeps the reflection of their
// control point.
SegmentList transformed_segments(const Path& path, const Matrix& t) {
  // A negative determinant of the linear part means that the matrix mirrors.
  const bool mirrored = t.m[0] * t.m[4] - t.m[1] * t.m[3] < 0;
  SegmentList list;
  Pen pen;
  std::size_t coord = 0;
  for (std::size_t i = 0; i < path.segments.size(); ++i) {
    const std::uint8_t command = path.segments[i];
    const VGfloat* c = path.coords.data() + coord;
    coord += static_cast<std::size_t>(coordinate_count(command));
    // An absolute horizontal or vertical line gives one coordinate; the other is the pen's before
    // the segment, and next_segment() moves the pen.
    const double before_x = pen.x, before_y = pen.y;
    const AbsSegment s = next_segment(pen, command, c);
    const int segment = command & 0x1E;
    const bool relative = (command & 1) && segment != VG_CLOSE_PATH;
    const std::uint8_t mode = relative ? VG_RELATIVE : VG_ABSOLUTE;
    std::vector<double> out;
    // A point of the segment given as (x, y) in its own form.
    const auto add = [&](double x, double y) {
      double ox, oy;
      if (relative) ox = t.m[0] * x + t.m[3] * y, oy = t.m[1] * x + t.m[4] * y;
      else transform_point(t, x, y, ox, oy);
      out.push_back(ox), out.push_back(oy);
    };
    std::uint8_t kind = static_cast<std::uint8_t>(segment);
    switch (segment) {
      case VG_CLOSE_PATH: break;
      case VG_HLINE_TO:
        kind = VG_LINE_TO;
        // A horizontal line may be slanted after the transform, so it is written with both
        // coordinates: the relative one as the vector (dx, 0), the absolute one as the point (x,
        // current y).
        relative ? add(c[0], 0) : add(c[0], before_y);
        break;
      case VG_VLINE_TO:
        kind = VG_LINE_TO;
        relative ? add(0, c[0]) : add(before_x, c[0]);
        break;
      case VG_SCCWARC_TO: case VG_SCWARC_TO: case VG_LCCWARC_TO: case VG_LCWARC_TO: {
        double rh, rv, rotation;
        // Radii and rotation come from the decoded segment, the end point from the raw
        // coordinates, so that a relative arc stays relative.
        transform_arc(t, s.rh, s.rv, s.rotation, rh, rv, rotation);
        // A mirroring transform turns the arc's direction around.
        if (mirrored) kind = arc_counter_clockwise(kind) ? static_cast<std::uint8_t>(kind + 2) : static_cast<std::uint8_t>(kind - 2);
        out = {rh, rv, rotation};
        add(c[3], c[4]);
        break;
      }
      default:  // MOVE, LINE, QUAD, CUBIC, SQUAD, SCUBIC: pairs of coordinates
        // Each pair is a point or a vector of its own. A smooth segment has fewer pairs, as its
        // first control point is not stored.
        for (int k = 0; k + 1 < coordinate_count(command); k += 2) add(c[k], c[k + 1]);
        break;
    }
    // `kind` has lost the relative bit, which is put back here; a close is written without it.
    list.commands.push_back(segment == VG_CLOSE_PATH ? std::uint8_t{VG_CLOSE_PATH} : static_cast<std::uint8_t>(kind | mode));
    list.coords.insert(list.coords.end(), out.begin(), out.end());
  }
  return list;
}

// --- length and points along the path -----------------------------------------

// A segment's geometry as a polyline whose points know where on the curve
// they lie: `piece` indexes the cubics of the segment (-1 on a line), `t`
// is the parameter on it. Tangents come from the curve itself.
struct Cubic {
  double p[4][2];
  void at(double t, double& x, double& y) const {
    const double u = 1 - t, a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    x = a * p[0][0] + b * p[1][0] + c * p[2][0] + d * p[3][0];
    y = a * p[0][1] + b * p[1][1] + c * p[2][1] + d * p[3][1];
  }
  // The direction of travel at t; (0, 0) where the curve stands still in
  // every way (all its points equal).
  void direction(double t, double& dx, double& dy) const {
    // The derivative without its constant factor 3, as its length is of no interest to callers.
    const double u = 1 - t;
    dx = u * u * (p[1][0] - p[0][0]) + 2 * u * t * (p[2][0] - p[1][0]) + t * t * (p[3][0] - p[2][0]);
    dy = u * u * (p[1][1] - p[0][1]) + 2 * u * t * (p[2][1] - p[1][1]) + t * t * (p[3][1] - p[2][1]);
    if (dx != 0 || dy != 0) return;
    // A stationary point (a control point on an end point, or a cusp): the
    // direction the curve leaves it in, or arrives in at its end.
    constexpr double h = 1e-4;
    double x0, y0, x1, y1;
    // Takes a short step forward along the curve, or back from the end when t is 1, where there is
    // nothing ahead.
    at(t < 1 ? t : t - h, x0, y0);
    at(t < 1 ? std::min(1.0, t + h) : t, x1, y1);
    dx = x1 - x0, dy = y1 - y0;
  }
};

struct FlatPoint {
  double x, y;
  int piece;  // the cubic the edge ending here runs along; -1 for a line
  double t;   // the parameter of the point on that cubic
};

// Samples per cubic: evenly in t, fine enough that chords and arc length
// agree to about a millionth.
constexpr int kCubicSamples = 256;

// Flattens segment `s` (start point included) into `out`, its cubics into
// `pieces`. Empty for MOVE_TO.
void flatten_segment(const AbsSegment& s, double start_x, double start_y, std::vector<FlatPoint>& out,
                     std::vector<Cubic>& pieces) {
  out.clear();
  pieces.clear();
  if (s.type == VG_MOVE_TO) return;
  // The start point is always there, so any segment but a move yields at least this one. An arc
  // between equal points yields nothing more and so has no edges.
  out.push_back({s.from_x, s.from_y, -1, 0});
  const auto add_cubic = [&](double x0, double y0, double ax, double ay, double bx, double by, double x, double y) {
    pieces.push_back({{{x0, y0}, {ax, ay}, {bx, by}, {x, y}}});
    const int piece = static_cast<int>(pieces.size()) - 1;
    for (int j = 1; j <= kCubicSamples; ++j) {
      const double t = static_cast<double>(j) / kCubicSamples;
      FlatPoint f{0, 0, piece, t};
      // The last sample is the given end point and not a computed one, so the next segment starts
      // exactly where this one stops.
      if (j == kCubicSamples) f.x = x, f.y = y;
      else pieces.back().at(t, f.x, f.y);
      out.push_back(f);
    }
  };
  const auto& p = s.p;
  switch (s.type) {
    case VG_CLOSE_PATH: out.push_back({start_x, start_y, -1, 1}); break;
    case VG_LINE_TO: out.push_back({p[0][0], p[0][1], -1, 1}); break;
    case VG_QUAD_TO:  // raised to the cubic it is
      // Each control point of the cubic lies two thirds of the way from an end point to the
      // quadratic's control point. On one axis 0, 3, 0 becomes 0, 2, 2, 0; both are 1.5 at the
      // middle.
      add_cubic(s.from_x, s.from_y, s.from_x + 2.0 / 3 * (p[0][0] - s.from_x), s.from_y + 2.0 / 3 * (p[0][1] - s.from_y),
                p[1][0] + 2.0 / 3 * (p[0][0] - p[1][0]), p[1][1] + 2.0 / 3 * (p[0][1] - p[1][1]), p[1][0], p[1][1]);
      break;
    case VG_CUBIC_TO: add_cubic(s.from_x, s.from_y, p[0][0], p[0][1], p[1][0], p[1][1], p[2][0], p[2][1]); break;
    default: {
      // An arc can consist of several cubics, each starting where the last one ended. The
      // callbacks carry that point along, since arc_pieces() does not pass it.
      double cx = s.from_x, cy = s.from_y;
      arc_pieces(
          s, [&](double x, double y) { out.push_back({x, y, -1, 1}), cx = x, cy = y; },
          [&](double ax, double ay, double bx, double by, double x, double y) {
            add_cubic(cx, cy, ax, ay, bx, by, x, y);
            cx = x, cy = y;
          });
      break;
    }
  }
}

// The unit tangent at fraction u of the edge a -> b (of length len > 0).
void edge_tangent(const FlatPoint& a, const FlatPoint& b, double len, double u, const std::vector<Cubic>& pieces,
                  double& tx, double& ty) {
  // The chord's direction serves for lines and remains the answer for a curve whose own direction
  // has no length.
  tx = (b.x - a.x) / len, ty = (b.y - a.y) / len;
  if (b.piece < 0) return;
  // When `a` belongs to another piece, it is the start of this cubic and its parameter here is 0,
  // whatever a.t says. Between samples 2/256 and 3/256, u = 0.5 looks at t = 2.5/256.
  const double t0 = a.piece == b.piece ? a.t : 0;
  double dx, dy;
  pieces[static_cast<std::size_t>(b.piece)].direction(t0 + (b.t - t0) * u, dx, dy);
  const double d = std::hypot(dx, dy);
  if (d > 0 && std::isfinite(d)) tx = dx / d, ty = dy / d;
}

// Walks the polylines of segments [first, first + count) and calls
// edge(a, b, length, pieces) for each edge; returns the last point seen.
template <class Edge>
FlatPoint walk_edges(const Path& path, VGint first, VGint count, Edge edge, bool& any_point) {
  std::vector<FlatPoint> poly;
  std::vector<Cubic> pieces;
  FlatPoint last{0, 0, -1, 0};
  any_point = false;
  Pen pen;
  std::size_t coord = 0;
  // Starts at segment 0 although edges are reported from `first` on: the pen position, subpath
  // start and last control point there depend on what came before. Needs a range that range_ok()
  // has accepted.
  for (VGint i = 0; i < first + count; ++i) {
    const double start_x = pen.start_x, start_y = pen.start_y;
    const AbsSegment s = next_segment(pen, path.segments[static_cast<std::size_t>(i)], path.coords.data() + coord);
    coord += static_cast<std::size_t>(coordinate_count(path.segments[static_cast<std::size_t>(i)]));
    if (i < first) continue;
    // A move gives a point but no edge, so the gap between two subpaths adds no length.
    if (s.type == VG_MOVE_TO) {
      last = {s.p[0][0], s.p[0][1], -1, 0};
      any_point = true;
      continue;
    }
    flatten_segment(s, start_x, start_y, poly, pieces);
    for (std::size_t k = 1; k < poly.size(); ++k) {
      const double len = std::hypot(poly[k].x - poly[k - 1].x, poly[k].y - poly[k - 1].y);
      edge(poly[k - 1], poly[k], len, pieces);
    }
    if (!poly.empty()) last = poly.back(), any_point = true;
  }
  return last;
}

bool range_ok(const Path& path, VGint first, VGint count) {
  // The sum is formed in size_t, as two large VGint values would overflow their own type. An empty
  // range is refused.
  return first >= 0 && count > 0 && static_cast<std::size_t>(first) + static_cast<std::size_t>(count) <= path.segments.size();
}

bool has(const Path& path, VGbitfield capability) { return (path.capabilities & capability) != 0; }

}  // namespace

Box transformed_bounds(const Path& path, const Matrix& t) {
  Box box;
  // An affine map turns a curve into the curve of its mapped control points, so mapping these and
  // then looking for extrema gives the tight box. Mapping the corners of the stored bounds would
  // give a larger one for a turned path.
  accumulate_bounds(
      path.vertices, 0, [&](const Vertex& v, double* out) { transform_point(t, v.x, v.y, out[0], out[1]); }, box);
  return box;
}

ParamResult get_path_parameter(const Path& path, VGint type, std::vector<double>& out) {
  switch (type) {
    case VG_PATH_FORMAT: out = {static_cast<double>(path.format)}; break;
    case VG_PATH_DATATYPE: out = {static_cast<double>(path.datatype)}; break;
    case VG_PATH_SCALE: out = {path.scale}; break;
    case VG_PATH_BIAS: out = {path.bias}; break;
    case VG_PATH_NUM_SEGMENTS: out = {static_cast<double>(path.segments.size())}; break;
    case VG_PATH_NUM_COORDS: out = {static_cast<double>(path.coords.size())}; break;
    default: return ParamResult::IllegalArgument;
  }
  return ParamResult::Ok;
}

}  // namespace platform::vg

using namespace platform::vg;

namespace {

bool data_aligned(VGPathDatatype datatype, const void* data) {
  return aligned_to(data, static_cast<std::size_t>(datatype_size(datatype)));
}

bool write_bounds(Context& ctx, const Box& box, VGfloat* minX, VGfloat* minY, VGfloat* width, VGfloat* height) {
  // All four pointers are checked before the first write, so a refused call leaves the caller's
  // values untouched.
  if (!aligned_pointer<VGfloat>(minX) || !aligned_pointer<VGfloat>(minY) || !aligned_pointer<VGfloat>(width) ||
      !aligned_pointer<VGfloat>(height)) {
    set_error(ctx, VG_ILLEGAL_ARGUMENT_ERROR);
    return false;
  }
  if (box.empty()) {
    *minX = 0, *minY = 0, *width = -1, *height = -1;
  } else {
    *minX = static_cast<VGfloat>(box.x0);
    *minY = static_cast<VGfloat>(box.y0);
    *width = static_cast<VGfloat>(box.x1 - box.x0);
    *height = static_cast<VGfloat>(box.y1 - box.y0);
  }
  return true;
}

}  // namespace

extern "C" {

VGPath vgCreatePath(VGint pathFormat, VGPathDatatype datatype, VGfloat scale, VGfloat bias, VGint segmentCapacityHint,
                    VGint coordCapacityHint, VGbitfield capabilities) noexcept try {
  // The handle stays invalid unless the path is made and registered; each failure records its own
  // error. The call is logged last, when the handle is known.
  Context* ctx = current_context();
  VGPath handle = VG_INVALID_HANDLE;
  if (ctx) {
    if (pathFormat != VG_PATH_FORMAT_STANDARD) {
      set_error(*ctx, VG_UNSUPPORTED_PATH_FORMAT_ERROR);
    } else if (!valid_datatype(enum_value(datatype)) || scale == 0 || !std::isfinite(scale) || !std::isfinite(bias)) {
      set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
    } else {
      Path* path = new (std::nothrow) Path(pathFormat, datatype, scale, bias, capabilities & kAllCapabilities);
      if (path) {
        // Capacity hints only reserve; a hint too large to honour is ignored.
        try {
          // A hint is capped, here at 65536 segments and below at 262144 coordinates, so a huge
          // one does not tie up memory. The vectors grow past it when needed.
          if (segmentCapacityHint > 0) path->segments.reserve(static_cast<std::size_t>(std::min(segmentCapacityHint, 1 << 16)));
          if (coordCapacityHint > 0) path->coords.reserve(static_cast<std::size_t>(std::min(coordCapacityHint, 1 << 18)));
        } catch (const std::bad_alloc&) {
        }
        handle = register_object(*ctx, path);
      } else {
        set_error(*ctx, VG_OUT_OF_MEMORY_ERROR);
      }
    }
  }
  log_created("vgCreatePath", handle, pathFormat, datatype, scale, bias, segmentCapacityHint, coordCapacityHint,
              capabilities);
  return handle;
} catch (...) {
  return entry_failed<VGPath>();
}

void vgDestroyPath(VGPath path) noexcept try {
  log_entry("vgDestroyPath", path);
  Context* ctx = current_context();
  if (!ctx) return;
  if (!find_or_error<Path>(*ctx, path)) return;
  ctx->handles.erase(path);
} catch (...) {
  return entry_failed<void>();
}

void vgClearPath(VGPath path, VGbitfield capabilities) noexcept try {
  log_entry("vgClearPath", path, capabilities);
  Context* ctx = current_context();
  if (!ctx) return;
  Path* p = find_or_error<Path>(*ctx, path);
  if (!p) return;
  p->segments.clear();
  p->coords.clear();
  // Replaces the set of capabilities, so ones removed earlier can come back here. Unknown bits are
  // dropped.
  p->capabilities = capabilities & kAllCapabilities;
  // With no segments left this resets pen, bounds, cull box and rectangle flag, and moves the
  // version on.
  rebuild_geometry(*p);
} catch (...) {
  return entry_failed<void>();
}

void vgRemovePathCapabilities(VGPath path, VGbitfield capabilities) noexcept try {
  log_entry("vgRemovePathCapabilities", path, capabilities);
  Context* ctx = current_context();
  if (!ctx) return;
  Path* p = find_or_error<Path>(*ctx, path);
  if (!p) return;
  // Can take capabilities away but not add any; bits the path does not have make no difference.
  p->capabilities &= ~capabilities;
} catch (...) {
  return entry_failed<void>();
}

VGbitfield vgGetPathCapabilities(VGPath path) noexcept try {
  log_entry("vgGetPathCapabilities", path);
  Context* ctx = current_context();
  if (!ctx) return 0;
  Path* p = find_or_error<Path>(*ctx, path);
  return p ? p->capabilities : 0;
} catch (...) {
  return entry_failed<VGbitfield>();
}

void vgAppendPath(VGPath dstPath, VGPath srcPath) noexcept try {
  log_entry("vgAppendPath", dstPath, srcPath);
  Context* ctx = current_context();
  if (!ctx) return;
  Path* dst = ctx->handles.find_as<Path>(dstPath);
  Path* src = ctx->handles.find_as<Path>(srcPath);
  // Both handles are checked before either path's capabilities, so a bad handle is the error
  // reported when both are wrong.
  if (!dst || !src) return set_error(*ctx, VG_BAD_HANDLE_ERROR);
  if (!has(*dst, VG_PATH_CAPABILITY_APPEND_TO) || !has(*src, VG_PATH_CAPABILITY_APPEND_FROM))
    return set_error(*ctx, VG_PATH_CAPABILITY_ERROR);
  // Copies first: the source may be the destination.
  const std::vector<std::uint8_t> commands = src->segments;
  // These are user-space values; requantise() fits them to the destination's datatype, scale and
  // bias, which may differ from the source's.
  const std::vector<VGfloat> coords = src->coords;
  if (!append_segments(*dst, commands.data(), commands.size(), coords.size(),
                       [&](std::size_t i) { return requantise(*dst, coords[i]); }))
    set_error(*ctx, VG_OUT_OF_MEMORY_ERROR);
} catch (...) {
  return entry_failed<void>();
}

void vgAppendPathData(VGPath dstPath, VGint numSegments, const VGubyte* pathSegments,
                      const void* pathData) noexcept try {
  log_entry("vgAppendPathData", dstPath, numSegments, static_cast<const void*>(pathSegments), pathData);
  Context* ctx = current_context();
  if (!ctx) return;
  Path* dst = find_or_error<Path>(*ctx, dstPath);
  if (!dst) return;
  if (!has(*dst, VG_PATH_CAPABILITY_APPEND_TO)) return set_error(*ctx, VG_PATH_CAPABILITY_ERROR);
  if (numSegments <= 0 || !pathSegments || !data_aligned(dst->datatype, pathData))
    return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  // All commands are checked before anything is stored, so a bad one at the end leaves the path as
  // it was. The count below relies on it too.
  for (VGint i = 0; i < numSegments; ++i)
    if (!valid_command(pathSegments[i])) return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  // VC_FAIL=vgAppendPathData stands in for path storage running out.
  if (platform::should_fail("vgAppendPathData")) return set_error(*ctx, VG_OUT_OF_MEMORY_ERROR);
  const std::size_t count = total_coordinates(pathSegments, numSegments);
  if (!append_segments(*dst, pathSegments, static_cast<std::size_t>(numSegments), count,
                       [&](std::size_t i) { return to_user(*dst, read_raw(dst->datatype, pathData, i)); }))
    set_error(*ctx, VG_OUT_OF_MEMORY_ERROR);
} catch (...) {
  return entry_failed<void>();
}

void vgModifyPathCoords(VGPath dstPath, VGint startIndex, VGint numSegments, const void* pathData) noexcept try {
  log_entry("vgModifyPathCoords", dstPath, startIndex, numSegments, pathData);
  Context* ctx = current_context();
  if (!ctx) return;
  Path* dst = find_or_error<Path>(*ctx, dstPath);
  if (!dst) return;
  if (!has(*dst, VG_PATH_CAPABILITY_MODIFY)) return set_error(*ctx, VG_PATH_CAPABILITY_ERROR);
  if (!range_ok(*dst, startIndex, numSegments) || !data_aligned(dst->datatype, pathData))
    return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  // Finds the coordinates of the range by counting those of the segments before it. In a path of a
  // move, a line and a cubic, startIndex 2 gives first = 2 + 2 = 4 and count = 6, so values 4 to 9
  // are replaced. The commands stay as they are.
  const std::size_t first = total_coordinates(dst->segments.data(), startIndex);
  const std::size_t count = total_coordinates(dst->segments.data() + startIndex, numSegments);
  for (std::size_t i = 0; i < count; ++i) dst->coords[first + i] = to_user(*dst, read_raw(dst->datatype, pathData, i));
  // The whole path is decoded again, since segments after the range may be relative to it or
  // mirror its control points.
  rebuild_geometry(*dst);
} catch (...) {
  return entry_failed<void>();
}

void vgTransformPath(VGPath dstPath, VGPath srcPath) noexcept try {
  log_entry("vgTransformPath", dstPath, srcPath);
  Context* ctx = current_context();
  if (!ctx) return;
  Path* dst = ctx->handles.find_as<Path>(dstPath);
  Path* src = ctx->handles.find_as<Path>(srcPath);
  if (!dst || !src) return set_error(*ctx, VG_BAD_HANDLE_ERROR);
  if (!has(*dst, VG_PATH_CAPABILITY_TRANSFORM_TO) || !has(*src, VG_PATH_CAPABILITY_TRANSFORM_FROM))
    return set_error(*ctx, VG_PATH_CAPABILITY_ERROR);
  SegmentList list;
  try {
    // The list is complete before the destination is touched, so a path can be transformed onto
    // its own end.
    list = transformed_segments(*src, ctx->matrix(VG_MATRIX_PATH_USER_TO_SURFACE));
  } catch (const std::bad_alloc&) {
    return set_error(*ctx, VG_OUT_OF_MEMORY_ERROR);
  }
  if (!append_list(*dst, list)) set_error(*ctx, VG_OUT_OF_MEMORY_ERROR);
} catch (...) {
  return entry_failed<void>();
}

VGboolean vgInterpolatePath(VGPath dstPath, VGPath startPath, VGPath endPath, VGfloat amount) noexcept try {
  log_entry("vgInterpolatePath", dstPath, startPath, endPath, amount);
  Context* ctx = current_context();
  if (!ctx) return VG_FALSE;
  Path* dst = ctx->handles.find_as<Path>(dstPath);
  Path* start = ctx->handles.find_as<Path>(startPath);
  Path* end = ctx->handles.find_as<Path>(endPath);
  if (!dst || !start || !end) {
    set_error(*ctx, VG_BAD_HANDLE_ERROR);
    return VG_FALSE;
  }
  if (!has(*dst, VG_PATH_CAPABILITY_INTERPOLATE_TO) || !has(*start, VG_PATH_CAPABILITY_INTERPOLATE_FROM) ||
      !has(*end, VG_PATH_CAPABILITY_INTERPOLATE_FROM)) {
    set_error(*ctx, VG_PATH_CAPABILITY_ERROR);
    return VG_FALSE;
  }
  // Paths that do not match give VG_FALSE without an error being recorded; so does a difference in
  // kind found further down.
  if (start->segments.size() != end->segments.size()) return VG_FALSE;

  // Both paths in one normal form: absolute, quadratics raised to cubics.
  struct Normal {
    std::uint8_t type;
    std::vector<double> values;
  };
  // Gives exactly one entry per segment, so equal segment counts mean equal lengths below.
  // Relative, smooth, horizontal and vertical forms vanish here, and a quadratic can be paired
  // with a cubic.
  const auto normalise = [](const Path& path) {
    std::vector<Normal> out;
    for_each_segment(path, [&](std::size_t, const AbsSegment& s) {
      const auto& p = s.p;
      switch (s.type) {
        case VG_CLOSE_PATH: out.push_back({VG_CLOSE_PATH, {}}); break;
        case VG_MOVE_TO: out.push_back({VG_MOVE_TO_ABS, {p[0][0], p[0][1]}}); break;
        case VG_LINE_TO: out.push_back({VG_LINE_TO_ABS, {p[0][0], p[0][1]}}); break;
        case VG_QUAD_TO: {
          const double c1x = s.from_x + 2.0 / 3 * (p[0][0] - s.from_x), c1y = s.from_y + 2.0 / 3 * (p[0][1] - s.from_y);
          const double c2x = p[1][0] + 2.0 / 3 * (p[0][0] - p[1][0]), c2y = p[1][1] + 2.0 / 3 * (p[0][1] - p[1][1]);
          out.push_back({VG_CUBIC_TO_ABS, {c1x, c1y, c2x, c2y, p[1][0], p[1][1]}});
          break;
        }
        case VG_CUBIC_TO: out.push_back({VG_CUBIC_TO_ABS, {p[0][0], p[0][1], p[1][0], p[1][1], p[2][0], p[2][1]}}); break;
        default: out.push_back({static_cast<std::uint8_t>(s.type | VG_ABSOLUTE), {s.rh, s.rv, s.rotation, p[0][0], p[0][1]}});
      }
    });
    return out;
  };
  SegmentList list;
  try {
    const std::vector<Normal> a = normalise(*start);
    const std::vector<Normal> b = normalise(*end);
    // All forms of arc count as the same; the start's is taken below half
    // way, the end's from there on (OpenVG 1.1 §8.6.9).
    const auto is_arc = [](std::uint8_t type) { return (type & 0x1E) >= VG_SCCWARC_TO; };
    for (std::size_t i = 0; i < a.size(); ++i) {
      const bool arcs = is_arc(a[i].type) && is_arc(b[i].type);
      // Arcs of different types may be paired, as each has five values. Otherwise types must be
      // equal, and with them the number of values, which lets the loop below index both sides by
      // k.
      if (a[i].type != b[i].type && !arcs) return VG_FALSE;
      // `amount` is not limited to 0..1: outside it the coordinates are extrapolated. An amount of
      // exactly 0.5 takes the end's arc type.
      list.commands.push_back(arcs && !(amount < 0.5f) ? b[i].type : a[i].type);
      for (std::size_t k = 0; k < a[i].values.size(); ++k)
        list.coords.push_back(a[i].values[k] + (b[i].values[k] - a[i].values[k]) * amount);
    }
  } catch (const std::bad_alloc&) {
    set_error(*ctx, VG_OUT_OF_MEMORY_ERROR);
    return VG_FALSE;
  }
  // Nothing is appended until all segments have been compared, so a mismatch leaves the
  // destination unchanged.
  if (!append_list(*dst, list)) {
    set_error(*ctx, VG_OUT_OF_MEMORY_ERROR);
    return VG_FALSE;
  }
  return VG_TRUE;
} catch (...) {
  return entry_failed<VGboolean>();
}

VGfloat vgPathLength(VGPath path, VGint startSegment, VGint numSegments) noexcept try {
  log_entry("vgPathLength", path, startSegment, numSegments);
  Context* ctx = current_context();
  if (!ctx) return -1;
  Path* p = find_or_error<Path>(*ctx, path);
  if (!p) return -1;
  if (!has(*p, VG_PATH_CAPABILITY_PATH_LENGTH)) {
    set_error(*ctx, VG_PATH_CAPABILITY_ERROR);
    return -1;
  }
  if (!range_ok(*p, startSegment, numSegments)) {
    set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
    return -1;
  }
  // Summed in double: a single cubic adds 256 short edges. A range of nothing but moves has length
  // 0, which differs from the -1 of a failed call.
  double total = 0;
  bool any = false;
  walk_edges(
      *p, startSegment, numSegments, [&](const FlatPoint&, const FlatPoint&, double len, const std::vector<Cubic>&) { total += len; },
      any);
  return static_cast<VGfloat>(total);
} catch (...) {
  return entry_failed<VGfloat>();
}

void vgPointAlongPath(VGPath path, VGint startSegment, VGint numSegments, VGfloat distance, VGfloat* x, VGfloat* y,
                      VGfloat* tangentX, VGfloat* tangentY) noexcept try {
  log_entry("vgPointAlongPath", path, startSegment, numSegments, distance, x, y, tangentX, tangentY);
  Context* ctx = current_context();
  if (!ctx) return;
  Path* p = find_or_error<Path>(*ctx, path);
  if (!p) return;
  // Point and tangent are each optional, and each has its own capability; a pair counts as asked
  // for when both its pointers are given.
  const bool want_point = x && y;
  const bool want_tangent = tangentX && tangentY;
  if ((want_point && !has(*p, VG_PATH_CAPABILITY_POINT_ALONG_PATH)) ||
      (want_tangent && !has(*p, VG_PATH_CAPABILITY_TANGENT_ALONG_PATH)))
    return set_error(*ctx, VG_PATH_CAPABILITY_ERROR);
  if (!range_ok(*p, startSegment, numSegments) || (x && !aligned_pointer<VGfloat>(x)) ||
      (y && !aligned_pointer<VGfloat>(y)) || (tangentX && !aligned_pointer<VGfloat>(tangentX)) ||
      (tangentY && !aligned_pointer<VGfloat>(tangentY)))
    return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);

  // The first edge reaching `distance` gives the point; before the start the
  // first edge, past the end the last one.
  bool found = false, any_edge = false, any_point = false;
  double travelled = 0, px = 0, py = 0, tx = 1, ty = 0;
  const FlatPoint last = walk_edges(
      *p, startSegment, numSegments,
      [&](const FlatPoint& a, const FlatPoint& b, double len, const std::vector<Cubic>& pieces) {
        // Edges without length are passed over, as the fraction and the tangent both divide by it.
        // Once the point is found, the remaining edges of the walk do nothing.
        if (found || len <= 0) return;
        if (!any_edge || distance > travelled) {
          // With edges of 3 and 4 and a distance of 5, the first edge gives u = 1, its far end,
          // and the second u = (5 - 3) / 4 = 0.5, which stands. A negative distance is clamped to
          // u = 0 on the first edge; one past the end leaves the last edge's end point.
          const double u = std::clamp((distance - travelled) / len, 0.0, 1.0);
          px = a.x + (b.x - a.x) * u, py = a.y + (b.y - a.y) * u;
          edge_tangent(a, b, len, u, pieces, tx, ty);
        }
        any_edge = true;
        travelled += len;
        if (distance <= travelled) found = true;
      },
      any_point);
  // No edge had any length: the answer is the last point of the range, with (1, 0) as the tangent.
  if (!any_edge) px = last.x, py = last.y, tx = 1, ty = 0;
  if (x) *x = static_cast<VGfloat>(px);
  if (y) *y = static_cast<VGfloat>(py);
  if (tangentX) *tangentX = static_cast<VGfloat>(tx);
  if (tangentY) *tangentY = static_cast<VGfloat>(ty);
} catch (...) {
  return entry_failed<void>();
}

void vgPathBounds(VGPath path, VGfloat* minX, VGfloat* minY, VGfloat* width, VGfloat* height) noexcept try {
  log_entry("vgPathBounds", path, minX, minY, width, height);
  Context* ctx = current_context();
  if (!ctx) return;
  Path* p = find_or_error<Path>(*ctx, path);
  if (!p) return;
  if (!has(*p, VG_PATH_CAPABILITY_PATH_BOUNDS)) return set_error(*ctx, VG_PATH_CAPABILITY_ERROR);
  // Answers from the bounds kept with the geometry, in user space, without walking the path.
  write_bounds(*ctx, p->bounds, minX, minY, width, height);
} catch (...) {
  return entry_failed<void>();
}

void vgPathTransformedBounds(VGPath path, VGfloat* minX, VGfloat* minY, VGfloat* width, VGfloat* height) noexcept try {
  log_entry("vgPathTransformedBounds", path, minX, minY, width, height);
  Context* ctx = current_context();
  if (!ctx) return;
  Path* p = find_or_error<Path>(*ctx, path);
  if (!p) return;
  if (!has(*p, VG_PATH_CAPABILITY_PATH_TRANSFORMED_BOUNDS)) return set_error(*ctx, VG_PATH_CAPABILITY_ERROR);
  // Computed at each call, because it depends on the matrix set at that moment.
  write_bounds(*ctx, transformed_bounds(*p, ctx->matrix(VG_MATRIX_PATH_USER_TO_SURFACE)), minX, minY, width, height);
} catch (...) {
  return entry_failed<void>();
}

}  // extern "C"
