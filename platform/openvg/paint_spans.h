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

#include "openvg/render_state.h"

namespace platform::vg {

// Fills what the rasteriser holds with `paint`, whose paint space maps to the
// surface by `paint_to_surface`.
template <class Renderer>
void render_paint(Renderer& ren, RenderState& st, Context& ctx, Paint& paint, const Matrix& paint_to_surface);

extern template void render_paint(SrcOverRenderer&, RenderState&, Context&, Paint&, const Matrix&);
extern template void render_paint(CompOpRenderer&, RenderState&, Context&, Paint&, const Matrix&);

}  // namespace platform::vg

