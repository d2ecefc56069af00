// lstr* functions, code page 1252 case functions and the OEM (437) conversions.
#include "platform/kernel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
struct CaseRow {
  int upper; // an upper-case letter
  int lower; // its lower-case partner
};
const CaseRow Pairs[] = {
    {'A', 'a'},
    {'Z', 'z'},
    {0xC9, 0xE9} /* E acute */,
    {0xC0, 0xE0},
    {0xDE, 0xFE},
    {0xD8, 0xF8},
    {0x8A, 0x9A} /* S caron */,
    {0x8C, 0x9C} /* OE */,
    {0x8E, 0x9E} /* Z caron */,
    {0x9F, 0xFF} /* Y diaeresis */,
};

// Each row checks both directions and the classification, so a table that maps a letter one way
// only fails here.
TEST(AnsiCase, PairsConvertBothWaysAndClassify) {
  for (const CaseRow &row : Pairs) {
    EXPECT_EQ(AnsiUpperChar(row.lower), row.upper) << row.lower;
    EXPECT_EQ(AnsiLowerChar(row.upper), row.lower) << row.upper;
    // Where char is signed, 0xC9 arrives as -55. The classification functions have to go by the
    // byte value, or the accented rows would fail while 'A' and 'Z' still passed.
    EXPECT_TRUE(IsCharUpper(static_cast<char>(row.upper))) << row.upper;
    EXPECT_TRUE(IsCharLower(static_cast<char>(row.lower))) << row.lower;
    EXPECT_FALSE(IsCharLower(static_cast<char>(row.upper))) << row.upper;
    EXPECT_TRUE(IsCharAlpha(static_cast<char>(row.upper)));
  }
}

TEST(AnsiCase, NonLettersAndCaselessLettersStay) {
  // '@' and '[' are the neighbours of 'A' and 'Z'. 0xD7 and 0xF7 lie 0x20 apart in the middle of
  // the accented letters, so code that merely added 0x20 over that range would turn one into the
  // other.
  for (int c : {int('0'), int('@'), int('['), 0xD7 /* times */, 0xF7 /* divide */, 0x80 /* euro */, 0xAB,
                0xBB, 0xA0}) {
    EXPECT_EQ(AnsiUpperChar(c), c) << c;
    EXPECT_EQ(AnsiLowerChar(c), c) << c;
    EXPECT_FALSE(IsCharAlpha(static_cast<char>(c))) << c;
  }
  EXPECT_EQ(AnsiUpperChar(0xDF), 0xDF) << "sharp s has no single upper case";
  // Lower case by class although no upper-case partner exists, so IsCharLower cannot be derived
  // from whether AnsiUpperChar changes the character.
  EXPECT_TRUE(IsCharLower(static_cast<char>(0xDF)));
  EXPECT_TRUE(IsCharLower(static_cast<char>(0xB5)));
  // 0xAA is a letter with neither case: alphabetic does not imply upper or lower.
  EXPECT_TRUE(IsCharAlpha(static_cast<char>(0xAA)));
  EXPECT_FALSE(IsCharUpper(static_cast<char>(0xAA)));
  EXPECT_FALSE(IsCharLower(static_cast<char>(0xAA)));
  EXPECT_TRUE(IsCharAlphaNumeric('7'));
  EXPECT_FALSE(IsCharAlphaNumeric('-'));
  // 0x81 starts a two-byte character in some East Asian code pages, but code page 1252 has only
  // single bytes.
  EXPECT_FALSE(IsDBCSLeadByte(0x81));
}

TEST(AnsiCase, StringAndBufferForms) {
  char s[] = "Caf\xe9 \xe0 la cr\xe8me \x9c\xff";
  // The conversion works in place and returns its argument, so the string must be a writable
  // array.
  EXPECT_EQ(AnsiUpper(s), s);
  EXPECT_STREQ(s, "CAF\xc9 \xc0 LA CR\xc8ME \x8c\x9f");
  AnsiLower(s);
  EXPECT_STREQ(s, "caf\xe9 \xe0 la cr\xe8me \x9c\xff");
  char b[] = {'a', '\0', 'b', '\xe9'};
  // The array has no terminator; only the count of 4 bounds the conversion.
  EXPECT_EQ(AnsiUpperBuff(b, 4), 4u);
  // Both strings are built with an explicit length, because a comparison as C strings would stop
  // at the NUL and never look at 'b'.
  EXPECT_EQ(std::string(b, 4), std::string("A\0B\xc9", 4)) << "the Buff form passes NULs";
  // A length of 3 covers 'A', the NUL and 'B'. The 0xC9 at index 3 lies outside it and must stay
  // upper case.
  AnsiLowerBuff(b, 3);
  EXPECT_EQ(std::string(b, 4), std::string("a\0b\xc9", 4)) << "only length bytes change";
}

TEST(Lstr, CompareCopyAndConcatenate) {
  EXPECT_EQ(lstrlen("abc"), 3);
  EXPECT_EQ(lstrlen(nullptr), 0);
  EXPECT_EQ(lstrcmpi("Tabstop", "TABSTOP"), 0);
  EXPECT_EQ(lstrcmpi("\xc9t\xe9", "\xe9T\xc9"), 0) << "accented letters fold too";
  // Folding puts 'a' before 'b'. In plain byte order 'B' (0x42) would come before 'a' (0x61), as
  // the lstrcmp check below expects.
  EXPECT_LT(lstrcmpi("apple", "Banana"), 0);
  EXPECT_GT(lstrcmpi("b", "A"), 0);
  EXPECT_LT(lstrcmpi("ab", "abc"), 0);
  EXPECT_LT(lstrcmp("B", "a"), 0) << "lstrcmp is byte order";
  // 0xE9 is 233 and 'z' is 122. As signed chars the first would be -23 and the order would turn
  // round.
  EXPECT_GT(lstrcmp("\xe9", "z"), 0) << "bytes compare unsigned";
  char buf[8];
  // The count includes the terminator, so 5 leaves room for four characters.
  EXPECT_EQ(lstrcpyn(buf, "abcdefghij", 5), buf);
  EXPECT_STREQ(buf, "abcd");
  lstrcpy(buf, "ab");
  lstrcat(buf, "cd");
  EXPECT_STREQ(buf, "abcd");
  const char *text = "xy";
  EXPECT_EQ(AnsiNext(text), text + 1);
  // text + 2 is the terminator. AnsiNext stays there, just as AnsiPrev stays at the start, so a
  // loop cannot step off either end.
  EXPECT_EQ(AnsiNext(text + 2), text + 2);
  EXPECT_EQ(AnsiPrev(text, text), text);
}

struct OemRow {
  int oem;  // an OEM (437) code
  int ansi; // the ANSI character of the table
};
// These rows are checked from OEM to ANSI only. 0xC4 and 0xCD both give 0x97, so the way back
// could not restore both.
const OemRow OemRows[] = {
    {0x81, 0xFC} /* u diaeresis */,
    {0x82, 0xE9} /* e acute */,
    {0x80, 0xC7},
    {0x84, 0xE4},
    {0x8E, 0xC4},
    {0x99, 0xD6},
    {0x9A, 0xDC},
    {0xA4, 0xF1},
    {0xA5, 0xD1},
    {0xE1, 0xDF} /* sharp s */,
    {0x9C, 0xA3} /* pound */,
    {0xB0, 0x95} /* shade */,
    {0xB3, '|'},
    {0xC4, 0x97},
    {0xCD, 0x97},
    {0xDB, 0x3D},
    {0xE0, 0x7F},
    {0x41, 0x41},
};

TEST(OemConversion, TableAndRoundTrips) {
  for (const OemRow &row : OemRows) {
    char c = static_cast<char>(row.oem);
    char a;
    OemToAnsiBuff(&c, &a, 1);
    EXPECT_EQ(static_cast<unsigned char>(a), row.ansi) << std::hex << row.oem;
  }
  // Every OEM letter comes back to itself: OEM -> ANSI -> OEM.
  for (int oem : {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B,
                  0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97,
                  0x98, 0x99, 0x9A, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xE1}) {
    char c = static_cast<char>(oem), a, back;
    OemToAnsiBuff(&c, &a, 1);
    AnsiToOemBuff(&a, &back, 1);
    EXPECT_EQ(static_cast<unsigned char>(back), oem) << std::hex << oem;
  }
  // Every ANSI byte with an OEM equivalent survives ANSI -> OEM -> ANSI.
  int survivors = 0;
  // The counter is an int so that the loop can end after 255; a byte would wrap to 0.
  for (int ansi = 0; ansi < 256; ++ansi) {
    char a = static_cast<char>(ansi), o, back;
    AnsiToOemBuff(&a, &o, 1);
    OemToAnsiBuff(&o, &back, 1);
    if (static_cast<unsigned char>(back) == ansi) ++survivors;
    else EXPECT_TRUE(o == '?' || (static_cast<unsigned char>(o) < 0x80 && ansi >= 0x80)) << std::hex << ansi;
  }
  // The loop accepts every single '?', so this floor of 168 is what catches a table that gives up
  // on too many bytes.
  EXPECT_GE(survivors, 128 + 40);
}

TEST(OemConversion, StringFormsBestFitAndInPlace) {
  char s[] = "M\xfcller \xc0 \x8a\xd7";
  // Source and target are the same buffer, which works because one byte always becomes one byte.
  AnsiToOem(s, s);
  EXPECT_STREQ(s, "M\x81ller A S?") << "no OEM code: letter without accent, else '?'";
  char o[] = "\x82t\x82";
  char a[8];
  OemToAnsi(o, a);
  EXPECT_STREQ(a, "\xe9t\xe9");
  // The NUL in the middle must not end the conversion: the Buff form goes by the count of 3.
  char with_nul[] = {'\x82', '\0', '\x81'};
  char out[3];
  OemToAnsiBuff(with_nul, out, 3);
  EXPECT_EQ(std::string(out, 3), std::string("\xe9\0\xfc", 3));
}
} // namespace
