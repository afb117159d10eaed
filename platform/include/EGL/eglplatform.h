// Platform types of EGL: calling convention and native handle types.
#ifndef EGLPLATFORM_H
#define EGLPLATFORM_H

#include <stdint.h>

#ifndef EGLAPI
#define EGLAPI
#endif
#ifndef EGLAPIENTRY
#define EGLAPIENTRY
#endif
#define EGLAPIENTRYP EGLAPIENTRY *

// The default display is the only native display; a native window is a pointer
// to an EGL_DISPMANX_WINDOW_T record (see <bcm_host.h>); there are no native pixmaps.
typedef void *EGLNativeDisplayType;
typedef void *EGLNativePixmapType;
typedef void *EGLNativeWindowType;

// EGL 1.0 names of the same types.
typedef EGLNativeDisplayType NativeDisplayType;
typedef EGLNativePixmapType NativePixmapType;
typedef EGLNativeWindowType NativeWindowType;

typedef int32_t EGLint;

#endif
