// Drawn text: glyph ink lands where the outline tables put it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "DejaVu.h"
#include "shapes.h"
#include "text_support.h"

namespace {

using text_test::kSurfaceHeight;
using text_test::kSurfaceWidth;
using text_test::surface;

using Rgba = std::array<int, 4>;
const Rgba kWhite = {255, 255, 255, 255};
const Rgba kInk = {0, 0, 255, 255};  // the fill paint the tests set

Rgba pixel(int x, int y) {
  const std::uint8_t* p = surface().row(y) + 4 * x;
  return {p[0], p[1], p[2], p[3]};
}

// Font units stored in the tables (16.16 per point) to user units at `size`.
double units(int stored, int size) { return stored / 65536.0 * size; }

class RenderedText : public testing::Test {
 protected:
  void SetUp() override {
    paint_ = vgCreatePaint();
    const VGfloat blue[4] = {0, 0, 1, 1};
    vgSetParameterfv(paint_, VG_PAINT_COLOR, 4, blue);
    vgSetPaint(paint_, VG_FILL_PATH);
    vgSeti(VG_MATRIX_MODE, VG_MATRIX_PATH_USER_TO_SURFACE);
    clear();
    ASSERT_EQ(vgGetError(), VG_NO_ERROR);
  }
  // White surface, identity matrix.
  static void clear() {
    const VGfloat white[4] = {1, 1, 1, 1};
    vgSetfv(VG_CLEAR_COLOR, 4, white);
    vgClear(0, 0, kSurfaceWidth, kSurfaceHeight);
    vgLoadIdentity();
  }
  void TearDown() override {
    vgDestroyPaint(paint_);
    EXPECT_EQ(vgGetError(), VG_NO_ERROR);
  }

  VGPaint paint_ = VG_INVALID_HANDLE;
};

// Sans '!' at size 100: both parts span x 13136..21760 stored, that is
// 20.04..33.20; the dot spans y 0..16.48 and the stem is full width from
// y 54.35 to 96.83. Whole pixels inside are fully inked, pixels clear of the
// outline are untouched.
TEST_F(RenderedText, ExclamationMarkInksExactlyItsOutline) {
  struct Case {
    const char* name;
    VGfloat x, y;     // Text position
    VGfloat tx, ty;   // user transform in force (a translation)
    int glyph_x;      // the glyph's origin on the surface, x
    int glyph_y;      // and y
  };
  const Case cases[] = {
      {"at the origin", 0, 0, 0, 0, 0, 0},
      {"moved by the text position", 10, 20, 0, 0, 10, 20},
      {"moved by the current transform", 0, 0, 30, 5, 30, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear();
    vgTranslate(c.tx, c.ty);
    Text(c.x, c.y, "!", SansTypeface, 100);
    for (int row = 0; row < kSurfaceHeight; ++row)
      for (int col = 0; col < kSurfaceWidth; ++col) {
        const int gx = col - c.glyph_x, gy = row - c.glyph_y;
        const bool inside_columns = gx >= 21 && gx <= 32;
        const bool inside_rows = (gy >= 0 && gy <= 15) || (gy >= 55 && gy <= 95);
        const bool clear = gx < 20 || gx > 33 || gy < 0 || gy >= 97 || (gy >= 17 && gy <= 30);
        if (inside_columns && inside_rows) {
          ASSERT_EQ(pixel(col, row), kInk) << col << ", " << row;
        }
        if (clear) {
          ASSERT_EQ(pixel(col, row), kWhite) << col << ", " << row;
        }
      }
  }
}

TEST_F(RenderedText, InkedAreaIsTheOutlineArea) {
  Text(0, 0, "!", SansTypeface, 100);
  // Both contours of '!' are polygons: the shoelace formula gives their area.
  const int* p = DejaVuSans_glyphPoints;
  const int contours[2][2] = {{0, 5}, {5, 12}};  // pair ranges of the two contours
  double area = 0;
  for (const auto& range : contours) {
    double twice = 0;
    for (int i = range[0]; i < range[1] - 1; ++i)
      twice += units(p[2 * i], 100) * units(p[2 * i + 3], 100) - units(p[2 * i + 2], 100) * units(p[2 * i + 1], 100);
    area += std::fabs(twice) / 2;
  }
  double inked = 0;
  for (int row = 0; row < kSurfaceHeight; ++row)
    for (int col = 0; col < kSurfaceWidth; ++col) inked += (255 - pixel(col, row)[0]) / 255.0;
  EXPECT_NEAR(inked, area, area * 0.01);
}

TEST_F(RenderedText, SecondGlyphStartsOneAdvanceLater) {
  Text(0, 0, "!!", SansTypeface, 100);
  const double second = units(DejaVuSans_glyphAdvances[1], 100);  // 53.25
  const int first_col = static_cast<int>(std::ceil(second + units(13136, 100)));
  const int last_col = static_cast<int>(std::floor(second + units(21760, 100))) - 1;
  for (int row : {5, 60, 90}) {
    for (int col = first_col; col <= last_col; ++col) EXPECT_EQ(pixel(col, row), kInk) << col << ", " << row;
    EXPECT_EQ(pixel(first_col - 2, row), kWhite) << row;
    EXPECT_EQ(pixel(last_col + 2, row), kWhite) << row;
  }
}

// The counter of 'o' is a second contour inside the first; filled even-odd it
// stays white while the ring is inked.
TEST_F(RenderedText, CounterOfOStaysUnfilled) {
  const int g = 'o' - 32;
  const int* p = DejaVuSans_glyphPoints + 2 * DejaVuSans_glyphPointIndices[g];
  const int pairs = DejaVuSans_glyphPointIndices[g + 1] - DejaVuSans_glyphPointIndices[g];
  // Each MOVE starts a contour; find where the second begins.
  const unsigned char* commands = DejaVuSans_glyphInstructions + DejaVuSans_glyphInstructionIndices[g];
  std::vector<int> starts;
  int pair = 0;
  for (int i = 0; i < DejaVuSans_glyphInstructionCounts[g]; ++i) {
    if (commands[i] == 2) starts.push_back(pair);
    pair += commands[i] == 10 ? 2 : (commands[i] == 0 ? 0 : 1);
  }
  ASSERT_EQ(starts.size(), 2u);
  struct Box {
    int x0, y0, x1, y1;
  };
  auto box_of = [&](int from, int to) {
    Box b{p[2 * from], p[2 * from + 1], p[2 * from], p[2 * from + 1]};
    for (int i = from; i < to; ++i) {
      b.x0 = std::min(b.x0, p[2 * i]), b.x1 = std::max(b.x1, p[2 * i]);
      b.y0 = std::min(b.y0, p[2 * i + 1]), b.y1 = std::max(b.y1, p[2 * i + 1]);
    }
    return b;
  };
  Box outer = box_of(starts[0], starts[1]), inner = box_of(starts[1], pairs);
  if (inner.x0 < outer.x0) std::swap(inner, outer);
  ASSERT_GT(units(inner.x0 - outer.x0, 100), 4.0) << "the ring must be wide enough to hold a whole pixel";

  const int x0 = 10, y0 = 10;
  Text(x0, y0, "o", SansTypeface, 100);
  const int mid_row = static_cast<int>(y0 + units((inner.y0 + inner.y1) / 2, 100));
  const int ring_col = static_cast<int>(x0 + units((outer.x0 + inner.x0) / 2, 100));
  const int counter_col = static_cast<int>(x0 + units((inner.x0 + inner.x1) / 2, 100));
  EXPECT_EQ(pixel(ring_col, mid_row), kInk);
  EXPECT_EQ(pixel(counter_col, mid_row), kWhite);
  EXPECT_EQ(pixel(counter_col, static_cast<int>(y0 + units(outer.y0 + 4096, 100))), kInk);  // bottom of the ring
}

}  // namespace
