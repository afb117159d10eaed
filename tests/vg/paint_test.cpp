// Paints: parameters, setting and getting, solid colours, linear and radial
// gradients with their spread modes, colour-ramp rules.
#include <cmath>

#include "vc_test/vg.h"
#include "vg_drawing.h"

namespace vg_test {
namespace {

// Fixture for paint tests. They either read parameters back through floats(), or fill the white
// surface with a paint and sample single pixels. Samples are taken at pixel centres, so pixel x
// stands for x + 0.5 on a ramp, and the tolerances absorb that half pixel.
class PaintTest : public VgTest {
 protected:
  void SetUp() override {
    VgTest::SetUp();
    fill_surface({255, 255, 255, 255});
  }
  // Asks for the parameter's size first and then reads that many values. A size of 0 skips the
  // read, because OpenVG refuses a count of 0.
  static std::vector<VGfloat> floats(VGPaint p, VGint type) {
    std::vector<VGfloat> v(static_cast<std::size_t>(vgGetParameterVectorSize(p, type)));
    if (!v.empty()) vgGetParameterfv(p, type, static_cast<VGint>(v.size()), v.data());
    return v;
  }
  // A gradient paint made current for filling; the caller keeps the handle.
  VGPaint gradient(VGPaintType type, std::vector<VGfloat> geometry, std::vector<VGfloat> stops,
                   VGColorRampSpreadMode spread = VG_COLOR_RAMP_SPREAD_PAD, bool premultiplied = false) {
    VGPaint p = vgCreatePaint();
    vgSetParameteri(p, VG_PAINT_TYPE, type);
    // A linear gradient takes four values (start x, y, end x, y), a radial one five (centre x, y,
    // focus x, y, radius). The list's own length is passed as the count, so it must fit the type.
    vgSetParameterfv(p, type == VG_PAINT_TYPE_LINEAR_GRADIENT ? VG_PAINT_LINEAR_GRADIENT : VG_PAINT_RADIAL_GRADIENT,
                     static_cast<VGint>(geometry.size()), geometry.data());
    vgSetParameteri(p, VG_PAINT_COLOR_RAMP_SPREAD_MODE, spread);
    // Set explicitly because a new paint has this on, while this helper's default is off.
    vgSetParameteri(p, VG_PAINT_COLOR_RAMP_PREMULTIPLIED, premultiplied ? VG_TRUE : VG_FALSE);
    // An empty list passes a count of 0 and leaves the paint without stops, which ColourRampRules
    // relies on.
    vgSetParameterfv(p, VG_PAINT_COLOR_RAMP_STOPS, static_cast<VGint>(stops.size()), stops.data());
    vgSetPaint(p, VG_FILL_PATH);
    return p;
  }
  void fill_all() { draw(rectangle(0, 0, kWidth, kHeight)); }
  // One channel is enough for black-to-white ramps, where red, green and blue are equal.
  int red(int x, int y) const { return pixel(x, y)[0]; }
};

// Five values a stop: offset, red, green, blue, alpha. Here opaque black at 0 and opaque white at
// 1.
const std::vector<VGfloat> kBlackToWhite = {0, 0, 0, 0, 1, 1, 1, 1, 1, 1};

// Red of a black-to-white ramp 16 pixels long at distance `x` from its start.
constexpr int red_at(double x) { return static_cast<int>(x / 16 * 255 + 0.5); }

TEST_F(PaintTest, Defaults) {
  VGPaint p = vgCreatePaint();
  EXPECT_EQ(vgGetParameteri(p, VG_PAINT_TYPE), VG_PAINT_TYPE_COLOR);
  EXPECT_EQ(floats(p, VG_PAINT_COLOR), (std::vector<VGfloat>{0, 0, 0, 1}));
  EXPECT_EQ(vgGetParameteri(p, VG_PAINT_COLOR_RAMP_SPREAD_MODE), VG_COLOR_RAMP_SPREAD_PAD);
  EXPECT_EQ(vgGetParameteri(p, VG_PAINT_COLOR_RAMP_PREMULTIPLIED), VG_TRUE);
  EXPECT_EQ(vgGetParameterVectorSize(p, VG_PAINT_COLOR_RAMP_STOPS), 0);
  EXPECT_EQ(floats(p, VG_PAINT_LINEAR_GRADIENT), (std::vector<VGfloat>{0, 0, 1, 0}));
  EXPECT_EQ(floats(p, VG_PAINT_RADIAL_GRADIENT), (std::vector<VGfloat>{0, 0, 0, 0, 1}));
  EXPECT_EQ(vgGetParameteri(p, VG_PAINT_PATTERN_TILING_MODE), VG_TILE_FILL);
  vgDestroyPaint(p);
  EXPECT_NO_VG_ERROR();
}

TEST_F(PaintTest, ParametersAreCheckedAndKept) {
  VGPaint p = vgCreatePaint();
  // Pattern is the last paint type, so one more is no type at all. The next two calls pass a value
  // from the other parameter's enumeration.
  vgSetParameteri(p, VG_PAINT_TYPE, VG_PAINT_TYPE_PATTERN + 1);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgSetParameteri(p, VG_PAINT_COLOR_RAMP_SPREAD_MODE, VG_TILE_FILL);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgSetParameteri(p, VG_PAINT_PATTERN_TILING_MODE, VG_COLOR_RAMP_SPREAD_PAD);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  const VGfloat v[7] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
  // A colour needs exactly four values and a radial gradient five, so one too few is refused even
  // though v holds enough.
  vgSetParameterfv(p, VG_PAINT_COLOR, 3, v);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgSetParameterfv(p, VG_PAINT_RADIAL_GRADIENT, 4, v);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgSetParameterfv(p, VG_PAINT_COLOR_RAMP_STOPS, 7, v);  // not whole stops
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgSetParameterf(p, VG_PAINT_COLOR, 1);  // a vector parameter
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgSetParameteri(p, 0x1A08, 0);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  // The refused type above must have left the default in place.
  EXPECT_EQ(vgGetParameteri(p, VG_PAINT_TYPE), VG_PAINT_TYPE_COLOR);

  vgSetParameterfv(p, VG_PAINT_COLOR, 4, v);
  vgSetParameterfv(p, VG_PAINT_RADIAL_GRADIENT, 5, v);
  vgSetParameteri(p, VG_PAINT_COLOR_RAMP_SPREAD_MODE, VG_COLOR_RAMP_SPREAD_REFLECT);
  // An enumeration parameter can be set through the float call too, as it is a single value.
  vgSetParameterf(p, VG_PAINT_TYPE, VG_PAINT_TYPE_RADIAL_GRADIENT);
  EXPECT_EQ(floats(p, VG_PAINT_COLOR), std::vector<VGfloat>(v, v + 4));
  EXPECT_EQ(floats(p, VG_PAINT_RADIAL_GRADIENT), std::vector<VGfloat>(v, v + 5));
  EXPECT_EQ(vgGetParameteri(p, VG_PAINT_COLOR_RAMP_SPREAD_MODE), VG_COLOR_RAMP_SPREAD_REFLECT);
  EXPECT_EQ(vgGetParameteri(p, VG_PAINT_TYPE), VG_PAINT_TYPE_RADIAL_GRADIENT);
  vgDestroyPaint(p);
  EXPECT_NO_VG_ERROR();
}

TEST_F(PaintTest, StopsBeyondTheLimitAreNotKept) {
  VGPaint p = vgCreatePaint();
  // Forty stops of five values, 200 in all. The limit must not exceed 40, or the size kept would
  // be 200 and the comparison below would fail.
  std::vector<VGfloat> stops(5 * 40, 0.5f);
  vgSetParameterfv(p, VG_PAINT_COLOR_RAMP_STOPS, static_cast<VGint>(stops.size()), stops.data());
  EXPECT_EQ(vgGetParameterVectorSize(p, VG_PAINT_COLOR_RAMP_STOPS), 5 * vgGeti(VG_MAX_COLOR_RAMP_STOPS));
  vgDestroyPaint(p);
  EXPECT_NO_VG_ERROR();
}

TEST_F(PaintTest, SetColorPacksRgbaIntoBytes) {
  VGPaint p = vgCreatePaint();
  // Red is the top byte and alpha the lowest: FF, 80, 40, 00 give 255, 128, 64 and 0.
  vgSetColor(p, 0xFF804000u);
  const std::vector<VGfloat> c = floats(p, VG_PAINT_COLOR);
  EXPECT_FLOAT_EQ(c[0], 1.0f);
  EXPECT_FLOAT_EQ(c[1], 128 / 255.0f);
  EXPECT_FLOAT_EQ(c[2], 64 / 255.0f);
  EXPECT_FLOAT_EQ(c[3], 0.0f);
  EXPECT_EQ(vgGetColor(p), 0xFF804000u);
  const VGfloat out_of_range[4] = {2, -1, 0.5f, 1};
  vgSetParameterfv(p, VG_PAINT_COLOR, 4, out_of_range);
  // Red 2 becomes FF, green -1 becomes 00, and blue 0.5 is 127.5, rounded up to 80 hex.
  EXPECT_EQ(vgGetColor(p), 0xFF0080FFu);  // clamped
  vgDestroyPaint(p);
  EXPECT_NO_VG_ERROR();
}

TEST_F(PaintTest, SetAndGetPaint) {
  EXPECT_EQ(vgGetPaint(VG_FILL_PATH), VG_INVALID_HANDLE);  // the default paint
  VGPaint a = vgCreatePaint(), b = vgCreatePaint();
  vgSetPaint(a, VG_FILL_PATH | VG_STROKE_PATH);
  // Replaces the stroke paint alone; the fill paint set by the combined call must stay.
  vgSetPaint(b, VG_STROKE_PATH);
  EXPECT_EQ(vgGetPaint(VG_FILL_PATH), a);
  EXPECT_EQ(vgGetPaint(VG_STROKE_PATH), b);
  // The mode is a set of bits: 0 names no paint and 4 is neither fill nor stroke.
  vgSetPaint(a, 0);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgSetPaint(a, 4);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  // Fill and stroke together make 3. Setting accepts that pair, but a get can return just one
  // paint and so refuses it.
  EXPECT_EQ(vgGetPaint(static_cast<VGPaintMode>(3)), VG_INVALID_HANDLE);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgDestroyPaint(a);
  vgDestroyPaint(b);
}

TEST_F(PaintTest, TheDefaultPaintIsOpaqueBlack) {
  draw(rectangle(0, 0, 4, 4));
  EXPECT_EQ(pixel(1, 1), (Pixel{0, 0, 0, 255}));
}

TEST_F(PaintTest, ChangingASetPaintChangesWhatIsDrawn) {
  VGPaint p = vgCreatePaint();
  vgSetPaint(p, VG_FILL_PATH);
  // The colour is set after the paint was made current, so this fails if vgSetPaint took a copy of
  // the paint.
  vgSetColor(p, 0x00FF00FFu);
  draw(rectangle(0, 0, 4, 4));
  EXPECT_EQ(pixel(1, 1), (Pixel{0, 255, 0, 255}));
  vgDestroyPaint(p);
}

TEST_F(PaintTest, LinearGradientRampsFromTheFirstPointToTheSecond) {
  VGPaint p = gradient(VG_PAINT_TYPE_LINEAR_GRADIENT, {8, 0, 56, 0}, kBlackToWhite);
  fill_all();
  EXPECT_LE(red(2, 10), 1);     // padded before the start
  EXPECT_GE(red(60, 10), 254);  // and after the end
  // The ramp is 48 pixels long and the centre of pixel 32 lies 24.5 into it: 24.5 / 48 x 255 is
  // about 130, within the tolerance.
  EXPECT_NEAR(red(32, 10), 128, 3);
  // Red may stay equal between neighbours but must not drop anywhere along the ramp.
  for (int x = 9; x < 56; ++x) EXPECT_GE(red(x, 10), red(x - 1, 10)) << "x " << x;
  EXPECT_EQ(pixel(32, 0), pixel(32, 40));  // constant across the ramp
  vgDestroyPaint(p);
  EXPECT_NO_VG_ERROR();
}

TEST_F(PaintTest, GradientsLiveInPaintSpace) {
  // The paint-to-user matrix turns the ramp to run upwards; the path matrix
  // then moves both the shape and its gradient.
  VGPaint p = gradient(VG_PAINT_TYPE_LINEAR_GRADIENT, {0, 0, 40, 0}, kBlackToWhite);
  vgSeti(VG_MATRIX_MODE, VG_MATRIX_FILL_PAINT_TO_USER);
  vgRotate(90);
  // The mode must go back to the path matrix before the translation, or the gradient would shift
  // inside a rectangle that stayed put.
  vgSeti(VG_MATRIX_MODE, VG_MATRIX_PATH_USER_TO_SURFACE);
  vgTranslate(0, 4);
  fill_all();
  EXPECT_EQ(pixel(5, 20), pixel(50, 20));
  // The ramp runs from y = 4 to y = 44.
  EXPECT_LE(red(30, 4), 4);
  // The centre of pixel row 24 is 20.5 above the ramp's start: 20.5 / 40 x 255 is about 131.
  EXPECT_NEAR(red(30, 24), 131, 3);
  EXPECT_GE(red(30, 45), 254);
  EXPECT_EQ(pixel(30, 3), (Pixel{255, 255, 255, 255}));  // below the moved rectangle
  vgDestroyPaint(p);
  EXPECT_NO_VG_ERROR();
}

TEST_F(PaintTest, SpreadModesBeyondTheRamp) {
  // The ramp spans x 0..16; sample at 4 (a quarter) and at 20 / 28 beyond it.
  struct Case {
    VGColorRampSpreadMode spread;
    int at20, at28;
  };
  // The centre of pixel 20 is at 20.5. Repeated, that is 20.5 - 16 = 4.5 into the ramp, red 72;
  // reflected, it is 32 - 20.5 = 11.5, red 183. Pixel 28 gives 12.5 and 3.5 in the same way. The
  // two samples rise under repeat and fall under reflect, which tells the modes apart.
  const Case cases[] = {
      {VG_COLOR_RAMP_SPREAD_PAD, 255, 255},
      {VG_COLOR_RAMP_SPREAD_REPEAT, red_at(4.5), red_at(12.5)},
      {VG_COLOR_RAMP_SPREAD_REFLECT, red_at(11.5), red_at(3.5)},
  };
  for (const Case& c : cases) {
    VGPaint p = gradient(VG_PAINT_TYPE_LINEAR_GRADIENT, {0, 0, 16, 0}, kBlackToWhite, c.spread);
    fill_all();
    EXPECT_NEAR(red(20, 5), c.at20, 3) << "spread 0x" << std::hex << c.spread;
    EXPECT_NEAR(red(28, 5), c.at28, 3) << "spread 0x" << std::hex << c.spread;
    vgDestroyPaint(p);
  }
  EXPECT_NO_VG_ERROR();
}

TEST_F(PaintTest, RadialGradientGrowsFromTheFocus) {
  // Centre and focus coincide, so red depends on distance alone: about 10.5 of the radius 20 at
  // both (42, 24) and (32, 34), near 134.
  VGPaint p = gradient(VG_PAINT_TYPE_RADIAL_GRADIENT, {32, 24, 32, 24, 20}, kBlackToWhite);
  fill_all();
  EXPECT_LE(red(32, 24), 12);
  EXPECT_NEAR(red(42, 24), 128, 8);
  EXPECT_NEAR(red(32, 34), 128, 8);  // round
  EXPECT_GE(red(60, 24), 254);
  vgDestroyPaint(p);

  // A focus off the centre: the ramp is short towards the near side.
  p = gradient(VG_PAINT_TYPE_RADIAL_GRADIENT, {32, 24, 42, 24, 20}, kBlackToWhite);
  fill_all();
  EXPECT_LE(red(42, 24), 20);
  // The circle's edge is 10 to the right of the focus and 30 to the left. Pixel 47 is 5.5 / 10
  // along its side, red about 140; pixel 37 is 4.5 / 30 along the other, about 38.
  EXPECT_GT(red(47, 24), red(37, 24) + 60);
  vgDestroyPaint(p);
  EXPECT_NO_VG_ERROR();
}

TEST_F(PaintTest, DegenerateGradientsUseTheLastStop) {
  const std::vector<VGfloat> red_to_green = {0, 1, 0, 0, 1, 1, 0, 1, 0, 1};
  // Both end points coincide, so there is no direction to ramp along; the radial case below has
  // radius 0. Each must paint the whole area in the last stop's green.
  VGPaint p = gradient(VG_PAINT_TYPE_LINEAR_GRADIENT, {10, 10, 10, 10}, red_to_green);
  fill_all();
  EXPECT_EQ(pixel(3, 3), (Pixel{0, 255, 0, 255}));
  vgDestroyPaint(p);
  p = gradient(VG_PAINT_TYPE_RADIAL_GRADIENT, {10, 10, 10, 10, 0}, red_to_green);
  // Without this repaint the green of the linear case would still be there, and a radial fill that
  // drew nothing would pass.
  fill_surface({255, 255, 255, 255});
  fill_all();
  EXPECT_EQ(pixel(3, 3), (Pixel{0, 255, 0, 255}));
  vgDestroyPaint(p);
  EXPECT_NO_VG_ERROR();
}

// One set of stops and the red it must give at three places. The quarter point is what separates a
// plain ramp (64) from a step, from padding and from a stop that should not have counted.
struct RampCase {
  const char* name;
  std::vector<VGfloat> stops;
  int at_start, at_quarter, at_end;  // red at x = 0, 16, 63 of a ramp over 0..64
};

TEST_F(PaintTest, ColourRampRules) {
  // Pixel centres give 0.5, 16.5 and 63.5 of 64, so a full black-to-white ramp reads about 2, 66
  // and 253, each within 3 of the values listed. In the clamping case red must be clamped before
  // interpolation: from -1 to 2 it would still be below 0 at the quarter, giving 0 and not 64.
  const RampCase cases[] = {
      {"no stops: black to white", {}, 0, 64, 255},
      {"only invalid stops: black to white", {-0.5f, 1, 1, 1, 1, 1.5f, 1, 1, 1, 1}, 0, 64, 255},
      {"ends padded with the nearest stop", {0.5f, 1, 1, 1, 1, 0.75f, 0, 0, 0, 1}, 255, 255, 0},
      // OpenVG 1.1 §9.3.3: stops out of order void the whole sequence.
      {"a stop out of order: black to white", {0, 0, 0, 0, 1, 0.5f, 1, 1, 1, 1, 0.25f, 0, 0, 0, 1, 1, 1, 1, 1, 1}, 0, 64, 255},
      {"colours are clamped", {0, -1, 0, 0, 1, 1, 2, 0, 0, 1}, 0, 64, 255},
      {"equal offsets make a sharp step", {0, 0, 0, 0, 1, 0.5f, 0, 0, 0, 1, 0.5f, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, 0, 255},
  };
  for (const RampCase& c : cases) {
    // Wipes the previous case, as several cases expect the same reds and old pixels could pass for
    // new ones.
    fill_surface({255, 255, 255, 255});
    VGPaint p = gradient(VG_PAINT_TYPE_LINEAR_GRADIENT, {0, 0, 64, 0}, c.stops);
    fill_all();
    EXPECT_NEAR(red(0, 5), c.at_start, 3) << c.name;
    EXPECT_NEAR(red(16, 5), c.at_quarter, 3) << c.name;
    EXPECT_NEAR(red(63, 5), c.at_end, 3) << c.name;
    vgDestroyPaint(p);
  }
  EXPECT_NO_VG_ERROR();
}

TEST_F(PaintTest, PremultipliedAndPlainRampsInterpolateDifferently) {
  // Transparent red to opaque blue, written unblended to see the ramp itself.
  const std::vector<VGfloat> stops = {0, 1, 0, 0, 0, 1, 0, 0, 1, 1};
  // This mode replaces the destination, alpha included, so white does not show through and the
  // second fill needs no repaint.
  vgSeti(VG_BLEND_MODE, VG_BLEND_SRC);
  VGPaint plain = gradient(VG_PAINT_TYPE_LINEAR_GRADIENT, {0, 0, 64, 0}, stops, VG_COLOR_RAMP_SPREAD_PAD, false);
  fill_all();
  const Pixel mid_plain = pixel(32, 5);
  vgDestroyPaint(plain);
  VGPaint pre = gradient(VG_PAINT_TYPE_LINEAR_GRADIENT, {0, 0, 64, 0}, stops, VG_COLOR_RAMP_SPREAD_PAD, true);
  fill_all();
  const Pixel mid_pre = pixel(32, 5);
  vgDestroyPaint(pre);
  // The sample is 32.5 / 64, about 0.51, along the ramp. Plain interpolation leaves 0.49 of red,
  // about 126, beside 0.51 of blue and of alpha.
  EXPECT_NEAR(mid_plain[0], 126, 4);  // half red, half blue
  EXPECT_NEAR(mid_plain[2], 128, 4);
  EXPECT_NEAR(mid_plain[3], 128, 4);
  EXPECT_LE(mid_pre[0], 4);  // the transparent red contributes nothing
  // Premultiplied, the start is all zeros, so colour and alpha grow together: blue 0.51 over alpha
  // 0.51 reads back as full blue.
  EXPECT_GE(mid_pre[2], 250);
  EXPECT_NEAR(mid_pre[3], 128, 4);
  EXPECT_NO_VG_ERROR();
}

TEST_F(PaintTest, GradientStrokes) {
  VGPaint p = gradient(VG_PAINT_TYPE_LINEAR_GRADIENT, {0, 0, 64, 0}, kBlackToWhite);
  vgSetPaint(p, VG_STROKE_PATH);
  // The helper made the ramp the fill paint as well. Putting the default back there means a stroke
  // drawn with the fill paint would be plain black and fail the comparison below.
  vgSetPaint(VG_INVALID_HANDLE, VG_FILL_PATH);
  vgSetf(VG_STROKE_LINE_WIDTH, 4);
  draw(path({VG_MOVE_TO_ABS, VG_LINE_TO_ABS}, {0, 20, 64, 20}), VG_STROKE_PATH);
  EXPECT_LT(red(8, 20), red(56, 20));
  EXPECT_EQ(pixel(32, 10), (Pixel{255, 255, 255, 255}));
  vgDestroyPaint(p);
  EXPECT_NO_VG_ERROR();
}

TEST_F(PaintTest, PatternPaintTilesAnImage) {
  // A 2 x 2 checker of red and blue, repeated.
  VGImage tile = vgCreateImage(VG_sABGR_8888, 2, 2, VG_IMAGE_QUALITY_NONANTIALIASED);
  // Two rows of 8 bytes, bottom row first: red, blue, then blue, red. The bytes are red, green,
  // blue, alpha in memory on a little-endian machine.
  const std::uint8_t texels[16] = {255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 255};
  vgImageSubData(tile, texels, 8, VG_sABGR_8888, 0, 0, 2, 2);
  VGPaint p = vgCreatePaint();
  vgSetParameteri(p, VG_PAINT_TYPE, VG_PAINT_TYPE_PATTERN);
  vgSetParameteri(p, VG_PAINT_PATTERN_TILING_MODE, VG_TILE_REPEAT);
  vgPaintPattern(p, tile);
  vgSetPaint(p, VG_FILL_PATH);
  // Without smoothing each pixel takes one texel's colour, so the checks below can be exact.
  vgSeti(VG_IMAGE_QUALITY, VG_IMAGE_QUALITY_NONANTIALIASED);
  draw(rectangle(0, 0, 8, 8));
  EXPECT_EQ(pixel(0, 0), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(pixel(1, 0), (Pixel{0, 0, 255, 255}));
  EXPECT_EQ(pixel(0, 1), (Pixel{0, 0, 255, 255}));
  // Coordinates wrap modulo 2: (6, 7) falls on texel (0, 1), blue, and (7, 7) on (1, 1), red.
  EXPECT_EQ(pixel(6, 7), (Pixel{0, 0, 255, 255}));
  EXPECT_EQ(pixel(7, 7), (Pixel{255, 0, 0, 255}));
  vgDestroyPaint(p);
  vgDestroyImage(tile);
  EXPECT_NO_VG_ERROR();
}

}  // namespace
}  // namespace vg_test
