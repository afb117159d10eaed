// Gradient spans: the colour of each pixel of a linear or radial gradient
// (OpenVG 1.1 §9.3), worked out in floating point at the pixel's centre, so
// that tiny, huge or far-away gradients keep their colours.
#pragma once

#include <agg_color_rgba.h>
#include <agg_trans_affine.h>

#include <cmath>

#include "openvg/paint.h"

namespace platform::vg {

class GradientSpans {
 public:
  // `to_paint` maps surface coordinates to paint space.
  GradientSpans(const Paint& paint, const agg::trans_affine& to_paint, const RampTable& ramp)
      : ramp_(ramp), spread_(paint.spread), to_paint_(to_paint) {
    if (paint.type == VG_PAINT_TYPE_LINEAR_GRADIENT) set_linear(paint);
    else set_radial(paint);
  }

  void prepare() {}

  void generate(agg::rgba8* span, int x, int y, unsigned len) {
    const double sx = x + 0.5, sy = y + 0.5;
    if (degenerate_) {
      const agg::rgba8 c = colour(1.0);  // the function is 1 everywhere
      for (unsigned i = 0; i < len; ++i) span[i] = c;
      return;
    }
    if (linear_) {
      const double g0 = a_ * sx + b_ * sy + c_;
      for (unsigned i = 0; i < len; ++i) span[i] = colour(g0 + a_ * i);
      return;
    }
    for (unsigned i = 0; i < len; ++i) {
      double px = sx + i, py = sy;
      to_paint_.transform(&px, &py);
      span[i] = colour(radial(px, py));
    }
  }

 private:
  // g = ((p - p0) . (p1 - p0)) / |p1 - p0|^2, as a function of surface x, y.
  void set_linear(const Paint& paint) {
    linear_ = true;
    const double x0 = paint.linear[0], y0 = paint.linear[1];
    const double dx = paint.linear[2] - x0, dy = paint.linear[3] - y0;
    const double length2 = dx * dx + dy * dy;
    // Coincident end points: the function is 1 everywhere (§9.3.1).
    if (!(length2 > 0) || !std::isfinite(length2)) {
      degenerate_ = true;
      return;
    }
    const double ux = dx / length2, uy = dy / length2;
    const agg::trans_affine& m = to_paint_;
    a_ = m.sx * ux + m.shy * uy;
    b_ = m.shx * ux + m.sy * uy;
    c_ = (m.tx - x0) * ux + (m.ty - y0) * uy;
  }

  void set_radial(const Paint& paint) {
    cx_ = paint.radial[0], cy_ = paint.radial[1];
    r_ = paint.radial[4];
    // A radius of 0 or less: the function is 1 everywhere (§9.3.2).
    if (!(r_ > 0) || !std::isfinite(r_)) {
      degenerate_ = true;
      return;
    }
    double fx = paint.radial[2] - cx_, fy = paint.radial[3] - cy_;
    // A focal point outside the circle moves onto it, and then just inside
    // (at 0.99 r from the centre), where the function stays defined.
    const double limit = 0.99 * r_, distance = std::hypot(fx, fy);
    if (distance > limit) fx *= limit / distance, fy *= limit / distance;
    fx_ = fx, fy_ = fy;
    denominator_ = r_ * r_ - (fx * fx + fy * fy);
  }

  // The radial function at paint-space (px, py).
  double radial(double px, double py) const {
    const double dx = px - cx_ - fx_, dy = py - cy_ - fy_;
    const double cross = dx * fy_ - dy * fx_;
    const double root = std::sqrt(std::max(0.0, r_ * r_ * (dx * dx + dy * dy) - cross * cross));
    return (dx * fx_ + dy * fy_ + root) / denominator_;
  }

  // The ramp's colour for function value g under the spread mode.
  agg::rgba8 colour(double g) const {
    double t;
    switch (spread_) {
      case VG_COLOR_RAMP_SPREAD_REPEAT: t = g - std::floor(g); break;
      case VG_COLOR_RAMP_SPREAD_REFLECT:
        t = g - 2 * std::floor(g / 2);
        if (t > 1) t = 2 - t;
        break;
      default: t = g; break;
    }
    int index = 0;
    if (t > 0) index = t >= 1 ? kRampSize - 1 : std::min(kRampSize - 1, static_cast<int>(t * kRampSize));
    const Rgba8& c = ramp_[static_cast<std::size_t>(index)];
    return agg::rgba8(c.r, c.g, c.b, c.a);
  }

  const RampTable& ramp_;
  VGColorRampSpreadMode spread_;
  agg::trans_affine to_paint_;
  bool linear_ = false, degenerate_ = false;
  double a_ = 0, b_ = 0, c_ = 0;                                         // linear
  double cx_ = 0, cy_ = 0, fx_ = 0, fy_ = 0, r_ = 1, denominator_ = 1;  // radial
};

}  // namespace platform::vg
