// Starting a program as a child process and collecting what it printed.
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cerrno>
#include <cstring>

extern char** environ;

// The words of the emulator command as string literals separated by commas;
// empty when programs run natively.
#ifndef VORBEK_TEST_EMULATOR
#define VORBEK_TEST_EMULATOR
#endif

namespace test_support {
namespace {

// Inherited variables are kept unless `changes` names them. A change with a value is then added,
// and one without a value simply leaves the variable out.
std::vector<std::string> child_environment(const EnvChanges& changes) {
  std::vector<std::string> out;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    if (!changes.count(text.substr(0, text.find('=')))) out.push_back(text);
  }
  for (const auto& [name, value] : changes)
    if (value) out.push_back(name + "=" + *value);
  return out;
}

// The pointers refer to the strings' own storage, so the vector must stay alive and unchanged
// until exec. The closing null is how exec finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

using Clock = std::chrono::steady_clock;

// Never negative, since poll would take a negative timeout as waiting forever.
int remaining_ms(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// The child's side between fork and exec: only async-signal-safe calls. The
// test process may have SIGINT and SIGTERM blocked (the platform does that at
// bring-up) or signals ignored; the child starts with them as a fresh program
// has them. On failure the reason (errno) goes to `report` and the child ends.
[[noreturn]] void become_program(const char* file, char* const* argv, char* const* envp, const ChildOptions& options,
                                 int out_fd, int err_fd, int report) {
  struct sigaction fresh {};
  fresh.sa_handler = SIG_DFL;
  sigemptyset(&fresh.sa_mask);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaction(s, &fresh, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  bool ok = true;
  if (options.file_size_limit != RLIM_INFINITY) {
    // Going over the file size limit raises SIGXFSZ, which would end the program. Ignored signals
    // stay ignored across exec, so the write fails with an error instead.
    fresh.sa_handler = SIG_IGN;
    const rlimit limit{options.file_size_limit, options.file_size_limit};
    ok = sigaction(SIGXFSZ, &fresh, nullptr) == 0 && setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  const int in_fd = options.stdin_fd >= 0 ? options.stdin_fd : open("/dev/null", O_RDONLY);
  ok = ok && in_fd >= 0;
  const int targets[] = {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};
  const int sources[] = {in_fd, out_fd, err_fd};
  for (int i = 0; ok && i < 3; ++i) {
    // dup2 onto itself keeps close-on-exec: clear it by hand.
    ok = sources[i] == targets[i] ? fcntl(targets[i], F_SETFD, 0) == 0 : dup2(sources[i], targets[i]) == targets[i];
  }
  if (ok && !options.cwd.empty()) ok = chdir(options.cwd.c_str()) == 0;
  if (ok) execvpe(file, argv, envp);
  // Reached only when a step above failed or exec returned. errno is saved first because write may
  // change it.
  const int reason = errno;
  [[maybe_unused]] const ssize_t reported = write(report, &reason, sizeof reason);
  // _exit skips the exit handlers and stdio buffers copied from the parent, which would otherwise
  // run or be flushed a second time.
  _exit(127);
}

}  // namespace

std::vector<std::string> emulator() { return {VORBEK_TEST_EMULATOR}; }

std::vector<std::string> emulated(std::vector<std::string> argv) {
  std::vector<std::string> command = emulator();
  command.insert(command.end(), argv.begin(), argv.end());
  return command;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const EnvChanges& env,
                           const ChildOptions& options) {
  if (argv.empty()) return;
  int out_pipe[2] = {-1, -1}, err_pipe[2] = {-1, -1};
  if (options.stdout_fd < 0 && pipe2(out_pipe, O_CLOEXEC) != 0) return;
  if (options.stderr_fd < 0 && pipe2(err_pipe, O_CLOEXEC) != 0) {
    if (out_pipe[0] >= 0) close(out_pipe[0]);
    if (out_pipe[1] >= 0) close(out_pipe[1]);
    return;
  }
  spawn(argv, env, options, options.stdout_fd >= 0 ? options.stdout_fd : out_pipe[1],
        options.stderr_fd >= 0 ? options.stderr_fd : err_pipe[1]);
  // The parent has to drop its copies of the write ends, or reading would never see the end of the
  // output. Descriptors supplied by the caller are not in these arrays and stay open.
  if (out_pipe[1] >= 0) close(out_pipe[1]);
  if (err_pipe[1] >= 0) close(err_pipe[1]);
  out_fd_ = out_pipe[0];
  err_fd_ = err_pipe[0];
}

// Forks and execs; the child reports a failure to start through a pipe that
// closes by itself at a successful exec.
void ChildProcess::spawn(const std::vector<std::string>& argv, const EnvChanges& env, const ChildOptions& options,
                         int out_fd, int err_fd) {
  std::vector<std::string> args = options.emulate ? emulated(argv) : argv;
  std::vector<std::string> environment = child_environment(env);
  // Everything that allocates is prepared before fork, because the child may not allocate safely
  // between fork and exec.
  std::vector<char*> arg_pointers = pointers(args), env_pointers = pointers(environment);
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    result_.err = "cannot start " + args[0] + ": " + std::strerror(errno);
    return;
  }
  pid_ = fork();
  if (pid_ == 0)
    become_program(args[0].c_str(), arg_pointers.data(), env_pointers.data(), options, out_fd, err_fd, report[1]);
  const int fork_error = errno;
  // Must come before the read below: while the parent holds a write end itself, the pipe never
  // reports its end and the read would hang after a successful exec.
  close(report[1]);
  int reason = 0;
  ssize_t n = 0;
  if (pid_ > 0) {
    // Blocks until the child has either started the program, which closes the pipe and gives 0
    // bytes, or sent its errno.
    do n = read(report[0], &reason, sizeof reason);
    while (n < 0 && errno == EINTR);
  }
  close(report[0]);
  if (pid_ < 0) {
    result_.err = "cannot start " + args[0] + ": " + std::strerror(fork_error);
  } else if (n == static_cast<ssize_t>(sizeof reason)) {
    // The child that failed to start is reaped at once, and -1 keeps later calls from waiting for
    // it or signalling it.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    result_.err = "cannot start " + args[0] + ": " + std::strerror(reason);
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_fd_ >= 0) close(out_fd_);
  if (err_fd_ >= 0) close(err_fd_);
}

bool ChildProcess::pump(int timeout_ms) {
  // poll skips negative descriptors, so a stream that is already closed can keep its place in the
  // array.
  pollfd fds[2] = {{out_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}};
  if (out_fd_ < 0 && err_fd_ < 0) return false;
  // A timeout or an interrupted poll still returns true, meaning only that a stream is open. The
  // callers watch the deadline themselves.
  if (poll(fds, 2, timeout_ms) <= 0) return true;
  for (int i = 0; i < 2; ++i) {
    if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    char buffer[4096];
    const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
    std::string& sink = i == 0 ? result_.out : result_.err;
    int& fd = i == 0 ? out_fd_ : err_fd_;
    if (n > 0) {
      sink.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      close(fd);
      fd = -1;
    }
  }
  return true;
}

bool ChildProcess::wait_for_stderr(const std::string& text, int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  // Searches all the text collected so far, so a match split between two reads is found too.
  while (result_.err.find(text) == std::string::npos) {
    if (Clock::now() >= deadline || !pump(remaining_ms(deadline))) return false;
  }
  return true;
}

void ChildProcess::send(int signal_number) {
  // Once the child has been reaped its number may belong to another process, hence the check of
  // ended_.
  if (pid_ > 0 && !ended_) kill(pid_, signal_number);
}

bool ChildProcess::running() {
  if (pid_ <= 0 || ended_) return false;
  int status = 0;
  const pid_t done = waitpid(pid_, &status, WNOHANG);
  if (done == 0) return true;
  ended_ = true;
  // A status can be collected only once, so it is stored for finish. -1 marks that waitpid failed
  // and there is none.
  wait_status_ = done == pid_ ? status : -1;
  return false;
}

ChildResult ChildProcess::finish(int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  // Output is drained before waiting for the exit, since a child blocked on a full pipe would
  // never end.
  while (Clock::now() < deadline && pump(remaining_ms(deadline))) {
  }
  if (pid_ <= 0) return result_;
  while (running()) {
    if (Clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      int status = 0;
      pid_t done;
      do done = waitpid(pid_, &status, 0);
      while (done < 0 && errno == EINTR);
      ended_ = true;
      wait_status_ = done == pid_ ? status : -1;
      break;
    }
    usleep(5'000);
  }
  // Keeps the destructor from signalling a reaped child, and lets a second call return the same
  // result.
  pid_ = -1;
  const int status = wait_status_;
  // Exit code 3 gives a status of 3, while death by signal 9 gives 128 + 9 = 137, as shells report
  // it.
  if (status != -1 && WIFEXITED(status)) result_.exit_code = result_.status = WEXITSTATUS(status);
  if (status != -1 && WIFSIGNALED(status)) {
    result_.signal = WTERMSIG(status);
    result_.status = 128 + result_.signal;
  }
  return result_;
}

ChildResult run_program(const std::vector<std::string>& argv, const EnvChanges& env, const std::string& cwd,
                        int timeout_ms) {
  ChildOptions options;
  options.cwd = cwd;
  ChildProcess child(argv, env, options);
  return child.finish(timeout_ms);
}

bool on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    // The last directory has no colon after it, so npos is cut down to the length. For
    // "/bin:/usr/bin" the ends are 4 and 13, and the next start of 14 stops the loop.
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string candidate = dirs.substr(start, end - start) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace test_support
