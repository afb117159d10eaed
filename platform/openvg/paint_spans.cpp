// Paint spans: colour, gradient and pattern spans. See paint_spans.h.
#include "openvg/paint_spans.h"

#include <agg_renderer_scanline.h>
#include <agg_span_gradient.h>
#include <agg_span_interpolator_linear.h>

#include <algorithm>
#include <cmath>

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

struct RampColors {
  const RampTable* table;
  static unsigned size() { return kRampSize; }
  agg::rgba8 operator[](unsigned i) const {
    const Rgba8& c = (*table)[i];
    return agg::rgba8(c.r, c.g, c.b, c.a);
  }
};

// The inverse of `m` as an AGG transform; false when `m` cannot be inverted.
bool inverse(const Matrix& m, agg::trans_affine& out) {
  out = to_agg(m);
  const double det = out.determinant();
  if (det == 0 || !std::isfinite(det)) return false;
  out.invert();
  return true;
}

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

template <class Renderer>
void render_solid(Renderer& ren, RenderState& st, agg::rgba8 colour) {
  agg::render_scanlines_aa_solid(st.rasterizer, st.packed, ren, colour);
}

// Gradients map paint space onto a canonical one where the ramp runs from 0
// to kRampSize: along x for linear, out from the origin for radial. Coincident
// end points, or a radius of zero, give the colour at offset 1 everywhere.
template <class Renderer>
void render_linear(Renderer& ren, RenderState& st, const Paint& paint, agg::trans_affine to_gradient,
                   const RampTable& table) {
  const double x0 = paint.linear[0], y0 = paint.linear[1];
  const double dx = paint.linear[2] - x0, dy = paint.linear[3] - y0;
  const double length = std::hypot(dx, dy);
  if (!(length > 0) || !std::isfinite(length)) return render_solid(ren, st, to_agg(table[kRampSize - 1]));
  to_gradient *= agg::trans_affine_translation(-x0, -y0);
  to_gradient *= agg::trans_affine_rotation(-std::atan2(dy, dx));
  to_gradient *= agg::trans_affine_scaling(kRampSize / length);
  render_spread(ren, st, to_gradient, agg::gradient_x(), paint.spread, RampColors{&table});
}

template <class Renderer>
void render_radial(Renderer& ren, RenderState& st, const Paint& paint, agg::trans_affine to_gradient,
                   const RampTable& table) {
  const double cx = paint.radial[0], cy = paint.radial[1], r = paint.radial[4];
  if (!(r > 0) || !std::isfinite(r)) return render_solid(ren, st, to_agg(table[kRampSize - 1]));
  to_gradient *= agg::trans_affine_translation(-cx, -cy);
  to_gradient *= agg::trans_affine_scaling(kRampSize / r);
  double fx = (paint.radial[2] - cx) * kRampSize / r, fy = (paint.radial[3] - cy) * kRampSize / r;
  // A focal point outside the circle moves onto it (just inside, where the
  // gradient is still defined).
  const double limit = 0.99 * kRampSize, distance = std::hypot(fx, fy);
  if (distance > limit) fx *= limit / distance, fy *= limit / distance;
  render_spread(ren, st, to_gradient, agg::gradient_radial_focus(kRampSize, fx, fy), paint.spread,
                RampColors{&table});
}

template <class Renderer>
void render_gradient(Renderer& ren, RenderState& st, Context& ctx, Paint& paint, const Matrix& paint_to_surface) {
  const RampTable* table = effective_ramp(ctx, st, paint);
  if (!table) return set_error(ctx, VG_OUT_OF_MEMORY_ERROR);
  agg::trans_affine to_gradient;
  if (!inverse(paint_to_surface, to_gradient)) return;
  if (paint.type == VG_PAINT_TYPE_LINEAR_GRADIENT) return render_linear(ren, st, paint, to_gradient, *table);
  render_radial(ren, st, paint, to_gradient, *table);
}

}  // namespace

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
