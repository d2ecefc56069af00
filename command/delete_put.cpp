// Deleting the selection, putting a register and inserting a block of bytes.
#include "command/registers.h"

#include "app/pump.h"
#include "command/insert.h"
#include "command/interp.h"
#include "command/motion.h"
#include "command/selection.h"
#include "command/textwalk.h"
#include "display/caret.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "files/writefile.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "store/changetext.h"
#include "undo/undostream.h"

namespace {

constexpr DWORD PUMP_EVERY = 0x2000; // bytes between two turns of the message loop

// True when the byte is a line end (the last byte of a line-wise text).
bool IsLineEndByte(BYTE b) { return IsLineEndCode(b); }

// The last byte of the selection is a line end.
bool SelectionEndsLine() {
  // Needs a selection of at least one byte, as the length less one would wrap at zero;
  // DeleteSelection returns early in that case.
  TextPos last = SelectionStart;
  MoveForward(&last, SelectionLength - 1);
  int c = PeekChar(&last);
  return IsLineEndCode(c) && !IsStopCode(c);
}

// Moves the top of the screen back before a selection that starts above it.
int KeepTopBeforeSelection() {
  // Returns the flags for redrawing the span. A selection that starts at or below the top leaves
  // the screen where it is.
  if (ComparePos(&SelectionStart, &ScreenTop) >= 0 && PosOffset(&SelectionStart) >= PosOffset(&ScreenTop))
    return HexMode ? SPAN_ERASE | SPAN_TO_BOTTOM | SPAN_ALWAYS_BOTTOM : SPAN_ERASE | SPAN_TO_BOTTOM;
  TextPos top = SelectionStart;
  if (HexMode) {
    // Two rows of context stay above the selection: row 7 gives a top at row 5. Rows 0 to 2 give
    // the start of the text, since the unsigned subtraction would wrap below zero.
    DWORD row = PosOffset(&top) / HEX_BYTES_PER_ROW;
    top = PosAtOffset((row > 2 ? row - 2 : 0) * HEX_BYTES_PER_ROW);
  } else {
    BackLines(&top, 3);
  }
  SetScreenTop(top);
  // The first row is made to agree with the new top here, before DeleteSelection invalidates its
  // span.
  if (ScreenRows) {
    ScreenRows[0].start = top;
    ScreenRows[0].startIndex = PosOffset(&top);
  }
  // Every row now shows other text, also those above the selection.
  if (MainWindow) {
    RECT area = ClientRect;
    TextAreaRect(&area, true);
    InvalidateRect(MainWindow, &area, TRUE);
  }
  return SPAN_ERASE | SPAN_TO_BOTTOM | SPAN_ALWAYS_BOTTOM;
}

} // namespace

// The order matters: the bytes are copied to the register and the span is marked for redrawing
// while they are still in the text, and only then are they deleted.
void DeleteSelection(int flags) {
  if (SelectionLength == 0) return;
  if (ChangeRefused()) return;
  if (!(flags & DS_NO_YANK)) YankRange(SelectionStart, SelectionLength, SelectionEndsLine());
  int spanFlags = KeepTopBeforeSelection();
  if (flags & DS_DISPLAY) InvalidateSpan(SelectionStart, SelectionLength, spanFlags);
  TextPos at = SelectionStart;
  // Kept as a plain offset because the deletion can change the pages and ClearSelection drops the
  // selection; the cursor's position is looked up from it afterwards.
  DWORD startOffset = SelectionOffset;
  ChangeText(&at, -static_cast<LONG>(SelectionLength), 0);
  ClearSelection(SEL_UPDATE_STATE);
  TextPos start = PosAtOffset(startOffset);
  if (flags & DS_DISPLAY) {
    if (MainWindow) UpdateWindow(MainWindow);
    FollowCursor(start);
    if (!(flags & DS_NO_FIT)) FitCursor(Mode == MODE_INSERT ? FIT_INSERT | FIT_KEEP_END : 0);
    UpdateScrollBar();
  } else {
    SetCursor(start);
  }
  if (!(flags & DS_NO_MODIFY)) SetModified();
}

namespace {

// InsertBlock with the bytes from a block or, a piece at a time, from paged bytes.
int InsertFrom(const BYTE *data, UndoStream *paged, DWORD length, int flags) {
  static BYTE piece[PUMP_EVERY];
  if (length == 0 || !MainWindow || ChangeRefused()) return 0;
  DWORD at = PosOffset(&Cursor);
  // Drops an older request, so that only one made during this insertion stops it.
  InterruptRequest = false;
  bool busy = false;
  DWORD done = 0;
  TextPos pos = Cursor;
  while (done < length) {
    // A block of 20,000 bytes goes in as 8192, 8192 and 3616, with a turn of the message loop
    // after the first and second piece but not after the last.
    DWORD n = length - done < PUMP_EVERY ? length - done : PUMP_EVERY;
    const BYTE *bytes = data + done;
    if (paged != nullptr) {
      if (!paged->Read(paged->Begin() + done, piece, n)) break;
      bytes = piece;
    }
    if (!InsertBytes(&pos, bytes, n)) break;
    MoveForward(&pos, n); // behind the piece, stepping from its first byte
    done += n;
    // The cursor follows each piece, so it is valid while messages run, and a repeated put goes on
    // behind the copy before it.
    SetCursor(pos);
    if (done < length) {
      if (!busy) {
        BeginBusy(1);
        SetModified();
        busy = true;
      }
      PumpMessages(false);
      if (InterruptRequest) {
        ShowMessage(IDS_INTERRUPT);
        break;
      }
    }
  }
  if (busy) EndBusy();
  SetModified();
  // Looked up anew from the offset, as the insertion may have changed the pages. From here on done
  // counts, not length: after an interrupt the pieces already inserted stay in the text.
  TextPos first = PosAtOffset(at);
  if (at == 0) SetScreenTop(first);
  InvalidateSpan(first, done, SPAN_ERASE | SPAN_TO_BOTTOM | SPAN_ALWAYS_BOTTOM);
  if (MainWindow) UpdateWindow(MainWindow);
  if (flags & IB_FIT) FitCursor((Mode == MODE_INSERT ? FIT_INSERT : 0) | (HexMode ? FIT_KEEP_END : 0));
  UpdateScrollBar();
  AutoindentPending = false;
  return done > 0 ? 1 : 0;
}

} // namespace

int InsertBlock(const BYTE *data, DWORD length, int flags) {
  return InsertFrom(data, nullptr, length, flags);
}

int PutRegister(WORD count, int after) {
  int slot = LastRegisterSlot;
  if (IsRegisterName(RegisterName)) slot = RegisterSlotOf(RegisterName, false);
  // A copy of the slot, so the checks and the insertion below work from the same length and
  // source.
  RegisterSlot reg = Registers[slot];
  if (!RegisterHolds(reg) || reg.length == 0 || ChangeRefused()) return 0;
  RemoveCaret();
  const BYTE *block = nullptr;
  BYTE last = 0;
  if (reg.paged != nullptr) {
    // The last byte alone decides whether the register is put line-wise, so a paged register need
    // not be read whole for it.
    if (!reg.paged->Read(reg.paged->Begin() + reg.length - 1, &last, 1)) return 0;
  } else {
    block = static_cast<const BYTE *>(GlobalLock(reg.handle));
    if (!block) return 0;
    last = block[reg.length - 1];
  }
  bool linewise = IsLineEndByte(last);
  TextPos point = Cursor;
  if (!linewise) {
    // On a line end the point stays, so text put after an empty line's cursor does not slip into
    // the next line.
    if (after && !IsLineEndCode(PeekChar(&point))) HexMode ? GetChar(&point) : NextChar(&point);
  } else if (after) {
    PastLineEnd(&point);
  } else {
    ToLineStart(&point);
  }
  DWORD at = PosOffset(&point);
  SetCursor(point);
  // Counts 0 and 1 both put one copy. The block stays locked until the last copy is in.
  for (WORD i = 0; i < (count > 1 ? count : 1); ++i)
    if (!InsertFrom(block, reg.paged, reg.length, 0)) break;
  if (block != nullptr) GlobalUnlock(reg.handle);
  // Back to the first byte put, by offset; for whole lines the cursor then goes past the leading
  // blanks.
  SetCursor(PosAtOffset(at));
  StepCursor(PeekChar);
  if (linewise) StepCursor(SkipBlanks);
  FitCursor(0);
  ShowEditCaret();
  return 1;
}
