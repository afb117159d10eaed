// The surface's alpha mask (OpenVG 1.1 §7.2): every mask operation from mask
// layers, images and rendered paths, copying the mask out, and masking of
// every kind of draw. The mask is observed by drawing opaque black over
// white with masking on: a pixel's red byte is then 255 x (1 - mask).
#include <cmath>
#include <cstdint>
#include <vector>

#include "vg_drawing.h"

namespace vg_test {
namespace {

class SurfaceMaskTest : public VgTest {
 protected:
  void SetUp() override {
    VgTest::SetUp();
    white_with_black_fill();
  }
  // A whole-surface layer holding `value` everywhere; the caller destroys it.
  VGMaskLayer layer_of(float value) {
    VGMaskLayer layer = vgCreateMaskLayer(kWidth, kHeight);
    vgFillMaskLayer(layer, 0, 0, kWidth, kHeight, value);
    return layer;
  }
  void set_mask(float value) {
    VGMaskLayer layer = layer_of(value);
    vgMask(layer, VG_SET_MASK, 0, 0, kWidth, kHeight);
    vgDestroyMaskLayer(layer);
  }
  // The mask at (x, y) as a byte, read by drawing black over white through it.
  int mask_at(int x, int y) {
    fill_surface({255, 255, 255, 255});
    vgSeti(VG_MASKING, VG_TRUE);
    draw(rectangle(0, 0, kWidth, kHeight));
    vgSeti(VG_MASKING, VG_FALSE);
    return 255 - pixel(x, y)[0];
  }
};

struct OperationCase {
  const char* name;
  VGMaskOperation operation;
  double (*equation)(double previous, double mask);
};

// Table 5 of OpenVG 1.1 §7.2.
const OperationCase kOperations[] = {
    {"clear", VG_CLEAR_MASK, [](double, double) { return 0.0; }},
    {"fill", VG_FILL_MASK, [](double, double) { return 1.0; }},
    {"set", VG_SET_MASK, [](double, double m) { return m; }},
    {"union", VG_UNION_MASK, [](double p, double m) { return 1 - (1 - m) * (1 - p); }},
    {"intersect", VG_INTERSECT_MASK, [](double p, double m) { return m * p; }},
    {"subtract", VG_SUBTRACT_MASK, [](double p, double m) { return p * (1 - m); }},
};

TEST_F(SurfaceMaskTest, EveryOperationFollowsItsEquationFromALayerAndFromAnImage) {
  const double previous = 0.6, incoming = 0.25;
  for (const OperationCase& c : kOperations) {
    SCOPED_TRACE(c.name);
    const int expected = static_cast<int>(std::lround(c.equation(previous, incoming) * 255));

    set_mask(previous);
    VGMaskLayer layer = layer_of(incoming);
    vgMask(layer, c.operation, 0, 0, kWidth, kHeight);
    vgDestroyMaskLayer(layer);
    EXPECT_NEAR(mask_at(10, 10), expected, 2) << "from a mask layer";

    // An image gives its alpha.
    set_mask(previous);
    VGImage image = vgCreateImage(VG_sRGBA_8888, kWidth, kHeight, VG_IMAGE_QUALITY_NONANTIALIASED);
    const VGfloat colour[4] = {1, 1, 1, static_cast<VGfloat>(incoming)};
    vgSetfv(VG_CLEAR_COLOR, 4, colour);
    vgClearImage(image, 0, 0, kWidth, kHeight);
    vgMask(image, c.operation, 0, 0, kWidth, kHeight);
    vgDestroyImage(image);
    EXPECT_NEAR(mask_at(10, 10), expected, 2) << "from an image";
  }
  EXPECT_NO_VG_ERROR();
}

TEST_F(SurfaceMaskTest, AFreshSurfaceMaskIsAllOnesAndMaskingOffIgnoresTheMask) {
  EXPECT_EQ(mask_at(0, 0), 255);
  EXPECT_EQ(mask_at(kWidth - 1, kHeight - 1), 255);
  vgMask(VG_INVALID_HANDLE, VG_CLEAR_MASK, 0, 0, kWidth, kHeight);
  draw(rectangle(0, 0, kWidth, kHeight));  // masking is off by default
  EXPECT_EQ(pixel(5, 5), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(mask_at(5, 5), 0);
  EXPECT_NO_VG_ERROR();
}

TEST_F(SurfaceMaskTest, ANewDrawingSurfaceFindsItsMaskAllOnes) {
  vgMask(VG_INVALID_HANDLE, VG_CLEAR_MASK, 0, 0, kWidth, kHeight);
  vc_test::Canvas other(8, 8);
  context().make_current(&other);
  headless().make_current();  // back on the first surface: its mask is reset
  EXPECT_EQ(mask_at(3, 3), 255);
  // Without a surface no mask layer is made, and no error is set.
  context().make_current(nullptr);
  EXPECT_EQ(vgCreateMaskLayer(4, 4), VG_INVALID_HANDLE);
  EXPECT_NO_VG_ERROR();
  headless().make_current();
}

TEST_F(SurfaceMaskTest, TheRegionIsClippedToTheSurfaceAndToTheSource) {
  // Clearing a rectangle partly off the surface.
  vgMask(VG_INVALID_HANDLE, VG_CLEAR_MASK, -5, -5, 10, 10);
  EXPECT_EQ(mask_at(4, 4), 0);
  EXPECT_EQ(mask_at(5, 4), 255);
  EXPECT_EQ(mask_at(4, 5), 255);
  // A 4x3 layer of zeros, asked to set a bigger rectangle at (20, 10): only
  // its own size changes, its pixel (0, 0) at (20, 10).
  VGMaskLayer small = vgCreateMaskLayer(4, 3);
  vgFillMaskLayer(small, 0, 0, 4, 3, 0);
  vgMask(small, VG_SET_MASK, 20, 10, 30, 30);
  vgDestroyMaskLayer(small);
  EXPECT_EQ(mask_at(20, 10), 0);
  EXPECT_EQ(mask_at(23, 12), 0);
  EXPECT_EQ(mask_at(24, 12), 255);
  EXPECT_EQ(mask_at(23, 13), 255);
  EXPECT_EQ(mask_at(19, 10), 255);
  EXPECT_NO_VG_ERROR();
}

TEST_F(SurfaceMaskTest, AnImageWithoutAlphaGivesItsRed) {
  VGImage image = vgCreateImage(VG_sRGBX_8888, 8, 8, VG_IMAGE_QUALITY_NONANTIALIASED);
  const VGfloat colour[4] = {0.2f, 0.9f, 0.9f, 1};
  vgSetfv(VG_CLEAR_COLOR, 4, colour);
  vgClearImage(image, 0, 0, 8, 8);
  vgMask(image, VG_SET_MASK, 0, 0, 8, 8);
  vgDestroyImage(image);
  EXPECT_NEAR(mask_at(3, 3), 51, 1);
  EXPECT_EQ(mask_at(8, 3), 255);
  EXPECT_NO_VG_ERROR();
}

TEST_F(SurfaceMaskTest, RenderToMaskUsesThePathsCoverage) {
  VGPath square = rectangle(10, 10, 20, 20);
  vgRenderToMask(square, VG_FILL_PATH, VG_SET_MASK);
  EXPECT_EQ(mask_at(15, 15), 255);
  EXPECT_EQ(mask_at(5, 5), 0);
  EXPECT_EQ(mask_at(35, 15), 0);
  // Subtracting a smaller square cuts a hole.
  VGPath inner = rectangle(15, 15, 5, 5);
  vgRenderToMask(inner, VG_FILL_PATH, VG_SUBTRACT_MASK);
  EXPECT_EQ(mask_at(17, 17), 0);
  EXPECT_EQ(mask_at(12, 12), 255);
  // Union with a stroke of the outer square: its outline, 4 wide.
  vgSetf(VG_STROKE_LINE_WIDTH, 4);
  vgRenderToMask(square, VG_STROKE_PATH, VG_UNION_MASK);
  EXPECT_EQ(mask_at(9, 20), 255);
  EXPECT_EQ(mask_at(7, 20), 0);
  // Filling ignores the path and covers everything.
  vgRenderToMask(inner, VG_FILL_PATH, VG_FILL_MASK);
  EXPECT_EQ(mask_at(0, 0), 255);
  vgDestroyPath(square);
  vgDestroyPath(inner);
  // Paint settings play no part: the drawing colour stays as it was.
  EXPECT_EQ(pixel(0, 0), (Pixel{0, 0, 0, 255}));
  EXPECT_NO_VG_ERROR();
}

TEST_F(SurfaceMaskTest, RenderToMaskFollowsTheScissor) {
  vgSeti(VG_SCISSORING, VG_TRUE);
  const VGint rect[4] = {0, 0, 20, kHeight};
  vgSetiv(VG_SCISSOR_RECTS, 4, rect);
  VGPath all = rectangle(0, 0, kWidth, kHeight);
  vgRenderToMask(all, VG_FILL_PATH, VG_SET_MASK);
  vgDestroyPath(all);
  vgSeti(VG_SCISSORING, VG_FALSE);
  EXPECT_EQ(mask_at(10, 10), 255);
  EXPECT_EQ(mask_at(30, 10), 0);  // outside the scissor the coverage was 0
  EXPECT_NO_VG_ERROR();
}

TEST_F(SurfaceMaskTest, CopyMaskCopiesARegionIntoALayerClipped) {
  vgMask(VG_INVALID_HANDLE, VG_CLEAR_MASK, 0, 0, 10, 10);  // zeros at the bottom left
  VGMaskLayer layer = layer_of(1);
  // The surface's (0, 0)-(9, 9) go to the layer's (30, 20), and the copy
  // from (-4, -4) is clipped to the surface: the layer's (30, 20) and on.
  vgCopyMask(layer, 26, 16, -4, -4, 14, 14);
  vgMask(VG_INVALID_HANDLE, VG_FILL_MASK, 0, 0, kWidth, kHeight);
  vgMask(layer, VG_SET_MASK, 0, 0, kWidth, kHeight);
  vgDestroyMaskLayer(layer);
  EXPECT_EQ(mask_at(30, 20), 0);
  EXPECT_EQ(mask_at(39, 29), 0);
  EXPECT_EQ(mask_at(40, 29), 255);
  EXPECT_EQ(mask_at(29, 20), 255);
  EXPECT_EQ(mask_at(5, 5), 255);
  EXPECT_NO_VG_ERROR();
}

TEST_F(SurfaceMaskTest, FillMaskLayerRoundsToTheNearestHalfUp) {
  VGMaskLayer layer = layer_of(0.5f);  // 127.5: the larger, 128
  vgMask(layer, VG_SET_MASK, 0, 0, kWidth, kHeight);
  vgDestroyMaskLayer(layer);
  EXPECT_EQ(mask_at(1, 1), 128);
  EXPECT_NO_VG_ERROR();
}

// Every kind of draw goes through the mask, the renderer's short ways too.
struct DrawCase {
  const char* name;
  void (*draw)(SurfaceMaskTest&);
};

void draw_aligned_rectangle(SurfaceMaskTest&) {
  VGPath p;
  {
    const VGubyte segments[] = {VG_MOVE_TO_ABS, VG_HLINE_TO_ABS, VG_VLINE_TO_ABS, VG_HLINE_TO_ABS, VG_CLOSE_PATH};
    const VGfloat coords[] = {0, 0, 64, 48, 0};
    p = vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1, 0, 0, 0, VG_PATH_CAPABILITY_ALL);
    vgAppendPathData(p, 5, segments, coords);
  }
  vgDrawPath(p, VG_FILL_PATH);
  vgDestroyPath(p);
}

void draw_small_shape_twice(SurfaceMaskTest&) {
  // A small solid shape drawn twice at the same place: the second comes from
  // the coverage cache.
  const VGubyte segments[] = {VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_CLOSE_PATH};
  const VGfloat coords[] = {0, 0, 64, 0, 0, 64};
  VGPath p = vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1, 0, 0, 0, VG_PATH_CAPABILITY_ALL);
  vgAppendPathData(p, 4, segments, coords);
  vgSeti(VG_MASKING, VG_FALSE);
  vgDrawPath(p, VG_FILL_PATH);  // unmasked, into the cache
  const VGfloat white[4] = {1, 1, 1, 1};
  vgSetfv(VG_CLEAR_COLOR, 4, white);
  vgClear(0, 0, 64, 48);
  vgSeti(VG_MASKING, VG_TRUE);
  vgTranslate(0.25f, 0.25f);
  vgDrawPath(p, VG_FILL_PATH);
  vgTranslate(-0.25f, -0.25f);
  vgDrawPath(p, VG_FILL_PATH);
  vgDestroyPath(p);
}

void draw_gradient(SurfaceMaskTest&) {
  VGPaint paint = vgCreatePaint();
  vgSetParameteri(paint, VG_PAINT_TYPE, VG_PAINT_TYPE_LINEAR_GRADIENT);
  const VGfloat points[4] = {0, 0, 64, 0};
  vgSetParameterfv(paint, VG_PAINT_LINEAR_GRADIENT, 4, points);
  const VGfloat stops[10] = {0, 0, 0, 0, 1, 1, 0, 0, 0, 1};
  vgSetParameterfv(paint, VG_PAINT_COLOR_RAMP_STOPS, 10, stops);
  vgSetPaint(paint, VG_FILL_PATH);
  const VGubyte segments[] = {VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_CLOSE_PATH};
  const VGfloat coords[] = {-0.5f, -0.5f, 64.5f, -0.5f, 64.5f, 48.5f, -0.5f, 48.5f};
  VGPath p = vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1, 0, 0, 0, VG_PATH_CAPABILITY_ALL);
  vgAppendPathData(p, 5, segments, coords);
  vgDrawPath(p, VG_FILL_PATH);
  vgDestroyPath(p);
  vgDestroyPaint(paint);
}

void draw_black_image(SurfaceMaskTest&) {
  VGImage image = vgCreateImage(VG_sRGBA_8888, 64, 48, VG_IMAGE_QUALITY_NONANTIALIASED);
  const VGfloat black[4] = {0, 0, 0, 1};
  vgSetfv(VG_CLEAR_COLOR, 4, black);
  vgClearImage(image, 0, 0, 64, 48);
  vgDrawImage(image);
  vgDestroyImage(image);
}

void draw_stroke(SurfaceMaskTest&) {
  vgSetf(VG_STROKE_LINE_WIDTH, 20);
  vgSetPaint(vgGetPaint(VG_FILL_PATH), VG_STROKE_PATH);
  const VGubyte segments[] = {VG_MOVE_TO_ABS, VG_LINE_TO_ABS};
  const VGfloat coords[] = {-10, 24, 80, 24};
  VGPath p = vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1, 0, 0, 0, VG_PATH_CAPABILITY_ALL);
  vgAppendPathData(p, 2, segments, coords);
  vgDrawPath(p, VG_STROKE_PATH);
  vgDestroyPath(p);
}

const DrawCase kDraws[] = {
    {"aligned rectangle", draw_aligned_rectangle}, {"small solid shape", draw_small_shape_twice},
    {"gradient", draw_gradient},                   {"image", draw_black_image},
    {"stroke", draw_stroke},
};

TEST_F(SurfaceMaskTest, EveryKindOfDrawIsMasked) {
  // The left half of the mask is 0, the right half 1; (20, 20) and (44, 20)
  // are inside every draw's shape, where it is black or (the gradient) dark.
  for (const DrawCase& c : kDraws) {
    SCOPED_TRACE(c.name);
    vgMask(VG_INVALID_HANDLE, VG_FILL_MASK, 0, 0, kWidth, kHeight);
    vgMask(VG_INVALID_HANDLE, VG_CLEAR_MASK, 0, 0, 32, kHeight);
    fill_surface({255, 255, 255, 255});
    set_colour(0, 0, 0, 1);
    vgSeti(VG_MASKING, VG_TRUE);
    c.draw(*this);
    vgSeti(VG_MASKING, VG_FALSE);
    EXPECT_EQ(pixel(20, 20), (Pixel{255, 255, 255, 255})) << "under mask 0";
    EXPECT_EQ(pixel(31, 20), (Pixel{255, 255, 255, 255})) << "under mask 0";
    EXPECT_LT(pixel(33, 20)[0], 128) << "under mask 1";
    EXPECT_NO_VG_ERROR();
  }
}

TEST_F(SurfaceMaskTest, APartialMaskScalesCoverage) {
  set_mask(0.5f);
  vgSeti(VG_MASKING, VG_TRUE);
  draw(rectangle(0, 0, kWidth, kHeight));
  EXPECT_NEAR(pixel(7, 7)[0], 127, 1);  // black at half coverage over white
  vgSeti(VG_BLEND_MODE, VG_BLEND_SRC);
  fill_surface({255, 255, 255, 255});
  draw(rectangle(0, 0, kWidth, kHeight));
  EXPECT_NEAR(pixel(7, 7)[0], 127, 1);  // the mask interpolates the SRC result too
  EXPECT_EQ(pixel(7, 7)[3], 255);
  EXPECT_NO_VG_ERROR();
}

}  // namespace
}  // namespace vg_test
