// Internal helpers of searching and substitution.
#pragma once

#include "store/textpos.h"

// The position moved forward over page ends (and empty pages) while a next page exists.
TextPos ForwardNormalisedPos(TextPos p);
// ComparePos of the normalised positions: two positions of one place compare equal.
int ComparePlace(const TextPos *a, const TextPos *b);
// The two positions denote the same place.
bool SamePlace(const TextPos *a, const TextPos *b);
// Bytes from a to b (b at or after a; negative when b lies before a), walking only the
// pages between them.
LONG ByteDistance(const TextPos *a, const TextPos *b);
// The text line (0-based, counted in line ends, also in hexadecimal mode) of a position.
DWORD TextLineAt(const TextPos *pos);
// The start of the 0-based text line n (the end of the text when there are fewer lines).
TextPos TextLineStart(DWORD n);
