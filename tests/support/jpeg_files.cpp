/*
 * Turns formula-made samples into JPEG files or byte strings through libjpeg, and decodes files
 * back into samples. Samples go from pattern to write, and those from decode can be flipped and
 * widened by as_rgba_bottom_up. encode passes through a temporary file, and its bytes can then be
 * altered by declaring_size or repeating_last_scan without compressing again. An error inside
 * libjpeg aborts the process, while a file that cannot be opened by write or decode, or a marker
 * that is not found, throws std::runtime_error.
 */
#include "jpeg_files.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <unistd.h>

#include <jpeglib.h>

namespace jpeg_files {
namespace {

// A fixture that libjpeg cannot write or read is a broken test, not a finding:
// stop loudly. (libjpeg cannot unwind C++ frames, so there is no throwing here.)
void fail_fixture(j_common_ptr cinfo) {
  (*cinfo->err->output_message)(cinfo);
  std::fprintf(stderr, "jpeg fixture failed\n");
  std::abort();
}

// Installed as output_message by decode. fail_fixture calls the same hook, so a failed decode
// prints just the fixed line.
void stay_quiet(j_common_ptr) {}

// Blocks alternate by the parity of their column plus row: (7, 0) gives 40, (8, 0) gives 200 and
// (8, 8) gives 40 again.
std::uint8_t checker(int x, int y) { return ((x / 8 + y / 8) % 2) != 0 ? 200 : 40; }

// Spreads 0..n-1 over 0..255, rounding down: n = 5 gives 0, 63, 127, 191, 255. A single step gives
// 0 and avoids dividing by zero.
std::uint8_t ramp(int i, int n) { return static_cast<std::uint8_t>(n > 1 ? i * 255 / (n - 1) : 0); }

// Closes the stream on scope exit. When opening fails the constructor throws, so the destructor
// does not run on a null handle.
struct File {
  explicit File(const std::string& path, const char* mode) : handle(std::fopen(path.c_str(), mode)) {
    if (handle == nullptr) throw std::runtime_error("cannot open " + path);
  }
  ~File() { std::fclose(handle); }
  FILE* handle;
};

}  // namespace

Samples pattern(int width, int height, Kind kind) {
  Samples s;
  s.width = width;
  s.height = height;
  s.components = kind == Kind::Grey ? 1 : kind == Kind::Colour ? 3 : 4;
  s.bytes.resize(static_cast<std::size_t>(width) * height * s.components);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = s.bytes.data() + (static_cast<std::size_t>(y) * width + x) * s.components;
      if (kind == Kind::Grey) {
        // The weights keep the sum within a byte: at most 127 + 63 + 50 = 240, at least 0 + 0 + 10
        // = 10.
        p[0] = static_cast<std::uint8_t>((ramp(x, width) / 2 + ramp(y, height) / 4 + checker(x, y) / 4));
        continue;
      }
      p[0] = ramp(x, width);
      p[1] = ramp(y, height);
      p[2] = checker(x, y);
      // Black runs against cyan, from 255 at the left edge down to 0 at the right, so swapping the
      // two channels shows.
      if (kind == Kind::Cmyk) p[3] = ramp(width - 1 - x, width);
    }
  return s;
}

void write(const std::string& path, const Samples& samples, WriteOptions options) {
  File file(path, "wb");
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jerr.error_exit = fail_fixture;
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file.handle);
  cinfo.image_width = static_cast<JDIMENSION>(samples.width);
  cinfo.image_height = static_cast<JDIMENSION>(samples.height);
  cinfo.input_components = samples.components;
  cinfo.in_color_space = samples.components == 1 ? JCS_GRAYSCALE
                         : samples.components == 3 ? JCS_RGB
                         : samples.components == 4 ? JCS_CMYK
                                                   : JCS_UNKNOWN;  // stored as is, as many components as given
  // Derives the file's colour space from in_color_space, which must be set by now. It also resets
  // quality and sampling, so those choices have to follow it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, options.quality, TRUE);
  for (int c = 0; c < cinfo.num_components; ++c) {
    // Doubling the first component, luma after the conversion from RGB, leaves both chroma
    // components at half resolution each way. All factors at 1 mean no subsampling.
    const int factor = options.subsampled && c == 0 && samples.components == 3 ? 2 : 1;
    cinfo.comp_info[c].h_samp_factor = factor;
    cinfo.comp_info[c].v_samp_factor = factor;
  }
  cinfo.restart_in_rows = options.restart_rows;
  // Builds the scan script from the component count and colour space, so it needs the defaults in
  // place.
  if (options.progressive) jpeg_simple_progression(&cinfo);
  cinfo.arith_code = options.arithmetic ? TRUE : FALSE;
  jpeg_start_compress(&cinfo, TRUE);
  const std::size_t row_bytes = static_cast<std::size_t>(samples.width) * samples.components;
  while (cinfo.next_scanline < cinfo.image_height) {
    // libjpeg's row type is not const, but the compressor only reads the row.
    JSAMPROW row = const_cast<JSAMPROW>(samples.bytes.data() + cinfo.next_scanline * row_bytes);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
}

Samples decode(const std::string& path) {
  File file(path, "rb");
  jpeg_decompress_struct dinfo;
  jpeg_error_mgr jerr;
  dinfo.err = jpeg_std_error(&jerr);
  jerr.error_exit = fail_fixture;
  jerr.output_message = stay_quiet;
  jpeg_create_decompress(&dinfo);
  jpeg_stdio_src(&dinfo, file.handle);
  jpeg_read_header(&dinfo, TRUE);
  jpeg_start_decompress(&dinfo);
  Samples s;
  // The output fields are final only once decompression has started.
  s.width = static_cast<int>(dinfo.output_width);
  s.height = static_cast<int>(dinfo.output_height);
  s.components = dinfo.output_components;
  s.bytes.resize(static_cast<std::size_t>(s.width) * s.height * s.components);
  while (dinfo.output_scanline < dinfo.output_height) {
    JSAMPROW row = s.bytes.data() + static_cast<std::size_t>(dinfo.output_scanline) * s.width * s.components;
    jpeg_read_scanlines(&dinfo, &row, 1);
  }
  // All rows have been read, so this drops the decoder's state without reading on to the
  // end-of-image marker.
  jpeg_abort_decompress(&dinfo);
  jpeg_destroy_decompress(&dinfo);
  return s;
}

std::vector<std::uint8_t> as_rgba_bottom_up(const Samples& decoded) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(decoded.width) * decoded.height * 4);
  for (int row = 0; row < decoded.height; ++row)
    for (int x = 0; x < decoded.width; ++x) {
      // Output row 0 takes the bottom source row: with height 3, rows 0, 1, 2 read 2, 1, 0.
      const std::uint8_t* s = decoded.at(x, decoded.height - 1 - row);
      std::uint8_t* p = out.data() + (static_cast<std::size_t>(row) * decoded.width + x) * 4;
      switch (decoded.components) {
        case 3: p[0] = s[0]; p[1] = s[1]; p[2] = s[2]; p[3] = 255; break;
        case 4: p[0] = s[0]; p[1] = s[1]; p[2] = s[2]; p[3] = s[3]; break;
        default: p[0] = p[1] = p[2] = s[0]; p[3] = 255; break;
      }
    }
  return out;
}

std::string encode(const Samples& samples, WriteOptions options) {
  char path[] = "/tmp/jpeg-fixture-XXXXXX";
  // Creates the file under a unique name and fills that name into path. The descriptor is not
  // needed, since write opens the file by name.
  const int fd = mkstemp(path);
  if (fd < 0) throw std::runtime_error("cannot make a temporary file");
  close(fd);
  write(path, samples, options);
  std::string bytes = read_bytes(path);
  std::remove(path);
  return bytes;
}

std::string declaring_size(std::string jpeg, int width, int height) {
  // Markers are 0xFF then a code; a frame header (SOFn) is any of 0xC0..0xCF
  // but DHT (C4), JPG (C8) and DAC (CC). Its fields: length (2 bytes),
  // precision (1), height (2), width (2), all big-endian.
  for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
    const auto code = static_cast<unsigned char>(jpeg[i + 1]);
    if (static_cast<unsigned char>(jpeg[i]) != 0xFF || code < 0xC0 || code > 0xCF || code == 0xC4 ||
        code == 0xC8 || code == 0xCC)
      continue;
    // The marker, length and precision take five bytes, so height starts at i + 5. A height of 300
    // (0x012C) is stored as 0x01, 0x2C.
    jpeg[i + 5] = static_cast<char>(height >> 8);
    jpeg[i + 6] = static_cast<char>(height & 0xFF);
    jpeg[i + 7] = static_cast<char>(width >> 8);
    jpeg[i + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
  }
  throw std::runtime_error("no frame header");
}

std::string repeating_last_scan(const std::string& jpeg, int times) {
  // Coded data follows each 0xFF byte with a zero, so this pair cannot occur inside the scan's own
  // data.
  const std::size_t last_scan = jpeg.rfind("\xFF\xDA");
  const std::size_t end_of_image = jpeg.rfind("\xFF\xD9");
  if (last_scan == std::string::npos || end_of_image == std::string::npos || end_of_image < last_scan)
    throw std::runtime_error("no scan before the end of the image");
  // Holds the scan header and its coded data, without the end marker. With times = 2 the result
  // has three copies; with 0 it equals the input.
  const std::string scan = jpeg.substr(last_scan, end_of_image - last_scan);
  std::string out = jpeg.substr(0, end_of_image);
  for (int i = 0; i < times; ++i) out += scan;
  return out + jpeg.substr(end_of_image);
}

void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened gives an empty string.
std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace jpeg_files
