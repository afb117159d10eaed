// Context parameters: defaults, setting and reading back, conversions,
// vector parameters, limits.
#include <cmath>
#include <limits>
#include <vector>

#include "vg_drawing.h"

namespace vg_test {
namespace {

using StateTest = VgTest;

// One row of the scalar defaults table. The value is a float so that enums, booleans and real
// numbers can share one table read through vgGetf; the enum constants are small integers, which a
// float holds exactly, so comparing with EXPECT_EQ is sound.
struct Default {
  VGParamType type;
  float value;
};

TEST_F(StateTest, ScalarDefaultsAreOpenVGs) {
  const Default defaults[] = {
      {VG_MATRIX_MODE, VG_MATRIX_PATH_USER_TO_SURFACE},
      {VG_FILL_RULE, VG_EVEN_ODD},
      {VG_IMAGE_QUALITY, VG_IMAGE_QUALITY_FASTER},
      {VG_RENDERING_QUALITY, VG_RENDERING_QUALITY_BETTER},
      {VG_BLEND_MODE, VG_BLEND_SRC_OVER},
      {VG_IMAGE_MODE, VG_DRAW_IMAGE_NORMAL},
      {VG_STROKE_LINE_WIDTH, 1.0f},
      {VG_STROKE_CAP_STYLE, VG_CAP_BUTT},
      {VG_STROKE_JOIN_STYLE, VG_JOIN_MITER},
      {VG_STROKE_MITER_LIMIT, 4.0f},
      {VG_STROKE_DASH_PHASE, 0.0f},
      {VG_STROKE_DASH_PHASE_RESET, VG_FALSE},
      {VG_SCISSORING, VG_FALSE},
      {VG_MASKING, VG_FALSE},
      {VG_COLOR_TRANSFORM, VG_FALSE},
      {VG_PIXEL_LAYOUT, VG_PIXEL_LAYOUT_UNKNOWN},
      {VG_FILTER_FORMAT_LINEAR, VG_FALSE},
      {VG_FILTER_FORMAT_PREMULTIPLIED, VG_FALSE},
      {VG_FILTER_CHANNEL_MASK, VG_RED | VG_GREEN | VG_BLUE | VG_ALPHA},
  };
  for (const Default& d : defaults) {
    EXPECT_EQ(vgGetf(d.type), d.value) << "parameter 0x" << std::hex << d.type;
    EXPECT_EQ(vgGetVectorSize(d.type), 1);
  }
  // One check after the loop covers the earlier calls, since OpenVG keeps the oldest error until
  // it is read.
  EXPECT_NO_VG_ERROR();
}

TEST_F(StateTest, VectorDefaults) {
  // The two variable-length vectors start empty, while the fixed ones report their full size
  // whether or not they were set.
  EXPECT_EQ(vgGetVectorSize(VG_SCISSOR_RECTS), 0);
  EXPECT_EQ(vgGetVectorSize(VG_STROKE_DASH_PATTERN), 0);
  EXPECT_EQ(vgGetVectorSize(VG_CLEAR_COLOR), 4);
  EXPECT_EQ(vgGetVectorSize(VG_TILE_FILL_COLOR), 4);
  EXPECT_EQ(vgGetVectorSize(VG_GLYPH_ORIGIN), 2);
  EXPECT_EQ(vgGetVectorSize(VG_COLOR_TRANSFORM_VALUES), 8);
  // Filled with 9s so that a getter that writes nothing cannot pass for one that returns zeros.
  VGfloat clear[4] = {9, 9, 9, 9};
  vgGetfv(VG_CLEAR_COLOR, 4, clear);
  EXPECT_EQ(std::vector<VGfloat>(clear, clear + 4), (std::vector<VGfloat>{0, 0, 0, 0}));
  VGfloat transform[8];
  vgGetfv(VG_COLOR_TRANSFORM_VALUES, 8, transform);
  // Four scales of 1 followed by four biases of 0, which leaves colours unchanged.
  EXPECT_EQ(std::vector<VGfloat>(transform, transform + 8), (std::vector<VGfloat>{1, 1, 1, 1, 0, 0, 0, 0}));
  EXPECT_NO_VG_ERROR();
}

// A parameter and a value to set, shared by the tests of valid and of invalid enums. The value is
// a plain VGint so that it can also hold numbers outside the enum.
struct Setting {
  VGParamType type;
  VGint value;
};

// The values in this table differ from the defaults checked in ScalarDefaultsAreOpenVGs, so a
// setter that silently did nothing would fail here.
TEST_F(StateTest, ValidEnumValuesAreKept) {
  const Setting settings[] = {
      {VG_MATRIX_MODE, VG_MATRIX_GLYPH_USER_TO_SURFACE}, {VG_FILL_RULE, VG_NON_ZERO},
      {VG_IMAGE_QUALITY, VG_IMAGE_QUALITY_BETTER},       {VG_RENDERING_QUALITY, VG_RENDERING_QUALITY_NONANTIALIASED},
      {VG_BLEND_MODE, VG_BLEND_ADDITIVE},                 {VG_IMAGE_MODE, VG_DRAW_IMAGE_STENCIL},
      {VG_STROKE_CAP_STYLE, VG_CAP_SQUARE},               {VG_STROKE_JOIN_STYLE, VG_JOIN_BEVEL},
      {VG_SCISSORING, VG_TRUE},                           {VG_PIXEL_LAYOUT, VG_PIXEL_LAYOUT_BGR_HORIZONTAL},
  };
  for (const Setting& s : settings) {
    vgSeti(s.type, s.value);
    EXPECT_EQ(vgGeti(s.type), s.value) << "parameter 0x" << std::hex << s.type;
  }
  EXPECT_NO_VG_ERROR();
}

// The bad values come from several directions: just past or before the enum's range, zero, two
// image qualities or-ed together, and constants that belong to another parameter (a join style
// given as a cap style and the reverse).
TEST_F(StateTest, InvalidEnumValuesAreRefusedAndChangeNothing) {
  const Setting settings[] = {
      {VG_MATRIX_MODE, VG_MATRIX_GLYPH_USER_TO_SURFACE + 1},
      {VG_FILL_RULE, 0},
      {VG_IMAGE_QUALITY, VG_IMAGE_QUALITY_FASTER | VG_IMAGE_QUALITY_BETTER},
      {VG_RENDERING_QUALITY, VG_RENDERING_QUALITY_BETTER + 1},
      {VG_BLEND_MODE, VG_BLEND_SRC - 1},
      {VG_IMAGE_MODE, 0},
      {VG_STROKE_CAP_STYLE, VG_JOIN_MITER},
      {VG_STROKE_JOIN_STYLE, VG_CAP_BUTT},
      {VG_PIXEL_LAYOUT, 7},
  };
  for (const Setting& s : settings) {
    // Read first instead of assuming a default, so the last check shows that the refused call left
    // the stored value alone.
    const VGint before = vgGeti(s.type);
    vgSeti(s.type, s.value);
    // Checked inside the loop because reading the error clears it; a single check at the end would
    // report just the first case.
    EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR) << "parameter 0x" << std::hex << s.type;
    EXPECT_EQ(vgGeti(s.type), before);
  }
}

TEST_F(StateTest, UnknownParameterIsAnIllegalArgument) {
  vgSeti(static_cast<VGParamType>(0x1199), 1);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  // The getters return 0 for an unknown parameter, which could also be a real value, so the error
  // after each call is what tells the two apart.
  EXPECT_EQ(vgGeti(static_cast<VGParamType>(0x1199)), 0);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  EXPECT_EQ(vgGetVectorSize(static_cast<VGParamType>(0x1199)), 0);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
}

TEST_F(StateTest, FloatsBecomeIntegersRoundingDown) {
  // The float is floored before it is checked as an enum: 6401.9 becomes 6401, a valid fill rule,
  // and is accepted.
  vgSetf(VG_FILL_RULE, 6401.9f);  // VG_NON_ZERO + 0.9
  EXPECT_EQ(vgGeti(VG_FILL_RULE), VG_NON_ZERO);
  vgSetf(VG_STROKE_LINE_WIDTH, 2.75f);
  EXPECT_EQ(vgGeti(VG_STROKE_LINE_WIDTH), 2);
  vgSetf(VG_STROKE_LINE_WIDTH, -2.25f);
  // A negative number tells rounding down from truncation: -2.25 floors to -3, where a plain cast
  // would give -2.
  EXPECT_EQ(vgGeti(VG_STROKE_LINE_WIDTH), -3);
  // The stored width is still the float as given; the rounding belongs to the integer getter.
  EXPECT_EQ(vgGetf(VG_STROKE_LINE_WIDTH), -2.25f);
  // 1e30 does not fit a VGint, and casting it directly would be undefined in C++, so the getter
  // has to saturate at 2147483647.
  vgSetf(VG_STROKE_MITER_LIMIT, 1e30f);
  EXPECT_EQ(vgGeti(VG_STROKE_MITER_LIMIT), std::numeric_limits<VGint>::max());
  vgSeti(VG_STROKE_LINE_WIDTH, 7);
  EXPECT_EQ(vgGetf(VG_STROKE_LINE_WIDTH), 7.0f);
  EXPECT_NO_VG_ERROR();
}

TEST_F(StateTest, BooleansTakeAnyNonZeroAsTrue) {
  // The 5 is not kept: it reads back as VG_TRUE itself, so callers may compare with VG_TRUE.
  vgSeti(VG_SCISSORING, 5);
  EXPECT_EQ(vgGeti(VG_SCISSORING), VG_TRUE);
  vgSeti(VG_SCISSORING, VG_FALSE);
  EXPECT_EQ(vgGeti(VG_SCISSORING), VG_FALSE);
  EXPECT_NO_VG_ERROR();
}

TEST_F(StateTest, ScalarCallsOnVectorParametersAreRefused) {
  vgSetf(VG_CLEAR_COLOR, 1);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgGeti(VG_SCISSOR_RECTS);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  // A scalar through the vector calls is fine, with a count of 1.
  const VGint values[2] = {VG_NON_ZERO, VG_NON_ZERO};
  vgSetiv(VG_FILL_RULE, 1, values);
  EXPECT_EQ(vgGeti(VG_FILL_RULE), VG_NON_ZERO);
  // Both values are valid fill rules, so the count of 2 is the sole reason for the refusal.
  vgSetiv(VG_FILL_RULE, 2, values);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
}

TEST_F(StateTest, VectorsAreStoredAsGivenAndReadBackConverted) {
  // 255 and -1 lie outside the 0 to 1 colour range and must come back unclamped.
  const VGfloat colour[4] = {255, -1, 0.5f, 1};
  vgSetfv(VG_CLEAR_COLOR, 4, colour);
  VGfloat back[4];
  vgGetfv(VG_CLEAR_COLOR, 4, back);
  EXPECT_EQ(std::vector<VGfloat>(back, back + 4), std::vector<VGfloat>(colour, colour + 4));
  VGint as_ints[2];
  vgGetiv(VG_CLEAR_COLOR, 2, as_ints);  // a prefix, rounded down
  EXPECT_EQ(as_ints[0], 255);
  EXPECT_EQ(as_ints[1], -1);
  EXPECT_NO_VG_ERROR();
}

TEST_F(StateTest, VectorCountsAreChecked) {
  // Nine zeros are enough storage for the positive counts below, so a refusal is about the count
  // or the pointer and not about the contents.
  const VGfloat values[9] = {};
  vgSetfv(VG_CLEAR_COLOR, 3, values);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgSetfv(VG_GLYPH_ORIGIN, 4, values);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  // Scissor rectangles come in groups of four integers, so 3 is refused although the vector's
  // length may vary. The cast merely reuses the buffer.
  vgSetiv(VG_SCISSOR_RECTS, 3, reinterpret_cast<const VGint*>(values));
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgSetfv(VG_CLEAR_COLOR, -1, values);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgSetfv(VG_CLEAR_COLOR, 4, nullptr);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  // A getter may ask for a prefix but not for more than is held, nor for nothing: 5 and 0 are both
  // refused for a vector of 4.
  VGfloat out[5];
  vgGetfv(VG_CLEAR_COLOR, 5, out);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgGetfv(VG_CLEAR_COLOR, 0, out);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgGetfv(VG_CLEAR_COLOR, 4, nullptr);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
}

// A count far beyond what a parameter holds is refused before anything is
// read or allocated (it once copied all 2^31-1 values first): the fixed-size
// vectors and the scalars refuse it and keep their value; the variable-length
// ones read only up to their limit.
struct HugeCount {
  const char* call;
  // A plain integer because the rows mix context parameters, paint parameters and a number that is
  // neither; the loop casts it where the context calls need VGParamType.
  VGint type;
  // Together with as_ints this picks one of four setters: paint or context, integer or float.
  bool on_paint;
  bool as_ints;
};

TEST_F(StateTest, HugeVectorCountsReadAndAllocateNothing) {
  constexpr VGint kHuge = std::numeric_limits<VGint>::max();
  const HugeCount cases[] = {
      {"vgSetfv clear colour", VG_CLEAR_COLOR, false, false},
      {"vgSetiv clear colour", VG_CLEAR_COLOR, false, true},
      {"vgSetfv line width", VG_STROKE_LINE_WIDTH, false, false},
      {"vgSetiv unknown parameter", 0x7777, false, true},
      {"vgSetParameterfv colour", VG_PAINT_COLOR, true, false},
      {"vgSetParameteriv linear gradient", VG_PAINT_LINEAR_GRADIENT, true, true},
      {"vgSetParameterfv paint type", VG_PAINT_TYPE, true, false},
  };
  // Five real values stand behind a claimed count of 2147483647, so a setter that trusted the
  // count would read far past the end. They also differ from the defaults, so a partial write
  // would show in the checks after the loop.
  const VGfloat floats[5] = {0.25f, 0.5f, 0.75f, 1, 1};
  const VGint ints[5] = {0, 1, 1, 0, 1};
  VGPaint paint = vgCreatePaint();
  for (const HugeCount& c : cases) {
    SCOPED_TRACE(c.call);
    if (c.on_paint && c.as_ints) vgSetParameteriv(paint, c.type, kHuge, ints);
    else if (c.on_paint) vgSetParameterfv(paint, c.type, kHuge, floats);
    else if (c.as_ints) vgSetiv(static_cast<VGParamType>(c.type), kHuge, ints);
    else vgSetfv(static_cast<VGParamType>(c.type), kHuge, floats);
    EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  }
  VGfloat clear[4];
  vgGetfv(VG_CLEAR_COLOR, 4, clear);
  EXPECT_EQ(std::vector<VGfloat>(clear, clear + 4), (std::vector<VGfloat>{0, 0, 0, 0}));
  EXPECT_EQ(vgGetf(VG_STROKE_LINE_WIDTH), 1.0f);
  VGfloat colour[4];
  vgGetParameterfv(paint, VG_PAINT_COLOR, 4, colour);
  EXPECT_EQ(std::vector<VGfloat>(colour, colour + 4), (std::vector<VGfloat>{0, 0, 0, 1}));

  // The largest multiples of 4 and 5: the limits are kept and the rest of
  // the arrays (which end there) is never read.
  std::vector<VGint> rects(4 * vgGeti(VG_MAX_SCISSOR_RECTS), 2);
  // 2147483644 is 4 x 536870911. The count must be a multiple of 4, or it would be refused for its
  // shape before the limit came into play.
  vgSetiv(VG_SCISSOR_RECTS, kHuge - 3, rects.data());
  EXPECT_EQ(vgGetVectorSize(VG_SCISSOR_RECTS), 4 * vgGeti(VG_MAX_SCISSOR_RECTS));
  std::vector<VGfloat> dashes(vgGeti(VG_MAX_DASH_COUNT), 2);
  // Dash lengths need no grouping, so the largest VGint itself is accepted and cut to the limit.
  vgSetfv(VG_STROKE_DASH_PATTERN, kHuge, dashes.data());
  EXPECT_EQ(vgGetVectorSize(VG_STROKE_DASH_PATTERN), vgGeti(VG_MAX_DASH_COUNT));
  std::vector<VGfloat> stops(5 * vgGeti(VG_MAX_COLOR_RAMP_STOPS), 0.5f);
  // 2147483645 is 5 x 429496729: a stop is five floats, an offset and four colour components.
  vgSetParameterfv(paint, VG_PAINT_COLOR_RAMP_STOPS, kHuge - 2, stops.data());
  EXPECT_EQ(vgGetParameterVectorSize(paint, VG_PAINT_COLOR_RAMP_STOPS), 5 * vgGeti(VG_MAX_COLOR_RAMP_STOPS));
  vgDestroyPaint(paint);
  EXPECT_NO_VG_ERROR();
}

TEST_F(StateTest, MisalignedVectorPointersAreRefused) {
  // The alignment is forced so that bytes + 1 and bytes + 2 are certain to be misaligned; the
  // counts are right, leaving the pointer as the one thing wrong.
  alignas(4) unsigned char bytes[40] = {};
  vgSetfv(VG_CLEAR_COLOR, 4, reinterpret_cast<const VGfloat*>(bytes + 1));
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgGetiv(VG_CLEAR_COLOR, 4, reinterpret_cast<VGint*>(bytes + 2));
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
}

TEST_F(StateTest, ScissorRectsAndDashPatternHaveVariableSize) {
  const VGint rects[8] = {0, 0, 10, 10, 20, 20, 5, 5};
  vgSetiv(VG_SCISSOR_RECTS, 8, rects);
  EXPECT_EQ(vgGetVectorSize(VG_SCISSOR_RECTS), 8);
  VGint back[8];
  vgGetiv(VG_SCISSOR_RECTS, 8, back);
  EXPECT_EQ(std::vector<VGint>(back, back + 8), std::vector<VGint>(rects, rects + 8));
  // A null pointer is accepted with a count of 0, which empties the vector; with a count of 4,
  // VectorCountsAreChecked expects it to be refused.
  vgSetiv(VG_SCISSOR_RECTS, 0, nullptr);
  EXPECT_EQ(vgGetVectorSize(VG_SCISSOR_RECTS), 0);

  // An odd number of dashes is stored whole.
  const VGfloat dashes[3] = {4, 2, 1};
  vgSetfv(VG_STROKE_DASH_PATTERN, 3, dashes);
  EXPECT_EQ(vgGetVectorSize(VG_STROKE_DASH_PATTERN), 3);
  EXPECT_NO_VG_ERROR();
}

TEST_F(StateTest, ScissorRectsBeyondTheLimitAreIgnored) {
  // 40 rectangles make 160 integers; with a limit of 32 the first 128 are kept, and the surplus
  // raises no error. The 40 dashes below are cut to 16 in the same way.
  std::vector<VGint> rects(4 * 40, 1);
  vgSetiv(VG_SCISSOR_RECTS, static_cast<VGint>(rects.size()), rects.data());
  EXPECT_EQ(vgGetVectorSize(VG_SCISSOR_RECTS), 4 * vgGeti(VG_MAX_SCISSOR_RECTS));
  std::vector<VGfloat> dashes(40, 1);
  vgSetfv(VG_STROKE_DASH_PATTERN, static_cast<VGint>(dashes.size()), dashes.data());
  EXPECT_EQ(vgGetVectorSize(VG_STROKE_DASH_PATTERN), vgGeti(VG_MAX_DASH_COUNT));
  EXPECT_NO_VG_ERROR();
}

// They are clamped where they are applied, not where they are stored
// (OpenVG 1.1 §13.1; image_mode_test.cpp checks the applied values).
TEST_F(StateTest, ColourTransformValuesReadBackAsSet) {
  // 200, -200 and -130 would come back changed if the setter did the clamping.
  const VGfloat values[8] = {200, -200, 1, 1, 0.5f, 0, 0, -130};
  vgSetfv(VG_COLOR_TRANSFORM_VALUES, 8, values);
  VGfloat back[8];
  vgGetfv(VG_COLOR_TRANSFORM_VALUES, 8, back);
  EXPECT_EQ(std::vector<VGfloat>(back, back + 8), (std::vector<VGfloat>{200, -200, 1, 1, 0.5f, 0, 0, -130}));
  EXPECT_NO_VG_ERROR();
}

// A limit and its expected number. A double holds every VGint exactly and lets the table write
// products such as 16384.0 x 16384 without integer arithmetic.
struct Limit {
  VGParamType type;
  double value;
};

TEST_F(StateTest, LimitsAreReadOnlyAndReal) {
  const Limit limits[] = {
      {VG_MAX_SCISSOR_RECTS, 32},
      {VG_MAX_DASH_COUNT, 16},
      {VG_MAX_KERNEL_SIZE, 15},
      {VG_MAX_SEPARABLE_KERNEL_SIZE, 33},
      {VG_MAX_COLOR_RAMP_STOPS, 32},
      {VG_MAX_IMAGE_WIDTH, 16384},
      {VG_MAX_IMAGE_HEIGHT, 16384},
      {VG_MAX_IMAGE_PIXELS, 16384.0 * 16384},  // width x height fits
      {VG_MAX_IMAGE_BYTES, 256.0 * 1024 * 1024},
      {VG_MAX_GAUSSIAN_STD_DEVIATION, 16},
  };
  for (const Limit& l : limits) {
    EXPECT_EQ(vgGeti(l.type), static_cast<VGint>(l.value)) << "limit 0x" << std::hex << l.type;
    // 1 differs from every limit in the table, so a write that took effect would show in the next
    // line. The write is dropped without an error, as the check at the end confirms.
    vgSeti(l.type, 1);  // ignored
    EXPECT_EQ(vgGeti(l.type), static_cast<VGint>(l.value));
  }
  EXPECT_GE(vgGetf(VG_MAX_FLOAT), 1e10f);
  // Widened before multiplying so that the check itself cannot overflow if the limits grow; now
  // 16384 x 16384 is 268435456, exactly the pixel limit.
  EXPECT_LE(static_cast<long long>(vgGeti(VG_MAX_IMAGE_WIDTH)) * vgGeti(VG_MAX_IMAGE_HEIGHT), vgGeti(VG_MAX_IMAGE_PIXELS));
  EXPECT_NO_VG_ERROR();
}

TEST_F(StateTest, WithoutAContextNothingHappensAndZeroIsReturned) {
  // From here until make_current the calls have no context to act on, so getters give 0 or null
  // and creators give an invalid handle.
  vc_test::release_current();
  vgSeti(VG_FILL_RULE, VG_NON_ZERO);
  EXPECT_EQ(vgGeti(VG_FILL_RULE), 0);
  EXPECT_EQ(vgGetf(VG_STROKE_LINE_WIDTH), 0.0f);
  EXPECT_EQ(vgGetVectorSize(VG_CLEAR_COLOR), 0);
  EXPECT_EQ(vgGetString(VG_VENDOR), nullptr);
  EXPECT_EQ(vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1, 0, 0, 0, VG_PATH_CAPABILITY_ALL),
            VG_INVALID_HANDLE);
  EXPECT_EQ(vgCreatePaint(), VG_INVALID_HANDLE);
  EXPECT_EQ(vgCreateImage(VG_sRGBA_8888, 4, 4, VG_IMAGE_QUALITY_BETTER), VG_INVALID_HANDLE);
  EXPECT_EQ(vgGetError(), VG_NO_CONTEXT_ERROR);
  // The context has to be current again before its state can be read; the fill rule is still the
  // default, so the vgSeti made without a context did not reach it.
  context().make_current(&canvas());
  EXPECT_EQ(vgGeti(VG_FILL_RULE), VG_EVEN_ODD);
}

TEST_F(StateTest, StringsAndHardwareQuery) {
  EXPECT_STREQ(reinterpret_cast<const char*>(vgGetString(VG_VERSION)), "1.1");
  EXPECT_NE(vgGetString(VG_VENDOR), nullptr);
  EXPECT_NE(vgGetString(VG_RENDERER), nullptr);
  EXPECT_NE(vgGetString(VG_EXTENSIONS), nullptr);
  // One past VG_EXTENSIONS: an unknown string gives null and, as the later check shows, raises no
  // error.
  EXPECT_EQ(vgGetString(static_cast<VGStringID>(0x2304)), nullptr);
  EXPECT_EQ(vgHardwareQuery(VG_IMAGE_FORMAT_QUERY, VG_sRGBA_8888), VG_HARDWARE_UNACCELERATED);
  EXPECT_EQ(vgHardwareQuery(VG_PATH_DATATYPE_QUERY, VG_PATH_DATATYPE_F), VG_HARDWARE_UNACCELERATED);
  EXPECT_NO_VG_ERROR();
  // Neither 9 as a path datatype nor 15 as an image format is a known value; unlike an unknown
  // string, these raise an error.
  vgHardwareQuery(VG_PATH_DATATYPE_QUERY, 9);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
  vgHardwareQuery(VG_IMAGE_FORMAT_QUERY, 15);
  EXPECT_VG_ERROR(VG_ILLEGAL_ARGUMENT_ERROR);
}

TEST_F(StateTest, EachContextHasItsOwnState) {
  vgSeti(VG_FILL_RULE, VG_NON_ZERO);
  // Held by pointer so that it can be destroyed in the middle of the test. Both contexts draw to
  // the same canvas, so what differs between them is the context state.
  auto other = std::make_unique<vc_test::VgContext>();
  other->make_current(&canvas());
  EXPECT_EQ(vgGeti(VG_FILL_RULE), VG_EVEN_ODD);
  // The first context is made current again before the other is destroyed, so the final error
  // check runs on a live context.
  context().make_current(&canvas());
  EXPECT_EQ(vgGeti(VG_FILL_RULE), VG_NON_ZERO);
  other.reset();
  EXPECT_NO_VG_ERROR();
}

}  // namespace
}  // namespace vg_test
