// Path, paint and pixel helpers of the OpenVG tests.
#include "vg_drawing.h"

#include <vector>

namespace vg_test {

int VgTest::count(const std::function<bool(Pixel)>& test) const {
  int n = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) n += test(pixel(x, y)) ? 1 : 0;
  return n;
}

// Red alone stands for coverage, as black on white gives only greys: a pixel of red 255 adds 0,
// one of red 51 adds 204 / 255 = 0.8, one of red 0 adds 1.
double VgTest::black_area() const {
  double sum = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) sum += (255 - pixel(x, y)[0]) / 255.0;
  return sum;
}

void VgTest::set_colour(float r, float g, float b, float a, VGbitfield modes) {
  VGPaint paint = vgCreatePaint();
  const VGfloat colour[4] = {r, g, b, a};
  vgSetParameterfv(paint, VG_PAINT_COLOR, 4, colour);
  vgSetPaint(paint, modes);
  // OpenVG keeps a paint alive while a context still has it set, so the colour outlasts its handle
  // and goes when another paint takes its place.
  vgDestroyPaint(paint);
}

VGPath VgTest::path(std::initializer_list<VGubyte> segments, std::initializer_list<float> coords) {
  VGPath p = vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1, 0, 0, 0, VG_PATH_CAPABILITY_ALL);
  const std::vector<VGubyte> s(segments);
  std::vector<float> c(coords);
  c.push_back(0);  // never a null pointer, even without coordinates
  // No coordinate count is passed: OpenVG works it out from the segments, so `coords` must hold
  // all that they consume, such as 8 floats for a rectangle's four points.
  vgAppendPathData(p, static_cast<VGint>(s.size()), s.data(), c.data());
  return p;
}

VGPath VgTest::rectangle(float x, float y, float w, float h) {
  return path({VG_MOVE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_LINE_TO_ABS, VG_CLOSE_PATH},
              {x, y, x + w, y, x + w, y + h, x, y + h});
}

void VgTest::draw(VGPath p, VGbitfield modes) {
  vgDrawPath(p, modes);
  vgDestroyPath(p);
}

void VgTest::white_with_black_fill() {
  fill_surface({255, 255, 255, 255});
  set_colour(0, 0, 0, 1);
}

void VgTest::draw_uniform_image(int size, float r, float g, float b, float a, float x, float y) {
  const VGImage image = vgCreateImage(VG_sRGBA_8888, size, size, VG_IMAGE_QUALITY_NONANTIALIASED);
  const VGfloat colour[4] = {r, g, b, a};
  vgSetfv(VG_CLEAR_COLOR, 4, colour);
  vgClearImage(image, 0, 0, size, size);
  vgSeti(VG_MATRIX_MODE, VG_MATRIX_IMAGE_USER_TO_SURFACE);
  // This multiplies onto the current image matrix rather than replacing it, so offsets add up: x
  // of 5, then 10, draws the second image at 15.
  vgTranslate(x, y);
  vgDrawImage(image);
  vgDestroyImage(image);
}

}  // namespace vg_test
