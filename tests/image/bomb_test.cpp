// Decompression bombs: small files whose frame header declares a huge picture.
// Each is decoded in a child process, timed, with its peak memory measured, so
// a picture that makes the decoder allocate for its declared size shows as
// time and memory (or a killed child) instead of taking this process down.
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include <VG/openvg.h>
#include <gtest/gtest.h>

#include "address_space.h"
#include "child_process.h"
#include "jpeg_files.h"
#include "shapes.h"
#include "image_checks.h"
#include "vc_test/display.h"

namespace {

using jpeg_files::Kind;

constexpr int kHuge = 65500;
constexpr double kChildTimeLimitSeconds = 30;

// A decode's bound in wall time: under an emulator (a cross build's tests run
// under qemu-user, several times slower) five times the native bound.
double time_bound(double native_seconds) {
  return test_support::emulator().empty() ? native_seconds : 5 * native_seconds;
}

// What the child saw, and what it cost.
struct Outcome {
  bool finished = false;  // exited normally and reported
  int status = -1;
  double seconds = 0;
  long peak_growth_kib = 0;  // peak resident memory over what the child started with
  VGImage image = VG_INVALID_HANDLE;
  VGErrorCode error = VG_NO_ERROR;
  VGint width = 0, height = 0;
};

long peak_rss_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Keeps a runaway decode from taking the machine's memory: the child's address
// space may grow by 4 GiB at most. (AddressSanitizer reserves terabytes of
// address space, so its builds rely on the time limit alone.)
void limit_address_space() {
#ifndef UNDER_ADDRESS_SANITIZER
  test_support::limit_address_space_growth(rlim_t{4} << 30);
#endif
}

// Decodes `path` through createImageFromJpeg in a child process with the
// given image memory (empty: the default), killed after the time limit.
Outcome decode_in_child(const std::string& path, const std::string& image_memory) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  std::fflush(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    limit_address_space();
    if (!image_memory.empty()) {
      setenv("VC_IMAGE_MEMORY", image_memory.c_str(), 1);
      vc_test::reload_settings();
    }
    vgGetError();
    Outcome seen;
    const long before = peak_rss_kib();
    seen.image = createImageFromJpeg(path.c_str());
    seen.peak_growth_kib = peak_rss_kib() - before;
    seen.error = vgGetError();
    if (seen.image != VG_INVALID_HANDLE) {
      seen.width = vgGetParameteri(seen.image, VG_IMAGE_WIDTH);
      seen.height = vgGetParameteri(seen.image, VG_IMAGE_HEIGHT);
    }
    const bool sent = write(fds[1], &seen, sizeof seen) == static_cast<ssize_t>(sizeof seen);
    _exit(sent ? 0 : 1);
  }
  close(fds[1]);
  Outcome outcome;
  pollfd ready{fds[0], POLLIN, 0};
  const bool answered = poll(&ready, 1, static_cast<int>(kChildTimeLimitSeconds * 1000)) == 1;
  const bool read_whole = answered && read(fds[0], &outcome, sizeof outcome) == static_cast<ssize_t>(sizeof outcome);
  if (!answered) kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(fds[0]);
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.finished = read_whole && outcome.status == 0;
  return outcome;
}

struct BombCase {
  const char* name;
  Kind kind;
  jpeg_files::WriteOptions options;
  int made_size;                // the picture actually coded, square
  int declared_width, declared_height;
  const char* image_memory;     // VC_IMAGE_MEMORY for the child, "" for the default
  VGErrorCode error;
  std::size_t largest_file;     // the file is at most this many bytes
};

void PrintTo(const BombCase& c, std::ostream* os) { *os << c.name; }

class DecompressionBomb : public ::testing::TestWithParam<BombCase> {};

// Refused from the header: no image, the standard error pending, at once and
// without memory to speak of.
TEST_P(DecompressionBomb, IsRefusedFastWithoutAllocatingItsDeclaredSize) {
  const BombCase& c = GetParam();
  const std::string bytes = jpeg_files::declaring_size(
      jpeg_files::encode(jpeg_files::pattern(c.made_size, c.made_size, c.kind), c.options), c.declared_width,
      c.declared_height);
  ASSERT_LE(bytes.size(), c.largest_file);
  const std::string path = image_checks::temp_path(std::string(c.name) + ".jpg");
  jpeg_files::write_bytes(path, bytes);

  const Outcome outcome = decode_in_child(path, c.image_memory);

  ASSERT_TRUE(outcome.finished) << "status " << outcome.status << " after " << outcome.seconds << " s";
  EXPECT_EQ(outcome.image, VG_INVALID_HANDLE);
  EXPECT_EQ(outcome.error, c.error);
  EXPECT_LT(outcome.seconds, time_bound(5.0));
  EXPECT_LT(outcome.peak_growth_kib, 16 * 1024);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DecompressionBomb,
    ::testing::Values(
        BombCase{"baseline_65500_square", Kind::Colour, {.quality = 75}, 16, kHuge, kHuge, "",
                 VG_ILLEGAL_ARGUMENT_ERROR, 1000},
        BombCase{"progressive_65500_square", Kind::Colour, {.quality = 75, .progressive = true}, 16, kHuge, kHuge,
                 "", VG_ILLEGAL_ARGUMENT_ERROR, 1000},
        BombCase{"progressive_arithmetic_65500_square", Kind::Colour,
                 {.quality = 75, .progressive = true, .arithmetic = true}, 16, kHuge, kHuge, "",
                 VG_ILLEGAL_ARGUMENT_ERROR, 1000},
        // Within the side limits, beyond the pixel count.
        BombCase{"cmyk_progressive_16000_square", Kind::Cmyk, {.quality = 75, .progressive = true}, 16, 16000,
                 16000, "", VG_ILLEGAL_ARGUMENT_ERROR, 2000},
        BombCase{"grey_few_hundred_bytes", Kind::Grey, {.quality = 10}, 8, kHuge, kHuge, "",
                 VG_ILLEGAL_ARGUMENT_ERROR, 400},
        // Within every limit, but beyond the image memory left.
        BombCase{"progressive_over_the_image_memory", Kind::Colour, {.quality = 75, .progressive = true}, 16, 4096,
                 4096, "16777216", VG_OUT_OF_MEMORY_ERROR, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

// A small file declaring a picture that can become an image is decoded (its
// missing rows filled by libjpeg), and costs no more than a few times the
// image: the progressive decoder's coefficients, the image, one strip.
TEST(DecompressionBombThatFits, CostsAFewTimesItsImage) {
  constexpr int side = 2048;
  constexpr long image_kib = long{side} * side * 4 / 1024;
  const std::string path = image_checks::temp_path("fitting_bomb.jpg");
  jpeg_files::write_bytes(path, jpeg_files::declaring_size(
                                    jpeg_files::encode(jpeg_files::pattern(16, 16, Kind::Colour),
                                                       {.quality = 75, .progressive = true}),
                                    side, side));

  ::testing::internal::CaptureStderr();  // libjpeg warns of the missing data
  const Outcome outcome = decode_in_child(path, "");
  ::testing::internal::GetCapturedStderr();

  ASSERT_TRUE(outcome.finished) << "status " << outcome.status << " after " << outcome.seconds << " s";
  EXPECT_NE(outcome.image, VG_INVALID_HANDLE);
  EXPECT_EQ(outcome.error, VG_NO_ERROR);
  EXPECT_EQ(outcome.width, side);
  EXPECT_EQ(outcome.height, side);
  EXPECT_LT(outcome.peak_growth_kib, 4 * image_kib);
}

// A progressive file repeating its last scan: every scan is a pass over the
// whole picture. The decode stops reading after a bounded number of scans,
// says so, and shows what it has.
TEST(ScanBomb, StopsAfterABoundedNumberOfScans) {
  constexpr int side = 2048;
  const std::string path = image_checks::temp_path("scan_bomb.jpg");
  const std::string bytes = jpeg_files::repeating_last_scan(
      jpeg_files::declaring_size(jpeg_files::encode(jpeg_files::pattern(64, 64, Kind::Colour),
                                                    {.quality = 75, .progressive = true}),
                                 side, side),
      20000);
  ASSERT_LT(bytes.size(), std::size_t{2} << 20);
  jpeg_files::write_bytes(path, bytes);

  ::testing::internal::CaptureStderr();
  const Outcome outcome = decode_in_child(path, "");
  const std::string err = ::testing::internal::GetCapturedStderr();

  ASSERT_TRUE(outcome.finished) << "status " << outcome.status << " after " << outcome.seconds << " s";
  EXPECT_NE(outcome.image, VG_INVALID_HANDLE);
  EXPECT_EQ(outcome.error, VG_NO_ERROR);
  EXPECT_LT(outcome.seconds, time_bound(3.0));
  EXPECT_NE(err.find("more than 500 scans"), std::string::npos) << err;
}

}  // namespace
