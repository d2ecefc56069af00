// Insert and replace mode: the key table, typing, Backspace, new lines with automatic
// indentation, Esc, and the start-of-insertion rule.
#include "command/insert.h"

#include "app/app.h"
#include "app/options.h"
#include "command/interp_impl.h"
#include "command/motion.h"
#include "command/motion_impl.h"
#include "command/registers.h"
#include "command/selection.h"
#include "command/textwalk.h"
#include "display/caret.h"
#include "display/screenrows.h"
#include "files/readfile.h"
#include "files/writefile.h"
#include "platform/user.h"
#include "settings/settings.h"
#include "shell/clipboard.h"
#include "store/changetext.h"
#include "store/charclass.h"
#include "undo/undo.h"

namespace {
std::int16_t PendingNibble = HEX_NIBBLE_NONE; // written only by SetHexNibble
} // namespace
// As a const reference it shows readers the current value of PendingNibble but cannot be assigned
// through.
const std::int16_t &HexNibble = PendingNibble;
void SetHexNibble(std::int16_t nibble) { PendingNibble = nibble; }
bool HexTextColumn = false;
bool RawByte = false;
bool AutoindentPending = false;
WORD AutoindentLength = 0;
bool SelectionByDelete = true;
bool MatchHighlight = false;

namespace {

constexpr int CTRL_A = 1, CTRL_C = 3, CTRL_D = 4, CTRL_T = 20, CTRL_V = 22, CTRL_W = 23, CTRL_X = 24,
              CTRL_Z = 26, ESC = 27, DEL = 127;

bool CtrlHeld() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

// Overwrites the byte at pos in place (recorded for undo as a deletion and an insertion).
void OverwriteByte(TextPos *pos, BYTE b) {
  PeekChar(pos);
  if (!pos->page || !pos->page->bytes) return;
  // Both records are made while the old byte is still in the page; the store comes after them.
  RecordDelete(pos, 1, 0);
  RecordInsert(pos, 1);
  bool wasLineEnd = IsLineEndCode(pos->page->bytes[pos->offset]);
  pos->page->bytes[pos->offset] = b;
  MarkPageModified(pos);
  // The count changes when a line end is overwritten as well as when one is written, so the old
  // byte is classified before the store.
  if (!HexMode && (wasLineEnd || IsLineEndCode(b))) RecountLineEnds();
}

// The character before the cursor, or CODE_END at the start.
int CharBefore() {
  TextPos back = Cursor;
  return StepBack(&back);
}

// Removes blanks first, then one run of characters that agree in CC_WORD: "ab cd" followed by two
// blanks becomes "ab" and one blank. A line end stops it. Each failed Backspace must return,
// because the character before the cursor would stay the same and the loop would not end.
void DeleteWordBefore() {
  while (IsBlankCode(CharBefore()))
    if (!Backspace()) return;
  int first = CharBefore();
  BYTE kind = ClassOf(first) & CC_WORD;
  for (;;) {
    int c = CharBefore();
    if (IsBlankCode(c) || IsLineEndCode(c) || (ClassOf(c) & CC_WORD) != kind) return;
    if (!Backspace()) return;
  }
}

// Esc after automatic indentation: removes the blanks between the line start and the
// cursor, at most AutoindentLength of them and never across the line start.
bool RemoveUnusedIndent() {
  // Only an indentation with nothing typed after it and nothing behind the cursor is removed.
  // AutoindentLength counts bytes, so a single tab is 1 however wide it looks.
  if (!AutoindentPending || AutoindentLength == 0 || !IsLineEndCode(StepCursor(PeekChar))) return false;
  WORD n = 0;
  TextPos start = Cursor;
  while (n < AutoindentLength) {
    TextPos back = start;
    int c = StepBack(&back);
    if (!IsBlankCode(c)) break;
    start = back;
    ++n;
  }
  if (n == 0) return false;
  // The offset is taken before the deletion and the cursor is rebuilt from it afterwards. With the
  // cursor at 120 and n = 4, both the deletion and the new cursor are at 116.
  DWORD at = PosOffset(&start);
  ChangeText(&start, -static_cast<LONG>(n), 0);
  SetCursor(PosAtOffset(at));
  InvalidateSpan(Cursor, 1, SPAN_ERASE | SPAN_WHOLE_LAST);
  return true;
}

// The first digit writes the high half and leaves the cursor on the byte; the second completes the
// byte and moves on. Typing 4 then 1 stores 64 first, then 64 + 1 = 65.
void HexDigit(int ch) {
  int v = ch <= '9' ? ch - '0' : (ch | 0x20) - 'a' + 10;
  if (HexNibble == HEX_NIBBLE_NONE) {
    SetHexNibble(static_cast<std::int16_t>(v * 16));
    TextPos here = Cursor;
    int c = PeekChar(&here);
    if (Mode == MODE_REPLACE && c != CODE_END) {
      // The low half survives until the second digit: 4 over 0x6B gives 0x4B. CODE_NEWLINE stands
      // for a CR LF pair, so the byte under the cursor is its CR, 13.
      BYTE old = c == CODE_NEWLINE ? 13 : static_cast<BYTE>(c);
      SetModified();
      OverwriteByte(&here, static_cast<BYTE>(v * 16 + (old & 15)));
      InvalidateSpan(here, 1, SPAN_ERASE);
    } else {
      // Without RawByte, InsertChar would translate the value to the file's character set, or
      // store 0x80 and above as a UTF-8 sequence of several bytes.
      RawByte = true;
      InsertChar(v * 16);
      RawByte = false;
      // InsertChar left the cursor behind the new byte; the second digit needs it on that byte.
      StepCursor(MoveBack, 1);
    }
  } else {
    TextPos here = Cursor;
    OverwriteByte(&here, static_cast<BYTE>(HexNibble + v));
    InvalidateSpan(here, 1, SPAN_ERASE);
    StepCursor(MoveForward, 1);
    SetHexNibble(HEX_NIBBLE_NONE);
  }
  FollowCursor(Cursor);
  ShowEditCaret();
}

bool IsHexDigit(int ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// The hexadecimal column's filter; returns IK_ when the key was taken, -1 to go on.
int HexFilter(int ch, bool toggle) {
  if (!HexMode || HexTextColumn || toggle) return -1;
  if (IsHexDigit(ch)) {
    HexDigit(ch);
    return IK_HANDLED;
  }
  if (ch == 8 && HexNibble != HEX_NIBBLE_NONE) {
    // The cursor still stands on the half-entered byte. Stepping past it makes the Backspace that
    // follows delete that byte and not the one before.
    StepCursor(MoveForward, 1);
    SetHexNibble(HEX_NIBBLE_NONE);
    return -1;
  }
  if (ch == ESC) {
    SetHexNibble(HEX_NIBBLE_NONE);
    return -1;
  }
  if (ch == 8 || ch == CTRL_V || ch == CTRL_X) return -1;
  KeyBeep();
  return IK_END_NOW;
}

void EnterKey() {
  // Enter and Ctrl+M both arrive as 13, so the key state tells them apart. Ctrl+M stores a lone
  // CR, Enter the file's own line end.
  bool ctrlM = CtrlHeld() && (GetKeyState('M') & 0x8000);
  if (ctrlM) return InsertNewline(NL_INSERT_ROWS | NL_CLEAR_BLANKS, 13);
  // In replace mode the new line takes the place of one character, but an existing line end is
  // kept.
  if (Mode == MODE_REPLACE && !IsLineEndCode(StepCursor(PeekChar))) DeleteChars(1);
  InsertNewline(NL_INSERT_ROWS | NL_CLEAR_BLANKS, NewlineCode);
}

void IndentKey(int ch) {
  RemoveCaret();
  if (ch == CTRL_D) {
    // A 0 or ^ typed just before Ctrl+D is removed together with the whole indentation. The
    // position check makes sure the cursor has not moved since that key.
    if ((LastInsertKey == '0' || LastInsertKey == '^') && ComparePos(&LastInsertPos, &Cursor) == 0) {
      Backspace();
      ShiftLines(0, SL_REMOVE_ALL | SL_KEEP_CURSOR | SL_BLANK_LINES | SL_INSERT_MOTION);
    }
    ShiftLines(0, SL_KEEP_CURSOR | SL_BLANK_LINES | SL_INSERT_MOTION);
  } else {
    ShiftLines(0, SL_RIGHT | SL_KEEP_CURSOR | SL_BLANK_LINES | SL_INSERT_MOTION);
  }
  ShowEditCaret();
}

// Step 4: the keys of insert and replace mode.
int Dispatch(int ch, int quiet, bool toggle) {
  if (toggle) {
    if (!HexMode) {
      KeyBeep();
      return IK_END_NOW;
    }
    SetHexNibble(HEX_NIBBLE_NONE);
    HexTextColumn = !HexTextColumn;
    RemoveCaret();
    FollowCursor(Cursor);
    ShowEditCaret();
    return IK_HANDLED;
  }
  switch (ch) {
  case 0:
  case LF:
  case RS: InsertNewline(NL_INSERT_ROWS | NL_CLEAR_BLANKS, ch); break;
  case CR: EnterKey(); break;
  case 8: Backspace(); break;
  case CTRL_W:
  case DEL: DeleteWordBefore(); break;
  case CTRL_D:
  case CTRL_T: IndentKey(ch); break;
  // InsertModeKey has already pasted or cut; these cases keep the control character out of the
  // text.
  case CTRL_V:
  case CTRL_X: break;
  case ESC: EndInsert(quiet); break;
  case ')':
  case ']':
  case '}':
    // The bracket must be in the text first, since ShowMatch(true) steps back one byte from the
    // cursor to find it.
    InsertChar(ch);
    if (!(quiet & QUIET_NO_MATCH)) ShowMatch(true);
    break;
  default: InsertChar(ch);
  }
  return IK_HANDLED;
}

} // namespace

int InsertModeKey(int ch, int quiet) {
  // Ctrl+Tab is passed on as a tab character; only the held Ctrl key distinguishes it from a typed
  // tab.
  bool toggle = ch == '\t' && CtrlHeld();
  if (ch == CTRL_Z) {
    Undo(UNDO_ONE_RECORD);
    return IK_END_NOW;
  }
  if (ch == CTRL_A) {
    SelectAll();
    return IK_END_NOW;
  }
  if (ch == CTRL_C) {
    CopySelection();
    return IK_END_NOW;
  }
  // Unlike Ctrl+C, these two do not return here, so outside the early exits they reach Dispatch
  // and yield IK_HANDLED.
  if (ch == CTRL_V) PasteClipboard();
  if (ch == CTRL_X) CutSelection();
  if (SelectionLength) {
    if (ch == ESC) {
      ClearSelection();
      if (MainWindow) UpdateWindow(MainWindow);
    } else if (!toggle) {
      // A typed character replaces the selection: the text goes here and the key continues below.
      // Backspace is finished once the selection is gone. DeleteKey relies on this, selecting its
      // span and sending Backspace with SelectionByDelete off.
      DeleteSelection(SelectionByDelete ? DS_DISPLAY | DS_UNDO_KIND : DS_DISPLAY);
      if (ch == 8) {
        FitCursor(HexMode ? FIT_INSERT : FIT_INSERT | FIT_KEEP_END);
        ShowEditCaret();
        LastInsertKey = 0;
        return IK_END_NOW;
      }
      RefreshDesiredX();
    }
  }
  int filtered = HexFilter(ch, toggle);
  if (filtered != -1) return filtered;
  return Dispatch(ch, quiet, toggle);
}

void StartInsert(bool forward, bool wholeLine, bool newLine) {
  if (forward) {
    if (HexMode) {
      StepCursor(MoveForward, 1);
      if (!wholeLine) return;
    }
    bool moved = false;
    // On an empty line the cursor is already at the line end, and a step would carry it into the
    // next line.
    if (!IsLineEndCode(StepCursor(PeekChar))) {
      if (wholeLine) StepCursor(ToLineEnd);
      else StepCursor(NextChar);
      moved = true;
    }
    if (newLine) InsertNewline(moved ? 0 : NL_INSERT_ROWS, NewlineCode);
    return;
  }
  if (!wholeLine) return;
  StepCursor(ToLineStart);
  if (newLine) {
    // The line end goes in at the line start, and NL_ABOVE makes InsertNewline step back onto the
    // new line.
    InsertNewline(NL_INSERT_ROWS | NL_ABOVE, NewlineCode);
    return;
  }
  StepCursor(SkipBlanks);
}

void EndInsert(int quiet) {
  SingleReplace = false;
  SetMode(MODE_COMMAND);
  if (Count != 0 && !Replaying) RepeatInsertion();
  if (!Replaying) {
    if (!RemoveUnusedIndent()) {
      TextPos back = Cursor;
      int c = HexMode ? StepBack(&back) : StepBackTextChar(&back);
      // The cursor moves back onto the last character, but not across a line start outside
      // hexadecimal mode. After a removed indentation it stays where it is.
      if (c != CODE_END && (HexMode || !IsLineEndCode(c))) SetCursor(back);
    }
    FitCursor(FIT_NO_FOLLOW);
  }
  AutoindentPending = false;
  FollowCursor(Cursor);
  SetPointer(PTR_MODE_CHANGED);
  ShowEditCaret();
  TextPos here = Cursor;
  int c = PeekChar(&here);
  if (!(quiet & QUIET_NO_MATCH) && c < 256 && BracketPartner(c)) ShowMatch(false);
  RefreshDesiredX();
  // Forgets the last key, so a 0 or ^ from this insertion cannot affect Ctrl+D in the next one.
  LastInsertKey = 0;
}
