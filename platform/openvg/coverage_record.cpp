// Coverage recorded compactly. See coverage_record.h.
#include "openvg/coverage_record.h"

#include <algorithm>
#include <limits>

namespace platform::vg {

void CoverageRecording::prepare(int origin_x, int origin_y) {
  rows_.clear();
  origin_x_ = origin_x, origin_y_ = origin_y;
  // The bounds start inverted so that the first recorded row sets them through min and max.
  x0_ = y0_ = std::numeric_limits<int>::max();
  x1_ = y1_ = std::numeric_limits<int>::min();
  fits_ = true;
}

namespace {

// True when `v` - `origin` fits an unsigned 16-bit offset.
bool offset_fits(long long v, long long origin) { return v >= origin && v - origin <= 0xFFFF; }

}  // namespace

// Works in two passes: the first measures and checks the spans, the second writes them. A scanline
// that doesn't fit leaves the rows and bounds untouched, and later ones are ignored until
// prepare().
void CoverageRecording::render(const agg::scanline_p8& line) {
  const unsigned spans = line.num_spans();
  if (spans == 0 || !fits_) return;
  const int y = line.y();
  // The row's size first, so that it is written with one resize.
  std::size_t bytes = 4;
  int x0 = x0_, x1 = x1_;
  auto span = line.begin();
  for (unsigned i = 0; i < spans; ++i, ++span) {
    const int x = span->x, len = span->len;
    if (!offset_fits(x, origin_x_) || len < -0x7FFF || len > 0x7FFF) {
      fits_ = false;
      return;
    }
    // Four bytes for offset and length, then the coverage: a length of 20 takes 24 bytes, a length
    // of -20 takes 5.
    bytes += 4 + (len < 0 ? 1 : static_cast<std::size_t>(len));
    x0 = std::min(x0, x), x1 = std::max(x1, x + (len < 0 ? -len : len) - 1);
  }
  if (!offset_fits(y, origin_y_) || spans > 0xFFFF) {
    fits_ = false;
    return;
  }
  const std::size_t at = rows_.size();
  rows_.resize(at + bytes);
  // Taken after the resize, which may move the buffer.
  std::uint8_t* out = rows_.data() + at;
  const auto put = [&out](auto v) {
    // Copied bytewise because an odd number of coverage bytes leaves the next field unaligned.
    std::memcpy(out, &v, sizeof v);
    out += sizeof v;
  };
  put(static_cast<std::uint16_t>(y - origin_y_));
  put(static_cast<std::uint16_t>(spans));
  span = line.begin();
  for (unsigned i = 0; i < spans; ++i, ++span) {
    put(static_cast<std::uint16_t>(span->x - origin_x_));
    put(static_cast<std::int16_t>(span->len));
    const std::size_t covers = span->len < 0 ? 1 : static_cast<std::size_t>(span->len);
    std::memcpy(out, span->covers, covers);
    out += covers;
  }
  x0_ = x0, x1_ = x1;
  y0_ = std::min(y0_, y), y1_ = std::max(y1_, y);
}

// `out` must have room for byte_size() bytes.
void CoverageRecording::serialize(std::uint8_t* out) const {
  // record_bounds() and for_each_span() read these fields by fixed offset, so their order must
  // stay.
  const std::int32_t header[6] = {origin_x_, origin_y_, x0_, y0_, x1_, y1_};
  std::memcpy(out, header, sizeof header);
  if (!rows_.empty()) std::memcpy(out + kHeaderBytes, rows_.data(), rows_.size());
}

}  // namespace platform::vg
