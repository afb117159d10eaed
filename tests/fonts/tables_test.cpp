// The committed outline tables of the three built-in faces, read as data.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "DejaVu.h"

namespace {

// Treats the outline tables as plain data and checks that they agree with each other and with
// known values. FACE gathers the arrays of one face into a Face, segments() decodes a glyph
// through the index tables, and contours() and y_extent() build on that. The EveryFace tests check
// rules that hold for all three faces, while the plain tests pin exact numbers for single ones.
// The decoding itself does no bounds checks: it relies on the sizes and running sums that two of
// the tests verify.
constexpr unsigned char kClose = 0, kMove = 2, kLine = 4, kQuad = 10;
// One glyph for each byte from 32 to 255: 256 - 32 = 224.
constexpr int kGlyphs = 224;

// Points at the generated arrays without owning them, so copies are cheap. `point_values` counts
// single integers, two to a coordinate pair, whereas `expected_pairs` counts pairs. The two
// expected totals are written by hand, so they check the arrays independently.
struct Face {
  const char* name;
  const int* points;
  std::size_t point_values;
  const int* point_indices;
  std::size_t point_index_count;
  const unsigned char* instructions;
  std::size_t instruction_count;
  const int* instruction_indices;
  std::size_t instruction_index_count;
  const int* instruction_counts;
  std::size_t instruction_count_count;
  const int* advances;
  std::size_t advance_count;
  const short* map;
  std::size_t map_count;
  std::size_t expected_pairs;
  std::size_t expected_instructions;
};

// A macro because std::size needs the arrays themselves, not pointers to them, and because the
// array names are pasted together from the face's name.
#define FACE(P, pairs, instructions)                                                        \
  Face {                                                                                    \
    #P, P##_glyphPoints, std::size(P##_glyphPoints), P##_glyphPointIndices,                 \
        std::size(P##_glyphPointIndices), P##_glyphInstructions,                            \
        std::size(P##_glyphInstructions), P##_glyphInstructionIndices,                      \
        std::size(P##_glyphInstructionIndices), P##_glyphInstructionCounts,                 \
        std::size(P##_glyphInstructionCounts), P##_glyphAdvances, std::size(P##_glyphAdvances), \
        P##_characterMap, std::size(P##_characterMap), pairs, instructions                  \
  }

// Test names and failure messages show the face by name.
void PrintTo(const Face& face, std::ostream* out) { *out << face.name; }

const Face kSans = FACE(DejaVuSans, 6201, 4753);
const Face kSerif = FACE(DejaVuSerif, 7477, 5669);
const Face kMono = FACE(DejaVuSansMono, 6416, 4892);

struct Pair {
  int x, y;
  bool operator==(const Pair&) const = default;
};

struct Segment {
  unsigned char command;
  std::vector<Pair> pairs;  // 1 for MOVE and LINE, 2 for QUAD, 0 for CLOSE
};

// The default covers CLOSE and also unknown bytes, which therefore take no coordinates; the
// contour test is what rejects an unknown command.
int pairs_of(unsigned char command) {
  switch (command) {
    case kMove:
    case kLine: return 1;
    case kQuad: return 2;
    default: return 0;
  }
}

// One glyph's commands with their pairs, read through the index tables.
std::vector<Segment> segments(const Face& face, int glyph) {
  std::vector<Segment> out;
  const unsigned char* command = face.instructions + face.instruction_indices[glyph];
  // The index counts pairs while the array holds single integers, hence the factor 2: glyph 2 of
  // Sans has index 12 and starts at value 24.
  const int* value = face.points + 2 * face.point_indices[glyph];
  for (int i = 0; i < face.instruction_counts[glyph]; ++i, ++command) {
    Segment segment{*command, {}};
    // `value` is never reset between commands, so each command takes its pairs from where the one
    // before it stopped.
    for (int p = 0; p < pairs_of(*command); ++p, value += 2) segment.pairs.push_back({value[0], value[1]});
    out.push_back(std::move(segment));
  }
  return out;
}

// The glyph's contours as the pairs of their segments, first point first.
std::vector<std::vector<Pair>> contours(const Face& face, int glyph) {
  std::vector<std::vector<Pair>> out;
  for (const Segment& segment : segments(face, glyph)) {
    // Each MOVE opens a new contour. CLOSE adds no pairs, so a box comes out as five: its start
    // and four line ends, the last equal to the start.
    if (segment.command == kMove) out.emplace_back();
    if (!out.empty()) out.back().insert(out.back().end(), segment.pairs.begin(), segment.pairs.end());
  }
  return out;
}

std::pair<int, int> y_extent(const Face& face, int glyph) {
  // The starting values lie outside all coordinates in use, so the first pair replaces both. A
  // glyph without an outline returns them unchanged, with low above high. Control points of curves
  // count as well, so the extent can be larger than the visible shape.
  int low = 1 << 30, high = -(1 << 30);
  for (const auto& contour : contours(face, glyph))
    for (const Pair& p : contour) {
      low = std::min(low, p.y);
      high = std::max(high, p.y);
    }
  return {low, high};
}

// Valid from byte 32 up; smaller bytes would give a negative index. 'e' is 101 and gives 69, byte
// 161 gives 129.
int glyph_of(unsigned char byte) { return byte - 32; }

class EveryFace : public testing::TestWithParam<Face> {};

INSTANTIATE_TEST_SUITE_P(Fonts, EveryFace, testing::Values(kSans, kSerif, kMono),
                         [](const testing::TestParamInfo<Face>& info) { return std::string(info.param.name); });

TEST_P(EveryFace, TablesHaveTheirSizes) {
  const Face& f = GetParam();
  EXPECT_EQ(f.point_values, 2 * f.expected_pairs);
  EXPECT_EQ(f.instruction_count, f.expected_instructions);
  EXPECT_EQ(f.point_index_count, std::size_t{kGlyphs});
  EXPECT_EQ(f.instruction_index_count, std::size_t{kGlyphs});
  EXPECT_EQ(f.instruction_count_count, std::size_t{kGlyphs});
  EXPECT_EQ(f.advance_count, std::size_t{kGlyphs});
  EXPECT_EQ(f.map_count, 256u);
}

TEST_P(EveryFace, IndexTablesAreRunningSumsWithoutGaps) {
  const Face& f = GetParam();
  long commands = 0, pairs = 0;
  for (int g = 0; g < kGlyphs; ++g) {
    // Stops at the first mismatch, since every later glyph would be compared with sums that are
    // already off.
    ASSERT_EQ(f.instruction_indices[g], commands) << "glyph " << g;
    ASSERT_EQ(f.point_indices[g], pairs) << "glyph " << g;
    for (int i = 0; i < f.instruction_counts[g]; ++i)
      pairs += pairs_of(f.instructions[f.instruction_indices[g] + i]);
    commands += f.instruction_counts[g];
  }
  // Ending on the full lengths proves that no commands or pairs are left over after the last
  // glyph.
  EXPECT_EQ(commands, static_cast<long>(f.instruction_count));
  EXPECT_EQ(pairs, static_cast<long>(f.expected_pairs));
}

// Every glyph is a run of closed contours: MOVE, one or more LINE/QUAD, CLOSE,
// and the last segment returns to the MOVE point (the closing segment is
// always written).
TEST_P(EveryFace, GlyphsAreRunsOfClosedContours) {
  const Face& f = GetParam();
  for (int g = 0; g < kGlyphs; ++g) {
    SCOPED_TRACE("glyph " + std::to_string(g));
    const std::vector<Segment> s = segments(f, g);
    std::size_t i = 0;
    // Each round consumes one contour. For the hollow box, i goes from 0 to 6 to 12: the first
    // CLOSE is segment 5, the second segment 11.
    while (i < s.size()) {
      ASSERT_EQ(s[i].command, kMove) << "segment " << i;
      const Pair start = s[i].pairs[0];
      std::size_t j = i + 1;
      while (j < s.size() && (s[j].command == kLine || s[j].command == kQuad)) ++j;
      ASSERT_GT(j, i + 1) << "contour without a drawing segment at " << i;
      // Has to precede the next check, which reads s[j].
      ASSERT_LT(j, s.size()) << "contour without CLOSE at " << i;
      ASSERT_EQ(s[j].command, kClose) << "segment " << j;
      // The last pair is the end point for both kinds of segment; in a QUAD the pair before it is
      // the control point.
      EXPECT_EQ(s[j - 1].pairs.back(), start) << "contour at " << i << " does not return to its start";
      i = j + 1;
    }
  }
}

TEST_P(EveryFace, OnlyTheTwoSpacesHaveNoOutline) {
  const Face& f = GetParam();
  for (int g = 0; g < kGlyphs; ++g)
    EXPECT_EQ(f.instruction_counts[g] == 0, g == 0 || g == 128) << "glyph " << g;
}

TEST_P(EveryFace, CharacterMapSkipsControlBytesAndMapsTheRestInOrder) {
  const Face& f = GetParam();
  // 'A' is byte 65 and must map to glyph 33; -1 marks a byte without a glyph.
  for (int b = 0; b < 256; ++b) EXPECT_EQ(f.map[b], b < 32 ? -1 : b - 32) << "byte " << b;
}

// Stored values are 16 * n for whole n, midpoints 8 * (a + b).
TEST_P(EveryFace, ValuesAreOnTheStoredGrid) {
  const Face& f = GetParam();
  for (int g = 0; g < kGlyphs; ++g) EXPECT_EQ(f.advances[g] % 16, 0) << "advance of glyph " << g;
  // Midpoints need only be multiples of 8: 8456 is 8 * 1057 and not a multiple of 16. The
  // remainder is 0 for negative multiples too, so points below the baseline pass the same test.
  for (std::size_t i = 0; i < f.point_values; ++i) ASSERT_EQ(f.points[i] % 8, 0) << "value " << i;
}

// Bytes 127..159 have no character in the fonts and show glyph 0 of the font.
TEST_P(EveryFace, UnmappedBytesShareTheMissingGlyph) {
  const Face& f = GetParam();
  // Glyph 95 belongs to byte 127, the first of the range; byte 159 ends it at glyph 127.
  const std::vector<Segment> missing = segments(f, 95);
  ASSERT_EQ(missing.size(), 12u);
  for (int g = 96; g <= 127; ++g) {
    SCOPED_TRACE("glyph " + std::to_string(g));
    const std::vector<Segment> s = segments(f, g);
    ASSERT_EQ(s.size(), missing.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
      EXPECT_EQ(s[i].command, missing[i].command);
      EXPECT_EQ(s[i].pairs, missing[i].pairs);
    }
    EXPECT_EQ(f.advances[g], f.advances[95]);
  }
}

// Two boxes, one inside the other: MOVE, 4 LINE, CLOSE twice.
TEST_P(EveryFace, MissingGlyphIsAHollowBox) {
  const Face& f = GetParam();
  const std::vector<Segment> s = segments(f, 95);
  const std::array<unsigned char, 12> expected = {kMove, kLine, kLine, kLine, kLine, kClose,
                                                  kMove, kLine, kLine, kLine, kLine, kClose};
  ASSERT_EQ(s.size(), expected.size());
  for (std::size_t i = 0; i < s.size(); ++i) EXPECT_EQ(s[i].command, expected[i]) << i;
  for (const auto& box : contours(f, 95)) {
    ASSERT_EQ(box.size(), 5u);
    // Five pairs make four edges, each running from pair i to pair i + 1, and the fifth pair
    // repeats the first.
    for (std::size_t i = 0; i < 4; ++i)  // every edge axis-aligned
      EXPECT_TRUE(box[i].x == box[i + 1].x || box[i].y == box[i + 1].y) << "edge " << i;
  }
}

// Release 2.37 hangs ¡ below the baseline; the tables stand it on it.
TEST_P(EveryFace, InvertedExclamationStandsOnTheBaseline) {
  const Face& f = GetParam();
  EXPECT_EQ(y_extent(f, glyph_of(161)).first, 0);
  // ¿ ends in a curve that overshoots the baseline by a little, far less than
  // the 373 font units (15872 stored) it would hang without the correction.
  const int low = y_extent(f, glyph_of(191)).first;
  EXPECT_LE(low, 0);
  // An uncorrected glyph would reach down to about -15872 and fail, while a small overshoot
  // passes.
  EXPECT_GT(low, -2048);
}

// é is e followed by the acute accent ´, moved by whole pixels of the 85 pixel
// em (1024 stored units): component offsets are rounded to the pixel grid.
TEST_P(EveryFace, AccentedLetterIsBaseLetterPlusAccentOnThePixelGrid) {
  const Face& f = GetParam();
  const auto e = contours(f, glyph_of('e'));
  const auto acute = contours(f, glyph_of(180));
  const auto e_acute = contours(f, glyph_of(233));
  // The accented glyph must list the contours of e first and those of the accent after them; the
  // indexing below depends on that order.
  ASSERT_EQ(e_acute.size(), e.size() + acute.size());
  for (std::size_t c = 0; c < e.size(); ++c) EXPECT_EQ(e_acute[c], e[c]) << "contour " << c;
  // The offset is taken from one point, the first of the accent's first contour, and the loop
  // below then demands it of all the others. The remainder check works for shifts in either
  // direction.
  const Pair shift{e_acute[e.size()][0].x - acute[0][0].x, e_acute[e.size()][0].y - acute[0][0].y};
  EXPECT_EQ(shift.x % 1024, 0);
  EXPECT_EQ(shift.y % 1024, 0);
  for (std::size_t c = 0; c < acute.size(); ++c) {
    const auto& moved = e_acute[e.size() + c];
    ASSERT_EQ(moved.size(), acute[c].size());
    for (std::size_t i = 0; i < moved.size(); ++i)
      EXPECT_EQ(moved[i], (Pair{acute[c][i].x + shift.x, acute[c][i].y + shift.y})) << c << ", " << i;
  }
}

TEST(DejaVuSans, SpaceHasNoOutlineAndItsAdvance) {
  EXPECT_EQ(DejaVuSans_glyphInstructionCounts[0], 0);
  EXPECT_EQ(DejaVuSans_glyphAdvances[0], 27664);
  // The space uses up no commands and no pairs, so the glyph after it starts at 0 as well.
  EXPECT_EQ(DejaVuSans_glyphInstructionIndices[1], 0);
  EXPECT_EQ(DejaVuSans_glyphPointIndices[1], 0);
}

TEST(DejaVuSans, ExclamationMarkIsExact) {
  EXPECT_EQ(DejaVuSans_glyphInstructionIndices[1], 0);
  EXPECT_EQ(DejaVuSans_glyphInstructionCounts[1], 14);
  EXPECT_EQ(DejaVuSans_glyphPointIndices[1], 0);
  EXPECT_EQ(DejaVuSans_glyphPointIndices[2], 12);
  EXPECT_EQ(DejaVuSans_glyphAdvances[1], 34896);
  const std::vector<unsigned char> commands(DejaVuSans_glyphInstructions, DejaVuSans_glyphInstructions + 14);
  EXPECT_EQ(commands, (std::vector<unsigned char>{kMove, kLine, kLine, kLine, kLine, kClose, kMove, kLine,
                                                  kLine, kLine, kLine, kLine, kLine, kClose}));
  // 12 pairs, 24 integers. The first five pairs are the dot, from the baseline up to 10800; the
  // other seven are the stem above it, tapering from 63456 down to 20448.
  const std::vector<int> points(DejaVuSans_glyphPoints, DejaVuSans_glyphPoints + 24);
  EXPECT_EQ(points, (std::vector<int>{13136, 10800, 21760, 10800, 21760, 0,     13136, 0,
                                      13136, 10800, 13136, 63456, 21760, 63456, 21760, 35616,
                                      20912, 20448, 14032, 20448, 13136, 35616, 13136, 63456}));
}

TEST(DejaVuSans, AdvancesOfTellingGlyphs) {
  const std::pair<unsigned char, int> rows[] = {
      {'A', 59536}, {'@', 87040}, {'H', 65456}, {'e', 53552}, {'l', 24176}, {'o', 53248}, {160, 27664},
  };
  for (const auto& [byte, advance] : rows) EXPECT_EQ(DejaVuSans_glyphAdvances[glyph_of(byte)], advance) << "byte " << int(byte);
}

TEST(DejaVuSansAndSerif, MissingGlyphAdvance) {
  // The same width in Sans and Serif; Mono is left out because all its glyphs are 52400 wide.
  for (int g = 95; g <= 127; ++g) {
    EXPECT_EQ(DejaVuSans_glyphAdvances[g], 52240) << g;
    EXPECT_EQ(DejaVuSerif_glyphAdvances[g], 52240) << g;
  }
}

// A single-point contour becomes MOVE p, LINE p, CLOSE.
TEST(DejaVuSans, SinglePointContoursBecomeAZeroLengthLine) {
  // u, ì, í, î, ï, ù, ú, û, ü
  for (int byte : {int{'u'}, 236, 237, 238, 239, 249, 250, 251, 252}) {
    const std::vector<Segment> s = segments(kSans, byte - 32);
    bool found = false;
    // Writing the bound as i + 2 < size avoids the unsigned wrap-around that size() - 2 would have
    // on a very short glyph. The whole glyph is searched because the contour's position is not
    // fixed.
    for (std::size_t i = 0; i + 2 < s.size(); ++i)
      found |= s[i].command == kMove && s[i + 1].command == kLine && s[i + 2].command == kClose &&
               s[i].pairs[0] == s[i + 1].pairs[0];
    EXPECT_TRUE(found) << "byte " << byte;
  }
}

TEST(DejaVuSansMono, EveryAdvanceIsTheSame) {
  for (int g = 0; g < kGlyphs; ++g) EXPECT_EQ(DejaVuSansMono_glyphAdvances[g], 52400) << g;
}

// The first contour of Serif's ! opens with two curves; 8456 = 8 * (425 + 632)
// is the midpoint of two off-curve points.
TEST(DejaVuSerif, ExclamationMarkOpensWithImpliedOnCurvePoints) {
  const std::vector<Segment> s = segments(kSerif, 1);
  ASSERT_GE(s.size(), 3u);
  EXPECT_EQ(s[0].command, kMove);
  EXPECT_EQ(s[0].pairs, (std::vector<Pair>{{11856, 4416}}));
  EXPECT_EQ(s[1].command, kQuad);
  // The curve ends halfway between its own control point (11856, 6800) and the next one (15088,
  // 10112): (11856 + 15088) / 2 = 13472 and (6800 + 10112) / 2 = 8456.
  EXPECT_EQ(s[1].pairs, (std::vector<Pair>{{11856, 6800}, {13472, 8456}}));
  EXPECT_EQ(s[2].command, kQuad);
  EXPECT_EQ(s[2].pairs, (std::vector<Pair>{{15088, 10112}, {17504, 10112}}));
}

}  // namespace
