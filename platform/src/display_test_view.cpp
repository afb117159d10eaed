// The parts of the test-only view (vc_test/display.h) that span modules.
#include "display_present.h"
#include "egl_objects.h"
#include "gles_state.h"
#include "settings.h"
#include "vc_dispmanx.h"
#include "vc_test/display.h"

namespace vc_test {

long long presented_frames() { return platform::display::presented_frames(); }

void reload_settings() {
  platform::reload_settings();
  platform::display::restart_presentation();
}

void clear_records() {
  platform::gles::reset_state();
  platform::dispmanx::clear_record();
  std::lock_guard lock(platform::egl::objects_mutex());
  platform::egl::records() = {};
}

}  // namespace vc_test
