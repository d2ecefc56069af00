// ApplyOperator: an operator and a motion become a region, and the region work runs.
#include "command/interp_impl.h"

#include "app/app.h"
#include "command/exclient.h"
#include "command/interp.h"
#include "command/motion.h"
#include "command/registers.h"
#include "command/selection.h"
#include "command/textwalk.h"
#include "display/caret.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "files/readfile.h"
#include "platform/user.h"
#include "settings/settings.h"
#include "store/charclass.h"
#include "undo/undo.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr WORD OPERATOR_FLAGS = MF_EXCLUSIVE | MF_NO_CARET | MF_MEASURE | MF_QUIET; // 0x27
constexpr int CTRL_M = CTRL('M');

struct Region {
  TextPos start; // first byte
  DWORD length;  // bytes
  bool linewise; // a deletion of whole lines
  bool doubled;  // the operator was typed twice
};

// E5: the motion character appended to the echo.
void EchoMotionChar(int echoChar, bool countAfter) {
  size_t used = std::strlen(EchoText);
  char *out = EchoText + used;
  size_t room = sizeof EchoText - used;
  // A control character is echoed as ^ and its letter: 13 + 64 is 77, so Ctrl+M shows as ^M.
  if (echoChar >= 0 && echoChar < 32) std::snprintf(out, room, " ^%c", echoChar + 64);
  else std::snprintf(out, room, countAfter && Operator != 'Z' ? " %c" : "%c", echoChar);
}

// The Z operator: ZZ writes and quits, ZQ quits; anything else beeps.
int QuitOperator(int motion) {
  SetMode(MODE_COMMAND);
  int result = 0;
  if (motion == 'Z') {
    char command[] = ":x";
    ExecuteExLine(command);
    result = 1;
  } else if (motion == 'Q') {
    char command[] = ":q!";
    ExecuteExLine(command);
  } else {
    KeyBeep();
  }
  SetCommandField(EchoText, false);
  ShowEditCaret();
  return result;
}

// Step 5: the repeat state of the changing operators.
void StoreRepeat(int motion, int echoChar, bool operatorPending) {
  RepeatCount = Count;
  int n = 0;
  if (RegisterName) {
    RepeatCommand[n++] = '"';
    RepeatCommand[n++] = RegisterName;
  }
  // A pending operator is stored with its motion, so dw into register a becomes "adw; a command
  // that was not typed as an operator is stored as its single key. The count is kept apart in
  // RepeatCount.
  if (operatorPending) {
    RepeatCommand[n++] = Operator;
    RepeatCommand[n++] = static_cast<char>(motion);
  } else {
    RepeatCommand[n++] = static_cast<char>(echoChar);
  }
  RepeatCommand[n] = 0;
  KeyRecordLength = 0;
}

// Step 9: widens a multi-line region to whole lines.
void WidenToLines(Region &r) {
  while (true) {
    TextPos back = r.start;
    int c = StepBack(&back);
    if (c == CODE_END || IsLineEndCode(c)) break;
    r.length += DistanceBetween(&back, &r.start);
    r.start = back;
  }
  // c keeps the indentation of the first line: with four blanks before foo, the region starts at
  // the f.
  if (Operator == 'c') {
    while (IsBlankCode(PeekChar(&r.start)) && r.length > 0) {
      GetChar(&r.start);
      --r.length;
    }
  }
  TextPos end = r.start;
  MoveForward(&end, r.length);
  TextPos lineEnd = end;
  ToLineEnd(&lineEnd);
  r.length += DistanceBetween(&end, &lineEnd);
  // c leaves the last line end in place, so the text typed instead does not run into the line
  // below.
  if (Operator != 'c') r.length += LineEndLength(lineEnd);
  if (Operator == 'd') r.linewise = true;
}

void YankRegion(const Region &r, const DesiredXPos &savedX) {
  YankRange(r.start, r.length, 0);
  if (r.doubled) {
    // The doubled form moved the cursor to the line start before measuring; this returns it to the
    // column it had before.
    DesiredX = savedX;
    TextPos line = Cursor;
    GoToDesiredX(&line, 0);
    FollowCursor(line);
  }
  SetCommandField(EchoText, false);
}

void ChangeRegion(const Region &r) {
  RefreshDesiredX();
  FollowCursor(r.start);
  RefreshDesiredX();
  if (SelectionLength) InvalidateSpan(SelectionStart, SelectionLength, SPAN_ERASE);
  SetSelection(Cursor, PosOffset(&Cursor), r.length);
  StartUndoStep();
  if (Operator == 'd') {
    InvalidateSpan(SelectionStart, SelectionLength, SPAN_ERASE);
    DeleteSelection(DS_DISPLAY);
    if (r.linewise) {
      Motion(1, '^', 0);
    } else if (!HexMode) {
      TextPos here = Cursor;
      int c = PeekChar(&here);
      if (IsLineEndCode(c) && c != CODE_END) Motion(1, 'h', 0);
    }
    EchoText[0] = 0;
    SetCommandField(EchoText, false);
    return;
  }
  InvalidateSpan(SelectionStart, SelectionLength, 0);
  if (MainWindow) UpdateWindow(MainWindow);
  if (Operator == '!' && !OpenCommandWindow('!')) {
    // Without the command-line window the filter cannot be asked for: drop the region.
    ClearSelection();
    SetMode(MODE_COMMAND);
  }
  SetPointer(PTR_MODE_CHANGED);
}

} // namespace

int ApplyOperator(WORD factor, int motion, int echoChar, WORD flags) {
  bool operatorPending = Mode == MODE_OPERATOR;
  if (!(motion == 'Z' && !Modified) && ChangeRefused()) {
    SetMode(MODE_COMMAND);
    return 0;
  }
  if (factor) Count = Count ? SaturatedProduct(Count, factor) : factor;
  bool countAfter = CountTyping && operatorPending;
  if (flags & 1) {
    EchoMotionChar(echoChar, countAfter);
    ShowEcho(true);
  }
  WORD motionFlags = static_cast<WORD>(flags | OPERATOR_FLAGS);
  RemoveCaret();
  if (Operator == 'y') {
    SetMode(MODE_COMMAND);
  } else if (Operator == '!') {
    SetMode(MODE_COMMAND);
    motionFlags |= MF_TO_END | MF_CHANGE;
  } else if (Operator == 'Z') {
    return QuitOperator(motion);
  } else {
    if (!Replaying) StoreRepeat(motion, echoChar, operatorPending);
    SetMode(Operator == 'c' ? MODE_INSERT : MODE_COMMAND);
    if (Operator == 'c') motionFlags |= MF_CHANGE;
  }
  Region r{Cursor, 0, false, motion == Operator};
  DesiredXPos savedX = DesiredX;
  if (r.doubled) {
    bool toFirst = Operator == '<' || Operator == '>' || Operator == 'c';
    Motion(1, toFirst ? '^' : '0', MF_EXCLUSIVE | MF_NO_CARET | MF_NO_MATCH);
    if (toFirst) motion = (Operator == 'c' && HexMode) ? CTRL_M : '$';
    else motion = HexMode ? CTRL_M : 'j';
    r.linewise = !toFirst;
  }
  if (!Motion(Count, motion, motionFlags)) {
    SetMode(MODE_COMMAND);
    KeyBeep();
    ShowEditCaret();
    return 0;
  }
  if (Mode != MODE_COMMAND) FollowCursor(Cursor);
  Count = 0;
  r.start = Cursor;
  if (MotionDistance < 0) r.length = MoveBack(&r.start, static_cast<DWORD>(-MotionDistance));
  else r.length = static_cast<DWORD>(MotionDistance);
  if (Operator != '<' && Operator != '>' && FullRowExtend && !r.doubled &&
      (Operator == '!' || MotionLinewise))
    WidenToLines(r);
  if (Operator == 'y') {
    YankRegion(r, savedX);
  } else if (Operator == '<' || Operator == '>') {
    StartUndoStep();
    ShiftLines(MotionDistance, Operator == '>' ? SL_RIGHT : 0);
  } else {
    ChangeRegion(r);
  }
  ShowEditCaret();
  return 1;
}
