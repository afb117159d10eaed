// VC_RECORD: every presented frame appended to a file, raw.
#pragma once

#include <cstdio>
#include <string>

#include "common/surface.h"

namespace platform::display {

// The capture format: width x height x 4 bytes a frame, exactly the surface's
// bytes (red, green, blue, alpha; bottom row first); no header, no gap.
class Recorder {
 public:
  ~Recorder() { close(); }
  // Creates or truncates `path`; reports on standard error and records nothing if it cannot.
  void open(const std::string& path);
  // Appends one frame and flushes it, so that every whole frame is on disk however
  // the process ends.
  void append(const Surface& surface);
  void close();

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
};

}  // namespace platform::display
