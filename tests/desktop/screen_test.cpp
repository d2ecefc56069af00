// What the running editor shows is what its text holds: after every kind of change the
// screen row table and the position fields are compared with a layout computed from the
// bytes alone (line starts, or 16-byte rows in hexadecimal mode).
#include "tests/desktop/desktoptest.h"

#include "app/pump.h"
#include "command/interp.h"
#include "display/caret.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "excmd/options.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "platform/user_test.h"
#include "settings/settings.h"
#include "store/charclass.h"

#include <cstdio>
#include <vector>

namespace {

constexpr unsigned C = TEST_MOD_CTRL;

// Offsets at which lines begin. Offset 0 is in the list even for empty text, and text that closes
// with a line end has its own size as last entry, so "a\r\nb\n" gives 0, 3, 5.
std::vector<DWORD> LineStartsOf(const std::string &bytes) {
  std::vector<DWORD> starts{0};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    // CR LF is one line end: the index steps onto the LF while c keeps the CR, so the start pushed
    // below lies past both bytes.
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    if (c == '\r' || c == '\n' || c == 0 || c == 30) starts.push_back(static_cast<DWORD>(i + 1));
  }
  return starts;
}

// Compares rows 0 .. FullRowCount with the model, and the line field with the cursor.
::testing::AssertionResult ScreenShowsText(const std::string &bytes) {
  DWORD size = static_cast<DWORD>(bytes.size());
  DWORD top = PosOffset(&ScreenTop);
  std::vector<DWORD> starts = LineStartsOf(bytes);
  std::size_t k = 0;
  // In text mode the model has one row per line, so it needs a top row on a line start and cannot
  // check a screen with broken lines.
  if (!HexMode) {
    while (k < starts.size() && starts[k] < top) ++k;
    if (k == starts.size() || starts[k] != top)
      return ::testing::AssertionFailure() << "the top " << top << " is not a line start";
  }
  for (int r = 0; r <= FullRowCount; ++r) {
    // Rows past the last line start are expected at the text's size, which marks them as the end.
    DWORD want = HexMode ? top + 16u * static_cast<DWORD>(r) : (k + r < starts.size() ? starts[k + r] : size);
    if (want > size) want = size;
    const ScreenRow &row = ScreenRows[r];
    if (!(row.flags & ROW_VALID)) return ::testing::AssertionFailure() << "row " << r << " is not laid out";
    bool atEnd = want >= size;
    // A row records its start twice, as an index and as a position; both must agree with the
    // model, and the end flag must be set exactly when the row starts at the size.
    if (row.startIndex != want || PosOffset(&row.start) != want || ((row.flags & ROW_AT_END) != 0) != atEnd)
      return ::testing::AssertionFailure() << "row " << r << " starts at " << row.startIndex << " (flags "
                                           << int(row.flags) << "), the text says " << want;
    // Only the first row at the end is compared; what the table holds below it is left open.
    if (atEnd) break;
  }
  DWORD cursor = PosOffset(&Cursor);
  DWORD line = 1;
  if (HexMode) {
    line = cursor / 16 + 1;
  } else {
    for (DWORD s : starts)
      if (s != 0 && s <= cursor) ++line; // one more line end before the cursor
  }
  char digits[16];
  std::snprintf(digits, sizeof digits, "%05lu", static_cast<unsigned long>(line));
  if (StatusFieldText(FIELD_LINE) != digits)
    return ::testing::AssertionFailure()
           << "the line field shows " << StatusFieldText(FIELD_LINE) << ", the cursor is on " << digits;
  DWORD column = 0;
  if (HexMode) {
    column = cursor % 16;
  } else {
    DWORD lineStart = 0;
    for (DWORD st : starts)
      if (st <= cursor) lineStart = st;
    // Cells are summed from the line start up to, but not including, the character under the
    // cursor.
    DWORD cells = 0;
    for (DWORD i = lineStart; i < cursor; ++i) {
      unsigned char c = static_cast<unsigned char>(bytes[i]);
      // A tab runs to the next multiple of 8 and must be tested first, being below 32 itself.
      // Other bytes below 32 take two cells, higher control characters three.
      cells = c == '\t' ? (cells / 8 + 1) * 8 : cells + (c < 32 ? 2 : (CharClass[c] & CC_CONTROL) ? 3 : 1);
    }
    column = cells + 1;
  }
  char columnText[16];
  std::snprintf(columnText, sizeof columnText, "%03lu", static_cast<unsigned long>(column));
  if (StatusFieldText(FIELD_COLUMN) != columnText)
    return ::testing::AssertionFailure()
           << "the column field shows " << StatusFieldText(FIELD_COLUMN) << ", the bytes say " << columnText;
  // Text mode counts the line ends, plus one for a last line without one: "a\r\nb" has starts 0
  // and 3 and size 4, so 2 lines. Empty text gives 0, which the division below has to avoid.
  DWORD total =
      HexMode ? (size + 15) / 16 : static_cast<DWORD>(starts.size() - 1) + (starts.back() < size ? 1 : 0);
  char percent[24];
  std::snprintf(percent, sizeof percent, "--%lu%%--",
                total ? static_cast<unsigned long>(line) * 100 / total : 0ul);
  if (StatusFieldText(FIELD_PERCENT) != percent)
    return ::testing::AssertionFailure() << "the per-cent field shows " << StatusFieldText(FIELD_PERCENT)
                                         << ", line " << line << " of " << total << " is " << percent;
  return ::testing::AssertionSuccess();
}

TEST_F(DesktopTest, RowTableFollowsEveryKindOfChange) {
  std::string lines = NumberedLines(400);
  std::size_t sixth = lines.find("line 6\r\n");
  // The literal is split because \x takes every hex digit that follows: in one piece, the c would
  // become part of the escape.
  lines.replace(sixth, 6,
                "\tab\x01"
                "c\x7f d");
  Start(lines);
  EXPECT_TRUE(ScreenShowsText(Text())) << "start";
  Type("5j$");
  EXPECT_TRUE(ScreenShowsText(Text())) << "the column after a tab and escaped characters";
  // The cursor is on the d: the tab fills 8 cells, a and b bring 10, \x01 12, c 13, \x7f 16 and
  // the blank 17, so the d is in column 18.
  EXPECT_EQ(StatusFieldText(FIELD_COLUMN), "018");
  Type("0");
  // The closing escape ends the insertion, so that the 3dd typed next is a command and not text.
  Type("ix\ry\r\x1b");
  EXPECT_TRUE(ScreenShowsText(Text())) << "typing two new lines";
  Type("3dd");
  EXPECT_TRUE(ScreenShowsText(Text())) << "deleting across rows";
  Type("kJ");
  EXPECT_TRUE(ScreenShowsText(Text())) << "joining two lines";
  Key(VK_DOWN, C);
  EXPECT_TRUE(ScreenShowsText(Text())) << "scrolling by one row";
  Key(VK_NEXT);
  Key(VK_NEXT);
  EXPECT_TRUE(ScreenShowsText(Text())) << "paging down";
  Key(VK_PRIOR);
  EXPECT_TRUE(ScreenShowsText(Text())) << "paging up";
  // The thumb position goes in the low word of lParam, as in 16-bit Windows, not in the high word
  // of wParam.
  SendMessage(MainWindow, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(200, 0));
  Drain();
  EXPECT_TRUE(ScreenShowsText(Text())) << "the thumb";
  Type("G");
  EXPECT_TRUE(ScreenShowsText(Text())) << "the last line";
  RECT window;
  GetWindowRect(MainWindow, &window);
  SetWindowPos(MainWindow, HWND(), 0, 0, window.right - window.left, (window.bottom - window.top) / 2,
               SWP_NOMOVE | SWP_NOZORDER);
  Drain();
  EXPECT_TRUE(ScreenShowsText(Text())) << "a shorter window";
  // The size comes from the rectangle read before the window was halved, so it ends 100 pixels
  // taller than at the start.
  SetWindowPos(MainWindow, HWND(), 0, 0, window.right - window.left, window.bottom - window.top + 100,
               SWP_NOMOVE | SWP_NOZORDER);
  Drain();
  EXPECT_TRUE(ScreenShowsText(Text())) << "a taller window";
  int plainMargin = LeftMargin;
  SendMessage(MainWindow, WM_COMMAND, 153, 0);
  Drain();
  // This has to stop the test: ScreenShowsText picks its model by HexMode, so with the mode
  // unchanged the checks below could pass on the text layout.
  ASSERT_TRUE(HexMode);
  EXPECT_TRUE(ScreenShowsText(Text())) << "hexadecimal mode";
  Key(VK_NEXT);
  EXPECT_TRUE(ScreenShowsText(Text())) << "paging in hexadecimal mode";
  SendMessage(MainWindow, WM_COMMAND, 153, 0);
  Drain();
  ASSERT_FALSE(HexMode);
  EXPECT_TRUE(ScreenShowsText(Text())) << "back to text mode";
  Type(":set nu\r");
  EXPECT_TRUE(LineNumber);
  EXPECT_EQ(LeftMargin, 5 * AverageWidth + 6) << "four digits and a blank before the text";
  EXPECT_TRUE(ScreenShowsText(Text())) << "line numbers on";
  Type(":set nonu\r");
  EXPECT_EQ(LeftMargin, plainMargin);
  EXPECT_TRUE(ScreenShowsText(Text())) << "line numbers off";
}

// ScreenShowsText expects a row per line, so this test works out the broken rows itself.
TEST_F(DesktopTest, BrokenLinesContinueOnTheNextRows) {
  std::string longLine(300, 'w');
  Start("short\r\n" + longLine + "\r\nend\r\n");
  BreakLine = true;
  // The option is assigned directly, after Start, so the refresh and redraw come before any row is
  // read.
  SendMessage(MainWindow, WM_COMMAND, 121, 0); // Refresh
  Drain();
  RedrawAll();
  Drain();
  int perRow = (ClientRect.right - RightLimit - LeftMargin) / AverageWidth;
  ASSERT_GT(perRow, 10);
  EXPECT_EQ(ScreenRows[1].startIndex, 7u);
  EXPECT_TRUE(ScreenRows[1].flags & ROW_CONTINUES);
  EXPECT_EQ(ScreenRows[2].continuation, 1);
  EXPECT_NEAR(static_cast<double>(ScreenRows[2].startIndex - 7), perRow, 1.0) << "a row holds what fits";
  // Rounded up: with 80 characters to a row, 300 take 4 rows and the next line is on row 5. It
  // starts at 309, after the 7 bytes of "short" and 302 of the long line, line ends included.
  int rows = (300 + perRow - 1) / perRow;
  EXPECT_EQ(ScreenRows[1 + rows].startIndex, 7u + 302u) << "the next line after the broken one";
  EXPECT_EQ(ScreenRows[1 + rows].continuation, 0);
  BreakLine = false;
}

} // namespace

namespace {

// A mark drawn straight into the window's image, right of the text of a row: it survives
// exactly as long as nothing repaints that place.
struct Smudge {
  int x;
  // The place across is fixed here, so a mark doesn't follow a later change of the window's width.
  explicit Smudge(int row) : x(ClientRect.right - 60) { Put(row); }
  void Put(int row) {
    HDC hdc = GetDC(MainWindow);
    RECT r{x, RowTop(row, false) + 3, x + 6, RowTop(row, false) + 9};
    FillRect(hdc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(MainWindow, hdc);
  }
  // Reads one pixel in the middle of the square. The row's text must end left of it, since black
  // ink there would pass for the mark.
  bool On(int row) const {
    HDC hdc = GetDC(MainWindow);
    COLORREF c = GetPixel(hdc, x + 3, RowTop(row, false) + 6);
    ReleaseDC(MainWindow, hdc);
    return c == RGB(0, 0, 0);
  }
};

// One mark is drawn and never renewed, so finding it on rows 9, 10 and 11 in turn shows that the
// pixels were moved: a repaint would have wiped it out.
TEST_F(DesktopTest, ScrollingMovesPixelsAndTypingRepaintsOnlyItsRow) {
  Start(NumberedLines(300), true);
  Smudge mark(10);
  ASSERT_TRUE(mark.On(10));
  Type("x");
  EXPECT_TRUE(mark.On(10)) << "typing on row 0 leaves row 10 alone";
  Key(VK_DOWN, TEST_MOD_CTRL);
  EXPECT_FALSE(mark.On(10));
  EXPECT_TRUE(mark.On(9)) << "scrolling by one row moves the pixels up a row";
  Key(VK_UP, TEST_MOD_CTRL);
  EXPECT_TRUE(mark.On(10)) << "and back down";
  Type("\r");
  EXPECT_TRUE(mark.On(11)) << "a new line opens a gap: the rows below move down";
  EXPECT_TRUE(ScreenShowsText(Text()));
}

TEST_F(DesktopTest, HorizontalScrollingKeepsTheCaretInView) {
  std::string longLine;
  for (int i = 0; i < 40; ++i) longLine += "word" + std::to_string(i) + " ";
  Start("short\r\n" + longLine + "\r\nend\r\n");
  Type("j$");
  int step = 5 * AverageWidth;
  // Without this the next check would prove nothing, as an offset of 0 is a multiple of any step.
  ASSERT_GT(HorizontalOffset, 0) << "the end of a long line is scrolled into view";
  EXPECT_EQ(HorizontalOffset % step, 0) << "in steps of five average widths";
  // CaretX is measured along the unscrolled line, so the offset is taken off to get the place in
  // the window.
  int caretLeft = static_cast<int>(CaretX - HorizontalOffset);
  EXPECT_GE(caretLeft, 0);
  // The caret's full width must fit left of the vertical scroll bar.
  EXPECT_LE(caretLeft + CaretWidth, ClientRect.right - GetSystemMetrics(SM_CXVSCROLL));
  Type("0");
  EXPECT_EQ(HorizontalOffset, 0) << "back at the line start";
  EXPECT_TRUE(ScreenShowsText(Text()));
}

} // namespace
