// loadfont / unloadfont and the typeface step of bring-up and teardown.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "DejaVu.h"
#include "shapes.h"
#include "text_support.h"
#include "typeface.h"
#include "vc_test/call_log.h"
#include "vc_test/vg.h"

namespace {

using text_test::arguments_of;
using text_test::names_of;
using text_test::result_of;

// Ties one face's seven source tables to the global record that bring-up filled from them, so a
// test can check a loaded glyph against the data it came from.
struct FaceTables {
  const char* name;
  const Typeface* global;
  const int* points;
  const int* point_indices;
  const unsigned char* instructions;
  const int* instruction_indices;
  const int* instruction_counts;
  const int* advances;
  const short* map;
};

// The prefix is both turned into text and pasted onto each table name: TABLES(DejaVuSans,
// SansTypeface) is named "DejaVuSans" and starts with DejaVuSans_glyphPoints. The fields are
// filled by position, so this order must follow FaceTables.
#define TABLES(P, global) \
  FaceTables { #P, &global, P##_glyphPoints, P##_glyphPointIndices, P##_glyphInstructions, \
               P##_glyphInstructionIndices, P##_glyphInstructionCounts, P##_glyphAdvances, P##_characterMap }

// The order is part of the tests: TypefaceStepsRunSansSerifMono walks this array to build the call
// order it expects, and other tests pick a face by index.
const FaceTables kFaces[] = {
    TABLES(DejaVuSans, SansTypeface),
    TABLES(DejaVuSerif, SerifTypeface),
    TABLES(DejaVuSansMono, MonoTypeface),
};

Typeface load(const FaceTables& t, int count) {
  return loadfont(t.points, t.point_indices, t.instructions, t.instruction_indices, t.instruction_counts,
                  t.advances, t.map, count);
}

class Typefaces : public testing::Test {
 protected:
  // vgGetError clears the error it returns, so an error left by earlier work is reported here and
  // not blamed on the test body.
  void SetUp() override { ASSERT_EQ(vgGetError(), VG_NO_ERROR); }
  void TearDown() override {
    // Stopped here as well as in the tests, so that a log cannot stay on past the end of a test.
    vc_test::stop_call_log();
    EXPECT_EQ(vgGetError(), VG_NO_ERROR);
  }
};

TEST_F(Typefaces, BringUpGivesEachFace224PathsAndNoMore) {
  // 3 faces of 224 glyphs make 672. The count covers the whole context, so a path leaked by an
  // earlier test in the same process fails here too.
  EXPECT_EQ(vc_test::live_paths(), 672);
  for (const FaceTables& t : kFaces) {
    SCOPED_TRACE(t.name);
    const Typeface& f = *t.global;
    EXPECT_EQ(f.glyphCount, 224);
    EXPECT_EQ(f.characterMap, t.map);
    EXPECT_EQ(f.glyphAdvances, t.advances);
    // Collects the handles to show that no two glyphs of a face share a path; a repeated handle
    // would leave the set smaller than 224.
    std::set<VGPath> distinct;
    for (int g = 0; g < 224; ++g) {
      ASSERT_NE(f.glyphPaths[g], VG_INVALID_HANDLE) << "glyph " << g;
      distinct.insert(f.glyphPaths[g]);
      EXPECT_EQ(vgGetParameteri(f.glyphPaths[g], VG_PATH_NUM_SEGMENTS), t.instruction_counts[g]) << g;
      EXPECT_EQ(vgGetParameteri(f.glyphPaths[g], VG_PATH_DATATYPE), VG_PATH_DATATYPE_S_32) << g;
      // The scale turns a stored 65536 into 1.0. It is a power of two, which a float holds
      // exactly, so comparing for equality is sound.
      EXPECT_EQ(vgGetParameterf(f.glyphPaths[g], VG_PATH_SCALE), 1.0f / 65536.0f) << g;
      EXPECT_EQ(vgGetPathCapabilities(f.glyphPaths[g]), static_cast<VGbitfield>(VG_PATH_CAPABILITY_ALL)) << g;
    }
    EXPECT_EQ(distinct.size(), 224u);
    // The handle array has 256 entries, and those past glyphCount must still hold the invalid
    // handle.
    for (int g = 224; g < 256; ++g) EXPECT_EQ(f.glyphPaths[g], VG_INVALID_HANDLE) << "entry " << g;
    // The two spaces are valid, empty paths.
    EXPECT_EQ(vgGetParameteri(f.glyphPaths[0], VG_PATH_NUM_SEGMENTS), 0);
    EXPECT_EQ(vgGetParameteri(f.glyphPaths[128], VG_PATH_NUM_SEGMENTS), 0);
    EXPECT_EQ(vgGetError(), VG_NO_ERROR);
  }
}

TEST_F(Typefaces, GlyphPathHoldsTheTableOutlineIn16Dot16) {
  // The table is a flat run of x, y values, so half its length is the number of pairs.
  const int total_pairs = static_cast<int>(std::size(DejaVuSans_glyphPoints) / 2);
  for (int g = 0; g < 224; ++g) {
    // The index table gives only where each glyph starts, counted in pairs. A glyph ends where the
    // next one starts, and glyph 223, having no next one, ends at the end of the table.
    const int next = g + 1 < 224 ? DejaVuSans_glyphPointIndices[g + 1] : total_pairs;
    const int pairs = next - DejaVuSans_glyphPointIndices[g];
    ASSERT_EQ(vgGetParameteri(SansTypeface.glyphPaths[g], VG_PATH_NUM_COORDS), 2 * pairs) << g;
  }
  // Sans '!' spans x 13136..21760 and y 0..63456 stored units.
  VGfloat x = 0, y = 0, w = 0, h = 0;
  vgPathBounds(SansTypeface.glyphPaths[1], &x, &y, &w, &h);
  EXPECT_EQ(x, 13136.0f / 65536.0f);
  EXPECT_EQ(y, 0.0f);
  // 21760 - 13136 is 8624 stored units, about 0.1316 after scaling. Dividing such small integers
  // by 65536 loses nothing, so the bounds can be compared exactly.
  EXPECT_EQ(w, (21760.0f - 13136.0f) / 65536.0f);
  EXPECT_EQ(h, 63456.0f / 65536.0f);
}

// Per glyph: one vgCreatePath, then vgAppendPathData only when it has commands.
TEST_F(Typefaces, LoadfontCreatesThenAppendsGlyphByGlyph) {
  const FaceTables& t = kFaces[1];
  // Counted before the load because the three global faces stay loaded; the test adds 224 paths to
  // them and must give back exactly those.
  const int live = vc_test::live_paths();
  vc_test::start_call_log();
  Typeface f = load(t, 224);
  vc_test::stop_call_log();
  EXPECT_EQ(vc_test::live_paths(), live + 224);
  const std::vector<std::string> log = vc_test::call_log();

  std::size_t line = 0;
  for (int g = 0; g < 224; ++g) {
    SCOPED_TRACE("glyph " + std::to_string(g));
    ASSERT_LT(line, log.size());
    const std::string& create = log[line++];
    // Any result is cut off first; without " = " the whole line is compared. The arguments are the
    // standard format, the S_32 datatype (2), 1/65536 printed to nine digits, a bias of 0, no
    // capacity hints and all capabilities (4095).
    EXPECT_EQ(create.substr(0, create.find(" = ")), "vgCreatePath(0, 2, 1.52587891e-05, 0, 0, 0, 4095)");
    if (create.find(" = ") != std::string::npos) {  // when the log records results
      EXPECT_EQ(result_of(create), f.glyphPaths[g]);
    }
    // An empty glyph logs only its creation, so line already stands at the next glyph's
    // vgCreatePath.
    if (t.instruction_counts[g] == 0) continue;
    ASSERT_LT(line, log.size());
    const std::vector<std::string> args = arguments_of(log[line]);
    EXPECT_EQ(names_of({log[line]})[0], "vgAppendPathData");
    ++line;
    ASSERT_EQ(args.size(), 4u);
    EXPECT_EQ(args[0], std::to_string(f.glyphPaths[g]));
    EXPECT_EQ(args[1], std::to_string(t.instruction_counts[g]));
  }
  // line moves on once for each entry checked, so it equals the log size only if nothing was left
  // over.
  EXPECT_EQ(line, log.size()) << "calls after the last glyph";
  EXPECT_EQ(f.glyphCount, 224);
  unloadfont(f.glyphPaths, f.glyphCount);
  EXPECT_EQ(vc_test::live_paths(), live);
}

// Counts that build nothing: every handle stays invalid and no path is made.
TEST_F(Typefaces, CountsOutsideOneTo256CreateNoPath) {
  const FaceTables& t = kFaces[0];
  const int live = vc_test::live_paths();
  // 0 and 257 sit just outside the accepted range of 1 to 256; the others lie further out on both
  // sides.
  for (int count : {0, -1, -224, 257, 1000}) {
    SCOPED_TRACE("count " + std::to_string(count));
    vc_test::start_call_log();
    Typeface f = load(t, count);
    vc_test::stop_call_log();
    EXPECT_TRUE(vc_test::call_log().empty());
    EXPECT_EQ(vc_test::live_paths(), live);
    for (int g = 0; g < 256; ++g) ASSERT_EQ(f.glyphPaths[g], VG_INVALID_HANDLE) << "entry " << g;
    // A count of zero or below still gives a filled-in record that keeps the count as passed.
    // Above 256 only the upper bound on glyphCount is checked.
    if (count <= 0) {
      EXPECT_EQ(f.glyphCount, count);
      EXPECT_EQ(f.characterMap, t.map);
      EXPECT_EQ(f.glyphAdvances, t.advances);
    } else {
      // A refused record never lets unloadfont past its 256 handles.
      EXPECT_LE(f.glyphCount, 256);
    }
  }
}

TEST_F(Typefaces, SmallCountLoadsOnlyTheFirstGlyphs) {
  vc_test::start_call_log();
  Typeface f = load(kFaces[0], 2);
  vc_test::stop_call_log();
  // The single append belongs to glyph 1; glyph 0 is a space with no commands, so it gets a path
  // but no data.
  EXPECT_EQ(names_of(vc_test::call_log()),
            (std::vector<std::string>{"vgCreatePath", "vgCreatePath", "vgAppendPathData"}));
  EXPECT_EQ(f.glyphCount, 2);
  EXPECT_NE(f.glyphPaths[0], VG_INVALID_HANDLE);
  EXPECT_NE(f.glyphPaths[1], VG_INVALID_HANDLE);
  for (int g = 2; g < 256; ++g) EXPECT_EQ(f.glyphPaths[g], VG_INVALID_HANDLE) << g;
  EXPECT_EQ(vgGetParameteri(f.glyphPaths[1], VG_PATH_NUM_SEGMENTS), 14);
  unloadfont(f.glyphPaths, 2);
}

TEST_F(Typefaces, UnloadfontDestroysTheFirstCountPathsInOrder) {
  const int live = vc_test::live_paths();
  // This is a second copy of Mono with handles of its own, so destroying it leaves MonoTypeface
  // usable for other tests.
  Typeface f = load(kFaces[2], 224);
  vc_test::start_call_log();
  unloadfont(f.glyphPaths, 224);
  vc_test::stop_call_log();
  EXPECT_EQ(vc_test::live_paths(), live);
  std::vector<std::string> expected;
  // The handles are read after the unload, so this relies on unloadfont leaving the old values in
  // the array.
  for (int g = 0; g < 224; ++g) expected.push_back("vgDestroyPath(" + std::to_string(f.glyphPaths[g]) + ")");
  EXPECT_EQ(vc_test::call_log(), expected);
  // Called only for the error it raises. The next line reads that error and so clears it, or
  // TearDown would fail.
  vgGetParameteri(f.glyphPaths[0], VG_PATH_NUM_SEGMENTS);
  EXPECT_EQ(vgGetError(), VG_BAD_HANDLE_ERROR);  // destroyed
}

TEST_F(Typefaces, UnloadfontLeavesEntriesAtAndAboveTheCount) {
  Typeface f = load(kFaces[0], 224);
  const int live = vc_test::live_paths();
  for (int count : {0, -5}) {
    vc_test::start_call_log();
    unloadfont(f.glyphPaths, count);
    vc_test::stop_call_log();
    EXPECT_TRUE(vc_test::call_log().empty()) << "count " << count;
    EXPECT_EQ(vc_test::live_paths(), live) << "count " << count;
  }
  vc_test::start_call_log();
  unloadfont(f.glyphPaths, 3);
  vc_test::stop_call_log();
  EXPECT_EQ(vc_test::call_log().size(), 3u);
  // Glyph 3 is the first one past the count, so it must still answer with its own segment count.
  EXPECT_EQ(vgGetParameteri(f.glyphPaths[3], VG_PATH_NUM_SEGMENTS), DejaVuSans_glyphInstructionCounts[3]);
  EXPECT_EQ(vgGetError(), VG_NO_ERROR);
  // Releases the rest, 224 - 3 = 221 handles starting at entry 3. Starting at entry 0 would pass
  // three destroyed handles again.
  unloadfont(f.glyphPaths + 3, 221);
}

// Teardown releases Sans, Serif, Mono in that order; bring-up loads them in
// the same order, 224 paths each.
TEST_F(Typefaces, TypefaceStepsRunSansSerifMono) {
  std::vector<std::string> destroys;
  // These lines must be built before the reload below, which puts new handles into the same global
  // records.
  for (const FaceTables& t : kFaces)
    for (int g = 0; g < 224; ++g) destroys.push_back("vgDestroyPath(" + std::to_string(t.global->glyphPaths[g]) + ")");
  vc_test::start_call_log();
  unloadtypefaces();
  vc_test::stop_call_log();
  EXPECT_EQ(vc_test::call_log(), destroys);
  // Zero shows that the three faces owned every live path.
  EXPECT_EQ(vc_test::live_paths(), 0);

  vc_test::start_call_log();
  // The reload is checked here, and it also puts back the faces that the other tests in this
  // process expect to find.
  loadtypefaces();
  vc_test::stop_call_log();
  EXPECT_EQ(vc_test::call_log_of("vgCreatePath").size(), 672u);
  EXPECT_EQ(vc_test::live_paths(), 672);
  // Every glyph with an outline gets its data right after its path is made,
  // so the appends name the new handles in loading order.
  std::vector<std::string> appended, expected;
  for (const std::string& line : vc_test::call_log_of("vgAppendPathData")) appended.push_back(arguments_of(line).at(0));
  for (const FaceTables& t : kFaces) {
    EXPECT_EQ(t.global->glyphCount, 224);
    for (int g = 0; g < 224; ++g)
      if (t.instruction_counts[g] != 0) expected.push_back(std::to_string(t.global->glyphPaths[g]));
  }
  EXPECT_EQ(appended, expected);
}

}  // namespace
