#include "text_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "shapes.h"
#include "typeface.h"

namespace text_test {
namespace {

// One context for the whole program, made current before the first test, with
// the three typefaces loaded as bring-up loads them.
class VgEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    surface().width = kSurfaceWidth;
    surface().height = kSurfaceHeight;
    surface().pixels.assign(static_cast<std::size_t>(kSurfaceWidth) * kSurfaceHeight * 4, 0);
    context_ = platform::vg::create_context();
    ASSERT_NE(context_, nullptr);
    platform::vg::make_current(context_, &surface());
    loadtypefaces();
    ASSERT_EQ(vgGetError(), VG_NO_ERROR);
  }
  void TearDown() override {
    unloadtypefaces();
    platform::vg::make_current(nullptr, nullptr);
    platform::vg::destroy_context(context_);
  }

 private:
  platform::vg::Context* context_ = nullptr;
};

testing::Environment* const environment = testing::AddGlobalTestEnvironment(new VgEnvironment);

}  // namespace

platform::Surface& surface() {
  static platform::Surface the_surface;
  return the_surface;
}

std::vector<std::string> arguments_of(const std::string& line) {
  std::vector<std::string> out;
  const std::size_t open = line.find('(');
  const std::size_t close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close <= open + 1) return out;
  std::string current;
  int depth = 0;
  for (std::size_t i = open + 1; i < close; ++i) {
    const char c = line[i];
    if (c == '{') ++depth;
    if (c == '}') --depth;
    if (c == ',' && depth == 0) {
      out.push_back(current);
      current.clear();
      continue;
    }
    if (c == ' ' && current.empty()) continue;
    current += c;
  }
  out.push_back(current);
  return out;
}

std::vector<VGfloat> floats_of(const std::string& argument) {
  std::vector<VGfloat> out;
  const char* p = argument.c_str();
  if (*p == '{') ++p;
  while (*p != '\0' && *p != '}') {
    char* end = nullptr;
    out.push_back(std::strtof(p, &end));
    if (end == p) break;
    p = end;
    while (*p == ',' || *p == ' ') ++p;
  }
  return out;
}

VGHandle result_of(const std::string& line) {
  const std::size_t at = line.rfind(" = ");
  return at == std::string::npos ? 0 : static_cast<VGHandle>(std::strtoul(line.c_str() + at + 3, nullptr, 10));
}

std::vector<std::string> names_of(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) out.push_back(line.substr(0, line.find('(')));
  return out;
}

}  // namespace text_test
