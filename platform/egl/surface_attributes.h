// The attributes of window and pbuffer surfaces: what creation accepts, what
// eglQuerySurface reports and what eglSurfaceAttrib may change.
#pragma once

#include <EGL/egl.h>
#include <bcm_host.h>

#include "egl/objects.h"

namespace platform::egl {

// The OpenVG colour space and alpha format a surface is asked for
// (EGL_VG_COLORSPACE, EGL_VG_ALPHA_FORMAT).
struct VgSurfaceFormat {
  bool linear = false;
  bool premultiplied = false;
};

struct WindowRequest {
  EGLint render_buffer = EGL_BACK_BUFFER;
  VgSurfaceFormat format;
};

// One pair of a window surface's attribute list; EGL_SUCCESS or its error.
EGLint window_attribute(EGLint name, EGLint value, WindowRequest& request);

struct PbufferRequest {
  EGLint width = 0;
  EGLint height = 0;
  EGLint largest = EGL_FALSE;
  VgSurfaceFormat format;
};

// Gives `surface` the colour space and alpha format of `format`.
void apply_vg_format(SurfaceObject& surface, const VgSurfaceFormat& format);

// One pair of a pbuffer's attribute list; EGL_SUCCESS or its error.
EGLint pbuffer_attribute(EGLint name, EGLint value, PbufferRequest& request);

// Reads a native window record; EGL_SUCCESS when it names a live element of a usable size.
EGLint read_native_window(EGLNativeWindowType win, EGL_DISPMANX_WINDOW_T& window);

// eglQuerySurface: false for an attribute surfaces do not have. Attributes that
// only pbuffers have leave `value` alone on a window surface.
bool query_surface_value(const SurfaceObject& surface, EGLint attribute, EGLint& value);

// eglSurfaceAttrib's checks and effect; EGL_SUCCESS or the error.
EGLint set_surface_value(SurfaceObject& surface, EGLint attribute, EGLint value);

}  // namespace platform::egl
