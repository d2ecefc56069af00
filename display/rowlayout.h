// The state of one row's layout, shared by the text-mode and hexadecimal-mode row
// formats and the paint loop. Private to the display.
//
// A layout starts at a row's start position and reads the text forward. It draws (when
// it has a device context), places the caret when it meets the cursor, and at the row's
// end writes the next row's record. A layout can also stop early: at the caret (layout
// without a device context, as the caret code needs it) or at a target position
// (measuring the x of a position).
#pragma once

#include "display/paint.h"
#include "display/screenrows.h"
#include "store/textpos.h"

#include <cstdint>

constexpr int LAYOUT_STOP_AT_CARET = 0x01; // return as soon as the caret is placed
constexpr int LAYOUT_MEASURE = 0x02;       // stop at target and report its x; no caret

struct RowLayout {
  HDC hdc;                    // null: lay the row out without drawing
  int row;                    // the row being laid out
  int y;                      // its top in client coordinates
  int mode;                   // LAYOUT_ flags
  TextPos pos;                // the next character to read
  std::uint32_t abs;          // its absolute offset
  std::int32_t x;             // current x, text coordinates
  std::uint32_t column;       // displayed characters since the line start
  char run[RUN_BUFFER_SIZE];  // the pending run of characters
  int runLength;              // its length
  std::int32_t runX;          // x at which it starts
  int runDx[RUN_BUFFER_SIZE]; // UTF-8 mode: the advance of each byte of the run (0 inside a character)
  std::int32_t runWidth;      // UTF-8 mode: the sum of runDx
  bool inSelection;           // the characters now read are selected
  bool readSomething;         // a character was read on this row
  TextPos cursor;             // Cursor, normalised forward (page and offset compare exactly)
  TextPos target;             // LAYOUT_MEASURE: the position measured, normalised
  bool targetFound;           // the target was met
  std::int32_t targetX;       // its x (text coordinates)
  bool caretFound;            // the caret was placed on this row
  bool endMarker;             // the row begins at the end of the text and shows "~"
  TextPos nextStart;          // where the next row begins
  std::uint32_t nextIndex;    // its absolute offset
  WORD nextContinuation;      // its continuation count
  bool continues;             // this row's line continues on the next row
};

// Normalises a position forward the way reading does (empty pages and page ends skipped).
TextPos NormalisedPos(TextPos pos);

// True when a and b are the same (normalised) position.
bool SamePos(const TextPos &a, const TextPos &b);

// Prepares a layout of row (top y): its start, selection state and cursor.
void BeginLayout(RowLayout *layout, HDC hdc, int row, int y, int mode);

// Lays the row out; false when it stopped early (caret or target), true at its end.
bool LayoutTextRow(RowLayout *layout);
bool LayoutHexRow(RowLayout *layout);

// Lays out a row in the current mode (text or hexadecimal).
bool LayoutRow(RowLayout *layout);

// Draws the pending run (if any) and moves x past it.
void FlushRun(RowLayout *layout);

// Writes the next row's record from the layout and this row's continuation flag.
void EndRow(RowLayout *layout);

// Draws "~" for a row that begins at the end of the text at x (text coordinates).
void DrawEndMarker(RowLayout *layout, std::int32_t x);

// True while the layout's selection state must change at its current offset.
bool SelectionChangesHere(const RowLayout *layout);

// Lays out, without drawing, every row from the last valid one above row down to row,
// so that row's record is known.
void LayoutRowsAbove(int row);

// The caret for the end of the text or a line end (a low bar in command mode).
void PlaceLineEndCaret(int width);

// The colour and brush helpers of the painter.
void FillSelection(HDC hdc, std::int32_t fromX, std::int32_t toX, int y);
