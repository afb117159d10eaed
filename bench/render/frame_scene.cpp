// The frames' geometry: glyph outlines, disc placements and flights, the
// banner text and the snapshot picture. See frame_scene.h.
#include "frame_scene.h"

#include <cmath>
#include <random>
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

// A coordinate of 96 becomes 96 * 512 = 49152, which is 0.75 in 16.16.
constexpr std::int32_t kUnit = 65536 / 128;  // one outline unit in 16.16 per point
constexpr std::int32_t kAdvance = 112 * kUnit;

// A letter picks the command and then takes its own numbers, so that coords stays in step with
// commands: one pair for M and L, control point and end point for Q, none for Z.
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
  // Parsed on the first call and kept until the program ends, so references to the outlines stay
  // valid.
  static const std::array<GlyphOutline, kGlyphCount> outlines = [] {
    std::array<GlyphOutline, kGlyphCount> all;
    for (int i = 0; i < kGlyphCount; ++i) all[i] = parse_outline(kOutlineText[i]);
    return all;
  }();
  return outlines;
}

const std::vector<Disc>& show_discs() {
  // Speeds of balloons at every stage of their flight: rising, at the top, falling.
  static const std::vector<Disc> all = {{
      {96, 470, 35, 255, 255, 0, 14, 4},
      {230, 380, 50, 0, 0, 255, -21, 17},
      {395, 488, 64, 200, 40, 60, 11, -6},
      {560, 400, 78, 30, 200, 120, -26, 29},
      {640, 210, 92, 128, 128, 128, 18, 33},
      {170, 190, 106, 250, 150, 20, -12, -14},
      {420, 220, 120, 90, 20, 160, 23, 9},
  }};
  return all;
}

std::vector<Disc> spread_discs(int count, int width, int height) {
  std::mt19937 random(1234);
  const auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
  std::vector<Disc> all;
  for (int i = 0; i < count; ++i) {
    // Initialisers in braces run from left to right, which fixes the order of the draws from the
    // generator; an extra draw here would change every later disc.
    Disc d{uniform(0, width), uniform(0, height), uniform(35, 120), static_cast<std::uint8_t>(random()),
           static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())};
    d.vx = uniform(10, 30) * (i % 2 ? -1 : 1);
    d.vy = uniform(-20, 25);
    all.push_back(d);
  }
  return all;
}

void fly(std::vector<Disc>& discs, int width, int height) {
  constexpr float kGravity = 0.4f;
  for (Disc& d : discs) {
    // The move uses the speed from before gravity: a vy of 25 lifts the disc by 6.25 pixels and
    // then becomes 24.68.
    d.x += d.vx / 4;
    d.y += d.vy / 4;
    d.vy -= kGravity / 1.25f;
    // The tests are strict and the wraps land exactly on the limits, so a disc just wrapped is not
    // caught again by the tests below.
    if (d.x < -50) d.x = width + 50;
    if (d.x > width + 50) d.x = -50;
    if (d.y > height + 50) d.y = -50;
    if (d.y < -50) {  // launched again, with its old speeds turned upwards
      d.x = d.vx < 0 ? static_cast<float>(width) : 0.0f;
      d.y = 0;
      // The new vy comes from the diameter alone, 25 to just under 40: a diameter of 64 gives 29.
      // vx is kept and has picked the corner above.
      d.vy = 25 + std::fmod(d.diameter, 15.0f);
    }
  }
}

std::vector<Disc> drifted(const std::vector<Disc>& base, int frame) {
  std::vector<Disc> out = base;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Offsets are added to the base place, so they don't build up from frame to frame. The index
    // puts neighbouring discs a radian apart.
    const float phase = 0.07f * static_cast<float>(frame) + static_cast<float>(i);
    out[i].x += 6 * std::sin(phase);
    out[i].y += 6 * std::cos(1.3f * phase);
  }
  return out;
}

// The sum uses the same expression as the pen in VgFrame::draw_text, so centred text lands where
// it was measured. Glyph numbers index the outlines unchecked and must be 0 to 4.
float text_width(const int* glyphs, int count, float size) {
  float width = 0;
  for (int i = 0; i < count; ++i)
    width += (static_cast<float>(glyph_outlines()[glyphs[i]].advance) * size) * (1.0f / 65536);
  return width;
}

float label_size(const Disc& disc) {
  // Width grows in proportion to size: five advances of 0.875 make 4.375 at one point, so a disc
  // 35 wide gets 7.68.
  const float width_at_one_point = text_width(kLabel.data(), static_cast<int>(kLabel.size()), 1.0f);
  return 0.96f * disc.diameter / width_at_one_point;
}

bool label_is_black(const Disc& disc) {
  return 0.299 * disc.red + 0.587 * disc.green + 0.114 * disc.blue >= 128;
}

const std::array<int, kBannerGlyphs>& banner_text() {
  static const std::array<int, kBannerGlyphs> text = [] {
    std::array<int, kBannerGlyphs> t;
    // Steps of 3 visit all five glyphs, and i / 5 shifts each next group by one: 0 3 1 4 2, then 1
    // 4 2 0 3.
    for (int i = 0; i < kBannerGlyphs; ++i) t[i] = (i * 3 + i / 5) % kGlyphCount;
    return t;
  }();
  return text;
}

void paint_picture(std::uint8_t* pixels, int width, int height) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Rows are packed without padding, so the buffer must hold width * height * 4 bytes.
      std::uint8_t* p = pixels + (static_cast<std::size_t>(y) * width + x) * 4;
      p[0] = static_cast<std::uint8_t>(x * 255 / width);
      p[1] = static_cast<std::uint8_t>(y * 255 / height);
      p[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
      p[3] = 255;
    }
}

}  // namespace render_bench
