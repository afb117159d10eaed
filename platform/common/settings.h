// The platform's own settings, read from the environment once at bring-up.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

enum class DisplayMode { Auto, Window, Fullscreen, Headless };

struct Settings {
  DisplayMode display = DisplayMode::Auto;      // VC_DISPLAY
  std::uint32_t width = 720, height = 576;      // VC_DISPLAY_SIZE, WxH
  double refresh_hz = 50.0;                      // VC_REFRESH_HZ, 0 = unpaced
  long long frames = 0;                          // VC_FRAMES, 0 = run until stopped
  std::string record;                            // VC_RECORD, empty = no recording
  std::string fail;                              // VC_FAIL, entry point made to fail
  std::uint64_t image_memory = 1ull << 30;       // VC_IMAGE_MEMORY, bytes
};

// The settings in force; read from the environment on first use. A bad value
// is reported on standard error and its default used.
const Settings& settings();

// Reads the environment again (tests change it between cases).
void reload_settings();

// True when VC_FAIL names this entry point.
bool should_fail(const char* entry_point);

}  // namespace platform
