// A current OpenVG context drawing into a small surface, and path helpers.
#pragma once

#include <VG/openvg.h>
#include <VG/vgu.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "common/surface.h"

namespace vgu_test {

struct Bounds {
  float x = 0, y = 0, width = 0, height = 0;
};

class VguTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 128;

  void SetUp() override {
    surface_.width = kSize;
    surface_.height = kSize;
    surface_.pixels.assign(static_cast<std::size_t>(kSize) * kSize * 4, 0);
    context_ = platform::vg::create_context();
    ASSERT_NE(context_, nullptr);
    platform::vg::make_current(context_, &surface_);
  }

  void TearDown() override {
    EXPECT_EQ(vgGetError(), VG_NO_ERROR) << "the test left an OpenVG error pending";
    platform::vg::make_current(nullptr, nullptr);
    platform::vg::destroy_context(context_);
  }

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
  int alpha(int x, int y) const { return surface_.pixels[(static_cast<std::size_t>(y) * kSize + x) * 4 + 3]; }

  // The covered area in pixels: summed alpha / 255.
  double covered_area() const {
    double sum = 0;
    for (std::size_t i = 3; i < surface_.pixels.size(); i += 4) sum += surface_.pixels[i];
    return sum / 255.0;
  }

  void clear_surface() { surface_.pixels.assign(surface_.pixels.size(), 0); }

  platform::Surface surface_;
  platform::vg::Context* context_ = nullptr;
};

}  // namespace vgu_test
