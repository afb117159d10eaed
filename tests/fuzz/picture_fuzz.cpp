// Fuzzing the picture path: bytes -> picture file -> createImageFromJpeg ->
// image -> surface through Image(), on the headless display that init()
// brings up.
//
// A file that libjpeg cannot decode ends the process with libjpeg's message,
// by design, so each input is first judged by libjpeg directly, with its
// errors caught: only what libjpeg decodes, or what the library must refuse
// from the header alone, goes to the library. There the oracle is strict: a
// decodable picture gives an image holding exactly libjpeg's pixels and no
// error; a refused one gives no image and an error pending; no image is left
// behind either way. Any other outcome aborts, and libFuzzer keeps the input.
#include <setjmp.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

#include <VG/openvg.h>
#include <vc_test/vg.h>

#include "shapes.h"

namespace {

// Images the harness may make: small enough that a picture which fits is
// decoded well within the time limit for one input, even instrumented.
constexpr unsigned long long kImageMemory = 16ull << 20;

std::string g_path;
int g_screen_width = 0, g_screen_height = 0;

void fail(const char* what) {
  std::fprintf(stderr, "picture_fuzz: %s\n", what);
  std::abort();
}

// libjpeg is not instrumented, so what it says becomes coverage: libFuzzer
// reads this section as extra counters, one per message code libjpeg emits
// while judging an input (markers met, warnings, the error that ended it),
// and one per message code with its first parameter (which marker, which
// component), so inputs reaching new decoder states are kept.
__attribute__((section("__libfuzzer_extra_counters"))) std::uint8_t g_decoder_states[1024];

void count_state(j_common_ptr cinfo) {
  const unsigned code = static_cast<unsigned>(cinfo->err->msg_code) & 0xFF;
  const unsigned parameter = static_cast<unsigned>(cinfo->err->msg_parm.i[0]) & 0xFF;
  for (unsigned index : {code, 256 + (code * 31 + parameter) % 768})
    if (g_decoder_states[index] < 255) ++g_decoder_states[index];
}

struct CatchingErrors {
  jpeg_error_mgr manager;
  jmp_buf back;
};

void jump_back(j_common_ptr cinfo) {
  count_state(cinfo);
  longjmp(reinterpret_cast<CatchingErrors*>(cinfo->err)->back, 1);
}
void count_message(j_common_ptr cinfo, int) { count_state(cinfo); }

enum class Verdict { Undecodable, MustBeRefused, Decodable };

unsigned long long limit(VGParamType type) {
  const VGint value = vgGeti(type);
  return value > 0 ? static_cast<unsigned long long>(value) : 0;
}

bool fits_an_image(unsigned long long width, unsigned long long height) {
  const unsigned long long pixels = width * height;
  return width <= limit(VG_MAX_IMAGE_WIDTH) && height <= limit(VG_MAX_IMAGE_HEIGHT) &&
         pixels <= limit(VG_MAX_IMAGE_PIXELS) && pixels * 4 <= limit(VG_MAX_IMAGE_BYTES) &&
         pixels * 4 <= kImageMemory - vc_test::image_memory_in_use();
}

// What libjpeg makes of the file with the output the library asks for (four
// bytes a pixel for colour and grey), its decoded rows top first in `rows`.
// No C++ object lives in this frame: longjmp leaves it from inside libjpeg.
Verdict judge(FILE* file, std::vector<std::uint8_t>* rows, int* components) {
  jpeg_decompress_struct dinfo;
  CatchingErrors errors;
  dinfo.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = jump_back;
  errors.manager.emit_message = count_message;  // every trace and warning, none printed
  jpeg_create_decompress(&dinfo);
  if (setjmp(errors.back) != 0) {
    jpeg_destroy_decompress(&dinfo);
    return Verdict::Undecodable;
  }
  jpeg_stdio_src(&dinfo, file);
  jpeg_read_header(&dinfo, TRUE);
  if (dinfo.out_color_space == JCS_RGB || dinfo.out_color_space == JCS_GRAYSCALE)
    dinfo.out_color_space = JCS_EXT_RGBX;
  jpeg_calc_output_dimensions(&dinfo);
  if (!fits_an_image(dinfo.output_width, dinfo.output_height)) {
    jpeg_destroy_decompress(&dinfo);
    return Verdict::MustBeRefused;
  }
  jpeg_start_decompress(&dinfo);
  *components = dinfo.output_components;
  const std::size_t row_bytes = std::size_t{dinfo.output_width} * dinfo.output_components;
  rows->resize(row_bytes * dinfo.output_height);
  while (dinfo.output_scanline < dinfo.output_height) {
    JSAMPROW row = rows->data() + row_bytes * dinfo.output_scanline;
    jpeg_read_scanlines(&dinfo, &row, 1);
  }
  jpeg_destroy_decompress(&dinfo);
  return Verdict::Decodable;
}

// The image's pixels against libjpeg's rows: bottom row first in the image,
// four bytes a pixel; three are red, green, blue with opaque alpha, and any
// other number shows the first sample as a grey level, opaque.
bool holds_the_rows(VGImage image, const std::vector<std::uint8_t>& rows, int components) {
  const int width = vgGetParameteri(image, VG_IMAGE_WIDTH);
  const int height = vgGetParameteri(image, VG_IMAGE_HEIGHT);
  if (width <= 0 || height <= 0 || rows.size() != std::size_t(width) * height * components) return false;
  std::vector<std::uint8_t> held(std::size_t(width) * height * 4);
  vgGetImageSubData(image, held.data(), width * 4, VG_sABGR_8888, 0, 0, width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* s = rows.data() + (std::size_t(height - 1 - y) * width + x) * components;
      const std::uint8_t* p = held.data() + (std::size_t(y) * width + x) * 4;
      const bool colour = components >= 3;
      const std::uint8_t expected[4] = {s[0], colour ? s[1] : s[0], colour ? s[2] : s[0],
                                        components == 4 ? s[3] : std::uint8_t{255}};
      if (std::memcmp(p, expected, 4) != 0) return false;
    }
  return true;
}

bool write_file(const std::uint8_t* data, std::size_t size) {
  FILE* file = std::fopen(g_path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool whole = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && whole;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("VC_DISPLAY", "headless", 1);
  setenv("VC_REFRESH_HZ", "0", 1);
  setenv("VC_IMAGE_MEMORY", std::to_string(kImageMemory).c_str(), 1);
  init(&g_screen_width, &g_screen_height);
  g_path = "/tmp/vorbek-picture-fuzz-" + std::to_string(getpid()) + ".jpg";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!write_file(data, size)) fail("cannot write the picture file");
  std::vector<std::uint8_t> rows;
  int components = 0;
  FILE* file = std::fopen(g_path.c_str(), "rb");
  if (file == nullptr) fail("cannot read the picture file back");
  const Verdict verdict = judge(file, &rows, &components);
  std::fclose(file);
  if (verdict == Verdict::Undecodable) return 0;  // the library would end the show, as it must

  const int images = vc_test::live_images();
  vgGetError();
  VGImage image = createImageFromJpeg(g_path.c_str());
  const VGErrorCode error = vgGetError();
  if (verdict == Verdict::MustBeRefused) {
    if (image != VG_INVALID_HANDLE) fail("a picture beyond the image limits or memory became an image");
    if (error == VG_NO_ERROR) fail("a refused picture left no error pending");
  } else {
    if (image == VG_INVALID_HANDLE || error != VG_NO_ERROR) fail("a decodable picture gave no image");
    if (!holds_the_rows(image, rows, components)) fail("the image differs from libjpeg's decode");
    vgDestroyImage(image);
  }

  // The same bytes onto the surface, as the slides are made.
  Image(0, 0, g_screen_width, g_screen_height, g_path.c_str());
  vgGetError();
  if (vc_test::live_images() != images) fail("an image was left behind");
  return 0;
}
