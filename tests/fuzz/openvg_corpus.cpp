// Writes the OpenVG harness's seed corpus into the folder given: call
// sequences that make a path, a paint and an image and draw them, under
// ordinary and extreme matrices, strokes and dashes.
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
  // Byte values follow openvg_fuzz.cpp: a call number, then its arguments as
  // bytes (a path of datatype 3, F, with scale 1 and bias 0: "0, 3, 1, 0") or
  // indices into the harness's tables (numbers: 1 one, 6 a hundred, 10 1e30,
  // 12 3.4e38, 17 NaN; handle index 3 the first object made).
  const std::vector<std::vector<std::uint8_t>> seeds = {
      {0, 3, 1, 0, 11, 3, 4, 4, 6, 6, 18, 1, 0, 0, 1, 2, 3, 3},             // an ellipse, filled and stroked
      {0, 3, 1, 0, 7, 10, 10, 11, 3, 0, 0, 6, 6, 18, 1, 0, 0, 1, 2, 3, 3},  // under Scale(1e30)
      {0, 3, 1, 0, 11, 3, 4, 4, 10, 10, 2, 3, 1},                          // radius 1e30
      {0, 3, 1, 0, 1, 3, 0, 0, 0, 0, 0, 0, 3, 12, 12, 12, 12, 12, 12, 3, 2, 3, 3},
      {5, 2, 8, 8, 0, 11, 0, 3, 1, 0, 14, 2, 0, 0, 6, 0, 3, 1, 2, 3, 2},   // a dash of 1e-6
      {15, 13, 13, 16, 3, 1, 2, 3, 0, 0, 13, 13, 17, 3, 19, 0, 0, 9, 9},   // images copied and drawn
      {3, 7, 17, 13, 3, 1, 0, 3, 1, 0, 12, 3, 0, 0, 6, 6, 4, 4, 2, 3, 2},  // NaN line width
  };
  for (std::size_t i = 0; i < seeds.size(); ++i) {
    std::ofstream out(folder + "/seed" + std::to_string(i), std::ios::binary);
    out.write(reinterpret_cast<const char*>(seeds[i].data()), static_cast<std::streamsize>(seeds[i].size()));
  }
  return 0;
}
