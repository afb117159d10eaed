// Runs each C example headless and checks pixels of its capture: every shape
// it draws shows in its own colour where the example puts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "child_process.h"
#include "jpeg_files.h"
#include "temp_dir.h"

namespace {

// The examples lay out some shapes from the size init returns, while the coordinates below are
// fixed numbers, so they hold for a 720 x 576 canvas only. The gradient band, for instance, starts
// at height - 200 = 376.
constexpr int kWidth = 720;
constexpr int kHeight = 576;
const test_support::EnvChanges kHeadless = {{"VC_DISPLAY", "headless"}, {"VC_REFRESH_HZ", "0"}};

// One probe of the capture. Alpha has no field because the test wants 255 at each probe.
struct Pixel {
  const char *what;
  int x, y;             // rows counted from the bottom, as the capture stores them
  std::uint8_t r, g, b;
  int tolerance;        // per component: gradients, blending and JPEG decoding are not exact
};

struct Example {
  // Serves as the program's file name under EXAMPLES_DIR and as the test's name suffix, so it may
  // hold letters, digits and underscores only.
  const char *name;
  bool needs_picture;   // the example's first argument is a JPEG picture
  std::vector<Pixel> pixels;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Example's namespace;
// without it a failing parameter is printed as raw bytes.
void PrintTo(const Example &example, std::ostream *os) { *os << example.name; }

// The picture for picture_clip_transform: one flat colour, which JPEG keeps within a level or two.
constexpr std::uint8_t kPicture[3] = {200, 40, 40};

const std::vector<Example> &examples() {
  // Expected values follow from the drawing calls. Cloud: 0.9 x 255 + 0.1 x 135 = 243 for red.
  // Near the rim: row 85 is 115 of 120 from the centre, so green is about 255 x (1 - 0.6 x 0.96) =
  // 108. Turned square: its half side is 50 x 1.5 = 75 and its half diagonal about 106, so 100 to
  // the right is inside only when both turned and enlarged, while 70 right and 70 up is outside
  // only because it is turned.
  static const std::vector<Example> table = {
      {"shapes_and_colours", false,
       {{"sky", 20, 560, 135, 206, 235, 0},
        {"field", 20, 20, 60, 140, 60, 0},
        {"sun", 600, 470, 255, 220, 0, 0},
        {"cloud, 90% white over the sky", 150, 480, 243, 250, 253, 2},
        {"house front", 230, 200, 200, 60, 40, 0},
        {"roof", 300, 350, 120, 40, 30, 0},
        {"door", 300, 190, 90, 50, 20, 0},
        {"fence post", 450, 170, 255, 255, 255, 0},
        {"sky between the posts", 470, 170, 135, 206, 235, 0}}},
      {"gradients_and_text", false,
       {{"gradient band, left end", 2, 470, 255, 0, 0, 3},
        {"gradient band, middle", 360, 470, 128, 0, 128, 4},
        {"gradient band, right end", 717, 470, 0, 0, 255, 3},
        {"radial gradient, centre", 180, 200, 255, 255, 255, 3},
        {"radial gradient, near the rim", 180, 85, 8, 108, 8, 12},
        {"bar under the centred word", 540, 182, 255, 255, 0, 0},
        {"background", 360, 20, 0, 0, 0, 0}}},
      {"picture_clip_transform", true,
       {{"picture inside the clipping rectangle", 250, 200, kPicture[0], kPicture[1], kPicture[2], 3},
        {"background left of the clipping rectangle", 50, 200, 32, 32, 32, 0},
        {"background above the clipping rectangle", 250, 350, 32, 32, 32, 0},
        {"outline of the clipping rectangle", 250, 100, 255, 255, 255, 0},
        {"turned square, centre", 550, 300, 255, 128, 0, 0},
        {"turned square, 100 right of the centre (inside once turned and enlarged)", 650, 300, 255, 128, 0, 0},
        {"where an unturned square's corner would be", 620, 370, 32, 32, 32, 0}}},
  };
  return table;
}

class ExampleTest : public ::testing::TestWithParam<Example> {};

TEST_P(ExampleTest, CaptureShowsWhatItDrew) {
  const Example &example = GetParam();
  test_support::TempDir dir;
  std::vector<std::string> argv = {std::string(EXAMPLES_DIR "/") + example.name};
  if (example.needs_picture) {
    // As large as the canvas, so the picture drawn from (0, 0) covers the whole clipping
    // rectangle.
    jpeg_files::Samples picture{kWidth, kHeight, 3, {}};
    for (int i = 0; i < kWidth * kHeight; ++i) picture.bytes.insert(picture.bytes.end(), kPicture, kPicture + 3);
    jpeg_files::write(dir.file("picture.jpg"), picture);
    argv.push_back(dir.file("picture.jpg"));
  }
  // The capture path comes last, after any picture. Without it the example would show its frame
  // and wait for Enter.
  argv.push_back(dir.file("capture.rgba"));

  const test_support::ChildResult run = test_support::run_program(argv, kHeadless);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string capture = test_support::read_file(dir.file("capture.rgba"));
  // Keeps the indexing below in bounds, and fails when the frame has another size.
  ASSERT_EQ(capture.size(), std::size_t{kWidth} * kHeight * 4);

  for (const Pixel &p : example.pixels) {
    // Read as unsigned bytes, since a signed char would turn 255 into -1.
    const auto *at = reinterpret_cast<const std::uint8_t *>(capture.data()) + (p.y * kWidth + p.x) * 4;
    const bool near = std::abs(at[0] - p.r) <= p.tolerance && std::abs(at[1] - p.g) <= p.tolerance &&
                      std::abs(at[2] - p.b) <= p.tolerance && at[3] == 255;
    // Not fatal, so one run reports each probe that is off. The int casts print numbers instead of
    // characters.
    EXPECT_TRUE(near) << p.what << " at (" << p.x << ", " << p.y << "): got " << int{at[0]} << ", "
                      << int{at[1]} << ", " << int{at[2]} << ", " << int{at[3]} << "; expected "
                      << int{p.r} << ", " << int{p.g} << ", " << int{p.b} << ", 255";
  }
}

// The centred word: TextMid puts it over the bar that TextWidth measured, so its
// white pixels lie above the bar's extent and none beyond it.
TEST(ExampleText, CentredWordLiesOverTheBarOfItsWidth) {
  test_support::TempDir dir;
  const auto run = test_support::run_program({EXAMPLES_DIR "/gradients_and_text", dir.file("capture.rgba")}, kHeadless);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string capture = test_support::read_file(dir.file("capture.rgba"));
  ASSERT_EQ(capture.size(), std::size_t{kWidth} * kHeight * 4);
  auto at = [&](int x, int y) { return reinterpret_cast<const std::uint8_t *>(capture.data()) + (y * kWidth + x) * 4; };

  // Starts as an empty range, left beyond right, so a row without yellow fails the assertion after
  // the loop.
  int bar_left = kWidth, bar_right = -1;
  for (int x = 0; x < kWidth; ++x)
    if (at(x, 182)[0] == 255 && at(x, 182)[1] == 255 && at(x, 182)[2] == 0) {
      bar_left = std::min(bar_left, x);
      bar_right = std::max(bar_right, x);
    }
  ASSERT_LT(bar_left, bar_right) << "no yellow bar on row 182";
  EXPECT_NEAR((bar_left + bar_right) / 2.0, 540, 1.5) << "the bar is centred on x = 540";

  int over_bar = 0, beyond = 0;
  // These rows start above the bar, which ends at 186, and stop below the band at 376. Columns
  // start at 380 to leave out the disc, whose white centre lies in the same rows but which ends at
  // x = 300.
  for (int y = 190; y < 250; ++y)
    for (int x = 380; x < kWidth; ++x) {
      const std::uint8_t *p = at(x, y);
      // Skips faint edge pixels: a white glyph on black has to cover about half a pixel to count.
      if (p[0] < 128 || p[1] < 128 || p[2] < 128) continue;
      (x >= bar_left - 3 && x <= bar_right + 3 ? over_bar : beyond) += 1;
    }
  // Without this, a word that was never drawn would pass the check for stray pixels.
  EXPECT_GT(over_bar, 100) << "white pixels of the word";
  EXPECT_EQ(beyond, 0) << "white pixels beyond the word's width";
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleTest, ::testing::ValuesIn(examples()),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
