/*
 * Finds line bounds and distances by stepping over character codes: forward walks advance the
 * caller's position directly, backward ones step a copy and store it once the place is settled.
 */
#include "command/textwalk.h"

BYTE ClassAt(const TextPos *pos) {
  TextPos probe = *pos;
  int code = PeekChar(&probe);
  // Only codes 0x80 to 0xFF need decoding in UTF-8 mode; codes from 256 up are table entries, not
  // bytes.
  if (!Utf8Text() || code < 0x80 || code >= 256) return CharClass[code];
  return IsWordPoint(PeekTextChar(&probe).point) ? CC_WORD : 0;
}

void ToLineStart(TextPos *pos) {
  for (;;) {
    TextPos back = *pos;
    int c = StepBack(&back);
    if (c == CODE_END || IsLineEndCode(c)) return;
    *pos = back;
  }
}

void ToLineEnd(TextPos *pos) {
  while (!IsLineEndCode(PeekChar(pos))) GetChar(pos);
}

bool PastLineEnd(TextPos *pos) {
  ToLineEnd(pos);
  if (IsStopCode(PeekChar(pos))) return false;
  GetChar(pos);
  return true;
}

void BackLines(TextPos *pos, DWORD n) {
  TextPos walk = *pos;
  for (;;) {
    int c = StepBack(&walk);
    if (c == CODE_END) {
      *pos = walk;
      return;
    }
    if (IsLineEndCode(c) && --n == 0) break;
  }
  GetChar(&walk);
  *pos = walk;
}

void SkipBlanks(TextPos *pos) {
  while (IsBlankCode(PeekChar(pos))) GetChar(pos);
}

LONG DistanceBetween(const TextPos *a, const TextPos *b) {
  if (a->page == b->page) return static_cast<LONG>(b->offset) - static_cast<LONG>(a->offset);
  return static_cast<LONG>(PosOffset(b) - PosOffset(a));
}

bool AtTextStart(const TextPos *pos) {
  TextPos back = *pos;
  return MoveBack(&back, 1) == 0;
}

int LineEndLength(TextPos pos) {
  int c = PeekChar(&pos);
  if (c == CODE_NEWLINE) return 2;
  // Stop codes also count as line ends, so this test must come first.
  if (IsStopCode(c)) return 0;
  return IsLineEndCode(c) ? 1 : 0;
}
