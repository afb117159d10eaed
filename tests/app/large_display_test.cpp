// The show on a display larger than its 720x576 canvas: only the canvas, at the
// bottom left, is ever drawn, so balloons crossing its edges leave nothing behind
// outside it, while inside it they are drawn as on a display of the canvas's size.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "child_process.h"
#include "jpeg_files.h"
#include "temp_dir.h"

namespace {

using test_support::TempDir;

constexpr int kDisplayWidth = 800, kDisplayHeight = 600;
constexpr std::size_t kFrameBytes = std::size_t{kDisplayWidth} * kDisplayHeight * 4;

TEST(LargeDisplay, NothingIsDrawnOutsideTheCanvas) {
  TempDir dir;
  // A picture as large as the display: placed at the origin it reaches beyond the canvas too.
  jpeg_files::write(dir.file("slide.jpg"), jpeg_files::pattern(kDisplayWidth, kDisplayHeight, jpeg_files::Kind::Colour));
  const std::string record = dir.file("show.rgba");
  const int frames = 40;
  const test_support::ChildResult result = test_support::run_program(
      {PROGRAM_PATH, "slide", "0", "0", "Hi", "Banner"},
      {{"VC_DISPLAY", "headless"}, {"VC_REFRESH_HZ", "0"}, {"VC_DISPLAY_SIZE", "800x600"},
       {"VC_FRAMES", std::to_string(frames)}, {"VC_RECORD", record}},
      dir.path());
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string bytes = test_support::read_file(record);
  ASSERT_EQ(bytes.size(), frames * kFrameBytes);

  int drawn_near_right_edge = 0;  // pixels of the last frame that balloons changed by the canvas's right edge
  const std::string first(bytes.data(), kFrameBytes);
  for (int f = 0; f < frames; ++f) {
    const char* frame = bytes.data() + f * kFrameBytes;
    int outside = 0;
    for (int y = 0; y < kDisplayHeight; ++y)
      for (int x = 0; x < kDisplayWidth; ++x) {
        const char* p = frame + (std::size_t(y) * kDisplayWidth + x) * 4;
        const bool in_canvas = x < 720 && y < 576;
        if (!in_canvas && (p[0] | p[1] | p[2] | p[3]) != 0) ++outside;
        // Frame 1, the first of the loop, has balloons at (720, 0) and no banner yet.
        if (f == 1 && in_canvas && x >= 680 && y < 20 &&
            std::string(p, 4) != first.substr((std::size_t(y) * kDisplayWidth + x) * 4, 4))
          ++drawn_near_right_edge;
      }
    EXPECT_EQ(outside, 0) << "frame " << f << ": pixels drawn outside the canvas";
  }
  EXPECT_GT(drawn_near_right_edge, 0) << "the balloons launched at the right edge are drawn inside the canvas";
}

}  // namespace
