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

#include <agg_alpha_mask_u8.h>
#include <agg_basics.h>
#include <agg_conv_curve.h>
#include <agg_conv_transform.h>
#include <agg_pixfmt_amask_adaptor.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_mclip.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_p.h>
#include <agg_scanline_u.h>
#include <agg_span_allocator.h>
#include <agg_trans_affine.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "openvg/box_raster.h"
#include "openvg/curve_bounds.h"
#include "openvg/centre_sampling.h"
#include "openvg/context.h"
#include "openvg/coverage_cache.h"
#include "openvg/coverage_record.h"
#include "openvg/outline_cache.h"
#include "openvg/fast_fills.h"
#include "openvg/linear_light.h"
#include "openvg/mask.h"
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
    if (alpha == 0) {
      // Nothing over nothing: transparent black (OpenVG 1.1 §13.3).
      if (p[Order::A] == 0) p[Order::R] = p[Order::G] = p[Order::B] = 0;
      return;
    }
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

// Two pixels' channels, widened to 16 bits, and their 8-bit form.
using Channels16 = std::uint16_t __attribute__((vector_size(16)));
using Channels8 = std::uint8_t __attribute__((vector_size(8)));

// An opaque colour (channels twice over, alpha 255) onto two opaque pixels
// at coverages a0 and a1, all channels at once: (p (255 - a) + c a + 128)
// divided by 255 with the usual rounding, which is AGG's lerp to the bit and
// leaves alpha at 255. The sums stay below 2^16.
inline void blend_opaque_pair(std::uint8_t* p, const Channels16& colour, std::uint8_t a0, std::uint8_t a1) {
  Channels8 bytes;
  std::memcpy(&bytes, p, sizeof bytes);
  const Channels16 destination = __builtin_convertvector(bytes, Channels16);
  const Channels16 a = {a0, a0, a0, a0, a1, a1, a1, a1};
  const Channels16 rest = 255 - a;
  Channels16 x = destination * rest + colour * a + 128;
  x = (x + (x >> 8)) >> 8;
  bytes = __builtin_convertvector(x, Channels8);
  std::memcpy(p, &bytes, sizeof bytes);
}

// One pixel's four channels spread into the 16-bit lanes of a 64-bit word
// (its first and third bytes low, its second and fourth high), and back:
// one pixel blended with scalar arithmetic, all channels at once, costs fewer
// instructions than through vector registers.
constexpr std::uint64_t kLanes = 0x00FF00FF00FF00FFull;
inline std::uint64_t spread(std::uint32_t pixel) {
  return (pixel & 0x00FF00FFu) | (static_cast<std::uint64_t>(pixel & 0xFF00FF00u) << 24);
}
inline std::uint32_t gather(std::uint64_t lanes) {
  return static_cast<std::uint32_t>((lanes & 0x00FF00FFu) | ((lanes >> 24) & 0xFF00FF00u));
}
// A colour's channels spread, with alpha 255, laid out as a pixel is.
inline std::uint64_t spread_colour(const agg::rgba8& c) {
  const std::uint8_t bytes[4] = {c.r, c.g, c.b, 255};
  std::uint32_t pixel;
  std::memcpy(&pixel, bytes, 4);
  return spread(pixel);
}
// An opaque colour (spread, alpha 255) onto one opaque pixel at coverage a:
// the pair blend's formula, lane by lane; no lane passes 16 bits.
inline void blend_opaque_one(std::uint8_t* p, std::uint64_t colour, std::uint8_t a) {
  std::uint32_t pixel;
  std::memcpy(&pixel, p, 4);
  std::uint64_t x = spread(pixel) * (255u - a) + colour * a + 0x0080008000800080ull;
  x = ((x + ((x >> 8) & kLanes)) >> 8) & kLanes;
  pixel = gather(x);
  std::memcpy(p, &pixel, 4);
}

// An opaque colour blended source-over into pixels of any alpha, its
// vectors made once: every span of a shape has the same colour. A pixel is
// blended as AGG's blender would blend it (an opaque one all channels at
// once, with the same result), so the pixels are the same whichever way a
// span comes.
class OpaqueColour {
 public:
  explicit OpaqueColour(const agg::rgba8& c)
      : r_(c.r), g_(c.g), b_(c.b), one_(spread_colour(c)), pair_{c.r, c.g, c.b, 255, c.r, c.g, c.b, 255},
        bytes_{c.r, c.g, c.b, 255} {}

  // One pixel at coverage `cover`.
  [[gnu::always_inline]] void blend(std::uint8_t* p, std::uint8_t cover) const {
    if (cover == agg::cover_mask) return std::memcpy(p, bytes_, 4), void();
    if (p[3] == 255) return blend_opaque_one(p, one_, cover);
    SrcOverBlender::blend_pix(p, r_, g_, b_, 255, cover);
  }
  // Pixels p[0..len) at coverages covers[0..len), opaque ones two at a time.
  [[gnu::always_inline]] void blend_cells(std::uint8_t* p, unsigned len, const std::uint8_t* covers) const {
    unsigned i = 0;
    for (; i + 2 <= len; i += 2, p += 8) {
      if (p[3] == 255 && p[7] == 255) {
        blend_opaque_pair(p, pair_, covers[i], covers[i + 1]);
      } else {
        blend(p, covers[i]);
        blend(p + 4, covers[i + 1]);
      }
    }
    if (i < len) blend(p, covers[i]);
  }
  // `len` pixels at one coverage.
  void blend_run(std::uint8_t* p, unsigned len, std::uint8_t cover) const {
    if (cover == agg::cover_mask) return fill_run(p, len, bytes_);
    for (unsigned i = 0; i < len; ++i, p += 4) blend(p, cover);
  }

 private:
  std::uint8_t r_, g_, b_;
  std::uint64_t one_;
  Channels16 pair_;
  std::uint8_t bytes_[4];
};

// The surface under source-over, writing opaque full-coverage runs (the
// inside of every solid shape) as plain 32-bit fills rather than pixel by
// pixel, byte by byte.
class SrcOverPixels : public SrcOverBase {
 public:
  explicit SrcOverPixels(agg::rendering_buffer& buffer) : SrcOverBase(buffer) {}

  void blend_hline(int x, int y, unsigned len, const color_type& c, agg::int8u cover) {
    if (c.a == color_type::base_mask && cover == agg::cover_mask) return copy_hline(x, y, len, c);
    if (c.a == 0) [[unlikely]] return clear_transparent(x, y, len, nullptr);
    SrcOverBase::blend_hline(x, y, len, c, cover);
  }
  // AGG's loop, except that a transparent colour over a transparent pixel
  // leaves transparent black rather than being skipped.
  void blend_color_hspan(int x, int y, unsigned len, const color_type* colors, const agg::int8u* covers,
                         agg::int8u cover) {
    std::uint8_t* p = row_ptr(y) + static_cast<std::size_t>(x) * 4;
    for (unsigned i = 0; i < len; ++i, p += 4) {
      const color_type& c = colors[i];
      const unsigned k = covers ? covers[i] : cover;
      if (k == 0) continue;
      if (c.a == color_type::base_mask && k == agg::cover_mask) {
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        continue;
      }
      SrcOverBlender::blend_pix(p, c.r, c.g, c.b, c.a, static_cast<agg::cover_type>(k));
    }
  }

  // Opaque colour onto opaque pixels two at a time (the edges of every
  // solid shape on the usual opaque surface); any other pixel as AGG blends it.
  void blend_solid_hspan(int x, int y, unsigned len, const color_type& c, const agg::int8u* covers) {
    if (c.a == 0) [[unlikely]] return clear_transparent(x, y, len, covers);
    if (c.a != color_type::base_mask) return SrcOverBase::blend_solid_hspan(x, y, len, c, covers);
    OpaqueColour(c).blend_cells(row_ptr(y) + static_cast<std::size_t>(x) * 4, len, covers);
  }

  void copy_hline(int x, int y, unsigned len, const color_type& c) {
    const std::uint8_t colour[4] = {c.r, c.g, c.b, c.a};
    fill_run(row_ptr(y) + static_cast<std::size_t>(x) * 4, len, colour);
  }

 private:
  // A transparent colour over a transparent pixel leaves transparent black
  // (OpenVG 1.1 §13.3); AGG would skip the run and keep the old colour.
  void clear_transparent(int x, int y, unsigned len, const agg::int8u* covers) {
    std::uint8_t* p = row_ptr(y) + static_cast<std::size_t>(x) * 4;
    for (unsigned i = 0; i < len; ++i, p += 4)
      if (p[3] == 0 && (!covers || covers[i] != 0)) p[0] = p[1] = p[2] = 0;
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

using MaskAccess = agg::amask_no_clip_gray8;

// A pixel format seen through the surface's mask: every coverage is
// multiplied by the mask's value before blending (OpenVG 1.1 §7.2). AGG's
// adaptor does the work; a solid run keeps its own coverage here, which the
// adaptor would drop.
template <class Pixels>
class MaskedPixels : public agg::pixfmt_amask_adaptor<Pixels, MaskAccess> {
  using Base = agg::pixfmt_amask_adaptor<Pixels, MaskAccess>;

 public:
  using color_type = typename Base::color_type;
  MaskedPixels(Pixels& pixels, MaskAccess& mask) : Base(pixels, mask), pixels_(&pixels), mask_(&mask) {}

  void blend_hline(int x, int y, unsigned len, const color_type& c, agg::cover_type cover) {
    covers_.assign(len, cover);
    mask_->combine_hspan(x, y, covers_.data(), static_cast<int>(len));
    pixels_->blend_solid_hspan(x, y, len, c, covers_.data());
  }
  void blend_vline(int x, int y, unsigned len, const color_type& c, agg::cover_type cover) {
    covers_.assign(len, cover);
    mask_->combine_vspan(x, y, covers_.data(), static_cast<int>(len));
    pixels_->blend_solid_vspan(x, y, len, c, covers_.data());
  }

 private:
  Pixels* pixels_;
  MaskAccess* mask_;
  std::vector<agg::cover_type> covers_;
};

using SrcOverRenderer = agg::renderer_mclip<SrcOverPixels>;
using CompOpRenderer = agg::renderer_mclip<CompOpPixels>;
using MaskedSrcOverRenderer = agg::renderer_mclip<MaskedPixels<SrcOverPixels>>;
using MaskedCompOpRenderer = agg::renderer_mclip<MaskedPixels<CompOpPixels>>;
using LinearLightRenderer = agg::renderer_mclip<LinearLightPixels>;
using MaskedLinearLightRenderer = agg::renderer_mclip<MaskedPixels<LinearLightPixels>>;

// A colour-transform value as applied (OpenVG 1.1 §13.1): within
// [-limit, limit], an undefined value counting as 0.
inline double clamped_transform_value(VGfloat v, double limit) {
  return std::isnan(v) ? 0.0 : std::clamp(static_cast<double>(v), -limit, limit);
}

// The colour transform as a table per channel: the inputs are bytes, so
// every output is worked out once per draw. Scale and bias are clamped as
// OpenVG 1.1 §13.1 says (scale to [-127, 127], bias to [-1, 1]), then the
// result to [0, 1]; an undefined value counts as 0.
struct ColourTable {
  std::array<std::array<std::uint8_t, 256>, 4> channel;

  void build(const Context& ctx) {
    for (int k = 0; k < 4; ++k) {
      const double scale = clamped_transform_value(ctx.color_transform_values[k], 127);
      const double bias = clamped_transform_value(ctx.color_transform_values[4 + k], 1);
      for (int v = 0; v < 256; ++v) {
        const double out = std::clamp(v / 255.0 * scale + bias, 0.0, 1.0);
        channel[k][v] = static_cast<std::uint8_t>(std::lround(out * 255));
      }
    }
  }
  void apply(agg::rgba8* span, unsigned len) const {
    for (unsigned i = 0; i < len; ++i) {
      agg::rgba8& c = span[i];
      c.r = channel[0][c.r], c.g = channel[1][c.g], c.b = channel[2][c.b], c.a = channel[3][c.a];
    }
  }
};

struct RenderState {
  agg::rendering_buffer buffer;
  SrcOverPixels src_over_pixels{buffer};
  CompOpPixels comp_op_pixels{buffer};
  SrcOverRenderer src_over{src_over_pixels};
  CompOpRenderer comp_op{comp_op_pixels};

  // The same through the surface's mask, when VG_MASKING is on.
  agg::rendering_buffer mask_buffer;
  MaskAccess mask{mask_buffer};
  MaskedPixels<SrcOverPixels> masked_src_over_pixels{src_over_pixels, mask};
  MaskedPixels<CompOpPixels> masked_comp_op_pixels{comp_op_pixels, mask};
  MaskedSrcOverRenderer masked_src_over{masked_src_over_pixels};
  MaskedCompOpRenderer masked_comp_op{masked_comp_op_pixels};

  // A linear-light surface's, plain and masked.
  LinearLightPixels linear_pixels{buffer};
  MaskedPixels<LinearLightPixels> masked_linear_pixels{linear_pixels, mask};
  LinearLightRenderer linear{linear_pixels};
  MaskedLinearLightRenderer masked_linear{masked_linear_pixels};

  // Saturating conversion to fixed point: geometry far off the surface
  // cannot overflow the rasteriser's coordinates.
  agg::rasterizer_scanline_aa<agg::rasterizer_sl_clip_int_sat> rasterizer;
  CentreSampler centres;  // the geometry on its way in without anti-aliasing
  agg::scanline_p8 packed;
  agg::scanline_u8 unpacked;
  agg::span_allocator<agg::rgba8> spans;

  PathSource source;
  agg::trans_affine transform;
  agg::conv_transform<PathSource> fill_transformed{source, transform};
  SurfaceCoordinates surface_coordinates;
  // Curves judged against the drawable area before they are flattened
  // (curve_bounds.h): the fill's on the surface, the stroke's in user space,
  // where the stroke's path is rewritten with its curves bounded before the
  // stroker takes it.
  CurveBounds<agg::conv_transform<PathSource>, SurfaceCoordinates> fill_bounds{fill_transformed, surface_coordinates};
  agg::conv_curve<decltype(fill_bounds)> fill_curves{fill_bounds};
  // Shapes of a few hundred pixels at most, whose curves need no bounding.
  agg::conv_curve<agg::conv_transform<PathSource>> small_curves{fill_transformed};
  PathSource stroke_input;
  CurveBounds<PathSource, agg::trans_affine> stroke_bounds{stroke_input, transform};
  std::vector<Vertex> bounded_path;
  Stroker stroker;  // a stroke's outline, in user space, goes through fill_transformed

  RampTable transformed_ramp;  // a ramp under the colour transform
  ColourTable colour_table;     // the colour transform of the current draw
  std::vector<agg::rgba8> paint_capture;  // paint colours under an image, by surface pixel (image_modes.h)

  BoxRaster box_raster;  // small solid shapes
  CoverageCache coverage;
  OutlineCache outlines;  // flattened outlines of small shapes filled before
  ShapeOutlineCache shapes;  // and of new paths, by their shape
  CoverageRecording recording;  // coverage on its way into the cache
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

// Calls paint_with(renderer) with the renderer for a masked draw or a linear-light
// surface; sets VG_OUT_OF_MEMORY_ERROR and draws nothing when the mask
// cannot be made.
template <class Draw>
[[gnu::noinline]] void with_special_renderer(Context& ctx, RenderState& st, Surface& surface, Draw& paint_with) {
  const bool masked = masking_active(ctx);
  if (masked) {
    std::uint8_t* mask = surface_mask(surface);
    if (!mask) return set_error(ctx, VG_OUT_OF_MEMORY_ERROR);
    st.mask_buffer.attach(mask, static_cast<unsigned>(surface.width), static_cast<unsigned>(surface.height),
                          surface.width);
  }
  if (surface.linear) {
    st.linear_pixels.comp_op(static_cast<unsigned>(ctx.blend_mode));  // LinearLightBlender takes the mode
    if (!masked) {
      prepare_renderer(st.linear, st, ctx, surface);
      return paint_with(st.linear);
    }
    prepare_renderer(st.masked_linear, st, ctx, surface);
    return paint_with(st.masked_linear);
  }
  if (ctx.blend_mode == VG_BLEND_SRC_OVER) {
    prepare_renderer(st.masked_src_over, st, ctx, surface);
    return paint_with(st.masked_src_over);
  }
  st.comp_op_pixels.comp_op(to_agg(ctx.blend_mode));
  prepare_renderer(st.masked_comp_op, st, ctx, surface);
  paint_with(st.masked_comp_op);
}

// Calls paint_with(renderer) with the renderer of the context's blend mode, through
// the mask when masking is on, blending in linear light on a linear surface.
template <class Draw>
inline void with_renderer(Context& ctx, RenderState& st, Surface& surface, Draw paint_with) {
  if (masking_active(ctx) || surface.linear) [[unlikely]] return with_special_renderer(ctx, st, surface, paint_with);
  if (ctx.blend_mode == VG_BLEND_SRC_OVER) {
    prepare_renderer(st.src_over, st, ctx, surface);
    paint_with(st.src_over);
  } else {
    st.comp_op_pixels.comp_op(to_agg(ctx.blend_mode));
    prepare_renderer(st.comp_op, st, ctx, surface);
    paint_with(st.comp_op);
  }
}

// Resets the rasteriser for a draw clipped to `area` with `rule`, and the
// centre sampler too when anti-aliasing is off.
void prepare_rasterizer(RenderState& st, const Context& ctx, const PixelRect& area, agg::filling_rule_e rule);

// Adds the geometry of `source` (flattened, in surface coordinates) to the
// rasteriser that prepare_rasterizer() prepared. Without anti-aliasing the
// geometry is sampled at pixel centres first (centre_sampling.h) and what
// goes in is whole pixels.
template <class Source>
inline void add_geometry(RenderState& st, const Context& ctx, Source& source) {
  if (ctx.rendering_quality != VG_RENDERING_QUALITY_NONANTIALIASED) [[likely]] return st.rasterizer.add_path(source);
  st.centres.add_path(source);
  st.centres.emit(st.rasterizer);
}

// Curves and round joins are flattened twice as finely as AGG's default,
// to within about a tenth of a pixel.
constexpr double kCurveAccuracy = 2.0;

}  // namespace platform::vg
