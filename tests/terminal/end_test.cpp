// A program in raw mode gets its terminal back however the platform ends it: by
// SIGINT, SIGTERM or SIGHUP, or after the frames asked for with VC_FRAMES.
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "shapes.h"

namespace {

struct EndCase {
  const char* name;
  int signal_number;  // 0: the end comes from VC_FRAMES
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class RawTerminalEnd : public ::testing::TestWithParam<EndCase> {};

INSTANTIATE_TEST_SUITE_P(Ends, RawTerminalEnd,
                         ::testing::Values(EndCase{"Sigint", SIGINT}, EndCase{"Sigterm", SIGTERM},
                                           EndCase{"Sighup", SIGHUP}, EndCase{"FramesDone", 0}),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// The child's reason for failing, on its standard error, and its exit.
[[noreturn]] void fail_in_child(const char* why) {
  std::fprintf(stderr, "%s\n", why);
  std::_Exit(1);
}

// The child: raw mode on the pseudo-terminal, then the display brought up; in
// raw mode it sends itself the end signal from outside the signal thread (a
// process-directed kill, as another process would), or draws its one frame.
[[noreturn]] void run_child(int slave, int signal_number) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  setenv("VC_DISPLAY", "headless", 1);
  setenv("VC_REFRESH_HZ", "0", 1);
  setenv("VC_FRAMES", "1", 1);
  unsetenv("VC_RECORD");
  if (dup2(slave, STDIN_FILENO) < 0) fail_in_child("no terminal on standard input");
  saveterm();
  rawterm();
  int width = 0, height = 0;
  init(&width, &height);
  if (signal_number != 0) {
    termios during{};
    if (tcgetattr(slave, &during) != 0) fail_in_child("cannot read the terminal's settings");
    if (during.c_lflag & ICANON) fail_in_child("not in raw mode while the program runs");
    kill(getpid(), signal_number);
  } else {
    Start(width, height);
    End();  // the first frame is the last
  }
  sleep(10);
  fail_in_child("still running 10 s after its end");
}

TEST_P(RawTerminalEnd, PutsTheTerminalBack) {
  const EndCase c = GetParam();
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios before{};
  ASSERT_EQ(tcgetattr(slave, &before), 0);
  ASSERT_TRUE(before.c_lflag & ICANON);
  // A forked child, so that it shares this pseudo-terminal with the test.
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(run_child(slave, c.signal_number), ::testing::ExitedWithCode(0), "");
  termios after{};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
  EXPECT_EQ(after.c_cc[VTIME], before.c_cc[VTIME]);
  close(slave);
  close(master);
}

}  // namespace
