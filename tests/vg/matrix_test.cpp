// Matrices: the five modes, loading and reading, and the order in which
// vgTranslate / vgScale / vgShear / vgRotate / vgMultMatrix compose.
#include <array>
#include <cmath>

#include "vg_drawing.h"

namespace vg_test {
namespace {

using Matrix = std::array<VGfloat, 9>;

// Fixture for matrix state tests. Most of them read the matrix back through current() or push a
// point through map(), so they compare numbers and need no drawing.
class MatrixTest : public VgTest {
 protected:
  static Matrix current() {
    // The zeroed start makes a vgGetMatrix that writes nothing show up as all zeros, which equals
    // no matrix expected here.
    Matrix m{};
    vgGetMatrix(m.data());
    return m;
  }
  // Maps a point through the current (affine) matrix, OpenVG's element order.
  static std::array<float, 2> map(float x, float y) {
    // Elements run down the columns: m[0], m[1] are the x axis, m[3], m[4] the y axis and m[6],
    // m[7] the translation. m[2], m[5] and m[8] are left out, so a projective matrix would map
    // wrongly here.
    const Matrix m = current();
    return {m[0] * x + m[3] * y + m[6], m[1] * x + m[4] * y + m[7]};
  }
};

constexpr Matrix kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1};

TEST_F(MatrixTest, EveryModeStartsAsTheIdentityAndIsSeparate) {
  const VGMatrixMode modes[] = {VG_MATRIX_PATH_USER_TO_SURFACE, VG_MATRIX_IMAGE_USER_TO_SURFACE,
                                VG_MATRIX_FILL_PAINT_TO_USER, VG_MATRIX_STROKE_PAINT_TO_USER,
                                VG_MATRIX_GLYPH_USER_TO_SURFACE};
  for (VGMatrixMode mode : modes) {
    vgSeti(VG_MATRIX_MODE, mode);
    EXPECT_EQ(current(), kIdentity) << "mode 0x" << std::hex << mode;
    // Gives each mode its own x shift, from 1 for the path mode to 5 for the glyph mode. If two
    // modes shared storage, the later shift would show in the second loop.
    vgTranslate(static_cast<VGfloat>(mode - VG_MATRIX_PATH_USER_TO_SURFACE + 1), 0);
  }
  for (VGMatrixMode mode : modes) {
    vgSeti(VG_MATRIX_MODE, mode);
    EXPECT_EQ(current()[6], static_cast<VGfloat>(mode - VG_MATRIX_PATH_USER_TO_SURFACE + 1));
  }
  EXPECT_NO_VG_ERROR();
}

TEST_F(MatrixTest, LoadAndGetKeepOpenVGsElementOrder) {
  // With x' = 2x + 4y + 6 and y' = 3x + 5y + 7, (1, 0) goes to (8, 10) and (0, 1) to (10, 12). The
  // unequal elements make a transposed load or read fail.
  const Matrix m{2, 3, 0, 4, 5, 0, 6, 7, 1};
  vgLoadMatrix(m.data());
  EXPECT_EQ(current(), m);
  EXPECT_EQ(map(1, 0), (std::array<float, 2>{2 + 6, 3 + 7}));
  EXPECT_EQ(map(0, 1), (std::array<float, 2>{4 + 6, 5 + 7}));
  vgLoadIdentity();
  EXPECT_EQ(current(), kIdentity);
  EXPECT_NO_VG_ERROR();
}

TEST_F(MatrixTest, AffineModesForceTheLastRow) {
  // The last row sits at indices 2, 5 and 8, here 0.5, 0.25 and 2. Affine modes replace it with 0,
  // 0, 1, which leaves the identity; the image mode keeps it.
  const Matrix projective{1, 0, 0.5f, 0, 1, 0.25f, 0, 0, 2};
  vgLoadMatrix(projective.data());
  EXPECT_EQ(current(), kIdentity);
  vgMultMatrix(projective.data());
  EXPECT_EQ(current(), kIdentity);
  vgSeti(VG_MATRIX_MODE, VG_MATRIX_IMAGE_USER_TO_SURFACE);
  vgLoadMatrix(projective.data());
  EXPECT_EQ(current(), projective);
  EXPECT_NO_VG_ERROR();
}

TEST_F(MatrixTest, NewTransformsActFirst) {
  // Translate, then scale: the scale acts on the shape first.
  vgTranslate(100, 0);
  vgScale(2, 2);
  // 10 x 2 + 100 = 120; in the other order below, (10 + 100) x 2 = 220.
  EXPECT_EQ(map(10, 0), (std::array<float, 2>{120, 0}));
  vgLoadIdentity();
  vgScale(2, 2);
  vgTranslate(100, 0);
  EXPECT_EQ(map(10, 0), (std::array<float, 2>{220, 0}));
  EXPECT_NO_VG_ERROR();
}

TEST_F(MatrixTest, MultMatrixMultipliesOnTheRight) {
  const Matrix a{1, 0, 0, 0, 1, 0, 10, 20, 1};  // translate (10, 20)
  const Matrix b{0, 1, 0, -1, 0, 0, 0, 0, 1};   // rotate 90 degrees
  vgLoadMatrix(a.data());
  // The product keeps b's linear part and a's translation. Multiplying on the left would rotate
  // the translation as well, to (-20, 10).
  vgMultMatrix(b.data());
  // a * b: rotate first, then translate.
  EXPECT_EQ(current(), (Matrix{0, 1, 0, -1, 0, 0, 10, 20, 1}));
  EXPECT_NO_VG_ERROR();
}

TEST_F(MatrixTest, RotateIsCounterClockwiseInDegrees) {
  vgRotate(90);
  EXPECT_EQ(map(1, 0), (std::array<float, 2>{0, 1}));  // exact at quarter turns
  vgLoadIdentity();
  // The same turn as +90, so the exact result must hold for negative angles as well.
  vgRotate(-270);
  EXPECT_EQ(map(1, 0), (std::array<float, 2>{0, 1}));
  vgLoadIdentity();
  vgRotate(30);
  const auto p = map(1, 0);
  EXPECT_NEAR(p[0], std::sqrt(3.0f) / 2, 1e-6);
  EXPECT_NEAR(p[1], 0.5f, 1e-6);
  EXPECT_NO_VG_ERROR();
}

TEST_F(MatrixTest, ShearAndScale) {
  vgShear(2, 3);
  // x' = x + 2y = 3 and y' = 3x + y = 4, so swapped shear factors would fail.
  EXPECT_EQ(map(1, 1), (std::array<float, 2>{1 + 2, 3 + 1}));
  vgLoadIdentity();
  vgScale(-2, 0.5f);
  EXPECT_EQ(map(3, 4), (std::array<float, 2>{-6, 2}));
  EXPECT_NO_VG_ERROR();
}

TEST_F(MatrixTest, TransformsApplyToTheCurrentModeOnly) {
  vgSeti(VG_MATRIX_MODE, VG_MATRIX_FILL_PAINT_TO_USER);
  vgTranslate(5, 5);
  vgSeti(VG_MATRIX_MODE, VG_MATRIX_PATH_USER_TO_SURFACE);
  EXPECT_EQ(current(), kIdentity);
  EXPECT_NO_VG_ERROR();
}

TEST_F(MatrixTest, NullOrMisalignedMatricesAreRefused) {
  // A matrix other than the identity, so a refused call that still reset or zeroed it would be
  // noticed at the end.
  vgTranslate(1, 2);
  const Matrix before = current();
  alignas(4) unsigned char bytes[48] = {};
  vgLoadMatrix(nullptr);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  // The 4-byte alignment of the buffer makes bytes + 1 surely misaligned, and nine floats (36
  // bytes) from there still fit in its 48.
  vgMultMatrix(reinterpret_cast<const VGfloat*>(bytes + 1));
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgGetMatrix(nullptr);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  EXPECT_EQ(current(), before);
}

TEST_F(MatrixTest, TheMatrixMovesWhatIsDrawn) {
  white_with_black_fill();
  vgTranslate(10, 20);
  draw(rectangle(0, 0, 5, 5));
  EXPECT_EQ(pixel(10, 20), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(pixel(14, 24), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(pixel(9, 20), (Pixel{255, 255, 255, 255}));
  EXPECT_EQ(pixel(15, 24), (Pixel{255, 255, 255, 255}));
  // The moved square covers x 10 to 14 and y 20 to 24 with its edges on pixel boundaries, so no
  // pixel is partly covered and the area is exactly 25.
  EXPECT_EQ(black_area(), 25.0);
  EXPECT_NO_VG_ERROR();
}

}  // namespace
}  // namespace vg_test
