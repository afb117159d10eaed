// Scissoring and vgClear: the union of the scissor rectangles, in surface
// coordinates, clips drawing, clearing and pixel writes (not reads).
#include <cstdint>

#include "vg_drawing.h"

namespace vg_test {
namespace {

// Paints black over a white surface and counts or samples pixels to find exactly where drawing
// landed. A test sets the scissor rectangles, fills or clears an area at least as large as the
// region of interest, and compares the black area with one worked out by hand. Counts show that
// nothing landed elsewhere, while single samples show where the region lies. Scissor state stays
// in the context between calls, so the order of setting, switching and drawing matters within a
// test.
class ScissorTest : public VgTest {
 protected:
  void SetUp() override {
    VgTest::SetUp();
    white_with_black_fill();
  }
  // Turns scissoring on and replaces the whole list. The count passed is the number of integers,
  // four to a rectangle, and an empty vector sets an empty list.
  void scissor(std::vector<VGint> rects) {
    vgSeti(VG_SCISSORING, VG_TRUE);
    vgSetiv(VG_SCISSOR_RECTS, static_cast<VGint>(rects.size()), rects.data());
  }
  void fill_all() { draw(rectangle(0, 0, kWidth, kHeight)); }
  // Matches opaque black exactly, so a partly covered or half-transparent pixel is not counted.
  int black() const { return count([](Pixel p) { return p == Pixel{0, 0, 0, 255}; }); }
  // The far edges are excluded: x0 = 5 with w = 10 covers pixels 5 to 14.
  bool inside(int x, int y, int x0, int y0, int w, int h) const { return x >= x0 && y >= y0 && x < x0 + w && y < y0 + h; }
};

TEST_F(ScissorTest, OneRectangleClipsDrawingExactly) {
  scissor({5, 6, 10, 7});
  fill_all();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      ASSERT_EQ(pixel(x, y)[0], inside(x, y, 5, 6, 10, 7) ? 0 : 255) << x << ", " << y;
  EXPECT_NO_VG_ERROR();
}

TEST_F(ScissorTest, SeveralRectanglesClipToTheirUnionBlendingOnce) {
  // Half-transparent paint makes a pixel drawn twice darker than one drawn once, which opaque
  // black would hide.
  set_colour(0, 0, 0, 0.5f);
  scissor({0, 0, 20, 20, 10, 10, 20, 20});
  fill_all();
  // Two 20 by 20 squares share the 10 by 10 block from (10, 10) to (20, 20), which counts once:
  // 700 pixels.
  const int union_area = 400 + 400 - 100;
  EXPECT_EQ(count([](Pixel p) { return p[0] != 255; }), union_area);
  EXPECT_EQ(pixel(15, 15), pixel(5, 5));  // the overlap is not blended twice
  EXPECT_EQ(pixel(25, 25), pixel(5, 5));
  EXPECT_NO_VG_ERROR();
}

TEST_F(ScissorTest, RectanglesAreInSurfaceCoordinates) {
  vgTranslate(20, 20);
  vgScale(2, 2);
  scissor({0, 0, 8, 8});
  // The matrix maps this to the square from 0 to 200, which covers the region. Were the scissor
  // transformed too, it would be 16 by 16 at (20, 20) instead of 64 pixels at the origin.
  draw(rectangle(-10, -10, 100, 100));
  EXPECT_EQ(black(), 64);
  EXPECT_EQ(pixel(7, 7)[0], 0);
  EXPECT_NO_VG_ERROR();
}

TEST_F(ScissorTest, ScissoringOnWithoutRectanglesDrawsNothing) {
  // An empty list with scissoring on clips everything away; it is not the same as scissoring off.
  scissor({});
  fill_all();
  EXPECT_EQ(black(), 0);
  scissor({3, 3, 0, 5, 3, 3, -4, 5});  // empty rectangles
  fill_all();
  EXPECT_EQ(black(), 0);
  EXPECT_NO_VG_ERROR();
}

TEST_F(ScissorTest, RectanglesReachingOffTheSurfaceAreCut) {
  scissor({-5, -5, 10, 10, kWidth - 3, kHeight - 2, 100, 100});
  fill_all();
  // The first rectangle keeps 5 by 5 pixels at the origin, the second 3 by 2 in the far corner.
  EXPECT_EQ(black(), 25 + 6);
  EXPECT_NO_VG_ERROR();
}

TEST_F(ScissorTest, NewRectanglesReplaceTheOldAndOffEndsClipping) {
  scissor({0, 0, 4, 4});
  scissor({10, 10, 2, 2});
  fill_all();
  EXPECT_EQ(black(), 4);
  EXPECT_EQ(pixel(1, 1)[0], 255);
  vgSeti(VG_SCISSORING, VG_FALSE);
  fill_all();
  EXPECT_EQ(black(), kWidth * kHeight);
  EXPECT_NO_VG_ERROR();
}

TEST_F(ScissorTest, SwitchingScissoringDrawsByTheRegionInForceNow) {
  scissor({0, 0, 4, 4});
  draw(rectangle(40, 30, 2, 2));  // outside the region
  EXPECT_EQ(black(), 0);
  vgSeti(VG_SCISSORING, VG_FALSE);
  // The same shape as before, so a clipping result kept from the earlier draw would leave it
  // missing.
  draw(rectangle(40, 30, 2, 2));
  EXPECT_EQ(black(), 4);
  const VGint rects[4] = {50, 40, 3, 3};
  vgSetiv(VG_SCISSOR_RECTS, 4, rects);  // set while off, in force once on
  vgSeti(VG_SCISSORING, VG_TRUE);
  draw(rectangle(0, 0, 10, 10));
  EXPECT_EQ(black(), 4);
  // Covers the new 3 by 3 region fully and adds its 9 pixels to the 4 already there.
  draw(rectangle(49, 39, 10, 10));
  EXPECT_EQ(black(), 4 + 9);
  EXPECT_NO_VG_ERROR();
}

TEST_F(ScissorTest, ClearFillsWithTheClampedColourUnblended) {
  // Components are clamped to 0..1 and then rounded to bytes: 255 becomes 1, -3 becomes 0, 0.5
  // gives 127.5 and so 128, and 0.25 gives 63.75 and so 64.
  const VGfloat colour[4] = {255, -3, 0.5f, 0.25f};
  vgSetfv(VG_CLEAR_COLOR, 4, colour);
  vgClear(2, 3, 4, 5);
  EXPECT_EQ(pixel(2, 3), (Pixel{255, 0, 128, 64}));  // alpha replaced, not blended
  EXPECT_EQ(pixel(5, 7), (Pixel{255, 0, 128, 64}));
  EXPECT_EQ(pixel(6, 7), (Pixel{255, 255, 255, 255}));
  EXPECT_EQ(count([](Pixel p) { return p == Pixel{255, 0, 128, 64}; }), 20);
  EXPECT_NO_VG_ERROR();
}

TEST_F(ScissorTest, AClearOfAnyWidthWritesExactlyItsPixels) {
  // Runs are written several pixels at a time, the last few by a store that
  // overlaps them: no width may write past its end or leave a gap.
  const VGfloat black_colour[4] = {0, 0, 0, 1};
  vgSetfv(VG_CLEAR_COLOR, 4, black_colour);
  for (int width = 1; width <= 40; ++width) {
    // Starting from white again keeps the previous, shorter run out of the count.
    fill_surface({255, 255, 255, 255});
    vgClear(3, 2, width, 1);
    EXPECT_EQ(black(), width) << "width " << width;
    EXPECT_EQ(pixel(2, 2), (Pixel{255, 255, 255, 255})) << "width " << width;
    EXPECT_EQ(pixel(3 + width, 2), (Pixel{255, 255, 255, 255})) << "width " << width;
  }
  EXPECT_NO_VG_ERROR();
}

TEST_F(ScissorTest, ClearIsCutToTheSurfaceAndChecksItsSize) {
  const VGfloat black_colour[4] = {0, 0, 0, 1};
  vgSetfv(VG_CLEAR_COLOR, 4, black_colour);
  vgClear(-10, -10, 15, 12);
  // From -10, a width of 15 ends at 5 and a height of 12 ends at 2.
  EXPECT_EQ(black(), 5 * 2);
  vgClear(0, 0, 0, 5);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgClear(0, 0, 5, -1);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  // Here x + width does not fit in 32 bits. The next call ends exactly at 0, so neither touches a
  // pixel, and both sizes are legal.
  vgClear(0x7FFFFFF0, 0x7FFFFFF0, 0x7FFFFFF0, 0x7FFFFFF0);  // no overflow
  vgClear(-0x7FFFFFFF, -0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF);
  EXPECT_NO_VG_ERROR();
  EXPECT_EQ(black(), 5 * 2);
}

TEST_F(ScissorTest, ClearIsScissored) {
  const VGfloat black_colour[4] = {0, 0, 0, 1};
  vgSetfv(VG_CLEAR_COLOR, 4, black_colour);
  scissor({0, 0, 4, 4, 8, 8, 2, 2});
  vgClear(0, 0, kWidth, kHeight);
  EXPECT_EQ(black(), 16 + 4);
  EXPECT_NO_VG_ERROR();
}

TEST_F(ScissorTest, PixelWritesAreScissoredReadsAreNot) {
  VGImage image = vgCreateImage(VG_sABGR_8888, 8, 8, VG_IMAGE_QUALITY_BETTER);
  const VGfloat red[4] = {1, 0, 0, 1};
  vgSetfv(VG_CLEAR_COLOR, 4, red);
  vgClearImage(image, 0, 0, 8, 8);
  scissor({2, 2, 2, 2});
  vgSetPixels(0, 0, image, 0, 0, 8, 8);
  EXPECT_EQ(count([](Pixel p) { return p == Pixel{255, 0, 0, 255}; }), 4);

  std::vector<std::uint32_t> green(64, 0xFF00FF00u);  // bytes 0, 255, 0, 255
  // The stride is in bytes: 8 pixels of 4 bytes make 32.
  vgWritePixels(green.data(), 32, VG_sABGR_8888, 0, 0, 8, 8);
  EXPECT_EQ(count([](Pixel p) { return p == Pixel{0, 255, 0, 255}; }), 4);

  vgCopyPixels(10, 10, 0, 0, 8, 8);
  EXPECT_EQ(count([](Pixel p) { return p == Pixel{0, 255, 0, 255}; }), 4);  // copy lands outside the scissor

  std::vector<std::uint32_t> read(64, 0);
  vgReadPixels(read.data(), 32, VG_sABGR_8888, 0, 0, 8, 8);
  EXPECT_EQ(read[0], 0xFFFFFFFFu);  // (0, 0): white, read despite the scissor
  // Row 2, column 2 is inside the scissor, so it holds the green written above.
  EXPECT_EQ(read[2 * 8 + 2], 0xFF00FF00u);

  vgGetPixels(image, 0, 0, 0, 0, 8, 8);
  std::vector<std::uint32_t> back(64, 0);
  vgGetImageSubData(image, back.data(), 32, VG_sABGR_8888, 0, 0, 8, 8);
  // Reading through an image and reading straight into memory must agree on all 64 pixels, inside
  // the scissor and out.
  EXPECT_EQ(back, read);
  vgDestroyImage(image);
  EXPECT_NO_VG_ERROR();
}

}  // namespace
}  // namespace vg_test
