// The committed tables are exactly what fontgen makes from the DejaVu 2.37 files.
#include <gtest/gtest.h>

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

#ifndef FONTGEN

TEST(Regenerate, CommittedTablesMatchTheFontsByteForByte) {
  GTEST_SKIP() << "fontgen is not built (FreeType not found)";
}

#else

namespace fs = std::filesystem;

constexpr int kFontsUnavailable = 3;  // fontgen: font files missing or of another release
const char* const kGenerated[] = {"DejaVu.h", "DejaVuSans.cpp", "DejaVuSerif.cpp", "DejaVuSansMono.cpp"};

// Runs a program without a shell and returns its exit status, -1 if it did not exit.
int run(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "fontgen-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST(Regenerate, CommittedTablesMatchTheFontsByteForByte) {
  TemporaryFolder out;
  ASSERT_FALSE(out.path().empty());
  const int status = run({FONTGEN, DEJAVU_DIR, out.path().string()});
  if (status == kFontsUnavailable) GTEST_SKIP() << "the DejaVu 2.37 fonts are not installed in " DEJAVU_DIR;
  ASSERT_EQ(status, 0);
  EXPECT_EQ(names_in(out.path()), std::set<std::string>(std::begin(kGenerated), std::end(kGenerated)));
  const fs::path committed = fs::path(VORBEK_SOURCE_DIR) / "shapes" / "fonts";
  for (const char* name : kGenerated) {
    const std::string made = contents(out.path() / name);
    EXPECT_FALSE(made.empty()) << name;
    EXPECT_TRUE(made == contents(committed / name)) << name << " differs from the committed file";
  }
}

TEST(Regenerate, MissingFontsAreReportedAndNothingIsWritten) {
  TemporaryFolder fonts, out;
  ASSERT_FALSE(fonts.path().empty());
  ASSERT_FALSE(out.path().empty());
  EXPECT_EQ(run({FONTGEN, fonts.path().string(), out.path().string()}), kFontsUnavailable);
  EXPECT_TRUE(names_in(out.path()).empty());
}

TEST(Regenerate, WrongArgumentCountIsAUsageError) {
  EXPECT_EQ(run({FONTGEN}), 2);
  EXPECT_EQ(run({FONTGEN, "a", "b", "c"}), 2);
}

#endif

}  // namespace
