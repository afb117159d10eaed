// A program in raw mode gets its terminal back however the platform ends it: by
// SIGINT, SIGTERM or SIGHUP, or after the frames asked for with VC_FRAMES.
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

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

// The child: raw mode on the pseudo-terminal, then the display brought up; it
// says "r" on `ready` and then waits to be ended (or draws its one frame).
[[noreturn]] void run_child(int slave, int ready, bool draw_a_frame) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  setenv("VC_DISPLAY", "headless", 1);
  setenv("VC_REFRESH_HZ", "0", 1);
  setenv("VC_FRAMES", "1", 1);
  unsetenv("VC_RECORD");
  if (dup2(slave, STDIN_FILENO) < 0) _exit(90);
  saveterm();
  rawterm();
  int width = 0, height = 0;
  init(&width, &height);
  if (write(ready, "r", 1) != 1) _exit(91);
  if (draw_a_frame) {
    Start(width, height);
    End();  // the first frame is the last
  }
  sleep(10);
  _exit(92);
}

TEST_P(RawTerminalEnd, PutsTheTerminalBack) {
  const EndCase c = GetParam();
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios before{};
  ASSERT_EQ(tcgetattr(slave, &before), 0);
  ASSERT_TRUE(before.c_lflag & ICANON);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) run_child(slave, ready[1], c.signal_number == 0);
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the child did not come up";
  if (c.signal_number != 0) {
    termios during{};
    ASSERT_EQ(tcgetattr(slave, &during), 0);
    EXPECT_FALSE(during.c_lflag & ICANON) << "raw mode while the program runs";
    kill(child, c.signal_number);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  termios after{};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
  EXPECT_EQ(after.c_cc[VTIME], before.c_cc[VTIME]);
  close(ready[0]);
  close(slave);
  close(master);
}

}  // namespace
