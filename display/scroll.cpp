// Scrolling: by one row, opening and closing a row below the cursor, to a scroll-bar
// position, and sideways. Records move with the pixels; only rows that come into view
// are laid out.
#include "display/background.h"
#include "display/screenrows.h"

#include "app/app.h"
#include "app/options.h"
#include "display/caret.h"
#include "display/paint.h"
#include "display/rowlayout.h"
#include "display/status.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "store/charclass.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int SIDE_STEP_WIDTHS = 5;               // horizontal steps are 5 average widths
constexpr std::int32_t SIDE_SCROLL_LIMIT = 32000; // larger side steps repaint instead

// The table holds entries beyond the visible rows. ScrollOneRow reads and writes
// ScreenRows[RowCount], so ROW_TABLE_EXTRA must be at least 1.
int TableSize() { return RowCount + ROW_TABLE_EXTRA; }

RECT InnerTextArea() {
  RECT r = ClientRect;
  TextAreaRect(&r, true);
  return r;
}

// Lays out the last visible row without drawing, so the start of the row below is known.
void LayOutLastRow() {
  int row = RowCount - 1;
  RowLayout layout;
  BeginLayout(&layout, HDC(), row, RowTop(row, false), 0);
  LayoutRow(&layout);
}

// The start of the row above ScreenTop: 16 bytes back, or the previous line's start.
TextPos PreviousRowStart(TextPos top) {
  if (HexMode) {
    MoveBack(&top, HEX_BYTES_PER_ROW);
    return top;
  }
  if (StepBack(&top) == CODE_END) return top;
  for (;;) {
    TextPos here = top;
    int c = StepBack(&top);
    if (c == CODE_END) return top;
    if (CharClass[c] & CC_LINEEND) return here;
  }
}

bool AtTextStart(TextPos pos) {
  TextPos probe = pos;
  return StepBack(&probe) == CODE_END;
}

// Scrolls the inner text area's pixels by dy and invalidates what was uncovered.
void ScrollPixels(int dy, int seamExtend) {
  if (!MainWindow) return;
  RECT inner = InnerTextArea();
  RECT update{};
  HDC hdc = GetDC(MainWindow);
  if (hdc) {
    ScrollDC(hdc, 0, dy, &inner, &inner, HRGN(), &update);
    ReleaseDC(MainWindow, hdc);
  } else {
    update = inner;
  }
  if (seamExtend < 0) update.top += seamExtend;
  else update.bottom += seamExtend;
  InvalidateRect(MainWindow, &update, TRUE);
  if (BackgroundInUse()) {
    RECT seam = inner;
    if (dy > 0) seam.top = seam.bottom - 2;
    else seam.bottom = seam.top + 2;
    InvalidateRect(MainWindow, &seam, TRUE);
  }
  UpdateWindow(MainWindow);
}

} // namespace

void ScrollOneRow(int direction) {
  if (ScrollingRefused()) return;
  RemoveCaret();
  if (direction == SCROLL_FORWARD) {
    if (ScreenRows[0].flags & ROW_AT_END) return;
    if (!(ScreenRows[1].flags & ROW_VALID)) {
      RowLayout layout;
      BeginLayout(&layout, HDC(), 0, RowTop(0, false), 0);
      LayoutRow(&layout);
    }
    std::memmove(&ScreenRows[0], &ScreenRows[1], RowCount * sizeof(ScreenRow));
    SetScreenTop(ScreenRows[0].start);
    ScreenRows[RowCount].flags = 0;
    ++FirstLineNumber;
    ScrollPixels(-RowHeight, 2);
    if (!(ScreenRows[RowCount].flags & ROW_VALID)) LayOutLastRow();
    return;
  }
  if (AtTextStart(ScreenTop)) return;
  std::memmove(&ScreenRows[1], &ScreenRows[0], RowCount * sizeof(ScreenRow));
  SetScreenTop(PreviousRowStart(ScreenTop));
  ScreenRows[0].flags = 0;
  ScreenRows[0].continuation = 0;
  ScreenRows[1].flags &= static_cast<BYTE>(~ROW_VALID);
  if (FirstLineNumber > 0) --FirstLineNumber;
  ScrollPixels(RowHeight, -2);
  if (!MainWindow) {
    RowLayout layout;
    BeginLayout(&layout, HDC(), 0, RowTop(0, false), 0);
    LayoutRow(&layout);
  }
}

void ScrollRowsBelowCursor(int delta, int flags) {
  if (ScrollingRefused() || CursorRow >= RowCount) return;
  int size = TableSize();
  // The column of line numbers does not move: the rows that begin or stop showing text
  // (at its end) get their numbers painted afresh. The rows that showed the end of the
  // text are counted before the records move.
  int endFrom = RowCount;
  if (LineNumber)
    while (endFrom - 1 > CursorRow && (ScreenRows[endFrom - 1].flags & ROW_AT_END)) --endFrom;
  if (delta > 0) {
    for (int i = size - 1; i >= CursorRow + 2; --i) ScreenRows[i] = ScreenRows[i - 1];
    ScreenRows[CursorRow + 1].flags = 0;
  } else {
    for (int i = CursorRow + 1; i < size - 1; ++i) ScreenRows[i] = ScreenRows[i + 1];
    ScreenRows[size - 1] = ScreenRow{};
  }
  if (!MainWindow) return;
  RemoveCaret();
  RECT region = InnerTextArea();
  region.top = RowTop(CursorRow + 1, false);
  if (LineNumber) region.left = LeftMargin - AverageWidth / 2 - HorizontalOffset;
  RECT update = region;
  HDC hdc = GetDC(MainWindow);
  if (hdc) {
    ScrollDC(hdc, 0, delta * RowHeight, &region, &region, HRGN(), &update);
    ReleaseDC(MainWindow, hdc);
  }
  if (update.bottom <= update.top) {
    // Nothing below the cursor row to move (it is the last row): the repaint of the
    // cursor row still starts where the moved region would have.
    int edge = region.top < region.bottom ? region.top : region.bottom;
    update = RECT{region.left, edge, region.right, edge};
  }
  if (flags & GAP_REPAINT_CURSOR_ROW) update.top -= RowHeight;
  InvalidateRect(MainWindow, &update, TRUE);
  if (BackgroundInUse()) MarkRowsForRefresh(CursorRow + 1);
  UpdateWindow(MainWindow);
  int numbersFrom = delta > 0 ? endFrom : std::max(CursorRow + 1, endFrom + delta);
  if (LineNumber && numbersFrom < RowCount) {
    RECT numbers{0, RowTop(numbersFrom, false), region.left, InnerTextArea().bottom};
    InvalidateRect(MainWindow, &numbers, TRUE);
    UpdateWindow(MainWindow);
  }
}

void ScrollHorizontally(std::int32_t delta) {
  std::int32_t step = SIDE_STEP_WIDTHS * (AverageWidth > 0 ? AverageWidth : 1);
  std::int32_t amount;
  if (delta < 0) {
    if (HorizontalOffset == 0) return;
    amount = -((-delta + step - 1) / step) * step;
    if (-amount > HorizontalOffset) amount = -HorizontalOffset;
  } else {
    amount = (delta + step - 1) / step * step;
  }
  if (amount == 0) return;
  HideEditCaret();
  HorizontalOffset += amount;
  if (!MainWindow) return;
  RECT inner = InnerTextArea();
  HDC hdc = amount > -SIDE_SCROLL_LIMIT && amount < SIDE_SCROLL_LIMIT ? GetDC(MainWindow) : HDC();
  RECT update = inner;
  if (hdc) {
    ScrollDC(hdc, -amount, 0, &inner, &inner, HRGN(), &update);
    ReleaseDC(MainWindow, hdc);
  }
  InvalidateRect(MainWindow, &update, TRUE);
  UpdateWindow(MainWindow);
}

void KeepCaretInView() {
  std::int32_t left = CaretX - ClientRect.right / 2 - HorizontalOffset - 6;
  if (left < 0 && HorizontalOffset > 0) {
    ScrollHorizontally(left);
    return;
  }
  std::int32_t right = CaretX + CaretWidth - HorizontalOffset;
  std::int32_t limit = ClientRect.right - GetSystemMetrics(SM_CXVSCROLL);
  if (right > limit) ScrollHorizontally(right - limit);
}
