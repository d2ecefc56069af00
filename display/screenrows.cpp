// The screen row table and the geometry of the text area: creating and resizing the
// table, the full redraw, the vertical scroll bar's range.
#include "display/screenrows.h"

#include "app/app.h"
#include "app/options.h"
#include "app/pump.h"
#include "display/caret.h"
#include "display/paint.h"
#include "display/status.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "settings/settings.h"
#include "store/charclass.h"
#include "store/clients.h"

#include <cstring>

// Owns the table of screen row records and derives the text area's geometry from the client
// rectangle, the toolbar, the status line and the row height. CreateScreenRows computes the counts
// before it allocates, since the table's size follows RowCount; AdaptToHeight repeats this for a
// new height but carries the old records over. RedrawAll zeroes the records and has the painter
// fill them again, and UpdateScrollBar scales line numbers to the range the bar takes. Callbacks
// registered during static initialization let the text store visit or reset the rows and let idle
// time refresh marked backgrounds.
ScreenRow *ScreenRows = nullptr;
int RowCount = 1;
int FullRowCount = 1;
int CursorRow = 0;
bool LayoutChanged = false;
bool FullRepaintPending = false;
RECT ClientRect;
int TextTop = 0;
int TextHeight = 0;
int RowHeight = DEFAULT_ROW_HEIGHT;
int AverageWidth = 0;
bool FixedPitch = false;
int LeftMargin = BASE_LEFT_MARGIN;
int LineNumberDigits = 4;
int RightLimit = 0;
std::int32_t HorizontalOffset = 0;
std::uint32_t FirstLineNumber = 0;
HWND ScrollBarWindow;
int ScrollShift = 0;
std::int32_t ScrollMaximum = 0;
std::int32_t ScrollPosition = 0;
bool ScrollBarDisabled = false;

namespace {

constexpr std::int32_t SCROLL_RANGE_LIMIT = 32000;  // SetScrollRange takes 16-bit values
constexpr std::uint32_t FIRST_DIGIT_DIVISOR = 1000; // line numbers have at least 4 digits
constexpr int MIN_LINE_DIGITS = 4;

HLOCAL TableHandle;        // the block behind ScreenRows
bool TextTopFixed = false; // SetTextTop chose the text top (otherwise: the toolbar's height)

// Allocates a zeroed table of rows + ROW_TABLE_EXTRA records; null when memory is short.
ScreenRow *AllocateTable(int rows, HLOCAL *handle) {
  UINT bytes = static_cast<UINT>((rows + ROW_TABLE_EXTRA) * sizeof(ScreenRow));
  *handle = LocalAlloc(LPTR, bytes);
  if (!*handle) return nullptr;
  auto *table = static_cast<ScreenRow *>(LocalLock(*handle));
  // On a failed lock the block is given back and the handle cleared, so the caller never keeps a
  // handle without a table.
  if (!table) {
    LocalFree(*handle);
    *handle = HLOCAL();
  }
  return table;
}

// Clears both the handle and the pointer, so a second call does nothing and code that tests
// ScreenRows sees that the table is gone.
void FreeTable() {
  if (TableHandle) {
    LocalUnlock(TableHandle);
    LocalFree(TableHandle);
  }
  TableHandle = HLOCAL();
  ScreenRows = nullptr;
}

int ScrollBarX() { return ClientRect.right - GetSystemMetrics(SM_CXVSCROLL) - (NewLook() ? 2 : 0); }

void PlaceScrollBar() {
  if (ScrollBarWindow)
    SetWindowPos(ScrollBarWindow, HWND(), ScrollBarX(), TextTop, GetSystemMetrics(SM_CXVSCROLL), TextHeight,
                 SWP_NOZORDER);
}

// How many rows the table must shift so that the cursor row stays among the full rows.
int ShiftForCursor() { return CursorRow >= FullRowCount ? CursorRow - FullRowCount + 1 : 0; }

// Moves ScreenTop forward over shift rows, by their records.
void ShiftTop(int shift) {
  // The start of a record is known only with ROW_VALID; without it ScreenTop, the cursor row and
  // the caret stay as they are. This reads the current table, so it must run before that table is
  // freed.
  if (shift <= 0 || !(ScreenRows[shift].flags & ROW_VALID)) return;
  SetScreenTop(ScreenRows[shift].start);
  FirstLineNumber += static_cast<std::uint32_t>(shift);
  CursorRow -= shift;
  CaretY -= shift * RowHeight;
}

// Copies the old records, shifted, into the new table.
void CopyRecords(ScreenRow *to, int newRows, const ScreenRow *from, int oldRows, int shift) {
  // The extra records are copied too, because the one after the last row says where the text goes
  // on. Growing from 10 rows to 20 without a shift copies 12 records; the other 10 stay zeroed,
  // and flags of 0 have them laid out when needed.
  int rows = (oldRows < newRows ? oldRows : newRows) + ROW_TABLE_EXTRA;
  for (int i = 0; i < rows && i + shift < oldRows + ROW_TABLE_EXTRA; ++i) to[i] = from[i + shift];
}

void InvalidateAfterResize(int oldBarX, int oldBottom, int newBottom, bool shifted) {
  if (!MainWindow) return;
  RECT area = ClientRect;
  // A shift moves every visible row, so the whole text area is repainted and not just the strip at
  // the bottom.
  if (shifted) {
    TextAreaRect(&area, false);
    InvalidateRect(MainWindow, &area, TRUE);
  }
  if (NewLook()) {
    int newBarX = ScrollBarX();
    if (oldBarX != newBarX) {
      RECT strip{oldBarX < newBarX ? oldBarX : newBarX, TextTop, oldBarX < newBarX ? newBarX : oldBarX,
                 ClientRect.bottom};
      InvalidateRect(MainWindow, &strip, TRUE);
    } else {
      RECT frame{ClientRect.right - 2, TextTop, ClientRect.right, ClientRect.bottom};
      InvalidateRect(MainWindow, &frame, FALSE);
    }
  }
  // Starts 2 pixels above the status line of the smaller window, which covers its old and its new
  // place. With a status line of 20 pixels, going from 400 to 500 repaints 378 to 500, and going
  // from 500 to 400 repaints 378 to 400.
  int low = oldBottom < newBottom ? oldBottom : newBottom;
  RECT bottom{0, low - StatusLineHeight - 2, ClientRect.right, newBottom};
  InvalidateRect(MainWindow, &bottom, TRUE);
}

} // namespace

bool ScrollingRefused() { return !ScreenRows || PagingDisabled; }

void SetClientSize(int width, int height) { ClientRect = RECT{0, 0, width, height}; }

void SetTextTop(int top) {
  TextTop = top;
  TextTopFixed = true;
}

// Needs ClientRect, TextTop, StatusLineHeight and RowHeight to be current. With TextHeight 200 and
// RowHeight 13, RowCount is 208 / 13 = 16 and FullRowCount is 198 / 13 = 15, so the last row is
// cut off. If either count falls below 1, both become 1, so there is always a row 0.
void ComputeRowCounts() {
  TextHeight = ClientRect.bottom - TextTop - StatusLineHeight;
  RowCount = (TextHeight + RowHeight - 5) / RowHeight;
  FullRowCount = (TextHeight - 2) / RowHeight;
  if (RowCount < 1 || FullRowCount < 1) RowCount = FullRowCount = 1;
}

std::uint32_t TotalDisplayLines() {
  // Rounds up, so 17 bytes make 2 rows and an empty text makes 0. The ULL constant makes the sum
  // 64 bits wide, so it can't wrap for a length near the 32-bit limit.
  if (HexMode)
    return static_cast<std::uint32_t>((HEX_BYTES_PER_ROW - 1ULL + TextLength()) / HEX_BYTES_PER_ROW);
  // A last line without a line end still takes a row of its own.
  return static_cast<std::uint32_t>(TotalLineEnds) + (TextEndsWithoutLineEnd() ? 1 : 0);
}

int EffectiveMaxScroll() {
  if (MaxScroll > 0) return MaxScroll;
  return FullRowCount - 2 > 0 ? FullRowCount - 2 : 0;
}

void ComputeLeftMargin() {
  if (!LineNumber || HexMode) {
    LeftMargin = BASE_LEFT_MARGIN;
    return;
  }
  std::uint64_t lines = TotalDisplayLines();
  int digits = MIN_LINE_DIGITS;
  // The column widens before the extra digit is needed: 8999 lines give 8 and keep 4 digits, while
  // 9000 give 9 and make 5. With 4 digits and an average width of 7 the margin is 5 * 7 + 6 = 41,
  // the fifth cell being the space after the number.
  for (std::uint64_t divisor = FIRST_DIGIT_DIVISOR; lines / divisor >= 9; divisor *= 10) ++digits;
  LineNumberDigits = digits;
  LeftMargin = (digits + 1) * AverageWidth + BASE_LEFT_MARGIN;
}

int RowTop(int row, bool relative) { return row * RowHeight + (relative ? 0 : TextTop + 2); }

// Only ever shrinks the rectangle, so the caller must fill it first, for example with ClientRect.
void TextAreaRect(RECT *rect, bool inner) {
  int top = TextTop + (inner ? 2 : 0);
  int bottom = StatusLineTop() - (inner ? 2 : 0);
  int right = ScrollBarX() - (NewLook() ? 2 : 0);
  if (rect->top < top) rect->top = top;
  if (rect->bottom > bottom) rect->bottom = bottom;
  if (rect->right > right) rect->right = right;
  if (NewLook() && rect->left < 2) rect->left = 2;
}

int CreateScreenRows() {
  if (!TextTopFixed && MainWindow) TextTop = ToolbarHeight();
  ComputeRowCounts();
  FreeTable();
  ScreenRows = AllocateTable(RowCount, &TableHandle);
  if (!ScreenRows) {
    MessageBoxId(MB_ICONHAND | MB_OK, IDS_NO_LOCAL_MEMORY);
    return 0;
  }
  // The bar is created once, and only after the table exists; a later call keeps the existing
  // window.
  if (MainWindow && !ScrollBarWindow)
    ScrollBarWindow =
        CreateWindow("ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, ScrollBarX(), TextTop,
                     GetSystemMetrics(SM_CXVSCROLL), TextHeight, MainWindow, HMENU(), hInst, nullptr);
  return 1;
}

void DestroyScreenRows() {
  FreeTable();
  if (ScrollBarWindow && IsWindow(ScrollBarWindow)) DestroyWindow(ScrollBarWindow);
  ScrollBarWindow = HWND();
}

void RedrawAll() {
  if (!ScreenRows) return;
  RemoveCaret();
  ComputeLeftMargin();
  FirstLineNumber = ScreenTop.page ? StepScreenTop(PosLine) : 0;
  RECT area = ClientRect;
  TextAreaRect(&area, false);
  if (MainWindow) {
    // Takes the text area out of the pending update so that UpdateWindow paints only what waits
    // outside it. The text area is invalidated again below, once its records are cleared.
    ValidateRect(MainWindow, &area);
    UpdateWindow(MainWindow);
  }
  std::memset(ScreenRows, 0, (RowCount + ROW_TABLE_EXTRA) * sizeof(ScreenRow));
  FullRepaintPending = true;
  if (MainWindow) {
    InvalidateRect(MainWindow, &area, TRUE);
    UpdateWindow(MainWindow);
  }
  // UpdateWindow paints nothing when, for instance, the window is hidden. If the first or the
  // first not wholly visible record is still unset, the rows are painted directly so that the
  // table gets filled.
  if (ScreenRows[0].flags && ScreenRows[FullRowCount].flags) return;
  HDC hdc = MainWindow ? GetDC(MainWindow) : HDC();
  PaintRows(hdc, &area);
  if (hdc) ReleaseDC(MainWindow, hdc);
}

void AdaptToHeight(int oldBottom, int newBottom) {
  int oldRows = RowCount, oldFull = FullRowCount, oldHeight = TextHeight;
  int oldBarX = ScrollBarX();
  ClientRect.bottom = newBottom;
  ComputeRowCounts();
  HLOCAL handle;
  // The new table is allocated before the old one is freed, so a failure leaves a usable table.
  ScreenRow *table = AllocateTable(RowCount, &handle);
  if (!table) {
    // The old table stays, and with it the counts it was made for.
    RowCount = oldRows;
    FullRowCount = oldFull;
    TextHeight = oldHeight;
    MessageBoxId(MB_ICONHAND | MB_OK, IDS_NO_LOCAL_MEMORY);
    return;
  }
  int shift = 0;
  if (ScreenRows) {
    // With 10 full rows and the cursor on row 12 the shift is 3, which puts the cursor on row 9,
    // the last full one.
    shift = ShiftForCursor();
    ShiftTop(shift);
    CopyRecords(table, RowCount, ScreenRows, oldRows, shift);
  }
  FreeTable();
  ScreenRows = table;
  TableHandle = handle;
  PlaceScrollBar();
  InvalidateAfterResize(oldBarX, oldBottom, newBottom, shift > 0);
  if (CommandLineWindow) {
    const StatusField &field = StatusFields[FIELD_MESSAGE];
    MoveWindow(CommandLineWindow, field.x + 1, StatusLineTop() + 5, field.width - 1, CommandLineHeight, TRUE);
  }
  if (MainWindow) {
    UpdateWindow(MainWindow);
    // The shift changed CaretY, so the caret has to be shown at its new place.
    if (shift > 0) ShowEditCaret();
  }
}

void UpdateScrollBar() {
  if (!ScreenRows) return;
  std::uint32_t total = TotalDisplayLines();
  std::int64_t maximum = static_cast<std::int64_t>(total) - FullRowCount;
  if (maximum < 0) maximum = 0;
  FirstLineNumber = TextLength() == 0 ? 0 : StepScreenTop(PosLine);
  // The top line can lie beyond the last full window, for instance when only a few lines show at
  // the end; raising the maximum keeps the position within the range.
  if (FirstLineNumber > maximum) maximum = FirstLineNumber;
  int shift = 0;
  while (maximum > SCROLL_RANGE_LIMIT) {
    ++shift;
    maximum >>= 1;
  }
  ScrollShift = shift;
  ScrollMaximum = static_cast<std::int32_t>(maximum);
  ScrollPosition = static_cast<std::int32_t>(FirstLineNumber >> shift);
  bool enable = ScrollMaximum != 0 || ScrollPosition != 0;
  // ScrollBarDisabled still holds the previous state here, so equality means that the state
  // changes.
  if (ScrollBarWindow && enable == ScrollBarDisabled) EnableWindow(ScrollBarWindow, enable);
  ScrollBarDisabled = !enable;
  if (ScrollBarWindow && enable) {
    // The range is set without redrawing; SetScrollPos then redraws the bar once for both.
    SetScrollRange(ScrollBarWindow, SB_CTL, 0, ScrollMaximum, FALSE);
    SetScrollPos(ScrollBarWindow, SB_CTL, ScrollPosition, TRUE);
  }
}

void MarkRowsForRefresh(int fromRow) {
  if (!ScreenRows) return;
  for (int i = fromRow < 0 ? 0 : fromRow; i < RowCount; ++i) ScreenRows[i].flags |= ROW_REFRESH_BACKGROUND;
  IdleRefreshPending = true;
}

namespace {

// The store moves the row starts with their bytes and clears the rows with the text.
void VisitRowStarts(RowStartVisit visit, void *context) {
  if (ScreenRows == nullptr) return;
  // Includes record RowCount, whose start must follow the text as well; the spare record is left
  // out.
  for (int i = 0; i <= RowCount; ++i) visit(ScreenRows[i].start, ScreenRows[i].startIndex, context);
}

// The records are scanned from the bottom, where the largest offsets usually are.
bool AllRowsStartBefore(DWORD abs) {
  if (ScreenRows == nullptr) return true;
  for (int i = RowCount; i >= 0; --i)
    if (ScreenRows[i].startIndex >= abs) return false;
  return true;
}

// Zeroed flags make each row be laid out again before use.
void ResetRows() {
  FirstLineNumber = 0;
  if (ScreenRows != nullptr)
    std::memset(ScreenRows, 0, sizeof(ScreenRow) * static_cast<std::size_t>(RowCount + ROW_TABLE_EXTRA));
}

// Only the initializer's side effect matters: it hands the three callbacks to the store before
// they are needed, and the bool itself is not read.
[[maybe_unused]] const bool RowsRegistered = [] {
  StoreClient.visitRowStarts = VisitRowStarts;
  StoreClient.rowStartsBefore = AllRowsStartBefore;
  StoreClient.rowsReset = ResetRows;
  return true;
}();

} // namespace

namespace {

// Refreshes the background of one marked row in idle time; false when no row is left.
bool IdleRefreshStep() {
  for (int i = 0; ScreenRows && i < RowCount; ++i) {
    if (!(ScreenRows[i].flags & ROW_REFRESH_BACKGROUND)) continue;
    // The mark is cleared before the row is invalidated, so each call deals with one row and the
    // next call finds the one after it.
    ScreenRows[i].flags &= static_cast<BYTE>(~ROW_REFRESH_BACKGROUND);
    if (!RefreshBackground) return false;
    int top = i * RowHeight + TextTop + 2;
    RECT r{0, top, ClientRect.right, top + RowHeight};
    InvalidateRect(MainWindow, &r, TRUE);
    // Rows are found from the top down, so nothing can remain after the last one. For an earlier
    // row the answer is true even if no other is marked; the next call then finds none and returns
    // false.
    return i != RowCount - 1;
  }
  return false;
}

[[maybe_unused]] const bool RowsPumped = [] {
  PumpClient.idleRefreshStep = IdleRefreshStep;
  return true;
}();

} // namespace
