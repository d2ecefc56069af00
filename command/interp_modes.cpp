// The modes that wait for one more character: operator pending, register name,
// find character, mark name and the second bracket.
#include "command/interp_impl.h"

#include "app/options.h"
#include "command/exclient.h"
#include "command/interp.h"
#include "command/motion.h"
#include "display/caret.h"
#include "display/screenrows.h"
#include "store/textpos.h"

namespace {

constexpr int ESC = 27, CTRL_E = 5, CTRL_Y = 25;

// The z operator: puts the cursor line on the top, middle or bottom row.
int ScreenLineOperator(int ch) {
  EchoAppend(ch, false);
  ShowEcho(true);
  SetMode(MODE_COMMAND);
  if (ch == ESC) return KR_DONE;
  // Rows count from 0: with 25 rows '.' gives 12 and '-' gives 24, while the shift by 15 gives 0
  // for 1 to 32768 rows, the top row for Enter.
  int target;
  if (ch == '.') target = (RowCount - 1) >> 1;
  else if (ch == CTRL('M')) target = (RowCount - 1) >> 15;
  else if (ch == '-') target = RowCount - 1;
  else {
    KeyBeep();
    return KR_DONE;
  }
  // SavedCount was typed before the operator and Count after it: 2z3. asks for 6 lines, 5z. and
  // z5. both for 5.
  WORD lines = SavedCount ? (Count ? SaturatedProduct(SavedCount, Count) : SavedCount) : Count;
  if (lines) {
    ResizeLines = static_cast<OptionValue>(lines > 200 ? 200 : lines);
    ResizeColumns = 0;
    if (ExClient.resizeToOptions) ExClient.resizeToOptions();
  }
  // The difference is the scroll count: from row 10 to target 0, Ctrl+E runs with 10.
  if (CursorRow > target)
    Motion(static_cast<DWORD>(CursorRow - target), CTRL_E, MF_SCROLL_ONLY | MF_NO_CARET);
  else if (CursorRow < target)
    Motion(static_cast<DWORD>(target - CursorRow), CTRL_Y, MF_SCROLL_ONLY | MF_NO_CARET);
  ShowEditCaret();
  return KR_DONE;
}

// A motion under an operator that needs one more character.
int PrefixUnderOperator(int ch) {
  if (ch == 't' || ch == 'f' || ch == 'T' || ch == 'F') {
    FindCommand = static_cast<char>(ch);
    // A find runs later as the motion ';', which works from FindCommand and FindChar; marks and
    // brackets run as their own character.
    OperatorPrefix = ';';
  } else if (ch == '\'' || ch == '`') {
    MarkCommand = static_cast<char>(ch);
    OperatorPrefix = static_cast<char>(ch);
  } else {
    BracketChar = static_cast<char>(ch);
    OperatorPrefix = static_cast<char>(ch);
  }
  EchoAppend(ch, true);
  ShowEcho(true);
  // KR_NOW makes InterpretKey return before its own clearing of CountTyping, so it is done here;
  // the mode stays MODE_OPERATOR for the next character.
  CountTyping = false;
  return KR_NOW;
}

bool IsPrefixKey(int ch) {
  return ch == 't' || ch == 'f' || ch == 'T' || ch == 'F' || ch == '\'' || ch == '`' || ch == '[' ||
         ch == ']';
}

int AfterOperator() {
  // An operator that left insert mode on must report pending, or ResetCommandState would force
  // command mode.
  bool pending = (Operator == '!' && Mode == MODE_OPERATOR) || Mode != MODE_COMMAND;
  return pending ? KR_PENDING : KR_DONE;
}

} // namespace

int OperatorModeKey(int ch) {
  bool digit = (ch >= '1' && ch <= '9') || (ch == '0' && CountTyping);
  // Under a prefix a digit is the target itself, so df3 looks for a 3; otherwise 0 is a digit only
  // after another digit.
  if (OperatorPrefix == 0 && digit) {
    if (!CountTyping) Count = 0;
    CountTyping = true;
    AddCountDigit(ch, false);
    if (Operator == 'Z') return KR_NOW;
    EchoOperatorCount();
    ShowEcho(true);
    return KR_NOW;
  }
  if (Operator == 'z') return ScreenLineOperator(ch);
  if (OperatorPrefix) {
    int prefix = OperatorPrefix;
    OperatorPrefix = 0;
    if (ch == ESC) return KR_DONE;
    if (prefix == ';') FindChar = ch;
    else MarkName = static_cast<char>(ch);
    // For 2d3fx SavedCount is 2 and Count is 3, so the motion runs with 6.
    int ok = ApplyOperator(SavedCount, prefix, ch, 1);
    SavedCount = 0;
    return ok ? AfterOperator() : KR_DONE;
  }
  if (Operator != 'Z' && IsPrefixKey(ch)) return PrefixUnderOperator(ch);
  if (Operator != 'Z' && (ch == '/' || ch == '?')) {
    EchoAppend(ch, true);
    ShowEcho(true);
    CountTyping = false;
    // Set before the window opens and withdrawn if it does not; KR_NOW keeps the operator and both
    // counts for the search line.
    SearchForOperator = true;
    if (!OpenCommandWindow(ch)) {
      SearchForOperator = false;
      return KR_DONE;
    }
    return KR_NOW;
  }
  if (ch == ESC) return KR_DONE;
  int ok = ApplyOperator(SavedCount, ch, ch, 1);
  SavedCount = 0;
  if (Operator == '!' && ok) return KR_PENDING;
  return Mode != MODE_COMMAND ? KR_PENDING : KR_DONE;
}

// KR_PENDING keeps the name and SavedCount for the next command; a bad name ends in KR_DONE, which
// drops both.
int RegisterModeKey(int ch) {
  EchoAppend(ch, false);
  SetMode(MODE_COMMAND);
  if (IsRegisterName(ch)) {
    RegisterName = static_cast<char>(ch);
    ShowEcho(true);
    CountTyping = false;
    return KR_PENDING;
  }
  RegisterName = 0;
  ShowEcho(false);
  if (ch != ESC) KeyBeep();
  return KR_DONE;
}

int FindCharModeKey(int ch) {
  // Without this the prefix mode would still be set and the return below would report pending.
  SetMode(SavedMode);
  FindChar = ch;
  EchoAppend(ch, true);
  ShowEcho(true);
  Motion(Count, FindCommand, 0);
  return Mode != MODE_COMMAND ? KR_PENDING : KR_DONE;
}

int MarkCharModeKey(int ch) {
  SetMode(SavedMode);
  if (ch == ESC) return Mode != MODE_COMMAND ? KR_PENDING : KR_DONE;
  EchoAppend(ch, false);
  MarkName = static_cast<char>(ch);
  ShowEcho(MarkCommand != 'm');
  if (MarkCommand == 'm') {
    // The low five bits number the letters 1 to 26, so a and A share mark 1.
    if (IsMarkLetter(ch)) SetMark(ch & 31, Cursor);
    else KeyBeep();
  } else {
    Motion(Count, MarkCommand, 0);
  }
  return Mode != MODE_COMMAND ? KR_PENDING : KR_DONE;
}

int BracketModeKey(int ch) {
  SetMode(SavedMode);
  if (ch == ESC) return Mode != MODE_COMMAND ? KR_PENDING : KR_DONE;
  EchoAppend(ch, true);
  ShowEcho(true);
  // Only a doubled bracket is a motion; a mixed pair beeps.
  if (ch == BracketChar) Motion(Count, ch, 0);
  else KeyBeep();
  return Mode != MODE_COMMAND ? KR_PENDING : KR_DONE;
}
