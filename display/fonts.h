// Fonts: the text font, the hexadecimal-mode font and the WingDings font of the line-end
// marks, with the row heights derived from them, and the not-displayable marks of the
// character classes.
#pragma once

#include "platform/gdi.h"
#include "platform/types.h"

constexpr int DEFAULT_MARK_FONT_HEIGHT = 12; // mark font height until the text font exists
constexpr int FALLBACK_ROW_HEIGHT = 8;       // row height when "X" cannot be measured

extern HFONT TextFont;      // the text font, 0 until made
extern HFONT HexFont;       // the hexadecimal-mode font, 0 until made
extern HFONT MarkFont;      // the WingDings font of the line-end marks
extern int TextRowHeight;   // height of "X" in the text font
extern int HexRowHeight;    // height of "X" in the hexadecimal-mode font
extern LOGFONT MarkLogFont; // description of the mark font ("WingDings", symbol set)

// Creates a font from logfont into *handle and its row height into *height; the old font
// in *handle is deleted. Returns false (slots unchanged) when it cannot be created.
bool MakeFont(HFONT *handle, const LOGFONT *logfont, int *height);

// Recomputes the not-displayable class bit of every code 0..255 from hdc's font.
void MarkMissingGlyphs(HDC hdc);

// The font rows are drawn with now (hexadecimal font in hexadecimal mode if it exists).
HFONT CurrentRowFont();

// Deletes the fonts this file made (WM_DESTROY).
void ReleaseFonts();
