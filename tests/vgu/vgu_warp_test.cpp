// The warp matrices: each maps the corners it is given where it must, and a
// degenerate quad or a bad matrix pointer is refused without writing.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "vgu_paths.h"

namespace vgu_test {
namespace {

using Quad = std::array<float, 8>;  // x0, y0, ..., x3, y3
using Matrix = std::array<VGfloat, 9>;

// The unit square, corners in VGU's order.
constexpr Quad kSquare = {0, 0, 1, 0, 0, 1, 1, 1};

// Applies an OpenVG 3x3 matrix (column-major: sx, shy, w0, shx, sy, w1, tx, ty, w2) to a point.
std::array<double, 2> apply(const Matrix& m, double x, double y) {
  // The mapping is projective, so x and y are divided by w. When m[2] and m[5] are zero, w is m[8]
  // at every point and the map is affine.
  const double w = m[2] * x + m[5] * y + m[8];
  return {(m[0] * x + m[3] * y + m[6]) / w, (m[1] * x + m[4] * y + m[7]) / w};
}

// Expects `m` to take corner i of `from` to corner i of `to`.
void expect_maps(const Matrix& m, const Quad& from, const Quad& to) {
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("corner " + std::to_string(i));
    const auto p = apply(m, from[2 * i], from[2 * i + 1]);
    // The tolerance grows with the target corner's distance from the origin but never drops below
    // 1e-5: corner (120, 100) allows about 0.0016, corner (0, 0) allows 1e-5.
    const double tolerance = 1e-5 * std::max(1.0, std::hypot(double{to[2 * i]}, double{to[2 * i + 1]}));
    EXPECT_NEAR(p[0], to[2 * i], tolerance);
    EXPECT_NEAR(p[1], to[2 * i + 1], tolerance);
  }
}

// Takes a raw pointer rather than a Matrix so that the pointer test can pass null and misaligned
// addresses.
VGUErrorCode square_to_quad(const Quad& d, VGfloat* m) {
  return vguComputeWarpSquareToQuad(d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], m);
}
VGUErrorCode quad_to_square(const Quad& s, VGfloat* m) {
  return vguComputeWarpQuadToSquare(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], m);
}
// The destination comes first, then the source, the reverse of expect_maps; swapping them would
// ask for the inverse map.
VGUErrorCode quad_to_quad(const Quad& d, const Quad& s, VGfloat* m) {
  return vguComputeWarpQuadToQuad(d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], s[0], s[1], s[2], s[3], s[4], s[5],
                                  s[6], s[7], m);
}

struct QuadCase {
  const char* name;
  Quad quad;
};

// Corners run row by row, not around the outline, so corner 3 is opposite corner 0. The
// parallelogram has corner 3 = corner 1 + corner 2 - corner 0 = (55, 65), so an affine map is
// enough; the trapezoid would need (130, 50) but has (70, 50), which takes perspective. The
// mirrored quad winds the other way.
const QuadCase kQuads[] = {
    {"unit square", kSquare},
    {"parallelogram", {10, 20, 50, 25, 15, 60, 55, 65}},
    {"trapezoid", {0, 0, 100, 0, 30, 50, 70, 50}},
    {"general quad", {10, 10, 90, 20, 5, 80, 120, 100}},
    {"mirrored quad", {0, 0, -40, 3, 2, 30, -50, 45}},
};

TEST_F(VguTest, SquareToQuadTakesTheSquaresCornersToTheQuads) {
  for (const QuadCase& c : kQuads) {
    SCOPED_TRACE(c.name);
    Matrix m{};
    // A failure must end the test here, since mapping through the zeroed matrix would divide by
    // zero.
    ASSERT_EQ(square_to_quad(c.quad, m.data()), VGU_NO_ERROR);
    expect_maps(m, kSquare, c.quad);
  }
}

TEST_F(VguTest, TheUnitSquareGivesTheIdentity) {
  Matrix m{};
  ASSERT_EQ(square_to_quad(kSquare, m.data()), VGU_NO_ERROR);
  // Compared exactly, which also fixes the scale: a multiple of the identity would map the corners
  // equally well but fail here.
  EXPECT_EQ(m, (Matrix{1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

TEST_F(VguTest, QuadToSquareTakesTheQuadsCornersToTheSquares) {
  for (const QuadCase& c : kQuads) {
    SCOPED_TRACE(c.name);
    Matrix m{};
    ASSERT_EQ(quad_to_square(c.quad, m.data()), VGU_NO_ERROR);
    expect_maps(m, c.quad, kSquare);
  }
}

TEST_F(VguTest, QuadToQuadTakesTheSourceCornersToTheDestinations) {
  for (const QuadCase& destination : kQuads)
    for (const QuadCase& source : kQuads) {
      SCOPED_TRACE(std::string(source.name) + " to " + destination.name);
      Matrix m{};
      ASSERT_EQ(quad_to_quad(destination.quad, source.quad, m.data()), VGU_NO_ERROR);
      expect_maps(m, source.quad, destination.quad);
    }
}

TEST_F(VguTest, DegenerateQuadsAreBadWarpsAndLeaveTheMatrixAlone) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The three rows naming corners each have just that one triple in line. A NaN coordinate makes a
  // computed area NaN, which is not equal to zero, so a plain zero test would let it through.
  const QuadCase degenerate[] = {
      {"one point", {5, 5, 5, 5, 5, 5, 5, 5}},
      {"corners 0, 1, 2 on a line", {0, 0, 1, 0, 2, 0, 1, 1}},
      {"corners 0, 2, 3 on a line", {0, 0, 1, 0, 0, 1, 0, 2}},
      {"corners 1, 2, 3 on a line", {0, 0, 2, 0, 0, 2, 1, 1}},
      {"a line", {0, 0, 1, 1, 2, 2, 3, 3}},
      {"NaN corner", {0, 0, 1, 0, 0, nan, 1, 1}},
      {"infinite corner", {0, 0, 1, 0, 0, 1, std::numeric_limits<float>::infinity(), 1}},
  };
  const Quad good = kQuads[3].quad;
  const Matrix untouched = {7, 7, 7, 7, 7, 7, 7, 7, 7};
  for (const QuadCase& c : degenerate) {
    SCOPED_TRACE(c.name);
    // All four calls share this matrix, so the single comparison at the end catches a write by any
    // of them.
    Matrix m = untouched;
    EXPECT_EQ(square_to_quad(c.quad, m.data()), VGU_BAD_WARP_ERROR);
    EXPECT_EQ(quad_to_square(c.quad, m.data()), VGU_BAD_WARP_ERROR);
    EXPECT_EQ(quad_to_quad(c.quad, good, m.data()), VGU_BAD_WARP_ERROR);
    EXPECT_EQ(quad_to_quad(good, c.quad, m.data()), VGU_BAD_WARP_ERROR);
    EXPECT_EQ(m, untouched);
  }
}

TEST_F(VguTest, TheMatrixMustBeAnAlignedPointer) {
  alignas(8) unsigned char bytes[64] = {};
  // Two bytes past an 8-byte boundary is misaligned for a 4-byte float. Nine floats from there end
  // at byte 38, so a stray write stays inside the 64-byte buffer, where the final check looks.
  VGfloat* misaligned = reinterpret_cast<VGfloat*>(bytes + 2);
  // The cast gives both list elements the same type, which the braced list needs for deduction.
  for (VGfloat* m : {static_cast<VGfloat*>(nullptr), misaligned}) {
    EXPECT_EQ(square_to_quad(kSquare, m), VGU_ILLEGAL_ARGUMENT_ERROR);
    EXPECT_EQ(quad_to_square(kSquare, m), VGU_ILLEGAL_ARGUMENT_ERROR);
    EXPECT_EQ(quad_to_quad(kSquare, kSquare, m), VGU_ILLEGAL_ARGUMENT_ERROR);
  }
  EXPECT_TRUE(std::all_of(std::begin(bytes), std::end(bytes), [](unsigned char b) { return b == 0; }));
}

}  // namespace
}  // namespace vgu_test
