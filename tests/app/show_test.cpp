// The whole show end to end: recorded frames of the real program compared with
// independently decoded pictures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

#include "jpeg_files.h"
#include "child_process.h"
#include "temp_dir.h"

namespace {

using Picture = jpeg_files::Samples;
using test_support::ChildResult;
using test_support::TempDir;

constexpr int kWidth = 720, kHeight = 576;
// Four bytes a pixel, so one frame is 720 * 576 * 4 = 1,658,880 bytes.
constexpr std::size_t kFrameBytes = std::size_t{kWidth} * kHeight * 4;
using Rgba = std::array<std::uint8_t, 4>;

// One finished run with its whole recording held in memory. `at` does no bounds check, so a test
// must assert the frame count before it reads pixels.
struct Recording {
  ChildResult result;
  std::string bytes;
  // The division drops a partial last frame, so this counts complete frames only.
  std::size_t frames() const { return bytes.size() / kFrameBytes; }
  // Pixel (x, y) of frame f (0 = the first picture shown at start-up), y up.
  Rgba at(std::size_t f, int x, int y) const {
    // Rows are stored bottom first, so y needs no flip here: pixel (1, 2) of frame 0 starts at
    // byte (2 * 720 + 1) * 4 = 5764.
    const char* p = bytes.data() + f * kFrameBytes + (std::size_t(y) * kWidth + x) * 4;
    return {std::uint8_t(p[0]), std::uint8_t(p[1]), std::uint8_t(p[2]), std::uint8_t(p[3])};
  }
};

// Runs the program to its end before reading the recording. `frames` includes the start-up frame,
// so 1 + 160 asks for 160 frames of the loop.
Recording show(const TempDir& dir, int frames, std::vector<std::string> args) {
  args.insert(args.begin(), PROGRAM_PATH);
  std::string record = dir.file("show.rgba");
  Recording r;
  r.result = test_support::run_program(
      args,
      {{"VC_DISPLAY", "headless"}, {"VC_REFRESH_HZ", "0"}, {"VC_FRAMES", std::to_string(frames)}, {"VC_RECORD", record}},
      dir.path());
  r.bytes = test_support::read_file(record);
  return r;
}

// The colour the picture puts at canvas (x, y) when its bottom-left corner is at
// (ox, oy), or black where it does not reach.
Rgba slide_pixel(const Picture& pic, int ox, int oy, int x, int y) {
  // The offset is subtracted to get from canvas to picture coordinates. Both can be negative when
  // the picture starts right of or above the pixel.
  int px = x - ox, py_from_bottom = y - oy;
  // This must come before the sample is fetched. With ox = 720 every canvas x gives a negative px,
  // so the whole expected canvas is opaque black.
  if (px < 0 || py_from_bottom < 0 || px >= pic.width || py_from_bottom >= pic.height) return {0, 0, 0, 255};
  // Decoded rows run top first while the canvas runs bottom first. For a picture 100 high at oy =
  // 20, canvas row 20 maps to picture row 99.
  const std::uint8_t* s = pic.at(px, pic.height - 1 - py_from_bottom);
  return {s[0], s[1], s[2], 255};
}

// Counts the pixels of frame f that differ from the slide, over the given rows.
int differences(const Recording& rec, std::size_t f, const Picture& pic, int ox, int oy, int y0 = 0,
                int y1 = kHeight) {
  // The match is exact, alpha included, with no tolerance. y1 is exclusive, so 200, 210 compares
  // ten rows.
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (rec.at(f, x, y) != slide_pixel(pic, ox, oy, x, y)) ++count;
  return count;
}

// Writes a colour picture, told apart from others by its seed, and decodes it back.
Picture write_picture(const TempDir& dir, const std::string& name, int width, int height, int seed) {
  Picture source = jpeg_files::pattern(width, height, jpeg_files::Kind::Colour);
  // The cast keeps the low 8 bits of the XOR: seed 0 leaves the pattern as it is, and seed 20
  // gives 740, which acts as 228.
  for (std::uint8_t& sample : source.bytes) sample = static_cast<std::uint8_t>(sample ^ (seed * 37));
  jpeg_files::write(dir.file(name), source);
  // JPEG is lossy, so the expected pixels have to come from the written file and not from
  // `source`.
  return jpeg_files::decode(dir.file(name));
}

struct Placement {
  int ox, oy;
  int width, height;
};

// The placements cover an exact fit, partial overlap on either side, pictures wholly off the
// canvas, one larger than it and one leaving black all round.
class SlidePlacement : public ::testing::TestWithParam<Placement> {};

// Each case is a run of the program with its start-up pause, so they run as separate tests.
INSTANTIATE_TEST_SUITE_P(Show, SlidePlacement,
                         ::testing::Values(Placement{0, 0, 720, 576}, Placement{100, 50, 720, 576},
                                           Placement{-100, 0, 720, 576}, Placement{720, 0, 720, 576},
                                           Placement{0, 576, 720, 576}, Placement{0, 0, 800, 600},
                                           Placement{10, 20, 100, 100}),
                         [](const ::testing::TestParamInfo<Placement>& info) {
                           // Test names may hold only letters, digits and underscores, so a minus
                           // sign is spelled out: -100 becomes "minus100".
                           auto number = [](int v) { return (v < 0 ? "minus" : "") + std::to_string(std::abs(v)); };
                           const Placement& p = info.param;
                           return "at_" + number(p.ox) + "_" + number(p.oy) + "_picture_" + std::to_string(p.width) + "x" +
                                  std::to_string(p.height);
                         });

TEST_P(SlidePlacement, SlidesShowThePicturePixels) {
  {
    const Placement& c = GetParam();
    TempDir dir;
    Picture pic = write_picture(dir, "slide.jpg", c.width, c.height, 1);
    Recording rec = show(dir, 3, {"slide", std::to_string(c.ox), std::to_string(c.oy), "", ""});
    SCOPED_TRACE(std::to_string(c.ox) + "," + std::to_string(c.oy) + " " + std::to_string(c.width));
    EXPECT_EQ(rec.result.status, 0) << rec.result.err;
    EXPECT_EQ(rec.result.err, "");
    ASSERT_EQ(rec.frames(), 3u);
    for (std::size_t f = 0; f < 3; ++f) EXPECT_EQ(differences(rec, f, pic, c.ox, c.oy), 0) << "frame " << f;
  }
}

TEST(Show, PicturesChangeEveryNSecondsInSortedOrder) {
  TempDir dir;
  std::vector<Picture> pics;
  // Files are created in the reverse of their name order, a3 first, so showing them in creation
  // order would fail the test.
  for (int i = 0; i < 3; ++i) pics.push_back(write_picture(dir, std::string("a").append(std::to_string(3 - i)).append(".jpg"), 720, 576, 10 * i));
  // Sorted: a1 (seed 20), a2 (seed 10), a3 (seed 0).
  std::vector<const Picture*> order = {&pics[2], &pics[1], &pics[0]};
  Recording rec = show(dir, 1 + 160, {"a*1", "0", "0", "", ""});
  ASSERT_EQ(rec.frames(), 161u) << rec.result.err;
  EXPECT_EQ(differences(rec, 0, *order[0], 0, 0), 0);
  for (int loop_frame : {1, 50, 51, 100, 101, 150, 151, 160}) {
    // Each picture lasts 50 loop frames: frames 1 to 50 give index 0, 51 gives 1, 101 gives 2, and
    // 151 gives 3 % 3 = 0, back to the first.
    const Picture& expected = *order[((loop_frame - 1) / 50) % 3];
    EXPECT_EQ(differences(rec, loop_frame, expected, 0, 0, 200, 210), 0) << "loop frame " << loop_frame;
  }
}

TEST(Show, PlainNameMatchingSeveralFilesChangesEveryFrame) {
  TempDir dir;
  std::vector<Picture> pics;
  for (int i = 1; i <= 3; ++i) pics.push_back(write_picture(dir, std::string("p").append(std::to_string(i)).append(".jpg"), 720, 576, i));
  Recording rec = show(dir, 6, {"p?", "0", "0", "", ""});
  ASSERT_EQ(rec.frames(), 6u) << rec.result.err;
  EXPECT_NE(rec.result.out.find("Using image files in this order: \np1.jpg\np2.jpg\np3.jpg\n\n"), std::string::npos);
  // The first picture appears twice because the first loop frame repeats it; after that the index
  // advances every frame and wraps at frame 4.
  const int shown[] = {0, 0, 1, 2, 0, 1};  // start-up frame, then loop frames 1..5
  for (int f = 0; f < 6; ++f) EXPECT_EQ(differences(rec, f, pics[shown[f]], 0, 0, 300, 302), 0) << "frame " << f;
}

TEST(Show, BannerBandsAppearFromTheSecondLoopFrame) {
  TempDir dir;
  Picture pic = write_picture(dir, "slide.jpg", 720, 576, 3);
  Recording rec = show(dir, 1 + 40, {"slide", "0", "0", "", "AB"});
  ASSERT_EQ(rec.frames(), 41u) << rec.result.err;
  EXPECT_EQ(differences(rec, 1, pic, 0, 0), 0) << "no banner in the first loop frame";
  const Rgba black{0, 0, 0, 255}, purple{128, 0, 192, 255};
  // The strip is 54 rows high: rows 0 to 19 are black and 20 to 53 purple, across the full width,
  // with no text in it yet.
  for (int y = 0; y < 54; ++y)
    for (int x = 0; x < kWidth; ++x)
      ASSERT_EQ(rec.at(2, x, y), y < 20 ? black : purple) << x << "," << y;
  EXPECT_EQ(differences(rec, 2, pic, 0, 0, 54, kHeight), 0) << "nothing above the strip";
  // The text enters from the right edge, 2 pixels a frame, and is white.
  int white_columns = 0;
  for (int x = 0; x < kWidth; ++x)
    for (int y = 20; y < 54; ++y)
      if (rec.at(40, x, y) == Rgba{255, 255, 255, 255}) {
        // The break counts a column once, however many of its pixels are white.
        ++white_columns;
        // For frame 40 the bound is 720 - 78 = 642, so white may appear only in columns 642 to
        // 719.
        EXPECT_GE(x, 720 - 2 * 39) << "text starts at 720 - 2 * frames";
        break;
      }
  EXPECT_GT(white_columns, 0);
}

TEST(Show, BalloonsStartAtTheBottomRightCorner) {
  TempDir dir;
  Picture pic = write_picture(dir, "slide.jpg", 720, 576, 4);
  Recording rec = show(dir, 2, {"slide", "0", "0", "Hi", ""});
  ASSERT_EQ(rec.frames(), 2u) << rec.result.err;
  EXPECT_EQ(differences(rec, 0, pic, 0, 0), 0) << "the start-up frame has no balloons";
  // First launch: centres at (720, 0), diameters 80..119.
  int covered = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Distance is taken from the pixel's centre. The largest radius is 119 / 2 = 59.5, and 61
      // leaves a little room for the edge.
      bool near_corner = std::hypot(x + 0.5 - 720, y + 0.5) < 61;
      if (rec.at(1, x, y) != slide_pixel(pic, 0, 0, x, y)) {
        EXPECT_TRUE(near_corner) << x << "," << y;
        ++covered;
      }
    }
  // Only a quarter of a balloon centred on the corner falls inside the canvas. The smallest gives
  // about 1256 pixels, and nine tenths of that sets the bound at 1130.
  EXPECT_GT(covered, int(3.14159 * 40 * 40 / 4 * 0.9)) << "at least a quarter disc of radius 40";
}

TEST(Show, MissingPictureLeavesABlackSlide) {
  TempDir dir;
  std::string link = dir.file("zz.jpg");
  // A dangling link is listed under its name but cannot be opened, which gives a picture that is
  // found and then fails.
  ASSERT_EQ(symlink("nowhere.jpg", link.c_str()), 0);
  Recording rec = show(dir, 1, {"zz", "0", "0", "", ""});
  EXPECT_EQ(rec.result.status, 0);
  EXPECT_EQ(rec.result.out, "\n\nvorbek1v15: Vorbek\nFailed opening 'zz.jpg' for reading!\n");
  ASSERT_EQ(rec.frames(), 1u);
  EXPECT_EQ(rec.at(0, 360, 288), (Rgba{0, 0, 0, 255}));
}

// Unlike a picture that cannot be opened, one that opens but does not decode is fatal: the program
// ends before a complete frame is recorded.
TEST(Show, FileThatIsNotAPictureEndsTheProgram) {
  TempDir dir;
  dir.write("notes.jpg", "these are not the pixels you are looking for\n");
  Recording rec = show(dir, 1, {"notes", "0", "0", "", ""});
  EXPECT_NE(rec.result.status, 0);
  EXPECT_NE(rec.result.err.find("JPEG"), std::string::npos) << rec.result.err;
  EXPECT_EQ(rec.frames(), 0u);
}

}  // namespace
