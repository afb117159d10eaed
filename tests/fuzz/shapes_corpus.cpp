// Writes the drawing-library harness's seed corpus into the folder given:
// call sequences drawing each kind of shape and text, under ordinary and
// extreme numbers.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  // Byte values follow shapes_fuzz.cpp: a call number, then its arguments as
  // indices into the harness's tables (numbers: 1 one, 5 a hundred, 10 1e30,
  // 15 infinity, 17 NaN; integers: 7 255, 5 twelve).
  const std::vector<std::string> seeds = {
      std::string("\x00\x07\x00\x00\x01\x06\x05\x05\x05", 9),                        // a red circle
      std::string("\x00\x07\x00\x00\x01\x06\x05\x05\x0a", 9),                        // Circle(x, y, 1e30)
      std::string("\x0f\x0a\x0a\x06\x00\x00\x05", 7),                                // a circle under Scale(1e30)
      std::string("\x0a\x00\x00\x0a\x0b\x0b\x0a\x05\x05", 9),                        // a cubic out to 1e30
      std::string("\x11\x05\x05\x09Hello, \xc3\xa9\xe2\x82\xac world\x00\x00", 24),  // text
      std::string("\x11\x0a\x0f\x0b\xff\xfe\x01\x7f\x00\x01", 10),                   // text at 1e30, infinity
      std::string("\x10\x02\x00\x01\x00\x00\x01\x01\x01\x01\x01\x01\x00\x00\x01\x00\x05\x05\x01\x03\x05\x05", 22),
      std::string("\x13\x01\x01\x0a\x0a\x03\x00\x00\x05\x05\x14", 11),              // clipped rectangle
  };
  for (std::size_t i = 0; i < seeds.size(); ++i) {
    std::ofstream out(folder + "/seed" + std::to_string(i), std::ios::binary);
    out << seeds[i];
  }
  return 0;
}
