// JPEG fixtures for the picture tests: samples made from a formula, written
// through libjpeg's compressor and decoded again through libjpeg directly, so a
// test can compare what the library under test produced with an independent
// decode of the same file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jpeg_files {

enum class Kind { Colour, Cmyk, Grey };

// Decoded or source samples, top row first as in the file, `components`
// bytes a pixel.
struct Samples {
  int width = 0;
  int height = 0;
  int components = 0;
  std::vector<std::uint8_t> bytes;

  const std::uint8_t* at(int x, int row_from_top) const {
    return bytes.data() + (static_cast<std::size_t>(row_from_top) * width + x) * components;
  }
};

// A picture whose every sample tells where it is: red (or cyan) ramps across,
// green (or magenta) ramps down, blue (or yellow) is a checkerboard of 8x8
// blocks and the CMYK black ramps across the full 0..255 range. Grey is a
// diagonal ramp plus the checkerboard.
Samples pattern(int width, int height, Kind kind);

struct WriteOptions {
  int quality = 100;        // with 4:4:4 sampling the decode lands within a few levels
  bool progressive = false;
  bool arithmetic = false;  // arithmetic entropy coding instead of Huffman
  bool subsampled = false;  // 4:2:0 sampling (colour) instead of 4:4:4
  int restart_rows = 0;     // a restart marker every this many MCU rows, 0 for none
};

// Writes `samples` as a JPEG file; the colour space follows the components
// (1 grey, 3 RGB through YCbCr, 4 CMYK stored as is, any other count stored as
// is with no colour space).
void write(const std::string& path, const Samples& samples, WriteOptions options = {});

// Decodes `path` with libjpeg's default output settings, warnings silenced.
Samples decode(const std::string& path);

// Packs decoded samples the way an OpenVG image of format VG_sABGR_8888 holds
// them on this machine: bytes red, green, blue, alpha, bottom row first.
// Grey shows as r = g = b with alpha 255, RGB gets alpha 255, CMYK is copied.
std::vector<std::uint8_t> as_rgba_bottom_up(const Samples& decoded);

// The bytes `write` would put in a file.
std::string encode(const Samples& samples, WriteOptions options = {});

// `jpeg` with the size in its frame header replaced by `width` x `height`:
// a decompression bomb when the size is large, since libjpeg takes the frame
// header's word for it and fills the rows that the coded data lacks.
std::string declaring_size(std::string jpeg, int width, int height);

// A progressive `jpeg` with its last scan repeated `times` more times before
// the end-of-image marker: each repeat costs the decoder a pass over the
// whole picture, and adds only a few dozen bytes.
std::string repeating_last_scan(const std::string& jpeg, int times);

// Writes raw bytes to a file (damaged and non-picture fixtures).
void write_bytes(const std::string& path, const std::string& bytes);
std::string read_bytes(const std::string& path);

}  // namespace jpeg_files
