// Operators, put and the "." repeat through InterpretKey on a real text store:
// (text, cursor, keys) -> (bytes, cursor) tables per group.
#include "tests/command/cmdtest.h"

#include "command/interp.h"
#include "command/registers.h"
#include "platform/user_test.h"
#include "settings/settings.h"

namespace {

// Runs tables of small edits, one test per row: the text is loaded through a real file, the cursor
// placed, the keys typed, and then the bytes, the cursor and the mode are compared. Offsets are
// absolute byte offsets from 0, and each line-end byte counts. The strings end at their first NUL,
// so a row cannot contain one. Keys that start an insertion need a closing Esc, because each row
// must finish in command mode.
struct EditCase {
  const char *text;     // the file
  DWORD start;          // cursor offset before the keys
  const char *keys;     // typed from command mode
  const char *expected; // the text afterwards
  DWORD cursor;         // cursor offset afterwards
};

// GoogleTest finds this by its name and the argument's type and uses it to describe a row.
// PrintToString quotes the strings and escapes line ends and Esc, so they stay readable.
void PrintTo(const EditCase &c, std::ostream *os) {
  *os << testing::PrintToString(std::string(c.text)) << " at " << c.start << " keys "
      << testing::PrintToString(std::string(c.keys));
}

class EditTest : public CommandTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditTest, ChangesTheText) {
  const EditCase &c = GetParam();
  LoadFile(c.text);
  PutCursor(c.start);
  Type(c.keys);
  EXPECT_EQ(Text(), c.expected);
  EXPECT_EQ(CursorAt(), c.cursor);
  EXPECT_EQ(Mode, MODE_COMMAND);
}

// Counts before and after the operator multiply: "2d3w" deletes six words. "dw" on a line's last
// word leaves the line end, and the cursor steps back onto the last remaining character, here from
// 4 to 3. "d," without an earlier find changes nothing.
const EditCase DeleteCases[] = {
    {"foo bar baz\n", 0, "dw", "bar baz\n", 0},
    {"foo bar baz\n", 0, "2dw", "baz\n", 0},
    {"one two three four five six seven eight\n", 0, "2d3w", "seven eight\n", 0},
    {"foo bar\nbaz\n", 4, "dw", "foo \nbaz\n", 3},
    {"foo bar baz\n", 4, "de", "foo  baz\n", 4},
    {"foo bar baz\n", 4, "d$", "foo \n", 3},
    {"foo bar baz\n", 4, "D", "foo \n", 3},
    {"foo bar baz\n", 4, "d0", "bar baz\n", 0},
    {"abc\n", 0, "x", "bc\n", 0},
    {"abc\n", 0, "5x", "\n", 0},
    {"abc\n", 2, "X", "ac\n", 1},
    {"a\nb\nc\n", 0, "dd", "b\nc\n", 0},
    {"a\nb\nc\n", 2, "2dd", "a\n", 0},
    {"a\nb\nc\n", 2, "dj", "a\n", 0},
    {"a\nb\nc\n", 4, "dk", "a\n", 0},
    {"a\nb\nc", 4, "dd", "a\nb\n", 2},
    {"a\r\nb\r\nc\r\n", 3, "dd", "a\r\nc\r\n", 3},
    {"a\rb\rc\r", 2, "dd", "a\rc\r", 2},
    {"  a\n  b\n", 0, "dG", "", 0},
    {"a(b c)d\n", 1, "d%", "ad\n", 1},
    {"a(b c)d\n", 5, "d%", "ad\n", 1},
    {"abcabc\n", 0, "dfc", "abc\n", 0},
    {"abcabc\n", 0, "dtc", "cabc\n", 0},
    {"abcabc\n", 0, "d2fc", "\n", 0},
    {"abc\n", 0, "d,", "abc\n", 0},
    {"a\nb\nc\n", 0, "jmakd'a", "c\n", 0},
};
INSTANTIATE_TEST_SUITE_P(Delete, EditTest, ::testing::ValuesIn(DeleteCases));

// "cw" leaves the blanks after the word alone. For "J" the count is the number of lines joined, so
// "J" and "2J" do the same; no blank is put in after "(" or before ")", and leading blanks of the
// joined line shrink to one.
const EditCase ChangeCases[] = {
    {"foo bar\n", 0, "cwxy\x1b", "xy bar\n", 1},
    {"foo   bar\n", 3, "cwx\x1b", "fooxbar\n", 3},
    {"foo bar\n", 0, "cw\x1b", "foo bar\n", 0},
    {"foo bar\n", 4, "Cz\x1b", "foo z\n", 4},
    {"abc\n", 1, "sX\x1b", "aXc\n", 1},
    {"  abc\n", 3, "Sxy\x1b", "  xy\n", 3},
    {"  abc\n  def\n", 0, "ccz\x1b", "  z\n  def\n", 2},
    {"  a\n  b\nc\n", 0, "cjz\x1b", "  z\nc\n", 2},            // whole rows, the indentation stays
    {"  a\n  b\nc\n", 2, "yjP", "  a\n  b\n  a\n  b\nc\n", 2}, // whole rows with their line ends
    {"abc\n", 0, "~~", "ABc\n", 2},
    {"abc\n", 0, "5~", "ABC\n", 2},
    {"a\nb\nc\n", 0, "J", "a b\nc\n", 1},
    {"a\nb\nc\n", 0, "2J", "a b\nc\n", 1},
    {"a\nb\nc\n", 0, "3J", "a b c\n", 3},
    {"a(\nb\n", 0, "J", "a(b\n", 2},
    {"a\n)b\n", 0, "J", "a)b\n", 1},
    {"a\n\nb\n", 0, "J", "a\nb\n", 0},
    {"a\n    b\n", 0, "J", "a b\n", 1},
    {"a\r\nb\r\n", 0, "J", "a b\r\n", 1},
    {"abc\n", 0, "rx", "xbc\n", 0},
    {"abc\n", 0, "3rx", "xxx\n", 2},
    {"abc\n", 0, "Rxy\x1b", "xyc\n", 1},
    {"ab\n", 0, "Rxyz\x1b", "xyz\n", 2},
};
INSTANTIATE_TEST_SUITE_P(Change, EditTest, ::testing::ValuesIn(ChangeCases));

// A shift is 4 columns and a tab 8, and the indentation is rebuilt from both: a tab shifted twice
// is 8 + 4 + 4 = 16 columns, written as two tabs. A row with only blanks ends up empty.
const EditCase ShiftCases[] = {
    {"a\n", 0, ">>", "    a\n", 4},
    {"\ta\n", 0, ">>", "\t    a\n", 5},
    {"\ta\n", 0, ">>>>", "\t\ta\n", 2},
    {"      a\n", 0, "<<", "  a\n", 2},
    {"a\nb\nc\n", 0, "3>>", "    a\n    b\n    c\n", 4},
    {"a\n   \nb\n", 0, ">j", "    a\n\nb\n", 4},
    {"a\n\nb\n", 0, "3>>", "    a\n\n    b\n", 4},
};
INSTANTIATE_TEST_SUITE_P(Shift, EditTest, ::testing::ValuesIn(ShiftCases));

// Whole lines go below or above the current one, other text beside the cursor. In "yyjx1Gp" the
// "x" replaces the yanked line, so "p" puts the "t" after the "o". After a last line without a
// line end the put line follows directly, giving "ba".
const EditCase PutCases[] = {
    {"abc\n", 0, "xp", "bac\n", 1},
    {"abc\n", 0, "xP", "abc\n", 0},
    {"a\nb\n", 0, "ddp", "b\na\n", 2},
    {"a\nb\n", 2, "ddP", "b\na\n", 0},
    {"a\nb\n", 0, "yyp", "a\na\nb\n", 2},
    {"a\nb\n", 0, "yy3p", "a\na\na\na\nb\n", 2},
    {"a\nb", 0, "yyjp", "a\nba\n", 3},
    {"abc def\n", 0, "ywP", "abc abc def\n", 0},
    {"abc def\n", 0, "yw$p", "abc defabc \n", 7},
    {"a\n  b\n", 2, "yykP", "  b\na\n  b\n", 2},
    {"one\ntwo\n", 0, "yyjx1Gp", "otne\nwo\n", 1},
    {"x\r\ny\r\n", 0, "yyp", "x\r\nx\r\ny\r\n", 3},
};
INSTANTIATE_TEST_SUITE_P(Put, EditTest, ::testing::ValuesIn(PutCases));

// A repeated insertion starts at the cursor, which Esc leaves on the last typed character. After
// "3ihi" it is at 5, so "." puts six characters before the final "i" and ends at 5 + 6 - 1 = 10.
// The literal with "5." is split because "\x1b5" would read as one longer escape.
const EditCase RepeatCases[] = {
    {"a b c d\n", 0, "dw.", "c d\n", 0},
    {"a b c d\n", 0, "dw2.", "d\n", 0},
    {"abcdef\n", 0, "x..", "def\n", 0},
    {"foo bar baz\n", 0, "cwX\x1bw.", "X X baz\n", 2},
    {"a\nb\nc\n", 0, "dd.", "c\n", 0},
    {"x\n", 0, "3ihi\x1b", "hihihix\n", 5},
    {"x\n", 0, "3ihi\x1b.", "hihihhihihiix\n", 10},
    {"x\n", 0,
     "ihi\x1b"
     "5.",
     "hhihihihihiix\n", 10},
    {"x\n", 0, "2ofoo\x1b", "x\nfoo\nfoo\n", 8},
    {"x\n", 0, "Ab\x1b.", "xbb\n", 2},
    {"abc\n", 0, "rx$.", "xbx\n", 2},
    {"abc\n", 0, "~.", "ABc\n", 2},
    {"a\nb\nc\nd\n", 0, "J.", "a b c\nd\n", 3},
    {"a\nb\n", 0, "yy.", "a\nb\n", 0},
    {"abc\n", 0, "xu.", "abc\n", 0},
    {"abc\n", 0, "xxu.", "abc\n", 0}, // . after u: one step further back
    {"abc\n", 0, "xU.", "bc\n", 0},   // . after U: the change before it again
    {"abc\n", 0, "ylp.", "aaabc\n", 2},
    {"abc\n", 0, "\"ayl$\"ap.", "abcaa\n", 4}, // with its register
    {"a b c d e\n", 0, "2dw.", "e\n", 0},      // the count is repeated
    {"a b c d e f\n", 0, "2dw3.", "f\n", 0},   // a new count replaces it
};
INSTANTIATE_TEST_SUITE_P(Repeat, EditTest, ::testing::ValuesIn(RepeatCases));

// A second "u" undoes the first: "xx" leaves "c", "u" brings back "bc", and "u" again gives "c".
// Going further back takes "." after "u", as in the repeat table.
const EditCase UndoCases[] = {
    {"foo bar\n", 0, "dwu", "foo bar\n", 0},
    {"a\nb\nc\n", 2, "ddu", "a\nb\nc\n", 2},
    {"foo bar\n", 0, "cwxyz\x1bu", "foo bar\n", 0},
    {"x\n", 0, "ihello\x1bu", "x\n", 0},
    {"a\nb\n", 0, "yypu", "a\nb\n", 2},
    {"a\nb\n", 0, ">>u", "a\nb\n", 0},
    {"a\nb\n", 0, "Ju", "a\nb\n", 0},
    {"abc\n", 0, "Rxy\x1bu", "abc\n", 1},
    {"abc\n", 0, "~u", "abc\n", 0},
    {"abc\n", 0, "xxuu", "c\n", 0},
};
INSTANTIATE_TEST_SUITE_P(Undo, EditTest, ::testing::ValuesIn(UndoCases));

// Without the whole-row setting a line motion under c, d or y takes the bytes between
// the two places only.
TEST_F(EditTest, LineMotionsWithoutWholeRows) {
  FullRowExtend = false;
  LoadFile("  a\n  b\nc\n");
  // From offset 0 "j" leads to offset 4, so only the first four bytes are changed, the line end
  // among them, and the second row's indentation stays behind the "z".
  Type("cjz\x1b");
  EXPECT_EQ(Text(), "z  b\nc\n");
  PutCursor(1);
  // The cursor is in column 1, and in the row "c" that column is the line end at offset 6. Offsets
  // 1 to 5 go and that line end remains.
  Type("dj");
  EXPECT_EQ(Text(), "z\n");
  FullRowExtend = true;
}

} // namespace
