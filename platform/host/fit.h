// Where the picture goes on an output of another size, and which of a display's
// modes suits the surface: pure arithmetic, kept apart from SDL so it can be tested.
#pragma once

#include <vector>

namespace platform::host {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// The largest rectangle of the surface's aspect ratio that fits in the output,
// centred (an odd pixel left over goes to the right or bottom bar). Sizes are
// rounded to the nearest pixel and are at least 1 when both sizes are positive;
// any size 0 or negative gives an empty rectangle.
Rect fit_centred(int surface_width, int surface_height, int output_width, int output_height);

// True when the display refreshes within 0.5 % of the rate frames are paced at.
// A rate of 0 or less (unknown, or unpaced) never matches.
bool refresh_matches(double display_hz, double wanted_hz);

struct DisplayModeInfo {
  int width = 0, height = 0;
  double refresh_hz = 0;
};

// The index of the first mode of exactly width x height whose refresh matches
// `wanted_hz`, or -1 when there is none.
int choose_mode(const std::vector<DisplayModeInfo>& modes, int width, int height, double wanted_hz);

}  // namespace platform::host
