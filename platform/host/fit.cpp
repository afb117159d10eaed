// The output arithmetic: the centred, aspect-kept rectangle the surface is
// scaled into, whether a display's refresh is the pacing rate, and the choice
// of a console mode. Pure functions; sizes of 0 or less give an empty rectangle.
#include "host/fit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform::host {
namespace {

// numerator / denominator rounded to the nearest integer, halves up; both positive.
std::int64_t divide_rounded(std::int64_t numerator, std::int64_t denominator) {
  return (2 * numerator + denominator) / (2 * denominator);
}

}  // namespace

Rect fit_centred(int surface_width, int surface_height, int output_width, int output_height) {
  if (surface_width <= 0 || surface_height <= 0 || output_width <= 0 || output_height <= 0) return {};
  const std::int64_t sw = surface_width, sh = surface_height, ow = output_width, oh = output_height;
  std::int64_t width = ow, height = oh;
  // Compare the aspect ratios without dividing: ow / oh <= sw / sh.
  if (ow * sh <= oh * sw) height = std::clamp<std::int64_t>(divide_rounded(ow * sh, sw), 1, oh);
  else width = std::clamp<std::int64_t>(divide_rounded(oh * sw, sh), 1, ow);
  return {static_cast<int>((ow - width) / 2), static_cast<int>((oh - height) / 2), static_cast<int>(width),
          static_cast<int>(height)};
}

bool refresh_matches(double display_hz, double wanted_hz) {
  if (!(display_hz > 0) || !(wanted_hz > 0)) return false;
  return std::fabs(display_hz - wanted_hz) <= 0.005 * wanted_hz;
}

int choose_mode(const std::vector<DisplayModeInfo>& modes, int width, int height, double wanted_hz) {
  for (std::size_t i = 0; i < modes.size(); ++i)
    if (modes[i].width == width && modes[i].height == height && refresh_matches(modes[i].refresh_hz, wanted_hz))
      return static_cast<int>(i);
  return -1;
}

}  // namespace platform::host
