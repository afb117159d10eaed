// Presentation: what eglSwapBuffers records, and the pacing arithmetic.
#include <gtest/gtest.h>

#include "display_fixture.h"
#include "vc_test/pacing.h"

namespace {

using display_test::file_bytes;
using display_test::PlatformTest;

// Reserves a record path for each test, but recording starts only in the tests that put this path
// into VC_RECORD before use_settings.
class Present : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    record_path = display_test::temp_path("record.raw");
  }
  void TearDown() override {
    PlatformTest::TearDown();
    vc_test::reload_settings();  // closes the record file
    // Runs after the reload so that the file is closed by then. In tests that never recorded, the
    // removal simply fails and the result is ignored.
    std::remove(record_path.c_str());
  }

  std::string record_path;
};

// A pattern that tells every byte apart: pixel (x, y) of frame f holds x, y, f, 200 + x.
void paint_frame(const vc_test::WindowPixels& surface, std::uint8_t frame) {
  // Writes straight into the surface's bytes, without GL. The pattern stays distinct while 200 + x
  // fits a byte, that is for x up to 55; pixel (2, 1) of frame 2 holds 2, 1, 2, 202.
  for (int y = 0; y < surface.height; ++y)
    for (int x = 0; x < surface.width; ++x) {
      std::uint8_t* p = surface.row(y) + x * 4;
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = frame;
      p[3] = static_cast<std::uint8_t>(200 + x);
    }
}

TEST_F(Present, RecordHoldsEveryFrameRawBottomRowFirst) {
  {
    // The inner block closes the stream, so the old text is really on disk before the bring-up
    // opens the same path.
    std::ofstream old(record_path, std::ios::binary);
    old << "left over from an earlier run";
  }
  display_test::set_env("VC_DISPLAY_SIZE", "3x2");
  display_test::set_env("VC_RECORD", record_path.c_str());
  use_settings();
  const DisplayState state = bring_up();
  EXPECT_TRUE(file_bytes(record_path).empty()) << "created or truncated with the window surface";

  const vc_test::WindowPixels surface = vc_test::window_pixels(state.surface);
  ASSERT_NE(surface.pixels, nullptr);
  // Each frame is painted with its own number before its swap, so a frame recorded twice, dropped
  // or out of order changes the bytes.
  paint_frame(surface, 1);
  ASSERT_TRUE(eglSwapBuffers(state.display, state.surface));
  paint_frame(surface, 2);
  ASSERT_TRUE(eglSwapBuffers(state.display, state.surface));
  EXPECT_EQ(vc_test::presented_frames(), 2);

  // Row 0 of the file is the bottom row of the screen (y = 0).
  const std::vector<std::uint8_t> expected = {
      0, 0, 1, 200, 1, 0, 1, 201, 2, 0, 1, 202,  // frame 1, bottom row
      0, 1, 1, 200, 1, 1, 1, 201, 2, 1, 1, 202,  // frame 1, top row
      0, 0, 2, 200, 1, 0, 2, 201, 2, 0, 2, 202,  // frame 2, bottom row
      0, 1, 2, 200, 1, 1, 2, 201, 2, 1, 2, 202,  // frame 2, top row
  };
  // Comparing whole vectors also checks the length: 2 frames of 3 * 2 pixels at 4 bytes make 48
  // bytes, with no header or padding between frames.
  EXPECT_EQ(file_bytes(record_path), expected);
}

// EGL by default lets a surface's colour contents become undefined after a swap; this platform is
// held to keeping them.
TEST_F(Present, ContentsSurviveTheSwap) {
  display_test::set_env("VC_DISPLAY_SIZE", "3x2");
  use_settings();
  const DisplayState state = bring_up();
  const vc_test::WindowPixels surface = vc_test::window_pixels(state.surface);
  paint_frame(surface, 9);
  // Has to be a copy: surface.pixels points at the live buffer, and comparing that with itself
  // would prove nothing.
  const std::vector<std::uint8_t> before = *surface.pixels;
  ASSERT_TRUE(eglSwapBuffers(state.display, state.surface));
  EXPECT_EQ(*surface.pixels, before);
}

TEST_F(Present, PbufferSwapsPresentNothing) {
  display_test::set_env("VC_RECORD", record_path.c_str());
  use_settings();
  const DisplayState state = bring_up();
  EGLConfig config = nullptr;
  EGLint count = 0;
  eglGetConfigs(state.display, &config, 1, &count);
  // An EGL attribute list is made of name and value pairs and must end with EGL_NONE.
  const EGLint size[] = {EGL_WIDTH, 2, EGL_HEIGHT, 2, EGL_NONE};
  const EGLSurface pbuffer = eglCreatePbufferSurface(state.display, config, size);
  ASSERT_NE(pbuffer, EGL_NO_SURFACE);
  // The swap succeeds but counts as no frame, even with recording switched on and a window surface
  // present.
  EXPECT_TRUE(eglSwapBuffers(state.display, pbuffer));
  EXPECT_EQ(vc_test::presented_frames(), 0);
  EXPECT_TRUE(file_bytes(record_path).empty());
}

TEST_F(Present, AFailingSwapPresentsNothingAndLeavesAnError) {
  display_test::set_env("VC_RECORD", record_path.c_str());
  // The bring-up still completes with this setting, so the failure first shows in the test's own
  // swap.
  display_test::set_env("VC_FAIL", "eglSwapBuffers");
  use_settings();
  const DisplayState state = bring_up();
  EXPECT_FALSE(eglSwapBuffers(state.display, state.surface));
  // Read directly after the swap, because eglGetError reports on the most recent EGL call and a
  // further call would replace the error.
  EXPECT_EQ(eglGetError(), EGL_BAD_NATIVE_WINDOW);
  EXPECT_EQ(vc_test::presented_frames(), 0);
  EXPECT_TRUE(file_bytes(record_path).empty());
}

// The period is 1'000'000'000 * interval / rate in nanoseconds, rounded to the nearest: at 60 Hz,
// 16'666'666.67 becomes 16'666'667. A rate of 0 has to be caught before the division.
TEST(RefreshPeriod, IsTheIntervalTimesOneRefresh) {
  using vc_test::refresh_period_ns;
  EXPECT_EQ(refresh_period_ns(50, 1), 20'000'000);
  EXPECT_EQ(refresh_period_ns(50, 2), 40'000'000);
  EXPECT_EQ(refresh_period_ns(60, 1), 16'666'667);
  EXPECT_EQ(refresh_period_ns(0, 1), 0) << "0 Hz is unpaced";
  EXPECT_EQ(refresh_period_ns(50, 0), 0) << "interval 0 is unpaced";
}

// Times are made up: the pacer is told the time, so these are exact.
TEST(Pacer, DeadlinesAreAbsoluteOnePeriodApart) {
  vc_test::Pacer pacer;
  EXPECT_EQ(pacer.next_deadline(20, 1000), 1020) << "the first frame waits one period";
  EXPECT_EQ(pacer.next_deadline(20, 1005), 1040) << "not 1025: no drift from the time between frames";
  EXPECT_EQ(pacer.next_deadline(20, 1039), 1060);
}

// The late frame uses up its slot at 1040, so the next deadline is 1060, not 1070 counted from
// when it was shown.
TEST(Pacer, ALittleLateFrameGoesAtOnceAndKeepsTheGrid) {
  vc_test::Pacer pacer;
  pacer.next_deadline(20, 1000);                 // 1020
  EXPECT_EQ(pacer.next_deadline(20, 1050), 0);   // due at 1040, 10 late
  EXPECT_EQ(pacer.next_deadline(20, 1051), 1060);
}

// Without the skip, 1060, 1080 and 1100 would all be overdue and the following frames would rush
// out without a wait. The call at 1100 uses up that grid point too, which leaves 1120.
TEST(Pacer, AFrameMoreThanAPeriodLateSkipsTheMissedRefreshes) {
  vc_test::Pacer pacer;
  pacer.next_deadline(20, 1000);                 // 1020
  EXPECT_EQ(pacer.next_deadline(20, 1100), 0);   // due at 1040, 60 late: no catch-up burst
  EXPECT_EQ(pacer.next_deadline(20, 1101), 1120);
}

// The unpaced call makes the pacer forget its grid, so the call at 5000 counts as a first frame
// and waits until 5020. With the old grid kept, it would be long past 1040 and return 0.
TEST(Pacer, ZeroPeriodIsUnpacedAndRestartsThePacing) {
  vc_test::Pacer pacer;
  pacer.next_deadline(20, 1000);
  EXPECT_EQ(pacer.next_deadline(0, 1001), 0);
  EXPECT_EQ(pacer.next_deadline(20, 5000), 5020);
}

}  // namespace
