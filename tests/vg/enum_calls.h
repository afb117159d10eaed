/* Entry points with enum arguments, called from C with plain ints. */
#pragma once

#include <VG/openvg.h>
#include <VG/vgu.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Declares the wrappers with C linkage, so that the C++ tests can link to functions compiled as C.
   Enum and boolean parameters appear as VGint, which lets a test pass a value outside the enum
   without ever forming that enum in C++. Changing a signature here means changing its definition
   too, because C linkage carries no parameter types for the linker to compare. */
VGImage call_vgCreateImage(VGint format, VGint width, VGint height, VGbitfield quality);
void call_vgImageSubData(VGImage image, const void* data, VGint stride, VGint format, VGint x, VGint y, VGint width,
                         VGint height);
void call_vgGetImageSubData(VGImage image, void* data, VGint stride, VGint format, VGint x, VGint y, VGint width,
                            VGint height);
void call_vgWritePixels(const void* data, VGint stride, VGint format, VGint x, VGint y, VGint width, VGint height);
void call_vgReadPixels(void* data, VGint stride, VGint format, VGint x, VGint y, VGint width, VGint height);
VGPath call_vgCreatePath(VGint datatype);
VGPaint call_vgGetPaint(VGint mode);
void call_vgCopyImage(VGImage dst, VGImage src, VGint dither);
void call_vgGaussianBlur(VGImage dst, VGImage src, VGint tiling);
void call_vgConvolve(VGImage dst, VGImage src, const VGshort* kernel, VGint tiling);
void call_vgSeparableConvolve(VGImage dst, VGImage src, const VGshort* kernel, VGint tiling);
void call_vgLookup(VGImage dst, VGImage src, const VGubyte* lut, VGint linear, VGint premultiplied);
/* `table` must hold 256 entries, one for each value of the channel looked up. */
void call_vgLookupSingle(VGImage dst, VGImage src, const VGuint* table, VGint channel, VGint linear,
                         VGint premultiplied);
void call_vgMask(VGHandle mask, VGint operation);
void call_vgRenderToMask(VGPath path, VGint operation);

void call_vgSeti(VGint type, VGint value);
VGint call_vgGeti(VGint type);
VGint call_vgGetVectorSize(VGint type);
const VGubyte* call_vgGetString(VGint name);
VGint call_vgHardwareQuery(VGint key, VGint setting);
/* Returns the VGU error code as an integer; the other wrappers leave errors to vgGetError. */
VGint call_vguArc(VGPath path, VGint type);

#ifdef __cplusplus
}
#endif
