/*
 * Computes test pictures, compresses them to JPEG files and decodes such files back, with both
 * directions using top-row-first samples. The two libjpeg functions share the same order: error
 * handler, create, attach the file, set up, start, rows, finish, destroy. libjpeg's standard error
 * handler is left in place, so a codec error prints its message and exits the process, while a
 * file that cannot be opened throws.
 */
#include "jpeg_fixture.h"

#include <cstdio>
#include <stdexcept>

#include <jpeglib.h>

namespace test_support {

// Each component has its own slopes and offset, and the sum wraps at 256. With seed 0, component 1
// at (10, 20) is 40 + 140 + 40 = 220; at (20, 20) it is 260, stored as 4.
Picture pattern_picture(int width, int height, int components, int seed) {
  Picture p{width, height, components, {}};
  p.samples.resize(static_cast<std::size_t>(width) * height * components);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < components; ++c)
        p.samples[(static_cast<std::size_t>(y) * width + x) * components + c] =
            static_cast<std::uint8_t>((x * (3 + c) + y * (5 + 2 * c) + 40 * c + seed * 17) & 0xff);
  return p;
}

void write_jpeg(const std::string& path, const Picture& picture, JpegOptions options) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot write " + path);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = picture.width;
  cinfo.image_height = picture.height;
  cinfo.input_components = picture.components;
  // Counts other than 1 and 4 are labelled RGB, so they must be 3.
  cinfo.in_color_space = picture.components == 1 ? JCS_GRAYSCALE
                         : picture.components == 4 ? JCS_CMYK
                                                   : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, options.quality, TRUE);
  for (int c = 0; c < cinfo.num_components; ++c) {
    // The defaults halve the chroma resolution of RGB input. This overrides them and so has to
    // come after jpeg_set_defaults.
    cinfo.comp_info[c].h_samp_factor = 1;
    cinfo.comp_info[c].v_samp_factor = 1;
  }
  if (options.progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::size_t stride = static_cast<std::size_t>(picture.width) * picture.components;
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(picture.samples.data() + cinfo.next_scanline * stride);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  // Flushes the remaining data into the stream, so it must precede fclose.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(file);
}

Picture decode_jpeg(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) throw std::runtime_error("cannot read " + path);
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, file);
  jpeg_read_header(&cinfo, TRUE);
  jpeg_start_decompress(&cinfo);
  Picture p{static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
            cinfo.output_components, {}};
  std::size_t stride = static_cast<std::size_t>(p.width) * p.components;
  p.samples.resize(stride * p.height);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = p.samples.data() + cinfo.output_scanline * stride;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  // Requires that all rows have been read, which the loop above ensures.
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::fclose(file);
  return p;
}

}  // namespace test_support
