// JPEG fixtures written through libjpeg's compressor, and an independent decode
// to compare the library's pixels with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

struct Picture {
  int width = 0, height = 0, components = 0;
  std::vector<std::uint8_t> samples;  // top row first, components bytes a pixel
};

// A picture whose samples vary with x, y and the component, so that a mirrored,
// shifted or swapped pixel shows.
Picture pattern_picture(int width, int height, int components = 3, int seed = 0);

struct JpegOptions {
  int quality = 100;
  bool progressive = false;
};

// Writes `picture` as a JPEG file: 3 components as RGB (4:4:4), 1 as greyscale,
// 4 as CMYK.
void write_jpeg(const std::string& path, const Picture& picture, JpegOptions options = {});

// Decodes a file with libjpeg's defaults, as a viewer would.
Picture decode_jpeg(const std::string& path);

}  // namespace test_support
