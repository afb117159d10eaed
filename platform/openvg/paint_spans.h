// Paint spans: what fills the rasteriser's coverage for a paint. A solid
// colour, a linear or radial gradient through its ramp and spread mode, or a
// pattern image through its tiling mode (image_spans.h). Internal to the
// renderer.
//
// Call order: the caller has filled st.rasterizer and chosen the renderer
// (with_renderer); these sweep the rasteriser into it. Degenerate input: a
// paint-to-surface matrix that cannot be inverted draws nothing; a gradient
// of zero length or radius draws its ramp's last colour everywhere; a missing
// pattern image draws the paint's colour; a ramp that cannot be allocated
// sets VG_OUT_OF_MEMORY_ERROR and draws nothing.
#pragma once

#include <algorithm>

#include "openvg/render_state.h"

namespace platform::vg {

// A renderer that keeps the colour of every pixel it is given, whatever its
// coverage, in `pixels` (width a row, row 0 the bottom row): the paint under
// an image drawn in an image mode that combines the two (image_modes.cpp).
// Pixels outside the width x height surface are dropped.
class PaintCapture {
 public:
  using color_type = agg::rgba8;
  PaintCapture(agg::rgba8* pixels, int width, int height) : pixels_(pixels), width_(width), height_(height) {}

  void blend_hline(int x1, int y, int x2, const color_type& c, agg::cover_type) { store(x1, y, x2 - x1 + 1, &c, 0); }
  void blend_solid_hspan(int x, int y, int len, const color_type& c, const agg::cover_type*) {
    store(x, y, len, &c, 0);
  }
  void blend_color_hspan(int x, int y, int len, const color_type* colors, const agg::cover_type*, agg::cover_type) {
    store(x, y, len, colors, 1);
  }

 private:
  // `len` pixels from (x, y): colors[i * step].
  void store(int x, int y, int len, const color_type* colors, int step) {
    if (y < 0 || y >= height_) return;
    for (int i = std::max(0, -x); i < len && x + i < width_; ++i)
      pixels_[static_cast<std::size_t>(y) * width_ + x + i] = colors[i * step];
  }

  agg::rgba8* pixels_;
  int width_, height_;
};

// Fills what the rasteriser holds with `paint`, whose paint space maps to the
// surface by `paint_to_surface`.
template <class Renderer>
void render_paint(Renderer& ren, RenderState& st, Context& ctx, Paint& paint, const Matrix& paint_to_surface);

extern template void render_paint(SrcOverRenderer&, RenderState&, Context&, Paint&, const Matrix&);
extern template void render_paint(CompOpRenderer&, RenderState&, Context&, Paint&, const Matrix&);
extern template void render_paint(MaskedSrcOverRenderer&, RenderState&, Context&, Paint&, const Matrix&);
extern template void render_paint(MaskedCompOpRenderer&, RenderState&, Context&, Paint&, const Matrix&);
extern template void render_paint(LinearLightRenderer&, RenderState&, Context&, Paint&, const Matrix&);
extern template void render_paint(MaskedLinearLightRenderer&, RenderState&, Context&, Paint&, const Matrix&);
extern template void render_paint(PaintCapture&, RenderState&, Context&, Paint&, const Matrix&);

}  // namespace platform::vg

