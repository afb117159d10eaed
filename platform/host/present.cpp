#include "host/present.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>

#include "host/exit.h"
#include "host/output.h"
#include "host/pacing.h"
#include "host/record.h"
#include "common/settings.h"

namespace platform::display {
namespace {

struct Presentation {
  std::mutex mutex;
  bool opened = false;
  std::unique_ptr<Output> output;  // null: frames go nowhere
  Recorder recorder;
  Pacer pacer;
  long long frames = 0;
};

// Never destroyed: the signal thread may end the program while static objects
// are being torn down.
Presentation& presentation() {
  static Presentation* p = new Presentation;
  return *p;
}

[[noreturn]] void end_locked(Presentation& p) {
  p.recorder.close();
  p.output.reset();
  restore_terminal();
  std::fflush(stdout);
  _exit(0);
}

// Opens the output the settings ask for; false when a demanded window cannot be had.
bool open_output(Presentation& p, int width, int height) {
  const DisplayMode mode = settings().display;
  if (mode == DisplayMode::Headless) return true;
  std::string error;
  p.output = open_window(width, height, mode, settings().refresh_hz, error);
  if (p.output) return true;
  if (mode == DisplayMode::Window || mode == DisplayMode::Fullscreen) {
    std::fprintf(stderr, "platform: cannot open a %s: %s\n",
                 mode == DisplayMode::Window ? "window" : "full-screen window", error.c_str());
    return false;
  }
  std::fprintf(stderr, "platform: no window could be opened (%s); presenting nowhere\n",
               error.c_str());
  return true;
}

}  // namespace

bool window_surface_created(int width, int height) {
  Presentation& p = presentation();
  std::lock_guard lock(p.mutex);
  if (p.opened) return true;
  if (!open_output(p, width, height)) return false;
  if (!settings().record.empty()) p.recorder.open(settings().record);
  p.opened = true;
  return true;
}

void present(const Surface& surface, int swap_interval) {
  Presentation& p = presentation();
  std::int64_t deadline = 0;
  int refreshes = 0;  // vertical blanks the output waits for; 0 when the timer paces
  {
    std::lock_guard lock(p.mutex);
    if (p.output && p.output->paced_by_display() && swap_interval > 0) {
      // In step with the display: its vertical blank paces, the timer stands aside.
      p.pacer.restart();
      refreshes = swap_interval;
    } else {
      deadline = p.pacer.next_deadline(refresh_period_ns(settings().refresh_hz, swap_interval),
                                       monotonic_now_ns());
    }
  }
  sleep_until(deadline);
  std::lock_guard lock(p.mutex);
  if (p.output && p.output->close_requested()) end_locked(p);
  if (p.output) p.output->show(surface, refreshes);
  p.recorder.append(surface);
  ++p.frames;
  if (settings().frames > 0 && p.frames >= settings().frames) end_locked(p);
}

void end_program() {
  Presentation& p = presentation();
  p.mutex.lock();
  end_locked(p);
}

long long presented_frames() {
  Presentation& p = presentation();
  std::lock_guard lock(p.mutex);
  return p.frames;
}

void restart_presentation() {
  Presentation& p = presentation();
  std::lock_guard lock(p.mutex);
  p.output.reset();
  p.recorder.close();
  p.pacer.restart();
  p.frames = 0;
  p.opened = false;
}

}  // namespace platform::display
