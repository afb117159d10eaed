// Presents at most one frame per refresh, on absolute deadlines of the monotonic clock.
#pragma once

#include <cstdint>

namespace platform::host {

class Pacer {
 public:
  // The deadline of the frame asked for at `now_ns`: one `period_ns` after the
  // previous deadline (the first one, a period after now). The deadlines stay on
  // that grid whatever happens: a frame late by a period or more skips the
  // refreshes it missed, so a stall is not followed by a burst of catch-up frames
  // and the frames after it keep their times. Returns 0 when `period_ns` is 0
  // (unpaced) or the frame is late: present at once.
  std::int64_t next_deadline(std::int64_t period_ns, std::int64_t now_ns);
  void restart() { started_ = false; }

 private:
  bool started_ = false;
  std::int64_t deadline_ns_ = 0;
};

std::int64_t monotonic_now_ns();
// Sleeps until `deadline_ns` on CLOCK_MONOTONIC (absolute, so no drift); 0 returns at once.
void sleep_until(std::int64_t deadline_ns);
// The refresh period for `hz` refreshes a second times `interval`; 0 when unpaced.
std::int64_t refresh_period_ns(double hz, int interval);

}  // namespace platform::host
