// The test-only view of OpenVG without EGL (vc_test/context.h): thin owners of
// the platform's surface and context.
#include "vc_test/context.h"

#include "common/surface.h"

namespace vc_test {

Canvas::Canvas(int width, int height, std::uint8_t fill) : surface_(std::make_unique<platform::Surface>()) {
  surface_->width = width > 0 ? width : 0;
  surface_->height = height > 0 ? height : 0;
  surface_->pixels.assign(static_cast<std::size_t>(surface_->width) * surface_->height * 4, fill);
}

Canvas::~Canvas() = default;

int Canvas::width() const { return surface_->width; }
int Canvas::height() const { return surface_->height; }
// Every view of the pixels first writes a clear the surface may have pending.
std::vector<std::uint8_t>& Canvas::pixels() {
  surface_->settle();
  return surface_->pixels;
}
const std::vector<std::uint8_t>& Canvas::pixels() const {
  surface_->settle();
  return surface_->pixels;
}
std::uint8_t* Canvas::row(int y) {
  surface_->settle();
  return surface_->row(y);
}
const std::uint8_t* Canvas::row(int y) const {
  surface_->settle();
  return surface_->pixels.data() + static_cast<std::size_t>(y) * surface_->width * 4;
}

VgContext::VgContext() : context_(platform::vg::create_context()) {}

VgContext::~VgContext() { platform::vg::destroy_context(context_); }

void VgContext::make_current(Canvas* canvas) {
  platform::vg::make_current(context_, canvas ? canvas->surface_.get() : nullptr);
}

void release_current() { platform::vg::make_current(nullptr, nullptr); }

}  // namespace vc_test
