// Path operations against their definitions: vgTransformPath keeps each
// segment's kind (OpenVG 1.1 §8.6.8), vgInterpolatePath treats every form
// of arc as one (§8.6.9), vgPointAlongPath gives the curve's own tangent
// (§8.6.11).
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "vg_drawing.h"

namespace vg_test {
namespace {

class PathOpsTest : public VgTest {
 protected:
  static VGPath create() {
    return vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1, 0, 0, 0, VG_PATH_CAPABILITY_ALL);
  }
  static VGPath make(const std::vector<VGubyte>& segments, std::vector<float> coords) {
    const VGPath p = create();
    coords.push_back(0);
    vgAppendPathData(p, static_cast<VGint>(segments.size()), segments.data(), coords.data());
    return p;
  }
  static std::array<VGfloat, 4> bounds(VGPath p) {
    std::array<VGfloat, 4> b{};
    vgPathBounds(p, &b[0], &b[1], &b[2], &b[3]);
    return b;
  }
  // Same segment count, coordinate count and bounds: the same path, as far
  // as the public interface tells.
  static void expect_same(VGPath got, VGPath expected, const std::string& what) {
    EXPECT_EQ(vgGetParameteri(got, VG_PATH_NUM_SEGMENTS), vgGetParameteri(expected, VG_PATH_NUM_SEGMENTS)) << what;
    EXPECT_EQ(vgGetParameteri(got, VG_PATH_NUM_COORDS), vgGetParameteri(expected, VG_PATH_NUM_COORDS)) << what;
    const auto g = bounds(got), e = bounds(expected);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(g[i], e[i], 1e-3) << what << ", bounds element " << i;
  }
  void path_matrix(float tx, float ty, float sx, float sy) {
    vgSeti(VG_MATRIX_MODE, VG_MATRIX_PATH_USER_TO_SURFACE);
    vgLoadIdentity();
    vgTranslate(tx, ty);
    vgScale(sx, sy);
  }
};

// Under x' = 2x + 10, y' = 3y + 20 a relative segment stays relative, its
// vector through the linear part alone: moving the transformed path's
// MOVE_TO afterwards carries the segment along. H/VLINE become lines.
struct RelativeCase {
  const char* name;
  VGubyte segment;
  std::vector<float> coords;
  VGubyte expected_segment;
  std::vector<float> expected;  // the transformed coordinates
};

TEST_F(PathOpsTest, TransformPathKeepsRelativeSegmentsRelative) {
  const RelativeCase cases[] = {
      {"line", VG_LINE_TO_REL, {3, 4}, VG_LINE_TO_REL, {6, 12}},
      {"horizontal line", VG_HLINE_TO_REL, {5}, VG_LINE_TO_REL, {10, 0}},
      {"vertical line", VG_VLINE_TO_REL, {6}, VG_LINE_TO_REL, {0, 18}},
      {"quadratic", VG_QUAD_TO_REL, {1, 1, 2, 0}, VG_QUAD_TO_REL, {2, 3, 4, 0}},
      {"cubic", VG_CUBIC_TO_REL, {1, 2, 3, 2, 4, 0}, VG_CUBIC_TO_REL, {2, 6, 6, 6, 8, 0}},
      {"smooth cubic", VG_SCUBIC_TO_REL, {3, 2, 4, 0}, VG_SCUBIC_TO_REL, {6, 6, 8, 0}},
      // Radii 1 and 2 become 2 and 6: the long axis now lies along y.
      {"arc", VG_SCCWARC_TO_REL, {1, 2, 0, 3, 0}, VG_SCCWARC_TO_REL, {6, 2, 90, 6, 0}},
  };
  for (const RelativeCase& c : cases) {
    const VGPath src = make({VG_MOVE_TO_ABS, c.segment}, [&] {
      std::vector<float> v{1, 2};
      v.insert(v.end(), c.coords.begin(), c.coords.end());
      return v;
    }());
    const VGPath dst = create();
    path_matrix(10, 20, 2, 3);
    vgTransformPath(dst, src);
    const float origin[2] = {0, 0};
    vgModifyPathCoords(dst, 0, 1, origin);
    std::vector<float> expected_coords{0, 0};
    expected_coords.insert(expected_coords.end(), c.expected.begin(), c.expected.end());
    const VGPath expected = make({VG_MOVE_TO_ABS, c.expected_segment}, expected_coords);
    expect_same(dst, expected, c.name);
    for (VGPath p : {src, dst, expected}) vgDestroyPath(p);
  }
  EXPECT_NO_VG_ERROR();
}

// Absolute segments keep their kind too: a smooth cubic stays one segment
// of four coordinates, a horizontal line becomes a line of two.
TEST_F(PathOpsTest, TransformPathKeepsAbsoluteKinds) {
  const VGPath src = make({VG_MOVE_TO_ABS, VG_HLINE_TO_ABS, VG_SQUAD_TO_ABS, VG_SCUBIC_TO_ABS, VG_CLOSE_PATH},
                          {1, 2, 5, 8, 8, 9, 9, 3, 3});
  const VGPath dst = create();
  path_matrix(10, 20, 2, 3);
  vgTransformPath(dst, src);
  const VGPath expected = make({VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_SQUAD_TO_ABS, VG_SCUBIC_TO_ABS, VG_CLOSE_PATH},
                               {12, 26, 20, 26, 26, 44, 28, 47, 16, 29});
  expect_same(dst, expected, "absolute");
  for (VGPath p : {src, dst, expected}) vgDestroyPath(p);
  EXPECT_NO_VG_ERROR();
}

// A mirroring matrix turns an arc's direction around: the large arc from
// (0, 0) to (8, 0) counter-clockwise bulges below the chord, mirrored it
// runs clockwise and still bulges below.
TEST_F(PathOpsTest, TransformPathTurnsArcsAroundUnderAMirror) {
  const VGPath src = make({VG_MOVE_TO_ABS, VG_LCCWARC_TO_ABS}, {0, 0, 4, 4, 0, 8, 0});
  const VGPath dst = create();
  path_matrix(0, 0, -1, 1);
  vgTransformPath(dst, src);
  const VGPath expected = make({VG_MOVE_TO_ABS, VG_LCWARC_TO_ABS}, {0, 0, 4, 4, 0, -8, 0});
  expect_same(dst, expected, "mirrored arc");
  for (VGPath p : {src, dst, expected}) vgDestroyPath(p);
}

// The transformed path filled plainly covers what the source covers under
// the matrix, relative curves and all.
TEST_F(PathOpsTest, TheTransformedPathDrawsAsTheSourceUnderTheMatrix) {
  const auto src = [&] {
    return make({VG_MOVE_TO_ABS, VG_QUAD_TO_REL, VG_SQUAD_TO_REL, VG_VLINE_TO_REL, VG_SCWARC_TO_REL, VG_CLOSE_PATH},
                {2, 2, 4, 6, 8, 0, 8, 0, 4, 4, 4, 0, -16, 0});
  };
  set_colour(0, 0, 0, 1);
  fill_surface({255, 255, 255, 255});
  path_matrix(5, 3, 2, 1.5f);
  draw(src());
  const std::vector<std::uint8_t> expected = pixels();

  fill_surface({255, 255, 255, 255});
  const VGPath s = src();
  const VGPath dst = create();
  vgTransformPath(dst, s);
  vgLoadIdentity();
  draw(dst);
  vgDestroyPath(s);
  EXPECT_EQ(pixels(), expected);
  EXPECT_LT(black_area(), kWidth * kHeight);
  EXPECT_GT(black_area(), 100);
}

TEST_F(PathOpsTest, InterpolationTakesAnyFormOfArc) {
  const VGPath from = make({VG_MOVE_TO_ABS, VG_SCCWARC_TO_ABS}, {10, 10, 5, 5, 0, 20, 10});
  const VGPath to = make({VG_MOVE_TO_ABS, VG_LCWARC_TO_REL}, {10, 10, 7, 9, 30, 10, 0});
  struct Case {
    float amount;
    VGubyte arc;  // the start's form below half way, the end's from there
    std::vector<float> coords;
  } cases[] = {
      {0.25f, VG_SCCWARC_TO_ABS, {10, 10, 5.5f, 6, 7.5f, 20, 10}},
      {0.5f, VG_LCWARC_TO_ABS, {10, 10, 6, 7, 15, 20, 10}},
  };
  for (const Case& c : cases) {
    const VGPath dst = create();
    EXPECT_EQ(vgInterpolatePath(dst, from, to, c.amount), VG_TRUE) << c.amount;
    const VGPath expected = make({VG_MOVE_TO_ABS, c.arc}, c.coords);
    expect_same(dst, expected, "amount " + std::to_string(c.amount));
    vgDestroyPath(dst);
    vgDestroyPath(expected);
  }
  // Other kinds must still match.
  const VGPath line = make({VG_MOVE_TO_ABS, VG_LINE_TO_ABS}, {10, 10, 20, 10});
  const VGPath dst = create();
  EXPECT_EQ(vgInterpolatePath(dst, from, line, 0.5f), VG_FALSE);
  EXPECT_EQ(vgGetParameteri(dst, VG_PATH_NUM_SEGMENTS), 0);
  for (VGPath p : {from, to, line, dst}) vgDestroyPath(p);
  EXPECT_NO_VG_ERROR();
}

// The tangent of a curve, as its derivative gives it.
TEST_F(PathOpsTest, PointAlongPathTakesTheCurvesTangent) {
  const float r2 = std::sqrt(0.5f);
  struct Case {
    const char* name;
    std::vector<VGubyte> segments;
    std::vector<float> coords;
    float distance;  // < 0: the start; > length: the end
    float tx, ty;
  } cases[] = {
      // B(t) = (20t, 20t(1 - t)): leaves along (1, 1), level at the apex.
      {"quadratic, start", {VG_MOVE_TO_ABS, VG_QUAD_TO_ABS}, {0, 0, 10, 10, 20, 0}, -1, r2, r2},
      {"quadratic, end", {VG_MOVE_TO_ABS, VG_QUAD_TO_ABS}, {0, 0, 10, 10, 20, 0}, 1000, r2, -r2},
      // A control point on the end point: the curve arrives from (0, 10)'s side.
      {"cubic, stationary end", {VG_MOVE_TO_ABS, VG_CUBIC_TO_ABS}, {0, 0, 0, 10, 10, 10, 10, 10}, 1000, 1, 0},
      // A control point on the start point: it leaves towards the second.
      {"cubic, stationary start", {VG_MOVE_TO_ABS, VG_CUBIC_TO_ABS}, {0, 0, 0, 0, 10, 10, 10, 0}, -1, r2, r2},
      // A circle: the tangent a quarter round is straight up.
      {"arc", {VG_MOVE_TO_ABS, VG_SCCWARC_TO_ABS}, {20, 10, 10, 10, 0, 0, 10}, -1, 0, 1},
  };
  for (const Case& c : cases) {
    const VGPath p = make(c.segments, c.coords);
    VGfloat x, y, tx = 0, ty = 0;
    vgPointAlongPath(p, 0, 2, c.distance, &x, &y, &tx, &ty);
    EXPECT_NEAR(tx, c.tx, 1e-4) << c.name;
    EXPECT_NEAR(ty, c.ty, 1e-4) << c.name;
    vgDestroyPath(p);
  }
  // Half way along the symmetric quadratic: its apex, where it runs level.
  const VGPath p = make({VG_MOVE_TO_ABS, VG_QUAD_TO_ABS}, {0, 0, 10, 10, 20, 0});
  VGfloat x, y, tx, ty;
  vgPointAlongPath(p, 0, 2, vgPathLength(p, 0, 2) / 2, &x, &y, &tx, &ty);
  EXPECT_NEAR(x, 10, 1e-3);
  EXPECT_NEAR(y, 5, 1e-3);
  EXPECT_NEAR(tx, 1, 1e-5);
  EXPECT_NEAR(ty, 0, 1e-3);
  vgDestroyPath(p);
  EXPECT_NO_VG_ERROR();
}

}  // namespace
}  // namespace vg_test
