// The parts of the test-only view (vc_test/display.h) that span modules.
#include "host/present.h"
#include "egl/objects.h"
#include "gles/state.h"
#include "common/settings.h"
#include "common/surface.h"
#include "host/dispmanx.h"
#include "vc_test/display.h"

namespace vc_test {

// Reaches into the presentation, EGL, OpenGL ES and display-manager modules to show a window's
// pixels, restart presentation and forget what was recorded. The pixels are handed out in place
// rather than copied, so the pointer is good only while the surface lives.
WindowPixels window_pixels(EGLSurface surface) {
  platform::Surface* pixels = platform::egl::surface_pixels(surface);
  if (!pixels) return {};
  // A clear may still be pending; without this the caller could read the pixels from before it.
  pixels->settle();
  return {pixels->width, pixels->height, &pixels->pixels};
}

long long presented_frames() { return platform::host::presented_frames(); }

void reload_settings() {
  platform::reload_settings();
  platform::host::restart_presentation();
}

void clear_records() {
  platform::gles::reset_state();
  platform::dispmanx::clear_record();
  // Held to the end of the function, so the records are replaced whole under the mutex their
  // readers take.
  std::lock_guard lock(platform::egl::objects_mutex());
  platform::egl::records() = {};
}

}  // namespace vc_test
