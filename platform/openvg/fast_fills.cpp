// The fast fills: rectangles on whole pixels, and plain pixel writes for
// clears. See fast_fills.h.
#include "openvg/fast_fills.h"

#include <algorithm>
#include <cmath>

#include "openvg/paint.h"
#include "openvg/path.h"
#include "openvg/render_state.h"

namespace platform::vg {
namespace {

bool is_whole(double v) { return v == std::floor(v); }

}  // namespace

// A solid rectangle on pixel boundaries: every pixel inside is fully
// covered and none outside is touched, which is what the rasteriser would
// give, so it is written directly.
bool fill_rectangle_directly(Context& ctx, RenderState& st, Surface& surface, Path& path, const Matrix& t,
                             const PixelRect& area) {
  if (!path.is_rectangle || t.m[1] != 0 || t.m[3] != 0) return false;
  Paint& paint = fill_paint(ctx);
  if (!paints_one_colour(paint)) return false;
  double x0, y0, x1, y1;
  transform_point(t, path.rectangle.x0, path.rectangle.y0, x0, y0);
  transform_point(t, path.rectangle.x1, path.rectangle.y1, x1, y1);
  if (!is_whole(x0) || !is_whole(y0) || !is_whole(x1) || !is_whole(y1)) return false;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  // Clamped on both sides: a corner far off the surface does not fit an int.
  const auto within = [](double v, int lo, int hi) { return static_cast<int>(std::clamp<double>(v, lo, hi)); };
  const int left = within(x0, area.x0, area.x1), right = within(x1, area.x0, area.x1);
  const int bottom = within(y0, area.y0, area.y1), top = within(y1, area.y0, area.y1);
  if (left >= right || bottom >= top) return true;
  const agg::rgba8 colour = to_agg(color_transformed(ctx, paint.solid));
  with_renderer(ctx, st, surface, [&](auto& ren) {
    for (int y = bottom; y < top; ++y) ren.blend_hline(left, y, right - 1, colour, agg::cover_full);
  });
  return true;
}

bool defer_whole_clear(Context& ctx, VGint x, VGint y, VGint width, VGint height, const std::uint8_t colour[4]) {
  Surface* surface = bound_surface(ctx);
  if (!surface || ctx.scissoring) return false;
  const long long x1 = static_cast<long long>(x) + width, y1 = static_cast<long long>(y) + height;
  if (x > 0 || y > 0 || x1 < surface->width || y1 < surface->height) return false;
  surface->defer_clear(colour);
  return true;
}

// Whole rows are one run; otherwise the first row is a run and every other
// row a copy of it.
void fill_pixels(Surface& surface, const PixelRect& r, const std::uint8_t colour[4]) {
  const std::size_t width = static_cast<std::size_t>(r.x1 - r.x0);
  std::uint8_t* first = surface.row(r.y0) + static_cast<std::size_t>(r.x0) * 4;
  if (r.x0 == 0 && r.x1 == surface.width) return fill_run(first, width * static_cast<std::size_t>(r.y1 - r.y0), colour);
  fill_run(first, width, colour);
  for (int y = r.y0 + 1; y < r.y1; ++y) std::memcpy(surface.row(y) + static_cast<std::size_t>(r.x0) * 4, first, width * 4);
}

}  // namespace platform::vg
