// Paths: creation, datatypes with scale and bias, every segment command,
// capabilities, argument checks, bounds, and the path operations.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "vg_drawing.h"

namespace vg_test {
namespace {

using Bounds = std::array<VGfloat, 4>;  // min x, min y, width, height

// Fixture for the path tests. OpenVG has no call that reads stored coordinates back, so most tests
// build a small path whose geometry can be worked out by hand and judge it through its bounding
// box, segment count and coordinate count. Each test destroys the handles it creates.
class PathTest : public VgTest {
 protected:
  // The defaults give float storage with scale 1 and bias 0, so the numbers appended are user
  // units as they stand. Both capacity hints are 0, and the caller owns the returned handle.
  static VGPath create(VGPathDatatype type = VG_PATH_DATATYPE_F, float scale = 1, float bias = 0,
                       VGbitfield caps = VG_PATH_CAPABILITY_ALL) {
    return vgCreatePath(VG_PATH_FORMAT_STANDARD, type, scale, bias, 0, 0, caps);
  }
  static Bounds bounds(VGPath p) {
    // The sevens are a marker: if the call fails without writing, the box stays {7, 7, 7, 7},
    // which matches no expectation in these tests. Zeros would be a poorer start, as several
    // expected boxes contain them.
    Bounds b{7, 7, 7, 7};
    vgPathBounds(p, &b[0], &b[1], &b[2], &b[3]);
    return b;
  }
  // Elements 2 and 3 are width and height, not the far corner, so an error in the minimum also
  // shows up in the size. The default tolerance suits straight lines and exact curves; arc cases
  // pass a wider one.
  static void expect_bounds(VGPath p, Bounds expected, float tolerance = 1e-4f) {
    const Bounds b = bounds(p);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(b[i], expected[i], tolerance) << "bounds element " << i;
  }
};

TEST_F(PathTest, CreationRecordsItsParameters) {
  // Scale and bias are not the defaults and the capability mask has all 32 bits set, so a value
  // that was ignored or stored unfiltered would show in the queries below.
  VGPath p = vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_S_16, 0.5f, 3, 10, 20, 0xFFFFFFFF);
  EXPECT_EQ(vgGetParameteri(p, VG_PATH_FORMAT), VG_PATH_FORMAT_STANDARD);
  EXPECT_EQ(vgGetParameteri(p, VG_PATH_DATATYPE), VG_PATH_DATATYPE_S_16);
  EXPECT_EQ(vgGetParameterf(p, VG_PATH_SCALE), 0.5f);
  EXPECT_EQ(vgGetParameterf(p, VG_PATH_BIAS), 3.0f);
  // The 10 and 20 passed at creation are capacity hints; they must not be reported as contents, so
  // both counts start at 0.
  EXPECT_EQ(vgGetParameteri(p, VG_PATH_NUM_SEGMENTS), 0);
  EXPECT_EQ(vgGetParameteri(p, VG_PATH_NUM_COORDS), 0);
  EXPECT_EQ(vgGetPathCapabilities(p), static_cast<VGbitfield>(VG_PATH_CAPABILITY_ALL));  // unknown bits dropped
  EXPECT_EQ(vgGetParameterVectorSize(p, VG_PATH_SCALE), 1);
  vgDestroyPath(p);
  EXPECT_NO_VG_ERROR();
}

TEST_F(PathTest, CreationArgumentsAreChecked) {
  // Each call here has one wrong argument, so the error can be tied to it. An unknown format has
  // an error code of its own, unlike the other two cases.
  EXPECT_EQ(vgCreatePath(1, VG_PATH_DATATYPE_F, 1, 0, 0, 0, 0), VG_INVALID_HANDLE);
  EXPECT_VG_ERROR(VG_UNSUPPORTED_PATH_FORMAT_ERROR);
  // The four datatypes are numbered 0 to 3, which makes 4 the first value out of range.
  EXPECT_EQ(vgCreatePath(0, static_cast<VGPathDatatype>(4), 1, 0, 0, 0, 0), VG_INVALID_HANDLE);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  // A scale of 0 would collapse all coordinates onto the bias, and it is refused when the path is
  // created rather than when data arrives.
  EXPECT_EQ(vgCreatePath(0, VG_PATH_DATATYPE_F, 0, 0, 0, 0, 0), VG_INVALID_HANDLE);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
}

TEST_F(PathTest, PathParametersAreReadOnly) {
  VGPath p = create();
  // Setting a read-only parameter has no effect and is no error.
  vgSetParameterf(p, VG_PATH_SCALE, 2);
  EXPECT_NO_VG_ERROR();
  EXPECT_EQ(vgGetParameterf(p, VG_PATH_SCALE), 1.0f);
  // A parameter paths do not have is an error, set or got.
  vgSetParameteri(p, VG_PAINT_TYPE, VG_PAINT_TYPE_COLOR);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgGetParameteri(p, VG_PAINT_TYPE);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgDestroyPath(p);
}

// One storage format with its mapping. The path reads a stored value v as v * scale + bias, and
// the expected box is in those mapped units.
struct DatatypeCase {
  VGPathDatatype type;
  float scale, bias;
  std::vector<std::uint8_t> bytes;  // the coordinates 2, 3 then -4, 10 in the datatype
  Bounds expected;
};

// Takes the array by reference so that it does not decay to a pointer: sizeof then covers all the
// elements, 4 bytes for the 8-bit array and 16 for the 32-bit ones.
std::vector<std::uint8_t> bytes_of(const auto& values) {
  std::vector<std::uint8_t> out(sizeof(values));
  std::memcpy(out.data(), &values, sizeof(values));
  return out;
}

TEST_F(PathTest, EveryDatatypeWithScaleAndBias) {
  const std::int8_t s8[4] = {2, 3, -4, 10};
  const std::int16_t s16[4] = {2, 3, -4, 10};
  const std::int32_t s32[4] = {2 << 16, 3 << 16, -4 << 16, 10 << 16};
  const float f[4] = {2, 3, -4, 10};
  // In the S_16 row, scale 2 and bias 1 turn (2, 3) and (-4, 10) into (5, 7) and (-7, 21), so the
  // box starts at (-7, 7) and measures 12 by 14. In the float row, 0.5 and -1 give (0, 0.5) and
  // (-3, 4). The bias moves the corner but must not enter the size.
  const DatatypeCase cases[] = {
      {VG_PATH_DATATYPE_S_8, 1, 0, bytes_of(s8), {-4, 3, 6, 7}},
      {VG_PATH_DATATYPE_S_16, 2, 1, bytes_of(s16), {-7, 7, 12, 14}},
      {VG_PATH_DATATYPE_S_32, 1.0f / 65536, 0, bytes_of(s32), {-4, 3, 6, 7}},  // 16.16 fixed point
      {VG_PATH_DATATYPE_F, 0.5f, -1, bytes_of(f), {-3, 0.5f, 3, 3.5f}},
  };
  const VGubyte segments[2] = {VG_MOVE_TO_ABS, VG_LINE_TO_ABS};
  for (const DatatypeCase& c : cases) {
    VGPath p = create(c.type, c.scale, c.bias);
    // Sixteen bytes hold the largest case, four 32-bit values. The copy is needed because the
    // 32-bit types must be passed 4-aligned, which a byte vector's type does not promise.
    alignas(4) std::uint8_t data[16];
    std::memcpy(data, c.bytes.data(), c.bytes.size());
    vgAppendPathData(p, 2, segments, data);
    EXPECT_NO_VG_ERROR() << "datatype " << c.type;
    expect_bounds(p, c.expected);
    EXPECT_EQ(vgGetParameteri(p, VG_PATH_NUM_SEGMENTS), 2);
    EXPECT_EQ(vgGetParameteri(p, VG_PATH_NUM_COORDS), 4);
    vgDestroyPath(p);
  }
}

TEST_F(PathTest, AppendArgumentsAreChecked) {
  // A 32-bit datatype is chosen so that the alignment rule applies; the 8-bit path further down
  // shows the opposite case.
  VGPath p = create(VG_PATH_DATATYPE_S_32);
  alignas(4) std::uint8_t data[64] = {};
  const VGubyte line[1] = {VG_LINE_TO_ABS};
  // The valid line comes first on purpose: code that appended while checking would already have
  // stored it before meeting the bad command. The value after VG_LCWARC_TO_REL is the first one
  // past the last command.
  const VGubyte bad[2] = {VG_LINE_TO_ABS, VG_LCWARC_TO_REL + 1};
  vgAppendPathData(p, 0, line, data);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgAppendPathData(p, 1, nullptr, data);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgAppendPathData(p, 1, line, nullptr);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgAppendPathData(p, 1, line, data + 2);  // 32-bit data must be 4-aligned
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgAppendPathData(p, 2, bad, data);  // nothing of a bad batch is appended
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  // Covers all five refused calls above, since a single stored segment from one of them would make
  // this nonzero.
  EXPECT_EQ(vgGetParameteri(p, VG_PATH_NUM_SEGMENTS), 0);
  vgDestroyPath(p);

  VGPath bytes = create(VG_PATH_DATATYPE_S_8);
  vgAppendPathData(bytes, 1, line, data + 1);  // bytes need no alignment
  EXPECT_NO_VG_ERROR();
  EXPECT_EQ(vgGetParameteri(bytes, VG_PATH_NUM_SEGMENTS), 1);
  vgDestroyPath(bytes);
}

// The coordinates are packed without padding, each command taking as many as it needs: one for a
// horizontal or vertical line, two for a move or line, five for an arc.
struct SegmentCase {
  const char* name;
  std::vector<VGubyte> segments;
  std::vector<float> coords;
  Bounds expected;
};

TEST_F(PathTest, EverySegmentCommandAbsoluteAndRelative) {
  const float r = 5;  // arcs: a half circle of radius 5 from (0, 0) to (10, 0)
  // Some sizes traced: the quad peaks halfway at half its control height, 10 / 2 = 5, and the
  // cubic at three quarters, 8 * 0.75 = 6. The smooth quad reflects (5, 10) about (10, 0) to (15,
  // -10), hence the minimum of -5. After a line there is no control point to reflect, so the
  // current point serves and the curve is flat. The large arcs are centred sqrt(100 - 25) = 8.66
  // off the chord, so they reach 18.66. In relative arcs the end point is relative, while radii
  // and rotation are not.
  const SegmentCase cases[] = {
      {"line", {VG_MOVE_TO_ABS, VG_LINE_TO_ABS}, {1, 2, 5, 8}, {1, 2, 4, 6}},
      {"relative line", {VG_MOVE_TO_ABS, VG_LINE_TO_REL}, {1, 2, 5, 8}, {1, 2, 5, 8}},
      {"relative move", {VG_MOVE_TO_ABS, VG_MOVE_TO_REL, VG_LINE_TO_REL}, {1, 1, 2, 2, 1, 1}, {1, 1, 3, 3}},
      {"hline", {VG_MOVE_TO_ABS, VG_HLINE_TO_ABS}, {1, 2, 7}, {1, 2, 6, 0}},
      {"relative hline", {VG_MOVE_TO_ABS, VG_HLINE_TO_REL}, {1, 2, 7}, {1, 2, 7, 0}},
      {"vline", {VG_MOVE_TO_ABS, VG_VLINE_TO_ABS}, {1, 2, 7}, {1, 2, 0, 5}},
      {"relative vline", {VG_MOVE_TO_ABS, VG_VLINE_TO_REL}, {1, 2, 7}, {1, 2, 0, 7}},
      // Tight bounds: the curve's extreme, not its control point.
      {"quad", {VG_MOVE_TO_ABS, VG_QUAD_TO_ABS}, {0, 0, 5, 10, 10, 0}, {0, 0, 10, 5}},
      {"relative quad", {VG_MOVE_TO_ABS, VG_QUAD_TO_REL}, {2, 2, 5, 10, 10, 0}, {2, 2, 10, 5}},
      {"cubic", {VG_MOVE_TO_ABS, VG_CUBIC_TO_ABS}, {0, 0, 0, 8, 10, 8, 10, 0}, {0, 0, 10, 6}},
      {"relative cubic", {VG_MOVE_TO_ABS, VG_CUBIC_TO_REL}, {1, 1, 0, 8, 10, 8, 10, 0}, {1, 1, 10, 6}},
      // Smooth segments reflect the previous control point about the current point.
      {"smooth quad", {VG_MOVE_TO_ABS, VG_QUAD_TO_ABS, VG_SQUAD_TO_ABS}, {0, 0, 5, 10, 10, 0, 20, 0}, {0, -5, 20, 10}},
      {"relative smooth quad", {VG_MOVE_TO_ABS, VG_QUAD_TO_ABS, VG_SQUAD_TO_REL}, {0, 0, 5, 10, 10, 0, 10, 0}, {0, -5, 20, 10}},
      {"smooth quad after a line", {VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_SQUAD_TO_ABS}, {0, 0, 5, 0, 10, 0}, {0, 0, 10, 0}},
      {"smooth cubic", {VG_MOVE_TO_ABS, VG_CUBIC_TO_ABS, VG_SCUBIC_TO_ABS}, {0, 0, 0, 8, 10, 8, 10, 0, 20, -8, 20, 0}, {0, -6, 20, 12}},
      {"relative smooth cubic", {VG_MOVE_TO_ABS, VG_CUBIC_TO_ABS, VG_SCUBIC_TO_REL}, {0, 0, 0, 8, 10, 8, 10, 0, 10, -8, 10, 0}, {0, -6, 20, 12}},
      // Counter-clockwise from (0, 0) to (10, 0) goes below on the y-up surface.
      {"small ccw arc", {VG_MOVE_TO_ABS, VG_SCCWARC_TO_ABS}, {0, 0, r, r, 0, 10, 0}, {0, -5, 10, 5}},
      {"small cw arc", {VG_MOVE_TO_ABS, VG_SCWARC_TO_ABS}, {0, 0, r, r, 0, 10, 0}, {0, 0, 10, 5}},
      {"relative small cw arc", {VG_MOVE_TO_ABS, VG_SCWARC_TO_REL}, {2, 2, r, r, 0, 10, 0}, {2, 2, 10, 5}},
      // Radius 10 between points 10 apart: the large arc goes round the far side.
      {"large ccw arc", {VG_MOVE_TO_ABS, VG_LCCWARC_TO_ABS}, {0, 0, 10, 10, 0, 10, 0}, {-5, -18.660254f, 20, 18.660254f}},
      {"large cw arc", {VG_MOVE_TO_ABS, VG_LCWARC_TO_ABS}, {0, 0, 10, 10, 0, 10, 0}, {-5, 0, 20, 18.660254f}},
      {"relative large cw arc", {VG_MOVE_TO_ABS, VG_LCWARC_TO_REL}, {1, 0, 10, 10, 0, 10, 0}, {-4, 0, 20, 18.660254f}},
      {"arc with zero radius is a line", {VG_MOVE_TO_ABS, VG_SCWARC_TO_ABS}, {0, 0, 0, 5, 0, 10, 4}, {0, 0, 10, 4}},
      // After a close the pen is back at the subpath's start.
      {"close", {VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_CLOSE_PATH, VG_LINE_TO_REL}, {1, 1, 4, 4, -3, -3}, {-2, -2, 6, 6}},
      {"no move starts at the origin", {VG_LINE_TO_REL}, {3, 4}, {0, 0, 3, 4}},
  };
  // A fresh path for each case keeps the pen position and the last control point of one case out
  // of the next.
  for (const SegmentCase& c : cases) {
    SCOPED_TRACE(c.name);
    VGPath p = create();
    vgAppendPathData(p, static_cast<VGint>(c.segments.size()), c.segments.data(), c.coords.data());
    EXPECT_NO_VG_ERROR();
    // Arcs are cubic approximations, within a few thousandths of the radius.
    expect_bounds(p, c.expected, 5e-3f);
    vgDestroyPath(p);
  }
}

TEST_F(PathTest, BoundsGrowWithEachAppend) {
  VGPath p = create();
  // A size of -1 marks a path with nothing in it, which a size of 0 could not, because a single
  // point or a flat line also has a zero extent.
  expect_bounds(p, {0, 0, -1, -1});  // empty
  const VGubyte move_line[2] = {VG_MOVE_TO_ABS, VG_LINE_TO_ABS};
  const float a[4] = {0, 0, 2, 2};
  vgAppendPathData(p, 2, move_line, a);
  expect_bounds(p, {0, 0, 2, 2});
  // Relative coordinates continue from where the last append ended.
  const VGubyte line_rel[1] = {VG_LINE_TO_REL};
  const float b[2] = {3, -5};
  vgAppendPathData(p, 1, line_rel, b);
  // The pen was at (2, 2), so the relative (3, -5) ends at (5, -3). The box then runs from 0 to 5
  // across and from -3 to 2 up.
  expect_bounds(p, {0, -3, 5, 5});
  // Clearing replaces the capabilities with the given set. Passing all of them keeps the bounds
  // query on the next line allowed.
  vgClearPath(p, VG_PATH_CAPABILITY_ALL);
  expect_bounds(p, {0, 0, -1, -1});
  EXPECT_EQ(vgGetParameteri(p, VG_PATH_NUM_SEGMENTS), 0);
  vgDestroyPath(p);
  EXPECT_NO_VG_ERROR();
}

TEST_F(PathTest, TransformedBoundsUseThePathMatrix) {
  VGPath p = rectangle(0, 0, 10, 10);
  // Each call multiplies on the right of the current matrix, so points are rotated about the
  // origin first and then moved by 5.
  vgTranslate(5, 0);
  vgRotate(45);
  Bounds b;
  vgPathTransformedBounds(p, &b[0], &b[1], &b[2], &b[3]);
  // Half the diagonal of the 10 by 10 square, about 7.07. Rotated by 45 degrees, its corners lie
  // at x = -7.07, 0 and 7.07 and its top at y = 14.14; adding 5 puts the left edge at 5 - half.
  const float half = 10 / std::sqrt(2.0f);
  EXPECT_NEAR(b[0], 5 - half, 1e-4);
  EXPECT_NEAR(b[1], 0, 1e-4);
  EXPECT_NEAR(b[2], 2 * half, 1e-4);
  EXPECT_NEAR(b[3], 2 * half, 1e-4);
  expect_bounds(p, {0, 0, 10, 10});  // untransformed
  vgDestroyPath(p);
  EXPECT_NO_VG_ERROR();
}

TEST_F(PathTest, BoundsPointersAreChecked) {
  VGPath p = rectangle(0, 0, 1, 1);
  VGfloat v[4];
  // One null among four otherwise good pointers is enough to refuse the call.
  vgPathBounds(p, nullptr, &v[1], &v[2], &v[3]);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  // Aligning the buffer makes bytes + 1 certain to be misaligned for a float; an unaligned buffer
  // might by chance give a good address.
  alignas(4) unsigned char bytes[8];
  vgPathTransformedBounds(p, &v[0], reinterpret_cast<VGfloat*>(bytes + 1), &v[2], &v[3]);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgDestroyPath(p);
}

// One operation that must be refused when its first path lacks the named capability. The second
// path keeps them all, so the error can come from the first path alone.
struct CapabilityCase {
  const char* name;
  VGbitfield capability;
  std::function<void(VGPath, VGPath)> call;  // (path lacking the capability, a full path)
};

TEST_F(PathTest, EachCapabilityIsHonoured) {
  const VGubyte line[1] = {VG_LINE_TO_ABS};
  const float coords[2] = {1, 1};
  // The lambdas that capture by reference use line and coords from this scope, which outlive the
  // loop that calls them. Operations with a source and a destination appear twice, with the
  // restricted path once on each side.
  const CapabilityCase cases[] = {
      {"append to", VG_PATH_CAPABILITY_APPEND_TO, [&](VGPath p, VGPath) { vgAppendPathData(p, 1, line, coords); }},
      {"append path to", VG_PATH_CAPABILITY_APPEND_TO, [](VGPath p, VGPath full) { vgAppendPath(p, full); }},
      {"append from", VG_PATH_CAPABILITY_APPEND_FROM, [](VGPath p, VGPath full) { vgAppendPath(full, p); }},
      {"modify", VG_PATH_CAPABILITY_MODIFY, [&](VGPath p, VGPath) { vgModifyPathCoords(p, 0, 1, coords); }},
      {"transform to", VG_PATH_CAPABILITY_TRANSFORM_TO, [](VGPath p, VGPath full) { vgTransformPath(p, full); }},
      {"transform from", VG_PATH_CAPABILITY_TRANSFORM_FROM, [](VGPath p, VGPath full) { vgTransformPath(full, p); }},
      {"interpolate to", VG_PATH_CAPABILITY_INTERPOLATE_TO, [](VGPath p, VGPath full) { vgInterpolatePath(p, full, full, 0); }},
      {"interpolate from", VG_PATH_CAPABILITY_INTERPOLATE_FROM, [](VGPath p, VGPath full) { vgInterpolatePath(full, p, full, 0); }},
      {"path length", VG_PATH_CAPABILITY_PATH_LENGTH, [](VGPath p, VGPath) { vgPathLength(p, 0, 1); }},
      {"point along path", VG_PATH_CAPABILITY_POINT_ALONG_PATH,
       [](VGPath p, VGPath) {
         // Position and tangent are separate capabilities, and the pointers passed select which is
         // needed. With null tangent pointers this call depends on the position capability alone.
         VGfloat x, y;
         vgPointAlongPath(p, 0, 1, 0, &x, &y, nullptr, nullptr);
       }},
      {"tangent along path", VG_PATH_CAPABILITY_TANGENT_ALONG_PATH,
       [](VGPath p, VGPath) {
         // The reverse of the previous case: null position pointers leave the tangent as the only
         // result asked for.
         VGfloat x, y;
         vgPointAlongPath(p, 0, 1, 0, nullptr, nullptr, &x, &y);
       }},
      {"bounds", VG_PATH_CAPABILITY_PATH_BOUNDS,
       [](VGPath p, VGPath) {
         VGfloat v[4];
         vgPathBounds(p, &v[0], &v[1], &v[2], &v[3]);
       }},
      {"transformed bounds", VG_PATH_CAPABILITY_PATH_TRANSFORMED_BOUNDS,
       [](VGPath p, VGPath) {
         VGfloat v[4];
         vgPathTransformedBounds(p, &v[0], &v[1], &v[2], &v[3]);
       }},
  };
  for (const CapabilityCase& c : cases) {
    SCOPED_TRACE(c.name);
    VGPath p = rectangle(0, 0, 2, 2);
    VGPath full = rectangle(0, 0, 2, 2);
    // Removed after the rectangle has been built, so the path has contents for the refused call to
    // work on. The other capabilities stay, which the next line checks.
    vgRemovePathCapabilities(p, c.capability);
    EXPECT_EQ(vgGetPathCapabilities(p), VG_PATH_CAPABILITY_ALL & ~c.capability);
    c.call(p, full);
    EXPECT_VG_ERROR(VG_PATH_CAPABILITY_ERROR);
    // Both rectangles have five segments. Append and transform add to their destination, so an
    // operation that reported the error but still ran would change one of these counts.
    EXPECT_EQ(vgGetParameteri(p, VG_PATH_NUM_SEGMENTS), 5);
    EXPECT_EQ(vgGetParameteri(full, VG_PATH_NUM_SEGMENTS), 5);
    vgDestroyPath(p);
    vgDestroyPath(full);
  }
}

TEST_F(PathTest, ClearPathResetsTheCapabilities) {
  VGPath p = rectangle(0, 0, 2, 2);
  // The extra bit lies outside the defined capabilities and must be dropped, as it is at creation.
  // The result is exactly the set passed here, not a mix with the earlier one.
  vgClearPath(p, VG_PATH_CAPABILITY_APPEND_TO | 0x10000);
  EXPECT_EQ(vgGetPathCapabilities(p), static_cast<VGbitfield>(VG_PATH_CAPABILITY_APPEND_TO));
  vgDestroyPath(p);
  EXPECT_NO_VG_ERROR();
}

TEST_F(PathTest, AppendPathCopiesIntoTheDestinationDatatype) {
  VGPath src = path({VG_MOVE_TO_ABS, VG_LINE_TO_ABS}, {0.4f, 0.6f, 300, -2});
  VGPath dst = create(VG_PATH_DATATYPE_S_8);
  vgAppendPath(dst, src);
  EXPECT_EQ(vgGetParameteri(dst, VG_PATH_NUM_SEGMENTS), 2);
  // With scale 1 and bias 0, 0.4 is stored as 0, 0.6 as 1, 300 as 127 and -2 as it is. The y range
  // from -2 to 1 gives the height of 3.
  expect_bounds(dst, {0, -2, 127, 3});  // rounded and clamped to 8 bits
  // Here the source grows while it is being read. The copy must stop at the two segments present
  // at the start, giving 4.
  vgAppendPath(src, src);  // onto itself
  EXPECT_EQ(vgGetParameteri(src, VG_PATH_NUM_SEGMENTS), 4);
  vgDestroyPath(src);
  vgDestroyPath(dst);
  EXPECT_NO_VG_ERROR();
}

TEST_F(PathTest, ModifyPathCoordsRewritesASegmentRange) {
  VGPath p = path({VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS}, {0, 0, 1, 1, 2, 2});
  const float replacement[2] = {10, -10};
  vgModifyPathCoords(p, 1, 1, replacement);
  // Index 1 is the first line, so (1, 1) becomes (10, -10) while its neighbours stay. With (2, 2)
  // still the highest point, the height is 2 + 10 = 12.
  expect_bounds(p, {0, -10, 10, 12});
  // Segment 2 exists but segment 3 does not. The range has to be checked before any data is read,
  // since the replacement holds a single point.
  vgModifyPathCoords(p, 2, 2, replacement);  // past the end
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgModifyPathCoords(p, -1, 1, replacement);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgDestroyPath(p);
}

TEST_F(PathTest, TransformPathAppliesThePathMatrix) {
  VGPath src = path({VG_MOVE_TO_ABS, VG_HLINE_TO_REL, VG_SCWARC_TO_ABS}, {0, 0, 10, 5, 5, 0, 20, 0});
  VGPath dst = create();
  // Together with the scale below, this maps (x, y) to (2x + 100, -y). The half circle of radius 5
  // becomes half an ellipse with radii 10 and 5, and the horizontal line is relative, so it must
  // be scaled but not shifted.
  vgTranslate(100, 0);
  vgScale(2, -1);  // mirrors, so the arc keeps its side on the surface
  vgTransformPath(dst, src);
  EXPECT_EQ(vgGetParameteri(dst, VG_PATH_NUM_SEGMENTS), 3);
  Bounds a, b;
  // Asked for while the matrix is still set: the source seen through the matrix must match the
  // destination's own stored geometry. Loading the identity first would compare against the
  // untransformed source.
  vgPathTransformedBounds(src, &a[0], &a[1], &a[2], &a[3]);
  vgLoadIdentity();
  vgPathBounds(dst, &b[0], &b[1], &b[2], &b[3]);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], 1e-3) << i;
  vgDestroyPath(src);
  vgDestroyPath(dst);
  EXPECT_NO_VG_ERROR();
}

TEST_F(PathTest, InterpolatePathBlendsCompatiblePaths) {
  VGPath a = path({VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_QUAD_TO_ABS}, {0, 0, 10, 0, 10, 10, 0, 10});
  // Twice `a`, its quadratic written as the equal cubic.
  const float third = 40.0f / 3;
  // Doubling the quad gives the points (20, 0), (20, 20) and (0, 20). The equal cubic has its
  // controls two thirds of the way from each end to the middle point: (20, 13.33) and (13.33, 20).
  // Line against horizontal line and quad against cubic must count as compatible.
  VGPath b = path({VG_MOVE_TO_ABS, VG_HLINE_TO_ABS, VG_CUBIC_TO_ABS}, {0, 0, 20, 20, third, third, 20, 0, 20});
  VGPath out = create();
  EXPECT_EQ(vgInterpolatePath(out, a, b, 0.5f), VG_TRUE);
  EXPECT_EQ(vgGetParameteri(out, VG_PATH_NUM_SEGMENTS), 3);
  // Halfway between a shape and its double is 1.5 times the shape, so 10 becomes 15.
  expect_bounds(out, {0, 0, 15, 15}, 1e-3f);
  // It has three segments like the first path, so the count alone cannot reject it; the close
  // standing opposite a line does.
  VGPath other = path({VG_MOVE_TO_ABS, VG_CLOSE_PATH, VG_LINE_TO_ABS}, {0, 0, 1, 1});
  EXPECT_EQ(vgInterpolatePath(out, a, other, 0.5f), VG_FALSE);  // not compatible
  // The refused blend must leave the earlier result alone. It is reported by the return value and
  // raises no error, as the last check confirms.
  EXPECT_EQ(vgGetParameteri(out, VG_PATH_NUM_SEGMENTS), 3);
  for (VGPath p : {a, b, out, other}) vgDestroyPath(p);
  EXPECT_NO_VG_ERROR();
}

TEST_F(PathTest, LengthAndPointsAlongThePath) {
  VGPath p = path({VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_MOVE_TO_ABS, VG_SCCWARC_TO_ABS},
                  {0, 0, 3, 4, 3, 10, 0, 0, 5, 5, 0, 10, 0});
  // The first line is a 3-4-5 triangle's long side, 5, and the second rises by 6. Moves add no
  // length.
  EXPECT_NEAR(vgPathLength(p, 0, 3), 11, 1e-4);
  // The range starts at the second line, yet its starting point (3, 4) comes from the segment
  // before the range.
  EXPECT_NEAR(vgPathLength(p, 2, 1), 6, 1e-4);
  EXPECT_NEAR(vgPathLength(p, 3, 2), 5 * std::numbers::pi, 1e-2);
  VGfloat x, y, tx, ty;
  // Of the 7.5 units, 5 use up the first line and 2.5 go up the second from (3, 4), giving (3,
  // 6.5) with a unit tangent pointing straight up.
  vgPointAlongPath(p, 0, 3, 7.5f, &x, &y, &tx, &ty);
  EXPECT_NEAR(x, 3, 1e-4);
  EXPECT_NEAR(y, 6.5f, 1e-4);
  EXPECT_NEAR(tx, 0, 1e-4);
  EXPECT_NEAR(ty, 1, 1e-4);
  // Distances outside the range are clamped to its ends and are not errors. The tangent at the
  // start is the first line's direction, 3 / 5 = 0.6 across.
  vgPointAlongPath(p, 0, 3, -5, &x, &y, &tx, &ty);  // before the start
  EXPECT_NEAR(x, 0, 1e-4);
  EXPECT_NEAR(y, 0, 1e-4);
  EXPECT_NEAR(tx, 0.6f, 1e-4);
  vgPointAlongPath(p, 0, 3, 100, &x, &y, nullptr, nullptr);  // past the end
  EXPECT_NEAR(y, 10, 1e-4);
  // The path has five segments, so six run past its end. A length cannot be negative, which leaves
  // -1 free to mean failure; an empty range is refused in the same way.
  EXPECT_EQ(vgPathLength(p, 0, 6), -1.0f);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  EXPECT_EQ(vgPathLength(p, 0, 0), -1.0f);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgDestroyPath(p);
}

}  // namespace
}  // namespace vg_test
