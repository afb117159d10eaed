// Runs a program as a child process with a changed environment, and collects its
// standard output, standard error and exit status.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace display_test {

struct ChildResult {
  int exit_code = -1;  // -1 unless the child exited normally
  int signal = 0;      // the signal that killed it, if one did
  std::string out;
  std::string err;
};

class Child {
 public:
  // Starts `argv` (looked up on PATH). `env` entries replace or add variables;
  // a nullopt value removes one. `stdin_fd` becomes the child's standard input.
  Child(const std::vector<std::string>& argv, const std::map<std::string, std::optional<std::string>>& env,
        int stdin_fd = -1);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }
  // Reads until standard error contains `text`; false on timeout or end of output.
  bool wait_for_stderr(const std::string& text, int timeout_ms);
  void send(int signal_number);
  // Reads everything, waits for the exit (killing the child after `timeout_ms`).
  ChildResult finish(int timeout_ms);

 private:
  bool pump(int timeout_ms);  // reads what is there; false when both streams ended

  pid_t pid_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
  ChildResult result_;
};

// True when `program` is found on PATH.
bool on_path(const std::string& program);

}  // namespace display_test
