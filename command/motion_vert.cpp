// The vertical motions: j, Ctrl+J, Ctrl+N, k, Ctrl+P, +, Ctrl+M, - and G.
#include "command/interp.h"
#include "command/motion_impl.h"
#include "command/textwalk.h"
#include "display/caret.h"
#include "display/screenrows.h"
#include "store/charclass.h"

namespace {

int Down(MotionState &m) {
  if (HexMode) {
    DWORD want = m.count * HEX_BYTES_PER_ROW;
    DWORD moved = MoveForward(&m.target, want);
    if (moved == 0) return MR_END;
    // The text ended early, so taking back the partial row keeps the column: with 16 bytes a row,
    // want 48 and moved 37, it goes back 5, a net two rows.
    if (moved != want) {
      MoveBack(&m.target, moved % HEX_BYTES_PER_ROW);
    } else if (!(m.flags & MF_EXCLUSIVE)) {
      // A full move can still land just behind the last byte, where only an exclusive motion may
      // stay.
      TextPos probe = m.target;
      if (PeekChar(&probe) == CODE_END) MoveBack(&m.target, HEX_BYTES_PER_ROW);
    }
    return MR_END;
  }
  MotionLinewise = true;
  for (DWORD i = 0; i < m.count; ++i)
    if (!PastLineEnd(&m.target)) break;
  // A measuring call keeps whatever the walk reached, even the end of the text, and so skips the
  // return to the origin below.
  if (m.flags & MF_MEASURE) {
    GoToDesiredX(&m.target, m.flags & 1);
    return MR_END;
  }
  TextPos probe = m.target;
  if (PeekChar(&probe) == CODE_END) {
    m.target = m.origin; // not enough lines: stay, and succeed
    return MR_END;
  }
  GoToDesiredX(&m.target, m.flags & 1);
  return MR_END;
}

int Up(MotionState &m) {
  if (HexMode) {
    DWORD want = m.count * HEX_BYTES_PER_ROW;
    DWORD moved = MoveBack(&m.target, want);
    // With 16 bytes a row, count 2 from offset 20 moves back 20 of 32, then forward 4: the first
    // row, same column.
    if (moved != want) MoveForward(&m.target, moved % HEX_BYTES_PER_ROW);
    return MR_END;
  }
  if (AtTextStart(&Cursor)) return MR_FAIL;
  MotionLinewise = true;
  // BackLines counts the line it starts on, hence the extra one.
  BackLines(&m.target, m.count + 1);
  GoToDesiredX(&m.target, m.flags & 1);
  return MR_END;
}

int NextLineFirst(MotionState &m) {
  if (HexMode && m.type == CTRL('M')) {
    // Subtracting the column lands on a row's first byte: from column 5 with 16 bytes a row, count
    // 1 moves 11.
    MoveForward(&m.target, m.count * HEX_BYTES_PER_ROW - HexColumn(&m.target));
    return MR_END;
  }
  for (DWORD i = 0; i < m.count; ++i)
    if (!PastLineEnd(&m.target)) break;
  MotionLinewise = true;
  TextPos probe = m.target;
  if (PeekChar(&probe) == CODE_END) return MR_FAIL;
  m.refresh = true;
  m.firstNonBlank = true;
  return MR_END;
}

// The start of the last line (G without count), or the very end with MF_TO_END.
void ToLastLine(MotionState &m) {
  m.target = PosAtOffset(TextLength());
  if (HexMode) {
    if (!(m.flags & MF_EXCLUSIVE)) MoveBack(&m.target, 1);
    return;
  }
  if (m.flags & MF_TO_END) return;
  // The end may lie behind the last line end; stepping back first gets onto the last line.
  StepBack(&m.target);
  ToLineStart(&m.target);
}

// Shows the last line on the last row (G without count, not measuring).
void ShowLastLineAtBottom() {
  TextPos top = PosAtOffset(TextLength());
  if (HexMode) {
    DWORD last = TextLength() == 0 ? 0 : TextLength() - 1;
    DWORD row = last / HEX_BYTES_PER_ROW;
    DWORD up = RowCount > 1 ? static_cast<DWORD>(RowCount - 1) : 0;
    // Last row 6 with RowCount 4 puts row 3 on top; a text that fits starts at 0.
    top = PosAtOffset((row > up ? row - up : 0) * HEX_BYTES_PER_ROW);
  } else {
    if (TotalLineEnds == 0 || (TotalLineEnds == 1 && !TextEndsWithoutLineEnd())) return;
    StepBack(&top);
    ToLineStart(&top);
    BackLines(&top, static_cast<DWORD>(RowCount > 0 ? RowCount : 1));
  }
  if (PosOffset(&top) == PosOffset(&ScreenTop)) return;
  RemoveCaret();
  SetScreenTop(top);
  RedrawAll();
  UpdateScrollBar();
}

int GoToLine(MotionState &m) {
  bool counted = m.count != 0;
  if (counted && !HexMode) {
    // The pages' line counts lead to line count at once: "G" costs the same on every line.
    m.target = PosAtLine(m.count - 1);
    TextPos probe = m.target;
    bool reached = m.count == 1 || PosLine(&probe) == m.count - 1;
    // With three terminated lines, 4G lands on CODE_END behind them and falls back to the last
    // line. Count 1 is exempt, so 1G holds even in an empty text.
    if (!reached || (m.count > 1 && PeekChar(&probe) == CODE_END)) counted = false;
  } else if (counted) {
    m.target = PosAtOffset(0);
    DWORD i = 1;
    for (; i < m.count; ++i)
      if (!PastLineEnd(&m.target)) break;
    TextPos probe = m.target;
    if (i < m.count || (m.count > 1 && PeekChar(&probe) == CODE_END)) counted = false;
  }
  if (!counted) {
    ToLastLine(m);
    if (!(m.flags & MF_MEASURE)) ShowLastLineAtBottom();
  }
  MotionLinewise = true;
  m.refresh = true;
  m.firstNonBlank = true;
  if (!(m.flags & MF_MEASURE)) SetMark(MARK_CONTEXT, m.origin);
  return MR_END;
}

} // namespace

int VerticalMotion(MotionState &m) {
  switch (m.type) {
  case 'j':
  case CTRL('J'):
  case CTRL('N'): return Down(m);
  case 'k':
  case CTRL('P'): return Up(m);
  case '+':
  case CTRL('M'): return NextLineFirst(m);
  case '-': return MinusMotion(m);
  // Any type without a case above acts as G, so a new motion needs its own case.
  default: return GoToLine(m);
  }
}
