// Where the painter puts the caret, and how wide and high it is, in each mode: tabs,
// escaped control characters, line ends, the end of the text, hexadecimal columns.
#include "tests/display/displaytest.h"

#include "command/insert.h"
#include "command/interp.h"
#include "display/caret.h"
#include "display/paint.h"
#include "display/status.h"
#include "excmd/options.h"
#include "store/charclass.h"

#include <cstdio>
#include <string>

namespace {

// Loads short texts through the display fixture, moves the cursor to absolute offsets and checks
// the caret's place and size against hand-counted cells. The mode is set before the cursor moves,
// so the checks see a caret placed under that mode. Expected positions are counted in average
// widths from the left margin, and the status fields are checked beside them. Mode and hexadecimal
// settings are globals, so a test that changes the mode returns to command mode at its end.
class CaretTest : public DisplayTest {};

struct CaretCase {
  const char *name;
  std::string bytes;
  std::uint32_t cursor; // absolute offset
  WORD mode;
  int cellsBefore; // cells drawn before the cursor on its row
  int widthCells;  // expected width in average widths (-1: the insert bar, -2: line-end bar)
  int column;      // the column field
};

TEST_F(CaretTest, CaretFollowsTheCellsDrawn) {
  // In "ab\tc" the tab starts at cell 2 and runs to the tab stop at 8, so it is 6 cells wide and c
  // has 8 cells before it. The column field is cellsBefore + 1, so it counts cells, not bytes. The
  // z after \x01 and \x7f also ends the escape: a hexadecimal digit there would be read as part of
  // it.
  const CaretCase cases[] = {
      {"plain", "abcdef\r\n", 3, MODE_COMMAND, 3, 1, 4},
      {"on a tab", "ab\tc\r\n", 2, MODE_COMMAND, 2, 6, 3},
      {"after a tab", "ab\tc\r\n", 3, MODE_COMMAND, 8, 1, 9},
      {"on ^A", "a\x01z\r\n", 1, MODE_COMMAND, 1, 2, 2},
      {"after ^A", "a\x01z\r\n", 2, MODE_COMMAND, 3, 1, 4},
      {"on \\7F", "a\x7fz\r\n", 1, MODE_COMMAND, 1, 3, 2},
      {"after \\7F", "a\x7fz\r\n", 2, MODE_COMMAND, 4, 1, 5},
      {"line end", "abc\r\nx\r\n", 3, MODE_COMMAND, 3, -2, 4},
      {"insert", "abcdef\r\n", 3, MODE_INSERT, 3, -1, 4},
      {"insert on a tab", "ab\tc\r\n", 2, MODE_INSERT, 2, -1, 3},
      {"second line", "abc\r\nxyz\r\n", 6, MODE_COMMAND, 1, 1, 2},
  };
  for (const CaretCase &c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.bytes);
    SetMode(c.mode);
    CursorTo(c.cursor);
    // Tells row 0 from row 1 only, which is enough for these cases. "abc\r\nxyz\r\n" has starts 0,
    // 5 and 10, so offset 6 is on row 1. The size test keeps [1] in range.
    int row = static_cast<int>(LineStarts(c.bytes).size()) > 1 && c.cursor >= LineStarts(c.bytes)[1] ? 1 : 0;
    EXPECT_EQ(CursorRow, row);
    // The insert bar stands one pixel left of the cell boundary: 3 cells of 8 pixels put it at
    // LeftMargin + 23.
    int x = LeftMargin + c.cellsBefore * AverageWidth - (c.mode == MODE_INSERT ? 1 : 0);
    EXPECT_EQ(CaretX, x);
    if (c.widthCells == -1) {
      EXPECT_EQ(CaretWidth, INSERT_CARET_WIDTH);
      EXPECT_EQ(CaretHeight, RowHeight);
    } else if (c.widthCells == -2) {
      // On a line end the caret is a flat bar starting half a row down, 8 pixels below the top of
      // a 16 pixel row.
      EXPECT_EQ(CaretWidth, AverageWidth);
      EXPECT_EQ(CaretHeight, 2);
      EXPECT_EQ(CaretY, RowTop(row, false) + RowHeight / 2);
    } else {
      EXPECT_EQ(CaretWidth, c.widthCells * AverageWidth);
      EXPECT_EQ(CaretHeight, RowHeight);
      EXPECT_EQ(CaretY, RowTop(row, false));
    }
    // The field is padded to three digits, 4 giving "004". The subtraction is unsigned, so a
    // column must not have more than three digits.
    EXPECT_EQ(StatusFieldText(FIELD_COLUMN),
              std::string(3 - std::to_string(c.column).size(), '0') + std::to_string(c.column));
  }
  SetMode(MODE_COMMAND);
}

TEST_F(CaretTest, ReplaceModeIsAFlatBarAtTheBottom) {
  Load("abcdef\r\n");
  SetMode(MODE_REPLACE);
  CursorTo(2);
  // The bar's lower edge meets the row's: in a 16 pixel row it starts 13 pixels down.
  EXPECT_EQ(CaretHeight, 3);
  EXPECT_EQ(CaretY, RowTop(0, false) + RowHeight - 3);
  EXPECT_EQ(CaretWidth, AverageWidth);
  SetMode(MODE_COMMAND);
}

TEST_F(CaretTest, EndOfTextAfterTheLastLineEndIsOnTheTildeRow) {
  Load("abc\r\n");
  // Offset 5 is one past the last byte, which is still a cursor position.
  CursorTo(5);
  // The cursor's row is the last line's; the caret goes down one row onto the "~" row.
  EXPECT_EQ(CursorRow, 0);
  EXPECT_EQ(CaretY, RowTop(1, false));
  EXPECT_EQ(CaretX, LeftMargin);
  EXPECT_EQ(StatusFieldText(FIELD_LINE), "00002");
}

TEST_F(CaretTest, HexadecimalCaretOnDigitsOrCharacters) {
  // Forty bytes without a line end make two full rows of 16 and one of 8.
  std::string bytes(40, 'k');
  Load(bytes);
  HexMode = true;
  LayOut();
  // Digits start at 10, with 3 widths per byte and 0.75 more after each group of four: byte 13 is
  // at 10 + 39 + 2.25 = 51.25. Characters start at 63 with one width each, so byte 20, fifth on
  // its row, is at 67.
  struct HexCase {
    std::uint32_t cursor;
    bool chars;
    bool second;
    double x;  // in average widths from the left margin
    int width; // in average widths
  } cases[] = {
      {0, false, false, 10, 2},   {1, false, false, 13, 2},     {4, false, false, 22.75, 2},
      {8, false, false, 35.5, 2}, {12, false, false, 48.25, 2}, {13, false, false, 51.25, 2},
      {5, false, true, 26.75, 1}, {0, true, false, 63, 1},      {20, true, false, 67, 1},
  };
  for (const HexCase &c : cases) {
    SCOPED_TRACE(c.cursor);
    HexTextColumn = c.chars;
    // A held first digit moves the caret to the second digit and makes it one cell wide: byte 5
    // goes from 25.75 to 26.75.
    SetHexNibble(c.second ? 0x40 : HEX_NIBBLE_NONE);
    CursorTo(c.cursor);
    // At a width of 8 the quarter fractions give whole pixels (22.75 gives 182), so the cast cuts
    // nothing off.
    EXPECT_EQ(CaretX, LeftMargin + static_cast<int>(c.x * AverageWidth));
    EXPECT_EQ(CaretWidth, c.width * AverageWidth);
    EXPECT_EQ(CursorRow, static_cast<int>(c.cursor / 16));
    char column[8];
    // Hexadecimal columns count from 0, unlike those of text mode: byte 20 shows "004".
    std::snprintf(column, sizeof column, "%03u", c.cursor % 16);
    EXPECT_EQ(StatusFieldText(FIELD_COLUMN), column);
  }
  HexTextColumn = false;
  SetHexNibble(HEX_NIBBLE_NONE);
  // The end of the text, 40 = 2 * 16 + 8, is on the third row at column 8, and there the caret is
  // flat but still two digits wide.
  CursorTo(40);
  EXPECT_EQ(CaretHeight, 2);
  EXPECT_EQ(CaretWidth, 2 * AverageWidth);
  EXPECT_EQ(StatusFieldText(FIELD_LINE), "00003");
  EXPECT_EQ(StatusFieldText(FIELD_COLUMN), "008");
}

} // namespace
