// Whole processes: how a program brought up on the platform ends, and what it shows.
#include <gtest/gtest.h>

#include <csignal>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "child_process.h"
#include "display_fixture.h"

namespace {

using test_support::ChildProcess;
using test_support::ChildResult;
using Env = test_support::EnvChanges;

// Generous: only a hung child waits this long.
constexpr int kTimeoutMs = 20'000;

using display_test::file_bytes;
using display_test::temp_path;

// Starts a separate probe program under a chosen environment and checks how it ends: exit status,
// signal, both output streams, the recorded frames and the terminal settings. The tests build that
// environment with headless(), whose fixed values shield them from the caller's own VC_* variables
// and whose `extra` entries replace or add to them. A ChildProcess then runs the probe and
// finish() collects the result. Where a signal is sent, the test first waits for "ready" on
// standard error.
Env headless(Env extra = {}) {
  Env env = {{"VC_DISPLAY", "headless"}, {"VC_REFRESH_HZ", "0"}, {"VC_DISPLAY_SIZE", "4x2"},
             {"VC_FRAMES", std::nullopt}, {"VC_RECORD", std::nullopt}, {"VC_FAIL", std::nullopt}};
  for (auto& [name, value] : extra) env[name] = value;
  return env;
}

TEST(Process, EndsAfterTheFramesAskedForWithEverythingWritten) {
  const std::string record = temp_path("frames.raw");
  ChildProcess child({DISPLAY_PROBE, "frames"}, headless({{"VC_FRAMES", "3"}, {"VC_RECORD", record}}));
  ASSERT_TRUE(child.started());
  const ChildResult result = child.finish(kTimeoutMs);

  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "frame 1\nframe 2\nframe 3\n") << "buffered output flushed at the end";
  EXPECT_EQ(result.err, "");
  const std::vector<std::uint8_t> bytes = file_bytes(record);
  // 3 frames of 8 pixels at 4 bytes each make 96 bytes. This has to be an ASSERT, since the loop
  // below indexes up to byte 95.
  ASSERT_EQ(bytes.size(), 3u * 4 * 2 * 4) << "three whole frames of 4x2 pixels";
  for (std::size_t frame = 0; frame < 3; ++frame) {
    const std::uint8_t n = static_cast<std::uint8_t>(frame + 1);
    for (std::size_t pixel = 0; pixel < 8; ++pixel) {
      // Frames follow each other without a header, so the last pixel starts at (2 * 8 + 7) * 4 =
      // 92.
      const std::uint8_t* p = &bytes[(frame * 8 + pixel) * 4];
      // The colour depends on the frame number, 2, 4, 6, 255 in the second frame, so a repeated,
      // lost or misordered frame fails here.
      EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{n, 2 * n, 3 * n, 255}))
          << "frame " << int(n) << " pixel " << pixel;
    }
  }
  std::remove(record.c_str());
}

class EndedBySignal : public testing::TestWithParam<int> {};

TEST_P(EndedBySignal, DuringTheSleepWithStatusZeroAndOutputFlushed) {
  ChildProcess child({DISPLAY_PROBE, "sleeper"}, headless());
  // Waiting for this line keeps the signal from arriving while the probe is still starting up.
  ASSERT_TRUE(child.wait_for_stderr("ready\n", kTimeoutMs));
  child.send(GetParam());
  const ChildResult result = child.finish(kTimeoutMs);
  // Signal 0 with exit code 0 means the child exited by itself; death by the default action of
  // SIGTERM or SIGINT would show as a signal.
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exit_code, 0);
  // Ended promptly: inside its 5 s sleep, never reaching the line after it.
  EXPECT_EQ(result.out, "written before the sleep\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal, testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "Sigterm" : "Sigint"; });

TEST(Process, ASignalPutsBackTheTerminalThatWasThereAtBringUp) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios before{};
  ASSERT_EQ(tcgetattr(slave, &before), 0);
  ASSERT_TRUE(before.c_lflag & ICANON) << "a fresh terminal is in canonical mode";

  test_support::ChildOptions on_terminal;
  // The test keeps its own descriptor of the slave side open, so it can read the terminal's
  // settings while the child runs and after it has gone.
  on_terminal.stdin_fd = slave;
  ChildProcess child({DISPLAY_PROBE, "raw"}, headless(), on_terminal);
  ASSERT_TRUE(child.wait_for_stderr("ready\n", kTimeoutMs));
  termios during{};
  ASSERT_EQ(tcgetattr(slave, &during), 0);
  // Without this check the comparisons at the end would also pass for a probe that never touched
  // the terminal.
  EXPECT_FALSE(during.c_lflag & ICANON) << "the probe switched it to raw mode";
  child.send(SIGTERM);
  const ChildResult result = child.finish(kTimeoutMs);
  EXPECT_EQ(result.exit_code, 0);

  termios after{};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  close(slave);
  close(master);
}

TEST(Process, AutoWithoutAWindowPresentsNowhereWithOneLine) {
  // With no driver named, SDL's invisible offscreen driver must not count as a window.
  for (const std::optional<std::string>& driver : {std::optional<std::string>("x11"), std::optional<std::string>()}) {
    SCOPED_TRACE(driver.value_or("SDL_VIDEODRIVER unset"));
    Env env = headless({{"VC_DISPLAY", "auto"}, {"VC_FRAMES", "1"}, {"DISPLAY", std::nullopt},
                        {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", driver}});
    ChildProcess child({DISPLAY_PROBE, "frames"}, env);
    const ChildResult result = child.finish(kTimeoutMs);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "frame 1\n");
    // Exactly one newline, together with the prefix check below, rules out further messages from
    // the libraries underneath.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    // rfind with position 0 can match only at the start of the string, which makes this a prefix
    // test.
    EXPECT_EQ(result.err.rfind("platform: no window could be opened", 0), 0u) << result.err;
  }
}

TEST(Process, AWindowDemandedButUnavailableStopsTheBringUp) {
  Env env = headless({{"VC_DISPLAY", "window"}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt},
                      {"SDL_VIDEODRIVER", "x11"}});
  ChildProcess child({DISPLAY_PROBE, "frames"}, env);
  const ChildResult result = child.finish(kTimeoutMs);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("platform: cannot open a window"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("oglinit: oglinit: check failed: state->surface != ((EGLSurface)0)\n"),
            std::string::npos)
      << result.err;
}

TEST(Window, ShowsTheSurfaceUprightAndClosingItEndsTheProgram) {
  if (!test_support::on_path("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  Env env = headless({{"VC_DISPLAY", "window"}, {"VC_DISPLAY_SIZE", "64x48"}, {"SDL_VIDEODRIVER", "x11"}});
  // Start the search for a free server number at one of our own, so that tests
  // running side by side do not race for the same one.
  const std::string server = std::to_string(100 + getpid() % 5000);
  std::vector<std::string> argv = {"xvfb-run", "-a", "-n", server, "-s", "-screen 0 320x240x24"};
  // The probe's command line may be several words, so each is appended as an argument of its own
  // after the options of xvfb-run.
  for (const std::string& word : test_support::emulated({DISPLAY_PROBE, "window"})) argv.push_back(word);
  test_support::ChildOptions host_tool;
  host_tool.emulate = false;  // xvfb-run is the host's; the probe it starts is emulated above
  ChildProcess child(argv, env, host_tool);
  const ChildResult result = child.finish(kTimeoutMs);
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  // Blue above red is the upright picture; a vertically flipped one would swap the two colours.
  EXPECT_EQ(result.out, "window 64x48 top 0000ff bottom ff0000\nclosing\n");
}

}  // namespace
