/* VGU 1.1, the OpenVG utility library of the software platform.
 *
 * Appends standard shapes to an OpenVG path and computes projective warp
 * matrices. Every shape function appends to the path given, in the path's
 * own datatype, scale and bias, and leaves its earlier contents alone. Each
 * returns a VGU error code and leaves no OpenVG error of its own pending; on
 * an error the path (or the matrix) is left untouched.
 *
 * Usable from C and C++.
 */
#ifndef VG_VGU_H
#define VG_VGU_H

#include <VG/openvg.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VGU_VERSION_1_0 1
#define VGU_VERSION_1_1 2

// Every entry point is exported from the shared library; everything else in it is hidden.
#ifndef VGU_API_CALL
#if defined(__GNUC__)
#define VGU_API_CALL extern __attribute__((visibility("default")))
#else
#define VGU_API_CALL extern
#endif
#endif
#ifndef VGU_API_ENTRY
#define VGU_API_ENTRY
#endif
#ifndef VGU_API_EXIT
#ifdef __cplusplus
#define VGU_API_EXIT noexcept  // no exception leaves an entry point
#else
#define VGU_API_EXIT
#endif
#endif

typedef enum {
  VGU_NO_ERROR = 0,
  VGU_BAD_HANDLE_ERROR = 0xF000,        /* not a path handle of the current context */
  VGU_ILLEGAL_ARGUMENT_ERROR = 0xF001,  /* a size, count, pointer or enum out of range */
  VGU_OUT_OF_MEMORY_ERROR = 0xF002,     /* the path data could not be stored */
  VGU_PATH_CAPABILITY_ERROR = 0xF003,   /* the path lacks VG_PATH_CAPABILITY_APPEND_TO */
  VGU_BAD_WARP_ERROR = 0xF004,          /* no non-degenerate warp matrix exists */
  VGU_ERROR_CODE_FORCE_SIZE = VG_MAX_ENUM
} VGUErrorCode;

typedef enum {
  VGU_ARC_OPEN = 0xF100,   /* the arc alone */
  VGU_ARC_CHORD = 0xF101,  /* the arc closed by the straight line between its ends */
  VGU_ARC_PIE = 0xF102,    /* the arc closed by two lines through the centre */
  VGU_ARC_TYPE_FORCE_SIZE = VG_MAX_ENUM
} VGUArcType;

/* --- Shapes. Errors common to all: VGU_BAD_HANDLE_ERROR, VGU_PATH_CAPABILITY_ERROR,
 *     VGU_OUT_OF_MEMORY_ERROR. ------------------------------------------------------- */

/* MOVE_TO (x0, y0), LINE_TO (x1, y1). */
VGU_API_CALL VGUErrorCode VGU_API_ENTRY vguLine(VGPath path, VGfloat x0, VGfloat y0, VGfloat x1,
                                                VGfloat y1) VGU_API_EXIT;

/* MOVE_TO the first of `count` points (x, y pairs: 2 * count floats, 4-byte
 * aligned), LINE_TO each further point, then CLOSE_PATH if `closed`.
 * VGU_ILLEGAL_ARGUMENT_ERROR: points null or misaligned, count <= 0. */
VGU_API_CALL VGUErrorCode VGU_API_ENTRY vguPolygon(VGPath path, const VGfloat* points, VGint count,
                                                   VGboolean closed) VGU_API_EXIT;

/* Axis-aligned rectangle with lower-left corner (x, y): MOVE_TO_ABS, HLINE_TO_REL,
 * VLINE_TO_REL, HLINE_TO_REL, CLOSE_PATH (5 segments, 5 coordinates).
 * VGU_ILLEGAL_ARGUMENT_ERROR: width <= 0 or height <= 0. */
VGU_API_CALL VGUErrorCode VGU_API_ENTRY vguRect(VGPath path, VGfloat x, VGfloat y, VGfloat width,
                                                VGfloat height) VGU_API_EXIT;

/* Rectangle as vguRect with each corner a quarter of an ellipse arcWidth wide and
 * arcHeight high (each clamped to 0..width and 0..height): MOVE_TO_ABS, then four
 * times a side (HLINE_TO_REL or VLINE_TO_REL) and a corner (SCCWARC_TO_REL),
 * then CLOSE_PATH (10 segments, 26 coordinates).
 * VGU_ILLEGAL_ARGUMENT_ERROR: width <= 0 or height <= 0. */
VGU_API_CALL VGUErrorCode VGU_API_ENTRY vguRoundRect(VGPath path, VGfloat x, VGfloat y, VGfloat width,
                                                     VGfloat height, VGfloat arcWidth,
                                                     VGfloat arcHeight) VGU_API_EXIT;

/* Axis-aligned ellipse centred on (cx, cy), full width and height: MOVE_TO_ABS to
 * its rightmost point, two half-turn SCCWARC_TO_REL, CLOSE_PATH (4 segments,
 * 12 coordinates). VGU_ILLEGAL_ARGUMENT_ERROR: width <= 0 or height <= 0. */
VGU_API_CALL VGUErrorCode VGU_API_ENTRY vguEllipse(VGPath path, VGfloat cx, VGfloat cy, VGfloat width,
                                                   VGfloat height) VGU_API_EXIT;

/* Arc of the axis-aligned ellipse centred on (x, y), full width and height, from
 * startAngle through angleExtent degrees (counter-clockwise when positive,
 * clockwise when negative; parametric angles, 0 along +x). MOVE_TO_ABS to the
 * start, then SCCWARC_TO_ABS (SCWARC_TO_ABS when clockwise) pieces of at most
 * 180 degrees, so an extent beyond 360 winds round the ellipse again; the
 * extent is limited to +-(360 * 64) degrees. VGU_ARC_CHORD adds CLOSE_PATH,
 * VGU_ARC_PIE adds LINE_TO_ABS (x, y) and CLOSE_PATH.
 * VGU_ILLEGAL_ARGUMENT_ERROR: width <= 0, height <= 0, an angle that is not
 * finite, or arcType not one of VGU_ARC_OPEN, VGU_ARC_CHORD, VGU_ARC_PIE. */
VGU_API_CALL VGUErrorCode VGU_API_ENTRY vguArc(VGPath path, VGfloat x, VGfloat y, VGfloat width,
                                               VGfloat height, VGfloat startAngle, VGfloat angleExtent,
                                               VGUArcType arcType) VGU_API_EXIT;

/* --- Warps. `matrix` receives 9 floats in OpenVG's order (sx, shy, w0, shx, sy, w1,
 *     tx, ty, w2); it must be non-null and 4-byte aligned (else
 *     VGU_ILLEGAL_ARGUMENT_ERROR) and is written only on success. The unit square's
 *     corners are taken in the order (0,0), (1,0), (0,1), (1,1). ---------------- */

/* The projective map taking quad corner i to square corner i.
 * VGU_BAD_WARP_ERROR: the quad is degenerate (three corners on a line). */
VGU_API_CALL VGUErrorCode VGU_API_ENTRY vguComputeWarpQuadToSquare(VGfloat sx0, VGfloat sy0, VGfloat sx1,
                                                                   VGfloat sy1, VGfloat sx2, VGfloat sy2,
                                                                   VGfloat sx3, VGfloat sy3,
                                                                   VGfloat* matrix) VGU_API_EXIT;

/* The projective map taking square corner i to quad corner i.
 * VGU_BAD_WARP_ERROR: the quad is degenerate. */
VGU_API_CALL VGUErrorCode VGU_API_ENTRY vguComputeWarpSquareToQuad(VGfloat dx0, VGfloat dy0, VGfloat dx1,
                                                                   VGfloat dy1, VGfloat dx2, VGfloat dy2,
                                                                   VGfloat dx3, VGfloat dy3,
                                                                   VGfloat* matrix) VGU_API_EXIT;

/* The projective map taking source quad corner i (s) to destination quad
 * corner i (d). VGU_BAD_WARP_ERROR: either quad is degenerate. */
VGU_API_CALL VGUErrorCode VGU_API_ENTRY vguComputeWarpQuadToQuad(
    VGfloat dx0, VGfloat dy0, VGfloat dx1, VGfloat dy1, VGfloat dx2, VGfloat dy2, VGfloat dx3, VGfloat dy3,
    VGfloat sx0, VGfloat sy0, VGfloat sx1, VGfloat sy1, VGfloat sx2, VGfloat sy2, VGfloat sx3, VGfloat sy3,
    VGfloat* matrix) VGU_API_EXIT;

#ifdef __cplusplus
}
#endif

#endif /* VG_VGU_H */
