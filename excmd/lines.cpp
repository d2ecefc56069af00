// ":delete": removes whole lines through the operators' own selection and deletion, so
// the registers and the undo log see it as they see "dd".
//
// The lines are found by their line ends, not by the cursor motions: in hexadecimal mode
// the motions count 16-byte rows, while ex addresses are text lines.
#include "excmd/excmd.h"
#include "excmd/excmd_internal.h"

#include "command/interp.h"
#include "command/motion.h"
#include "command/registers.h"
#include "command/selection.h"
#include "store/charclass.h"
#include "store/textpos.h"

namespace {

// The start of text line n (from 1), or the end of the text when it has fewer lines.
TextPos StartOfLine(LineNumber32 n) {
  TextPos pos = {FirstPage, 0};
  for (LineNumber32 i = 1; i < n; ++i) {
    int c;
    do c = GetChar(&pos);
    while (!(CharClass[c] & CC_LINEEND));
    if (c == CODE_END || c == CODE_FAIL) break;
  }
  PeekChar(&pos);
  return pos;
}

} // namespace

int DeleteLines() {
  LineNumber32 first = FirstAddress, second = SecondAddress;
  if (!(AddressFlags & ADDR_GIVEN)) first = CurrentLine();
  else if (first == 0) first = 1;
  if (!(AddressFlags & ADDR_RANGE)) second = first;
  else if (second == LINE_END) second = DELETE_TO_END;
  if (SelectionLength) ClearSelection();
  if (first <= 0 || second < first) return 1;
  if (ChangeRefused()) return 0;
  // A first line behind the end deletes nothing (taking it for the last line, as "G"
  // does, would delete a line nobody addressed).
  if (!LineWithinText(first)) return 0;
  LineNumber32 count = LineCount();
  if (first > count) first = count > 0 ? count : 1;
  if (second > count) second = count;
  TextPos start = StartOfLine(first);
  TextPos end = second >= count ? PosAtOffset(TextLength()) : StartOfLine(second + 1);
  DWORD from = PosOffset(&start);
  DWORD to = PosOffset(&end);
  if (to > from) {
    SetSelection(start, from, to - from);
    DeleteSelection(DS_DISPLAY);
  }
  InterpretKey(27, 0);
  FitCursor(0);
  Motion(1, '^', 0);
  return 1;
}
