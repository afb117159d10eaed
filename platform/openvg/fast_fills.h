// Fills that skip the rasteriser: writing a colour into runs and rectangles
// of pixels, and solid rectangles that lie on pixel boundaries. Internal to
// the renderer.
//
// fill_run() and fill_pixels() write unblended and trust their caller to have
// clipped; fill_rectangle_directly() declines (returns false) anything that
// is not a solid, axis-aligned rectangle on whole pixels, and the caller then
// rasterises it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "openvg/context.h"

namespace platform::vg {

struct RenderState;
struct Path;

// Writes `len` pixels of `colour` from `p`. Short runs (the insides of small
// shapes, row by row) are stored eight pixels at a time, the last few by one
// store of the last four that overlaps what is written; long ones double
// themselves with block copies, which run at memset speed. Nothing for a zero
// length.
inline void fill_run(std::uint8_t* p, std::size_t len, const std::uint8_t colour[4]) {
  constexpr std::size_t kShortRun = 256;
  if (len <= kShortRun) {
    using Four = std::uint32_t __attribute__((vector_size(16)));
    std::uint32_t one;
    std::memcpy(&one, colour, 4);
    if (len < 4) {
      for (std::size_t i = 0; i < len; ++i) std::memcpy(p + 4 * i, &one, 4);
      return;
    }
    const Four four = {one, one, one, one};
    std::size_t i = 0;
    for (; i + 8 <= len; i += 8) {
      std::memcpy(p + 4 * i, &four, 16);
      std::memcpy(p + 4 * i + 16, &four, 16);
    }
    if (i + 4 <= len) std::memcpy(p + 4 * i, &four, 16), i += 4;
    if (i < len) std::memcpy(p + 4 * (len - 4), &four, 16);
    return;
  }
  for (std::size_t i = 0; i < 8; ++i) std::memcpy(p + 4 * i, colour, 4);
  for (std::size_t done = 8; done < len;) {
    const std::size_t n = std::min(done, len - done);
    std::memcpy(p + 4 * done, p, 4 * n);
    done += n;
  }
}

// Writes `colour` into every pixel of `r`, which lies within the surface, unblended.
void fill_pixels(Surface& surface, const PixelRect& r, const std::uint8_t colour[4]);

// A clear of the whole surface (no scissoring, the rectangle covering it) is
// left pending on the surface, to be written before the next read or draw
// or dropped by a copy that covers the surface; true when it was. False
// when the clear is of a part, or there is no surface.
bool defer_whole_clear(Context& ctx, VGint x, VGint y, VGint width, VGint height, const std::uint8_t colour[4]);

// A solid fill of a rectangle on pixel boundaries, clipped to `area`, written
// without the rasteriser. False when the draw is not of that kind.
bool fill_rectangle_directly(Context& ctx, RenderState& st, Surface& surface, Path& path, const Matrix& t,
                             const PixelRect& area);

}  // namespace platform::vg
