// Context lifetime, defaults, the current context and errors.
//
// Call order: create_context() (nullptr when memory is short), then
// make_current() with the surface EGL binds, which recomputes the scissor
// region and the cull rectangle for it; destroy_context() last. A context
// without a surface draws nothing; errors keep the oldest unread one
// (set_error), which vgGetError hands out and clears.
#include "openvg/context.h"

#include <algorithm>
#include <new>

#include "openvg/paint.h"
#include "openvg/render.h"

namespace platform::vg {
namespace detail {
thread_local constinit Context* current __attribute__((tls_model("initial-exec"))) = nullptr;
}  // namespace detail

Context::Context() { set_defaults(*this); }

Context::~Context() {
  fill_paint.reset();
  stroke_paint.reset();
  default_paint.reset();
  handles.clear();
  destroy_render_state(render);
}

void set_defaults(Context& ctx) {
  ctx.matrix_mode = VG_MATRIX_PATH_USER_TO_SURFACE;
  ctx.fill_rule = VG_EVEN_ODD;
  ctx.image_quality = VG_IMAGE_QUALITY_FASTER;
  ctx.rendering_quality = VG_RENDERING_QUALITY_BETTER;
  ctx.blend_mode = VG_BLEND_SRC_OVER;
  ctx.image_mode = VG_DRAW_IMAGE_NORMAL;

  ctx.scissoring = false;
  ctx.scissor_rects.clear();

  ctx.color_transform = false;
  ctx.color_transform_values = {1, 1, 1, 1, 0, 0, 0, 0};

  ctx.stroke_line_width = 1.0f;
  ctx.stroke_cap_style = VG_CAP_BUTT;
  ctx.stroke_join_style = VG_JOIN_MITER;
  ctx.stroke_miter_limit = 4.0f;
  ctx.stroke_dash_pattern.clear();
  ctx.stroke_dash_phase = 0.0f;
  ctx.stroke_dash_phase_reset = false;

  ctx.tile_fill_color = {0, 0, 0, 0};
  ctx.clear_color = {0, 0, 0, 0};
  ctx.glyph_origin = {0, 0};

  ctx.masking = false;
  ctx.pixel_layout = VG_PIXEL_LAYOUT_UNKNOWN;
  ctx.filter_format_linear = false;
  ctx.filter_format_premultiplied = false;
  ctx.filter_channel_mask = VG_RED | VG_GREEN | VG_BLUE | VG_ALPHA;

  ctx.matrices.fill(Matrix{});
  ctx.fill_paint.reset();
  ctx.stroke_paint.reset();
  ctx.error = VG_NO_ERROR;
  update_scissor_region(ctx);
}

void set_error(Context& ctx, VGErrorCode code) {
  if (ctx.error == VG_NO_ERROR) ctx.error = code;
}

VGHandle register_object(Context& ctx, Object* object) {
  object->alive_counter = &ctx.alive[static_cast<int>(object->kind)];
  ++*object->alive_counter;
  const VGHandle handle = ctx.handles.insert(object);
  if (handle == VG_INVALID_HANDLE) {
    retain(object);
    release(object);  // deletes it and corrects the count
    set_error(ctx, VG_OUT_OF_MEMORY_ERROR);
  }
  return handle;
}

namespace {

PixelRect surface_rect(const Context& ctx) {
  const Surface* surface = bound_surface(ctx);
  if (!surface) return {};
  return {0, 0, surface->width, surface->height};
}

// A scissor rectangle given as x, y, width, height, clamped to the surface;
// the arithmetic is in 64 bits so extreme values cannot overflow.
PixelRect scissor_rect(const VGint* r, const PixelRect& surface) {
  const long long x0 = r[0], y0 = r[1];
  const long long x1 = x0 + std::max<VGint>(r[2], 0), y1 = y0 + std::max<VGint>(r[3], 0);
  const auto clamp_x = [&](long long v) { return static_cast<int>(std::clamp<long long>(v, surface.x0, surface.x1)); };
  const auto clamp_y = [&](long long v) { return static_cast<int>(std::clamp<long long>(v, surface.y0, surface.y1)); };
  return {clamp_x(x0), clamp_y(y0), clamp_x(x1), clamp_y(y1)};
}

// Splits the union of `rects` into disjoint rectangles: horizontal bands
// between the distinct y edges, and within each band the covered x runs.
std::vector<PixelRect> disjoint_union(const std::vector<PixelRect>& rects) {
  std::vector<int> ys;
  for (const PixelRect& r : rects) ys.insert(ys.end(), {r.y0, r.y1});
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  std::vector<PixelRect> out;
  std::vector<std::pair<int, int>> runs;
  for (std::size_t band = 0; band + 1 < ys.size(); ++band) {
    const int y0 = ys[band], y1 = ys[band + 1];
    runs.clear();
    for (const PixelRect& r : rects)
      if (r.y0 <= y0 && r.y1 >= y1) runs.emplace_back(r.x0, r.x1);
    std::sort(runs.begin(), runs.end());
    for (std::size_t i = 0; i < runs.size();) {
      int x0 = runs[i].first, x1 = runs[i].second;
      for (++i; i < runs.size() && runs[i].first <= x1; ++i) x1 = std::max(x1, runs[i].second);
      // Merge with the same run of the band below, keeping the list short.
      auto below = std::find_if(out.begin(), out.end(), [&](const PixelRect& p) {
        return p.y1 == y0 && p.x0 == x0 && p.x1 == x1;
      });
      if (below != out.end()) below->y1 = y1;
      else out.push_back({x0, y0, x1, y1});
    }
  }
  return out;
}

}  // namespace

void update_scissor_region(Context& ctx) {
  const PixelRect surface = surface_rect(ctx);
  std::vector<PixelRect> rects;
  for (std::size_t i = 0; i + 4 <= ctx.scissor_rects.size(); i += 4) {
    const PixelRect r = scissor_rect(&ctx.scissor_rects[i], surface);
    if (!r.empty()) rects.push_back(r);
  }
  ctx.scissor_region = disjoint_union(rects);
  PixelRect bounds{surface.x1, surface.y1, surface.x0, surface.y0};
  for (const PixelRect& r : ctx.scissor_region) {
    bounds.x0 = std::min(bounds.x0, r.x0);
    bounds.y0 = std::min(bounds.y0, r.y0);
    bounds.x1 = std::max(bounds.x1, r.x1);
    bounds.y1 = std::max(bounds.y1, r.y1);
  }
  ctx.scissor_bounds = ctx.scissor_region.empty() ? PixelRect{} : bounds;
  update_cull_rect(ctx);
}

void update_cull_rect(Context& ctx) {
  // Not drawable_bounds(): a surface whose pixel buffer does not match is
  // culled against its size, and found out by the draw that survives.
  const Surface* s = ctx.surface;
  PixelRect area;
  if (s) area = ctx.scissoring ? ctx.scissor_bounds : PixelRect{0, 0, s->width, s->height};
  ctx.cull_rect = {static_cast<float>(area.x0 - 1), static_cast<float>(area.y0 - 1), static_cast<float>(area.x1 + 1),
                   static_cast<float>(area.y1 + 1)};
}

Context* create_context() {
  Context* ctx = nullptr;
  try {  // nothrow new covers only the allocation; the members' own may throw
    ctx = new Context;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  ctx->render = create_render_state();
  Paint* black = new (std::nothrow) Paint;
  if (!ctx->render || !black) {
    delete black;
    delete ctx;
    return nullptr;
  }
  ctx->default_paint = Ref<Paint>(black);
  return ctx;
}

void destroy_context(Context* context) {
  if (!context) return;
  if (detail::current == context) detail::current = nullptr;
  delete context;
}

void make_current(Context* context, Surface* surface) {
  detail::current = context;
  if (!context) return;
  // A context that takes up another surface finds its mask all ones
  // (OpenVG 1.1 §7.2).
  if (surface && surface != context->surface) surface->mask.clear();
  context->surface = surface;
  update_scissor_region(*context);
}

}  // namespace platform::vg
