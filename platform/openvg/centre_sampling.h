// Rendering without anti-aliasing (OpenVG 1.1 §6): a pixel is covered
// exactly when its centre lies inside the geometry. The geometry is sampled
// at pixel centres row by row, and each run of covered pixels goes into the
// rasteriser as a whole-pixel rectangle, so the rest of the renderer (paint,
// mask, blending) is the same with and without anti-aliasing.
//
// Tie-break: an edge covers the sample rows y with y0 <= y + 1/2 < y1, and in
// a row a pixel is inside from a crossing at or left of its centre up to the
// next crossing strictly right of it. A centre on an edge shared by two
// paths whose insides lie on opposite sides thus belongs to exactly one.
//
// Call order: reset() (area and fill rule) -> add_path() -> emit(); the
// rasteriser must be reset and set to the non-zero rule before emit().
// Edges with undefined coordinates are dropped.
#pragma once

#include <agg_basics.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::vg {

class CentreSampler {
 public:
  // Samples only within x0 <= x < x1, y0 <= y < y1 (pixels), with the fill
  // rule even-odd (`even_odd`) or non-zero.
  void reset(int x0, int y0, int x1, int y1, bool even_odd) {
    x0_ = x0, y0_ = y0, x1_ = x1, y1_ = y1;
    even_odd_ = even_odd;
    edges_.clear();
  }

  // Collects the edges of every (implicitly closed) polygon of `source`.
  template <class Source>
  void add_path(Source& source) {
    source.rewind(0);
    double x, y, start_x = 0, start_y = 0, last_x = 0, last_y = 0;
    bool open = false;
    for (unsigned cmd; !agg::is_stop(cmd = source.vertex(&x, &y));) {
      if (agg::is_move_to(cmd)) {
        if (open) add_edge(last_x, last_y, start_x, start_y);
        start_x = last_x = x, start_y = last_y = y;
        open = true;
      } else if (agg::is_vertex(cmd)) {
        add_edge(last_x, last_y, x, y);
        last_x = x, last_y = y;
      } else if (agg::is_end_poly(cmd) && open) {
        add_edge(last_x, last_y, start_x, start_y);
        last_x = start_x, last_y = start_y;
      }
    }
    if (open) add_edge(last_x, last_y, start_x, start_y);
  }

  // Sends each covered run as a rectangle of whole pixels into `rasterizer`.
  template <class Rasterizer>
  void emit(Rasterizer& rasterizer) {
    std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.first_row < b.first_row; });
    std::size_t next = 0;
    std::vector<const Edge*> active;
    for (int row = y0_; row < y1_; ++row) {
      if (active.empty() && next < edges_.size()) row = std::max(row, edges_[next].first_row);
      if (row >= y1_) break;
      while (next < edges_.size() && edges_[next].first_row <= row) active.push_back(&edges_[next++]);
      std::erase_if(active, [&](const Edge* e) { return e->end_row <= row; });
      if (active.empty() && next == edges_.size()) break;
      sample_row(rasterizer, row, active);
    }
  }

 private:
  struct Edge {
    double x0, y0, x1, y1;
    int direction;           // +1 upwards, -1 downwards
    int first_row, end_row;  // the sample rows it crosses: first_row <= row < end_row
  };
  struct Crossing {
    double x;
    int direction;
  };

  void add_edge(double ax, double ay, double bx, double by) {
    if (!(std::isfinite(ax) && std::isfinite(ay) && std::isfinite(bx) && std::isfinite(by)) || ay == by) return;
    const int direction = by > ay ? 1 : -1;
    if (direction < 0) std::swap(ax, bx), std::swap(ay, by);
    // Rows whose centre y + 1/2 lies in [ay, by).
    const double first = std::ceil(ay - 0.5), end = std::ceil(by - 0.5);
    const int first_row = static_cast<int>(std::clamp<double>(first, y0_, y1_));
    const int end_row = static_cast<int>(std::clamp<double>(end, y0_, y1_));
    if (first_row >= end_row) return;
    edges_.push_back({ax, ay, bx, by, direction, first_row, end_row});
  }

  bool inside(int winding) const { return even_odd_ ? (winding & 1) != 0 : winding != 0; }

  template <class Rasterizer>
  void sample_row(Rasterizer& rasterizer, int row, const std::vector<const Edge*>& active) {
    const double centre_y = row + 0.5;
    crossings_.clear();
    for (const Edge* e : active)
      crossings_.push_back({e->x0 + (centre_y - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0), e->direction});
    std::sort(crossings_.begin(), crossings_.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    int winding = 0;
    for (std::size_t i = 0; i + 1 < crossings_.size(); ++i) {
      winding += crossings_[i].direction;
      if (!inside(winding)) continue;
      // Pixels whose centre x + 1/2 lies in [left crossing, right crossing).
      const int from = first_pixel(crossings_[i].x), to = first_pixel(crossings_[i + 1].x);
      if (from < to) {
        rasterizer.move_to_d(from, row);
        rasterizer.line_to_d(to, row);
        rasterizer.line_to_d(to, row + 1);
        rasterizer.line_to_d(from, row + 1);
        rasterizer.close_polygon();
      }
    }
  }

  // The first pixel whose centre lies at or right of `x`, within the area.
  int first_pixel(double x) const { return static_cast<int>(std::clamp<double>(std::ceil(x - 0.5), x0_, x1_)); }

  int x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
  bool even_odd_ = false;
  std::vector<Edge> edges_;
  std::vector<Crossing> crossings_;
};

}  // namespace platform::vg
