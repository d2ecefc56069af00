// Patterns and substitution over a UTF-8 text: characters typed on the command line (code
// page 1252 there) stand for their UTF-8 bytes, word boundaries know the letters of every
// script, byte escapes still match one byte, the "." repeat of a substitution; "." and
// bracket expressions take one whole character (ranges by code point), a star repeats a
// whole character, ignorecase folds letters beyond ASCII, and no match begins or ends
// inside a character unless a byte escape put it there.
#include "tests/search/searchtest.h"

#include "display/modes.h"
#include "display/status.h"
#include "excmd/excmd.h"
#include "excmd/options.h"
#include "search/match.h"
#include "search/regex.h"
#include "search/searching.h"
#include "search/substitute.h"
#include "store/charclass.h"
#include "store/utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The match found searching backward from offset from (no wrap); its start, NO_MATCH if
// none; end receives the end offset.
long LastMatchBefore(const std::string &pattern, long *end, unsigned long from) {
  *end = NO_MATCH;
  if (!Compile(pattern) || !HavePattern()) return NO_MATCH;
  OptionValue saved = wrapscan;
  wrapscan = 0;
  TextPos pos = At(from);
  int found = Search(&pos, 0);
  wrapscan = saved;
  if (!found) return NO_MATCH;
  *end = OffsetOf(MatchEnd);
  return OffsetOf(pos);
}

// True when offset lies on a continuation byte of a valid UTF-8 sequence of text.
bool InsideCharacterOf(const std::string &text, long offset) {
  for (long lead = offset - 1; lead >= 0 && lead >= offset - 3; --lead) {
    auto b = static_cast<unsigned char>(text[static_cast<size_t>(lead)]);
    if ((b & 0xC0) == 0x80) continue;
    std::uint32_t point;
    int n = DecodeUtf8(reinterpret_cast<const BYTE *>(text.data()) + lead,
                       static_cast<int>(text.size()) - static_cast<int>(lead), &point);
    return n > offset - lead;
  }
  return false;
}

class Utf8PatternTest : public SearchTest {
protected:
  void SetUp() override {
    SearchTest::SetUp();
    SetCharSetMode(CHARSET_UTF8, 0);
  }
  void TearDown() override {
    SetCharSetMode(CHARSET_ANSI, 0);
    SearchTest::TearDown();
  }
};

TEST_F(Utf8PatternTest, TableOfPatterns) {
  struct Case {
    const char *pattern; // as the command line gives it (1252)
    std::string text;
    long start, end; // NO_MATCH: none
  } cases[] = {
      {"\xe9", "caf\xc3\xa9", 3, 5},          // é typed: c3 a9
      {"\xe9", "caf\xe9 caf\xc3\xa9", 8, 10}, // not the byte e9
      {"caf\xe9!", "caf\xc3\xa9!", 0, 6},
      {"\x80", "5 \xe2\x82\xac", 2, 5},       // € (1252 0x80) is e2 82 ac
      {"\\%a9", "caf\xc3\xa9", 4, 5},         // a byte escape: one byte of a sequence
      {"\\251", "caf\xc3\xa9", 4, 5},         // the octal form
      {"\\%e9", "caf\xe9 \xc3\xa9", 3, 4},    // an invalid byte can be searched
      {"\\<mot\\>", "\xc3\xa9mot mot", 6, 9}, // é is a letter: no word start in "émot"
      {"\\<mot\\>", "\xc3\xa9 mot", 3, 6},
      {"mot\\>", "mot\xc3\xa9 mot", 6, 9}, // nor a word end before é
      {"\\<\xe9t\xe9", "l'\xc3\xa9t\xc3\xa9", 2, 7},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.pattern);
    LoadText(c.text);
    long end = 0;
    long start = FirstMatch(c.pattern, &end);
    EXPECT_EQ(start, c.start);
    if (c.start != NO_MATCH) { EXPECT_EQ(end, c.end); }
  }
}

TEST_F(Utf8PatternTest, SubstituteWritesUtf8) {
  struct Case {
    std::string text;
    const char *arg;
    std::string expected;
  } cases[] = {
      {"\xc3\xa9t\xc3\xa9 d\xc3\xa9j\xc3\xa0\n", "/\xe9/e/g", "ete dej\xc3\xa0\n"},
      {"ete\n", "/e/\xe9/g", "\xc3\xa9t\xc3\xa9\n"},
      {"x\n", "/x/\\\xfc/", "\xc3\xbc\n"},                     // an escaped character too
      {"x\n", "/x/\\%fc/", "\xfc\n"},                          // a byte escape stays one byte
      {"\xc3\xa9\xff\n", "/\xe9/\x80/", "\xe2\x82\xac\xff\n"}, // the invalid byte stays
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.arg);
    LoadText(c.text);
    ASSERT_EQ(Substitute(1, LINE_END, c.arg), 1);
    EXPECT_EQ(TextBytes(), c.expected);
  }
}

struct CharCase {
  const char *pattern; // as the command line gives it (1252)
  std::string text;
  bool ignoreCase;
  long start, end; // NO_MATCH: none
};

// c3 a9 = é, c3 89 = É, c3 a8 = è, c3 a0 = à, c3 bf = ÿ, e6 97 a5 = 日, c5 a0 = Š, c5 a1 = š,
// c5 b8 = Ÿ.
const CharCase CharCases[] = {
    {"a.b",
     "a\xc3\xa9"
     "b",
     false, 0, 4},
    {"a.b",
     "a\xe6\x97\xa5"
     "b",
     false, 0, 5},
    {"a..b",
     "a\xc3\xa9"
     "b",
     false, NO_MATCH, 0}, // one character between, not two
    {"a.b",
     "a\xff"
     "b",
     false, 0, 3}, // an invalid byte is a character of its own
    {"a.b",
     "a\xc3"
     "b",
     false, 0, 3}, // so is a lead byte without its continuation
    {".b",
     "\xa9"
     "b",
     false, 0, 2}, // and a lone continuation byte
    {"[\xe9\xe8]", "abc\xc3\xa8", false, 3, 5},
    {"x[\xe9\xe8]y", "x\xc3\xa9y", false, 0, 4},
    {"[\xe0-\xff]", "z\xc3\xa7", false, 1, 3},       // ç (U+00E7) lies in the range
    {"[\xe0-\xff]", "\xc3\x80", false, NO_MATCH, 0}, // À (U+00C0) does not
    {"[a-\xe9]", "\xc3\xa0", false, 0, 2},           // a range from ASCII on, by code point
    {"[\x80-\x80]", "\xe2\x82\xac", false, 0, 3},    // € is U+20AC, typed 1252 0x80
    {"[^\xe9]", "\xc3\xa9\xc3\xa8", false, 2, 4},    // never the a9 of é on its own
    {"[^a]", "a\xe6\x97\xa5", false, 1, 4},
    {"[^a]$", "\xe6\x97\xa5", false, 0, 3},
    {"[\\%ff]", "\xc3\xbf\xff", false, 2, 3}, // a byte value: the stray byte, not the ÿ
    {"[\\%bf]", "\xc3\xbf", false, NO_MATCH, 0},
    {"\xe9*x", "\xc3\xa9\xc3\xa9x", false, 0, 5}, // the star repeats the whole é
    {"a\xe9*b",
     "a\xc3\xa9\xc3\xa9"
     "b",
     false, 0, 6},
    {"a\xe9*b", "ab", false, 0, 2},
    {"a\xe9*b",
     "a\xc3\xa9\xa9"
     "b",
     false, NO_MATCH, 0},
    {"a[\xe9\xe8]*b",
     "a\xc3\xa8\xc3\xa9"
     "b",
     false, 0, 6},
    {"a.*b",
     "a\xe6\x97\xa5\xc3\xa9"
     "b",
     false, 0, 7},
    {"x.*\xe9", "x\xc3\xa9\xc3\xa9y", false, 0, 5},
    {"[^x]*\\%a9", "\xc3\xa9", false, NO_MATCH, 0},  // the star does not split é
    {"\\%a9", "\xc3\xa9", false, 1, 2},              // a byte value may begin inside one
    {"\\%c3.", "\xc3\xa9", false, NO_MATCH, 0},      // nor does ".": a9 is half of é
    {"\\%c3[^x]*$", "\xc3\xa9", false, NO_MATCH, 0}, // a star inside a character takes nothing
    {"\\%c3[^x]*", "\xc3\xa9", false, 0, 1},
    {"\xe9", "\xc3\x89", false, NO_MATCH, 0},
    {"\xe9", "\xc3\x89", true, 0, 2}, // É with ignorecase
    {"\xc9", "caf\xc3\xa9", true, 3, 5},
    {"caf\xc9!", "CAF\xc3\xa9!", true, 0, 6},
    {"\\\xe9", "\xc3\x89", true, NO_MATCH, 0}, // escaped: exactly
    {"\x8a", "\xc5\xa1", true, 0, 2},          // Š (typed 1252 0x8a) finds š
    {"\xff", "\xc5\xb8", true, 0, 2},          // ÿ finds Ÿ
    {"[\xe9]", "\xc3\x89", true, 0, 2},
    {"[\xe0-\xff]", "\xc3\x80", true, 0, 2}, // À folds into à-ÿ
    {"[^\xe9]", "\xc3\x89x", true, 2, 3},
    {"x\xc9*y", "x\xc3\xa9\xc3\x89y", true, 0, 6},
    {"\xc9*y", "\xc3\xa9\xc3\x89y", false, 2, 5}, // without ignorecase only É
    {"A\xe9", "a\xc3\x89", true, 0, 3},
};

TEST_F(Utf8PatternTest, DotAndBracketsTakeWholeCharacters) {
  for (const auto &c : CharCases) {
    for (size_t pageSize : {4000u, 1u, 2u}) {
      SCOPED_TRACE(std::string(c.pattern) + (c.ignoreCase ? " ic" : "") + " pages of " +
                   std::to_string(pageSize));
      ignorecase = c.ignoreCase;
      LoadText(c.text, pageSize);
      long end = 0;
      long start = FirstMatch(c.pattern, &end);
      EXPECT_EQ(start, c.start);
      if (c.start != NO_MATCH) { EXPECT_EQ(end, c.end); }
    }
  }
  ignorecase = 0;
}

// Backward the candidates are tried byte by byte from the end: none inside a character.
TEST_F(Utf8PatternTest, BackwardSearchesTakeWholeCharacters) {
  struct Case {
    const char *pattern;
    std::string text;
    long start, end;
  } cases[] = {
      {".", "a\xc3\xa9", 1, 3},
      {".", "a\xe6\x97\xa5", 1, 4},
      {"[^a]",
       "\xc3\xa9"
       "a",
       0, 2},
      {"\xe9*x", "\xc3\xa9\xc3\xa9x", 4, 5}, // the nearest start before the end: x itself
      {".x", "\xf0\x9f\x98\x80x", 0, 5},
      {"[\xe9\xe8].", "\xc3\xa8\xc3\xa9\xc3\xa8", 2, 6},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.pattern);
    LoadText(c.text);
    long end = 0;
    EXPECT_EQ(LastMatchBefore(c.pattern, &end, c.text.size()), c.start);
    EXPECT_EQ(end, c.end);
  }
}

// Random patterns of characters, classes and stars over random UTF-8 texts with stray
// bytes: no match begins or ends inside a character, and the memo changes no result.
TEST_F(Utf8PatternTest, NoMatchSplitsACharacterAndTheMemoChangesNothing) {
  static const char *const pieces[] = {"a",    "\xc3\xa9", "\xc3\x89", "\xe6\x97\xa5",
                                       "\xff", "\xa9",     " ",        "\n"};
  static const char *const atoms[] = {"a",
                                      ".",
                                      ".*",
                                      "\xe9",
                                      "\xe9*",
                                      "[^a]*",
                                      "[\xe9"
                                      "a]",
                                      "[^ ]",
                                      "[\xc0-\xff]*",
                                      " ",
                                      "\\<",
                                      "\\>"};
  std::mt19937 rng(2323);
  wrapscan = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    std::string text, pattern;
    int length = static_cast<int>(rng() % 16);
    for (int i = 0; i < length; ++i) text += pieces[rng() % std::size(pieces)];
    int n = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < n; ++i) pattern += atoms[rng() % std::size(atoms)];
    ignorecase = rng() % 2;
    LoadText(text, 1 + rng() % 4);
    unsigned long from = text.empty() ? 0 : rng() % (text.size() + 1);
    for (bool forward : {true, false}) {
      long results[2][3];
      for (int memo = 0; memo < 2; ++memo) {
        MatchMemoOff = memo == 0;
        ASSERT_TRUE(Compile(pattern)) << pattern;
        HavePattern();
        TextPos pos = At(from);
        int found = Search(&pos, forward ? SEARCH_FORWARD : 0);
        results[memo][0] = found;
        results[memo][1] = found ? OffsetOf(pos) : NO_MATCH;
        results[memo][2] = found ? OffsetOf(MatchEnd) : NO_MATCH;
      }
      MatchMemoOff = false;
      std::string what = "pattern " + pattern + " text " + ::testing::PrintToString(text) + " from " +
                         std::to_string(from) + (forward ? " forward" : " backward");
      for (int k = 0; k < 3; ++k) EXPECT_EQ(results[0][k], results[1][k]) << what;
      if (!results[1][0]) continue;
      EXPECT_FALSE(InsideCharacterOf(text, results[1][1])) << what << " starts at " << results[1][1];
      EXPECT_FALSE(InsideCharacterOf(text, results[1][2])) << what << " ends at " << results[1][2];
    }
  }
  ignorecase = 0;
}

// The word at the cursor (for "*", the search dialog, tags) takes whole characters: letters
// of every script with their marks, never half a character.
TEST_F(Utf8PatternTest, WordAtCursorTakesWholeCharacters) {
  struct Case {
    std::string text;
    unsigned long at;
    const char *word; // null: none
    long start;
  } cases[] = {
      {"caf\xc3\xa9 x", 0, "caf\xc3\xa9", 0},
      {"caf\xc3\xa9 x", 4, "caf\xc3\xa9", 0}, // on the second byte of é
      {"x \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.", 5, "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 2},
      {"\xce\xbb\xcf\x8c\xce\xb3\xce\xbf\xcf\x82!", 0, "\xce\xbb\xcf\x8c\xce\xb3\xce\xbf\xcf\x82", 0},
      {"e\xcc\x81t\xc3\xa9 ", 3, "e\xcc\x81t\xc3\xa9", 0}, // a mark stays with its letter
      {"ab\xff"
       "cd",
       4, "cd", 3},                          // a stray byte is no letter
      {"\xf0\x9f\x98\x80 x", 0, nullptr, 0}, // nor is an emoji
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    LoadText(c.text);
    SetCursor(At(c.at));
    TextPos start{};
    char *word = WordAtCursor(&start);
    if (!c.word) {
      EXPECT_EQ(word, nullptr);
      continue;
    }
    ASSERT_NE(word, nullptr);
    EXPECT_STREQ(word, c.word);
    EXPECT_EQ(OffsetOf(start), c.start);
  }
}

// Text from the command line of a UTF-8 text is UTF-8 (CommandTextUtf8): characters code
// page 1252 lacks in literals, brackets (ranges by code point) and with ignorecase; a byte
// that begins no valid sequence stands for itself; the replacement is kept as UTF-8 and a
// repeat of the substitution later, from no command line, writes the same bytes.
TEST_F(Utf8PatternTest, CommandTextInUtf8) {
  struct Case {
    const char *pattern; // UTF-8
    std::string text;
    bool ignoreCase;
    long start, end;
  } cases[] = {
      {"\xce\xbb\xcf\x8c", "a\xce\xbb\xcf\x8c\xce\xb3", false, 1, 5},                     // λό
      {"\xce\x9b\xce\x8c", "a\xce\xbb\xcf\x8c\xce\xb3", true, 1, 5},                      // ΛΌ finds λό
      {"\xd0\x81\xd0\xb6", "x \xd1\x91\xd0\x96", true, 2, 6},                             // Ёж finds ёЖ
      {"[\xce\xb1-\xcf\x89]", "\xe6\x97\xa5\xce\xbb", false, 3, 5},                       // [α-ω]
      {"[^\xe6\x97\xa5]", "\xe6\x97\xa5\xe6\x9c\xac", false, 3, 6},                       // [^日]
      {"\xe6\x97\xa5*\xe6\x9c\xac", "\xe6\x97\xa5\xe6\x97\xa5\xe6\x9c\xac", false, 0, 9}, // 日*本
      {"a\xff", "a\xc3\xbf a\xff", false, 4, 6},                                          // a stray byte
      {"[\xff]", "\xc3\xbf\xff", false, 2, 3},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.pattern)));
    ignorecase = c.ignoreCase;
    LoadText(c.text);
    CommandTextUtf8 = true;
    long end = 0;
    long start = FirstMatch(c.pattern, &end);
    CommandTextUtf8 = false;
    EXPECT_EQ(start, c.start);
    if (c.start != NO_MATCH) { EXPECT_EQ(end, c.end); }
  }
  ignorecase = 0;
  LoadText("x\nx\n");
  CommandTextUtf8 = true;
  ASSERT_EQ(Substitute(1, 1, "/x/\xce\xbb\xc3\xa9/"), 1);
  CommandTextUtf8 = false;
  ASSERT_EQ(Substitute(2, 2, ""), 1); // the repeat, as "&" gives it
  EXPECT_EQ(TextBytes(), "\xce\xbb\xc3\xa9\n\xce\xbb\xc3\xa9\n");
}

// ANSI mode keeps the 1252 bytes.
TEST_F(Utf8PatternTest, AnsiModeSearchesTheBytesTyped) {
  SetCharSetMode(CHARSET_ANSI, 0);
  LoadText("caf\xc3\xa9 caf\xe9");
  long end = 0;
  EXPECT_EQ(FirstMatch("\xe9", &end), 9);
  ASSERT_EQ(Substitute(1, LINE_END, "/\xe9/e/g"), 1);
  EXPECT_EQ(TextBytes(), "caf\xc3\xa9 cafe");
}

// The byte modes keep matching bytes: "." is one byte, a bracket's members are bytes.
TEST_F(Utf8PatternTest, ByteModesMatchBytes) {
  struct Case {
    WORD mode;
    const char *pattern;
    std::string text;
    long start, end;
  } cases[] = {
      {CHARSET_ANSI, "a.b",
       "a\xc3\xa9"
       "b",
       NO_MATCH, 0},
      {CHARSET_ANSI, "a..b",
       "a\xc3\xa9"
       "b",
       0, 4},
      {CHARSET_ANSI, "[^a]", "\xc3\xa9", 0, 1},
      {CHARSET_ANSI, "\xe9*x", "\xe9\xe9x", 0, 3},
      {CHARSET_ANSI, "[\xe0-\xff]", "\xc3\xe9", 1, 2},
      {CHARSET_DOS, "a..b",
       "a\xc3\xa9"
       "b",
       0, 4},
      {CHARSET_EBCDIC, "..", "\xc3\xa9", 0, 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.pattern);
    SetCharSetMode(c.mode, 0);
    LoadText(c.text);
    long end = 0;
    EXPECT_EQ(FirstMatch(c.pattern, &end), c.start);
    if (c.start != NO_MATCH) { EXPECT_EQ(end, c.end); }
  }
}

} // namespace
