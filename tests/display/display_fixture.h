// Shared pieces of the display tests: a fresh platform per test, and settings
// changed through the environment.
#pragma once

#include <gtest/gtest.h>

#include <bcm_host.h>
#include <EGL/egl.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "oglinit.h"
#include "vc_test/call_log.h"
#include "vc_test/display.h"

namespace display_test {

// Sets (or, for nullptr, removes) one environment variable.
inline void set_env(const char* name, const char* value) {
  if (value) setenv(name, value, 1);
  else unsetenv(name);
}

// A file name in the test's temporary directory, unique to this process.
inline std::string temp_path(const std::string& name) {
  return testing::TempDir() + "display_" + name + "_" + std::to_string(getpid());
}

// The whole content of a file; empty if it cannot be read.
inline std::vector<std::uint8_t> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every test starts from headless, unpaced presentation, no VC_FAIL, no record,
// no frame limit and the default display size, with nothing recorded; and ends
// with the EGL display released and terminated.
class PlatformTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"VC_FAIL", "VC_RECORD", "VC_FRAMES", "VC_DISPLAY_SIZE"}) set_env(name, nullptr);
    set_env("VC_DISPLAY", "headless");
    set_env("VC_REFRESH_HZ", "0");
    vc_test::reload_settings();
    vc_test::clear_records();
  }

  void TearDown() override {
    vc_test::stop_call_log();
    const EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglTerminate(display);
    eglGetError();
  }

  // Re-reads the settings after the test changed the environment.
  void use_settings() { vc_test::reload_settings(); }

  // The bring-up the drawing library performs.
  DisplayState bring_up() {
    DisplayState state{};
    bcm_host_init();
    oglinit(&state);
    return state;
  }
};

// The entry-point names of the call log lines, in order.
inline std::vector<std::string> call_names() {
  std::vector<std::string> names;
  for (const std::string& line : vc_test::call_log()) names.push_back(line.substr(0, line.find('(')));
  return names;
}

// The entry points of the bring-up, in the order it makes them.
inline const std::vector<std::string>& bring_up_sequence() {
  static const std::vector<std::string> sequence = {
      "bcm_host_init", "eglGetDisplay", "eglInitialize", "eglBindAPI", "eglChooseConfig",
      "eglCreateContext", "graphics_get_display_size", "vc_dispmanx_display_open",
      "vc_dispmanx_update_start", "vc_dispmanx_element_add", "vc_dispmanx_update_submit_sync",
      "eglCreateWindowSurface", "eglSurfaceAttrib", "eglMakeCurrent", "glViewport", "glMatrixMode",
      "glLoadIdentity", "glFrustumf"};
  return sequence;
}

}  // namespace display_test
