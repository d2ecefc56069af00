// The word motions w, W, e, E, b and B. A word is a run of characters that agree in
// the class bits WORD_BITS (word character, blank, line end); the upper-case motions
// separate words only by blanks and line ends (BIG_WORD_BITS).
#include "command/motion_impl.h"
#include "command/textwalk.h"
#include "store/charclass.h"

namespace {

constexpr BYTE WORD_BITS = CC_WORD | CC_BLANK | CC_LINEEND;           // 0x19
constexpr BYTE BIG_WORD_BITS = CC_BLANK | CC_LINEEND;                 // 0x11
constexpr BYTE BACK_BITS = CC_WORD | CC_BLANK | CC_LINEEND | CC_STOP; // 0x39
constexpr BYTE WHITE_BITS = CC_BLANK | CC_LINEEND;                    // 0x11

bool BigWord(int type) { return type == 'W' || type == 'E' || type == 'B'; }

// The white an operator's last word skips: blanks only, so it stays on its line.
BYTE WhiteFor(const MotionState &m, bool last) {
  return (last && (m.flags & MF_MEASURE)) ? CC_BLANK : WHITE_BITS;
}

// Skips white forward; false when the end of the text was reached (unless only blanks).
bool SkipWhiteForward(TextPos *pos, BYTE white) {
  while (ClassAt(pos) & white) {
    if (IsStopCode(PeekChar(pos))) return false;
    NextChar(pos);
  }
  return white == CC_BLANK || !IsStopCode(PeekChar(pos));
}

// Steps over the word at pos (characters agreeing with the first in bits).
void OverWord(TextPos *pos, BYTE bits) {
  BYTE kind = ClassAt(pos) & bits;
  if (IsStopCode(PeekChar(pos))) return;
  do { NextChar(pos); } while (!IsStopCode(PeekChar(pos)) && (ClassAt(pos) & bits) == kind);
}

int Forward(MotionState &m) {
  BYTE bits = BigWord(m.type) ? BIG_WORD_BITS : WORD_BITS;
  DWORD remaining = m.count;
  if (ClassAt(&m.target) & WHITE_BITS) {
    if (IsStopCode(PeekChar(&m.target))) return MR_FAIL;
    if (!SkipWhiteForward(&m.target, WhiteFor(m, remaining == 1))) return MR_FAIL;
    --remaining;
  }
  for (; remaining > 0; --remaining) {
    bool last = remaining == 1;
    OverWord(&m.target, bits);
    if (last && (m.flags & MF_CHANGE)) break;
    if (last && (m.flags & MF_MEASURE) && IsLineEndCode(PeekChar(&m.target))) break;
    if (!SkipWhiteForward(&m.target, WhiteFor(m, last))) return MR_FAIL;
  }
  return MR_END;
}

bool OverWordEnds(TextPos *pos, DWORD count, BYTE bits) {
  for (DWORD i = 0; i < count; ++i) {
    if ((ClassAt(pos) & WHITE_BITS) && !SkipWhiteForward(pos, WHITE_BITS)) return false;
    if (IsStopCode(PeekChar(pos))) return false;
    OverWord(pos, bits);
  }
  return true;
}

// The insert-mode cursor stands between characters, so it starts where it is. The
// command-mode cursor, also for an operator (de, ce), stands on a character and starts
// one further, so that from a word's last character the motion goes to the end of the
// next word; an operator that finds no next word takes the rest of its own.
int ToEnd(MotionState &m) {
  BYTE bits = BigWord(m.type) ? BIG_WORD_BITS : WORD_BITS;
  bool between = (m.flags & MF_EXCLUSIVE) && !(m.flags & MF_MEASURE);
  TextPos origin = m.target;
  if (!between) NextChar(&m.target);
  if (!OverWordEnds(&m.target, m.count, bits)) {
    if (between || !(m.flags & MF_MEASURE)) return MR_FAIL;
    m.target = origin;
    if (!OverWordEnds(&m.target, m.count, bits)) return MR_FAIL;
  }
  if (!(m.flags & (MF_EXCLUSIVE | MF_MEASURE))) PrevChar(&m.target);
  return MR_END;
}

int Backward(MotionState &m) {
  BYTE bits = BigWord(m.type) ? BIG_WORD_BITS : BACK_BITS;
  bool atStart = PrevChar(&m.target) == CODE_END;
  for (DWORD remaining = m.count; remaining > 0 && !atStart; --remaining) {
    BYTE white = WhiteFor(m, remaining == 1);
    int c = PeekChar(&m.target);
    while (ClassAt(&m.target) & white) {
      c = PrevChar(&m.target);
      if (c == CODE_END) return MR_FAIL;
    }
    if (IsLineEndCode(c)) break;
    BYTE kind = ClassAt(&m.target) & bits;
    for (;;) {
      int before = PrevChar(&m.target);
      if (before == CODE_END) {
        atStart = true;
        break;
      }
      if ((ClassAt(&m.target) & bits) != kind) break;
    }
  }
  if (!atStart) NextChar(&m.target);
  return MR_END;
}

} // namespace

int WordMotion(MotionState &m) {
  m.refresh = true;
  if (m.type == 'w' || m.type == 'W') return Forward(m);
  if (m.type == 'e' || m.type == 'E') return ToEnd(m);
  return Backward(m);
}
