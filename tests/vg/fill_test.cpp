// Filling: exact coverage on pixel boundaries, analytic areas, fill rules,
// open subpaths, clipping to the surface, quality and blending.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>

#include "vg_drawing.h"

namespace vg_test {
namespace {

class FillTest : public VgTest {
 protected:
  void SetUp() override {
    VgTest::SetUp();
    white_with_black_fill();
  }
  // A circle as two half arcs.
  VGPath circle(float cx, float cy, float r) {
    return path({VG_MOVE_TO_ABS, VG_SCCWARC_TO_ABS, VG_SCCWARC_TO_ABS, VG_CLOSE_PATH},
                {cx + r, cy, r, r, 0, cx - r, cy, r, r, 0, cx + r, cy});
  }
  int black() const { return count([](Pixel p) { return p == Pixel{0, 0, 0, 255}; }); }
  // Two nested squares; `inner_reversed` winds the inner one the other way.
  VGPath nested(bool inner_reversed) {
    if (inner_reversed)
      return path({VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_CLOSE_PATH, VG_MOVE_TO_ABS,
                     VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_CLOSE_PATH},
                    {0, 0, 20, 0, 20, 20, 0, 20, 5, 5, 5, 15, 15, 15, 15, 5});
    return path({VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_CLOSE_PATH, VG_MOVE_TO_ABS,
                   VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_CLOSE_PATH},
                  {0, 0, 20, 0, 20, 20, 0, 20, 5, 5, 15, 5, 15, 15, 5, 15});
  }
  int white() const { return count([](Pixel p) { return p == Pixel{255, 255, 255, 255}; }); }
  // A linear gradient whose two stops are the same black: the exact rendering
  // of a shape, rasterised where it lies.
  static void black_gradient() {
    VGPaint paint = vgCreatePaint();
    vgSetParameteri(paint, VG_PAINT_TYPE, VG_PAINT_TYPE_LINEAR_GRADIENT);
    const VGfloat line[4] = {0, 0, 1, 0}, stops[10] = {0, 0, 0, 0, 1, 1, 0, 0, 0, 1};
    vgSetParameterfv(paint, VG_PAINT_LINEAR_GRADIENT, 4, line);
    vgSetParameterfv(paint, VG_PAINT_COLOR_RAMP_STOPS, 10, stops);
    vgSetPaint(paint, VG_FILL_PATH);
    vgDestroyPaint(paint);
  }
  // `p` filled black at (x, y) on white, by the exact rendering or as a solid
  // fill, three times over: at a new placement of a path filled before, the
  // first solid fill is written straight from the rasteriser, the second is
  // recorded on the way, the third is a replay. The pixels after each.
  std::vector<std::vector<std::uint8_t>> three_fills(VGPath p, float x, float y, bool exact) {
    if (exact) black_gradient();
    else set_colour(0, 0, 0, 1);
    vgLoadIdentity();
    vgTranslate(x, y);
    std::vector<std::vector<std::uint8_t>> each;
    for (int n = 0; n < 3; ++n) {
      fill_surface({255, 255, 255, 255});
      vgDrawPath(p, VG_FILL_PATH);
      each.push_back(pixels());
    }
    return each;
  }
};

TEST_F(FillTest, ARectangleOnPixelBoundariesIsExact) {
  draw(rectangle(3, 5, 10, 7));
  EXPECT_EQ(black(), 70);
  EXPECT_EQ(white(), kWidth * kHeight - 70);
  EXPECT_EQ(pixel(3, 5), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(pixel(12, 11), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(pixel(13, 11), (Pixel{255, 255, 255, 255}));
  EXPECT_EQ(pixel(12, 12), (Pixel{255, 255, 255, 255}));
  EXPECT_EQ(pixel(2, 5), (Pixel{255, 255, 255, 255}));
  EXPECT_EQ(pixel(3, 4), (Pixel{255, 255, 255, 255}));
}

TEST_F(FillTest, AnEdgeThroughPixelCentresCoversHalf) {
  draw(rectangle(2.5f, 2, 5, 4));  // x from 2.5 to 7.5
  EXPECT_NEAR(pixel(2, 3)[0], 128, 1);
  EXPECT_NEAR(pixel(7, 3)[0], 128, 1);
  EXPECT_EQ(pixel(3, 3), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(pixel(2, 3)[3], 255);
  EXPECT_NEAR(black_area(), 20, 0.1);
}

TEST_F(FillTest, ADiscCoversPiRSquared) {
  for (float r : {3.0f, 7.5f, 20.0f}) {
    white_with_black_fill();
    draw(circle(32.3f, 24.1f, r));
    EXPECT_NEAR(black_area(), std::numbers::pi * r * r, 0.01 * std::numbers::pi * r * r + 0.5) << "radius " << r;
  }
}

TEST_F(FillTest, CurvesAreFlattenedAfterTheTransform) {
  vgTranslate(32, 24);
  vgScale(20, 20);
  draw(circle(0, 0, 1));  // radius 1 in user units, 20 pixels on the surface
  EXPECT_NEAR(black_area(), std::numbers::pi * 400, 4);
}

TEST_F(FillTest, GlyphStylePathsInFixedPoint) {
  // A 2 x 1 unit rectangle in 16.16 fixed point, scaled by 8 like a glyph.
  const std::int32_t coords[8] = {0, 0, 2 << 16, 0, 2 << 16, 1 << 16, 0, 1 << 16};
  const VGubyte segments[5] = {VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_CLOSE_PATH};
  VGPath p = vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_S_32, 1.0f / 65536, 0, 0, 0, VG_PATH_CAPABILITY_ALL);
  vgAppendPathData(p, 5, segments, coords);
  vgTranslate(4, 4);
  vgScale(8, 8);
  draw(p);
  EXPECT_EQ(black(), 16 * 8);
  EXPECT_EQ(pixel(4, 4), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(pixel(19, 11), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(pixel(20, 11), (Pixel{255, 255, 255, 255}));
}

struct RuleCase {
  VGFillRule rule;
  bool inner_reversed;
  bool hole;
};

TEST_F(FillTest, FillRules) {
  const RuleCase cases[] = {
      {VG_EVEN_ODD, false, true},
      {VG_EVEN_ODD, true, true},
      {VG_NON_ZERO, false, false},
      {VG_NON_ZERO, true, true},
  };
  for (const RuleCase& c : cases) {
    white_with_black_fill();
    vgSeti(VG_FILL_RULE, c.rule);
    draw(nested(c.inner_reversed));
    EXPECT_EQ(black(), c.hole ? 400 - 100 : 400) << "rule " << c.rule << (c.inner_reversed ? " reversed" : "");
    EXPECT_EQ(pixel(10, 10)[0], c.hole ? 255 : 0);
  }
}

TEST_F(FillTest, OpenSubpathsAreFilledAsIfClosed) {
  // A right triangle without a closing segment, then a second subpath.
  draw(path({VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_MOVE_TO_ABS, VG_HLINE_TO_REL, VG_VLINE_TO_REL,
             VG_HLINE_TO_REL},
            {0, 0, 10, 0, 0, 10, 30, 30, 4, 4, -4}));
  EXPECT_NEAR(black_area(), 50 + 16, 0.05);
  EXPECT_EQ(pixel(31, 31), (Pixel{0, 0, 0, 255}));
}

TEST_F(FillTest, DrawingIsClippedToTheSurface) {
  draw(rectangle(-10, -10, 15, 20));  // 5 x 10 on the surface
  EXPECT_EQ(black(), 50);
  draw(rectangle(kWidth - 2, kHeight - 3, 100, 100));
  EXPECT_EQ(black(), 56);
  const std::vector<std::uint8_t> before = pixels();
  draw(rectangle(kWidth, 0, 10, 10));    // touches the right edge only
  draw(rectangle(-100, -100, 50, 50));   // wholly outside
  vgTranslate(1e6f, 0);
  draw(rectangle(0, 0, 10, 10));
  EXPECT_EQ(pixels(), before);
}

TEST_F(FillTest, DegenerateGeometryDrawsNothingAndNeverFails) {
  const std::vector<std::uint8_t> before = pixels();
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  draw(rectangle(5, 5, 0, 10));
  draw(path({VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS}, {1, 1, 20, 20, 40, 40}));  // collinear
  draw(path({VG_MOVE_TO_ABS}, {3, 3}));
  draw(path({VG_CLOSE_PATH}, {}));
  draw(vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1, 0, 0, 0, VG_PATH_CAPABILITY_ALL));
  draw(rectangle(nan, 0, 5, 5));
  draw(rectangle(0, 0, inf, 5));
  vgScale(0, 0);
  draw(rectangle(0, 0, 10, 10));
  EXPECT_EQ(pixels(), before);
  vgLoadIdentity();
  draw(rectangle(-1e30f, -1e30f, 2e30f, 2e30f));  // huge but covering: fills
  EXPECT_EQ(black(), kWidth * kHeight);
}

TEST_F(FillTest, DrawPathChecksItsPaintModes) {
  VGPath p = rectangle(0, 0, 10, 10);
  vgDrawPath(p, 0);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgDrawPath(p, 4);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  EXPECT_EQ(black(), 0);
  vgDrawPath(p, VG_FILL_PATH | VG_STROKE_PATH);
  EXPECT_GT(black(), 0);
  vgDestroyPath(p);
}

TEST_F(FillTest, NonAntialiasedPixelsAreAllOrNothing) {
  vgSeti(VG_RENDERING_QUALITY, VG_RENDERING_QUALITY_NONANTIALIASED);
  draw(circle(30.2f, 20.7f, 9.3f));
  const int grey = count([](Pixel p) { return p[0] != 0 && p[0] != 255; });
  EXPECT_EQ(grey, 0);
  EXPECT_NEAR(black(), std::numbers::pi * 9.3 * 9.3, 12);
  // Half-covered pixels are in.
  white_with_black_fill();
  draw(rectangle(2.5f, 2, 5, 4));
  EXPECT_EQ(pixel(2, 3)[0], 0);
  EXPECT_EQ(pixel(8, 3)[0], 255);
}

TEST_F(FillTest, TranslucentPaintBlendsSourceOver) {
  set_colour(0, 0, 0, 0.5f);
  draw(rectangle(0, 0, 4, 4));
  EXPECT_NEAR(pixel(1, 1)[0], 128, 1);
  EXPECT_EQ(pixel(1, 1)[3], 255);
}

TEST_F(FillTest, TheSurfaceStaysNonPremultiplied) {
  fill_surface({0, 0, 0, 0});
  set_colour(1, 0, 0, 0.5f);
  draw(rectangle(0, 0, 4, 4));
  const Pixel p = pixel(1, 1);
  EXPECT_EQ(p[0], 255);  // the colour itself, not 128
  EXPECT_EQ(p[1], 0);
  EXPECT_NEAR(p[3], 128, 1);
  // Red at half alpha over that: alpha 0.75, colour still red.
  draw(rectangle(0, 0, 4, 4));
  EXPECT_EQ(pixel(1, 1)[0], 255);
  EXPECT_NEAR(pixel(1, 1)[3], 191, 1);
}

struct BlendCase {
  VGBlendMode mode;
  Pixel expected;  // red at alpha 0.5 onto opaque white
};

TEST_F(FillTest, BlendModes) {
  const BlendCase cases[] = {
      {VG_BLEND_SRC, {255, 0, 0, 128}},
      {VG_BLEND_SRC_OVER, {255, 128, 128, 255}},
      {VG_BLEND_DST_OVER, {255, 255, 255, 255}},
      {VG_BLEND_MULTIPLY, {255, 128, 128, 255}},
      {VG_BLEND_DARKEN, {255, 128, 128, 255}},
      {VG_BLEND_LIGHTEN, {255, 255, 255, 255}},
  };
  for (const BlendCase& c : cases) {
    fill_surface({255, 255, 255, 255});
    set_colour(1, 0, 0, 0.5f);
    vgSeti(VG_BLEND_MODE, c.mode);
    draw(rectangle(0, 0, 4, 4));
    const Pixel p = pixel(1, 1);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(p[k], c.expected[k], 1) << "mode 0x" << std::hex << c.mode << " channel " << k;
    EXPECT_EQ(pixel(5, 5), (Pixel{255, 255, 255, 255}));
  }
}

TEST_F(FillTest, TheRectangleShortcutGivesTheRasterisersPixels) {
  // The same rectangle as a plain rectangle and with a redundant vertex that
  // takes the general path; translucent, so every blend is visible.
  const float x = 3, y = 4, w = 20, h = 9;
  for (const float alpha : {1.0f, 0.4f}) {
    white_with_black_fill();
    set_colour(0.2f, 0.6f, 0.9f, alpha);
    vgTranslate(2, 1);
    draw(rectangle(x, y, w, h));
    const std::vector<std::uint8_t> direct = pixels();
    fill_surface({255, 255, 255, 255});
    draw(path({VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_CLOSE_PATH},
              {x, y, x + w / 2, y, x + w, y, x + w, y + h, x, y + h}));
    EXPECT_EQ(pixels(), direct) << "alpha " << alpha;
    vgLoadIdentity();
  }
}

TEST_F(FillTest, AShapeMovedByWholePixelsKeepsItsPixelsExactly) {
  // A glyph-like path drawn again and again, at positions a whole number of
  // pixels apart (its coverage may be replayed): every copy is the same.
  VGPath p = circle(0, 0, 4.3f);
  const auto block = [&](int x0, int y0) {
    std::vector<Pixel> out;
    for (int y = y0; y < y0 + 12; ++y)
      for (int x = x0; x < x0 + 12; ++x) out.push_back(pixel(x, y));
    return out;
  };
  for (int i = 0; i < 4; ++i) {
    vgLoadIdentity();
    vgTranslate(6.37f + 14 * i, 6.81f + 2 * i);
    vgDrawPath(p, VG_FILL_PATH);
  }
  const std::vector<Pixel> first = block(0, 0);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(block(14 * i, 2 * i), first) << "copy " << i;
  EXPECT_NEAR(black_area(), 4 * std::numbers::pi * 4.3 * 4.3, 4 * 0.6);
  vgDestroyPath(p);
}

TEST_F(FillTest, ASmallShapeAtAnyFractionOfAPixelStaysCloseToItsExactRendering) {
  // Small solid shapes are rasterised at their fraction of a pixel rounded
  // to 1/16 (so that moving text can reuse coverage): the shape moves by at
  // most 1/32 pixel each way. Against the exact rendering (a gradient whose
  // two stops are the same black, which is rasterised where it lies), an
  // edge pixel may change by at most 1/32 + 1/32 of its area for each edge
  // through it, and the ink as a whole stays the same.
  struct Shape {
    const char* name;
    VGPath path;
    int edges;  // the most edges one pixel may hold
  };
  const Shape shapes[] = {
      {"disc", circle(0, 0, 4.3f), 1},
      {"thin bar", path({VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_CLOSE_PATH},
                        {-5, -4, -4.3f, -4, 5, 4, 4.3f, 4}),
       2},
      {"two overlapping triangles",
       path({VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_CLOSE_PATH, VG_MOVE_TO_ABS, VG_LINE_TO_ABS,
             VG_LINE_TO_ABS, VG_CLOSE_PATH},
            {-6, -5, 6, -3.5f, -1, 6, 6, 5.5f, -6, 3, 1.5f, -6}),
       2},
  };
  // The shape filled black at (20 + fx, 20 + fy); the last of three fills.
  const auto render_each = [&](const Shape& shape, float fx, float fy, bool exact) {
    return three_fills(shape.path, 20 + fx, 20 + fy, exact);
  };
  const auto render = [&](const Shape& shape, float fx, float fy, bool exact) {
    return render_each(shape, fx, fy, exact).back();
  };
  for (const Shape& shape : shapes)
    for (int i = 0; i < 40; ++i) {
      // Fractions all over the pixel, through the cache's rounding points.
      const float fx = static_cast<float>(i) * 0.0371f, fy = static_cast<float>(i * 7 % 40) * 0.0259f;
      const std::vector<std::uint8_t> exact = render(shape, fx, fy, true), placed = render(shape, fx, fy, false);
      int worst = 0;
      double ink_exact = 0, ink_placed = 0;
      for (std::size_t k = 0; k < exact.size(); k += 4) {
        worst = std::max(worst, std::abs(exact[k] - placed[k]));
        ink_exact += 255 - exact[k], ink_placed += 255 - placed[k];
      }
      // 1/16 of a pixel's area per edge, and a level for the rounding of each.
      EXPECT_LE(worst, shape.edges * (255 / 16 + 1)) << shape.name << " at +" << fx << ", +" << fy;
      // Moving keeps the area; where contours overlap, anti-aliasing's edge
      // pixels do not quite.
      EXPECT_NEAR(ink_placed / 255, ink_exact / 255, shape.edges == 1 ? 0.15 : 0.3) << shape.name << " at +" << fx << ", +" << fy;
    }
  // On the phase grid itself nothing moves: the pixels are the exact ones,
  // under either fill rule.
  for (const VGFillRule rule : {VG_EVEN_ODD, VG_NON_ZERO}) {
    vgSeti(VG_FILL_RULE, rule);
    for (const Shape& shape : shapes)
      for (int k = 0; k < 16; ++k) {
        const float fx = static_cast<float>(k) / 16, fy = static_cast<float>(k * 5 % 16) / 16;
        const std::vector<std::uint8_t> exact = render(shape, fx, fy, true);
        const auto placed = render_each(shape, fx, fy, false);
        for (std::size_t n = 0; n < placed.size(); ++n)
          EXPECT_EQ(placed[n], exact) << shape.name << " at +" << fx << ", +" << fy << " rule " << rule
                                      << " fill " << n;
      }
  }
  for (const Shape& shape : shapes) vgDestroyPath(shape.path);
  EXPECT_NO_VG_ERROR();
}

TEST_F(FillTest, AnOpaqueColourBlendsAsTheExactRenderingAtEveryCoverage) {
  // The small fills blend an opaque colour onto opaque pixels by fast paths
  // of their own (one pixel, two at a time, runs); each must give the result
  // of the general blend, in every channel, at whatever coverage an edge
  // leaves. A colour and a background of mixed channels, over a disc and a
  // sliver of a triangle, at a fraction of a pixel where nothing moves.
  const VGfloat colour[4] = {200 / 255.0f, 100 / 255.0f, 37 / 255.0f, 1};
  const Pixel background{13, 250, 99, 255};
  VGPath shapes[] = {circle(0, 0, 7.3f), path({VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_CLOSE_PATH},
                                              {-9, -8, 9, -6.5f, -8.5f, 9})};
  const auto render = [&](VGPath p, bool exact) {
    if (exact) {
      VGPaint paint = vgCreatePaint();
      vgSetParameteri(paint, VG_PAINT_TYPE, VG_PAINT_TYPE_LINEAR_GRADIENT);
      const VGfloat line[4] = {0, 0, 1, 0};
      const VGfloat stops[10] = {0, colour[0], colour[1], colour[2], 1, 1, colour[0], colour[1], colour[2], 1};
      vgSetParameterfv(paint, VG_PAINT_LINEAR_GRADIENT, 4, line);
      vgSetParameterfv(paint, VG_PAINT_COLOR_RAMP_STOPS, 10, stops);
      vgSetPaint(paint, VG_FILL_PATH);
      vgDestroyPaint(paint);
    } else {
      set_colour(colour[0], colour[1], colour[2], 1);
    }
    vgLoadIdentity();
    vgTranslate(20.3125f, 21.5625f);
    std::vector<std::vector<std::uint8_t>> each;
    for (int n = 0; n < 3; ++n) {  // written straight, recorded, replayed
      fill_surface(background);
      vgDrawPath(p, VG_FILL_PATH);
      each.push_back(pixels());
    }
    return each;
  };
  for (VGPath p : shapes) {
    const std::vector<std::uint8_t> exact = render(p, true).back();
    int partial = 0;
    for (std::size_t k = 0; k < exact.size(); k += 4) partial += exact[k] != background[0] && exact[k] != 200;
    EXPECT_GT(partial, 20);  // the edges hold many coverages
    const auto placed = render(p, false);
    for (std::size_t n = 0; n < placed.size(); ++n) EXPECT_EQ(placed[n], exact) << "fill " << n;
    vgDestroyPath(p);
  }
  EXPECT_NO_VG_ERROR();
}

TEST_F(FillTest, ASmallShapeAcrossAnEdgeOfTheSurfaceGetsTheExactPixels) {
  // Small solid fills are rasterised whole and cut where they are written;
  // across each edge and corner, and wholly off, the three ways of writing
  // them give the same pixels, and those of the exact rendering (at fractions
  // of a pixel on the cache's 1/16 grid, where nothing moves) up to a level:
  // the exact one cuts the outline at the edge, rounding where it cuts.
  VGPath disc = circle(0, 0, 5.6f);
  const float right = kWidth, top = kHeight;
  const struct {
    const char* where;
    float x, y;
  } placements[] = {
      {"left", -2.3125f, 20.25f},      {"right", right - 1.625f, 18.5f},   {"bottom", 21.75f, -3.125f},
      {"top", 17.3125f, top - 2.1875f}, {"corner", -1.4375f, -0.875f}, {"off", -30.5f, 20},
  };
  for (const auto& at : placements) {
    const std::vector<std::uint8_t> exact = three_fills(disc, at.x, at.y, true).back();
    const auto placed = three_fills(disc, at.x, at.y, false);
    for (std::size_t n = 0; n < placed.size(); ++n) {
      EXPECT_EQ(placed[n], placed[0]) << at.where << " fill " << n;
      int worst = 0;
      for (std::size_t k = 0; k < exact.size(); ++k) worst = std::max(worst, std::abs(exact[k] - placed[n][k]));
      EXPECT_LE(worst, 1) << at.where << " fill " << n;
    }
  }
  vgDestroyPath(disc);
  EXPECT_NO_VG_ERROR();
}

TEST_F(FillTest, ASmallShapeFarFromItsOriginIsDrawnWhereItLies) {
  // A triangle far out along x, brought back by the translation: small on
  // the surface, but its own coordinates lie beyond what a packed scanline's
  // 16-bit positions hold (40,000), or beyond what the rasteriser's 1/256
  // pixel holds in 32 bits (5e8). All three writes, the recorded one too.
  for (const float far : {40000.0f, 5e8f}) {  // multiples of 32: the corners stay exact in float
    VGPath p = path({VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_CLOSE_PATH}, {far, 4, far + 32, 4, far, 36});
    const std::vector<std::uint8_t> exact = three_fills(p, -far, 0.5f, true).back();
    const auto placed = three_fills(p, -far, 0.5f, false);
    for (std::size_t n = 0; n < placed.size(); ++n) EXPECT_EQ(placed[n], exact) << "at " << far << " fill " << n;
    EXPECT_NEAR(black_area(), 32 * 32 / 2.0, 0.5) << "at " << far;
    vgDestroyPath(p);
  }
  EXPECT_NO_VG_ERROR();
}

TEST_F(FillTest, ANewPathOfAShapeSeenBeforeIsDrawnAsItself) {
  // A balloon is a new path every frame, the same shape somewhere else; its
  // outline may be found by its shape. Each new disc, wherever it lies and
  // whatever came before, must give its own exact rendering's pixels to
  // within a level: not those of a disc a hundredth of a pixel larger, drawn
  // just before in the same place, nor those of the same disc under another scale.
  const struct {
    float x, y, r, scale;
  } discs[] = {
      {20.3f, 21.7f, 6, 1},    {40.61f, 22.13f, 6, 1},  {20.3f, 21.7f, 6.01f, 1}, {20.3f, 21.7f, 6, 1},
      {33.37f, 40.9f, 6, 1},   {16.2f, 15.4f, 6, 1.5f}, {45.5f, 45.5f, 6, 1},      {30.01f, 12.99f, 9.5f, 1},
      {31.27f, 41.63f, 9.5f, 1}, {30.01f, 12.99f, 9.51f, 1},
  };
  for (const auto& d : discs) {
    const auto draw = [&](bool exact) {
      fill_surface({255, 255, 255, 255});
      if (exact) black_gradient();
      else set_colour(0, 0, 0, 1);
      vgLoadIdentity();
      vgScale(d.scale, d.scale);
      VGPath p = circle(d.x, d.y, d.r);
      vgDrawPath(p, VG_FILL_PATH);
      vgDestroyPath(p);
      return pixels();
    };
    const std::vector<std::uint8_t> exact = draw(true), placed = draw(false);
    int worst = 0;
    for (std::size_t k = 0; k < exact.size(); ++k) worst = std::max(worst, std::abs(exact[k] - placed[k]));
    EXPECT_LE(worst, 1) << "disc r " << d.r << " at " << d.x << ", " << d.y << " scale " << d.scale;
  }
  EXPECT_NO_VG_ERROR();
}

TEST_F(FillTest, ChangingAPathOrTheStateChangesWhatIsDrawn) {
  VGPath p = rectangle(0, 0, 3.5f, 3.5f);  // not on pixel boundaries: rasterised
  vgTranslate(10.25f, 10.25f);
  vgDrawPath(p, VG_FILL_PATH);
  const std::vector<std::uint8_t> once = pixels();
  fill_surface({255, 255, 255, 255});
  vgDrawPath(p, VG_FILL_PATH);  // the second fill may reuse coverage
  EXPECT_EQ(pixels(), once);
  const double one = black_area();
  // More geometry: the new outline, not the remembered one.
  const VGubyte more[5] = {VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_CLOSE_PATH};
  const VGfloat square[8] = {10, 0, 13.5f, 0, 13.5f, 3.5f, 10, 3.5f};
  vgAppendPathData(p, 5, more, square);
  fill_surface({255, 255, 255, 255});
  vgDrawPath(p, VG_FILL_PATH);
  EXPECT_NEAR(black_area(), 2 * one, 0.05);
  // Another fill rule or quality is another coverage.
  fill_surface({255, 255, 255, 255});
  vgSeti(VG_RENDERING_QUALITY, VG_RENDERING_QUALITY_NONANTIALIASED);
  vgDrawPath(p, VG_FILL_PATH);
  EXPECT_EQ(count([](Pixel q) { return q[0] != 0 && q[0] != 255; }), 0);
  // Another colour, the same coverage.
  set_colour(1, 0, 0, 1);
  vgDrawPath(p, VG_FILL_PATH);
  EXPECT_EQ(count([](Pixel q) { return q == Pixel{0, 0, 0, 255}; }), 0);
  vgDestroyPath(p);
  EXPECT_NO_VG_ERROR();
}

TEST_F(FillTest, ASmallShapeKeepsItsCurvesWhateverWasDrawnBefore) {
  // A disc whose outline lies far from its own origin, drawn where it shows:
  // its curves stay curves after a stroke or a large fill, which bound the
  // curves of their own draws to the surface.
  VGPath disc = circle(-40, -40, 6);
  const auto drawn_after = [&](const std::function<void()>& before) {
    fill_surface({255, 255, 255, 255});
    before();
    fill_surface({255, 255, 255, 255});
    set_colour(0, 0, 0, 1);
    vgLoadIdentity();
    vgTranslate(60.25f, 60.5f);
    vgDrawPath(disc, VG_FILL_PATH);
    return pixels();
  };
  const std::vector<std::uint8_t> alone = drawn_after([] {});
  EXPECT_NEAR(black_area(), std::numbers::pi * 36, 0.5);
  VGPath line = path({VG_MOVE_TO_ABS, VG_LINE_TO_ABS}, {2, 2, 30, 20});
  const std::vector<std::uint8_t> after_stroke = drawn_after([&] {
    vgSetf(VG_STROKE_LINE_WIDTH, 2);
    vgDrawPath(line, VG_STROKE_PATH);
  });
  EXPECT_EQ(after_stroke, alone);
  VGPath large = circle(0, 0, 5000);
  const std::vector<std::uint8_t> after_large_fill = drawn_after([&] { vgDrawPath(large, VG_FILL_PATH); });
  EXPECT_EQ(after_large_fill, alone);
  for (VGPath p : {disc, line, large}) vgDestroyPath(p);
  EXPECT_NO_VG_ERROR();
}

TEST_F(FillTest, ReplayedCoverageIsClippedWhereItIsWritten) {
  VGPath p = circle(0, 0, 6);
  vgTranslate(10.5f, 10.5f);
  vgDrawPath(p, VG_FILL_PATH);  // whole, remembered
  const double whole = black_area();
  fill_surface({255, 255, 255, 255});
  vgLoadIdentity();
  vgTranslate(2.5f, 10.5f);  // now partly off the surface
  vgDrawPath(p, VG_FILL_PATH);
  // Less the circular segment beyond x = 0, 2.5 from the centre.
  const double segment = 36 * std::acos(2.5 / 6) - 2.5 * std::sqrt(36 - 2.5 * 2.5);
  EXPECT_NEAR(black_area(), whole - segment, 0.5);
  fill_surface({255, 255, 255, 255});
  const VGint rect[4] = {0, 0, 6, 48};
  vgSetiv(VG_SCISSOR_RECTS, 4, rect);
  vgSeti(VG_SCISSORING, VG_TRUE);
  vgLoadIdentity();
  vgTranslate(10.5f, 10.5f);
  vgDrawPath(p, VG_FILL_PATH);
  int outside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 6; x < kWidth; ++x) outside += pixel(x, y)[0] != 255;
  EXPECT_EQ(outside, 0);
  EXPECT_GT(black_area(), 0);
  vgDestroyPath(p);
  EXPECT_NO_VG_ERROR();
}

TEST_F(FillTest, DrawingFollowsTheSurfaceTheContextIsCurrentOn) {
  vc_test::Canvas larger(3 * kWidth, 2 * kHeight, 255);
  const auto black_on_larger = [&] {
    int n = 0;
    for (std::size_t i = 0; i < larger.pixels().size(); i += 4) n += larger.pixels()[i] == 0 ? 1 : 0;
    return n;
  };
  context().make_current(&larger);
  draw(rectangle(2 * kWidth + 5, kHeight + 5, 2, 3));  // only on the larger surface
  EXPECT_EQ(black_on_larger(), 6);
  context().make_current(&canvas());
  draw(rectangle(2 * kWidth + 5, kHeight + 5, 2, 3));
  draw(rectangle(kWidth - 2, kHeight - 2, 5, 5));
  EXPECT_EQ(black(), 4);
  EXPECT_EQ(black_on_larger(), 6);
}

TEST_F(FillTest, NoSurfaceMeansNothingToDraw) {
  context().make_current(nullptr);
  draw(rectangle(0, 0, 10, 10));
  vgClear(0, 0, 10, 10);
  EXPECT_NO_VG_ERROR();
  context().make_current(&canvas());
  EXPECT_EQ(white(), kWidth * kHeight);
}

}  // namespace
}  // namespace vg_test
