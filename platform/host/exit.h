// How the program ends from outside: SIGINT, SIGTERM and SIGHUP end it in order;
// a closed pipe never does.
#pragma once

namespace platform::host {

// Once per process, from the first bring-up call (before the program starts any
// thread): blocks SIGINT, SIGTERM, SIGHUP and SIGPIPE in the calling thread, and
// so in every thread started after it, and starts the thread that waits for the
// first three and ends the program (end_program) at once, even while the main
// thread sleeps or waits on a recording. SIGPIPE stays blocked and is never
// taken: a write to a pipe without a reader fails with EPIPE instead of killing
// the program, and one sent from outside is ignored.
void start_exit_handling();

// The last step of every orderly end, from any thread: runs the handlers
// registered with at_quick_exit (the drawing library puts the terminal back
// there) and ends the process with status 0, without running static destructors
// that other threads may still be using.
[[noreturn]] void exit_now();

}  // namespace platform::host
