// How the show ends and what it leaves: SIGINT, SIGTERM and SIGHUP at every stage
// (decoding, the start-up pause, the frame loop, a recording that cannot be
// written), whole frames in every recording, write errors on the recording, and a
// standard output that goes away. Each case runs the built program.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "jpeg_files.h"
#include "temp_dir.h"

extern char** environ;

namespace {

using test_support::TempDir;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kFrameBytes = std::size_t{720} * 576 * 4;
const std::string kStartLine = "\n\nvorbek1v15: Vorbek\n";
// Only a hung program waits this long; it is then killed and the case fails.
constexpr int kHangMs = 20'000;
// A prompt end: well inside the 5-second pause, with room for a loaded machine.
constexpr int kPromptMs = 3'000;

struct Ended {
  int status = -1;  // exit status, or 128 + signal number (128 + SIGKILL when it had to be killed)
  int elapsed_ms = 0;
};

// One run of the show in `dir`, standard output and error redirected to files
// there (or standard output to `stdout_fd`), with no VC_ variable of the test's
// environment but the headless, unpaced display unless `env` says otherwise.
class Show {
 public:
  struct Options {
    test_support::EnvChanges env;
    int stdout_fd = -1;
    rlim_t file_size_limit = RLIM_INFINITY;  // with SIGXFSZ ignored, writes beyond it fail
  };

  Show(const TempDir& dir, std::vector<std::string> args, const Options& options)
      : out_path_(dir.file("stdout")), err_path_(dir.file("stderr")) {
    args.insert(args.begin(), PROGRAM_PATH);
    test_support::EnvChanges env;
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "VC_", 3) == 0) env[std::string(*e, std::strcspn(*e, "="))] = std::nullopt;
    env["VC_DISPLAY"] = "headless";
    env["VC_REFRESH_HZ"] = "0";
    for (const auto& [name, value] : options.env) env[name] = value;
    test_support::ChildOptions child_options;
    child_options.cwd = dir.path();
    child_options.stdout_fd = options.stdout_fd >= 0 ? options.stdout_fd : open_for_writing(out_path_);
    child_options.stderr_fd = open_for_writing(err_path_);
    child_options.file_size_limit = options.file_size_limit;
    started_ = Clock::now();
    child_ = std::make_unique<test_support::ChildProcess>(args, env, child_options);
    if (options.stdout_fd < 0 && child_options.stdout_fd >= 0) ::close(child_options.stdout_fd);
    if (child_options.stderr_fd >= 0) ::close(child_options.stderr_fd);
  }

  bool started() const { return child_->started(); }
  void send(int signal_number) {
    signalled_ = Clock::now();
    child_->send(signal_number);
  }
  bool running() { return child_->running(); }

  // Waits for the end; kills the program after `timeout_ms`. The time is counted
  // from the last signal sent, or from the start.
  Ended wait(int timeout_ms = kHangMs) {
    const auto from = signalled_ ? *signalled_ : started_;
    const auto left = std::chrono::milliseconds(timeout_ms) - (Clock::now() - from);
    const test_support::ChildResult result =
        child_->finish(static_cast<int>(std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(left).count())));
    Ended ended;
    ended.status = result.status;
    ended.elapsed_ms =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from).count());
    return ended;
  }

  std::string out() const { return test_support::read_file(out_path_); }
  std::string err() const { return test_support::read_file(err_path_); }

 private:
  static int open_for_writing(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  }

  std::string out_path_, err_path_;
  std::unique_ptr<test_support::ChildProcess> child_;
  Clock::time_point started_;
  std::optional<Clock::time_point> signalled_;
};

std::size_t file_size(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
}

// Waits until `path` holds more than `bytes` bytes; false if the show ended or time ran out.
bool wait_for_size_above(Show& show, const std::string& path, std::size_t bytes) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(kHangMs);
  while (file_size(path) <= bytes) {
    if (!show.running() || Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

void write_slide(const TempDir& dir, const std::string& name = "slide.jpg") {
  jpeg_files::write(dir.file(name), jpeg_files::pattern(720, 576, jpeg_files::Kind::Colour));
}

const char* signal_name(int s) { return s == SIGINT ? "Sigint" : s == SIGTERM ? "Sigterm" : "Sighup"; }

enum class Stage { Decoding, Pause, Loop, FifoWithoutReader, PipeNotDraining };

struct StageCase {
  Stage stage;
  int signal_number;
};

std::string stage_name(Stage s) {
  switch (s) {
    case Stage::Decoding: return "Decoding";
    case Stage::Pause: return "Pause";
    case Stage::Loop: return "Loop";
    case Stage::FifoWithoutReader: return "FifoWithoutReader";
    case Stage::PipeNotDraining: return "PipeNotDraining";
  }
  return "";
}

void PrintTo(const StageCase& c, std::ostream* os) { *os << stage_name(c.stage) << " " << signal_name(c.signal_number); }

class EndedBySignal : public ::testing::TestWithParam<StageCase> {};

std::vector<StageCase> all_stages() {
  std::vector<StageCase> cases;
  for (Stage stage : {Stage::Decoding, Stage::Pause, Stage::Loop, Stage::FifoWithoutReader, Stage::PipeNotDraining})
    for (int s : {SIGINT, SIGTERM, SIGHUP}) cases.push_back({stage, s});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Show, EndedBySignal, ::testing::ValuesIn(all_stages()),
                         [](const ::testing::TestParamInfo<StageCase>& info) {
                           return stage_name(info.param.stage) + "_" + signal_name(info.param.signal_number);
                         });

// Each stage is reached for certain before the signal is sent; every end is
// prompt, with status 0, the redirected start-up line complete and, where the
// recording is a file, whole frames only.
TEST_P(EndedBySignal, PromptlyWithStatusZeroAndOutputKept) {
  const StageCase c = GetParam();
  TempDir dir;
  std::string record = dir.file("show.rgba");
  int fifo_end = -1;  // the test's end of a FIFO, kept open until the show has ended
  if (c.stage == Stage::Decoding) {
    // The picture is a FIFO: decoding waits in the middle of the file.
    ASSERT_EQ(mkfifo(dir.file("slide.jpg").c_str(), 0600), 0);
  } else {
    write_slide(dir);
  }
  if (c.stage == Stage::FifoWithoutReader || c.stage == Stage::PipeNotDraining) {
    record = dir.file("show.fifo");
    ASSERT_EQ(mkfifo(record.c_str(), 0600), 0);
  }
  if (c.stage == Stage::PipeNotDraining) {
    fifo_end = ::open(record.c_str(), O_RDONLY | O_NONBLOCK);  // a reader that never reads
    ASSERT_GE(fifo_end, 0);
  }
  Show show(dir, {"slide", "0", "0", "Hi", "Banner"}, {{{"VC_RECORD", record}}});
  ASSERT_TRUE(show.started());

  switch (c.stage) {
    case Stage::Decoding: {
      // The FIFO opens for writing once the show has opened it to decode.
      const auto deadline = Clock::now() + std::chrono::milliseconds(kHangMs);
      while ((fifo_end = ::open(dir.file("slide.jpg").c_str(), O_WRONLY | O_NONBLOCK)) < 0) {
        ASSERT_TRUE(show.running() && Clock::now() < deadline) << "the show never opened its picture";
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      TempDir source;
      write_slide(source);
      const std::string half = test_support::read_file(source.file("slide.jpg")).substr(0, 2000);
      ASSERT_EQ(::write(fifo_end, half.data(), half.size()), static_cast<ssize_t>(half.size()));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      break;
    }
    case Stage::Pause:
      ASSERT_TRUE(wait_for_size_above(show, record, kFrameBytes - 1)) << show.err();
      break;
    case Stage::Loop:
      ASSERT_TRUE(wait_for_size_above(show, record, 2 * kFrameBytes)) << show.err();
      break;
    case Stage::FifoWithoutReader:
    case Stage::PipeNotDraining:
      // Bring-up waits for a reader, or the first frame fills the pipe and waits.
      std::this_thread::sleep_for(std::chrono::milliseconds(700));
      ASSERT_TRUE(show.running()) << show.err();
      break;
  }
  show.send(c.signal_number);
  const Ended ended = show.wait();
  if (fifo_end >= 0) ::close(fifo_end);

  EXPECT_EQ(ended.status, 0) << show.err();
  EXPECT_LT(ended.elapsed_ms, kPromptMs);
  EXPECT_EQ(show.out(), kStartLine);
  EXPECT_EQ(show.err(), "");
  if (c.stage == Stage::Pause) {
    EXPECT_EQ(file_size(record), kFrameBytes) << "the start-up frame only";
  } else if (c.stage == Stage::Loop) {
    EXPECT_EQ(file_size(record) % kFrameBytes, 0u) << "whole frames only";
  } else if (c.stage == Stage::Decoding) {
    EXPECT_EQ(file_size(record), 0u);
  }
}

// Signals at scattered moments of the frame loop, paced and unpaced, many shows
// at once: every recording holds whole frames, every start-up line is kept. A
// SIGPIPE from outside changes nothing; the end signal that follows it ends the show.
TEST(Show, SignalsAtScatteredMomentsLeaveWholeFrames) {
  struct Trial {
    int delay_ms;
    int signal_number;
    bool paced;
    bool pipe_first;
  };
  std::vector<Trial> trials;
  const int signals[] = {SIGINT, SIGTERM, SIGHUP};
  for (int i = 0; i < 12; ++i) trials.push_back({i * 13 % 97, signals[i % 3], i % 2 == 0, i % 4 == 1});

  std::vector<std::unique_ptr<TempDir>> dirs;
  std::vector<std::unique_ptr<Show>> shows;
  for (const Trial& t : trials) {
    dirs.push_back(std::make_unique<TempDir>());
    write_slide(*dirs.back());
    test_support::EnvChanges env = {{"VC_RECORD", dirs.back()->file("show.rgba")}};
    if (t.paced) env["VC_REFRESH_HZ"] = "50";
    shows.push_back(std::make_unique<Show>(*dirs.back(), std::vector<std::string>{"slide", "0", "0", "Hi", "Go"},
                                           Show::Options{env}));
  }
  for (std::size_t i = 0; i < trials.size(); ++i) {
    const Trial& t = trials[i];
    SCOPED_TRACE("trial " + std::to_string(i));
    const std::string record = dirs[i]->file("show.rgba");
    ASSERT_TRUE(wait_for_size_above(*shows[i], record, kFrameBytes)) << "the frame loop never started";
    std::this_thread::sleep_for(std::chrono::milliseconds(t.delay_ms));
    if (t.pipe_first) {
      shows[i]->send(SIGPIPE);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      EXPECT_TRUE(shows[i]->running()) << "SIGPIPE ended the show";
    }
    shows[i]->send(t.signal_number);
    const Ended ended = shows[i]->wait();
    EXPECT_EQ(ended.status, 0) << shows[i]->err();
    EXPECT_LT(ended.elapsed_ms, kPromptMs);
    EXPECT_EQ(shows[i]->out(), kStartLine);
    EXPECT_EQ(file_size(record) % kFrameBytes, 0u) << file_size(record) << " bytes";
  }
}

// A reader of a FIFO recording that drains it gets whole frames, however the end
// falls in a frame, and even when it takes longer to drain the last frame than
// the end waits for a reader that takes nothing.
TEST(Show, FifoReaderGetsWholeFramesAtAnEndBySignal) {
  struct Case {
    int delay_ms;       // from the end of the second frame to the signal
    int read_pause_ms;  // between reads after the signal: 40 ms makes the last frame take a second
  };
  for (const Case c : {Case{0, 0}, Case{7, 0}, Case{23, 0}, Case{3, 40}}) {
    SCOPED_TRACE("delay " + std::to_string(c.delay_ms) + ", pause " + std::to_string(c.read_pause_ms));
    TempDir dir;
    write_slide(dir);
    const std::string record = dir.file("show.fifo");
    ASSERT_EQ(mkfifo(record.c_str(), 0600), 0);
    Show show(dir, {"slide", "0", "0", "Hi", ""}, {{{"VC_RECORD", record}}});
    const int reader = ::open(record.c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);
    std::size_t total = 0;
    bool signalled = false;
    std::vector<char> buffer(1 << 16);
    for (;;) {
      const ssize_t n = ::read(reader, buffer.data(), buffer.size());
      if (n <= 0) break;
      total += static_cast<std::size_t>(n);
      if (signalled) {
        std::this_thread::sleep_for(std::chrono::milliseconds(c.read_pause_ms));
      } else if (total > 2 * kFrameBytes) {
        std::this_thread::sleep_for(std::chrono::milliseconds(c.delay_ms));
        show.send(SIGHUP);
        signalled = true;
      }
    }
    ::close(reader);
    EXPECT_EQ(show.wait().status, 0) << show.err();
    EXPECT_TRUE(signalled);
    EXPECT_EQ(total % kFrameBytes, 0u) << total << " bytes";
  }
}

// A recording that cannot be written is reported once; the show goes on to its
// end, and a regular file keeps the whole frames written before the failure.
TEST(Show, RecordingWriteErrorIsReportedOnceAndTheShowGoesOn) {
  struct Case {
    const char* name;
    bool dev_full;
    rlim_t limit;
    std::size_t expected_bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"full device", true, RLIM_INFINITY, 0, "No space left on device"},
      {"file-size limit mid-frame", false, kFrameBytes * 5 / 2, 2 * kFrameBytes, "File too large"},
      {"file-size limit at a frame's end", false, kFrameBytes * 2, 2 * kFrameBytes, "File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_slide(dir);
    const std::string record = c.dev_full ? "/dev/full" : dir.file("show.rgba");
    Show::Options options{{{"VC_RECORD", record}, {"VC_FRAMES", "6"}}};
    options.file_size_limit = c.limit;
    Show show(dir, {"slide", "0", "0", "Hi", "Go"}, options);
    const Ended ended = show.wait();
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(show.out(), kStartLine);
    EXPECT_EQ(show.err(), "platform: writing VC_RECORD file '" + record + "' failed (" + c.reason +
                              "); recording stopped\n");
    if (!c.dev_full) {
      EXPECT_EQ(file_size(record), c.expected_bytes);
    }
  }
}

// Standard output a pipe whose reader has gone: the listing (longer than a pipe's
// buffer), the messages for unreadable pictures and the final flush all fail
// quietly, and the show runs to its end.
TEST(Show, BrokenStandardOutputNeverEndsTheShow) {
  TempDir dir;
  for (int i = 0; i < 150; ++i) {
    const std::string name = dir.file("picture-with-a-rather-long-name-" + std::to_string(1000 + i) + ".jpg");
    ASSERT_EQ(symlink("nowhere.jpg", name.c_str()), 0);
  }
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  ::close(pipe_ends[0]);
  const std::string record = dir.file("show.rgba");
  Show::Options options{{{"VC_RECORD", record}, {"VC_FRAMES", "3"}}, pipe_ends[1]};
  Show show(dir, {"picture*1", "0", "0", "Hi", "Go"}, options);
  ::close(pipe_ends[1]);
  const Ended ended = show.wait();
  EXPECT_EQ(ended.status, 0) << show.err();
  EXPECT_EQ(show.err(), "");
  EXPECT_EQ(file_size(record), 3 * kFrameBytes);
}

}  // namespace
