// Internal helpers of searching and substitution.
#pragma once

#include "store/textpos.h"

// The position moved forward over page ends (and empty pages) while a next page exists.
TextPos NormalisedPos(TextPos p);
// ComparePos of the normalised positions: two positions of one place compare equal.
int ComparePlace(const TextPos *a, const TextPos *b);
// The two positions denote the same place.
bool SamePlace(const TextPos *a, const TextPos *b);
