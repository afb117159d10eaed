// Display bring-up and presentation.
//
//   BringUp          eglGetDisplay .. eglMakeCurrent and the GL projection (oglinit),
//                    beside ZeroFilledSurface: allocating the 720x576 colour buffer alone
//   SwapPaced50Hz    500 swaps at VC_REFRESH_HZ=50 must take 10 s within 1 %;
//                    counters: seconds, error_percent
//   TimerPacing1000Frames  1,000 headless swaps paced by the timer at 50 Hz, each frame's
//                    time taken as its swap returns; counters: mean_period_ms (aim: within
//                    0.01 % of 20 ms), p99_deviation_ms (the 99th percentile of how far a
//                    frame is from its place on the pacer's 20 ms grid; aim: <= 1 ms on an
//                    idle machine), p50_ and p90_deviation_ms, max_deviation_ms;
//                    beside SleepGrid1000Frames: the same grid kept by a bare
//                    clock_nanosleep, what the machine allows
//   SwapUnpaced      one headless swap without pacing, beside FrameMemcpy: copying the
//                    frame's 1 658 880 bytes once
//   SwapRecorded     one unpaced swap that appends the frame to VC_RECORD (/dev/null)
#include <benchmark/benchmark.h>

#include <bcm_host.h>
#include <EGL/egl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "oglinit.h"
#include "vc_test/display.h"

namespace {

constexpr std::size_t kFrameBytes = 720 * 576 * 4;

void use_settings(const char* refresh_hz, const char* record) {
  setenv("VC_DISPLAY", "headless", 1);
  setenv("VC_DISPLAY_SIZE", "720x576", 1);
  setenv("VC_REFRESH_HZ", refresh_hz, 1);
  if (record) setenv("VC_RECORD", record, 1);
  else unsetenv("VC_RECORD");
  vc_test::reload_settings();
}

DisplayState bring_up() {
  DisplayState state{};
  oglinit(&state);
  return state;
}

void tear_down(const DisplayState& state) {
  eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroySurface(state.display, state.surface);
  eglDestroyContext(state.display, state.context);
  eglTerminate(state.display);
}

void BringUp(benchmark::State& bench) {
  use_settings("0", nullptr);
  for (auto _ : bench) {
    const DisplayState state = bring_up();
    bench.PauseTiming();
    tear_down(state);
    bench.ResumeTiming();
  }
}
BENCHMARK(BringUp)->Unit(benchmark::kMicrosecond);

void ZeroFilledSurface(benchmark::State& bench) {
  for (auto _ : bench) {
    std::vector<std::uint8_t> pixels(kFrameBytes, 0);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(ZeroFilledSurface)->Unit(benchmark::kMicrosecond);

void SwapPaced50Hz(benchmark::State& bench) {
  constexpr int kSwaps = 500;
  constexpr double kExpectedSeconds = kSwaps / 50.0;
  use_settings("50", nullptr);
  const DisplayState state = bring_up();
  double seconds = 0;
  for (auto _ : bench) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSwaps; ++i) eglSwapBuffers(state.display, state.surface);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bench.SetIterationTime(seconds);
  }
  bench.counters["seconds"] = seconds;
  bench.counters["error_percent"] = 100.0 * (seconds - kExpectedSeconds) / kExpectedSeconds;
  if (std::fabs(seconds - kExpectedSeconds) > 0.01 * kExpectedSeconds)
    bench.SkipWithError("500 swaps at 50 Hz are not 10 s within 1 %");
  tear_down(state);
}
BENCHMARK(SwapPaced50Hz)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Runs `frame` 1,000 times, each taking its frame to the next 20 ms deadline, and
// sets the counters of how closely the frames kept to that grid.
template <typename Frame>
void measure_grid(benchmark::State& bench, Frame frame) {
  constexpr int kFrames = 1000;
  constexpr double kPeriodNs = 20e6;
  const auto now_ns = [] {
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };
  std::vector<double> times(kFrames);
  double start = 0;
  for (auto _ : bench) {
    start = now_ns();
    for (double& time : times) {
      frame();
      time = now_ns();
    }
    bench.SetIterationTime((times.back() - start) / 1e9);
  }
  // The grid starts one period after the first frame was asked for; frame i is
  // due i periods after that.
  std::vector<double> deviations;
  for (int i = 0; i < kFrames; ++i) deviations.push_back(std::fabs(times[i] - start - (i + 1) * kPeriodNs));
  std::sort(deviations.begin(), deviations.end());
  const double mean_period = (times.back() - times.front()) / (kFrames - 1);
  bench.counters["mean_period_ms"] = mean_period / 1e6;
  bench.counters["mean_error_percent"] = 100.0 * (mean_period - kPeriodNs) / kPeriodNs;
  bench.counters["p99_deviation_ms"] = deviations[kFrames * 99 / 100 - 1] / 1e6;
  bench.counters["max_deviation_ms"] = deviations.back() / 1e6;
  bench.counters["p50_deviation_ms"] = deviations[kFrames / 2 - 1] / 1e6;
  bench.counters["p90_deviation_ms"] = deviations[kFrames * 90 / 100 - 1] / 1e6;
}

void TimerPacing1000Frames(benchmark::State& bench) {
  use_settings("50", nullptr);
  const DisplayState state = bring_up();
  measure_grid(bench, [&] { eglSwapBuffers(state.display, state.surface); });
  tear_down(state);
}
BENCHMARK(TimerPacing1000Frames)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// What the machine itself allows: a bare absolute sleep to each deadline.
void SleepGrid1000Frames(benchmark::State& bench) {
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  measure_grid(bench, [&] {
    deadline.tv_nsec += 20'000'000;
    if (deadline.tv_nsec >= 1'000'000'000) {
      deadline.tv_nsec -= 1'000'000'000;
      ++deadline.tv_sec;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
  });
}
BENCHMARK(SleepGrid1000Frames)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void SwapUnpaced(benchmark::State& bench) {
  use_settings("0", nullptr);
  const DisplayState state = bring_up();
  for (auto _ : bench) eglSwapBuffers(state.display, state.surface);
  tear_down(state);
}
BENCHMARK(SwapUnpaced)->Unit(benchmark::kMicrosecond);

void SwapRecorded(benchmark::State& bench) {
  use_settings("0", "/dev/null");
  const DisplayState state = bring_up();
  for (auto _ : bench) eglSwapBuffers(state.display, state.surface);
  bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations() * kFrameBytes));
  tear_down(state);
  use_settings("0", nullptr);
}
BENCHMARK(SwapRecorded)->Unit(benchmark::kMicrosecond);

void FrameMemcpy(benchmark::State& bench) {
  std::vector<std::uint8_t> from(kFrameBytes, 1), to(kFrameBytes);
  for (auto _ : bench) {
    std::memcpy(to.data(), from.data(), kFrameBytes);
    benchmark::ClobberMemory();
  }
  bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations() * kFrameBytes));
}
BENCHMARK(FrameMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  use_settings("0", nullptr);
  bcm_host_init();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
