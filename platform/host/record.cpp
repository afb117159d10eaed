#include "host/record.h"

#include <cerrno>
#include <cstring>

namespace platform::display {

void Recorder::open(const std::string& path) {
  close();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_)
    std::fprintf(stderr, "platform: cannot open VC_RECORD file '%s' (%s); not recording\n",
                 path.c_str(), std::strerror(errno));
  path_ = path;
}

void Recorder::append(const Surface& surface) {
  if (!file_) return;
  if (std::fwrite(surface.pixels.data(), 1, surface.pixels.size(), file_) != surface.pixels.size() ||
      std::fflush(file_) != 0) {
    std::fprintf(stderr, "platform: writing VC_RECORD file '%s' failed (%s); recording stopped\n",
                 path_.c_str(), std::strerror(errno));
    close();
  }
}

void Recorder::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace platform::display
