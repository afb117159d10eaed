// Rendering without anti-aliasing (OpenVG 1.1 §6): a pixel is in exactly
// when its centre is, with one tie-break rule for centres on an edge.
#include <cmath>

#include "vg_drawing.h"

namespace vg_test {
namespace {

class NonAntialiasedTest : public VgTest {
 protected:
  void SetUp() override {
    VgTest::SetUp();
    white_with_black_fill();
    vgSeti(VG_RENDERING_QUALITY, VG_RENDERING_QUALITY_NONANTIALIASED);
  }
  int black() const { return count([](Pixel p) { return p == Pixel{0, 0, 0, 255}; }); }
  int white() const { return count([](Pixel p) { return p == Pixel{255, 255, 255, 255}; }); }
};

TEST_F(NonAntialiasedTest, ASquareWithEdgesOnPixelCentresLightsSixteenPixels) {
  draw(rectangle(10.5f, 20.5f, 4, 4));
  EXPECT_EQ(black(), 16);
  EXPECT_EQ(black() + white(), kWidth * kHeight);  // nothing in between
  // The pixels whose centres lie on the left and bottom edges are in.
  EXPECT_EQ(pixel(10, 20), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(pixel(13, 23), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(pixel(14, 23), (Pixel{255, 255, 255, 255}));
  EXPECT_NO_VG_ERROR();
}

TEST_F(NonAntialiasedTest, AShapeCoversThePixelsWhoseCentresItContains) {
  // A disc of radius 10 at (32.3, 24.1), drawn as four arcs.
  const float cx = 32.3f, cy = 24.1f, r = 10;
  draw(path({VG_MOVE_TO_ABS, VG_SCCWARC_TO_ABS, VG_SCCWARC_TO_ABS, VG_CLOSE_PATH},
            {cx + r, cy, r, r, 0, cx - r, cy, r, r, 0, cx + r, cy}));
  int mismatched = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (std::fabs(d - r) < 0.05) continue;  // within the curve's flattening
      mismatched += (pixel(x, y)[0] == 0) != (d < r);
    }
  EXPECT_EQ(mismatched, 0);
  EXPECT_EQ(black() + white(), kWidth * kHeight);
  EXPECT_NO_VG_ERROR();
}

TEST_F(NonAntialiasedTest, ShapesSharingAnEdgeCoverEachCentreExactlyOnce) {
  // Two triangles splitting a square along its diagonal, through pixel
  // centres, drawn in half-transparent black: once gives one shade, twice
  // a darker one, never gives white.
  set_colour(0, 0, 0, 0.5f);
  const float x0 = 4.5f, y0 = 4.5f, x1 = 36.5f, y1 = 36.5f;
  draw(path({VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_CLOSE_PATH}, {x0, y0, x1, y0, x1, y1}));
  draw(path({VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_CLOSE_PATH}, {x0, y0, x1, y1, x0, y1}));
  const Pixel once = pixel(20, 10);
  EXPECT_NE(once, (Pixel{255, 255, 255, 255}));
  for (int y = 4; y < 36; ++y)
    for (int x = 4; x < 36; ++x) ASSERT_EQ(pixel(x, y), once) << x << ", " << y;
  EXPECT_NO_VG_ERROR();
}

TEST_F(NonAntialiasedTest, StrokesAndImagesAreSampledAtCentresToo) {
  vgSetf(VG_STROKE_LINE_WIDTH, 3);  // a horizontal line from y 8.5 to 11.5
  vgSetPaint(vgGetPaint(VG_FILL_PATH), VG_STROKE_PATH);
  draw(path({VG_MOVE_TO_ABS, VG_LINE_TO_ABS}, {2, 10, 12, 10}), VG_STROKE_PATH);
  EXPECT_EQ(black(), 10 * 3);
  fill_surface({255, 255, 255, 255});
  draw_uniform_image(4, 0, 0, 0, 1, 20.5f, 20.5f);
  EXPECT_EQ(black(), 16);
  EXPECT_EQ(black() + white(), kWidth * kHeight);
  EXPECT_NO_VG_ERROR();
}

}  // namespace
}  // namespace vg_test
