// Stroking: width, caps, joins and the miter limit, open and closed
// subpaths, dashes, stroking in user space.
#include <cmath>
#include <numbers>

#include "vg_drawing.h"

namespace vg_test {
namespace {

class StrokeTest : public VgTest {
 protected:
  void SetUp() override {
    VgTest::SetUp();
    fill_surface({255, 255, 255, 255});
    set_colour(0, 0, 0, 1, VG_STROKE_PATH);
  }
  void stroke(VGPath p) { draw(p, VG_STROKE_PATH); }
  VGPath horizontal_line(float x0, float x1, float y) { return path({VG_MOVE_TO_ABS, VG_LINE_TO_ABS}, {x0, y, x1, y}); }
};

TEST_F(StrokeTest, ALineIsARectangleOfTheLineWidth) {
  vgSetf(VG_STROKE_LINE_WIDTH, 4);
  stroke(horizontal_line(10, 30, 20));  // covers x 10..30, y 18..22
  EXPECT_NEAR(black_area(), 80, 0.01);
  EXPECT_EQ(pixel(10, 18), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(pixel(29, 21), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(pixel(9, 20), (Pixel{255, 255, 255, 255}));
  EXPECT_EQ(pixel(20, 22), (Pixel{255, 255, 255, 255}));
}

TEST_F(StrokeTest, ZeroOrNegativeWidthStrokesNothing) {
  for (float width : {0.0f, -2.0f}) {
    vgSetf(VG_STROKE_LINE_WIDTH, width);
    stroke(horizontal_line(10, 30, 20));
    EXPECT_EQ(black_area(), 0) << "width " << width;
  }
}

struct CapCase {
  VGCapStyle cap;
  double area;  // a 20-long line of width 4
};

TEST_F(StrokeTest, Caps) {
  const CapCase cases[] = {
      {VG_CAP_BUTT, 80},
      {VG_CAP_SQUARE, 80 + 2 * 2 * 4},
      {VG_CAP_ROUND, 80 + std::numbers::pi * 4},
  };
  for (const CapCase& c : cases) {
    fill_surface({255, 255, 255, 255});
    vgSetf(VG_STROKE_LINE_WIDTH, 4);
    vgSeti(VG_STROKE_CAP_STYLE, c.cap);
    stroke(horizontal_line(10, 30, 20));
    EXPECT_NEAR(black_area(), c.area, 0.35) << "cap 0x" << std::hex << c.cap;
  }
}

struct JoinCase {
  VGJoinStyle join;
  float miter_limit;
  double corner;  // area beyond two butt-ended arms at a right angle
};

TEST_F(StrokeTest, JoinsAndTheMiterLimit) {
  // An L of two arms of length 20, width 4: each arm 80, less the 2 x 2
  // square they share, plus what the join adds at the outer corner.
  const JoinCase cases[] = {
      {VG_JOIN_MITER, 4, 4},                       // the full 2 x 2 corner
      {VG_JOIN_BEVEL, 4, 2},                       // half of it
      {VG_JOIN_ROUND, 4, std::numbers::pi},        // a quarter disc of radius 2
      {VG_JOIN_MITER, 1.2f, 2},                    // past the limit (sqrt 2): a bevel
  };
  for (const JoinCase& c : cases) {
    fill_surface({255, 255, 255, 255});
    vgSetf(VG_STROKE_LINE_WIDTH, 4);
    vgSeti(VG_STROKE_JOIN_STYLE, c.join);
    vgSetf(VG_STROKE_MITER_LIMIT, c.miter_limit);
    stroke(path({VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS}, {10, 10, 30, 10, 30, 30}));
    EXPECT_NEAR(black_area(), 80 + 80 - 4 + c.corner, 0.3)
        << "join 0x" << std::hex << c.join << " limit " << c.miter_limit;
  }
}

TEST_F(StrokeTest, ClosedSubpathsJoinAtTheStartOpenOnesAreCapped) {
  vgSetf(VG_STROKE_LINE_WIDTH, 2);
  vgSeti(VG_STROKE_CAP_STYLE, VG_CAP_BUTT);
  vgSeti(VG_STROKE_JOIN_STYLE, VG_JOIN_MITER);
  // Closed 20 x 20 square: an outline of outer 22 x 22 less inner 18 x 18.
  stroke(rectangle(10, 10, 20, 20));
  EXPECT_NEAR(black_area(), 22 * 22 - 18 * 18, 0.05);
  // The same points, open: the first and last sides meet without a join at
  // (10, 10), so the corner square there is missing.
  fill_surface({255, 255, 255, 255});
  stroke(path({VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS},
              {10, 10, 30, 10, 30, 30, 10, 30, 10, 10}));
  EXPECT_NEAR(black_area(), 22 * 22 - 18 * 18 - 1, 0.05);
  EXPECT_EQ(pixel(9, 9), (Pixel{255, 255, 255, 255}));
}

TEST_F(StrokeTest, StrokesAreMadeInUserSpaceThenTransformed) {
  vgSetf(VG_STROKE_LINE_WIDTH, 1);
  vgScale(1, 4);  // the width across a horizontal line becomes 4 pixels
  stroke(horizontal_line(10, 30, 5));
  EXPECT_NEAR(black_area(), 80, 0.05);
  EXPECT_EQ(pixel(15, 18), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(pixel(15, 21), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(pixel(15, 22), (Pixel{255, 255, 255, 255}));
}

TEST_F(StrokeTest, FillThenStrokeWithTheirOwnPaints) {
  set_colour(1, 0, 0, 1, VG_FILL_PATH);
  vgSetf(VG_STROKE_LINE_WIDTH, 2);
  draw(rectangle(10, 10, 20, 20), VG_FILL_PATH | VG_STROKE_PATH);
  EXPECT_EQ(pixel(20, 20), (Pixel{255, 0, 0, 255}));  // fill
  EXPECT_EQ(pixel(10, 20), (Pixel{0, 0, 0, 255}));    // stroke over the fill's edge
  EXPECT_EQ(pixel(9, 20), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(pixel(8, 20), (Pixel{255, 255, 255, 255}));
}

TEST_F(StrokeTest, DashPattern) {
  vgSetf(VG_STROKE_LINE_WIDTH, 2);
  const VGfloat dashes[2] = {4, 2};
  vgSetfv(VG_STROKE_DASH_PATTERN, 2, dashes);
  stroke(horizontal_line(0, 24, 10));  // four dashes of 4 and four gaps of 2
  EXPECT_NEAR(black_area(), 4 * 4 * 2, 0.05);
  EXPECT_EQ(pixel(1, 10)[0], 0);
  EXPECT_EQ(pixel(5, 10)[0], 255);
  EXPECT_EQ(pixel(7, 10)[0], 0);
  // An empty pattern strokes solid again.
  vgSetfv(VG_STROKE_DASH_PATTERN, 0, nullptr);
  fill_surface({255, 255, 255, 255});
  stroke(horizontal_line(0, 24, 10));
  EXPECT_NEAR(black_area(), 48, 0.05);
}

TEST_F(StrokeTest, StrokeReachCountsForCulling) {
  // The path lies just off the surface; its wide stroke reaches onto it.
  vgSetf(VG_STROKE_LINE_WIDTH, 10);
  stroke(horizontal_line(10, 30, -3));
  EXPECT_NEAR(black_area(), 20 * 2, 0.05);
}

}  // namespace
}  // namespace vg_test
