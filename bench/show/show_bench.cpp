// One frame of the show through the real frame loop: the clear, the snapshot
// copy, seven balloons with five-letter labels and the banner. The headline
// case (moving:1) lets the balloons fly as the show flies them, so their
// labels move by fractions of a pixel; moving:0 holds them still, every label
// in the coverage cache (cache-warm). These report; cairo is compared with
// the same frame's geometry in render_bench. Plus a soak run, which fails
// when OpenVG objects grow over many frames, and peak resident sizes.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "particles.h"
#include "shapes.h"
#include "vc_test/vg.h"

namespace {

void bring_up_once() {
  static bool up = false;
  if (up) return;
  setenv("VC_DISPLAY", "headless", 1);
  setenv("VC_REFRESH_HZ", "0", 1);
  init(&w, &h);
  w = 720;
  h = 576;
  vgSeti(VG_MATRIX_MODE, VG_MATRIX_PATH_USER_TO_SURFACE);
  // A snapshot like the ones the program makes: a black canvas read back.
  save[0] = vgCreateImage(VG_lRGBX_8888, w, h, VG_IMAGE_QUALITY_NONANTIALIASED);
  Start(w, h);
  Fill(20, 90, 160, 1.0);
  Rect(0, 0, w, h);
  vgGetPixels(save[0], 0, 0, 0, 0, w, h);
  namecount = 1;
  up = true;
}

// Seven balloons spread over the canvas, and a running banner; `moving`
// keeps the balloons' launch speeds and gravity, otherwise they hang still.
void set_scene(std::size_t banner_length, bool moving) {
  std::strcpy(balloontext, "Hello");
  startParticles();
  for (int i = 0; i < np; ++i) {
    particles[i].x = 60 + 90 * i;
    particles[i].y = 150 + 40 * i;
    particles[i].diameter = 35 + 12 * i;
    // Launch speeds in the show's ranges, the same every run.
    particles[i].vx = moving ? (i % 2 ? -1 : 1) * (10 + 3 * i) : 0;
    particles[i].vy = moving ? 25 + 2 * i : 0;
  }
  gravity = moving ? 0.4 : 0;
  std::string banner;
  while (banner.size() < banner_length) banner += "Balloons over the sea ";
  banner.resize(banner_length);
  std::snprintf(bannertext, sizeof bannertext, "%s    ", banner.c_str());
  banneractive = 1;
  frames = 100;
}

void frame(int* directioncount) {
  Start(w, h);
  draw(w, h);
  End();
  nextPicture();
  activateBanner();
  alternateDirection(directioncount);
}

void BM_ShowFrame(benchmark::State& state) {
  bring_up_once();
  set_scene(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
  int directioncount = 0;
  const vc_test::CoverageCounts before = vc_test::coverage_counts();
  for (auto _ : state) frame(&directioncount);
  const vc_test::CoverageCounts after = vc_test::coverage_counts();
  const double lookups = static_cast<double>(after.lookups - before.lookups);
  state.counters["cache_hit_rate"] = lookups > 0 ? static_cast<double>(after.hits - before.hits) / lookups : 0;
  gravity = 0.4;
}
BENCHMARK(BM_ShowFrame)
    ->ArgNames({"banner", "moving"})
    ->ArgsProduct({{20, 65000}, {1, 0}})
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();

long resident_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// 50,000 unpaced frames: live OpenVG objects must not grow (the run fails
// when they do); the growth of the resident size is reported.
void BM_Soak(benchmark::State& state) {
  bring_up_once();
  set_scene(20, true);  // real flights, with relaunches
  int directioncount = 0;
  for (int i = 0; i < 1000; ++i) frame(&directioncount);  // warm up
  int paths = vc_test::live_paths(), paints = vc_test::live_paints(), images = vc_test::live_images();
  long rss = resident_kib();
  for (auto _ : state)
    for (int i = 0; i < 50000; ++i) frame(&directioncount);
  state.counters["path_growth"] = vc_test::live_paths() - paths;
  state.counters["paint_growth"] = vc_test::live_paints() - paints;
  state.counters["image_growth"] = vc_test::live_images() - images;
  if (vc_test::live_paths() != paths || vc_test::live_paints() != paints || vc_test::live_images() != images)
    state.SkipWithError("OpenVG objects grew over 50,000 frames");
  state.counters["peak_rss_growth_kib"] = static_cast<double>(resident_kib() - rss);
}
BENCHMARK(BM_Soak)->Iterations(1)->Unit(benchmark::kMillisecond);

// Peak resident size of the program holding K snapshots: it runs until its first
// frame is presented, after every picture has been decoded into its snapshot.
// Target: K x 1.66 MB + 30 MB.
void BM_PeakResident(benchmark::State& state) {
  namespace fs = std::filesystem;
  int pictures = static_cast<int>(state.range(0));
  fs::path dir = fs::temp_directory_path() / ("vorbek-rss-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path sample = fs::path(VORBEK_SOURCE_DIR) / "samples" / "slide1.jpg";
  for (int i = 0; i < pictures; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "pic%04d.jpg", i);
    fs::copy_file(sample, dir / name, fs::copy_options::overwrite_existing);
  }
  long peak_kib = 0;
  for (auto _ : state) {
    std::string program = PROGRAM_PATH, pattern = "pic*1", zero = "0", label = "Hello", banner = "Banner";
    char* argv[] = {program.data(), pattern.data(), zero.data(), zero.data(), label.data(), banner.data(), nullptr};
    std::string cwd = dir.string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 01, 0);
    setenv("VC_FRAMES", "1", 1);
    pid_t pid = 0;
    posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    unsetenv("VC_FRAMES");
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    peak_kib = usage.ru_maxrss;
  }
  fs::remove_all(dir);
  double mb = peak_kib * 1024.0 / 1e6;
  state.counters["peak_rss_MB"] = mb;
  state.counters["target_MB"] = pictures * 1.66 + 30;
}
BENCHMARK(BM_PeakResident)->Arg(1)->Arg(20)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
