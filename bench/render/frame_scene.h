// The geometry of one application frame, shared by both renderers: seven
// labelled discs, the two banner bands and a line of banner text, with glyphs
// from five hand-written letter-like outlines.
#pragma once

#include <VG/openvg.h>

#include <array>
#include <cstdint>
#include <vector>

namespace render_bench {

constexpr int kWidth = 720, kHeight = 576;

// One glyph outline in 16.16 fixed point per point of text size, y up, the pen
// at x = 0 on the baseline; commands are MOVE, LINE, QUAD and CLOSE (absolute).
struct GlyphOutline {
  std::vector<VGubyte> commands;
  std::vector<std::int32_t> coords;  // x, y pairs
  std::int32_t advance = 0;
};

constexpr int kGlyphCount = 5;
const std::array<GlyphOutline, kGlyphCount>& glyph_outlines();

struct Disc {
  float x, y, diameter;  // centre, bottom-up canvas pixels
  std::uint8_t red, green, blue;
};
const std::array<Disc, 7>& discs();

// The five glyphs of every disc's label.
constexpr std::array<int, 5> kLabel = {0, 1, 2, 3, 4};

// The point size that makes the label 0.96 x the disc's diameter wide.
float label_size(const Disc& disc);
// Label colour by the disc's luminance: true for black, false for white.
bool label_is_black(const Disc& disc);

// The advance width of `count` glyphs at `size` points, as text drawing sums it.
float text_width(const int* glyphs, int count, float size);

// The banner: 40 glyphs at point size 19, baseline y = 28, starting at x = 12.
constexpr int kBannerGlyphs = 40;
constexpr float kBannerSize = 19, kBannerX = 12, kBannerY = 28;
const std::array<int, kBannerGlyphs>& banner_text();

// Fills a 720 x 576 RGBA buffer with a picture-like pattern for the snapshot.
void paint_picture(std::uint8_t* pixels);

}  // namespace render_bench
