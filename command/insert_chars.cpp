// Typing: inserting and overwriting characters, Backspace, new lines with automatic
// indentation, the case toggle and the timed display of a matching bracket.
#include "command/insert.h"

#include "app/app.h"
#include "app/options.h"
#include "command/interp_impl.h"
#include "command/motion.h"
#include "command/registers.h"
#include "command/selection.h"
#include "command/textwalk.h"
#include "display/caret.h"
#include "display/screenrows.h"
#include "files/writefile.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "settings/settings.h"
#include "store/changetext.h"
#include "store/charclass.h"
#include "store/utf8.h"
#include "undo/undo.h"

#include <string>

namespace {

// Changes the text for single keystrokes: typed characters, Backspace, line ends and case swaps,
// plus the short display of a matching bracket. A typed character is turned into the file's byte,
// then either inserted through the store or written over the old byte after both halves of the
// change are recorded for undo. A new line types its indentation through the same character
// routine, which also counts those blanks so that Esc can remove them if nothing follows. Each
// changing routine asks ChangeRefused before it touches anything.
constexpr DWORD MATCH_SHOW_MS = 1000; // how long a matching bracket is shown
constexpr UINT CARET_BLINK_MESSAGE = 280;

// Typed characters arrive in the display set, so the tables are searched backwards for the byte
// that displays as this one. In a DOS file codes below 128 are stored as they are; RawByte skips
// the translation for hexadecimal input.
BYTE FileByteOf(int ch) {
  BYTE c = static_cast<BYTE>(ch);
  if (RawByte) return c;
  if (CharSetMode == CHARSET_DOS && c >= 128) return ReverseLookup(OemToAnsiTable, c);
  if (CharSetMode == CHARSET_EBCDIC) return ReverseLookup(EbcdicToAnsiTable, c);
  return c;
}

// Inserts bytes at the cursor and moves the cursor behind them.
bool InsertAtCursor(const BYTE *bytes, DWORD n) {
  TextPos pos = Cursor;
  if (!InsertBytes(&pos, bytes, n)) return false;
  MoveForward(&pos, n); // from the first inserted byte: no walk from the start of the text
  SetCursor(pos);
  return true;
}

void AfterChange() {
  RemoveCaret();
  if (MainWindow) UpdateWindow(MainWindow);
  FollowCursor(Cursor);
  if (HexMode) UpdateScrollBar();
  ShowEditCaret();
  RefreshDesiredX();
}

// Types the automatic indentation of a new line (the line end is already in place).
void Autoindent(int flags) {
  TextPos reference = Cursor;
  if (flags & NL_ABOVE) {
    StepBack(&reference);
    PastLineEnd(&reference); // the line after the new one
  } else {
    StepBack(&reference);
    ToLineStart(&reference);
  }
  LONG width = 0, bytes = 0;
  LONG tab = TabStop > 0 ? TabStop : 1;
  TextPos walk = reference;
  for (;; ++bytes) {
    int c = PeekChar(&walk);
    if (c == ' ') ++width;
    else if (c == '\t') width = (width / tab + 1) * tab;
    else break;
    GetChar(&walk);
  }
  if ((flags & NL_CLEAR_BLANKS) && width && IsLineEndCode(PeekChar(&walk)) && !IsStopCode(PeekChar(&walk))) {
    DWORD cursorAt = PosOffset(&Cursor);
    bool before = PosOffset(&reference) < cursorAt;
    TextPos at = reference;
    ChangeText(&at, -bytes, 0);
    SetCursor(PosAtOffset(before ? cursorAt - static_cast<DWORD>(bytes) : cursorAt));
  }
  AutoindentLength = 0;
  AutoindentPending = true;
  WORD savedMode = Mode;
  SetMode(MODE_INSERT);
  std::string text;
  if (tab > 1) text.append(static_cast<size_t>(width / tab), '\t');
  text.append(static_cast<size_t>(tab > 1 ? width % tab : width), ' ');
  for (char c : text) InsertChar(c);
  SetMode(savedMode);
}

// UTF-8 mode, ~: the other case of the character t at here (its first code point; the
// marks stay). True when the bytes changed (here then addresses the new character).
bool SwapUtf8Case(TextPos *here, const TextChar &t, bool *changed) {
  if (t.point == NOT_A_CHARACTER || t.point < 0x20) return false;
  std::uint32_t swapped = SwapCasePoint(t.point);
  if (swapped == t.point) return false;
  char oldForm[4], newForm[4];
  int oldLength = EncodeUtf8(t.point, oldForm);
  int newLength = EncodeUtf8(swapped, newForm);
  if (!*changed) StartUndoStep();
  *changed = true;
  if (oldLength == newLength) {
    TextPos at = *here;
    for (int i = 0; i < newLength; ++i) {
      RecordDelete(&at, 1, 0);
      RecordInsert(&at, 1);
      at.page->bytes[at.offset] = static_cast<BYTE>(newForm[i]);
      MarkPageModified(&at);
      if (i + 1 < newLength) MoveForward(&at, 1);
    }
  } else {
    DWORD abs = PosOffset(here);
    TextPos at = *here;
    if (!ChangeText(&at, -oldLength, 0)) return false;
    at = PosAtOffset(abs);
    if (!InsertBytes(&at, reinterpret_cast<const BYTE *>(newForm), static_cast<DWORD>(newLength)))
      return false;
    *here = PosAtOffset(abs);
  }
  InvalidateSpan(*here, static_cast<DWORD>(newLength), SPAN_ERASE);
  return true;
}

// UTF-8 mode: a typed character as its UTF-8 bytes; in replace mode over the whole
// character under the cursor (not a line end).
void InsertUtf8Char(std::uint32_t point) {
  char bytes[4];
  int n = EncodeUtf8(point, bytes);
  TextPos here = Cursor;
  int under = PeekChar(&here);
  bool overwrite = Mode == MODE_REPLACE && !(HexMode ? under == CODE_END : IsLineEndCode(under));
  if (overwrite) {
    int old = HexMode ? 1 : PeekTextChar(&here).bytes;
    TextPos at = here;
    if (!ChangeText(&at, -old, 0)) return;
    SetCursor(at);
  }
  if (!InsertAtCursor(reinterpret_cast<const BYTE *>(bytes), static_cast<DWORD>(n))) return;
  TextPos typed = Cursor;
  MoveBack(&typed, static_cast<DWORD>(n));
  InvalidateSpan(typed, static_cast<DWORD>(n), HexMode ? 7 : 9);
  if (!SingleReplace) AfterChange();
  AutoindentPending = false;
}

} // namespace

void InsertChar(int ch) {
  if (ChangeRefused()) return;
  SetModified();
  if (Utf8Text() && !RawByte && ch >= 0x80) {
    InsertUtf8Char(static_cast<std::uint32_t>(ch));
    return;
  }
  BYTE b = FileByteOf(ch);
  TextPos here = Cursor;
  int under = PeekChar(&here);
  bool overwrite = Mode == MODE_REPLACE && !(HexMode ? under == CODE_END : IsLineEndCode(under));
  if (overwrite && Utf8Text() && !HexMode && PeekTextChar(&here).bytes > 1) {
    // An ASCII character over a character of several bytes replaces all of them.
    TextPos at = here;
    if (!ChangeText(&at, -PeekTextChar(&here).bytes, 0)) return;
    SetCursor(at);
    overwrite = false;
  }
  if (overwrite) {
    RecordDelete(&here, 1, 0);
    RecordInsert(&here, 1);
    here.page->bytes[here.offset] = b;
    MarkPageModified(&here);
    SetCursor(here);
    StepCursor(MoveForward, 1);
    if (!HexMode && IsLineEndCode(b)) RecountLineEnds();
  } else if (!InsertAtCursor(&b, 1)) {
    return;
  }
  TextPos typed = Cursor;
  MoveBack(&typed, 1);
  InvalidateSpan(typed, 1, HexMode ? 7 : 9);
  if (!SingleReplace) AfterChange();
  if (AutoindentPending) {
    if (IsBlankCode(b)) ++AutoindentLength;
    else AutoindentPending = false;
  }
}

int Backspace() {
  if (ChangeRefused()) return 0;
  TextPos back = Cursor;
  if (HexMode) {
    if (MoveBack(&back, 1) == 0) return 0;
  } else {
    int c = StepBackTextChar(&back);
    if (c == CODE_END) return 0;
    if (IsLineEndCode(c)) {
      if (!WrapPos) return 0;
      SetCursor(back);
      TextPos at = back;
      DWORD joined = PosOffset(&back);
      ChangeText(&at, -LineEndLength(back), CHANGE_LINEEND);
      SetModified();
      RemoveCaret();
      RepaintFromOffset(joined); // the next line joins this one: the rows below move up
      AfterChange();
      return 1;
    }
  }
  SetModified();
  RemoveCaret();
  DWORD at = PosOffset(&back);
  DWORD n = PosOffset(&Cursor) - at;
  if (HexMode) n = 1;
  ChangeText(&back, -static_cast<LONG>(n), 0);
  SetCursor(PosAtOffset(at));
  // In hexadecimal mode every byte behind moves back: all rows from here on change.
  if (HexMode) RepaintFromOffset(at);
  else InvalidateSpan(Cursor, 1, SPAN_ERASE | SPAN_WHOLE_LAST);
  if (!HexMode && StepCursor(PeekChar) == CODE_END) {
    TextPos prev = Cursor;
    int c = StepBack(&prev);
    if (IsLineEndCode(c) && c != CODE_END) SetCursor(prev);
  }
  AfterChange();
  if (AutoindentPending && AutoindentLength > 0) --AutoindentLength;
  return 1;
}

void InsertNewline(int flags, int code) {
  if (ChangeRefused()) return;
  SetModified();
  TextPos before = Cursor;
  int previous = StepBack(&before);
  TextPos here = Cursor;
  int next = PeekChar(&here);
  if (code == 256) {
    const BYTE pair[2] = {13, 10};
    InsertAtCursor(pair, 2);
  } else {
    BYTE b = static_cast<BYTE>(code);
    InsertAtCursor(&b, 1);
    if (code == CR && next == LF) { // the LF after it now ends a CR LF pair
      StepCursor(GetChar);
      RedrawAll();
      ShowEditCaret();
      return;
    }
    if (code == LF && previous == CR) { // only a lone CR merges; after a pair the LF is its own line end
      RedrawAll();
      ShowEditCaret();
      return;
    }
  }
  if (!HexMode) ScrollRowsBelowCursor(1, flags & NL_INSERT_ROWS);
  if (!(flags & NL_NO_INDENT) && autoindent) {
    if (flags & NL_ABOVE) {
      StepCursor(StepBack);
      Autoindent(flags);
    } else {
      Autoindent(flags);
    }
  } else if (flags & NL_ABOVE) {
    StepCursor(StepBack);
  }
  FollowCursor(Cursor);
  if (MainWindow) UpdateWindow(MainWindow);
  UpdateScrollBar();
  ShowEditCaret();
  RefreshDesiredX();
}

void ToggleCase(WORD count) {
  if (ChangeRefused()) return;
  bool changed = false, stepped = false;
  for (WORD i = 0; i < count; ++i) {
    TextPos here = Cursor;
    int c = PeekChar(&here);
    if (HexMode ? c == CODE_END : IsLineEndCode(c)) break;
    if (!here.page || !here.page->bytes) break;
    if (Utf8Text() && !HexMode) {
      TextChar t = PeekTextChar(&here);
      if (SwapUtf8Case(&here, t, &changed)) SetCursor(here);
      StepCursor(ReadTextChar);
      stepped = true;
      continue;
    }
    // In hexadecimal mode a UTF-8 text is toggled byte by byte: only ASCII letters change,
    // a byte of a sequence stays (swapping it would break the character).
    if (c < 256 && !(Utf8Text() && c >= 0x80)) {
      BYTE shown = static_cast<BYTE>(c);
      bool translated = CharSetMode == CHARSET_DOS || CharSetMode == CHARSET_EBCDIC;
      if (translated) shown = ToDisplayChar(shown);
      BYTE swapped = shown == 0x7F && translated ? shown : CaseSwapTable[shown];
      BYTE result =
          translated ? ReverseLookup(CharSetMode == CHARSET_DOS ? OemToAnsiTable : EbcdicToAnsiTable, swapped)
                     : swapped;
      if (translated && shown == 0x7F) result = static_cast<BYTE>(c);
      if (result != c) {
        if (!changed) StartUndoStep();
        changed = true;
        RecordDelete(&here, 1, 0);
        RecordInsert(&here, 1);
        here.page->bytes[here.offset] = result;
        MarkPageModified(&here);
        InvalidateSpan(here, 1, SPAN_ERASE);
      }
    }
    // A count of bytes in hexadecimal mode: the CR and the LF of a pair are two.
    if (HexMode) StepCursor(MoveForward, 1);
    else StepCursor(GetChar);
    stepped = true;
  }
  if (stepped && !HexMode && IsLineEndCode(StepCursor(PeekChar))) StepCursor(StepBackTextChar);
  if (changed) SetModified();
  FollowCursor(Cursor);
  ShowEditCaret();
  RefreshDesiredX();
}

void ShowMatch(bool afterTyping) {
  if (!showmatch || Replaying) return;
  TextPos saved = Cursor;
  if (afterTyping) StepCursor(MoveBack, 1);
  if (!Motion(0, '%', MF_MEASURE | MF_NO_CARET | MF_ON_SCREEN)) {
    SetCursor(saved);
    return;
  }
  TextPos match = Cursor;
  if (MotionDistance < 0) MoveBack(&match, static_cast<DWORD>(-MotionDistance));
  else MoveForward(&match, static_cast<DWORD>(MotionDistance));
  SetSelection(match, PosOffset(&match), 1);
  MatchHighlight = true;
  InvalidateSpan(match, 1, SPAN_ERASE);
  if (MainWindow) UpdateWindow(MainWindow);
  ClearSelection(SEL_QUIET);
  SetCursor(saved);
  DWORD start = GetTickCount();
  while (GetTickCount() - start < MATCH_SHOW_MS && ComparePos(&Cursor, &saved) == 0) {
    MSG msg;
    if (!PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE)) {
      ShowEditCaret();
      Yield();
      continue;
    }
    if (msg.message != WM_KEYUP && msg.message != CARET_BLINK_MESSAGE) break;
    PeekMessage(&msg, HWND(), msg.message, msg.message, PM_REMOVE);
    DispatchMessage(&msg);
  }
  MatchHighlight = false;
  InvalidateSpan(match, 1, SPAN_ERASE);
}
