// The built program as scripts and shells use it: the words that answer without a
// window, standard input as a text, and headless runs that end with an exit code that
// says whether anything failed, their messages on standard error.
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

// Runs the program with env (words like "DISPLAY=:5" or "-u DISPLAY" for env(1)), the
// arguments and the bytes of standard input. A run that does not end within 20 seconds is
// stopped and shows as exit code 124.
Outcome RunProgram(const std::vector<std::string> &env, const std::vector<std::string> &args,
                   const std::string &input = "") {
  EXPECT_TRUE(WriteWholeFile("stdin.bin", input));
  std::string command = "env";
  for (const std::string &e : env) command += " " + e;
  command += " timeout 20 '" OLMAR_EXE "'";
  for (const std::string &a : args) command += " " + ShellQuoted(a);
  command += " <stdin.bin >stdout.txt 2>stderr.txt";
  int status = std::system(command.c_str());
  Outcome o;
  o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ReadWholeFile("stdout.txt", o.out);
  ReadWholeFile("stderr.txt", o.err);
  return o;
}

// No display at all: what a script on a server meets.
const std::vector<std::string> NoDisplay = {"-u", "DISPLAY",        "-u", "WAYLAND_DISPLAY",
                                            "-u", "QT_QPA_PLATFORM"};

struct WordCase {
  const char *title;
  std::vector<std::string> args;
  const char *outStart; // what standard output starts with
};

void PrintTo(const WordCase &c, std::ostream *os) { *os << c.title; }

class InformationWord : public ::testing::TestWithParam<WordCase> {};

// The words answer before any display is looked at: with a display that cannot be
// reached and the X platform forced, the program still answers and ends with 0.
TEST_P(InformationWord, AnswersOnStandardOutputWithoutAWindow) {
  const WordCase &c = GetParam();
  Outcome o = RunProgram({"DISPLAY=:9731", "QT_QPA_PLATFORM=xcb"}, c.args);
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_EQ(o.out.rfind(c.outStart, 0), 0u) << o.out;
  EXPECT_EQ(o.err, "");
}

const WordCase Words[] = {
    {"help", {"--help"}, "Usage: olmar [+command]"},
    {"short_help", {"-h"}, "Usage: olmar [+command]"},
    {"version", {"--version"}, "olmar 0."},
    {"help_after_a_name", {"f.txt", "--help"}, "Usage: olmar"},
};

INSTANTIATE_TEST_SUITE_P(Table, InformationWord, ::testing::ValuesIn(Words),
                         [](const ::testing::TestParamInfo<WordCase> &info) {
                           return std::string(info.param.title);
                         });

TEST(InformationWord, HelpNamesTheEntriesOptionsAndEnvironment) {
  Outcome o = RunProgram(NoDisplay, {"--help"});
  for (const char *part :
       {"+command", "-R", "--version", "OLMAR_PROFILE", "SHELL", "win.ini", "QT_QPA_PLATFORM"})
    EXPECT_NE(o.out.find(part), std::string::npos) << part;
}

TEST(InformationWord, AFileNamedLikeAWordIsReachedWithItsPath) {
  ASSERT_TRUE(WriteWholeFile("--help", "x\n"));
  Outcome o = RunProgram(NoDisplay, {"+s/x/y/", "+wq", "./--help"});
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.out, "");
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile("--help", bytes));
  EXPECT_EQ(bytes, "y\n");
}

struct HeadlessCase {
  const char *title;
  std::vector<std::string> env;
  std::vector<std::string> args;
  std::string input;                      // standard input
  std::vector<std::string> files;         // name, bytes before, name, bytes before, ...
  int exitCode;                           // expected
  std::vector<std::string> errParts;      // each must be in standard error
  std::vector<std::string> expectedFiles; // name, bytes after ("\x7f": must not exist), ...
};

void PrintTo(const HeadlessCase &c, std::ostream *os) { *os << c.title; }

class HeadlessRun : public ::testing::TestWithParam<HeadlessCase> {};

TEST_P(HeadlessRun, EndsWithItsExitCodeAndMessages) {
  const HeadlessCase &c = GetParam();
  for (std::size_t i = 0; i + 1 < c.files.size(); i += 2) {
    std::remove(c.files[i].c_str());
    ASSERT_TRUE(WriteWholeFile(c.files[i], c.files[i + 1]));
  }
  for (std::size_t i = 0; i + 1 < c.expectedFiles.size(); i += 2) {
    bool given = false;
    for (std::size_t j = 0; j + 1 < c.files.size(); j += 2) given = given || c.files[j] == c.expectedFiles[i];
    if (!given) std::remove(c.expectedFiles[i].c_str());
  }
  Outcome o = RunProgram(c.env, c.args, c.input);
  EXPECT_EQ(o.exitCode, c.exitCode) << o.err;
  for (const std::string &part : c.errParts)
    EXPECT_NE(o.err.find(part), std::string::npos) << part << "\n" << o.err;
  if (c.errParts.empty()) { EXPECT_EQ(o.err.find("olmar:"), std::string::npos) << o.err; }
  for (std::size_t i = 0; i + 1 < c.expectedFiles.size(); i += 2) {
    std::string bytes;
    bool exists = ReadWholeFile(c.expectedFiles[i], bytes);
    if (c.expectedFiles[i + 1] == "\x7f") {
      EXPECT_FALSE(exists) << c.expectedFiles[i];
    } else {
      ASSERT_TRUE(exists) << c.expectedFiles[i];
      EXPECT_EQ(bytes, c.expectedFiles[i + 1]) << c.expectedFiles[i];
    }
  }
}

const std::vector<std::string> Offscreen = {"-u", "DISPLAY", "QT_QPA_PLATFORM=offscreen"};

const HeadlessCase Headless[] = {
    {"entries_that_succeed",
     NoDisplay,
     {"+%s/a/b/g", "+wq", "f.txt"},
     "",
     {"f.txt", "aa\n"},
     0,
     {},
     {"f.txt", "bb\n"}},
    {"failing_entry_reported_and_the_later_ones_run",
     Offscreen,
     {"+s/zz/y/", "+s/a/c/", "+wq", "f.txt"},
     "",
     {"f.txt", "aa\n"},
     1,
     {"olmar: No match"},
     {"f.txt", "ca\n"}},
    {"unknown_command_leaves_the_file",
     NoDisplay,
     {"+bogus", "+wq", "f.txt"},
     "",
     {"f.txt", "aa\n"},
     1,
     {"bogus"},
     {"f.txt", "aa\n"}},
    {"failed_write_reported",
     NoDisplay,
     {"+w /nonexistent-dir/x.txt", "+q", "f.txt"},
     "",
     {"f.txt", "aa\n"},
     1,
     {"/nonexistent-dir/x.txt"},
     {"f.txt", "aa\n"}},
    {"entries_that_do_not_end_it_leave_the_text_unwritten",
     NoDisplay,
     {"+s/a/b/", "f.txt"},
     "",
     {"f.txt", "aa\n"},
     1,
     {"f.txt was modified and not written"},
     {"f.txt", "aa\n"}},
    {"entries_that_change_nothing_end_with_0",
     NoDisplay,
     {"+1", "f.txt"},
     "",
     {"f.txt", "aa\n"},
     0,
     {},
     {"f.txt", "aa\n"}},
    // The save question of the next file is answered with its default, Yes: the text is written.
    {"question_takes_its_default_answer",
     NoDisplay,
     {"+s/a/A/", "+n", "+s/b/B/", "+wq", "a.txt", "b.txt"},
     "",
     {"a.txt", "a\n", "b.txt", "b\n"},
     0,
     {"not saved yet", "Write now?"},
     {"a.txt", "A\n", "b.txt", "B\n"}},
    // Nobody can answer the confirmation of "c": it takes its default button, Replace, at
    // every match (as a message box takes its default), and says so each time.
    {"confirmed_substitute_takes_the_default_answer",
     NoDisplay,
     {"+%s/a/b/gc", "+wq", "f.txt"},
     "",
     {"f.txt", "aa\nxa\n"},
     0,
     {"Olmar - Replace: \"Y: Replace\" (no display to answer)"},
     {"f.txt", "bb\nxb\n"}},
    // Entries after one that quits still run on the text; what they yank goes at the end too
    // (under LeakSanitizer a block left makes the exit code fail).
    {"entries_after_a_quit_leave_nothing_behind",
     NoDisplay,
     {"+x", "+%d", "+q!", "f.txt"},
     "",
     {"f.txt", "a\nb\n"},
     0,
     {},
     {"f.txt", "a\nb\n"}},
    {"no_display_without_entries_refuses",
     NoDisplay,
     {"f.txt"},
     "",
     {"f.txt", "aa\n"},
     1,
     {"olmar: no display; run it on a desktop, or give ex commands as +entries"},
     {"f.txt", "aa\n"}},
    {"offscreen_without_entries_refuses",
     Offscreen,
     {},
     "",
     {},
     1,
     {"olmar: no display; run it on a desktop, or give ex commands as +entries"},
     {}},
    {"unreachable_display_said_and_ended",
     {"-u", "QT_QPA_PLATFORM", "-u", "WAYLAND_DISPLAY", "DISPLAY=:9731"},
     {"+wq", "f.txt"},
     "",
     {"f.txt", "aa\n"},
     1,
     {"olmar: cannot open display \":9731\""},
     {"f.txt", "aa\n"}},
    {"standard_input_read_into_an_untitled_text",
     NoDisplay,
     {"+w out.txt", "+q", "-"},
     std::string("a\nb\r\n\0z", 7),
     {},
     0,
     {},
     {"out.txt", std::string("a\nb\r\n\0z", 7)}},
    {"standard_input_among_other_names",
     NoDisplay,
     {"+n", "+%s/b/B/", "+w out.txt", "+q!", "f.txt", "-"},
     "a\nb\n",
     {"f.txt", "f\n"},
     0,
     {},
     {"out.txt", "a\nB\n", "f.txt", "f\n"}},
    {"new_text_with_lf", NoDisplay, {"+wq", "new.txt"}, "", {}, 0, {}, {"new.txt", "\n"}},
    {"new_text_with_crlf_from_the_profile",
     {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM", "OLMAR_PROFILE=crlf.ini"},
     {"+wq", "new.txt"},
     "",
     {"crlf.ini", "[Dorv's Olmar]\nNewFileLineEnd=CRLF\n"},
     0,
     {},
     {"new.txt", "\r\n"}},
    {"appended_lines_take_the_new_line_end",
     {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM", "OLMAR_PROFILE=crlf.ini"},
     {"+s/$/x/", "+wq", "new.txt"},
     "",
     {"crlf.ini", "[Dorv's Olmar]\nNewFileLineEnd=CRLF\n"},
     0,
     {},
     {"new.txt", "x\r\n"}},
    // The text from standard input has no name: a plain write has nothing to write to.
    {"standard_input_has_no_name",
     NoDisplay,
     {"+wq", "-"},
     "a\n",
     {},
     1,
     {"olmar: Save As: no file can be chosen"},
     {"-", "\x7f"}},
};

INSTANTIATE_TEST_SUITE_P(Table, HeadlessRun, ::testing::ValuesIn(Headless),
                         [](const ::testing::TestParamInfo<HeadlessCase> &info) {
                           return std::string(info.param.title);
                         });

} // namespace
