// VGU 1.1, built into the OpenVG implementation.
//
// Every shape is built as segment commands plus float coordinates in user
// units, then appended to the target path as its datatype, scale and bias
// hold them. VGU works on the current context directly, so it never reads or
// changes the OpenVG error state: an error pending before a VGU call is still
// pending after it, whatever the call returns.
//
// Call order in each entry point: log, the arguments (non-positive sizes,
// infinite angles, a null or misaligned array: VGU_ILLEGAL_ARGUMENT_ERROR),
// the path (no context, or not a path: VGU_BAD_HANDLE_ERROR; no append
// capability: VGU_PATH_CAPABILITY_ERROR), then one append, which changes the
// path wholly or, out of memory, not at all (VGU_OUT_OF_MEMORY_ERROR). A warp
// whose quad is degenerate (three of its corners on one line) or whose result
// is not finite is VGU_BAD_WARP_ERROR and leaves the matrix untouched. No
// exception leaves an entry point (common/entry_guard.h).
#include <VG/vgu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <span>
#include <vector>

#include "common/alignment.h"
#include "common/call_format.h"
#include "common/entry_guard.h"
#include "common/settings.h"
#include "openvg/context.h"
#include "openvg/enum_args.h"
#include "openvg/path.h"

namespace {

// ---------------------------------------------------------------- paths

// The path under `handle` in the current context, with its error when there
// is none or it cannot be appended to.
VGUErrorCode find_path(VGPath handle, platform::vg::Path*& path) {
  platform::vg::Context* ctx = platform::vg::current_context();
  path = ctx ? ctx->handles.find_as<platform::vg::Path>(handle) : nullptr;
  if (!path) return VGU_BAD_HANDLE_ERROR;
  if (!(path->capabilities & VG_PATH_CAPABILITY_APPEND_TO)) return VGU_PATH_CAPABILITY_ERROR;
  return VGU_NO_ERROR;
}

// Rounds to the nearest integer of type T, halves away from zero,
// saturating; NaN becomes 0.
template <typename T>
double to_integer(double value) {
  if (std::isnan(value)) return 0;
  const double low = std::numeric_limits<T>::min(), high = std::numeric_limits<T>::max();
  return std::round(std::clamp(value, low, high));
}

// `coords` in user units as `path` stores them: (value - bias) / scale in
// its datatype.
std::vector<double> encode(const platform::vg::Path& path, std::span<const float> coords) {
  std::vector<double> stored(coords.size());
  for (std::size_t i = 0; i < coords.size(); ++i) {
    const double value = (coords[i] - static_cast<double>(path.bias)) / path.scale;
    switch (path.datatype) {
      case VG_PATH_DATATYPE_S_8: stored[i] = to_integer<std::int8_t>(value); break;
      case VG_PATH_DATATYPE_S_16: stored[i] = to_integer<std::int16_t>(value); break;
      case VG_PATH_DATATYPE_S_32: stored[i] = to_integer<std::int32_t>(value); break;
      default: stored[i] = static_cast<float>(value); break;
    }
  }
  return stored;
}

// Appends `segments` with `coords` in user units to `path`, after checking it.
VGUErrorCode append(VGPath handle, std::span<const VGubyte> segments, std::span<const float> coords) {
  platform::vg::Path* path;
  if (const VGUErrorCode error = find_path(handle, path); error != VGU_NO_ERROR) return error;
  // VC_FAIL=vgAppendPathData stands in for path storage running out here too.
  if (platform::should_fail("vgAppendPathData")) return VGU_OUT_OF_MEMORY_ERROR;
  const std::vector<double> stored = encode(*path, coords);
  return platform::vg::append_stored_segments(*path, segments, stored) ? VGU_NO_ERROR : VGU_OUT_OF_MEMORY_ERROR;
}

// The handler of every VGU entry point (common/entry_guard.h).
template <class R>
R entry_failed() noexcept {
  return VGU_OUT_OF_MEMORY_ERROR;
}

bool is_positive(VGfloat value) { return value > 0.0f; }  // false for NaN too

// ---------------------------------------------------------------- arcs

// The point at parametric angle `degrees` of the axis-aligned ellipse with
// centre (cx, cy) and radii (rx, ry). Multiples of 90 degrees are exact, so
// arcs that start or end on an axis meet it exactly.
std::array<float, 2> ellipse_point(double cx, double cy, double rx, double ry, double degrees) {
  double turn = std::fmod(degrees, 360.0);
  if (turn < 0) turn += 360.0;
  double c, s;
  if (turn == 0.0) {
    c = 1, s = 0;
  } else if (turn == 90.0) {
    c = 0, s = 1;
  } else if (turn == 180.0) {
    c = -1, s = 0;
  } else if (turn == 270.0) {
    c = 0, s = -1;
  } else {
    const double radians = turn * (std::numbers::pi / 180.0);
    c = std::cos(radians), s = std::sin(radians);
  }
  return {static_cast<float>(cx + rx * c), static_cast<float>(cy + ry * s)};
}

// Longest extent traced, in degrees: 64 turns, 128 half-turn segments.
constexpr double kMaxArcExtent = 360.0 * 64;

struct ArcGeometry {
  std::vector<VGubyte> segments;
  std::vector<float> coords;
};

// MOVE_TO the start, then small arcs of at most half a turn each: an arc
// segment between coincident end points is degenerate, and half turns keep
// every piece's ellipse well defined.
ArcGeometry build_arc(float x, float y, float width, float height, float start, float extent,
                      VGUArcType type) {
  const double rx = width / 2.0, ry = height / 2.0;
  const double sweep = std::clamp(static_cast<double>(extent), -kMaxArcExtent, kMaxArcExtent);
  const double end = start + sweep;
  const double step = sweep < 0 ? -180.0 : 180.0;
  const VGubyte arc_command = sweep < 0 ? VG_SCWARC_TO_ABS : VG_SCCWARC_TO_ABS;

  ArcGeometry arc;
  auto add_point = [&](double degrees) {
    const auto p = ellipse_point(x, y, rx, ry, degrees);
    arc.coords.insert(arc.coords.end(), p.begin(), p.end());
  };
  auto add_arc_to = [&](double degrees) {
    arc.segments.push_back(arc_command);
    arc.coords.insert(arc.coords.end(), {static_cast<float>(rx), static_cast<float>(ry), 0.0f});
    add_point(degrees);
  };

  arc.segments.push_back(VG_MOVE_TO_ABS);
  add_point(start);
  for (int half = 1; std::abs(half * step) < std::abs(sweep); ++half) add_arc_to(start + half * step);
  add_arc_to(end);

  if (type == VGU_ARC_PIE) {
    arc.segments.push_back(VG_LINE_TO_ABS);
    arc.coords.insert(arc.coords.end(), {x, y});
  }
  if (type == VGU_ARC_PIE || type == VGU_ARC_CHORD) arc.segments.push_back(VG_CLOSE_PATH);
  return arc;
}

// ---------------------------------------------------------------- warps

using Matrix3 = std::array<std::array<double, 3>, 3>;  // [row][column], acts on column vectors
using Quad = std::array<double, 8>;                    // x0, y0, ..., x3, y3

double cross(const Quad& q, int a, int b, int c) {
  return (q[2 * b] - q[2 * a]) * (q[2 * c + 1] - q[2 * a + 1]) -
         (q[2 * c] - q[2 * a]) * (q[2 * b + 1] - q[2 * a + 1]);
}

// A projective map exists between the unit square and a quad exactly when no
// three of the quad's corners lie on one line.
bool is_general_quad(const Quad& q) {
  for (double v : q)
    if (!std::isfinite(v)) return false;
  return cross(q, 0, 1, 2) != 0 && cross(q, 0, 1, 3) != 0 && cross(q, 0, 2, 3) != 0 && cross(q, 1, 2, 3) != 0;
}

// The map taking (0,0), (1,0), (0,1), (1,1) to quad corners 0..3: with
// x = (a u + b v + c) / (g u + h v + 1) and the same denominator for y, the
// first three corners fix a..f from g and h, and the fourth gives g and h.
Matrix3 square_to_quad(const Quad& q) {
  const double x0 = q[0], y0 = q[1], x1 = q[2], y1 = q[3], x2 = q[4], y2 = q[5], x3 = q[6], y3 = q[7];
  const double sum_x = x0 - x1 - x2 + x3, sum_y = y0 - y1 - y2 + y3;
  double g = 0, h = 0;
  if (sum_x != 0 || sum_y != 0) {
    const double det = (x1 - x3) * (y2 - y3) - (x2 - x3) * (y1 - y3);
    g = (sum_x * (y2 - y3) - (x2 - x3) * sum_y) / det;
    h = ((x1 - x3) * sum_y - sum_x * (y1 - y3)) / det;
  }
  return {{{x1 * (g + 1) - x0, x2 * (h + 1) - x0, x0},
           {y1 * (g + 1) - y0, y2 * (h + 1) - y0, y0},
           {g, h, 1.0}}};
}

double determinant(const Matrix3& m) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

bool invert(const Matrix3& m, Matrix3* inverse) {
  const double det = determinant(m);
  if (det == 0 || !std::isfinite(det)) return false;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      // Cofactor of (c, r), the transposed position.
      const int r0 = (c + 1) % 3, r1 = (c + 2) % 3, c0 = (r + 1) % 3, c1 = (r + 2) % 3;
      (*inverse)[r][c] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / det;
    }
  return true;
}

Matrix3 multiply(const Matrix3& a, const Matrix3& b) {
  Matrix3 product{};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < 3; ++k) product[r][c] += a[r][k] * b[k][c];
  return product;
}

// Writes `m` in OpenVG's column-major order, if every element fits a float.
VGUErrorCode store_matrix(const Matrix3& m, VGfloat* out) {
  std::array<VGfloat, 9> values;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) {
      values[3 * c + r] = static_cast<VGfloat>(m[r][c]);
      if (!std::isfinite(values[3 * c + r])) return VGU_BAD_WARP_ERROR;
    }
  std::copy(values.begin(), values.end(), out);
  return VGU_NO_ERROR;
}


}  // namespace

// ---------------------------------------------------------------- shapes

using platform::logfmt::log_entry;

extern "C" {

VGUErrorCode vguLine(VGPath path, VGfloat x0, VGfloat y0, VGfloat x1, VGfloat y1) noexcept try {
  log_entry("vguLine", path, x0, y0, x1, y1);
  static constexpr VGubyte kSegments[] = {VG_MOVE_TO_ABS, VG_LINE_TO_ABS};
  const float coords[] = {x0, y0, x1, y1};
  return append(path, kSegments, coords);
} catch (...) {
  return entry_failed<VGUErrorCode>();
}

VGUErrorCode vguPolygon(VGPath path, const VGfloat* points, VGint count, VGboolean closed) noexcept try {
  log_entry("vguPolygon", path, points, count, closed);
  if (!platform::aligned_pointer<VGfloat>(points) || count <= 0) return VGU_ILLEGAL_ARGUMENT_ERROR;
  const bool close = closed != VG_FALSE;
  if (close && count == std::numeric_limits<VGint>::max()) return VGU_OUT_OF_MEMORY_ERROR;
  std::vector<VGubyte> segments(static_cast<std::size_t>(count) + (close ? 1 : 0), VG_LINE_TO_ABS);
  segments.front() = VG_MOVE_TO_ABS;
  if (close) segments.back() = VG_CLOSE_PATH;
  return append(path, segments, std::span(points, static_cast<std::size_t>(count) * 2));
} catch (...) {
  return entry_failed<VGUErrorCode>();
}

VGUErrorCode vguRect(VGPath path, VGfloat x, VGfloat y, VGfloat width, VGfloat height) noexcept try {
  log_entry("vguRect", path, x, y, width, height);
  if (!is_positive(width) || !is_positive(height)) return VGU_ILLEGAL_ARGUMENT_ERROR;
  static constexpr VGubyte kSegments[] = {VG_MOVE_TO_ABS, VG_HLINE_TO_REL, VG_VLINE_TO_REL, VG_HLINE_TO_REL,
                                          VG_CLOSE_PATH};
  const float coords[] = {x, y, width, height, -width};
  return append(path, kSegments, coords);
} catch (...) {
  return entry_failed<VGUErrorCode>();
}

VGUErrorCode vguRoundRect(VGPath path, VGfloat x, VGfloat y, VGfloat width, VGfloat height, VGfloat arcWidth,
                          VGfloat arcHeight) noexcept try {
  log_entry("vguRoundRect", path, x, y, width, height, arcWidth, arcHeight);
  if (!is_positive(width) || !is_positive(height)) return VGU_ILLEGAL_ARGUMENT_ERROR;
  const float corner_w = is_positive(arcWidth) ? std::min(arcWidth, width) : 0.0f;
  const float corner_h = is_positive(arcHeight) ? std::min(arcHeight, height) : 0.0f;
  const float rx = corner_w / 2, ry = corner_h / 2;
  const float side_w = width - corner_w, side_h = height - corner_h;
  // Counter-clockwise from the bottom side: side, then the corner it runs into.
  static constexpr VGubyte kSegments[] = {
      VG_MOVE_TO_ABS,  VG_HLINE_TO_REL, VG_SCCWARC_TO_REL, VG_VLINE_TO_REL, VG_SCCWARC_TO_REL,
      VG_HLINE_TO_REL, VG_SCCWARC_TO_REL, VG_VLINE_TO_REL, VG_SCCWARC_TO_REL, VG_CLOSE_PATH};
  const float coords[] = {x + rx, y,                           //
                          side_w, rx, ry, 0, rx,  ry,          // bottom, lower-right
                          side_h, rx, ry, 0, -rx, ry,          // right, upper-right
                          -side_w, rx, ry, 0, -rx, -ry,        // top, upper-left
                          -side_h, rx, ry, 0, rx,  -ry};       // left, lower-left
  return append(path, kSegments, coords);
} catch (...) {
  return entry_failed<VGUErrorCode>();
}

VGUErrorCode vguEllipse(VGPath path, VGfloat cx, VGfloat cy, VGfloat width, VGfloat height) noexcept try {
  log_entry("vguEllipse", path, cx, cy, width, height);
  if (!is_positive(width) || !is_positive(height)) return VGU_ILLEGAL_ARGUMENT_ERROR;
  static constexpr VGubyte kSegments[] = {VG_MOVE_TO_ABS, VG_SCCWARC_TO_REL, VG_SCCWARC_TO_REL, VG_CLOSE_PATH};
  const float rx = width / 2, ry = height / 2;
  // From the rightmost point half a turn to the leftmost and back.
  const float coords[] = {cx + rx, cy, rx, ry, 0, -width, 0, rx, ry, 0, width, 0};
  return append(path, kSegments, coords);
} catch (...) {
  return entry_failed<VGUErrorCode>();
}

VGUErrorCode vguArc(VGPath path, VGfloat x, VGfloat y, VGfloat width, VGfloat height, VGfloat startAngle,
                    VGfloat angleExtent, VGUArcType arcType) noexcept try {
  log_entry("vguArc", path, x, y, width, height, startAngle, angleExtent, arcType);
  if (!is_positive(width) || !is_positive(height)) return VGU_ILLEGAL_ARGUMENT_ERROR;
  if (!std::isfinite(startAngle) || !std::isfinite(angleExtent)) return VGU_ILLEGAL_ARGUMENT_ERROR;
  const VGint type = platform::vg::enum_value(arcType);  // any int a C caller passes
  if (type != VGU_ARC_OPEN && type != VGU_ARC_CHORD && type != VGU_ARC_PIE) return VGU_ILLEGAL_ARGUMENT_ERROR;
  const ArcGeometry arc = build_arc(x, y, width, height, startAngle, angleExtent, arcType);
  return append(path, arc.segments, arc.coords);
} catch (...) {
  return entry_failed<VGUErrorCode>();
}

// ---------------------------------------------------------------- warps

VGUErrorCode vguComputeWarpSquareToQuad(VGfloat dx0, VGfloat dy0, VGfloat dx1, VGfloat dy1, VGfloat dx2,
                                        VGfloat dy2, VGfloat dx3, VGfloat dy3, VGfloat* matrix) noexcept try {
  log_entry("vguComputeWarpSquareToQuad", dx0, dy0, dx1, dy1, dx2, dy2, dx3, dy3, matrix);
  const Quad quad = {dx0, dy0, dx1, dy1, dx2, dy2, dx3, dy3};
  if (!platform::aligned_pointer<VGfloat>(matrix)) return VGU_ILLEGAL_ARGUMENT_ERROR;
  if (!is_general_quad(quad)) return VGU_BAD_WARP_ERROR;
  return store_matrix(square_to_quad(quad), matrix);
} catch (...) {
  return entry_failed<VGUErrorCode>();
}

VGUErrorCode vguComputeWarpQuadToSquare(VGfloat sx0, VGfloat sy0, VGfloat sx1, VGfloat sy1, VGfloat sx2,
                                        VGfloat sy2, VGfloat sx3, VGfloat sy3, VGfloat* matrix) noexcept try {
  log_entry("vguComputeWarpQuadToSquare", sx0, sy0, sx1, sy1, sx2, sy2, sx3, sy3, matrix);
  const Quad quad = {sx0, sy0, sx1, sy1, sx2, sy2, sx3, sy3};
  if (!platform::aligned_pointer<VGfloat>(matrix)) return VGU_ILLEGAL_ARGUMENT_ERROR;
  Matrix3 inverse;
  if (!is_general_quad(quad) || !invert(square_to_quad(quad), &inverse)) return VGU_BAD_WARP_ERROR;
  return store_matrix(inverse, matrix);
} catch (...) {
  return entry_failed<VGUErrorCode>();
}

VGUErrorCode vguComputeWarpQuadToQuad(VGfloat dx0, VGfloat dy0, VGfloat dx1, VGfloat dy1, VGfloat dx2,
                                      VGfloat dy2, VGfloat dx3, VGfloat dy3, VGfloat sx0, VGfloat sy0,
                                      VGfloat sx1, VGfloat sy1, VGfloat sx2, VGfloat sy2, VGfloat sx3,
                                      VGfloat sy3, VGfloat* matrix) noexcept try {
  log_entry("vguComputeWarpQuadToQuad", dx0, dy0, dx1, dy1, dx2, dy2, dx3, dy3, sx0, sy0, sx1, sy1, sx2, sy2, sx3,
            sy3, matrix);
  const Quad destination = {dx0, dy0, dx1, dy1, dx2, dy2, dx3, dy3};
  const Quad source = {sx0, sy0, sx1, sy1, sx2, sy2, sx3, sy3};
  if (!platform::aligned_pointer<VGfloat>(matrix)) return VGU_ILLEGAL_ARGUMENT_ERROR;
  Matrix3 source_to_square;
  if (!is_general_quad(destination) || !is_general_quad(source) ||
      !invert(square_to_quad(source), &source_to_square))
    return VGU_BAD_WARP_ERROR;
  return store_matrix(multiply(square_to_quad(destination), source_to_square), matrix);
} catch (...) {
  return entry_failed<VGUErrorCode>();
}

}  // extern "C"
