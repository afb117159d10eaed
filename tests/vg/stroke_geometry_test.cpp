// Stroke geometry against the region swept by the pen (OpenVG 1.1 §8.7.2,
// §8.7.4): cusps and curves that double back, 180° turns, curves smaller than
// the pen, zero-length subpaths and dashes with their caps, and the dash
// phase (§8.7.3). Expected areas and pixels come from the geometry of the
// swept region; round pieces are polygons, so areas allow a little less.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "vg_drawing.h"

namespace vg_test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr Pixel kBlack{0, 0, 0, 255};
constexpr Pixel kWhite{255, 255, 255, 255};

class StrokeGeometryTest : public VgTest {
 protected:
  void SetUp() override {
    VgTest::SetUp();
    fill_surface(kWhite);
    set_colour(0, 0, 0, 1, VG_STROKE_PATH);
  }
  void stroke(VGPath p) { draw(p, VG_STROKE_PATH); }
  void style(float width, VGCapStyle cap, VGJoinStyle join = VG_JOIN_MITER) {
    vgSetf(VG_STROKE_LINE_WIDTH, width);
    vgSeti(VG_STROKE_CAP_STYLE, cap);
    vgSeti(VG_STROKE_JOIN_STYLE, join);
  }
  void dashes(std::vector<float> pattern, float phase) {
    vgSetfv(VG_STROKE_DASH_PATTERN, static_cast<VGint>(pattern.size()), pattern.data());
    vgSetf(VG_STROKE_DASH_PHASE, phase);
  }
  VGPath path_of(const std::vector<VGubyte>& segments, std::vector<float> coords) {
    VGPath p = vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1, 0, 0, 0, VG_PATH_CAPABILITY_ALL);
    coords.push_back(0);
    vgAppendPathData(p, static_cast<VGint>(segments.size()), segments.data(), coords.data());
    return p;
  }
  // The covered area, for a round piece inscribed in its arc: a little
  // under the exact figure (its chords stay within 1/32 pixel of the arc,
  // under 2 % of a small disc), never over it.
  void expect_area(double exact, const std::string& what) {
    const double area = black_area();
    EXPECT_LE(area, exact + 0.5) << what;
    EXPECT_GE(area, std::min(exact - 1.5, exact * 0.98)) << what;
  }
};

// --- swept regions ----------------------------------------------------------------

// A curve from (12, 24) out along y = 24 and back to where it began: its
// stroke is the strip it runs over plus, where it turns back (a cusp, the
// tangent reversing), the full disc the pen sweeps turning about its middle.
struct DoublingBackCase {
  const char* name;
  std::vector<VGubyte> segments;
  std::vector<float> coords;
  double tip_x;  // where the curve turns back
};

TEST_F(StrokeGeometryTest, ACurveThatDoublesBackSweepsADiscAtItsCusp) {
  const DoublingBackCase cases[] = {
      {"quadratic", {VG_MOVE_TO_ABS, VG_QUAD_TO_ABS}, {12, 24, 52, 24, 12, 24}, 32},
      {"cubic", {VG_MOVE_TO_ABS, VG_CUBIC_TO_ABS}, {12, 24, 52, 24, 52, 24, 12, 24}, 42},
  };
  const double half = 4;
  for (const DoublingBackCase& c : cases) {
    fill_surface(kWhite);
    style(2 * half, VG_CAP_BUTT, VG_JOIN_MITER);
    stroke(path_of(c.segments, c.coords));
    expect_area((c.tip_x - 12) * 2 * half + kPi * half * half / 2, c.name);
    const int tip = static_cast<int>(c.tip_x);
    EXPECT_EQ(pixel(tip + 2, 24), kBlack) << c.name << ": inside the disc beyond the tip";
    EXPECT_EQ(pixel(tip + 1, 26), kBlack) << c.name;
    EXPECT_EQ(pixel(tip + 3, 20), kWhite) << c.name << ": outside the disc";
    EXPECT_EQ(pixel(tip + 5, 24), kWhite) << c.name;
  }
}

// Two lines meeting head-on: the join is all there is beyond the turn.
TEST_F(StrokeGeometryTest, AHalfTurnBetweenLinesGetsItsJoin) {
  struct Case {
    VGJoinStyle join;
    double beyond;  // area past the turning point
  } cases[] = {
      {VG_JOIN_ROUND, kPi * 16 / 2},  // a half disc of radius 4
      {VG_JOIN_BEVEL, 0},
      {VG_JOIN_MITER, 0},  // an infinite miter falls back to a bevel
  };
  for (const Case& c : cases) {
    fill_surface(kWhite);
    style(8, VG_CAP_BUTT, c.join);
    vgSetf(VG_STROKE_MITER_LIMIT, 100);
    stroke(path({VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS}, {12, 24, 40, 24, 20, 24}));
    expect_area(28 * 8 + c.beyond, "join " + std::to_string(c.join));
    EXPECT_EQ(pixel(41, 24), c.beyond > 0 ? kBlack : kWhite) << "join " << c.join;
  }
}

// A circle of radius 1 under a pen 16 wide: the normals reach past the
// centre, so the stroke is the whole disc of radius 1 + 8, without a hole.
TEST_F(StrokeGeometryTest, ACurveSmallerThanThePenLeavesNoHole) {
  style(16, VG_CAP_BUTT, VG_JOIN_MITER);
  stroke(path({VG_MOVE_TO_ABS, VG_SCCWARC_TO_ABS, VG_SCCWARC_TO_ABS, VG_CLOSE_PATH},
              {33, 24, 1, 1, 0, 31, 24, 1, 1, 0, 33, 24}));
  expect_area(kPi * 81, "disc of radius 9");
  for (int y = 20; y < 28; ++y)
    for (int x = 28; x < 36; ++x) ASSERT_EQ(pixel(x, y), kBlack) << x << "," << y;
  EXPECT_EQ(pixel(32 + 7, 24 + 7), kWhite);  // corner of the square round the disc
}

// A square run counter-clockwise, and a second subpath crossing its bottom
// edge at (25, 10): a square run the other way, or a line that turns back
// (stroked piece by piece). Where the strokes cross the paint is there once,
// not cancelled (§8.7.2: the stroke is the union of what the pen sweeps).
TEST_F(StrokeGeometryTest, CrossingSubpathsBothCoverWhateverTheirDirections) {
  struct Case {
    const char* name;
    std::vector<VGubyte> segments;
    std::vector<float> coords;
  } cases[] = {
      {"clockwise square", {VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_CLOSE_PATH},
       {25, 5, 25, 30, 55, 30, 55, 5}},
      {"line turning back", {VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS}, {25, 5, 25, 30, 25, 2}},
  };
  for (const Case& c : cases) {
    fill_surface(kWhite);
    style(4, VG_CAP_BUTT, VG_JOIN_MITER);
    std::vector<VGubyte> segments = {VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_CLOSE_PATH};
    segments.insert(segments.end(), c.segments.begin(), c.segments.end());
    std::vector<float> coords = {10, 10, 40, 10, 40, 40, 10, 40};
    coords.insert(coords.end(), c.coords.begin(), c.coords.end());
    stroke(path_of(segments, coords));
    for (const auto& [x, y] : {std::pair{25, 10}, std::pair{24, 11}, std::pair{25, 9}})
      EXPECT_EQ(pixel(x, y), kBlack) << c.name << " at " << x << "," << y;
  }
}

// --- caps of what has no length ------------------------------------------------------

// A subpath that never leaves (32, 24) is a point: a round cap of width 20
// draws the disc (area 100 pi, about 314), a square cap the square with its
// sides along the axes (tangent (1, 0)), a butt cap nothing.
TEST_F(StrokeGeometryTest, AZeroLengthSubpathIsCapped) {
  struct Shape {
    const char* name;
    std::vector<VGubyte> segments;
    std::vector<float> coords;
  } shapes[] = {
      {"line to itself", {VG_MOVE_TO_ABS, VG_LINE_TO_ABS}, {32, 24, 32, 24}},
      {"closed line to itself", {VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_CLOSE_PATH}, {32, 24, 32, 24}},
      {"curve with every point equal", {VG_MOVE_TO_ABS, VG_CUBIC_TO_REL}, {32, 24, 0, 0, 0, 0, 0, 0}},
  };
  struct Cap {
    VGCapStyle cap;
    double area;
  } caps[] = {{VG_CAP_ROUND, kPi * 100}, {VG_CAP_SQUARE, 400}, {VG_CAP_BUTT, 0}};
  for (const Shape& s : shapes) {
    for (const Cap& c : caps) {
      fill_surface(kWhite);
      style(20, c.cap);
      stroke(path_of(s.segments, s.coords));
      const std::string what = std::string(s.name) + ", cap " + std::to_string(c.cap);
      expect_area(c.area, what);
      EXPECT_EQ(pixel(22, 14), c.cap == VG_CAP_SQUARE ? kBlack : kWhite) << what << ": corner";
    }
  }
  // A MOVE_TO alone is no subpath at all.
  style(20, VG_CAP_ROUND);
  fill_surface(kWhite);
  stroke(path({VG_MOVE_TO_ABS}, {32, 24}));
  EXPECT_EQ(black_area(), 0);
}

// Dashes of length 0 every 10 units along y = 24: one cap pair at each,
// oriented along the line.
TEST_F(StrokeGeometryTest, ZeroLengthDashesAreCapped) {
  struct Cap {
    VGCapStyle cap;
    double area_each;
  } caps[] = {{VG_CAP_ROUND, kPi * 9}, {VG_CAP_SQUARE, 36}, {VG_CAP_BUTT, 0}};
  for (const Cap& c : caps) {
    fill_surface(kWhite);
    style(6, c.cap);
    dashes({0, 10}, 0);
    stroke(path({VG_MOVE_TO_ABS, VG_LINE_TO_ABS}, {5, 24, 60, 24}));  // dots at 5, 15, ..., 55
    expect_area(6 * c.area_each, "cap " + std::to_string(c.cap));
    EXPECT_EQ(pixel(15, 24), c.area_each > 0 ? kBlack : kWhite);
    EXPECT_EQ(pixel(20, 24), kWhite);
  }
}

// --- dash phase -----------------------------------------------------------------------

// Whether the pixel column x lies in a dash of [4 on, 4 off] started
// `phase` units in (the pattern's length is 8).
bool in_dash(int x, double phase) {
  double at = std::fmod(x + 0.5 + phase, 8.0);
  if (at < 0) at += 8;
  return at < 4;
}

void expect_dashes(const Pixel* row, int from, int to, double phase, const std::string& what) {
  for (int x = from; x < to; ++x)
    EXPECT_EQ(row[x], in_dash(x - from, phase) ? kBlack : kWhite) << what << ", x " << x;
}

class DashPhaseTest : public StrokeGeometryTest {
 protected:
  void row(int y, Pixel (&out)[64]) {
    for (int x = 0; x < kWidth; ++x) out[x] = pixel(x, y);
  }
};

TEST_F(DashPhaseTest, ANegativePhaseCountsAsWritten) {
  for (float phase : {-1.0f, 1.0f, -11.0f, 13.0f}) {
    fill_surface(kWhite);
    style(2, VG_CAP_BUTT);
    dashes({4, 4}, phase);
    stroke(path({VG_MOVE_TO_ABS, VG_LINE_TO_ABS}, {0, 10, 32, 10}));
    Pixel r[64];
    row(10, r);
    expect_dashes(r, 0, 32, phase, "phase " + std::to_string(phase));
  }
}

// The first subpath is 6 long: without a reset, the second begins 6 units
// into the pattern; with one, at the phase again.
TEST_F(DashPhaseTest, ThePhaseCarriesOnToTheNextSubpathUnlessReset) {
  for (VGboolean reset : {VG_FALSE, VG_TRUE}) {
    fill_surface(kWhite);
    style(2, VG_CAP_BUTT);
    dashes({4, 4}, 1);
    vgSeti(VG_STROKE_DASH_PHASE_RESET, reset);
    stroke(path({VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_MOVE_TO_ABS, VG_LINE_TO_ABS}, {0, 10, 6, 10, 0, 20, 32, 20}));
    Pixel r[64];
    row(10, r);
    expect_dashes(r, 0, 6, 1, "first subpath");
    row(20, r);
    expect_dashes(r, 0, 32, reset ? 1 : 7, reset ? "reset" : "carried on");
  }
}

// A closed square of perimeter 80 with phase 5 into [75 on, 5 off]: the
// last dash runs into the start and the first dash out of it, one piece
// joined at the corner (10, 10), which the miter fills.
TEST_F(DashPhaseTest, ADashThroughTheStartOfAClosedSubpathIsJoinedThere) {
  style(2, VG_CAP_BUTT, VG_JOIN_MITER);
  dashes({75, 5}, 5);
  stroke(path({VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_CLOSE_PATH},
              {10, 10, 30, 10, 30, 30, 10, 30}));
  EXPECT_EQ(pixel(9, 9), kBlack) << "the miter at the start";
  EXPECT_EQ(pixel(30, 9), kBlack) << "an ordinary corner";
  EXPECT_EQ(pixel(9, 17), kWhite) << "the gap, 70 to 75 along";
  EXPECT_EQ(pixel(9, 13), kBlack);
}

// A pattern far finer than any pixel (a million dashes along the line) is
// drawn at a period the pixels can hold, not piece by piece without bound, and
// covers the share of the line that it covers as written: half of it here.
TEST_F(DashPhaseTest, APatternFinerThanAnyPixelIsBoundedAndCoversItsShare) {
  style(2, VG_CAP_BUTT);
  dashes({1e-4f, 1e-4f}, 0);
  stroke(path({VG_MOVE_TO_ABS, VG_LINE_TO_ABS}, {2, 10, 62, 10}));
  EXPECT_NEAR(black_area(), 60, 1.0);
}

}  // namespace
}  // namespace vg_test
