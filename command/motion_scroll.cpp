// The scrolling motions: Ctrl+B, Ctrl+U and Ctrl+Y move the view back, Ctrl+F, Ctrl+D and
// Ctrl+E forward. They keep the cursor on its screen row where they can; a move of more
// rows than the max scroll redraws once instead of scrolling row by row.
#include "command/interp.h"
#include "command/motion_impl.h"
#include "command/textwalk.h"
#include "display/caret.h"
#include "display/paint.h"
#include "display/screenrows.h"
#include "store/charclass.h"

namespace {

constexpr int CTRL_B = 2, CTRL_D = 4, CTRL_E = 5, CTRL_F = 6, CTRL_U = 21, CTRL_Y = 25;

DWORD RowsPerStep(int type) {
  LONG n = FullRowCount - 1;
  if (type == CTRL_U || type == CTRL_D) n = (n + 1) / 2;
  if (n < 1 || type == CTRL_Y || type == CTRL_E) n = 1;
  return static_cast<DWORD>(n);
}

bool RowBeginsAtEnd(int row) { return (ScreenRows[row].flags & ROW_AT_END) != 0; }

// Places the target on a screen row, at the remembered column.
void TargetOnRow(MotionState &m, int row, DWORD hexColumn) {
  if (row < 0) row = 0;
  while (row > 0 && RowBeginsAtEnd(row)) --row;
  m.target = ScreenRows[row].start;
  if (HexMode) {
    MoveForward(&m.target, hexColumn);
    TextPos probe = m.target;
    if (PeekChar(&probe) == CODE_END && !(m.flags & MF_EXCLUSIVE)) MoveBack(&m.target, 1);
  } else {
    GoToDesiredX(&m.target, m.flags & 1);
  }
}

// Moves the top back by up to n rows; returns the rows actually moved.
DWORD TopBack(TextPos *top, DWORD n) {
  if (HexMode) return MoveBack(top, n * HEX_BYTES_PER_ROW) / HEX_BYTES_PER_ROW;
  DWORD moved = 0;
  while (moved < n && !AtTextStart(top)) {
    StepBack(top);
    ToLineStart(top);
    ++moved;
  }
  return moved;
}

// Makes sure the rows are laid out (the painter fills the table).
void LayOutRows() {
  for (int row = 0; row <= RowCount; ++row)
    if (!(ScreenRows[row].flags & ROW_VALID)) PaintRow(HDC(), row, RowTop(row, false));
}

int Back(MotionState &m, DWORD n) {
  if (m.flags & MF_MEASURE) return Motion(n, 'k', m.flags) ? MR_DONE : MR_FAIL;
  int oldRow = CursorRow;
  DWORD column = HexColumn(&m.origin);
  if (AtTextStart(&ScreenTop)) {
    if (m.type == CTRL_Y || CursorRow == 0) return MR_FAIL;
    return Motion(n, 'k', m.flags) ? MR_DONE : MR_FAIL;
  }
  TextPos top = ScreenTop;
  DWORD moved = TopBack(&top, n);
  DWORD rest = n - moved;
  RemoveCaret();
  bool redrawn = moved > static_cast<DWORD>(EffectiveMaxScroll());
  if (redrawn) {
    SetScreenTop(top);
    RedrawAll();
  } else {
    for (DWORD i = 0; i < moved; ++i) ScrollOneRow(SCROLL_BACK);
  }
  UpdateScrollBar();
  LayOutRows();
  if (m.type == CTRL_Y) {
    // The cursor keeps its text while that stays on the screen: below the last row
    // after a redraw, on any row after scrolling; otherwise it takes the last such row.
    int last = redrawn ? RowCount - 2 : RowCount - 1;
    int row = oldRow + static_cast<int>(moved);
    if (row <= last) return MR_END;
    TargetOnRow(m, last < 0 ? 0 : last, column);
    return MR_END;
  }
  int row = oldRow - static_cast<int>(rest);
  TargetOnRow(m, row, column);
  return MR_END;
}

int Forward(MotionState &m, DWORD n) {
  if (m.flags & MF_MEASURE) return Motion(n, 'j', m.flags) ? MR_DONE : MR_FAIL;
  LayOutRows();
  int oldRow = CursorRow;
  DWORD column = HexColumn(&m.origin);
  if (RowBeginsAtEnd(RowCount)) {
    if (m.flags & MF_SCROLL_ONLY) return MR_FAIL;
    LONG row = oldRow + static_cast<LONG>(n);
    if (row > RowCount - 1) row = RowCount - 1;
    TargetOnRow(m, static_cast<int>(row), column);
    return MR_END;
  }
  RemoveCaret();
  DWORD done = 0;
  if (n > static_cast<DWORD>(EffectiveMaxScroll())) {
    TextPos top = ScreenTop;
    for (; done < n && !IsStopCode(PeekChar(&top)); ++done) {
      if (HexMode) {
        if (MoveForward(&top, HEX_BYTES_PER_ROW) < HEX_BYTES_PER_ROW || PeekChar(&top) == CODE_END) {
          MoveBack(&top, PosOffset(&top) % HEX_BYTES_PER_ROW == 0 && PeekChar(&top) == CODE_END
                             ? HEX_BYTES_PER_ROW
                             : PosOffset(&top) % HEX_BYTES_PER_ROW);
          break;
        }
      } else if (!PastLineEnd(&top) || PeekChar(&top) == CODE_END) {
        StepBack(&top);
        ToLineStart(&top);
        break;
      }
    }
    SetScreenTop(top);
    RedrawAll();
    LayOutRows();
  } else {
    for (; done < n && !RowBeginsAtEnd(RowCount); ++done) {
      ScrollOneRow(SCROLL_FORWARD);
      LayOutRows();
    }
  }
  UpdateScrollBar();
  if (m.type == CTRL_E) {
    DWORD steps = (m.flags & MF_SCROLL_ONLY) ? done : n;
    if (static_cast<DWORD>(oldRow) < steps) TargetOnRow(m, 0, column);
    return MR_END; // otherwise the cursor keeps its text
  }
  TargetOnRow(m, oldRow, column);
  return MR_END;
}

} // namespace

int ScrollMotion(MotionState &m) {
  DWORD n = RowsPerStep(m.type) * m.count;
  if (n == 0) n = 1;
  if (!HexMode) MotionLinewise = true;
  if (m.type == CTRL_B || m.type == CTRL_U || m.type == CTRL_Y) return Back(m, n);
  return Forward(m, n);
}
