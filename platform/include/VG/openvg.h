/* OpenVG 1.1 core API of the software platform.
 *
 * Types, enumerations (with their standard values) and every core entry
 * point. Usable from C and C++.
 */
#ifndef VG_OPENVG_H
#define VG_OPENVG_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The first two names share the value 1, so a preprocessor test cannot tell 1.0 from 1.0.1;
// testing for the 1.1 macro can separate 1.1 from both.
#define OPENVG_VERSION_1_0 1
#define OPENVG_VERSION_1_0_1 1
#define OPENVG_VERSION_1_1 2

// Every entry point is exported from the shared library; everything else in it is hidden.
#ifndef VG_API_CALL
#if defined(__GNUC__)
#define VG_API_CALL extern __attribute__((visibility("default")))
#else
// Each of these macros sits in its own #ifndef, so a build that needs another export marking can
// define VG_API_CALL before including the header.
#define VG_API_CALL extern
#endif
#endif
#ifndef VG_API_ENTRY
#define VG_API_ENTRY
#endif
#ifndef VG_API_EXIT
#ifdef __cplusplus
// In C++ a definition that sees these declarations has to repeat noexcept or it does not compile.
// An exception that reaches the boundary ends the program through std::terminate, so failures such
// as bad_alloc must be caught inside and turned into an error code.
#define VG_API_EXIT noexcept  // no exception leaves an entry point
#else
#define VG_API_EXIT
#endif
#endif

// The casts make these macros unusable in #if conditions. The types they name are declared further
// down, which works because a macro is expanded where it is used.
#define VG_MAXSHORT ((VGshort)0x7FFF)
#define VG_MAXINT ((VGint)0x7FFFFFFF)
// Used as the last enumerator of the enums here and in vgu.h, so that even a compiler with short
// enums gives them a 32-bit type. This keeps argument sizes the same on both sides of the library
// boundary, and lets C++ code hold an unknown non-negative value in an enum and test it.
#define VG_MAX_ENUM 0x7FFFFFFF

typedef float VGfloat;
typedef int8_t VGbyte;
typedef uint8_t VGubyte;
typedef int16_t VGshort;
typedef int32_t VGint;
typedef uint32_t VGuint;
// Holds ORed enum bits. In C++ the OR of two enumerators is an integer that does not convert back
// to the enum, which is why flag parameters have this type and not the enum's.
typedef uint32_t VGbitfield;

// This is a 32-bit enum, not a C++ bool: a bool does not convert to it implicitly, so write flag ?
// VG_TRUE : VG_FALSE.
typedef enum {
  VG_FALSE = 0,
  VG_TRUE = 1,
  VG_BOOLEAN_FORCE_SIZE = VG_MAX_ENUM
} VGboolean;

// The handle types below are aliases of one integer type, so the compiler accepts a paint where a
// path is expected. The kind of object can only be checked at run time, with VG_BAD_HANDLE_ERROR
// as the answer to a mismatch.
typedef VGuint VGHandle;
typedef VGHandle VGPath;
typedef VGHandle VGImage;
typedef VGHandle VGMaskLayer;
typedef VGHandle VGFont;
typedef VGHandle VGPaint;

// Zero never names an object, so a creation call can return it to signal failure. Passed to
// vgSetPaint, it selects the default paint again.
#define VG_INVALID_HANDLE ((VGHandle)0)

// VG_NO_ERROR is zero, so a plain truth test detects failure. The VGU codes start at 0xF000 and do
// not overlap these, but they are returned directly and not through vgGetError.
typedef enum {
  VG_NO_ERROR = 0,
  VG_BAD_HANDLE_ERROR = 0x1000,
  VG_ILLEGAL_ARGUMENT_ERROR = 0x1001,
  VG_OUT_OF_MEMORY_ERROR = 0x1002,
  VG_PATH_CAPABILITY_ERROR = 0x1003,
  VG_UNSUPPORTED_IMAGE_FORMAT_ERROR = 0x1004,
  VG_UNSUPPORTED_PATH_FORMAT_ERROR = 0x1005,
  VG_IMAGE_IN_USE_ERROR = 0x1006,
  VG_NO_CONTEXT_ERROR = 0x1007,
  VG_ERROR_CODE_FORCE_SIZE = VG_MAX_ENUM
} VGErrorCode;

// Values do not ascend in declaration order: 0x1106 is followed by 0x1170 and then 0x1110. A range
// check from the first to the last named parameter would end at 0x116A and lose the two color
// transform keys.
typedef enum {
  /* Mode settings */
  VG_MATRIX_MODE = 0x1100,
  VG_FILL_RULE = 0x1101,
  VG_IMAGE_QUALITY = 0x1102,
  VG_RENDERING_QUALITY = 0x1103,
  VG_BLEND_MODE = 0x1104,
  VG_IMAGE_MODE = 0x1105,

  /* Scissoring rectangles */
  VG_SCISSOR_RECTS = 0x1106,

  /* Color transformation */
  VG_COLOR_TRANSFORM = 0x1170,
  // Eight floats: the scale factors for red, green, blue and alpha, then the four biases in the
  // same order.
  VG_COLOR_TRANSFORM_VALUES = 0x1171,

  /* Stroke parameters */
  VG_STROKE_LINE_WIDTH = 0x1110,
  VG_STROKE_CAP_STYLE = 0x1111,
  VG_STROKE_JOIN_STYLE = 0x1112,
  // Limits the ratio of miter length to line width; a join beyond it is drawn as a bevel.
  VG_STROKE_MITER_LIMIT = 0x1113,
  // Alternating on and off lengths. An empty vector turns dashing off, and with an odd count the
  // last entry is ignored, so {4, 2, 7} dashes like {4, 2}.
  VG_STROKE_DASH_PATTERN = 0x1114,
  VG_STROKE_DASH_PHASE = 0x1115,
  VG_STROKE_DASH_PHASE_RESET = 0x1116,

  /* Edge fill color for VG_TILE_FILL tiling mode */
  VG_TILE_FILL_COLOR = 0x1120,

  /* Color for vgClear */
  VG_CLEAR_COLOR = 0x1121,

  /* Glyph origin */
  VG_GLYPH_ORIGIN = 0x1122,

  /* Enable/disable alpha masking and scissoring */
  VG_MASKING = 0x1130,
  // This switch is separate from the rectangle list. Enabled with an empty list, it lets no pixel
  // through, which differs from scissoring turned off.
  VG_SCISSORING = 0x1131,

  /* Pixel layout information */
  VG_PIXEL_LAYOUT = 0x1140,
  VG_SCREEN_LAYOUT = 0x1141,

  /* Source format selection for image filters */
  VG_FILTER_FORMAT_LINEAR = 0x1150,
  VG_FILTER_FORMAT_PREMULTIPLIED = 0x1151,

  /* Destination write enable mask for image filters */
  VG_FILTER_CHANNEL_MASK = 0x1152,

  /* Implementation limits (read-only) */
  VG_MAX_SCISSOR_RECTS = 0x1160,
  VG_MAX_DASH_COUNT = 0x1161,
  VG_MAX_KERNEL_SIZE = 0x1162,
  VG_MAX_SEPARABLE_KERNEL_SIZE = 0x1163,
  VG_MAX_COLOR_RAMP_STOPS = 0x1164,
  VG_MAX_IMAGE_WIDTH = 0x1165,
  VG_MAX_IMAGE_HEIGHT = 0x1166,
  VG_MAX_IMAGE_PIXELS = 0x1167,
  VG_MAX_IMAGE_BYTES = 0x1168,
  // A floating-point limit, so read it with vgGetf; an integer query cannot carry its full range.
  VG_MAX_FLOAT = 0x1169,
  VG_MAX_GAUSSIAN_STD_DEVIATION = 0x116A,

  VG_PARAM_TYPE_FORCE_SIZE = VG_MAX_ENUM
} VGParamType;

typedef enum {
  VG_RENDERING_QUALITY_NONANTIALIASED = 0x1200,
  VG_RENDERING_QUALITY_FASTER = 0x1201,
  VG_RENDERING_QUALITY_BETTER = 0x1202,
  VG_RENDERING_QUALITY_FORCE_SIZE = VG_MAX_ENUM
} VGRenderingQuality;

typedef enum {
  VG_PIXEL_LAYOUT_UNKNOWN = 0x1300,
  VG_PIXEL_LAYOUT_RGB_VERTICAL = 0x1301,
  VG_PIXEL_LAYOUT_BGR_VERTICAL = 0x1302,
  VG_PIXEL_LAYOUT_RGB_HORIZONTAL = 0x1303,
  VG_PIXEL_LAYOUT_BGR_HORIZONTAL = 0x1304,
  VG_PIXEL_LAYOUT_FORCE_SIZE = VG_MAX_ENUM
} VGPixelLayout;

// Picks the matrix that vgLoadMatrix, vgTranslate and the other matrix calls act on, so code that
// changes the mode affects later matrix calls elsewhere. The image matrix alone may be projective;
// the others are affine.
typedef enum {
  VG_MATRIX_PATH_USER_TO_SURFACE = 0x1400,
  VG_MATRIX_IMAGE_USER_TO_SURFACE = 0x1401,
  VG_MATRIX_FILL_PAINT_TO_USER = 0x1402,
  VG_MATRIX_STROKE_PAINT_TO_USER = 0x1403,
  VG_MATRIX_GLYPH_USER_TO_SURFACE = 0x1404,
  VG_MATRIX_MODE_FORCE_SIZE = VG_MAX_ENUM
} VGMatrixMode;

// With coverage values from 0 to 1, a previous mask of 0.5 and a new one of 0.2 give 0.6 for union
// (1 - 0.5 * 0.8), 0.1 for intersect and 0.4 for subtract (0.5 * 0.8). Clear and fill ignore the
// mask operand.
typedef enum {
  VG_CLEAR_MASK = 0x1500,
  VG_FILL_MASK = 0x1501,
  VG_SET_MASK = 0x1502,
  VG_UNION_MASK = 0x1503,
  VG_INTERSECT_MASK = 0x1504,
  VG_SUBTRACT_MASK = 0x1505,
  VG_MASK_OPERATION_FORCE_SIZE = VG_MAX_ENUM
} VGMaskOperation;

#define VG_PATH_FORMAT_STANDARD 0

// A stored coordinate v stands for v * scale + bias: with scale 0.5 and bias 10, a stored 4 means
// 12. The byte size equals 1 << value for the three integer types only; for VG_PATH_DATATYPE_F
// that would give 8 instead of 4.
typedef enum {
  VG_PATH_DATATYPE_S_8 = 0,
  VG_PATH_DATATYPE_S_16 = 1,
  VG_PATH_DATATYPE_S_32 = 2,
  VG_PATH_DATATYPE_F = 3,
  VG_PATH_DATATYPE_FORCE_SIZE = VG_MAX_ENUM
} VGPathDatatype;

typedef enum {
  VG_ABSOLUTE = 0,
  VG_RELATIVE = 1,
  VG_PATH_ABS_REL_FORCE_SIZE = VG_MAX_ENUM
} VGPathAbsRel;

// The segment kind sits above bit 0, which is left free for VGPathAbsRel. From a command byte, cmd
// & 1 gives absolute or relative and cmd & ~1 gives one of these values.
typedef enum {
  // Takes no coordinates, so absolute and relative would mean the same; this is why VGPathCommand
  // has no pair for it.
  VG_CLOSE_PATH = (0 << 1),
  VG_MOVE_TO = (1 << 1),
  VG_LINE_TO = (2 << 1),
  VG_HLINE_TO = (3 << 1),
  VG_VLINE_TO = (4 << 1),
  VG_QUAD_TO = (5 << 1),
  VG_CUBIC_TO = (6 << 1),
  // Stores just the end point. The control point is the previous one mirrored about the current
  // point, so the result depends on the segment before it.
  VG_SQUAD_TO = (7 << 1),
  VG_SCUBIC_TO = (8 << 1),
  // Each of the four arc kinds takes five coordinates: two radii, a rotation in degrees and the
  // end point. They select the small or large arc, counter-clockwise or clockwise. The count
  // matches vguEllipse: 2 for the move plus 2 * 5 for the arcs is 12.
  VG_SCCWARC_TO = (9 << 1),
  VG_SCWARC_TO = (10 << 1),
  VG_LCCWARC_TO = (11 << 1),
  VG_LCWARC_TO = (12 << 1),
  VG_PATH_SEGMENT_FORCE_SIZE = VG_MAX_ENUM
} VGPathSegment;

// Example: VG_HLINE_TO_REL is (3 << 1) | 1 = 7. The largest command is 25, so each fits the
// VGubyte elements vgAppendPathData reads. An array of this enum has 32-bit elements and cannot be
// passed there directly.
typedef enum {
  VG_MOVE_TO_ABS = (1 << 1) | 0, /* VG_MOVE_TO | VG_ABSOLUTE */
  VG_MOVE_TO_REL = (1 << 1) | 1, /* VG_MOVE_TO | VG_RELATIVE */
  VG_LINE_TO_ABS = (2 << 1) | 0, /* VG_LINE_TO | VG_ABSOLUTE */
  VG_LINE_TO_REL = (2 << 1) | 1, /* VG_LINE_TO | VG_RELATIVE */
  VG_HLINE_TO_ABS = (3 << 1) | 0, /* VG_HLINE_TO | VG_ABSOLUTE */
  VG_HLINE_TO_REL = (3 << 1) | 1, /* VG_HLINE_TO | VG_RELATIVE */
  VG_VLINE_TO_ABS = (4 << 1) | 0, /* VG_VLINE_TO | VG_ABSOLUTE */
  VG_VLINE_TO_REL = (4 << 1) | 1, /* VG_VLINE_TO | VG_RELATIVE */
  VG_QUAD_TO_ABS = (5 << 1) | 0, /* VG_QUAD_TO | VG_ABSOLUTE */
  VG_QUAD_TO_REL = (5 << 1) | 1, /* VG_QUAD_TO | VG_RELATIVE */
  VG_CUBIC_TO_ABS = (6 << 1) | 0, /* VG_CUBIC_TO | VG_ABSOLUTE */
  VG_CUBIC_TO_REL = (6 << 1) | 1, /* VG_CUBIC_TO | VG_RELATIVE */
  VG_SQUAD_TO_ABS = (7 << 1) | 0, /* VG_SQUAD_TO | VG_ABSOLUTE */
  VG_SQUAD_TO_REL = (7 << 1) | 1, /* VG_SQUAD_TO | VG_RELATIVE */
  VG_SCUBIC_TO_ABS = (8 << 1) | 0, /* VG_SCUBIC_TO | VG_ABSOLUTE */
  VG_SCUBIC_TO_REL = (8 << 1) | 1, /* VG_SCUBIC_TO | VG_RELATIVE */
  VG_SCCWARC_TO_ABS = (9 << 1) | 0, /* VG_SCCWARC_TO | VG_ABSOLUTE */
  VG_SCCWARC_TO_REL = (9 << 1) | 1, /* VG_SCCWARC_TO | VG_RELATIVE */
  VG_SCWARC_TO_ABS = (10 << 1) | 0, /* VG_SCWARC_TO | VG_ABSOLUTE */
  VG_SCWARC_TO_REL = (10 << 1) | 1, /* VG_SCWARC_TO | VG_RELATIVE */
  VG_LCCWARC_TO_ABS = (11 << 1) | 0, /* VG_LCCWARC_TO | VG_ABSOLUTE */
  VG_LCCWARC_TO_REL = (11 << 1) | 1, /* VG_LCCWARC_TO | VG_RELATIVE */
  VG_LCWARC_TO_ABS = (12 << 1) | 0, /* VG_LCWARC_TO | VG_ABSOLUTE */
  VG_LCWARC_TO_REL = (12 << 1) | 1, /* VG_LCWARC_TO | VG_RELATIVE */
  VG_PATH_COMMAND_FORCE_SIZE = VG_MAX_ENUM
} VGPathCommand;

typedef enum {
  VG_PATH_CAPABILITY_APPEND_FROM = (1 << 0),
  // The VGU shape functions need this bit on their target path and report
  // VGU_PATH_CAPABILITY_ERROR without it.
  VG_PATH_CAPABILITY_APPEND_TO = (1 << 1),
  VG_PATH_CAPABILITY_MODIFY = (1 << 2),
  VG_PATH_CAPABILITY_TRANSFORM_FROM = (1 << 3),
  VG_PATH_CAPABILITY_TRANSFORM_TO = (1 << 4),
  VG_PATH_CAPABILITY_INTERPOLATE_FROM = (1 << 5),
  VG_PATH_CAPABILITY_INTERPOLATE_TO = (1 << 6),
  VG_PATH_CAPABILITY_PATH_LENGTH = (1 << 7),
  VG_PATH_CAPABILITY_POINT_ALONG_PATH = (1 << 8),
  VG_PATH_CAPABILITY_TANGENT_ALONG_PATH = (1 << 9),
  VG_PATH_CAPABILITY_PATH_BOUNDS = (1 << 10),
  VG_PATH_CAPABILITY_PATH_TRANSFORMED_BOUNDS = (1 << 11),
  // Bits 0 to 11 set, which is 4095. A capability added at bit 12 would not be covered until this
  // shift is raised as well.
  VG_PATH_CAPABILITY_ALL = (1 << 12) - 1,
  VG_PATH_CAPABILITIES_FORCE_SIZE = VG_MAX_ENUM
} VGPathCapabilities;

typedef enum {
  VG_PATH_FORMAT = 0x1600,
  VG_PATH_DATATYPE = 0x1601,
  VG_PATH_SCALE = 0x1602,
  VG_PATH_BIAS = 0x1603,
  VG_PATH_NUM_SEGMENTS = 0x1604,
  VG_PATH_NUM_COORDS = 0x1605,
  VG_PATH_PARAM_TYPE_FORCE_SIZE = VG_MAX_ENUM
} VGPathParamType;

typedef enum {
  VG_CAP_BUTT = 0x1700,
  VG_CAP_ROUND = 0x1701,
  VG_CAP_SQUARE = 0x1702,
  VG_CAP_STYLE_FORCE_SIZE = VG_MAX_ENUM
} VGCapStyle;

typedef enum {
  VG_JOIN_MITER = 0x1800,
  VG_JOIN_ROUND = 0x1801,
  VG_JOIN_BEVEL = 0x1802,
  VG_JOIN_STYLE_FORCE_SIZE = VG_MAX_ENUM
} VGJoinStyle;

// For two nested contours drawn in the same direction, the inner area has winding number 2:
// even-odd leaves it as a hole, non-zero fills it.
typedef enum {
  VG_EVEN_ODD = 0x1900,
  VG_NON_ZERO = 0x1901,
  VG_FILL_RULE_FORCE_SIZE = VG_MAX_ENUM
} VGFillRule;

// Bits, so both together are 3. When both are requested, the fill is painted first and the stroke
// on top of it.
typedef enum {
  VG_STROKE_PATH = (1 << 0),
  VG_FILL_PATH = (1 << 1),
  VG_PAINT_MODE_FORCE_SIZE = VG_MAX_ENUM
} VGPaintMode;

typedef enum {
  /* Color paint parameters */
  VG_PAINT_TYPE = 0x1A00,
  VG_PAINT_COLOR = 0x1A01,
  VG_PAINT_COLOR_RAMP_SPREAD_MODE = 0x1A02,
  VG_PAINT_COLOR_RAMP_PREMULTIPLIED = 0x1A07,
  // Five floats per stop: offset, red, green, blue, alpha. Two stops therefore need a count of 10.
  VG_PAINT_COLOR_RAMP_STOPS = 0x1A03,

  /* Linear gradient paint parameters */
  VG_PAINT_LINEAR_GRADIENT = 0x1A04,

  /* Radial gradient paint parameters */
  VG_PAINT_RADIAL_GRADIENT = 0x1A05,

  /* Pattern paint parameters */
  VG_PAINT_PATTERN_TILING_MODE = 0x1A06,

  VG_PAINT_PARAM_TYPE_FORCE_SIZE = VG_MAX_ENUM
} VGPaintParamType;

typedef enum {
  VG_PAINT_TYPE_COLOR = 0x1B00,
  // The gradient's geometry is set separately: four floats (two end points) for linear, five
  // (centre, focus, radius) for radial.
  VG_PAINT_TYPE_LINEAR_GRADIENT = 0x1B01,
  VG_PAINT_TYPE_RADIAL_GRADIENT = 0x1B02,
  VG_PAINT_TYPE_PATTERN = 0x1B03,
  VG_PAINT_TYPE_FORCE_SIZE = VG_MAX_ENUM
} VGPaintType;

// Maps ramp offsets outside 0 to 1. An offset of 1.25 becomes 1 with pad, 0.25 with repeat and
// 0.75 with reflect.
typedef enum {
  VG_COLOR_RAMP_SPREAD_PAD = 0x1C00,
  VG_COLOR_RAMP_SPREAD_REPEAT = 0x1C01,
  VG_COLOR_RAMP_SPREAD_REFLECT = 0x1C02,
  VG_COLOR_RAMP_SPREAD_MODE_FORCE_SIZE = VG_MAX_ENUM
} VGColorRampSpreadMode;

// For a row 4 pixels wide, column 5 reads column 3 with pad, 1 with repeat and 2 with reflect;
// with fill it takes VG_TILE_FILL_COLOR.
typedef enum {
  VG_TILE_FILL = 0x1D00,
  VG_TILE_PAD = 0x1D01,
  VG_TILE_REPEAT = 0x1D02,
  VG_TILE_REFLECT = 0x1D03,
  VG_TILING_MODE_FORCE_SIZE = VG_MAX_ENUM
} VGTilingMode;

// The low bits number the base format, bit 6 moves alpha or padding to the front, and bit 7 swaps
// red and blue. VG_sABGR_8888 is 1 | 64 | 128 = 193, and 193 & 63 gives back 1, VG_sRGBA_8888.
typedef enum {
  /* RGB{A,X} channel ordering */
  VG_sRGBX_8888 = 0,
  VG_sRGBA_8888 = 1,
  VG_sRGBA_8888_PRE = 2,
  // With neither alpha nor padding, this format has no bit 6 variant: 3 and 3 | 128 exist, 3 | 64
  // does not. A check that tests the base number and the order bits separately would let 67
  // through.
  VG_sRGB_565 = 3,
  VG_sRGBA_5551 = 4,
  VG_sRGBA_4444 = 5,
  VG_sL_8 = 6,
  VG_lRGBX_8888 = 7,
  VG_lRGBA_8888 = 8,
  VG_lRGBA_8888_PRE = 9,
  VG_lL_8 = 10,
  VG_A_8 = 11,
  // Pixels narrower than a byte share bytes, so a row takes (width * bits + 7) / 8 bytes: 10
  // pixels need 2 bytes at 1 bit and 5 bytes at 4 bits.
  VG_BW_1 = 12,
  VG_A_1 = 13,
  VG_A_4 = 14,

  /* {A,X}RGB channel ordering */
  VG_sXRGB_8888 = 0 | (1 << 6),
  VG_sARGB_8888 = 1 | (1 << 6),
  VG_sARGB_8888_PRE = 2 | (1 << 6),
  VG_sARGB_1555 = 4 | (1 << 6),
  VG_sARGB_4444 = 5 | (1 << 6),
  VG_lXRGB_8888 = 7 | (1 << 6),
  VG_lARGB_8888 = 8 | (1 << 6),
  VG_lARGB_8888_PRE = 9 | (1 << 6),

  /* BGR{A,X} channel ordering */
  VG_sBGRX_8888 = 0 | (1 << 7),
  VG_sBGRA_8888 = 1 | (1 << 7),
  VG_sBGRA_8888_PRE = 2 | (1 << 7),
  VG_sBGR_565 = 3 | (1 << 7),
  VG_sBGRA_5551 = 4 | (1 << 7),
  VG_sBGRA_4444 = 5 | (1 << 7),
  VG_lBGRX_8888 = 7 | (1 << 7),
  VG_lBGRA_8888 = 8 | (1 << 7),
  VG_lBGRA_8888_PRE = 9 | (1 << 7),

  /* {A,X}BGR channel ordering */
  VG_sXBGR_8888 = 0 | (1 << 6) | (1 << 7),
  VG_sABGR_8888 = 1 | (1 << 6) | (1 << 7),
  VG_sABGR_8888_PRE = 2 | (1 << 6) | (1 << 7),
  VG_sABGR_1555 = 4 | (1 << 6) | (1 << 7),
  VG_sABGR_4444 = 5 | (1 << 6) | (1 << 7),
  VG_lXBGR_8888 = 7 | (1 << 6) | (1 << 7),
  VG_lABGR_8888 = 8 | (1 << 6) | (1 << 7),
  VG_lABGR_8888_PRE = 9 | (1 << 6) | (1 << 7),

  VG_IMAGE_FORMAT_FORCE_SIZE = VG_MAX_ENUM
} VGImageFormat;

// Single bits, unlike VGRenderingQuality, because vgCreateImage takes a set of allowed qualities:
// non-antialiased plus better is 1 | 4 = 5.
typedef enum {
  VG_IMAGE_QUALITY_NONANTIALIASED = (1 << 0),
  VG_IMAGE_QUALITY_FASTER = (1 << 1),
  VG_IMAGE_QUALITY_BETTER = (1 << 2),
  VG_IMAGE_QUALITY_FORCE_SIZE = VG_MAX_ENUM
} VGImageQuality;

typedef enum {
  VG_IMAGE_FORMAT = 0x1E00,
  VG_IMAGE_WIDTH = 0x1E01,
  VG_IMAGE_HEIGHT = 0x1E02,
  VG_IMAGE_PARAM_TYPE_FORCE_SIZE = VG_MAX_ENUM
} VGImageParamType;

// Multiply scales the image colour by the paint colour; stencil uses the image channels as
// coverage for the paint. Normal mode does not use the paint.
typedef enum {
  VG_DRAW_IMAGE_NORMAL = 0x1F00,
  VG_DRAW_IMAGE_MULTIPLY = 0x1F01,
  VG_DRAW_IMAGE_STENCIL = 0x1F02,
  VG_IMAGE_MODE_FORCE_SIZE = VG_MAX_ENUM
} VGImageMode;

// Red is the highest bit, so all four channels make 15, and red with alpha makes 9.
// VG_FILTER_CHANNEL_MASK takes such a set, while vgLookupSingle takes one channel.
typedef enum {
  VG_RED = (1 << 3),
  VG_GREEN = (1 << 2),
  VG_BLUE = (1 << 1),
  VG_ALPHA = (1 << 0),
  VG_IMAGE_CHANNEL_FORCE_SIZE = VG_MAX_ENUM
} VGImageChannel;

typedef enum {
  VG_BLEND_SRC = 0x2000,
  VG_BLEND_SRC_OVER = 0x2001,
  VG_BLEND_DST_OVER = 0x2002,
  VG_BLEND_SRC_IN = 0x2003,
  VG_BLEND_DST_IN = 0x2004,
  VG_BLEND_MULTIPLY = 0x2005,
  VG_BLEND_SCREEN = 0x2006,
  VG_BLEND_DARKEN = 0x2007,
  VG_BLEND_LIGHTEN = 0x2008,
  VG_BLEND_ADDITIVE = 0x2009,
  VG_BLEND_MODE_FORCE_SIZE = VG_MAX_ENUM
} VGBlendMode;

typedef enum {
  VG_FONT_NUM_GLYPHS = 0x2F00,
  VG_FONT_PARAM_TYPE_FORCE_SIZE = VG_MAX_ENUM
} VGFontParamType;

// The key decides how vgHardwareQuery reads its setting argument, as a VGImageFormat or as a
// VGPathDatatype, which is why that argument is a plain VGint.
typedef enum {
  VG_IMAGE_FORMAT_QUERY = 0x2100,
  VG_PATH_DATATYPE_QUERY = 0x2101,
  VG_HARDWARE_QUERY_TYPE_FORCE_SIZE = VG_MAX_ENUM
} VGHardwareQueryType;

typedef enum {
  VG_HARDWARE_ACCELERATED = 0x2200,
  VG_HARDWARE_UNACCELERATED = 0x2201,
  VG_HARDWARE_QUERY_RESULT_FORCE_SIZE = VG_MAX_ENUM
} VGHardwareQueryResult;

typedef enum {
  VG_VENDOR = 0x2300,
  VG_RENDERER = 0x2301,
  VG_VERSION = 0x2302,
  VG_EXTENSIONS = 0x2303,
  VG_STRING_ID_FORCE_SIZE = VG_MAX_ENUM
} VGStringID;

/* Errors and synchronisation */
VG_API_CALL VGErrorCode VG_API_ENTRY vgGetError(void) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgFlush(void) VG_API_EXIT;
// Blocks until earlier drawing is complete, whereas vgFlush only ensures that it will complete in
// finite time.
VG_API_CALL void VG_API_ENTRY vgFinish(void) VG_API_EXIT;

/* Context parameters */
VG_API_CALL void VG_API_ENTRY vgSetf(VGParamType type, VGfloat value) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgSeti(VGParamType type, VGint value) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgSetfv(VGParamType type, VGint count, const VGfloat* values) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgSetiv(VGParamType type, VGint count, const VGint* values) VG_API_EXIT;
VG_API_CALL VGfloat VG_API_ENTRY vgGetf(VGParamType type) VG_API_EXIT;
VG_API_CALL VGint VG_API_ENTRY vgGeti(VGParamType type) VG_API_EXIT;
// Call this before vgGetfv or vgGetiv to size the array, since parameters such as the dash pattern
// vary in length.
VG_API_CALL VGint VG_API_ENTRY vgGetVectorSize(VGParamType type) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgGetfv(VGParamType type, VGint count, VGfloat* values) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgGetiv(VGParamType type, VGint count, VGint* values) VG_API_EXIT;

/* Object parameters */
VG_API_CALL void VG_API_ENTRY vgSetParameterf(VGHandle object, VGint paramType, VGfloat value) VG_API_EXIT;
// paramType is a VGint because the object's kind decides which enum applies: path, paint, image or
// font parameters. Those enums use separate ranges (0x1600, 0x1A00, 0x1E00, 0x2F00), so a key
// meant for another kind can be recognised.
VG_API_CALL void VG_API_ENTRY vgSetParameteri(VGHandle object, VGint paramType, VGint value) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgSetParameterfv(VGHandle object, VGint paramType, VGint count,
                                               const VGfloat* values) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgSetParameteriv(VGHandle object, VGint paramType, VGint count,
                                               const VGint* values) VG_API_EXIT;
VG_API_CALL VGfloat VG_API_ENTRY vgGetParameterf(VGHandle object, VGint paramType) VG_API_EXIT;
VG_API_CALL VGint VG_API_ENTRY vgGetParameteri(VGHandle object, VGint paramType) VG_API_EXIT;
VG_API_CALL VGint VG_API_ENTRY vgGetParameterVectorSize(VGHandle object, VGint paramType) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgGetParameterfv(VGHandle object, VGint paramType, VGint count,
                                               VGfloat* values) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgGetParameteriv(VGHandle object, VGint paramType, VGint count,
                                               VGint* values) VG_API_EXIT;

/* Matrix manipulation */
VG_API_CALL void VG_API_ENTRY vgLoadIdentity(void) VG_API_EXIT;
// Reads nine floats column by column, so a translation by (10, 20) is {1, 0, 0, 0, 1, 0, 10, 20,
// 1}. A matrix written out row by row would arrive transposed.
VG_API_CALL void VG_API_ENTRY vgLoadMatrix(const VGfloat* m) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgGetMatrix(VGfloat* m) VG_API_EXIT;
// Multiplies on the right, so the last call acts on points first. After a translation by (10, 0)
// and a scale by 2, the point (3, 0) goes to (6, 0) and then to (16, 0).
VG_API_CALL void VG_API_ENTRY vgMultMatrix(const VGfloat* m) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgTranslate(VGfloat tx, VGfloat ty) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgScale(VGfloat sx, VGfloat sy) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgShear(VGfloat shx, VGfloat shy) VG_API_EXIT;
// The angle is in degrees, counter-clockwise when positive.
VG_API_CALL void VG_API_ENTRY vgRotate(VGfloat angle) VG_API_EXIT;

/* Masking and clearing */
VG_API_CALL void VG_API_ENTRY vgMask(VGHandle mask, VGMaskOperation operation, VGint x, VGint y,
                                     VGint width, VGint height) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgRenderToMask(VGPath path, VGbitfield paintModes,
                                             VGMaskOperation operation) VG_API_EXIT;
VG_API_CALL VGMaskLayer VG_API_ENTRY vgCreateMaskLayer(VGint width, VGint height) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgDestroyMaskLayer(VGMaskLayer maskLayer) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgFillMaskLayer(VGMaskLayer maskLayer, VGint x, VGint y, VGint width,
                                              VGint height, VGfloat value) VG_API_EXIT;
// Copies from the drawing surface's mask into the layer: (sx, sy) lies in the surface and (dx, dy)
// in the layer. The way back is vgMask with the layer as its mask and VG_SET_MASK.
VG_API_CALL void VG_API_ENTRY vgCopyMask(VGMaskLayer maskLayer, VGint dx, VGint dy, VGint sx, VGint sy,
                                         VGint width, VGint height) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgClear(VGint x, VGint y, VGint width, VGint height) VG_API_EXIT;

/* Paths */
VG_API_CALL VGPath VG_API_ENTRY vgCreatePath(VGint pathFormat, VGPathDatatype datatype, VGfloat scale,
                                             VGfloat bias, VGint segmentCapacityHint,
                                             VGint coordCapacityHint, VGbitfield capabilities) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgClearPath(VGPath path, VGbitfield capabilities) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgDestroyPath(VGPath path) VG_API_EXIT;
// Capabilities can only be taken away here; vgClearPath is the call that grants them anew, and it
// empties the path.
VG_API_CALL void VG_API_ENTRY vgRemovePathCapabilities(VGPath path, VGbitfield capabilities) VG_API_EXIT;
VG_API_CALL VGbitfield VG_API_ENTRY vgGetPathCapabilities(VGPath path) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgAppendPath(VGPath dstPath, VGPath srcPath) VG_API_EXIT;
// No length is passed for pathData: it follows from the segments and the path's datatype. Move,
// line and close read 2 + 2 + 0 = 4 coordinates, which is 8 bytes for VG_PATH_DATATYPE_S_16. A
// wrong segment list makes the call read past the data.
VG_API_CALL void VG_API_ENTRY vgAppendPathData(VGPath dstPath, VGint numSegments,
                                               const VGubyte* pathSegments, const void* pathData) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgModifyPathCoords(VGPath dstPath, VGint startIndex, VGint numSegments,
                                                 const void* pathData) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgTransformPath(VGPath dstPath, VGPath srcPath) VG_API_EXIT;
// Returns VG_FALSE when the two paths' segments do not correspond. An amount of 0 gives the start
// path and 1 the end path; values outside that range extrapolate.
VG_API_CALL VGboolean VG_API_ENTRY vgInterpolatePath(VGPath dstPath, VGPath startPath, VGPath endPath,
                                                     VGfloat amount) VG_API_EXIT;
VG_API_CALL VGfloat VG_API_ENTRY vgPathLength(VGPath path, VGint startSegment, VGint numSegments) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgPointAlongPath(VGPath path, VGint startSegment, VGint numSegments,
                                               VGfloat distance, VGfloat* x, VGfloat* y,
                                               VGfloat* tangentX, VGfloat* tangentY) VG_API_EXIT;
// An empty path yields a width and height of -1, so callers can tell it from a single point, whose
// size is 0.
VG_API_CALL void VG_API_ENTRY vgPathBounds(VGPath path, VGfloat* minX, VGfloat* minY, VGfloat* width,
                                           VGfloat* height) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgPathTransformedBounds(VGPath path, VGfloat* minX, VGfloat* minY,
                                                      VGfloat* width, VGfloat* height) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgDrawPath(VGPath path, VGbitfield paintModes) VG_API_EXIT;

/* Paint */
VG_API_CALL VGPaint VG_API_ENTRY vgCreatePaint(void) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgDestroyPaint(VGPaint paint) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgSetPaint(VGPaint paint, VGbitfield paintModes) VG_API_EXIT;
VG_API_CALL VGPaint VG_API_ENTRY vgGetPaint(VGPaintMode paintMode) VG_API_EXIT;
// The colour is packed with red in the top byte and alpha in the lowest: 0xFF000080 is red with
// alpha 128 / 255, about 0.5.
VG_API_CALL void VG_API_ENTRY vgSetColor(VGPaint paint, VGuint rgba) VG_API_EXIT;
VG_API_CALL VGuint VG_API_ENTRY vgGetColor(VGPaint paint) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgPaintPattern(VGPaint paint, VGImage pattern) VG_API_EXIT;

/* Images */
VG_API_CALL VGImage VG_API_ENTRY vgCreateImage(VGImageFormat format, VGint width, VGint height,
                                               VGbitfield allowedQuality) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgDestroyImage(VGImage image) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgClearImage(VGImage image, VGint x, VGint y, VGint width,
                                           VGint height) VG_API_EXIT;
// dataStride counts bytes, not pixels, and row i starts at data + i * dataStride. Row 0 is the
// bottom row, so for a top-down buffer pass a pointer to its last row and a negative stride.
VG_API_CALL void VG_API_ENTRY vgImageSubData(VGImage image, const void* data, VGint dataStride,
                                             VGImageFormat dataFormat, VGint x, VGint y, VGint width,
                                             VGint height) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgGetImageSubData(VGImage image, void* data, VGint dataStride,
                                                VGImageFormat dataFormat, VGint x, VGint y, VGint width,
                                                VGint height) VG_API_EXIT;
// The child shares the parent's pixels, so writing to one shows in the other where they overlap.
VG_API_CALL VGImage VG_API_ENTRY vgChildImage(VGImage parent, VGint x, VGint y, VGint width,
                                              VGint height) VG_API_EXIT;
VG_API_CALL VGImage VG_API_ENTRY vgGetParent(VGImage image) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgCopyImage(VGImage dst, VGint dx, VGint dy, VGImage src, VGint sx, VGint sy,
                                          VGint width, VGint height, VGboolean dither) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgDrawImage(VGImage image) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgSetPixels(VGint dx, VGint dy, VGImage src, VGint sx, VGint sy, VGint width,
                                          VGint height) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgWritePixels(const void* data, VGint dataStride, VGImageFormat dataFormat,
                                            VGint dx, VGint dy, VGint width, VGint height) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgGetPixels(VGImage dst, VGint dx, VGint dy, VGint sx, VGint sy, VGint width,
                                          VGint height) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgReadPixels(void* data, VGint dataStride, VGImageFormat dataFormat, VGint sx,
                                           VGint sy, VGint width, VGint height) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgCopyPixels(VGint dx, VGint dy, VGint sx, VGint sy, VGint width,
                                           VGint height) VG_API_EXIT;

/* Text */
VG_API_CALL VGFont VG_API_ENTRY vgCreateFont(VGint glyphCapacityHint) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgDestroyFont(VGFont font) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgSetGlyphToPath(VGFont font, VGuint glyphIndex, VGPath path, VGboolean isHinted,
                                               const VGfloat glyphOrigin[2],
                                               const VGfloat escapement[2]) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgSetGlyphToImage(VGFont font, VGuint glyphIndex, VGImage image,
                                                const VGfloat glyphOrigin[2],
                                                const VGfloat escapement[2]) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgClearGlyph(VGFont font, VGuint glyphIndex) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgDrawGlyph(VGFont font, VGuint glyphIndex, VGbitfield paintModes,
                                          VGboolean allowAutoHinting) VG_API_EXIT;
// The adjustment arrays may be null; otherwise they hold glyphCount entries, like glyphIndices.
// Each glyph moves VG_GLYPH_ORIGIN by its escapement plus adjustment, so the origin must be set
// again before a new line. With paintModes 0 the origin advances without drawing.
VG_API_CALL void VG_API_ENTRY vgDrawGlyphs(VGFont font, VGint glyphCount, const VGuint* glyphIndices,
                                           const VGfloat* adjustments_x, const VGfloat* adjustments_y,
                                           VGbitfield paintModes, VGboolean allowAutoHinting) VG_API_EXIT;

/* Image filters */
VG_API_CALL void VG_API_ENTRY vgColorMatrix(VGImage dst, VGImage src, const VGfloat* matrix) VG_API_EXIT;
// The kernel holds kernelWidth * kernelHeight integers, and the weighted sum becomes sum * scale +
// bias. A 3 by 3 kernel of ones with scale 1/9 averages the neighbourhood; with scale 1 it would
// saturate.
VG_API_CALL void VG_API_ENTRY vgConvolve(VGImage dst, VGImage src, VGint kernelWidth, VGint kernelHeight,
                                         VGint shiftX, VGint shiftY, const VGshort* kernel, VGfloat scale,
                                         VGfloat bias, VGTilingMode tilingMode) VG_API_EXIT;
// Takes one array per axis, so a 5 by 5 kernel needs 5 + 5 coefficients in place of 25.
VG_API_CALL void VG_API_ENTRY vgSeparableConvolve(VGImage dst, VGImage src, VGint kernelWidth,
                                                  VGint kernelHeight, VGint shiftX, VGint shiftY,
                                                  const VGshort* kernelX, const VGshort* kernelY,
                                                  VGfloat scale, VGfloat bias,
                                                  VGTilingMode tilingMode) VG_API_EXIT;
VG_API_CALL void VG_API_ENTRY vgGaussianBlur(VGImage dst, VGImage src, VGfloat stdDeviationX,
                                             VGfloat stdDeviationY, VGTilingMode tilingMode) VG_API_EXIT;
// Each table is indexed by an 8-bit channel value and must have 256 entries; no length is passed.
VG_API_CALL void VG_API_ENTRY vgLookup(VGImage dst, VGImage src, const VGubyte* redLUT,
                                       const VGubyte* greenLUT, const VGubyte* blueLUT,
                                       const VGubyte* alphaLUT, VGboolean outputLinear,
                                       VGboolean outputPremultiplied) VG_API_EXIT;
// One channel indexes a table of 256 packed RGBA values. If src has a single channel,
// sourceChannel is ignored.
VG_API_CALL void VG_API_ENTRY vgLookupSingle(VGImage dst, VGImage src, const VGuint* lookupTable,
                                             VGImageChannel sourceChannel, VGboolean outputLinear,
                                             VGboolean outputPremultiplied) VG_API_EXIT;

/* Hardware queries and strings */
VG_API_CALL VGHardwareQueryResult VG_API_ENTRY vgHardwareQuery(VGHardwareQueryType key,
                                                              VGint setting) VG_API_EXIT;
// The string belongs to the library, so the caller must not free it. C string functions need a
// cast from VGubyte to char.
VG_API_CALL const VGubyte* VG_API_ENTRY vgGetString(VGStringID name) VG_API_EXIT;

#ifdef __cplusplus
}
#endif

#endif /* VG_OPENVG_H */
