// Running a program in a child process and collecting what it printed.
#pragma once

#include <string>
#include <vector>

namespace test_support {

struct RunResult {
  int status = -1;     // exit status, or 128 + signal number
  std::string out;     // standard output, byte for byte
  std::string err;     // standard error
};

// Runs argv[0] with the given arguments in `cwd`, with `env` ("NAME=value")
// added to this process's environment, standard input from /dev/null.
RunResult run_program(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                      const std::string& cwd = ".");

// A fresh folder under the temporary directory, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
};

std::string read_file(const std::string& path);

}  // namespace test_support
