// The frame cycle on the test program's own display: what Start clears and
// resets, the capture that dumpscreen and SaveEnd write, and the calls each makes.
#include <EGL/egl.h>
#include <VG/openvg.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "screen.h"
#include "shapes.h"
#include "vc_test/display.h"

namespace shapes_test {
namespace {

constexpr std::size_t kCaptureBytes = 720u * 576u * 4u;  // 1 658 880

using FrameTest = DrawingTest;

// What dumpscreen writes, read back from a temporary file.
std::string dump(int width, int height) {
  // ASSERT_NE can only be used in a function that returns void, so a missing file is recorded as a
  // failure here and an empty string goes back to the caller.
  FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  if (file == nullptr) return "";
  dumpscreen(width, height, file);
  std::fflush(file);
  // A stream that was just written must be flushed or repositioned before it is read, and reading
  // has to begin at the first byte.
  std::rewind(file);
  std::string bytes;
  char buffer[65536];
  // fread returns 0 at the end of the file, which ends the loop. A full capture takes 25 whole
  // buffers and a last one of 20480 bytes.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
  std::fclose(file);
  return bytes;
}

// Built from the iterator range, so zero bytes are kept and the result compares directly with a
// capture.
std::string bytes_of(const Screen& screen) { return std::string(screen.bytes.begin(), screen.bytes.end()); }

TEST_F(FrameTest, StartClearsOnlyItsRegion) {
  // The region 719 wide leaves a single blue column, which shows a clear that runs one pixel too
  // far.
  const std::array<Box, 4> regions = {{{0, 0, 100, 50}, {0, 0, 1, 1}, {0, 0, 719, 576}, {0, 0, 720, 576}}};
  for (const Box& region : regions) {
    SCOPED_TRACE("Start(" + std::to_string(region.x1) + ", " + std::to_string(region.y1) + ")");
    // Painting everything blue again removes the white of the previous region, so any white found
    // afterwards comes from this Start.
    Background(0, 0, 255);
    Start(region.x1, region.y1);
    EXPECT_TRUE(only_box_is(read_screen(), region, kWhite, kBlue));
  }
}

TEST_F(FrameTest, StartPutsBackBlackFillNoStrokeAndTheIdentity) {
  // Everything Start resets, set to something else first.
  Fill(255, 0, 0, 1);
  Stroke(0, 255, 0, 1);
  StrokeWidth(9);
  vgSeti(VG_STROKE_CAP_STYLE, VG_CAP_ROUND);
  vgSeti(VG_STROKE_JOIN_STYLE, VG_JOIN_ROUND);
  Translate(300, 200);
  Scale(3, 3);
  Start(kWidth, kHeight);

  // Opaque black fill, no outline (width 0), drawn where the coordinates say.
  Rect(10, 10, 20, 20);
  // With the old transforms still in force the square would land at x 330..390 and y 230..290,
  // since 10 * 3 + 300 = 330 and 10 * 3 + 200 = 230.
  EXPECT_TRUE(only_box_is(read_screen(), {10, 10, 30, 30}, kBlack));

  // At width 0 neither cap nor join shows in the pixels, so these settings are read back from the
  // context.
  EXPECT_EQ(vgGetf(VG_STROKE_LINE_WIDTH), 0.0f);
  EXPECT_EQ(vgGeti(VG_STROKE_CAP_STYLE), VG_CAP_BUTT);
  EXPECT_EQ(vgGeti(VG_STROKE_JOIN_STYLE), VG_JOIN_MITER);
  std::array<VGfloat, 9> m{};
  vgGetMatrix(m.data());
  // Exact comparison is enough here: loading the identity stores plain zeros and ones, with no
  // rounding.
  EXPECT_EQ(m, (std::array<VGfloat, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

TEST_F(FrameTest, StrokeAfterStartIsBlackOfWidthZeroSoAStrokedOnlyLineDrawsNothing) {
  Stroke(255, 0, 0, 1);
  StrokeWidth(10);
  Start(kWidth, kHeight);
  Line(10, 100, 700, 100);
  Line(100, 10, 100, 500);
  EXPECT_TRUE(pixels_are(read_screen(), [](int, int) { return kWhite; }));

  // The stroke paint itself is opaque black: it shows once there is a width.
  StrokeWidth(4);
  Line(10, 100, 700, 100);
  // A width of 4 centred on y = 100 covers 98..102, and butt caps end the line at exactly 10 and
  // 700.
  EXPECT_TRUE(only_box_is(read_screen(), {10, 98, 700, 102}, kBlack));
}

TEST_F(FrameTest, ClearedRegionCapturesAsOpaqueWhite) {
  // A colour other than white goes down first, so the white in the capture can only come from
  // Start.
  Background(10, 20, 30);
  Start(kWidth, kHeight);
  const std::string capture = dump(kWidth, kHeight);
  ASSERT_EQ(capture.size(), kCaptureBytes);
  // Opaque white is 255 in all four channels, so every byte of the capture is the same.
  EXPECT_EQ(capture, std::string(kCaptureBytes, '\xff'));
}

// Pixels that tell the byte layout apart: a corner, a row, a column and their mirror images.
void draw_markers() {
  // Each marker covers exactly one whole pixel, so its colour is stored unblended, and its three
  // channels differ so that a swapped channel order shows.
  Fill(10, 20, 30, 1);
  Rect(3, 0, 1, 1);
  Fill(40, 50, 60, 1);
  Rect(0, 2, 1, 1);
  Fill(70, 80, 90, 1);
  Rect(719, 575, 1, 1);
  Fill(100, 110, 120, 1);
  Rect(5, 7, 1, 1);
}

TEST_F(FrameTest, CaptureHoldsRowsBottomFirstAsRedGreenBlueAlpha) {
  draw_markers();
  struct Marker {
    int x, y;
    std::array<unsigned char, 4> bytes;
  };
  // The last entry is not drawn by draw_markers: (7, 5) mirrors (5, 7) and must stay white, which
  // catches x and y being exchanged.
  const std::array<Marker, 5> markers = {{{3, 0, {10, 20, 30, 255}},
                                          {0, 2, {40, 50, 60, 255}},
                                          {719, 575, {70, 80, 90, 255}},
                                          {5, 7, {100, 110, 120, 255}},
                                          {7, 5, {255, 255, 255, 255}}}};
  const std::string capture = dump(kWidth, kHeight);
  ASSERT_EQ(capture.size(), kCaptureBytes);
  for (const Marker& m : markers) {
    // Rows follow one another without padding, four bytes to a pixel: (5, 7) starts at (7 * 720 +
    // 5) * 4 = 20180.
    const std::size_t at = (static_cast<std::size_t>(m.y) * kWidth + m.x) * 4;
    SCOPED_TRACE("pixel (" + std::to_string(m.x) + ", " + std::to_string(m.y) + ")");
    // Where char is signed, the alpha byte 255 would read as -1, hence the cast before comparing.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(static_cast<unsigned char>(capture[at + i]), m.bytes[i]) << "byte " << i;
  }
  EXPECT_EQ(capture, bytes_of(read_screen()));
}

TEST_F(FrameTest, CaptureOfARegionHasRowsOfItsOwnWidth) {
  draw_markers();
  const Screen screen = read_screen();
  struct Region {
    int width, height;
  };
  for (const Region r : {Region{100, 50}, Region{1, 1}, Region{4, 3}, Region{720, 1}}) {
    SCOPED_TRACE(std::to_string(r.width) + "x" + std::to_string(r.height));
    std::string expected;
    // Takes the start of each full-width row: for 100x50, 400 bytes out of every 2880, over 50
    // rows. A capture that kept the screen's row length would differ from the second row on.
    for (int y = 0; y < r.height; ++y)
      expected.append(reinterpret_cast<const char*>(screen.bytes.data()) + static_cast<std::size_t>(y) * kWidth * 4,
                      static_cast<std::size_t>(r.width) * 4);
    EXPECT_EQ(dump(r.width, r.height), expected);
  }
}

TEST_F(FrameTest, SaveEndWritesTheComposedFrameToTheFileAndPresentsIt) {
  test_support::TempDir dir;
  const std::string path = dir.file("frame.raw");
  dir.write("frame.raw", std::string(kCaptureBytes + 4096, 'x'));  // emptied, not overwritten in place
  draw_markers();
  // Read before SaveEnd, so the expected pixels do not depend on what the swap does to the
  // surface.
  const Screen composed = read_screen();
  const long long presented = vc_test::presented_frames();

  SaveEnd(path.c_str());

  // Compared with the count taken just before, so frames presented earlier do not matter.
  EXPECT_EQ(vc_test::presented_frames(), presented + 1);
  const std::string written = test_support::read_file(path);
  // Had the old contents not been emptied, the 4096 surplus bytes would still follow the capture.
  EXPECT_EQ(written.size(), kCaptureBytes);
  EXPECT_EQ(written, bytes_of(composed));
}

TEST_F(FrameTest, SaveEndToAMissingDirectoryWritesNothingReportsNothingAndPresents) {
  test_support::TempDir dir;
  const std::string path = dir.file("missing/frame.raw");
  const long long presented = vc_test::presented_frames();

  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  SaveEnd(path.c_str());
  // Both streams are released before the first expectation, so that a failure message is not
  // swallowed by the capture.
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "");
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
  // A file that cannot be opened costs only the capture; the frame is still shown.
  EXPECT_EQ(vc_test::presented_frames(), presented + 1);
}

TEST_F(FrameTest, EndPresentsWithoutTouchingThePixels) {
  draw_markers();
  const Screen composed = read_screen();
  const long long presented = vc_test::presented_frames();
  End();
  EXPECT_EQ(vc_test::presented_frames(), presented + 1);
  EXPECT_TRUE(same_screen(read_screen(), composed)) << "the surface keeps its contents across a swap";
}

// ---- the calls each step makes -----------------------------------------------

std::vector<std::string> solid_paint_calls(const std::string& handle, const std::string& color, int mode) {
  // The calls that set one solid paint, with $P standing for its handle. Destroying the paint
  // straight after vgSetPaint is allowed, because OpenVG keeps a paint alive while it is set in a
  // context.
  return with_handle({"vgCreatePaint() = $P", "vgSetParameteri($P, 6656, 6912)",
                      "vgSetParameterfv($P, 6657, 4, " + color + ")", "vgSetPaint($P, " + std::to_string(mode) + ")",
                      "vgDestroyPaint($P)"},
                     handle);
}

TEST_F(FrameTest, StartMakesExactlyTheCallsOfABeginFrame) {
  const std::vector<std::string> log = record([] { Start(640, 480); });
  // An assertion rather than an expectation, because log[2] and log[7] are read below. The 16
  // calls are 2 for the clear, 5 for each of two paints and 4 for the stroke settings and matrix.
  ASSERT_EQ(log.size(), 16u) << ::testing::PrintToString(log);
  std::vector<std::string> expected = {"vgSetfv(4385, 4, {255, 255, 255, 1})", "vgClear(0, 0, 640, 480)"};
  // The implementation chooses the handles, so they are taken from the log: the first paint is
  // created after the two clearing calls, the second five calls later.
  for (const auto& paint : solid_paint_calls(result_of(log[2]), "{0, 0, 0, 1}", 2)) expected.push_back(paint);
  for (const auto& paint : solid_paint_calls(result_of(log[7]), "{0, 0, 0, 1}", 1)) expected.push_back(paint);
  for (const char* line : {"vgSetf(4368, 0)", "vgSeti(4369, 5888)", "vgSeti(4370, 6144)", "vgLoadIdentity()"})
    expected.push_back(line);
  EXPECT_EQ(log, expected);
  // Handle 0 is VG_INVALID_HANDLE. A failed creation would satisfy the comparison above, since the
  // expected lines are built from the logged handle.
  EXPECT_NE(result_of(log[2]), "0");
}

std::string swap_call() {
  // Uses the display and surface current on this thread, written as decimal numbers to match the
  // log's form.
  return "eglSwapBuffers(" + std::to_string(reinterpret_cast<std::uintptr_t>(eglGetCurrentDisplay())) + ", " +
         std::to_string(reinterpret_cast<std::uintptr_t>(eglGetCurrentSurface(EGL_DRAW))) + ")";
}

TEST_F(FrameTest, EndTestsTheOpenVGErrorThenSwapsThenTestsEGL) {
  // Built outside the recorded lambda, so that its own EGL queries are not part of the recording.
  const std::string swap = swap_call();
  const std::vector<std::string> log = record([] { End(); });
  EXPECT_EQ(names_of(log), (std::vector<std::string>{"vgGetError", "eglSwapBuffers", "eglGetError"}));
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1], swap);
}

TEST_F(FrameTest, SaveEndReadsTheWholeScreenBeforeTheSwap) {
  test_support::TempDir dir;
  const std::string swap = swap_call();
  const std::string path = dir.file("frame.raw"), missing = dir.file("missing/frame.raw");
  struct Case {
    const char* what;
    std::string filename;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"a file", path, {"vgGetError", "vgReadPixels", "eglSwapBuffers", "eglGetError"}},
      {"a file that cannot be opened", missing, {"vgGetError", "eglSwapBuffers", "eglGetError"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> log = record([&] { SaveEnd(c.filename.c_str()); });
    // The order matters: the OpenVG error is tested before anything is read or shown, and the read
    // comes before the swap. Without an open file the read is left out altogether.
    EXPECT_EQ(names_of(log), c.names);
    EXPECT_EQ(only(log, {"eglSwapBuffers"}), std::vector<std::string>{swap});
    const std::vector<std::string> reads = only(log, {"vgReadPixels"});
    // Four names mark the case whose file opens. Its read covers the whole screen, with a stride
    // of 720 * 4 = 2880 bytes.
    if (c.names.size() == 4) {
      EXPECT_EQ(reads, std::vector<std::string>{"vgReadPixels(ptr, 2880, 193, 0, 0, 720, 576)"});
    }
  }
}

TEST_F(FrameTest, DumpscreenReadsItsRegionInOneCall) {
  FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  const std::vector<std::string> log = record([&] { dumpscreen(100, 50, file); });
  std::fclose(file);
  // The stride is that of the region, 100 * 4 = 400 bytes, not of the screen. The single entry
  // also shows that dumpscreen does not read row by row or query the error itself.
  EXPECT_EQ(log, std::vector<std::string>{"vgReadPixels(ptr, 400, 193, 0, 0, 100, 50)"});
}

}  // namespace
}  // namespace shapes_test
