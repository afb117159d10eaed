// The VC_* settings: values read from the environment, bad ones reported and
// replaced by their defaults.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "display_fixture.h"
#include "vc_test/settings.h"

namespace {

using vc_test::DisplayMode;
using vc_test::Settings;

// Checks how environment variables become settings, and which values are refused. A parameterised
// test clears all the variables listed here, sets one, calls reload_settings() with standard error
// captured, and then asks the case's predicate whether settings() holds what it should. Two plain
// tests cover the defaults and the matching of VC_FAIL. The environment and the settings are
// shared by the whole process, so each change needs a reload to count, and the tests clean up
// after themselves with another one.
const char* const kVariables[] = {"VC_DISPLAY", "VC_DISPLAY_SIZE", "VC_REFRESH_HZ", "VC_FRAMES",
                                  "VC_RECORD",  "VC_FAIL",         "VC_IMAGE_MEMORY"};

struct SettingCase {
  const char* name;
  const char* variable;
  const char* value;
  bool reported;                                // a bad value: one line on standard error
  // A predicate rather than an expected value, because the cases look at fields of different
  // types, and a size case at two fields at once.
  std::function<bool(const Settings&)> holds;   // what the settings must then say
};
// GoogleTest finds this overload by argument-dependent lookup; otherwise it would print the struct
// as raw bytes in test listings and failures.
void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }

class SettingsFromEnvironment : public testing::TestWithParam<SettingCase> {
 protected:
  // Runs after failed assertions too. The case's variable is cleared first and the two fixed
  // values are set afterwards: in the other order, a VC_DISPLAY case would erase the "headless"
  // just restored.
  void TearDown() override {
    display_test::set_env(GetParam().variable, nullptr);
    display_test::set_env("VC_DISPLAY", "headless");
    display_test::set_env("VC_REFRESH_HZ", "0");
    vc_test::reload_settings();
  }
};

TEST_P(SettingsFromEnvironment, AreReadOrReportedAndDefaulted) {
  const SettingCase& c = GetParam();
  // Clearing everything first means that a report can come only from the one variable set next.
  for (const char* variable : kVariables) display_test::set_env(variable, nullptr);
  // An empty string is not the same as an unset variable: RefreshEmpty expects a report for "",
  // while an unset VC_REFRESH_HZ gives 50 silently.
  display_test::set_env(c.variable, c.value);

  testing::internal::CaptureStderr();
  vc_test::reload_settings();
  const std::string report = testing::internal::GetCapturedStderr();

  EXPECT_TRUE(c.holds(vc_test::settings()));
  if (c.reported) {
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
    EXPECT_NE(report.find(c.variable), std::string::npos) << report;
    // The quotes pin down the whole value, so '3x' is not satisfied by a message quoting only 3,
    // and an empty value must appear as ''.
    EXPECT_NE(report.find(std::string("'") + c.value + "'"), std::string::npos) << report;
  } else {
    EXPECT_EQ(report, "");
  }
}

// A bad size is dropped as a whole: "12x34x5" must give 720x576, not 12x34, and "20000x10" must
// not keep its acceptable height.
bool default_size(const Settings& s) { return s.width == 720 && s.height == 576; }

// Refused numbers fall back to the default instead of to the part that could be read: "3x" gives 0
// frames, not 3. "nan" counts as refused although common number parsers accept it. The default
// image memory is 2 to the power 30, 1073741824. The first field of each case becomes part of the
// test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsFromEnvironment,
    testing::Values(
        SettingCase{"DisplayWindow", "VC_DISPLAY", "window", false,
                    [](const Settings& s) { return s.display == DisplayMode::Window; }},
        SettingCase{"DisplayHeadless", "VC_DISPLAY", "headless", false,
                    [](const Settings& s) { return s.display == DisplayMode::Headless; }},
        SettingCase{"DisplayFullscreen", "VC_DISPLAY", "fullscreen", false,
                    [](const Settings& s) { return s.display == DisplayMode::Fullscreen; }},
        SettingCase{"DisplayUnknown", "VC_DISPLAY", "full", true,
                    [](const Settings& s) { return s.display == DisplayMode::Auto; }},
        SettingCase{"SizeHd", "VC_DISPLAY_SIZE", "1920x1080", false,
                    [](const Settings& s) { return s.width == 1920 && s.height == 1080; }},
        SettingCase{"SizeNoHeight", "VC_DISPLAY_SIZE", "720x", true, default_size},
        SettingCase{"SizeNoWidth", "VC_DISPLAY_SIZE", "x576", true, default_size},
        SettingCase{"SizeZero", "VC_DISPLAY_SIZE", "0x10", true, default_size},
        SettingCase{"SizeHuge", "VC_DISPLAY_SIZE", "20000x10", true, default_size},
        SettingCase{"SizeCapitalX", "VC_DISPLAY_SIZE", "640X480", true, default_size},
        SettingCase{"SizeThreeParts", "VC_DISPLAY_SIZE", "12x34x5", true, default_size},
        SettingCase{"SizeNegative", "VC_DISPLAY_SIZE", "-5x4", true, default_size},
        SettingCase{"RefreshSixty", "VC_REFRESH_HZ", "60", false,
                    [](const Settings& s) { return s.refresh_hz == 60.0; }},
        SettingCase{"RefreshFractional", "VC_REFRESH_HZ", "59.94", false,
                    [](const Settings& s) { return s.refresh_hz == 59.94; }},
        SettingCase{"RefreshUnpaced", "VC_REFRESH_HZ", "0", false,
                    [](const Settings& s) { return s.refresh_hz == 0.0; }},
        SettingCase{"RefreshWord", "VC_REFRESH_HZ", "fast", true,
                    [](const Settings& s) { return s.refresh_hz == 50.0; }},
        SettingCase{"RefreshNegative", "VC_REFRESH_HZ", "-1", true,
                    [](const Settings& s) { return s.refresh_hz == 50.0; }},
        SettingCase{"RefreshNotANumber", "VC_REFRESH_HZ", "nan", true,
                    [](const Settings& s) { return s.refresh_hz == 50.0; }},
        SettingCase{"RefreshEmpty", "VC_REFRESH_HZ", "", true,
                    [](const Settings& s) { return s.refresh_hz == 50.0; }},
        SettingCase{"FramesThree", "VC_FRAMES", "3", false, [](const Settings& s) { return s.frames == 3; }},
        SettingCase{"FramesNegative", "VC_FRAMES", "-2", true, [](const Settings& s) { return s.frames == 0; }},
        SettingCase{"FramesTrailingText", "VC_FRAMES", "3x", true,
                    [](const Settings& s) { return s.frames == 0; }},
        SettingCase{"ImageMemory", "VC_IMAGE_MEMORY", "1048576", false,
                    [](const Settings& s) { return s.image_memory == 1048576u; }},
        SettingCase{"ImageMemoryWord", "VC_IMAGE_MEMORY", "lots", true,
                    [](const Settings& s) { return s.image_memory == (1ull << 30); }},
        SettingCase{"Record", "VC_RECORD", "frames.raw", false,
                    [](const Settings& s) { return s.record == "frames.raw"; }},
        SettingCase{"Fail", "VC_FAIL", "eglInitialize", false,
                    [](const Settings& s) { return s.fail == "eglInitialize"; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Settings, DefaultsWithNothingSet) {
  for (const char* variable : kVariables) display_test::set_env(variable, nullptr);
  vc_test::reload_settings();
  const Settings& s = vc_test::settings();
  EXPECT_EQ(s.display, DisplayMode::Auto);
  EXPECT_TRUE(default_size(s));
  EXPECT_EQ(s.refresh_hz, 50.0);
  EXPECT_EQ(s.frames, 0);
  EXPECT_EQ(s.record, "");
  EXPECT_FALSE(vc_test::should_fail("eglInitialize"));
  // This test does not use the fixture, so it has to put back the headless, unpaced output itself
  // for whatever runs next in the process.
  display_test::set_env("VC_DISPLAY", "headless");
  display_test::set_env("VC_REFRESH_HZ", "0");
  vc_test::reload_settings();
}

TEST(Settings, ShouldFailNamesExactlyOneEntryPoint) {
  display_test::set_env("VC_FAIL", "eglInitialize");
  vc_test::reload_settings();
  EXPECT_TRUE(vc_test::should_fail("eglInitialize"));
  // One letter short of the name that was set: a comparison by prefix would wrongly accept it.
  EXPECT_FALSE(vc_test::should_fail("eglInitializ"));
  EXPECT_FALSE(vc_test::should_fail("eglGetDisplay"));
  display_test::set_env("VC_FAIL", nullptr);
  vc_test::reload_settings();
}

}  // namespace
