// Frame pacing on absolute deadlines of the monotonic clock: each frame is
// due one period after the previous deadline, a late frame goes at once, and
// a stall skips the missed refreshes so later frames keep the grid.
#include "host/pacing.h"

#include <cerrno>
#include <cmath>
#include <ctime>

namespace platform::host {

std::int64_t Pacer::next_deadline(std::int64_t period_ns, std::int64_t now) {
  if (period_ns <= 0) {
    started_ = false;
    return 0;
  }
  if (!started_) {
    deadline_ns_ = now;
    started_ = true;
  }
  deadline_ns_ += period_ns;
  if (now - deadline_ns_ >= period_ns) {
    // Refreshes were missed: skip them on the same grid, to the last refresh
    // before now, so no burst of catch-up frames follows and no later frame moves.
    deadline_ns_ += (now - deadline_ns_) / period_ns * period_ns;
    return 0;
  }
  return deadline_ns_ > now ? deadline_ns_ : 0;
}

std::int64_t monotonic_now_ns() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void sleep_until(std::int64_t deadline_ns) {
  if (deadline_ns <= 0) return;
  const timespec deadline{static_cast<time_t>(deadline_ns / 1'000'000'000),
                          static_cast<long>(deadline_ns % 1'000'000'000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

std::int64_t refresh_period_ns(double hz, int interval) {
  if (hz <= 0 || interval <= 0) return 0;
  return std::llround(1e9 * interval / hz);
}

}  // namespace platform::host
