// ANSI (code page 1252) and OEM (code page 437) conversions.
//
// OEM to ANSI is the fixed table of the character-set chapter: identity below 0x80,
// letters to their ANSI equivalents, shades to 0x95, box drawing to '|', '+', '=', '_'
// and 0x97, characters without an equivalent to 0x7F. ANSI to OEM is derived from it:
// the lowest OEM code of 0x80 or above whose entry is the character (placeholder entries
// 0x7F, 0x95, 0x97, '|', '+', '=' and '_' excluded, so ASCII stays ASCII), else the letter
// without its accent, else '?'.
#include "platform/kernel.h"

#include <array>
#include <cstring>

namespace {
constexpr std::array<BYTE, 128> OemHigh = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5, // 0x80
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, 0x7F, 0x84, // 0x90
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0x7F, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB, // 0xA0
    0x95, 0x95, 0x95, 0x7C, 0x7C, 0x7C, 0x7C, 0x2B, 0x2B, 0x7C, 0x7C, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, // 0xB0
    0x2B, 0x97, 0x97, 0x7C, 0x97, 0x2B, 0x7C, 0x7C, 0x2B, 0x2B, 0x97, 0x97, 0x7C, 0x97, 0x2B, 0x97, // 0xC0
    0x97, 0x97, 0x97, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x3D, 0x5F, 0x7C, 0x7C, 0xAF, // 0xD0
    0x7F, 0xDF, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, // 0xE0
    0x7F, 0xB1, 0x7F, 0x7F, 0x7F, 0x7F, 0xF7, 0x7F, 0xBA, 0x95, 0xB7, 0x7F, 0x7F, 0xB2, 0x7F, 0xB7, // 0xF0
};
static_assert(OemHigh.size() == 128, "one entry per OEM code from 0x80");

// ANSI letters 0xC0-0xFF and the caron/ligature letters without their accents.
constexpr const char AccentlessC0[] = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
static_assert(sizeof(AccentlessC0) == 64 + 1, "one letter per code 0xC0-0xFF");

struct CodePageTables {
  std::array<BYTE, 256> oemToAnsi{}; // OEM code to ANSI character
  std::array<BYTE, 256> ansiToOem{}; // ANSI character to OEM code
};

constexpr bool IsPlaceholder(BYTE ansi) {
  return ansi == 0x7F || ansi == 0x95 || ansi == 0x97 || ansi == '|' || ansi == '+' || ansi == '=' ||
         ansi == '_';
}

constexpr BYTE BestFit(int ansi) {
  if (ansi >= 0xC0 && AccentlessC0[ansi - 0xC0] != 'x' && AccentlessC0[ansi - 0xC0] != '/')
    return static_cast<BYTE>(AccentlessC0[ansi - 0xC0]);
  switch (ansi) {
  case 0x8A: return 'S';
  case 0x9A: return 's';
  case 0x8E: return 'Z';
  case 0x9E: return 'z';
  case 0x8C: return 'O';
  case 0x9C: return 'o';
  case 0x9F: return 'Y';
  default: return '?';
  }
}

constexpr CodePageTables MakeTables() {
  CodePageTables t;
  for (int c = 0; c < 0x80; ++c) t.oemToAnsi[c] = t.ansiToOem[c] = static_cast<BYTE>(c);
  for (int c = 0x80; c < 0x100; ++c) {
    t.oemToAnsi[c] = OemHigh[c - 0x80];
    t.ansiToOem[c] = 0;
  }
  for (int oem = 0xFF; oem >= 0x80; --oem) // downwards, so the lowest code wins
    if (!IsPlaceholder(t.oemToAnsi[oem]) && t.oemToAnsi[oem] >= 0x80)
      t.ansiToOem[t.oemToAnsi[oem]] = static_cast<BYTE>(oem);
  for (int c = 0x80; c < 0x100; ++c)
    if (t.ansiToOem[c] == 0) t.ansiToOem[c] = BestFit(c);
  return t;
}

constexpr CodePageTables Tables = MakeTables();
static_assert(Tables.ansiToOem[0xE9] == 0x82, "e acute is OEM 0x82");
static_assert(Tables.ansiToOem[0xBA] == 0xA7, "the lowest OEM code wins");
static_assert(Tables.ansiToOem[0xC0] == 'A', "A grave has no OEM code");

void Convert(const std::array<BYTE, 256> &table, LPCSTR src, LPSTR dest, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) dest[i] = static_cast<char>(table[static_cast<BYTE>(src[i])]);
}
} // namespace

void AnsiToOem(LPCSTR src, LPSTR dest) { Convert(Tables.ansiToOem, src, dest, std::strlen(src) + 1); }
void OemToAnsi(LPCSTR src, LPSTR dest) { Convert(Tables.oemToAnsi, src, dest, std::strlen(src) + 1); }
void AnsiToOemBuff(LPCSTR src, LPSTR dest, UINT length) { Convert(Tables.ansiToOem, src, dest, length); }
void OemToAnsiBuff(LPCSTR src, LPSTR dest, UINT length) { Convert(Tables.oemToAnsi, src, dest, length); }
