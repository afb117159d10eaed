// How the program ends from outside: SIGINT, SIGTERM, and the terminal left as found.
#pragma once

namespace platform::display {

// Once per process, from the first bring-up call (before the program starts any
// thread): blocks SIGINT and SIGTERM in the calling thread, and so in every thread
// started after it; saves the attributes of standard input when it is a terminal;
// and starts the thread that waits for those signals and ends the program
// (end_program) at once, even while the main thread sleeps.
void start_exit_handling();

// Puts back the terminal attributes saved by start_exit_handling, if any.
void restore_terminal();

}  // namespace platform::display
