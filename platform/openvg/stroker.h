// The stroke of a path as polygons to be filled with the non-zero rule
// (OpenVG 1.1 §8.7.2-8.7.4). A polyline whose every turn is gentle and whose
// segments are long beside the pen gets one outline from AGG's stroker,
// exact there; any other (cusps, curves that double back, 180° turns,
// curves smaller than the pen, points) becomes a set of pieces: a
// quadrilateral per segment, a join piece at every vertex and the caps.
// Every polygon set winds positively, so overlaps never cancel and the
// union is the swept region.
#pragma once

#include <VG/openvg.h>
#include <agg_vcgen_stroke.h>

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "openvg/path.h"

namespace platform::vg {

struct StrokeStyle {
  double width = 1;
  VGCapStyle cap = VG_CAP_BUTT;
  VGJoinStyle join = VG_JOIN_MITER;
  double miter_limit = 4;
  const std::vector<VGfloat>* dash_pattern = nullptr;  // empty or null: solid
  double dash_phase = 0;
  bool dash_phase_reset = false;
  // The shortest dash period drawn as written, in user units (a fraction of a
  // pixel on the surface). A finer pattern is stretched to this period: the
  // share of the line it covers stays the same, and the dashes stay countable.
  double dash_min_period = 0;
  double curve_scale = 1;  // flattening tolerance of curves, as AGG's approximation scale
  double round_scale = 1;  // the same for round joins and caps
};

class Stroker {
 public:
  struct Point {
    double x, y;
    bool smooth;  // inside a curve: the pen turns there rather than joining
  };
  struct Dir {
    double x, y;  // unit vector
  };

  // The outline of the stroke of `path` (user space) as closed polygons:
  // kMoveTo, kLineTo..., kClose. Valid until the next call.
  const std::vector<Vertex>& outline(const std::vector<Vertex>& path, const StrokeStyle& style);

 private:
  struct Dash {
    std::size_t first, last;  // points [first, last] in dash_points_
    Dir start, end;           // outgoing tangent at the start, incoming at the end
  };

  void flatten(const std::vector<Vertex>& path);
  void add_point(double x, double y, bool smooth);
  void finish_subpath(bool closed, bool has_segments);

  void set_dash_pattern();
  void restart_dashes();
  void next_dash_element();
  void dash_subpath(bool closed);

  bool regular(const Point* p, std::size_t n, bool closed);
  void outline_of(const Point* p, std::size_t n, bool closed);
  void stroke_open(const Point* p, std::size_t n, Dir start, Dir end);
  void stroke_closed(const Point* p, std::size_t n);
  void segment(const Point& a, const Point& b, Dir d);
  void join(const Point& v, Dir in, Dir out, bool smooth, double length_in = 0, double length_out = 0);
  void start_cap(const Point& p, Dir d);
  void end_cap(const Point& p, Dir d);
  void pie(double cx, double cy, double ux, double uy, double vx, double vy, double sweep);
  void polygon(std::initializer_list<double> xy);

  StrokeStyle style_;
  double half_ = 0.5;
  double arc_step_ = 0.1;  // the largest angle between two points of a round piece

  std::vector<Point> points_;  // the current subpath, flattened, no zero-length segments

  // Dashing: the pattern's non-negative lengths and where the walk stands.
  std::vector<double> dash_lengths_;
  double dash_total_ = 0;  // the pattern's length
  double dash_start_remaining_ = 0;
  std::size_t dash_start_index_ = 0;
  std::size_t dash_index_ = 0;
  double dash_remaining_ = 0;
  std::vector<Point> dash_points_;
  std::vector<Dash> dashes_;

  std::vector<double> inner_trim_;  // per vertex, for regular()
  agg::vcgen_stroke outliner_;  // one outline of a regular polyline (see regular())
  std::vector<Vertex> out_;
};

}  // namespace platform::vg
