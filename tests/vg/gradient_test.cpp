// Gradient values against the gradient functions of OpenVG 1.1 §9.3: the
// degenerate gradients' value 1 under each spread mode, a focal radial
// gradient, and gradients too small or too far off for fixed-point
// arithmetic. The ramp is red to green, so red = 255 (1 - t).
#include <cmath>
#include <string>
#include <vector>

#include "vg_drawing.h"

namespace vg_test {
namespace {

const std::vector<VGfloat> kRedToGreen = {0, 1, 0, 0, 1, 1, 0, 1, 0, 1};

class GradientTest : public VgTest {
 protected:
  void paint(VGPaintType type, std::vector<VGfloat> geometry, VGColorRampSpreadMode spread) {
    const VGPaint p = vgCreatePaint();
    vgSetParameteri(p, VG_PAINT_TYPE, type);
    vgSetParameterfv(p, type == VG_PAINT_TYPE_LINEAR_GRADIENT ? VG_PAINT_LINEAR_GRADIENT : VG_PAINT_RADIAL_GRADIENT,
                     static_cast<VGint>(geometry.size()), geometry.data());
    vgSetParameteri(p, VG_PAINT_COLOR_RAMP_SPREAD_MODE, spread);
    vgSetParameterfv(p, VG_PAINT_COLOR_RAMP_STOPS, static_cast<VGint>(kRedToGreen.size()), kRedToGreen.data());
    vgSetPaint(p, VG_FILL_PATH);
    vgDestroyPaint(p);
  }
  void fill_all() { draw(rectangle(0, 0, kWidth, kHeight)); }
  // The red of the ramp at function value g under `spread`.
  static int red_for(double g, VGColorRampSpreadMode spread) {
    double t = g;
    if (spread == VG_COLOR_RAMP_SPREAD_REPEAT) t = g - std::floor(g);
    if (spread == VG_COLOR_RAMP_SPREAD_REFLECT) t = g - 2 * std::floor(g / 2), t = t > 1 ? 2 - t : t;
    t = std::fmin(1, std::fmax(0, t));
    return static_cast<int>(std::lround(255 * (1 - t)));
  }
};

// Coincident end points, or a radius of 0: the function is 1 everywhere,
// so REPEAT wraps it round to the ramp's start.
TEST_F(GradientTest, DegenerateGradientsHaveTheValueOneUnderEverySpreadMode) {
  struct Case {
    VGColorRampSpreadMode spread;
    Pixel expected;
  } cases[] = {
      {VG_COLOR_RAMP_SPREAD_PAD, {0, 255, 0, 255}},
      {VG_COLOR_RAMP_SPREAD_REPEAT, {255, 0, 0, 255}},
      {VG_COLOR_RAMP_SPREAD_REFLECT, {0, 255, 0, 255}},
  };
  for (const Case& c : cases) {
    paint(VG_PAINT_TYPE_LINEAR_GRADIENT, {10, 10, 10, 10}, c.spread);
    fill_all();
    EXPECT_EQ(pixel(3, 3), c.expected) << "linear, spread " << c.spread;
    paint(VG_PAINT_TYPE_RADIAL_GRADIENT, {10, 10, 10, 10, 0}, c.spread);
    fill_all();
    EXPECT_EQ(pixel(3, 3), c.expected) << "radial, spread " << c.spread;
  }
  EXPECT_NO_VG_ERROR();
}

// g = ((dx fx' + dy fy') + sqrt(r^2 (dx^2 + dy^2) - (dx fy' - dy fx')^2)) / (r^2 - (fx'^2 + fy'^2))
TEST_F(GradientTest, AFocalRadialGradientFollowsItsFunction) {
  const double cx = 32, cy = 24, fx = 38, fy = 20, r = 16;
  for (VGColorRampSpreadMode spread : {VG_COLOR_RAMP_SPREAD_PAD, VG_COLOR_RAMP_SPREAD_REFLECT}) {
    paint(VG_PAINT_TYPE_RADIAL_GRADIENT, {32, 24, 38, 20, 16}, spread);
    fill_all();
    for (int y = 2; y < kHeight; y += 7)
      for (int x = 1; x < kWidth; x += 6) {
        const double dx = x + 0.5 - fx, dy = y + 0.5 - fy, fpx = fx - cx, fpy = fy - cy;
        const double g = ((dx * fpx + dy * fpy) + std::sqrt(r * r * (dx * dx + dy * dy) - std::pow(dx * fpy - dy * fpx, 2))) /
                         (r * r - (fpx * fpx + fpy * fpy));
        EXPECT_NEAR(pixel(x, y)[0], red_for(g, spread), 2) << x << "," << y << " spread " << spread;
      }
  }
  EXPECT_NO_VG_ERROR();
}

// A ramp 3/1024 units long from x = 10 + 1/4096 (both exact in float, no
// pixel centre on a repeat's seam), repeated: the colours of each pixel
// centre, though the ramp repeats thousands of times across the surface.
TEST_F(GradientTest, ATinyGradientKeepsItsColours) {
  const float start = 10 + 1.0f / 4096, length = 3.0f / 1024;
  for (VGColorRampSpreadMode spread : {VG_COLOR_RAMP_SPREAD_PAD, VG_COLOR_RAMP_SPREAD_REPEAT}) {
    paint(VG_PAINT_TYPE_LINEAR_GRADIENT, {start, 0, start + length, 0}, spread);
    fill_all();
    for (int x = 0; x < kWidth; ++x) {
      const double g = (x + 0.5 - start) / length;
      EXPECT_NEAR(pixel(x, 7)[0], red_for(g, spread), 2) << "x " << x << " spread " << spread;
    }
  }
  EXPECT_NO_VG_ERROR();
}

// The gradient a million units off, brought onto the surface by the paint
// matrix: the same colours as one defined on the surface.
TEST_F(GradientTest, AFarAwayGradientKeepsItsColours) {
  vgSeti(VG_MATRIX_MODE, VG_MATRIX_FILL_PAINT_TO_USER);
  vgTranslate(-1e6f, -1e6f);
  paint(VG_PAINT_TYPE_LINEAR_GRADIENT, {1e6f, 1e6f, 1e6f + 64, 1e6f}, VG_COLOR_RAMP_SPREAD_PAD);
  fill_all();
  for (int x = 0; x < kWidth; x += 3) EXPECT_NEAR(pixel(x, 9)[0], red_for((x + 0.5) / 64, VG_COLOR_RAMP_SPREAD_PAD), 2) << x;
  paint(VG_PAINT_TYPE_RADIAL_GRADIENT, {1e6f + 32, 1e6f + 24, 1e6f + 32, 1e6f + 24, 20}, VG_COLOR_RAMP_SPREAD_PAD);
  fill_all();
  for (int x = 0; x < kWidth; x += 3)
    EXPECT_NEAR(pixel(x, 24)[0], red_for(std::hypot(x + 0.5 - 32, 0.5) / 20, VG_COLOR_RAMP_SPREAD_PAD), 2) << x;
  EXPECT_NO_VG_ERROR();
}

}  // namespace
}  // namespace vg_test
