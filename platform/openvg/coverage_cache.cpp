// The coverage cache and the small solid fills that record into it and
// replay from it. See coverage_cache.h.
#include "openvg/coverage_cache.h"

#include <agg_renderer_scanline.h>
#include <agg_scanline_storage_aa.h>

#include <bit>
#include <cmath>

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

// A small shape's placement: the translation split into whole pixels (the
// move) and the fraction of a pixel (part of the coverage), in the
// rasteriser's own step of 1/256 pixel.
struct Placement {
  int dx, dy;                         // whole pixels
  std::int32_t fraction_x, fraction_y;  // in 1/256 pixel
  Matrix local;                       // `t` with only the fraction of its translation
  float ex, ey;                       // the shape's half-extent on the surface
};

constexpr int kSubpixelSteps = 256;

// False when the shape is too large to be moved.
bool place(const Path& path, const Matrix& t, Placement& out) {
  out.ex = std::fabs(t.m[0]) * path.half_width + std::fabs(t.m[3]) * path.half_height;
  out.ey = std::fabs(t.m[1]) * path.half_width + std::fabs(t.m[4]) * path.half_height;
  if (!(out.ex <= kMovableExtent / 2 && out.ey <= kMovableExtent / 2)) return false;
  double whole_x = std::floor(static_cast<double>(t.m[6])), whole_y = std::floor(static_cast<double>(t.m[7]));
  long fraction_x = std::lround((t.m[6] - whole_x) * kSubpixelSteps);
  long fraction_y = std::lround((t.m[7] - whole_y) * kSubpixelSteps);
  if (fraction_x == kSubpixelSteps) fraction_x = 0, whole_x += 1;
  if (fraction_y == kSubpixelSteps) fraction_y = 0, whole_y += 1;
  out.dx = static_cast<int>(whole_x), out.dy = static_cast<int>(whole_y);
  out.fraction_x = static_cast<std::int32_t>(fraction_x), out.fraction_y = static_cast<std::int32_t>(fraction_y);
  out.local = t;
  out.local.m[6] = static_cast<VGfloat>(fraction_x) / kSubpixelSteps;
  out.local.m[7] = static_cast<VGfloat>(fraction_y) / kSubpixelSteps;
  return true;
}

CoverageKey key_of(const Context& ctx, const Path& path, const Matrix& t, const Placement& at) {
  return {path.handle, path.version, t.m[0], t.m[1], t.m[3], t.m[4], at.fraction_x, at.fraction_y,
          static_cast<std::uint32_t>(ctx.fill_rule), static_cast<std::uint32_t>(ctx.rendering_quality)};
}

void replay(Context& ctx, RenderState& st, Surface& surface, const std::vector<std::uint8_t>& data,
            const Placement& at, agg::rgba8 colour) {
  agg::serialized_scanlines_adaptor_aa8 coverage(data.data(), static_cast<unsigned>(data.size()), at.dx, at.dy);
  agg::serialized_scanlines_adaptor_aa8::embedded_scanline line;
  with_renderer(ctx, st, surface, [&](auto& ren) { agg::render_scanlines_aa_solid(coverage, line, ren, colour); });
}

// Rasterises the whole shape at its fraction of a pixel, wherever the surface
// and the scissor cut it (they clip when the coverage is written).
void rasterize_placed(Context& ctx, RenderState& st, const Path& path, const Placement& at) {
  const Matrix& local = at.local;
  const float mx = local.m[0] * path.centre_x + local.m[3] * path.centre_y + local.m[6];
  const float my = local.m[1] * path.centre_x + local.m[4] * path.centre_y + local.m[7];
  const PixelRect box{static_cast<int>(std::floor(mx - at.ex)) - 2, static_cast<int>(std::floor(my - at.ey)) - 2,
                      static_cast<int>(std::ceil(mx + at.ex)) + 2, static_cast<int>(std::ceil(my + at.ey)) + 2};
  prepare_rasterizer(st, ctx, box, to_agg(ctx.fill_rule));
  st.source.attach(path.vertices);
  st.transform = to_agg(local);
  st.fill_curves.approximation_scale(kCurveAccuracy);
  st.rasterizer.add_path(st.fill_curves);
}

// Writes what the rasteriser holds, moved by the whole pixels, and records
// it into `record` on the way when there is one (an empty shape records
// empty coverage).
void write_and_record(Context& ctx, RenderState& st, Surface& surface, const Placement& at, agg::rgba8 colour,
                      std::vector<std::uint8_t>* record) {
  if (record) record->clear();
  if (!st.rasterizer.rewind_scanlines()) return;
  if (record) st.recording.prepare();
  st.packed.reset(st.rasterizer.min_x(), st.rasterizer.max_x());
  with_renderer(ctx, st, surface, [&](auto& ren) {
    OffsetRenderer<std::remove_reference_t<decltype(ren)>> moved(ren, at.dx, at.dy);
    while (st.rasterizer.sweep_scanline(st.packed)) {
      agg::render_scanline_aa_solid(st.packed, moved, colour);
      if (record) st.recording.render(st.packed);
    }
  });
  if (record) {
    record->resize(st.recording.byte_size());
    st.recording.serialize(record->data());
  }
}

}  // namespace

// Through the cache only when the path has been filled before: most paths
// are filled once.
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
  rasterize_placed(ctx, st, path, at);
  write_and_record(ctx, st, surface, at, colour, reused ? &st.coverage.insert(key) : nullptr);
  return true;
}

CoverageCache::CoverageCache(std::size_t entries) : entries_(std::bit_ceil(entries)) {}

std::size_t CoverageCache::slot_of(const CoverageKey& key) const {
  // FNV-1a over the key's fields.
  std::uint64_t h = 1469598103934665603ull;
  const auto mix = [&](std::uint32_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  mix(key.path);
  mix(key.version);
  for (float f : {key.sx, key.shy, key.shx, key.sy}) mix(std::bit_cast<std::uint32_t>(f));
  mix(static_cast<std::uint32_t>(key.fraction_x));
  mix(static_cast<std::uint32_t>(key.fraction_y));
  mix(key.fill_rule ^ (key.quality << 16));
  return static_cast<std::size_t>(h ^ (h >> 29)) & (entries_.size() - 1);
}

const std::vector<std::uint8_t>* CoverageCache::find(const CoverageKey& key) {
  const std::size_t start = slot_of(key);
  for (std::size_t i = 0; i < kProbe; ++i) {
    Entry& e = entries_[(start + i) & (entries_.size() - 1)];
    if (e.last_used != 0 && e.key == key) {
      e.last_used = ++clock_;
      return &e.data;
    }
  }
  return nullptr;
}

std::vector<std::uint8_t>& CoverageCache::insert(const CoverageKey& key) {
  const std::size_t start = slot_of(key);
  Entry* victim = &entries_[start];
  for (std::size_t i = 0; i < kProbe; ++i) {
    Entry& e = entries_[(start + i) & (entries_.size() - 1)];
    if (e.last_used == 0 || e.key == key) {
      victim = &e;
      break;
    }
    if (e.last_used < victim->last_used) victim = &e;
  }
  victim->key = key;
  victim->last_used = ++clock_;
  return victim->data;
}

}  // namespace platform::vg
