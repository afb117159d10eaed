// The geometry of the frames both renderers draw, shared by them: labelled
// discs (still, or flying as the show's balloons fly), the two banner bands,
// lines of banner text, and the snapshot picture under it all; glyphs come
// from five hand-written letter-like outlines.
#pragma once

#include <VG/openvg.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace render_bench {

// The show's canvas, where a surface size is not given.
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
  float vx = 0, vy = 0;  // pixels a frame, times 4, as the show keeps them
};

// The seven discs of the show's frame, in fixed places.
const std::vector<Disc>& show_discs();

// `count` discs spread over a width x height surface, diameters 35 to 120,
// each with a launch speed like the show's balloons (seeded, so every run
// draws the same flights).
std::vector<Disc> spread_discs(int count, int width, int height);

// One frame of the show's physics: a disc moves by a quarter of its speed
// and falls under gravity; off the sides it wraps, below the bottom it is
// launched again from a bottom corner.
void fly(std::vector<Disc>& discs, int width, int height);

// `base` in frame `frame` of a drift: every disc wanders around its place by
// up to 6 pixels, by fractions of a pixel from frame to frame, so that it
// stays on the surface.
std::vector<Disc> drifted(const std::vector<Disc>& base, int frame);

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

// A block of text: lines of banner glyphs, each line `per_line` glyphs long
// (the last one shorter), the first baseline at (x, y), the next ones
// `leading` pixels below and each `indent` pixels further right than the
// one above (fractions of a pixel give every line other placements).
struct TextBlock {
  float x, y, size, leading;
  int glyphs, per_line;
  float indent = 0;
};

// Calls draw_text(x, y, glyphs, count, size) for each line of the block: the
// banner's glyphs repeated to per_line a line, each line `leading` lower and
// `indent` further right, the last one holding what is left.
template <class DrawText>
void for_each_block_line(const TextBlock& block, DrawText draw_text) {
  std::vector<int> line(static_cast<std::size_t>(block.per_line));
  for (int i = 0; i < block.per_line; ++i) line[i] = banner_text()[i % kBannerGlyphs];
  float x = block.x, y = block.y;
  for (int done = 0; done < block.glyphs; done += block.per_line, y -= block.leading, x += block.indent)
    draw_text(x, y, line.data(), std::min(block.per_line, block.glyphs - done), block.size);
}

// Fills a width x height RGBA buffer with a picture-like pattern for the snapshot.
void paint_picture(std::uint8_t* pixels, int width, int height);

}  // namespace render_bench
