// The same frame drawn by cairo into an ARGB32 image surface: the same discs,
// bands and glyph outlines (quadratics raised to cubics), the same even-odd
// fill rule, default antialiasing, y flipped to cairo's top-down rows.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>

#include "frame_scene.h"

namespace render_bench {

class CairoFrame {
 public:
  CairoFrame();
  ~CairoFrame();
  CairoFrame(const CairoFrame&) = delete;
  CairoFrame& operator=(const CairoFrame&) = delete;

  void clear_white();
  void draw_vector_part();
  void copy_snapshot();  // paint of a 720 x 576 image with OPERATOR_SOURCE

  // Pixel (x, y), row 0 at the bottom as on our surface, as R, G, B.
  std::array<int, 3> rgb(int x, int y) const;

 private:
  void fill_colour(int red, int green, int blue);
  void draw_text(float x, float y, const int* glyphs, int count, float size);

  cairo_surface_t* target_ = nullptr;
  cairo_surface_t* snapshot_ = nullptr;
  cairo_t* cr_ = nullptr;
  std::array<cairo_path_t*, kGlyphCount> glyphs_{};
  std::array<std::int32_t, kGlyphCount> advances_{};
};

}  // namespace render_bench
