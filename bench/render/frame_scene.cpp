#include "frame_scene.h"

#include <sstream>
#include <string>

namespace render_bench {
namespace {

// Outlines in 1/128 of a point: M x y, L x y, Q cx cy x y, Z. Each letter has
// two contours, the outer shape and its counter, about 0.9 pt tall.
const char* const kOutlineText[kGlyphCount] = {
    // O
    "M 96 60 Q 96 86 83 104 Q 70 122 52 122 Q 34 122 21 104 Q 8 86 8 60 Q 8 34 21 16 Q 34 -2 52 -2 "
    "Q 70 -2 83 16 Q 96 34 96 60 Z "
    "M 80 60 Q 80 79 72 93 Q 64 106 52 106 Q 40 106 32 93 Q 24 79 24 60 Q 24 41 32 27 Q 40 14 52 14 "
    "Q 64 14 72 27 Q 80 41 80 60 Z",
    // D
    "M 10 0 L 50 0 Q 96 0 96 60 Q 96 120 50 120 L 10 120 Z "
    "M 26 16 L 48 16 Q 80 16 80 60 Q 80 104 48 104 L 26 104 Z",
    // A
    "M 0 0 L 18 0 L 28 34 L 76 34 L 86 0 L 104 0 L 62 114 Q 52 132 42 114 Z "
    "M 34 50 L 70 50 L 52 100 Z",
    // P
    "M 10 0 L 26 0 L 26 48 L 56 48 Q 96 48 96 84 Q 96 120 56 120 L 10 120 Z "
    "M 26 64 L 54 64 Q 80 64 80 84 Q 80 104 54 104 L 26 104 Z",
    // R
    "M 10 0 L 26 0 L 26 48 L 48 48 L 78 0 L 98 0 L 66 50 Q 96 58 96 84 Q 96 120 56 120 L 10 120 Z "
    "M 26 64 L 54 64 Q 80 64 80 84 Q 80 104 54 104 L 26 104 Z",
};

constexpr std::int32_t kUnit = 65536 / 128;  // one outline unit in 16.16 per point
constexpr std::int32_t kAdvance = 112 * kUnit;

GlyphOutline parse_outline(const char* text) {
  GlyphOutline glyph;
  glyph.advance = kAdvance;
  std::istringstream in(text);
  std::string op;
  auto take_points = [&](int pairs) {
    for (int i = 0; i < 2 * pairs; ++i) {
      int v;
      in >> v;
      glyph.coords.push_back(v * kUnit);
    }
  };
  while (in >> op) {
    if (op == "M") glyph.commands.push_back(VG_MOVE_TO_ABS), take_points(1);
    if (op == "L") glyph.commands.push_back(VG_LINE_TO_ABS), take_points(1);
    if (op == "Q") glyph.commands.push_back(VG_QUAD_TO_ABS), take_points(2);
    if (op == "Z") glyph.commands.push_back(VG_CLOSE_PATH);
  }
  return glyph;
}

}  // namespace

const std::array<GlyphOutline, kGlyphCount>& glyph_outlines() {
  static const std::array<GlyphOutline, kGlyphCount> outlines = [] {
    std::array<GlyphOutline, kGlyphCount> all;
    for (int i = 0; i < kGlyphCount; ++i) all[i] = parse_outline(kOutlineText[i]);
    return all;
  }();
  return outlines;
}

const std::array<Disc, 7>& discs() {
  static const std::array<Disc, 7> all = {{
      {96, 470, 35, 255, 255, 0},
      {230, 380, 50, 0, 0, 255},
      {395, 488, 64, 200, 40, 60},
      {560, 400, 78, 30, 200, 120},
      {640, 210, 92, 128, 128, 128},
      {170, 190, 106, 250, 150, 20},
      {420, 220, 120, 90, 20, 160},
  }};
  return all;
}

float text_width(const int* glyphs, int count, float size) {
  float width = 0;
  for (int i = 0; i < count; ++i)
    width += (static_cast<float>(glyph_outlines()[glyphs[i]].advance) * size) * (1.0f / 65536);
  return width;
}

float label_size(const Disc& disc) {
  const float width_at_one_point = text_width(kLabel.data(), static_cast<int>(kLabel.size()), 1.0f);
  return 0.96f * disc.diameter / width_at_one_point;
}

bool label_is_black(const Disc& disc) {
  return 0.299 * disc.red + 0.587 * disc.green + 0.114 * disc.blue >= 128;
}

const std::array<int, kBannerGlyphs>& banner_text() {
  static const std::array<int, kBannerGlyphs> text = [] {
    std::array<int, kBannerGlyphs> t;
    for (int i = 0; i < kBannerGlyphs; ++i) t[i] = (i * 3 + i / 5) % kGlyphCount;
    return t;
  }();
  return text;
}

void paint_picture(std::uint8_t* pixels) {
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* p = pixels + (static_cast<std::size_t>(y) * kWidth + x) * 4;
      p[0] = static_cast<std::uint8_t>(x * 255 / kWidth);
      p[1] = static_cast<std::uint8_t>(y * 255 / kHeight);
      p[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
      p[3] = 255;
    }
}

}  // namespace render_bench
