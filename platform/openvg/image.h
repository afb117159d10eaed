// Image objects. Pixels are stored in the surface's own form (4 bytes a
// pixel, red, green, blue, alpha, non-premultiplied sRGB, bottom row first)
// whatever the image's format, so surface <-> image copies are row copies and
// lossless; formats are converted only where data enters or leaves.
#pragma once

#include <VG/openvg.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "openvg/handles.h"
#include "openvg/params.h"

namespace platform::vg {

// Pixel memory shared by an image and its children; its bytes count against
// the image-memory budget until it is freed.
struct ImageStorage {
  ImageStorage(int width, int height, std::uint64_t budget_bytes);
  ~ImageStorage();
  ImageStorage(const ImageStorage&) = delete;
  ImageStorage& operator=(const ImageStorage&) = delete;

  int width, height;
  std::uint64_t budget_bytes;
  std::vector<std::uint8_t> pixels;
};

struct Image : Object {
  static constexpr Kind kKind = Kind::Image;
  Image() : Object(kKind) {}

  VGImageFormat format = VG_sRGBA_8888;
  int width = 0, height = 0;
  int offset_x = 0, offset_y = 0;  // of a child image within the storage
  VGbitfield allowed_quality = 0;
  std::shared_ptr<ImageStorage> storage;
  Ref<Image> parent;

  std::size_t stride() const { return static_cast<std::size_t>(storage->width) * 4; }
  std::uint8_t* row(int y) {
    return storage->pixels.data() + static_cast<std::size_t>(offset_y + y) * stride() +
           static_cast<std::size_t>(offset_x) * 4;
  }
};

// Bytes of image memory in use by all contexts (for tests and the budget).
std::uint64_t image_memory_in_use();

// Image parameters for vgGetParameter*.
ParamResult get_image_parameter(const Image& image, VGint type, std::vector<double>& out);

}  // namespace platform::vg
