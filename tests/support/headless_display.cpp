// The drawing library brought up once on the headless display.
#include "headless_display.h"

#include <VG/openvg.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "shapes.h"

namespace test_support {

void ensure_display() {
  static const bool up = [] {
    // CTest sets these; a test program started by hand gets the same display.
    setenv("VC_DISPLAY", "headless", 0);
    setenv("VC_REFRESH_HZ", "0", 0);
    int width = 0, height = 0;
    init(&width, &height);
    vgSeti(VG_MATRIX_MODE, VG_MATRIX_PATH_USER_TO_SURFACE);
    return width == kDisplayWidth && height == kDisplayHeight;
  }();
  ASSERT_TRUE(up) << "the display did not come up at " << kDisplayWidth << "x" << kDisplayHeight;
}

}  // namespace test_support
