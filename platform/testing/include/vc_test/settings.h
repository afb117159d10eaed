// Test-only view of the platform's VC_* settings: a copy of what was read from
// the environment, so tests can check how each variable is parsed.
//
// Change the environment, call vc_test::reload_settings() (vc_test/display.h),
// then read settings(). A bad value is reported on standard error when read and
// its default used.
#pragma once

#include <cstdint>
#include <string>

namespace vc_test {

enum class DisplayMode { Auto, Window, Fullscreen, Headless };

struct Settings {
  DisplayMode display = DisplayMode::Auto;  // VC_DISPLAY
  std::uint32_t width = 0, height = 0;      // VC_DISPLAY_SIZE, WxH
  double refresh_hz = 0;                    // VC_REFRESH_HZ, 0 = unpaced
  long long frames = 0;                     // VC_FRAMES, 0 = run until stopped
  std::string record;                       // VC_RECORD, empty = no recording
  std::string fail;                         // VC_FAIL, entry point made to fail
  std::uint64_t image_memory = 0;           // VC_IMAGE_MEMORY, bytes
};

// The settings in force now.
Settings settings();

// True when VC_FAIL names this entry point exactly.
bool should_fail(const char* entry_point);

}  // namespace vc_test
