// The image modes that combine an image with the fill paint. See image_modes.h.
//
// MULTIPLY: image and paint multiplied channel by channel, then the colour
// transform and the blend mode as for any image.
// STENCIL: the paint (through the colour transform) blended with a separate
// source alpha per colour channel, image colour x image alpha x paint alpha,
// and image alpha x paint alpha for the destination's alpha; coverage (and
// the mask) then interpolates between the result and what was there.
#include "openvg/image_modes.h"

#include <agg_span_interpolator_linear.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "openvg/blend_equations.h"
#include "openvg/image_spans.h"
#include "openvg/linear_light.h"
#include "openvg/paint_spans.h"
#include "openvg/render_state.h"

namespace platform::vg {
namespace {

// The image's colours multiplied by the captured paint under each pixel.
template <class Spans>
struct MultipliedSpans {
  Spans& spans;
  const agg::rgba8* paint;
  int width, height;
  const ColourTable* table;  // null: no colour transform

  void prepare() { spans.prepare(); }
  void generate(agg::rgba8* span, int x, int y, unsigned len) {
    spans.generate(span, x, y, len);
    if (y >= 0 && y < height) {
      const agg::rgba8* under = paint + static_cast<std::size_t>(y) * width;
      for (unsigned i = 0; i < len; ++i) {
        const int px = x + static_cast<int>(i);
        if (px < 0 || px >= width) continue;  // outside the surface: clipped later
        const agg::rgba8& p = under[px];
        agg::rgba8& c = span[i];
        c.r = agg::rgba8::multiply(c.r, p.r), c.g = agg::rgba8::multiply(c.g, p.g);
        c.b = agg::rgba8::multiply(c.b, p.b), c.a = agg::rgba8::multiply(c.a, p.a);
      }
    }
    if (table) table->apply(span, len);
  }
};

std::uint8_t to_byte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// A colour byte as a value in [0, 1], in linear light when `linear`, and back.
double colour_value(std::uint8_t v, bool linear) {
  return linear ? LinearLightTables::get().to_linear[v] / 65535.0 : v / 255.0;
}
std::uint8_t colour_byte(double v, bool linear) {
  if (!linear) return to_byte(v);
  return LinearLightTables::get().to_srgb[static_cast<std::size_t>(std::lround(std::clamp(v, 0.0, 1.0) * 65535))];
}

// One pixel of a stencilled draw: `p` the destination, `image` and `paint`
// the colours there, `cover` the coverage after the mask; paint and
// destination colours blend in linear light on a linear surface.
void stencil_pixel(VGBlendMode mode, bool linear, std::uint8_t* p, const agg::rgba8& image, const agg::rgba8& paint,
                   agg::cover_type cover) {
  constexpr double k = 1.0 / 255;
  const double ai = image.a * k, ap = paint.a * k, ad = p[3] * k, coverage = cover * k;
  const double as = ai * ap;
  const double alpha = blend_alpha(mode, as, ad);
  const double image_colour[3] = {image.r * k, image.g * k, image.b * k};
  const double paint_colour[3] = {colour_value(paint.r, linear), colour_value(paint.g, linear),
                                  colour_value(paint.b, linear)};
  // Interpolated by coverage in premultiplied form.
  const double out_alpha = coverage * alpha + (1 - coverage) * ad;
  if (!(out_alpha > 0)) {
    p[0] = p[1] = p[2] = p[3] = 0;  // a transparent result is transparent black
    return;
  }
  for (int c = 0; c < 3; ++c) {
    const double cd = colour_value(p[c], linear);
    const double blended = blend_colour(mode, paint_colour[c], cd, image_colour[c] * as, ad);
    p[c] = colour_byte((coverage * blended + (1 - coverage) * ad * cd) / out_alpha, linear);
  }
  p[3] = to_byte(out_alpha);
}

// True when pixel (x, y) of `surface` may be drawn: on the surface and, when
// scissoring, in the scissor region.
bool drawable(const Context& ctx, const Surface& surface, int x, int y) {
  if (x < 0 || y < 0 || x >= surface.width || y >= surface.height) return false;
  if (!ctx.scissoring) return true;
  for (const PixelRect& r : ctx.scissor_region)
    if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) return true;
  return false;
}

template <class Spans>
void sweep_stencil(Context& ctx, RenderState& st, Surface& surface, Spans& spans) {
  const std::uint8_t* mask = nullptr;
  if (masking_active(ctx) && !(mask = surface_mask(surface))) return set_error(ctx, VG_OUT_OF_MEMORY_ERROR);
  if (!st.rasterizer.rewind_scanlines()) return;
  st.unpacked.reset(st.rasterizer.min_x(), st.rasterizer.max_x());
  spans.prepare();
  const agg::rgba8* paint = st.paint_capture.data();
  while (st.rasterizer.sweep_scanline(st.unpacked)) {
    const int y = st.unpacked.y();
    auto span = st.unpacked.begin();
    for (unsigned n = st.unpacked.num_spans(); n > 0; --n, ++span) {
      const int x = span->x;
      const unsigned len = static_cast<unsigned>(span->len);
      agg::rgba8* image = st.spans.allocate(len);
      spans.generate(image, x, y, len);
      for (unsigned i = 0; i < len; ++i) {
        const int px = x + static_cast<int>(i);
        if (!drawable(ctx, surface, px, y)) continue;
        const std::size_t at = static_cast<std::size_t>(y) * surface.width + px;
        const agg::cover_type cover = mask ? agg::rgba8::multiply(span->covers[i], mask[at]) : span->covers[i];
        if (cover == 0) continue;
        stencil_pixel(ctx.blend_mode, surface.linear, surface.row(y) + 4 * static_cast<std::size_t>(px), image[i], paint[at], cover);
      }
    }
  }
}

// The fill paint under every pixel the rasteriser covers, into
// st.paint_capture; through the colour transform only when `transformed`.
bool capture_paint(Context& ctx, RenderState& st, Surface& surface, const Matrix& image_to_surface, bool transformed) {
  const std::size_t size = static_cast<std::size_t>(surface.width) * surface.height;
  try {
    if (st.paint_capture.size() < size) st.paint_capture.resize(size);
  } catch (const std::bad_alloc&) {
    set_error(ctx, VG_OUT_OF_MEMORY_ERROR);
    return false;
  }
  // The paint space maps to the surface through the image's matrix
  // (OpenVG 1.1 §9).
  const Matrix paint_to_surface = multiply(image_to_surface, ctx.matrix(VG_MATRIX_FILL_PAINT_TO_USER));
  PaintCapture capture(st.paint_capture.data(), surface.width, surface.height);
  const bool transform = ctx.color_transform;
  ctx.color_transform = transform && transformed;
  render_paint(capture, st, ctx, fill_paint(ctx), paint_to_surface);
  ctx.color_transform = transform;
  return true;
}

}  // namespace

void draw_image_in_mode(Context& ctx, RenderState& st, Surface& surface, Image& image, VGImageMode mode,
                        const agg::trans_affine& to_image, bool smooth, const Matrix& image_to_surface) {
  const bool stencil = mode == VG_DRAW_IMAGE_STENCIL;
  // The stencil's paint goes through the colour transform; a multiplied
  // image does after the multiplication (OpenVG 1.1 §10.8, §13).
  if (!capture_paint(ctx, st, surface, image_to_surface, stencil)) return;
  agg::trans_affine affine = to_image;
  agg::span_interpolator_linear<agg::trans_affine> interpolator(affine);
  if (stencil) {
    visit_tiled(ctx, image, VG_TILE_PAD, interpolator, smooth,
                [&](auto& spans) { sweep_stencil(ctx, st, surface, spans); });
    return;
  }
  if (ctx.color_transform) st.colour_table.build(ctx);
  const ColourTable* table = ctx.color_transform ? &st.colour_table : nullptr;
  with_renderer(ctx, st, surface, [&](auto& ren) {
    visit_tiled(ctx, image, VG_TILE_PAD, interpolator, smooth, [&](auto& spans) {
      MultipliedSpans<std::remove_reference_t<decltype(spans)>> multiplied{spans, st.paint_capture.data(),
                                                                          surface.width, surface.height, table};
      agg::render_scanlines_aa(st.rasterizer, st.unpacked, ren, st.spans, multiplied);
    });
  });
}

}  // namespace platform::vg
