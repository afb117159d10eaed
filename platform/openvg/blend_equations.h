// The blend modes' equations (OpenVG 1.1 §13.2-13.5) on values in [0, 1],
// for the blends AGG's operators cannot do: per-channel source alpha (the
// stencil image mode) and linear light. Internal to the renderer.
#pragma once

#include <VG/openvg.h>

#include <algorithm>

namespace platform::vg {

// The blending functions of OpenVG 1.1 §13.2-13.5 on values in [0, 1]: the
// result's alpha, and its premultiplied colour from non-premultiplied
// source and destination colours.
inline double blend_alpha(VGBlendMode mode, double as, double ad) {
  switch (mode) {
    case VG_BLEND_SRC: return as;
    case VG_BLEND_SRC_IN: case VG_BLEND_DST_IN: return as * ad;
    case VG_BLEND_ADDITIVE: return std::min(as + ad, 1.0);
    default: return as + ad * (1 - as);
  }
}

inline double blend_colour(VGBlendMode mode, double cs, double cd, double as, double ad) {
  const double s = as * cs, d = ad * cd;
  switch (mode) {
    case VG_BLEND_SRC: return s;
    case VG_BLEND_DST_OVER: return s * (1 - ad) + d;
    case VG_BLEND_SRC_IN: return s * ad;
    case VG_BLEND_DST_IN: return d * as;
    case VG_BLEND_MULTIPLY: return s * (1 - ad) + d * (1 - as) + s * d;
    case VG_BLEND_SCREEN: return s + d - s * d;
    case VG_BLEND_DARKEN: return std::min(s + d * (1 - as), d + s * (1 - ad));
    case VG_BLEND_LIGHTEN: return std::max(s + d * (1 - as), d + s * (1 - ad));
    case VG_BLEND_ADDITIVE: return std::min(s + d, std::min(as + ad, 1.0));
    default: return s + d * (1 - as);  // source over
  }
}

}  // namespace platform::vg
