// Terminal raw mode on a pseudo-terminal that stands in for the keyboard: the
// slave side is made standard input for each test, the master side types keys
// and reads what the terminal echoes.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "shapes.h"
#include "child_process.h"

namespace {

// ICANON | ECHO | ECHOE | ECHOK | ECHONL | TOSTOP | ECHOPRT | ECHOKE with Linux's values.
constexpr tcflag_t kRawCleared = 0xd7a;
static_assert((ICANON | ECHO | ECHOE | ECHOK | ECHONL | TOSTOP | ECHOPRT | ECHOKE) == kRawCleared);

// Every field of two settings equal; otherwise the first field that differs.
::testing::AssertionResult same_settings(const termios& actual, const termios& expected) {
  auto differ = [](const char* field, unsigned long a, unsigned long e) {
    return ::testing::AssertionFailure() << field << " is 0x" << std::hex << a << ", expected 0x" << e;
  };
  if (actual.c_iflag != expected.c_iflag) return differ("c_iflag", actual.c_iflag, expected.c_iflag);
  if (actual.c_oflag != expected.c_oflag) return differ("c_oflag", actual.c_oflag, expected.c_oflag);
  if (actual.c_cflag != expected.c_cflag) return differ("c_cflag", actual.c_cflag, expected.c_cflag);
  if (actual.c_lflag != expected.c_lflag) return differ("c_lflag", actual.c_lflag, expected.c_lflag);
  if (actual.c_line != expected.c_line) return differ("c_line", actual.c_line, expected.c_line);
  for (int i = 0; i < NCCS; ++i)
    if (actual.c_cc[i] != expected.c_cc[i])
      return differ(("c_cc[" + std::to_string(i) + "]").c_str(), actual.c_cc[i], expected.c_cc[i]);
  if (cfgetispeed(&actual) != cfgetispeed(&expected)) return differ("input speed", cfgetispeed(&actual), cfgetispeed(&expected));
  if (cfgetospeed(&actual) != cfgetospeed(&expected)) return differ("output speed", cfgetospeed(&actual), cfgetospeed(&expected));
  return ::testing::AssertionSuccess();
}

// What rawterm makes of `recorded`.
termios raw_of(termios recorded) {
  recorded.c_lflag &= ~kRawCleared;
  recorded.c_cc[VMIN] = 0;
  recorded.c_cc[VTIME] = 0;
  return recorded;
}

// Settings that differ from a fresh pseudo-terminal's in every field rawterm
// must leave alone.
termios unusual(termios t) {
  t.c_iflag |= IXOFF | IGNBRK;
  t.c_iflag &= ~ICRNL;
  t.c_oflag &= ~ONLCR;
  t.c_lflag |= ECHOPRT | NOFLSH;
  t.c_cc[VINTR] = 0x07;
  t.c_cc[VEOF] = 0x05;
  t.c_cc[VMIN] = 5;
  t.c_cc[VTIME] = 3;
  cfsetispeed(&t, B1200);
  cfsetospeed(&t, B1200);
  return t;
}

bool readable(int fd, int timeout_ms) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, timeout_ms) == 1 && (p.revents & POLLIN);
}

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0) << std::strerror(errno);
    saved_stdin_ = dup(STDIN_FILENO);
    ASSERT_GE(saved_stdin_, 0);
    ASSERT_EQ(dup2(slave_, STDIN_FILENO), STDIN_FILENO);
  }

  void TearDown() override {
    dup2(saved_stdin_, STDIN_FILENO);
    close(saved_stdin_);
    close(slave_);
    close(master_);
  }

  termios settings() const {
    termios t{};
    EXPECT_EQ(tcgetattr(slave_, &t), 0);
    return t;
  }

  // Applies `t` to the terminal and returns what it took of them.
  termios set(const termios& t) const {
    EXPECT_EQ(tcsetattr(slave_, TCSANOW, &t), 0);
    return settings();
  }

  void type(const std::string& keys) const { ASSERT_EQ(write(master_, keys.data(), keys.size()), ssize_t(keys.size())); }

  // What the terminal sent back to the keyboard side within `timeout_ms`.
  std::string echoed(int timeout_ms) const {
    std::string out;
    char buffer[64];
    while (readable(master_, timeout_ms)) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
      timeout_ms = 20;
    }
    return out;
  }

  int master_ = -1, slave_ = -1, saved_stdin_ = -1;
};

TEST_F(TerminalTest, RawModeClearsExactlyTheEightLocalFlagsAndZeroesVminAndVtime) {
  struct Case {
    const char* name;
    tcflag_t local_flags;  // 0 keeps the terminal's own
  };
  const tcflag_t every_local_flag = ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHONL | NOFLSH | TOSTOP | ECHOCTL |
                                    ECHOPRT | ECHOKE | FLUSHO | PENDIN | IEXTEN;
  for (const Case c : {Case{"a fresh terminal", 0}, Case{"every local flag", every_local_flag},
                       Case{"only ISIG and IEXTEN", ISIG | IEXTEN}}) {
    SCOPED_TRACE(c.name);
    termios start = unusual(settings());
    if (c.local_flags != 0) start.c_lflag = c.local_flags;
    const termios before = set(start);
    saveterm();
    rawterm();
    const termios after = settings();
    EXPECT_TRUE(same_settings(after, raw_of(before)));
    EXPECT_EQ(after.c_lflag & ISIG, before.c_lflag & ISIG) << "ISIG is kept";
  }
}

TEST_F(TerminalTest, KeysAreReadWithoutEnterAndWithoutEcho) {
  // In the normal mode the terminal echoes, so the echo probe below can see one.
  type("a");
  EXPECT_EQ(echoed(2000), "a");

  saveterm();
  rawterm();
  char buffer[16];
  // The key typed before the switch is still there: nothing pending is discarded.
  ASSERT_TRUE(readable(STDIN_FILENO, 2000));
  EXPECT_EQ(read(STDIN_FILENO, buffer, sizeof buffer), 1);
  EXPECT_EQ(buffer[0], 'a');

  // Nothing pending: the read returns at once with no bytes (an alarm stops a read that waits).
  struct sigaction on_alarm {};
  on_alarm.sa_handler = [](int) {};
  sigaction(SIGALRM, &on_alarm, nullptr);
  alarm(2);
  const ssize_t none = read(STDIN_FILENO, buffer, sizeof buffer);
  alarm(0);
  EXPECT_EQ(none, 0) << (none < 0 ? std::strerror(errno) : "");

  type("k");
  ASSERT_TRUE(readable(STDIN_FILENO, 2000));
  EXPECT_EQ(read(STDIN_FILENO, buffer, sizeof buffer), 1);
  EXPECT_EQ(buffer[0], 'k');
  EXPECT_EQ(echoed(200), "") << "raw mode does not echo";
}

TEST_F(TerminalTest, RawtermTwiceIsRawtermOnceFromTheRecord) {
  const termios before = set(unusual(settings()));
  saveterm();
  rawterm();
  const termios once = settings();
  rawterm();
  EXPECT_TRUE(same_settings(settings(), once));

  // Whatever the terminal holds meanwhile, rawterm starts from what saveterm recorded.
  termios other = before;
  other.c_lflag |= ECHO | ICANON;
  cfsetospeed(&other, B38400);
  other.c_cc[VINTR] = 0x03;
  set(other);
  rawterm();
  EXPECT_TRUE(same_settings(settings(), once));
}

TEST_F(TerminalTest, RestoretermPutsBackExactlyTheRecordedSettings) {
  const termios before = set(unusual(settings()));
  saveterm();
  rawterm();
  restoreterm();
  EXPECT_TRUE(same_settings(settings(), before));

  // Also after a change made by someone else, and again and again.
  termios other = before;
  other.c_lflag &= ~(ISIG | ECHO);
  cfsetispeed(&other, B300);
  set(other);
  restoreterm();
  restoreterm();
  EXPECT_TRUE(same_settings(settings(), before));
}

TEST_F(TerminalTest, SavetermInRawModeRecordsRawMode) {
  set(unusual(settings()));
  saveterm();
  rawterm();
  const termios raw = settings();
  saveterm();
  restoreterm();
  EXPECT_TRUE(same_settings(settings(), raw));
  EXPECT_EQ(settings().c_lflag & ICANON, 0u) << "the terminal stays raw";
}

TEST_F(TerminalTest, StandardInputThatIsNoTerminalChangesNothing) {
  test_support::TempDir dir;
  dir.write("keys.txt", "abc\n");
  const termios recorded = set(unusual(settings()));
  saveterm();
  termios other = recorded;
  other.c_lflag ^= ECHO;
  cfsetospeed(&other, B4800);
  const termios meanwhile = set(other);

  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  struct Source {
    const char* name;
    int fd;
  };
  const int file = open(dir.file("keys.txt").c_str(), O_RDONLY);
  const int null = open("/dev/null", O_RDONLY);
  for (const Source s : {Source{"a file", file}, Source{"/dev/null", null}, Source{"a pipe", pipe_ends[0]}}) {
    SCOPED_TRACE(s.name);
    ASSERT_GE(s.fd, 0);
    ASSERT_EQ(dup2(s.fd, STDIN_FILENO), STDIN_FILENO);
    saveterm();
    rawterm();
    restoreterm();
    EXPECT_TRUE(same_settings(settings(), meanwhile));
  }
  EXPECT_EQ(lseek(file, 0, SEEK_CUR), 0) << "nothing was read from the file";
  for (int fd : {file, null, pipe_ends[0], pipe_ends[1]}) close(fd);
  EXPECT_EQ(test_support::read_file(dir.file("keys.txt")), "abc\n");

  // The failed saveterm calls kept the record of the terminal.
  ASSERT_EQ(dup2(slave_, STDIN_FILENO), STDIN_FILENO);
  restoreterm();
  EXPECT_TRUE(same_settings(settings(), recorded));
}

TEST_F(TerminalTest, BeforeAnySuccessfulSavetermRawtermAndRestoretermChangeNothing) {
  // A fresh process, in which no saveterm has succeeded yet.
  // Under an emulator the test program cannot re-execute itself (it is a foreign
  // binary); there ctest runs each test in a process of its own, so a forked
  // child is just as fresh.
  GTEST_FLAG_SET(death_test_style, !test_support::emulator().empty() ? "fast" : "threadsafe");
  EXPECT_EXIT(
      {
        const termios before = set(unusual(settings()));
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, STDIN_FILENO);
        saveterm();  // fails: not a terminal
        dup2(slave_, STDIN_FILENO);
        rawterm();
        const bool after_raw = same_settings(settings(), before);
        restoreterm();
        const bool after_restore = same_settings(settings(), before);
        std::fprintf(stderr, "after rawterm %s, after restoreterm %s\n", after_raw ? "same" : "changed",
                     after_restore ? "same" : "changed");
        std::_Exit(after_raw && after_restore ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "after rawterm same, after restoreterm same");
}

// In a child that is a session leader with the pseudo-terminal as its
// controlling terminal: the interrupt key still raises SIGINT in raw mode.
volatile std::sig_atomic_t g_interrupted = 0;

// The child's reason for failing, on its standard error, and its exit.
[[noreturn]] void fail_in_child(const char* why) {
  std::fprintf(stderr, "%s\n", why);
  std::_Exit(1);
}

TEST(TerminalSignalTest, TheInterruptKeyStillRaisesSigintInRawMode) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  EXPECT_EXIT(
      {
        if (setsid() < 0 || ioctl(slave, TIOCSCTTY, 0) < 0 || dup2(slave, STDIN_FILENO) < 0)
          fail_in_child("no controlling terminal");
        struct sigaction on_interrupt {};
        on_interrupt.sa_handler = [](int) { g_interrupted = 1; };
        sigaction(SIGINT, &on_interrupt, nullptr);
        saveterm();
        rawterm();
        termios t{};
        tcgetattr(STDIN_FILENO, &t);
        if ((t.c_lflag & ISIG) == 0 || (t.c_lflag & ICANON) != 0) fail_in_child("raw mode lost ISIG");
        const char interrupt = static_cast<char>(t.c_cc[VINTR]);
        if (write(master, &interrupt, 1) != 1) fail_in_child("cannot type the interrupt key");
        for (int i = 0; i < 2000 && !g_interrupted; ++i) usleep(1000);
        if (!g_interrupted) fail_in_child("no SIGINT arrived");
        std::fprintf(stderr, "interrupted\n");
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "interrupted");
  close(master);
  close(slave);
}

}  // namespace
