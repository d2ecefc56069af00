// The two display switches: the character-set mode and hexadecimal mode.
#include "display/modes.h"

#include "app/app.h"
#include "app/commandstate.h"
#include "command/insert.h"
#include "command/interp.h"
#include "command/motion.h"
#include "display/caret.h"
#include "display/fonts.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "files/writefile.h"
#include "platform/user.h"
#include "search/regex.h"
#include "store/changetext.h"
#include "store/charclass.h"
#include "store/textpos.h"

namespace {

void Repaint() {
  RedrawAll();
  ShowEditCaret();
}

void SetCharSetButtons(WORD mode) {
  SetCommandChecked(BTN_ANSI, mode == CHARSET_ANSI);
  SetCommandChecked(BTN_DOS, mode == CHARSET_DOS);
}

// The status field and the caption that say the text is UTF-8.
void ShowUtf8State() {
  // Keys give Unicode characters in UTF-8 mode, 1252 ones in the others.
  if (MainWindow) SetWindowUnicodeChars(MainWindow, CharSetMode == CHARSET_UTF8);
  ShowCharSetField();
  UpdateCaption(true);
}

// Puts ScreenTop on a multiple of HEX_BYTES_PER_ROW so that the cursor keeps its screen row.
void EnterHex() {
  DWORD col = PosOffset(&Cursor) % HEX_BYTES_PER_ROW;
  SetScreenTop(Cursor);
  int row = CursorRow > 0 ? CursorRow : 0;
  StepScreenTop(MoveBack, HEX_BYTES_PER_ROW * static_cast<DWORD>(row) + col);
  HorizontalOffset = 0;
  RowHeight = HexRowHeight > 0 ? HexRowHeight : RowHeight;
}

// Repairs the line counts, takes the cursor off the LF of a pair and off a line end, and
// finds the top row again.
void LeaveHex() {
  // The recount first: it joins split CR LF pairs, so the cursor rules below see them whole.
  RecountLineEnds();
  int code = StepCursor(PeekChar);
  if (CharClass[code] & CC_LINEEND) {
    if (code == LF) {
      TextPos back = Cursor;
      int before = StepBack(&back);
      SetCursor(back);
      if (before != CODE_NEWLINE && before != CODE_END) StepCursor(GetChar);
    }
    if (Mode == MODE_COMMAND) {
      TextPos back = Cursor;
      int before = StepBack(&back);
      if (before != CODE_END) {
        SetCursor(back);
        if (CharClass[before] & CC_LINEEND) StepCursor(GetChar);
      }
    }
  }
  SetScreenTop(Cursor);
  int passed = 0;
  int rows = (CursorRow > 0 ? CursorRow : 0) + 1;
  int code2 = 0;
  while (passed < rows) {
    code2 = StepScreenTop(StepBack);
    if (code2 == CODE_END) break;
    if (CharClass[code2] & CC_LINEEND) ++passed;
  }
  if (code2 != CODE_END) StepScreenTop(GetChar);
  RowHeight = TextRowHeight > 0 ? TextRowHeight : RowHeight;
}

} // namespace

void SetCharSetMode(WORD mode, int flags) {
  if (mode != CHARSET_UTF8) ByteCharSetMode = mode;
  if (mode == CHARSET_EBCDIC && CharSetMode != CHARSET_EBCDIC) {
    bool fromUtf8 = CharSetMode == CHARSET_UTF8;
    CharSetMode = CHARSET_EBCDIC;
    RetranslatePattern();
    SetCharSetButtons(CHARSET_EBCDIC);
    if (fromUtf8) ShowUtf8State();
    if (flags & CHARSET_REPAINT) Repaint();
    return;
  }
  if (CharSetMode == CHARSET_EBCDIC) flags |= CHARSET_TOOLBAR;
  if (mode == CharSetMode) return;
  bool utf8Changed = (mode == CHARSET_UTF8) != (CharSetMode == CHARSET_UTF8);
  CharSetMode = mode;
  RetranslatePattern();
  // UTF-8 shows neither button down, as EBCDIC does.
  if (CommandShownDown(BTN_ANSI) != (mode == CHARSET_ANSI) ||
      CommandShownDown(BTN_DOS) != (mode == CHARSET_DOS))
    flags |= CHARSET_TOOLBAR;
  if (flags & CHARSET_TOOLBAR) SetCharSetButtons(mode);
  if (utf8Changed) ShowUtf8State();
  if (flags & CHARSET_REPAINT) Repaint();
}

void SetHexMode(bool on) {
  HexTextColumn = false;
  SetHexNibble(HEX_NIBBLE_NONE);
  RemoveCaret();
  HexMode = on ? 1 : 0;
  if (on) EnterHex();
  else LeaveHex();
  int bottom = ClientRect.bottom;
  AdaptToHeight(bottom, bottom);
  UpdateScrollBar();
  RedrawAll();
  FollowCursor(Cursor);
  ShowEditCaret();
  RefreshDesiredX();
}

void SwitchHexMode() {
  bool request = CommandChecked(BTN_HEX);
  if (request == (HexMode != 0)) {
    request = !request;
    SetCommandChecked(BTN_HEX, request);
  }
  SetHexMode(request);
}
