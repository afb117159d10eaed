// The VGU tests' base: the shared headless context (a fresh 128x128 one per
// test, see headless_context.h), and path helpers.
#pragma once

#include <VG/openvg.h>
#include <VG/vgu.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "headless_context.h"

namespace vgu_test {

struct Bounds {
  float x = 0, y = 0, width = 0, height = 0;
};

class VguTest : public test_support::HeadlessContextTest<128, 128> {
 protected:
  static constexpr int kSize = 128;

  // A path of the library's usual kind unless told otherwise.
  static VGPath new_path(VGPathDatatype datatype = VG_PATH_DATATYPE_F, float scale = 1.0f, float bias = 0.0f,
                         VGbitfield capabilities = VG_PATH_CAPABILITY_ALL) {
    return vgCreatePath(VG_PATH_FORMAT_STANDARD, datatype, scale, bias, 0, 0, capabilities);
  }

  static VGint segments(VGPath path) { return vgGetParameteri(path, VG_PATH_NUM_SEGMENTS); }
  static VGint coords(VGPath path) { return vgGetParameteri(path, VG_PATH_NUM_COORDS); }

  static Bounds bounds(VGPath path) {
    Bounds b;
    vgPathBounds(path, &b.x, &b.y, &b.width, &b.height);
    return b;
  }

  // Coverage of pixel (x, y), row 0 at the bottom: the alpha the default
  // opaque black fill left on the transparent surface, 0..255.
  int alpha(int x, int y) const { return pixel(x, y)[3]; }

  // The covered area in pixels: summed alpha / 255.
  double covered_area() const {
    double sum = 0;
    for (std::size_t i = 3; i < pixels().size(); i += 4) sum += pixels()[i];
    return sum / 255.0;
  }

  void clear_surface() { fill_surface({0, 0, 0, 0}); }
};

}  // namespace vgu_test
