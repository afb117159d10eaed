// Matrix arithmetic and the matrix entry points.
//
// The entry points act on the matrix the context's VG_MATRIX_MODE selects.
// Every mode but VG_MATRIX_IMAGE_USER_TO_SURFACE is affine and keeps its last
// row 0 0 1 whatever is loaded or multiplied in; a null or misaligned matrix
// pointer is VG_ILLEGAL_ARGUMENT_ERROR and changes nothing.
#include "openvg/matrix.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "openvg/context.h"

namespace platform::vg {

Matrix multiply(const Matrix& a, const Matrix& b) {
  Matrix r;
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row)
      r.m[col * 3 + row] = a.m[0 * 3 + row] * b.m[col * 3 + 0] + a.m[1 * 3 + row] * b.m[col * 3 + 1] +
                           a.m[2 * 3 + row] * b.m[col * 3 + 2];
  return r;
}

bool invert(const Matrix& in, Matrix& out) {
  // Cofactors in double, so near-singular float matrices still invert cleanly.
  const auto e = [&](int row, int col) { return static_cast<double>(in.m[col * 3 + row]); };
  const double c00 = e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1);
  const double c01 = e(1, 2) * e(2, 0) - e(1, 0) * e(2, 2);
  const double c02 = e(1, 0) * e(2, 1) - e(1, 1) * e(2, 0);
  const double det = e(0, 0) * c00 + e(0, 1) * c01 + e(0, 2) * c02;
  if (det == 0 || !std::isfinite(det)) return false;
  const double inv = 1.0 / det;
  double r[3][3];
  r[0][0] = c00 * inv;
  r[1][0] = c01 * inv;
  r[2][0] = c02 * inv;
  r[0][1] = (e(0, 2) * e(2, 1) - e(0, 1) * e(2, 2)) * inv;
  r[1][1] = (e(0, 0) * e(2, 2) - e(0, 2) * e(2, 0)) * inv;
  r[2][1] = (e(0, 1) * e(2, 0) - e(0, 0) * e(2, 1)) * inv;
  r[0][2] = (e(0, 1) * e(1, 2) - e(0, 2) * e(1, 1)) * inv;
  r[1][2] = (e(0, 2) * e(1, 0) - e(0, 0) * e(1, 2)) * inv;
  r[2][2] = (e(0, 0) * e(1, 1) - e(0, 1) * e(1, 0)) * inv;
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) out.m[col * 3 + row] = static_cast<VGfloat>(r[row][col]);
  return true;
}

double scale_factor(const Matrix& t) {
  const double a = t.m[0], b = t.m[1], c = t.m[3], d = t.m[4];
  // Largest singular value of the linear part.
  const double s = a * a + b * b + c * c + d * d;
  const double det = a * d - b * c;
  const double root = std::sqrt(std::max(0.0, s * s - 4 * det * det));
  return std::sqrt((s + root) / 2);
}

namespace {

bool is_affine_mode(VGMatrixMode mode) { return mode != VG_MATRIX_IMAGE_USER_TO_SURFACE; }

// Right-multiplies the current matrix: the new transform acts first.
void post_multiply(Context& ctx, const Matrix& t) {
  Matrix& current = ctx.current_matrix();
  if (is_affine_mode(ctx.matrix_mode)) multiply_affine_in_place(current, t);
  else current = multiply(current, t);
}

// The full product, for the image matrix; out of line to keep the affine
// vgMultMatrix short.
[[gnu::noinline]] void post_multiply_projective(Context& ctx, const VGfloat* m) {
  Matrix t;
  for (int i = 0; i < 9; ++i) t.m[i] = m[i];
  post_multiply(ctx, t);
}

// Cosine and sine of `degrees`, exact at quarter turns so that a rotation by
// 90 degrees maps the axes exactly onto each other.
void rotation(VGfloat degrees, VGfloat& c, VGfloat& s) {
  const double turn = std::fmod(static_cast<double>(degrees), 360.0);
  const double quarters = turn / 90.0;
  if (quarters == std::floor(quarters)) {
    static constexpr VGfloat kCos[4] = {1, 0, -1, 0};
    static constexpr VGfloat kSin[4] = {0, 1, 0, -1};
    const int q = (static_cast<int>(quarters) % 4 + 4) % 4;
    c = kCos[q];
    s = kSin[q];
    return;
  }
  const double radians = turn * std::numbers::pi / 180.0;
  c = static_cast<VGfloat>(std::cos(radians));
  s = static_cast<VGfloat>(std::sin(radians));
}


}  // namespace
}  // namespace platform::vg

using namespace platform::vg;

extern "C" {

void vgLoadIdentity(void) noexcept try {
  log_entry("vgLoadIdentity");
  Context* ctx = current_context();
  if (!ctx) return;
  ctx->current_matrix() = Matrix{};
} catch (...) {
  return entry_failed<void>();
}

void vgLoadMatrix(const VGfloat* m) noexcept try {
  log_entry("vgLoadMatrix", Array{m, 9});
  Context* ctx = current_context();
  if (!ctx) return;
  if (!aligned_pointer<VGfloat>(m)) [[unlikely]] return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  Matrix& current = ctx->current_matrix();
  if (is_affine_mode(ctx->matrix_mode)) [[likely]] return store_affine(current, m);
  std::memcpy(current.m.data(), m, sizeof current.m);
} catch (...) {
  return entry_failed<void>();
}

void vgGetMatrix(VGfloat* m) noexcept try {
  log_entry("vgGetMatrix", m);
  Context* ctx = current_context();
  if (!ctx) return;
  if (!aligned_pointer<VGfloat>(m)) return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  const Matrix& current = ctx->current_matrix();
  for (int i = 0; i < 9; ++i) m[i] = current.m[i];
} catch (...) {
  return entry_failed<void>();
}

void vgMultMatrix(const VGfloat* m) noexcept try {
  log_entry("vgMultMatrix", Array{m, 9});
  Context* ctx = current_context();
  if (!ctx) return;
  if (!aligned_pointer<VGfloat>(m)) [[unlikely]] return set_error(*ctx, VG_ILLEGAL_ARGUMENT_ERROR);
  // Affine modes ignore the factor's last row, so it is read in place.
  if (is_affine_mode(ctx->matrix_mode)) [[likely]] return multiply_affine_in_place(ctx->current_matrix(), m);
  post_multiply_projective(*ctx, m);
} catch (...) {
  return entry_failed<void>();
}

void vgTranslate(VGfloat tx, VGfloat ty) noexcept try {
  log_entry("vgTranslate", tx, ty);
  Context* ctx = current_context();
  if (!ctx) return;
  Matrix t;
  t.m[6] = tx;
  t.m[7] = ty;
  post_multiply(*ctx, t);
} catch (...) {
  return entry_failed<void>();
}

void vgScale(VGfloat sx, VGfloat sy) noexcept try {
  log_entry("vgScale", sx, sy);
  Context* ctx = current_context();
  if (!ctx) return;
  Matrix t;
  t.m[0] = sx;
  t.m[4] = sy;
  post_multiply(*ctx, t);
} catch (...) {
  return entry_failed<void>();
}

void vgShear(VGfloat shx, VGfloat shy) noexcept try {
  log_entry("vgShear", shx, shy);
  Context* ctx = current_context();
  if (!ctx) return;
  Matrix t;
  t.m[3] = shx;
  t.m[1] = shy;
  post_multiply(*ctx, t);
} catch (...) {
  return entry_failed<void>();
}

void vgRotate(VGfloat angle) noexcept try {
  log_entry("vgRotate", angle);
  Context* ctx = current_context();
  if (!ctx) return;
  VGfloat c = 0, s = 0;
  rotation(angle, c, s);
  Matrix t;
  t.m[0] = c;
  t.m[1] = s;
  t.m[3] = -s;
  t.m[4] = c;
  post_multiply(*ctx, t);
} catch (...) {
  return entry_failed<void>();
}

}  // extern "C"
