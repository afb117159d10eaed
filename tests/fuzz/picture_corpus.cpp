// Writes the picture harness's seed corpus into the folder given: pictures of
// every kind our fixtures make (baseline, progressive, arithmetic, 4:2:0,
// restart markers, greyscale, CMYK, two components, one pixel), damaged ones, and
// decompression bombs, all small so that the fuzzer runs fast on them.
#include <cstdint>
#include <cstdio>
#include <string>

#include "jpeg_files.h"

namespace {

using jpeg_files::Kind;
using jpeg_files::WriteOptions;

// Draws the pattern and encodes it in one step. Callers name only the options they change: the
// rest keep WriteOptions' defaults, and designated initializers must follow its declaration order.
std::string picture(int width, int height, Kind kind, WriteOptions options) {
  return jpeg_files::encode(jpeg_files::pattern(width, height, kind), options);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  // Two seeds with the same name would share one path, so names must stay distinct.
  auto seed = [&](const std::string& name, const std::string& bytes) {
    jpeg_files::write_bytes(folder + "/" + name + ".jpg", bytes);
  };

  seed("baseline", picture(32, 24, Kind::Colour, {.quality = 90}));
  // With 4:2:0 a coded block covers 16x16 pixels, so 33x17 needs 3x2 blocks, the last column and
  // row holding one pixel of picture and the rest padding.
  seed("baseline_420_ragged", picture(33, 17, Kind::Colour, {.quality = 75, .subsampled = true}));
  seed("progressive", picture(32, 24, Kind::Colour, {.quality = 90, .progressive = true}));
  seed("progressive_420", picture(40, 40, Kind::Colour, {.quality = 75, .progressive = true, .subsampled = true}));
  seed("arithmetic", picture(24, 16, Kind::Colour, {.quality = 80, .arithmetic = true}));
  seed("progressive_arithmetic", picture(24, 16, Kind::Colour, {.quality = 80, .progressive = true, .arithmetic = true}));
  seed("restart_markers", picture(48, 32, Kind::Colour, {.quality = 75, .subsampled = true, .restart_rows = 1}));
  seed("grey", picture(16, 16, Kind::Grey, {.quality = 75}));
  seed("grey_progressive", picture(20, 12, Kind::Grey, {.quality = 75, .progressive = true}));
  seed("cmyk", picture(16, 8, Kind::Cmyk, {.quality = 75}));
  seed("cmyk_progressive", picture(16, 8, Kind::Cmyk, {.quality = 75, .progressive = true}));
  seed("one_pixel", picture(1, 1, Kind::Colour, {}));
  jpeg_files::Samples two;  // two components and no colour space
  two.width = 8;
  two.height = 8;
  two.components = 2;
  // One pixel a turn: the first sample climbs from 0 to 252 while the second falls from 255 to 3,
  // so neither wraps; pixel 10 is 40, 215.
  for (int i = 0; i < 64; ++i) two.bytes.insert(two.bytes.end(), {std::uint8_t(i * 4), std::uint8_t(255 - i * 4)});
  seed("two_components", jpeg_files::encode(two, {.quality = 75}));
  seed("one_pixel_grey", picture(1, 1, Kind::Grey, {}));

  const std::string whole = picture(32, 32, Kind::Colour, {.quality = 75});
  seed("truncated", whole.substr(0, whole.size() / 2));
  // Cuts just before the first start-of-scan marker, leaving the tables and frame header but no
  // picture data.
  seed("header_only", whole.substr(0, whole.find("\xFF\xDA")));

  // Small files declaring huge pictures.
  seed("bomb_baseline", jpeg_files::declaring_size(picture(16, 16, Kind::Colour, {.quality = 75}), 65500, 65500));
  // At four bytes a pixel, 65500x65500 needs about 17 GB, so picture_fuzz.cpp expects a refusal
  // from the header, before any decoding.
  seed("bomb_progressive",
       jpeg_files::declaring_size(picture(16, 16, Kind::Colour, {.quality = 75, .progressive = true}), 65500, 65500));
  seed("bomb_grey_tiny", jpeg_files::declaring_size(picture(8, 8, Kind::Grey, {.quality = 10}), 65500, 65500));
  // 1024x768 at four bytes a pixel is 3 MiB, under that harness's 16 MiB budget, so size alone
  // need not stop it before the decoder meets data for just 16x16 pixels.
  seed("bomb_that_fits",
       jpeg_files::declaring_size(picture(16, 16, Kind::Colour, {.quality = 75, .progressive = true}), 1024, 768));
  return 0;
}
