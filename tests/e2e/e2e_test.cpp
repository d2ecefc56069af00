// The built program run on fixture files with "+" entries, as a user would start it:
// the bytes it leaves on disk and its exit code.
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct FileCase {
  const char *name;
  std::string before; // content before the run; "\x7f" alone: the file does not exist
  std::string after;  // expected content after; "\x7f" alone: the file must not exist
};

struct RunCase {
  const char *title;
  std::vector<std::string> args;
  std::vector<FileCase> files;
  int exitCode;
};

const std::string Absent = "\x7f";

// Runs the program with the arguments (each quoted for the shell); its exit code.
int RunOlmar(const std::vector<std::string> &args) {
  std::string command = "timeout 60 '" OLMAR_EXE "'";
  for (const std::string &a : args) command += " " + ShellQuoted(a);
  command += " </dev/null >olmar.out 2>&1";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void PrintTo(const RunCase &c, std::ostream *os) { *os << c.title; }

class ProgramRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(ProgramRun, LeavesTheExpectedBytes) {
  const RunCase &c = GetParam();
  for (const FileCase &f : c.files) {
    std::remove(f.name);
    if (f.before != Absent) { ASSERT_TRUE(WriteWholeFile(f.name, f.before)); }
  }
  EXPECT_EQ(RunOlmar(c.args), c.exitCode);
  for (const FileCase &f : c.files) {
    std::string bytes;
    bool exists = ReadWholeFile(f.name, bytes);
    if (f.after == Absent) {
      EXPECT_FALSE(exists) << f.name;
    } else {
      ASSERT_TRUE(exists) << f.name;
      EXPECT_EQ(bytes, f.after) << f.name;
    }
  }
}

const std::string Binary =
    std::string("\0\x01\xff\r\r\n\n\x1a", 8) + std::string(9000, 'b') + std::string("\0", 1);

// "line 1\n" to "line n\n".
std::string NumberedLines(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

const RunCase Cases[] = {
    {"substitute_and_write", {"+%s/a/b/g", "+wq", "f.txt"}, {{"f.txt", "aaa\nbab\n", "bbb\nbbb\n"}}, 0},
    {"readonly_quit_keeps_file", {"-R", "+q", "f.txt"}, {{"f.txt", "keep\n", "keep\n"}}, 0},
    {"crlf_kept", {"+%s/two/2/", "+wq", "f.txt"}, {{"f.txt", "one\r\ntwo\r\n", "one\r\n2\r\n"}}, 0},
    {"lone_cr_and_lf_kept", {"+1d", "+wq", "f.txt"}, {{"f.txt", "x\ny\rz\n", "y\rz\n"}}, 0},
    {"no_final_line_end_kept", {"+wq", "f.txt"}, {{"f.txt", "abc", "abc"}}, 0},
    {"binary_bytes_kept", {"+wq", "f.bin"}, {{"f.bin", Binary, Binary}}, 0},
    {"delete_all_writes_empty_file", {"+%d", "+wq", "f.txt"}, {{"f.txt", "a\nb\n", ""}}, 0},
    {"quit_on_new_file_writes_nothing", {"+q", "new.txt"}, {{"new.txt", Absent, Absent}}, 0},
    {"write_new_file", {"+wq", "new.txt"}, {{"new.txt", Absent, "\n"}}, 0}, // its one empty line, LF
    {"append_to_another_file",
     {"+w >> g.txt", "+q", "f.txt"},
     {{"f.txt", "x\n", "x\n"}, {"g.txt", "g\n", "g\nx\n"}},
     0},
    {"second_file_with_next",
     {"+n", "+s/b/B/", "+wq", "a.txt", "b.txt"},
     {{"a.txt", "a\n", "a\n"}, {"b.txt", "b\n", "B\n"}},
     0},
    {"name_with_blanks", {"+s/x/y/", "+wq", "my file.txt"}, {{"my file.txt", "x\n", "y\n"}}, 0},
    // Each argument is one name, byte for byte: quotes and wildcard characters included.
    {"name_with_quote", {"+s/x/y/", "+wq", "say \"hi\".txt"}, {{"say \"hi\".txt", "x\n", "y\n"}}, 0},
    {"name_with_star_is_not_expanded",
     {"+s/x/y/", "+wq", "st*r.txt"},
     {{"st*r.txt", "x\n", "y\n"}, {"stXr.txt", "x\n", "x\n"}},
     0},
    // Deleting up to the end with the window scrolled down, then the first line, once left
    // the screen rows claiming an index the top could not scroll back to.
    {"delete_to_end_then_first_line",
     {"+$", "+15,$d", "+1d", "+wq", "f.txt"},
     {{"f.txt", NumberedLines(1, 40), NumberedLines(2, 14)}},
     0},
    {"delete_from_middle_then_first_line",
     {"+$", "+$-22,+0d", "+d", "+wq", "f.txt"},
     {{"f.txt", NumberedLines(1, 60), NumberedLines(1, 36)}},
     0},
    // Patterns whose stars can divide a long line in very many ways, none matching: each
    // substitute fails in time and the last one changes the line.
    {"many_star_patterns_on_a_long_line",
     {"+s/a*a*a*a*b/x/", "+s/\\(\\(a*\\)*\\)*b/x/", "+s/.*.*.*.*.*.*b/x/", "+s/[^b]*...c/x/", "+s/^a/y/",
      "+wq", "f.txt"},
     {{"f.txt", std::string(50000, 'a') + "\n", "y" + std::string(49999, 'a') + "\n"}},
     1}, // the failed substitutes say so in the exit code
    // After "--" every word is a name: nothing that reads as a "+" entry or an option runs.
    {"plus_name_after_double_dash",
     {"+s/^/Q/", "+wq", "--", "+!touch PWNED3"},
     {{"+!touch PWNED3", "x\n", "Qx\n"}, {"PWNED3", Absent, Absent}, {"--", Absent, Absent}},
     0},
    {"option_name_after_double_dash",
     {"+s/^/Q/", "+wq", "--", "-R"},
     {{"-R", "x\n", "Qx\n"}, {"--", Absent, Absent}},
     0},
    {"name_starting_with_dash", {"+s/x/y/", "+wq", "./-dash.txt"}, {{"-dash.txt", "x\n", "y\n"}}, 0},
};

// "%" in a shell command is the current name as one word, whatever it holds.
TEST(ShellCommand, ExpandedNamesAreQuotedForTheShell) {
  const std::string name = "x;touch PWNED4;'q'.txt";
  std::remove("PWNED4");
  std::remove("names.out");
  ASSERT_TRUE(WriteWholeFile(name, "x\n"));
  EXPECT_EQ(RunOlmar({"+!printf '%%s\\n' % >names.out", "+q", name}), 0);
  // The command runs detached: wait for its output.
  std::string out;
  for (int i = 0; i < 100 && !(ReadWholeFile("names.out", out) && !out.empty()); ++i) usleep(50000);
  EXPECT_EQ(out, name + "\n");
  EXPECT_FALSE(ReadWholeFile("PWNED4", out));
}

INSTANTIATE_TEST_SUITE_P(Table, ProgramRun, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<RunCase> &info) {
                           return std::string(info.param.title);
                         });

} // namespace
