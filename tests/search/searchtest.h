// Fixture of the search tests: resets the pattern, substitution, option and store state,
// and loads texts into real pages laid out as a test asks.
#pragma once

#include "store/textpos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

constexpr long NO_MATCH = -1; // expected start of a pattern that must not match

// Fills the store with one page per piece, with exact lineEnds and TotalLineEnds
// (a CR ending one piece and an LF starting the next stay split, as no file read makes
// them). The undo log is emptied; Cursor and ScreenTop go to the start.
void LoadPieces(const std::vector<std::string> &pieces);
// Fills the store with text cut into pages of pageSize bytes.
void LoadText(const std::string &text, size_t pageSize = 4000);
// The whole text, page by page (reloading swapped-out pages).
std::string TextBytes();
// The position at an absolute offset.
TextPos At(unsigned long offset);
// Absolute offset of a position.
long OffsetOf(TextPos pos);
// Compiles "/" + pattern with "/" as delimiter; true when it is valid.
bool Compile(const std::string &pattern);
// The first match at or after offset from (forward, no wrap); its start, NO_MATCH if none;
// end receives the end offset.
long FirstMatch(const std::string &pattern, long *end, unsigned long from = 0);
// Line ends of a byte string as the store counts them (CR LF once).
long CountEnds(const std::string &bytes);

class SearchTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
};
