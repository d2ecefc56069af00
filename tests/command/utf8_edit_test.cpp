// Motions and edits over whole UTF-8 characters: a table of (bytes, keys, bytes
// afterwards) with the keys given as the platform gives them in UTF-8 mode (code points).
#include "tests/command/cmdtest.h"

#include "command/interp.h"
#include "display/modes.h"
#include "store/charclass.h"
#include "store/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Types keys (UTF-8) as code points through InterpretKey.
void TypePoints(const std::string &keys) {
  // Unsigned bytes matter here: a plain char may be signed, and 0xc3 would then widen to a
  // negative value instead of 195.
  const BYTE *p = reinterpret_cast<const BYTE *>(keys.data());
  int left = static_cast<int>(keys.size());
  while (left > 0) {
    std::uint32_t point = *p;
    // The result is the number of bytes the character takes, and it drives the loop. For the keys
    // "f\xc3\xa9" the first pass sends 'f' and moves one byte, the second sends the single code
    // point 0xE9 and moves two.
    int n = DecodeUtf8(p, left, &point);
    // A result of zero would leave p and left unchanged, so the loop could not end. The assertion
    // returns from this helper only: the caller still goes on to compare text and cursor.
    ASSERT_GT(n, 0) << "keys are UTF-8";
    InterpretKey(static_cast<int>(point), 0);
    p += n;
    left -= n;
  }
}

struct Utf8EditCase {
  const char *what;
  // Every row loads its own text, so no row depends on the edits of the one before.
  std::string text;
  DWORD start;
  std::string keys;
  // Literals are split after an escape when the next letter is a hex digit: "\x80" followed
  // directly by b would be read as one longer escape.
  std::string expected;
  // A byte offset, not a character index, and it has to name the first byte of a character. After
  // "2l" in MIXED it is 3, because 'a' takes one byte and é takes two.
  DWORD cursor;
};

class Utf8EditTest : public CommandTest {
protected:
  // The base fixture is set up first, and the character set is switched on top of it.
  void SetUp() override {
    CommandTest::SetUp();
    SetCharSetMode(CHARSET_UTF8, 0);
  }
  // The character set mode outlives the fixture object, so it goes back to ANSI here, before the
  // base class tears down, and later tests do not inherit UTF-8.
  void TearDown() override {
    SetCharSetMode(CHARSET_ANSI, 0);
    CommandTest::TearDown();
  }
  // The checks are non-fatal, so a failing row does not hide the rows after it. Since all rows
  // fail at the same source lines, the trace carries the row's name into the message.
  void Run(const Utf8EditCase &c) {
    SCOPED_TRACE(c.what);
    LoadFile(c.text);
    // Set again after the load, so that the keys run in UTF-8 mode whatever mode loading the file
    // has left. AnsiModeStepsBytes uses the same order for its own mode.
    SetCharSetMode(CHARSET_UTF8, 0);
    // The start may lie inside a character: the "* on CJK" row starts at byte 2, the last byte of
    // its first character, and still has to find the whole word at 9.
    PutCursor(c.start);
    TypePoints(c.keys);
    EXPECT_EQ(Text(), c.expected);
    EXPECT_EQ(CursorAt(), c.cursor);
    // Keys that start inserting or replacing must therefore end with \x1b in the table.
    EXPECT_EQ(Mode, MODE_COMMAND);
  }
};

// "aé日😀b": a 0, é 1-2, 日 3-5, 😀 6-9, b 10.
const std::string MIXED = "a\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80"
                          "b\n";
// "mot émot 日本 😀x": é 4, 日 10, 本 13, 😀 17, x 21.
const std::string WORDS = "mot \xc3\xa9mot \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80x\n";
// c3 alone, ff, a lone 80 among ASCII: a 0, c3 1, b 2, ff 3, 80 4, c 5.
const std::string INVALID = "a\xc3"
                            "b\xff\x80"
                            "c\n";

// Expected text equals the input in each row, so a motion that changes bytes fails too. Cells
// differ from both bytes and characters: in MIXED 'a' and é fill cells 1 and 2, the CJK character
// 3 and 4, the emoji 5 and 6. So "4|" lands on byte 3 and "6|" on byte 6, both in the second half
// of a wide character. A combining mark belongs to its base letter, and an invalid byte counts as
// one character.
TEST_F(Utf8EditTest, MotionsStepOverWholeCharacters) {
  const Utf8EditCase cases[] = {
      {"l", MIXED, 0, "l", MIXED, 1},
      {"2l", MIXED, 0, "2l", MIXED, 3},
      {"3l", MIXED, 0, "3l", MIXED, 6},
      {"9l stops on the last", MIXED, 0, "9l", MIXED, 10},
      {"space", MIXED, 1, " ", MIXED, 3},
      {"h", MIXED, 10, "h", MIXED, 6},
      {"3h", MIXED, 10, "3h", MIXED, 1},
      {"$", MIXED, 0, "$", MIXED, 10},
      {"| counts cells", MIXED, 0, "4|", MIXED, 3},
      {"| past a wide character", MIXED, 0, "6|", MIXED, 6},
      {"w to a word of another script", WORDS, 0, "w", WORDS, 4},
      {"2w", WORDS, 0, "2w", WORDS, 10},
      {"w over CJK", WORDS, 10, "w", WORDS, 17},
      {"w: an emoji is punctuation", WORDS, 17, "w", WORDS, 21},
      {"e", WORDS, 4, "e", WORDS, 8},
      {"e over CJK", WORDS, 9, "e", WORDS, 13},
      {"b", WORDS, 17, "b", WORDS, 10},
      {"2b", WORDS, 17, "2b", WORDS, 4},
      {"W", WORDS, 10, "W", WORDS, 17},
      {"B", WORDS, 21, "B", WORDS, 17},
      {"E", WORDS, 10, "E", WORDS, 13},
      {"f with a typed character", WORDS, 0, "f\xc3\xa9", WORDS, 4},
      {"t with a typed character", WORDS, 0, "t\xe6\x97\xa5", WORDS, 9},
      {"F", WORDS, 21, "F\xe6\x97\xa5", WORDS, 10},
      {"T", WORDS, 21, "T\xe6\x97\xa5", WORDS, 13},
      {"; repeats", "\xc3\xa9x\xc3\xa9y\xc3\xa9\n", 0, "f\xc3\xa9;", "\xc3\xa9x\xc3\xa9y\xc3\xa9\n", 6},
      {"l over a mark", "e\xcc\x81x\n", 0, "l", "e\xcc\x81x\n", 3},
      {"h over a mark", "xe\xcc\x81\xcc\xa3\n", 6, "h", "xe\xcc\x81\xcc\xa3\n", 1},
      {"l onto an invalid byte", INVALID, 0, "l", INVALID, 1},
      {"3l over invalid bytes", INVALID, 0, "4l", INVALID, 4},
      {"h over invalid bytes", INVALID, 5, "3h", INVALID, 2},
      {"* finds the word of another script", "caf\xc3\xa9 x caf\xc3\xa9\n", 0, "*",
       "caf\xc3\xa9 x caf\xc3\xa9\n", 8},
      {"* on CJK", "\xe6\x97\xa5\xe6\x9c\xac x \xe6\x97\xa5\xe6\x9c\xac\n", 2, "*",
       "\xe6\x97\xa5\xe6\x9c\xac x \xe6\x97\xa5\xe6\x9c\xac\n", 9},
      {"* : a stray byte ends the word",
       "a\xff"
       "b x a\xff"
       "b\n",
       0, "*",
       "a\xff"
       "b x a\xff"
       "b\n",
       6},
      {"# back", "\xc3\xa9t\xc3\xa9 a \xc3\xa9t\xc3\xa9\n", 8, "#", "\xc3\xa9t\xc3\xa9 a \xc3\xa9t\xc3\xa9\n",
       0},
  };
  for (const Utf8EditCase &c : cases) Run(c);
}

// Counts are characters and the bytes follow from them: "3x" at byte 1 of MIXED removes 2 + 3 + 4
// = 9 bytes and leaves "ab". Replacing may change the length: over the single byte ff, "r" with a
// three-byte character grows the text by two while the cursor stays at 3. Deleting next to invalid
// bytes must neither swallow nor repair them.
TEST_F(Utf8EditTest, EditsChangeWholeCharacters) {
  const Utf8EditCase cases[] = {
      {"x", MIXED, 1, "x",
       "a\xe6\x97\xa5\xf0\x9f\x98\x80"
       "b\n",
       1},
      {"3x takes three characters", MIXED, 1, "3x", "ab\n", 1},
      {"x on the emoji", MIXED, 6, "x",
       "a\xc3\xa9\xe6\x97\xa5"
       "b\n",
       6},
      {"X", MIXED, 10, "X",
       "a\xc3\xa9\xe6\x97\xa5"
       "b\n",
       6},
      {"x takes a letter with its marks", "e\xcc\x81x\n", 0, "x", "x\n", 0},
      {"x deletes one invalid byte", INVALID, 1, "x",
       "ab\xff\x80"
       "c\n",
       1},
      {"x on ff", INVALID, 3, "x",
       "a\xc3"
       "b\x80"
       "c\n",
       3},
      {"x on a lone 80", INVALID, 4, "x",
       "a\xc3"
       "b\xff"
       "c\n",
       4},
      {"x beside invalid bytes keeps them", INVALID, 2, "x",
       "a\xc3\xff\x80"
       "c\n",
       2},
      {"r with ASCII over a wide character", MIXED, 3, "rZ",
       "a\xc3\xa9Z\xf0\x9f\x98\x80"
       "b\n",
       3},
      {"r with a typed character", MIXED, 0, "r\xc3\xa9",
       "\xc3\xa9\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80"
       "b\n",
       0},
      {"r over an invalid byte", INVALID, 3, "r\xe2\x82\xac",
       "a\xc3"
       "b\xe2\x82\xac\x80"
       "c\n",
       3},
      {"~ on Latin", MIXED, 1, "~",
       "a\xc3\x89\xe6\x97\xa5\xf0\x9f\x98\x80"
       "b\n",
       3},
      {"3~ over letters of three scripts", "\xc3\xa9\xce\xb1\xd0\x96!\n", 0, "3~",
       "\xc3\x89\xce\x91\xd0\xb6!\n", 6},
      {"~ keeps the marks", "e\xcc\x81x\n", 0, "~", "E\xcc\x81x\n", 3},
      {"~ over a length change", "\xc3\xbfz\n", 0, "~", "\xc5\xb8z\n", 2},
      {"s", MIXED, 3, "sQ\x1b",
       "a\xc3\xa9Q\xf0\x9f\x98\x80"
       "b\n",
       3},
      {"cl", MIXED, 6, "cl\xc3\xbc\x1b",
       "a\xc3\xa9\xe6\x97\xa5\xc3\xbc"
       "b\n",
       6},
      {"dw over a word of another script", WORDS, 4, "dw", "mot \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80x\n",
       4},
      {"dfé", WORDS, 0, "df\xc3\xa9", "mot \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80x\n", 0},
  };
  for (const Utf8EditCase &c : cases) Run(c);
}

// Escape steps back over one whole character: the first row inserts 2 + 3 + 3 + 4 = 12 bytes and
// ends at 8, the start of the last one. Replace mode pairs characters, not bytes: three typed
// characters replace the first three of MIXED, six bytes, with four.
TEST_F(Utf8EditTest, TypingInsertsUtf8AndDotRepeatsIt) {
  const Utf8EditCase cases[] = {
      {"typed characters", "\n", 0, "i\xc3\xa9\xe2\x82\xac\xe6\x97\xa5\xf0\x9f\x98\x80\x1b",
       "\xc3\xa9\xe2\x82\xac\xe6\x97\xa5\xf0\x9f\x98\x80\n", 8},
      {". repeats a change with a multi-byte character", "ab\nab\n", 0, "cl\xe6\x97\xa5\x1bj0.",
       "\xe6\x97\xa5"
       "b\n\xe6\x97\xa5"
       "b\n",
       5},
      {". repeats an insert", "x\n", 0, "a\xc3\xbc\x1b.", "x\xc3\xbc\xc3\xbc\n", 3},
      {"backspace takes the whole character", "ab\n", 0, "a\xe6\x97\xa5\xc3\xa9\b\x1b",
       "a\xe6\x97\xa5"
       "b\n",
       1},
      {"replace mode over characters of every length", MIXED, 0, "R\xc3\xa9xy\x1b",
       "\xc3\xa9xy\xf0\x9f\x98\x80"
       "b\n",
       3},
  };
  for (const Utf8EditCase &c : cases) Run(c);
}

// The same keys in ANSI mode still work byte by byte.
TEST_F(Utf8EditTest, AnsiModeStepsBytes) {
  LoadFile(MIXED);
  SetCharSetMode(CHARSET_ANSI, 0);
  PutCursor(0);
  // Three byte steps from 0 reach offset 3, the lead byte e6, and "x" removes it alone. In UTF-8
  // mode the same keys would reach byte 6 and delete the four-byte emoji.
  Type("3lx");
  EXPECT_EQ(Text(), "a\xc3\xa9\x97\xa5\xf0\x9f\x98\x80"
                    "b\n");
}

} // namespace
