// VGU shapes filled through OpenVG: exact coverage where edges lie on pixel
// boundaries, analytic areas and inside/outside pixels elsewhere.
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "vgu_paths.h"

namespace vgu_test {
namespace {

constexpr double kPi = std::numbers::pi;

class VguRenderTest : public VguTest {
 protected:
  // Fills the shape `append` makes with the default opaque black paint.
  void fill(const std::function<VGUErrorCode(VGPath)>& append, VGPathDatatype datatype = VG_PATH_DATATYPE_F,
            float scale = 1.0f) {
    const VGPath path = new_path(datatype, scale);
    ASSERT_EQ(append(path), VGU_NO_ERROR);
    vgDrawPath(path, VG_FILL_PATH);
    vgDestroyPath(path);
  }

  std::vector<int> alphas() const {
    std::vector<int> out;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) out.push_back(alpha(x, y));
    return out;
  }

  // Checks every pixel whose centre lies more than a pixel from the shape's
  // edge: inside ones fully covered, outside ones untouched. `distance` is the
  // signed distance of a point from the edge, negative inside.
  void expect_inside_outside(const std::function<double(double, double)>& distance) {
    int wrong = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const double d = distance(x + 0.5, y + 0.5);
        if (d < -1 && alpha(x, y) != 255) ++wrong;
        if (d > 1 && alpha(x, y) != 0) ++wrong;
      }
    EXPECT_EQ(wrong, 0);
  }
};

TEST_F(VguRenderTest, RectanglesOnPixelBoundariesFillExactly) {
  const float corners[] = {3, 5, 13, 5, 13, 12, 3, 12};
  const std::vector<std::pair<std::string, std::function<VGUErrorCode(VGPath)>>> shapes = {
      {"vguRect", [](VGPath p) { return vguRect(p, 3, 5, 10, 7); }},
      {"vguRoundRect with square corners", [](VGPath p) { return vguRoundRect(p, 3, 5, 10, 7, 0, 0); }},
      {"vguPolygon", [&](VGPath p) { return vguPolygon(p, corners, 4, VG_TRUE); }},
  };
  for (const auto& [name, append] : shapes) {
    SCOPED_TRACE(name);
    clear_surface();
    fill(append);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const bool inside = x >= 3 && x < 13 && y >= 5 && y < 12;
        ASSERT_EQ(alpha(x, y), inside ? 255 : 0) << "pixel " << x << ", " << y;
      }
  }
}

TEST_F(VguRenderTest, AnS32RectangleInFixedPointFillsExactly) {
  fill([](VGPath p) { return vguRect(p, 20, 30, 8, 4); }, VG_PATH_DATATYPE_S_32, 1.0f / 65536);
  EXPECT_EQ(alpha(20, 30), 255);
  EXPECT_EQ(alpha(27, 33), 255);
  EXPECT_EQ(alpha(19, 30), 0);
  EXPECT_EQ(alpha(28, 33), 0);
  EXPECT_EQ(alpha(20, 34), 0);
  EXPECT_DOUBLE_EQ(covered_area(), 32);
}

TEST_F(VguRenderTest, EveryWayOfMakingACircleCoversTheSamePixels) {
  const double cx = 64, cy = 60, r = 25;
  const std::vector<std::pair<std::string, std::function<VGUErrorCode(VGPath)>>> circles = {
      {"vguEllipse", [&](VGPath p) { return vguEllipse(p, cx, cy, 2 * r, 2 * r); }},
      {"full-turn vguArc", [&](VGPath p) { return vguArc(p, cx, cy, 2 * r, 2 * r, 180, 360, VGU_ARC_OPEN); }},
      {"vguRoundRect, all corner",
       [&](VGPath p) { return vguRoundRect(p, cx - r, cy - r, 2 * r, 2 * r, 2 * r, 2 * r); }},
  };
  std::vector<int> first;
  for (const auto& [name, append] : circles) {
    SCOPED_TRACE(name);
    clear_surface();
    fill(append);
    EXPECT_NEAR(covered_area(), kPi * r * r, kPi * r * r * 0.005);
    expect_inside_outside([&](double x, double y) { return std::hypot(x - cx, y - cy) - r; });
    const std::vector<int> now = alphas();
    if (first.empty()) {
      first = now;
      continue;
    }
    int differing = 0;
    for (std::size_t i = 0; i < now.size(); ++i)
      if (std::abs(now[i] - first[i]) > 3) ++differing;
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(VguRenderTest, AnEllipseCoversItsArea) {
  const double cx = 60, cy = 64, a = 40, b = 15;
  fill([&](VGPath p) { return vguEllipse(p, cx, cy, 2 * a, 2 * b); });
  EXPECT_NEAR(covered_area(), kPi * a * b, kPi * a * b * 0.005);
  // Outside points lie beyond the ellipse scaled by (1 + 1 / b); inside ones within (1 - 1 / b).
  expect_inside_outside([&](double x, double y) {
    const double k = std::hypot((x - cx) / a, (y - cy) / b);
    return (k - 1) * b;
  });
}

// An open or chord arc fills the segment between the arc and its chord; a pie
// fills the sector. Centre (20, 20), radius 80, the quarter from 0 to 90 degrees.
TEST_F(VguRenderTest, QuarterArcsFillTheirSegmentOrSector) {
  const double c = 20, r = 80;
  auto beyond_arc = [&](double x, double y) { return std::hypot(x - c, y - c) - r; };
  // Positive on the centre's side of the chord x + y = 2c + r.
  auto before_chord = [&](double x, double y) { return (2 * c + r - x - y) / std::numbers::sqrt2; };
  auto in_quadrant = [&](double x, double y) { return std::max(c - x, c - y); };

  const double segment_area = r * r * (kPi / 4 - 0.5);
  std::vector<int> open_pixels;
  for (VGUArcType type : {VGU_ARC_OPEN, VGU_ARC_CHORD}) {
    SCOPED_TRACE(type);
    clear_surface();
    fill([&](VGPath p) { return vguArc(p, c, c, 2 * r, 2 * r, 0, 90, type); });
    EXPECT_NEAR(covered_area(), segment_area, segment_area * 0.005);
    expect_inside_outside([&](double x, double y) { return std::max(beyond_arc(x, y), before_chord(x, y)); });
    if (type == VGU_ARC_OPEN)
      open_pixels = alphas();
    else
      EXPECT_EQ(alphas(), open_pixels) << "an open arc fills as if closed by its chord";
  }

  clear_surface();
  fill([&](VGPath p) { return vguArc(p, c, c, 2 * r, 2 * r, 0, 90, VGU_ARC_PIE); });
  EXPECT_NEAR(covered_area(), kPi * r * r / 4, kPi * r * r / 4 * 0.005);
  expect_inside_outside([&](double x, double y) { return std::max(beyond_arc(x, y), in_quadrant(x, y)); });
}

// Two full turns wind twice round the disc: empty under the even-odd rule,
// filled under non-zero.
TEST_F(VguRenderTest, ATwoTurnArcWindsTwice) {
  const double cx = 64, cy = 64, r = 30;
  auto beyond_circle = [&](double x, double y) { return std::hypot(x - cx, y - cy) - r; };
  vgSeti(VG_FILL_RULE, VG_EVEN_ODD);
  fill([&](VGPath p) { return vguArc(p, cx, cy, 2 * r, 2 * r, 0, 720, VGU_ARC_OPEN); });
  // Only the anti-aliased rim, where the doubled edge is partly covered, shows.
  int covered_inside = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (beyond_circle(x + 0.5, y + 0.5) < -1 && alpha(x, y) != 0) ++covered_inside;
  EXPECT_EQ(covered_inside, 0);

  clear_surface();
  vgSeti(VG_FILL_RULE, VG_NON_ZERO);
  fill([&](VGPath p) { return vguArc(p, cx, cy, 2 * r, 2 * r, 0, 720, VGU_ARC_OPEN); });
  expect_inside_outside(beyond_circle);
}

}  // namespace
}  // namespace vgu_test
