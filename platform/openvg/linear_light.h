// Blending on linear-light surfaces (EGL_VG_COLORSPACE_LINEAR). A surface
// keeps its bytes in the platform's one form (non-premultiplied sRGB, so
// every copy in and out is unchanged); on a linear surface the blend itself
// takes place in linear light, as OpenVG 1.1 §13 has it for a linear
// destination: source and destination are converted to 16-bit linear values,
// blended there by the blend mode, and converted back. Internal to the
// renderer.
#pragma once

#include <agg_pixfmt_rgba.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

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

// A blender for AGG's custom-blend pixel format: the blend mode's AGG
// composition operator applied in linear light.
struct LinearLightBlender {
  using color_type = agg::rgba8;
  using order_type = agg::order_rgba;
  using value_type = color_type::value_type;
  using Wide = agg::rgba16;
  using WideBlend = agg::comp_op_adaptor_rgba_plain<Wide, agg::order_rgba>;

  static void blend_pix(unsigned op, value_type* p, value_type r, value_type g, value_type b, value_type a,
                        agg::cover_type cover) {
    const LinearLightTables& t = LinearLightTables::get();
    Wide::value_type wide[4] = {t.to_linear[p[0]], t.to_linear[p[1]], t.to_linear[p[2]],
                                static_cast<Wide::value_type>(p[3] * 257)};
    WideBlend::blend_pix(op, wide, t.to_linear[r], t.to_linear[g], t.to_linear[b],
                         static_cast<Wide::value_type>(a * 257), cover);
    p[0] = t.to_srgb[wide[0]], p[1] = t.to_srgb[wide[1]], p[2] = t.to_srgb[wide[2]];
    p[3] = static_cast<value_type>((wide[3] + 128) / 257);
  }
};

using LinearLightPixels = agg::pixfmt_custom_blend_rgba<LinearLightBlender, agg::rendering_buffer>;

}  // namespace platform::vg
