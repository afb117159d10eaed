// The drawing library's own bring-up (init) on the headless display, once per
// test program, for the tests of code that draws through it. The tests that
// need an OpenVG context without EGL use headless_context.h instead.
#pragma once

namespace test_support {

constexpr int kDisplayWidth = 720;  // the display size the tests run on
constexpr int kDisplayHeight = 576;

// Brings the display up on first use (init) and selects the path matrix, as the
// application does; later calls do nothing. Fails the calling test when the
// display did not come up at kDisplayWidth x kDisplayHeight.
void ensure_display();

}  // namespace test_support
