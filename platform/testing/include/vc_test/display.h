// Test-only view of the display half of the platform: what the bring-up asked
// for and what the EGL, display-manager and OpenGL ES calls left behind.
#pragma once

#include <bcm_host.h>
#include <EGL/egl.h>
#include <GLES/gl.h>

#include <cstdint>
#include <vector>

namespace vc_test {

// OpenGL ES state as the calls so far left it.
struct GlState {
  GLint viewport[4];        // x, y, width, height of the last glViewport; zeros before one
  GLenum matrix_mode;       // GL_MODELVIEW until glMatrixMode changes it
  GLfloat frustum[6];       // left, right, bottom, top, near, far of the last accepted glFrustumf
  int frustum_calls;        // accepted glFrustumf calls
  int load_identity_calls;  // glLoadIdentity calls
  int clear_calls;          // glClear calls
  GLfloat clear_color[4];   // as clamped by glClearColor; 0, 0, 0, 0 by default
};
GlState gl_state();

// The last eglChooseConfig request on a valid display.
struct ConfigRequest {
  bool made = false;
  std::vector<EGLint> attributes;  // up to and including EGL_NONE; empty for a null list
  EGLint config_size = 0;
};
ConfigRequest last_config_request();

// The last display-manager element added.
struct ElementRecord {
  bool added = false;
  DISPMANX_ELEMENT_HANDLE_T handle = DISPMANX_NO_HANDLE;
  int32_t layer = 0;
  VC_RECT_T destination{};
  VC_RECT_T source{};
};
ElementRecord last_element();

// The native window record the last window surface was created on, as read then.
struct NativeWindowRecord {
  bool seen = false;
  EGL_DISPMANX_WINDOW_T window{};
};
NativeWindowRecord last_native_window();

// The colour buffer of a live window surface: width x height pixels, RGBA
// bytes, bottom row first (as vc_test::Canvas holds them). For any other
// handle, pixels is nullptr and the sizes are 0.
struct WindowPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t>* pixels = nullptr;
  std::uint8_t* row(int y) const { return pixels->data() + static_cast<std::size_t>(y) * width * 4; }
};
WindowPixels window_pixels(EGLSurface surface);

// Objects alive now. A destroyed context or surface stays alive while it is current.
int live_elements();
int live_contexts();
int live_surfaces();

// Frames presented by eglSwapBuffers on window surfaces since the settings were read.
long long presented_frames();

// Reads the VC_* settings again and starts presentation afresh: the window and the
// record file are closed (the next window surface opens them again), pacing restarts
// and the presented-frame count goes back to 0.
void reload_settings();

// Forgets the recorded GL state, configuration request, element and native window.
void clear_records();

}  // namespace vc_test
