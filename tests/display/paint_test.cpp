// Painted pixels where text cannot show it: tabs and escaped control characters in their
// cells, the selection, hexadecimal columns, line-end marks and "~" rows, and scrolling
// that moves pixels giving the same picture as a full repaint.
#include "tests/display/painttest.h"

#include "app/pump.h"
#include "command/interp.h"
#include "command/selection.h"
#include "display/caret.h"
#include "display/fonts.h"
#include "display/paint.h"
#include "excmd/options.h"
#include "files/readfile.h"
#include "platform/user_test.h"
#include "settings/settings.h"
#include "store/charclass.h"

#include <string>

namespace {

// Loads short texts, paints a real window and reads its pixels back. RowLooksLike compares a row
// with pieces drawn independently at computed x positions, while CountColour and CountTint count
// the pixels of one colour in a rectangle. The positions come from the globals AverageWidth,
// LeftMargin and RowHeight. Modes such as ListMode and HexMode are globals too, and a change to
// one shows in the window only after the next Show or Repaint.
TEST_F(PaintTest, DefaultFontIsFixedPitchWithRowsAsHighAsX) {
  Show("Wi\r\n");
  EXPECT_TRUE(FixedPitch);
  EXPECT_GT(AverageWidth, 0);
  HDC screen = GetDC(HWND());
  HGDIOBJ old = SelectObject(screen, TextFont);
  SIZE x{}, w{}, i{};
  GetTextExtentPoint(screen, "X", 1, &x);
  GetTextExtentPoint(screen, "W", 1, &w);
  GetTextExtentPoint(screen, "i", 1, &i);
  SelectObject(screen, old);
  ReleaseDC(HWND(), screen);
  EXPECT_EQ(TextRowHeight, x.cy);
  EXPECT_EQ(w.cx, i.cx);
  // The mark font is derived from the text font's height of -13: -13 * 6 = -78, and integer
  // division by 7 truncates toward zero to -11.
  EXPECT_EQ(MarkLogFont.lfHeight, -13 * 6 / 7);
  EXPECT_TRUE(MarkFont);
}

TEST_F(PaintTest, TabsAndControlCharactersTakeTheirCells) {
  // The literal is split because a hexadecimal escape takes in every hex digit after it: "\x01c"
  // would be one character, not a control character and a c.
  Show("a\tb\x01"
       "c\x7f"
       "d\r\n");
  int aw = AverageWidth, lm = LeftMargin;
  // The tab at cell 1 runs to the stop at cell 8. ^A takes two cells (9 and 10) and \7F three (12
  // to 14), which puts c at 11 and d at 15.
  std::vector<Piece> expected = {{lm, "a"},           {lm + 8 * aw, "b"},     {lm + 9 * aw, "^A"},
                                 {lm + 11 * aw, "c"}, {lm + 12 * aw, "\\7F"}, {lm + 15 * aw, "d"}};
  std::string where;
  EXPECT_TRUE(RowLooksLike(0, 0, lm + 30 * aw, expected, &where)) << where;
}

TEST_F(PaintTest, ListModeShowsTabsAsCaretI) {
  ListMode = 1;
  Show("a\tb\r\n");
  int aw = AverageWidth, lm = LeftMargin;
  std::string where;
  EXPECT_TRUE(RowLooksLike(0, 0, lm + 4 * aw, {{lm, "a^Ib"}}, &where)) << where;
}

TEST_F(PaintTest, SelectionIsDrawnInTheSelectionColours) {
  Load("abcdefgh\r\nijkl\r\n");
  SetSelection(PosAtOffset(2), 2, 4);
  Repaint();
  int aw = AverageWidth, lm = LeftMargin, top = RowTop(0, false);
  for (int cell = 0; cell < 8; ++cell) {
    RECT r{lm + cell * aw, top, lm + (cell + 1) * aw, top + RowHeight};
    int blue = CountColour(r, SelectedBackground);
    // The selection covers c to f. Glyphs in another colour lie over the background, so a selected
    // cell need only be more than half SelectedBackground, while the others must have none of it.
    if (cell >= 2 && cell < 6) EXPECT_GT(blue, aw * RowHeight / 2) << "cell " << cell;
    else EXPECT_EQ(blue, 0) << "cell " << cell;
  }
  RECT rest{lm + 9 * aw, top, lm + 20 * aw, top + RowHeight};
  EXPECT_EQ(CountColour(rest, SelectedBackground), 0);
  ClearSelection(SEL_QUIET);
}

TEST_F(PaintTest, SelectionOverALineEndFillsTheRestOfTheRow) {
  Load("abc\r\ndef\r\n");
  // Offsets 1 to 5 are b, c, CR, LF and d, so the selection crosses the line end and stops before
  // e on the second row.
  SetSelection(PosAtOffset(1), 1, 5);
  Repaint();
  int aw = AverageWidth, lm = LeftMargin, top = RowTop(0, false);
  RECT afterText{lm + 4 * aw, top, ClientRect.right - 40, top + RowHeight};
  EXPECT_EQ(CountColour(afterText, SelectedBackground), (afterText.right - afterText.left) * RowHeight);
  RECT second{lm + 2 * aw, RowTop(1, false), lm + 3 * aw, RowTop(1, false) + RowHeight};
  EXPECT_EQ(CountColour(second, SelectedBackground), 0);
  ClearSelection(SEL_QUIET);
}

TEST_F(PaintTest, HexadecimalColumns) {
  std::string bytes = "0123456789abcdef\x01zz";
  Load(bytes);
  HexMode = true;
  HexLineNumbers = true;
  Repaint();
  int aw = AverageWidth, lm = LeftMargin;
  // Groups of four bytes start 12.75 cells apart (10, 22.75, 35.5, 48.25), so the x is cut to a
  // whole pixel only after the multiplication.
  auto at = [&](double widths) { return lm + static_cast<int>(widths * aw); };
  std::vector<Piece> row0 = {{lm, " 000000:"},           {at(10), "30 31 32 33"},
                             {at(22.75), "34 35 36 37"}, {at(35.5), "38 39 61 62"},
                             {at(48.25), "63 64 65 66"}, {at(62), "|0123456789abcdef|"}};
  std::string where;
  EXPECT_TRUE(RowLooksLike(0, 0, at(81), row0, &where)) << where;
  // The 19 bytes leave three for row 1, whose address is 16, or 10 in hexadecimal. Byte 01 appears
  // in the text column as character b7.
  std::vector<Piece> row1 = {{lm, " 000010:"}, {at(10), "01 7a 7a"}, {at(62), "|\xb7zz|"}};
  EXPECT_TRUE(RowLooksLike(1, 0, at(81), row1, &where)) << where;
  EXPECT_TRUE(ScreenRows[2].flags & ROW_AT_END);
  // Decimal addresses unless the setting asks for hexadecimal ones.
  HexLineNumbers = false;
  Repaint();
  row1[0].text = " 000016:";
  EXPECT_TRUE(RowLooksLike(1, 0, at(81), row1, &where)) << where;
}

TEST_F(PaintTest, LineEndMarksAndTildeRowsInTheEolColour) {
  Show("ab\r\nc\nd");
  ASSERT_EQ(NewlineCode, CODE_NEWLINE);
  int aw = AverageWidth, lm = LeftMargin;
  auto marks = [&](int row, int fromCell) {
    RECT r{lm + fromCell * aw, RowTop(row, false), lm + fromCell * aw + 3 * aw,
           RowTop(row, false) + RowHeight};
    return CountTint(r, EolColor);
  };
  EXPECT_EQ(marks(0, 2), 0) << "the file's own line end has no mark";
  EXPECT_GT(marks(1, 1), 0) << "a lone LF in a CR LF file is marked";
  EXPECT_GT(marks(2, 1), 0) << "the last line without a line end is marked";
  RECT tilde{6, RowTop(3, false), 6 + aw, RowTop(3, false) + RowHeight};
  EXPECT_GT(CountTint(tilde, EolColor), 0);
  EXPECT_EQ(CountColour(RECT{6 + aw + 1, RowTop(3, false), 200, RowTop(4, false)}, RGB(0, 0, 0)), 0);
  ListMode = 1;
  Repaint();
  EXPECT_GT(marks(0, 2), 0) << "list mode marks every line end";
}

TEST_F(PaintTest, ScrollingGivesTheSamePictureAsARepaint) {
  std::string bytes;
  for (int i = 0; i < 200; ++i) bytes += "row " + std::to_string(i) + (i % 3 ? "\tx\r\n" : "\r\n");
  Show(bytes);
  RECT area = ClientRect;
  TextAreaRect(&area, true);
  auto capture = [&] {
    std::vector<COLORREF> pixels;
    HDC hdc = GetDC(window);
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = 0; x < area.right; ++x) pixels.push_back(GetPixel(hdc, x, y));
    ReleaseDC(window, hdc);
    return pixels;
  };
  for (int i = 0; i < 5; ++i) ScrollOneRow(SCROLL_FORWARD);
  ScrollOneRow(SCROLL_BACK);
  std::vector<COLORREF> scrolled = capture();
  EXPECT_EQ(FirstLineNumber, 4u);
  Repaint();
  EXPECT_TRUE(scrolled == capture());
  EXPECT_TRUE(RowsMatch(ModelTextRows(bytes, LineStarts(bytes)[4], RowCount + 1)));
}

TEST_F(PaintTest, CaretIsPlacedAndShapedByMode) {
  Show("ab\tc\r\nline two\r\n");
  SetFocus(window);
  // Offset 2 is the tab at cell 2: the command caret spans its 6 cells up to cell 8, while the
  // insert caret stays narrow. Offset 4 is the line end, where the caret is 2 pixels high.
  struct Case {
    WORD mode;
    std::uint32_t cursor;
    int width; // in pixels, -1 for the tab's width
    int height;
  } cases[] = {{MODE_COMMAND, 0, AverageWidth, RowHeight},
               {MODE_COMMAND, 2, 6 * AverageWidth, RowHeight},
               {MODE_INSERT, 2, INSERT_CARET_WIDTH, RowHeight},
               {MODE_REPLACE, 1, AverageWidth, 3},
               {MODE_COMMAND, 4, AverageWidth, 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.cursor);
    SetMode(c.mode);
    CursorTo(c.cursor);
    EXPECT_TRUE(CaretShown);
    EXPECT_EQ(CaretWidth, c.width);
    EXPECT_EQ(CaretHeight, c.height);
    POINT pt;
    GetCaretPos(&pt);
    EXPECT_EQ(pt.x, CaretX - HorizontalOffset);
    EXPECT_EQ(pt.y, CaretY);
  }
  SetMode(MODE_COMMAND);
}

} // namespace

TEST_F(PaintTest, RowsNeverDrawPastTheTextArea) {
  VersionWord = VERSION_NEW_LOOK;
  DestroyScreenRows();
  ASSERT_EQ(CreateScreenRows(), 1);
  Show(std::string(400, 'W') + "\r\n");
  InvalidateRect(window, nullptr, TRUE); // a paint of the whole client, as after a resize
  UpdateWindow(window);
  RECT area = ClientRect;
  TextAreaRect(&area, false);
  RECT strip{area.right, RowTop(0, false), ClientRect.right - GetSystemMetrics(SM_CXVSCROLL) - 2,
             RowTop(0, false) + RowHeight};
  // An empty strip would give a count of 0 and pass without checking anything.
  ASSERT_GT(strip.right, strip.left);
  int painted = (strip.right - strip.left) * RowHeight - CountColour(strip, RGB(255, 255, 255));
  EXPECT_EQ(painted, 0) << "the strip beside the scroll bar, which the erase leaves alone, stays clean";
  // Covers the opposite error: a row cut off too early would also leave the strip white.
  RECT last{area.right - 6, RowTop(0, false), area.right, RowTop(0, false) + RowHeight};
  EXPECT_GT((last.right - last.left) * RowHeight - CountColour(last, RGB(255, 255, 255)), 0)
      << "the text itself reaches the edge";
}
