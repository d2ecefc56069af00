// A fixture for tests of the text store: resets the store, the undo log and the fault
// hooks, and loads texts into real pages laid out as the test asks.
#pragma once

#include "store/textpos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Texts are loaded and read back with tests/support/storetext.h (LoadStorePages,
// LoadStoreBytes, StoredBytes, CountLineEndsOf).
#include "tests/support/storetext.h"

// The whole text through GetChar, with CODE_NEWLINE written back as CR LF.
std::string ReadAllByGetChar();
// Checks the chain's invariants: links, ordinals (OrdinalsOrderTheChain), counts, cumulative lineEnds (text
// mode; the pending carry settled first).
::testing::AssertionResult ChainIsConsistent();

class StoreTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
};

// The byte at offset j of page i of the generated pattern text (some line ends included).
char PatternByte(DWORD page, DWORD offset);
// Fills the store with `pages` full pages of the pattern text through NewPage, as a file
// read does (so paging happens as the pages are filled).
void LoadPatternPages(DWORD pages);
// True when every byte of the store equals the pattern (read through GetChar's pages).
::testing::AssertionResult StoreHoldsPattern(DWORD pages);
// String id + the language base, as loaded by the store's messages.
std::string LoadedStoreString(int id);
// Equal byte strings, or where the first difference is (without printing megabytes).
::testing::AssertionResult SameBytes(const std::string &got, const std::string &want);
