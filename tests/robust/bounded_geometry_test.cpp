// Geometry of any size draws in bounded time: curves far larger than the
// surface, huge scales and dash patterns far finer than a pixel. Each case
// runs in a child process that an alarm ends after 20 s, so a draw that
// never finishes fails the test instead of hanging it.
#include <VG/openvg.h>
#include <VG/vgu.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "headless_context.h"

namespace {

class BoundedGeometryTest : public test_support::HeadlessContextTest<64, 48> {
 protected:
  // Runs `draw` then `check` in a child; true when it ended in time with check's approval.
  ::testing::AssertionResult in_bounded_time(const std::function<void()>& draw, const std::function<bool()>& check) {
    const pid_t child = fork();
    if (child == 0) {
      alarm(20);
      draw();
      const VGErrorCode error = vgGetError();
      if (error != VG_NO_ERROR) std::fprintf(stderr, "error 0x%x\n", error);
      const bool ok = error == VG_NO_ERROR && check();
      _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return ::testing::AssertionFailure() << "still drawing after 20 s";
    if (WIFSIGNALED(status)) return ::testing::AssertionFailure() << "killed by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) != 0) return ::testing::AssertionFailure() << "drew the wrong pixels or left an error";
    return ::testing::AssertionSuccess();
  }

  static VGPath new_path() {
    return vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1, 0, 0, 0, VG_PATH_CAPABILITY_ALL);
  }

  static void draw(VGPath path, VGbitfield modes) {
    const VGPaint paint = vgCreatePaint();
    const VGfloat red[] = {1, 0, 0, 1};
    vgSetParameterfv(paint, VG_PAINT_COLOR, 4, red);
    vgSetPaint(paint, VG_FILL_PATH | VG_STROKE_PATH);
    vgDrawPath(path, modes);
    vgDestroyPaint(paint);
    vgDestroyPath(path);
  }

  // The share of pixels whose alpha is at least `at_least`.
  double red_share(int at_least) {
    int count = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) count += pixel(x, y)[3] >= at_least;
    return static_cast<double>(count) / (kWidth * kHeight);
  }
};

TEST_F(BoundedGeometryTest, HugeCurvesDrawInBoundedTime) {
  struct Case {
    const char* name;
    std::function<void()> draw;
    double covered;  // the share of the surface painted
  };
  const std::vector<Case> cases = {
      {"a circle of radius 1e30 around the surface, filled",
       [] {
         const VGPath p = new_path();
         vguEllipse(p, 32, 24, 2e30f, 2e30f);
         draw(p, VG_FILL_PATH);
       },
       1.0},
      {"a circle of radius 1e30 whose leftmost point is the surface's centre, filled",
       [] {
         vgSeti(VG_MATRIX_MODE, VG_MATRIX_PATH_USER_TO_SURFACE);
         vgTranslate(32, 24);
         vgScale(1e30f, 1e30f);
         const VGPath p = new_path();
         vguEllipse(p, 1, 0, 2, 2);
         draw(p, VG_FILL_PATH);
       },
       0.5},
      {"a circle of radius 1e30, stroked",
       [] {
         vgSetf(VG_STROKE_LINE_WIDTH, 4);
         const VGPath p = new_path();
         vguEllipse(p, 32, 24, 2e30f, 2e30f);
         draw(p, VG_STROKE_PATH);
       },
       0.0},
      {"a 100-pixel circle under Scale(1e30), filled and stroked",
       [] {
         vgSeti(VG_MATRIX_MODE, VG_MATRIX_PATH_USER_TO_SURFACE);
         vgTranslate(32, 24);
         vgScale(1e30f, 1e30f);
         vgSetf(VG_STROKE_LINE_WIDTH, 1);
         vgSeti(VG_STROKE_JOIN_STYLE, VG_JOIN_ROUND);
         vgSeti(VG_STROKE_CAP_STYLE, VG_CAP_ROUND);
         const VGPath p = new_path();
         vguEllipse(p, 0, 0, 100, 100);
         draw(p, VG_FILL_PATH | VG_STROKE_PATH);
       },
       1.0},
      {"a cubic with control points at 1e30, filled and stroked",
       [] {
         const VGubyte segments[] = {VG_MOVE_TO_ABS, VG_CUBIC_TO_ABS, VG_CLOSE_PATH};
         const VGfloat coords[] = {0, 0, 1e30f, -1e30f, -1e30f, 1e30f, 60, 40};
         const VGPath p = new_path();
         vgAppendPathData(p, 3, segments, coords);
         vgSetf(VG_STROKE_LINE_WIDTH, 2);
         draw(p, VG_FILL_PATH | VG_STROKE_PATH);
       },
       -1},
      {"a quadratic with a control point at -3e38, stroked round",
       [] {
         const VGubyte segments[] = {VG_MOVE_TO_ABS, VG_QUAD_TO_ABS};
         const VGfloat coords[] = {10, 10, -3e38f, 3e38f, 50, 40};
         const VGPath p = new_path();
         vgAppendPathData(p, 2, segments, coords);
         vgSetf(VG_STROKE_LINE_WIDTH, 3);
         vgSeti(VG_STROKE_JOIN_STYLE, VG_JOIN_ROUND);
         draw(p, VG_STROKE_PATH);
       },
       -1},
      {"a dash pattern of 1 along a line 1e30 long that crosses the surface",
       [] {
         const VGfloat pattern[] = {1, 1};
         vgSetfv(VG_STROKE_DASH_PATTERN, 2, pattern);
         vgSetf(VG_STROKE_LINE_WIDTH, 2);
         const VGPath p = new_path();
         vguLine(p, -1e30f, 24, 1e30f, 24);
         draw(p, VG_STROKE_PATH);
       },
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(in_bounded_time(c.draw, [&] {
      if (c.covered < 0) return true;  // only the time is checked
      const double share = red_share(128);
      return std::abs(share - c.covered) < 0.05;
    }));
  }
}

// A dash pattern of 1e-6 on a 720-pixel line draws in bounded time and
// covers the share of the line the pattern does: half of every pixel under
// it, to within the anti-aliasing's precision, and nothing beside it.
TEST_F(BoundedGeometryTest, DashesFinerThanAPixelDrawInBoundedTimeWithTheirCoveredShare) {
  EXPECT_TRUE(in_bounded_time(
      [] {
        const VGfloat pattern[] = {1e-6f, 1e-6f};
        vgSetfv(VG_STROKE_DASH_PATTERN, 2, pattern);
        vgSetf(VG_STROKE_LINE_WIDTH, 8);
        const VGPath p = new_path();
        vguLine(p, -656, 24, 64, 24);
        draw(p, VG_STROKE_PATH);
      },
      [this] {
        for (int x = 0; x < kWidth; ++x) {
          const int alpha = pixel(x, 24)[3];
          if (std::abs(alpha - 128) > 16) {
            std::fprintf(stderr, "pixel (%d, 24) has alpha %d, not about half\n", x, alpha);
            return false;
          }
        }
        return pixel(10, 35)[3] == 0;
      }));
}

// Extreme coordinates reach the rasteriser and the image sampler only inside
// the ranges of their integer arithmetic: under UBSan (the sanitizer build)
// any overflow there ends the child with a report.
TEST_F(BoundedGeometryTest, ExtremeCoordinatesStayInsideTheRenderersIntegerRanges) {
  struct Case {
    const char* name;
    std::function<void()> draw;
  };
  const auto matrix = [](VGMatrixMode mode, const std::vector<VGfloat>& m) {
    vgSeti(VG_MATRIX_MODE, mode);
    vgLoadMatrix(m.data());
  };
  const auto polygon = [](std::vector<VGfloat> points, VGbitfield modes) {
    const VGPath p = new_path();
    vguPolygon(p, points.data(), static_cast<VGint>(points.size() / 2), VG_TRUE);
    draw(p, modes);
  };
  const auto image = [] {
    const VGImage i = vgCreateImage(VG_sRGBA_8888, 16, 16, VG_IMAGE_QUALITY_BETTER);
    vgClearImage(i, 0, 0, 16, 16);
    vgDrawImage(i);
    vgDestroyImage(i);
  };
  const std::vector<Case> cases = {
      {"a triangle with corners at +-3e38",
       [&] { polygon({-3e38f, -3e38f, 3e38f, -3e38f, 0, 3e38f}, VG_FILL_PATH | VG_STROKE_PATH); }},
      {"many thin slivers out to 1e30 through one pixel",
       [&] {
         std::vector<VGfloat> points;
         for (int i = 0; i < 200; ++i) points.insert(points.end(), {10, 10, 1e30f, 10.0f + i * 1e-3f});
         polygon(points, VG_FILL_PATH);
       }},
      {"a triangle under a matrix of 1e30 and a translation of -1e30",
       [&] {
         matrix(VG_MATRIX_PATH_USER_TO_SURFACE, {1e30f, 0, 0, 0, 1e30f, 0, -1e30f, -1e30f, 1});
         polygon({0, 0, 2, 0, 1, 2}, VG_FILL_PATH | VG_STROKE_PATH);
       }},
      {"a shape without area, filled again and again (from the coverage cache) one pixel over",
       [&] {
         const VGPath p = new_path();
         const VGfloat points[] = {10, 10, 20, 20, 10, 10};
         vguPolygon(p, points, 3, VG_TRUE);
         vgSeti(VG_MATRIX_MODE, VG_MATRIX_PATH_USER_TO_SURFACE);
         for (int i = 0; i < 4; ++i) {
           vgTranslate(1, 1);
           vgDrawPath(p, VG_FILL_PATH);
         }
         vgDestroyPath(p);
       }},
      {"a small shape moved by 3e9 pixels and back",
       [&] {
         const VGPath p = new_path();
         const VGfloat points[] = {-3e9f, 0, -3e9f + 8, 0, -3e9f + 4, 8};
         vguPolygon(p, points, 3, VG_TRUE);
         vgSeti(VG_MATRIX_MODE, VG_MATRIX_PATH_USER_TO_SURFACE);
         vgTranslate(3e9f, 10);
         for (int i = 0; i < 4; ++i) vgDrawPath(p, VG_FILL_PATH);
         vgDestroyPath(p);
       }},
      {"an image squeezed to 1e-20 of a pixel in height",
       [&] {
         matrix(VG_MATRIX_IMAGE_USER_TO_SURFACE, {1, 0, 0, 0, 1e-20f, 0, 0, 20.5f, 1});
         image();
       }},
      {"an image stretched by 1e30",
       [&] {
         matrix(VG_MATRIX_IMAGE_USER_TO_SURFACE, {1e30f, 0, 0, 0, 1e30f, 0, -1e30f, -1e30f, 1});
         image();
       }},
      {"an image in perspective close to the eye",
       [&] {
         matrix(VG_MATRIX_IMAGE_USER_TO_SURFACE, {1, 0, 0.0624f, 0, 1, 0.0624f, 0, 0, 1e-6f});
         image();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(in_bounded_time(c.draw, [] { return true; }));
  }
}

// The stroker flattens a curve at the transform's scale (it once took the
// default scale of 1 for a curve given its points at construction).
TEST_F(BoundedGeometryTest, AQuadraticAsLargeAsAFloatUnderScale1eMinus38StrokesInBoundedTime) {
  EXPECT_TRUE(in_bounded_time(
      [] {
        vgSeti(VG_MATRIX_MODE, VG_MATRIX_PATH_USER_TO_SURFACE);
        vgScale(1e-38f, 1e-38f);
        const VGubyte segments[] = {VG_MOVE_TO_ABS, VG_QUAD_TO_ABS};
        const VGfloat coords[] = {0, 3.4e38f, 3.4e38f, -1e33f, -1, 1};
        const VGPath p = new_path();
        vgAppendPathData(p, 2, segments, coords);
        draw(p, VG_STROKE_PATH);
      },
      [] { return true; }));
}

}  // namespace
