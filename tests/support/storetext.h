// Texts in the store for tests of every folder: loading bytes into real pages as a file
// read lays them out, reading the bytes back, and counting line ends the way the store does.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

// Fills the store with one page per piece (each at most 4000 bytes), as a file read would:
// exact lineEnds and TotalLineEnds, ordinals as linking gives them; Cursor and ScreenTop go to the start.
// Pages swapped out while the text is built are reloaded before they are filled.
void LoadStorePages(const std::vector<std::string> &pieces);

// Fills the store with bytes cut into pages of pageSize bytes (the last one shorter; one
// empty page for no bytes).
void LoadStoreBytes(const std::string &bytes, std::size_t pageSize = 4000);

// The whole text as the pages hold it, reloading swapped-out pages ("<FAIL>" for a page
// that cannot be reloaded).
std::string StoredBytes();

// The pages' ordinals order the chain: they increase strictly from the first page to the
// last and stay below ORDINAL_LIMIT, and PageCount is the number of pages.
::testing::AssertionResult OrdinalsOrderTheChain();

// Line ends of a byte string as the store counts them: CR LF once, and each NUL, LF, CR
// and RS of its own.
long CountLineEndsOf(const std::string &bytes);
