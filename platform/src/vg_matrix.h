// 3x3 matrices in OpenVG's element order, and the operations on them.
#pragma once

#include <VG/openvg.h>

#include <array>

namespace platform::vg {

// Column-major, as OpenVG lays matrices out:
//   | m[0] m[3] m[6] |   | sx  shx tx |
//   | m[1] m[4] m[7] | = | shy sy  ty |
//   | m[2] m[5] m[8] |   | w0  w1  w2 |
struct Matrix {
  std::array<VGfloat, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};

  VGfloat sx() const { return m[0]; }
  VGfloat shy() const { return m[1]; }
  VGfloat shx() const { return m[3]; }
  VGfloat sy() const { return m[4]; }
  VGfloat tx() const { return m[6]; }
  VGfloat ty() const { return m[7]; }

  bool is_affine() const { return m[2] == 0 && m[5] == 0 && m[8] == 1; }
  void force_affine() { m[2] = 0, m[5] = 0, m[8] = 1; }
};

// a * b: b acts first on a point, then a.
Matrix multiply(const Matrix& a, const Matrix& b);

// a = a * b for affine a and b: the last rows are taken as (0, 0, 1). Kept
// short and free of aliasing, as text rebuilds the matrix for every glyph.
// Elements are read one by one: `a` was usually just written by
// vgLoadMatrix, and paired loads across those stores stall the CPU.
#if defined(__GNUC__) && !defined(__clang__)
#define VG_SCALAR_LOADS __attribute__((optimize("no-tree-slp-vectorize")))
#else
#define VG_SCALAR_LOADS
#endif
// `b` is the nine elements of the right factor, in the same order.
VG_SCALAR_LOADS inline void multiply_affine_in_place(Matrix& a, const VGfloat* b) {
  const VGfloat a0 = a.m[0], a1 = a.m[1], a3 = a.m[3], a4 = a.m[4], a6 = a.m[6], a7 = a.m[7];
  const VGfloat b0 = b[0], b1 = b[1], b3 = b[3], b4 = b[4], b6 = b[6], b7 = b[7];
  a.m[0] = a0 * b0 + a3 * b1;
  a.m[1] = a1 * b0 + a4 * b1;
  a.m[3] = a0 * b3 + a3 * b4;
  a.m[4] = a1 * b3 + a4 * b4;
  a.m[6] = a0 * b6 + a3 * b7 + a6;
  a.m[7] = a1 * b6 + a4 * b7 + a7;
  a.m[2] = 0, a.m[5] = 0, a.m[8] = 1;
}
VG_SCALAR_LOADS inline void multiply_affine_in_place(Matrix& a, const Matrix& b) {
  multiply_affine_in_place(a, b.m.data());
}

// The inverse, or false when the matrix is singular (or not finite).
bool invert(const Matrix& in, Matrix& out);

// Maps (x, y) through an affine matrix.
inline void transform_point(const Matrix& t, double x, double y, double& ox, double& oy) {
  ox = t.m[0] * x + t.m[3] * y + t.m[6];
  oy = t.m[1] * x + t.m[4] * y + t.m[7];
}

// How much the matrix scales lengths at most (for curve and stroke accuracy).
double scale_factor(const Matrix& t);

}  // namespace platform::vg
