// The meeting point of EGL and OpenVG inside the platform.
//
// EGL owns window surfaces and OpenVG contexts; OpenVG renders into whatever
// surface EGL made current. Neither side sees the other's internals.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {

// The colour buffer of one window surface: width x height pixels, 4 bytes a
// pixel in memory order red, green, blue, alpha (VG_sABGR_8888 on a
// little-endian machine), non-premultiplied sRGB, row 0 the bottom row.
// Its contents survive a buffer swap.
//
// `linear` and `premultiplied` record the colour space and alpha format the
// surface was created with (EGL_VG_COLORSPACE, EGL_VG_ALPHA_FORMAT); the
// bytes keep the form above whatever they say, and OpenVG converts where
// pixels enter or leave through a format.
//
// The alpha mask (OpenVG 1.1 §7.2) is one byte a pixel, row 0 the bottom
// row, 255 meaning coverage 1. It is made on first use, all ones, and made
// again all ones whenever its size no longer matches the surface's.
//
// A clear of the whole surface may be pending: OpenVG defers it, so that a
// copy over the whole surface that follows makes it needless (the show
// clears and then copies a snapshot over every pixel). Code that reads or
// writes `pixels` itself calls settle() first; writing every pixel anew
// calls drop_pending_clear() instead.
struct Surface {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
  std::vector<std::uint8_t> mask;    // width * height bytes, or empty until used
  bool linear = false;
  bool premultiplied = false;
  bool clear_pending = false;
  std::uint8_t pending_colour[4] = {};

  std::uint8_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width * 4; }

  // Writes a pending clear: one pixel, then doubling copies over the rest.
  void settle() {
    if (!clear_pending) return;
    clear_pending = false;
    const std::size_t bytes = pixels.size();
    if (bytes < 4) return;
    std::memcpy(pixels.data(), pending_colour, 4);
    for (std::size_t done = 4; done < bytes; done *= 2)
      std::memcpy(pixels.data() + done, pixels.data(), std::min(done, bytes - done));
  }
  void defer_clear(const std::uint8_t colour[4]) {
    std::memcpy(pending_colour, colour, 4);
    clear_pending = true;
  }
  void drop_pending_clear() { clear_pending = false; }
};

namespace vg {

struct Context;  // an OpenVG context; defined by the OpenVG implementation

// Creates a context with every OpenVG default set; nullptr when memory is short.
Context* create_context();
// Destroys a context and every object it still holds. Accepts nullptr.
void destroy_context(Context* context);
// Makes `context` current on the calling thread, drawing into `surface`.
// Either may be nullptr (no current context / nothing to draw into).
void make_current(Context* context, Surface* surface);

}  // namespace vg
}  // namespace platform
