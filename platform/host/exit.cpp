// The signal thread: SIGINT, SIGTERM and SIGHUP end the program through
// end_program; SIGPIPE is held off for good.
#include "host/exit.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>

#include "host/present.h"

namespace platform::host {
namespace {

std::once_flag g_started;

sigset_t exit_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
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
  sigset_t blocked = set;
  sigaddset(&blocked, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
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

void exit_now() { std::quick_exit(0); }

}  // namespace platform::host
