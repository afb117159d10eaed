// Drawing: paths, images and clears, through Anti-Grain Geometry.
//
// Fill:   user-space vertices -> transform -> flatten -> rasteriser
// Stroke: user-space vertices -> flatten -> [dash] -> stroke -> transform -> rasteriser
// then the scanlines go through the paint's span source and the blend mode
// into the surface, clipped to the scissor region.
#include "openvg/render.h"

#include <agg_basics.h>
#include <agg_conv_curve.h>
#include <agg_conv_dash.h>
#include <agg_conv_stroke.h>
#include <agg_conv_transform.h>
#include <agg_gamma_functions.h>
#include <agg_image_accessors.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_mclip.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_p.h>
#include <agg_scanline_storage_aa.h>  // the adaptor that replays recorded coverage
#include <agg_scanline_u.h>
#include <agg_span_allocator.h>
#include <agg_span_gradient.h>
#include <agg_span_image_filter_rgba.h>
#include <agg_span_interpolator_linear.h>
#include <agg_span_interpolator_trans.h>
#include <agg_trans_affine.h>
#include <agg_trans_perspective.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "openvg/context.h"
#include "openvg/coverage_cache.h"
#include "openvg/image.h"
#include "openvg/paint.h"
#include "openvg/path.h"

namespace platform::vg {
namespace {

// --- pixel formats ------------------------------------------------------------

// Source-over onto the plain (non-premultiplied) surface, with a short way for
// the usual opaque destination: there the result is a plain interpolation and
// alpha stays opaque, exactly what the general formula gives.
struct SrcOverBlender : agg::blender_rgba_plain<agg::rgba8, agg::order_rgba> {
  using Base = agg::blender_rgba_plain<agg::rgba8, agg::order_rgba>;
  using Order = agg::order_rgba;

  [[gnu::always_inline]] static inline void blend_pix(value_type* p, value_type r, value_type g, value_type b,
                                                      value_type alpha, agg::cover_type cover) {
    blend_pix(p, r, g, b, color_type::mult_cover(alpha, cover));
  }

  [[gnu::always_inline]] static inline void blend_pix(value_type* p, value_type r, value_type g, value_type b,
                                                      value_type alpha) {
    if (alpha == 0) return;
    if (p[Order::A] == color_type::base_mask) {
      p[Order::R] = color_type::lerp(p[Order::R], r, alpha);
      p[Order::G] = color_type::lerp(p[Order::G], g, alpha);
      p[Order::B] = color_type::lerp(p[Order::B], b, alpha);
      return;
    }
    Base::blend_pix(p, r, g, b, alpha);
  }
};

using SrcOverBase = agg::pixfmt_alpha_blend_rgba<SrcOverBlender, agg::rendering_buffer>;

// The surface under source-over, writing opaque full-coverage runs (the
// inside of every solid shape) as plain 32-bit fills rather than pixel by
// pixel, byte by byte.
class SrcOverPixels : public SrcOverBase {
 public:
  explicit SrcOverPixels(agg::rendering_buffer& buffer) : SrcOverBase(buffer) {}

  void blend_hline(int x, int y, unsigned len, const color_type& c, agg::int8u cover) {
    if (c.a == color_type::base_mask && cover == agg::cover_mask) return copy_hline(x, y, len, c);
    SrcOverBase::blend_hline(x, y, len, c, cover);
  }

  void copy_hline(int x, int y, unsigned len, const color_type& c) {
    fill_run(row_ptr(y) + static_cast<std::size_t>(x) * 4, len, c);
  }

  // Writes `len` pixels of `c`: a few single pixels, then the run doubles
  // itself with block copies, which run at memset speed on long runs.
  static void fill_run(std::uint8_t* p, std::size_t len, const color_type& c) {
    if (len == 0) return;
    const std::uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
    const std::size_t first = std::min<std::size_t>(len, 8);
    for (std::size_t i = 0; i < first; ++i) std::memcpy(p + 4 * i, bytes, 4);
    for (std::size_t done = first; done < len;) {
      const std::size_t n = std::min(done, len - done);
      std::memcpy(p + 4 * done, p, 4 * n);
      done += n;
    }
  }
};
using CompOpPixels =
    agg::pixfmt_custom_blend_rgba<agg::comp_op_adaptor_rgba_plain<agg::rgba8, agg::order_rgba>, agg::rendering_buffer>;
using ImagePixels = agg::pixfmt_rgba32_plain;  // images are read, never blended into

// The path's cached user-space vertices as an AGG vertex source.
class PathSource {
 public:
  void attach(const std::vector<Vertex>& vertices) {
    data_ = vertices.data();
    size_ = vertices.size();
    index_ = 0;
  }
  void rewind(unsigned) { index_ = 0; }
  unsigned vertex(double* x, double* y) {
    if (index_ >= size_) return agg::path_cmd_stop;
    const Vertex& v = data_[index_++];
    *x = v.x;
    *y = v.y;
    return v.command;
  }

 private:
  const Vertex* data_ = nullptr;
  std::size_t size_ = 0, index_ = 0;
};

// A ramp table as span_gradient's colour function.
struct RampColors {
  const RampTable* table;
  static unsigned size() { return kRampSize; }
  agg::rgba8 operator[](unsigned i) const {
    const Rgba8& c = (*table)[i];
    return agg::rgba8(c.r, c.g, c.b, c.a);
  }
};

}  // namespace

struct RenderState {
  agg::rendering_buffer buffer;
  SrcOverPixels src_over_pixels{buffer};
  CompOpPixels comp_op_pixels{buffer};
  agg::renderer_mclip<SrcOverPixels> src_over{src_over_pixels};
  agg::renderer_mclip<CompOpPixels> comp_op{comp_op_pixels};

  // Saturating conversion to fixed point: geometry far off the surface
  // cannot overflow the rasteriser's coordinates.
  agg::rasterizer_scanline_aa<agg::rasterizer_sl_clip_int_sat> rasterizer;
  agg::scanline_p8 packed;
  agg::scanline_u8 unpacked;
  agg::span_allocator<agg::rgba8> spans;
  int gamma_quality = -1;  // the rendering quality the rasteriser's gamma is set for

  PathSource source;
  agg::trans_affine transform;
  agg::conv_transform<PathSource> fill_transformed{source, transform};
  agg::conv_curve<agg::conv_transform<PathSource>> fill_curves{fill_transformed};
  agg::conv_curve<PathSource> stroke_curves{source};
  agg::conv_dash<agg::conv_curve<PathSource>> dashes{stroke_curves};
  agg::conv_stroke<agg::conv_curve<PathSource>> solid_stroke{stroke_curves};
  agg::conv_stroke<agg::conv_dash<agg::conv_curve<PathSource>>> dashed_stroke{dashes};
  agg::conv_transform<agg::conv_stroke<agg::conv_curve<PathSource>>> solid_stroke_transformed{solid_stroke, transform};
  agg::conv_transform<agg::conv_stroke<agg::conv_dash<agg::conv_curve<PathSource>>>> dashed_stroke_transformed{
      dashed_stroke, transform};

  RampTable transformed_ramp;  // a ramp under the colour transform

  CoverageCache coverage;
};

RenderState* create_render_state() { return new (std::nothrow) RenderState; }

void destroy_render_state(RenderState* state) { delete state; }

namespace {

// --- OpenVG to AGG mappings ---------------------------------------------------

agg::trans_affine to_agg(const Matrix& m) { return agg::trans_affine(m.m[0], m.m[1], m.m[3], m.m[4], m.m[6], m.m[7]); }

agg::filling_rule_e to_agg(VGFillRule rule) { return rule == VG_NON_ZERO ? agg::fill_non_zero : agg::fill_even_odd; }

agg::line_cap_e to_agg(VGCapStyle cap) {
  switch (cap) {
    case VG_CAP_ROUND: return agg::round_cap;
    case VG_CAP_SQUARE: return agg::square_cap;
    default: return agg::butt_cap;
  }
}

// OpenVG's miter turns into a bevel past the limit: AGG's miter_join_revert.
agg::line_join_e to_agg(VGJoinStyle join) {
  switch (join) {
    case VG_JOIN_ROUND: return agg::round_join;
    case VG_JOIN_BEVEL: return agg::bevel_join;
    default: return agg::miter_join_revert;
  }
}

agg::comp_op_e to_agg(VGBlendMode mode) {
  switch (mode) {
    case VG_BLEND_SRC: return agg::comp_op_src;
    case VG_BLEND_DST_OVER: return agg::comp_op_dst_over;
    case VG_BLEND_SRC_IN: return agg::comp_op_src_in;
    case VG_BLEND_DST_IN: return agg::comp_op_dst_in;
    case VG_BLEND_MULTIPLY: return agg::comp_op_multiply;
    case VG_BLEND_SCREEN: return agg::comp_op_screen;
    case VG_BLEND_DARKEN: return agg::comp_op_darken;
    case VG_BLEND_LIGHTEN: return agg::comp_op_lighten;
    case VG_BLEND_ADDITIVE: return agg::comp_op_plus;
    default: return agg::comp_op_src_over;
  }
}

agg::rgba8 to_agg(Rgba8 c) { return agg::rgba8(c.r, c.g, c.b, c.a); }

// The inverse of `m` as an AGG transform; false when `m` cannot be inverted.
bool inverse(const Matrix& m, agg::trans_affine& out) {
  out = to_agg(m);
  const double det = out.determinant();
  if (det == 0 || !std::isfinite(det)) return false;
  out.invert();
  return true;
}

// --- colour transform -----------------------------------------------------------

Rgba8 color_transformed(const Context& ctx, Rgba8 c) {
  if (!ctx.color_transform) return c;
  const std::uint8_t in[4] = {c.r, c.g, c.b, c.a};
  std::uint8_t out[4];
  for (int k = 0; k < 4; ++k) {
    const double v = in[k] / 255.0 * ctx.color_transform_values[k] + ctx.color_transform_values[4 + k];
    out[k] = static_cast<std::uint8_t>(std::lround(std::clamp(std::isnan(v) ? 0.0 : v, 0.0, 1.0) * 255));
  }
  return {out[0], out[1], out[2], out[3]};
}

// --- the target -------------------------------------------------------------------

// Points the renderer at the surface and clips it to the scissor region.
template <class Renderer>
void prepare_renderer(Renderer& ren, RenderState& st, const Context& ctx, Surface& surface) {
  st.buffer.attach(surface.pixels.data(), static_cast<unsigned>(surface.width), static_cast<unsigned>(surface.height),
                   surface.width * 4);
  ren.reset_clipping(true);
  if (ctx.scissoring)
    for (const PixelRect& r : ctx.scissor_region) ren.add_clip_box(r.x0, r.y0, r.x1 - 1, r.y1 - 1);
}

// Calls draw(renderer) with the renderer of the context's blend mode.
template <class Draw>
void with_renderer(Context& ctx, RenderState& st, Surface& surface, Draw draw) {
  if (ctx.blend_mode == VG_BLEND_SRC_OVER) {
    prepare_renderer(st.src_over, st, ctx, surface);
    draw(st.src_over);
  } else {
    st.comp_op_pixels.comp_op(to_agg(ctx.blend_mode));
    prepare_renderer(st.comp_op, st, ctx, surface);
    draw(st.comp_op);
  }
}

void prepare_rasterizer(RenderState& st, const Context& ctx, const PixelRect& area, agg::filling_rule_e rule) {
  st.rasterizer.reset();
  st.rasterizer.clip_box(area.x0, area.y0, area.x1, area.y1);
  st.rasterizer.filling_rule(rule);
  if (st.gamma_quality != ctx.rendering_quality) {
    // Without anti-aliasing a pixel is in when at least half of it is covered.
    if (ctx.rendering_quality == VG_RENDERING_QUALITY_NONANTIALIASED) st.rasterizer.gamma(agg::gamma_threshold(0.5));
    else st.rasterizer.gamma(agg::gamma_none());
    st.gamma_quality = ctx.rendering_quality;
  }
}

// Curves and round joins are flattened twice as finely as AGG's default,
// to within about a tenth of a pixel.
constexpr double kCurveAccuracy = 2.0;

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

// --- paints -------------------------------------------------------------------------

template <class Renderer, class Gradient>
void render_gradient_spans(Renderer& ren, RenderState& st, agg::trans_affine to_gradient, Gradient gradient,
                           RampColors colors) {
  using Interpolator = agg::span_interpolator_linear<agg::trans_affine>;
  Interpolator interpolator(to_gradient);
  agg::span_gradient<agg::rgba8, Interpolator, Gradient, RampColors> spans(interpolator, gradient, colors, 0,
                                                                           kRampSize);
  agg::render_scanlines_aa(st.rasterizer, st.unpacked, ren, st.spans, spans);
}

// Beyond the ramp's ends: pad, repeat or reflect.
template <class Renderer, class Gradient>
void render_spread(Renderer& ren, RenderState& st, const agg::trans_affine& to_gradient, const Gradient& gradient,
                   VGColorRampSpreadMode spread, RampColors colors) {
  switch (spread) {
    case VG_COLOR_RAMP_SPREAD_REPEAT:
      return render_gradient_spans(ren, st, to_gradient, agg::gradient_repeat_adaptor<Gradient>(gradient), colors);
    case VG_COLOR_RAMP_SPREAD_REFLECT:
      return render_gradient_spans(ren, st, to_gradient, agg::gradient_reflect_adaptor<Gradient>(gradient), colors);
    default:
      return render_gradient_spans(ren, st, to_gradient, gradient, colors);
  }
}

// The ramp, through the colour transform when it is on.
const RampTable* effective_ramp(const Context& ctx, RenderState& st, Paint& paint) {
  const RampTable* table = ramp_table(paint);
  if (!table || !ctx.color_transform) return table;
  for (int i = 0; i < kRampSize; ++i) st.transformed_ramp[i] = color_transformed(ctx, (*table)[i]);
  return &st.transformed_ramp;
}

// Gradients map paint space onto a canonical one where the ramp runs from 0
// to kRampSize: along x for linear, out from the origin for radial.
template <class Renderer>
void render_gradient(Renderer& ren, RenderState& st, Context& ctx, Paint& paint, const Matrix& paint_to_surface) {
  const RampTable* table = effective_ramp(ctx, st, paint);
  if (!table) return set_error(ctx, VG_OUT_OF_MEMORY_ERROR);
  agg::trans_affine to_gradient;
  if (!inverse(paint_to_surface, to_gradient)) return;
  const auto solid_end = [&] { agg::render_scanlines_aa_solid(st.rasterizer, st.packed, ren, to_agg((*table)[kRampSize - 1])); };

  if (paint.type == VG_PAINT_TYPE_LINEAR_GRADIENT) {
    const double x0 = paint.linear[0], y0 = paint.linear[1];
    const double dx = paint.linear[2] - x0, dy = paint.linear[3] - y0;
    const double length = std::hypot(dx, dy);
    // Coincident end points: the colour at offset 1 everywhere.
    if (!(length > 0) || !std::isfinite(length)) return solid_end();
    to_gradient *= agg::trans_affine_translation(-x0, -y0);
    to_gradient *= agg::trans_affine_rotation(-std::atan2(dy, dx));
    to_gradient *= agg::trans_affine_scaling(kRampSize / length);
    return render_spread(ren, st, to_gradient, agg::gradient_x(), paint.spread, RampColors{table});
  }

  const double cx = paint.radial[0], cy = paint.radial[1], r = paint.radial[4];
  if (!(r > 0) || !std::isfinite(r)) return solid_end();
  to_gradient *= agg::trans_affine_translation(-cx, -cy);
  to_gradient *= agg::trans_affine_scaling(kRampSize / r);
  double fx = (paint.radial[2] - cx) * kRampSize / r, fy = (paint.radial[3] - cy) * kRampSize / r;
  // A focal point outside the circle moves onto it (just inside, where the
  // gradient is still defined).
  const double limit = 0.99 * kRampSize, distance = std::hypot(fx, fy);
  if (distance > limit) fx *= limit / distance, fy *= limit / distance;
  return render_spread(ren, st, to_gradient, agg::gradient_radial_focus(kRampSize, fx, fy), paint.spread,
                       RampColors{table});
}

template <class Renderer, class Source, class Interpolator>
void render_image_spans(Renderer& ren, RenderState& st, Source& source, Interpolator& interpolator, bool smooth) {
  if (smooth) {
    agg::span_image_filter_rgba_bilinear<Source, Interpolator> spans(source, interpolator);
    agg::render_scanlines_aa(st.rasterizer, st.unpacked, ren, st.spans, spans);
  } else {
    agg::span_image_filter_rgba_nn<Source, Interpolator> spans(source, interpolator);
    agg::render_scanlines_aa(st.rasterizer, st.unpacked, ren, st.spans, spans);
  }
}

// Image pixels, through the tiling mode outside the image.
template <class Renderer, class Interpolator>
void render_tiled(Renderer& ren, RenderState& st, const Context& ctx, Image& image, VGTilingMode tiling,
                  Interpolator& interpolator, bool smooth) {
  agg::rendering_buffer buffer(image.row(0), static_cast<unsigned>(image.width), static_cast<unsigned>(image.height),
                               static_cast<int>(image.stride()));
  ImagePixels pixels(buffer);
  switch (tiling) {
    case VG_TILE_PAD: {
      agg::image_accessor_clone<ImagePixels> source(pixels);
      return render_image_spans(ren, st, source, interpolator, smooth);
    }
    case VG_TILE_REPEAT: {
      agg::image_accessor_wrap<ImagePixels, agg::wrap_mode_repeat, agg::wrap_mode_repeat> source(pixels);
      return render_image_spans(ren, st, source, interpolator, smooth);
    }
    case VG_TILE_REFLECT: {
      agg::image_accessor_wrap<ImagePixels, agg::wrap_mode_reflect, agg::wrap_mode_reflect> source(pixels);
      return render_image_spans(ren, st, source, interpolator, smooth);
    }
    default: {
      agg::image_accessor_clip<ImagePixels> source(pixels, to_agg(quantise(ctx.tile_fill_color.data())));
      return render_image_spans(ren, st, source, interpolator, smooth);
    }
  }
}

bool smooth_images(const Context& ctx) { return ctx.image_quality != VG_IMAGE_QUALITY_NONANTIALIASED; }

// Fills what the rasteriser holds with `paint`, whose paint space maps to the
// surface by `paint_to_surface`.
template <class Renderer>
void render_paint(Renderer& ren, RenderState& st, Context& ctx, Paint& paint, const Matrix& paint_to_surface) {
  switch (paint.type) {
    case VG_PAINT_TYPE_LINEAR_GRADIENT:
    case VG_PAINT_TYPE_RADIAL_GRADIENT:
      return render_gradient(ren, st, ctx, paint, paint_to_surface);
    case VG_PAINT_TYPE_PATTERN:
      if (paint.pattern) {
        agg::trans_affine to_image;
        if (!inverse(paint_to_surface, to_image)) return;
        agg::span_interpolator_linear<agg::trans_affine> interpolator(to_image);
        return render_tiled(ren, st, ctx, *paint.pattern, paint.tiling, interpolator, smooth_images(ctx));
      }
      [[fallthrough]];  // no pattern image: the paint's colour
    default:
      agg::render_scanlines_aa_solid(st.rasterizer, st.packed, ren, to_agg(color_transformed(ctx, paint.solid)));
  }
}

Paint& fill_paint(Context& ctx) { return ctx.fill_paint ? *ctx.fill_paint : *ctx.default_paint; }
Paint& stroke_paint(Context& ctx) { return ctx.stroke_paint ? *ctx.stroke_paint : *ctx.default_paint; }

// --- paths ----------------------------------------------------------------------------

bool is_whole(double v) { return v == std::floor(v); }

// A solid rectangle on pixel boundaries: every pixel inside is fully
// covered and none outside is touched, which is what the rasteriser would
// give, so it is written directly.
bool fill_rectangle_directly(Context& ctx, RenderState& st, Surface& surface, Path& path, const Matrix& t,
                             const PixelRect& area) {
  if (!path.is_rectangle || t.m[1] != 0 || t.m[3] != 0) return false;
  Paint& paint = fill_paint(ctx);
  if (paint.type != VG_PAINT_TYPE_COLOR && !(paint.type == VG_PAINT_TYPE_PATTERN && !paint.pattern)) return false;
  double x0, y0, x1, y1;
  transform_point(t, path.rectangle.x0, path.rectangle.y0, x0, y0);
  transform_point(t, path.rectangle.x1, path.rectangle.y1, x1, y1);
  if (!is_whole(x0) || !is_whole(y0) || !is_whole(x1) || !is_whole(y1)) return false;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  const int left = static_cast<int>(std::max<double>(x0, area.x0)), right = static_cast<int>(std::min<double>(x1, area.x1));
  const int bottom = static_cast<int>(std::max<double>(y0, area.y0)), top = static_cast<int>(std::min<double>(y1, area.y1));
  if (left >= right || bottom >= top) return true;
  const agg::rgba8 colour = to_agg(color_transformed(ctx, paint.solid));
  with_renderer(ctx, st, surface, [&](auto& ren) {
    for (int y = bottom; y < top; ++y) ren.blend_hline(left, y, right - 1, colour, agg::cover_full);
  });
  return true;
}

// Forwards to a renderer with every position moved by whole pixels.
template <class Renderer>
class OffsetRenderer {
 public:
  using color_type = typename Renderer::color_type;
  OffsetRenderer(Renderer& ren, int dx, int dy) : ren_(ren), dx_(dx), dy_(dy) {}
  void blend_hline(int x1, int y, int x2, const color_type& c, agg::cover_type cover) {
    ren_.blend_hline(x1 + dx_, y + dy_, x2 + dx_, c, cover);
  }
  void blend_solid_hspan(int x, int y, int len, const color_type& c, const agg::cover_type* covers) {
    ren_.blend_solid_hspan(x + dx_, y + dy_, len, c, covers);
  }

 private:
  Renderer& ren_;
  int dx_, dy_;
};

void put_int32(std::uint8_t*& p, std::int32_t v) {
  std::memcpy(p, &v, 4);
  p += 4;
}

// Appends a scanline in the serialised form that AGG's
// serialized_scanlines_adaptor_aa8 reads: its size in bytes, y, the span
// count, then per span x, length (negative: one cover for the whole span) and
// the covers.
void append_scanline(std::vector<std::uint8_t>& out, const agg::scanline_p8& line) {
  std::size_t size = 12;
  auto span = line.begin();
  for (unsigned n = line.num_spans(); n > 0; --n, ++span) size += 8 + (span->len < 0 ? 1 : span->len);
  const std::size_t start = out.size();
  out.resize(start + size);
  std::uint8_t* p = out.data() + start;
  put_int32(p, static_cast<std::int32_t>(size));
  put_int32(p, line.y());
  put_int32(p, static_cast<std::int32_t>(line.num_spans()));
  span = line.begin();
  for (unsigned n = line.num_spans(); n > 0; --n, ++span) {
    put_int32(p, span->x);
    put_int32(p, span->len);
    const std::size_t covers = span->len < 0 ? 1 : static_cast<std::size_t>(span->len);
    std::memcpy(p, span->covers, covers);
    p += covers;
  }
}

// Shapes up to this size (pixels, each way) filled with a solid colour are
// rasterised at the fraction of a pixel of their translation and moved by
// its whole pixels, so that their coverage can be kept and replayed.
constexpr float kMovableExtent = 256;

// A solid fill of a small shape, through the coverage cache when the path has
// been filled before. False when the draw is not of that kind.
bool fill_small_solid(Context& ctx, RenderState& st, Surface& surface, Path& path, const Matrix& t) {
  Paint& paint = fill_paint(ctx);
  if (paint.type != VG_PAINT_TYPE_COLOR && !(paint.type == VG_PAINT_TYPE_PATTERN && !paint.pattern)) return false;
  const float ex = std::fabs(t.m[0]) * path.half_width + std::fabs(t.m[3]) * path.half_height;
  const float ey = std::fabs(t.m[1]) * path.half_width + std::fabs(t.m[4]) * path.half_height;
  if (!(ex <= kMovableExtent / 2 && ey <= kMovableExtent / 2)) return false;

  // Whole pixels and the fraction in 1/256 pixel, the rasteriser's own step.
  double whole_x = std::floor(static_cast<double>(t.m[6])), whole_y = std::floor(static_cast<double>(t.m[7]));
  long fraction_x = std::lround((t.m[6] - whole_x) * 256), fraction_y = std::lround((t.m[7] - whole_y) * 256);
  if (fraction_x == 256) fraction_x = 0, whole_x += 1;
  if (fraction_y == 256) fraction_y = 0, whole_y += 1;
  const int dx = static_cast<int>(whole_x), dy = static_cast<int>(whole_y);
  Matrix local = t;
  local.m[6] = static_cast<VGfloat>(fraction_x) / 256;
  local.m[7] = static_cast<VGfloat>(fraction_y) / 256;

  const agg::rgba8 colour = to_agg(color_transformed(ctx, paint.solid));
  const auto replay = [&](const std::vector<std::uint8_t>& data) {
    agg::serialized_scanlines_adaptor_aa8 coverage(data.data(), static_cast<unsigned>(data.size()), dx, dy);
    agg::serialized_scanlines_adaptor_aa8::embedded_scanline line;
    with_renderer(ctx, st, surface, [&](auto& ren) { agg::render_scanlines_aa_solid(coverage, line, ren, colour); });
  };

  const CoverageKey key{path.handle, path.version, t.m[0], t.m[1], t.m[3], t.m[4],
                        static_cast<std::int32_t>(fraction_x), static_cast<std::int32_t>(fraction_y),
                        static_cast<std::uint32_t>(ctx.fill_rule), static_cast<std::uint32_t>(ctx.rendering_quality)};
  const bool reused = ++path.fills > 1;
  if (reused)
    if (const std::vector<std::uint8_t>* data = st.coverage.find(key)) {
      replay(*data);
      return true;
    }

  // The whole shape, wherever the surface and the scissor cut it: they clip
  // when the coverage is written.
  const float mx = local.m[0] * path.centre_x + local.m[3] * path.centre_y + local.m[6];
  const float my = local.m[1] * path.centre_x + local.m[4] * path.centre_y + local.m[7];
  const PixelRect box{static_cast<int>(std::floor(mx - ex)) - 2, static_cast<int>(std::floor(my - ey)) - 2,
                      static_cast<int>(std::ceil(mx + ex)) + 2, static_cast<int>(std::ceil(my + ey)) + 2};
  prepare_rasterizer(st, ctx, box, to_agg(ctx.fill_rule));
  st.source.attach(path.vertices);
  st.transform = to_agg(local);
  st.fill_curves.approximation_scale(kCurveAccuracy);
  st.rasterizer.add_path(st.fill_curves);

  // Written straight away; recorded on the way when the path is reused.
  std::vector<std::uint8_t>* record = reused ? &st.coverage.insert(key) : nullptr;
  if (record) record->clear();
  if (!st.rasterizer.rewind_scanlines()) return true;
  if (record) {
    record->resize(16);
    std::uint8_t* p = record->data();
    for (int v : {st.rasterizer.min_x(), st.rasterizer.min_y(), st.rasterizer.max_x(), st.rasterizer.max_y()})
      put_int32(p, v);
  }
  st.packed.reset(st.rasterizer.min_x(), st.rasterizer.max_x());
  with_renderer(ctx, st, surface, [&](auto& ren) {
    OffsetRenderer<std::remove_reference_t<decltype(ren)>> moved(ren, dx, dy);
    while (st.rasterizer.sweep_scanline(st.packed)) {
      agg::render_scanline_aa_solid(st.packed, moved, colour);
      if (record) append_scanline(*record, st.packed);
    }
  });
  return true;
}

void fill_path(Context& ctx, RenderState& st, Surface& surface, Path& path, const Matrix& t, const PixelRect& area) {
  if (fill_rectangle_directly(ctx, st, surface, path, t, area)) return;
  if (fill_small_solid(ctx, st, surface, path, t)) return;
  prepare_rasterizer(st, ctx, area, to_agg(ctx.fill_rule));
  st.source.attach(path.vertices);
  st.transform = to_agg(t);
  st.fill_curves.approximation_scale(kCurveAccuracy);
  st.rasterizer.add_path(st.fill_curves);
  const Matrix paint_to_surface = multiply(t, ctx.matrix(VG_MATRIX_FILL_PAINT_TO_USER));
  with_renderer(ctx, st, surface, [&](auto& ren) { render_paint(ren, st, ctx, fill_paint(ctx), paint_to_surface); });
}

// The dash pattern as AGG takes it: pairs of non-negative lengths; false
// when it dashes nothing (no pattern, or nothing but zeros).
bool set_dashes(const Context& ctx, RenderState& st) {
  const std::vector<VGfloat>& pattern = ctx.stroke_dash_pattern;
  const std::size_t pairs = pattern.size() / 2;
  double total = 0;
  for (std::size_t i = 0; i < 2 * pairs; ++i) total += std::max(0.0f, pattern[i]);
  if (pairs == 0 || !(total > 0)) return false;
  st.dashes.remove_all_dashes();
  for (std::size_t i = 0; i < pairs; ++i)
    st.dashes.add_dash(std::max(0.0f, pattern[2 * i]), std::max(0.0f, pattern[2 * i + 1]));
  st.dashes.dash_start(std::fmod(std::fabs(static_cast<double>(ctx.stroke_dash_phase)), total));
  return true;
}

// Round joins and caps are polygons inscribed in their arcs; they get a finer
// step than curves, or a stroke's round ends visibly lose area.
constexpr double kRoundStrokeAccuracy = 2.0;

template <class Stroker>
void configure_stroke(Stroker& stroke, const Context& ctx, double scale) {
  stroke.width(ctx.stroke_line_width);
  stroke.line_cap(to_agg(ctx.stroke_cap_style));
  stroke.line_join(to_agg(ctx.stroke_join_style));
  stroke.miter_limit(std::max(1.0f, ctx.stroke_miter_limit));
  stroke.approximation_scale(scale * kRoundStrokeAccuracy);
}

void stroke_path(Context& ctx, RenderState& st, Surface& surface, Path& path, const Matrix& t, const PixelRect& area) {
  prepare_rasterizer(st, ctx, area, agg::fill_non_zero);
  st.source.attach(path.vertices);
  st.transform = to_agg(t);
  // Flattened in user space, so the tolerance shrinks by the transform's scale.
  const double scale = std::max(scale_factor(t), 1e-6) * kCurveAccuracy;
  st.stroke_curves.approximation_scale(scale);
  if (set_dashes(ctx, st)) {
    configure_stroke(st.dashed_stroke, ctx, scale);
    st.rasterizer.add_path(st.dashed_stroke_transformed);
  } else {
    configure_stroke(st.solid_stroke, ctx, scale);
    st.rasterizer.add_path(st.solid_stroke_transformed);
  }
  const Matrix paint_to_surface = multiply(t, ctx.matrix(VG_MATRIX_STROKE_PAINT_TO_USER));
  with_renderer(ctx, st, surface, [&](auto& ren) { render_paint(ren, st, ctx, stroke_paint(ctx), paint_to_surface); });
}


// Writes `colour` into every pixel of `r` (clipped to the surface), unblended.
void fill_pixels(Surface& surface, const PixelRect& r, const std::uint8_t colour[4]) {
  const std::size_t width = static_cast<std::size_t>(r.x1 - r.x0);
  std::uint8_t* first = surface.row(r.y0) + static_cast<std::size_t>(r.x0) * 4;
  for (std::size_t i = 0; i < width; ++i) std::memcpy(first + 4 * i, colour, 4);
  for (int y = r.y0 + 1; y < r.y1; ++y) std::memcpy(surface.row(y) + static_cast<std::size_t>(r.x0) * 4, first, width * 4);
}

}  // namespace

namespace {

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

void draw_image(Context& ctx, Image& image, const Matrix& m) {
  Surface* surface = target_surface(ctx);
  if (!surface) return;
  const PixelRect area = drawable_bounds(ctx);
  if (area.empty()) return;
  agg::trans_perspective to_surface(m.m[0], m.m[1], m.m[2], m.m[3], m.m[4], m.m[5], m.m[6], m.m[7], m.m[8]);
  const double w = image.width, h = image.height;
  const double corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  double points[4][2];
  Box box;
  for (int i = 0; i < 4; ++i) {
    const double x = corners[i][0], y = corners[i][1];
    // A corner at or behind the eye cannot be projected.
    if (m.m[2] * x + m.m[5] * y + m.m[8] <= 0) return;
    points[i][0] = x, points[i][1] = y;
    to_surface.transform(&points[i][0], &points[i][1]);
    box.add(points[i][0], points[i][1]);
  }
  if (!(box.x1 > area.x0 && box.x0 < area.x1 && box.y1 > area.y0 && box.y0 < area.y1)) return;
  agg::trans_perspective to_image = to_surface;
  if (!to_image.invert()) return;

  RenderState& st = *ctx.render;
  prepare_rasterizer(st, ctx, area, agg::fill_non_zero);
  st.rasterizer.move_to_d(points[0][0], points[0][1]);
  for (int i = 1; i < 4; ++i) st.rasterizer.line_to_d(points[i][0], points[i][1]);
  st.rasterizer.close_polygon();

  const bool smooth = smooth_images(ctx) && (image.allowed_quality & ~VG_IMAGE_QUALITY_NONANTIALIASED) != 0;
  with_renderer(ctx, st, *surface, [&](auto& ren) {
    if (m.is_affine()) {
      agg::trans_affine affine(to_image.sx, to_image.shy, to_image.shx, to_image.sy, to_image.tx, to_image.ty);
      agg::span_interpolator_linear<agg::trans_affine> interpolator(affine);
      render_tiled(ren, st, ctx, image, VG_TILE_PAD, interpolator, smooth);
    } else {
      agg::span_interpolator_trans<agg::trans_perspective> interpolator(to_image);
      render_tiled(ren, st, ctx, image, VG_TILE_PAD, interpolator, smooth);
    }
  });
}

}  // namespace platform::vg

using namespace platform::vg;
using platform::Surface;

namespace {

bool valid_paint_modes(VGbitfield modes) {
  return modes != 0 && (modes & ~static_cast<VGbitfield>(VG_FILL_PATH | VG_STROKE_PATH)) == 0;
}

// vgDrawPath for a handle not among the recent ones, or with bad arguments.
[[gnu::noinline]] void draw_path_checked(Context& ctx, VGPath path, VGbitfield paint_modes) {
  Path* p = ctx.handles.find_as<Path>(path);
  if (!p) return set_error(ctx, VG_BAD_HANDLE_ERROR);
  if (!valid_paint_modes(paint_modes)) return set_error(ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  draw_path(ctx, *p, paint_modes, ctx.matrix(VG_MATRIX_PATH_USER_TO_SURFACE));
}

}  // namespace

extern "C" {

void vgDrawPath(VGPath path, VGbitfield paintModes) {
  VG_LOG("vgDrawPath", path, paintModes);
  Context* ctx = current_context();
  if (!ctx) return;
  // The hot path, for text: a recent handle, drawn or culled here.
  Path* p = ctx->handles.find_recent_as<Path>(path);
  if (!p || !valid_paint_modes(paintModes)) [[unlikely]] return draw_path_checked(*ctx, path, paintModes);
  cull_and_draw(*ctx, *p, paintModes, ctx->matrix(VG_MATRIX_PATH_USER_TO_SURFACE));
}

void vgDrawImage(VGImage image) {
  VG_LOG("vgDrawImage", image);
  Context* ctx = current_context();
  if (!ctx) return;
  Image* img = ctx->handles.find_as<Image>(image);
  if (!img) return set_error(*ctx, VG_BAD_HANDLE_ERROR);
  draw_image(*ctx, *img, ctx->matrix(VG_MATRIX_IMAGE_USER_TO_SURFACE));
}

void vgClear(VGint x, VGint y, VGint width, VGint height) {
  VG_LOG("vgClear", x, y, width, height);
  Context* ctx = current_context();
  if (!ctx) return;
  if (width <= 0 || height <= 0) return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  Surface* surface = target_surface(*ctx);
  if (!surface) return;
  const Rgba8 c = quantise(ctx->clear_color.data());
  const std::uint8_t colour[4] = {c.r, c.g, c.b, c.a};
  const long long x1 = static_cast<long long>(x) + width, y1 = static_cast<long long>(y) + height;
  const auto clear_within = [&](const PixelRect& area) {
    const PixelRect r{static_cast<int>(std::max<long long>(x, area.x0)), static_cast<int>(std::max<long long>(y, area.y0)),
                      static_cast<int>(std::min<long long>(x1, area.x1)), static_cast<int>(std::min<long long>(y1, area.y1))};
    if (!r.empty()) fill_pixels(*surface, r, colour);
  };
  if (!ctx->scissoring) return clear_within({0, 0, surface->width, surface->height});
  for (const PixelRect& area : ctx->scissor_region) clear_within(area);
}

}  // extern "C"
