// Bounded flattening: a vertex source between a path and AGG's curve
// flattener that keeps the work of a draw in proportion to the pixels it can
// touch, whatever the size of its curves.
//
// AGG subdivides a curve until each piece is flat to a fraction of a pixel,
// to a depth of 32 levels; a curve far larger than the surface (a circle of
// radius 1e30, or one scaled by 1e30) would give billions of pieces. Here,
// before AGG sees a curve, its control polygon is mapped to the surface:
//   - wholly outside the box that can show (the drawable area, grown by the
//     stroke's reach for strokes), the curve becomes the line to its end,
//     which covers the same pixels there: none;
//   - within kMinCurveExtent of a pixel, it becomes the line to its end too:
//     the two differ by less than that, and a matrix that shrinks the curve
//     to a point leaves AGG's own tolerance, in user units, without meaning;
//   - crossing that box and larger than kMaxCurveExtent pixels, it is split
//     in halves (de Casteljau) and each half is judged again: only the few
//     pieces near the box go on. A draw judges at most kMaxPieces pieces
//     that cross the box, and splits a curve at most kMaxSplitDepth levels;
//     past either (a box so large that every piece crosses it: a stroke far
//     wider than the surface; or a curve beyond any float) each piece left,
//     whatever its size, becomes its chord, so that no curve larger than
//     kMaxCurveExtent ever reaches AGG.
// Lines and moves pass through unchanged. Without a box (set_box not called
// since reset) every curve passes through as it is.
#pragma once

#include <agg_basics.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace platform::vg {

// Pieces of curve up to this size on the surface, in pixels, go to AGG whole.
constexpr double kMaxCurveExtent = 4096.0;
// Curves smaller than this on the surface, in pixels, are drawn as lines.
constexpr double kMinCurveExtent = 1.0 / 16;
// Halvings of one curve at most: 2^-128 of the largest float is far below
// a pixel.
constexpr int kMaxSplitDepth = 128;
// Pieces crossing the box that one draw (one rewind) may judge, all its
// curves together.
constexpr int kMaxPieces = 1024;

// `Source` yields AGG path commands; `Map` maps its coordinates to the
// surface (identity when they already are surface coordinates).
template <class Source, class Map>
class CurveBounds {
 public:
  CurveBounds(Source& source, const Map& map) : source_(source), map_(map) {}

  // The surface box outside which curves need no shape; none after reset().
  void set_box(double x0, double y0, double x1, double y1) {
    box_ = {x0, y0, x1, y1};
    has_box_ = true;
  }
  void reset() { has_box_ = false; }

  void rewind(unsigned path_id) {
    source_.rewind(path_id);
    queue_.clear();
    next_ = 0;
    pieces_left_ = kMaxPieces;
  }

  unsigned vertex(double* x, double* y) {
    if (next_ < queue_.size()) return pop(x, y);
    queue_.clear();
    next_ = 0;
    const unsigned cmd = source_.vertex(x, y);
    if (cmd == agg::path_cmd_curve3 || cmd == agg::path_cmd_curve4) return curve(cmd, x, y);
    if (agg::is_move_to(cmd)) start_ = {*x, *y};
    if (agg::is_vertex(cmd)) last_ = {*x, *y};
    else if (agg::is_close(cmd)) last_ = start_;  // a closed subpath goes on from its start
    return cmd;
  }

 private:
  using Point = std::array<double, 2>;
  struct Out {
    unsigned cmd;
    double x, y;
  };

  unsigned pop(double* x, double* y) {
    const Out& o = queue_[next_++];
    *x = o.x;
    *y = o.y;
    return o.cmd;
  }

  // Reads the rest of a curve begun with (x, y) and queues what stands for it.
  unsigned curve(unsigned cmd, double* x, double* y) {
    const int count = cmd == agg::path_cmd_curve3 ? 3 : 4;
    std::array<Point, 4> p{last_, Point{*x, *y}};
    for (int i = 2; i < count; ++i) {
      double px = 0, py = 0;
      const unsigned next = source_.vertex(&px, &py);
      if (next != cmd) {  // a cut-off curve: AGG takes it as lines, so do the same
        queue_.push_back({agg::path_cmd_line_to, p[i - 1][0], p[i - 1][1]});
        if (agg::is_move_to(next)) start_ = {px, py};
        if (agg::is_vertex(next)) last_ = {px, py};
        queue_.push_back({next, px, py});
        return pop(x, y);
      }
      p[i] = {px, py};
    }
    last_ = p[count - 1];
    if (!has_box_) emit(cmd, p, count);
    else split(cmd, p, count, 0);
    return pop(x, y);
  }

  void emit(unsigned cmd, const std::array<Point, 4>& p, int count) {
    for (int i = 1; i < count; ++i) queue_.push_back({cmd, p[i][0], p[i][1]});
  }

  // The line to the curve's end, standing for the curve.
  void chord(const std::array<Point, 4>& p, int count) {
    queue_.push_back({agg::path_cmd_line_to, p[count - 1][0], p[count - 1][1]});
  }

  void split(unsigned cmd, const std::array<Point, 4>& p, int count, int depth) {
    double lo_x = INFINITY, lo_y = INFINITY, hi_x = -INFINITY, hi_y = -INFINITY;
    for (int i = 0; i < count; ++i) {
      double mx = p[i][0], my = p[i][1];
      map_.transform(&mx, &my);
      lo_x = std::min(lo_x, mx), hi_x = std::max(hi_x, mx);
      lo_y = std::min(lo_y, my), hi_y = std::max(hi_y, my);
    }
    // Not finite: nothing sensible to draw, and no amount of splitting helps.
    const double extent = std::max(hi_x - lo_x, hi_y - lo_y);
    if (!std::isfinite(extent)) return chord(p, count);
    const bool outside = hi_x < box_[0] || lo_x > box_[2] || hi_y < box_[1] || lo_y > box_[3];
    if (outside || extent < kMinCurveExtent || --pieces_left_ < 0) return chord(p, count);
    if (extent <= kMaxCurveExtent) return emit(cmd, p, count);
    if (depth >= kMaxSplitDepth) return chord(p, count);
    std::array<Point, 4> first, second;
    halve(p, count, first, second);
    split(cmd, first, count, depth + 1);
    split(cmd, second, count, depth + 1);
  }

  // De Casteljau at t = 1/2.
  static void halve(const std::array<Point, 4>& p, int count, std::array<Point, 4>& a, std::array<Point, 4>& b) {
    const auto mid = [](const Point& u, const Point& v) { return Point{(u[0] + v[0]) / 2, (u[1] + v[1]) / 2}; };
    if (count == 3) {
      const Point p01 = mid(p[0], p[1]), p12 = mid(p[1], p[2]), m = mid(p01, p12);
      a = {p[0], p01, m};
      b = {m, p12, p[2]};
      return;
    }
    const Point p01 = mid(p[0], p[1]), p12 = mid(p[1], p[2]), p23 = mid(p[2], p[3]);
    const Point p012 = mid(p01, p12), p123 = mid(p12, p23), m = mid(p012, p123);
    a = {p[0], p01, p012, m};
    b = {m, p123, p23, p[3]};
  }

  Source& source_;
  const Map& map_;
  std::array<double, 4> box_{};
  bool has_box_ = false;
  Point start_{0, 0};  // of the subpath
  Point last_{0, 0};   // the pen, where the next curve begins
  std::vector<Out> queue_;
  std::size_t next_ = 0;
  int pieces_left_ = kMaxPieces;  // in this draw
};

// The identity map, for sources already in surface coordinates.
struct SurfaceCoordinates {
  void transform(double*, double*) const {}
};

}  // namespace platform::vg
