// The balloons: launch values and the order of rand() draws, movement, wraps,
// relaunch, label colour and size, and the direction alternation.
#include <gtest/gtest.h>

#include <cstdlib>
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

// Checks how a balloon is launched, moved, wrapped and labelled, by calling the particle functions
// and comparing the fields they leave and the OpenVG calls they log. Those functions work on
// shared globals such as balloontext, directionRTL and gravity, so SetUp resets them before each
// fixture test and opens a 720 x 576 frame. Random values are checked by seeding rand() twice with
// one number: first for the code, then to replay the draws by hand. Drawing tests keep the call
// log on for a single call only. The direction test at the end uses neither fixture nor display.
class Balloons : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::ensure_display();
    std::strcpy(balloontext, "Hello");
    // The launch tests loop over {1, 0} and so leave this at 0; without the reset the next test
    // would launch from the other side.
    directionRTL = 1;
    alternate = 1;
    gravity = 0.4;
    Start(720, 576);
  }
  void TearDown() override { vc_test::stop_call_log(); }

  // A balloon without speed: the zeroed vx and vy keep it in place for its first frame, so a test
  // sees only the wrap or the drawing it asks for. launches starts at 1, so a relaunch shows as 2.
  static Particle still(double x, double y) {
    Particle p{};
    p.active = 1;
    p.x = x;
    p.y = y;
    p.red = p.green = p.blue = 200;
    p.diameter = 80;
    p.launches = 1;
    return p;
  }
};

TEST_F(Balloons, FirstLaunchDrawsRandomNumbersInOrder) {
  for (int rtl : {1, 0}) {
    directionRTL = rtl;
    std::srand(1234);
    initParticles(720, 576);
    std::srand(1234);
    // The replay needs the same draws in the same order: five per balloon, with nothing drawn
    // between balloons. One extra rand() call in initParticles would shift every value after it.
    for (const Particle& p : particles) {
      int vx = std::rand() % 10 + 11;
      // Declarators in one declaration are evaluated left to right, so red, green and blue take
      // the draws in that order.
      int red = std::rand() % 256, green = std::rand() % 256, blue = std::rand() % 256;
      int diameter = std::rand() % 40 + 80;
      EXPECT_EQ(p.active, 0);
      EXPECT_EQ(p.vx, rtl ? -vx : vx);
      EXPECT_EQ(p.x, rtl ? 720 : 0);
      EXPECT_EQ(p.y, 0);
      EXPECT_EQ(p.vy, 1.0);
      EXPECT_EQ(p.red, red);
      EXPECT_EQ(p.green, green);
      EXPECT_EQ(p.blue, blue);
      EXPECT_EQ(p.diameter, diameter);
      EXPECT_EQ(p.launches, 1);
    }
  }
}

TEST_F(Balloons, StartUpSwitchesOnSevenOrNone) {
  for (const char* label : {"Hello", "H", ""}) {
    std::strcpy(balloontext, label);
    startParticles();
    int active = 0;
    for (const Particle& p : particles) active += p.active != 0;
    EXPECT_EQ(active, label[0] ? 7 : 0) << label;
    EXPECT_EQ(np, active);
    EXPECT_EQ(directionRTL, 1);
    EXPECT_EQ(alternate, 1);
  }
}

// A frame adds a quarter of the speed, then lowers vy by gravity / 1.25 = 0.32. The position uses
// vy from before the drop: 200 + 30 / 4 = 207.5.
TEST_F(Balloons, MovesAQuarterOfItsSpeedAndFalls) {
  Particle p = still(100, 200);
  p.vx = 20;
  p.vy = 30;
  drawParticle(&p, 720, 576);
  EXPECT_EQ(p.x, 105);
  EXPECT_EQ(p.y, 207.5);
  EXPECT_DOUBLE_EQ(p.vy, 30 - 0.4 / 1.25);
  EXPECT_EQ(p.launches, 1);
}

// From y = 0 and vy = 1, the height after n frames is (n - 0.16 * n * (n - 1)) / 4. That is about
// -49.5 after 39 frames and -52.4 after 40, the first value below the relaunch limit of -50. The
// bound of 100 ends the loop if no relaunch comes.
TEST_F(Balloons, FirstFlightDropsOutInItsFortiethFrame) {
  std::srand(5);
  initParticles(720, 576);
  Particle p = particles[0];
  p.active = 1;
  int frame = 0;
  while (p.launches == 1 && frame < 100) {
    drawParticle(&p, 720, 576);
    ++frame;
  }
  EXPECT_EQ(frame, 40);
}

TEST_F(Balloons, WrapsAtTheSidesAndTheTop) {
  struct Case {
    double x, y, vy;
    double x_after, y_after;
    bool relaunched;
  };
  // The limits lie 50 outside the 720 x 576 screen and are exclusive: exactly -50, 770 or 626
  // stays put. They are tested after the move: 625.5 with vy 4 becomes 626.5 and wraps to -50,
  // which is not below -50 and so does not relaunch in the same frame.
  const Case cases[] = {
      {-50.5, 100, 0, 770, 100, false},  {770.5, 100, 0, -50, 100, false},
      {-50.0, 100, 0, -50, 100, false},  {770.0, 100, 0, 770, 100, false},
      {300, -50.0, 0, 300, -50, false},  {300, -49.0, -1, 300, -49.25, false},
      {300, 625.5, 4, 300, -50, false},  {300, 626.0, 0, 300, 626, false},
  };
  for (const Case& c : cases) {
    Particle p = still(c.x, c.y);
    p.vy = c.vy;
    drawParticle(&p, 720, 576);
    EXPECT_EQ(p.x, c.x_after) << c.x << "," << c.y;
    EXPECT_EQ(p.y, c.y_after) << c.x << "," << c.y;
    EXPECT_EQ(p.launches, 1) << c.x << "," << c.y;
    EXPECT_DOUBLE_EQ(p.vy, c.vy - 0.32) << "speed kept";
  }
}

// A relaunch draws six numbers, one more than the first launch, because vy is random here (25 to
// 39) instead of fixed at 1. Speed and diameter also have other ranges than at the first launch.
TEST_F(Balloons, RelaunchDrawsRandomNumbersInOrder) {
  for (int rtl : {1, 0}) {
    directionRTL = rtl;
    Particle p = still(300, -50.25);
    std::srand(99);
    drawParticle(&p, 720, 576);
    std::srand(99);
    int vx = std::rand() % 20 + 10, vy = std::rand() % 15 + 25;
    int red = std::rand() % 256, green = std::rand() % 256, blue = std::rand() % 256;
    int diameter = std::rand() % 35 + 35;
    EXPECT_EQ(p.launches, 2);
    EXPECT_EQ(p.x, rtl ? 720 : 0);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(p.vx, rtl ? -vx : vx);
    EXPECT_EQ(p.vy, vy);
    EXPECT_EQ(p.red, red);
    EXPECT_EQ(p.green, green);
    EXPECT_EQ(p.blue, blue);
    EXPECT_EQ(p.diameter, diameter);
  }
}

TEST_F(Balloons, LabelIsBlackOnBrightAndWhiteOnDarkDiscs) {
  struct Case {
    int r, g, b;
    double luminance;
    float label;
  };
  const Case cases[] = {
      {255, 255, 0, 225.93, 0.0f}, {0, 0, 255, 29.07, 1.0f}, {128, 128, 128, 127.99999999999999, 1.0f},
      {255, 255, 255, 255.0, 0.0f},
  };
  for (const Case& c : cases) {
    Particle p = still(300, 300);
    p.red = c.r;
    p.green = c.g;
    p.blue = c.b;
    // The weights sum to 1 only up to rounding: grey 128 comes out a hair under 128 and so counts
    // as dark. Reordering the sum in luminance could flip that label to black.
    EXPECT_DOUBLE_EQ(luminance(&p), c.luminance);
    vc_test::start_call_log();
    drawParticle(&p, 720, 576);
    vc_test::stop_call_log();
    auto colours = vc_test::call_log_of("vgSetParameterfv");
    std::vector<std::string> paints;
    for (const std::string& line : colours)
      if (line.find(", 6657, 4, {") != std::string::npos) paints.push_back(line);
    ASSERT_EQ(paints.size(), 2u) << "disc colour, then label colour";
    EXPECT_EQ(test_support::floats_of(paints[1]), std::vector<float>({c.label, c.label, c.label, 1.0f}))
        << c.r << " " << c.g << " " << c.b;
  }
  Particle grey = still(0, 0);
  grey.red = grey.green = grey.blue = 128;
  EXPECT_LT(luminance(&grey), 128.0);
}

// With both speeds at 40 the balloon moves 10 units each way in this frame, so an ellipse logged
// at 300, 200 proves that drawing comes before the move.
TEST_F(Balloons, DiscAndLabelAreDrawnWhereTheBalloonWasBeforeItMoves) {
  for (const char* label : {"Hello", "H"}) {
    std::strcpy(balloontext, label);
    Particle p = still(300, 200);
    p.vx = 40;
    p.vy = 40;
    p.diameter = 100;
    vc_test::start_call_log();
    drawParticle(&p, 720, 576);
    vc_test::stop_call_log();
    std::string ellipse = vc_test::call_log_of("vguEllipse").at(0);
    EXPECT_NE(ellipse.find(", 300, 200, 100, 100)"), std::string::npos) << ellipse;

    // The size is scaled from the label's width at 25 points, so that a label fills a share of the
    // disc set by its length: "Hello" at diameter 100 aims at 12 * 2 * 100 / 25 = 96 pixels, "H"
    // at 64.
    double size = ((std::strlen(label) + 7) * 2) * 100.0 / (double)TextWidth(label, SansTypeface, 25);
    auto glyphs = vc_test::call_log_of("vgMultMatrix");
    ASSERT_EQ(glyphs.size(), std::strlen(label));
    std::vector<float> m = test_support::floats_of(glyphs[0]);
    ASSERT_EQ(m.size(), 9u);
    EXPECT_EQ(m[0], (float)(int)size) << "point size, truncated";
    // The baseline uses the size before truncation, while the glyph scale above and the width
    // below use the whole number of points.
    EXPECT_EQ(m[7], (float)(200 - size / 2)) << "baseline half the size below the centre";
    float width = TextWidth(label, SansTypeface, (int)size);
    EXPECT_EQ(m[6], (float)(300 - width * 0.5)) << "centred on the disc";
    // The label spans (length + 7) * 2 * diameter / 25 pixels, less what truncating the size drops.
    double spans = (std::strlen(label) + 7) * 2 * 100.0 / 25;
    // Truncation can only narrow the label, and by less than one point's worth; the lower bound
    // takes one point more off, which leaves room for float rounding.
    EXPECT_LE(width, spans);
    EXPECT_GT(width, spans * ((int)size - 1) / size);
  }
}

// Neither byte has a glyph, so the label's width is 0 and cannot serve as the divisor of the size.
// The frame must still draw the disc and apply gravity.
TEST_F(Balloons, LabelWithoutGlyphsIsNotDrawn) {
  std::strcpy(balloontext, "\x01\x02");
  Particle p = still(300, 200);
  vc_test::start_call_log();
  drawParticle(&p, 720, 576);
  vc_test::stop_call_log();
  EXPECT_EQ(vc_test::call_log_of("vguEllipse").size(), 1u) << "the disc is still drawn";
  EXPECT_TRUE(vc_test::call_log_of("vgMultMatrix").empty());
  EXPECT_EQ(vgGetError(), VG_NO_ERROR);
  EXPECT_DOUBLE_EQ(p.vy, -0.32) << "the balloon still moves";
}

// An empty label leaves all balloons switched off, which is how this test gets inactive records.
TEST_F(Balloons, InactiveRecordsAreNeitherDrawnNorMoved) {
  std::strcpy(balloontext, "");
  startParticles();
  Particle before = particles[0];
  vc_test::start_call_log();
  drawParticles(720, 576);
  vc_test::stop_call_log();
  EXPECT_TRUE(vc_test::call_log_of("vgDrawPath").empty());
  EXPECT_EQ(particles[0].x, before.x);
  EXPECT_EQ(particles[0].y, before.y);
}

// The caller owns the frame counter and passes it in on each call. Four flips in 100 frames are an
// even number, so the direction ends where it began.
TEST(Direction, FlipsEveryTwentyFiveFramesWhileAlternating) {
  directionRTL = 1;
  alternate = 1;
  int counter = 0;
  std::vector<int> flips;
  for (int frame = 1; frame <= 100; ++frame) {
    int before = directionRTL;
    alternateDirection(&counter);
    if (directionRTL != before) flips.push_back(frame);
  }
  EXPECT_EQ(flips, std::vector<int>({25, 50, 75, 100}));
  EXPECT_EQ(directionRTL, 1);

  // An odd number of flips would show in the final direction; alternate goes back to 1 because no
  // fixture restores it here.
  alternate = 0;
  counter = 0;
  for (int frame = 1; frame <= 100; ++frame) alternateDirection(&counter);
  EXPECT_EQ(directionRTL, 1);
  alternate = 1;
}

}  // namespace
