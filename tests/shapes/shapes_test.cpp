// Shapes: what each one covers and in which draw mode, the point lists on the
// stack and on the heap, the whole-screen background, the calls each shape
// makes, and that no path outlives its call.
#include <VG/openvg.h>
#include <VG/vgu.h>
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "screen.h"
#include "shapes.h"
#include "vc_test/vg.h"

namespace shapes_test {
namespace {

using ShapeTest = DrawingTest;

// A pixel and the colour it must have.
struct Probe {
  int x, y;
  Rgba color;
};

// Uses EXPECT rather than ASSERT, so one run reports every probe that misses. The tolerance is the
// largest distance still accepted, and the default of 0 demands the exact colour.
void expect_probes(const Screen& screen, const std::vector<Probe>& probes, int tolerance = 0) {
  for (const Probe& p : probes) {
    const Rgba got = screen.at(p.x, p.y);
    EXPECT_LE(distance(got, p.color), tolerance)
        << "pixel (" << p.x << ", " << p.y << ") is " << ::testing::PrintToString(got) << ", expected "
        << ::testing::PrintToString(p.color);
  }
}

// Neither red nor blue stands out: only black, white and their mixtures.
::testing::AssertionResult grey_only(const Screen& screen) {
  // Scans row by row and stops at the first pixel whose channels differ, so the message names that
  // one. Equality is exact, because black laid over white at partial coverage moves all three
  // channels alike.
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x) {
      const Rgba c = screen.at(x, y);
      if (c.r != c.g || c.g != c.b)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << ::testing::PrintToString(c);
    }
  return ::testing::AssertionSuccess();
}

// ---- ellipses, circles, rectangles --------------------------------------------

TEST_F(ShapeTest, CircleIsAnEllipseWhoseWidthAndHeightAreTheDiameter) {
  // The cases take a whole centre, a fractional centre and a circle only three pixels wide, where
  // rounding weighs most.
  struct Case {
    VGfloat x, y, d;
  };
  for (const Case c : {Case{100, 100, 50}, Case{300.5f, 200.25f, 33}, Case{600, 400, 3}}) {
    SCOPED_TRACE("Circle(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ", " + std::to_string(c.d) + ")");
    Start(kWidth, kHeight);
    Circle(c.x, c.y, c.d);
    const Screen circle = read_screen();
    // The ellipse needs a page of its own, otherwise it would be compared on top of the circle
    // already drawn.
    Start(kWidth, kHeight);
    Ellipse(c.x, c.y, c.d, c.d);
    EXPECT_TRUE(same_screen(circle, read_screen()));
    const double radius = c.d / 2;
    // Curves are flattened to within a small fraction of a pixel, a little inside.
    const double area = std::numbers::pi * radius * radius;
    // The allowance has a relative and a fixed part. For a diameter of 50 the area is about 1963.5
    // and may be off by about 10.1; for a diameter of 3 it is about 7.07 and may be off by about
    // 0.29, nearly all of it from the fixed part.
    EXPECT_NEAR(black_area(circle), area, 0.005 * area + 0.25);
  }
}

TEST_F(ShapeTest, CircleOfFiftyIsADiscOfRadiusTwentyFive) {
  Circle(100, 100, 50);
  // A pixel covers the unit square up and to the right of its coordinates, so the probes are not
  // mirror images in their numbers: (123, 100) ends at x = 124 and (76, 99) starts at x = 76, both
  // 24 from the centre. Pixel (118, 118) lies within the bounding square, but its nearest corner
  // is about 25.5 away, so a square would fail there.
  expect_probes(read_screen(), {{100, 100, kBlack},
                                {123, 100, kBlack},
                                {76, 99, kBlack},
                                {100, 123, kBlack},
                                {126, 100, kWhite},
                                {73, 100, kWhite},
                                {100, 126, kWhite},
                                {118, 118, kWhite}});
}

TEST_F(ShapeTest, EllipseTakesFullWidthThenFullHeight) {
  Ellipse(300, 200, 100, 50);
  const Screen screen = read_screen();
  // The half-axes are 50 and 25, so the shape spans x from 250 to 350 and y from 175 to 225. Had
  // the arguments been taken as radii, the two white probes at 351 and 226 would be black.
  expect_probes(screen, {{345, 200, kBlack}, {300, 222, kBlack}, {351, 200, kWhite}, {300, 226, kWhite}});
  EXPECT_NEAR(black_area(screen), std::numbers::pi * 50 * 25, 0.005 * std::numbers::pi * 50 * 25);
}

TEST_F(ShapeTest, RectCoversExactlyItsPixels) {
  struct Case {
    VGfloat x, y, w, h;
    Box box;
  };
  // A box holds left, bottom, right and top, with the last two exclusive. The third case runs past
  // the right and top edges and is cut at 720 and 576. The fourth starts outside the lower-left
  // corner: -5 + 6 = 1 and -5 + 7 = 2 leave a box one pixel wide and two high.
  for (const Case c : {Case{0, 0, 720, 54, {0, 0, 720, 54}}, Case{10, 20, 5, 5, {10, 20, 15, 25}},
                       Case{700, 570, 100, 100, {700, 570, 720, 576}}, Case{-5, -5, 6, 7, {0, 0, 1, 2}}}) {
    SCOPED_TRACE("Rect(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ", " + std::to_string(c.w) + ", " +
                 std::to_string(c.h) + ")");
    Start(kWidth, kHeight);
    Rect(c.x, c.y, c.w, c.h);
    EXPECT_TRUE(only_box_is(read_screen(), c.box, kBlack));
  }
}

TEST_F(ShapeTest, RoundrectCornersAreQuartersOfTheGivenEllipse) {
  // 200x100 with corners cut by quarters of a 40x40 ellipse: the area loses (4 - pi) r^2.
  Roundrect(100, 100, 200, 100, 40, 40);
  Screen screen = read_screen();
  // With r = 20 the corners take away about 0.858 * 400 = 343 pixels, leaving about 19657. The
  // corner probes are white because the curve misses them, while the probes halfway along the
  // sides are black right up to the edge.
  EXPECT_NEAR(black_area(screen), 200 * 100 - (4 - std::numbers::pi) * 20 * 20, 3);
  expect_probes(screen, {{100, 100, kWhite}, {299, 100, kWhite}, {100, 199, kWhite}, {299, 199, kWhite},
                         {150, 100, kBlack}, {100, 150, kBlack}, {299, 150, kBlack}, {150, 199, kBlack}});

  // Corner width 80 and height 20: the straight part of a side is shorter across than up.
  Start(kWidth, kHeight);
  Roundrect(100, 300, 200, 100, 80, 20);
  screen = read_screen();
  // The product of the half-axes is 40 * 10 = 400, the same as 20 * 20 above, so the area alone
  // cannot tell whether width and height were swapped. The probes below settle that.
  EXPECT_NEAR(black_area(screen), 200 * 100 - (4 - std::numbers::pi) * 40 * 10, 3);
  // The straight part of the left side begins at y = 310 and that of the bottom side at x = 140,
  // so (100, 315) and (145, 300) are black while the probes nearer the corner are white. With the
  // axes swapped, the left side would still be curving at y = 315 and that probe would be white.
  expect_probes(screen, {{100, 305, kWhite}, {100, 315, kBlack}, {105, 300, kWhite}, {145, 300, kBlack}});
}

// ---- point lists --------------------------------------------------------------

// The three corners of a right triangle: (10, 10), (110, 10), (10, 110).
std::array<VGfloat, 3> triangle_x = {10, 110, 10};
std::array<VGfloat, 3> triangle_y = {10, 10, 110};

TEST_F(ShapeTest, PolygonFillsTheClosedShapeWithoutAnOutline) {
  Stroke(255, 0, 0, 1);
  StrokeWidth(4);
  Polygon(triangle_x.data(), triangle_y.data(), 3);
  const Screen screen = read_screen();
  // The slanted side is the line x + y = 120, so (30, 30) lies inside and (70, 70) outside. A
  // stroke of width 4 would reach two pixels beyond each side and colour (9, 60) and (60, 9) red.
  expect_probes(screen, {{30, 30, kBlack}, {10, 60, kBlack}, {60, 10, kBlack}, {9, 60, kWhite}, {60, 9, kWhite},
                         {70, 70, kWhite}});
  EXPECT_TRUE(grey_only(screen)) << "no side is stroked";
}

TEST_F(ShapeTest, PolylineStrokesTwoSidesOfThreePointsAndFillsNothing) {
  Fill(0, 0, 255, 1);
  Stroke(255, 0, 0, 1);
  StrokeWidth(4);
  Polyline(triangle_x.data(), triangle_y.data(), 3);
  const Screen screen = read_screen();
  // The first side lies on y = 10, and a width of 4 covers rows 8 to 11, with 7 and 12 left
  // untouched. A closing side on x = 10 would fill columns 8 to 11 in the same way, so four white
  // pixels there prove the path stays open.
  expect_probes(screen, {{60, 8, kRed}, {60, 11, kRed}, {60, 7, kWhite}, {60, 12, kWhite},  // first side
                         {30, 30, kWhite},                                                  // no fill
                         {8, 60, kWhite}, {9, 60, kWhite}, {10, 60, kWhite}, {11, 60, kWhite}});  // no third side
  // The second side runs diagonally through (60, 60), so it is checked with loose bounds on red
  // and green rather than with an exact colour.
  EXPECT_GT(screen.at(60, 60).r, 200) << "the second side";
  EXPECT_LT(screen.at(60, 60).g, 100) << "the second side";
}

TEST_F(ShapeTest, PolyDrawsAnUnclosedPathInTheModeGiven) {
  Fill(0, 0, 255, 1);
  Stroke(255, 0, 0, 1);
  StrokeWidth(4);
  poly(triangle_x.data(), triangle_y.data(), 3, VG_FILL_PATH | VG_STROKE_PATH);
  // Pixel (60, 9) lies below the filled area and gets its red from the stroke alone. Pixels (11,
  // 60) and (9, 60) sit on either side of the missing third side: if the path were closed, its
  // stroke would turn both red.
  expect_probes(read_screen(), {{30, 30, kBlue}, {60, 9, kRed}, {11, 60, kBlue}, {9, 60, kWhite}});
}

TEST_F(ShapeTest, TooFewPointsDrawNothing) {
  Fill(0, 0, 255, 1);
  Stroke(255, 0, 0, 1);
  StrokeWidth(4);
  std::array<VGfloat, 2> x = {10, 200}, y = {10, 200};
  // The bright fill and stroke set above would show up anything drawn by accident. A count of 0 is
  // tried with real arrays and with null ones, since with no points neither list may be read.
  Polygon(x.data(), y.data(), 0);
  Polyline(x.data(), y.data(), 0);
  Polygon(nullptr, nullptr, 0);
  Polyline(nullptr, nullptr, 0);
  Polygon(x.data(), y.data(), 1);
  Polygon(x.data(), y.data(), 2);  // no area
  EXPECT_TRUE(pixels_are(read_screen(), [](int, int) { return kWhite; }));
}

// n points around the square (20, 20)-(220, 220), counter-clockwise from the
// lower-left corner, every corner among them.
void square_points(int n, std::vector<VGfloat>& x, std::vector<VGfloat>& y) {
  // The first corner is repeated as the fifth, so that side + 1 is a valid index for the last side
  // too.
  const std::array<std::array<VGfloat, 2>, 5> corners = {{{20, 20}, {220, 20}, {220, 220}, {20, 220}, {20, 20}}};
  x.clear();
  y.clear();
  for (int side = 0; side < 4; ++side) {
    // The remainder goes to the first sides, one extra point each, so the counts add up to n. For
    // n = 255 they are 64, 64, 64 and 63; for n = 257 they are 65, 64, 64 and 64. With n below 4
    // some side would get no point and its corner would be missing.
    const int count = n / 4 + (side < n % 4 ? 1 : 0);
    for (int j = 0; j < count; ++j) {
      // t starts at 0 and stays below 1, so each side gives its own starting corner and leaves its
      // end to the next side. No corner appears twice.
      const VGfloat t = static_cast<VGfloat>(j) / count;
      x.push_back(corners[side][0] + (corners[side + 1][0] - corners[side][0]) * t);
      y.push_back(corners[side][1] + (corners[side + 1][1] - corners[side][1]) * t);
    }
  }
}

TEST_F(ShapeTest, PolygonOfAnyLengthCoversTheSameSquare) {
  // Up to 256 points go through a buffer on the stack, more through the heap.
  for (int n : {4, 255, 256, 257, 300, 1000, 5000}) {
    SCOPED_TRACE(std::to_string(n) + " points");
    std::vector<VGfloat> x, y;
    square_points(n, x, y);
    // This must stop the test: with fewer points than n, Polygon would be told to read past the
    // end of the vectors.
    ASSERT_EQ(x.size(), static_cast<std::size_t>(n));
    Start(kWidth, kHeight);
    Polygon(x.data(), y.data(), n);
    EXPECT_TRUE(only_box_is(read_screen(), {20, 20, 220, 220}, kBlack));
  }
}

TEST_F(ShapeTest, PolylineOfAnyLengthStrokesEveryPoint) {
  // A zigzag whose last point is far from the others: losing any point shows.
  for (int n : {256, 257, 1000}) {
    SCOPED_TRACE(std::to_string(n) + " points");
    std::vector<VGfloat> x, y;
    // Fills the first n - 1 points at half-pixel steps, alternating between y = 10 and y = 12.
    // Even for n = 1000 they end at x = 509, which leaves a long last side to x = 600 that exists
    // only if the final point is kept.
    for (int i = 0; i < n - 1; ++i) {
      x.push_back(10 + 0.5f * static_cast<VGfloat>(i));
      y.push_back(i % 2 ? 12.0f : 10.0f);
    }
    x.push_back(600);
    y.push_back(11);
    Start(kWidth, kHeight);
    StrokeWidth(2);
    Polyline(x.data(), y.data(), n);
    const Screen screen = read_screen();
    // The last side ends at (600, 11) with a width of 2 and a slight slant, so its pixels are only
    // partly covered and the bound is loose. Pixel 601 must be white, which also rules out a line
    // running on to some stray point.
    EXPECT_LT(screen.at(599, 11).r, 128) << "the last side reaches the last point";
    EXPECT_EQ(screen.at(601, 11), kWhite);
  }
}

TEST(InterleaveTest, CopiesEachValueUnchangedIntoPairs) {
  const VGfloat nan = std::numeric_limits<VGfloat>::quiet_NaN();
  const VGfloat inf = std::numeric_limits<VGfloat>::infinity();
  // These values expose any arithmetic or conversion on the way: negative zero, a number so small
  // that flushing would make it zero, an infinity, and in the other list a NaN.
  std::array<VGfloat, 4> x = {-0.0f, 1e-45f, inf, 3.5f};
  std::array<VGfloat, 4> y = {nan, -inf, 123456.789f, -2};
  std::array<VGfloat, 10> points;
  // Four pairs need eight slots. The last two keep this marker value unless the copy runs too far.
  points.fill(-99);
  interleave(x.data(), y.data(), 4, points.data());
  for (int i = 0; i < 4; ++i) {
    // Compares bit patterns, because a NaN is unequal even to itself and -0.0 equals 0.0 under an
    // ordinary float comparison.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(points[2 * i]), std::bit_cast<std::uint32_t>(x[i])) << "x " << i;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(points[2 * i + 1]), std::bit_cast<std::uint32_t>(y[i])) << "y " << i;
  }
  EXPECT_EQ(points[8], -99) << "nothing past 2n";
  EXPECT_EQ(points[9], -99);
}

TEST(InterleaveTest, ZeroPointsWriteNothing) {
  std::array<VGfloat, 2> points = {-99, -99};
  // With a count of 0 the sources may be null. The second call uses real sources, so that writing
  // one pair regardless of the count would show.
  interleave(nullptr, nullptr, 0, points.data());
  std::array<VGfloat, 1> x = {1}, y = {2};
  interleave(x.data(), y.data(), 0, points.data());
  EXPECT_EQ(points, (std::array<VGfloat, 2>{-99, -99}));
}

// ---- curves and arcs ----------------------------------------------------------

TEST_F(ShapeTest, CurvesFillUpToTheirChordAndStrokeOnlyTheCurve) {
  struct Case {
    const char* name;
    std::function<void()> draw;
    std::vector<Probe> probes;
  };
  // Both arches rise from (10, 10) to their top above x = 110 and come down at (210, 10).
  const std::vector<Case> cases = {
      {"Qbezier", [] { Qbezier(10, 10, 110, 110, 210, 10); },  // top at y = 60
       {{110, 30, kBlack}, {110, 10, kBlack}, {110, 59, kRed}, {110, 60, kRed}, {110, 70, kWhite},
        {110, 9, kWhite}, {60, 9, kWhite}, {160, 9, kWhite}}},
      {"Cbezier", [] { Cbezier(10, 10, 10, 110, 210, 110, 210, 10); },  // top at y = 85
       {{110, 50, kBlack}, {110, 10, kBlack}, {110, 84, kRed}, {110, 85, kRed}, {110, 95, kWhite},
        {110, 9, kWhite}, {60, 9, kWhite}, {160, 9, kWhite}}},
  };
  // The tops follow from the midpoint of each curve: for Qbezier y = 0.25 * 10 + 0.5 * 110 + 0.25
  // * 10 = 60, and for Cbezier y = 2 * 0.125 * 10 + 2 * 0.375 * 110 = 85. The chord lies on y =
  // 10, so a stroke along it would redden row 10, which must be black, and row 9, which must be
  // white.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(kWidth, kHeight);
    Stroke(255, 0, 0, 1);
    StrokeWidth(4);
    c.draw();
    expect_probes(read_screen(), c.probes, 2);
  }
}

TEST_F(ShapeTest, OpenArcFillsTheSegmentAndStrokesOnlyTheArc) {
  // A quarter of the circle of radius 50 about (200, 200), from 0 to 90 degrees.
  Stroke(255, 0, 0, 1);
  StrokeWidth(2);
  Arc(200, 200, 100, 100, 0, 90);
  const Screen screen = read_screen();
  // The arc goes from (250, 200) to (200, 250), so its chord is the line x + y = 450. The two
  // black probes add up to 460, just beyond the chord, and (210, 210) adds up to 420, on the side
  // of the centre.
  expect_probes(screen, {{230, 230, kBlack},    // between the arc and its chord
                         {240, 220, kBlack},
                         {210, 210, kWhite},    // the rest of the pie is not filled
                         {225, 200, kWhite},    // no radius to the start point
                         {200, 225, kWhite},    // nor to the end point
                         {160, 240, kWhite}},   // the other quarters
                0);
  expect_probes(screen, {{249, 205, kRed}, {205, 249, kRed}}, 8);  // on the arc
  // The pixels the chord cuts in half are half black, and not stroked.
  for (int x = 212; x <= 238; ++x) {
    // The centre of pixel (x, 449 - x) is at (x + 0.5, 449.5 - x), which adds up to 450, so the
    // chord passes through the middle of it. The range stops short of both ends of the chord,
    // where the stroked arc comes close.
    const Rgba c = screen.at(x, 449 - x);
    // Red equal to green means no red stroke was mixed in; the 1 allows for rounding. A stroked
    // chord would make red far larger than green.
    EXPECT_LE(std::abs(c.r - c.g), 1) << "pixel (" << x << ", " << 449 - x << ") is " << ::testing::PrintToString(c);
    EXPECT_NEAR(c.g, 128, 20) << "pixel (" << x << ", " << 449 - x << ")";
  }
}

TEST_F(ShapeTest, ArcExtentIsCountedCounterClockwiseFromTheStartAngle) {
  Arc(200, 200, 100, 100, 90, 90);  // the upper-left quarter
  // Were the extent measured clockwise, the upper-right quarter would be filled and (230, 230)
  // would be black. Were the second angle an end angle, 90 to 90 would leave nothing at (170,
  // 230).
  expect_probes(read_screen(), {{170, 230, kBlack}, {230, 230, kWhite}, {170, 170, kWhite}, {230, 170, kWhite}});
}

TEST_F(ShapeTest, LineIsStrokedOnly) {
  Fill(0, 0, 255, 1);
  Stroke(255, 0, 0, 1);
  StrokeWidth(4);
  Line(10, 100, 200, 100);
  // A width of 4 about y = 100 gives rows 98 to 101. The box also fixes the ends at exactly 10 and
  // 200, so caps that extend the line would fail.
  EXPECT_TRUE(only_box_is(read_screen(), {10, 98, 200, 102}, kRed));
}

// ---- background -----------------------------------------------------------------

TEST_F(ShapeTest, BackgroundCoversTheScreenAndLeavesItsColourAsTheFill) {
  struct Case {
    unsigned r, g, b;
    Rgba expected;
  };
  // With 300 for red the expected colour is kGreen, not the yellow that clamping 300 to 255 would
  // give.
  for (const Case c : {Case{0, 0, 0, kBlack}, Case{0, 0, 255, kBlue}, Case{300, 255, 0, kGreen}}) {
    SCOPED_TRACE(::testing::PrintToString(c.expected));
    Start(kWidth, kHeight);
    // Starts from a different fill, so that the square drawn later can only get the expected
    // colour if Background replaced it.
    Fill(255, 0, 0, 1);
    Background(c.r, c.g, c.b);
    EXPECT_TRUE(pixels_are(read_screen(), [&](int, int) { return c.expected; }));

    // Whiten a corner without touching the paints, then fill a square in it.
    VGfloat white[4] = {1, 1, 1, 1};
    vgSetfv(VG_CLEAR_COLOR, 4, white);
    vgClear(0, 0, 100, 100);
    Rect(0, 0, 50, 50);
    // Three regions are expected: the small square in the colour Background left as the fill, the
    // rest of the cleared corner in white, and everything beyond 100 still showing the background.
    EXPECT_TRUE(pixels_are(read_screen(), [&](int x, int y) {
      return (x < 50 && y < 50) || x >= 100 || y >= 100 ? c.expected : kWhite;
    }));
  }
}

TEST_F(ShapeTest, BackgroundRGBBlendsWithItsAlpha) {
  struct Case {
    unsigned r, g, b;
    VGfloat a;
    Rgba expected;  // over white
    int tolerance;
  };
  // Half-transparent black over white comes to 127.5, hence the tolerance of 1. An alpha of -1 is
  // expected to paint solid red, whereas 0 leaves the page white, so a negative alpha does not act
  // like 0.
  for (const Case c : {Case{0, 0, 0, 0.5f, {128, 128, 128, 255}, 1}, Case{255, 0, 0, -1.0f, kRed, 0},
                       Case{0, 0, 255, 0.0f, kWhite, 0}, Case{0, 0, 255, 1.0f, kBlue, 0}}) {
    SCOPED_TRACE(::testing::PrintToString(c.expected));
    Start(kWidth, kHeight);
    BackgroundRGB(c.r, c.g, c.b, c.a);
    const Screen screen = read_screen();
    EXPECT_LE(distance(screen.at(0, 0), c.expected), c.tolerance) << ::testing::PrintToString(screen.at(0, 0));
    // Every pixel is compared with the corner as drawn, not with the ideal colour: the rounding
    // allowed above must at least be the same across the screen.
    const Rgba corner = screen.at(0, 0);
    EXPECT_TRUE(pixels_are(screen, [&](int, int) { return corner; })) << "the same everywhere";
  }
}

// ---- the calls ---------------------------------------------------------------------

const std::string kCreatePath = "vgCreatePath(0, 3, 1, 0, 0, 0, 4095) = ";

TEST_F(ShapeTest, NewpathMakesAFloatPathWithEveryCapability) {
  VGPath path = VG_INVALID_HANDLE;
  const std::vector<std::string> log = record([&] { path = newpath(); });
  ASSERT_NE(path, VG_INVALID_HANDLE);
  // Comparing the whole log shows that creating the path is the only call made, with no parameter
  // set afterwards.
  EXPECT_EQ(log, std::vector<std::string>{kCreatePath + std::to_string(path)});
  EXPECT_EQ(vgGetParameteri(path, VG_PATH_FORMAT), VG_PATH_FORMAT_STANDARD);
  EXPECT_EQ(vgGetParameteri(path, VG_PATH_DATATYPE), VG_PATH_DATATYPE_F);
  EXPECT_EQ(vgGetParameterf(path, VG_PATH_SCALE), 1.0f);
  EXPECT_EQ(vgGetParameterf(path, VG_PATH_BIAS), 0.0f);
  EXPECT_EQ(vgGetPathCapabilities(path), static_cast<VGbitfield>(VG_PATH_CAPABILITY_ALL));
  EXPECT_EQ(vgGetParameteri(path, VG_PATH_NUM_SEGMENTS), 0);
  // The caller owns the path that newpath returns, so the test has to destroy it.
  vgDestroyPath(path);
}

// These live at namespace scope so that the lambdas below can use them without a capture.
std::vector<VGfloat> kPointsX = {1, 2, 3}, kPointsY = {4, 5, 6};

TEST_F(ShapeTest, EachShapeCreatesAppendsDrawsAndDestroysOnePath) {
  struct Case {
    const char* name;
    std::function<void()> draw;
    std::string geometry;  // the second call; $P is the path
    // The paint mode as the log prints it: 1 is stroke, 2 is fill and 3 is both.
    int mode;
  };
  const std::vector<Case> cases = {
      {"Rect", [] { Rect(1, 2, 3.5f, 4); }, "vguRect($P, 1, 2, 3.5, 4)", 3},
      {"Roundrect", [] { Roundrect(1, 2, 3, 4, 5, 6); }, "vguRoundRect($P, 1, 2, 3, 4, 5, 6)", 3},
      {"Ellipse", [] { Ellipse(1, 2, 3, 4); }, "vguEllipse($P, 1, 2, 3, 4)", 3},
      {"Circle", [] { Circle(1, 2, 50); }, "vguEllipse($P, 1, 2, 50, 50)", 3},
      {"Arc", [] { Arc(1, 2, 3, 4, 5, 6); }, "vguArc($P, 1, 2, 3, 4, 5, 6, 61696)", 3},
      {"Line", [] { Line(1, 2, 3, 4); }, "vguLine($P, 1, 2, 3, 4)", 1},
      {"Polygon", [] { Polygon(kPointsX.data(), kPointsY.data(), 3); }, "vguPolygon($P, ptr, 3, 0)", 2},
      {"Polyline", [] { Polyline(kPointsX.data(), kPointsY.data(), 3); }, "vguPolygon($P, ptr, 3, 0)", 1},
      {"Polygon of 0", [] { Polygon(kPointsX.data(), kPointsY.data(), 0); }, "vguPolygon($P, ptr, 0, 0)", 2},
      {"Polygon of 1000", [] {
         // A thousand points take the heap route, which must produce the same calls as the short
         // lists.
         std::vector<VGfloat> x(1000, 1.0f), y(1000, 2.0f);
         Polygon(x.data(), y.data(), 1000);
       }, "vguPolygon($P, ptr, 1000, 0)", 2},
      {"poly", [] { poly(kPointsX.data(), kPointsY.data(), 3, 3); }, "vguPolygon($P, ptr, 3, 0)", 3},
      {"Cbezier", [] { Cbezier(1, 2, 3, 4, 5, 6, 7, 8); }, "vgAppendPathData($P, 2, ptr, ptr)", 3},
      {"Qbezier", [] { Qbezier(1, 2, 3, 4, 5, 6); }, "vgAppendPathData($P, 2, ptr, ptr)", 3},
  };
  // VGU appends through vgAppendPathData; everything else would be the library's own.
  const std::vector<std::string> library_calls = {"vgCreatePath", "vgDestroyPath", "vgDrawPath", "vgCreatePaint",
                                                  "vgSetPaint"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> log = record(c.draw);
    // Must stop the test if it fails, because the checks below index the first two and the last
    // two lines.
    ASSERT_GE(log.size(), 4u) << ::testing::PrintToString(log);
    // The handle differs from case to case, so it is read from the creating call and then required
    // in all the others.
    const std::string path = result_of(log[0]);
    auto with_path = [&](std::string line) {
      // Every geometry string must contain $P: without it find gives npos and replace throws.
      line.replace(line.find("$P"), 2, path);
      return line;
    };
    EXPECT_EQ(log[0], kCreatePath + path);
    EXPECT_EQ(log[1], with_path(c.geometry));
    // Counted from the end, because calls that VGU makes itself may stand between the geometry
    // call and the drawing.
    EXPECT_EQ(log[log.size() - 2], "vgDrawPath(" + path + ", " + std::to_string(c.mode) + ")");
    EXPECT_EQ(log.back(), "vgDestroyPath(" + path + ")");
    // Whatever VGU does inside its call, the library itself makes no other call.
    if (c.geometry.rfind("vgu", 0) == 0)
      EXPECT_EQ(only(std::vector<std::string>(log.begin() + 2, log.end() - 2), library_calls),
                std::vector<std::string>{});
    else
      EXPECT_EQ(log.size(), 4u);
  }
}

TEST_F(ShapeTest, BackgroundSetsTheFillThenFillsARectOfTheScreensSize) {
  const std::vector<std::string> log = record([] { BackgroundRGB(255, 0, 51, 0.5f); });
  // Keeps only the calls that matter here, in their order. The fill has to be set before the
  // rectangle is drawn, and comparing the whole list checks that as well.
  const std::vector<std::string> main_calls =
      only(log, {"vgCreatePaint", "vgSetParameterfv", "vgSetPaint", "vgCreatePath", "vguRect", "vgDrawPath"});
  ASSERT_EQ(main_calls.size(), 6u) << ::testing::PrintToString(log);
  const std::string paint = result_of(main_calls[0]), path = result_of(main_calls[3]);
  // Components are divided by 255: 255 becomes 1 and 51 becomes 0.2, which prints as 0.200000003
  // because it is a float. The alpha goes through unchanged.
  EXPECT_EQ(main_calls, (std::vector<std::string>{"vgCreatePaint() = " + paint,
                                                  "vgSetParameterfv(" + paint + ", 6657, 4, {1, 0, 0.200000003, 0.5})",
                                                  "vgSetPaint(" + paint + ", 2)", kCreatePath + path,
                                                  "vguRect(" + path + ", 0, 0, 720, 576)",
                                                  "vgDrawPath(" + path + ", 3)"}));
}

TEST_F(ShapeTest, NoPathOutlivesItsCall) {
  // Compared with a starting count rather than with zero, so paths that already exist do not
  // matter.
  const int before = vc_test::live_paths();
  std::array<VGfloat, 300> x{}, y{};
  for (std::size_t i = 0; i < x.size(); ++i) {
    x[i] = static_cast<VGfloat>(i % 7);
    y[i] = static_cast<VGfloat>(i % 5);
  }
  StrokeWidth(1);
  int calls = 0;
  // Each round adds 11, so the loop ends after 9091 rounds with 100001 shapes. Round 16 draws at
  // offset 16 on the surface, round 17 at -1017 off it.
  for (int i = 0; calls < 100000; ++i) {
    // Most rounds draw off the surface, where drawing is cheap; every path is made all the same.
    const VGfloat o = static_cast<VGfloat>(i % 16 == 0 ? i % 50 : -1000 - i % 50);
    Rect(o, o, 3, 3);
    Roundrect(o, o, 4, 4, 1, 1);
    Ellipse(o, o, 3, 2);
    Circle(o, o, 3);
    Arc(o, o, 4, 4, 0, 90);
    Line(o, o, o + 2, o + 1);
    Polygon(x.data(), y.data(), 3);
    Polyline(x.data(), y.data(), 4);
    // In the other rounds this is a polygon of no points, which still creates a path and has to
    // destroy it.
    Polygon(x.data(), y.data(), i % 64 == 0 ? 300 : 0);  // now and then on the heap
    Cbezier(o, o, o + 1, o + 2, o + 3, o + 2, o + 4, o);
    Qbezier(o, o, o + 1, o + 2, o + 2, o);
    Fill(i % 256, 0, 0, 1);
    // Counts the eleven shapes of the round; Fill is not among them.
    calls += 11;
  }
  EXPECT_EQ(vc_test::live_paths(), before);
}

}  // namespace
}  // namespace shapes_test
