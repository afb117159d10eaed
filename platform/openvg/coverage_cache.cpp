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

}  // namespace

// Through the cache only when the path has been filled before: most paths
// are filled once.
bool fill_small_solid(Context& ctx, RenderState& st, Surface& surface, Path& path, const Matrix& t) {
  Paint& paint = fill_paint(ctx);
  if (!paints_one_colour(paint)) return false;
  const float ex = std::fabs(t.m[0]) * path.half_width + std::fabs(t.m[3]) * path.half_height;
  const float ey = std::fabs(t.m[1]) * path.half_width + std::fabs(t.m[4]) * path.half_height;
  if (!(ex <= kMovableExtent / 2 && ey <= kMovableExtent / 2)) return false;

  // Whole pixels and the fraction in 1/256 pixel, the rasteriser's own step.
  double whole_x = std::floor(static_cast<double>(t.m[6])), whole_y = std::floor(static_cast<double>(t.m[7]));
  long fraction_x = std::lround((t.m[6] - whole_x) * 256), fraction_y = std::lround((t.m[7] - whole_y) * 256);
  if (fraction_x == 256) fraction_x = 0, whole_x += 1;
  if (fraction_y == 256) fraction_y = 0, whole_y += 1;
  const int dx = static_cast<int>(whole_x), dy = static_cast<int>(whole_y);
  Matrix local = t;
  local.m[6] = static_cast<VGfloat>(fraction_x) / 256;
  local.m[7] = static_cast<VGfloat>(fraction_y) / 256;

  const agg::rgba8 colour = to_agg(color_transformed(ctx, paint.solid));
  const auto replay = [&](const std::vector<std::uint8_t>& data) {
    agg::serialized_scanlines_adaptor_aa8 coverage(data.data(), static_cast<unsigned>(data.size()), dx, dy);
    agg::serialized_scanlines_adaptor_aa8::embedded_scanline line;
    with_renderer(ctx, st, surface, [&](auto& ren) { agg::render_scanlines_aa_solid(coverage, line, ren, colour); });
  };

  const CoverageKey key{path.handle, path.version, t.m[0], t.m[1], t.m[3], t.m[4],
                        static_cast<std::int32_t>(fraction_x), static_cast<std::int32_t>(fraction_y),
                        static_cast<std::uint32_t>(ctx.fill_rule), static_cast<std::uint32_t>(ctx.rendering_quality)};
  const bool reused = ++path.fills > 1;
  if (reused)
    if (const std::vector<std::uint8_t>* data = st.coverage.find(key)) {
      replay(*data);
      return true;
    }

  // The whole shape, wherever the surface and the scissor cut it: they clip
  // when the coverage is written.
  const float mx = local.m[0] * path.centre_x + local.m[3] * path.centre_y + local.m[6];
  const float my = local.m[1] * path.centre_x + local.m[4] * path.centre_y + local.m[7];
  const PixelRect box{static_cast<int>(std::floor(mx - ex)) - 2, static_cast<int>(std::floor(my - ey)) - 2,
                      static_cast<int>(std::ceil(mx + ex)) + 2, static_cast<int>(std::ceil(my + ey)) + 2};
  prepare_rasterizer(st, ctx, box, to_agg(ctx.fill_rule));
  st.source.attach(path.vertices);
  st.transform = to_agg(local);
  st.fill_curves.approximation_scale(kCurveAccuracy);
  st.rasterizer.add_path(st.fill_curves);

  // Written straight away; recorded on the way when the path is reused.
  std::vector<std::uint8_t>* record = reused ? &st.coverage.insert(key) : nullptr;
  if (record) record->clear();
  if (!st.rasterizer.rewind_scanlines()) return true;
  if (record) st.recording.prepare();
  st.packed.reset(st.rasterizer.min_x(), st.rasterizer.max_x());
  with_renderer(ctx, st, surface, [&](auto& ren) {
    OffsetRenderer<std::remove_reference_t<decltype(ren)>> moved(ren, dx, dy);
    while (st.rasterizer.sweep_scanline(st.packed)) {
      agg::render_scanline_aa_solid(st.packed, moved, colour);
      if (record) st.recording.render(st.packed);
    }
  });
  if (record) {
    record->resize(st.recording.byte_size());
    st.recording.serialize(record->data());
  }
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
