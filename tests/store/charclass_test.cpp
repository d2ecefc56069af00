// The class table and the code-page tables.
#include "store/charclass.h"

#include "store/textpos.h"
#include "tests/store/storetest.h"

#include <gtest/gtest.h>

// The whole byte is compared, so a surplus class bit fails just as a missing one does.
TEST_F(StoreTest, ClassTableMembers) {
  struct Case {
    int code;
    BYTE bits;
  };
  // The codes are ints because the table continues past the 256 byte values, as the row for 259
  // shows. 0xD7 and 0xF7 are the multiplication and division signs, which stand among the accented
  // letters but belong to no class.
  const Case cases[] = {
      {0x00, CC_LINEEND | CC_CONTROL},
      {0x0A, CC_LINEEND | CC_CONTROL},
      {0x0D, CC_LINEEND | CC_CONTROL},
      {0x1E, CC_LINEEND | CC_CONTROL},
      {0x09, CC_CONTROL | CC_BLANK},
      {' ', CC_BLANK},
      {'a', CC_WORD},
      {'_', CC_WORD},
      {'/', CC_PATHSEP},
      {'\\', CC_PATHSEP},
      {0x7F, CC_CONTROL},
      {0x8D, CC_CONTROL},
      {0x8A, CC_WORD},
      {0xD7, 0},
      {0xF7, 0},
      {0xDF, CC_WORD},
      {CODE_NEWLINE, CC_LINEEND | CC_CONTROL},
      {CODE_END, CC_LINEEND | CC_CONTROL | CC_STOP},
      {CODE_FAIL, CC_LINEEND | CC_CONTROL | CC_STOP},
      {259, 0},
      {'-', 0},
  };
  for (const Case &c : cases) EXPECT_EQ(CharClass[c.code], c.bits) << "code " << c.code;
}

TEST_F(StoreTest, DisplayTranslationByMode) {
  struct Case {
    WORD mode;
    BYTE byte;
    BYTE shown;
  };
  const Case cases[] = {
      {CHARSET_ANSI, 0xC1, 0xC1},  {CHARSET_EBCDIC, 0xC1, 'A'},  {CHARSET_EBCDIC, 0xE0, 0x27},
      {CHARSET_EBCDIC, 0x40, ' '}, {CHARSET_EBCDIC, 0x25, '\n'}, {CHARSET_EBCDIC, 0xFF, 0x7F},
      {CHARSET_DOS, 0x81, 0xFC},   {CHARSET_DOS, 0xB0, 0x95},    {CHARSET_DOS, 0xE0, 0x7F},
      {CHARSET_DOS, 'x', 'x'},     {CHARSET_DOS, 0xE1, 0xDF},
  };
  // The translation depends on the global CharSetMode, so it is set for each row: 0xC1 stays 0xC1
  // in ANSI but shows as 'A' in EBCDIC.
  for (const Case &c : cases) {
    CharSetMode = c.mode;
    EXPECT_EQ(ToDisplayChar(c.byte), c.shown) << "mode " << c.mode << " byte " << int(c.byte);
  }
  CharSetMode = CHARSET_DOS;
  EXPECT_EQ(FileToAnsi(0x81), 0xFC);
  CharSetMode = CHARSET_EBCDIC;
  EXPECT_EQ(FileToAnsi(0xC1), 'A');
  CharSetMode = CHARSET_ANSI;
  EXPECT_EQ(FileToAnsi(0x81), 0x81);
}

// Both 0x7D and 0xE0 stand for 0x27 in EBCDIC, and the lower one must be returned.
TEST_F(StoreTest, ReverseLookupFindsTheLowestByte) {
  EXPECT_EQ(ReverseLookup(EbcdicToAnsiTable, 0x27), 0x7D);
  EXPECT_EQ(ReverseLookup(EbcdicToAnsiTable, 'A'), 0xC1);
  EXPECT_EQ(ReverseLookup(EbcdicToAnsiTable, 0xE9), 0xE9) << "a character the table cannot produce stays";
  EXPECT_EQ(ReverseLookup(OemToAnsiTable, 0xFC), 0x81);
  for (int c = 0; c < 256; ++c) {
    BYTE b = ReverseLookup(OemToAnsiTable, static_cast<BYTE>(c));
    // Getting c itself back is ambiguous: the table may map c to itself, or nothing may produce c.
    // Only a different byte proves a hit, so only then is it mapped forward again.
    if (b != c) { EXPECT_EQ(OemToAnsiTable[b], c); }
  }
}

TEST_F(StoreTest, CaseSwapPairs) {
  // The distance between partners varies (0x20 for 'A', 0x10 for 0x8A, 0x60 for 0x9F), so flipping
  // one fixed bit could not replace the table.
  const int pairs[][2] = {{'A', 'a'},   {'Z', 'z'},   {0x8A, 0x9A}, {0x8C, 0x9C},
                          {0x9F, 0xFF}, {0xC0, 0xE0}, {0xDE, 0xFE}};
  for (const auto &p : pairs) {
    EXPECT_EQ(CaseSwapTable[p[0]], p[1]);
    EXPECT_EQ(CaseSwapTable[p[1]], p[0]);
  }
  for (int same : {0xD7, 0xF7, 0xDF, int('1'), 0x80}) EXPECT_EQ(CaseSwapTable[same], same);
  // Swapping twice must restore each byte, which also rules out two characters sharing one
  // partner.
  for (int c = 0; c < 256; ++c) EXPECT_EQ(CaseSwapTable[CaseSwapTable[c]], c);
}
