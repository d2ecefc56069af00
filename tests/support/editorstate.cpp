/*
 * Runs one reset after another over global state, so that tests sharing a process do not inherit
 * each other's changes.
 */
#include "tests/support/editorstate.h"

#include "command/interp.h"
#include "command/registers.h"
#include "command/selection.h"
#include "excmd/options.h"
#include "files/arglist.h"
#include "platform/faults.h"
#include "platform/user_test.h"
#include "search/regex.h"
#include "search/substitute.h"
#include "store/charclass.h"
#include "store/textpos.h"
#include "undo/undo.h"

void ResetEditorState() {
  ResetFaults();
  MessageBoxClearScript();
  MessageBoxResetLog();
  ResetOptions();
  HexMode = 0;
  CharSetMode = CHARSET_ANSI;
  ResetCharClass();
  ResetInterpreter();
  ClearRegisters();
  ResetPatternState();
  ResetSubstituteState();
  ClearArgs();
  ResetTextStore();
  ClearSelection(SEL_QUIET);
  // Last, so the log ends empty whatever the resets above may have recorded.
  ResetUndo();
}
