// Bilinear image filtering in premultiplied form (OpenVG 1.1 §10.8), for
// vgDrawImage and pattern paint: a transparent pixel lends its neighbour no
// colour, only a lower alpha. Drawn over transparent black, source-over
// leaves the interpolated colour itself in the surface.
#include <cstdint>
#include <vector>

#include "vg_drawing.h"

namespace vg_test {
namespace {

class ImageInterpolationTest : public VgTest {
 protected:
  void SetUp() override {
    VgTest::SetUp();
    fill_surface({0, 0, 0, 0});
  }
  // A 2x1 image of the two given non-premultiplied colours.
  static VGImage pair(Pixel left, Pixel right,
                      VGbitfield allowed = VG_IMAGE_QUALITY_FASTER | VG_IMAGE_QUALITY_BETTER) {
    const VGImage image = vgCreateImage(VG_sRGBA_8888, 2, 1, allowed);
    const std::uint32_t data[2] = {pack(left), pack(right)};
    vgImageSubData(image, data, 8, VG_sRGBA_8888, 0, 0, 2, 1);
    return image;
  }
  static std::uint32_t pack(Pixel p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
  }
  // Clears the surface to transparent black and draws the pair of colours
  // magnified as draw_magnified does.
  void draw_pair(Pixel left, Pixel right, VGImageQuality quality, bool as_pattern,
                 VGbitfield allowed = VG_IMAGE_QUALITY_FASTER | VG_IMAGE_QUALITY_BETTER) {
    fill_surface({0, 0, 0, 0});
    const VGImage image = pair(left, right, allowed);
    draw_magnified(image, quality, as_pattern);
    vgDestroyImage(image);
  }
  // Draws `image` 8 times magnified (16 x 8 pixels), half a pixel to the
  // right so that surface pixel 8's centre samples the image at x = 1, half
  // way between the two pixel centres.
  void draw_magnified(VGImage image, VGImageQuality quality, bool as_pattern) {
    vgSeti(VG_IMAGE_QUALITY, quality);
    vgSeti(VG_MATRIX_MODE, as_pattern ? VG_MATRIX_FILL_PAINT_TO_USER : VG_MATRIX_IMAGE_USER_TO_SURFACE);
    vgLoadIdentity();
    vgTranslate(0.5f, 0);
    vgScale(8, 8);
    if (!as_pattern) return vgDrawImage(image);
    const VGPaint paint = vgCreatePaint();
    vgSetParameteri(paint, VG_PAINT_TYPE, VG_PAINT_TYPE_PATTERN);
    vgSetParameteri(paint, VG_PAINT_PATTERN_TILING_MODE, VG_TILE_PAD);
    vgPaintPattern(paint, image);
    vgSetPaint(paint, VG_FILL_PATH);
    vgSeti(VG_MATRIX_MODE, VG_MATRIX_PATH_USER_TO_SURFACE);
    vgLoadIdentity();
    draw(rectangle(0, 0, 16, 8));
    vgSetPaint(VG_INVALID_HANDLE, VG_FILL_PATH);
    vgDestroyPaint(paint);
  }
};

struct Way {
  const char* name;
  VGImageQuality quality;
  bool as_pattern;
};
constexpr Way kWays[] = {
    {"vgDrawImage, better", VG_IMAGE_QUALITY_BETTER, false},
    {"vgDrawImage, faster", VG_IMAGE_QUALITY_FASTER, false},
    {"pattern, better", VG_IMAGE_QUALITY_BETTER, true},
    {"pattern, faster", VG_IMAGE_QUALITY_FASTER, true},
};

TEST_F(ImageInterpolationTest, ATransparentNeighbourLendsNoColour) {
  for (const Way& way : kWays) {
    draw_pair({255, 0, 0, 255}, {0, 255, 0, 0}, way.quality, way.as_pattern);
    bool fading = false;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) {
        const Pixel p = pixel(x, y);
        if (p[3] == 0) continue;
        fading |= p[3] < 255;
        EXPECT_EQ(p[0], 255) << way.name << " at " << x << "," << y;
        EXPECT_EQ(p[1], 0) << way.name << " at " << x << "," << y;
      }
    EXPECT_TRUE(fading) << way.name << ": the seam is interpolated";
    EXPECT_NEAR(pixel(8, 3)[3], 128, 1) << way.name;  // alpha half way
  }
}

TEST_F(ImageInterpolationTest, ColoursWeighByTheirAlpha) {
  // Half way between opaque red and green of alpha 1/3: alpha 2/3, and the
  // premultiplied average (1/2, 1/6, 0) divided by it, red 3/4 and green 1/4.
  for (const Way& way : kWays) {
    draw_pair({255, 0, 0, 255}, {0, 255, 0, 85}, way.quality, way.as_pattern);
    const Pixel p = pixel(8, 3);
    EXPECT_NEAR(p[0], 191, 1) << way.name;
    EXPECT_NEAR(p[1], 64, 1) << way.name;
    EXPECT_EQ(p[2], 0) << way.name;
    EXPECT_NEAR(p[3], 170, 1) << way.name;
  }
}

TEST_F(ImageInterpolationTest, EqualAlphasInterpolateTheColoursLinearly) {
  for (const Way& way : kWays) {
    draw_pair({255, 0, 0, 255}, {0, 0, 255, 255}, way.quality, way.as_pattern);
    const Pixel p = pixel(8, 3);
    EXPECT_NEAR(p[0], 128, 1) << way.name;
    EXPECT_NEAR(p[2], 128, 1) << way.name;
    EXPECT_EQ(p[3], 255) << way.name;
  }
}

TEST_F(ImageInterpolationTest, DrawingTakesTheBestAllowedQualityNotAboveTheSetting) {
  // vgDrawImage filters only where the image allows a smooth quality at or
  // below VG_IMAGE_QUALITY (OpenVG 1.1 §10.8).
  struct Case {
    VGbitfield allowed;
    VGImageQuality setting;
    bool filtered;
  };
  const Case cases[] = {
      {VG_IMAGE_QUALITY_NONANTIALIASED | VG_IMAGE_QUALITY_BETTER, VG_IMAGE_QUALITY_FASTER, false},
      {VG_IMAGE_QUALITY_NONANTIALIASED | VG_IMAGE_QUALITY_BETTER, VG_IMAGE_QUALITY_BETTER, true},
      {VG_IMAGE_QUALITY_FASTER, VG_IMAGE_QUALITY_BETTER, true},
      {VG_IMAGE_QUALITY_FASTER | VG_IMAGE_QUALITY_BETTER, VG_IMAGE_QUALITY_NONANTIALIASED, false},
  };
  for (const Case& c : cases) {
    draw_pair({255, 0, 0, 255}, {0, 0, 255, 255}, c.setting, false, c.allowed);
    const Pixel p = pixel(8, 3);
    EXPECT_EQ(p[0] != 0 && p[2] != 0, c.filtered) << c.allowed << " under " << c.setting;
  }
}

}  // namespace
}  // namespace vg_test
