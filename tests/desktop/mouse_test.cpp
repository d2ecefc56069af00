// The scroll bar's codes, the wheel, and the mouse in the text area and on the status line,
// through the real window procedure and the real Qt event path.
#include "tests/desktop/desktoptest.h"

#include "app/pump.h"
#include "command/desktopkeys.h"
#include "command/interp.h"
#include "command/selection.h"
#include "display/caret.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "excmd/cmdline.h"
#include "platform/user.h"
#include "platform/user_test.h"

namespace {

// PosLine takes a pointer, so it gets a copy and ScreenTop itself stays untouched. Lines count
// from 0: in a 300-line text the last one is 299.
DWORD TopLine() {
  TextPos top = ScreenTop;
  return PosLine(&top);
}

DWORD CursorLine() {
  TextPos at = Cursor;
  return PosLine(&at);
}

// SendMessage returns after the window procedure has handled the message, so a test can read the
// new view at once. The thumb position travels in the low word of lParam, not beside the code in
// wParam, and the cast keeps 16 bits of it.
void Scroll(WPARAM code, int position = 0) {
  SendMessage(MainWindow, WM_VSCROLL, code, MAKELPARAM(static_cast<WORD>(position), 0));
}

TEST_F(DesktopTest, ScrollBarCodesScrollAndMoveTheCursor) {
  Start(NumberedLines(300));
  Scroll(SB_LINEDOWN);
  Drain();
  EXPECT_EQ(TopLine(), 1u) << "line down";
  EXPECT_EQ(CursorLine(), 1u) << "the cursor stays in the window";
  Scroll(SB_LINEDOWN);
  Scroll(SB_LINEDOWN);
  Scroll(SB_LINEUP);
  EXPECT_EQ(TopLine(), 2u) << "line up";
  Scroll(SB_TOP);
  EXPECT_EQ(TopLine(), 0u);
  Scroll(SB_LINEUP);
  EXPECT_EQ(TopLine(), 0u) << "at the start a line up scrolls nothing";
  Scroll(SB_PAGEDOWN);
  // The bound lets a page step keep up to two rows of the previous window in sight.
  EXPECT_GE(TopLine(), static_cast<DWORD>(FullRowCount - 2)) << "page down";
  Scroll(SB_PAGEUP);
  EXPECT_EQ(TopLine(), 0u) << "page up";
  Scroll(SB_BOTTOM);
  EXPECT_EQ(CursorLine(), 299u) << "bottom: the last line";
  Scroll(SB_TOP);
  EXPECT_EQ(CursorLine(), 0u) << "top: the first line";
  Scroll(SB_THUMBPOSITION, ScrollMaximum);
  EXPECT_EQ(TopLine(), 300u - FullRowCount) << "the thumb at the end shows the last full window";
  EXPECT_GE(CursorLine(), TopLine());
  EXPECT_LT(CursorLine(), TopLine() + FullRowCount);
}

// The selection has a fixed end, where the cursor stood when Shift went down, and a moving end,
// the cursor. The checks follow both through a move down and a move back past the fixed end.
TEST_F(DesktopTest, ThumbWithShiftSelectsToTheNewPlace) {
  Start(NumberedLines(300));
  Scroll(SB_THUMBPOSITION, 100);
  EXPECT_EQ(SelectionLength, 0u) << "without Shift nothing is selected";
  DWORD from = CursorAt();
  // The scroll message carries no modifier, so Shift has to be held through a key event, and that
  // event has to be drained before the thumb moves.
  SimulateKey(MainWindow, VK_SHIFT, "", TEST_MOD_SHIFT, true);
  Drain();
  Scroll(SB_THUMBPOSITION, 200);
  EXPECT_EQ(SelectionOffset, from);
  EXPECT_EQ(SelectionOffset + SelectionLength, CursorAt());
  EXPECT_GT(SelectionLength, 0u);
  Scroll(SB_THUMBPOSITION, 10);
  EXPECT_EQ(SelectionOffset, CursorAt()) << "back above the first place: the selection turns over";
  EXPECT_EQ(SelectionOffset + SelectionLength, from);
  SimulateKeyRelease(MainWindow, VK_SHIFT, 0);
  Drain();
  Scroll(SB_THUMBPOSITION, 50);
  EXPECT_EQ(SelectionLength, 0u) << "a thumb move without Shift removes it";
}

TEST_F(DesktopTest, ThumbReachesTheEndOfAScaledRange) {
  Start(NumberedLines(100000));
  // The range is halved until it fits: about 100000, then 50000, then 25000, which is two
  // halvings. One thumb position therefore stands for four lines.
  ASSERT_EQ(ScrollShift, 2);
  ASSERT_LE(ScrollMaximum, 32000);
  Scroll(SB_THUMBPOSITION, ScrollMaximum);
  // Shifting the position back is not enough here. With 21 full rows the last top line is 99979;
  // shifted right by 2 it is 24994, and back again 99976, three lines short. The end of the range
  // has to give the exact line.
  EXPECT_EQ(TopLine(), 100000u - FullRowCount);
  Scroll(SB_THUMBPOSITION, ScrollMaximum / 2);
  DWORD half = TopLine();
  // Half of (100000 - FullRowCount) is expected. The tolerance allows for the four lines of one
  // thumb position plus a window's height.
  EXPECT_NEAR(static_cast<double>(half), 50000.0 - FullRowCount / 2.0, 4.0 + FullRowCount);
}

TEST_F(DesktopTest, WheelScrollsThreeLinesANotch) {
  Start(NumberedLines(300));
  POINT p = Cell(2, 1);
  // 120 units are one notch; the negative sign scrolls towards the end of the text.
  SimulateWheel(MainWindow, p.x, p.y, -120, 0);
  Drain();
  EXPECT_EQ(TopLine(), 3u);
  SimulateWheel(MainWindow, p.x, p.y, 120, 0);
  Drain();
  EXPECT_EQ(TopLine(), 0u);
}

// The point a quarter into a cell: in insert mode the insertion point goes before it.
POINT LeftPart(int row, int cell) {
  return POINT{LeftMargin + cell * AverageWidth + AverageWidth / 4, RowTop(row, false) + RowHeight / 2};
}

// "  one two" 0-8, CR LF; "three four" 11-20; "  five" 23-28; "six" 31-33; end 36.
const std::string Lines = "  one two\r\nthree four\r\n  five\r\nsix\r\n";

TEST_F(DesktopTest, ClickPlacesTheCursorWithoutSelecting) {
  Start(Lines);
  // Row 1 starts at offset 11, so cell 3 is offset 14.
  Click(Cell(1, 3));
  EXPECT_EQ(CursorAt(), 14u);
  EXPECT_EQ(Mode, MODE_COMMAND);
  EXPECT_EQ(SelectionLength, 0u);
  EXPECT_FALSE(Dragging);
  Click(Cell(12, 1));
  EXPECT_EQ(CursorAt(), 32u) << "a click below the text goes to its last row";
  // Offset 8 is the "o" of "two"; the CR at 9 is not a place for the cursor in command mode.
  Click(Cell(0, 30));
  EXPECT_EQ(CursorAt(), 8u) << "past the line end in command mode: its last character";
}

TEST_F(DesktopTest, DragInInsertModeSelectsWithTheMouseCaptured) {
  Start(Lines, true);
  Down(LeftPart(0, 2));
  EXPECT_TRUE(Dragging);
  EXPECT_EQ(GetCapture(), MainWindow);
  // The anchor is offset 2 and this point is 11 + 5 = 16, so the selection holds 2 to 15, with the
  // CR LF in between.
  Move(LeftPart(1, 5));
  EXPECT_EQ(Selected(), "one two\r\nthree");
  Move(LeftPart(0, 6));
  EXPECT_EQ(Selected(), "one ") << "dragging back shrinks the selection";
  Move(LeftPart(0, 0));
  EXPECT_EQ(Selected(), "  ") << "and it turns over the anchor";
  EXPECT_EQ(SelectionOffset, 0u);
  Up(LeftPart(0, 0));
  EXPECT_FALSE(Dragging);
  EXPECT_NE(GetCapture(), MainWindow);
  EXPECT_EQ(Selected(), "  ");
}

TEST_F(DesktopTest, DragInCommandModeOnlyMovesTheCursor) {
  Start(Lines);
  Down(Cell(0, 2));
  Move(Cell(1, 4));
  EXPECT_EQ(CursorAt(), 15u);
  EXPECT_EQ(SelectionLength, 0u);
  Up(Cell(1, 4));
}

TEST_F(DesktopTest, DoubleClickInInsertModeSelectsAWord) {
  Start(Lines, true);
  DoubleClick(Cell(1, 2));
  EXPECT_EQ(Selected(), "three");
  EXPECT_FALSE(Dragging);
  DoubleClick(Cell(0, 0));
  EXPECT_EQ(Selected(), "  ") << "a run of blanks";
  DoubleClick(Cell(0, 12));
  EXPECT_EQ(Selected(), "two") << "past the line end: the line's last word";
  Type("X");
  // The edit of row 0 moved the offsets below it, but a cell is addressed by row and column, so
  // cell 7 still falls in "four".
  DoubleClick(Cell(1, 7));
  Type("4");
  EXPECT_EQ(Text(), "  one X\r\nthree 4\r\n  five\r\nsix\r\n") << "typing replaces the word";
}

TEST_F(DesktopTest, DoubleClickOnAnEmptyLineSelectsNothing) {
  Start("ab\r\n\r\ncd\r\n", true);
  DoubleClick(Cell(1, 0));
  EXPECT_EQ(SelectionLength, 0u) << "never a line end";
  // "ab" and its CR LF take offsets 0 to 3, so the empty line begins at 4.
  EXPECT_EQ(CursorAt(), 4u);
}

TEST_F(DesktopTest, ShiftClickInInsertModeExtendsTheSelection) {
  Start(Lines, true);
  Click(LeftPart(0, 2));
  Click(LeftPart(1, 3), TEST_MOD_SHIFT);
  EXPECT_EQ(Selected(), "one two\r\nthr");
  Click(LeftPart(0, 6), TEST_MOD_SHIFT);
  EXPECT_EQ(Selected(), "one ") << "the anchor stays where the first click was";
  Click(LeftPart(2, 2));
  EXPECT_EQ(SelectionLength, 0u) << "a plain click removes the selection";
}

TEST_F(DesktopTest, DraggingBelowTheWindowScrollsOnTheTimerAndExtends) {
  Start(NumberedLines(300), true);
  Down(LeftPart(0, 0));
  // The middle of the status line lies below the text rows but still inside the client area.
  POINT below{LeftPart(0, 2).x, ClientRect.bottom - StatusLineHeight / 2};
  Move(below);
  EXPECT_EQ(DragTimer, DRAG_TIMER_ID);
  RunFor(300);
  DWORD top = TopLine();
  EXPECT_GT(top, 3u) << "the timer keeps scrolling";
  EXPECT_EQ(SelectionOffset, 0u);
  EXPECT_EQ(SelectionOffset + SelectionLength, CursorAt()) << "the selection follows the cursor";
  EXPECT_GE(CursorLine(), top + FullRowCount - 2);
  Up(below);
  EXPECT_FALSE(Dragging);
  EXPECT_EQ(DragTimer, 0u);
  // The loop runs on after the release, so a timer left ticking would move the top line.
  RunFor(60);
  EXPECT_EQ(TopLine(), top) << "the release stops the scrolling";
}

TEST_F(DesktopTest, DraggingAboveTheWindowScrollsBack) {
  Start(NumberedLines(300), true);
  Scroll(SB_THUMBPOSITION, 100);
  DWORD top = TopLine();
  // Scrolling back needs plenty of lines above the view; near the start of the text the checks
  // below would prove nothing.
  ASSERT_GT(top, 50u);
  Down(LeftPart(3, 0));
  Move(POINT{LeftPart(0, 0).x, TextTop});
  RunFor(200);
  EXPECT_LT(TopLine(), top);
  // The cursor is now the upper end of the selection, and the anchor in row 3 of the old view is
  // the lower one.
  EXPECT_EQ(SelectionOffset, CursorAt()) << "the selection runs from the cursor down to the anchor";
  Up(POINT{LeftPart(0, 0).x, TextTop});
}

TEST_F(DesktopTest, ADragReleasedOverTheToolbarEnds) {
  Start(NumberedLines(300), true);
  Scroll(SB_THUMBPOSITION, 100);
  DWORD top = TopLine();
  Down(LeftPart(3, 0));
  POINT onToolbar{LeftPart(0, 0).x + 200, TextTop / 2};
  Move(onToolbar);
  RunFor(100);
  EXPECT_LT(TopLine(), top) << "over the toolbar the drag scrolls back";
  Up(onToolbar);
  EXPECT_FALSE(Dragging);
  EXPECT_EQ(DragTimer, 0u);
  EXPECT_NE(GetCapture(), MainWindow);
  DWORD selected = SelectionLength;
  // This point is back over the text, where a drag still in progress would change the selection.
  Move(LeftPart(5, 3));
  EXPECT_EQ(SelectionLength, selected) << "moving without the button selects nothing more";
}

// With no text, row 0 is already the end. A press on row 2 and the scrolling of the drag must both
// fall back to offset 0 instead of taking a row that holds nothing.
TEST_F(DesktopTest, EmptyTextDragScrollStaysOnRowZero) {
  Start("", true);
  ASSERT_TRUE(ScreenRows[0].flags & ROW_AT_END);
  Down(LeftPart(2, 3));
  Move(POINT{LeftPart(0, 0).x, ClientRect.bottom - StatusLineHeight / 2});
  RunFor(50);
  Up(POINT{LeftPart(0, 0).x, ClientRect.bottom - StatusLineHeight / 2});
  EXPECT_EQ(CursorAt(), 0u);
  EXPECT_EQ(CursorRow, 0);
  EXPECT_EQ(SelectionLength, 0u);
}

TEST_F(DesktopTest, MessageFieldClickOpensTheCommandLine) {
  Start(Lines);
  const StatusField &field = StatusFields[FIELD_MESSAGE];
  POINT p{field.x + 10, StatusLineTop() + 8};
  Click(p);
  EXPECT_TRUE(CommandLineWindow) << "a click on the message field opens the ex command line";
}

TEST_F(DesktopTest, PointerShapesFollowThePlace) {
  Start(Lines, true);
  Move(Cell(1, 2));
  EXPECT_EQ(PointerLastSet, IBeamCursor) << "over the text in insert mode";
  Move(POINT{ClientRect.right - 5, StatusLineTop() + 10});
  EXPECT_EQ(PointerLastSet, LoadCursor(HINSTANCE(), IDC_SIZENWSE)) << "the size grip";
  Move(POINT{StatusFields[FIELD_MESSAGE].x + 10, StatusLineTop() + 10});
  EXPECT_EQ(PointerLastSet, ArrowCursor) << "the status line";
  Type("\x1b");
  // The mode changed while the pointer stood elsewhere, so a move over the text is needed to
  // choose the shape anew.
  Move(Cell(1, 2));
  EXPECT_EQ(PointerLastSet, ArrowCursor) << "over the text in command mode";
}

TEST_F(DesktopTest, LongMessageShowsItsWholeTextInATip) {
  Start(Lines);
  std::string name(300, 'n');
  ShowMessage(228, name.c_str());
  Drain();
  const StatusField &field = StatusFields[FIELD_MESSAGE];
  SetFocus(MainWindow);
  Move(POINT{field.x + 20, StatusLineTop() + 8});
  ASSERT_TRUE(FieldTip) << "a message wider than its field gets a tip";
  // GetWindowText cuts the text to the buffer, so the buffer must hold the 300 letters and the
  // words of the message around them.
  char text[400] = "";
  GetWindowText(FieldTip, text, sizeof text);
  EXPECT_EQ(std::string(text), StatusFieldText(FIELD_MESSAGE));
  Move(Cell(1, 1));
  EXPECT_FALSE(FieldTip) << "leaving the field removes it";
  // The first tip is gone by now, so a tip found after the next move could come from the short
  // message alone.
  ShowMessage(228, "x");
  Move(POINT{field.x + 20, StatusLineTop() + 8});
  EXPECT_FALSE(FieldTip) << "a message that fits has none";
}

} // namespace
