// Paint spans: colour, gradient and pattern spans. See paint_spans.h.
#include "openvg/paint_spans.h"

#include <agg_renderer_scanline.h>
#include <agg_span_interpolator_linear.h>

#include <algorithm>
#include <cmath>

#include "openvg/gradient_spans.h"
#include "openvg/image_spans.h"

namespace platform::vg {

// --- colour transform -----------------------------------------------------------

Rgba8 color_transformed(const Context& ctx, Rgba8 c) {
  if (!ctx.color_transform) return c;
  const std::uint8_t in[4] = {c.r, c.g, c.b, c.a};
  std::uint8_t out[4];
  for (int k = 0; k < 4; ++k) {
    // Scale and bias clamped as applied (OpenVG 1.1 §13.1), then the result.
    const double scale = clamped_transform_value(ctx.color_transform_values[k], 127);
    const double bias = clamped_transform_value(ctx.color_transform_values[4 + k], 1);
    out[k] = static_cast<std::uint8_t>(std::lround(std::clamp(in[k] / 255.0 * scale + bias, 0.0, 1.0) * 255));
  }
  return {out[0], out[1], out[2], out[3]};
}

namespace {

// The inverse of `m` as an AGG transform; false when `m` cannot be inverted.
bool inverse(const Matrix& m, agg::trans_affine& out) {
  out = to_agg(m);
  const double det = out.determinant();
  if (det == 0 || !std::isfinite(det)) return false;
  out.invert();
  return true;
}

// The ramp, through the colour transform when it is on.
const RampTable* effective_ramp(const Context& ctx, RenderState& st, Paint& paint) {
  const RampTable* table = ramp_table(paint);
  if (!table || !ctx.color_transform) return table;
  for (int i = 0; i < kRampSize; ++i) st.transformed_ramp[i] = color_transformed(ctx, (*table)[i]);
  return &st.transformed_ramp;
}

template <class Renderer>
void render_solid(Renderer& ren, RenderState& st, agg::rgba8 colour) {
  agg::render_scanlines_aa_solid(st.rasterizer, st.packed, ren, colour);
}

// Gradients: each pixel's function value from its centre in paint space.
template <class Renderer>
void render_gradient(Renderer& ren, RenderState& st, Context& ctx, Paint& paint, const Matrix& paint_to_surface) {
  const RampTable* table = effective_ramp(ctx, st, paint);
  if (!table) return set_error(ctx, VG_OUT_OF_MEMORY_ERROR);
  agg::trans_affine to_paint;
  if (!inverse(paint_to_surface, to_paint)) return;
  GradientSpans spans(paint, to_paint, *table);
  agg::render_scanlines_aa(st.rasterizer, st.unpacked, ren, st.spans, spans);
}

}  // namespace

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
      render_solid(ren, st, to_agg(color_transformed(ctx, paint.solid)));
  }
}

template void render_paint(SrcOverRenderer&, RenderState&, Context&, Paint&, const Matrix&);
template void render_paint(CompOpRenderer&, RenderState&, Context&, Paint&, const Matrix&);
template void render_paint(MaskedSrcOverRenderer&, RenderState&, Context&, Paint&, const Matrix&);
template void render_paint(MaskedCompOpRenderer&, RenderState&, Context&, Paint&, const Matrix&);
template void render_paint(LinearLightRenderer&, RenderState&, Context&, Paint&, const Matrix&);
template void render_paint(MaskedLinearLightRenderer&, RenderState&, Context&, Paint&, const Matrix&);
template void render_paint(PaintCapture&, RenderState&, Context&, Paint&, const Matrix&);

}  // namespace platform::vg
