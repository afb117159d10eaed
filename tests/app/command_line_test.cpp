// The program's arguments, picture pattern, directory scan, messages and exit
// statuses, run end to end on the built binary.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "particles.h"
#include "child_process.h"
#include "temp_dir.h"

namespace {

using test_support::ChildResult;
using test_support::TempDir;

// Checks the command line in two ways. Most tests start the built program in a temporary directory
// and compare its exit status and exact output; the later ones call the parser in this process and
// read the globals it fills. Status 2 goes with the usage text, while 1 stands for a missing
// picture as well as a failed bring-up, so the output has to tell those two apart. The directory
// scan's failure is tested in a child process, because it ends the program and changes the user
// and the permissions.
const std::string kUsage =
    "Usage: vorbek1v15 \"FILENAME(S)\" XOFFSET YOFFSET \"BALLOONTEXT\" \"BANNERTEXT\" \n"
    "                                +/-720  +/-576   Max 5         Max 65000    \n"
    "FILENAME(S) may be a single file or FILENAMES*n - it is not necessary to specify the .jpg extension\n"
    "FILENAMES*n displays all files that start with FILENAMES in alpha order changing every n seconds\n"
    "FILENAME(S) should be enclosed in double quotes\n"
    "\n";
// Printed once the arguments have been accepted, so its presence shows that a run got past every
// check.
const std::string kStartLine = "\n\nvorbek1v15: Vorbek\n";

// Runs the program in `dir`. Bring-up is made to fail at once so that a run
// that gets past the arguments ends there, with its output complete.
ChildResult run(const TempDir& dir, std::vector<std::string> args) {
  // The program's own path becomes argument 0; args is a copy, so the caller's list stays as it
  // was.
  args.insert(args.begin(), PROGRAM_PATH);
  return test_support::run_program(args, {{"VC_DISPLAY", "headless"}, {"VC_FAIL", "eglGetDisplay"}}, dir.path());
}

const int kBringUpFailed = 1;

TEST(CommandLine, WrongArgumentCountPrintsUsageWithoutScanning) {
  TempDir empty;  // a scan here would find nothing and say so
  // Exactly five arguments are accepted; none, four and six stand for the ways to miss that.
  for (std::vector<std::string> args : {std::vector<std::string>{},
                                        {"slide", "0", "0", "Hi"},
                                        {"slide", "0", "0", "Hi", "Banner", "extra"}}) {
    ChildResult r = run(empty, args);
    EXPECT_EQ(r.status, 2) << args.size() << " arguments";
    EXPECT_EQ(r.out, "\n" + kUsage) << args.size() << " arguments";
    EXPECT_EQ(r.err, "");
  }
}

TEST(CommandLine, PatternIsBuiltFromTheFirstArgument) {
  struct Case {
    const char* argument;
    const char* pattern;
  };
  // With a star, the name is cut at the first ".jpg" before it, even in the middle (a.jpgb*3 gives
  // a*.jpg), and "*.jpg" is put on. Without one, ".jpg" is added unless already there, and the
  // match is case-sensitive: X.JPG becomes X.JPG.jpg.
  const Case cases[] = {
      {"slide", "slide.jpg"},     {"slide.jpg", "slide.jpg"}, {"card*10", "card*.jpg"},
      {"card.jpg*5", "card*.jpg"}, {"card*", "card*.jpg"},     {"X.JPG", "X.JPG.jpg"},
      {"a.jpgb*3", "a*.jpg"},     {"x.jpg.jpg", "x.jpg.jpg"},
  };
  TempDir empty;
  for (const Case& c : cases) {
    ChildResult r = run(empty, {c.argument, "0", "0", "Hi", "Banner"});
    EXPECT_EQ(r.status, 1) << c.argument;
    EXPECT_EQ(r.out, std::string("Cannot find ") + c.pattern + "\n\n") << c.argument;
  }
}

TEST(CommandLine, NoMatchIsReportedBeforeTheOffsetsAreChecked) {
  TempDir empty;
  // 9999 is out of range and would give status 2; status 1 shows that the scan's result is acted
  // on first.
  ChildResult r = run(empty, {"slide", "9999", "0", "Hi", "Banner"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "Cannot find slide.jpg\n\n");
}

TEST(CommandLine, OffsetsOutOfRangePrintUsage) {
  TempDir dir;
  // An empty file will do, as only its name matters to a run that ends at bring-up.
  dir.write("slide.jpg", "");
  struct Case {
    const char *x, *y;
    int status;
  };
  // The limits themselves are allowed: 720 and 576 pass with either sign, one more does not. Huge
  // numbers must saturate and not wrap, or they could land inside the range.
  const Case cases[] = {
      {"721", "0", 2},   {"-721", "0", 2}, {"0", "577", 2}, {"0", "-577", 2},
      {"99999999999999999999", "0", 2},     {"-99999999999999999999", "0", 2},
      {"0", "4294967296", 2},               // would wrap to 0 in 32 bits
      {"-720", "576", kBringUpFailed},      {"720", "-576", kBringUpFailed},
      {"junk", "12abc", kBringUpFailed},    // unparsable counts as 0, digits up to the first non-digit
  };
  for (const Case& c : cases) {
    ChildResult r = run(dir, {"slide", c.x, c.y, "Hi", "Banner"});
    EXPECT_EQ(r.status, c.status) << c.x << " " << c.y;
    EXPECT_EQ(r.out, c.status == 2 ? "\n" + kUsage : kStartLine) << c.x << " " << c.y;
  }
}

TEST(CommandLine, SingleMatchHasNoListing) {
  TempDir dir;
  dir.write("slide.jpg", "");
  ChildResult r = run(dir, {"slide", "0", "0", "Hi", "Banner"});
  EXPECT_EQ(r.status, kBringUpFailed);
  EXPECT_EQ(r.out, kStartLine);
}

TEST(CommandLine, SeveralMatchesAreListedInByteOrder) {
  TempDir dir;
  // Byte order, whatever the locale: '.' sorts before '_', and 'B' before 'a'. "cards" lacks the
  // extension, and the last two names do not begin with "card".
  for (const char* name : {"card_b.jpg", "card_B.jpg", "card_a.jpg", "card.jpg", "cards", ".card.jpg", "xcard.jpg"})
    dir.write(name, "");
  ChildResult r = run(dir, {"card*4", "0", "0", "Hi", "Banner"});
  EXPECT_EQ(r.status, kBringUpFailed);
  EXPECT_EQ(r.out, kStartLine +
                       "Using image files in this order: \n"
                       "card.jpg\ncard_B.jpg\ncard_a.jpg\ncard_b.jpg\n\n");
}

TEST(CommandLine, WildcardsInAPlainNameAndDirectoriesMatch) {
  TempDir dir;
  dir.write("p1.jpg", "");
  dir.write(".p.jpg", "");
  // The scan goes by name alone, so a directory called p2.jpg is listed like a picture.
  ASSERT_EQ(mkdir(dir.file("p2.jpg").c_str(), 0755), 0);
  // Without a '*' the name is still a shell pattern; a leading dot is an ordinary character.
  ChildResult r = run(dir, {"[.p]?.jpg", "0", "0", "Hi", "Banner"});
  EXPECT_EQ(r.out, kStartLine + "Using image files in this order: \n.p.jpg\np1.jpg\np2.jpg\n\n");
}

TEST(CommandLine, AtMostAThousandPicturesAreUsed) {
  TempDir dir;
  for (int i = 0; i < 1002; ++i) {
    char name[32];
    // Names are created from the highest to the lowest, two more than fit. The output must hold
    // 0000 to 0999, so the list is sorted before it is cut.
    std::snprintf(name, sizeof name, "pic%04d.jpg", 1001 - i);
    dir.write(name, "");
  }
  ChildResult r = run(dir, {"pic*", "0", "0", "Hi", "Banner"});
  std::string expected = kStartLine + "Using image files in this order: \n";
  for (int i = 0; i < 1000; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "pic%04d.jpg\n", i);
    expected += line;
  }
  EXPECT_EQ(r.out, expected + "\n");
}

TEST(CommandLine, StartLineIsPrintedBeforeTheDisplayComesUp) {
  TempDir dir;
  dir.write("slide.jpg", "");
  ChildResult r = run(dir, {"slide", "0", "0", "Hi", "Banner"});
  EXPECT_EQ(r.status, 1);
  // The line must reach standard output even though bring-up ends the process straight afterwards.
  EXPECT_EQ(r.out, kStartLine);
  EXPECT_NE(r.err.find("oglinit"), std::string::npos) << r.err;
}

// ---- In-process: the parsed values -------------------------------------------

class ParsedArguments : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.write("slide.jpg", "");
    // parseargs scans the current directory, so the test has to stand in the one that holds
    // slide.jpg.
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  }
  // Runs before dir_ is destroyed, so that the process is not left standing in a directory that
  // goes away.
  void TearDown() override { ASSERT_EQ(chdir(VORBEK_BINARY_DIR), 0); }

  void parse(std::vector<std::string> args) {
    args.insert(args.begin(), "vorbek1v15");
    std::vector<char*> argv;
    // The pointers refer to the strings in args, which must not be resized or reordered from here
    // on.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Cleared so that seconds left by an earlier parse cannot pass for the result of a name
    // without a star.
    nameseconds = 0;
    ::testing::internal::CaptureStdout();
    parseargs(static_cast<int>(args.size()), argv.data());
    ::testing::internal::GetCapturedStdout();
    release_namelist();
  }

  // The program keeps its list for the whole run; a test that parses again lets it go.
  static void release_namelist() {
    // The entries are separate heap blocks reached through the array, so they go before it.
    for (int i = 0; i < namecount; ++i) free(namelist[i]);
    free(namelist);
    namelist = nullptr;
  }

  TempDir dir_;
};

TEST_F(ParsedArguments, LabelAndBannerAreCutAndTheBannerPadded) {
  struct Case {
    std::size_t label_in, label_out, banner_in, banner_out;
  };
  // The label is cut to 5 bytes and the banner to 65000, then four spaces are added: 70000 gives
  // 65004. An empty banner gets no spaces, since it must stay empty to switch the banner off.
  const Case cases[] = {
      {0, 0, 0, 0}, {1, 1, 2, 6}, {5, 5, 65000, 65004}, {9, 5, 70000, 65004},
  };
  for (const Case& c : cases) {
    parse({"slide", "0", "0", std::string(c.label_in, 'L'), std::string(c.banner_in, 'B')});
    EXPECT_EQ(std::string(balloontext), std::string(c.label_out, 'L'));
    std::string banner = bannertext;
    EXPECT_EQ(banner.size(), c.banner_out);
    if (c.banner_out > 0) {
      EXPECT_EQ(banner.substr(banner.size() - 4), "    ");
    }
  }
}

TEST_F(ParsedArguments, SecondsAfterTheStar) {
  struct Case {
    const char* argument;
    int seconds;
  };
  // Each pattern here matches slide.jpg, so no case stops at the scan. Zero and unreadable seconds
  // become 1, while a negative count is passed on unchanged.
  const Case cases[] = {{"slide", 0}, {"slide*10", 10}, {"slide*0", 1}, {"slide*x", 1}, {"slide*", 1},
                        {"slide*-3", -3}};
  for (const Case& c : cases) {
    parse({c.argument, "0", "0", "Hi", "B"});
    EXPECT_EQ(nameseconds, c.seconds) << c.argument;
  }
}

TEST_F(ParsedArguments, OffsetsReadLikeAtoiAndSaturate) {
  struct Case {
    const char* text;
    int value;
  };
  // Both ends of the int range are tried exactly and one or more beyond. The lowest value is
  // written as -2147483647 - 1 because 2147483648 does not fit an int.
  const Case cases[] = {{"0", 0},          {"  -720", -720},        {"+576", 576},   {"12abc", 12},
                        {"abc", 0},        {"", 0},                 {"-", 0},        {"2147483647", 2147483647},
                        {"-2147483648", -2147483647 - 1},          {"2147483648", 2147483647},
                        {"99999999999999999999999", 2147483647},   {"-99999999999999999999999", -2147483647 - 1}};
  for (const Case& c : cases) EXPECT_EQ(parseint(c.text), c.value) << c.text;
}

// A folder that can be entered but not listed; root gives up its rights first,
// since permissions do not bind it.
// Standard output goes to standard error too, in order, so that the death test sees both.
void scan_in_unlistable_directory(const std::string& path, const char* xoffset = "0") {
  // Mode 0111 allows entering but not listing. The statuses 99, 98 and 97 mark a failed
  // preparation, so that it is not taken for the 1 or 2 under test.
  if (chdir(path.c_str()) != 0 || chmod(path.c_str(), 0111) != 0) _exit(99);
  // The group has to change first: once the user is no longer root, setgid would be refused.
  if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(98);
  // Text still buffered would otherwise come out after the switch and end up in the output that
  // the pattern is matched against.
  std::fflush(stdout);
  if (dup2(STDERR_FILENO, STDOUT_FILENO) < 0) _exit(97);
  char* argv[] = {(char*)"vorbek1v15", (char*)"slide", (char*)xoffset, (char*)"0", (char*)"Hi", (char*)"B", nullptr};
  parseargs(6, argv);
}

TEST(DirectoryScan, FailureIsReportedOnStandardErrorWithStatusOne) {
  TempDir dir;
  EXPECT_EXIT(scan_in_unlistable_directory(dir.path()), ::testing::ExitedWithCode(1),
              "^scandir: Permission denied\n\n$");
  // Gives back the right to list the directory, which clearing it away needs.
  chmod(dir.path().c_str(), 0700);
}

TEST(DirectoryScan, FailureStillLetsABadOffsetGiveTheUsageText) {
  TempDir dir;
  // A failed scan does not end the run at once: the offsets are still checked, and a bad one turns
  // status 1 into 2. An empty match differs, as it ends the run before that check.
  EXPECT_EXIT(scan_in_unlistable_directory(dir.path(), "9999"), ::testing::ExitedWithCode(2),
              "^scandir: Permission denied\n\nUsage: vorbek1v15 ");
  chmod(dir.path().c_str(), 0700);
}

}  // namespace
