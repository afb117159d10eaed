/* Calls with enum arguments as a C program makes them: any int goes in the
   enum's place (in C an enum argument is an int). Lets the tests pass values
   outside every enum's range without converting them in C++. */
#include "enum_calls.h"

/* Forwards each call to OpenVG or VGU, casting the plain integer to the enum or boolean type on
   the C side. The remaining arguments come from the caller or are fixed here to small valid
   values, mostly a single pixel at the origin. Nothing is checked or kept, so errors stay pending
   in the context, or are returned in the case of VGU, for the caller to read. */
VGImage call_vgCreateImage(VGint format, VGint width, VGint height, VGbitfield quality) {
  return vgCreateImage((VGImageFormat)format, width, height, quality);
}

void call_vgImageSubData(VGImage image, const void* data, VGint stride, VGint format, VGint x, VGint y, VGint width,
                         VGint height) {
  vgImageSubData(image, data, stride, (VGImageFormat)format, x, y, width, height);
}

void call_vgGetImageSubData(VGImage image, void* data, VGint stride, VGint format, VGint x, VGint y, VGint width,
                            VGint height) {
  vgGetImageSubData(image, data, stride, (VGImageFormat)format, x, y, width, height);
}

void call_vgWritePixels(const void* data, VGint stride, VGint format, VGint x, VGint y, VGint width, VGint height) {
  vgWritePixels(data, stride, (VGImageFormat)format, x, y, width, height);
}

void call_vgReadPixels(void* data, VGint stride, VGint format, VGint x, VGint y, VGint width, VGint height) {
  vgReadPixels(data, stride, (VGImageFormat)format, x, y, width, height);
}

/* Format, scale and bias are valid constants, so only the datatype can be refused. The caller owns
   any path that is created. */
VGPath call_vgCreatePath(VGint datatype) {
  return vgCreatePath(VG_PATH_FORMAT_STANDARD, (VGPathDatatype)datatype, 1, 0, 0, 0, VG_PATH_CAPABILITY_ALL);
}

VGPaint call_vgGetPaint(VGint mode) { return vgGetPaint((VGPaintMode)mode); }

void call_vgCopyImage(VGImage dst, VGImage src, VGint dither) {
  vgCopyImage(dst, 0, 0, src, 0, 0, 1, 1, (VGboolean)dither);
}

/* Both standard deviations are 1 because zero or less would itself be an illegal argument and mask
   the tiling check. */
void call_vgGaussianBlur(VGImage dst, VGImage src, VGint tiling) {
  vgGaussianBlur(dst, src, 1, 1, (VGTilingMode)tiling);
}

/* The kernel is 1 by 1 with no shift, scale 1 and bias 0, so `kernel` needs just one element. */
void call_vgConvolve(VGImage dst, VGImage src, const VGshort* kernel, VGint tiling) {
  vgConvolve(dst, src, 1, 1, 0, 0, kernel, 1, 0, (VGTilingMode)tiling);
}

/* The same one-element kernel serves for both x and y. */
void call_vgSeparableConvolve(VGImage dst, VGImage src, const VGshort* kernel, VGint tiling) {
  vgSeparableConvolve(dst, src, 1, 1, 0, 0, kernel, kernel, 1, 0, (VGTilingMode)tiling);
}

/* One table of 256 bytes stands in for the red, green, blue and alpha tables alike. */
void call_vgLookup(VGImage dst, VGImage src, const VGubyte* lut, VGint linear, VGint premultiplied) {
  vgLookup(dst, src, lut, lut, lut, lut, (VGboolean)linear, (VGboolean)premultiplied);
}

void call_vgLookupSingle(VGImage dst, VGImage src, const VGuint* table, VGint channel, VGint linear,
                         VGint premultiplied) {
  vgLookupSingle(dst, src, table, (VGImageChannel)channel, (VGboolean)linear, (VGboolean)premultiplied);
}

void call_vgMask(VGHandle mask, VGint operation) { vgMask(mask, (VGMaskOperation)operation, 0, 0, 1, 1); }
void call_vgRenderToMask(VGPath path, VGint operation) { vgRenderToMask(path, VG_FILL_PATH, (VGMaskOperation)operation); }

void call_vgSeti(VGint type, VGint value) { vgSeti((VGParamType)type, value); }
VGint call_vgGeti(VGint type) { return vgGeti((VGParamType)type); }
VGint call_vgGetVectorSize(VGint type) { return vgGetVectorSize((VGParamType)type); }
const VGubyte* call_vgGetString(VGint name) { return vgGetString((VGStringID)name); }
VGint call_vgHardwareQuery(VGint key, VGint setting) { return (VGint)vgHardwareQuery((VGHardwareQueryType)key, setting); }
/* The 5 by 5 size matters: VGU also answers a width or height that is not positive with
   VGU_ILLEGAL_ARGUMENT_ERROR. */
VGint call_vguArc(VGPath path, VGint type) { return (VGint)vguArc(path, 10, 10, 5, 5, 0, 90, (VGUArcType)type); }
