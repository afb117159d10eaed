// Brings the headless display up once per test program, for tests that draw.
#pragma once

#include <gtest/gtest.h>

#include <VG/openvg.h>

#include <cstdio>
#include <string>
#include <vector>

#include "call_log_lines.h"
#include "shapes.h"
#include "vc_test/call_log.h"

inline void ensure_display() {
  static bool up = false;
  if (up) return;
  int width = 0, height = 0;
  init(&width, &height);
  vgSeti(VG_MATRIX_MODE, VG_MATRIX_PATH_USER_TO_SURFACE);
  up = true;
}

// The floats inside the braces of a call-log line, e.g. "f(5, {1, 0.5})" -> {1, 0.5}.
inline std::vector<float> logged_floats(const std::string& line) { return test_support::floats_of(line); }
