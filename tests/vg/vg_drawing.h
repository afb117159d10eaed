// The OpenVG tests' base: the shared headless context (a fresh 64x48 one per
// test, see headless_context.h) and helpers to make paths, paint and read the
// pixels back.
#pragma once

#include <VG/openvg.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>

#include "headless_context.h"

namespace vg_test {

using test_support::Pixel;

class VgTest : public test_support::HeadlessContextTest<64, 48> {
 protected:
  // Pixels of the surface for which `test` holds.
  int count(const std::function<bool(Pixel)>& test) const;
  // Sum over the surface of (255 - red) / 255: the covered area of black
  // drawn on white.
  double black_area() const;

  // Makes a solid paint current for `modes` and gives up its handle.
  void set_colour(float r, float g, float b, float a, VGbitfield modes = VG_FILL_PATH);
  VGPath path(std::initializer_list<VGubyte> segments, std::initializer_list<float> coords);
  VGPath rectangle(float x, float y, float w, float h);
  // Draws a path and destroys it.
  void draw(VGPath p, VGbitfield modes = VG_FILL_PATH);
  // White surface, black fill paint: the usual start of a coverage test.
  void white_with_black_fill();
  // Draws a size x size non-antialiased image cleared to one colour (r, g, b,
  // a), translated to (x, y) in the image matrix, and destroys it. The clear
  // colour and the image matrix stay as it set them.
  void draw_uniform_image(int size, float r, float g, float b, float a, float x, float y);
};

// The error pending now, with the usual failure text.
#define EXPECT_VG_ERROR(code) EXPECT_EQ(vgGetError(), (code))
#define EXPECT_NO_VG_ERROR() EXPECT_EQ(vgGetError(), VG_NO_ERROR)
#define ASSERT_NO_VG_ERROR() ASSERT_EQ(vgGetError(), VG_NO_ERROR)

}  // namespace vg_test
