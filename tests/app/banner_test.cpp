// The banner: arming, activation by the balloons' launch counts, the pass
// arithmetic and what one banner frame draws.
#include <gtest/gtest.h>

#include <cstring>

#include <VG/openvg.h>

#include <cstdio>
#include <string>
#include <vector>

#include "call_log_lines.h"
#include "headless_display.h"
#include "vc_test/call_log.h"
#include "particles.h"
#include "shapes.h"

namespace {

// Follows the banner through its states: 0 is armed, 1 is running and 2 is switched off for good
// by an empty text. activateBanner moves it from 0 to 1 once the balloons' launch counts have a
// bit in common, drawBanner draws only in state 1, and advanceBanner counts frames and ends a
// pass. All of it lives in globals, which SetUp resets, with seven balloons launched once each.
class Banner : public ::testing::Test {
 protected:
  void SetUp() override {
    std::strcpy(bannertext, "AB    ");
    banneractive = 0;
    frames = 0;
    bannertoggle = 0;
    np = 7;
    for (Particle& p : particles) p.launches = 1;
  }
};

TEST_F(Banner, StartUpArmsItOrSwitchesItOff) {
  startBanner();
  EXPECT_EQ(banneractive, 0);
  bannertext[0] = '\0';
  startBanner();
  EXPECT_EQ(banneractive, 2);
}

TEST_F(Banner, StartsWhenTheLaunchCountsShareABit) {
  struct Case {
    int np;
    int launches0, launches1;
    int before, after;
  };
  // The counts of the first np balloons are ANDed together. In the row 2, 6 those two share bit 1,
  // but the remaining counts of 1 clear it, so the banner stays armed.
  const Case cases[] = {
      {7, 1, 1, 0, 1},  // every count starts at 1: the first frame end starts it
      {7, 2, 1, 0, 0},  // 2 & 1 = 0
      {7, 3, 1, 0, 1},  {7, 2, 6, 0, 0},  // the other five still hold 1
      {0, 2, 4, 0, 1},  // no balloons: the AND starts from 1
      {7, 1, 1, 2, 2},  // switched off stays off
      {7, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    np = c.np;
    particles[0].launches = c.launches0;
    particles[1].launches = c.launches1;
    banneractive = c.before;
    // A marker value: only the change from 0 to 1 may reset the frame count, so 17 must survive in
    // the other rows.
    frames = 17;
    activateBanner();
    EXPECT_EQ(banneractive, c.after) << c.np << " " << c.launches0 << " " << c.launches1;
    EXPECT_EQ(frames, c.before == 0 && c.after == 1 ? 0 : 17);
  }
}

// activateBanner checks the text itself, so even an armed banner that startBanner never switched
// off stays at 0.
TEST_F(Banner, EmptyTextNeverStarts) {
  bannertext[0] = '\0';
  activateBanner();
  EXPECT_EQ(banneractive, 0);
}

TEST_F(Banner, PassOfAHundredPixelWideTextEndsAtFrame411) {
  int calls = 0;
  do {
    advanceBanner(100);
    ++calls;
  } while (frames != 0 && calls < 1000);
  // The text moves 2 pixels a frame, and a pass ends when its right edge is strictly more than a
  // screen width past the left side.
  EXPECT_EQ(calls, 411) << "100 - 2 * 411 = -722 < -720, and 100 - 2 * 410 = -720 is not";
  EXPECT_EQ(bannertoggle, 1);
  advanceBanner(100);
  EXPECT_EQ(frames, 1) << "the next pass starts over";
}

TEST_F(Banner, FrameDrawsBandsThenTextFromTheRight) {
  test_support::ensure_display();
  Start(720, 576);
  banneractive = 1;
  frames = 3;
  vc_test::start_call_log();
  drawBanner(720);
  vc_test::stop_call_log();
  std::vector<std::string> rects = vc_test::call_log_of("vguRect");
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_NE(rects[0].find(", 0, 0, 720, 54)"), std::string::npos) << rects[0];
  EXPECT_NE(rects[1].find(", 0, 20, 720, 34)"), std::string::npos) << rects[1];
  std::vector<std::vector<float>> colours;
  for (const std::string& line : vc_test::call_log_of("vgSetParameterfv"))
    if (line.find(", 6657, 4, {") != std::string::npos) colours.push_back(test_support::floats_of(line));
  ASSERT_EQ(colours.size(), 3u);
  EXPECT_EQ(colours[0], std::vector<float>({0, 0, 0, 1}));
  EXPECT_EQ(colours[1], std::vector<float>({128 / 255.0f, 0, 192 / 255.0f, 1}));
  EXPECT_EQ(colours[2], std::vector<float>({1, 1, 1, 1}));
  std::vector<std::string> glyphs = vc_test::call_log_of("vgMultMatrix");
  ASSERT_EQ(glyphs.size(), 6u) << "two letters and four spaces";
  // Only the first glyph shows where the text starts, since later ones add the advances before
  // them. Elements 0, 6 and 7 of the matrix are point size, pen x and baseline.
  std::vector<float> first = test_support::floats_of(glyphs[0]);
  EXPECT_EQ(first[0], 19);
  EXPECT_EQ(first[6], 720 - 2 * 3);
  EXPECT_EQ(first[7], 28);
  // The position is taken from the count before it goes up: frame 3 is drawn at 714 and the count
  // is left at 4.
  EXPECT_EQ(frames, 4);
}

TEST_F(Banner, NothingIsDrawnUnlessRunning) {
  test_support::ensure_display();
  for (int state : {0, 2}) {
    banneractive = state;
    vc_test::start_call_log();
    drawBanner(720);
    vc_test::stop_call_log();
    EXPECT_TRUE(vc_test::call_log_of("vgDrawPath").empty()) << state;
    EXPECT_EQ(frames, 0);
  }
}

}  // namespace
