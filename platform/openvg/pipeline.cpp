// The drawing pipeline: vgDrawPath, vgDrawImage and vgClear, and the order
// in which a draw goes through the renderer.
//
// Fill:   user-space vertices -> transform -> flatten -> rasteriser
// Stroke: user-space vertices -> flatten -> [dash] -> stroke -> transform -> rasteriser
// then the scanlines go through the paint's span source (paint_spans.h) and
// the blend mode into the surface, clipped to the scissor region. A fill
// tries the fast fills first (fast_fills.h, small_fills.h).
//
// Degenerate input: a path that cannot touch the surface, whose bounds are
// infinite or undefined, or that has nothing to draw is culled before any
// work; a stroke of zero width draws nothing; an image with a corner at or
// behind the eye, or whose matrix cannot be inverted, draws nothing; without
// a surface nothing is drawn and no error is set.
#include <agg_renderer_scanline.h>
#include <agg_span_interpolator_linear.h>
#include <agg_span_interpolator_trans.h>
#include <agg_trans_perspective.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "openvg/small_fills.h"
#include "openvg/fast_fills.h"
#include "openvg/image_modes.h"
#include "openvg/image_spans.h"
#include "openvg/paint_spans.h"
#include "openvg/render.h"
#include "openvg/render_state.h"

namespace platform::vg {

RenderState* create_render_state() {
  // Nothrow new covers only the allocation; the members' own may throw.
  try {
    return new RenderState;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void destroy_render_state(RenderState* state) { delete state; }

void prepare_rasterizer(RenderState& st, const Context& ctx, const PixelRect& area, agg::filling_rule_e rule) {
  st.rasterizer.reset();
  st.rasterizer.clip_box(area.x0, area.y0, area.x1, area.y1);
  st.fill_bounds.set_box(area.x0 - 1, area.y0 - 1, area.x1 + 1, area.y1 + 1);
  st.rasterizer.filling_rule(rule);
  if (ctx.rendering_quality == VG_RENDERING_QUALITY_NONANTIALIASED) [[unlikely]] {
    // The geometry is sampled at pixel centres and arrives as disjoint
    // whole-pixel runs (add_geometry()).
    st.centres.reset(area.x0, area.y0, area.x1, area.y1, rule == agg::fill_even_odd);
    st.rasterizer.filling_rule(agg::fill_non_zero);
  }
}

namespace {
// --- culling ----------------------------------------------------------------------


// True when the box around the path's centre with half-size `half`, mapped
// by `t`, can touch `area`: the mapped box is the centre's image plus or
// minus the half-size's, x and y worked out side by side. In float, with the
// cull rectangle's pixel of margin for its rounding; infinite or undefined
// geometry (and a path with nothing to draw, whose centre is NaN) is not drawn.
[[gnu::always_inline]] inline bool may_touch_box(const Path& path, Float2 half, const Matrix& t,
                                                 const Context::CullRect& area) {
  const Float2 c0 = load_pair(&t.m[0]), c1 = load_pair(&t.m[3]), c2 = load_pair(&t.m[6]);
  const Float2 centre = c0 * path.centre_x + c1 * path.centre_y + c2;
  const Float2 extent = abs_pair(c0) * half[0] + abs_pair(c1) * half[1];
  const Float2 high = centre + extent, low = centre - extent;
  // NaN fails every test; the finiteness test rejects what infinity lets by.
  const Int2 in = (high > load_pair(&area.x0)) & (low < load_pair(&area.x1)) & (abs_pair(high) <= kMaxFloat);
  return (in[0] & in[1]) != 0;
}

// The path's box grown by `reach` user units (a stroke).
[[gnu::always_inline]] inline bool may_touch(const Path& path, float reach, const Matrix& t,
                                             const Context::CullRect& area) {
  return may_touch_box(path, load_pair(&path.half_width) + reach, t, area);
}
// The same for a fill, which reaches no further than the path.
[[gnu::always_inline]] inline bool may_touch(const Path& path, const Matrix& t, const Context::CullRect& area) {
  return may_touch_box(path, load_pair(&path.half_width), t, area);
}

// How far a stroke may reach beyond its path, in user units.
float stroke_reach(const Context& ctx) {
  float factor = 1.5f;  // covers square caps (sqrt 2) and round/bevel joins
  if (ctx.stroke_join_style == VG_JOIN_MITER) factor = std::max(factor, ctx.stroke_miter_limit);
  return ctx.stroke_line_width / 2 * factor;
}

// --- paths ----------------------------------------------------------------------------

// The four corners of an image in surface space as a closed polygon.
class QuadSource {
 public:
  explicit QuadSource(const double (*points)[2]) : points_(points) {}
  void rewind(unsigned) { index_ = 0; }
  unsigned vertex(double* x, double* y) {
    if (index_ == 4) return ++index_, unsigned{agg::path_cmd_end_poly} | unsigned{agg::path_flags_close};
    if (index_ > 4) return agg::path_cmd_stop;
    *x = points_[index_][0], *y = points_[index_][1];
    return index_++ == 0 ? agg::path_cmd_move_to : agg::path_cmd_line_to;
  }

 private:
  const double (*points_)[2];
  unsigned index_ = 0;
};

// True when a fill must take the rasteriser: through the mask, or sampled
// at pixel centres.
inline bool uses_general_fill(const Context& ctx) {
  return masking_active(ctx) || ctx.rendering_quality == VG_RENDERING_QUALITY_NONANTIALIASED;
}

// True when the path, under `t` and grown by `reach` user units, spans at
// most kMaxCurveExtent pixels each way: none of its curves needs bounding
// (curve_bounds.h), and it can go to AGG as it is.
bool small_on_surface(const Path& path, double reach, const Matrix& t) {
  const double a = std::fabs(t.m[0]), b = std::fabs(t.m[1]), c = std::fabs(t.m[3]), d = std::fabs(t.m[4]);
  const double w = path.half_width + reach, h = path.half_height + reach;
  const double half_x = a * w + c * h, half_y = b * w + d * h;
  return half_x <= kMaxCurveExtent / 2 && half_y <= kMaxCurveExtent / 2;  // false for NaN
}

void fill_path(Context& ctx, RenderState& st, Surface& surface, Path& path, const Matrix& t, const PixelRect& area) {
  if (fill_rectangle_directly(ctx, st, surface, path, t, area)) return;
  // The coverage cache keeps anti-aliased coverage and writes it unmasked.
  if (!uses_general_fill(ctx) && fill_small_solid(ctx, st, surface, path, t)) return;
  prepare_rasterizer(st, ctx, area, to_agg(ctx.fill_rule));
  if (small_on_surface(path, 0, t)) st.fill_bounds.reset();
  st.source.attach(path.vertices);
  st.transform = to_agg(t);
  st.fill_curves.approximation_scale(kCurveAccuracy);
  add_geometry(st, ctx, st.fill_curves);
  const Matrix paint_to_surface = multiply(t, ctx.matrix(VG_MATRIX_FILL_PAINT_TO_USER));
  with_renderer(ctx, st, surface, [&](auto& ren) { render_paint(ren, st, ctx, fill_paint(ctx), paint_to_surface); });
}

// Round joins and caps are polygons inscribed in their arcs; they get a finer
// step than curves, or a stroke's round ends visibly lose area.
constexpr double kRoundStrokeAccuracy = 2.0;

// The stroke's outline is built in user space (OpenVG 1.1 §8.7.2), then
// transformed and filled non-zero like any path.
// A stroke is flattened in user space at the transform's scale, but at no
// less than this: a matrix that shrinks everything to nothing (all zeros)
// would leave AGG's tolerance infinite. Below it the curves are judged by
// their size on the surface (curve_bounds.h) instead, where a curve within a
// fraction of a pixel is a line.
constexpr double kMinFlatteningScale = 1e-300;

// Round joins and caps of a stroke wider than this many pixels are
// approximated as if it were this wide: each keeps to a few thousand points
// however far the stroke is scaled up, at most a pixel or two out on a
// circle of this size.
constexpr double kMaxRoundStrokeWidth = 1e5;

// The path to stroke: its own vertices when it is small on the surface under
// a matrix that does not shrink it below the flattening scale's floor;
// otherwise rewritten with its curves judged against the area grown by the
// stroke's reach (curve_bounds.h).
const std::vector<Vertex>& bounded_stroke_path(const Context& ctx, RenderState& st, const Path& path,
                                               const Matrix& t, const PixelRect& area) {
  if (scale_factor(t) >= kMinFlatteningScale && small_on_surface(path, stroke_reach(ctx), t)) return path.vertices;
  const double reach = stroke_reach(ctx) * scale_factor(t) + 1;
  st.transform = to_agg(t);
  st.stroke_bounds.set_box(area.x0 - reach, area.y0 - reach, area.x1 + reach, area.y1 + reach);
  st.stroke_input.attach(path.vertices);
  st.stroke_bounds.rewind(0);
  st.bounded_path.clear();
  double x, y;
  for (unsigned cmd; !agg::is_stop(cmd = st.stroke_bounds.vertex(&x, &y));)
    st.bounded_path.push_back({x, y, static_cast<std::uint8_t>(cmd)});
  return st.bounded_path;
}

// Dash patterns whose period is shorter than this on the surface are drawn at
// this period (a quarter pixel: finer than the anti-aliasing can show).
constexpr double kMinDashPeriodPixels = 0.25;

void stroke_path(Context& ctx, RenderState& st, Surface& surface, Path& path, const Matrix& t, const PixelRect& area) {
  prepare_rasterizer(st, ctx, area, agg::fill_non_zero);
  // Flattened in user space, so the tolerance shrinks by the transform's scale.
  const double scale = std::max(scale_factor(t), kMinFlatteningScale) * kCurveAccuracy;
  StrokeStyle style;
  style.width = ctx.stroke_line_width;
  style.cap = ctx.stroke_cap_style;
  style.join = ctx.stroke_join_style;
  style.miter_limit = ctx.stroke_miter_limit;
  style.dash_pattern = &ctx.stroke_dash_pattern;
  style.dash_phase = ctx.stroke_dash_phase;
  style.dash_phase_reset = ctx.stroke_dash_phase_reset;
  style.dash_min_period = kMinDashPeriodPixels / std::max(scale_factor(t), kMinFlatteningScale);
  style.curve_scale = scale;
  style.round_scale = std::min(scale, kMaxRoundStrokeWidth / ctx.stroke_line_width) * kRoundStrokeAccuracy;
  const std::vector<Vertex>& stroked = bounded_stroke_path(ctx, st, path, t, area);
  st.source.attach(st.stroker.outline(stroked, style));
  st.transform = to_agg(t);
  add_geometry(st, ctx, st.fill_transformed);
  const Matrix paint_to_surface = multiply(t, ctx.matrix(VG_MATRIX_STROKE_PAINT_TO_USER));
  with_renderer(ctx, st, surface, [&](auto& ren) { render_paint(ren, st, ctx, stroke_paint(ctx), paint_to_surface); });
}

// The drawing itself, kept out of line so that a culled draw stays short.
// Draws nothing when there is no usable surface or nothing left of it.
[[gnu::noinline]] void render_path(Context& ctx, Path& path, bool fill, bool stroke, const Matrix& t) {
  const PixelRect area = drawable_bounds(ctx);
  if (area.empty()) return;
  Surface& surface = *target_surface(ctx);
  if (fill) fill_path(ctx, *ctx.render, surface, path, t, area);
  if (stroke) stroke_path(ctx, *ctx.render, surface, path, t, area);
}

// Culls against the bounds as they stand, then draws what survives: a path
// that cannot touch them is not drawn whatever the surface's state. Inline,
// so that a culled vgDrawPath costs little more than its checks.
[[gnu::always_inline]] inline void cull_and_draw(Context& ctx, Path& path, unsigned paint_modes, const Matrix& t) {
  const bool fill = (paint_modes & VG_FILL_PATH) && may_touch(path, t, ctx.cull_rect);
  const bool stroke = (paint_modes & VG_STROKE_PATH) && ctx.stroke_line_width > 0 &&
                      may_touch(path, stroke_reach(ctx), t, ctx.cull_rect);
  if (fill || stroke) [[unlikely]] render_path(ctx, path, fill, stroke, t);
}

}  // namespace

void draw_path(Context& ctx, Path& path, unsigned paint_modes, const Matrix& t) {
  cull_and_draw(ctx, path, paint_modes, t);
}

namespace {

// The image's corners on the surface, in order around it; false when a
// corner lies at or behind the eye (it cannot be projected) or the image
// misses `area`.
bool project_corners(const agg::trans_perspective& to_surface, const Matrix& m, const Image& image,
                     const PixelRect& area, double points[4][2]) {
  const double w = image.width, h = image.height;
  const double corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  Box box;
  for (int i = 0; i < 4; ++i) {
    const double x = corners[i][0], y = corners[i][1];
    if (m.m[2] * x + m.m[5] * y + m.m[8] <= 0) return false;
    points[i][0] = x, points[i][1] = y;
    to_surface.transform(&points[i][0], &points[i][1]);
    box.add(points[i][0], points[i][1]);
  }
  return box.x1 > area.x0 && box.x0 < area.x1 && box.y1 > area.y0 && box.y0 < area.y1;
}

// Image coordinates are kept within this many pixels of the image's origin:
// AGG's interpolators take them to 24.8 fixed point in an int, and a pixel
// that maps further away (the fringe of an image squeezed far below a pixel)
// samples the image's edge either way.
constexpr double kMaxImageCoordinate = 1 << 22;

double bounded_image_coordinate(double v) {
  if (!(v > -kMaxImageCoordinate)) return -kMaxImageCoordinate;  // NaN too
  return std::min(v, kMaxImageCoordinate);
}

// `Transform` with its results bounded as above, for AGG's interpolators.
template <class Transform>
struct BoundedImageTransform {
  const Transform& to_image;
  void transform(double* x, double* y) const {
    to_image.transform(x, y);
    *x = bounded_image_coordinate(*x);
    *y = bounded_image_coordinate(*y);
  }
};

void rasterize_quad(RenderState& st, const Context& ctx, const PixelRect& area, const double points[4][2]) {
  prepare_rasterizer(st, ctx, area, agg::fill_non_zero);
  QuadSource outline(points);
  add_geometry(st, ctx, outline);
}

}  // namespace

void draw_image(Context& ctx, Image& image, const Matrix& m) {
  Surface* surface = target_surface(ctx);
  if (!surface) return;
  const PixelRect area = drawable_bounds(ctx);
  if (area.empty()) return;
  const agg::trans_perspective to_surface(m.m[0], m.m[1], m.m[2], m.m[3], m.m[4], m.m[5], m.m[6], m.m[7], m.m[8]);
  double points[4][2];
  if (!project_corners(to_surface, m, image, area, points)) return;
  agg::trans_perspective to_image = to_surface;
  if (!to_image.invert()) return;

  RenderState& st = *ctx.render;
  rasterize_quad(st, ctx, area, points);

  const bool smooth = smooth_image(ctx, image);
  // Under a projective matrix every mode draws as NORMAL (OpenVG 1.1 §10.8).
  if (ctx.image_mode != VG_DRAW_IMAGE_NORMAL && m.is_affine()) [[unlikely]] {
    const agg::trans_affine affine(to_image.sx, to_image.shy, to_image.shx, to_image.sy, to_image.tx, to_image.ty);
    return draw_image_in_mode(ctx, st, *surface, image, ctx.image_mode, affine, smooth, m);
  }
  with_renderer(ctx, st, *surface, [&](auto& ren) {
    if (m.is_affine()) {
      const agg::trans_affine affine(to_image.sx, to_image.shy, to_image.shx, to_image.sy, to_image.tx, to_image.ty);
      BoundedImageTransform<agg::trans_affine> bounded{affine};
      agg::span_interpolator_linear<BoundedImageTransform<agg::trans_affine>> interpolator(bounded);
      render_tiled(ren, st, ctx, image, VG_TILE_PAD, interpolator, smooth);
    } else {
      BoundedImageTransform<agg::trans_perspective> bounded{to_image};
      agg::span_interpolator_trans<BoundedImageTransform<agg::trans_perspective>> interpolator(bounded);
      render_tiled(ren, st, ctx, image, VG_TILE_PAD, interpolator, smooth);
    }
  });
}

}  // namespace platform::vg

using namespace platform::vg;
using platform::Surface;

namespace {

// vgDrawPath for a handle not among the recent ones, or with bad arguments.
[[gnu::noinline]] void draw_path_checked(Context& ctx, VGPath path, VGbitfield paint_modes) {
  Path* p = find_or_error<Path>(ctx, path);
  if (!p) return;
  if (!valid_paint_modes(paint_modes)) return set_error(ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  draw_path(ctx, *p, paint_modes, ctx.matrix(VG_MATRIX_PATH_USER_TO_SURFACE));
}

}  // namespace

extern "C" {

void vgDrawPath(VGPath path, VGbitfield paintModes) noexcept try {
  log_entry("vgDrawPath", path, paintModes);
  Context* ctx = current_context();
  if (!ctx) return;
  // The hot path, for text: a recent handle, drawn or culled here.
  Path* p = ctx->handles.find_recent_as<Path>(path);
  if (!p || !valid_paint_modes(paintModes)) [[unlikely]] return draw_path_checked(*ctx, path, paintModes);
  cull_and_draw(*ctx, *p, paintModes, ctx->matrix(VG_MATRIX_PATH_USER_TO_SURFACE));
} catch (...) {
  return entry_failed<void>();
}

void vgDrawImage(VGImage image) noexcept try {
  log_entry("vgDrawImage", image);
  Context* ctx = current_context();
  if (!ctx) return;
  Image* img = find_or_error<Image>(*ctx, image);
  if (!img) return;
  draw_image(*ctx, *img, ctx->matrix(VG_MATRIX_IMAGE_USER_TO_SURFACE));
} catch (...) {
  return entry_failed<void>();
}

void vgClear(VGint x, VGint y, VGint width, VGint height) noexcept try {
  log_entry("vgClear", x, y, width, height);
  Context* ctx = current_context();
  if (!ctx) return;
  if (width <= 0 || height <= 0) return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  const Rgba8 c = quantise(ctx->clear_color.data());
  // Stored as a fill would store it: a transparent colour as transparent
  // black (OpenVG 1.1 §7.3, §13.3).
  const std::uint8_t colour[4] = {c.a ? c.r : std::uint8_t{0}, c.a ? c.g : std::uint8_t{0},
                                  c.a ? c.b : std::uint8_t{0}, c.a};
  if (defer_whole_clear(*ctx, x, y, width, height, colour)) return;
  Surface* surface = target_surface(*ctx);
  if (!surface) return;
  const long long x1 = static_cast<long long>(x) + width, y1 = static_cast<long long>(y) + height;
  const auto clear_within = [&](const PixelRect& area) {
    const PixelRect r{static_cast<int>(std::max<long long>(x, area.x0)), static_cast<int>(std::max<long long>(y, area.y0)),
                      static_cast<int>(std::min<long long>(x1, area.x1)), static_cast<int>(std::min<long long>(y1, area.y1))};
    if (!r.empty()) fill_pixels(*surface, r, colour);
  };
  if (!ctx->scissoring) return clear_within({0, 0, surface->width, surface->height});
  for (const PixelRect& area : ctx->scissor_region) clear_within(area);
} catch (...) {
  return entry_failed<void>();
}

}  // extern "C"
