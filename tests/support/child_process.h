// The one way tests start a program: as a child process with a changed
// environment, collecting its standard output, standard error and how it ended.
//
//   ChildProcess child({PROGRAM, "arg"}, {{"VC_FRAMES", "3"}, {"VC_FAIL", std::nullopt}});
//   child.wait_for_stderr("ready", ms); child.send(SIGINT);     // optional
//   ChildResult r = child.finish(ms);                           // r.status, r.out, r.err
//   ChildResult r = run_program({PROGRAM, "arg"}, {{"VC_FAIL", "eglGetDisplay"}}, dir);
//
// Programs of this build run through the build's cross-compiling emulator when
// there is one (CMAKE_CROSSCOMPILING_EMULATOR). A host tool that starts a built
// program itself (xvfb-run, say) is given emulated(argv) instead, with
// ChildOptions::emulate false.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

struct ChildResult {
  int status = -1;     // the exit status, or 128 + the signal that killed it; -1 if neither
  int exit_code = -1;  // -1 unless the child exited normally
  int signal = 0;      // the signal that killed it, if one did
  std::string out;     // standard output, byte for byte
  std::string err;     // standard error
};

// Environment changes: a value replaces or adds a variable, nullopt removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

struct ChildOptions {
  std::string cwd;     // the child's working folder; empty: this process's
  int stdin_fd = -1;   // the child's standard input; -1: /dev/null
  int stdout_fd = -1;  // the child's standard output; -1: a pipe read into ChildResult::out
  int stderr_fd = -1;  // the child's standard error; -1: a pipe read into ChildResult::err
  // The child's file-size limit (RLIMIT_FSIZE), with SIGXFSZ ignored so that a
  // write beyond it fails with EFBIG instead of killing the child.
  rlim_t file_size_limit = RLIM_INFINITY;
  bool emulate = true; // argv[0] is a program of this build: run it through the emulator
};

// The emulator command of this build (empty when programs run natively).
std::vector<std::string> emulator();
// argv with the emulator command put in front.
std::vector<std::string> emulated(std::vector<std::string> argv);

class ChildProcess {
 public:
  // Starts argv[0] (a path, or looked up on PATH). The child starts with no
  // signal blocked and SIGINT, SIGTERM, SIGHUP and SIGPIPE at their defaults,
  // as a fresh program.
  ChildProcess(const std::vector<std::string>& argv, const EnvChanges& env = {}, const ChildOptions& options = {});
  ~ChildProcess();  // kills a child still running
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // True until the child has ended (finish() then still reports how).
  bool running();
  // Reads until standard error contains `text`; false on timeout or end of output.
  bool wait_for_stderr(const std::string& text, int timeout_ms);
  void send(int signal_number);
  // Reads everything and waits for the exit, killing the child after `timeout_ms`.
  ChildResult finish(int timeout_ms);

 private:
  bool pump(int timeout_ms);  // reads what is there; false when both streams ended
  void spawn(const std::vector<std::string>& argv, const EnvChanges& env, const ChildOptions& options,
             int out_fd, int err_fd);

  pid_t pid_ = -1;
  bool ended_ = false;  // reaped: wait_status_ holds how it ended (-1: unknown)
  int wait_status_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
  ChildResult result_;
};

// Starts a program, waits for it (at most `timeout_ms`) and returns what it did.
// A program that cannot be started gives status -1 and the reason in err.
ChildResult run_program(const std::vector<std::string>& argv, const EnvChanges& env = {},
                        const std::string& cwd = "", int timeout_ms = 120'000);

// True when `program` is found on PATH.
bool on_path(const std::string& program);

}  // namespace test_support
