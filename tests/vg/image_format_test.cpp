// What an image of each format keeps (OpenVG 1.1 §10.2): the precision of
// its channels, opaque alpha where it has none, what a new image holds, and
// that an image without alpha draws opaque.
#include <cmath>
#include <vector>

#include "vg_drawing.h"

namespace vg_test {
namespace {

alignas(4) constexpr Pixel kIn{0xA5, 0x5A, 0x3C, 0xA5};

// A channel of 8 bits kept to `bits` bits and read back: the nearest of the
// 2^bits levels spread evenly over 0..255.
std::uint8_t kept(std::uint8_t v, int bits) {
  const double levels = (1 << bits) - 1;
  return static_cast<std::uint8_t>(std::lround(std::lround(v * levels / 255.0) * 255.0 / levels));
}

double srgb_to_linear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
double linear_to_srgb(double v) { return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055; }
// Luminance of kIn in linear light (OpenVG 1.1 §3.4).
double luminance() {
  return 0.2126 * srgb_to_linear(kIn[0] / 255.0) + 0.7152 * srgb_to_linear(kIn[1] / 255.0) +
         0.0722 * srgb_to_linear(kIn[2] / 255.0);
}

class ImageFormatTest : public VgTest {
 protected:
  VGImage create(VGImageFormat format, int w = 1, int h = 1) {
    const VGImage image = vgCreateImage(format, w, h, VG_IMAGE_QUALITY_NONANTIALIASED);
    EXPECT_NE(image, VG_INVALID_HANDLE) << "format " << format;
    return image;
  }
  Pixel read_back(VGImage image) {
    alignas(4) Pixel out{};
    vgGetImageSubData(image, out.data(), 4, VG_sABGR_8888, 0, 0, 1, 1);  // bytes R, G, B, A
    return out;
  }
};

struct FormatCase {
  VGImageFormat format;
  Pixel expected;  // kIn written in, read back
};

TEST_F(ImageFormatTest, WritesAreQuantisedToTheFormat) {
  const std::uint8_t r = kIn[0], g = kIn[1], b = kIn[2], a = kIn[3];
  const std::uint8_t grey = static_cast<std::uint8_t>(std::lround(linear_to_srgb(luminance()) * 255));
  const std::uint8_t linear_grey =
      static_cast<std::uint8_t>(std::lround(linear_to_srgb(std::lround(luminance() * 255) / 255.0) * 255));
  const FormatCase cases[] = {
      {VG_sRGB_565, {kept(r, 5), kept(g, 6), kept(b, 5), 255}},
      {VG_sBGR_565, {kept(r, 5), kept(g, 6), kept(b, 5), 255}},
      {VG_sRGBA_5551, {kept(r, 5), kept(g, 5), kept(b, 5), 255}},  // alpha 0xA5 rounds up to 1 bit set
      {VG_sABGR_1555, {kept(r, 5), kept(g, 5), kept(b, 5), 255}},
      {VG_sRGBA_4444, {kept(r, 4), kept(g, 4), kept(b, 4), kept(a, 4)}},
      {VG_sARGB_4444, {kept(r, 4), kept(g, 4), kept(b, 4), kept(a, 4)}},
      {VG_sRGBX_8888, {r, g, b, 255}},
      {VG_lRGBX_8888, {r, g, b, 255}},
      {VG_sRGBA_8888, kIn},
      {VG_lRGBA_8888, kIn},
      {VG_sL_8, {grey, grey, grey, 255}},
      {VG_lL_8, {linear_grey, linear_grey, linear_grey, 255}},
      {VG_BW_1, {0, 0, 0, 255}},  // luminance under one half
      {VG_A_8, {255, 255, 255, a}},
      {VG_A_4, {255, 255, 255, kept(a, 4)}},
      {VG_A_1, {255, 255, 255, 255}},
  };
  for (const FormatCase& c : cases) {
    const VGImage image = create(c.format);
    vgImageSubData(image, kIn.data(), 4, VG_sABGR_8888, 0, 0, 1, 1);
    EXPECT_EQ(read_back(image), c.expected) << "format " << c.format;
    // Taken from the surface, the same is kept.
    fill_surface(kIn);
    vgGetPixels(image, 0, 0, 0, 0, 1, 1);
    EXPECT_EQ(read_back(image), c.expected) << "format " << c.format << " from the surface";
    vgDestroyImage(image);
  }
  EXPECT_NO_VG_ERROR();
}

TEST_F(ImageFormatTest, TheQuantisationLevelsOfAChannel) {
  // Every byte written to a 565 image comes back as one of 32 (red) or 64
  // (green) evenly spread levels, the nearest.
  const VGImage image = create(VG_sRGB_565, 256, 1);
  std::vector<std::uint8_t> in(256 * 4), out(256 * 4);
  for (int i = 0; i < 256; ++i) in[i * 4] = in[i * 4 + 1] = in[i * 4 + 2] = in[i * 4 + 3] = static_cast<std::uint8_t>(i);
  vgImageSubData(image, in.data(), 256 * 4, VG_sABGR_8888, 0, 0, 256, 1);
  vgGetImageSubData(image, out.data(), 256 * 4, VG_sABGR_8888, 0, 0, 256, 1);
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<std::uint8_t>(i);
    ASSERT_EQ(out[i * 4], kept(v, 5)) << "red " << i;
    ASSERT_EQ(out[i * 4 + 1], kept(v, 6)) << "green " << i;
    ASSERT_EQ(out[i * 4 + 3], 255) << "alpha " << i;
  }
  vgDestroyImage(image);
  EXPECT_NO_VG_ERROR();
}

// A new image is transparent black, which without alpha is opaque black.
TEST_F(ImageFormatTest, ANewImageIsTransparentBlackAsItsFormatHoldsIt) {
  const FormatCase cases[] = {
      {VG_sRGBA_8888, {0, 0, 0, 0}}, {VG_sRGBA_8888_PRE, {0, 0, 0, 0}}, {VG_sRGBA_4444, {0, 0, 0, 0}},
      {VG_sRGBX_8888, {0, 0, 0, 255}}, {VG_lRGBX_8888, {0, 0, 0, 255}},  {VG_sRGB_565, {0, 0, 0, 255}},
      {VG_sL_8, {0, 0, 0, 255}},       {VG_BW_1, {0, 0, 0, 255}},        {VG_A_8, {255, 255, 255, 0}},
  };
  for (const FormatCase& c : cases) {
    const VGImage image = create(c.format);
    EXPECT_EQ(read_back(image), c.expected) << "format " << c.format;
    vgDestroyImage(image);
  }
  EXPECT_NO_VG_ERROR();
}

// An image without alpha draws opaque, even when its pixels came from a
// translucent surface; one with alpha blends.
TEST_F(ImageFormatTest, AnImageWithoutAlphaDrawsOpaque) {
  fill_surface({200, 100, 50, 0});
  const VGImage opaque = create(VG_sRGBX_8888, 4, 4);
  const VGImage translucent = create(VG_sRGBA_8888, 4, 4);
  vgGetPixels(opaque, 0, 0, 0, 0, 4, 4);
  vgGetPixels(translucent, 0, 0, 0, 0, 4, 4);
  fill_surface({0, 0, 255, 255});
  vgSeti(VG_MATRIX_MODE, VG_MATRIX_IMAGE_USER_TO_SURFACE);
  vgLoadIdentity();
  vgDrawImage(opaque);
  vgTranslate(10, 0);
  vgDrawImage(translucent);
  EXPECT_EQ(pixel(1, 1), (Pixel{200, 100, 50, 255}));
  EXPECT_EQ(pixel(11, 1), (Pixel{0, 0, 255, 255}));
  vgDestroyImage(opaque);
  vgDestroyImage(translucent);
  EXPECT_NO_VG_ERROR();
}

}  // namespace
}  // namespace vg_test
