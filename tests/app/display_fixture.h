// Brings the headless display up once per test program, for tests that draw.
#pragma once

#include <gtest/gtest.h>

#include <VG/openvg.h>

#include <cstdio>
#include <string>
#include <vector>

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
inline std::vector<float> logged_floats(const std::string& line) {
  std::vector<float> values;
  std::size_t open = line.find('{');
  if (open == std::string::npos) return values;
  const char* p = line.c_str() + open + 1;
  while (*p && *p != '}') {
    char* end = nullptr;
    values.push_back(std::strtof(p, &end));
    if (end == p) break;
    p = end;
    while (*p == ',' || *p == ' ') ++p;
  }
  return values;
}
