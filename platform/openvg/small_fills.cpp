// Solid fills of small shapes, through the coverage cache. See small_fills.h.
#include "openvg/small_fills.h"

#include <agg_renderer_scanline.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "openvg/render.h"
#include "openvg/render_state.h"

namespace platform::vg {
namespace {

// Shapes up to this size (pixels, each way) filled with a solid colour are
// rasterised at the fraction of a pixel of their translation and moved by
// its whole pixels, so that their coverage can be kept and replayed.
constexpr float kMovableExtent = 256;

// Forwards to a renderer with every position moved by whole pixels.
template <class Renderer>
class OffsetRenderer {
 public:
  using color_type = typename Renderer::color_type;
  OffsetRenderer(Renderer& ren, int dx, int dy) : ren_(ren), dx_(dx), dy_(dy) {}
  void blend_hline(int x1, int y, int x2, const color_type& c, agg::cover_type cover) {
    ren_.blend_hline(x1 + dx_, y + dy_, x2 + dx_, c, cover);
  }
  void blend_solid_hspan(int x, int y, int len, const color_type& c, const agg::cover_type* covers) {
    ren_.blend_solid_hspan(x + dx_, y + dy_, len, c, covers);
  }

 private:
  Renderer& ren_;
  int dx_, dy_;
};

// Forwards to the surface's source-over pixels with every position moved by
// whole pixels, for coverage that lies wholly on the surface: what the
// clipping renderer would pass on, without its clipping.
class OffsetPixels {
 public:
  using color_type = agg::rgba8;
  OffsetPixels(SrcOverPixels& pixels, int dx, int dy) : pixels_(pixels), dx_(dx), dy_(dy) {}
  void blend_hline(int x1, int y, int x2, const color_type& c, agg::cover_type cover) {
    pixels_.blend_hline(x1 + dx_, y + dy_, static_cast<unsigned>(x2 - x1 + 1), c, cover);
  }
  void blend_solid_hspan(int x, int y, int len, const color_type& c, const agg::cover_type* covers) {
    pixels_.blend_solid_hspan(x + dx_, y + dy_, static_cast<unsigned>(len), c, covers);
  }

 private:
  SrcOverPixels& pixels_;
  int dx_, dy_;
};

// Asks for the pixels of a box on the surface a few rows before they are
// blended. A small shape touches a few pixels of each of many rows; no
// hardware prefetcher foresees them, and waiting for each row's edge pixels
// from memory takes longer than drawing them. Rows and columns off the
// surface are skipped.
class RowPrefetch {
 public:
  static constexpr int kRowsAhead = 6;
  // The box x0..x1, y0..y1 (inclusive, surface pixels); its first rows are
  // asked for at once.
  RowPrefetch(const Surface& surface, int x0, int y0, int x1, int y1)
      : surface_(surface),
        x0_(std::max(x0, 0)),
        x1_(std::min(x1, surface.width - 1)),
        y1_(std::min(y1, surface.height - 1)) {
    for (int y = y0; y < y0 + kRowsAhead; ++y) fetch(y);
  }
  // Row y is about to be blended.
  void at_row(int y) const { fetch(y + kRowsAhead); }

 private:
  [[gnu::always_inline]] void fetch(int y) const {
    if (y < 0 || y > y1_ || x0_ > x1_) return;
    constexpr std::size_t kLine = 64;
    const std::uint8_t* first = surface_.pixels.data() + (static_cast<std::size_t>(y) * surface_.width + x0_) * 4;
    const std::size_t lines = (static_cast<std::size_t>(x1_ - x0_) * 4 + 3) / kLine + 1;
    for (std::size_t i = 0; i < lines; ++i) {
      __builtin_prefetch(first + i * kLine, 1, 3);
      // Compilers take a prefetch for a statement without effect and drop
      // the loop; the empty volatile statement keeps it.
      asm volatile("" : : "r"(first));
    }
  }
  const Surface& surface_;
  int x0_, x1_, y1_;
};

// An opaque colour written straight from the box rasteriser's rows into the
// pixels of a plain surface, moved by whole pixels and clipped to the
// surface: each pixel blended as the source-over pixels blend the spans of a
// scanline, so the pixels are the same, without the scanline. The rows of
// `box` are asked for ahead, the first ones as soon as it is made (while
// the outline goes in).
class DirectPixels {
 public:
  DirectPixels(Surface& surface, const PixelRect& box, int dx, int dy, agg::rgba8 colour)
      : surface_(surface),
        prefetch_(surface, box.x0 + dx, box.y0 + dy, box.x1 + dx, box.y1 + dy),
        dx_(dx),
        dy_(dy),
        colour_(colour) {}
  void start_row(int y) {
    const int on_surface = y + dy_;
    prefetch_.at_row(on_surface);
    row_ = on_surface >= 0 && on_surface < surface_.height ? surface_.row(on_surface) : nullptr;
  }
  void add_cell(int x, unsigned alpha) {
    x += dx_;
    if (row_ && x >= 0 && x < surface_.width) colour_.blend(at(x), static_cast<std::uint8_t>(alpha));
  }
  void add_span(int x, unsigned len, unsigned alpha) {
    if (!row_) return;
    const int from = std::max(x + dx_, 0), to = std::min(x + dx_ + static_cast<int>(len), surface_.width);
    if (from >= to) return;
    colour_.blend_run(at(from), static_cast<unsigned>(to - from), static_cast<std::uint8_t>(alpha));
  }

 private:
  std::uint8_t* at(int x) const { return row_ + static_cast<std::ptrdiff_t>(x) * 4; }
  Surface& surface_;
  RowPrefetch prefetch_;
  int dx_, dy_;
  OpaqueColour colour_;
  std::uint8_t* row_ = nullptr;
};

// A small shape's placement: the translation split into whole pixels (the
// move) and the phase, the rest rounded to 1/kPhaseSteps pixel (part of the
// coverage).
struct Placement {
  int dx, dy;                   // whole pixels
  std::int32_t phase_x, phase_y;  // in 1/kPhaseSteps pixel
  Matrix local;                 // `t` with only the phase for its translation
  float ex, ey;                 // the shape's half-extent on the surface
};

// Splits one coordinate of the translation into whole pixels and phase:
// v rounded to the nearest 1/kPhaseSteps (halves up), then split by floor
// division. Inline integer steps rather than floor() and lround(), which are
// calls, on every small fill; |v| < 1e9, so every step is exact.
void split(double v, int& whole, std::int32_t& phase) {
  const double steps = v * kPhaseSteps + 0.5;
  auto n = static_cast<long long>(steps);
  if (static_cast<double>(n) > steps) --n;  // floor
  static_assert(kPhaseSteps == 16);
  whole = static_cast<int>(n >> 4);
  phase = static_cast<std::int32_t>(n & 15);
}

// A shape is placed only where its own coordinates, at its phase, lie
// within this many pixels of its origin: the packed scanlines that carry
// its coverage hold 16-bit positions, and its 1/256 pixel fits 32 bits with
// room to be moved (a path far out, brought back by the translation, takes
// the general path, which transforms it first).
constexpr float kMovableReach = 1 << 14;

// False when the shape is too large, or too far from its origin, to be moved.
bool place(const Path& path, const Matrix& t, Placement& out) {
  out.ex = std::fabs(t.m[0]) * path.half_width + std::fabs(t.m[3]) * path.half_height;
  out.ey = std::fabs(t.m[1]) * path.half_width + std::fabs(t.m[4]) * path.half_height;
  if (!(out.ex <= kMovableExtent / 2 && out.ey <= kMovableExtent / 2)) return false;
  // The extent bounds the translation only near the surface, which the
  // caller has checked; far off it a whole pixel count must still fit an int.
  if (!(std::fabs(t.m[6]) < 1e9f && std::fabs(t.m[7]) < 1e9f)) return false;
  split(t.m[6], out.dx, out.phase_x);
  split(t.m[7], out.dy, out.phase_y);
  out.local = t;
  out.local.m[6] = static_cast<VGfloat>(out.phase_x) / kPhaseSteps;
  out.local.m[7] = static_cast<VGfloat>(out.phase_y) / kPhaseSteps;
  const Matrix& m = out.local;
  const float cx = m.m[0] * path.centre_x + m.m[3] * path.centre_y + m.m[6];
  const float cy = m.m[1] * path.centre_x + m.m[4] * path.centre_y + m.m[7];
  return std::fabs(cx) < kMovableReach && std::fabs(cy) < kMovableReach;
}

CoverageKey key_of(const Context& ctx, const Path& path, const Matrix& t, const Placement& at) {
  return {path.handle, path.version, t.m[0], t.m[1], t.m[3], t.m[4], at.phase_x, at.phase_y,
          static_cast<std::uint32_t>(ctx.fill_rule), static_cast<std::uint32_t>(ctx.rendering_quality)};
}

// Source-over onto a plain surface, without mask or scissor: the only clip
// is the surface's edge.
bool plain_target(const Context& ctx, const Surface& surface) {
  return !masking_active(ctx) && !surface.linear && ctx.blend_mode == VG_BLEND_SRC_OVER && !ctx.scissoring;
}

// True when pixels x0..x1, y0..y1 (inclusive), moved by the placement's
// whole pixels, lie on the surface; points the pixels at it then.
bool wholly_on_surface(RenderState& st, Surface& surface, const Placement& at, long long x0, long long y0, long long x1,
                       long long y1) {
  x0 += at.dx, x1 += at.dx, y0 += at.dy, y1 += at.dy;
  if (x0 < 0 || y0 < 0 || x1 >= surface.width || y1 >= surface.height) return false;
  st.buffer.attach(surface.pixels.data(), static_cast<unsigned>(surface.width), static_cast<unsigned>(surface.height),
                   surface.width * 4);
  return true;
}

// Forwards a record's spans to the surface's source-over pixels in one
// colour, for coverage that lies wholly on the surface.
class RecordToPixels {
 public:
  RecordToPixels(SrcOverPixels& pixels, agg::rgba8 colour) : pixels_(pixels), colour_(colour) {}
  void blend_hline(int x, int y, unsigned len, agg::cover_type cover) { pixels_.blend_hline(x, y, len, colour_, cover); }
  void blend_solid_hspan(int x, int y, unsigned len, const agg::cover_type* covers) {
    pixels_.blend_solid_hspan(x, y, len, colour_, covers);
  }

 private:
  SrcOverPixels& pixels_;
  agg::rgba8 colour_;
};

// Forwards a record's spans to a renderer, which clips them, in one colour.
template <class Renderer>
class RecordToRenderer {
 public:
  RecordToRenderer(Renderer& ren, agg::rgba8 colour) : ren_(ren), colour_(colour) {}
  void blend_hline(int x, int y, unsigned len, agg::cover_type cover) {
    ren_.blend_hline(x, y, x + static_cast<int>(len) - 1, colour_, cover);
  }
  void blend_solid_hspan(int x, int y, unsigned len, const agg::cover_type* covers) {
    ren_.blend_solid_hspan(x, y, static_cast<int>(len), colour_, covers);
  }

 private:
  Renderer& ren_;
  agg::rgba8 colour_;
};

// Forwards a record's spans straight to the pixels of a plain surface in
// one opaque colour, for coverage that lies wholly on it.
class RecordToOpaquePixels {
 public:
  RecordToOpaquePixels(Surface& surface, agg::rgba8 colour) : surface_(surface), colour_(colour) {}
  void blend_hline(int x, int y, unsigned len, agg::cover_type cover) { colour_.blend_run(at(x, y), len, cover); }
  void blend_solid_hspan(int x, int y, unsigned len, const agg::cover_type* covers) {
    colour_.blend_cells(at(x, y), len, covers);
  }

 private:
  std::uint8_t* at(int x, int y) {
    if (y != y_) y_ = y, row_ = surface_.row(y);
    return row_ + static_cast<std::ptrdiff_t>(x) * 4;
  }
  Surface& surface_;
  OpaqueColour colour_;
  int y_ = std::numeric_limits<int>::min();
  std::uint8_t* row_ = nullptr;
};

// Coverage wholly on a plain surface, its spans blended without a call for
// each: a glyph's rows are a few short spans, where the call would cost as
// much as the span.
void replay_unclipped(RenderState& st, Surface& surface, const std::vector<std::uint8_t>& data, const Placement& at,
                      agg::rgba8 colour) {
  if (colour.a == agg::rgba8::base_mask) {
    RecordToOpaquePixels out(surface, colour);
    return for_each_span(data.data(), data.size(), at.dx, at.dy, out);
  }
  RecordToPixels out(st.src_over_pixels, colour);
  for_each_span(data.data(), data.size(), at.dx, at.dy, out);
}

// Stored coverage, moved by the placement's whole pixels. Coverage wholly
// on a plain surface goes straight into the pixels, which get the calls the
// clipping renderer would have given them, so the pixels are the same;
// anything else goes through the renderer, which clips it.
void replay(Context& ctx, RenderState& st, Surface& surface, const std::vector<std::uint8_t>& data,
            const Placement& at, agg::rgba8 colour) {
  if (data.size() <= CoverageRecording::kHeaderBytes) return;  // empty coverage
  const RecordBounds b = record_bounds(data.data());
  if (plain_target(ctx, surface) && wholly_on_surface(st, surface, at, b.x0, b.y0, b.x1, b.y1))
    return replay_unclipped(st, surface, data, at, colour);
  with_renderer(ctx, st, surface, [&](auto& ren) {
    RecordToRenderer<std::remove_reference_t<decltype(ren)>> out(ren, colour);
    for_each_span(data.data(), data.size(), at.dx, at.dy, out);
  });
}

// The box the shape lies in at its phase, with a margin.
PixelRect placed_box(const Path& path, const Placement& at) {
  const Matrix& local = at.local;
  const float mx = local.m[0] * path.centre_x + local.m[3] * path.centre_y + local.m[6];
  const float my = local.m[1] * path.centre_x + local.m[4] * path.centre_y + local.m[7];
  return {static_cast<int>(std::floor(mx - at.ex)) - 2, static_cast<int>(std::floor(my - at.ey)) - 2,
          static_cast<int>(std::ceil(mx + at.ex)) + 2, static_cast<int>(std::ceil(my + at.ey)) + 2};
}

// Points the converters at the path under `transform`. A small shape's
// curves need no bounding, so they go through small_curves, never through
// the bounder a stroke or a large fill left its box in.
void prepare_outline(RenderState& st, const Path& path, const agg::trans_affine& transform) {
  st.source.attach(path.vertices);
  st.transform = transform;
  st.small_curves.approximation_scale(kCurveAccuracy);
}

// Anti-aliased shapes go through the box rasteriser, whose cells and
// scanlines are AGG's own; without anti-aliasing, through AGG's rasteriser
// (its coverage threshold).
bool uses_box_raster(const Context& ctx) { return ctx.rendering_quality != VG_RENDERING_QUALITY_NONANTIALIASED; }

// Hands a path filled for the first time to the box rasteriser through the
// shape cache: the outline of a path of its shape, flattened where its first
// vertex was the origin, moved to where this path's first vertex lands.
void add_shape_outline(RenderState& st, const Path& path, const Placement& at) {
  const Matrix& m = at.local;
  const float linear[4] = {m.m[0], m.m[1], m.m[3], m.m[4]};
  const Vertex& first = path.vertices.front();
  const double a = m.m[0], b = m.m[1], c = m.m[3], d = m.m[4];
  const double first_x = a * first.x + c * first.y, first_y = b * first.x + d * first.y;
  const std::vector<FlatPoint>* points = st.shapes.find(path.vertices, linear);
  if (!points) {
    prepare_outline(st, path, agg::trans_affine(a, b, c, d, -first_x, -first_y));
    std::vector<FlatPoint>& flat = st.shapes.insert(path.vertices, linear);
    BoxRaster::flatten(st.small_curves, flat);
    points = &flat;
  }
  st.box_raster.add_points(*points, first_x + m.m[6], first_y + m.m[7]);
  if (points->size() > OutlineCache::kMostPoints) st.shapes.forget(path.vertices, linear);
}

// Hands the shape at its phase to the box rasteriser. A path filled before
// takes its outline at this size from the outline cache (flattened at no
// translation the first time), moved by the phase in 1/256 pixel; any other
// is flattened where it lies.
void add_outline(RenderState& st, const Path& path, const Placement& at, bool reused) {
  if (!reused) {
    if (ShapeOutlineCache::keeps(path.vertices)) return add_shape_outline(st, path, at);
    prepare_outline(st, path, to_agg(at.local));
    return st.box_raster.add_path(st.small_curves);
  }
  const Matrix& m = at.local;
  const OutlineKey key{path.handle, path.version, m.m[0], m.m[1], m.m[3], m.m[4]};
  const std::vector<OutlinePoint>* points = st.outlines.find(key);
  if (!points) {
    prepare_outline(st, path, agg::trans_affine(m.m[0], m.m[1], m.m[3], m.m[4], 0, 0));
    std::vector<OutlinePoint>& flat = st.outlines.insert(key);
    BoxRaster::flatten(st.small_curves, flat);
    points = &flat;
  }
  constexpr int kStep = agg::poly_subpixel_scale / kPhaseSteps;  // one phase step in 1/256 pixel
  st.box_raster.add_points(*points, at.phase_x * kStep, at.phase_y * kStep);
  if (points->size() > OutlineCache::kMostPoints) st.outlines.forget(key);
}

// Rasterises the whole shape at its phase, wherever the surface and the
// scissor cut it (they clip when the coverage is written), with AGG's
// rasteriser.
void rasterize_placed(Context& ctx, RenderState& st, const Path& path, const Placement& at) {
  prepare_rasterizer(st, ctx, placed_box(path, at), to_agg(ctx.fill_rule));
  prepare_outline(st, path, to_agg(at.local));
  st.rasterizer.add_path(st.small_curves);
}

// Writes what the rasteriser holds, moved by the whole pixels, and records
// it on the way into st.recording when `record`; false when the rasteriser
// holds nothing.
bool write_and_record(Context& ctx, RenderState& st, Surface& surface, const Placement& at, agg::rgba8 colour,
                      bool record) {
  if (!st.rasterizer.rewind_scanlines()) return false;
  if (record) st.recording.prepare(st.rasterizer.min_x(), st.rasterizer.min_y());
  st.packed.reset(st.rasterizer.min_x(), st.rasterizer.max_x());
  with_renderer(ctx, st, surface, [&](auto& ren) {
    OffsetRenderer<std::remove_reference_t<decltype(ren)>> moved(ren, at.dx, at.dy);
    while (st.rasterizer.sweep_scanline(st.packed)) {
      agg::render_scanline_aa_solid(st.packed, moved, colour);
      if (record) st.recording.render(st.packed);
    }
  });
  return true;
}

// The same through the box rasteriser; false when it holds nothing.
bool box_write_and_record(Context& ctx, RenderState& st, Surface& surface, const Path& path, const Placement& at,
                          agg::rgba8 colour, bool reused, bool record) {
  const PixelRect box = placed_box(path, at);
  if (!st.box_raster.start(box, to_agg(ctx.fill_rule))) {
    rasterize_placed(ctx, st, path, at);
    return write_and_record(ctx, st, surface, at, colour, record);
  }
  if (!record && colour.a == agg::rgba8::base_mask && plain_target(ctx, surface)) {
    DirectPixels direct(surface, box, at.dx, at.dy, colour);
    add_outline(st, path, at, reused);
    return st.box_raster.sweep_into(direct);
  }
  const RowPrefetch prefetch(surface, box.x0 + at.dx, box.y0 + at.dy, box.x1 + at.dx, box.y1 + at.dy);
  add_outline(st, path, at, reused);
  if (record) st.recording.prepare(box.x0, box.y0);
  const auto write = [&](auto& moved) {
    return st.box_raster.sweep(st.packed, [&](const agg::scanline_p8& line) {
      prefetch.at_row(line.y() + at.dy);
      agg::render_scanline_aa_solid(line, moved, colour);
      if (record) st.recording.render(line);
    });
  };
  if (plain_target(ctx, surface) && wholly_on_surface(st, surface, at, box.x0 - 1, box.y0 - 1, box.x1 + 1, box.y1 + 1)) {
    OffsetPixels moved(st.src_over_pixels, at.dx, at.dy);
    return write(moved);
  }
  bool drawn = false;
  with_renderer(ctx, st, surface, [&](auto& ren) {
    OffsetRenderer<std::remove_reference_t<decltype(ren)>> moved(ren, at.dx, at.dy);
    drawn = write(moved);
  });
  return drawn;
}

// Stores what write_and_record() recorded (nothing when `drawn` is false:
// empty coverage). A recording that did not fit its form is not kept.
void store(RenderState& st, const CoverageKey& key, bool drawn) {
  if (drawn && !st.recording.fits()) return;
  const std::size_t bytes = drawn ? st.recording.byte_size() : 0;
  std::vector<std::uint8_t>& data = st.coverage.insert(key, bytes);
  if (drawn) st.recording.serialize(data.data());
}

}  // namespace

// Through the cache only when the path has been filled before (most paths
// are filled once) and the placement has been seen before.
bool fill_small_solid(Context& ctx, RenderState& st, Surface& surface, Path& path, const Matrix& t) {
  Paint& paint = fill_paint(ctx);
  if (!paints_one_colour(paint)) return false;
  Placement at;
  if (!place(path, t, at)) return false;
  const agg::rgba8 colour = to_agg(color_transformed(ctx, paint.solid));
  const CoverageKey key = key_of(ctx, path, t, at);
  const bool reused = ++path.fills > 1;
  if (reused)
    if (const std::vector<std::uint8_t>* data = st.coverage.find(key)) {
      replay(ctx, st, surface, *data, at, colour);
      return true;
    }
  const bool record = reused && st.coverage.seen_before(key);
  bool drawn;
  if (uses_box_raster(ctx)) {
    drawn = box_write_and_record(ctx, st, surface, path, at, colour, reused, record);
  } else {
    rasterize_placed(ctx, st, path, at);
    drawn = write_and_record(ctx, st, surface, at, colour, record);
  }
  if (record) store(st, key, drawn);
  return true;
}

CoverageStats coverage_stats(const RenderState& state) {
  const CoverageCache& c = state.coverage;
  return {c.lookups(), c.hits(), c.entries(), c.bytes()};
}

}  // namespace platform::vg
