// The headless OpenVG context of the tests, per test or shared by the program.
#include "headless_context.h"

#include <cstdlib>
#include <memory>
#include <utility>

namespace test_support {

// The canvas is declared before the context, so it exists before it is made current and outlives
// the context on destruction.
HeadlessContext::HeadlessContext(int width, int height) : canvas_(width, height) { make_current(); }

// Runs before the members are destroyed, so neither context nor canvas is still current when it
// goes.
HeadlessContext::~HeadlessContext() { vc_test::release_current(); }

Pixel HeadlessContext::pixel(int x, int y) const {
  const std::uint8_t* p = canvas_.row(y) + static_cast<std::size_t>(x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

void HeadlessContext::fill(Pixel value) {
  std::vector<std::uint8_t>& bytes = canvas_.pixels();
  for (std::size_t i = 0; i < bytes.size(); i += 4)
    for (int c = 0; c < 4; ++c) bytes[i + c] = value[c];
}

namespace {

// Set only between SetUp and TearDown of the environment below.
std::unique_ptr<HeadlessContext> shared;

class SharedContext : public ::testing::Environment {
 public:
  SharedContext(int width, int height, std::function<void()> started, std::function<void()> ending)
      : width_(width), height_(height), started_(std::move(started)), ending_(std::move(ending)) {}

  void SetUp() override {
    shared = std::make_unique<HeadlessContext>(width_, height_);
    // A failed assertion returns from SetUp, so started_ is not called without a valid context.
    ASSERT_TRUE(shared->valid()) << "no OpenVG context could be made";
    if (started_) started_();
  }
  void TearDown() override {
    // The callback comes before the reset so that it can still use the shared context.
    if (ending_) ending_();
    shared.reset();
  }

 private:
  int width_, height_;
  std::function<void()> started_, ending_;
};

}  // namespace

// gtest takes ownership of the environment, hence the bare new. The constant result lets a
// namespace-scope variable's initialiser make the call.
bool share_headless_context(int width, int height, std::function<void()> started, std::function<void()> ending) {
  ::testing::AddGlobalTestEnvironment(new SharedContext(width, height, std::move(started), std::move(ending)));
  return true;
}

HeadlessContext& shared_headless_context() {
  if (!shared) std::abort();  // used outside the tests: a fault of the test program
  return *shared;
}

}  // namespace test_support
