// Colour conversion, the solid fill and stroke paints, the stroke settings and
// the two gradients: the values handed to OpenVG and what they paint.
#include <VG/openvg.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "screen.h"
#include "shapes.h"
#include "vc_test/vg.h"

namespace shapes_test {
namespace {

using Color = std::array<VGfloat, 4>;

// ---- RGBA and RGB --------------------------------------------------------------

TEST(ColourConversionTest, RGBAMapsComponentsAndAlphaByTheRules) {
  struct Case {
    unsigned r, g, b;
    VGfloat a;
    Color expected;
  };
  const std::vector<Case> cases = {
      {255, 128, 0, 0.5f, {1.0f, 0.50196081f, 0.0f, 0.5f}},
      {255, 255, 255, 1.0f, {1, 1, 1, 1}},
      {0, 0, 0, 0.0f, {0, 0, 0, 0}},
      {1, 254, 51, 0.25f, {1.0f / 255.0f, 254.0f / 255.0f, 51.0f / 255.0f, 0.25f}},  // single precision
      // Out of range components become 0, not 1, including -1 from a signed integer.
      {256, 300, static_cast<unsigned>(-1), 1.0f, {0, 0, 0, 1}},
      {0xFFFFFFFFu, 255, 1000000, 1.0f, {0, 1, 0, 1}},
      // Alpha outside 0..1 becomes opaque, whichever side it is on.
      {0, 0, 0, -0.25f, {0, 0, 0, 1}},
      {0, 0, 0, 1.5f, {0, 0, 0, 1}},
      {0, 0, 0, -1e-7f, {0, 0, 0, 1}},
      {0, 0, 0, 1.0000001f, {0, 0, 0, 1}},
      {0, 0, 0, 1.0f, {0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<double>{double(c.r), double(c.g), double(c.b), c.a}));
    // The -7 values lie outside anything RGBA should produce, so a component it failed to write
    // would show up. The comparison below is exact, which is why 128 is expected as 0.50196081,
    // the single-precision 128/255.
    Color color = {-7, -7, -7, -7};
    RGBA(c.r, c.g, c.b, c.a, color.data());
    EXPECT_EQ(color, c.expected);
  }
}

TEST(ColourConversionTest, RGBAlwaysWritesOpaqueAlpha) {
  // Alpha starts at 0.25, a valid value other than 1, so the test fails if RGB leaves the fourth
  // element alone. The 300 is out of range and comes back as 0, the same rule as in RGBA.
  Color color = {-7, -7, -7, 0.25f};
  RGB(255, 128, 300, color.data());
  EXPECT_EQ(color, (Color{1.0f, 0.50196081f, 0.0f, 1.0f}));
}

// ---- solid paints and the stroke ----------------------------------------------

using PaintTest = DrawingTest;

TEST_F(PaintTest, FillMakesTheConvertedColourTheFillPaint) {
  struct Case {
    unsigned r, g, b;
    VGfloat a;
    Rgba expected;  // over the white canvas
  };
  const std::vector<Case> cases = {
      {255, 128, 0, 1.0f, {255, 128, 0, 255}},
      {300, 0, 0, 1.0f, kBlack},
      {static_cast<unsigned>(-1), 0, 255, 1.0f, kBlue},
      {0, 0, 255, -0.25f, kBlue},
      {0, 0, 255, 1.5f, kBlue},
      {0, 0, 255, 0.0f, kWhite},  // fully transparent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<double>{double(c.r), double(c.g), double(c.b), c.a}));
    // A new frame per case brings back the white canvas. Without it the square of the case before
    // would show through the fully transparent fill, and the check for white would fail.
    Start(kWidth, kHeight);
    // Opaque green matches none of the expected colours, so a Fill that did nothing could not
    // pass.
    Fill(0, 255, 0, 1);  // replaced by the Fill under test
    Fill(c.r, c.g, c.b, c.a);
    // Rect takes a corner and a size, while Box takes two corners with the upper ones excluded: 20
    // pixels from 10 cover 10 to 29, hence {10, 10, 30, 30}.
    Rect(10, 10, 20, 20);
    EXPECT_TRUE(only_box_is(read_screen(), {10, 10, 30, 30}, c.expected));
  }
}

// A 20x20 square at (10, 10) with a 2-pixel outline on its edges: the outline
// covers the pixels one either side of each edge, over the fill.
Rgba outlined_square(int x, int y, Rgba fill, Rgba stroke, Rgba ground) {
  // The stroke is centred on the edge, one pixel to either side. The edge at 10 colours pixels 9
  // and 10, and the edge at 30 colours pixels 29 and 30, which leaves 11 to 28 to the fill.
  const Box outer{9, 9, 31, 31}, inner{11, 11, 29, 29};
  // The inner box lies within the outer one, so it has to be asked first; the other way round the
  // whole square would count as outline.
  if (inner.contains(x, y)) return fill;
  if (outer.contains(x, y)) return stroke;
  return ground;
}

TEST_F(PaintTest, FillLeavesTheStrokeAndStrokeLeavesTheFill) {
  // A black ground keeps the white fill apart from the canvas, which would otherwise be white as
  // well.
  Background(0, 0, 0);
  Stroke(255, 0, 0, 1);
  StrokeWidth(2);
  Fill(255, 255, 255, 1);
  Rect(10, 10, 20, 20);
  EXPECT_TRUE(pixels_are(read_screen(), [](int x, int y) { return outlined_square(x, y, kWhite, kRed, kBlack); }));

  // There is no new Fill before the second square, so its white inside shows that Stroke left the
  // fill paint alone. The square covers the first one exactly, and its opaque blue outline hides
  // the red, so no new frame is needed.
  Stroke(0, 0, 255, 1);
  Rect(10, 10, 20, 20);
  EXPECT_TRUE(pixels_are(read_screen(), [](int x, int y) { return outlined_square(x, y, kWhite, kBlue, kBlack); }));
}

TEST_F(PaintTest, StrokeWidthSetsButtCapAndMiterJoinEveryTime) {
  for (VGfloat width : {0.0f, 3.0f, 12.5f}) {
    SCOPED_TRACE(width);
    // Butt caps and miter joins are OpenVG's defaults. Both are moved away from them on every
    // pass, since otherwise the checks would hold even if StrokeWidth set nothing but the width.
    vgSeti(VG_STROKE_CAP_STYLE, VG_CAP_ROUND);
    vgSeti(VG_STROKE_JOIN_STYLE, VG_JOIN_BEVEL);
    StrokeWidth(width);
    EXPECT_EQ(vgGetf(VG_STROKE_LINE_WIDTH), width);
    EXPECT_EQ(vgGeti(VG_STROKE_CAP_STYLE), VG_CAP_BUTT);
    EXPECT_EQ(vgGeti(VG_STROKE_JOIN_STYLE), VG_JOIN_MITER);
  }
}

TEST_F(PaintTest, ButtCapsEndTheLineAtItsEndPoints) {
  // The square cap must be set before StrokeWidth, which is expected to undo it. Left in place it
  // would lengthen the line by half its width at both ends, to x 97 and 203 instead of 100 and
  // 200. The width of 6 gives the rows 97 to 102.
  vgSeti(VG_STROKE_CAP_STYLE, VG_CAP_SQUARE);
  StrokeWidth(6);
  Line(100, 100, 200, 100);
  EXPECT_TRUE(only_box_is(read_screen(), {100, 97, 200, 103}, kBlack));
}

// ---- gradients ------------------------------------------------------------

::testing::AssertionResult near(Rgba actual, Rgba expected, int tolerance) {
  // The tolerance applies to the worst single channel, not to the sum: (188, 131, 191) is within 3
  // of (191, 128, 191), although two channels are off by 3.
  if (distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within " << tolerance
                                       << " of " << ::testing::PrintToString(expected);
}

// Builds a ramp of two stops at offsets 0 and 1, five floats per stop: the offset, then red,
// green, blue and alpha scaled to 0..1. Callers keep the array in a variable because the gradient
// functions take a pointer to non-const floats.
std::array<VGfloat, 10> two_stops(Rgba from, Rgba to) {
  return {0, from.r / 255.0f, from.g / 255.0f, from.b / 255.0f, from.a / 255.0f,
          1, to.r / 255.0f,   to.g / 255.0f,   to.b / 255.0f,   to.a / 255.0f};
}

struct GradientKind {
  const char* name;
  std::function<void(VGfloat* stops, int n)> fill;  // a gradient over the whole square at (10, 10)
};

// Both gradients cover the square in a single pass of the ramp. The linear one runs from x 10 to x
// 30; the circle around (20, 20) has radius 15, and the corners of the square are about 14.1 away.
// A smaller radius would make the ramp start again in the corners.
const std::vector<GradientKind>& gradient_kinds() {
  static const std::vector<GradientKind> kinds = {
      {"linear", [](VGfloat* stops, int n) { FillLinearGradient(10, 0, 30, 0, stops, n); }},
      {"radial", [](VGfloat* stops, int n) { FillRadialGradient(20, 20, 20, 20, 15, stops, n); }},
  };
  return kinds;
}

TEST_F(PaintTest, GradientsReplaceTheSolidFillAndLeaveTheStroke) {
  for (const GradientKind& kind : gradient_kinds()) {
    SCOPED_TRACE(kind.name);
    Start(kWidth, kHeight);
    Background(0, 0, 0);
    Stroke(0, 255, 0, 1);
    StrokeWidth(2);
    // The blue would show inside the square if the gradient did not take the place of the solid
    // fill.
    Fill(0, 0, 255, 1);
    // With the same colour at both stops the whole ramp is red, so one expected colour serves both
    // kinds whatever their geometry. The check allows a difference of 1 for rounding in the ramp.
    auto red = two_stops(kRed, kRed);
    kind.fill(red.data(), 2);
    Rect(10, 10, 20, 20);
    EXPECT_TRUE(pixels_are(
        read_screen(), [](int x, int y) { return outlined_square(x, y, kRed, kGreen, kBlack); }, 1));
  }
}

TEST_F(PaintTest, FillReplacesAGradient) {
  for (const GradientKind& kind : gradient_kinds()) {
    SCOPED_TRACE(kind.name);
    Start(kWidth, kHeight);
    auto red = two_stops(kRed, kRed);
    kind.fill(red.data(), 2);
    Fill(0, 0, 255, 1);
    Rect(10, 10, 20, 20);
    EXPECT_TRUE(only_box_is(read_screen(), {10, 10, 30, 30}, kBlue));
  }
}

// Pixels of row 5 of a 10-pixel-high strip filled by a horizontal gradient.
std::vector<Rgba> strip(VGfloat x1, VGfloat x2, Rgba from, Rgba to, int strip_width) {
  Start(kWidth, kHeight);
  auto stops = two_stops(from, to);
  FillLinearGradient(x1, 0, x2, 0, stops.data(), 2);
  Rect(0, 0, static_cast<VGfloat>(strip_width), 10);
  const Screen screen = read_screen();
  std::vector<Rgba> row;
  // Screen::at does not check its arguments, so strip_width must not exceed kWidth; a larger x
  // would read pixels of the next row.
  for (int x = 0; x < strip_width; ++x) row.push_back(screen.at(x, 5));
  return row;
}

TEST_F(PaintTest, LinearGradientRampsFromTheFirstPointToTheSecond) {
  struct Case {
    VGfloat x1, x2;
    Rgba left, right;  // the colours at x = 0 and x = 199
  };
  // The stops stay red to blue in both cases and just the end points are swapped, so the colours
  // must follow the order of the points and not the x axis.
  for (const Case c : {Case{0, 200, kRed, kBlue}, Case{200, 0, kBlue, kRed}}) {
    SCOPED_TRACE("from x " + std::to_string(c.x1) + " to x " + std::to_string(c.x2));
    const std::vector<Rgba> row = strip(c.x1, c.x2, kRed, kBlue, 200);
    EXPECT_TRUE(near(row[0], c.left, 3));
    EXPECT_TRUE(near(row[199], c.right, 3));
    // The pixel is sampled at its centre, x 100.5, or 0.5025 of the way from the left. Red is then
    // about 127 in the first case and 128 in the second, both within the tolerance.
    EXPECT_TRUE(near(row[100], {128, 0, 128, 255}, 3));
    for (int x = 1; x < 200; ++x) {
      // The red share moves one way only, towards the colour of the second point.
      if (c.x1 < c.x2) EXPECT_LE(row[x].r, row[x - 1].r) << "x " << x;
      else EXPECT_GE(row[x].r, row[x - 1].r) << "x " << x;
    }
  }
}

TEST_F(PaintTest, GradientRampRepeatsBeyondBothEnds) {
  // The ramp spans the middle third of the strip, leaving 100 pixels on either side for the
  // repeats.
  const std::vector<Rgba> row = strip(100, 200, kRed, kBlue, 300);
  // A reflected ramp would look almost the same around x 50, so 10 and 90 tell the two apart: at x
  // 10 a repeat is a tenth along and mostly red, a reflection nine tenths along and mostly blue.
  for (int x : {10, 50, 90}) {
    SCOPED_TRACE("x " + std::to_string(x));
    EXPECT_TRUE(near(row[x], row[x + 100], 2)) << "before the start";
    EXPECT_TRUE(near(row[x + 200], row[x + 100], 2)) << "after the end";
  }
  // The checks above compare pixels with each other and would also pass on a strip of one flat
  // colour; this one ties the ramp to real values. At x 110 it is about 0.11 along, and 0.11 * 255
  // is 28.
  EXPECT_TRUE(near(row[110], {255 - 28, 0, 28, 255}, 4));  // not blue (pad) and not reflected
}

TEST_F(PaintTest, RampColoursAreInterpolatedWithoutPremultiplying) {
  // Opaque red to transparent blue: halfway the colour is (0.5, 0, 0.5) at alpha 0.5,
  // which over white gives (0.75, 0.5, 0.75); a premultiplied ramp would give (1, 0.5, 0.5).
  const std::vector<Rgba> row = strip(0, 200, kRed, {0, 0, 255, 0}, 200);
  // The expected values are 0.75 * 255 = 191 and 0.5 * 255 = 128. Alpha reads back as 255 because
  // the canvas beneath is opaque.
  EXPECT_TRUE(near(row[100], {191, 128, 191, 255}, 4));
}

TEST_F(PaintTest, RadialGradientStartsAtTheFocalPoint) {
  struct Case {
    VGfloat fx, fy;
  };
  // The second focus is about 41 from the centre, well inside the radius of 100, and shows that
  // the ramp starts at the focus and not at the centre.
  for (const Case c : {Case{200, 200}, Case{240, 210}}) {
    SCOPED_TRACE("focus (" + std::to_string(c.fx) + ", " + std::to_string(c.fy) + ")");
    Start(kWidth, kHeight);
    auto stops = two_stops(kGreen, kBlack);
    FillRadialGradient(200, 200, c.fx, c.fy, 100, stops.data(), 2);
    Rect(0, 0, kWidth, kHeight);
    const Screen screen = read_screen();
    // The centre of the pixel is half a pixel off the focus in x and y, so the ramp has already
    // moved by up to about 3 levels of green.
    EXPECT_TRUE(near(screen.at(static_cast<int>(c.fx), static_cast<int>(c.fy)), kGreen, 6));
    // The top of the circle is at y 300. The sample stays just inside it, since from there on the
    // ramp repeats and would be bright green again. With the focus at the centre it is 98.5%
    // along, a green of about 4.
    EXPECT_LT(screen.at(200, 298).g, 12) << "near the circle the ramp has reached its end";
  }
}

TEST_F(PaintTest, RadialGradientRampsOutToTheRadiusAndRepeatsPastIt) {
  auto stops = two_stops(kGreen, kBlack);
  FillRadialGradient(200, 200, 200, 200, 100, stops.data(), 2);
  Rect(0, 0, kWidth, kHeight);
  const Screen screen = read_screen();
  // Pixel centres explain why the two halfway points differ: x 250.5 is 50.5 out and gives 126,
  // while y 150.5 is 49.5 out and gives just over 128.
  EXPECT_TRUE(near(screen.at(250, 200), {0, 126, 0, 255}, 4));  // halfway out
  EXPECT_TRUE(near(screen.at(200, 150), {0, 128, 0, 255}, 4));  // halfway down
  EXPECT_TRUE(near(screen.at(310, 200), {0, 228, 0, 255}, 4));  // a tenth into the second round
}

// ---- the calls ----------------------------------------------------------------

TEST_F(PaintTest, EachOperationMakesExactlyItsCalls) {
  // The lambdas in the table capture nothing, so the arrays they pass must be static.
  static VGfloat color[4] = {0.25f, 0.5f, 1.0f, 0.75f};
  static VGfloat stops[10] = {0, 1, 0.5f, 0.25f, 1, 1, 0, 0, 1, 0.75f};
  // The text of `stops` as the log prints it; the two must be changed together.
  const std::string ramp = "{0, 1, 0.5, 0.25, 1, 1, 0, 0, 1, 0.75}";
  struct Case {
    const char* name;
    std::function<void()> call;
    std::vector<std::string> expected;  // $P is the paint the first call created
  };
  // The log prints OpenVG enum values as decimal numbers, so the expected lines do too. In the
  // paint cases vgDestroyPaint comes after vgSetPaint: OpenVG keeps a destroyed paint alive while
  // it is current, so the handle can be given up at once.
  const std::vector<Case> cases = {
      {"setfill", [] { setfill(color); },
       {"vgCreatePaint() = $P", "vgSetParameteri($P, 6656, 6912)", "vgSetParameterfv($P, 6657, 4, {0.25, 0.5, 1, 0.75})",
        "vgSetPaint($P, 2)", "vgDestroyPaint($P)"}},
      {"setstroke", [] { setstroke(color); },
       {"vgCreatePaint() = $P", "vgSetParameteri($P, 6656, 6912)", "vgSetParameterfv($P, 6657, 4, {0.25, 0.5, 1, 0.75})",
        "vgSetPaint($P, 1)", "vgDestroyPaint($P)"}},
      {"Fill", [] { Fill(255, 128, 0, 0.5f); },
       {"vgCreatePaint() = $P", "vgSetParameteri($P, 6656, 6912)",
        "vgSetParameterfv($P, 6657, 4, {1, 0.501960814, 0, 0.5})", "vgSetPaint($P, 2)", "vgDestroyPaint($P)"}},
      {"Stroke", [] { Stroke(0, 300, 51, 2.0f); },
       {"vgCreatePaint() = $P", "vgSetParameteri($P, 6656, 6912)", "vgSetParameterfv($P, 6657, 4, {0, 0, 0.200000003, 1})",
        "vgSetPaint($P, 1)", "vgDestroyPaint($P)"}},
      {"StrokeWidth", [] { StrokeWidth(2.5f); }, {"vgSetf(4368, 2.5)", "vgSeti(4369, 5888)", "vgSeti(4370, 6144)"}},
      {"FillLinearGradient", [] { FillLinearGradient(1.5f, 2, -3, 4.25f, stops, 2); },
       {"vgCreatePaint() = $P", "vgSetParameteri($P, 6656, 6913)", "vgSetParameterfv($P, 6660, 4, {1.5, 2, -3, 4.25})",
        "vgSetParameteri($P, 6658, 7169)", "vgSetParameteri($P, 6663, 0)", "vgSetParameterfv($P, 6659, 10, " + ramp + ")",
        "vgSetPaint($P, 2)", "vgDestroyPaint($P)"}},
      {"FillRadialGradient", [] { FillRadialGradient(10, 20, 11, 21, 7.5f, stops, 2); },
       {"vgCreatePaint() = $P", "vgSetParameteri($P, 6656, 6914)",
        "vgSetParameterfv($P, 6661, 5, {10, 20, 11, 21, 7.5})", "vgSetParameteri($P, 6658, 7169)",
        "vgSetParameteri($P, 6663, 0)", "vgSetParameterfv($P, 6659, 10, " + ramp + ")", "vgSetPaint($P, 2)",
        "vgDestroyPaint($P)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> log = record(c.call);
    ASSERT_FALSE(log.empty());
    // The whole log is compared, so an extra, missing or reordered call fails. The handle is not
    // known beforehand and is taken from the result in the first line; the StrokeWidth lines
    // contain no $P, so it does not matter there.
    EXPECT_EQ(log, with_handle(c.expected, result_of(log[0])));
  }
}

TEST_F(PaintTest, SetstopGivesTheRampToThePaintAndMakesItTheFill) {
  VGPaint paint = vgCreatePaint();
  vgSetParameteri(paint, VG_PAINT_TYPE, VG_PAINT_TYPE_LINEAR_GRADIENT);
  VGfloat points[4] = {10, 0, 30, 0};
  vgSetParameterfv(paint, VG_PAINT_LINEAR_GRADIENT, 4, points);
  auto stops = two_stops(kRed, kRed);
  // The paint is created and given its type and points before recording starts, so the log holds
  // what setstop does by itself. It neither creates nor destroys a paint; the handle stays with
  // the caller.
  const std::vector<std::string> log = record([&] { setstop(paint, stops.data(), 2); });
  EXPECT_EQ(log, with_handle({"vgSetParameteri($P, 6658, 7169)", "vgSetParameteri($P, 6663, 0)",
                              "vgSetParameterfv($P, 6659, 10, {0, 1, 0, 0, 1, 1, 1, 0, 0, 1})", "vgSetPaint($P, 2)"},
                             std::to_string(paint)));
  EXPECT_EQ(vgGetParameteri(paint, VG_PAINT_COLOR_RAMP_SPREAD_MODE), VG_COLOR_RAMP_SPREAD_REPEAT);
  EXPECT_EQ(vgGetParameteri(paint, VG_PAINT_COLOR_RAMP_PREMULTIPLIED), VG_FALSE);
  // The handle goes before the square is drawn but after the queries that need it. The square
  // still comes out red because the paint is the current fill, which shows that setstop put it
  // there.
  vgDestroyPaint(paint);
  Rect(10, 10, 20, 20);
  const Screen screen = read_screen();
  EXPECT_TRUE(near(screen.at(10, 10), kRed, 1));
  EXPECT_TRUE(near(screen.at(29, 29), kRed, 1));
}

TEST_F(PaintTest, AGradientOfNStopsHandsOverFiveNFloats) {
  std::vector<VGfloat> stops;
  // Enough for four stops, with offsets 0, 1/3, 2/3 and 1 and the channels 0.125, 0.25, 0.375 and
  // 0.5 in each. The division i / 5 is an integer one and gives the number of the stop.
  for (int i = 0; i < 20; ++i) stops.push_back(static_cast<VGfloat>(i % 5 == 0 ? (i / 5) / 3.0 : 0.125 * (i % 5)));
  for (int n : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE("n = " + std::to_string(n));
    for (const bool linear : {true, false}) {
      const std::vector<std::string> log = record([&] {
        if (linear) FillLinearGradient(0, 0, 10, 0, stops.data(), n);
        else FillRadialGradient(0, 0, 0, 0, 10, stops.data(), n);
      });
      std::vector<std::string> ramp_calls;
      // The gradient's points go through vgSetParameterfv as well, so the lines are narrowed down
      // to the ramp by their parameter number.
      for (const std::string& line : only(log, {"vgSetParameterfv"}))
        if (arguments_of(line).at(1) == "6659") ramp_calls.push_back(line);
      ASSERT_EQ(ramp_calls.size(), 1u);
      const std::vector<std::string> args = arguments_of(ramp_calls[0]);
      EXPECT_EQ(args.at(2), std::to_string(5 * n));
      // For n = 0 the call is still expected, with a count of 0 and an empty list.
      EXPECT_EQ(floats_of(args.at(3)), std::vector<VGfloat>(stops.begin(), stops.begin() + 5 * n));
    }
  }
}

TEST_F(PaintTest, TheLibraryHoldsNoPaintAndTheContextAtMostTwo) {
  // Taken after SetUp has begun a frame, so paints that already exist are not counted against the
  // loop.
  const int before = vc_test::live_paints();
  auto stops = two_stops(kRed, kBlue);
  // Every round makes at least four paints, so a function that kept its handle would raise the
  // count by 50.
  for (int i = 0; i < 50; ++i) {
    Fill(i, 0, 0, 1);
    Stroke(0, i, 0, 1);
    FillLinearGradient(0, 0, 10, 0, stops.data(), 2);
    FillRadialGradient(0, 0, 0, 0, 10, stops.data(), 2);
    Start(kWidth, kHeight);
  }
  // Every handle is given up; what stays alive is the current fill and stroke.
  EXPECT_EQ(vc_test::live_paints(), before);
  EXPECT_LE(vc_test::alive_paints() - before, 2);
}

}  // namespace
}  // namespace shapes_test
