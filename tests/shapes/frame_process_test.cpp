// Frame ends and captures that need a process of their own: a screen larger
// than the canvas, a capture to standard output, and the fatal checks of End
// and SaveEnd. Each runs the shapes_scene helper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "child_process.h"
#include "temp_dir.h"

namespace {

constexpr std::size_t kFrameBytes = 720u * 576u * 4u;

test_support::EnvChanges display_env(test_support::EnvChanges extra = {}) {
  extra.insert({{"VC_DISPLAY", "headless"}, {"VC_REFRESH_HZ", "0"}});
  return extra;
}

test_support::ChildResult run_scene(const std::vector<std::string>& args, const test_support::EnvChanges& env) {
  std::vector<std::string> argv = {SCENE_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  return test_support::run_program(argv, env);
}

// The 4 bytes of pixel (x, y) of a capture `width` pixels wide.
std::string pixel(const std::string& capture, int width, int x, int y) {
  return capture.substr((static_cast<std::size_t>(y) * width + x) * 4, 4);
}

std::string rgba(int r, int g, int b, int a = 255) {
  return std::string{static_cast<char>(r), static_cast<char>(g), static_cast<char>(b), static_cast<char>(a)};
}

std::string repeat(const std::string& bytes, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += bytes;
  return out;
}

TEST(FrameProcessTest, OnALargerScreenStartClearsOnlyTheCanvasAndTheCaptureHasTheScreensSize) {
  const auto run = run_scene({"large-screen"}, display_env({{"VC_DISPLAY_SIZE", "1920x1080"}}));
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.out.size(), 1920u * 1080u * 4u);
  // Background covered all of the screen in frame 1; Start(720, 576) whitened the canvas only.
  long wrong = 0;
  std::string first;
  for (int y = 0; y < 1080; ++y)
    for (int x = 0; x < 1920; ++x) {
      const std::string expected = (x < 720 && y < 576) ? rgba(255, 255, 255) : rgba(0, 0, 255);
      if (pixel(run.out, 1920, x, y) == expected) continue;
      if (wrong++ == 0) first = std::string("(").append(std::to_string(x)).append(", ").append(std::to_string(y)).append(")");
    }
  EXPECT_EQ(wrong, 0) << "the first wrong pixel: " << first;
}

TEST(FrameProcessTest, SaveEndToStandardOutputWritesTheWholeScreenBottomRowFirst) {
  const auto run = run_scene({"bottom-row"}, display_env());
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.out.size(), kFrameBytes);  // 1 658 880 bytes and nothing else
  EXPECT_EQ(run.out.substr(0, 2880), repeat(rgba(1, 2, 3), 720));
  EXPECT_EQ(run.out.substr(2880, 2880), repeat(rgba(255, 255, 255), 720));
  EXPECT_EQ(run.out.substr(kFrameBytes - 2880), repeat(rgba(4, 5, 6), 720));
}

// True when `word` appears in `text` with no letter, digit or '_' right before
// or after it: "End" is not found inside "SaveEnd".
bool has_word(const std::string& text, const std::string& word) {
  auto is_word_char = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || !is_word_char(text[at - 1])) && (end == text.size() || !is_word_char(text[end]))) return true;
  }
  return false;
}

// One line on standard error naming the module, the function and the failed condition.
void expect_fatal_line(const std::string& err, const std::string& function, const std::string& condition) {
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_TRUE(has_word(err, "libshapes")) << err;
  EXPECT_TRUE(has_word(err, function)) << err;
  EXPECT_NE(err.find(condition), std::string::npos) << err;
}

TEST(FrameProcessTest, APendingOpenVGErrorStopsTheFrameEndBeforeItIsPresented) {
  struct Case {
    const char* source;  // what raises the error
    const char* end;     // End or SaveEnd
  };
  for (const Case c : {Case{"gradient", "End"}, Case{"gradient", "SaveEnd"}, Case{"start", "End"},
                       Case{"start", "SaveEnd"}}) {
    SCOPED_TRACE(std::string(c.source) + " then " + c.end);
    test_support::TempDir dir;
    const std::string record = dir.file("frames.raw");
    const auto run = run_scene({"error", c.source, c.end}, display_env({{"VC_RECORD", record}}));
    EXPECT_EQ(run.status, 1);
    expect_fatal_line(run.err, c.end, "vgGetError() == VG_NO_ERROR");
    EXPECT_EQ(run.out, "") << "no capture is written once the check has failed";
    // Only the good first frame reached the display.
    const std::string frames = test_support::read_file(record);
    ASSERT_EQ(frames.size(), kFrameBytes);
    EXPECT_EQ(pixel(frames, 720, 5, 5), rgba(255, 0, 0));
    EXPECT_EQ(pixel(frames, 720, 25, 25), rgba(255, 255, 255));
  }
}

TEST(FrameProcessTest, AFailedSwapStopsTheFrameEndAfterTheCapture) {
  for (const char* end : {"End", "SaveEnd"}) {
    SCOPED_TRACE(end);
    const auto run = run_scene({"frame", end}, display_env({{"VC_FAIL", "eglSwapBuffers"}}));
    EXPECT_EQ(run.status, 1);
    expect_fatal_line(run.err, end, "eglGetError() == 0x3000");
    if (std::string(end) == "SaveEnd") {
      // The capture is taken before the swap, so it is complete.
      ASSERT_EQ(run.out.size(), kFrameBytes);
      EXPECT_EQ(run.out.substr(0, 2880), repeat(rgba(1, 2, 3), 720));
    } else {
      EXPECT_EQ(run.out, "");
    }
  }
}

TEST(FrameProcessTest, FramesThatEndWellLetTheProgramGoOn) {
  for (const char* end : {"End", "SaveEnd"}) {
    SCOPED_TRACE(end);
    test_support::TempDir dir;
    const std::string record = dir.file("frames.raw");
    const auto run = run_scene({"frame", end}, display_env({{"VC_RECORD", record}}));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "returned\n");
    const std::string frames = test_support::read_file(record);
    ASSERT_EQ(frames.size(), kFrameBytes);
    EXPECT_EQ(frames.substr(0, 2880), repeat(rgba(1, 2, 3), 720));
  }
}

}  // namespace
