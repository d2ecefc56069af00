// Patterns and substitution over a UTF-8 text: characters typed on the command line (code
// page 1252 there) stand for their UTF-8 bytes, word boundaries know the letters of every
// script, byte escapes still match one byte, the "." repeat of a substitution.
#include "tests/search/searchtest.h"

#include "display/modes.h"
#include "display/status.h"
#include "excmd/excmd.h"
#include "excmd/options.h"
#include "search/substitute.h"
#include "store/charclass.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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

// ANSI mode keeps the 1252 bytes.
TEST_F(Utf8PatternTest, AnsiModeSearchesTheBytesTyped) {
  SetCharSetMode(CHARSET_ANSI, 0);
  LoadText("caf\xc3\xa9 caf\xe9");
  long end = 0;
  EXPECT_EQ(FirstMatch("\xe9", &end), 9);
  ASSERT_EQ(Substitute(1, LINE_END, "/\xe9/e/g"), 1);
  EXPECT_EQ(TextBytes(), "caf\xc3\xa9 cafe");
}

} // namespace
