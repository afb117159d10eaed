// The test-only view of the output arithmetic (vc_test/fit.h).
#include "vc_test/fit.h"

#include "host/fit.h"

namespace vc_test {

// Calls the platform's output arithmetic and converts between its types and the test's
// look-alikes, field by field. No arithmetic is done here, so a test of these functions exercises
// the platform's own results.
Rect fit_centred(int surface_width, int surface_height, int output_width, int output_height) {
  const platform::host::Rect r =
      platform::host::fit_centred(surface_width, surface_height, output_width, output_height);
  return Rect{r.x, r.y, r.width, r.height};
}

bool refresh_matches(double display_hz, double wanted_hz) {
  return platform::host::refresh_matches(display_hz, wanted_hz);
}

int choose_mode(const std::vector<DisplayModeInfo>& modes, int width, int height, double wanted_hz) {
  std::vector<platform::host::DisplayModeInfo> platform_modes;
  // Copied one for one in order, so the index returned for platform_modes is also the index into
  // `modes`: 1 means modes[1] in both.
  for (const DisplayModeInfo& m : modes) platform_modes.push_back({m.width, m.height, m.refresh_hz});
  return platform::host::choose_mode(platform_modes, width, height, wanted_hz);
}

}  // namespace vc_test
