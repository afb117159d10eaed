// One application frame through our OpenVG beside cairo, timed alternately in
// the same iterations so both see the same machine state.
//
//   VectorPart   seven labelled discs, two banner bands, 40 banner glyphs.
//                Target: ours <= 0.5 x cairo.
//   WholeFrame   the full-surface snapshot copy, then the vector part.
//                Targets: ours <= 0.8 x cairo, <= 3 x memcpy of the 1,658,880 bytes.
//   OffSurfaceGlyph  one glyph wholly off the surface, drawn as text draws it
//                (vgLoadMatrix, vgMultMatrix, vgDrawPath). Target: <= 10 ns.
//   OffSurfaceGlyphCallFloor  the same loop calling three functions that do
//                nothing: what the calls alone cost on this machine.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "cairo_frame.h"
#include "call_floor.h"
#include "vg_frame.h"

namespace render_bench {
namespace {

struct Renderers {
  VgFrame ours;
  CairoFrame cairo;
};

Renderers& renderers() {
  static Renderers r;
  return r;
}

double thread_cpu_ns() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e9 + t.tv_nsec;
}

// CPU time of `work` on this thread: on a shared machine, time spent waiting
// for a core would otherwise land on whichever renderer was running.
template <class Work>
double nanoseconds(Work&& work) {
  const double start = thread_cpu_ns();
  work();
  return thread_cpu_ns() - start;
}

void set_microseconds(benchmark::State& state, const char* name, double total_ns) {
  state.counters[name] = total_ns / static_cast<double>(state.iterations()) / 1000.0;
}

void BM_VectorPart(benchmark::State& state) {
  Renderers& r = renderers();
  double ours = 0, cairo = 0;
  for (auto _ : state) {
    ours += nanoseconds([&] { r.ours.draw_vector_part(); });
    cairo += nanoseconds([&] { r.cairo.draw_vector_part(); });
  }
  set_microseconds(state, "ours_us", ours);
  set_microseconds(state, "cairo_us", cairo);
  state.counters["ours_per_cairo"] = ours / cairo;  // target <= 0.5
}
BENCHMARK(BM_VectorPart)->Unit(benchmark::kMicrosecond);

void BM_WholeFrame(benchmark::State& state) {
  Renderers& r = renderers();
  const std::size_t bytes = static_cast<std::size_t>(kWidth) * kHeight * 4;  // 1,658,880
  std::vector<unsigned char> from(bytes, 0x5A), to(bytes);
  double ours_copy = 0, ours_vector = 0, cairo = 0, copy = 0;
  for (auto _ : state) {
    ours_copy += nanoseconds([&] { r.ours.copy_snapshot(); });
    ours_vector += nanoseconds([&] { r.ours.draw_vector_part(); });
    cairo += nanoseconds([&] {
      r.cairo.copy_snapshot();
      r.cairo.draw_vector_part();
    });
    copy += nanoseconds([&] {
      std::memcpy(to.data(), from.data(), bytes);
      benchmark::DoNotOptimize(to.data());
      benchmark::ClobberMemory();
    });
  }
  const double ours = ours_copy + ours_vector;
  set_microseconds(state, "ours_us", ours);
  set_microseconds(state, "ours_copy_us", ours_copy);
  set_microseconds(state, "cairo_us", cairo);
  set_microseconds(state, "memcpy_us", copy);
  state.counters["ours_per_cairo"] = ours / cairo;        // target <= 0.8
  state.counters["ours_per_memcpy"] = ours / copy;        // target <= 3
  state.counters["ours_copy_per_memcpy"] = ours_copy / copy;
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMicrosecond);

// Glyphs past the right edge of the surface, placed as text places them:
// the saved matrix loaded, the glyph's placement multiplied in, the path drawn.
template <auto load, auto multiply, auto draw>
void off_surface_glyphs(benchmark::State& state) {
  Renderers& r = renderers();
  VGfloat saved[9];
  vgGetMatrix(saved);
  const VGPath glyph = r.ours.glyph(1);
  float pen = 800;
  for (auto _ : state) {
    const VGfloat placement[9] = {kBannerSize, 0, 0, 0, kBannerSize, 0, pen, kBannerY, 1};
    load(saved);
    multiply(placement);
    draw(glyph, VG_FILL_PATH);
    pen = pen < 60000 ? pen + 16.625f : 800;
  }
  vgLoadMatrix(saved);
  state.SetItemsProcessed(state.iterations());
}

// The banner's tail lies right of the surface; each glyph must cost no more
// than the bounds test that rejects it.
void BM_OffSurfaceGlyph(benchmark::State& state) { off_surface_glyphs<vgLoadMatrix, vgMultMatrix, vgDrawPath>(state); }
BENCHMARK(BM_OffSurfaceGlyph);

void BM_OffSurfaceGlyphCallFloor(benchmark::State& state) {
  off_surface_glyphs<load_nothing, multiply_nothing, draw_nothing>(state);
}
BENCHMARK(BM_OffSurfaceGlyphCallFloor);

// The same through the whole text loop: 1000 glyphs, all past the right edge.
void BM_OffSurfaceText(benchmark::State& state) {
  Renderers& r = renderers();
  std::vector<int> text(1000);
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = banner_text()[i % kBannerGlyphs];
  for (auto _ : state) r.ours.draw_text(800, kBannerY, text.data(), static_cast<int>(text.size()), kBannerSize);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  state.counters["ns_per_glyph"] = benchmark::Counter(static_cast<double>(state.iterations()) * text.size(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OffSurfaceText)->Unit(benchmark::kMicrosecond);

// Both renderers must draw the same picture for the comparison to mean
// anything: count the pixels where they differ by more than anti-aliasing can.
void report_agreement() {
  Renderers& r = renderers();
  r.ours.clear_white();
  r.ours.draw_vector_part();
  r.cairo.clear_white();
  r.cairo.draw_vector_part();
  int differing = 0, inked = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* p = r.ours.surface().row(y) + 4 * x;
      const auto q = r.cairo.rgb(x, y);
      if (p[0] != 255 || p[1] != 255 || p[2] != 255) ++inked;
      for (int c = 0; c < 3; ++c)
        if (std::abs(p[c] - q[c]) > 64) {
          ++differing;
          break;
        }
    }
  std::fprintf(stderr, "vector part: %d pixels drawn, %d differ from cairo by more than 64 in a channel\n", inked,
               differing);
}

}  // namespace
}  // namespace render_bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  render_bench::report_agreement();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
