// Clipping to one surface rectangle and the four transforms of the current matrix.
#include <VG/openvg.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "screen.h"
#include "shapes.h"

namespace shapes_test {
namespace {

using ClipTest = DrawingTest;
using TransformTest = DrawingTest;
using Matrix = std::array<VGfloat, 9>;

// Fills the canvas through the current matrix and the scissor, so it reaches every canvas pixel
// only while the matrix is the identity and no clip is set.
void cover_canvas(Rgba color) {
  Fill(color.r, color.g, color.b, 1);
  Rect(0, 0, kWidth, kHeight);
}

TEST_F(ClipTest, OnlyTheClipRectangleIsDrawnUntilClipEnd) {
  ClipRect(0, 0, 100, 100);
  cover_canvas(kBlue);
  // ClipRect takes a width and height, the box its two corners; from the origin both read 100,
  // 100.
  EXPECT_TRUE(only_box_is(read_screen(), {0, 0, 100, 100}, kBlue));

  // The next frame: still clipped.
  Start(kWidth, kHeight);
  // Start cannot clear outside the clip, so this snapshot supplies the pixels expected there
  // instead of a colour assumed by the test.
  const Screen started = read_screen();
  cover_canvas(kRed);
  Screen screen = read_screen();
  EXPECT_TRUE(unchanged_outside(screen, started, {0, 0, 100, 100}));
  EXPECT_TRUE(pixels_are(screen, [&](int x, int y) { return x < 100 && y < 100 ? kRed : started.at(x, y); }));

  ClipEnd();
  cover_canvas(kGreen);
  EXPECT_TRUE(pixels_are(read_screen(), [](int, int) { return kGreen; }));
}

TEST_F(ClipTest, StartClearsOnlyWithinTheClip) {
  // The blue must go down before the clip is set, or it would be confined to the rectangle and
  // leave nothing outside to compare with.
  cover_canvas(kBlue);
  ClipRect(0, 0, 100, 100);
  Start(kWidth, kHeight);
  EXPECT_TRUE(only_box_is(read_screen(), {0, 0, 100, 100}, kWhite, kBlue));
}

TEST_F(ClipTest, ASecondClipRectReplacesTheFirst) {
  ClipRect(0, 0, 100, 100);
  // The two rectangles do not overlap: a union would also paint the corner at the origin, and an
  // intersection would paint nothing. The expected box ends at 200 + 50 = 250 and 300 + 40 = 340.
  ClipRect(200, 300, 50, 40);
  cover_canvas(kBlack);
  EXPECT_TRUE(only_box_is(read_screen(), {200, 300, 250, 340}, kBlack));
}

TEST_F(ClipTest, TheClipIsInSurfacePixelsWhateverTheMatrix) {
  struct Case {
    const char* name;
    std::function<void()> transform;
  };
  const std::vector<Case> cases = {
      {"translated", [] { Translate(300, 200); }},
      {"scaled", [] { Scale(0.5f, 3); }},
      {"rotated", [] { Rotate(30); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Start loads the identity, so the transform of one case does not build on that of the case
    // before.
    Start(kWidth, kHeight);
    c.transform();
    // If the matrix applied to the clip, Translate(300, 200) would put its corner at (350, 260)
    // instead of (50, 60).
    ClipRect(50, 60, 100, 100);
    Fill(0, 0, 0, 1);
    vgLoadIdentity();  // the drawing covers the canvas; only the clip was given under the transform
    Rect(0, 0, kWidth, kHeight);
    EXPECT_TRUE(only_box_is(read_screen(), {50, 60, 150, 160}, kBlack));
    ClipEnd();
  }
}

TEST_F(ClipTest, ClipRectSwitchesScissoringOnWithOneRectangle) {
  const std::vector<std::string> log = record([] {
    ClipRect(1, -2, 300, 4);
    ClipEnd();
  });
  // The log must match entry for entry: two calls for ClipRect, one for ClipEnd, and the negative
  // y handed on as given.
  EXPECT_EQ(log, (std::vector<std::string>{"vgSeti(4401, 1)", "vgSetiv(4358, 4, {1, -2, 300, 4})", "vgSeti(4401, 0)"}));
}

// ---- transforms ---------------------------------------------------------------

Matrix current_matrix() {
  // vgGetMatrix reads the matrix that VG_MATRIX_MODE selects, column by column, so a translation
  // stands in elements 6 and 7.
  Matrix m{};
  vgGetMatrix(m.data());
  return m;
}

::testing::AssertionResult near_matrix(const Matrix& actual, const Matrix& expected) {
  // The tolerance absorbs rounding, such as a cosine of 90 degrees that comes out slightly off 0.
  for (int i = 0; i < 9; ++i)
    if (std::abs(actual[i] - expected[i]) > 1e-5f)
      return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not "
                                           << ::testing::PrintToString(expected);
  return ::testing::AssertionSuccess();
}

TEST_F(TransformTest, TranslateMovesTheShape) {
  Translate(10, 20);
  Rect(0, 0, 5, 5);
  EXPECT_TRUE(only_box_is(read_screen(), {10, 20, 15, 25}, kBlack));
}

TEST_F(TransformTest, TheTransformGivenLastActsFirst) {
  Translate(100, 0);
  Scale(2, 2);
  Rect(10, 0, 5, 5);
  // x 10..15 is doubled to 20..30 and then moved to 120..130. In the other order it would start at
  // (10 + 100) * 2 = 220.
  EXPECT_TRUE(only_box_is(read_screen(), {120, 0, 130, 10}, kBlack));
}

TEST_F(TransformTest, RotateTurnsCounterClockwise) {
  Rotate(90);
  EXPECT_TRUE(near_matrix(current_matrix(), {0, 1, 0, -1, 0, 0, 0, 0, 1})) << "(1, 0) goes to (0, 1)";

  // Start drops the rotation checked above, so only the next two transforms act on the rectangle.
  Start(kWidth, kHeight);
  Translate(200, 200);
  Rotate(90);
  Rect(10, 20, 30, 5);  // x 10..40, y 20..25 turned to x -25..-20, y 10..40 about (200, 200)
  EXPECT_TRUE(only_box_is(read_screen(), {175, 210, 180, 240}, kBlack));
}

TEST_F(TransformTest, ShearSlantsAlongEachAxis) {
  Shear(0.5f, 0);
  // The 0.5 in element 3 is the share of y added to x.
  EXPECT_TRUE(near_matrix(current_matrix(), {1, 0, 0, 0.5f, 1, 0, 0, 0, 1}));
  Rect(100, 100, 50, 50);  // x' = x + y / 2
  Screen screen = read_screen();
  // At y = 100 the left edge is at 100 + 50 = 150; at y = 140 the edges are at 170 and 220. Each
  // sample lies about 5 pixels from an edge, clear of anti-aliasing.
  EXPECT_EQ(screen.at(155, 100), kBlack);
  EXPECT_EQ(screen.at(145, 100), kWhite);
  EXPECT_EQ(screen.at(175, 140), kBlack);
  EXPECT_EQ(screen.at(165, 140), kWhite);
  EXPECT_EQ(screen.at(215, 140), kBlack);
  EXPECT_EQ(screen.at(225, 140), kWhite);

  Start(kWidth, kHeight);
  Shear(0, 0.5f);
  EXPECT_TRUE(near_matrix(current_matrix(), {1, 0.5f, 0, 0, 1, 0, 0, 0, 1}));
  Rect(100, 100, 50, 50);  // y' = y + x / 2
  screen = read_screen();
  EXPECT_EQ(screen.at(100, 155), kBlack);
  EXPECT_EQ(screen.at(100, 145), kWhite);
  EXPECT_EQ(screen.at(140, 175), kBlack);
  EXPECT_EQ(screen.at(140, 165), kWhite);
}

TEST_F(TransformTest, EachTransformHandsItsArgumentsOnUnchanged) {
  struct Case {
    const char* name;
    std::function<void()> call;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"Translate", [] { Translate(1.5f, -2); }, "vgTranslate(1.5, -2)"},
      {"Rotate", [] { Rotate(-33.25f); }, "vgRotate(-33.25)"},
      {"Shear", [] { Shear(0.125f, 3); }, "vgShear(0.125, 3)"},
      {"Scale", [] { Scale(-1, 0.5f); }, "vgScale(-1, 0.5)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Comparing with a list of one line also fails a wrapper that makes a second call.
    EXPECT_EQ(record(c.call), std::vector<std::string>{c.line});
  }
}

TEST_F(TransformTest, TransformsActOnTheSelectedMatrixOnly) {
  vgSeti(VG_MATRIX_MODE, VG_MATRIX_FILL_PAINT_TO_USER);
  vgLoadIdentity();
  Translate(5, 6);
  const Matrix paint = current_matrix();
  // Resets the paint matrix while it is still selected; after the mode changes, vgLoadIdentity
  // would act on the path matrix instead.
  vgLoadIdentity();
  vgSeti(VG_MATRIX_MODE, VG_MATRIX_PATH_USER_TO_SURFACE);
  EXPECT_TRUE(near_matrix(paint, {1, 0, 0, 0, 1, 0, 5, 6, 1}));
  EXPECT_TRUE(near_matrix(current_matrix(), {1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

TEST_F(TransformTest, TheNextFrameStartsWithoutTransformsButStillClipped) {
  ClipRect(0, 0, 100, 100);
  Translate(50, 50);
  Rotate(30);
  Shear(0.25f, 0.5f);
  Scale(3, 3);
  Start(kWidth, kHeight);
  EXPECT_TRUE(near_matrix(current_matrix(), {1, 0, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(vgGeti(VG_SCISSORING), VG_TRUE);
  const Screen started = read_screen();
  Rect(0, 0, kWidth, kHeight);
  // The rectangle is given in canvas coordinates, so a transform left over from the last frame
  // could leave part of the clip unpainted.
  EXPECT_TRUE(pixels_are(read_screen(), [&](int x, int y) { return x < 100 && y < 100 ? kBlack : started.at(x, y); }));
}

}  // namespace
}  // namespace shapes_test
