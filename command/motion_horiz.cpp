// The horizontal motions: h, Ctrl+H, l, blank, 0, ^, $ and |.
#include "app/options.h"
#include "command/interp.h"
#include "command/motion_impl.h"
#include "command/textwalk.h"
#include "display/paint.h"
#include "store/charclass.h"

namespace {

// h and Ctrl+H in text mode: one character back per count, within the line unless MF_WRAP.
void StepLeft(MotionState &m) {
  for (DWORD i = 0; i < m.count; ++i) {
    TextPos back = m.target;
    int c = PrevChar(&back);
    if (c == CODE_END) return;
    if (!IsLineEndCode(c)) {
      m.target = back;
      continue;
    }
    if (!(m.flags & MF_WRAP)) return;
    if (m.flags & MF_EXCLUSIVE) {
      m.target = back; // the place after the previous line's last character
      continue;
    }
    TextPos last = back;
    int before = PrevChar(&last);
    m.target = (before == CODE_END || IsLineEndCode(before)) ? back : last;
  }
}

// After stepping over a line end with MF_WRAP in command mode: the end of the text
// leads back to the last character (an empty last line keeps its line end).
void BackFromEnd(MotionState &m) {
  PrevChar(&m.target);
  TextPos last = m.target;
  int before = PrevChar(&last);
  if (before != CODE_END && !IsLineEndCode(before)) m.target = last;
}

// l and blank in text mode.
void StepRight(MotionState &m) {
  bool wrap = (m.flags & MF_WRAP) != 0;
  bool insert = (m.flags & MF_EXCLUSIVE) != 0;
  if (!wrap && IsLineEndCode(PeekChar(&m.target))) return;
  for (DWORD i = 0; i < m.count; ++i) {
    int here = PeekChar(&m.target);
    if (IsStopCode(here)) return;
    NextChar(&m.target);
    int next = PeekChar(&m.target);
    if (IsLineEndCode(here)) { // from a line end (wrapping): onto the next line
      if (IsStopCode(next)) BackFromEnd(m);
      continue;
    }
    if (!IsLineEndCode(next)) continue;
    if (IsStopCode(next)) {
      if (!insert) PrevChar(&m.target);
      return;
    }
    if (!wrap) {
      if (!insert) PrevChar(&m.target);
      return;
    }
    if (insert) continue; // the line end is a valid insert place
    NextChar(&m.target);
    if (IsStopCode(PeekChar(&m.target))) BackFromEnd(m);
  }
}

// $ in text mode: count line ends forward, onto the last character unless exclusive.
void ToEndOfLines(MotionState &m) {
  MotionLinewise = m.count > 1;
  bool stepped = false;
  for (DWORD i = 0; i < m.count; ++i) {
    if (i > 0) {
      if (IsStopCode(PeekChar(&m.target))) break;
      NextChar(&m.target);
      stepped = false;
    }
    while (!IsLineEndCode(PeekChar(&m.target))) {
      NextChar(&m.target);
      stepped = true;
    }
  }
  if (stepped && !(m.flags & MF_EXCLUSIVE)) PrevChar(&m.target);
}

// | : the column count of the line (tabs to the next tab stop).
void ToColumn(MotionState &m) {
  ToLineStart(&m.target);
  DWORD col = 1;
  DWORD tab = TabStop > 0 ? static_cast<DWORD>(TabStop) : 1;
  while (col < m.count) {
    TextPos before = m.target;
    TextChar t = ReadTextChar(&m.target);
    int c = t.code;
    if (IsLineEndCode(c)) {
      m.target = before;
      break;
    }
    // UTF-8 mode counts the cells a character is shown in (two for a wide one).
    DWORD cells = Utf8Text() ? static_cast<DWORD>(ShownCells(t)) : 1;
    col = c == '\t' ? ((col - 1) / tab + 1) * tab + 1 : col + cells;
    if (col > m.count) {
      m.target = before;
      break;
    }
  }
  if (!HexMode && !(m.flags & MF_EXCLUSIVE) && IsLineEndCode(PeekChar(&m.target))) {
    TextPos back = m.target;
    int c = PrevChar(&back);
    if (c != CODE_END && !IsLineEndCode(c)) m.target = back;
  }
}

// - and ^ (count - 1): the first non-blank count lines up.
int LinesUp(MotionState &m, DWORD lines) {
  if (HexMode) {
    MoveBack(&m.target, lines * HEX_BYTES_PER_ROW + HexColumn(&m.target));
  } else {
    MotionLinewise = lines > 0;
    BackLines(&m.target, lines + 1);
    m.firstNonBlank = true;
  }
  m.refresh = true;
  return MR_END;
}

int HexHorizontal(MotionState &m) {
  switch (m.type) {
  case 'h':
  case 8: MoveBack(&m.target, m.count); break;
  case 'l':
  case ' ': {
    MoveForward(&m.target, m.count);
    TextPos probe = m.target;
    if (!(m.flags & MF_EXCLUSIVE) && PeekChar(&probe) == CODE_END) MoveBack(&m.target, 1);
    break;
  }
  case '$': {
    MoveForward(&m.target, m.count * HEX_BYTES_PER_ROW - HexColumn(&m.target));
    if (Mode != MODE_INSERT) MoveBack(&m.target, 1);
    if (!(m.flags & MF_MEASURE)) DesiredX = {DESIRED_X_LINE_END, DESIRED_X_LINE_END};
    return MR_END;
  }
  default: return MR_FAIL;
  }
  m.refresh = true;
  return MR_END;
}

} // namespace

int HorizontalMotion(MotionState &m) {
  if (m.type == '0') {
    if (HexMode) MoveBack(&m.target, HexColumn(&m.target));
    else ToLineStart(&m.target);
    m.refresh = true;
    return MR_END;
  }
  if (m.type == '^') return LinesUp(m, m.count - 1);
  if (m.type == '|') {
    ToColumn(m);
    m.refresh = true;
    return MR_END;
  }
  if (HexMode) return HexHorizontal(m);
  if (m.type == '$') {
    ToEndOfLines(m);
    if (!(m.flags & MF_MEASURE)) DesiredX = {DESIRED_X_LINE_END, DESIRED_X_LINE_END};
    return MR_END;
  }
  if (m.type == 'h' || m.type == 8) StepLeft(m);
  else StepRight(m);
  m.refresh = true;
  return MR_END;
}

// Used by the vertical family for "-".
int MinusMotion(MotionState &m) { return LinesUp(m, m.count); }
