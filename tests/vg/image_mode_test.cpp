// Image drawing modes (OpenVG 1.1 §10.8) and the colour transform on images
// and pattern paint (§13.1). Expected pixels come from the standard's
// formulas, worked out here in floating point.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "vg_drawing.h"

namespace vg_test {
namespace {

using Colour = std::array<double, 4>;  // non-premultiplied, 0..1

// Clamping comes first, so an expected value outside 0..1 lands on 0 or 255. Halves round away
// from zero: 0.5 gives 127.5, then 128.
int byte(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

class ImageModeTest : public VgTest {
 protected:
  // An 8x8 image of one colour, drawn at (8, 8) after the caller's setup.
  VGImage uniform_image(const Colour& c, VGImageFormat format = VG_sRGBA_8888) {
    VGImage image = vgCreateImage(format, 8, 8, VG_IMAGE_QUALITY_NONANTIALIASED);
    const VGfloat colour[4] = {static_cast<VGfloat>(c[0]), static_cast<VGfloat>(c[1]), static_cast<VGfloat>(c[2]),
                               static_cast<VGfloat>(c[3])};
    vgSetfv(VG_CLEAR_COLOR, 4, colour);
    vgClearImage(image, 0, 0, 8, 8);
    return image;
  }
  // Takes over the handle and destroys it, so a caller can pass uniform_image(...) directly and
  // must not use the image again. Resetting the matrix first keeps repeated calls in one test from
  // adding up their translations.
  void draw_at_8(VGImage image) {
    vgSeti(VG_MATRIX_MODE, VG_MATRIX_IMAGE_USER_TO_SURFACE);
    vgLoadIdentity();
    vgTranslate(8, 8);
    vgDrawImage(image);
    vgDestroyImage(image);
  }
  // The tolerance of 1 leaves room for rounding to 8-bit channels.
  void expect_pixel_near(int x, int y, const Colour& expected) {
    const Pixel p = pixel(x, y);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(p[k], byte(expected[k]), 1) << "channel " << k;
  }
};

// Source over, non-premultiplied in and out (OpenVG 1.1 §13.3).
Colour src_over(const Colour& s, const Colour& d) {
  const double a = s[3] + d[3] * (1 - s[3]);
  Colour out{0, 0, 0, a};
  // The sum is premultiplied, so dividing by a brings back the plain colour. With both alphas zero
  // the division is skipped and the colour is 0.
  for (int k = 0; k < 3; ++k) out[k] = a > 0 ? (s[3] * s[k] + d[3] * d[k] * (1 - s[3])) / a : 0;
  return out;
}

TEST_F(ImageModeTest, MultiplyingAWhiteImageByRedPaintGivesRed) {
  fill_surface({0, 0, 255, 255});
  set_colour(1, 0, 0, 1);
  vgSeti(VG_IMAGE_MODE, VG_DRAW_IMAGE_MULTIPLY);
  draw_at_8(uniform_image({1, 1, 1, 1}));
  EXPECT_EQ(pixel(10, 10), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(pixel(7, 10), (Pixel{0, 0, 255, 255}));  // outside the image
  EXPECT_NO_VG_ERROR();
}

TEST_F(ImageModeTest, MultiplyMultipliesEachChannelThenBlends) {
  const Colour image{0.8, 0.4, 1.0, 0.6}, paint{0.5, 1.0, 0.25, 0.5}, dst{0, 0, 1, 1};
  fill_surface({0, 0, 255, 255});
  set_colour(static_cast<float>(paint[0]), static_cast<float>(paint[1]), static_cast<float>(paint[2]),
             static_cast<float>(paint[3]));
  vgSeti(VG_IMAGE_MODE, VG_DRAW_IMAGE_MULTIPLY);
  draw_at_8(uniform_image(image));
  // Gives {0.4, 0.4, 0.25, 0.3}. Over opaque blue, red and green become 0.3 x 0.4 = 0.12 and blue
  // 0.3 x 0.25 + 0.7 = 0.775, so bytes 31, 31 and 198.
  const Colour product{image[0] * paint[0], image[1] * paint[1], image[2] * paint[2], image[3] * paint[3]};
  expect_pixel_near(12, 12, src_over(product, dst));
  EXPECT_NO_VG_ERROR();
}

TEST_F(ImageModeTest, MultiplyTakesGradientPaintInImageSpace) {
  // A ramp from black to white along the image's x: the image's left column
  // comes out dark, its right column light.
  fill_surface({0, 0, 0, 255});
  VGPaint paint = vgCreatePaint();
  vgSetParameteri(paint, VG_PAINT_TYPE, VG_PAINT_TYPE_LINEAR_GRADIENT);
  // The ramp spans the image's own width, 0 to 8. The image lands on surface columns 8 to 15, so a
  // ramp taken in surface coordinates would already have reached white at its left edge.
  const VGfloat points[4] = {0, 0, 8, 0};
  vgSetParameterfv(paint, VG_PAINT_LINEAR_GRADIENT, 4, points);
  const VGfloat stops[10] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 1};
  vgSetParameterfv(paint, VG_PAINT_COLOR_RAMP_STOPS, 10, stops);
  vgSetPaint(paint, VG_FILL_PATH);
  // The context goes on using the paint once it is set, so the handle can go before the drawing.
  vgDestroyPaint(paint);
  vgSeti(VG_IMAGE_MODE, VG_DRAW_IMAGE_MULTIPLY);
  draw_at_8(uniform_image({1, 1, 1, 1}));
  EXPECT_NEAR(pixel(8, 10)[0], byte(0.5 / 8), 3);   // ramp at the centre of image column 0
  EXPECT_NEAR(pixel(15, 10)[0], byte(7.5 / 8), 3);  // and of column 7
  EXPECT_NO_VG_ERROR();
}

// OpenVG 1.1 §10.8: per colour channel the source alpha is image colour x
// image alpha x paint alpha; the blend (source over here) then uses it.
Colour stencil_over(const Colour& image, const Colour& paint, const Colour& dst) {
  // The result's alpha depends on as alone; the image colour enters through ak below and changes
  // just the colour channels.
  const double as = image[3] * paint[3];
  const double a = as + dst[3] * (1 - as);
  Colour out{0, 0, 0, a};
  for (int k = 0; k < 3; ++k) {
    const double ak = image[k] * as;
    // Needs a nonzero a: the rows of kStencils have a destination alpha of at least 0.5.
    out[k] = (ak * paint[k] + dst[3] * dst[k] * (1 - ak)) / a;
  }
  return out;
}

struct StencilCase {
  const char* name;
  Colour image, paint, dst;
};

// In the opaque row red has alpha 1 and takes the paint's 0, green has 0.5 and lands halfway
// between 0 and 1, and blue has alpha 0 and keeps the destination's 1: {0, 0.5, 1, 1}.
const StencilCase kStencils[] = {
    {"opaque", {1, 0.5, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}},
    {"translucent image and paint", {0.6, 1, 0.2, 0.5}, {1, 0.2, 0.4, 0.8}, {0.2, 0.4, 0.9, 1}},
    {"onto a translucent destination", {1, 0.3, 0.7, 0.9}, {0.1, 0.9, 0.5, 0.7}, {0.5, 0.5, 0.5, 0.5}},
};

TEST_F(ImageModeTest, StencilBlendsEachChannelWithItsOwnAlpha) {
  for (const StencilCase& c : kStencils) {
    SCOPED_TRACE(c.name);
    // Refilled for each case, so that no case blends over the result of the one before.
    fill_surface({static_cast<std::uint8_t>(byte(c.dst[0])), static_cast<std::uint8_t>(byte(c.dst[1])),
                  static_cast<std::uint8_t>(byte(c.dst[2])), static_cast<std::uint8_t>(byte(c.dst[3]))});
    set_colour(static_cast<float>(c.paint[0]), static_cast<float>(c.paint[1]), static_cast<float>(c.paint[2]),
               static_cast<float>(c.paint[3]));
    vgSeti(VG_IMAGE_MODE, VG_DRAW_IMAGE_STENCIL);
    draw_at_8(uniform_image(c.image));
    expect_pixel_near(11, 11, stencil_over(c.image, c.paint, c.dst));
    // Outside the image, so the destination must be untouched.
    expect_pixel_near(5, 5, c.dst);
  }
  EXPECT_NO_VG_ERROR();
}

TEST_F(ImageModeTest, StencilTransformsThePaintAndFollowsTheScissor) {
  fill_surface({255, 255, 255, 255});
  set_colour(0, 0, 0, 1);
  // Black paint turned red by the colour transform.
  const VGfloat transform[8] = {1, 1, 1, 1, 1, 0, 0, 0};
  // Four scales, then four biases. Red becomes 0 x 1 + 1 = 1. Transforming the white image instead
  // would leave the black paint as it is and give black.
  vgSetfv(VG_COLOR_TRANSFORM_VALUES, 8, transform);
  vgSeti(VG_COLOR_TRANSFORM, VG_TRUE);
  vgSeti(VG_SCISSORING, VG_TRUE);
  // Columns 0 to 11 stay drawable, which cuts the image (columns 8 to 15) between the two pixels
  // checked below.
  const VGint rect[4] = {0, 0, 12, 48};
  vgSetiv(VG_SCISSOR_RECTS, 4, rect);
  vgSeti(VG_IMAGE_MODE, VG_DRAW_IMAGE_STENCIL);
  draw_at_8(uniform_image({1, 1, 1, 1}));
  EXPECT_EQ(pixel(10, 10), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(pixel(13, 10), (Pixel{255, 255, 255, 255}));  // scissored away
  EXPECT_NO_VG_ERROR();
}

TEST_F(ImageModeTest, AProjectiveMatrixDrawsEveryModeAsNormal) {
  fill_surface({0, 0, 255, 255});
  set_colour(1, 0, 0, 1);
  // Green image, red paint and blue surface tell the modes apart: a real multiply would give black
  // and a real stencil blue, so green shows that the paint was ignored.
  for (const VGint mode : {VG_DRAW_IMAGE_MULTIPLY, VG_DRAW_IMAGE_STENCIL}) {
    vgSeti(VG_IMAGE_MODE, mode);
    VGImage image = uniform_image({0, 1, 0, 1});
    vgSeti(VG_MATRIX_MODE, VG_MATRIX_IMAGE_USER_TO_SURFACE);
    // Stored column by column: the third value makes w = 1 + 0.001x, and the last column moves the
    // image to (8, 8). The slight perspective still leaves pixel (10, 10) inside the image.
    const VGfloat projective[9] = {1, 0, 0.001f, 0, 1, 0, 8, 8, 1};
    vgLoadMatrix(projective);
    vgDrawImage(image);
    vgDestroyImage(image);
    EXPECT_EQ(pixel(10, 10), (Pixel{0, 255, 0, 255})) << "mode " << mode;
  }
  EXPECT_NO_VG_ERROR();
}

// --- the colour transform -------------------------------------------------------

TEST_F(ImageModeTest, TheColourTransformAppliesToImagesInEveryMode) {
  // Scale 0.5 and bias 0.25 on red: 0.8 -> 0.65.
  const VGfloat transform[8] = {0.5f, 1, 1, 1, 0.25f, 0, 0, 0};
  vgSetfv(VG_COLOR_TRANSFORM_VALUES, 8, transform);
  vgSeti(VG_COLOR_TRANSFORM, VG_TRUE);
  fill_surface({0, 0, 0, 255});
  draw_at_8(uniform_image({0.8, 0.5, 0.5, 1}));
  EXPECT_NEAR(pixel(10, 10)[0], byte(0.8 * 0.5 + 0.25), 1) << "normal";
  // Multiplied first, then transformed: 0.8 x 0.5 paint -> 0.4 -> 0.45.
  set_colour(0.5f, 1, 1, 1);
  // The order shows in the result: transforming before multiplying would give 0.65 x 0.5 = 0.325
  // instead of 0.45.
  vgSeti(VG_IMAGE_MODE, VG_DRAW_IMAGE_MULTIPLY);
  draw_at_8(uniform_image({0.8, 0.5, 0.5, 1}));
  EXPECT_NEAR(pixel(10, 10)[0], byte(0.8 * 0.5 * 0.5 + 0.25), 1) << "multiply";
  EXPECT_NO_VG_ERROR();
}

TEST_F(ImageModeTest, TheColourTransformAppliesToPatternPaint) {
  VGImage pattern = uniform_image({0.2, 0.4, 0.6, 1});
  VGPaint paint = vgCreatePaint();
  vgSetParameteri(paint, VG_PAINT_TYPE, VG_PAINT_TYPE_PATTERN);
  vgPaintPattern(paint, pattern);
  vgSetPaint(paint, VG_FILL_PATH);
  // Both handles go before the drawing: the context keeps the paint in use, and the paint keeps
  // its pattern.
  vgDestroyPaint(paint);
  vgDestroyImage(pattern);
  // Red 0.2 x 2 = 0.4, green 0.4 + 0.1 = 0.5, blue 0.6 x 0 + 0.5 = 0.5.
  const VGfloat transform[8] = {2, 1, 0, 1, 0, 0.1f, 0.5f, 0};
  vgSetfv(VG_COLOR_TRANSFORM_VALUES, 8, transform);
  vgSeti(VG_COLOR_TRANSFORM, VG_TRUE);
  draw(rectangle(0, 0, 64, 48));
  // Lies within the 8x8 pattern at the origin, so tiling does not matter here.
  expect_pixel_near(3, 3, {0.4, 0.5, 0.5, 1});
  EXPECT_NO_VG_ERROR();
}

TEST_F(ImageModeTest, TheBiasIsClampedWhenAppliedAndReadBackAsSet) {
  // Bias -1.5 acts as -1: red 1 x scale 2 - 1 = 1, not 0.5. Scale 200 acts
  // as 127.
  const VGfloat transform[8] = {2, 200, 1, 1, -1.5f, -126.5f, 0, 0};
  // Green catches an unclamped bias too: 127 - 126.5 would give 0.5.
  vgSetfv(VG_COLOR_TRANSFORM_VALUES, 8, transform);
  vgSeti(VG_COLOR_TRANSFORM, VG_TRUE);
  set_colour(1, 1, 0.5f, 1);
  draw(rectangle(0, 0, 64, 48));
  expect_pixel_near(3, 3, {1, 1, 0.5, 1});  // green: 127 - 1 (bias clamped to -1) -> 1
  VGfloat back[8];
  // The getter must return the values as set, not the clamped ones, hence the exact comparison.
  vgGetfv(VG_COLOR_TRANSFORM_VALUES, 8, back);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(back[i], transform[i]) << i;
  EXPECT_NO_VG_ERROR();
}

}  // namespace
}  // namespace vg_test
