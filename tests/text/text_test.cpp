// Text, TextMid, TextEnd and TextWidth: the calls they make, where they put
// each glyph and what they measure.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "DejaVu.h"
#include "shapes.h"
#include "text_support.h"
#include "vc_test/call_log.h"
#include "vc_test/vg.h"

namespace {

using text_test::arguments_of;
using text_test::floats_of;
using text_test::names_of;

using Matrix = std::array<VGfloat, 9>;

// OpenVG matrices are column-major: entries 0 and 4 hold the x and y scale, entries 6 and 7 the
// pen position.
struct Glyph {
  Matrix matrix;    // the vgMultMatrix argument
  VGPath path = 0;  // the vgDrawPath arguments
  int mode = 0;
};

// A text of n glyphs gives n + 1 loads, because the last load puts the caller's matrix back and
// has no glyph after it.
struct Recording {
  std::vector<std::string> names;  // every call, in order
  std::vector<Matrix> loads;       // the vgLoadMatrix arguments
  std::vector<Glyph> glyphs;
};

// A wrong count is a non-fatal failure: entries that are missing stay 0 and extra ones are
// dropped, so the recording still completes.
Matrix to_matrix(const std::vector<VGfloat>& values) {
  Matrix m{};
  EXPECT_EQ(values.size(), 9u);
  for (std::size_t i = 0; i < 9 && i < values.size(); ++i) m[i] = values[i];
  return m;
}

// Runs the call with logging on, then rebuilds the glyphs from the log. A vgMultMatrix opens a
// glyph and the vgDrawPath after it fills in path and mode, so a glyph whose path is still 0 was
// positioned but not drawn. A draw before the first multiply shows up in names only.
Recording record(const std::function<void()>& call) {
  vc_test::start_call_log();
  call();
  vc_test::stop_call_log();
  Recording r;
  const std::vector<std::string> log = vc_test::call_log();
  r.names = names_of(log);
  for (std::size_t i = 0; i < log.size(); ++i) {
    const std::vector<std::string> args = arguments_of(log[i]);
    if (r.names[i] == "vgLoadMatrix") r.loads.push_back(to_matrix(floats_of(args.at(0))));
    if (r.names[i] == "vgMultMatrix") r.glyphs.push_back({to_matrix(floats_of(args.at(0))), 0, 0});
    if (r.names[i] == "vgDrawPath" && !r.glyphs.empty()) {
      r.glyphs.back().path = static_cast<VGPath>(std::stoul(args.at(0)));
      r.glyphs.back().mode = std::stoi(args.at(1));
    }
  }
  return r;
}

std::vector<VGfloat> pens_of(const Recording& r) {
  std::vector<VGfloat> pens;
  // Entry 6 is the x translation, in the text's own coordinates: the logged argument does not
  // include kUserMatrix.
  for (const Glyph& g : r.glyphs) pens.push_back(g.matrix[6]);
  return pens;
}

std::vector<VGPath> paths_of(const Recording& r) {
  std::vector<VGPath> paths;
  for (const Glyph& g : r.glyphs) paths.push_back(g.path);
  return paths;
}

// Reads the matrix of the mode in force, which SetUp makes the path matrix; another mode would
// make the comparisons with kUserMatrix meaningless.
Matrix current_matrix() {
  Matrix m{};
  vgGetMatrix(m.data());
  return m;
}

// A non-trivial user transform, so that "restored" cannot mean "reset".
const Matrix kUserMatrix = {0.5f, 0.25f, 0.0f, -0.125f, 2.0f, 0.0f, 17.0f, -3.5f, 1.0f};

class TextCalls : public testing::Test {
 protected:
  void SetUp() override {
    // The mode must be chosen before the load, since vgLoadMatrix writes to whichever matrix is
    // selected.
    vgSeti(VG_MATRIX_MODE, VG_MATRIX_PATH_USER_TO_SURFACE);
    vgLoadMatrix(kUserMatrix.data());
    ASSERT_EQ(vgGetError(), VG_NO_ERROR);
  }
  void TearDown() override {
    // Ends a log that record leaves running if the call throws, so that it cannot spill into the
    // next test.
    vc_test::stop_call_log();
    EXPECT_EQ(vgGetError(), VG_NO_ERROR);
  }
};

TEST_F(TextCalls, HelloWorkedExample) {
  // The five advances sum to 220608, and 220608 x 19 / 65536 = 63.9580078125. TextMid starts half
  // of that left of 360, at 328.02099609375, and TextEnd all of it, at 296.0419921875.
  EXPECT_EQ(TextWidth("Hello", SansTypeface, 19), 63.9580078125f);
  const Recording mid = record([] { TextMid(360, 50, "Hello", SansTypeface, 19); });
  ASSERT_EQ(mid.glyphs.size(), 5u);
  EXPECT_EQ(mid.glyphs[0].matrix[6], 328.02099609375f);
  const Recording end = record([] { TextEnd(360, 50, "Hello", SansTypeface, 19); });
  ASSERT_EQ(end.glyphs.size(), 5u);
  EXPECT_EQ(end.glyphs[0].matrix[6], 296.0419921875f);
}

// Per glyph: reload the saved matrix, multiply the glyph matrix, fill the
// path; the matrix is read once and put back at the end.
TEST_F(TextCalls, EachGlyphIsOneLoadOneMultiplyOneFill) {
  const Recording r = record([] { Text(10, 20, "Hi", SansTypeface, 19); });
  EXPECT_EQ(r.names, (std::vector<std::string>{"vgGetMatrix", "vgLoadMatrix", "vgMultMatrix", "vgDrawPath",
                                               "vgLoadMatrix", "vgMultMatrix", "vgDrawPath", "vgLoadMatrix"}));
  for (const Matrix& loaded : r.loads) EXPECT_EQ(loaded, kUserMatrix);
  ASSERT_EQ(r.glyphs.size(), 2u);
  // 65456 x 19 = 1243664 fits in a float's 24 bits, and dividing by a power of two loses nothing:
  // 18.976806640625, which puts the second pen at 28.976806640625.
  const VGfloat pen_after_h = 65456.0f * 19 / 65536;  // exact in float
  EXPECT_EQ(r.glyphs[0].matrix, (Matrix{19, 0, 0, 0, 19, 0, 10, 20, 1}));
  EXPECT_EQ(r.glyphs[1].matrix, (Matrix{19, 0, 0, 0, 19, 0, 10 + pen_after_h, 20, 1}));
  EXPECT_EQ(paths_of(r), (std::vector<VGPath>{SansTypeface.glyphPaths['H' - 32], SansTypeface.glyphPaths['i' - 32]}));
  for (const Glyph& g : r.glyphs) EXPECT_EQ(g.mode, VG_FILL_PATH);
  EXPECT_EQ(current_matrix(), kUserMatrix);
}

TEST_F(TextCalls, PenAdvancesByEachGlyphsAdvance) {
  // Hello at 19: every partial sum of advances x 19 stays below 2^24, so the
  // pen positions are exact.
  const Recording r = record([] { Text(0, 0, "Hello", SansTypeface, 19); });
  const int advances[] = {65456, 53552, 24176, 24176, 53248};
  std::vector<VGfloat> expected;
  long sum = 0;
  for (int a : advances) {
    // Pushed before the advance is added, because a pen is where its glyph starts: 0, then
    // 18.976806640625, then 119008 x 19 / 65536 = 34.50244140625. The last advance moves no
    // recorded pen.
    expected.push_back(static_cast<VGfloat>(sum * 19) / 65536);
    sum += a;
  }
  EXPECT_EQ(pens_of(r), expected);
}

// Which glyphs a text draws, and where: the pen moves only for mapped bytes.
TEST_F(TextCalls, BytesSelectGlyphsByTheCharacterMap) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<int> glyphs;
  };
  // In these rows a mapped byte b selects glyph b - 32, for example 0xe9 = 233 gives 201, while
  // bytes below 32 give no glyph and no advance. The bytes from 0x80 up also check that a char is
  // not taken as a negative index.
  const Case cases[] = {
      {"empty", "", {}},
      {"control bytes are skipped", "A\tB\nC\x01\x1f", {33, 34, 35}},
      {"e acute as one Latin-1 byte", "\xe9", {201}},
      {"e acute in UTF-8 is two characters", "\xc3\xa9", {163, 137}},
      {"bytes without a character", "\x7f\x80\x9f", {95, 96, 127}},
      {"space and no-break space", " \xa0", {0, 128}},
      {"top of the range", "\xff\xa1\xbf", {223, 129, 159}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Recording r = record([&] { Text(0, 0, c.text.c_str(), SansTypeface, 16); });
    std::vector<VGPath> paths;
    std::vector<VGfloat> pens;
    long sum = 0;
    for (int g : c.glyphs) {
      paths.push_back(SansTypeface.glyphPaths[g]);
      pens.push_back(static_cast<VGfloat>(sum) / 4096);  // x 16 / 65536, exact here
      sum += DejaVuSans_glyphAdvances[g];
    }
    EXPECT_EQ(paths_of(r), paths);
    EXPECT_EQ(pens_of(r), pens);
    // By now sum includes the last glyph's advance, which the pens leave out, so it is the full
    // width.
    EXPECT_EQ(TextWidth(c.text.c_str(), SansTypeface, 16), static_cast<VGfloat>(sum) / 4096);
  }
}

TEST_F(TextCalls, EmptyTextDrawsNothingAndKeepsTheMatrix) {
  const std::function<void()> calls[] = {
      [] { Text(5, 5, "", SansTypeface, 19); },
      [] { TextMid(5, 5, "", SansTypeface, 19); },
      [] { TextEnd(5, 5, "", SansTypeface, 19); },
      [] { Text(5, 5, "\t\n", SansTypeface, 19); },
  };
  // The single load is the closing restore; "\t\n" behaves like the empty text because neither
  // byte has a glyph.
  for (const auto& call : calls) {
    const Recording r = record(call);
    EXPECT_EQ(r.names, (std::vector<std::string>{"vgGetMatrix", "vgLoadMatrix"}));
    ASSERT_EQ(r.loads.size(), 1u);
    EXPECT_EQ(r.loads[0], kUserMatrix);
    EXPECT_EQ(current_matrix(), kUserMatrix);
  }
  EXPECT_EQ(TextWidth("", SansTypeface, 19), 0.0f);
}

TEST_F(TextCalls, TextWidthMakesNoOpenVgCall) {
  const Recording r = record([] { TextWidth("Hello, world", SansTypeface, 25); });
  EXPECT_TRUE(r.names.empty());
}

TEST_F(TextCalls, SpacesAdvanceWithoutInk) {
  for (int size : {1, 19, 25, 100}) {
    // 27664 is the advance of both spaces in font units; at size 19 the width is 525616 / 65536 =
    // 8.020263671875.
    EXPECT_EQ(TextWidth(" ", SansTypeface, size), static_cast<VGfloat>(27664 * size) / 65536) << size;
    EXPECT_EQ(TextWidth("\xa0", SansTypeface, size), static_cast<VGfloat>(27664 * size) / 65536) << size;
  }
  // The space has a path like other glyphs, just one without segments, so drawing it leaves no
  // ink.
  EXPECT_EQ(vgGetParameteri(SansTypeface.glyphPaths[0], VG_PATH_NUM_SEGMENTS), 0);
}

TEST_F(TextCalls, MonoWidthIsCountTimesTheAdvance) {
  std::string every_byte;
  // Starting at 32 leaves out the zero byte, which would end the C string early, and the control
  // bytes, which add no width. That leaves 224 bytes that each advance.
  for (int b = 32; b < 256; ++b) every_byte += static_cast<char>(b);
  const std::string texts[] = {"i", "WWW", "mono spaced", every_byte};
  for (const std::string& text : texts)
    for (int size : {1, 19, 100}) {
      // Each of the n float additions rounds by at most half a unit in the
      // last place of the running sum.
      const double expected = static_cast<double>(text.size()) * 52400.0 * size / 65536.0;
      // 2^-24 is half a unit in the last place relative to a float's value, and no running sum
      // exceeds the total. For 224 bytes at size 100 the width is 17910.15625 and the allowance
      // about 0.24.
      const double rounding = static_cast<double>(text.size()) * expected * 0x1p-24;
      EXPECT_NEAR(TextWidth(text.c_str(), MonoTypeface, size), expected, rounding)
          << text.size() << " bytes at " << size;
    }
}

TEST_F(TextCalls, PointSizeZeroNeverMovesThePen) {
  EXPECT_EQ(TextWidth("Hello", SansTypeface, 0), 0.0f);
  const Recording r = record([] { Text(42.5f, 7, "Hello", SansTypeface, 0); });
  ASSERT_EQ(r.glyphs.size(), 5u);
  // The pen's y and starting x survive while the scale is 0, so all five glyphs are still issued
  // at the same point.
  for (const Glyph& g : r.glyphs) EXPECT_EQ(g.matrix, (Matrix{0, 0, 0, 0, 0, 0, 42.5f, 7, 1}));
}

// Text drawn from 0 sums in the same order as TextWidth, so the pen at a glyph
// appended after the text is exactly the width; from another x the sums
// round differently, but agree closely.
TEST_F(TextCalls, TextWidthEqualsThePenTravelOfText) {
  std::string long_text;
  for (int i = 0; i < 40; ++i) long_text += "The quick brown fox \xe9\xe8\xff ";
  const std::string texts[] = {"Hello", "a\tb c", "\x80\x81 missing", long_text};
  for (const std::string& text : texts)
    for (int size : {7, 19, 25}) {
      // The added "!" has a glyph, so the last recorded pen is the position reached after the
      // whole text, even where the text contains skipped bytes.
      const std::string probe = text + "!";
      const VGfloat width = TextWidth(text.c_str(), SansTypeface, size);
      const Recording from_zero = record([&] { Text(0, 0, probe.c_str(), SansTypeface, size); });
      ASSERT_FALSE(from_zero.glyphs.empty());
      EXPECT_EQ(from_zero.glyphs.back().matrix[6], width) << text.size() << " bytes at " << size;
      const Recording from_x = record([&] { Text(100.25f, 0, probe.c_str(), SansTypeface, size); });
      // The sums here run at a magnitude of about width + 100, so the tolerance grows with that
      // and not with the width alone.
      EXPECT_NEAR(from_x.glyphs.back().matrix[6] - 100.25f, width, 1e-5 * (width + 100));
    }
}

TEST_F(TextCalls, MidAndEndPlaceTheTextByItsWidth) {
  for (int size : {7, 19, 25}) {
    const VGfloat w = TextWidth("Balloon", SerifTypeface, size);
    const Recording mid = record([&] { TextMid(300, 10, "Balloon", SerifTypeface, size); });
    const Recording end = record([&] { TextEnd(300, 10, "Balloon", SerifTypeface, size); });
    ASSERT_FALSE(mid.glyphs.empty());
    ASSERT_FALSE(end.glyphs.empty());
    // Compared exactly, so the expected value must round as the code does: the halving and
    // subtraction in double with one narrowing at the end, whereas the TextEnd line below
    // subtracts in float.
    EXPECT_EQ(mid.glyphs[0].matrix[6], static_cast<VGfloat>(300.0 - static_cast<double>(w) * 0.5)) << size;
    EXPECT_EQ(end.glyphs[0].matrix[6], 300.0f - w) << size;
    EXPECT_EQ(mid.glyphs[0].matrix[7], 10.0f);
  }
}

TEST_F(TextCalls, EveryCallLeavesTheMatrixAsItFoundIt) {
  const std::function<void()> calls[] = {
      [] { Text(3, 4, "Hello", SansTypeface, 19); },
      [] { TextMid(360, 100, "Hello", SerifTypeface, 25); },
      [] { TextEnd(360, 100, "\xe9t\xe9", MonoTypeface, 19); },
      [] { Text(-1000, 0, "far off the surface", SansTypeface, 100); },
  };
  // The loaded typefaces already own paths, so the counts are compared with a baseline taken
  // before the calls and not with zero.
  const int paths = vc_test::live_paths(), paints = vc_test::live_paints();
  for (const auto& call : calls) {
    call();
    EXPECT_EQ(current_matrix(), kUserMatrix);
  }
  // Nothing is built or left behind either.
  EXPECT_EQ(vc_test::live_paths(), paths);
  EXPECT_EQ(vc_test::live_paints(), paints);
}

}  // namespace
