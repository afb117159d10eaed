// Paint objects: solid colours, gradients with their colour ramps, patterns,
// and the checks drawing makes on paints and paint modes. A paint is drawn
// through paint_spans.h; a pattern paint without its image draws its colour.
#pragma once

#include <VG/openvg.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "openvg/handles.h"
#include "openvg/params.h"

namespace platform::vg {

struct Image;

// One 8-bit non-premultiplied sRGB colour, bytes red, green, blue, alpha.
struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

// Entries of a normalised colour ramp, from offset 0 to offset 1.
inline constexpr int kRampSize = 1024;
using RampTable = std::array<Rgba8, kRampSize>;

struct Paint : Object {
  static constexpr Kind kKind = Kind::Paint;
  Paint();
  ~Paint() override;

  VGPaintType type = VG_PAINT_TYPE_COLOR;
  std::array<VGfloat, 4> color{0, 0, 0, 1};  // as set, not clamped
  Rgba8 solid{0, 0, 0, 255};                 // `color` clamped and quantised

  VGColorRampSpreadMode spread = VG_COLOR_RAMP_SPREAD_PAD;
  bool ramp_premultiplied = true;
  std::vector<VGfloat> ramp_stops;  // as set, 5 floats a stop
  std::unique_ptr<RampTable> ramp;  // built from the valid stops on first use

  std::array<VGfloat, 4> linear{0, 0, 1, 0};     // x0, y0, x1, y1
  std::array<VGfloat, 5> radial{0, 0, 0, 0, 1};  // cx, cy, fx, fy, r

  VGTilingMode tiling = VG_TILE_FILL;
  Ref<Image> pattern;
};

// True when `paint` draws one colour everywhere: a colour paint, or a
// pattern paint without its image (which draws the paint's colour).
inline bool paints_one_colour(const Paint& paint) {
  return paint.type == VG_PAINT_TYPE_COLOR || (paint.type == VG_PAINT_TYPE_PATTERN && !paint.pattern);
}

// True when `modes` has no bits but VG_FILL_PATH and VG_STROKE_PATH (glyphs
// may be drawn with none).
inline bool only_paint_mode_bits(VGbitfield modes) {
  return (modes & ~static_cast<VGbitfield>(VG_FILL_PATH | VG_STROKE_PATH)) == 0;
}

// True for VG_FILL_PATH, VG_STROKE_PATH or both.
inline bool valid_paint_modes(VGbitfield modes) { return modes != 0 && only_paint_mode_bits(modes); }

// The normalised colour ramp of a gradient paint (built on first use; null
// only when memory is short).
const RampTable* ramp_table(Paint& paint);

// Converts a colour to 8 bits: clamped to 0..1, rounded to the nearest step.
Rgba8 quantise(const VGfloat* rgba);

// Paint parameters for vgSetParameter* / vgGetParameter*.
ParamResult set_paint_parameter(Paint& paint, VGint type, const ParamValues& values);
ParamResult get_paint_parameter(const Paint& paint, VGint type, std::vector<double>& out);

}  // namespace platform::vg
