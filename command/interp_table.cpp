// The command table of command mode: one row per command character, with the action
// and what the row asks of the echo.
#include "command/interp_impl.h"

#include "app/app.h"
#include "command/exclient.h"
#include "command/insert.h"
#include "command/interp.h"
#include "command/motion.h"
#include "command/registers.h"
#include "command/selection.h"
#include "display/caret.h"
#include "display/screenrows.h"
#include "files/readfile.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "settings/settings.h"
#include "shell/clipboard.h"
#include "shell/mainproc.h"
#include "store/charclass.h"
#include "undo/undo.h"

#include <array>
#include <cstring>

namespace {

using Action = int (*)(int ch);

// One line of the dispatch table. CommandModeKey runs the action and hands echo back to
// InterpretKey, whose end step uses it unless the action returned KR_NOW, a count was still being
// typed or keys are being replayed.
struct CommandRow {
  const char *keys; // the characters of the row
  Action action;    // what they do
  BYTE echo;        // ECHO_ value for the end of the key
};

constexpr int CTRL_T = CTRL('T'), CTRL_Z = CTRL('Z'), CTRL_RB = CTRL(']'), CTRL_CARET = CTRL('^'),
              ESC = CTRL('[');

int DoMotion(int ch) {
  Motion(Count, ch, 0);
  return KR_DONE;
}

// KR_NOW skips the end step, which would otherwise clear Count and CountTyping after each digit;
// typing 12 gives Count 1, then 1 x 10 + 2.
int DoDigit(int ch) {
  CountTyping = true;
  AddCountDigit(ch, true);
  return KR_NOW;
}

// In 10 the zero extends the count; typed first it is a motion.
int DoZero(int ch) { return CountTyping ? DoDigit(ch) : DoMotion(ch); }

int DoBackspace(int ch) {
  if (SelectionLength) DeleteSelection(DS_DISPLAY | DS_UNDO_KIND);
  else Motion(Count, ch, 0);
  return KR_DONE;
}

int DoEchoedMotion(int ch) {
  // After a count InterpretKey has already shown the key, for example 5 ^D, and a new echo here
  // would lose the 5.
  if (!CountTyping) {
    if (ch < 32) {
      char text[3] = {'^', static_cast<char>(ch + 64), 0};
      EchoSet(text);
    } else {
      char text[2] = {static_cast<char>(ch), 0};
      EchoSet(text);
    }
    ShowEcho(true);
  }
  return DoMotion(ch);
}

int DoBeep(int) {
  KeyBeep();
  return KR_DONE;
}

int DoTab(int) {
  if (HexMode && (GetKeyState(VK_CONTROL) & 0x8000)) {
    HexTextColumn = !HexTextColumn;
    RemoveCaret();
    FollowCursor(Cursor);
    ShowEditCaret();
  } else {
    KeyBeep();
  }
  return KR_DONE;
}

int DoSelectAll(int) {
  SelectAll();
  return KR_DONE;
}

int DoClipboard(int ch) {
  if (ch == 3) CopySelection();
  else if (ch == 22) PasteClipboard();
  else CutSelection();
  return KR_DONE;
}

int DoFileInfo(int) {
  ShowFileInfo();
  return KR_DONE;
}

int DoRefresh(int) {
  if (MainWindow) {
    RemoveCaret();
    // InvalidateRect only marks the window; UpdateWindow makes it paint at once, before the caret
    // is shown again.
    InvalidateRect(MainWindow, nullptr, TRUE);
    UpdateWindow(MainWindow);
    FollowCursor(Cursor);
    ShowEditCaret();
  }
  return KR_DONE;
}

int DoTag(int ch) {
  Count = 0;
  EchoSet(ch == CTRL_T ? "^T" : "^]");
  ShowEcho(true);
  if (ch == CTRL_T) {
    // The ExClient entries may be null; the key then only echoes.
    if (ExClient.tagBack) ExClient.tagBack(1);
  } else if (ExClient.tagJumpAtCursor) {
    ExClient.tagJumpAtCursor();
  }
  return KR_DONE;
}

int DoAlternate(int) {
  Count = 0;
  EchoSet("^^");
  ShowEcho(true);
  char command[] = ":e#";
  ExecuteExLine(command);
  return KR_DONE;
}

// Ctrl+Z and u store themselves as the command that "." repeats, while U leaves the earlier
// RepeatCommand in place.
int DoUndo(int ch) {
  if (ch == CTRL_Z) {
    EchoSet("^Z");
    ShowEcho(true);
    RepeatCommand[0] = static_cast<char>(CTRL_Z);
    RepeatCommand[1] = 0;
    Undo(UNDO_ONE_RECORD);
  } else if (ch == 'u') {
    EchoSet("u");
    ShowEcho(true);
    std::strcpy(RepeatCommand, "u");
    Undo(UNDO_TOGGLE);
  } else {
    EchoSet("U");
    ShowEcho(true);
    Undo(UNDO_LINE);
  }
  return KR_DONE;
}

int DoEscape(int) {
  if (SelectionLength) ClearSelection();
  return KR_DONE;
}

int DoRepeat(int) {
  RepeatLastChange();
  return KR_DONE;
}

int DoAmpersand(int) {
  char command[] = ":s";
  ExecuteExLine(command);
  return KR_DONE;
}

int DoRegister(int) {
  SetMode(MODE_REGISTER);
  // Moving the count aside lets digits after the register name start a new one: 2"a3dw covers 2 x
  // 3 = 6 words.
  SavedCount = Count;
  Count = 0;
  return KR_PENDING;
}

int DoPrefix(int ch) {
  if (ch == 'm' || ch == '\'' || ch == '`') {
    MarkCommand = static_cast<char>(ch);
    // Mode refers to the live mode, so it must be copied before SetMode changes it.
    SavedMode = Mode;
    SetMode(MODE_MARK_CHAR);
  } else if (ch == '[' || ch == ']') {
    BracketChar = static_cast<char>(ch);
    SavedMode = Mode;
    SetMode(MODE_BRACKET);
  } else {
    FindCommand = static_cast<char>(ch);
    SavedMode = Mode;
    SetMode(MODE_FIND_CHAR);
  }
  RegisterName = 0;
  return KR_PENDING;
}

int DoSearchLine(int ch) {
  SetMark(MARK_CONTEXT, Cursor);
  // With CountTyping off, the end step rebuilds the echo from SavedCount, so a count of 3 still
  // shows before the slash.
  CountTyping = false;
  SavedCount = Count;
  return OpenCommandWindow(ch) ? KR_PENDING : KR_DONE;
}

int DoColon(int ch) {
  CountTyping = false;
  SavedCount = Count = 0;
  return OpenCommandWindow(ch) ? KR_PENDING : KR_DONE;
}

// a A i I o O: insert mode, the cursor placed by the start-of-insertion rule.
int DoInsert(int ch) {
  bool newLine = ch == 'o' || ch == 'O';
  // Only o and O are checked here, because they open a new line before anything is typed.
  if (newLine && ChangeRefused()) return KR_DONE;
  // While an insertion replays, its record, count and undo step must survive, so only a freshly
  // typed command resets them.
  if (!Replaying) {
    if (Count == 1) Count = 0;
    // Later copies of a counted insertion follow the first: 3O adds them with o and 3A with i,
    // while "." feeds back the typed command itself.
    InsertRepeatCommand = newLine ? 'o' : 'i';
    RepeatCount = Count;
    RepeatCommand[0] = static_cast<char>(ch);
    RepeatCommand[1] = 0;
    KeyRecordLength = 0;
    StartUndoStep();
  }
  RegisterName = 0;
  SetMode(MODE_INSERT);
  StartInsert(ch == 'a' || ch == 'A' || ch == 'o', ch == 'A' || ch == 'I' || newLine, newLine);
  FollowCursor(Cursor);
  SetPointer(PTR_MODE_CHANGED);
  ShowEditCaret();
  RefreshDesiredX();
  // KR_DONE would return to command mode and clear the count that Esc needs for the copies.
  return KR_PENDING;
}

int DoReplace(int ch) {
  if (ChangeRefused()) return KR_DONE;
  // With r, InsertOrReplaceKey feeds Esc after one complete character, so replace mode ends by
  // itself.
  SingleReplace = ch == 'r';
  if (!Replaying) {
    if (Count == 1) Count = 0;
    RepeatCount = Count;
    InsertRepeatCommand = static_cast<char>(ch);
    RepeatCommand[0] = static_cast<char>(ch);
    RepeatCommand[1] = 0;
    KeyRecordLength = 0;
    StartUndoStep();
  }
  SetMode(MODE_REPLACE);
  FollowCursor(Cursor);
  ShowEditCaret();
  return KR_PENDING;
}

int DoOperator(int ch) {
  bool refusable = ch != 'z' && ch != 'Z';
  if (refusable && ChangeRefused()) return KR_DONE;
  if (ch == '!' || ch == '<' || ch == '>' || ch == 'Z') RegisterName = 0;
  if (ch == 'z') RegisterName = 0;
  Operator = static_cast<char>(ch);
  SetMode(MODE_OPERATOR);
  // Z drops a count typed just before it. For the others the count moves to SavedCount, so digits
  // after the operator start a new one: 2d3w covers 6 words.
  if (ch == 'Z') Count = 0;
  else CombineCounts();
  return KR_PENDING;
}

// Each key runs as an operator with a fixed motion: C and D go to '$', s and x use a blank, X uses
// h, Y doubles y, and S first moves with '^' and then changes to '$'.
int DoShorthand(int ch) {
  bool countTyped = CountTyping;
  if (ch == 'S') Motion(1, '^', MF_EXCLUSIVE);
  // ApplyOperator adds its own echo character, so the old text is emptied first unless it holds a
  // count or a register.
  if ((ch == 'C' || ch == 's' || ch == 'S') && !countTyped && !RegisterName) EchoText[0] = 0;
  if (ch == 'Y' && !countTyped && !RegisterName) EchoText[0] = 0;
  if (ch == 'C' || ch == 's' || ch == 'S') {
    Operator = 'c';
    // After a typed count the key is already in the echo, so bit 0 is left off.
    ApplyOperator(SavedCount, ch == 's' ? ' ' : '$', ch, countTyped ? 0 : 1);
    return Mode == MODE_COMMAND ? KR_DONE : KR_PENDING;
  }
  if (ch == 'Y') {
    Operator = 'y';
    ApplyOperator(SavedCount, 'y', 'Y', 0);
    return KR_DONE;
  }
  Operator = 'd';
  if (ch == 'D') ApplyOperator(SavedCount, '$', 'D', countTyped ? 0 : 1);
  else ApplyOperator(SavedCount, ch == 'x' ? ' ' : 'h', ch, 0);
  return KR_DONE;
}

int DoPut(int ch) {
  if (RegisterName) {
    if (!CountTyping) {
      size_t used = std::strlen(EchoText);
      if (used + 3 < sizeof EchoText) {
        EchoText[used] = ' ';
        EchoText[used + 1] = static_cast<char>(ch);
        EchoText[used + 2] = 0;
      }
      ShowEcho(true);
    }
    // Storing the register too makes "." put from the same one; three characters and the NUL fit
    // in REPEAT_COMMAND_SIZE.
    RepeatCommand[0] = '"';
    RepeatCommand[1] = RegisterName;
    RepeatCommand[2] = static_cast<char>(ch);
    RepeatCommand[3] = 0;
  } else {
    RepeatCommand[0] = static_cast<char>(ch);
    RepeatCommand[1] = 0;
  }
  if (!Replaying) {
    // 2"a3p gives SavedCount 6, which serves both this put and a later ".".
    CombineCounts();
    RepeatCount = SavedCount;
    KeyRecordLength = 0;
    StartUndoStep();
  }
  if (!PutRegister(SavedCount, ch == 'p')) KeyBeep();
  return KR_DONE;
}

int DoJoin(int) {
  RepeatCount = Count;
  std::strcpy(RepeatCommand, "J");
  KeyRecordLength = 0;
  // Joining n lines takes n - 1 joins: 3J joins twice, while J, 1J and 2J join once.
  WORD n = Count == 0 ? 1 : (Count >= 2 ? Count - 1 : 1);
  StartUndoStep();
  for (WORD i = 0; i < n; ++i) JoinLine();
  FitCursor(0);
  ShowEditCaret();
  return KR_DONE;
}

int DoTilde(int) {
  if (ChangeRefused()) return KR_DONE;
  RepeatCount = Count;
  std::strcpy(RepeatCommand, "~");
  KeyRecordLength = 0;
  ToggleCase(Count ? Count : 1);
  FollowCursor(Cursor);
  ShowEditCaret();
  return KR_DONE;
}

// The newest diagnostic text: the undo routine's or the main window's input event (the
// wheel); shown when it is less than 5 s old.
int DoQuery(int) {
  const char *text = UndoDebugText[0] ? UndoDebugText : nullptr;
  DWORD tick = UndoDebugTick;
  // The signed difference keeps the order right when the 32-bit tick count wraps: 5 against
  // 0xFFFFFFFB gives 10, so the event is newer.
  if (EventText[0] && (!text || static_cast<LONG>(EventTick - tick) > 0)) {
    text = EventText;
    tick = EventTick;
  }
  if (DebugEnabled() && text && GetTickCount() - tick < 5000)
    MessageBox(MainWindow, text, "Olmar - Query", MB_ICONINFORMATION);
  else KeyBeep();
  return KR_DONE;
}

// Control codes come from CTRL, so these sets are arrays instead of string literals and need their
// own closing 0, where FindRow stops.
const char MotionKeys[] = {
    CTRL('B'), CTRL('E'), CTRL('F'), CTRL('J'), CTRL('M'), CTRL('N'), CTRL('P'), CTRL('Y'), ' ', '#',
    '$',       '(',       ')',       '*',       '+',       ',',       '-',       ';',       'B', 'E',
    'G',       'H',       'L',       'M',       'W',       '^',       'b',       'e',       'h', 'j',
    'k',       'l',       'w',       '{',       '|',       '}',       0};
const char EchoedMotionKeys[] = {CTRL('D'), CTRL('U'), '%', 'N', 'n', 0};
const char BeepKeys[] = {CTRL('K'), CTRL('Q'), CTRL('R'), CTRL('W'), CTRL('\\'), CTRL('_'), '=', '@',
                         'K',       'Q',       'V',       '\\',      '_',        'g',       'v', 0};
const char TagKeys[] = {CTRL_T, CTRL_RB, 0};
const char UndoKeys[] = {CTRL_Z, 'u', 'U', 0};
const char ClipboardKeys[] = {CTRL('C'), CTRL('V'), CTRL('X'), 0};
const char EscKeys[] = {ESC, 0};
const char CaretKeys[] = {CTRL_CARET, 0};

// The size must change with the rows: a missing row would be filled with null pointers, and
// FindRow would read through its null keys. A character listed twice gets the earlier row.
constexpr std::array<CommandRow, 30> CommandRows = {{
    {"123456789", DoDigit, ECHO_NONE},
    {"0", DoZero, ECHO_NONE},
    {MotionKeys, DoMotion, ECHO_NONE},
    {"\b", DoBackspace, ECHO_NONE},
    {EchoedMotionKeys, DoEchoedMotion, ECHO_NONE},
    {BeepKeys, DoBeep, ECHO_NONE},
    {"\t", DoTab, ECHO_NONE},
    {"\x01", DoSelectAll, ECHO_NONE},
    {ClipboardKeys, DoClipboard, ECHO_NONE},
    {"\x07", DoFileInfo, ECHO_NONE},
    {"\x0c", DoRefresh, ECHO_NONE},
    {TagKeys, DoTag, ECHO_NONE},
    {CaretKeys, DoAlternate, ECHO_NONE},
    {UndoKeys, DoUndo, ECHO_NONE},
    {EscKeys, DoEscape, ECHO_BLANK},
    {".", DoRepeat, ECHO_SILENT},
    {"&", DoAmpersand, ECHO_NONE},
    {"\"", DoRegister, ECHO_PENDING},
    {"'`m", DoPrefix, ECHO_PENDING},
    {"ftFT[]", DoPrefix, ECHO_REGISTER},
    {"/?", DoSearchLine, ECHO_PENDING},
    {":", DoColon, ECHO_PENDING},
    {"aAiIoO", DoInsert, ECHO_PENDING},
    {"Rr", DoReplace, ECHO_PENDING},
    {"cdyz", DoOperator, ECHO_REGISTER},
    {"!<>Z", DoOperator, ECHO_PENDING},
    {"DCsSxXY", DoShorthand, ECHO_REGISTER},
    {"pP", DoPut, ECHO_REGISTER},
    {"J", DoJoin, ECHO_NONE},
    {"~", DoTilde, ECHO_NONE},
}};
static_assert(CommandRows.size() == 30, "the rows of the command table");

constexpr CommandRow QueryRow = {"q", DoQuery, ECHO_NONE};

// The row for q stands outside the table and is tested first; null means that no row names the
// character.
const CommandRow *FindRow(int ch) {
  if (ch == 'q') return &QueryRow;
  for (const CommandRow &row : CommandRows)
    for (const char *k = row.keys; *k; ++k)
      if (static_cast<unsigned char>(*k) == ch) return &row;
  return nullptr;
}

} // namespace

int CommandModeKey(int ch, BYTE *echo) {
  // Codes outside 1 to 126 skip the search and end like an unknown key, with a beep and KR_DONE,
  // which also drops a typed count.
  const CommandRow *row = (ch >= 1 && ch <= 126) ? FindRow(ch) : nullptr;
  if (!row) {
    KeyBeep();
    *echo = ECHO_NONE;
    return KR_DONE;
  }
  *echo = row->echo;
  return row->action(ch);
}
