// The same frames drawn by cairo into an ARGB32 image surface: the same discs,
// bands and glyph outlines (quadratics raised to cubics), the same even-odd
// fill rule, default antialiasing, y flipped to cairo's top-down rows.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <vector>

#include "frame_scene.h"

namespace render_bench {

class CairoFrame {
 public:
  explicit CairoFrame(int width = kWidth, int height = kHeight);
  ~CairoFrame();
  CairoFrame(const CairoFrame&) = delete;
  CairoFrame& operator=(const CairoFrame&) = delete;

  void clear_white();
  void copy_snapshot();  // a plain copy: paint of the snapshot with OPERATOR_SOURCE
  void draw_discs(const std::vector<Disc>& discs, bool labels);
  void draw_vector_part(const std::vector<Disc>& discs);
  void draw_text(float x, float y, const int* glyphs, int count, float size);
  void draw_block(const TextBlock& block);  // in white
  void finish() { cairo_surface_flush(target_); }

  // Pixel (x, y), row 0 at the bottom as on our surface, as R, G, B.
  std::array<int, 3> rgb(int x, int y) const;

 private:
  void fill_colour(int red, int green, int blue);

  int width_, height_;
  cairo_surface_t* target_ = nullptr;
  cairo_surface_t* snapshot_ = nullptr;
  cairo_t* cr_ = nullptr;
  std::array<cairo_path_t*, kGlyphCount> glyphs_{};
  std::array<std::int32_t, kGlyphCount> advances_{};
};

}  // namespace render_bench
