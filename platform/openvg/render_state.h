// The renderer's shared state and the pieces every drawing step uses:
// the surface's pixel formats, the rasteriser and its converters (one set per
// context, reused by every draw), the OpenVG-to-AGG mappings and the choice
// of blend renderer. Internal to the renderer (pipeline, paint spans, fast
// fills and coverage cache); the rest of OpenVG sees only render.h.
//
// Call order for a draw: prepare_rasterizer() -> add geometry to
// st.rasterizer -> with_renderer(), which points the renderer at the surface,
// clips it to the scissor region and hands it to the drawing step.
#pragma once

#include <agg_basics.h>
#include <agg_conv_curve.h>
#include <agg_conv_transform.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_mclip.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_p.h>
#include <agg_scanline_storage_aa.h>
#include <agg_scanline_u.h>
#include <agg_span_allocator.h>
#include <agg_trans_affine.h>

#include <vector>

#include "openvg/context.h"
#include "openvg/coverage_cache.h"
#include "openvg/fast_fills.h"
#include "openvg/paint.h"
#include "openvg/path.h"
#include "openvg/stroker.h"

namespace platform::vg {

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
    const std::uint8_t colour[4] = {c.r, c.g, c.b, c.a};
    fill_run(row_ptr(y) + static_cast<std::size_t>(x) * 4, len, colour);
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

using SrcOverRenderer = agg::renderer_mclip<SrcOverPixels>;
using CompOpRenderer = agg::renderer_mclip<CompOpPixels>;

struct RenderState {
  agg::rendering_buffer buffer;
  SrcOverPixels src_over_pixels{buffer};
  CompOpPixels comp_op_pixels{buffer};
  SrcOverRenderer src_over{src_over_pixels};
  CompOpRenderer comp_op{comp_op_pixels};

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
  Stroker stroker;  // a stroke's outline, in user space, goes through fill_transformed

  RampTable transformed_ramp;  // a ramp under the colour transform

  CoverageCache coverage;
  agg::scanline_storage_aa8 recording;  // coverage on its way into the cache
};

// --- OpenVG to AGG mappings ---------------------------------------------------

inline agg::trans_affine to_agg(const Matrix& m) { return agg::trans_affine(m.m[0], m.m[1], m.m[3], m.m[4], m.m[6], m.m[7]); }

inline agg::filling_rule_e to_agg(VGFillRule rule) { return rule == VG_NON_ZERO ? agg::fill_non_zero : agg::fill_even_odd; }

// --- culling ----------------------------------------------------------------------

inline agg::comp_op_e to_agg(VGBlendMode mode) {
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

inline agg::rgba8 to_agg(Rgba8 c) { return agg::rgba8(c.r, c.g, c.b, c.a); }

// `c` through the context's colour transform when it is on.
Rgba8 color_transformed(const Context& ctx, Rgba8 c);

inline Paint& fill_paint(Context& ctx) { return ctx.fill_paint ? *ctx.fill_paint : *ctx.default_paint; }
inline Paint& stroke_paint(Context& ctx) { return ctx.stroke_paint ? *ctx.stroke_paint : *ctx.default_paint; }

// --- the target -------------------------------------------------------------------

// Points the renderer at the surface and clips it to the scissor region.
template <class Renderer>
inline void prepare_renderer(Renderer& ren, RenderState& st, const Context& ctx, Surface& surface) {
  st.buffer.attach(surface.pixels.data(), static_cast<unsigned>(surface.width), static_cast<unsigned>(surface.height),
                   surface.width * 4);
  ren.reset_clipping(true);
  if (ctx.scissoring)
    for (const PixelRect& r : ctx.scissor_region) ren.add_clip_box(r.x0, r.y0, r.x1 - 1, r.y1 - 1);
}

// Calls draw(renderer) with the renderer of the context's blend mode.
template <class Draw>
inline void with_renderer(Context& ctx, RenderState& st, Surface& surface, Draw draw) {
  if (ctx.blend_mode == VG_BLEND_SRC_OVER) {
    prepare_renderer(st.src_over, st, ctx, surface);
    draw(st.src_over);
  } else {
    st.comp_op_pixels.comp_op(to_agg(ctx.blend_mode));
    prepare_renderer(st.comp_op, st, ctx, surface);
    draw(st.comp_op);
  }
}

// Resets the rasteriser for a draw clipped to `area` with `rule`, and sets
// its gamma for the context's rendering quality.
void prepare_rasterizer(RenderState& st, const Context& ctx, const PixelRect& area, agg::filling_rule_e rule);

// Curves and round joins are flattened twice as finely as AGG's default,
// to within about a tenth of a pixel.
constexpr double kCurveAccuracy = 2.0;

}  // namespace platform::vg
