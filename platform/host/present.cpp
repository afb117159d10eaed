// Presentation of window surfaces, in this order per swap: pace, show on the
// output, append to the recording, count the frame (and end after VC_FRAMES).
// The presentation lock keeps a signal's end from cutting a frame in half.
#include "host/present.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <poll.h>
#include <string>
#include <unistd.h>

#include "host/exit.h"
#include "host/output.h"
#include "host/pacing.h"
#include "host/record.h"
#include "common/settings.h"

namespace platform::host {
namespace {

struct Presentation {
  std::timed_mutex mutex;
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

// An end waits for a frame being written to a FIFO or pipe to be taken whole
// while its reader keeps taking bytes (up to kLongestFinish in all), but no
// longer than kStallGrace without progress; then the write is abandoned and the
// writer gets kAbandonGrace to let go of the lock.
constexpr auto kStep = std::chrono::milliseconds(50);
constexpr auto kStallGrace = std::chrono::milliseconds(500);
constexpr auto kLongestFinish = std::chrono::seconds(5);
constexpr auto kAbandonGrace = std::chrono::seconds(1);

// Takes the lock, waiting while the recording makes progress; false when the
// holder seems stuck.
bool lock_while_recording_moves(Presentation& p) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Clock::time_point last_progress = start;
  std::uint64_t written = p.recorder.bytes_written();
  while (!p.mutex.try_lock_for(kStep)) {
    const Clock::time_point now = Clock::now();
    const std::uint64_t now_written = p.recorder.bytes_written();
    if (now_written != written) {
      written = now_written;
      last_progress = now;
    }
    if (now - last_progress >= kStallGrace || now - start >= kLongestFinish) return false;
  }
  return true;
}

// Flushes standard output unless it is a pipe that takes nothing within a
// second, or another thread is writing to it right now.
void flush_standard_output() {
  pollfd out{STDOUT_FILENO, POLLOUT, 0};
  if (::poll(&out, 1, 1000) <= 0 || (out.revents & (POLLERR | POLLNVAL))) return;
  if (ftrylockfile(stdout) != 0) return;
  std::fflush(stdout);
  funlockfile(stdout);
}

[[noreturn]] void end_locked(Presentation& p) {
  p.recorder.close();
  p.output.reset();
  flush_standard_output();
  exit_now();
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
  if (lock_while_recording_moves(p)) end_locked(p);
  // The main thread holds the lock while it waits on the recording (a FIFO
  // without a reader, a pipe that stopped draining): make it give up.
  p.recorder.abandon();
  if (p.mutex.try_lock_for(kAbandonGrace)) end_locked(p);
  // Still held: end without the output's orderly release rather than hang.
  flush_standard_output();
  exit_now();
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

}  // namespace platform::host
