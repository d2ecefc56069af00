// ":delete": removes whole lines through the operators' own selection and deletion, so
// the registers and the undo log see it as they see "dd".
#include "excmd/excmd.h"
#include "excmd/excmd_internal.h"

#include "command/interp.h"
#include "command/motion.h"
#include "command/registers.h"
#include "store/textpos.h"

int DeleteLines() {
  LineNumber32 first = FirstAddress, second = SecondAddress;
  if (!(AddressFlags & ADDR_GIVEN)) first = CurrentLine();
  else if (first == 0) first = 1;
  if (!(AddressFlags & ADDR_RANGE)) second = first;
  else if (second == LINE_END) second = DELETE_TO_END;
  if (SelectionLength) ClearSelection();
  if (first <= 0 || second < first) return 1;
  if (ChangeRefused()) return 0;
  Motion(static_cast<DWORD>(first), 'G', MF_EXCLUSIVE | MF_NO_CARET | MF_TO_END);
  Motion(1, '0', MF_EXCLUSIVE | MF_NO_CARET | MF_TO_END);
  Motion(static_cast<DWORD>(second - first + 1), 'j',
         MF_EXCLUSIVE | MF_NO_CARET | MF_MEASURE | MF_TO_END | MF_EXTEND);
  DeleteSelection(DS_DISPLAY);
  InterpretKey(27, 0);
  FitCursorToLine(&Cursor, 0);
  Motion(1, '^', 0);
  return 1;
}
