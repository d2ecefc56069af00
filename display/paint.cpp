// The paint loop, the layout steps shared by both row formats, and the drawing helpers.
#include "display/paint.h"

#include "app/app.h"
#include "command/insert.h"
#include "command/interp.h"
#include "command/selection.h"
#include "display/caret.h"
#include "display/fonts.h"
#include "display/rowlayout.h"
#include "display/status.h"
#include "files/readfile.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "settings/settings.h"
#include "store/charclass.h"
#include "store/utf8.h"

#include <cstring>

// Lays the text out as screen rows and paints them, together with the frame, the toolbar strip and
// the status line. Each row goes through BeginLayout, LayoutRow and EndRow; EndRow writes where
// the next row starts into ScreenRows, so a row can be laid out only after the one above it. The
// same steps run with a null device context when only row starts, the caret or an x is wanted.
// LayoutChanged and NextStartMoved describe the latest layout alone and must be read before the
// next one begins.
void (*ToolbarPainter)(HDC hdc, const RECT *rect);

int ColumnOfCursor = 1;
HBRUSH SelectionBrush;

namespace {

COLORREF SelectionBrushColor = 0; // the colour SelectionBrush was made with
bool NextStartMoved = false;      // the last row layout moved the start of a valid next row

// Keeps a single cached brush and remakes it when the colour differs. The handle stays owned here:
// callers must not delete it or hold it across a call with another colour.
HBRUSH BrushFor(COLORREF color) {
  if (!SelectionBrush || SelectionBrushColor != color) {
    if (SelectionBrush) DeleteObject(SelectionBrush);
    SelectionBrush = CreateSolidBrush(color);
    SelectionBrushColor = color;
  }
  return SelectionBrush;
}

// The frame of the newer look: a sunken edge around the text area.
void DrawTextAreaFrame(HDC hdc, const RECT *rect) {
  int bottom = StatusLineTop();
  // The left edge takes the pixel columns 0 and 1, so a rectangle that starts at 2 or further
  // right does not touch it.
  if (rect->left <= 1) {
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ old = SelectObject(hdc, shadow);
    MoveTo(hdc, 0, TextTop - 1);
    LineTo(hdc, 0, bottom);
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    MoveTo(hdc, 1, TextTop);
    LineTo(hdc, 1, bottom);
    // The pens must be out of the device context before they are deleted; the black stock pen is
    // not ours to delete.
    SelectObject(hdc, old);
    DeleteObject(shadow);
  }
  if (rect->right >= ClientRect.right - 1) {
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HGDIOBJ old = SelectObject(hdc, shadow);
    MoveTo(hdc, ClientRect.right - 2, TextTop - 1);
    LineTo(hdc, ClientRect.right - 2, bottom);
    SelectObject(hdc, light);
    MoveTo(hdc, ClientRect.right - 1, TextTop - 1);
    LineTo(hdc, ClientRect.right - 1, bottom);
    SelectObject(hdc, old);
    DeleteObject(shadow);
    DeleteObject(light);
  }
}

// The y below which no row is painted for this rectangle.
int RowsBottomLimit(const RECT *rect) {
  int limit = StatusLineTop() - 2;
  const ScreenRow &below = ScreenRows[RowCount];
  // Stopping at the rectangle's bottom is allowed only when the record below the last row is
  // already known, by its end flag or its page. Otherwise the rows down to the status line are
  // laid out, which fills that record in. With the status line at 500 the limit is 498; a
  // rectangle ending at 200 lowers it to 200.
  if (rect->bottom < limit && !FullRepaintPending && ((below.flags & ROW_AT_END) || below.start.page))
    limit = rect->bottom;
  // The request for a full repaint holds for one paint only.
  FullRepaintPending = false;
  return limit;
}

// Paints the rows the rectangle touches, and goes on below a row whose layout changed the next
// record, until a layout leaves that record as it was.
void PaintRowsIn(HDC hdc, const RECT *rect) {
  int limit = RowsBottomLimit(rect);
  bool previousChanged = false, previousMoved = false;
  int y = TextTop + 2;
  int row = 0;
  // Row RowCount is included: it is the row below the last full one, of which only a part may fit.
  for (; row < RowCount + 1 && y < limit; ++row, y += RowHeight) {
    if (y + RowHeight >= rect->top || previousChanged) {
      RowLayout layout;
      BeginLayout(&layout, hdc, row, y, 0);
      LayoutRow(&layout);
      // Both flags are copied now because the next BeginLayout clears them.
      previousChanged = LayoutChanged;
      previousMoved = NextStartMoved;
    } else {
      previousChanged = previousMoved = false;
    }
  }
  // The last row painted moved the start of the row below the rectangle (a broken line
  // that reflowed, bytes that moved in hexadecimal mode): the rows from there on show the
  // old starts and are painted again by the next WM_PAINT.
  if (hdc && MainWindow && previousMoved && row < RowCount) {
    RECT rest = ClientRect;
    TextAreaRect(&rest, true);
    if (y > rest.top) rest.top = y;
    if (rest.bottom > rest.top) InvalidateRect(MainWindow, &rest, TRUE);
  }
}

// Gives a device context for measuring when the caller has none, with the row font selected. Hand
// both the result and *old to ReleaseScreenDC; *old is null when no font was selected.
HDC ScreenDCWithFont(HGDIOBJ *old) {
  HDC screen = GetDC(HWND());
  HFONT font = CurrentRowFont();
  *old = screen && font ? SelectObject(screen, font) : HGDIOBJ();
  return screen;
}

void ReleaseScreenDC(HDC screen, HGDIOBJ old) {
  if (!screen) return;
  if (old) SelectObject(screen, old);
  ReleaseDC(HWND(), screen);
}

} // namespace

// PeekChar moves the position it is given past page ends, so it works on the by-value copy and the
// caller's position stays put.
TextPos NormalisedPos(TextPos pos) {
  PeekChar(&pos);
  return pos;
}

// Compares page and offset only. The end of one page and the start of the next can mean the same
// character, so normalise both sides first.
bool SamePos(const TextPos &a, const TextPos &b) { return a.page == b.page && a.offset == b.offset; }

void MeasureAverageWidth(HDC hdc) {
  HGDIOBJ old;
  HDC dc = hdc ? hdc : ScreenDCWithFont(&old);
  TEXTMETRIC tm;
  SIZE w{}, i{};
  if (dc && GetTextMetrics(dc, &tm)) {
    // At least 1, because 0 means "not measured yet" to BeginLayout and PaintRows.
    AverageWidth = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 1;
    GetTextExtentPoint(dc, "W", 1, &w);
    GetTextExtentPoint(dc, "i", 1, &i);
    // The font counts as fixed pitch when its widest and narrowest sample letters are equally
    // wide.
    FixedPitch = w.cx == i.cx;
  }
  if (!hdc) ReleaseScreenDC(dc, old);
  ComputeLeftMargin();
}

int TextWidth(HDC hdc, const char *text, int count) {
  if (count <= 0) return 0;
  // A fixed-pitch font needs no measuring: 3 characters at an average width of 8 give 24.
  if (FixedPitch && AverageWidth > 0) return count * AverageWidth;
  SIZE size{};
  if (hdc) {
    GetTextExtentPoint(hdc, text, count, &size);
    return size.cx;
  }
  HGDIOBJ old;
  HDC screen = ScreenDCWithFont(&old);
  if (screen) GetTextExtentPoint(screen, text, count, &size);
  ReleaseScreenDC(screen, old);
  return size.cx;
}

// Has no fixed-pitch shortcut, since count is in bytes and a character may take several of them.
int Utf8TextWidth(HDC hdc, const char *text, int count) {
  if (count <= 0) return 0;
  SIZE size{};
  if (hdc) {
    GetTextExtentUtf8(hdc, text, count, &size);
    return size.cx;
  }
  HGDIOBJ old;
  HDC screen = ScreenDCWithFont(&old);
  if (screen) GetTextExtentUtf8(screen, text, count, &size);
  ReleaseScreenDC(screen, old);
  return size.cx;
}

void DrawRun(HDC hdc, std::int32_t x, int y, const char *text, int count, bool highlighted) {
  if (!hdc || count == 0) return;
  // From text to window coordinates: x 120 with the text scrolled by 50 is drawn at 70.
  std::int32_t wx = x - HorizontalOffset;
  if (wx < DRAW_MIN_X || wx > ClientRect.right) return;
  if (highlighted) {
    SetBkMode(hdc, OPAQUE);
    SetBkColor(hdc, MatchHighlight ? ShowMatchBackground : SelectedBackground);
    SetTextColor(hdc, MatchHighlight ? ShowMatchText : SelectedText);
    TextOut(hdc, wx, y, text, count);
    // Back to the transparent mode PaintRows set, so that later text does not fill its own
    // background.
    SetBkMode(hdc, TRANSPARENT);
  } else {
    SetTextColor(hdc, TextColor);
    TextOut(hdc, wx, y, text, count);
  }
}

void DrawRunUtf8(HDC hdc, std::int32_t x, int y, const char *text, int count, const int *dx,
                 bool highlighted) {
  if (!hdc || count == 0) return;
  std::int32_t wx = x - HorizontalOffset;
  if (wx < DRAW_MIN_X || wx > ClientRect.right) return;
  if (highlighted) {
    SetBkMode(hdc, OPAQUE);
    SetBkColor(hdc, MatchHighlight ? ShowMatchBackground : SelectedBackground);
    SetTextColor(hdc, MatchHighlight ? ShowMatchText : SelectedText);
    TextOutUtf8(hdc, wx, y, text, count, dx);
    SetBkMode(hdc, TRANSPARENT);
  } else {
    SetTextColor(hdc, TextColor);
    TextOutUtf8(hdc, wx, y, text, count, dx);
  }
}

// Takes its colour by the same rule as DrawRun's highlighted text, so filled stretches and runs
// join without a seam. An empty or reversed span draws nothing.
void FillSelection(HDC hdc, std::int32_t fromX, std::int32_t toX, int y) {
  if (!hdc || toX <= fromX) return;
  RECT r{fromX - HorizontalOffset, y, toX - HorizontalOffset, y + RowHeight};
  FillRect(hdc, &r, BrushFor(MatchHighlight ? ShowMatchBackground : SelectedBackground));
}

void ReleasePaintObjects() {
  if (SelectionBrush) DeleteObject(SelectionBrush);
  // A cleared handle makes BrushFor create a new brush; the remembered colour can stay, as the
  // handle is tested first.
  SelectionBrush = HBRUSH();
}

void KnowRowsThrough(int row) {
  // Row 0 has no row above to write its record, so it is laid out itself.
  if (!(ScreenRows[0].flags & ROW_VALID)) {
    RowLayout layout;
    BeginLayout(&layout, HDC(), 0, RowTop(0, false), 0);
    LayoutRow(&layout);
  }
  // Asking for the rows above row + 1 includes row itself, whose layout writes the record after
  // it.
  if (row + 1 <= RowCount) LayoutRowsAbove(row + 1);
}

void LayoutRowsAbove(int row) {
  // Looks upward for the nearest valid record and stops at row 0, whose start comes from
  // ScreenTop. For row 5 with 3 and 4 invalid and 2 valid, rows 2, 3 and 4 are laid out, and 4
  // writes the record of 5.
  int k = row - 1;
  while (k > 0 && !(ScreenRows[k].flags & ROW_VALID)) --k;
  for (int i = k < 0 ? 0 : k; i < row; ++i) {
    RowLayout layout;
    BeginLayout(&layout, HDC(), i, RowTop(i, false), 0);
    LayoutRow(&layout);
  }
}

void BeginLayout(RowLayout *layout, HDC hdc, int row, int y, int mode) {
  // Zeroing gives an empty run, no caret and no target, so a caller must set the target after this
  // call.
  std::memset(static_cast<void *>(layout), 0, sizeof *layout);
  layout->hdc = hdc;
  layout->row = row;
  layout->y = y;
  layout->mode = mode;
  if (AverageWidth == 0) MeasureAverageWidth(hdc);
  ScreenRow &record = ScreenRows[row];
  if (row == 0) {
    ComputeLeftMargin();
    // The top row follows ScreenTop, not its record. The recorded index is reused only while the
    // record still names the same start; otherwise it is worked out from the position.
    layout->pos = NormalisedPos(ScreenTop);
    bool known = (record.flags & ROW_VALID) && SamePos(NormalisedPos(record.start), layout->pos);
    layout->abs = known ? record.startIndex : PosOffset(&layout->pos);
  } else {
    if (!(record.flags & ROW_VALID)) LayoutRowsAbove(row);
    layout->pos = NormalisedPos(record.start);
    layout->abs = record.startIndex;
  }
  // A measuring layout leaves this row's record alone, and EndRow leaves the next one alone.
  if (!(mode & LAYOUT_MEASURE)) {
    // A layout that stops early keeps the flags its last complete layout found.
    bool same =
        (record.flags & ROW_VALID) && SamePos(record.start, layout->pos) && record.startIndex == layout->abs;
    record.flags = static_cast<BYTE>(ROW_VALID | (same ? record.flags & (ROW_CONTINUES | ROW_AT_END) : 0));
    record.start = layout->pos;
    record.startIndex = layout->abs;
  }
  // Cleared only here because LayoutRowsAbove may have run whole layouts that set both flags.
  LayoutChanged = false;
  NextStartMoved = false;
  layout->x = LeftMargin;
  std::uint32_t selEnd = SelectionOffset + SelectionLength;
  // The start is compared strictly. With offset 100 and length 10, a row starting at 105 begins
  // selected, while one starting at 100 begins unselected and SelectionChangesHere reports the
  // change at its first character.
  layout->inSelection = SelectionLength && layout->abs > SelectionOffset && layout->abs < selEnd;
  layout->cursor = NormalisedPos(Cursor);
}

bool LayoutRow(RowLayout *layout) { return HexMode ? LayoutHexRow(layout) : LayoutTextRow(layout); }

bool SelectionChangesHere(const RowLayout *layout) {
  // With no selection there is still a change to report if the layout's state is on, so that it
  // gets switched off.
  if (!SelectionLength && !layout->inSelection) return false;
  bool inside =
      SelectionLength && layout->abs >= SelectionOffset && layout->abs - SelectionOffset < SelectionLength;
  return inside != layout->inSelection;
}

// The whole run is drawn in the current selection state, so flush before changing inSelection. x
// moves on even without a device context, which keeps positions the same whether or not the row is
// drawn.
void FlushRun(RowLayout *layout) {
  if (layout->runLength == 0) return;
  // Here the width was summed as the run was built. Hexadecimal digits take the plain path below
  // even in UTF-8 mode.
  if (Utf8Text() && !HexMode) {
    DrawRunUtf8(layout->hdc, layout->runX, layout->y, layout->run, layout->runLength, layout->runDx,
                layout->inSelection);
    layout->x = layout->runX + layout->runWidth;
    layout->runLength = 0;
    layout->runWidth = 0;
    return;
  }
  DrawRun(layout->hdc, layout->runX, layout->y, layout->run, layout->runLength, layout->inSelection);
  layout->x = layout->runX + TextWidth(layout->hdc, layout->run, layout->runLength);
  layout->runLength = 0;
}

void EndRow(RowLayout *layout) {
  if (layout->mode & LAYOUT_MEASURE) return;
  ScreenRow &current = ScreenRows[layout->row];
  if (layout->continues) current.flags |= ROW_CONTINUES;
  else current.flags &= static_cast<BYTE>(~ROW_CONTINUES);
  // DrawEndMarker sets this flag, so it must run before EndRow; a row without the marker loses it.
  if (!layout->endMarker) current.flags &= static_cast<BYTE>(~ROW_AT_END);
  // Records up to RowCount + 1 are written, so the table needs RowCount + 2 entries.
  if (layout->row + 1 > RowCount + 1) return;
  ScreenRow &next = ScreenRows[layout->row + 1];
  if (!(next.flags & ROW_VALID) || !SamePos(next.start, layout->nextStart) ||
      next.startIndex != layout->nextIndex || next.continuation != layout->nextContinuation) {
    // A valid record whose row now starts elsewhere shows other text than its pixels do; a
    // record that only lost its valid flag (scrolling) keeps its pixels.
    NextStartMoved = (next.flags & ROW_VALID) &&
                     (!SamePos(next.start, layout->nextStart) || next.startIndex != layout->nextIndex);
    next.start = layout->nextStart;
    next.startIndex = layout->nextIndex;
    next.continuation = layout->nextContinuation;
    next.flags = ROW_VALID;
    // Tells PaintRowsIn to paint the next row too, even outside the rectangle.
    LayoutChanged = true;
  }
  // Peeks through a copy and marks the next row as being at the end before it is laid out;
  // RowsBottomLimit reads that mark.
  TextPos probe = layout->nextStart;
  if (CharClass[PeekChar(&probe)] & CC_STOP) next.flags |= ROW_AT_END;
  else next.flags &= static_cast<BYTE>(~ROW_AT_END);
}

void DrawEndMarker(RowLayout *layout, std::int32_t x) {
  layout->endMarker = true;
  if (!(layout->mode & LAYOUT_MEASURE)) ScreenRows[layout->row].flags |= ROW_AT_END;
  if (!layout->hdc || HorizontalOffset >= 32000) return;
  SetTextColor(layout->hdc, EolColor);
  TextOut(layout->hdc, x - HorizontalOffset, layout->y + 2, "~", 1);
}

// Adjusts a caret whose CaretY the caller has already set. In command mode it becomes a bar 2
// pixels high, half a row down: a CaretY of 100 with rows of 16 becomes 108. Replace mode changes
// nothing here.
void PlaceLineEndCaret(int width) {
  if (Mode == MODE_INSERT) {
    CaretWidth = INSERT_CARET_WIDTH;
  } else if (Mode != MODE_REPLACE) {
    CaretWidth = width;
    CaretHeight = 2;
    CaretY += RowHeight / 2;
  }
}

void PaintRow(HDC hdc, int row, int y) {
  if (ReadingFile || !ScreenRows || row < 0 || row > RowCount) return;
  RowLayout layout;
  // Without a device context the layout may end at the caret, before EndRow, and then the next
  // row's record is not updated.
  BeginLayout(&layout, hdc, row, y, hdc ? 0 : LAYOUT_STOP_AT_CARET);
  LayoutRow(&layout);
}

void PaintRows(HDC hdc, const RECT *rect) {
  if (PagingDisabled || !ScreenRows || ReadingFile) {
    // The rows wait for the text, but the frame is the window's: a paint during a read
    // must draw it, or the later redraw of the rows alone leaves its strip blank.
    if (hdc && NewLook() && ScreenRows) DrawTextAreaFrame(hdc, rect);
    return;
  }
  if (MainWindow && ClientRect.right <= 0 && ClientRect.bottom <= 0) GetClientRect(MainWindow, &ClientRect);
  HFONT font = CurrentRowFont();
  HGDIOBJ oldFont = hdc && font ? SelectObject(hdc, font) : HGDIOBJ();
  // Must follow the font selection above, as the widths are taken from the font selected in hdc.
  if (AverageWidth == 0) MeasureAverageWidth(hdc);
  if (RightLimit == 0) RightLimit = GetSystemMetrics(SM_CXVSCROLL) + 4;
  if (hdc && rect->top < TextTop) {
    // Saving and restoring keeps the fonts, colours and clipping of the strip's painter from
    // reaching the rows.
    int saved = SaveDC(hdc);
    if (ToolbarPainter) ToolbarPainter(hdc, rect);
    RestoreDC(hdc, saved);
  }
  if (hdc && rect->bottom > StatusLineTop()) {
    int saved = SaveDC(hdc);
    PaintStatusLine(hdc, rect);
    RestoreDC(hdc, saved);
  }
  if (hdc && NewLook()) {
    DrawTextAreaFrame(hdc, rect);
    int frame = 2;
    // Rows never draw past the text area: the strip between it and the scroll bar is not
    // erased with the text area, so anything drawn there would stay behind.
    RECT area = ClientRect;
    TextAreaRect(&area, false);
    // With a scroll bar 17 wide RightLimit is set to 21 above, so a client width of 800 gives 783,
    // the scroll bar's left edge.
    int right = ClientRect.right - RightLimit + 4;
    if (right > area.right) right = area.right;
    // Comes after the toolbar, status line and frame because the clip shuts them out; its left
    // side of 2 protects the two frame columns.
    IntersectClipRect(hdc, frame, 0, right, StatusLineTop() - 2);
  }
  if (hdc) SetBkMode(hdc, TRANSPARENT);
  PaintRowsIn(hdc, rect);
  if (oldFont) SelectObject(hdc, oldFont);
}

void RepaintStrip(const RECT *rect) {
  if (!MainWindow) return;
  HDC hdc = IsWindowVisible(MainWindow) ? GetDC(MainWindow) : HDC();
  if (!hdc) {
    InvalidateRect(MainWindow, rect, FALSE); // painted with the rest when the window shows
    return;
  }
  // Confines the painters to the strip, so neither they nor the frame can draw over rows that
  // still wait for WM_PAINT.
  IntersectClipRect(hdc, rect->left, rect->top, rect->right, rect->bottom);
  if (rect->top < TextTop) {
    int saved = SaveDC(hdc);
    if (ToolbarPainter) ToolbarPainter(hdc, rect);
    RestoreDC(hdc, saved);
  }
  if (NewLook()) DrawTextAreaFrame(hdc, rect);
  if (rect->bottom > StatusLineTop()) {
    int saved = SaveDC(hdc);
    PaintStatusLine(hdc, rect);
    RestoreDC(hdc, saved);
  }
  ReleaseDC(MainWindow, hdc);
  ValidateRect(MainWindow, rect);
}

int XOfPosition(int row, TextPos position) {
  if (HexMode || !ScreenRows || row < 0 || row > RowCount) return 0;
  RowLayout layout;
  // Writes no record for this row, though rows above it are laid out normally if its start is not
  // yet known.
  BeginLayout(&layout, HDC(), row, RowTop(row, false), LAYOUT_MEASURE);
  layout.target = NormalisedPos(position);
  LayoutTextRow(&layout);
  // A target that was not met gives the x where the layout ended. The result counts from the left
  // margin: x 200 with margin 10 and offset 50 gives 140. It can be negative for text scrolled off
  // to the left, and is capped at the right edge.
  std::int32_t x = (layout.targetFound ? layout.targetX : layout.x) - LeftMargin - HorizontalOffset;
  return x > ClientRect.right ? ClientRect.right : static_cast<int>(x);
}
