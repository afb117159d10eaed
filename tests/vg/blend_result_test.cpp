// A blend whose result is fully transparent leaves transparent black
// (0, 0, 0, 0), whatever the colours that went in (OpenVG 1.1 §13.3: the
// colour is taken as 0 where its division by alpha would divide by 0).
#include "vg_drawing.h"

namespace vg_test {
namespace {

using TransparentResultTest = VgTest;

// One blend whose result has zero alpha. The destination is given in bytes and the paint as floats
// from 0 to 1.
struct TransparentCase {
  const char* name;
  VGBlendMode mode;
  Pixel destination;
  float paint[4];
};

// Each row reaches zero alpha its own way: SRC takes the paint's 0, SRC_IN multiplies 1 by the
// destination's 0, SRC_OVER adds 0 and 0, and DST_IN multiplies the destination's full alpha by 0.
// The colours are not black, so any that survived would show.
const TransparentCase kCases[] = {
    {"src of a transparent colour", VG_BLEND_SRC, {10, 200, 30, 255}, {1, 0.5f, 0.25f, 0}},
    {"src in a transparent destination", VG_BLEND_SRC_IN, {40, 50, 60, 0}, {1, 0, 0, 1}},
    {"src over, nothing over nothing", VG_BLEND_SRC_OVER, {40, 50, 60, 0}, {1, 0, 0, 0}},
    {"dst in a transparent source", VG_BLEND_DST_IN, {40, 50, 60, 255}, {1, 1, 1, 0}},
};

TEST_F(TransparentResultTest, IsTransparentBlack) {
  for (const TransparentCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Both routes bring the same paint to the blend, so one expected pixel serves for both.
    for (const VGImageMode image_mode : {VG_DRAW_IMAGE_NORMAL, VG_DRAW_IMAGE_STENCIL}) {
      SCOPED_TRACE(image_mode == VG_DRAW_IMAGE_NORMAL ? "path" : "stencilled image");
      fill_surface(c.destination);
      vgSeti(VG_BLEND_MODE, c.mode);
      set_colour(c.paint[0], c.paint[1], c.paint[2], c.paint[3]);
      if (image_mode == VG_DRAW_IMAGE_NORMAL) {
        draw(rectangle(0, 0, kWidth, kHeight));
      } else {
        VGImage image = vgCreateImage(VG_sRGBA_8888, kWidth, kHeight, VG_IMAGE_QUALITY_NONANTIALIASED);
        // An opaque white stencil lets the paint through unchanged, which keeps this case equal to
        // the path case.
        const VGfloat white[4] = {1, 1, 1, 1};
        vgSetfv(VG_CLEAR_COLOR, 4, white);
        vgClearImage(image, 0, 0, kWidth, kHeight);
        vgSeti(VG_IMAGE_MODE, VG_DRAW_IMAGE_STENCIL);
        vgDrawImage(image);
        vgSeti(VG_IMAGE_MODE, VG_DRAW_IMAGE_NORMAL);
        vgDestroyImage(image);
      }
      EXPECT_EQ(pixel(5, 5), (Pixel{0, 0, 0, 0}));
      EXPECT_EQ(pixel(kWidth / 2, kHeight / 2), (Pixel{0, 0, 0, 0}));
    }
  }
  EXPECT_NO_VG_ERROR();
}

TEST_F(TransparentResultTest, ATransparentImageOverTransparentPixelsLeavesTransparentBlack) {
  fill_surface({40, 50, 60, 0});
  draw_uniform_image(8, 1, 0.5f, 0, 0, 4, 4);
  // Both pixels start with zero alpha, so the pair tells a pixel that was blended from one that
  // was only skipped.
  EXPECT_EQ(pixel(6, 6), (Pixel{0, 0, 0, 0}));
  EXPECT_EQ(pixel(2, 2), (Pixel{40, 50, 60, 0}));  // not drawn: left alone
  EXPECT_NO_VG_ERROR();
}

}  // namespace
}  // namespace vg_test
