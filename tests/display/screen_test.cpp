// The window output on a real X screen (Xvfb): full screen and resized windows
// scaled with the aspect ratio kept, and Escape or q ending the show like SIGTERM.
#include <gtest/gtest.h>

#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "child_process.h"
#include "display_fixture.h"

namespace {

using test_support::ChildOptions;
using test_support::ChildProcess;
using test_support::ChildResult;
using Env = std::map<std::string, std::optional<std::string>>;

constexpr int kTimeoutMs = 30'000;

struct ScreenCase {
  const char* name;
  const char* display;   // VC_DISPLAY
  const char* screen;    // the X screen, WxH
  const char* surface;   // VC_DISPLAY_SIZE
  const char* window;    // the window's size: the screen's, or the one it is resized to
  const char* key;
  const char* expected;  // the probe's description of what the window shows
};

std::ostream& operator<<(std::ostream& out, const ScreenCase& c) { return out << c.name; }

// The last "presented N" line's N: the frames presented before the key ended the show.
long long last_presented(const std::string& out) {
  const std::size_t at = out.rfind("presented ");
  return at == std::string::npos ? -1 : std::stoll(out.substr(at + 10));
}

class Screen : public testing::TestWithParam<ScreenCase> {};

TEST_P(Screen, ScalesToFitAndTheKeyEndsTheShowLikeSigterm) {
  const ScreenCase& c = GetParam();
  if (!test_support::on_path("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed: no X server to test on";
  const std::string record = display_test::temp_path(std::string("screen_") + c.name + ".raw");
  Env env = {{"VC_DISPLAY", c.display}, {"VC_DISPLAY_SIZE", c.surface}, {"VC_REFRESH_HZ", "0"},
             {"VC_RECORD", record},     {"VC_FRAMES", std::nullopt},  {"VC_FAIL", std::nullopt},
             {"SDL_VIDEODRIVER", "x11"}};
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios before{};
  ASSERT_EQ(tcgetattr(slave, &before), 0);

  // A server number of our own, so that tests running side by side do not race for one.
  const std::string server = std::to_string(100 + getpid() % 5000);
  ChildOptions options;
  options.stdin_fd = slave;
  options.emulate = false;  // xvfb-run is a host tool; the probe it starts goes through the emulator
  std::vector<std::string> argv = {"xvfb-run", "-a", "-n", server, "-s", std::string("-screen 0 ") + c.screen + "x24"};
  for (const std::string& word : test_support::emulated({SCREEN_PROBE, c.key, c.window})) argv.push_back(word);
  ChildProcess child(argv, env, options);
  ASSERT_TRUE(child.started());
  const ChildResult result = child.finish(kTimeoutMs);
  termios after{};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  close(slave);
  close(master);
  // xvfb-run's own errors: no server (or no xauth to reach it).
  if (result.err.find("xvfb-run: error:") != std::string::npos)
    GTEST_SKIP() << "no X server could be started: " << result.err;

  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_EQ(result.out.substr(0, result.out.find('\n')), c.expected);
  // Ended as SIGTERM ends it: standard output flushed (every "presented" line is
  // there), the recording closed with every presented frame whole, the terminal
  // as it was before the probe switched it to raw mode.
  const long long frames = last_presented(result.out);
  ASSERT_GT(frames, 0) << result.out;
  int surface_width = 0, surface_height = 0;
  ASSERT_EQ(std::sscanf(c.surface, "%dx%d", &surface_width, &surface_height), 2);
  EXPECT_EQ(display_test::file_bytes(record).size(),
            static_cast<std::size_t>(frames) * surface_width * surface_height * 4);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  std::remove(record.c_str());
}

// A window is placed centred on the screen: (640 - 64) / 2, (480 - 48) / 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, Screen,
    testing::Values(
        ScreenCase{"FullscreenFullHd", "fullscreen", "1920x1080", "720x576", "1920x1080", "Escape",
                   "window 1920x1080 at 0,0 picture 1350x1080 at 285,0 holes 0 top 0000ff bottom ff0000 "
                   "cursor hidden"},
        ScreenCase{"FullscreenPal", "fullscreen", "720x576", "720x576", "720x576", "q",
                   "window 720x576 at 0,0 picture 720x576 at 0,0 holes 0 top 0000ff bottom ff0000 cursor hidden"},
        ScreenCase{"FullscreenPortrait", "fullscreen", "1024x1280", "720x576", "1024x1280", "Escape",
                   "window 1024x1280 at 0,0 picture 1024x819 at 0,230 holes 0 top 0000ff bottom ff0000 "
                   "cursor hidden"},
        ScreenCase{"WindowResizedTall", "window", "640x480", "64x48", "100x200", "q",
                   "window 100x200 at 288,216 picture 100x75 at 0,62 holes 0 top 0000ff bottom ff0000 "
                   "cursor shown"},
        ScreenCase{"WindowResizedWide", "window", "640x480", "64x48", "300x100", "Escape",
                   "window 300x100 at 288,216 picture 133x100 at 83,0 holes 0 top 0000ff bottom ff0000 "
                   "cursor shown"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Screen, AFullScreenDemandedButUnavailableStopsTheBringUp) {
  Env env = {{"VC_DISPLAY", "fullscreen"}, {"VC_DISPLAY_SIZE", "4x2"}, {"VC_REFRESH_HZ", "0"},
             {"VC_FRAMES", std::nullopt},  {"VC_RECORD", std::nullopt}, {"VC_FAIL", std::nullopt},
             {"DISPLAY", std::nullopt},    {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", "x11"}};
  ChildProcess child({DISPLAY_PROBE, "frames"}, env);
  const ChildResult result = child.finish(kTimeoutMs);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("platform: cannot open a full-screen window"), std::string::npos) << result.err;
}

}  // namespace
