// Blending on linear-light surfaces (EGL_VG_COLORSPACE_LINEAR). A surface
// keeps its bytes in the platform's one form (non-premultiplied sRGB, so
// every copy in and out is unchanged); on a linear surface the blend itself
// takes place in linear light, as OpenVG 1.1 §13 has it for a linear
// destination: source and destination colours are converted to linear
// values, blended there by the blend mode, and converted back. Internal to
// the renderer.
#pragma once

#include <VG/openvg.h>
#include <agg_pixfmt_rgba.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "openvg/blend_equations.h"

namespace platform::vg {

// sRGB bytes to 16-bit linear values and back (OpenVG 1.1 §3.4).
struct LinearLightTables {
  std::array<std::uint16_t, 256> to_linear;
  std::vector<std::uint8_t> to_srgb;  // 65536 entries

  LinearLightTables() : to_srgb(65536) {
    for (int v = 0; v < 256; ++v) {
      const double s = v / 255.0;
      const double l = s <= 0.03928 ? s / 12.92 : std::pow((s + 0.0556) / 1.0556, 2.4);
      to_linear[v] = static_cast<std::uint16_t>(std::lround(l * 65535));
    }
    for (int v = 0; v < 65536; ++v) {
      const double l = v / 65535.0;
      const double s = l <= 0.00304 ? 12.92 * l : 1.0556 * std::pow(l, 1 / 2.4) - 0.0556;
      to_srgb[v] = static_cast<std::uint8_t>(std::lround(std::clamp(s, 0.0, 1.0) * 255));
    }
  }
  static const LinearLightTables& get() {
    static const LinearLightTables tables;
    return tables;
  }
};

// A blender for AGG's custom-blend pixel format: the blend mode's equations
// in linear light, in floating point, the coverage interpolating between the
// result and what was there in premultiplied form. The pixel format's
// operator is the VGBlendMode itself.
struct LinearLightBlender {
  using color_type = agg::rgba8;
  using order_type = agg::order_rgba;
  using value_type = color_type::value_type;

  static void blend_pix(unsigned op, value_type* p, value_type r, value_type g, value_type b, value_type a,
                        agg::cover_type cover) {
    const LinearLightTables& t = LinearLightTables::get();
    const VGBlendMode mode = static_cast<VGBlendMode>(op);
    constexpr double k = 1.0 / 255, unit = 1.0 / 65535;
    const double as = a * k, ad = p[3] * k, coverage = cover * k;
    const double alpha = coverage * blend_alpha(mode, as, ad) + (1 - coverage) * ad;
    if (!(alpha > 0)) {
      p[0] = p[1] = p[2] = p[3] = 0;  // a transparent result is transparent black
      return;
    }
    const value_type source[3] = {r, g, b};
    for (int c = 0; c < 3; ++c) {
      const double cs = t.to_linear[source[c]] * unit, cd = t.to_linear[p[c]] * unit;
      const double v = (coverage * blend_colour(mode, cs, cd, as, ad) + (1 - coverage) * ad * cd) / alpha;
      p[c] = t.to_srgb[static_cast<std::size_t>(std::lround(std::clamp(v, 0.0, 1.0) * 65535))];
    }
    p[3] = static_cast<value_type>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
  }
};

using LinearLightPixels = agg::pixfmt_custom_blend_rgba<LinearLightBlender, agg::rendering_buffer>;

}  // namespace platform::vg
