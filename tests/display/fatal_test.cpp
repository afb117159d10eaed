// Every bring-up failure end to end: VC_FAIL makes one platform call fail, and
// oglinit must stop with its exact line and status 1, having made no call past it.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "display_fixture.h"
#include "child_process.h"

namespace {

using display_test::PlatformTest;

void write_all(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(STDERR_FILENO, data, size);
    if (written <= 0) return;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

// Standard error of the dying process passes through here. After the fatal line it
// adds what the platform saw up to that moment, for the test to match:
//   "calls: bcm_host_init eglGetDisplay ...\nlive: contexts 0, elements 0\n"
ssize_t tap_write(void*, const char* data, std::size_t size) {
  write_all(data, size);
  if (std::string(data, size).find("check failed") != std::string::npos) {
    std::string summary = "calls:";
    for (const std::string& name : display_test::call_names()) summary += " " + name;
    summary += "\nlive: contexts " + std::to_string(vc_test::live_contexts()) + ", elements " +
               std::to_string(vc_test::live_elements()) + "\n";
    write_all(summary.data(), summary.size());
  }
  return static_cast<ssize_t>(size);
}

void tap_standard_error() {
  cookie_io_functions_t io{nullptr, tap_write, nullptr, nullptr};
  if (FILE* tap = fopencookie(nullptr, "w", io)) stderr = tap;
}

struct FailCase {
  const char* entry_point;
  const char* expression;  // the text of the failed check
  int contexts;            // alive when the bring-up stopped
  int elements;
};
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.entry_point; }

class FatalBringUp : public PlatformTest, public testing::WithParamInterface<FailCase> {};

// The bring-up's calls up to and including the one that fails.
std::string calls_until(const std::string& last) {
  std::string out = "calls:";
  for (const std::string& name : display_test::bring_up_sequence()) {
    out += " " + name;
    if (name == last) break;
  }
  return out;
}

TEST_P(FatalBringUp, StopsWithItsLineAndStatusOne) {
  // Under an emulator the test program cannot re-execute itself (it is a foreign
  // binary); there ctest runs each test in a process of its own, so a forked
  // child is just as fresh.
  GTEST_FLAG_SET(death_test_style, !test_support::emulator().empty() ? "fast" : "threadsafe");
  const FailCase& c = GetParam();
  display_test::set_env("VC_FAIL", c.entry_point);
  use_settings();
  const std::string expected = std::string("oglinit: oglinit: check failed: ") + c.expression + "\n" +
                               calls_until(c.entry_point) + "\nlive: contexts " + std::to_string(c.contexts) +
                               ", elements " + std::to_string(c.elements) + "\n";
  EXPECT_EXIT(
      {
        tap_standard_error();
        vc_test::start_call_log();
        bring_up();
      },
      testing::ExitedWithCode(1), testing::Eq(expected));
}

INSTANTIATE_TEST_SUITE_P(
    VcFail, FatalBringUp,
    testing::Values(FailCase{"eglGetDisplay", "state->display != ((EGLDisplay)0)", 0, 0},
                    // No context and no display-manager element exist yet.
                    FailCase{"eglInitialize", "((EGLBoolean)0) != result", 0, 0},
                    FailCase{"eglChooseConfig", "((EGLBoolean)0) != result", 0, 0},
                    FailCase{"eglCreateContext", "state->context != ((EGLContext)0)", 0, 0},
                    // After the context, before any display-manager call.
                    FailCase{"graphics_get_display_size", "success >= 0", 1, 0},
                    FailCase{"eglCreateWindowSurface", "state->surface != ((EGLSurface)0)", 1, 1},
                    FailCase{"eglSurfaceAttrib", "((EGLBoolean)0) != result", 1, 1},
                    FailCase{"eglMakeCurrent", "((EGLBoolean)0) != result", 1, 1}),
    [](const auto& info) { return std::string(info.param.entry_point); });

}  // namespace
