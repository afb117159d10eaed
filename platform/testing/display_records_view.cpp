// The parts of the test-only display view (vc_test/display.h) that copy what one
// part of the platform recorded: the OpenGL ES state, the EGL requests and
// objects, the display-manager elements.
#include <algorithm>

#include "egl/objects.h"
#include "gles/state.h"
#include "host/dispmanx.h"
#include "vc_test/display.h"

namespace vc_test {

GlState gl_state() {
  const platform::gles::StateRecord s = platform::gles::state_record();
  GlState out{};
  std::copy(s.viewport.begin(), s.viewport.end(), out.viewport);
  out.matrix_mode = s.matrix_mode;
  std::copy(s.frustum.begin(), s.frustum.end(), out.frustum);
  out.frustum_calls = s.frustum_calls;
  out.load_identity_calls = s.load_identity_calls;
  out.clear_calls = s.clear_calls;
  std::copy(s.clear_color.begin(), s.clear_color.end(), out.clear_color);
  return out;
}

ConfigRequest last_config_request() {
  std::lock_guard lock(platform::egl::objects_mutex());
  const platform::egl::ConfigRequest& r = platform::egl::records().config_request;
  return ConfigRequest{r.made, r.attributes, r.config_size};
}

NativeWindowRecord last_native_window() {
  std::lock_guard lock(platform::egl::objects_mutex());
  const platform::egl::NativeWindowSeen& r = platform::egl::records().native_window;
  return NativeWindowRecord{r.seen, r.window};
}

int live_contexts() { return platform::egl::live_contexts(); }
int live_surfaces() { return platform::egl::live_surfaces(); }

ElementRecord last_element() {
  const platform::dispmanx::ElementRecord r = platform::dispmanx::last_element();
  return ElementRecord{r.added, r.handle, r.layer, r.destination, r.source};
}

int live_elements() { return platform::dispmanx::live_elements(); }

}  // namespace vc_test
