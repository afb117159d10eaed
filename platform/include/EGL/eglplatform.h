// Platform types of EGL: calling convention and native handle types.
#ifndef EGLPLATFORM_H
#define EGLPLATFORM_H

#include <stdint.h>

// Every entry point is exported from the shared library; everything else in it is hidden.
#ifndef EGLAPI
#if defined(__GNUC__)
#define EGLAPI extern __attribute__((visibility("default")))
#else
#define EGLAPI extern
#endif
#endif
#ifndef EGLAPIENTRY
#define EGLAPIENTRY
#endif
#define EGLAPIENTRYP EGLAPIENTRY *
#ifndef EGL_API_EXIT
#ifdef __cplusplus
#define EGL_API_EXIT noexcept  // no exception leaves an entry point
#else
#define EGL_API_EXIT
#endif
#endif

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
