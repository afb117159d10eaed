// 3x3 matrices in OpenVG's element order (column-major: m[0] m[1] m[2] is the
// first column), and the operations on them. The affine ones work on the
// first two rows only and leave the last row as it is.
#pragma once

#include <VG/openvg.h>

#include <array>
#include <cstdint>
#include <cstring>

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
};

// a * b: b acts first on a point, then a.
Matrix multiply(const Matrix& a, const Matrix& b);

// Two floats handled as one: the x and y of a column of an affine matrix,
// which map a point together. Each lane computes exactly what the scalar
// expression would.
typedef VGfloat Float2 __attribute__((vector_size(8)));
typedef std::int32_t Int2 __attribute__((vector_size(8)));

inline Float2 load_pair(const VGfloat* p) {
  Float2 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store_pair(VGfloat* p, Float2 v) { std::memcpy(p, &v, sizeof v); }
inline Float2 abs_pair(Float2 v) { return (Float2)((Int2)v & 0x7fffffff); }

// The hot matrix code reads and writes an affine matrix as its three column
// pairs (elements 0-1, 3-4, 6-7) and no wider, so that every read of a
// matrix just written is served whole from one earlier store.

// Writes the affine matrix `m` (nine elements) over `out`, a matrix of an
// affine mode: the last row is ignored and `out`'s left as it is (0, 0, 1).
inline void store_affine(Matrix& out, const VGfloat* m) {
  store_pair(&out.m[0], load_pair(m + 0));
  store_pair(&out.m[3], load_pair(m + 3));
  store_pair(&out.m[6], load_pair(m + 6));
}

// a = a * b for affine a and b: the last rows are taken as (0, 0, 1), and
// a's is left as it is (every matrix of an affine mode keeps it so). Kept
// short, as text rebuilds the matrix for every glyph. `b` is the nine
// elements of the right factor, in the same order; they are read one by one,
// as the caller has usually just written them.
inline void multiply_affine_in_place(Matrix& a, const VGfloat* b) {
  const Float2 c0 = load_pair(&a.m[0]), c1 = load_pair(&a.m[3]), c2 = load_pair(&a.m[6]);
  const VGfloat b0 = b[0], b1 = b[1], b3 = b[3], b4 = b[4], b6 = b[6], b7 = b[7];
  store_pair(&a.m[0], c0 * b0 + c1 * b1);
  store_pair(&a.m[3], c0 * b3 + c1 * b4);
  store_pair(&a.m[6], c0 * b6 + c1 * b7 + c2);
}
inline void multiply_affine_in_place(Matrix& a, const Matrix& b) { multiply_affine_in_place(a, b.m.data()); }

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
