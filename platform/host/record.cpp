// VC_RECORD: whole frames appended to a file, a FIFO or a pipe; never a wait
// that the end of the program cannot cut short.
#include "host/record.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform::host {
namespace {

// How often a wait looks whether it has been abandoned.
constexpr int kPollMs = 20;

bool is_fifo(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

}  // namespace

int Recorder::open_descriptor(const std::string& path) {
  const bool fifo = is_fifo(path);
  for (;;) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    // A FIFO opened without blocking refuses with ENXIO until it has a reader.
    if (fd >= 0 || !fifo || errno != ENXIO) return fd;
    if (abandoned_) {
      errno = ECANCELED;
      return -1;
    }
    ::poll(nullptr, 0, kPollMs);
  }
}

void Recorder::open(const std::string& path) {
  close();
  path_ = path;
  whole_bytes_ = 0;
  fd_ = open_descriptor(path);
  if (fd_ < 0) {
    if (!abandoned_)
      std::fprintf(stderr, "platform: cannot open VC_RECORD file '%s' (%s); not recording\n",
                   path.c_str(), std::strerror(errno));
    return;
  }
  struct stat st {};
  regular_ = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
}

bool Recorder::wait_writable() {
  pollfd out{fd_, POLLOUT, 0};
  while (!abandoned_) {
    const int ready = ::poll(&out, 1, kPollMs);
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
  errno = ECANCELED;
  return false;
}

bool Recorder::write_all(const unsigned char* data, std::size_t size) {
  while (size > 0) {
    if (abandoned_) {
      errno = ECANCELED;
      return false;
    }
    const ssize_t written = ::write(fd_, data, size);
    if (written > 0) {
      written_.fetch_add(static_cast<std::uint64_t>(written), std::memory_order_relaxed);
      data += written;
      size -= static_cast<std::size_t>(written);
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!wait_writable()) return false;
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else {
      if (written == 0) errno = ENOSPC;
      return false;
    }
  }
  return true;
}

void Recorder::append(const Surface& surface) {
  if (fd_ < 0) return;
  if (write_all(surface.pixels.data(), surface.pixels.size())) {
    whole_bytes_ += static_cast<off_t>(surface.pixels.size());
    return;
  }
  stop(errno);
}

// After a failed or abandoned write: cuts a regular file back to its whole
// frames, reports a real failure once, and records nothing more.
void Recorder::stop(int error) {
  if (regular_ && ::ftruncate(fd_, whole_bytes_) != 0) {
    // The file keeps its torn end; the report below still says recording stopped.
  }
  if (error != ECANCELED)
    std::fprintf(stderr, "platform: writing VC_RECORD file '%s' failed (%s); recording stopped\n",
                 path_.c_str(), std::strerror(error));
  close();
}

void Recorder::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace platform::host
