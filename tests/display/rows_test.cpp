// The screen row table read as text: where each row starts, its continuation count and
// flags, after reading texts of every line-end style, long lines, tabs and control
// characters, in text and hexadecimal mode, with and without breaking long lines.
#include "tests/display/displaytest.h"

#include "app/pump.h"
#include "command/interp.h"
#include "display/caret.h"
#include "display/paint.h"
#include "display/status.h"
#include "excmd/options.h"
#include "platform/faults.h"
#include "platform/user_test.h"
#include "settings/settings.h"
#include "store/charclass.h"

#include <cerrno>
#include <string>

namespace {

// Compares the ScreenRows table with rows that model functions work out from the bytes alone. Load
// lays the text out; scrolling, cursor moves and resizing then change the table together with
// ScreenTop, FirstLineNumber and CursorRow, and RowsMatch must still agree. The table is checked
// through index RowCount, hence the RowCount + 1 records, while FullRowCount counts the rows that
// fit completely. A mode changed after Load needs LayOut before the table is compared.
struct RowsCase {
  const char *name;  // what the text shows
  std::string bytes; // the file
};

std::string Lines(int count, const char *ending) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "line " + std::to_string(i) + ending;
  return s;
}

class RowsTest : public DisplayTest {};

TEST_F(RowsTest, RowsStartWhereTheBytesSayLinesStart) {
  // The case with a NUL passes its length of 8, since a plain C string would end at the NUL: a,
  // NUL, b, RS, c, CR, LF, d.
  const RowsCase cases[] = {
      {"CR LF", Lines(5, "\r\n")},
      {"lone LF", Lines(5, "\n")},
      {"lone CR", Lines(5, "\r")},
      {"NUL and RS end lines", std::string("a\0b\x1e"
                                           "c\r\nd",
                                           8)},
      {"mixed ends", std::string("one\r\ntwo\nthree\rfour\r\n\r\n\nlast")},
      {"no final line end", "alpha\r\nbeta"},
      {"tabs and controls", std::string("\tx\x01y\x7f\r\n\x1b[0m\r\nz\t\t\r\n")},
      {"long line across pages", std::string(9000, 'q') + "\r\nafter\r\n"},
      {"CR LF split by many short lines", Lines(900, "\r\n")},
      {"empty lines only", "\r\n\r\n\r\n"},
  };
  for (const RowsCase &c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.bytes);
    EXPECT_TRUE(RowsMatch(ModelTextRows(c.bytes, 0, RowCount + 1)));
  }
}

TEST_F(RowsTest, EveryRowAfterTheEndShowsTilde) {
  Load("one\r\ntwo\r\n");
  for (int r = 2; r <= RowCount; ++r) EXPECT_TRUE(ScreenRows[r].flags & ROW_AT_END) << "row " << r;
  EXPECT_FALSE(ScreenRows[1].flags & ROW_AT_END);
}

TEST_F(RowsTest, EmptyFileKeepsTheCursorOnRowZero) {
  // A 0-byte file marks row 0 itself as the end of the text; the walks that look for the
  // cursor's row stop there.
  Load("");
  ASSERT_TRUE(ScreenRows[0].flags & ROW_AT_END);
  // A wrong row on purpose: FollowCursor has to get back to row 0 by itself.
  CursorRow = 5;
  FollowCursor(Cursor);
  EXPECT_EQ(CursorRow, 0);
  EXPECT_EQ(CaretY, RowTop(0, false) + RowHeight / 2);
  EXPECT_EQ(StatusFieldText(FIELD_LINE), "00001");
  EXPECT_EQ(StatusFieldText(FIELD_PERCENT), "--0%--");
  InvalidateSpan(Cursor, 0, SPAN_ERASE | SPAN_TO_BOTTOM);
}

TEST_F(RowsTest, HexadecimalRowsHold16Bytes) {
  std::string bytes;
  // CR is byte 15 and LF byte 16, so the pair is split between hex rows 0 and 1. Line ends do not
  // break hex rows: 40 bytes give rows of 16, 16 and 8, and row 3 is past the end.
  for (int i = 0; i < 40; ++i) bytes += static_cast<char>(i == 15 ? '\r' : i == 16 ? '\n' : 'a' + i % 26);
  Load(bytes);
  HexMode = true;
  LayOut();
  EXPECT_TRUE(RowsMatch(ModelHexRows(bytes, 0, RowCount + 1)));
  EXPECT_TRUE(ScreenRows[3].flags & ROW_AT_END);
  HexMode = false;
  LayOut();
  EXPECT_TRUE(RowsMatch(ModelTextRows(bytes, 0, RowCount + 1)));
}

TEST_F(RowsTest, BrokenLinesContinueOnTheNextRows) {
  BreakLine = true;
  int perRow = (ClientRect.right - RightLimit - LeftMargin) / AverageWidth;
  const RowsCase cases[] = {
      {"one long line", std::string(300, 'w') + "\r\nshort\r\n"},
      {"exactly one row", std::string(static_cast<std::size_t>(perRow), 'e') + "\r\nnext\r\n"},
      {"tabs at the edge", std::string(70, 'x') + "\t\t\tyy\r\n"},
      {"escapes at the edge", std::string(75, 'x') + "\x01\x02\x03\r\n"},
  };
  for (const RowsCase &c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.bytes);
    EXPECT_TRUE(RowsMatch(ModelBrokenRows(c.bytes, RowCount + 1, perRow)));
  }
}

TEST_F(RowsTest, ScrollingByOneRowMovesTheRecords) {
  std::string bytes = Lines(100, "\r\n");
  Load(bytes);
  std::vector<std::uint32_t> starts = LineStarts(bytes);
  for (int i = 0; i < 3; ++i) ScrollOneRow(SCROLL_FORWARD);
  EXPECT_EQ(PosOffset(&ScreenTop), starts[3]);
  EXPECT_EQ(FirstLineNumber, 3u);
  // Checked without LayOut, so these are the records as scrolling left them, not a fresh layout.
  EXPECT_TRUE(RowsMatch(ModelTextRows(bytes, starts[3], RowCount + 1)));
  ScrollOneRow(SCROLL_BACK);
  EXPECT_EQ(PosOffset(&ScreenTop), starts[2]);
  EXPECT_EQ(FirstLineNumber, 2u);
  LayOut();
  EXPECT_TRUE(RowsMatch(ModelTextRows(bytes, starts[2], RowCount + 1)));
  ScrollOneRow(SCROLL_BACK);
  ScrollOneRow(SCROLL_BACK);
  ScrollOneRow(SCROLL_BACK); // already at the start: nothing moves
  EXPECT_EQ(PosOffset(&ScreenTop), 0u);
}

TEST_F(RowsTest, FollowingTheCursorScrollsRowByRowThenRecentres) {
  std::string bytes = Lines(400, "\r\n");
  Load(bytes);
  std::vector<std::uint32_t> starts = LineStarts(bytes);
  ASSERT_EQ(FullRowCount, 30);
  MaxScroll = 0; // FullRowCount - 2 = 28 lines
  CursorTo(starts[30 + 27]);
  EXPECT_EQ(FirstLineNumber, 57u - 29u) << "scrolled row by row: the cursor is on the last full row";
  EXPECT_EQ(CursorRow, 29);
  EXPECT_TRUE(RowsMatch(ModelTextRows(bytes, starts[28], RowCount + 1)));

  Load(bytes);
  CursorTo(starts[30 + 28]);
  std::uint32_t centred = 58 - static_cast<std::uint32_t>((RowCount + 1) / 2 - 1);
  EXPECT_EQ(FirstLineNumber, centred) << "re-centred";
  EXPECT_EQ(CursorRow, (RowCount + 1) / 2 - 1);
  EXPECT_TRUE(RowsMatch(ModelTextRows(bytes, starts[centred], RowCount + 1)));

  CursorTo(starts[centred - 3]); // a little above: scroll back three rows
  EXPECT_EQ(FirstLineNumber, centred - 3);
  EXPECT_EQ(CursorRow, 0);
}

TEST_F(RowsTest, ScrollBarRangeIsScaledBelow32000) {
  std::string bytes = Lines(100000, "\n");
  Load(bytes);
  UpdateScrollBar();
  // 100000 lines shifted by 1 are still 50000; shifted by 2 they are 25000, below the limit.
  EXPECT_EQ(ScrollShift, 2);
  EXPECT_LT(ScrollMaximum, 32000);
  EXPECT_FALSE(ScrollBarDisabled);
  ScrollToThumb(ScrollMaximum);
  // With 30 full rows the last top line is 99970. That is no multiple of 4, so shifting the thumb
  // position back by 2 cannot give it, and the bottom position needs exact handling.
  EXPECT_EQ(FirstLineNumber, 100000u - FullRowCount);
  std::vector<std::uint32_t> starts = LineStarts(bytes);
  EXPECT_TRUE(RowsMatch(ModelTextRows(bytes, starts[100000 - FullRowCount], RowCount + 1)));
  EXPECT_TRUE(ScreenRows[FullRowCount].flags & ROW_AT_END);
}

TEST_F(RowsTest, TextOfFullRowCountLinesHasADisabledScrollBar) {
  // A text that just fits needs no scrolling; one more line does.
  Load(Lines(FullRowCount, "\r\n"));
  UpdateScrollBar();
  EXPECT_TRUE(ScrollBarDisabled);
  Load(Lines(FullRowCount + 1, "\r\n"));
  UpdateScrollBar();
  EXPECT_FALSE(ScrollBarDisabled);
}

TEST_F(RowsTest, ResizeKeepsTheCursorVisible) {
  std::string bytes = Lines(200, "\r\n");
  Load(bytes);
  std::vector<std::uint32_t> starts = LineStarts(bytes);
  CursorTo(starts[29]);
  ASSERT_EQ(CursorRow, 29);
  int oldBottom = ClientRect.bottom;
  AdaptToHeight(oldBottom, oldBottom - 10 * RowHeight);
  EXPECT_EQ(FullRowCount, 20);
  EXPECT_EQ(FirstLineNumber, 10u);
  EXPECT_EQ(PosOffset(&ScreenTop), starts[10]);
  EXPECT_EQ(CursorRow, 19);
  LayOut();
  EXPECT_TRUE(RowsMatch(ModelTextRows(bytes, starts[10], RowCount + 1)));
}

TEST_F(RowsTest, FailedResizeKeepsTheOldTableWithItsCounts) {
  Load(Lines(200, "\r\n"));
  ScreenRow *table = ScreenRows;
  int rows = RowCount, full = FullRowCount, height = TextHeight;
  // Makes the next local allocation fail, so the larger table cannot be had. The old pointer and
  // the old counts must then stay together, because the counts bound the walks over the table.
  FailNext(FAULT_LOCAL_ALLOC, 1, ENOMEM);
  AdaptToHeight(ClientRect.bottom, ClientRect.bottom + 40 * RowHeight);
  EXPECT_EQ(ScreenRows, table);
  EXPECT_EQ(RowCount, rows);
  EXPECT_EQ(FullRowCount, full);
  EXPECT_EQ(TextHeight, height);
  ASSERT_EQ(MessageBoxLog().size(), 1u);
  EXPECT_NE(MessageBoxLog()[0].text.find("Not enough local memory"), std::string::npos);
  LayOut(); // the walks stay within the old table
  EXPECT_TRUE(RowsMatch(ModelTextRows(text, 0, RowCount + 1)));
}

TEST_F(RowsTest, LineNumbersWidenTheLeftMargin) {
  LineNumber = 1;
  Load(Lines(20, "\r\n"));
  // 20 lines get four digit cells, plus one more cell and 6 pixels; 9000 lines get five digit
  // cells. Hexadecimal mode drops the number cells and keeps the 6 pixels.
  EXPECT_EQ(LeftMargin, (4 + 1) * AverageWidth + 6);
  Load(Lines(9000, "\n"));
  EXPECT_EQ(LeftMargin, (5 + 1) * AverageWidth + 6);
  HexMode = true;
  LayOut();
  EXPECT_EQ(LeftMargin, 6);
}

} // namespace
