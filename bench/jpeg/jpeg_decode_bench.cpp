// Decoding a set of pictures through createImageFromJpeg, beside two baselines
// on the same files: libjpeg decoding into a buffer in this process (what
// djpeg does inside), and the djpeg program itself, one process a picture,
// output to /dev/null. BM_CreateImageOverLibjpeg times the library and libjpeg
// in the same loop and reports their ratio as a counter; it reports, it does
// not check (the aim is a ratio of at most 1.15).
//
// The set: the committed sample slides plus a few generated 720x576 pictures
// with photo-like detail, written at quality 85 with the usual 4:2:0 sampling.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <VG/openvg.h>
#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include "shapes.h"
#include "vc_test/context.h"

extern char** environ;

namespace {

std::vector<std::string> pictures;
std::filesystem::path scratch;

// A 720x576 picture with smooth areas, edges and fine texture, so the decoder
// meets the mix of coefficients a photograph gives it.
void write_generated(const std::string& path, unsigned seed) {
  constexpr int w = 720, h = 576;
  std::vector<JSAMPLE> rgb(std::size_t{w} * h * 3);
  unsigned state = seed;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      state = state * 1664525u + 1013904223u;
      const float noise = float(state >> 24) / 255.0f - 0.5f;
      const float wave = std::sin(x * 0.031f + seed) * std::cos(y * 0.023f) * 0.5f + 0.5f;
      const bool stripe = ((x + y + int(seed) * 17) / 48) % 2 == 0;
      JSAMPLE* p = &rgb[(std::size_t(y) * w + x) * 3];
      p[0] = JSAMPLE(std::clamp(40 + 180 * wave + 30 * noise, 0.0f, 255.0f));
      p[1] = JSAMPLE(std::clamp((stripe ? 160 : 70) + 40 * noise, 0.0f, 255.0f));
      p[2] = JSAMPLE(std::clamp(255.0f * y / h + 20 * noise, 0.0f, 255.0f));
    }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::perror(path.c_str());
    std::exit(1);
  }
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = w;
  cinfo.image_height = h;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 85, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = &rgb[std::size_t(cinfo.next_scanline) * w * 3];
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(file);
}

void make_picture_set() {
  for (const char* name : {"slide1.jpg", "slide2.jpg", "slide3.jpg"})
    pictures.push_back(std::string(VORBEK_SOURCE_DIR) + "/samples/" + name);
  std::string templ = (std::filesystem::temp_directory_path() / "vorbek-jpeg-bench-XXXXXX").string();
  if (mkdtemp(templ.data()) == nullptr) {
    std::perror("mkdtemp");
    std::exit(1);
  }
  scratch = templ;
  for (unsigned seed = 1; seed <= 4; ++seed) {
    const std::string path = (scratch / ("generated" + std::to_string(seed) + ".jpg")).string();
    write_generated(path, seed);
    pictures.push_back(path);
  }
}

void BM_CreateImageFromJpeg(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& path : pictures) {
      VGImage image = createImageFromJpeg(path.c_str());
      if (image == VG_INVALID_HANDLE) {
        state.SkipWithError("no image");
        return;
      }
      vgDestroyImage(image);
    }
  state.SetItemsProcessed(state.iterations() * std::int64_t(pictures.size()));
}
BENCHMARK(BM_CreateImageFromJpeg)->Unit(benchmark::kMillisecond);

// libjpeg with its default settings into a whole-picture buffer, one row a
// call, the buffer kept from one picture to the next.
void libjpeg_to_buffer(const std::string& path, std::vector<JSAMPLE>& buffer) {
  FILE* file = std::fopen(path.c_str(), "rb");
  jpeg_decompress_struct dinfo;
  jpeg_error_mgr jerr;
  dinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&dinfo);
  jpeg_stdio_src(&dinfo, file);
  jpeg_read_header(&dinfo, TRUE);
  jpeg_start_decompress(&dinfo);
  const std::size_t row_bytes = std::size_t(dinfo.output_width) * dinfo.output_components;
  buffer.resize(row_bytes * dinfo.output_height);
  while (dinfo.output_scanline < dinfo.output_height) {
    JSAMPROW row = &buffer[dinfo.output_scanline * row_bytes];
    jpeg_read_scanlines(&dinfo, &row, 1);
  }
  jpeg_finish_decompress(&dinfo);
  jpeg_destroy_decompress(&dinfo);
  std::fclose(file);
  benchmark::DoNotOptimize(buffer.data());
}

void BM_LibjpegToBuffer(benchmark::State& state) {
  std::vector<JSAMPLE> buffer;
  for (auto _ : state)
    for (const std::string& path : pictures) libjpeg_to_buffer(path, buffer);
  state.SetItemsProcessed(state.iterations() * std::int64_t(pictures.size()));
}
BENCHMARK(BM_LibjpegToBuffer)->Unit(benchmark::kMillisecond);

// Both decodes of the whole set in each iteration, alternating, so the two
// share the machine's state; the time reported is the library's, and the
// counter `ratio` is the library's time over libjpeg's in this same run.
void BM_CreateImageOverLibjpeg(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  std::vector<JSAMPLE> buffer;
  Clock::duration library{}, libjpeg{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    for (const std::string& path : pictures) {
      VGImage image = createImageFromJpeg(path.c_str());
      if (image == VG_INVALID_HANDLE) {
        state.SkipWithError("no image");
        return;
      }
      vgDestroyImage(image);
    }
    const Clock::time_point middle = Clock::now();
    for (const std::string& path : pictures) libjpeg_to_buffer(path, buffer);
    const Clock::time_point end = Clock::now();
    library += middle - start;
    libjpeg += end - middle;
    state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
  }
  state.counters["ratio"] = std::chrono::duration<double>(library) / std::chrono::duration<double>(libjpeg);
  state.SetItemsProcessed(state.iterations() * std::int64_t(pictures.size()));
}
BENCHMARK(BM_CreateImageOverLibjpeg)->Unit(benchmark::kMillisecond)->UseManualTime();

// The djpeg program on each file; wall time, since the work is in the child.
void BM_DjpegProcess(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& path : pictures) {
      char program[] = "/usr/bin/djpeg";
      char outfile_flag[] = "-outfile";
      char devnull[] = "/dev/null";
      std::string input = path;
      char* argv[] = {program, outfile_flag, devnull, input.data(), nullptr};
      pid_t child = 0;
      int status = 0;
      if (posix_spawn(&child, program, nullptr, nullptr, argv, environ) != 0 ||
          waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        state.SkipWithError("djpeg failed");
        return;
      }
    }
  state.SetItemsProcessed(state.iterations() * std::int64_t(pictures.size()));
}
BENCHMARK(BM_DjpegProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  make_picture_set();
  vc_test::Canvas surface(720, 576);
  vc_test::VgContext context;
  context.make_current(&surface);

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  vc_test::release_current();
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
  return 0;
}
