// Character search in the line (f, t, F, T, ; and ,) and the mark motions (' and `).
#include "command/interp.h"
#include "command/motion_impl.h"
#include "command/textwalk.h"
#include "platform/user.h"
#include "store/charclass.h"

namespace {

constexpr int FIND_REVERSE = 0x20; // f <-> F, t <-> T

// True when the character at pos is FindChar: its byte, or in UTF-8 mode its code point
// (a character with marks is found by its first code point).
bool IsFindChar(const TextPos *pos, int code) {
  if (!Utf8Text()) return code == static_cast<BYTE>(FindChar) && code < 256;
  if (code >= 256) return false;
  if (code < 0x80) return code == FindChar;
  return PeekTextChar(pos).point == static_cast<std::uint32_t>(FindChar);
}

// Steps to the next character and returns its code.
int StepAndPeekChar(TextPos *pos) {
  int c = PeekChar(pos);
  if (IsStopCode(c)) return c;
  NextChar(pos);
  return PeekChar(pos);
}

// f and t: forward to the count-th FindChar of the line.
int FindForward(MotionState &m, bool till) {
  if (IsLineEndCode(PeekChar(&m.target))) return MR_FAIL;
  if (till && IsLineEndCode(StepAndPeekChar(&m.target))) return MR_FAIL;
  for (DWORD i = 0; i < m.count; ++i) {
    for (;;) {
      int c = StepAndPeekChar(&m.target);
      if (IsFindChar(&m.target, c)) break;
      if (IsLineEndCode(c)) return MR_FAIL;
    }
  }
  if (m.flags & MF_MEASURE) {
    if (!till) NextChar(&m.target);
  } else if (till) {
    PrevChar(&m.target);
  }
  return MR_END;
}

// F and T: backward to the count-th FindChar of the line.
int FindBackward(MotionState &m, bool till) {
  if (till && IsLineEndCode(PrevChar(&m.target))) return MR_FAIL;
  for (DWORD i = 0; i < m.count; ++i) {
    for (;;) {
      int c = PrevChar(&m.target);
      if (IsFindChar(&m.target, c)) break;
      if (IsLineEndCode(c)) return MR_FAIL;
    }
  }
  if (till) NextChar(&m.target);
  return MR_END;
}

int FindOf(MotionState &m, int command) {
  switch (command) {
  case 'f': return FindForward(m, false);
  case 't': return FindForward(m, true);
  case 'F': return FindBackward(m, false);
  case 'T': return FindBackward(m, true);
  default: return MR_FAIL_BEEP;
  }
}

} // namespace

int FindMotion(MotionState &m) {
  int command = m.type;
  if (command == ';' || command == ',') {
    if (FindCommand == 0) return MR_FAIL_BEEP; // nothing to repeat (and no reversal of nothing)
    command = m.type == ',' ? (FindCommand ^ FIND_REVERSE) : FindCommand;
  }
  m.refresh = true;
  return FindOf(m, command);
}

int MarkMotion(MotionState &m) {
  int index = -1;
  if (MarkName == m.type) index = MARK_CONTEXT;
  else if (IsMarkLetter(MarkName)) index = MarkName & 31;
  TextPos mark = index >= 0 ? MarkTable[index] : TextPos{nullptr, 0};
  if (!mark.page) return MR_FAIL_BEEP;
  if (mark.offset > mark.page->count) mark.offset = mark.page->count;
  if (!(m.flags & MF_MEASURE)) SetMark(MARK_CONTEXT, m.origin);
  m.target = mark;
  m.refresh = true;
  if (m.type == '\'') {
    ToLineStart(&m.target);
    MotionLinewise = true;
    m.firstNonBlank = true;
  }
  return MR_END;
}
