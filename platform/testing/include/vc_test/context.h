// Test-only view of OpenVG without EGL: a context of its own, made current on
// pixels in memory, so tests can draw and read back without any display.
//
// Call order: make a Canvas and a VgContext, call context.make_current(&canvas),
// draw with the OpenVG calls, read canvas.pixels(). Destroying the context (or
// release_current()) leaves no context current. A context that could not be
// made (memory short) is not valid(); making it current leaves none current.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
struct Surface;
namespace vg {
struct Context;
}
}  // namespace platform

namespace vc_test {

// width x height pixels, 4 bytes each in memory order red, green, blue, alpha
// (VG_sABGR_8888), row 0 the bottom row.
class Canvas {
 public:
  Canvas(int width, int height, std::uint8_t fill = 0);  // every byte set to `fill`
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int width() const;
  int height() const;
  std::vector<std::uint8_t>& pixels();
  const std::vector<std::uint8_t>& pixels() const;
  std::uint8_t* row(int y);  // the first byte of row y (0 = bottom)
  const std::uint8_t* row(int y) const;

 private:
  friend class VgContext;
  std::unique_ptr<platform::Surface> surface_;
};

// An OpenVG context with every default set, owned by the test.
class VgContext {
 public:
  VgContext();
  ~VgContext();  // destroys the context and every object it holds
  VgContext(const VgContext&) = delete;
  VgContext& operator=(const VgContext&) = delete;

  bool valid() const { return context_ != nullptr; }
  // Current on the calling thread, drawing into `canvas`; nullptr: nothing to draw into.
  void make_current(Canvas* canvas);

 private:
  platform::vg::Context* context_ = nullptr;
};

// No OpenVG context current on the calling thread.
void release_current();

}  // namespace vc_test
