// Coverage as the coverage cache keeps it: the rows of a small shape's
// scanlines, recorded in a compact form and replayed as the spans they were.
// Internal to the renderer; used by the small solid fills.
//
// A record is read from the surface's memory every time a glyph is drawn
// from the cache, most often from outside the processor's caches, so it is
// kept small: positions are 16-bit offsets from the shape's box, where AGG's
// own storage spends 32 bits on every field. The layout, every field in the
// machine's byte order:
//   header: int32 origin x, origin y, then the bounds x0, y0, x1, y1
//           (inclusive, in the coordinates of the recorded scanlines);
//   a row:  uint16 y - origin y, uint16 number of spans, then its spans;
//   a span: uint16 x - origin x, int16 length, then `length` coverage bytes,
//           or, for a negative length, one byte that covers -length pixels.
// A record of no rows is just a header whose bounds are empty (x0 > x1).
//
// Call order: prepare() with an origin at or below and left of every span to
// come, render() each scanline (rows in any order), then, when fits() is
// true, serialize() byte_size() bytes; for_each_span() reads them back.
#pragma once

#include <agg_scanline_p.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform::vg {

class CoverageRecording {
 public:
  static constexpr std::size_t kHeaderBytes = 6 * sizeof(std::int32_t);

  void prepare(int origin_x, int origin_y);
  void render(const agg::scanline_p8& line);
  // False when a span lay beyond what 16-bit offsets reach (or left of the
  // origin): such a recording must not be kept.
  bool fits() const { return fits_; }
  std::size_t byte_size() const { return kHeaderBytes + rows_.size(); }
  void serialize(std::uint8_t* out) const;

 private:
  std::vector<std::uint8_t> rows_;
  int origin_x_ = 0, origin_y_ = 0;
  int x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
  bool fits_ = true;
};

// The bounds of a record, moved by nothing: x0 > x1 when it holds no rows.
struct RecordBounds {
  int x0, y0, x1, y1;
};

namespace record_detail {
template <class T>
T read(const std::uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
}  // namespace record_detail

// The bounds in a record's header; `data` holds at least the header.
inline RecordBounds record_bounds(const std::uint8_t* data) {
  using record_detail::read;
  return {read<std::int32_t>(data + 8), read<std::int32_t>(data + 12), read<std::int32_t>(data + 16),
          read<std::int32_t>(data + 20)};
}

// Calls out.blend_hline(x, y, len, cover) for each run of one coverage and
// out.blend_solid_hspan(x, y, len, covers) for each span of coverages, moved
// by (dx, dy), row by row in the recorded order. `data` is a whole record of
// `size` bytes, as serialize() wrote it.
template <class Out>
void for_each_span(const std::uint8_t* data, std::size_t size, int dx, int dy, Out& out) {
  using record_detail::read;
  const int ox = read<std::int32_t>(data) + dx, oy = read<std::int32_t>(data + 4) + dy;
  const std::uint8_t* const end = data + size;
  for (const std::uint8_t* p = data + CoverageRecording::kHeaderBytes; p < end;) {
    const int y = oy + read<std::uint16_t>(p);
    const unsigned spans = read<std::uint16_t>(p + 2);
    p += 4;
    for (unsigned i = 0; i < spans; ++i) {
      const int x = ox + read<std::uint16_t>(p), len = read<std::int16_t>(p + 2);
      p += 4;
      if (len < 0) {
        out.blend_hline(x, y, static_cast<unsigned>(-len), *p);
        p += 1;
      } else {
        out.blend_solid_hspan(x, y, static_cast<unsigned>(len), p);
        p += len;
      }
    }
  }
}

}  // namespace platform::vg
