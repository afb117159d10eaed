// Path operations against their definitions: vgTransformPath keeps each
// segment's kind (OpenVG 1.1 §8.6.8), vgInterpolatePath treats every form
// of arc as one (§8.6.9), vgPointAlongPath gives the curve's own tangent
// (§8.6.11).
#include <cmath>
#include <vector>

#include "openvg/context.h"
#include "openvg/path.h"
#include "vg_fixture.h"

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
  // The segments and coordinates a path holds.
  const platform::vg::Path& held(VGPath p) const {
    const platform::vg::Path* path = context_->handles.find_as<platform::vg::Path>(p);
    EXPECT_NE(path, nullptr);
    return *path;
  }
  void expect_held(VGPath p, const std::vector<VGubyte>& segments, const std::vector<float>& coords) const {
    const platform::vg::Path& path = held(p);
    ASSERT_EQ(path.segments, segments);
    ASSERT_EQ(path.coords.size(), coords.size());
    for (std::size_t i = 0; i < coords.size(); ++i) EXPECT_NEAR(path.coords[i], coords[i], 1e-4) << "coordinate " << i;
  }
  void path_matrix(float tx, float ty, float sx, float sy) {
    vgSeti(VG_MATRIX_MODE, VG_MATRIX_PATH_USER_TO_SURFACE);
    vgLoadIdentity();
    vgTranslate(tx, ty);
    vgScale(sx, sy);
  }
};

// Under x' = 2x + 10, y' = 3y + 20: absolute points map whole, relative ones
// by the linear part; H/VLINE become lines; smooth and arc segments stay.
TEST_F(PathOpsTest, TransformPathKeepsEachSegmentsKind) {
  const VGPath src = make(
      {VG_MOVE_TO_ABS, VG_LINE_TO_REL, VG_HLINE_TO_ABS, VG_VLINE_TO_REL, VG_QUAD_TO_REL, VG_SCUBIC_TO_ABS,
       VG_SCCWARC_TO_REL, VG_CLOSE_PATH},
      {1, 2, 3, 4, 5, 6, 1, 1, 2, 0, 8, 8, 9, 9, 1, 2, 0, 3, 0});
  const VGPath dst = create();
  path_matrix(10, 20, 2, 3);
  vgTransformPath(dst, src);
  ASSERT_NO_VG_ERROR();
  expect_held(dst,
              {VG_MOVE_TO_ABS, VG_LINE_TO_REL, VG_LINE_TO_ABS, VG_LINE_TO_REL, VG_QUAD_TO_REL, VG_SCUBIC_TO_ABS,
               VG_SCCWARC_TO_REL, VG_CLOSE_PATH},
              {12, 26,                // (1, 2)
               6, 12,                 // (3, 4) as a vector
               20, 38,                // HLINE to x 5 at y 6
               0, 18,                 // VLINE by 6
               2, 3, 4, 0,            // vectors
               26, 44, 28, 47,        // points
               6, 2, 90, 6, 0});      // radii 1, 2 scaled to 2, 6: the long axis now vertical
  vgDestroyPath(src);
  vgDestroyPath(dst);
}

// A mirroring matrix turns an arc's direction around.
TEST_F(PathOpsTest, TransformPathTurnsArcsAroundUnderAMirror) {
  const VGPath src = make({VG_MOVE_TO_ABS, VG_LCCWARC_TO_ABS}, {0, 0, 4, 4, 0, 8, 0});
  const VGPath dst = create();
  path_matrix(0, 0, -1, 1);
  vgTransformPath(dst, src);
  expect_held(dst, {VG_MOVE_TO_ABS, VG_LCWARC_TO_ABS}, {0, 0, 4, 4, 0, -8, 0});
  vgDestroyPath(src);
  vgDestroyPath(dst);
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
  const std::vector<std::uint8_t> expected = surface_.pixels;

  fill_surface({255, 255, 255, 255});
  const VGPath s = src();
  const VGPath dst = create();
  vgTransformPath(dst, s);
  vgLoadIdentity();
  draw(dst);
  vgDestroyPath(s);
  EXPECT_EQ(surface_.pixels, expected);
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
    expect_held(dst, {VG_MOVE_TO_ABS, c.arc}, c.coords);
    vgDestroyPath(dst);
  }
  // Other kinds must still match.
  const VGPath line = make({VG_MOVE_TO_ABS, VG_LINE_TO_ABS}, {10, 10, 20, 10});
  const VGPath dst = create();
  EXPECT_EQ(vgInterpolatePath(dst, from, line, 0.5f), VG_FALSE);
  EXPECT_EQ(held(dst).segments.size(), 0u);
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
