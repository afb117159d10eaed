// The test-only views of the settings and the pacing (vc_test/settings.h,
// vc_test/pacing.h): copies and thin wrappers of the platform's own.
#include "common/settings.h"
#include "host/pacing.h"
#include "vc_test/pacing.h"
#include "vc_test/settings.h"

namespace vc_test {
namespace {

// Translates the platform's settings into the test's own types and wraps its pacer. Settings are
// handed out as a snapshot, while a Pacer keeps its state between calls in the platform object it
// owns.
DisplayMode view_of(platform::DisplayMode mode) {
  switch (mode) {
    case platform::DisplayMode::Window: return DisplayMode::Window;
    case platform::DisplayMode::Fullscreen: return DisplayMode::Fullscreen;
    case platform::DisplayMode::Headless: return DisplayMode::Headless;
    // Auto shares the return below with any value outside the enumerators.
    case platform::DisplayMode::Auto: break;
  }
  return DisplayMode::Auto;
}

}  // namespace

Settings settings() {
  const platform::Settings& s = platform::settings();
  // Filled by position, so this order must follow the members of vc_test::Settings; `record` and
  // `fail` are both strings there, and swapping them would still compile.
  return {view_of(s.display), s.width, s.height, s.refresh_hz, s.frames, s.record, s.fail, s.image_memory};
}

bool should_fail(const char* entry_point) { return platform::should_fail(entry_point); }

Pacer::Pacer() : pacer_(std::make_unique<platform::host::Pacer>()) {}
// Defined here because the header only declares host::Pacer, and unique_ptr needs the complete
// type to delete it.
Pacer::~Pacer() = default;

std::int64_t Pacer::next_deadline(std::int64_t period_ns, std::int64_t now_ns) {
  return pacer_->next_deadline(period_ns, now_ns);
}

std::int64_t refresh_period_ns(double hz, int interval) { return platform::host::refresh_period_ns(hz, interval); }

}  // namespace vc_test
