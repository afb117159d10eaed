// Reading the platform's settings from the environment, once, at bring-up.
//
// A variable that is unset keeps its default; one that cannot be read (not a
// whole decimal number, out of range, an unknown word) is reported on stderr
// and keeps its default too.
#include "common/settings.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

Settings g_settings;
std::once_flag g_read_once;

void report_bad(const char* name, const char* value) {
  std::fprintf(stderr, "platform: ignoring bad %s value '%s'; using the default\n", name, value);
}

// Parses a whole decimal number; false on anything else or overflow.
bool parse_unsigned(const char* text, unsigned long long& out) {
  if (*text < '0' || *text > '9') return false;
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(text, &end, 10);
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}

void read_display(Settings& s) {
  const char* v = std::getenv("VC_DISPLAY");
  if (!v) return;
  if (std::strcmp(v, "auto") == 0) s.display = DisplayMode::Auto;
  else if (std::strcmp(v, "window") == 0) s.display = DisplayMode::Window;
  else if (std::strcmp(v, "fullscreen") == 0) s.display = DisplayMode::Fullscreen;
  else if (std::strcmp(v, "headless") == 0) s.display = DisplayMode::Headless;
  else report_bad("VC_DISPLAY", v);
}

void read_size(Settings& s) {
  const char* v = std::getenv("VC_DISPLAY_SIZE");
  if (!v) return;
  unsigned long long w = 0, h = 0;
  const char* x = std::strchr(v, 'x');
  bool ok = x != nullptr;
  if (ok) {
    std::string width(v, x);
    ok = parse_unsigned(width.c_str(), w) && parse_unsigned(x + 1, h);
  }
  // Each side must be a real size that a 32-bit pixel count and row stride can hold.
  if (!ok || w == 0 || h == 0 || w > 16384 || h > 16384) {
    report_bad("VC_DISPLAY_SIZE", v);
    return;
  }
  s.width = static_cast<std::uint32_t>(w);
  s.height = static_cast<std::uint32_t>(h);
}

void read_refresh(Settings& s) {
  const char* v = std::getenv("VC_REFRESH_HZ");
  if (!v) return;
  errno = 0;
  char* end = nullptr;
  double hz = std::strtod(v, &end);
  if (*v == '\0' || *end != '\0' || errno != 0 || !std::isfinite(hz) || hz < 0 || hz > 100000) {
    report_bad("VC_REFRESH_HZ", v);
    return;
  }
  s.refresh_hz = hz;
}

void read_frames(Settings& s) {
  const char* v = std::getenv("VC_FRAMES");
  if (!v) return;
  unsigned long long n = 0;
  if (!parse_unsigned(v, n) || n > (1ull << 62)) {
    report_bad("VC_FRAMES", v);
    return;
  }
  s.frames = static_cast<long long>(n);
}

void read_image_memory(Settings& s) {
  const char* v = std::getenv("VC_IMAGE_MEMORY");
  if (!v) return;
  unsigned long long n = 0;
  if (!parse_unsigned(v, n)) {
    report_bad("VC_IMAGE_MEMORY", v);
    return;
  }
  s.image_memory = n;
}

Settings read_environment() {
  Settings s;
  read_display(s);
  read_size(s);
  read_refresh(s);
  read_frames(s);
  if (const char* v = std::getenv("VC_RECORD")) s.record = v;
  if (const char* v = std::getenv("VC_FAIL")) s.fail = v;
  read_image_memory(s);
  return s;
}

}  // namespace

const Settings& settings() {
  std::call_once(g_read_once, [] { g_settings = read_environment(); });
  return g_settings;
}

void reload_settings() {
  Settings fresh = read_environment();
  // Counts as the first read too, so that settings() does not read (and report) again.
  std::call_once(g_read_once, [] {});
  g_settings = std::move(fresh);
}

bool should_fail(const char* entry_point) {
  const std::string& fail = settings().fail;
  return !fail.empty() && fail == entry_point;
}

}  // namespace platform
