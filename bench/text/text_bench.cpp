// The banner's cost: Text of a 65004-byte line at point size 19 from x = 0 on
// the 720x576 canvas, where all but the first ~60 glyphs lie off the surface,
// and TextWidth of the same line.
#include <benchmark/benchmark.h>

#include <VG/openvg.h>

#include <string>
#include <vector>

#include "shapes.h"
#include "vc_test/context.h"
#include "typeface.h"

namespace {

constexpr int kBannerBytes = 65004;
constexpr int kPointSize = 19;

std::string banner_text() {
  const std::string phrase = "Seven balloons drift over the picture while the banner scrolls by. ";
  std::string text;
  while (text.size() < kBannerBytes) text += phrase;
  text.resize(kBannerBytes);
  return text;
}

// A 720x576 surface with a current context and the typefaces loaded, for the
// whole program.
struct Canvas {
  vc_test::Canvas surface{720, 576, 255};
  vc_test::VgContext context;

  Canvas() {
    context.make_current(&surface);
    vgSeti(VG_MATRIX_MODE, VG_MATRIX_PATH_USER_TO_SURFACE);
    vgLoadIdentity();
    loadtypefaces();
  }
};

Canvas& canvas() {
  static Canvas the_canvas;
  return the_canvas;
}

int glyphs_in(const std::string& text) {
  int n = 0;
  for (unsigned char c : text) n += SansTypeface.characterMap[c] != -1;
  return n;
}

// "per_glyph" is the time of one glyph, in seconds (shown with a prefix: 9.5n is 9.5 ns).
void set_counters(benchmark::State& state, int glyphs) {
  state.counters["glyphs"] = glyphs;
  state.counters["per_glyph"] = benchmark::Counter(
      glyphs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The banner as the program draws it: the first glyphs on the surface, the
// rest to its right.
void BM_TextBanner(benchmark::State& state) {
  canvas();
  const std::string text = banner_text();
  for (auto _ : state) Text(0, 20, text.c_str(), SansTypeface, kPointSize);
  set_counters(state, glyphs_in(text));
  if (vgGetError() != VG_NO_ERROR) state.SkipWithError("OpenVG error");
}
BENCHMARK(BM_TextBanner)->Unit(benchmark::kMicrosecond);

// The same line below the surface: every glyph off-surface, so the time per
// glyph is the cost of a glyph that cannot be seen.
void BM_TextBannerOffSurface(benchmark::State& state) {
  canvas();
  const std::string text = banner_text();
  for (auto _ : state) Text(0, -100, text.c_str(), SansTypeface, kPointSize);
  set_counters(state, glyphs_in(text));
  if (vgGetError() != VG_NO_ERROR) state.SkipWithError("OpenVG error");
}
BENCHMARK(BM_TextBannerOffSurface)->Unit(benchmark::kMicrosecond);

// Only the part of the line that reaches the surface: the ink the banner
// really puts down each frame.
void BM_TextBannerVisiblePart(benchmark::State& state) {
  canvas();
  const std::string full = banner_text();
  std::size_t visible = 0;
  while (visible < full.size() && TextWidth(full.substr(0, visible).c_str(), SansTypeface, kPointSize) < 720)
    ++visible;
  const std::string text = full.substr(0, visible);
  for (auto _ : state) Text(0, 20, text.c_str(), SansTypeface, kPointSize);
  set_counters(state, glyphs_in(text));
  if (vgGetError() != VG_NO_ERROR) state.SkipWithError("OpenVG error");
}
BENCHMARK(BM_TextBannerVisiblePart)->Unit(benchmark::kMicrosecond);

void BM_TextWidthBanner(benchmark::State& state) {
  canvas();
  const std::string text = banner_text();
  for (auto _ : state) benchmark::DoNotOptimize(TextWidth(text.c_str(), SansTypeface, kPointSize));
  set_counters(state, glyphs_in(text));
}
BENCHMARK(BM_TextWidthBanner)->Unit(benchmark::kMicrosecond);

// Baseline for TextWidth: the same number of single-precision additions in a
// row, already looked up. Each addition waits for the one before, so this is
// the floor for any width that keeps the running float sum.
void BM_SequentialFloatSumBaseline(benchmark::State& state) {
  canvas();
  const std::string text = banner_text();
  std::vector<VGfloat> advances;
  for (unsigned char c : text) {
    const int g = SansTypeface.characterMap[c];
    if (g != -1) advances.push_back(((VGfloat)SansTypeface.glyphAdvances[g] * kPointSize) * (1.0f / 65536.0f));
  }
  for (auto _ : state) {
    VGfloat w = 0.0f;
    for (VGfloat a : advances) w += a;
    benchmark::DoNotOptimize(w);
  }
  set_counters(state, static_cast<int>(advances.size()));
}
BENCHMARK(BM_SequentialFloatSumBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
