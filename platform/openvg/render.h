// The renderer as the rest of OpenVG sees it: drawing paths and images into
// the context's surface through Anti-Grain Geometry. The pieces are pipeline.cpp
// (the order of a draw), paint_spans, image_spans, fast_fills and coverage_cache;
// render_state.h holds what they share.
//
// Call order: create_render_state() with the context (nullptr when memory is
// short), draw_path() / draw_image() for each draw, destroy_render_state()
// with the context. Draws without a surface, or that cannot touch it, do
// nothing.
#pragma once

#include <cstdint>

namespace platform::vg {

struct RenderState;

// The rasteriser, scanlines, converters and span buffers a context reuses
// for every draw; nullptr when memory is short.
RenderState* create_render_state();
void destroy_render_state(RenderState* state);

struct Context;
struct Path;
struct Image;
struct Matrix;

// Draws `path` in `paint_modes` (VG_FILL_PATH | VG_STROKE_PATH) with its user
// space mapped to the surface by `user_to_surface`.
void draw_path(Context& ctx, Path& path, unsigned paint_modes, const Matrix& user_to_surface);

// Draws `image` with its pixel space mapped to the surface by `image_to_surface`.
void draw_image(Context& ctx, Image& image, const Matrix& image_to_surface);

// What the coverage cache of a context has done: look-ups of draws that
// may be replayed, how many were served, and what it holds.
struct CoverageStats {
  std::uint64_t lookups = 0, hits = 0;
  std::uint64_t entries = 0, bytes = 0;
};
CoverageStats coverage_stats(const RenderState& state);

}  // namespace platform::vg
