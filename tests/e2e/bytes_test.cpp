// Byte exactness of the built program: each run edits one place of a fixture (line ends
// of every kind, NUL and other binary bytes, EBCDIC, UTF-8 with stray bytes, hexadecimal
// mode, texts of many pages with CR LF pairs at the page edges, paged out through a small
// page threshold) and the file must hold the original with exactly that edit applied;
// addresses that name no line change nothing and say so in the exit code.
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

const std::string Absent = "\x7f";

struct Side {
  const char *name;
  std::string before; // Absent: the file does not exist
  std::string after;  // Absent: the file must not exist
};

struct BytesCase {
  const char *title;
  std::vector<std::string> args; // "+" entries and the file name
  std::vector<Side> files;
  int exitCode;
  bool utf8Locale = false; // run in a UTF-8 locale (texts that are valid UTF-8 are edited as UTF-8)
  bool paged = false;      // page threshold of 8 KB: texts of a few pages go through the page file
};

void PrintTo(const BytesCase &c, std::ostream *os) { *os << c.title; }

int RunOlmar(const BytesCase &c) {
  std::string command = c.utf8Locale ? "env LC_ALL=C.UTF-8 " : "env LC_ALL=C ";
  if (c.paged) {
    EXPECT_TRUE(WriteWholeFile("paged.ini", "[Dorv's Olmar]\nPageThreshold=8\nIgnoreCase=0\n"));
    command += "OLMAR_PROFILE=paged.ini ";
  } else {
    EXPECT_TRUE(WriteWholeFile("plain.ini", "[Dorv's Olmar]\nIgnoreCase=0\n"));
    command += "OLMAR_PROFILE=plain.ini ";
  }
  command += "timeout 60 '" OLMAR_EXE "'";
  for (const std::string &a : c.args) command += " " + ShellQuoted(a);
  command += " </dev/null >olmar.out 2>&1";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Output() {
  std::string out;
  ReadWholeFile("olmar.out", out);
  return out;
}

// Where two byte strings first differ, for a readable failure.
std::string FirstDifference(const std::string &got, const std::string &want) {
  std::size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  char text[80];
  std::snprintf(text, sizeof text, "sizes %zu and %zu, first difference at %zu", got.size(), want.size(), i);
  return text;
}

class ByteExactRun : public ::testing::TestWithParam<BytesCase> {};

TEST_P(ByteExactRun, LeavesTheOriginalWithExactlyTheEdit) {
  const BytesCase &c = GetParam();
  for (const Side &f : c.files) {
    std::remove(f.name);
    if (f.before != Absent) { ASSERT_TRUE(WriteWholeFile(f.name, f.before)); }
  }
  EXPECT_EQ(RunOlmar(c), c.exitCode) << Output();
  for (const Side &f : c.files) {
    std::string bytes;
    bool exists = ReadWholeFile(f.name, bytes);
    if (f.after == Absent) {
      EXPECT_FALSE(exists) << f.name;
    } else {
      ASSERT_TRUE(exists) << f.name;
      EXPECT_TRUE(bytes == f.after) << f.name << ": " << FirstDifference(bytes, f.after);
    }
    std::remove(f.name);
  }
}

std::string Lines(int n, const std::string &end) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + end;
  return text;
}

// Lines of "y" whose CR LF pairs straddle the page edges: each CR is the last byte of a
// 4000-byte block of the file and its LF the first of the next.
std::string PairsAtPageEdges(std::size_t size) {
  std::string text;
  while (text.size() < size) {
    std::size_t cr = (text.size() / 4000 + 1) * 4000 - 1;
    text += std::string(cr - text.size(), 'y') + "\r\n";
  }
  return text;
}

// The text with its line n (from 1, found by CR LF ends) removed.
std::string WithoutLine(const std::string &text, int n) {
  std::size_t start = 0;
  for (int i = 1; i < n; ++i) start = text.find("\r\n", start) + 2;
  std::size_t end = text.find("\r\n", start) + 2;
  return text.substr(0, start) + text.substr(end);
}

// The lines from..to (from 1) of a CR LF text.
std::string LineRange(const std::string &text, int from, int to) {
  std::size_t start = 0;
  for (int i = 1; i < from; ++i) start = text.find("\r\n", start) + 2;
  std::size_t end = start;
  for (int i = from; i <= to; ++i) end = text.find("\r\n", end) + 2;
  return text.substr(start, end - start);
}

const std::string Three = "l1\r\nl2\r\nl3\r\n";
const std::string Mixed = std::string("a\r\nb\nc\rd") + '\0' +
                          "e\x1e"
                          "f\r\n\r\n\n\r\rg";
const std::string AllBytes = [] {
  std::string bytes;
  for (int round = 0; round < 3; ++round)
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}();
const std::string Edges = PairsAtPageEdges(60000);
const std::string Many = Lines(5000, "\r\n");
// EBCDIC: "ABC ab" LF(0x25) "A" CR LF "12" NL(0x15) NUL "A".
const std::string Ebcdic =
    std::string("\xC1\xC2\xC3\x40\x81\x82\x25\xC1\r\n\xF1\xF2\x15", 13) + std::string("\0\xC1", 2);
const std::string Utf8 = "w\xC3\xB6rld \xE2\x82\xAC\n\xC3\xA9t\xC3\xA9\n";
const std::string Stray = "w\xC3\xB6rld\nst\xFF"
                          "ray \xC3\n";

std::string Replaced(std::string text, const std::string &from, const std::string &to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

const BytesCase Cases[] = {
    // Line ends and binary bytes: a change in one line leaves every other byte.
    {"mixed_line_ends_substitute_one_line",
     {"+4s/d/D/", "+wq", "f"},
     {{"f", Mixed, Replaced(Mixed, "d", "D")}},
     0},
    {"mixed_line_ends_delete_one_line", {"+3d", "+wq", "f"}, {{"f", Mixed, Replaced(Mixed, "c\r", "")}}, 0},
    {"all_bytes_substitute", {"+%s/A/@/g", "+wq", "f"}, {{"f", AllBytes, Replaced(AllBytes, "A", "@")}}, 0},
    {"all_bytes_paged_read_into_mixed",
     {"+2r bytes", "+wq", "f"},
     {{"f", Mixed, Mixed.substr(0, 5) + AllBytes + Mixed.substr(5)}, {"bytes", AllBytes, AllBytes}},
     0,
     false,
     true},
    // A file read in that completes a CR LF pair with the text (its first LF behind a CR of
    // the text, or its last CR in front of an LF) adds one line end less: "$" is still the
    // last line.
    {"read_ending_in_cr_before_an_lf",
     {"+1r o", "+$-1d", "+wq", "f"},
     {{"f", "a\n\nb\n", "a\nb\n"}, {"o", "X\r", "X\r"}},
     0},
    {"read_starting_with_lf_behind_a_cr",
     {"+1r o", "+$d", "+wq", "f"},
     {{"f", "a\rb\r", "a\r\nX\n"}, {"o", "\nX\n", "\nX\n"}},
     0},
    {"read_completing_a_pair_paged",
     {"+30000r o", "+$d", "+wq", "f"},
     {{"f", Lines(30000, "\n") + "\nz\n", Lines(30000, "\n") + "X\r\n"}, {"o", "X\r", "X\r"}},
     0,
     false,
     true},
    // A match that begins on the LF of a CR LF pair belongs to the CR's line: every line's
    // LF is replaced (every other line was skipped), and a one-line range reaches its own.
    {"substitute_the_lf_of_each_pair",
     {"+%s/\\%0a/X/", "+wq", "f"},
     {{"f", "a\r\nb\r\nc\r\nd\r\n", "a\rXb\rXc\rXd\rX"}},
     0},
    {"substitute_the_lf_of_each_pair_with_a_line_end",
     {"+%s/\\%0a/X\\%0a/", "+$d", "+wq", "f"},
     {{"f", "a\r\nb\r\nc\r\nd\r\n", "a\rX\nb\rX\nc\rX\nd\r"}},
     0},
    {"substitute_the_lf_of_one_line",
     {"+2s/\\%0a/X/", "+wq", "f"},
     {{"f", "a\r\nb\r\nc\r\n", "a\r\nb\rXc\r\n"}},
     0},
    {"substitute_the_lf_in_a_range",
     {"+1,2s/\\%0a/X\\%0a/", "+wq", "f"},
     {{"f", "a\r\nb\r\nc\r\n", "a\rX\nb\rX\nc\r\n"}},
     0},
    // Texts of many pages, paged out: CR LF pairs at the page edges stay pairs.
    {"edges_paged_unchanged", {"+wq", "f"}, {{"f", Edges, Edges}}, 0, false, true},
    {"edges_paged_delete_line_2", {"+2d", "+wq", "f"}, {{"f", Edges, WithoutLine(Edges, 2)}}, 0, false, true},
    {"edges_paged_substitute_end_of_line",
     {"+%s/y$/z/", "+wq", "f"},
     {{"f", Edges, Replaced(Edges, "y\r\n", "z\r\n")}},
     0,
     false,
     true},
    {"edges_paged_write_part",
     {"+3,5w part", "+q", "f"},
     {{"f", Edges, Edges}, {"part", Absent, LineRange(Edges, 3, 5)}},
     0,
     false,
     true},
    {"many_paged_append",
     {"+w >> log", "+q", "f"},
     {{"f", Many, Many}, {"log", "old\r", "old\r" + Many}},
     0,
     false,
     true},
    {"many_paged_delete_middle",
     {"+2500d", "+wq", "f"},
     {{"f", Many, WithoutLine(Many, 2500)}},
     0,
     false,
     true},
    // Character sets: patterns and replacements are characters of the mode, other bytes stay.
    {"ebcdic_substitute",
     {"+set ebcdimode", "+%s/A/Z/g", "+wq", "f"},
     {{"f", Ebcdic, Replaced(Ebcdic, "\xC1", "\xE9")}},
     0},
    {"ebcdic_blank",
     {"+set ebcdimode", "+s/C a/C-a/", "+wq", "f"},
     {{"f", Ebcdic, Replaced(Ebcdic, "\xC3\x40\x81", "\xC3\x60\x81")}},
     0},
    {"hexmode_delete_text_line", {"+set hexmode", "+2d", "+wq", "f"}, {{"f", Three, "l1\r\nl3\r\n"}}, 0},
    // A "+" entry in a UTF-8 text is UTF-8: its characters match and are written as given.
    {"utf8_pattern",
     {"+%s/\xC3\xB6/o/g", "+wq", "f"},
     {{"f", Utf8, Replaced(Utf8, "\xC3\xB6", "o")}},
     0,
     true},
    {"utf8_replacement",
     {"+2s/t/\xE2\x82\xAC/", "+wq", "f"},
     {{"f", Utf8, "w\xC3\xB6rld \xE2\x82\xAC\n\xC3\xA9\xE2\x82\xAC\xC3\xA9\n"}},
     0,
     true},
    {"utf8_dot_is_one_character",
     {"+s/w./W/", "+wq", "f"},
     {{"f", Utf8, Replaced(Utf8, "w\xC3\xB6", "W")}},
     0,
     true},
    // Stray bytes make the text one of bytes: patterns match the bytes given.
    {"stray_bytes_pattern",
     {"+2s/\xFF/Y/", "+wq", "f"},
     {{"f", Stray, Replaced(Stray, "\xFF", "Y")}},
     0,
     true},
    {"stray_bytes_dot_is_one_byte",
     {"+s/w./W/", "+wq", "f"},
     {{"f", Stray, Replaced(Stray, "w\xC3", "W")}},
     0,
     true},
    // Addresses behind the last line, or backwards, name no line: nothing is changed or
    // written, and the run fails.
    {"delete_behind_the_end_deletes_nothing", {"+5d", "+wq", "f"}, {{"f", Three, Three}}, 1},
    {"delete_range_behind_the_end", {"+4,9d", "+wq", "f"}, {{"f", Three, Three}}, 1},
    {"write_behind_the_end_makes_no_file",
     {"+5,9w part", "+q", "f"},
     {{"f", Three, Three}, {"part", Absent, Absent}},
     1},
    {"write_backwards_keeps_the_file",
     {"+3,1w! part", "+q", "f"},
     {{"f", Three, Three}, {"part", "keep\n", "keep\n"}},
     1},
    {"write_last_line_still_works",
     {"+3w part", "+q", "f"},
     {{"f", Three, Three}, {"part", Absent, "l3\r\n"}},
     0},
    {"delete_in_an_empty_text", {"+1d", "+wq", "f"}, {{"f", "", ""}}, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, ByteExactRun, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<BytesCase> &info) {
                           return std::string(info.param.title);
                         });

} // namespace
