#include "host/exit.h"

#include <csignal>
#include <cstdio>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "host/present.h"

namespace platform::display {
namespace {

std::once_flag g_started;
// Written once, before the signal thread exists; read only after.
bool g_terminal_saved = false;
termios g_terminal{};

sigset_t exit_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

void wait_for_exit_signal(sigset_t set) {
  for (;;) {
    int signal_number = 0;
    if (sigwait(&set, &signal_number) == 0) end_program();
  }
}

void start_once() {
  const sigset_t set = exit_signals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &g_terminal) == 0) g_terminal_saved = true;
  try {
    std::thread(wait_for_exit_signal, set).detach();
  } catch (const std::system_error&) {
    // Without the thread nobody would take the signals: leave them to their default.
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    std::fprintf(stderr, "platform: cannot start the signal thread\n");
  }
}

}  // namespace

void start_exit_handling() { std::call_once(g_started, start_once); }

void restore_terminal() {
  if (g_terminal_saved) tcsetattr(STDIN_FILENO, TCSANOW, &g_terminal);
}

}  // namespace platform::display
