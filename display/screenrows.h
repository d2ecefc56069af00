// The screen row table, the geometry of the text area, scrolling and following the cursor.
//
// The main window shows the text as rows of RowHeight pixels between the toolbar (TextTop)
// and the status line. ScreenRows holds RowCount + 2 records: record i describes row i,
// record RowCount the first row below the window (its start says where the text goes on),
// and one spare record. Invariants:
//   - rows are valid (ROW_VALID) from row 0 down to the first record without it;
//   - row 0 starts at ScreenTop;
//   - a valid row starts where the layout of the row above it ended;
//   - a record whose flags are 0 is laid out again (PaintRow) before it is used.
// Scrolling moves the records together with the pixels (ScrollDC), so rows that stay
// visible are never laid out again. The text store moves the start positions of the
// records when text is inserted or deleted (AdjustScreenRows), which is why the record
// is a plain struct with the start position as its first field.
//
// Every walk over the rows that goes upwards stops at row 0: an empty text marks row 0
// itself with ROW_AT_END, and no walk may step to row -1.
#pragma once

#include "platform/types.h"
#include "store/textpos.h"

#include <cstdint>

constexpr BYTE ROW_VALID = 0x01;              // the start fields are known
constexpr BYTE ROW_CONTINUES = 0x02;          // the row's line continues on the next row
constexpr BYTE ROW_AT_END = 0x08;             // the row begins at the end of the text ("~")
constexpr BYTE ROW_REFRESH_BACKGROUND = 0x20; // the row waits for an idle background refresh

constexpr int DEFAULT_ROW_HEIGHT = 13; // row height until a font has been chosen
constexpr int ROW_TABLE_EXTRA = 2;     // records beyond RowCount in the table
constexpr int BASE_LEFT_MARGIN = 6;    // left margin without line numbers

// InvalidateSpan flags.
constexpr int SPAN_ERASE = 0x01;         // erase the background
constexpr int SPAN_TO_BOTTOM = 0x02;     // go on to the bottom unless the span ends in its first row
constexpr int SPAN_ALWAYS_BOTTOM = 0x04; // with SPAN_TO_BOTTOM: go on to the bottom in every case
constexpr int SPAN_WHOLE_LAST = 0x08;    // do not cut the last row at the span's end

// ScrollOneRow directions.
constexpr int SCROLL_FORWARD = 1; // show the next row at the bottom
constexpr int SCROLL_BACK = 0;    // show the previous row at the top

// ScrollRowsBelowCursor flags.
constexpr int GAP_REPAINT_CURSOR_ROW = 0x01; // also repaint the cursor row

constexpr int NO_ROW = -1; // a row index that names no row

// One record of the screen row table.
struct ScreenRow {
  TextPos start;            // the row's first character (page and offset)
  std::uint32_t startIndex; // absolute offset of the row's first character
  std::int32_t endX; // x (text coordinates) after the last thing drawn, when the row ends at a line end
  WORD continuation; // 0: the row begins a line; k: the k-th further row of a broken line
  BYTE flags;        // ROW_ bits
};

// The table and its counts.
extern ScreenRow *ScreenRows;   // RowCount + ROW_TABLE_EXTRA records; null when there is no table
extern int RowCount;            // rows at least partly visible (at least 1)
extern int FullRowCount;        // rows wholly visible (at least 1)
extern int CursorRow;           // the row that holds the cursor (set by the painter)
extern bool LayoutChanged;      // the last row layout rewrote the next row's record
extern bool FullRepaintPending; // RedrawAll asked the painter to paint every row

// Geometry (pixels).
extern RECT ClientRect;               // client rectangle of the main window
extern int TextTop;                   // top of the text area: the toolbar's height
extern int TextHeight;                // client bottom - TextTop - status line height
extern int RowHeight;                 // height of one row: the current font's character height
extern int AverageWidth;              // tmAveCharWidth of the current font; 0 until measured
extern bool FixedPitch;               // "W" and "i" have the same width: widths are count x AverageWidth
extern int LeftMargin;                // x at which text starts (room for line numbers)
extern int LineNumberDigits;          // digits of the line-number column (4 or more)
extern int RightLimit;                // room kept at the right for broken rows: scroll bar width + 4
extern std::int32_t HorizontalOffset; // pixels subtracted from every text x when drawing
extern std::uint32_t FirstLineNumber; // PosLine of ScreenTop (hexadecimal mode: its row)

// The vertical scroll bar.
extern HWND ScrollBarWindow;        // the "ScrollBar" child of the main window, 0 when none
extern int ScrollShift;             // k: scroll positions are line numbers shifted right by k
extern std::int32_t ScrollMaximum;  // the scaled maximum given to SetScrollRange
extern std::int32_t ScrollPosition; // the scaled position given to SetScrollPos
extern bool ScrollBarDisabled;      // the bar is disabled (nothing to scroll)

// Start-up: creates the scroll bar and the row table for the current client size.
// Reports failure (string 300) and returns 0 when the table cannot be allocated.
int CreateScreenRows();

// Frees the table and destroys the scroll bar (WM_DESTROY).
void DestroyScreenRows();

// Records a new client size (WM_SIZE) before AdaptToHeight is called.
void SetClientSize(int width, int height);

// Sets the top of the text area; without it the table takes the toolbar's height.
void SetTextTop(int top);

// True while scrolling requests are ignored (the session is ending, or there is no table).
bool ScrollingRefused();

// Recomputes TextHeight, RowCount and FullRowCount from the geometry.
void ComputeRowCounts();

// Recomputes LineNumberDigits and LeftMargin from the number of lines.
void ComputeLeftMargin();

// Clears the table and repaints the whole text area.
void RedrawAll();

// Scrolls the text by one row (SCROLL_FORWARD or SCROLL_BACK).
void ScrollOneRow(int direction);

// Opens (delta 1) or closes (delta -1) a gap of one row below the cursor row.
void ScrollRowsBelowCursor(int delta, int flags);

// Makes the line that a scroll-bar position stands for the first line.
void ScrollToThumb(int position);

// Makes position the cursor, scrolls it into view, places the caret, updates the status.
void FollowCursor(TextPos position);

// Puts ScreenTop about half a window above position and redraws.
void CentreOn(TextPos position);

// Adapts the row counts and the table to a new client bottom.
void AdaptToHeight(int oldBottom, int newBottom);

// Recomputes FirstLineNumber and the scroll bar's range and position.
void UpdateScrollBar();

// After changes that were made without showing them (an undo): repaints from the row that
// holds offset to the bottom, or, when the changes began above the top of the screen,
// moves the top back to the start of its row and redraws in full.
void RepaintFromOffset(std::uint32_t offset);

// Invalidates the screen area that shows length bytes from position (SPAN_ flags).
void InvalidateSpan(TextPos position, std::uint32_t length, int flags);

// Lays out (without drawing) the rows from the top down to row, so that row's record and
// flags are known (the mouse asks before it reads them).
void KnowRowsThrough(int row);

// Scrolls sideways by delta pixels, in steps of 5 average widths.
void ScrollHorizontally(std::int32_t delta);

// Scrolls sideways so that the caret is visible.
void KeepCaretInView();

// Limits rect to the text area; inner also leaves out 2 pixels at the top and the bottom.
void TextAreaRect(RECT *rect, bool inner);

// The top of row i: i x RowHeight, plus TextTop + 2 unless relative.
int RowTop(int row, bool relative);

// The number of lines (or of 16-byte rows in hexadecimal mode) the text has.
std::uint32_t TotalDisplayLines();

// The effective MaxScroll: the option, or FullRowCount - 2 (at least 0) when it is 0.
int EffectiveMaxScroll();

// Background-bitmap hooks (filled by the background bitmap code).
void MarkRowsForRefresh(int fromRow); // marks the rows from fromRow to the last for the idle refresh
