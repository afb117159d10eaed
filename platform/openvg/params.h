// The common shape of vgSet*/vgGet* and vgSetParameter*/vgGetParameter*:
// values travel as doubles (exact for every VGint and VGfloat), and the
// handler converts them to the parameter's own type.
#pragma once

#include <VG/openvg.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

namespace platform::vg {

struct ParamValues {
  std::span<const double> values;
  bool vector = false;  // given through a *v call
};

enum class ParamResult { Ok, IllegalArgument, Ignored };

// A float taken as an integer: rounded towards negative infinity, clamped to
// the VGint range; NaN becomes 0.
inline VGint to_int(double v) {
  if (std::isnan(v)) return 0;
  v = std::floor(v);
  if (v <= static_cast<double>(std::numeric_limits<VGint>::min())) return std::numeric_limits<VGint>::min();
  if (v >= static_cast<double>(std::numeric_limits<VGint>::max())) return std::numeric_limits<VGint>::max();
  return static_cast<VGint>(v);
}

}  // namespace platform::vg
