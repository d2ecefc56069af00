// The mouse in the text area: a click places the cursor, a drag in insert mode selects
// (the mouse is captured while the button is down), a double click in insert mode selects
// a word, Shift+click in insert mode extends the selection, and a drag above or below the
// text area scrolls on timer 100 every 10 ms.
//
// The fixed end of a mouse selection is Anchor; LastDragPos is where the cursor was at the
// previous drag step, so that each step repaints only the span that changed.
#include "command/desktopkeys.h"

#include "app/app.h"
#include "app/commandstate.h"
#include "command/exclient.h"
#include "command/insert.h"
#include "command/interp.h"
#include "command/motion.h"
#include "command/selection.h"
#include "command/textwalk.h"
#include "display/caret.h"
#include "display/paint.h"
#include "display/screenrows.h"
#include "platform/user.h"
#include "store/charclass.h"

bool Dragging;
bool SelectDrag;
TextPos Anchor;
DWORD AnchorOffset;
TextPos LastDragPos;
DWORD LastDragOffset;
UINT DragTimer;
int DragDirection;
LONG DragX;
HWND FieldTip;
bool MouseActivated;

namespace {

constexpr int CTRL_E = 5, CTRL_Y = 25;
constexpr BYTE WORD_CLASS_BITS = CC_LINEEND | CC_WORD | CC_BLANK | CC_STOP; // 0x39
constexpr int CLOSE_CANCEL = 1; // WM_CLOSE_CMDLINE: close without running

bool ShiftHeld() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

void StopDragTimer() {
  if (DragTimer && MainWindow) KillTimer(MainWindow, DRAG_TIMER_ID);
  DragTimer = 0;
}

void EndDrag() {
  if (!Dragging) return;
  SelectDrag = false;
  Dragging = false;
  ReleaseCapture();
}

// Lays out the rows down to row so that its record and flags are known.
void KnowRow(int row) { KnowRowsThrough(row); }

// Rows at the bottom that begin at the end of the text are passed over; the walk stops
// at row 0, which an empty text marks as well.
int LastTextRow(int row) {
  while (row > 0 && (ScreenRows[row].flags & ROW_AT_END)) --row;
  return row;
}

int GoFlags(bool doubleClick) {
  if (doubleClick) return 0;
  if (Mode == MODE_INSERT) return GOX_INSERT | GOX_COLUMN_17;
  if (Mode == MODE_REPLACE) return GOX_INSERT;
  return 0;
}

// Puts the cursor on row under x (text-area x, without the left margin).
void PlaceOnRow(int row, LONG x, bool doubleClick) {
  SetCursor(ScreenRows[row].start);
  DesiredX.row = ScreenRows[row].continuation;
  DesiredX.x = HorizontalOffset + x + (Mode == MODE_INSERT && !doubleClick ? AverageWidth / 2 : 0);
  StepCursor(GoToDesiredX, GoFlags(doubleClick));
}

// The selection from Anchor to the cursor, whichever comes first.
void SelectFromAnchor(DWORD cursorAt) {
  if (cursorAt <= AnchorOffset) {
    SetSelection(Cursor, cursorAt, AnchorOffset - cursorAt);
  } else {
    SetSelection(Anchor, AnchorOffset, cursorAt - AnchorOffset);
  }
}

// Shift+click with a selection: its fixed end is the end the cursor is not on.
void AnchorAtSelection(DWORD cursorAt) {
  if (cursorAt == SelectionOffset) {
    AnchorOffset = SelectionOffset + SelectionLength;
    Anchor = PosAtOffset(AnchorOffset);
  } else {
    Anchor = SelectionStart;
    AnchorOffset = SelectionOffset;
  }
}

// Selects the word (or run of punctuation or blanks) around the cursor; false on a line end.
bool SelectWord() {
  TextPos probe = Cursor;
  int clicked = PeekChar(&probe);
  if (IsLineEndCode(clicked)) return false;
  BYTE kind = ClassAt(&Cursor) & WORD_CLASS_BITS;
  TextPos start = Cursor;
  for (;;) {
    TextPos back = start;
    int c = PrevChar(&back);
    if (c == CODE_END || (ClassAt(&back) & WORD_CLASS_BITS) != kind) break;
    start = back;
  }
  TextPos end = Cursor;
  for (;;) {
    TextPos ahead = end;
    BYTE here = ClassAt(&ahead);
    NextChar(&ahead);
    if ((here & WORD_CLASS_BITS) != kind) break;
    end = ahead;
  }
  DWORD startAt = PosOffset(&start);
  SetSelection(start, startAt, PosOffset(&end) - startAt);
  SetCursor(end); // the cursor stands at the end, as after selecting with Shift and the keys
  InvalidateSpan(SelectionStart, SelectionLength, SPAN_ERASE);
  CommandStateChanged();
  return true;
}

void ButtonPress(bool doubleClick, bool extending, DWORD oldCursorAt) {
  if (CommandLineWindow) {
    char text[4];
    if (GetWindowText(CommandLineWindow, text, sizeof text) == 1 && text[0] == ':')
      PostMessage(MainWindow, WM_CLOSE_CMDLINE, CLOSE_CANCEL, 0);
  }
  SelectDrag = Mode == MODE_INSERT;
  bool wordSelected = false;
  DWORD cursorAt = PosOffset(&Cursor);
  if (extending) {
    LastDragPos = PosAtOffset(oldCursorAt);
    LastDragOffset = oldCursorAt;
    DragSelect();
  } else {
    if (SelectionLength) {
      ClearSelection();
      if (MainWindow) UpdateWindow(MainWindow);
    }
    if (Mode == MODE_INSERT) {
      SetSelection(Cursor, cursorAt, 0);
      if (doubleClick) wordSelected = SelectWord();
      Anchor = SelectionStart;
      AnchorOffset = SelectionOffset;
    } else {
      Anchor = Cursor;
      AnchorOffset = cursorAt;
    }
  }
  if (!wordSelected) {
    Dragging = true;
    if (MainWindow) SetCapture(MainWindow);
    LastDragPos = Cursor;
    LastDragOffset = PosOffset(&Cursor);
  }
}

bool IsBracket(int c) { return c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}'; }

} // namespace

int MouseButton(UINT message, int row, LONG x, bool cancel) {
  StopDragTimer();
  if (cancel || message == WM_LBUTTONUP) {
    EndDrag();
    return 0;
  }
  bool press = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK;
  if (!press && !(message == WM_MOUSEMOVE && Dragging)) return 0;
  if (!ScreenRows) return 0;
  if (BusyLevel) {
    MessageBeep(0);
    return 0;
  }
  if (row < 0) row = 0;
  if (row >= RowCount) row = RowCount - 1;
  KnowRow(row);
  row = LastTextRow(row);
  bool doubleClick = message == WM_LBUTTONDBLCLK;
  bool extending = press && Mode == MODE_INSERT && ShiftHeld();
  DWORD oldCursorAt = PosOffset(&Cursor);
  if (extending) {
    if (SelectionLength == 0) {
      SetSelection(Cursor, oldCursorAt, 0);
      Anchor = Cursor;
      AnchorOffset = oldCursorAt;
    } else {
      AnchorAtSelection(oldCursorAt);
    }
  }
  AutoindentPending = false;
  PlaceOnRow(row, x, doubleClick);
  if (press) ButtonPress(doubleClick, extending, oldCursorAt);
  else if (SelectDrag) DragSelect();
  bool word = doubleClick && SelectionLength != 0 && !Dragging;
  FollowCursor(Cursor);
  if (word) {
    InvalidateSpan(SelectionStart, SelectionLength, SPAN_ERASE);
    RefreshDesiredX();
  }
  ShowEditCaret();
  if (Mode == MODE_COMMAND) {
    TextPos probe = Cursor;
    int c = PeekChar(&probe);
    if (c < 256 && CharSetMode == CHARSET_EBCDIC) c = EbcdicToAnsiTable[c];
    if (IsBracket(c)) ShowMatch(false);
  }
  return 1;
}

void DragSelect() {
  DWORD cursorAt = PosOffset(&Cursor);
  if (cursorAt == LastDragOffset) return;
  DWORD length = cursorAt < LastDragOffset ? LastDragOffset - cursorAt : cursorAt - LastDragOffset;
  InvalidateSpan(cursorAt < LastDragOffset ? Cursor : LastDragPos, length, SPAN_ERASE);
  SelectFromAnchor(cursorAt);
  if (MainWindow) UpdateWindow(MainWindow);
  CommandStateChanged();
  if (MainWindow) UpdateWindow(MainWindow);
  LastDragPos = Cursor;
  LastDragOffset = cursorAt;
}

void DragScroll(UINT message, LONG x, int below) {
  if (!Dragging || !ScreenRows) return;
  if (message == WM_LBUTTONUP) {
    EndDrag();
    StopDragTimer();
    return;
  }
  if (message == WM_TIMER) {
    below = DragDirection;
  } else {
    DragDirection = below ? 1 : 0;
    DragX = HorizontalOffset + x;
  }
  WORD flags = MF_NO_CARET | MF_NO_MATCH;
  if (SelectDrag) flags |= MF_EXTEND;
  if (Mode == MODE_INSERT) flags |= MF_EXCLUSIVE;
  int target;
  if (DragDirection) {
    KnowRow(RowCount - 1);
    if (!(ScreenRows[RowCount].flags & ROW_AT_END)) Motion(1, CTRL_E, flags);
    target = FullRowCount - 1;
  } else {
    Motion(1, CTRL_Y, flags);
    target = 0;
  }
  if (SelectDrag) {
    LastDragPos = Cursor;
    LastDragOffset = PosOffset(&Cursor);
  }
  if (target < 0) target = 0;
  KnowRow(target);
  target = LastTextRow(target);
  SetCursor(ScreenRows[target].start);
  DesiredX.row = ScreenRows[target].continuation;
  DesiredX.x = DragX + (Mode == MODE_INSERT ? AverageWidth / 2 : 0);
  StepCursor(GoToDesiredX, GoFlags(false));
  FollowCursor(Cursor);
  ShowEditCaret();
  if (SelectDrag) DragSelect();
  if (!DragTimer && MainWindow && SetTimer(MainWindow, DRAG_TIMER_ID, DRAG_TIMER_MS, nullptr))
    DragTimer = DRAG_TIMER_ID;
}

void DestroyFieldTip() {
  if (!FieldTip) return;
  DestroyWindow(FieldTip);
  FieldTip = HWND();
  // The capture belonged to the tip; a drag keeps its own.
  if (!Dragging) ReleaseCapture();
}
