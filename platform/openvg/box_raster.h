// A rasteriser for small shapes: the same cells as AGG's scanline
// rasteriser (the same fixed-point edges, cover and area, clipped by AGG's
// own clipper), but accumulated into a dense array over the shape's box
// instead of a list of cells that must be sorted; a bitmap a row marks the
// cells an edge touched, so that a row is swept in the order of x by
// walking its set bits. The scanlines it gives are pixel for pixel the ones
// AGG gives. Internal to the renderer; used by the small solid fills.
//
// Call order: start() with the box (whole pixels) and the fill rule, then
// move_to() / line_to() / close() in 1/256 pixel (add_path() does this for a
// vertex source), then sweep() hands each row with coverage to a callback as
// an AGG scanline. The array is left zeroed for the next shape. A box larger
// than kMaxBoxSide either way is refused by start().
#pragma once

#include <agg_basics.h>
#include <agg_rasterizer_sl_clip.h>
#include <agg_scanline_p.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "openvg/context.h"

namespace platform::vg {

// A vertex of a flattened outline as the box rasteriser takes it, in 1/256
// pixel.
struct OutlinePoint {
  enum Command : std::uint8_t { kMove, kLine, kClose };
  std::int32_t x, y;
  Command command;
};

// The same before it is placed: in pixels, to be moved by a fraction of one.
struct FlatPoint {
  double x, y;
  OutlinePoint::Command command;
};

class BoxRaster {
 public:
  static constexpr int kMaxBoxSide = 264;

  // Ready for a shape lying within `box`; false when the box is too large.
  bool start(const PixelRect& box, agg::filling_rule_e rule);

  void move_to(int x, int y);
  void line_to(int x, int y);
  void close();

  // Adds every vertex of `source`, in pixels, as AGG's add_path() does.
  template <class Source>
  void add_path(Source& source) {
    double x, y;
    unsigned cmd;
    source.rewind(0);
    while (!agg::is_stop(cmd = source.vertex(&x, &y))) {
      if (agg::is_move_to(cmd)) move_to(upscale(x), upscale(y));
      else if (agg::is_vertex(cmd)) line_to(upscale(x), upscale(y));
      else if (agg::is_close(cmd)) close();
    }
  }

  // Appends every vertex of `source` to `out` (OutlinePoint or FlatPoint) in
  // the form add_points() takes: add_points(out, 0, 0) then adds what
  // add_path(source) would.
  template <class Source, class Point>
  static void flatten(Source& source, std::vector<Point>& out) {
    double x, y;
    unsigned cmd;
    source.rewind(0);
    while (!agg::is_stop(cmd = source.vertex(&x, &y))) {
      if (agg::is_move_to(cmd)) out.push_back({point_of(x, out), point_of(y, out), OutlinePoint::kMove});
      else if (agg::is_vertex(cmd)) out.push_back({point_of(x, out), point_of(y, out), OutlinePoint::kLine});
      else if (agg::is_close(cmd)) out.push_back({0, 0, OutlinePoint::kClose});
    }
  }

  // Adds a flattened outline moved by (dx, dy): in 1/256 pixel for
  // OutlinePoints, in pixels for FlatPoints.
  template <class Point, class Offset>
  void add_points(const std::vector<Point>& points, Offset dx, Offset dy) {
    for (const Point& p : points) {
      if (p.command == OutlinePoint::kMove) move_to(placed(p.x, dx), placed(p.y, dy));
      else if (p.command == OutlinePoint::kLine) line_to(placed(p.x, dx), placed(p.y, dy));
      else close();
    }
  }

  // Calls row(scanline) for every row that has coverage, bottom up; false
  // when none has.
  template <class Row>
  bool sweep(agg::scanline_p8& sl, Row row) {
    close();
    if (min_y_ > max_y_) return false;
    bool any = false;
    sl.reset(box_.x0 - 1, box_.x1 + 1);
    for (int y = min_y_; y <= max_y_; ++y) {
      sl.reset_spans();
      sweep_row_by_rule(sl, y);
      if (sl.num_spans() == 0) continue;
      sl.finalize(y);
      any = true;
      row(sl);
    }
    min_y_ = kEmpty, max_y_ = -kEmpty;
    return any;
  }

  // The same coverage handed to `out` without a scanline between: for every
  // row out.start_row(y), then the calls a scanline would get, in the order
  // of x: out.add_cell(x, alpha) for a pixel an edge crosses, out.add_span(x,
  // len, alpha) for the pixels up to the next. False when nothing is covered.
  template <class Out>
  bool sweep_into(Out& out) {
    close();
    if (min_y_ > max_y_) return false;
    bool any = false;
    for (int y = min_y_; y <= max_y_; ++y) {
      out.start_row(y);
      any |= sweep_row_by_rule(out, y);
    }
    min_y_ = kEmpty, max_y_ = -kEmpty;
    return any;
  }

  // Called by AGG's clipper: one edge, in 1/256 pixel, inside the box.
  void line(int x1, int y1, int x2, int y2);

 private:
  static constexpr int kEmpty = 1 << 30;
  static constexpr int kShift = agg::poly_subpixel_shift;  // 8: 1/256 pixel
  static int upscale(double v) { return agg::ras_conv_int_sat::upscale(v); }
  // A coordinate as flatten() keeps it, and as add_points() moves it.
  static std::int32_t point_of(double v, const std::vector<OutlinePoint>&) { return upscale(v); }
  static double point_of(double v, const std::vector<FlatPoint>&) { return v; }
  static int placed(std::int32_t v, int d) { return v + d; }
  static int placed(double v, double d) { return upscale(v + d); }

  // Widens the rows to sweep to [lo, hi], kept within the box.
  void cover_rows(int lo, int hi) {
    lo = std::max(lo, box_.y0), hi = std::min(hi, box_.y0 + height_ - 1);
    if (lo > hi) return;
    if (lo < min_y_) min_y_ = lo;
    if (hi > max_y_) max_y_ = hi;
  }
  struct Cell;
  struct Row;
  // One row's cells and touched bits, held in locals while an edge walks
  // the row (stores to cells could otherwise alias the members).
  struct RowCells {
    Cell* cells;
    std::uint64_t* touched;
    int x0, width;
    void add(int x, int cover, int area) const {
      const int cx = x - x0;
      if (static_cast<unsigned>(cx) >= static_cast<unsigned>(width)) return;  // cannot happen inside the clip box
      cells[cx].cover += cover;
      cells[cx].area += area;
      touched[cx >> 6] |= std::uint64_t{1} << (cx & 63);
    }
  };
  // The cells and rows as locals for the edge walk.
  struct Grid {
    Cell* cells;
    Row* rows;
    int x0, y0, width, height;
    void add(int x, int y, int cover, int area) const {
      const int cy = y - y0;
      if (static_cast<unsigned>(cy) >= static_cast<unsigned>(height)) return;  // cannot happen inside the clip box
      RowCells{cells + static_cast<std::size_t>(cy) * width, rows[cy].touched, x0, width}.add(x, cover, area);
    }
  };
  void render_hline(const Grid& grid, int ey, int x1, int y1, int x2, int y2);
  template <bool kEvenOdd, class Out>
  bool sweep_row(Out& out, int y);
  template <class Out>
  bool sweep_row_by_rule(Out& out, int y) {
    return rule_ == agg::fill_even_odd ? sweep_row<true>(out, y) : sweep_row<false>(out, y);
  }
  template <bool kEvenOdd>
  static unsigned alpha(int area);

  struct Cell {
    int cover = 0, area = 0;
  };
  struct Row {
    std::uint64_t touched[(kMaxBoxSide + 63) / 64] = {};  // bit x - box x0: the cell holds an edge
  };
  bool inside(int x, int y) const { return x >= clip_.x0 && x <= clip_.x1 && y >= clip_.y0 && y <= clip_.y1; }

  agg::rasterizer_sl_clip_int_sat clipper_;
  PixelRect clip_{};  // the box in 1/256 pixel
  PixelRect box_{};
  int width_ = 0, height_ = 0;
  agg::filling_rule_e rule_ = agg::fill_non_zero;
  std::vector<Cell> cells_;
  std::vector<Row> rows_;
  int min_y_ = kEmpty, max_y_ = -kEmpty;
  int start_x_ = 0, start_y_ = 0;  // the contour's first point
  int last_x_ = 0, last_y_ = 0;    // the point the next line starts from
  bool last_inside_ = false;       // and whether it lies in the box
  bool open_ = false;              // a contour has lines not yet closed
};

// Coverage 0..255 from a doubled area in 1/256 pixel units, by the fill rule.
template <bool kEvenOdd>
inline unsigned BoxRaster::alpha(int area) {
  int cover = area >> (kShift * 2 + 1 - 8);  // 8 bits of coverage
  if (cover < 0) cover = -cover;
  if constexpr (kEvenOdd) {
    cover &= 511;
    if (cover > 256) cover = 512 - cover;
  }
  return static_cast<unsigned>(std::min(cover, 255));
}

// One row into `out`, as AGG sweeps it, its cells zeroed: the touched cells
// in the order of x, each adding its cover to the running sum; a cell with
// area covers its pixel by itself, and the pixels up to the next touched
// cell share the running cover. False when nothing in the row is covered.
template <bool kEvenOdd, class Out>
bool BoxRaster::sweep_row(Out& out, int y) {
  Row& r = rows_[y - box_.y0];
  Cell* const cells = &cells_[static_cast<std::size_t>(y - box_.y0) * width_];
  // In locals: the output's stores could otherwise alias the members.
  const int x0 = box_.x0;
  const std::size_t words = static_cast<std::size_t>(width_ + 63) / 64;  // no bit lies past the box
  // No span before the first touched cell: next_x starts beyond every x.
  int cover = 0, next_x = std::numeric_limits<int>::max();
  bool any = false;
  for (std::size_t w = 0; w < words; ++w) {
    for (std::uint64_t bits = r.touched[w]; bits != 0; bits &= bits - 1) {
      const int cx = static_cast<int>(w * 64) + std::countr_zero(bits), x = x0 + cx;
      if (x > next_x)
        if (const unsigned a = alpha<kEvenOdd>(cover << (kShift + 1))) {
          out.add_span(next_x, static_cast<unsigned>(x - next_x), a);
          any = true;
        }
      Cell& c = cells[cx];
      cover += c.cover;
      const int area = c.area;
      c = Cell{};
      next_x = x;
      if (area != 0) {
        if (const unsigned a = alpha<kEvenOdd>((cover << (kShift + 1)) - area)) {
          out.add_cell(x, a);
          any = true;
        }
        next_x = x + 1;
      }
    }
    r.touched[w] = 0;
  }
  return any;
}

}  // namespace platform::vg
