// The small-shape rasteriser. See box_raster.h. The edge walk below follows
// AGG's rasterizer_cells_aa (line() and render_hline()) step for step, so
// that every cell gets the cover and area AGG would give it; only where the
// cells are kept differs. Edges arrive clipped to the box, at most
// kMaxBoxSide pixels of 256 steps each way, so every product and quotient
// fits 32 bits (AGG needs 64 for any size), which divides faster.
#include "openvg/box_raster.h"

#include <algorithm>

namespace platform::vg {
namespace {

constexpr int kScale = agg::poly_subpixel_scale;
constexpr int kMask = agg::poly_subpixel_mask;

}  // namespace

bool BoxRaster::start(const PixelRect& box, agg::filling_rule_e rule) {
  const int width = box.x1 - box.x0 + 2, height = box.y1 - box.y0 + 2;
  if (box.x1 < box.x0 || box.y1 < box.y0 || width > kMaxBoxSide || height > kMaxBoxSide) return false;
  if (min_y_ <= max_y_) {  // a shape was started and never swept
    std::fill(cells_.begin(), cells_.end(), Cell{});
    std::fill(rows_.begin(), rows_.end(), Row{});
    min_y_ = kEmpty, max_y_ = -kEmpty;
  }
  const std::size_t size = static_cast<std::size_t>(width) * height;
  if (cells_.size() < size) cells_.resize(size);
  if (rows_.size() < static_cast<std::size_t>(height)) rows_.resize(height);
  box_ = box, width_ = width, height_ = height, rule_ = rule;
  clip_ = {box.x0 * kScale, box.y0 * kScale, box.x1 * kScale, box.y1 * kScale};
  clipper_.clip_box(clip_.x0, clip_.y0, clip_.x1, clip_.y1);
  open_ = false;
  return true;
}

void BoxRaster::move_to(int x, int y) {
  close();
  start_x_ = last_x_ = x, start_y_ = last_y_ = y;
  last_inside_ = inside(x, y);
}

// A line with both ends in the box is walked as AGG's clipper would pass it
// on, unchanged; any other goes through the clipper, from its first end.
void BoxRaster::line_to(int x, int y) {
  const bool in = inside(x, y);
  if (in && last_inside_) {
    line(last_x_, last_y_, x, y);
  } else {
    clipper_.move_to(last_x_, last_y_);
    clipper_.line_to(*this, x, y);
  }
  last_x_ = x, last_y_ = y, last_inside_ = in;
  open_ = true;
}

void BoxRaster::close() {
  if (!open_) return;
  line_to(start_x_, start_y_);
  open_ = false;
}

[[gnu::always_inline]] inline void BoxRaster::render_hline(const Grid& grid, int ey, int x1, int y1, int x2, int y2) {
  int ex1 = x1 >> kShift;
  const int ex2 = x2 >> kShift;
  const int fx1 = x1 & kMask, fx2 = x2 & kMask;
  if (y1 == y2) return;
  const int cy = ey - grid.y0;
  if (static_cast<unsigned>(cy) >= static_cast<unsigned>(grid.height)) return;  // cannot happen inside the clip box
  Cell* const cells = grid.cells + static_cast<std::size_t>(cy) * grid.width;
  const RowCells row{cells, grid.rows[cy].touched, grid.x0, grid.width};
  if (ex1 == ex2) return row.add(ex1, y2 - y1, (fx1 + fx2) * (y2 - y1));

  // A run of adjacent cells on the row.
  int p = (kScale - fx1) * (y2 - y1);
  int first = kScale, incr = 1;
  int dx = x2 - x1;
  if (dx < 0) p = fx1 * (y2 - y1), first = 0, incr = -1, dx = -dx;
  int delta = p / dx;
  int mod = p % dx;
  if (mod < 0) --delta, mod += dx;
  row.add(ex1, delta, (fx1 + first) * delta);
  ex1 += incr;
  y1 += delta;
  if (ex1 != ex2) {
    p = kScale * (y2 - y1 + delta);
    int lift = p / dx;
    int rem = p % dx;
    if (rem < 0) --lift, rem += dx;
    mod -= dx;
    while (ex1 != ex2) {
      delta = lift;
      mod += rem;
      if (mod >= 0) mod -= dx, ++delta;
      row.add(ex1, delta, kScale * delta);
      y1 += delta;
      ex1 += incr;
    }
  }
  delta = y2 - y1;
  row.add(ex2, delta, (fx2 + kScale - first) * delta);
}

void BoxRaster::line(int x1, int y1, int x2, int y2) {
  const int dx = x2 - x1;
  int dy = y2 - y1;
  const int ex1 = x1 >> kShift;
  int ey1 = y1 >> kShift;
  const int ey2 = y2 >> kShift;
  const int fy1 = y1 & kMask, fy2 = y2 & kMask;
  cover_rows(std::min(ey1, ey2), std::max(ey1, ey2));
  // In locals: the stores to cells could otherwise alias the members.
  const Grid grid{cells_.data(), rows_.data(), box_.x0, box_.y0, width_, height_};
  if (ey1 == ey2) return render_hline(grid, ey1, x1, fy1, x2, fy2);

  int incr = 1, first = kScale;
  if (dx == 0) {
    // Vertical: one cell a row, the same cover and area in every full row.
    const int two_fx = (x1 - (ex1 << kShift)) << 1;
    if (dy < 0) first = 0, incr = -1;
    int delta = first - fy1;
    grid.add(ex1, ey1, delta, two_fx * delta);
    ey1 += incr;
    delta = first + first - kScale;
    for (; ey1 != ey2; ey1 += incr) grid.add(ex1, ey1, delta, two_fx * delta);
    delta = fy2 - kScale + first;
    return grid.add(ex1, ey1, delta, two_fx * delta);
  }

  // Several rows: a row's part of the line each.
  int p = (kScale - fy1) * dx;
  if (dy < 0) p = fy1 * dx, first = 0, incr = -1, dy = -dy;
  int delta = p / dy;
  int mod = p % dy;
  if (mod < 0) --delta, mod += dy;
  int x_from = x1 + delta;
  render_hline(grid, ey1, x1, fy1, x_from, first);
  ey1 += incr;
  if (ey1 != ey2) {
    p = kScale * dx;
    int lift = p / dy;
    int rem = p % dy;
    if (rem < 0) --lift, rem += dy;
    mod -= dy;
    while (ey1 != ey2) {
      delta = lift;
      mod += rem;
      if (mod >= 0) mod -= dy, ++delta;
      const int x_to = x_from + delta;
      render_hline(grid, ey1, x_from, kScale - first, x_to, first);
      x_from = x_to;
      ey1 += incr;
    }
  }
  render_hline(grid, ey1, x_from, kScale - first, x2, fy2);
}

}  // namespace platform::vg
