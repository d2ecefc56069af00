// lstr* string functions and the code page 1252 case functions (see kernel.h for the
// letters and case pairs).
#include "platform/kernel.h"

#include <array>
#include <cstring>

namespace {
constexpr BYTE CASE_UPPER = 0x01; // an upper-case letter
constexpr BYTE CASE_LOWER = 0x02; // a lower-case letter
constexpr BYTE CASE_ALPHA = 0x04; // a letter of either case or none

struct CaseTables {
  std::array<BYTE, 256> upper{}; // upper-case form of each code
  std::array<BYTE, 256> lower{}; // lower-case form of each code
  std::array<BYTE, 256> kind{};  // CASE_ bits of each code
};

constexpr void Pair(CaseTables &t, int up, int low) {
  t.lower[up] = static_cast<BYTE>(low);
  t.upper[low] = static_cast<BYTE>(up);
  t.kind[up] = CASE_UPPER | CASE_ALPHA;
  t.kind[low] = CASE_LOWER | CASE_ALPHA;
}

constexpr CaseTables MakeCaseTables() {
  CaseTables t;
  for (int c = 0; c < 256; ++c) t.upper[c] = t.lower[c] = static_cast<BYTE>(c);
  for (int c = 'A'; c <= 'Z'; ++c) Pair(t, c, c + 32);
  for (int c = 0xC0; c <= 0xDE; ++c)
    if (c != 0xD7) Pair(t, c, c + 32);
  Pair(t, 0x8A, 0x9A);             // S caron
  Pair(t, 0x8C, 0x9C);             // OE
  Pair(t, 0x8E, 0x9E);             // Z caron
  Pair(t, 0x9F, 0xFF);             // Y diaeresis
  for (int c : {0x83, 0xB5, 0xDF}) // f hook, micro, sharp s: lower case without an upper case
    t.kind[c] = CASE_LOWER | CASE_ALPHA;
  for (int c : {0xAA, 0xBA}) // ordinal indicators: letters of no case
    t.kind[c] = CASE_ALPHA;
  return t;
}

constexpr CaseTables Case = MakeCaseTables();
static_assert(Case.upper[0xE9] == 0xC9 && Case.lower[0xC9] == 0xE9, "e acute pairs with E acute");
static_assert(Case.upper[0xF7] == 0xF7 && Case.lower[0xD7] == 0xD7, "multiply and divide have no case");
static_assert(Case.upper[0xDF] == 0xDF, "sharp s stays");

BYTE B(char c) { return static_cast<BYTE>(c); }
} // namespace

int lstrlen(LPCSTR s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

LPSTR lstrcpy(LPSTR dest, LPCSTR src) {
  std::memmove(dest, src, std::strlen(src) + 1);
  return dest;
}

LPSTR lstrcpyn(LPSTR dest, LPCSTR src, int size) {
  if (size <= 0) return dest;
  int n = 0;
  while (n < size - 1 && src[n]) ++n;
  std::memmove(dest, src, static_cast<std::size_t>(n));
  dest[n] = '\0';
  return dest;
}

LPSTR lstrcat(LPSTR dest, LPCSTR src) {
  std::memmove(dest + std::strlen(dest), src, std::strlen(src) + 1);
  return dest;
}

int lstrcmp(LPCSTR a, LPCSTR b) {
  for (;; ++a, ++b) {
    if (B(*a) != B(*b)) return B(*a) < B(*b) ? -1 : 1;
    if (!*a) return 0;
  }
}

int lstrcmpi(LPCSTR a, LPCSTR b) {
  for (;; ++a, ++b) {
    BYTE x = Case.lower[B(*a)];
    BYTE y = Case.lower[B(*b)];
    if (x != y) return x < y ? -1 : 1;
    if (!x) return 0;
  }
}

int AnsiUpperChar(int c) { return Case.upper[c & 0xFF]; }
int AnsiLowerChar(int c) { return Case.lower[c & 0xFF]; }

UINT AnsiUpperBuff(LPSTR s, UINT length) {
  for (UINT i = 0; i < length; ++i) s[i] = static_cast<char>(Case.upper[B(s[i])]);
  return length;
}

UINT AnsiLowerBuff(LPSTR s, UINT length) {
  for (UINT i = 0; i < length; ++i) s[i] = static_cast<char>(Case.lower[B(s[i])]);
  return length;
}

LPSTR AnsiUpper(LPSTR s) {
  AnsiUpperBuff(s, static_cast<UINT>(std::strlen(s)));
  return s;
}

LPSTR AnsiLower(LPSTR s) {
  AnsiLowerBuff(s, static_cast<UINT>(std::strlen(s)));
  return s;
}

BOOL IsCharUpper(char c) { return (Case.kind[B(c)] & CASE_UPPER) != 0; }
BOOL IsCharLower(char c) { return (Case.kind[B(c)] & CASE_LOWER) != 0; }
BOOL IsCharAlpha(char c) { return (Case.kind[B(c)] & CASE_ALPHA) != 0; }
BOOL IsCharAlphaNumeric(char c) { return IsCharAlpha(c) || (c >= '0' && c <= '9'); }

LPSTR AnsiNext(LPCSTR s) { return const_cast<LPSTR>(*s ? s + 1 : s); }
LPSTR AnsiPrev(LPCSTR start, LPCSTR s) { return const_cast<LPSTR>(s > start ? s - 1 : start); }
BOOL IsDBCSLeadByte(BYTE) { return FALSE; }
