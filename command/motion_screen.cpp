// The screen motions H, M and L, on the rows of the screen row table.
#include "command/motion_impl.h"
#include "command/textwalk.h"
#include "display/screenrows.h"
#include "store/charclass.h"

namespace {

bool RowAtEnd(int row) { return (ScreenRows[row].flags & ROW_AT_END) != 0; }

// The number of rows that show text: n reduced while row n - 1 begins at the end.
int ShownRows(int n) {
  while (n > 1 && RowAtEnd(n - 1)) --n;
  // Stays at 1 or more, so row n - 1 exists even when the text is empty.
  return n;
}

// For text mode only; the hexadecimal branches return before it and leave DesiredX alone.
void Finish(MotionState &m) {
  MotionLinewise = true;
  m.refresh = true;
  m.firstNonBlank = true;
}

int Top(MotionState &m) {
  // Motion guarantees a count of at least 1, so the subtraction cannot wrap.
  if (m.count - 1 >= static_cast<DWORD>(RowCount)) return MR_FAIL;
  if (HexMode) {
    m.target = ScreenRows[m.count - 1].start;
    return MR_END;
  }
  m.target = ScreenRows[0].start;
  if (m.count == 1) {
    // The top row may be the continuation of a broken line.
    ToLineStart(&m.target);
  } else {
    for (DWORD i = 1; i < m.count; ++i) {
      if (!PastLineEnd(&m.target)) {
        // The text ran out before the count did: settle on the last line.
        StepBack(&m.target);
        ToLineStart(&m.target);
        break;
      }
    }
    // The table has one extra row below the window; a target at or past it is off the screen.
    TextPos below = ScreenRows[RowCount].start;
    if ((ScreenRows[RowCount].flags & ROW_VALID) && ComparePos(&m.target, &below) >= 0 &&
        PosOffset(&m.target) >= PosOffset(&below))
      return MR_FAIL;
  }
  Finish(m);
  return MR_END;
}

int Bottom(MotionState &m) {
  int n = ShownRows(RowCount);
  if (m.count > static_cast<DWORD>(n)) return MR_FAIL;
  if (HexMode) {
    m.target = ScreenRows[n - m.count].start;
    return MR_END;
  }
  m.target = ScreenRows[n - 1].start;
  BackLines(&m.target, m.count);
  // A single count is exempt, since the last line may itself begin above the window.
  if (m.count > 1 && PosOffset(&m.target) < PosOffset(&ScreenRows[0].start)) return MR_FAIL;
  Finish(m);
  return MR_END;
}

int Middle(MotionState &m) {
  int n = RowCount;
  while (n > 0 && RowAtEnd(n)) --n;
  // If rows 0 to 4 show text, n ends at 4 and row 2 is taken.
  m.target = ScreenRows[n / 2].start;
  if (HexMode) return MR_END;
  ToLineStart(&m.target);
  Finish(m);
  return MR_END;
}

} // namespace

int ScreenMotion(MotionState &m) {
  if (m.type == 'H') return Top(m);
  if (m.type == 'L') return Bottom(m);
  return Middle(m);
}
