// Keeping the cursor in view: following it after a move, re-centring, scrolling to a
// scroll-bar position, and invalidating the rows that show a span of text.
#include "display/screenrows.h"

#include "app/app.h"
#include "app/commandstate.h"
#include "command/interp.h"
#include "command/motion.h"
#include "command/selection.h"
#include "display/caret.h"
#include "display/paint.h"
#include "display/rowlayout.h"
#include "display/status.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "store/charclass.h"

#include <algorithm>

namespace {

// Keeps the cursor on screen and turns scroll-bar positions and text spans into changes of the
// screen rows. FollowCursor stores the new cursor, scrolls row by row when it is near or calls
// CentreOn when it is far, then places the caret and shows the position. ScrollToThumb works the
// other way round: it moves the top of the screen first and then puts the cursor on a visible row.
// Both paths share ScreenTop, Cursor and the ScreenRows records, whose starts count only while the
// valid flag is set.
constexpr int MOTION_DOWN = 'j'; // the motion that moves the cursor down by rows

std::uint32_t TopIndex() {
  if ((ScreenRows[0].flags & ROW_VALID) &&
      SamePos(NormalisedPos(ScreenRows[0].start), NormalisedPos(ScreenTop)))
    return ScreenRows[0].startIndex;
  return PosOffset(&ScreenTop);
}

// The flag is needed besides the page because ShiftRowsBy clears only the flags of some records,
// leaving an old start behind.
bool RowHasStart(int row) { return (ScreenRows[row].flags & ROW_VALID) && ScreenRows[row].start.page; }

// The row showing the byte at index in hexadecimal mode, counted from the top: every row
// but the last holds 16 bytes. Right after a change the records of the rows behind it have
// moved with their bytes (rows that still start every 16 bytes), so they cannot be searched.
int HexRowOf(std::uint32_t index) {
  std::uint32_t top = TopIndex();
  if (index <= top) return 0;
  std::uint32_t row = (index - top) / HEX_BYTES_PER_ROW;
  return row > static_cast<std::uint32_t>(RowCount) ? RowCount : static_cast<int>(row);
}

// The last valid row, from FullRowCount upwards, that starts at or before the cursor and
// does not begin at the end of the text. The walk stops at row 0.
int FindCursorRow(std::uint32_t cursorIndex) {
  for (int row = FullRowCount; row > 0; --row) {
    const ScreenRow &r = ScreenRows[row];
    if (RowHasStart(row) && !(r.flags & ROW_AT_END) && r.startIndex <= cursorIndex) return row;
  }
  return 0;
}

// Places the caret on the cursor's row, moving down over rows of a broken line.
void PlaceCaretOnScreen(std::uint32_t cursorIndex) {
  int row = FindCursorRow(cursorIndex);
  for (;;) {
    CursorRow = row;
    CaretX = LeftMargin - (Mode == MODE_INSERT ? 1 : 0);
    CaretY = RowTop(row, false);
    CaretHeight = RowHeight;
    if (Mode == MODE_REPLACE) {
      CaretY += RowHeight - 3;
      CaretHeight = 3;
    }
    CaretWidth = Mode == MODE_INSERT ? INSERT_CARET_WIDTH : AverageWidth;
    RowLayout layout;
    BeginLayout(&layout, HDC(), row, RowTop(row, false), LAYOUT_STOP_AT_CARET);
    if (!LayoutRow(&layout)) return;
    const ScreenRow &next = ScreenRows[row + 1];
    if (!(next.flags & ROW_VALID) || (next.flags & ROW_AT_END) || next.startIndex > cursorIndex) {
      TextPos probe = NormalisedPos(Cursor);
      if ((CharClass[PeekChar(&probe)] & CC_STOP) && !(ScreenRows[row].flags & ROW_AT_END))
        CaretY += RowHeight;
      return;
    }
    ++row;
    if (row >= FullRowCount) {
      ScrollOneRow(SCROLL_FORWARD);
      --row;
    }
  }
}

// The text holds nothing but the one empty line a new text starts with: for the per-cent
// field it is an empty text (0 lines, "--0%--").
bool OnlyAnEmptyLine() {
  if (TotalLineEnds != 1) return false;
  TextPos p{FirstPage, 0};
  return (CharClass[GetChar(&p)] & CC_LINEEND) && GetChar(&p) == CODE_END;
}

void ShowPosition(std::uint32_t cursorIndex, std::uint32_t cursorLine) {
  if (HexMode)
    UpdatePositionFields(cursorIndex / HEX_BYTES_PER_ROW + 1, cursorIndex % HEX_BYTES_PER_ROW,
                         TotalDisplayLines());
  else
    UpdatePositionFields(cursorLine + 1, static_cast<std::uint32_t>(ColumnOfCursor),
                         OnlyAnEmptyLine() ? 0 : TotalDisplayLines());
}

// Hexadecimal mode: the start of the text moved to offset, then back to a multiple of 16.
TextPos HexRowStart(TextPos pos, std::uint32_t rowsBack) {
  // With offset 37 and rowsBack 1 the move is 5 + 16 = 21 bytes, which lands on 16.
  std::uint32_t offset = PosOffset(&pos);
  MoveBack(&pos, offset % HEX_BYTES_PER_ROW + rowsBack * HEX_BYTES_PER_ROW);
  return pos;
}

// Text mode: the first byte after the target-th line end.
TextPos LineStart(std::uint32_t target) { return PosAtLine(target); }

std::uint32_t ThumbTarget(int position) {
  if (ScrollMaximum == 0) return 0;
  std::uint64_t scaled = static_cast<std::uint64_t>(position) << ScrollShift;
  return static_cast<std::uint32_t>(scaled + scaled / static_cast<std::uint64_t>(ScrollMaximum));
}

TextPos ThumbTop(std::uint32_t target) {
  if (HexMode) {
    TextPos pos = PosAtOffset(
        static_cast<DWORD>((static_cast<std::uint64_t>(target) + FullRowCount) * HEX_BYTES_PER_ROW));
    MoveBack(&pos, static_cast<DWORD>(FullRowCount * HEX_BYTES_PER_ROW - (HEX_BYTES_PER_ROW - 1)));
    return HexRowStart(pos, 0);
  }
  std::int64_t limit = static_cast<std::int64_t>(TotalDisplayLines()) - FullRowCount;
  if (static_cast<std::int64_t>(target) > limit) target = limit > 0 ? static_cast<std::uint32_t>(limit) : 0;
  return LineStart(target);
}

// Moves the records and pixels by shift rows (positive: the text moves up).
void ShiftRowsBy(int shift) {
  int size = RowCount + ROW_TABLE_EXTRA;
  if (shift > 0) {
    for (int i = 0; i + shift < size; ++i) ScreenRows[i] = ScreenRows[i + shift];
    for (int i = size - shift; i < size; ++i) ScreenRows[i] = ScreenRow{};
    for (int i = RowCount - shift + 1; i <= RowCount && i >= 0; ++i) ScreenRows[i].flags = 0;
  } else {
    for (int i = size - 1; i + shift >= 0; --i) ScreenRows[i] = ScreenRows[i + shift];
    for (int i = 0; i < -shift && i < size; ++i) ScreenRows[i].flags = 0;
  }
}

bool ScrollThumbByPixels(TextPos top, std::int64_t difference) {
  HDC hdc = MainWindow ? GetDC(MainWindow) : HDC();
  if (!hdc) return false;
  RECT inner = ClientRect;
  TextAreaRect(&inner, true);
  RECT update = inner;
  int shift = static_cast<int>(difference);
  RemoveCaret();
  ScrollDC(hdc, 0, -shift * RowHeight, &inner, &inner, HRGN(), &update);
  ReleaseDC(MainWindow, hdc);
  ShiftRowsBy(shift);
  SetScreenTop(top);
  FirstLineNumber = static_cast<std::uint32_t>(static_cast<std::int64_t>(FirstLineNumber) + difference);
  InvalidateRect(MainWindow, &update, TRUE);
  UpdateWindow(MainWindow);
  return true;
}

// The cursor takes the start of its old screen row (or the nearest row above that has one,
// then moves down with "j" over the rows skipped). False when "j" placed it.
bool CursorToOldRow() {
  int row = CursorRow < RowCount ? CursorRow : RowCount - 1;
  int skipped = 0;
  while (row > 0 && !RowHasStart(row)) {
    --row;
    ++skipped;
  }
  if (!RowHasStart(row)) {
    RowLayout layout;
    BeginLayout(&layout, HDC(), 0, RowTop(0, false), 0);
    LayoutRow(&layout);
  }
  SetCursor(ScreenRows[row].start);
  if (skipped == 0) return true;
  Motion(static_cast<DWORD>(skipped), MOTION_DOWN, 0);
  ShowEditCaret();
  return false;
}

// The selection from fixedEnd to the cursor; the old and the new spans are repainted.
void SelectToCursor(std::uint32_t fixedEnd) {
  if (SelectionLength) InvalidateSpan(SelectionStart, SelectionLength, SPAN_ERASE);
  std::uint32_t cursorAt = PosOffset(&Cursor);
  if (cursorAt < fixedEnd) {
    SetSelection(Cursor, cursorAt, fixedEnd - cursorAt);
  } else {
    SetSelection(PosAtOffset(fixedEnd), fixedEnd, cursorAt - fixedEnd);
  }
  if (SelectionLength) InvalidateSpan(SelectionStart, SelectionLength, SPAN_ERASE);
  CommandStateChanged();
  if (MainWindow) UpdateWindow(MainWindow);
}

} // namespace

void FollowCursor(TextPos position) {
  if (ScrollingRefused()) return;
  SetCursor(position);
  std::uint32_t cursorIndex = PosOffset(&Cursor);
  std::uint32_t cursorLine = StepCursor(PosLine);
  int maxScroll = EffectiveMaxScroll();
  if (cursorIndex < TopIndex()) {
    if (static_cast<std::int64_t>(FirstLineNumber) - cursorLine <= maxScroll) {
      RemoveCaret();
      // A row record left stale by an edit can claim an index above the cursor while the
      // top is already at the start of the text; scrolling then cannot move, so the rows
      // are rebuilt around the cursor instead of waiting for the index to fall.
      while (cursorIndex < TopIndex() && TopIndex() != 0) {
        TextPos before = ScreenTop;
        ScrollOneRow(SCROLL_BACK);
        if (SamePos(NormalisedPos(before), NormalisedPos(ScreenTop))) {
          CentreOn(Cursor);
          break;
        }
      }
    } else {
      CentreOn(Cursor);
    }
    UpdateScrollBar();
  } else {
    ScreenRow &edge = ScreenRows[FullRowCount];
    if (RowHasStart(FullRowCount) && !(edge.flags & ROW_AT_END) && edge.startIndex <= cursorIndex) {
      TextPos edgeStart = edge.start;
      if (static_cast<std::int64_t>(cursorLine) - PosLine(&edgeStart) < maxScroll) {
        RemoveCaret();
        while (RowHasStart(FullRowCount) && !(ScreenRows[FullRowCount].flags & ROW_AT_END) &&
               cursorIndex >= ScreenRows[FullRowCount].startIndex) {
          TextPos before = ScreenTop;
          ScrollOneRow(SCROLL_FORWARD);
          if (SamePos(NormalisedPos(before), NormalisedPos(ScreenTop))) {
            CentreOn(Cursor);
            break;
          }
        }
      } else {
        CentreOn(Cursor);
      }
      UpdateScrollBar();
    }
  }
  PlaceCaretOnScreen(cursorIndex);
  ShowPosition(cursorIndex, cursorLine);
  ShowEditCaret();
}

void CentreOn(TextPos position) {
  if (ScrollingRefused()) return;
  TextPos top = position;
  if (HexMode) {
    top = HexRowStart(position, static_cast<std::uint32_t>((RowCount - 1) / 2));
  } else {
    int wanted = (RowCount + 1) / 2;
    for (int passed = 0;;) {
      int c = StepBack(&top);
      if (c == CODE_END) break;
      if ((CharClass[c] & CC_LINEEND) && ++passed == wanted) {
        GetChar(&top);
        break;
      }
    }
  }
  SetScreenTop(top);
  RemoveCaret();
  RedrawAll();
}

void ScrollToThumb(int position) {
  if (ScrollingRefused() || position == ScrollPosition) return;
  // With Shift the selection runs from its fixed end (the end the cursor is not on, or the
  // cursor itself when there is none) to wherever the cursor lands.
  bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  std::uint32_t cursorAt = PosOffset(&Cursor);
  std::uint32_t fixedEnd = cursorAt;
  if (shift && SelectionLength)
    fixedEnd = cursorAt == SelectionOffset ? SelectionOffset + SelectionLength : SelectionOffset;
  if (!shift && SelectionLength) ClearSelection();
  std::uint32_t target = ThumbTarget(position);
  TextPos top = ThumbTop(target);
  TextPos probe = top;
  std::uint32_t newLine = PosLine(&probe);
  std::int64_t difference = static_cast<std::int64_t>(newLine) - FirstLineNumber;
  bool small = difference > -FullRowCount && difference < FullRowCount;
  if (small && ScrollThumbByPixels(top, difference)) {
    if (!CursorToOldRow()) {
      UpdateScrollBar();
      if (shift) SelectToCursor(fixedEnd);
      return;
    }
  } else {
    SetScreenTop(top);
    RedrawAll();
    CursorToOldRow();
  }
  TextPos place = Cursor;
  GoToDesiredX(&place, Mode == MODE_INSERT ? GOX_INSERT : 0);
  FollowCursor(place);
  // The bar shows the program's position again when the drag ends: it must be the new one.
  UpdateScrollBar();
  if (shift) SelectToCursor(fixedEnd);
  ShowEditCaret();
}

void RepaintFromOffset(std::uint32_t offset) {
  if (ScrollingRefused()) return;
  if (offset < TopIndex()) {
    // The change may have taken the top's line start away: the top goes back to the
    // start of the row it now lies in, and everything is laid out again.
    TextPos top = NormalisedPos(ScreenTop);
    if (HexMode) {
      top = HexRowStart(top, 0);
    } else {
      for (TextPos probe = top;;) {
        int c = StepBack(&probe);
        if (c == CODE_END || (CharClass[c] & CC_LINEEND)) break;
        top = probe;
      }
    }
    SetScreenTop(top);
    RedrawAll();
    return;
  }
  if (!MainWindow) return;
  // The records of rows whose text was deleted now share the deletion's offset: the rows
  // are repainted from the last one that starts before it.
  int row = 0;
  if (HexMode) row = std::min(HexRowOf(offset), RowCount - 1);
  else
    while (row + 1 < RowCount && RowHasStart(row + 1) && !(ScreenRows[row + 1].flags & ROW_AT_END) &&
           ScreenRows[row + 1].startIndex < offset)
      ++row;
  RECT area = ClientRect;
  TextAreaRect(&area, true);
  if (RowTop(row, false) > area.top) area.top = RowTop(row, false);
  InvalidateRect(MainWindow, &area, TRUE);
  UpdateWindow(MainWindow);
}

void InvalidateSpan(TextPos position, std::uint32_t length, int flags) {
  if (!MainWindow || !ScreenRows) return;
  TextPos from = NormalisedPos(position);
  std::uint32_t fromIndex = PosOffset(&from);
  int row = 0;
  if (HexMode) row = HexRowOf(fromIndex);
  else
    while (row < RowCount && !(ScreenRows[row].flags & ROW_AT_END) && RowHasStart(row + 1) &&
           ScreenRows[row + 1].startIndex <= fromIndex)
      ++row;
  if ((ScreenRows[row].flags & ROW_AT_END) && row > 0 && ScreenRows[row - 1].startIndex <= fromIndex) {
    --row;
    flags |= SPAN_WHOLE_LAST;
  }
  RECT inner = ClientRect;
  TextAreaRect(&inner, true);
  bool erase = (flags & SPAN_ERASE) != 0;
  TextPos end = from;
  std::uint32_t endIndex = fromIndex + MoveForward(&end, length);
  int left = fromIndex > ScreenRows[row].startIndex ? XOfPosition(row, from) + LeftMargin - 1 : 0;
  int firstRow = row;
  for (; row < RowCount; ++row) {
    RECT r{left, RowTop(row, false), inner.right, RowTop(row, false) + RowHeight};
    bool nextAtEnd = (ScreenRows[row + 1].flags & ROW_AT_END) != 0;
    bool nextAtOrAfterEnd = !RowHasStart(row + 1) || ScreenRows[row + 1].startIndex >= endIndex || nextAtEnd;
    // A span that reaches the start of the next row takes this row's line end (or its
    // break) with it: the rows below move, so it does not end inside its first row.
    bool endsInside = nextAtEnd || (RowHasStart(row + 1) && ScreenRows[row + 1].startIndex > endIndex);
    bool last = false;
    if (nextAtOrAfterEnd) {
      if (!(flags & SPAN_TO_BOTTOM)) last = true;
      else if (!(flags & SPAN_ALWAYS_BOTTOM) && row == firstRow && endsInside) last = true;
    }
    if (last && !(flags & (SPAN_TO_BOTTOM | SPAN_WHOLE_LAST)) && !HexMode &&
        endIndex > ScreenRows[row].startIndex)
      r.right = XOfPosition(row, end) + LeftMargin + 1;
    if (r.top < inner.top) r.top = inner.top;
    if (r.bottom > inner.bottom) r.bottom = inner.bottom;
    if (r.right > r.left && r.bottom > r.top) InvalidateRect(MainWindow, &r, erase);
    left = 0;
    if (last) break;
  }
}
