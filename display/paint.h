// Row painting: laying out one screen row from the text and drawing it.
//
// PaintRow reads the text store from a row's start, draws runs of characters, the
// selection, the line end and the end of the text, and records in the screen row table
// where the next row begins. Called with a null device context it only lays the row out
// (that is how the caret's place and width and the start of undrawn rows are found).
//
// Text mode: tabs advance to the next multiple of TabStop average widths; control
// characters show as "^%c" (below 32 after translation) or "\%02X"; line ends other than
// the file's own NewlineCode (all of them in list mode) show a WingDings mark in EolColor.
// Hexadecimal mode: 16 bytes per row, the address (" %06lx:" / "%07lx:" or decimal) at the
// left margin, four groups of four bytes at 10, 22.75, 35.5 and 48.25 average widths, and
// the character column between "|" at 62 average widths.
#pragma once

#include "platform/types.h"
#include "store/textpos.h"
#include "store/utf8.h"

#include <cstdint>

constexpr int RUN_LIMIT = 156;       // characters per TextOut
constexpr int RUN_LIMIT_DBCS = 153;  // ... when the next byte is a double-byte lead byte
constexpr int RUN_BUFFER_SIZE = 160; // the pending run buffer
constexpr int HEX_DIGITS_AT = 10;    // the hexadecimal bytes start 10 average widths in
constexpr int HEX_CHARS_AT = 62;     // the character column's "|", in average widths
constexpr int DRAW_MIN_X = -19999;   // runs starting left of this are not drawn
constexpr int MARK_MIN_X = -32000;   // line-end marks left of this are not drawn

// WingDings bytes of the line-end marks.
constexpr BYTE MARK_NUL = 0x77;
constexpr BYTE MARK_LF = 0xF2;
constexpr BYTE MARK_CR = 0xEF;
constexpr BYTE MARK_RS = 0x68;
constexpr BYTE MARK_CRLF = 0xC9;
constexpr BYTE MARK_NO_LINE_END = 0xF3;

extern int ColumnOfCursor;    // 1-based display column of the cursor, found by the painter
extern HBRUSH SelectionBrush; // solid brush of SelectedBackground; 0 until first needed

// Lays out row `row` (top y) and draws it if hdc is not null; sets the next row's record.
void PaintRow(HDC hdc, int row, int y);

// The WM_PAINT work for the invalid rectangle rect.
void PaintRows(HDC hdc, const RECT *rect);

// Paints a rectangle of the toolbar or the status line at once and validates it, leaving
// the rest of the window's update region for the next WM_PAINT. Rows invalidated before a
// change of the text is complete (a deletion invalidates what it is about to remove) must
// wait for it: an UpdateWindow in the middle would paint them from the old text and
// validate them, and the finished change would show nowhere.
void RepaintStrip(const RECT *rect);

// The toolbar strip at the top of the window is the shell's: it registers its painter here
// (shell/toolbar.cpp); the window's paint and RepaintStrip call it for the strip.
extern void (*ToolbarPainter)(HDC hdc, const RECT *rect);

// The width of count characters in the current text (or hexadecimal) font.
int TextWidth(HDC hdc, const char *text, int count);

// Draws a run at x - HorizontalOffset (highlighted: in the selection colours).
void DrawRun(HDC hdc, std::int32_t x, int y, const char *text, int count, bool highlighted);

// The width of count bytes of UTF-8 text in the current text font (TextWidth's rule for a
// fixed-pitch font is the caller's: it places characters on the cell grid then).
int Utf8TextWidth(HDC hdc, const char *text, int count);

// UTF-8 mode: the width of a character that begins at start, as the rows draw it: its cells
// times AverageWidth with a fixed-pitch font, its shown form measured otherwise.
int ShownWidth(const TextChar &t, TextPos start);

// UTF-8 mode: the cells a character takes as shown (ASCII as in the other modes, escaped
// bytes three cells each, a character with its marks the cells of its first code point).
int ShownCells(const TextChar &t);

// Draws a run of UTF-8 text with per-byte advances dx (UTF-8 mode), as DrawRun does.
void DrawRunUtf8(HDC hdc, std::int32_t x, int y, const char *text, int count, const int *dx,
                 bool highlighted);

// The x (window coordinates) at which position is drawn in row; 0 in hexadecimal mode.
int XOfPosition(int row, TextPos position);

// Measures AverageWidth and FixedPitch with the font selected in hdc.
void MeasureAverageWidth(HDC hdc);

// Deletes the selection brush (colour change, WM_DESTROY).
void ReleasePaintObjects();
