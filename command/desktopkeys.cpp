// Keys without characters and the vertical scroll bar: TranslateVirtualKey turns cursor,
// page and function keys into the motions and commands of the interpreter, DeleteKey is
// the Delete key in its three forms, ScrollBarCommand turns scroll-bar requests into
// scrolling motions.
#include "command/desktopkeys.h"

#include "app/app.h"
#include "app/commandstate.h"
#include "command/insert.h"
#include "command/interp.h"
#include "command/interp_impl.h"
#include "command/motion.h"
#include "command/selection.h"
#include "command/textwalk.h"
#include "display/caret.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "files/arglist.h"
#include "files/readfile.h"
#include "files/writefile.h"
#include "platform/user.h"
#include "search/searching.h"
#include "settings/settings.h"
#include "shell/clipboard.h"
#include "shell/instances.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int CTRL_B = 2, CTRL_E = 5, CTRL_F = 6, CTRL_Y = 25;
constexpr int KEY_TAB = 9, KEY_BACKSPACE = 8, KEY_ESC = 27, KEY_ALTERNATE = 30;
constexpr int VK_SIX = 54;      // the key "6" (Ctrl+6: the alternate file)
constexpr int VK_OEM_220 = 220; // the key that gives Ctrl+^ on other layouts
constexpr int VK_HIGHEST = 220; // keys above this do nothing
constexpr int FIXED_NONE = -1;  // MotionKey::ctrlCount: the typed count applies
constexpr int SEARCH_AGAIN = 2; // F3: search again (FIND_DIALOG without a pattern)

bool Held(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// One cursor or page key: the motion without and with Ctrl, and the count Ctrl fixes.
struct MotionKey {
  int vk;
  int plain;     // motion character without Ctrl
  int withCtrl;  // motion character with Ctrl
  int ctrlCount; // FIXED_NONE, or the count that goes with the Ctrl motion
};

constexpr MotionKey MotionKeys[] = {
    {VK_PRIOR, CTRL_B, CTRL_B, FIXED_NONE},
    {VK_NEXT, CTRL_F, CTRL_F, FIXED_NONE},
    {VK_END, '$', 'G', 0},
    {VK_HOME, '^', 'G', 1},
    {VK_LEFT, 'h', 'B', FIXED_NONE},
    {VK_UP, 'k', CTRL_Y, FIXED_NONE},
    {VK_RIGHT, 'l', 'W', FIXED_NONE},
    {VK_DOWN, 'j', CTRL_E, FIXED_NONE},
};
static_assert(sizeof MotionKeys / sizeof MotionKeys[0] == 8, "eight cursor and page keys");

const MotionKey *FindMotionKey(int vk) {
  for (const MotionKey &k : MotionKeys)
    if (k.vk == vk) return &k;
  return nullptr;
}

// The count echo of a special key: "%u %c", or "%u ^%c" for a control character.
void EchoKeyCount(WORD count, int motion) {
  if (motion < 32) std::snprintf(EchoText, sizeof EchoText, "%u ^%c", count, motion + 64);
  else std::snprintf(EchoText, sizeof EchoText, "%u %c", count, motion);
  ShowEcho(true);
}

// The end of a key: in command mode the echo is emptied and the field cleared, or only
// finished when a count or operator had been echoed.
void EndKey(bool echoed) {
  if (Mode == MODE_COMMAND) {
    EchoText[0] = 0;
    if (echoed) SetCommandField(nullptr, false);
    else SetCommandField("", false);
    Count = 0;
  }
  CountTyping = false;
}

void RunMotionKey(const MotionKey &key, bool ctrl, bool shift) {
  WORD typed = CountTyping ? Count : 0;
  int motion = ctrl ? key.withCtrl : key.plain;
  bool fixed = ctrl && key.ctrlCount != FIXED_NONE;
  WORD count = fixed ? static_cast<WORD>(key.ctrlCount) : typed;
  bool editing = Mode == MODE_INSERT || Mode == MODE_REPLACE;
  if ((Mode >= MODE_REGISTER && Mode <= MODE_BRACKET) || (editing && Count != 0)) {
    KeyBeep();
    if (Mode == MODE_INSERT) return;
    SetMode(MODE_COMMAND);
    SetCommandField(nullptr, false);
    return;
  }
  if (Mode == MODE_OPERATOR) {
    if (typed || (fixed && count == 1)) {
      Count = count;
      EchoOperatorCount();
      ShowEcho(true);
      CountTyping = true;
    } else {
      Count = count;
    }
    ApplyOperator(SavedCount, motion, motion, 1);
    CountTyping = false;
    SavedCount = 0;
    if (Mode != MODE_COMMAND) return;
    EndKey(true);
    return;
  }
  bool echoed = false;
  if (typed) {
    EchoKeyCount(typed, motion);
    echoed = true;
  }
  WORD flags = Mode == MODE_COMMAND ? 0 : MF_EXCLUSIVE;
  if (shift) flags |= MF_EXCLUSIVE | MF_EXTEND;
  if (WrapPos && (motion == 'h' || motion == 'j' || motion == 'k' || motion == 'l')) flags |= MF_WRAP;
  if (key.vk == VK_HOME && !ctrl && !typed) {
    Motion(0, '^', static_cast<WORD>(MF_MEASURE | (Mode == MODE_INSERT ? MF_EXCLUSIVE : 0)));
    if (MotionDistance == 0) motion = '0';
  }
  bool wasCommand = Mode == MODE_COMMAND;
  Motion(count, motion, flags);
  if (wasCommand && Mode != MODE_COMMAND)
    Count = 0; // Shift+cursor key: the selection took the editor into insert mode
  EndKey(echoed);
}

void InsertKey(bool ctrl, bool shift) {
  if (ctrl) {
    if (!shift) CopySelection();
    return;
  }
  if (shift) {
    PasteClipboard();
    return;
  }
  bool inInsert = Mode == MODE_INSERT;
  SetMode(MODE_COMMAND);
  InterpretKey(inInsert ? 'R' : 'i', 0);
}

void RefreshKey() {
  if (!MainWindow) return;
  RemoveCaret();
  InvalidateRect(MainWindow, nullptr, TRUE);
  UpdateWindow(MainWindow);
  FollowCursor(Cursor);
  ShowEditCaret();
}

void ClearTypedCount() {
  if (!CountTyping) return;
  SetCommandField("", false);
  EchoText[0] = 0;
  Count = 0;
  CountTyping = false;
}

void SaveKey(bool shift) {
  if (!shift) return;
  if (!CommandDisabled(BTN_SAVE)) {
    ClearTypedCount();
    WriteCurrent("");
  } else if (Mode != MODE_COMMAND && !DefaultInsert) {
    InterpretKey(KEY_ESC, 1);
  }
}

void AlternateKey(bool ctrl, bool shift) {
  if (!ctrl || shift) return;
  MSG waiting;
  if (MainWindow && PeekMessage(&waiting, MainWindow, WM_CHAR, WM_CHAR, PM_NOREMOVE)) return;
  InterpretKey(KEY_ALTERNATE, 0);
}

// Keys of the table that yield no motion; false when vk is not one of them.
bool RunOtherKey(int vk, bool ctrl, bool shift) {
  switch (vk) {
  case VK_TAB:
    if (ctrl) InterpretKey(KEY_TAB, 0);
    return true;
  case VK_CAPITAL: SetLockIndicator(FIELD_CAPS, (GetKeyState(VK_CAPITAL) & 1) != 0); return true;
  case VK_NUMLOCK: SetLockIndicator(FIELD_NUM, (GetKeyState(VK_NUMLOCK) & 1) != 0); return true;
  case VK_INSERT: InsertKey(ctrl, shift); return true;
  case VK_DELETE: DeleteKey(WrapPos ? MF_WRAP : 0); return true;
  case VK_SIX:
  case VK_OEM_220: AlternateKey(ctrl, shift); return true;
  case VK_F2:
    if (shift) ShowFileList();
    else NewUntitledText(MainWindow, true);
    return true;
  case VK_F3:
    ClearTypedCount();
    FindAndSelect(shift ? SEARCH_AGAIN | AGAIN_REVERSE : SEARCH_AGAIN);
    return true;
  case VK_F5: RefreshKey(); return true;
  case VK_F6:
    if (ctrl) StepInstance(shift);
    return true;
  case VK_F12: SaveKey(shift); return true;
  default: return false;
  }
}

// The span of one Delete in insert or replace mode: its start and length (0: nothing).
DWORD DeleteSpan(int flags, bool ctrl, bool shift, TextPos *start) {
  *start = Cursor;
  if (shift) {
    TextPos back = Cursor;
    int c = HexMode ? StepBack(&back) : StepBackTextChar(&back);
    if (c == CODE_END || IsLineEndCode(c)) return 0;
    *start = back;
    return PosOffset(&Cursor) - PosOffset(&back);
  }
  if (ctrl) {
    TextPos end = Cursor;
    ToLineEnd(&end);
    return PosOffset(&end) - PosOffset(&Cursor);
  }
  TextPos probe = Cursor;
  int c = PeekChar(&probe);
  if (IsStopCode(c)) return 0;
  if (!IsLineEndCode(c)) return 1;
  if (!(flags & MF_WRAP) && !HexMode) return 0;
  return (c == CODE_NEWLINE && !HexMode) ? 2 : 1;
}

} // namespace

void TranslateVirtualKey(int vk) {
  if (vk > VK_HIGHEST || vk < 0) return;
  bool ctrl = Held(VK_CONTROL);
  bool shift = Held(VK_SHIFT);
  if (const MotionKey *key = FindMotionKey(vk)) {
    SetHexNibble(HEX_NIBBLE_NONE);
    RunMotionKey(*key, ctrl, shift);
    return;
  }
  if (RunOtherKey(vk, ctrl, shift)) SetHexNibble(HEX_NIBBLE_NONE);
}

int DeleteKey(int flags) {
  if (ChangeRefused()) return 0;
  bool ctrl = Held(VK_CONTROL);
  bool shift = Held(VK_SHIFT);
  if (ctrl && shift) return 0;
  int motion = ctrl ? '$' : shift ? 'h' : ' ';
  int echo = ctrl ? 'D' : shift ? 'X' : 'x';
  if (SelectionLength) {
    if (shift) return CutSelection();
    InterpretKey(KEY_BACKSPACE, 0);
    return 1;
  }
  if (Mode == MODE_COMMAND) {
    Operator = 'd';
    ApplyOperator(SavedCount, motion, echo, static_cast<WORD>(flags | (CountTyping ? 1 : 0)));
    SavedCount = 0;
    Count = 0;
    CountTyping = false;
    SetCommandField(nullptr, false);
    return 1;
  }
  if (Mode == MODE_INSERT || Mode == MODE_REPLACE) {
    TextPos start;
    DWORD length = DeleteSpan(flags, ctrl, shift, &start);
    if (length == 0) return 0;
    SetSelection(start, PosOffset(&start), length);
    SetHexNibble(HEX_NIBBLE_NONE);
    SelectionByDelete = false;
    InterpretKey(KEY_BACKSPACE, 0);
    SelectionByDelete = true;
    return 1;
  }
  InterpretKey(motion, 0);
  return 1;
}

void ScrollBarCommand(int code, int position) {
  if (ScrollingRefused()) return;
  SetHexNibble(HEX_NIBBLE_NONE);
  WORD flags = MF_NO_CARET | MF_NO_MATCH;
  if (Mode == MODE_INSERT) {
    flags |= MF_EXCLUSIVE;
    if (Held(VK_SHIFT)) flags |= MF_EXTEND;
  }
  DWORD before = PosOffset(&Cursor);
  switch (code) {
  case SB_LINEUP:
    Motion(1, CTRL_Y, flags);
    if (PosOffset(&Cursor) == before) Motion(1, 'k', flags);
    ShowEditCaret();
    break;
  case SB_LINEDOWN:
    if (!(ScreenRows[RowCount].flags & ROW_AT_END)) Motion(1, CTRL_E, flags);
    if (PosOffset(&Cursor) == before) Motion(1, 'j', flags);
    ShowEditCaret();
    break;
  case SB_PAGEUP: Motion(1, CTRL_B, static_cast<WORD>(flags & ~MF_NO_CARET)); break;
  case SB_PAGEDOWN: Motion(1, CTRL_F, static_cast<WORD>(flags & ~MF_NO_CARET)); break;
  case SB_THUMBPOSITION: ScrollToThumb(position); break;
  case SB_TOP: Motion(1, 'G', 0); break;
  case SB_BOTTOM: Motion(0, 'G', 0); break;
  default: break;
  }
  if (ScrollBarWindow && MainWindow && GetFocus() == ScrollBarWindow) SetFocus(MainWindow);
}
