// Test-only view of the output arithmetic: where the scaled picture goes on an
// output of another size, which refresh rates count as the pacing rate, and
// which display mode a console picks. Thin wrappers of the platform's own.
#pragma once

#include <vector>

namespace vc_test {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// The largest centred rectangle of the surface's aspect ratio inside the output.
Rect fit_centred(int surface_width, int surface_height, int output_width, int output_height);

// True when the display refreshes within 0.5 % of the pacing rate.
bool refresh_matches(double display_hz, double wanted_hz);

struct DisplayModeInfo {
  int width = 0, height = 0;
  double refresh_hz = 0;
};

// The first mode of exactly width x height at the pacing rate, or -1.
int choose_mode(const std::vector<DisplayModeInfo>& modes, int width, int height, double wanted_hz);

}  // namespace vc_test
