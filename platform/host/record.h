// VC_RECORD: every presented frame appended to a file, raw.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "common/surface.h"

namespace platform::host {

// The capture format: width x height x 4 bytes a frame, exactly the surface's
// bytes (red, green, blue, alpha; bottom row first); no header, no gap.
//
// The file is written with plain write() calls on a non-blocking descriptor, so
// a FIFO without a reader or a pipe that has stopped draining only ever waits in
// a poll that abandon() can cut short. A regular file holds whole frames only:
// when a write fails (a full disk, a file-size limit) the part of the frame
// written is cut off again, the failure is reported once on standard error and
// nothing more is recorded.
class Recorder {
 public:
  ~Recorder() { close(); }
  // Creates or truncates `path`; a FIFO is opened once it has a reader (waiting
  // for one until abandon()). Reports on standard error and records nothing if
  // the file cannot be opened.
  void open(const std::string& path);
  // Appends one whole frame; returns once the kernel has all of it.
  void append(const Surface& surface);
  void close();
  // Safe from any thread: makes a wait in open() or append() give up within a
  // fraction of a second, and stops all recording; for the end of the program.
  void abandon() { abandoned_ = true; }
  // Safe from any thread: bytes written since the start, which grows while a
  // frame is being taken by a reader.
  std::uint64_t bytes_written() const { return written_.load(std::memory_order_relaxed); }

 private:
  int open_descriptor(const std::string& path);
  bool write_all(const unsigned char* data, std::size_t size);
  bool wait_writable();
  void stop(int error);

  int fd_ = -1;
  bool regular_ = false;   // a regular file: a torn frame can be cut off again
  off_t whole_bytes_ = 0;  // bytes of the whole frames written so far
  std::string path_;
  std::atomic<bool> abandoned_{false};
  std::atomic<std::uint64_t> written_{0};
};

}  // namespace platform::host
