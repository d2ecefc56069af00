// Small walks over the text shared by the motions, the operators and insert mode.
// They read through the access operations of the store only, so page ends, swapped-out
// pages and CR LF pairs (one character) are handled there; a walk never stops between
// the CR and the LF of a pair.
#pragma once

#include "store/charclass.h"
#include "store/textpos.h"
#include "store/utf8.h"

// The class bits of a character code (0 to 258).
inline BYTE ClassOf(int code) { return CharClass[code]; }
// True for NUL, LF, CR, RS, CR LF and the end and failure codes.
inline bool IsLineEndCode(int code) { return (CharClass[code] & CC_LINEEND) != 0; }
// True for the end of the text and an unreadable page.
inline bool IsStopCode(int code) { return (CharClass[code] & CC_STOP) != 0; }
// True for blank and tab.
inline bool IsBlankCode(int code) { return code == ' ' || code == '\t'; }

// Character steps: a whole character in UTF-8 mode (a sequence with its marks, or one
// invalid byte), one byte (a CR LF pair as one) in the other modes.
// Reads the character at pos and returns its first code.
inline int NextChar(TextPos *pos) { return ReadTextChar(pos).code; }
// Moves back over one character and returns its first code (CODE_END at the start).
inline int PrevChar(TextPos *pos) { return StepBackTextChar(pos); }
// The class bits of the character at pos: in UTF-8 mode a letter of any script is a word
// character, other non-ASCII characters and invalid bytes are punctuation.
BYTE ClassAt(const TextPos *pos);

// Moves pos back to the first character of its line.
void ToLineStart(TextPos *pos);
// Moves pos forward onto the line end (or the end of the text) of its line.
void ToLineEnd(TextPos *pos);
// Moves pos past the next line end; false (pos at the end) when the text ended first.
bool PastLineEnd(TextPos *pos);
// Steps back over n line ends and forward past the last one (unless at the text start):
// the start of the line n - 1 lines above pos's line.
void BackLines(TextPos *pos, DWORD n);
// Moves pos forward over blanks and tabs.
void SkipBlanks(TextPos *pos);
// The absolute distance from a to b (b - a), computed within one page when possible.
LONG DistanceBetween(const TextPos *a, const TextPos *b);
// True when pos is at the very start of the text.
bool AtTextStart(const TextPos *pos);
// The line end's byte length at pos: 2 for CR LF, 1 for another line end, 0 at the end.
int LineEndLength(TextPos pos);
