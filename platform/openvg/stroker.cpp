// The stroke of a path as the union of simple pieces (see stroker.h).
//
// Per subpath (OpenVG 1.1 §8.7.4): curves are flattened, zero-length
// segments dropped, a subpath that is a single point becomes a lone vertex
// with tangent (1, 0); then it is dashed (§8.7.3) and every piece of it gets
// a quadrilateral per segment, a join at each inner vertex (the style's at
// the path's own vertices; at the vertices of a flattened curve the pen turns
// smoothly, sweeping a wedge on both sides) and caps at its ends.
//
// Pieces that meet share their vertices exactly, so where they only touch
// (a segment and its cap, a segment and its join's outer wedge) the
// anti-aliased edge is as a single outline would give.
#include "openvg/stroker.h"

#include <agg_curves.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::vg {
namespace {

constexpr double kPi = std::numbers::pi;

// The finest angular step of round pieces, whatever the width.
constexpr double kMinArcStep = 2 * kPi / 1024;

}  // namespace

namespace {

agg::line_cap_e agg_cap(VGCapStyle cap) {
  switch (cap) {
    case VG_CAP_ROUND: return agg::round_cap;
    case VG_CAP_SQUARE: return agg::square_cap;
    default: return agg::butt_cap;
  }
}

// OpenVG's miter turns into a bevel past the limit: AGG's miter_join_revert.
agg::line_join_e agg_join(VGJoinStyle join) {
  switch (join) {
    case VG_JOIN_ROUND: return agg::round_join;
    case VG_JOIN_BEVEL: return agg::bevel_join;
    default: return agg::miter_join_revert;
  }
}

}  // namespace

const std::vector<Vertex>& Stroker::outline(const std::vector<Vertex>& path, const StrokeStyle& style) {
  style_ = style;
  half_ = style.width / 2;
  outliner_.width(style.width);
  outliner_.line_cap(agg_cap(style.cap));
  outliner_.line_join(agg_join(style.join));
  outliner_.miter_limit(std::max(1.0, style.miter_limit));
  outliner_.approximation_scale(style.round_scale);
  // The step AGG uses for round joins and caps: the chord stays within
  // 1/8 unit (at the given scale) of the arc.
  const double step = 2 * std::acos(half_ / (half_ + 0.125 / style.round_scale));
  arc_step_ = std::isfinite(step) ? std::clamp(step, kMinArcStep, kPi / 2) : kPi / 2;
  out_.clear();
  set_dash_pattern();
  restart_dashes();
  flatten(path);
  return out_;
}

// --- flattening -------------------------------------------------------------

void Stroker::add_point(double x, double y, bool smooth) {
  if (!points_.empty() && points_.back().x == x && points_.back().y == y) {
    points_.back().smooth = points_.back().smooth && smooth;
    return;
  }
  points_.push_back({x, y, smooth});
}

void Stroker::flatten(const std::vector<Vertex>& path) {
  points_.clear();
  bool open = false, has_segments = false;
  double x = 0, y = 0, start_x = 0, start_y = 0;
  const auto begin = [&](double bx, double by) {
    if (style_.dash_phase_reset) restart_dashes();
    points_.clear();
    add_point(bx, by, false);
    start_x = bx, start_y = by;
    open = true, has_segments = false;
  };
  const std::size_t n = path.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vertex& v = path[i];
    if (v.command != kMoveTo && v.command != kClose && !open) begin(x, y);
    switch (v.command) {
      case kMoveTo:
        if (open) finish_subpath(false, has_segments);
        begin(v.x, v.y);
        break;
      case kLineTo: add_point(v.x, v.y, false), has_segments = true; break;
      case kCurve3: {
        if (i + 1 >= n) break;
        const Vertex& e = path[i + 1];
        // The scale before the points: init() flattens at once, at the scale then set.
        agg::curve3 curve;
        curve.approximation_scale(style_.curve_scale);
        curve.init(x, y, v.x, v.y, e.x, e.y);
        double cx, cy;
        curve.rewind(0);
        curve.vertex(&cx, &cy);  // the start, already there
        while (!agg::is_stop(curve.vertex(&cx, &cy))) add_point(cx, cy, true);
        add_point(e.x, e.y, false);
        points_.back().smooth = false;
        has_segments = true;
        ++i;
        break;
      }
      case kCurve4: {
        if (i + 2 >= n) break;
        const Vertex& c2 = path[i + 1];
        const Vertex& e = path[i + 2];
        agg::curve4 curve;
        curve.approximation_scale(style_.curve_scale);
        curve.init(x, y, v.x, v.y, c2.x, c2.y, e.x, e.y);
        double cx, cy;
        curve.rewind(0);
        curve.vertex(&cx, &cy);
        while (!agg::is_stop(curve.vertex(&cx, &cy))) add_point(cx, cy, true);
        add_point(e.x, e.y, false);
        points_.back().smooth = false;
        has_segments = true;
        i += 2;
        break;
      }
      case kClose:
        if (open) finish_subpath(true, has_segments);
        open = false;
        x = start_x, y = start_y;
        continue;
      default: continue;
    }
    if (!points_.empty()) x = points_.back().x, y = points_.back().y;
  }
  if (open) finish_subpath(false, has_segments);
}

namespace {

Stroker::Dir direction(double ax, double ay, double bx, double by);

}  // namespace

// --- regular polylines: one outline -------------------------------------------

// True when AGG's outline of the polyline is its stroke: the inner offset
// of every segment keeps a positive length once trimmed where it meets its
// neighbours' (h tan(turn / 2) at each end, the polyline's curvature radius
// at least the half width), no turn is a reversal, and at a vertex inside a
// curve the outer join stays within a fraction of a pixel of the wedge the
// turning pen sweeps (a miter or bevel only for small turns; with round
// joins the inner wedge must lie within the two segments).
bool Stroker::regular(const Point* p, std::size_t n, bool closed) {
  if (n < 2 || (closed && n < 3)) return false;
  const double tolerance = 0.5 / style_.round_scale;  // 1/8 pixel at unit scale
  inner_trim_.assign(n, 0.0);
  const std::size_t first = closed ? 0 : 1, last = closed ? n : n - 1;
  for (std::size_t k = first; k < last; ++k) {
    const Point& a = p[(k + n - 1) % n];
    const Point& v = p[k];
    const Point& b = p[(k + 1) % n];
    const double ax = v.x - a.x, ay = v.y - a.y, bx = b.x - v.x, by = b.y - v.y;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    if (!(la > 0) || !(lb > 0)) return false;
    const double cos_turn = std::min(1.0, (ax * bx + ay * by) / (la * lb));
    if (!(cos_turn > -0.99)) return false;  // a reversal, or not finite
    const double cos_half = std::sqrt((1 + cos_turn) / 2);
    inner_trim_[k] = half_ * std::sqrt((1 - cos_turn) / (1 + cos_turn));
    if (!v.smooth) continue;
    if (style_.join != VG_JOIN_ROUND) {
      if (half_ * (1 / cos_half - 1) > tolerance) return false;
    } else {
      const double sin_turn = cos_turn > 0 ? std::sqrt(1 - cos_turn * cos_turn) : 1.0;
      if (std::min(la, lb) < half_ * sin_turn) return false;
    }
  }
  const std::size_t segments = closed ? n : n - 1;
  for (std::size_t k = 0; k < segments; ++k) {
    const Point& a = p[k];
    const Point& b = p[(k + 1) % n];
    if (std::hypot(b.x - a.x, b.y - a.y) < inner_trim_[k] + inner_trim_[(k + 1) % n]) return false;
  }
  return true;
}

// The polyline's outline from AGG, wound positively: its polygons are
// reversed when their signed areas sum below zero.
void Stroker::outline_of(const Point* p, std::size_t n, bool closed) {
  outliner_.remove_all();
  for (std::size_t k = 0; k < n; ++k) outliner_.add_vertex(p[k].x, p[k].y, k == 0 ? agg::path_cmd_move_to : agg::path_cmd_line_to);
  if (closed) outliner_.add_vertex(0, 0, kClose);  // end of polygon, closed
  outliner_.rewind(0);
  const std::size_t begin = out_.size();
  double area = 0;
  std::size_t polygon = begin;
  const auto close_polygon = [&] {
    const std::size_t end = out_.size();
    if (end - polygon < 3) return out_.resize(polygon);
    for (std::size_t i = polygon; i < end; ++i) {
      const Vertex& u = out_[i];
      const Vertex& w = out_[i + 1 < end ? i + 1 : polygon];
      area += u.x * w.y - w.x * u.y;
    }
    out_.push_back({0, 0, kClose});
  };
  double x, y;
  for (unsigned command; !agg::is_stop(command = outliner_.vertex(&x, &y));) {
    if (agg::is_move_to(command)) {
      if (out_.size() > polygon) close_polygon();
      polygon = out_.size();
      out_.push_back({x, y, kMoveTo});
    } else if (agg::is_vertex(command)) {
      out_.push_back({x, y, kLineTo});
    } else if (agg::is_end_poly(command) && out_.size() > polygon && out_.back().command != kClose) {
      close_polygon();
      polygon = out_.size();
    }
  }
  if (out_.size() > polygon && out_.back().command != kClose) close_polygon();
  if (area >= 0) return;
  // Reverse each polygon's vertices (its first stays first as the move).
  for (std::size_t i = begin; i < out_.size();) {
    std::size_t end = i;
    while (out_[end].command != kClose) ++end;
    std::reverse(out_.begin() + static_cast<std::ptrdiff_t>(i) + 1, out_.begin() + static_cast<std::ptrdiff_t>(end));
    i = end + 1;
  }
}

void Stroker::finish_subpath(bool closed, bool has_segments) {
  const bool dashing = !dash_lengths_.empty();
  if (points_.size() == 1) {
    // A MOVE_TO alone is dropped; a subpath that never leaves its point is
    // a lone vertex, capped with tangent (1, 0).
    if (!has_segments && !closed) return;
    if (dashing && dash_index_ % 2 != 0) return;
    stroke_open(points_.data(), 1, {1, 0}, {1, 0});
    return;
  }
  if (closed && points_.back().x == points_.front().x && points_.back().y == points_.front().y) points_.pop_back();
  if (dashing) return dash_subpath(closed);
  const std::size_t n = points_.size();
  if (closed) return stroke_closed(points_.data(), n);
  const Point* p = points_.data();
  stroke_open(p, n, direction(p[0].x, p[0].y, p[1].x, p[1].y), direction(p[n - 2].x, p[n - 2].y, p[n - 1].x, p[n - 1].y));
}

namespace {

Stroker::Dir direction(double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay, length = std::hypot(dx, dy);
  if (!(length > 0) || !std::isfinite(length)) return {1, 0};
  return {dx / length, dy / length};
}

}  // namespace

// --- dashing ------------------------------------------------------------------

void Stroker::set_dash_pattern() {
  dash_lengths_.clear();
  if (!style_.dash_pattern) return;
  const std::vector<VGfloat>& pattern = *style_.dash_pattern;
  const std::size_t count = pattern.size() / 2 * 2;  // an odd last element is ignored
  double total = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // A negative length counts as zero (OpenVG 1.1 §8.7.3).
    const double length = pattern[i] > 0 ? static_cast<double>(pattern[i]) : 0.0;
    dash_lengths_.push_back(length);
    total += length;
  }
  if (!(total > 0) || !std::isfinite(total)) return dash_lengths_.clear();  // dashes nothing: solid
  // A pattern finer than a fraction of a pixel is drawn at that period, with
  // its elements and phase in proportion: the covered area is the same to
  // within the anti-aliasing's precision, and the work is bounded by the pixels.
  const double stretch = total < style_.dash_min_period ? style_.dash_min_period / total : 1.0;
  for (double& length : dash_lengths_) length *= stretch;
  total *= stretch;
  dash_total_ = total;

  // The phase as written, brought into [0, total): a negative phase is the
  // positive one a whole number of patterns later.
  double phase = std::fmod(static_cast<double>(style_.dash_phase) * stretch, total);
  if (!std::isfinite(phase)) phase = 0;
  if (phase < 0) phase += total;
  if (phase >= total) phase = 0;
  // Skip the elements the phase passes; a zero-length dash at the phase
  // itself is kept, an element the phase reaches the end of is not.
  std::size_t i = 0;
  for (std::size_t guard = 0; guard < 2 * count; ++guard) {
    const double length = dash_lengths_[i];
    if (!(phase > length || (phase == length && length > 0))) break;
    phase -= length;
    i = (i + 1) % count;
  }
  dash_start_index_ = i;
  dash_start_remaining_ = std::max(0.0, dash_lengths_[i] - phase);
}

void Stroker::restart_dashes() {
  dash_index_ = dash_start_index_;
  dash_remaining_ = dash_start_remaining_;
}

void Stroker::next_dash_element() {
  dash_index_ = (dash_index_ + 1) % dash_lengths_.size();
  dash_remaining_ = dash_lengths_[dash_index_];
}

// More dashes than this in one subpath (a subpath tens of thousands of pixels
// long, most of it off the surface) and the subpath is stroked solid: its
// pieces would take time and memory out of all proportion to the pixels.
constexpr double kMaxDashesPerSubpath = 1 << 16;

void Stroker::dash_subpath(bool closed) {
  dash_points_.clear();
  dashes_.clear();
  const std::size_t n = points_.size();
  const std::size_t segments = closed ? n : n - 1;
  double length = 0;
  for (std::size_t k = 0; k < segments; ++k)
    length += std::hypot(points_[(k + 1) % n].x - points_[k].x, points_[(k + 1) % n].y - points_[k].y);
  if (!(length / dash_total_ * static_cast<double>(dash_lengths_.size()) <= kMaxDashesPerSubpath)) {
    if (closed) return stroke_closed(points_.data(), n);
    const Point* p = points_.data();
    return stroke_open(p, n, direction(p[0].x, p[0].y, p[1].x, p[1].y),
                       direction(p[n - 2].x, p[n - 2].y, p[n - 1].x, p[n - 1].y));
  }
  bool open = false, first_at_start = false;
  Dash current{};
  Dir previous{1, 0};
  const auto on = [&] { return dash_index_ % 2 == 0; };

  for (std::size_t k = 0; k < segments; ++k) {
    const Point& a = points_[k];
    const Point& b = points_[(k + 1) % n];
    const Dir d = direction(a.x, a.y, b.x, b.y);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const auto at = [&](double s) -> Point {
      if (s >= length) return b;
      if (s <= 0) return a;
      return {a.x + d.x * s, a.y + d.y * s, false};
    };
    const auto open_dash = [&](double s) {
      current.first = dash_points_.size();
      current.start = d;
      dash_points_.push_back(at(s));
      open = true;
      if (k == 0 && s == 0 && dashes_.empty()) first_at_start = true;
    };
    double s = 0;
    for (;;) {
      if (on() && !open) open_dash(s);  // the first dash, at the subpath's start
      if (dash_remaining_ <= 0) {
        // An element ending on a vertex is switched at the next segment's
        // start, so that a zero-length dash there sees both tangents.
        if (s >= length && k + 1 < segments) break;
        if (open) {
          current.last = dash_points_.size() - 1;
          current.end = s == 0 && k > 0 ? previous : d;
          dashes_.push_back(current);
          open = false;
        }
        next_dash_element();
        if (on()) open_dash(s);
        continue;
      }
      if (s >= length) break;
      if (dash_remaining_ >= length - s) {
        dash_remaining_ -= length - s;
        s = length;
      } else {
        s += dash_remaining_;
        dash_remaining_ = 0;
      }
      if (on()) dash_points_.push_back(at(s));
    }
    previous = d;
  }

  std::size_t skip_first = 0;
  if (open && dash_points_.size() - current.first >= 2) {
    current.last = dash_points_.size() - 1;
    current.end = previous;
    if (closed && first_at_start && dashes_.empty()) return stroke_closed(points_.data(), n);  // on all round
    const bool joins_first = closed && first_at_start && dashes_.front().last > dashes_.front().first;
    if (joins_first) {
      // The dash running through the closing vertex is one piece, joined there.
      const Dash& first = dashes_.front();
      for (std::size_t i = first.first + 1; i <= first.last; ++i) dash_points_.push_back(dash_points_[i]);
      current.last = dash_points_.size() - 1;
      current.end = first.end;
      skip_first = 1;
    }
    dashes_.push_back(current);
  }
  for (std::size_t i = skip_first; i < dashes_.size(); ++i) {
    const Dash& dash = dashes_[i];
    stroke_open(&dash_points_[dash.first], dash.last - dash.first + 1, dash.start, dash.end);
  }
}

// --- pieces -------------------------------------------------------------------

void Stroker::stroke_open(const Point* p, std::size_t n, Dir start, Dir end) {
  if (n == 1) {
    // A point: its two caps, and a join between them where a zero-length
    // dash sits on a vertex (§8.7.3). A butt cap draws nothing.
    if (style_.cap == VG_CAP_BUTT) return;
    start_cap(p[0], start);
    end_cap(p[0], end);
    join(p[0], end, start, false);
    return;
  }
  if (regular(p, n, false)) return outline_of(p, n, false);
  Dir in{};
  double length_in = 0;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const Dir d = direction(p[k].x, p[k].y, p[k + 1].x, p[k + 1].y);
    const double length = std::hypot(p[k + 1].x - p[k].x, p[k + 1].y - p[k].y);
    segment(p[k], p[k + 1], d);
    if (k > 0) join(p[k], in, d, p[k].smooth, length_in, length);
    in = d, length_in = length;
  }
  start_cap(p[0], start);
  end_cap(p[n - 1], end);
}

void Stroker::stroke_closed(const Point* p, std::size_t n) {
  if (regular(p, n, true)) return outline_of(p, n, true);
  Dir in = direction(p[n - 1].x, p[n - 1].y, p[0].x, p[0].y);
  double length_in = std::hypot(p[0].x - p[n - 1].x, p[0].y - p[n - 1].y);
  for (std::size_t k = 0; k < n; ++k) {
    const Point& b = p[(k + 1) % n];
    const Dir d = direction(p[k].x, p[k].y, b.x, b.y);
    const double length = std::hypot(b.x - p[k].x, b.y - p[k].y);
    segment(p[k], b, d);
    join(p[k], in, d, p[k].smooth, length_in, length);
    in = d, length_in = length;
  }
}

void Stroker::segment(const Point& a, const Point& b, Dir d) {
  const double nx = -d.y * half_, ny = d.x * half_;
  polygon({a.x - nx, a.y - ny, b.x - nx, b.y - ny, b.x + nx, b.y + ny, a.x + nx, a.y + ny});
}

// `length_in` and `length_out` are the lengths of the segments meeting at
// `v` (0 when unknown); they let a smooth vertex skip its inner wedge where
// the two segments' quadrilaterals already cover it.
void Stroker::join(const Point& v, Dir in, Dir out, bool smooth, double length_in, double length_out) {
  const double cross = in.x * out.y - in.y * out.x, dot = in.x * out.x + in.y * out.y;
  if (cross == 0 && dot > 0) return;  // straight on
  const double turn = std::atan2(cross, dot);  // a reversal counts as a left turn
  // The outer side's normals, in counter-clockwise order.
  double ux, uy, wx, wy;
  if (turn >= 0) ux = in.y * half_, uy = -in.x * half_, wx = out.y * half_, wy = -out.x * half_;
  else ux = -out.y * half_, uy = out.x * half_, wx = -in.y * half_, wy = in.x * half_;
  const double sweep = std::fabs(turn);
  if (smooth) {
    // The pen turns about its middle: a wedge on either side.
    pie(v.x, v.y, ux, uy, wx, wy, sweep);
    // The inner wedge reaches back half_ * sin(sweep) along each segment
    // (at most half_): inside both quadrilaterals when they are that long.
    const double reach = sweep < kPi / 2 ? half_ * std::sin(sweep) : half_;
    if (std::min(length_in, length_out) < reach) pie(v.x, v.y, -ux, -uy, -wx, -wy, sweep);
    return;
  }
  if (style_.join == VG_JOIN_ROUND) return pie(v.x, v.y, ux, uy, wx, wy, sweep);
  const double c = std::cos(sweep / 2);
  // Miter length over line width is 1 / sin(angle / 2) = 1 / cos(turn / 2).
  if (style_.join == VG_JOIN_MITER && c > 0 && 1 / c <= std::max(1.0, style_.miter_limit)) {
    const double k = 1 / (2 * c * c);
    return polygon({v.x, v.y, v.x + ux, v.y + uy, v.x + (ux + wx) * k, v.y + (uy + wy) * k, v.x + wx, v.y + wy});
  }
  polygon({v.x, v.y, v.x + ux, v.y + uy, v.x + wx, v.y + wy});  // bevel
}

void Stroker::start_cap(const Point& p, Dir d) {
  const double nx = -d.y * half_, ny = d.x * half_;
  if (style_.cap == VG_CAP_ROUND) return pie(p.x, p.y, nx, ny, -nx, -ny, kPi);
  if (style_.cap == VG_CAP_SQUARE) {
    const double bx = -d.x * half_, by = -d.y * half_;
    polygon({p.x + nx, p.y + ny, p.x + nx + bx, p.y + ny + by, p.x - nx + bx, p.y - ny + by, p.x - nx, p.y - ny});
  }
}

void Stroker::end_cap(const Point& p, Dir d) {
  const double nx = -d.y * half_, ny = d.x * half_;
  if (style_.cap == VG_CAP_ROUND) return pie(p.x, p.y, -nx, -ny, nx, ny, kPi);
  if (style_.cap == VG_CAP_SQUARE) {
    const double fx = d.x * half_, fy = d.y * half_;
    polygon({p.x - nx, p.y - ny, p.x - nx + fx, p.y - ny + fy, p.x + nx + fx, p.y + ny + fy, p.x + nx, p.y + ny});
  }
}

// A wedge of the disc about (cx, cy) from radius u counter-clockwise through
// `sweep` to radius v, its ends exactly u and v.
void Stroker::pie(double cx, double cy, double ux, double uy, double vx, double vy, double sweep) {
  out_.push_back({cx, cy, kMoveTo});
  out_.push_back({cx + ux, cy + uy, kLineTo});
  const int steps = static_cast<int>(sweep / arc_step_);
  const double step = sweep / (steps + 1);
  for (int j = 1; j <= steps; ++j) {
    const double c = std::cos(j * step), s = std::sin(j * step);
    out_.push_back({cx + ux * c - uy * s, cy + ux * s + uy * c, kLineTo});
  }
  out_.push_back({cx + vx, cy + vy, kLineTo});
  out_.push_back({0, 0, kClose});
}

void Stroker::polygon(std::initializer_list<double> xy) {
  std::uint8_t command = kMoveTo;
  for (auto it = xy.begin(); it != xy.end(); it += 2) {
    out_.push_back({it[0], it[1], command});
    command = kLineTo;
  }
  out_.push_back({0, 0, kClose});
}

}  // namespace platform::vg
