/*
 * Takes call-log lines apart by searching for brackets, commas and the equals sign. The pieces
 * that arguments_of cuts out can be handed on to floats_of, and handle_of converts the text that
 * result_of finds. No state is kept, so the functions can be called in any order.
 */
#include "call_log_lines.h"

#include <cstdlib>

namespace test_support {

std::string name_of(const std::string& line) { return line.substr(0, line.find('(')); }

std::vector<std::string> names_of(const std::vector<std::string>& lines) {
  std::vector<std::string> names;
  for (const std::string& line : lines) names.push_back(name_of(line));
  return names;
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
    // Only commas outside braces split: "f(1, {2, 3})" gives "1" and "{2, 3}".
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

std::vector<float> floats_of(const std::string& argument) {
  std::vector<float> out;
  const std::size_t open = argument.find('{');
  const char* p = argument.c_str() + (open == std::string::npos ? 0 : open + 1);
  while (*p != '\0' && *p != '}') {
    char* end = nullptr;
    out.push_back(std::strtof(p, &end));
    // strtof leaves end at p when it finds no number; without this exit the loop would never
    // advance.
    if (end == p) break;
    p = end;
    while (*p == ',' || *p == ' ') ++p;
  }
  return out;
}

std::string result_of(const std::string& line) {
  const std::size_t close = line.rfind(')');
  // Starts at the last bracket, so that an equals sign among the arguments is not taken for the
  // result.
  const std::size_t equals = line.find(" = ", close == std::string::npos ? 0 : close);
  return equals == std::string::npos ? "" : line.substr(equals + 3);
}

unsigned long handle_of(const std::string& line) {
  const std::string result = result_of(line);
  return result.empty() ? 0 : std::strtoul(result.c_str(), nullptr, 10);
}

}  // namespace test_support
