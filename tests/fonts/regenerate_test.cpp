// The committed tables are exactly what fontgen makes from the DejaVu 2.37 files.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "child_process.h"
#include "temp_dir.h"

namespace {

#ifndef FONTGEN

// Runs fontgen into a temporary folder and compares what it writes with the committed tables, then
// checks its exit status for missing fonts and for wrong arguments. Without FONTGEN defined, this
// skipped test is the only one built, and it bears the same name as the real comparison, so the
// gap shows up in the test report.
TEST(Regenerate, CommittedTablesMatchTheFontsByteForByte) {
  GTEST_SKIP() << "fontgen is not built (FreeType not found)";
}

#else

namespace fs = std::filesystem;

constexpr int kFontsUnavailable = 3;  // fontgen: font files missing or of another release
const char* const kGenerated[] = {"DejaVu.h", "DejaVuSans.cpp", "DejaVuSerif.cpp", "DejaVuSansMono.cpp"};

// The exit status of a program of this build; -1 if it did not exit.
int run(const std::vector<std::string>& arguments) { return test_support::run_program(arguments).exit_code; }

// A set makes the comparison independent of the order in which the directory is listed.
std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST(Regenerate, CommittedTablesMatchTheFontsByteForByte) {
  test_support::TempDir out;
  ASSERT_FALSE(out.path().empty());
  const int status = run({FONTGEN, DEJAVU_DIR, out.path()});
  // Comes before the check for 0, so that absent fonts skip the test while any other failure still
  // fails it.
  if (status == kFontsUnavailable) GTEST_SKIP() << "the DejaVu 2.37 fonts are not installed in " DEJAVU_DIR;
  ASSERT_EQ(status, 0);
  // Comparing whole sets catches a surplus file as well as a missing one.
  EXPECT_EQ(names_in(out.path()), std::set<std::string>(std::begin(kGenerated), std::end(kGenerated)));
  const fs::path committed = fs::path(VORBEK_SOURCE_DIR) / "shapes" / "fonts";
  for (const char* name : kGenerated) {
    const std::string made = test_support::read_file(out.path() + "/" + name);
    // Two empty strings would compare equal on the next line.
    EXPECT_FALSE(made.empty()) << name;
    EXPECT_TRUE(made == test_support::read_file((committed / name).string())) << name << " differs from the committed file";
  }
}

TEST(Regenerate, MissingFontsAreReportedAndNothingIsWritten) {
  test_support::TempDir fonts, out;
  ASSERT_FALSE(fonts.path().empty());
  ASSERT_FALSE(out.path().empty());
  EXPECT_EQ(run({FONTGEN, fonts.path(), out.path()}), kFontsUnavailable);
  EXPECT_TRUE(names_in(out.path()).empty());
}

TEST(Regenerate, WrongArgumentCountIsAUsageError) {
  EXPECT_EQ(run({FONTGEN}), 2);
  EXPECT_EQ(run({FONTGEN, "a", "b", "c"}), 2);
}

#endif

}  // namespace
