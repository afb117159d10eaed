// Fonts and glyphs, mask layers, image filters.
#include <cstdint>

#include "vg_drawing.h"

namespace vg_test {
namespace {

// Gives each test a font whose glyph 65 is a 4x4 square with an escapement of 6, so squares drawn
// in a row leave a gap two pixels wide.
class FontTest : public VgTest {
 protected:
  void SetUp() override {
    VgTest::SetUp();
    white_with_black_fill();
    font_ = vgCreateFont(4);
    square_ = rectangle(0, 0, 4, 4);
    const VGfloat origin[2] = {0, 0}, escapement[2] = {6, 0};
    vgSetGlyphToPath(font_, 65, square_, VG_FALSE, origin, escapement);
  }
  // The base tear-down runs last, so the font and path are destroyed while what the base set up is
  // still in place.
  void TearDown() override {
    vgDestroyFont(font_);
    vgDestroyPath(square_);
    VgTest::TearDown();
  }
  VGFont font_ = VG_INVALID_HANDLE;
  VGPath square_ = VG_INVALID_HANDLE;
};

// From x = 2 the first square covers 2 to 5 and moves the origin to 8; the second covers 8 to 11
// and moves it to 14. Two squares of 16 pixels give the area of 32.
TEST_F(FontTest, GlyphsDrawAtTheGlyphOriginAndAdvanceIt) {
  const VGfloat start[2] = {2, 3};
  vgSetfv(VG_GLYPH_ORIGIN, 2, start);
  vgDrawGlyph(font_, 65, VG_FILL_PATH, VG_FALSE);
  vgDrawGlyph(font_, 65, VG_FILL_PATH, VG_FALSE);
  EXPECT_EQ(pixel(2, 3)[0], 0);
  EXPECT_EQ(pixel(6, 3)[0], 255);  // the gap between the two
  EXPECT_EQ(pixel(8, 3)[0], 0);
  VGfloat origin[2];
  vgGetfv(VG_GLYPH_ORIGIN, 2, origin);
  EXPECT_EQ(origin[0], 14);
  EXPECT_EQ(origin[1], 3);
  EXPECT_EQ(black_area(), 32);
  EXPECT_NO_VG_ERROR();
}

TEST_F(FontTest, DrawGlyphsWithAdjustmentsAndTheGlyphMatrix) {
  // The matrix mode has to be chosen before vgTranslate, which changes whichever matrix is
  // current; glyphs are drawn through this one.
  vgSeti(VG_MATRIX_MODE, VG_MATRIX_GLYPH_USER_TO_SURFACE);
  vgTranslate(0, 10);
  const VGuint glyphs[3] = {65, 65, 65};
  // An adjustment is added after its own glyph, so the 4 at index 1 shifts the third square, not
  // the second.
  const VGfloat dx[3] = {0, 4, 0};
  vgDrawGlyphs(font_, 3, glyphs, dx, nullptr, VG_FILL_PATH, VG_FALSE);
  EXPECT_EQ(pixel(0, 10)[0], 0);
  EXPECT_EQ(pixel(0, 9)[0], 255);
  // Origins: 0, then 6 + 0, then 6 + 6 + 4 = 16.
  EXPECT_EQ(pixel(6, 10)[0], 0);
  // Without the adjustment the third square would start here.
  EXPECT_EQ(pixel(12, 10)[0], 255);
  EXPECT_EQ(pixel(16, 10)[0], 0);
  EXPECT_EQ(black_area(), 48);
  EXPECT_NO_VG_ERROR();
}

// With no paint mode nothing is painted, yet the escapement still moves the origin from 0 to 6.
TEST_F(FontTest, ModeZeroOnlyAdvances) {
  vgDrawGlyph(font_, 65, 0, VG_FALSE);
  EXPECT_EQ(black_area(), 0);
  VGfloat origin[2];
  vgGetfv(VG_GLYPH_ORIGIN, 2, origin);
  EXPECT_EQ(origin[0], 6);
  EXPECT_NO_VG_ERROR();
}

// OpenVG holds on to the oldest unread error, so each failing call is checked before the next one
// is made.
TEST_F(FontTest, GlyphCountAndErrors) {
  EXPECT_EQ(vgGetParameteri(font_, VG_FONT_NUM_GLYPHS), 1);
  vgClearGlyph(font_, 65);
  EXPECT_EQ(vgGetParameteri(font_, VG_FONT_NUM_GLYPHS), 0);
  vgClearGlyph(font_, 65);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgDrawGlyph(font_, 65, VG_FILL_PATH, VG_FALSE);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  const VGuint glyphs[1] = {65};
  // The glyph array is valid here, so the count of zero alone causes the error.
  vgDrawGlyphs(font_, 0, glyphs, nullptr, nullptr, VG_FILL_PATH, VG_FALSE);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  EXPECT_EQ(vgCreateFont(-1), VG_INVALID_HANDLE);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  const VGfloat v[2] = {0, 0};
  vgSetGlyphToPath(font_, 1, square_, VG_FALSE, nullptr, v);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
}

using MaskTest = VgTest;

TEST_F(MaskTest, MaskLayersAndTheirArguments) {
  VGMaskLayer layer = vgCreateMaskLayer(8, 8);
  EXPECT_NE(layer, VG_INVALID_HANDLE);
  vgFillMaskLayer(layer, 0, 0, 8, 8, 0.5f);
  EXPECT_NO_VG_ERROR();
  // The rectangle would reach 4 + 8 = 12 in a layer 8 wide and high; it is refused, not clipped.
  vgFillMaskLayer(layer, 4, 4, 8, 8, 0.5f);  // beyond the layer
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgFillMaskLayer(layer, 0, 0, 1, 1, 1.5f);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgMask(layer, static_cast<VGMaskOperation>(0x1506), 0, 0, 4, 4);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  EXPECT_EQ(vgCreateMaskLayer(0, 4), VG_INVALID_HANDLE);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgDestroyMaskLayer(layer);
  EXPECT_NO_VG_ERROR();
}

class FilterTest : public VgTest {
 protected:
  // The rows are tightly packed, so abgr must hold at least w * h pixels. The caller destroys the
  // returned image.
  VGImage image_with(std::vector<std::uint32_t> abgr, int w, int h) {
    VGImage i = vgCreateImage(VG_sABGR_8888, w, h, VG_IMAGE_QUALITY_BETTER);
    vgImageSubData(i, abgr.data(), w * 4, VG_sABGR_8888, 0, 0, w, h);
    return i;
  }
  std::vector<std::uint32_t> read(VGImage i, int w, int h) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
    vgGetImageSubData(i, out.data(), w * 4, VG_sABGR_8888, 0, 0, w, h);
    return out;
  }
};

TEST_F(FilterTest, ColorMatrixSwapsChannels) {
  VGImage src = image_with({0xFF0000FFu}, 1, 1);  // opaque red
  VGImage dst = vgCreateImage(VG_sABGR_8888, 1, 1, VG_IMAGE_QUALITY_BETTER);
  // Red into blue, alpha kept.
  const VGfloat m[20] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
  // The matrix is column-major: its first four values say where source red goes, here to blue, and
  // the third four send blue to red.
  vgColorMatrix(dst, src, m);
  EXPECT_EQ(read(dst, 1, 1)[0], 0xFFFF0000u);
  vgColorMatrix(src, src, m);  // in place overlaps
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgDestroyImage(src);
  vgDestroyImage(dst);
}

// Nine taps of 128 scaled by 1/9 give 128 again. The pad and reflect tiling modes supply the same
// grey beyond the edges, so border pixels match too.
TEST_F(FilterTest, ConvolutionAndBlurKeepAFlatImageFlat) {
  VGImage src = image_with(std::vector<std::uint32_t>(16, 0xFF808080u), 4, 4);
  VGImage dst = vgCreateImage(VG_sABGR_8888, 4, 4, VG_IMAGE_QUALITY_BETTER);
  const VGshort box[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  vgConvolve(dst, src, 3, 3, 1, 1, box, 1.0f / 9, 0, VG_TILE_PAD);
  for (std::uint32_t p : read(dst, 4, 4)) EXPECT_EQ(p, 0xFF808080u);
  vgGaussianBlur(dst, src, 1.5f, 1.5f, VG_TILE_REFLECT);
  for (std::uint32_t p : read(dst, 4, 4)) EXPECT_EQ(p, 0xFF808080u);
  vgGaussianBlur(dst, src, 0, 1, VG_TILE_PAD);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  // A 16x3 kernel needs 48 entries and box has 9, so the size must be rejected before the kernel
  // is read.
  vgConvolve(dst, src, 16, 3, 1, 1, box, 1, 0, VG_TILE_PAD);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgDestroyImage(src);
  vgDestroyImage(dst);
}

TEST_F(FilterTest, LookupMapsEachChannel) {
  VGImage src = image_with({0xFF000010u}, 1, 1);
  VGImage dst = vgCreateImage(VG_sABGR_8888, 1, 1, VG_IMAGE_QUALITY_BETTER);
  VGubyte invert[256], same[256];
  for (int i = 0; i < 256; ++i) invert[i] = static_cast<VGubyte>(255 - i), same[i] = static_cast<VGubyte>(i);
  // Only red goes through the inverting table: 0x10 is 16, and 255 - 16 = 239, or 0xEF. Both flags
  // are false, so the results are taken as non-linear and non-premultiplied, like the destination.
  vgLookup(dst, src, invert, same, same, same, VG_FALSE, VG_FALSE);
  EXPECT_EQ(read(dst, 1, 1)[0], 0xFF0000EFu);
  vgDestroyImage(src);
  vgDestroyImage(dst);
  EXPECT_NO_VG_ERROR();
}

}  // namespace
}  // namespace vg_test
