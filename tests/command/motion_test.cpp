// Cursor motions through InterpretKey on a real text store: a table per family.
#include "tests/command/cmdtest.h"

#include "display/paint.h"
#include "display/screenrows.h"

#include "command/interp.h"
#include "command/motion.h"
#include "command/selection.h"
#include "display/modes.h"
#include "excmd/options.h"
#include "platform/user_test.h"
#include "store/charclass.h"

#include <cstdio>
#include <string>

namespace {

struct MotionCase {
  const char *text; // the file
  DWORD start;      // cursor offset before the keys
  const char *keys; // typed in command mode
  DWORD expected;   // cursor offset afterwards
};

void PrintTo(const MotionCase &c, std::ostream *os) {
  *os << testing::PrintToString(std::string(c.text)) << " at " << c.start << " keys " << c.keys;
}

class MotionTest : public CommandTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(MotionTest, MovesTheCursor) {
  const MotionCase &c = GetParam();
  LoadFile(c.text);
  PutCursor(c.start);
  Type(c.keys);
  EXPECT_EQ(CursorAt(), c.expected) << "keys " << c.keys << " on "
                                    << testing::PrintToString(std::string(c.text));
  EXPECT_EQ(Mode, MODE_COMMAND);
}

const MotionCase HorizontalCases[] = {
    {"abc def\n", 0, "l", 1},      {"abc def\n", 0, "3l", 3},     {"abc def\n", 0, "20l", 6},
    {"abc def\n", 6, "l", 6},      {"abc def\n", 5, "h", 4},      {"abc def\n", 5, "10h", 0},
    {"abc\r\ndef\r\n", 5, "h", 5}, {"abc def\n", 2, "0", 0},      {"   abc\n", 5, "^", 3},
    {"abc def\n", 0, "$", 6},      {"abc\r\ndef\r\n", 0, "$", 2}, {"abc\rdef\r", 0, "2$", 6},
    {"a\tb\n", 0, "9|", 2},        {"a\tb\n", 0, "5|", 1},        {"abcdef\n", 0, "4|", 3},
    {"abc def\n", 0, " ", 1},
};
INSTANTIATE_TEST_SUITE_P(Horizontal, MotionTest, ::testing::ValuesIn(HorizontalCases));

const MotionCase VerticalCases[] = {
    {"one\ntwo\nthree\n", 0, "j", 4},
    {"one\ntwo\nthree\n", 0, "2j", 8},
    {"one\ntwo\nthree\n", 8, "j", 8},
    {"one\ntwo\nthree\n", 8, "k", 4},
    {"one\ntwo\nthree\n", 0, "k", 0},
    {"one\r\ntwo\r\nthree\r\n", 0, "j", 5},
    {"one\rtwo\rthree\r", 0, "2j", 8},
    {"one\x1etwo\x1ethree", 0, "2j", 8},
    {"one\n  two\nthree\n", 0, "+", 6},
    {"one\n  two\nthree\n", 10, "+", 10},
    {"  one\ntwo\n", 6, "-", 2},
    {"  one\ntwo\n", 3, "-", 2},
    {"a\nb\nc\nd\n", 6, "3^", 2},
    {"a\nb\nc\nd\n", 0, "G", 6},
    {"a\nb\nc\nd\n", 6, "1G", 0},
    {"a\nb\nc\nd\n", 0, "3G", 4},
    {"a\nb\nc\nd\n", 0, "20G", 6},
    {"a\nb\nc\nd", 0, "G", 6},
    {"one\ntwo\nthree\n", 0, "10j", 0},
    {"abc\nde\nfghij\n", 2, "j", 5},  // the line is as long as the column: its last character
    {"abc\nde\nfghij\n", 2, "2j", 9}, // the column is kept across the short line
    {"abcde\nxy\n", 4, "jk", 4},
    {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n", 0, "10j", 21},
};
INSTANTIATE_TEST_SUITE_P(Vertical, MotionTest, ::testing::ValuesIn(VerticalCases));

const MotionCase WordCases[] = {
    {"foo bar baz\n", 0, "w", 4},  {"foo bar baz\n", 0, "2w", 8}, {"foo.bar baz\n", 0, "w", 3},
    {"foo.bar baz\n", 0, "W", 8},  {"foo bar\nbaz\n", 4, "w", 8}, {"foo bar\r\nbaz\r\n", 4, "w", 9},
    {"foo bar baz\n", 0, "e", 2},  {"foo bar baz\n", 0, "2e", 6}, {"foo bar baz\n", 8, "b", 4},
    {"foo bar baz\n", 8, "2b", 0}, {"foo\nbar\n", 4, "b", 0},     {"a.b c\n", 4, "B", 0},
    {"a.b c.d\n", 0, "E", 2},
};
INSTANTIATE_TEST_SUITE_P(Words, MotionTest, ::testing::ValuesIn(WordCases));

const MotionCase FindCases[] = {
    {"abcabc\n", 0, "fc", 2},
    {"abcabc\n", 0, "2fc", 5},
    {"abcabc\n", 0, "tc", 1},
    {"abcabc\n", 5, "Fa", 3},
    {"abcabc\n", 5, "Ta", 4},
    {"abcabc\n", 0, "fz", 0},
    {"abc\nabc\n", 0, "fa", 0},
    {"abcabc\n", 0, "fc;", 5},
    {"abcabc\n", 2, "Fa,", 3},
    {"abcabc\n", 0, "fc,", 2},
    {"ab\x1b"
     "cd\n",
     0, "f\x1b", 2},
};
INSTANTIATE_TEST_SUITE_P(Find, MotionTest, ::testing::ValuesIn(FindCases));

const MotionCase BracketCases[] = {
    {"a(b[c]d)e\n", 1, "%", 7},       {"a(b[c]d)e\n", 7, "%", 1},
    {"a(b[c]d)e\n", 0, "%", 7},       {"abc\n", 0, "%", 0},
    {"{\nx\n}\n", 0, "%", 4},         {"x\n{\na\n}\n{\n", 0, "]]", 2},
    {"x\n{\na\n}\n{\n", 0, "2]]", 8}, {"x\ny\n", 0, "]]", 2},
    {"x\n{\ny\n", 4, "[[", 2},        {"x\ny\n", 2, "[[", 0},
};
INSTANTIATE_TEST_SUITE_P(Brackets, MotionTest, ::testing::ValuesIn(BracketCases));

const MotionCase MarkCases[] = {
    {"one\n  two\nthree\n", 8, "majj'a", 6}, {"one\n  two\nthree\n", 8, "majj`a", 8},
    {"one\n  two\nthree\n", 8, "mAjj`a", 8}, {"one\ntwo\nthree\n", 5, "G``", 5},
    {"one\ntwo\nthree\n", 5, "G''", 4},
};
INSTANTIATE_TEST_SUITE_P(Marks, MotionTest, ::testing::ValuesIn(MarkCases));

using MotionEdgeTest = CommandTest;

TEST_F(MotionEdgeTest, CommaWithoutPreviousFindBeepsAndStays) {
  LoadFile("abc\n");
  Type(",");
  EXPECT_EQ(CursorAt(), 0u);
  EXPECT_EQ(MessageBeepCount, 1);
  Type("d,");
  EXPECT_EQ(Text(), "abc\n");
}

TEST_F(MotionEdgeTest, UnsetMarkAndNonLetterMarkBeep) {
  LoadFile("abc\n");
  Type("'b");
  EXPECT_EQ(MessageBeepCount, 1);
  Type("m1");
  EXPECT_EQ(MessageBeepCount, 2);
  Type("m\xdf"); // a Latin-1 letter is no mark name
  EXPECT_EQ(MessageBeepCount, 3);
  for (int i = 1; i < 27; ++i) EXPECT_EQ(MarkTable[i].page, nullptr) << "mark " << i;
}

TEST_F(MotionEdgeTest, NulIsALineEnd) {
  LoadFile(std::string("one\0two\nthree\n", 14));
  Type("j");
  EXPECT_EQ(CursorAt(), 4u);
  Type("j$");
  EXPECT_EQ(CursorAt(), 12u);
}

TEST_F(MotionEdgeTest, CountsAreDigitsAndZeroIsAMotionAlone) {
  LoadFile("abcdefghijklmnop\n");
  Type("10l");
  EXPECT_EQ(CursorAt(), 10u);
  Type("0");
  EXPECT_EQ(CursorAt(), 0u);
  Type("65536l"); // overlong: 65535 with one beep, and the motion still runs
  EXPECT_EQ(MessageBeepCount, 1);
  EXPECT_EQ(CursorAt(), 15u);
}

TEST_F(MotionEdgeTest, DollarThenJGoesToLineEnds) {
  LoadFile("ab\nabcdef\nx\n");
  Type("$j");
  EXPECT_EQ(CursorAt(), 8u);
  Type("j");
  EXPECT_EQ(CursorAt(), 10u);
}

TEST_F(MotionEdgeTest, MotionsAcrossFullPages) {
  std::string text;
  while (text.size() < 9000) text += "word ";
  text += "\n";
  LoadFile(text);
  PutCursor(3995);
  Type("w");
  EXPECT_EQ(CursorAt(), 4000u);
  Type("w");
  EXPECT_EQ(CursorAt(), 4005u);
  Type("b");
  EXPECT_EQ(CursorAt(), 4000u);
  Type("$");
  EXPECT_EQ(CursorAt(), text.size() - 2);
  Type("0");
  EXPECT_EQ(CursorAt(), 0u);
}

TEST_F(MotionEdgeTest, HexModeMotionsMoveByBytesAndRows) {
  std::string text(40, 'x');
  text[3] = '\n';
  LoadFile(text);
  SetHexMode(true);
  PutCursor(0);
  struct {
    const char *keys;
    DWORD expected;
  } steps[] = {{"l", 1},  {"3l", 4}, {"h", 3},  {"j", 19}, {"j", 35}, {"j", 35},
               {"k", 19}, {"$", 31}, {"0", 16}, {"G", 39}, {"1G", 0}};
  for (const auto &s : steps) {
    Type(s.keys);
    EXPECT_EQ(CursorAt(), s.expected) << s.keys;
  }
}

// The screen motions on the real row table: 300 lines of five bytes, so line i starts at
// byte 5 i and every line is one row. Expected lines follow from the row counts.
std::string NumberedLines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    text += 'l';
    text += static_cast<char>('0' + i / 100 % 10);
    text += static_cast<char>('0' + i / 10 % 10);
    text += static_cast<char>('0' + i % 10);
    text += '\n';
  }
  return text;
}

DWORD LineOf(TextPos pos) { return PosOffset(&pos) / 5; }

// Makes the window as high as its full rows (no partly visible row at the bottom) for one
// test, and puts the height back afterwards.
struct FullRowsOnly {
  int bottom;
  FullRowsOnly() : bottom(ClientRect.bottom) {
    ComputeRowCounts();
    AdaptToHeight(bottom, bottom + FullRowCount * RowHeight + 2 - TextHeight);
  }
  ~FullRowsOnly() { AdaptToHeight(ClientRect.bottom, bottom); }
};

TEST_F(MotionEdgeTest, ScreenMotionsFollowTheRows) {
  MaxScroll = 0;
  LoadFile(NumberedLines(300));
  FullRowsOnly fullRows;
  ASSERT_EQ(RowCount, FullRowCount);
  const DWORD rows = static_cast<DWORD>(RowCount), full = static_cast<DWORD>(FullRowCount);
  ASSERT_GT(full, 6u);
  struct Step {
    const char *keys;
    DWORD top;    // line at row 0 afterwards
    DWORD cursor; // line of the cursor afterwards
  } steps[] = {
      {"3H", 0, 2},
      {"H", 0, 0},
      {"L", 0, rows - 1},
      {"2L", 0, rows - 2},
      {"M", 0, rows / 2},
      {"H\x06", full - 1, full - 1},      // Ctrl+F: the cursor keeps its screen row
      {"\x02", 0, 0},                     // Ctrl+B back
      {"3j\x04", full / 2, full / 2 + 3}, // Ctrl+D: half a screen
      {"\x15", 0, 3},                     // Ctrl+U
      {"\x05", 1, 3},                     // Ctrl+E: the cursor keeps its line
      {"\x19", 0, 3},                     // Ctrl+Y
      {"\x19", 0, 3},                     // Ctrl+Y at the top fails and changes nothing
      {"H\x05", 1, 1},                    // Ctrl+E from row 0: the cursor goes along
      {"2\x06", 1 + 2 * (full - 1), 1 + 2 * (full - 1)},
  };
  for (const Step &s : steps) {
    Type(s.keys);
    EXPECT_EQ(LineOf(ScreenTop), s.top) << s.keys;
    EXPECT_EQ(LineOf(Cursor), s.cursor) << s.keys;
  }
  Type("G");
  EXPECT_EQ(LineOf(Cursor), 299u);
  EXPECT_EQ(LineOf(ScreenTop), 300 - rows); // the last line on the last row
}

TEST_F(MotionEdgeTest, ZPlacesTheCursorLineOnTheChosenRow) {
  LoadFile(NumberedLines(300));
  FullRowsOnly fullRows;
  ASSERT_EQ(RowCount, FullRowCount);
  const DWORD rows = static_cast<DWORD>(RowCount);
  Type("100G");
  struct {
    const char *keys;
    DWORD row; // screen row of the cursor line afterwards
  } steps[] = {{"z\r", 0}, {"z.", (rows - 1) >> 1}, {"z-", rows - 1}, {"z\r", 0}};
  for (const auto &s : steps) {
    Type(s.keys);
    EXPECT_EQ(LineOf(Cursor), 99u) << s.keys;
    EXPECT_EQ(LineOf(ScreenTop), 99 - s.row) << s.keys;
    EXPECT_EQ(Mode, MODE_COMMAND);
  }
  MessageBeepCount = 0;
  Type("zq");
  EXPECT_EQ(MessageBeepCount, 1);
  EXPECT_EQ(LineOf(ScreenTop), 99u);
}

// Motion called with its flags as the operators, insert mode and the special keys call it.
struct FlagCase {
  const char *text;
  DWORD start; // cursor before
  DWORD count;
  int type;
  WORD flags;
  int ok;        // result
  DWORD cursor;  // cursor after (unchanged when measuring)
  LONG distance; // MotionDistance
  bool linewise; // MotionLinewise
  int beeps;
};

void PrintTo(const FlagCase &c, std::ostream *os) {
  *os << testing::PrintToString(std::string(c.text)) << " at " << c.start << " " << c.count << " "
      << static_cast<char>(c.type) << " flags 0x" << std::hex << c.flags;
}

class MotionFlagTest : public CommandTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(MotionFlagTest, HonoursTheFlags) {
  const FlagCase &c = GetParam();
  LoadFile(c.text);
  PutCursor(c.start);
  MessageBeepCount = 0;
  EXPECT_EQ(Motion(c.count, c.type, c.flags), c.ok);
  EXPECT_EQ(CursorAt(), c.cursor);
  if (c.ok) {
    EXPECT_EQ(MotionDistance, c.distance);
    EXPECT_EQ(MotionLinewise, c.linewise);
  }
  EXPECT_EQ(MessageBeepCount, c.beeps);
}

const FlagCase FlagCases[] = {
    {"ab\ncd\n", 1, 1, 'l', 0, 1, 1, 0, false, 0},
    {"ab\ncd\n", 1, 1, 'l', MF_WRAP, 1, 3, 2, false, 0},
    {"ab\ncd\n", 1, 1, 'l', MF_EXCLUSIVE, 1, 2, 1, false, 0},
    {"ab\ncd\n", 1, 2, 'l', MF_EXCLUSIVE | MF_WRAP, 1, 3, 2, false, 0},
    {"ab\ncd\n", 3, 1, 'h', 0, 1, 3, 0, false, 0},
    {"ab\ncd\n", 3, 1, 'h', MF_WRAP, 1, 1, -2, false, 0},
    {"ab\ncd\n", 3, 1, 'h', MF_WRAP | MF_EXCLUSIVE, 1, 2, -1, false, 0},
    {"ab\r\ncd\n", 4, 1, 'h', MF_WRAP, 1, 1, -3, false, 0}, // over a CR LF pair as one
    {"ab\ncd\n", 0, 0, 'G', MF_MEASURE, 1, 0, 5, true, 0},
    {"ab\ncd\n", 0, 0, 'G', MF_MEASURE | MF_WITH_LINE_END, 1, 0, 6, true, 0},
    {"ab\ncd\n", 0, 0, 'G', MF_MEASURE | MF_TO_END, 1, 0, 6, true, 0},
    {"ab\ncd\n", 0, 1, '+', MF_MEASURE, 1, 0, 5, true, 0},
    {"ab\ncd\n", 0, 1, '+', MF_MEASURE | MF_WITH_LINE_END, 1, 0, 6, true, 0},
    {"ab cd\n", 0, 1, 'w', MF_MEASURE, 1, 0, 3, false, 0},
    {"ab cd\n", 0, 1, 'w', MF_MEASURE | MF_CHANGE, 1, 0, 2, false, 0},
    {"ab\ncd\n", 0, 1, 'w', MF_MEASURE, 1, 0, 2, false, 0}, // an operator stops at the line end
    {"ab\ncd\n", 0, 1, 'w', 0, 1, 3, 3, false, 0},
    {"ab\ncd\n", 0, 1, 'q', 0, 0, 0, 0, false, 1},
    {"ab\ncd\n", 0, 1, 'q', MF_QUIET, 0, 0, 0, false, 0},
    {"ab\ncd\n", 0, 1, 5, MF_SCROLL_ONLY, 0, 0, 0, false, 0}, // Ctrl+E: nothing to scroll
    {"a(b)c\n", 3, 0, '%', MF_MEASURE, 1, 4, -3, false, 0},   // backward: the origin takes the bracket
};
INSTANTIATE_TEST_SUITE_P(Flags, MotionFlagTest, ::testing::ValuesIn(FlagCases));

// Shift with a motion: the selection grows from the cursor, shrinks back, and crosses
// over its start; command mode becomes insert mode.
TEST_F(MotionEdgeTest, ExtendGrowsShrinksAndCrossesTheSelection) {
  LoadFile("abcdefgh\n");
  PutCursor(3);
  struct {
    DWORD count;
    int type;
    DWORD start, length, cursor;
  } steps[] = {{2, 'l', 3, 2, 5}, {1, 'h', 3, 1, 4}, {3, 'h', 1, 2, 1}, {1, 'l', 2, 1, 2}, {4, 'l', 3, 3, 6}};
  for (const auto &s : steps) {
    ASSERT_EQ(Motion(s.count, s.type, MF_EXTEND | MF_EXCLUSIVE), 1);
    EXPECT_EQ(PosOffset(&SelectionStart), s.start) << s.count << static_cast<char>(s.type);
    EXPECT_EQ(SelectionOffset, s.start);
    EXPECT_EQ(SelectionLength, s.length) << s.count << static_cast<char>(s.type);
    EXPECT_EQ(CursorAt(), s.cursor);
    EXPECT_EQ(Mode, MODE_INSERT);
  }
  Motion(1, 'l', MF_EXCLUSIVE); // a plain motion drops the selection
  EXPECT_EQ(SelectionLength, 0u);
}

// % under MF_ON_SCREEN finds only partners on the screen (the bracket display's search).
TEST_F(MotionEdgeTest, OnScreenMatchStaysOnTheScreen) {
  std::string text = "(\n";
  for (int i = 0; i < 300; ++i) text += "x\n";
  text += ")\n";
  LoadFile(text);
  EXPECT_EQ(Motion(0, '%', MF_MEASURE | MF_ON_SCREEN), 0);
  EXPECT_EQ(Motion(0, '%', MF_MEASURE), 1);
  EXPECT_EQ(MotionDistance, static_cast<LONG>(text.size() - 1));
  EXPECT_EQ(CursorAt(), 0u);
}

// % in EBCDIC mode knows the brackets by their ANSI meaning (0x4D and 0x5D are ( and )).
TEST_F(MotionEdgeTest, EbcdicBracketsMatchByTheirMeaning) {
  LoadFile("\x81\x4d\x82\x5d\n");
  PutCursor(1);
  Type("%"); // as ANSI text 0x5D is ] without a partner
  EXPECT_EQ(CursorAt(), 1u);
  SetCharSetMode(CHARSET_EBCDIC, 0);
  Type("%");
  EXPECT_EQ(CursorAt(), 3u);
  Type("%");
  EXPECT_EQ(CursorAt(), 1u);
  SetCharSetMode(CHARSET_ANSI, 0);
}

// * and # search the word under the cursor as a whole word; n and N repeat; each sets
// the previous-context mark.
TEST_F(MotionEdgeTest, StarAndHashSearchTheWordUnderTheCursor) {
  LoadFile("foo bar foobar foo\nfoo\n");
  struct {
    const char *keys;
    DWORD cursor;
  } steps[] = {{"*", 15}, {"n", 19}, {"n", 0}, {"N", 19}, {"#", 15}, {"``", 19}, {"2*", 15}};
  for (const auto &s : steps) {
    Type(s.keys);
    EXPECT_EQ(CursorAt(), s.cursor) << s.keys;
  }
}

// A remembered column exactly at the end of a shorter line: j lands on that line's last
// character, never on its line end (in command mode).
TEST_F(MotionEdgeTest, ColumnAtTheEndOfAShorterLine) {
  LoadFile("abcd\nde\n");
  const LONG x = TextWidth(HDC(), "de", 2); // the right edge of the second character
  DesiredX = DesiredXPos{0, x};
  ASSERT_EQ(Motion(1, 'j', 0), 1);
  EXPECT_EQ(CursorAt(), 6u);
  PutCursor(0);
  SetMode(MODE_INSERT); // insert mode may stand on the line end
  DesiredX = DesiredXPos{0, x};
  ASSERT_EQ(Motion(1, 'j', MF_EXCLUSIVE), 1);
  EXPECT_EQ(CursorAt(), 7u);
  SetMode(MODE_COMMAND);
}

} // namespace
