// The matcher through Search: a table of (pattern, magic, ignorecase, text, expected span)
// over the real page store, with every line-end kind, page boundaries and the three
// character-set modes.
#include "tests/search/searchtest.h"

#include "excmd/options.h"
#include "search/match.h"
#include "search/regex.h"
#include "search/searching.h"
#include "store/charclass.h"

#include <string>

namespace {

struct MatchCase {
  const char *pattern; // behind "/"
  bool magicOn;        // option magic
  bool ignore;         // option ignorecase
  std::string text;    // the whole text
  long start;          // expected start offset of the first match, NO_MATCH for none
  long end;            // expected end offset
};

using namespace std::string_literals;

const MatchCase MatchCases[] = {
    // Literals, ".", magic and nomagic.
    {"abc", true, false, "xxabcx", 2, 5},
    {"a.c", true, false, "abc", 0, 3},
    {"a.c", true, false, "a\nc", NO_MATCH, 0},
    {"a.c", false, false, "abc a.c", 4, 7},
    {"a\\.c", false, false, "a.c abc", 0, 3},
    {"a\\.c", true, false, "abc a.c", 4, 7},
    {".", true, false,
     "\0\r\n\x1e"s
     "z",
     4, 5},
    // Closures.
    {"a*b", true, false, "aaab", 0, 4},
    {"x*", true, false, "abc", 0, 0},
    {"ab*c", true, false, "ac abbbc", 0, 2},
    {"[0-9][0-9]*", true, false, "ab 1234 c", 3, 7},
    {"a.*z", true, false, "a1z2z\nz", 0, 5},
    {"a\\*b", false, false, "aaab", 0, 4},
    {"**b", true, false, "a**b", 1, 4}, // the leading "*" is a literal, the second stars it
    // Classes and ranges.
    {"[a-c]x", true, false, "dx bx", 3, 5},
    {"[^a-c]", true, false, "abc\ndz", 4, 5},
    {"[z-a]", true, false, "mza", 1, 2},
    {"[]a]", true, false, "a]", NO_MATCH, 0}, // with magic a "]" always closes: "[]" is empty
    {"[a-]", true, false, "x-", 1, 2},
    {"[\\]]", false, false, "x]", NO_MATCH, 0},
    {"[]]", false, false, "x]", NO_MATCH, 0}, // without magic "[" is a literal
    {"\\[]a\\]", false, false, "x]", 1, 2},   // without magic a plain "]" is a member
    // Anchors and every line-end kind.
    {"^abc", true, false, "xabc\nabc", 5, 8},
    {"abc$", true, false, "abcx abc\r\nz", 5, 8},
    {"abc$", true, false, "abc", 0, 3},
    {"^b", true, false, "a\rb", 2, 3},
    {"^b", true, false, "a\0b"s, 2, 3},
    {"^b", true, false,
     "a\x1e"
     "b",
     2, 3},
    {"^", true, false, "a\r\n", 0, 0},
    {"$", true, false, "ab\r\ncd", 2, 2},
    {"$", true, false, "\r\n", 0, 0},
    {"\\015\\012", true, false, "ab\r\ncd", 2, 4},
    {"[\\015][\\012]", true, false, "ab\r\ncd", 2, 4},
    {"b[\\015\\012]c", true, false, "ab\r\ncd", NO_MATCH, 0},
    // Groups, alternation, word boundaries.
    {"\\(ab\\|a\\)c", true, false, "ac", 0, 2},
    {"\\(a\\|ab\\)c", true, false, "abc", NO_MATCH, 0},
    {"x\\(a\\|b\\)*y", true, false, "xay", 0, 3},
    {"\\<ab\\>", true, false, "xab ab y", 4, 6},
    {"\\<ab\\>", true, false, "xab", NO_MATCH, 0},
    {"\\(a\\(b\\|c\\)\\|d\\)e", true, false, "ace de", 0, 3},
    // Case folding.
    {"abc", true, true, "xABC", 1, 4},
    {"[a-c]x", true, true, "Bx", 0, 2},
    {"[^a]", true, true, "Ab", 1, 2},
    {"[\\a]", true, true, "Aa", 1, 2},
    {"\\%41", true, true, "aA", 1, 2},
    {"\\101", true, true, "aA", 1, 2},
    {"\\a", true, true, "Aa", 1, 2},
    {"x*y", true, true, "XXy", 0, 3},
    {"\xe9t\xe9", true, true, "\xc9T\xc9", 0, 3},
    // Raw bytes.
    {"\\%ff\\0", true, false, "a\xff\0"s, 1, 3},
    {"\\%4", true, false, "x\x04", 1, 2},
    {"\\%", true, false, "a%", 1, 2},
    {"\\0012", true, false,
     "\x01"
     "2",
     0, 2},
    {"\\377", true, false, "a\xff", 1, 2},
};

class MatchTest : public SearchTest {};

TEST_F(MatchTest, TableOfPatterns) {
  for (const MatchCase &c : MatchCases) {
    magic = c.magicOn ? 1 : 0;
    ignorecase = c.ignore ? 1 : 0;
    LoadText(c.text);
    long end;
    long start = FirstMatch(c.pattern, &end);
    EXPECT_EQ(start, c.start) << "pattern " << c.pattern << " on text #" << (&c - MatchCases);
    if (c.start != NO_MATCH) { EXPECT_EQ(end, c.end) << "pattern " << c.pattern; }
  }
}

// The same table with the text cut into pages of 1, 2 and 3 bytes, so that every match
// crosses page boundaries (CR LF pairs split included).
TEST_F(MatchTest, TableAcrossPageBoundaries) {
  for (size_t pageSize : {1u, 2u, 3u}) {
    for (const MatchCase &c : MatchCases) {
      magic = c.magicOn ? 1 : 0;
      ignorecase = c.ignore ? 1 : 0;
      LoadText(c.text, pageSize);
      long end;
      long start = FirstMatch(c.pattern, &end);
      EXPECT_EQ(start, c.start) << "pattern " << c.pattern << " page size " << pageSize;
      if (c.start != NO_MATCH) {
        EXPECT_EQ(end, c.end) << "pattern " << c.pattern << " page size " << pageSize;
      }
    }
  }
}

TEST_F(MatchTest, DollarNeverMatchesInsideACrLfPair) {
  LoadText("ab\r\n");
  ASSERT_TRUE(Compile("$"));
  HavePattern();
  TextPos lf = At(3);
  TextPos end = lf;
  EXPECT_EQ(MatchForward(&end, PatternHead), 0);
  TextPos cr = At(2);
  end = cr;
  EXPECT_EQ(MatchForward(&end, PatternHead), 1);
  // Nor on the empty place behind a final line end.
  TextPos last = At(4);
  EXPECT_EQ(MatchForward(&last, PatternHead), 0);
  // The same across a page boundary between CR and LF.
  LoadPieces({"ab\r", "\n"});
  lf = At(3);
  EXPECT_EQ(MatchForward(&lf, PatternHead), 0);
}

TEST_F(MatchTest, CaretNeverMatchesInsideACrLfPairOrBehindTheLastLineEnd) {
  LoadPieces({"ab\r", "\ncd\n"});
  ASSERT_TRUE(Compile("^"));
  TextPos lf = At(3);
  EXPECT_EQ(MatchBackward(&lf, nullptr), 0);
  TextPos c = At(4);
  EXPECT_EQ(MatchBackward(&c, nullptr), 1);
  TextPos end = At(7);
  EXPECT_EQ(MatchBackward(&end, nullptr), 0);
}

TEST_F(MatchTest, GroupMarksHoldTheSubmatches) {
  LoadText("xx key=value;");
  long end;
  ASSERT_EQ(FirstMatch("\\([a-z]*\\)=\\([a-z]*\\)", &end), 3);
  const PatternNode *n = PatternHead;
  ASSERT_EQ(n->op, '(');
  EXPECT_EQ(OffsetOf(n->mark), 3);
  n = n->next->next;
  ASSERT_EQ(n->op, ')');
  EXPECT_EQ(OffsetOf(n->mark), 6);
  EXPECT_EQ(end, 12);
}

// Text in DOS and EBCDIC: literals, classes and folding compare through the file's set.
TEST_F(MatchTest, CharacterSetModes) {
  struct ModeCase {
    WORD mode;           // CharSetMode
    const char *pattern; // ANSI pattern
    bool ignore;         // ignorecase
    std::string text;    // file bytes
    long start;          // expected start
  };
  const ModeCase cases[] = {
      {CHARSET_DOS, "\xe4x", false, "a\x84x", 1},       // a-umlaut is OEM 0x84
      {CHARSET_DOS, "\xe4x", true, "a\x8ex", 1},        // its upper case, OEM 0x8E
      {CHARSET_DOS, "[\xe0-\xe5]", false, "ab\x85", 2}, // a-grave OEM 0x85 in the range
      {CHARSET_DOS, "\\%84", false, "\xe4\x84", 1},     // raw byte, no conversion
      {CHARSET_EBCDIC, "abc", false, "\x81\x82\x83", 0},
      {CHARSET_EBCDIC, "abc", true, "\xc1\xc2\xc3", 0},
      {CHARSET_EBCDIC, "a b", false, "a b\x81\x40\x82", 3},
      {CHARSET_EBCDIC, "[a-c]*d", false, "\x81\x82\x84", 0},
      {CHARSET_EBCDIC, "x*\\%c1", false, "\xa7\xc1", 0},
      {CHARSET_ANSI, "abc", false, "\x81\x82\x83 abc", 4},
  };
  for (const ModeCase &c : cases) {
    CharSetMode = c.mode;
    ignorecase = c.ignore ? 1 : 0;
    for (size_t pageSize : {4000u, 1u}) {
      LoadText(c.text, pageSize);
      long end;
      EXPECT_EQ(FirstMatch(c.pattern, &end), c.start) << c.pattern << " mode " << c.mode;
    }
  }
}

} // namespace
