// Image filters against the standard's formulas (OpenVG 1.1 §12): the
// working colour space in full precision, the channel mask on grey
// destinations, and the tile fill colour in a separable convolution.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "vg_drawing.h"

namespace vg_test {
namespace {

double decode(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
double encode(double v) { return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055; }
int byte(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

class ImageFilterTest : public VgTest {
 protected:
  // A 1x1 sRGBA_8888 image of the given bytes.
  static VGImage pixel_image(Pixel p, VGImageFormat format = VG_sRGBA_8888) {
    const VGImage image = vgCreateImage(format, 1, 1, VG_IMAGE_QUALITY_NONANTIALIASED);
    const std::uint32_t packed = static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
    vgImageSubData(image, &packed, 4, VG_sRGBA_8888, 0, 0, 1, 1);
    return image;
  }
  static Pixel read(VGImage image) {
    std::uint32_t packed = 0;
    vgGetImageSubData(image, &packed, 4, VG_sRGBA_8888, 0, 0, 1, 1);
    return {static_cast<std::uint8_t>(packed >> 24), static_cast<std::uint8_t>(packed >> 16),
            static_cast<std::uint8_t>(packed >> 8), static_cast<std::uint8_t>(packed)};
  }
  static constexpr VGfloat kIdentity[20] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0};
};

TEST_F(ImageFilterTest, ALinearWorkingFormatKeepsFullPrecision) {
  // Through linear light and back: dark sRGB values come back as they were,
  // and a scale in linear light lands where the transfer function puts it.
  vgSeti(VG_FILTER_FORMAT_LINEAR, VG_TRUE);
  const VGImage src = pixel_image({5, 20, 200, 255});
  const VGImage dst = vgCreateImage(VG_sRGBA_8888, 1, 1, VG_IMAGE_QUALITY_NONANTIALIASED);
  vgColorMatrix(dst, src, kIdentity);
  EXPECT_EQ(read(dst), (Pixel{5, 20, 200, 255}));
  VGfloat half_blue[20] = {};
  std::copy(std::begin(kIdentity), std::end(kIdentity), half_blue);
  half_blue[10] = 0.5f;
  vgColorMatrix(dst, src, half_blue);
  EXPECT_EQ(read(dst)[2], byte(encode(0.5 * decode(200 / 255.0))));
  vgDestroyImage(src);
  vgDestroyImage(dst);
  EXPECT_NO_VG_ERROR();
}

TEST_F(ImageFilterTest, AGreyDestinationIgnoresTheChannelMask) {
  // Only red asked for, yet the grey value is the luminance of the whole
  // filtered colour (OpenVG 1.1 §12.2, §3.4).
  vgSeti(VG_FILTER_CHANNEL_MASK, VG_RED);
  const VGImage src = pixel_image({200, 100, 50, 255});
  const VGImage dst = vgCreateImage(VG_sL_8, 1, 1, VG_IMAGE_QUALITY_NONANTIALIASED);
  vgColorMatrix(dst, src, kIdentity);
  std::uint8_t grey = 0;
  vgGetImageSubData(dst, &grey, 1, VG_sL_8, 0, 0, 1, 1);
  const double luminance = 0.2126 * decode(200 / 255.0) + 0.7152 * decode(100 / 255.0) + 0.0722 * decode(50 / 255.0);
  EXPECT_NEAR(grey, byte(encode(luminance)), 1);
  vgDestroyImage(src);
  vgDestroyImage(dst);
  EXPECT_NO_VG_ERROR();
}

TEST_F(ImageFilterTest, TheTileFillColourIsWeighedByEveryTap) {
  // A 1x1 transparent source, kernel x {2}, kernel y {1, 1}: the output is
  // 2 p(0, 0) + 2 p(0, 1), and p(0, 1), above the image, is the fill colour.
  const VGfloat fill[4] = {0.25f, 0, 0, 0.25f};
  vgSetfv(VG_TILE_FILL_COLOR, 4, fill);
  const VGImage src = pixel_image({0, 0, 0, 0});
  const VGImage dst = vgCreateImage(VG_sRGBA_8888, 1, 1, VG_IMAGE_QUALITY_NONANTIALIASED);
  const int f = byte(0.25);
  const int expected = byte(2.0 * f / 255);
  const VGshort kx[1] = {2}, ky[2] = {1, 1};
  vgSeparableConvolve(dst, src, 1, 2, 0, 0, kx, ky, 1, 0, VG_TILE_FILL);
  EXPECT_EQ(read(dst), (Pixel{static_cast<std::uint8_t>(expected), 0, 0, static_cast<std::uint8_t>(expected)}));
  const VGshort kernel[2] = {2, 2};  // the same kernel whole, column-major
  vgConvolve(dst, src, 1, 2, 0, 0, kernel, 1, 0, VG_TILE_FILL);
  EXPECT_EQ(read(dst), (Pixel{static_cast<std::uint8_t>(expected), 0, 0, static_cast<std::uint8_t>(expected)}));
  vgDestroyImage(src);
  vgDestroyImage(dst);
  EXPECT_NO_VG_ERROR();
}

}  // namespace
}  // namespace vg_test
