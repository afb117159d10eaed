// The show ends at a check or with its own message, or cleanly, whatever the platform
// refuses it: memory at any point of start-up (a child under RLIMIT_AS), or
// the glyphs' path data.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "jpeg_files.h"
#include "temp_dir.h"

namespace {

using test_support::ChildProcess;
using test_support::ChildResult;
using test_support::TempDir;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kAddressSpaceLimitWorks = false;  // the sanitizers reserve terabytes up front
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kAddressSpaceLimitWorks = false;
#else
constexpr bool kAddressSpaceLimitWorks = true;
#endif
#else
constexpr bool kAddressSpaceLimitWorks = true;
#endif

const test_support::EnvChanges kHeadless = {
    {"VC_DISPLAY", "headless"}, {"VC_REFRESH_HZ", "0"}, {"VC_FRAMES", "3"}, {"VC_FAIL", std::nullopt}};

std::vector<std::string> show_arguments() { return {VORBEK_SHOW, "slide", "0", "0", "", ""}; }

// The show under a limit of `megabytes` of address space.
std::unique_ptr<ChildProcess> start_limited(const TempDir& dir, int megabytes) {
  std::string command = "ulimit -v " + std::to_string(megabytes * 1024) + " && exec";
  for (const std::string& word : test_support::emulated(show_arguments())) command += " '" + word + "'";
  test_support::ChildOptions options;
  options.cwd = dir.path();
  options.emulate = false;
  return std::make_unique<ChildProcess>(std::vector<std::string>{"/bin/sh", "-c", command}, kHeadless, options);
}

// Out of memory anywhere in start-up is a check or the program's message
// (status 1) or a clean end, never an abort (134) or another signal. Limits from far
// too little to enough, all at once, so that they run under load too.
TEST(StartUpTest, OutOfMemoryAtAnyPointEndsAtACheckOrCleanly) {
  if (!kAddressSpaceLimitWorks) GTEST_SKIP() << "an address-space limit cannot hold a sanitized program";
  if (!test_support::emulator().empty()) GTEST_SKIP() << "the emulator's own reservations would count against the limit";
  TempDir dir;
  jpeg_files::write(dir.file("slide.jpg"), jpeg_files::pattern(64, 48, jpeg_files::Kind::Colour));
  std::vector<int> limits;
  for (int mb = 16; mb <= 48; ++mb) limits.push_back(mb);
  std::vector<std::unique_ptr<ChildProcess>> children;
  for (int mb : limits) children.push_back(start_limited(dir, mb));
  bool some_ran_out = false, some_finished = false;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const ChildResult r = children[i]->finish(60'000);
    SCOPED_TRACE(std::to_string(limits[i]) + " MB: status " + std::to_string(r.status) + ", " + r.err);
    EXPECT_EQ(r.signal, 0);
    // 127: too little even to load the program's libraries.
    EXPECT_TRUE(r.status == 0 || r.status == 1 || r.status == 127);
    if (r.status == 127) {
      EXPECT_NE(r.err.find("error while loading shared libraries"), std::string::npos);
    }
    if (r.status == 1) {  // a fatal check, or the program's own message
      EXPECT_FALSE(r.err.empty());
      some_ran_out = true;
    }
    some_finished |= r.status == 0;
  }
  EXPECT_TRUE(some_ran_out) << "no limit was tight enough to matter";
  EXPECT_TRUE(some_finished) << "no limit was loose enough for the show";
}

// A path append that fails leaves its error pending until End checks it:
// the show ends there, with the message, instead of showing no text.
TEST(StartUpTest, AFailedGlyphAppendEndsAtEndsCheck) {
  TempDir dir;
  jpeg_files::write(dir.file("slide.jpg"), jpeg_files::pattern(64, 48, jpeg_files::Kind::Colour));
  test_support::EnvChanges env = kHeadless;
  env["VC_FAIL"] = "vgAppendPathData";
  const ChildResult r = test_support::run_program(show_arguments(), env, dir.path(), 60'000);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("End: check failed: vgGetError() == VG_NO_ERROR"), std::string::npos) << r.err;
}

}  // namespace
