// What each VGU shape appends: segment and coordinate counts, bounds, where
// the outline starts and which way it runs, its length, and the encoding in
// the path's own datatype, scale and bias.
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "vc_test/call_log.h"
#include "vgu_paths.h"

// Defined in vgu_c_header.c, compiled as C.
extern "C" VGUErrorCode vgu_c_header_rect(VGPath path);

namespace vgu_test {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// An ellipse's perimeter has no elementary formula, so the number is written out. By symmetry an
// arc from one axis to the next is a quarter of it, about 24.22.
constexpr float kEllipse40x20 = 96.8844822f;  // perimeter of the 40 x 20 ellipse

struct ShapeCase {
  std::string name;
  std::function<VGUErrorCode(VGPath)> append;
  // Segments count the move and the close as well; coords count single numbers, not points. The
  // closed triangle has 4 segments (move, two lines, close) but 6 coords, since a close takes
  // none.
  VGint segments, coords;
  Bounds bounds;
  float start_x, start_y;      // the point the outline starts at
  float tangent_x, tangent_y;  // its direction there
  float length;                // vgPathLength of the whole path; < 0: not checked
};

// The base is 40 long and the other two sides hypot(20, 30) = 36.06 each, so the open outline
// measures 76.06 and the closed one 112.11.
const float kTriangle[] = {10, 10, 50, 10, 30, 40};
const float kOnePoint[] = {7, 9};

std::vector<ShapeCase> shape_cases() {
  // VGU takes full widths and heights, so the 20 x 20 arcs below have radius 10 and a quarter is
  // about 15.71 long.
  const float quarter = 2 * kPi * 10 / 4;  // a quarter of a circle of radius 10
  // Lengths are worked out by hand. The 60 x 40 round rect with 10 x 10 corners has radius 5,
  // leaving straight edges of 50 and 30: 2 x (50 + 30) = 160, plus one full circle of radius 5.
  // The arc that starts at 450 degrees begins where 90 does, at the top point (50, 60).
  return {
      {"line", [](VGPath p) { return vguLine(p, 10, 20, 40, 60); }, 2, 4, {10, 20, 30, 40}, 10, 20, 0.6f, 0.8f, 50},
      {"open polygon", [](VGPath p) { return vguPolygon(p, kTriangle, 3, VG_FALSE); }, 3, 6, {10, 10, 40, 30},
       10, 10, 1, 0, 40 + std::hypot(20.0f, 30.0f)},
      {"closed polygon", [](VGPath p) { return vguPolygon(p, kTriangle, 3, VG_TRUE); }, 4, 6, {10, 10, 40, 30},
       10, 10, 1, 0, 40 + 2 * std::hypot(20.0f, 30.0f)},
      {"one-point polygon", [](VGPath p) { return vguPolygon(p, kOnePoint, 1, VG_TRUE); }, 2, 2, {7, 9, 0, 0},
       7, 9, 1, 0, 0},
      {"rect", [](VGPath p) { return vguRect(p, 3, 5, 10, 7); }, 5, 5, {3, 5, 10, 7}, 3, 5, 1, 0, 34},
      {"round rect", [](VGPath p) { return vguRoundRect(p, 0, 0, 60, 40, 10, 10); }, 10, 26, {0, 0, 60, 40},
       5, 0, 1, 0, 160 + 2 * kPi * 5},
      {"round rect with elliptic corners", [](VGPath p) { return vguRoundRect(p, 10, 20, 60, 40, 20, 8); }, 10, 26,
       {10, 20, 60, 40}, 20, 20, 1, 0, -1},
      // Corners wider than the rectangle are clamped to it: a 20x20 square
      // with 100x100 corners is a circle of radius 10.
      {"round rect, corners clamped", [](VGPath p) { return vguRoundRect(p, 0, 0, 20, 20, 100, 100); }, 10, 26,
       {0, 0, 20, 20}, 10, 0, 1, 0, 2 * kPi * 10},
      {"round rect, negative corners are square", [](VGPath p) { return vguRoundRect(p, 0, 0, 20, 10, -4, -4); },
       10, 26, {0, 0, 20, 10}, 0, 0, 1, 0, 60},
      {"ellipse", [](VGPath p) { return vguEllipse(p, 50, 60, 40, 20); }, 4, 12, {30, 50, 40, 20}, 70, 60, 0, 1, kEllipse40x20},
      {"circle", [](VGPath p) { return vguEllipse(p, 50, 50, 20, 20); }, 4, 12, {40, 40, 20, 20}, 60, 50, 0, 1,
       2 * kPi * 10},
      {"open quarter arc", [](VGPath p) { return vguArc(p, 50, 50, 20, 20, 0, 90, VGU_ARC_OPEN); }, 2, 7,
       {50, 50, 10, 10}, 60, 50, 0, 1, quarter},
      {"chord quarter arc", [](VGPath p) { return vguArc(p, 50, 50, 20, 20, 0, 90, VGU_ARC_CHORD); }, 3, 7,
       {50, 50, 10, 10}, 60, 50, 0, 1, quarter + 10 * std::numbers::sqrt2_v<float>},
      {"pie quarter arc", [](VGPath p) { return vguArc(p, 50, 50, 20, 20, 0, 90, VGU_ARC_PIE); }, 4, 9,
       {50, 50, 10, 10}, 60, 50, 0, 1, quarter + 20},
      {"arc across the top", [](VGPath p) { return vguArc(p, 50, 50, 20, 20, 45, 90, VGU_ARC_OPEN); }, 2, 7,
       {42.9289f, 57.0711f, 14.1421f, 2.9289f}, 57.0711f, 57.0711f, -0.70711f, 0.70711f, quarter},
      {"elliptic quarter arc", [](VGPath p) { return vguArc(p, 50, 50, 40, 20, 90, 90, VGU_ARC_OPEN); }, 2, 7,
       {30, 50, 20, 10}, 50, 60, -1, 0, kEllipse40x20 / 4},
      {"clockwise arc", [](VGPath p) { return vguArc(p, 50, 50, 20, 20, 0, -90, VGU_ARC_OPEN); }, 2, 7,
       {50, 40, 10, 10}, 60, 50, 0, -1, quarter},
      {"full turn", [](VGPath p) { return vguArc(p, 50, 50, 20, 20, 0, 360, VGU_ARC_OPEN); }, 3, 12,
       {40, 40, 20, 20}, 60, 50, 0, 1, 4 * quarter},
      {"one and a quarter turns", [](VGPath p) { return vguArc(p, 50, 50, 20, 20, 0, 450, VGU_ARC_OPEN); }, 4, 17,
       {40, 40, 20, 20}, 60, 50, 0, 1, 5 * quarter},
      {"two turns", [](VGPath p) { return vguArc(p, 50, 50, 20, 20, 0, 720, VGU_ARC_OPEN); }, 5, 22,
       {40, 40, 20, 20}, 60, 50, 0, 1, 8 * quarter},
      {"two turns clockwise from the top", [](VGPath p) { return vguArc(p, 50, 50, 20, 20, 450, -720, VGU_ARC_OPEN); },
       5, 22, {40, 40, 20, 20}, 50, 60, 1, 0, 8 * quarter},
      {"empty arc", [](VGPath p) { return vguArc(p, 50, 50, 20, 20, 180, 0, VGU_ARC_OPEN); }, 2, 7,
       {40, 50, 0, 0}, 40, 50, 0, -1, 0},
  };
}

TEST_F(VguTest, EachShapeAppendsItsSegmentsAndGeometry) {
  for (const ShapeCase& c : shape_cases()) {
    SCOPED_TRACE(c.name);
    // A new path for each case keeps the counts, bounds and length those of one shape alone.
    const VGPath path = new_path();
    ASSERT_EQ(c.append(path), VGU_NO_ERROR);
    EXPECT_EQ(segments(path), c.segments);
    EXPECT_EQ(coords(path), c.coords);

    const Bounds b = bounds(path);
    // The bounds are those of the drawn outline, not of whole ellipses: a quarter arc of radius 10
    // must report 10 x 10. The tolerance leaves room for curves being approximated.
    EXPECT_NEAR(b.x, c.bounds.x, 0.02);
    EXPECT_NEAR(b.y, c.bounds.y, 0.02);
    EXPECT_NEAR(b.width, c.bounds.width, 0.02);
    EXPECT_NEAR(b.height, c.bounds.height, 0.02);

    // A length of -1 passes this test too, so the start and direction are still checked for that
    // case and only the length comparison is left out.
    if (c.length != 0) {  // a zero-length outline has no direction
      VGfloat x, y, tx, ty;
      // Distance 0 over all the segments gives the outline's first point and its tangent, which
      // shows where the shape starts and which way it runs.
      vgPointAlongPath(path, 0, segments(path), 0, &x, &y, &tx, &ty);
      EXPECT_NEAR(x, c.start_x, 1e-3);
      EXPECT_NEAR(y, c.start_y, 1e-3);
      const float norm = std::hypot(tx, ty);
      // Stops before the divisions below if the tangent came back as zero.
      ASSERT_GT(norm, 0);
      // Within a degree: a tangent may be taken from the first flattened piece.
      EXPECT_NEAR(tx / norm, c.tangent_x, 0.015);
      EXPECT_NEAR(ty / norm, c.tangent_y, 0.015);
      if (c.length > 0) {
        // The tolerance is relative, 0.2 percent: about 0.13 for the circle of length 62.83.
        EXPECT_NEAR(vgPathLength(path, 0, segments(path)), c.length, c.length * 2e-3);
      }
    }
    vgDestroyPath(path);
  }
}

TEST_F(VguTest, ArcExtentsBeyondTheLimitAreClamped) {
  // 64 turns in half-turn pieces: MOVE plus 128 arcs of 5 coordinates each.
  for (float extent : {360.0f * 64, 1e9f, -1e30f}) {
    SCOPED_TRACE(extent);
    const VGPath path = new_path();
    // The first extent lies exactly on the limit and the other two far past it, one of them
    // clockwise. Unclamped, 1e9 degrees would need over 5 million half-turn arcs.
    ASSERT_EQ(vguArc(path, 50, 50, 20, 20, 0, extent, VGU_ARC_CHORD), VGU_NO_ERROR);
    // The last 1 is the close that the chord type adds; it holds no coordinates, so the count
    // below is only 2 + 640 = 642.
    EXPECT_EQ(segments(path), 1 + 128 + 1);
    EXPECT_EQ(coords(path), 2 + 128 * 5);
    vgDestroyPath(path);
  }
}

TEST_F(VguTest, ShapesAppendAfterWhatThePathHolds) {
  const VGPath path = new_path();
  ASSERT_EQ(vguLine(path, 0, 0, 10, 10), VGU_NO_ERROR);
  ASSERT_EQ(vguRect(path, 20, 30, 5, 5), VGU_NO_ERROR);
  // The line brings 2 segments with 4 numbers and the rect 5 with 5, so anything lost or
  // overwritten by the second call would change the sums.
  EXPECT_EQ(segments(path), 2 + 5);
  EXPECT_EQ(coords(path), 4 + 5);
  const Bounds b = bounds(path);
  EXPECT_FLOAT_EQ(b.x, 0);
  EXPECT_FLOAT_EQ(b.y, 0);
  // The union runs from the line's start at (0, 0) to the rect's far corner at (20 + 5, 30 + 5).
  EXPECT_FLOAT_EQ(b.width, 25);
  EXPECT_FLOAT_EQ(b.height, 35);
  vgDestroyPath(path);
}

TEST_F(VguTest, CProgramsCallTheSameFunctions) {
  const VGPath path = new_path();
  // The call goes through a function compiled as C, so the test also needs the header to compile
  // there and the names to link. The unit rect it appends has the usual 5 segments.
  EXPECT_EQ(vgu_c_header_rect(path), VGU_NO_ERROR);
  EXPECT_EQ(segments(path), 5);
  vgDestroyPath(path);
}

// Coordinates are stored as (value - bias) / scale, rounded to the nearest
// integer (halves away from zero) and saturated for the integer datatypes.
struct EncodingCase {
  std::string name;
  VGPathDatatype datatype;
  float scale, bias;
  std::function<VGUErrorCode(VGPath)> append;
  // In user units, after decoding as stored x scale + bias, so it shows what rounding and
  // saturation did to the shape.
  Bounds bounds;
};

const float kFractionalPoints[] = {1.1f, 2.2f, 3.3f, 4.4f};

TEST_F(VguTest, CoordinatesAreStoredInThePathsDatatypeScaleAndBias) {
  // With scale 0.5 and bias 10, x = 20 is stored as (20 - 10) / 0.5 = 20 and read back as 20 x 0.5
  // + 10 = 20. In the saturating case the right edge ends at 0 + 127 and the way back at 127 - 128
  // = -1, hence a box from -1 that is 128 wide. The quarters polygon reads back as (1, 2.25) and
  // (3.25, 4.5), which makes both sides 2.25.
  const std::vector<EncodingCase> cases = {
      // 0.4 -> 0, 0.6 -> 1, 10.5 -> 11, -10.5 -> -11
      {"S_8 rounds to nearest", VG_PATH_DATATYPE_S_8, 1, 0, [](VGPath p) { return vguRect(p, 0.4f, 0.6f, 10.5f, 3); },
       {0, 1, 11, 3}},
      // width 1000 saturates at 127 going right and -128 coming back
      {"S_8 saturates", VG_PATH_DATATYPE_S_8, 1, 0, [](VGPath p) { return vguRect(p, 0, 0, 1000, 10); },
       {-1, 0, 128, 10}},
      {"S_16 with scale and bias", VG_PATH_DATATYPE_S_16, 0.5f, 10, [](VGPath p) { return vguRect(p, 20, 30, 40, 50); },
       {20, 30, 40, 50}},
      // stored 4.4 -> 4, 8.8 -> 9, 13.2 -> 13, 17.6 -> 18, read back in quarters
      {"S_16 polygon in quarters", VG_PATH_DATATYPE_S_16, 0.25f, 0,
       [](VGPath p) { return vguPolygon(p, kFractionalPoints, 2, VG_FALSE); }, {1, 2.25f, 2.25f, 2.25f}},
      {"S_32 in 16.16 fixed point", VG_PATH_DATATYPE_S_32, 1.0f / 65536, 0,
       [](VGPath p) { return vguRect(p, 1.5f, 2.25f, 3, 4.125f); }, {1.5f, 2.25f, 3, 4.125f}},
      {"S_32 ellipse", VG_PATH_DATATYPE_S_32, 1.0f / 65536, 0,
       [](VGPath p) { return vguEllipse(p, 100.25f, 50.5f, 30, 20); }, {85.25f, 40.5f, 30, 20}},
      {"S_32 arc", VG_PATH_DATATYPE_S_32, 1.0f / 256, 0,
       [](VGPath p) { return vguArc(p, 50, 50, 20, 20, 0, 90, VGU_ARC_PIE); }, {50, 50, 10, 10}},
      {"F with scale and bias", VG_PATH_DATATYPE_F, 2, 1, [](VGPath p) { return vguRect(p, 5, 7, 4, 6); },
       {5, 7, 4, 6}},
      {"F line with scale and bias", VG_PATH_DATATYPE_F, 0.5f, -3, [](VGPath p) { return vguLine(p, 1, 2, 9, 14); },
       {1, 2, 8, 12}},
  };
  for (const EncodingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const VGPath path = new_path(c.datatype, c.scale, c.bias);
    ASSERT_EQ(c.append(path), VGU_NO_ERROR);
    const Bounds b = bounds(path);
    // The tolerance is far below one storage step of the coarse cases (1 or 0.25), so a value
    // rounded the wrong way still fails.
    EXPECT_NEAR(b.x, c.bounds.x, 0.02);
    EXPECT_NEAR(b.y, c.bounds.y, 0.02);
    EXPECT_NEAR(b.width, c.bounds.width, 0.02);
    EXPECT_NEAR(b.height, c.bounds.height, 0.02);
    vgDestroyPath(path);
  }
}

TEST_F(VguTest, EveryCallIsLoggedWithItsArguments) {
  const VGPath path = new_path();
  float matrix[9];
  // Handles are numbers chosen at run time, so the expected lines are built around this one.
  const std::string h = std::to_string(path);
  // Logging covers just the calls under test: the path is created before it starts and destroyed
  // after it stops.
  vc_test::start_call_log();
  vguLine(path, 1.5f, 2, 3, 4);
  vguPolygon(path, kTriangle, 3, VG_TRUE);
  // A refused call must be logged as well. Results are ignored in this test, since only the log
  // counts.
  vguPolygon(path, nullptr, 0, VG_FALSE);
  vguRect(path, 0, 0, 720, 54);
  // 0.1f has no exact binary form and is expected with nine significant digits, 0.100000001,
  // enough to tell any two floats apart; 1.5 is exact and stays short.
  vguRoundRect(path, 1, 2, 3, 4, 0.1f, 6);
  vguEllipse(path, 100, 100, 50, 50);
  // Enums are logged as plain integers: VGU_ARC_PIE is 0xF102, which is 61698.
  vguArc(path, 10, 20, 30, 40, -45, 450, VGU_ARC_PIE);
  vguComputeWarpSquareToQuad(0, 0, 1, 0, 0, 1, 1, 1, matrix);
  vguComputeWarpQuadToSquare(0, 0, 2, 0, 0, 2, 2, 2, nullptr);
  vguComputeWarpQuadToQuad(0, 0, 1, 0, 0, 1, 1, 1, 5, 6, 7, 8, 9, 10, 11, 12.25f, matrix);
  vc_test::stop_call_log();
  vgDestroyPath(path);

  // VGU's own OpenVG calls are logged too; only the vgu lines are checked here.
  std::vector<std::string> vgu_lines;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test;
  // names such as vgAppendPathData fail it at the third letter.
  for (const std::string& line : vc_test::call_log())
    if (line.rfind("vgu", 0) == 0) vgu_lines.push_back(line);
  // Comparing whole lists also catches a missing, repeated or reordered call, not just a badly
  // formatted one.
  EXPECT_EQ(vgu_lines,
            (std::vector<std::string>{
                "vguLine(" + h + ", 1.5, 2, 3, 4)",
                "vguPolygon(" + h + ", ptr, 3, 1)",
                "vguPolygon(" + h + ", null, 0, 0)",
                "vguRect(" + h + ", 0, 0, 720, 54)",
                "vguRoundRect(" + h + ", 1, 2, 3, 4, 0.100000001, 6)",
                "vguEllipse(" + h + ", 100, 100, 50, 50)",
                "vguArc(" + h + ", 10, 20, 30, 40, -45, 450, 61698)",
                "vguComputeWarpSquareToQuad(0, 0, 1, 0, 0, 1, 1, 1, ptr)",
                "vguComputeWarpQuadToSquare(0, 0, 2, 0, 0, 2, 2, 2, null)",
                "vguComputeWarpQuadToQuad(0, 0, 1, 0, 0, 1, 1, 1, 5, 6, 7, 8, 9, 10, 11, 12.25, ptr)",
            }));
}

}  // namespace
}  // namespace vgu_test
