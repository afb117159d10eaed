// Reading the platform's call-log lines, "name(arg, {v1, v2}, ...) = result".
#pragma once

#include <string>
#include <vector>

namespace test_support {

std::string name_of(const std::string& line);                         // the text before '('
std::vector<std::string> names_of(const std::vector<std::string>& lines);
std::vector<std::string> arguments_of(const std::string& line);       // top-level, braces kept whole
std::vector<float> floats_of(const std::string& argument);            // "{1, 0.5}" or "1.5"
std::string result_of(const std::string& line);                       // after " = ", or ""
unsigned long handle_of(const std::string& line);                     // result_of as a number, 0 if none

}  // namespace test_support
