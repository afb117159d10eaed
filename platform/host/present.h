// Presentation of window surfaces: the output, the record file, pacing, the
// frame count, and the orderly end of the program. Thread-safe; one lock guards
// it all, and only short work is done under it: never the timer's pacing sleep;
// in step with the display, at most the wait for the frame's vertical blanks.
#pragma once

#include "common/surface.h"

namespace platform::host {

// A window surface of width x height was created. The first one (since the
// settings were read) opens the output and creates the record file. False when
// VC_DISPLAY=window or fullscreen and no window could be opened (reported on
// standard error).
bool window_surface_created(int width, int height);

// Presents one frame: waits for its refresh deadline (`swap_interval` refreshes
// after the previous one; 0 = at once), shows and records it. When the display
// refreshes at VC_REFRESH_HZ the frame is shown on its next vertical blank and
// stays for `swap_interval` of them; otherwise the timer paces. Ends the program
// with status 0 when the window has been closed, Escape or `q` pressed, or after
// the VC_FRAMES-th frame.
void present(const Surface& surface, int swap_interval);

// Ends the program with status 0: the record file closed on a whole frame, the
// output released, standard output flushed, the at_quick_exit handlers run (the
// drawing library puts the terminal back there). Safe from any thread, and
// bounded: a frame still being written to a FIFO or pipe is finished while its
// reader keeps taking it (at most 5 s), and abandoned after half a second in
// which the reader takes nothing.
[[noreturn]] void end_program();

long long presented_frames();

// Closes the output and the record file and restarts pacing and the frame count,
// so the next window surface opens them again under the current settings.
void restart_presentation();

}  // namespace platform::host
