// Frames through our OpenVG beside cairo doing the same work, timed
// alternately in the same iterations so that both see the same machine state;
// every frame benchmark reports ours_per_cairo, and those that clear and copy
// the snapshot also floor_per_cairo, the ratio of that memory-bound part
// alone. These benchmarks report, they check nothing (the README's benchmark
// section lists the goals).
//
//   ShowFrame/surface/moving  the show's frame: clear, full-surface snapshot
//                copy, seven labelled discs, two banner bands, 40 banner
//                glyphs. moving:1 (the headline) flies the discs as the show
//                does, so labels move by fractions of a pixel; moving:0 keeps
//                them still (cache-warm). Goal at 720 x 576, moving: <= 0.35.
//   VectorPart/moving  the same without the clear and the copy. Goal, moving: <= 0.25.
//   StressFrame/moving  clear, copy, 200 labelled discs and 1,000 more glyphs
//                in lines, all drifting on the surface (2,000 visible glyphs).
//                Goal, moving: <= 0.25. moving:0 holds the frame still, so
//                that every glyph comes from the cache and only the discs (new
//                paths every frame, as the show makes them) are rasterised.
//                Both report discs_per_cairo, our 200 labelled discs alone
//                over cairo's whole frame.
//   Discs/count/surface  unlabelled discs drifting by fractions of a pixel.
//   Glyphs/count/moving  lines of glyphs at 12.3 points on 1920 x 1080, each
//                line at other fractions of a pixel; moving:1 moves the block
//                by a fraction of a pixel every frame.
//   ClearAndSnapshot/surface  the frame's memory-bound part against one
//                memcpy of the canvas, both hot. Goal: ours_per_memcpy <= 1.1.
//   OffSurfaceGlyph  one glyph wholly off the surface, drawn as text draws it
//                (vgLoadMatrix, vgMultMatrix, vgDrawPath); CallFloor: the same
//                loop calling three functions that do nothing.
//
// cache_hit_rate is the share of our coverage cache's look-ups it served
// during the run (small solid fills of paths filled before).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cairo_frame.h"
#include "call_floor.h"
#include "vc_test/vg.h"
#include "vg_frame.h"

namespace render_bench {
namespace {

constexpr int kSurfaces[3][2] = {{720, 576}, {1920, 1080}, {3840, 2160}};

// Both renderers on one surface size, made once per size for the whole run.
struct Renderers {
  VgFrame ours;
  CairoFrame cairo;
  Renderers(int width, int height) : ours(width, height), cairo(width, height) {}
};

Renderers& renderers(int width = kWidth, int height = kHeight) {
  static std::map<std::pair<int, int>, std::unique_ptr<Renderers>> all;
  auto& r = all[{width, height}];
  if (!r) r = std::make_unique<Renderers>(width, height);
  r->ours.make_current();
  return *r;
}

Renderers& renderers_for(const benchmark::State& state, int surface_arg) {
  const auto& size = kSurfaces[state.range(surface_arg)];
  return renderers(size[0], size[1]);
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

// Times ours and cairo alternately, and reports both, their ratio and the
// coverage cache's hit rate over the run.
class Comparison {
 public:
  Comparison() : before_(vc_test::coverage_counts()) {}

  template <class Ours, class Cairo>
  void frame(Ours&& ours, Cairo&& cairo) {
    ours_ += nanoseconds(ours);
    cairo_ += nanoseconds(cairo);
  }

  // The same for a frame whose first part, the clear and the snapshot copy,
  // is memory-bound: it is timed apart as well, and reported as a floor
  // (floor_per_cairo), what the ratio would be if drawing cost nothing.
  template <class Memory, class Drawing, class Cairo>
  void frame(Memory&& memory, Drawing&& drawing, Cairo&& cairo) {
    const double part = nanoseconds(memory);
    memory_ += part;
    ours_ += part + nanoseconds(drawing);
    cairo_ += nanoseconds(cairo);
  }

  // Times a named part of our drawing, called from within frame()'s own
  // work (which counts it too), and reports it as <name>_per_cairo.
  template <class Work>
  void part(const char* name, Work&& work) {
    part_name_ = name;
    part_ += nanoseconds(work);
  }

  void report(benchmark::State& state) const {
    set_microseconds(state, "ours_us", ours_);
    set_microseconds(state, "cairo_us", cairo_);
    state.counters["ours_per_cairo"] = ours_ / cairo_;
    if (memory_ > 0) state.counters["floor_per_cairo"] = memory_ / cairo_;
    if (part_name_) state.counters[std::string(part_name_) + "_per_cairo"] = part_ / cairo_;
    const vc_test::CoverageCounts after = vc_test::coverage_counts();
    const double lookups = static_cast<double>(after.lookups - before_.lookups);
    state.counters["cache_hit_rate"] = lookups > 0 ? static_cast<double>(after.hits - before_.hits) / lookups : 0;
    state.counters["cache_kib"] = static_cast<double>(after.bytes) / 1024;
  }

 private:
  vc_test::CoverageCounts before_;
  double ours_ = 0, cairo_ = 0, memory_ = 0, part_ = 0;
  const char* part_name_ = nullptr;
};

// The show's seven discs, placed on a surface of any size as on 720 x 576.
std::vector<Disc> show_discs_on(int width, int height) {
  std::vector<Disc> discs = show_discs();
  for (Disc& d : discs) d.x = d.x * width / kWidth, d.y = d.y * height / kHeight;
  return discs;
}

void BM_ShowFrame(benchmark::State& state) {
  Renderers& r = renderers_for(state, 0);
  const bool moving = state.range(1) != 0;
  const int width = kSurfaces[state.range(0)][0], height = kSurfaces[state.range(0)][1];
  std::vector<Disc> discs = show_discs_on(width, height);
  Comparison compare;
  for (auto _ : state) {
    compare.frame(
        [&] {
          r.ours.clear_white();
          r.ours.copy_snapshot();
        },
        [&] {
          r.ours.draw_vector_part(discs);
          r.ours.finish();
        },
        [&] {
          r.cairo.clear_white();
          r.cairo.copy_snapshot();
          r.cairo.draw_vector_part(discs);
          r.cairo.finish();
        });
    if (moving) fly(discs, width, height);
  }
  compare.report(state);
}
BENCHMARK(BM_ShowFrame)
    ->ArgNames({"surface", "moving"})
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

void BM_VectorPart(benchmark::State& state) {
  Renderers& r = renderers();
  const bool moving = state.range(0) != 0;
  std::vector<Disc> discs = show_discs();
  Comparison compare;
  for (auto _ : state) {
    compare.frame(
        [&] {
          r.ours.draw_vector_part(discs);
          r.ours.finish();
        },
        [&] {
          r.cairo.draw_vector_part(discs);
          r.cairo.finish();
        });
    if (moving) fly(discs, kWidth, kHeight);
  }
  compare.report(state);
}
BENCHMARK(BM_VectorPart)->ArgName("moving")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// 1,000 glyphs in 25 lines of 40 at 12 points, over the discs.
constexpr TextBlock kStressText{8, kHeight - 20, 12, 20, 1000, 40};

void BM_StressFrame(benchmark::State& state) {
  Renderers& r = renderers();
  const bool moving = state.range(0) != 0;
  const std::vector<Disc> base = spread_discs(200, kWidth, kHeight);
  Comparison compare;
  int frame = 0;
  for (auto _ : state) {
    const std::vector<Disc> discs = drifted(base, frame);
    TextBlock text = kStressText;
    text.x += 0.37f * static_cast<float>(frame % 16), text.y -= 0.23f * static_cast<float>(frame % 16);
    compare.frame(
        [&] {
          r.ours.clear_white();
          r.ours.copy_snapshot();
        },
        [&] {
          compare.part("discs", [&] { r.ours.draw_discs(discs, true); });
          r.ours.draw_block(text);
          r.ours.finish();
        },
        [&] {
          r.cairo.clear_white();
          r.cairo.copy_snapshot();
          r.cairo.draw_discs(discs, true);
          r.cairo.draw_block(text);
          r.cairo.finish();
        });
    if (moving) ++frame;
  }
  compare.report(state);
}
BENCHMARK(BM_StressFrame)->ArgName("moving")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_Discs(benchmark::State& state) {
  Renderers& r = renderers_for(state, 1);
  const auto& size = kSurfaces[state.range(1)];
  const std::vector<Disc> base = spread_discs(static_cast<int>(state.range(0)), size[0], size[1]);
  Comparison compare;
  int frame = 0;
  for (auto _ : state) {
    const std::vector<Disc> discs = drifted(base, frame++);
    compare.frame(
        [&] {
          r.ours.draw_discs(discs, false);
          r.ours.finish();
        },
        [&] {
          r.cairo.draw_discs(discs, false);
          r.cairo.finish();
        });
  }
  compare.report(state);
}
BENCHMARK(BM_Discs)
    ->ArgNames({"discs", "surface"})
    ->ArgsProduct({{1, 10, 100, 1000}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

void BM_Glyphs(benchmark::State& state) {
  Renderers& r = renderers(1920, 1080);
  const bool moving = state.range(1) != 0;
  // Every line at other fractions of a pixel: up to 10,000 distinct placements.
  const TextBlock block{5.2f, 1060.4f, 12.3f, 14.29f, static_cast<int>(state.range(0)), 150, 0.137f};
  Comparison compare;
  int frame = 0;
  for (auto _ : state) {
    TextBlock at = block;
    if (moving) at.x += 0.173f * static_cast<float>(frame % 64), at.y -= 0.089f * static_cast<float>(frame % 64);
    compare.frame(
        [&] {
          r.ours.draw_block(at);
          r.ours.finish();
        },
        [&] {
          r.cairo.draw_block(at);
          r.cairo.finish();
        });
    ++frame;
  }
  compare.report(state);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Glyphs)
    ->ArgNames({"glyphs", "moving"})
    ->ArgsProduct({{10, 100, 1000, 10000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void BM_ClearAndSnapshot(benchmark::State& state) {
  Renderers& r = renderers_for(state, 0);
  const auto& size = kSurfaces[state.range(0)];
  const std::size_t bytes = static_cast<std::size_t>(size[0]) * size[1] * 4;
  std::vector<unsigned char> from(bytes, 0x5A), to(bytes, 0);
  double ours = 0, cairo = 0, copy = 0;
  for (auto _ : state) {
    ours += nanoseconds([&] {
      r.ours.clear_white();
      r.ours.copy_snapshot();
      r.ours.finish();
    });
    cairo += nanoseconds([&] {
      r.cairo.clear_white();
      r.cairo.copy_snapshot();
      r.cairo.finish();
    });
    copy += nanoseconds([&] {
      std::memcpy(to.data(), from.data(), bytes);
      benchmark::DoNotOptimize(to.data());
      benchmark::ClobberMemory();
    });
  }
  set_microseconds(state, "ours_us", ours);
  set_microseconds(state, "cairo_us", cairo);
  set_microseconds(state, "memcpy_us", copy);
  state.counters["ours_per_memcpy"] = ours / copy;
  state.counters["ours_per_cairo"] = ours / cairo;
}
BENCHMARK(BM_ClearAndSnapshot)->ArgName("surface")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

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
  r.ours.draw_vector_part(show_discs());
  r.ours.finish();
  r.cairo.clear_white();
  r.cairo.draw_vector_part(show_discs());
  r.cairo.finish();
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
