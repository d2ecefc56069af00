// Shifting lines by a shiftwidth, joining lines, and the small deletions of replace mode.
#include "command/registers.h"

#include "app/app.h"
#include "app/options.h"
#include "command/insert.h"
#include "command/interp.h"
#include "command/motion.h"
#include "command/textwalk.h"
#include "display/caret.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "files/writefile.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "settings/settings.h"
#include "store/changetext.h"

#include <string>

namespace {

// Keeps the divisions and remainders by the tab stop from dividing by zero.
LONG Tab() { return TabStop > 0 ? TabStop : 1; }

// The indentation at a line start: its width in columns and its byte count.
void MeasureIndent(TextPos line, LONG *width, LONG *bytes) {
  *width = 0;
  *bytes = 0;
  // A tab moves the width to the next tab stop: with TabStop 8, a tab after 3 blanks gives (3 / 8
  // + 1) * 8 = 8, and another gives 16. Blanks and tabs are one byte each, so bytes grows by one
  // per character.
  for (;;) {
    int c = PeekChar(&line);
    if (c == ' ') ++*width;
    else if (c == '\t') *width = (*width / Tab() + 1) * Tab();
    else break;
    ++*bytes;
    GetChar(&line);
  }
}

// The indentation text for a width: tabs for whole tab stops (when tabstop > 1), blanks.
std::string IndentText(LONG width) {
  // With a tab stop of 8, width 19 becomes two tabs and three blanks. With a tab stop of 1 the
  // whole width is written as blanks.
  std::string text;
  if (Tab() > 1) text.append(static_cast<size_t>(width / Tab()), '\t');
  text.append(static_cast<size_t>(Tab() > 1 ? width % Tab() : width), ' ');
  return text;
}

// Re-indents the line starting at line; returns the change of its length.
LONG ShiftOneLine(TextPos line, int flags) {
  LONG width, bytes;
  MeasureIndent(line, &width, &bytes);
  TextPos after = line;
  MoveForward(&after, static_cast<DWORD>(bytes));
  LONG wanted;
  if (IsLineEndCode(PeekChar(&after)) && !(flags & SL_BLANK_LINES)) wanted = 0;
  else if (flags & SL_RIGHT) wanted = width + ShiftWidth;
  else if (flags & SL_REMOVE_ALL) wanted = 0;
  else wanted = width - ShiftWidth < 0 ? 0 : width - ShiftWidth;
  std::string text = IndentText(wanted);
  DWORD at = PosOffset(&line);
  TextPos pos = line;
  if (bytes) ChangeText(&pos, -bytes, 0);
  pos = PosAtOffset(at);
  if (!text.empty())
    InsertBytes(&pos, reinterpret_cast<const BYTE *>(text.data()), static_cast<DWORD>(text.size()));
  TextPos start = PosAtOffset(at);
  LONG delta = static_cast<LONG>(text.size()) - bytes;
  // A line that grew or shrank moves every byte behind it in hexadecimal mode, and the
  // rows of a broken line behind it: those rows are repainted too.
  if (delta != 0 && (HexMode || BreakLine))
    InvalidateSpan(start, 1, SPAN_ERASE | SPAN_TO_BOTTOM | SPAN_ALWAYS_BOTTOM);
  else InvalidateSpan(start, 1, SPAN_ERASE | SPAN_WHOLE_LAST);
  return delta;
}

} // namespace

int ShiftLines(LONG distance, int flags) {
  if (ChangeRefused()) return 0;
  int cursorRow = CursorRow;
  DWORD cursorAt = PosOffset(&Cursor);
  TextPos line = Cursor;
  ToLineStart(&line);
  DWORD first = PosOffset(&line);
  DWORD last =
      distance < 0 ? cursorAt - static_cast<DWORD>(-distance) : cursorAt + static_cast<DWORD>(distance);
  if (distance < 0) {
    TextPos from = PosAtOffset(last);
    ToLineStart(&from);
    DWORD lo = PosOffset(&from);
    last = first;
    first = lo;
  }
  SetModified();
  // Walk forward from the first line to the line holding the last byte.
  TextPos endLine = PosAtOffset(last);
  ToLineStart(&endLine);
  DWORD lastLineStart = PosOffset(&endLine);
  int lines = 0;
  LONG cursorShift = 0;
  DWORD at = first;
  for (;;) {
    TextPos pos = PosAtOffset(at);
    LONG delta = ShiftOneLine(pos, flags);
    if (at <= cursorAt) cursorShift += delta;
    if (lastLineStart > at) lastLineStart = static_cast<DWORD>(static_cast<LONG>(lastLineStart) + delta);
    ++lines;
    if (MainWindow) UpdateWindow(MainWindow);
    pos = PosAtOffset(at);
    if (!PastLineEnd(&pos) || PosOffset(&pos) > lastLineStart) break;
    at = PosOffset(&pos);
  }
  CursorRow = cursorRow;
  if (flags & SL_KEEP_CURSOR) {
    LONG moved = static_cast<LONG>(cursorAt) + cursorShift;
    FollowCursor(PosAtOffset(moved < static_cast<LONG>(first) ? first : static_cast<DWORD>(moved)));
  } else {
    TextPos cursorLine = PosAtOffset(static_cast<DWORD>(static_cast<LONG>(cursorAt) + cursorShift));
    ToLineStart(&cursorLine);
    SetCursor(cursorLine);
    Motion(1, '^', static_cast<WORD>((flags & SL_INSERT_MOTION) | MF_NO_MATCH));
  }
  if (lines > 1)
    ShowStatusMessage(STYLE_NORMAL, flags & SL_RIGHT ? IDS_SHIFTED_RIGHT : IDS_SHIFTED_LEFT, lines);
  return 1;
}

void DeleteLineEnd(bool repaint) {
  TextPos at = Cursor;
  int n = LineEndLength(at);
  if (n == 0) return;
  DWORD lineEnd = PosOffset(&at);
  ChangeText(&at, -n, CHANGE_LINEEND);
  if (BreakLine) {
    // The line may take several rows, and the cursor's row need not be the one its end is
    // on: the rows are repainted from there instead of closing a gap below the cursor.
    RepaintFromOffset(lineEnd);
  } else {
    ScrollRowsBelowCursor(-1, 0);
    if (repaint) InvalidateSpan(Cursor, 1, SPAN_ERASE | SPAN_TO_BOTTOM | SPAN_ALWAYS_BOTTOM);
  }
  UpdateScrollBar();
}

void JoinLine() {
  if (ChangeRefused()) return;
  TextPos pos = Cursor;
  TextPos lineStart = Cursor;
  ToLineStart(&lineStart);
  int lastChar = 0;
  while (!IsLineEndCode(PeekChar(&pos))) lastChar = GetChar(&pos);
  bool emptyFirst = PosOffset(&pos) == PosOffset(&lineStart);
  // The last line has no next line to join, also when it ends with a line end: removing
  // that line end would take the file's last newline.
  TextPos below = pos;
  if (!IsStopCode(PeekChar(&below))) GetChar(&below);
  if (IsStopCode(PeekChar(&below))) {
    if (!emptyFirst) StepBackTextChar(&pos);
    SetCursor(pos);
    return;
  }
  SetModified();
  SetCursor(pos);
  DeleteLineEnd(true);
  SetCursor(PosAtOffset(PosOffset(&pos)));
  while (IsBlankCode(StepCursor(PeekChar))) {
    TextPos at = Cursor;
    ChangeText(&at, -1, 0);
    SetCursor(PosAtOffset(PosOffset(&pos)));
  }
  InvalidateSpan(Cursor, 1, SPAN_ERASE | SPAN_WHOLE_LAST);
  int next = StepCursor(PeekChar);
  bool noBlank = emptyFirst || lastChar == ' ' || lastChar == '\t' || lastChar == '(' || lastChar == '[' ||
                 lastChar == '{' || next == ')' || next == ',' || next == '.' || next == ':' || next == ';' ||
                 next == ']' || next == '}' || IsLineEndCode(next);
  if (!noBlank) {
    WORD savedMode = Mode;
    SetMode(MODE_INSERT);
    InsertChar(' ');
    SetMode(savedMode);
    StepCursor(StepBackTextChar);
    return;
  }
  if (IsLineEndCode(next) && !emptyFirst && !IsStopCode(next)) {
    TextPos back = Cursor;
    StepBackTextChar(&back);
    SetCursor(back);
  }
}

void DeleteChars(WORD count) {
  if (count == 0) count = 1;
  for (WORD i = 1; i < count; ++i) {
    if (IsLineEndCode(StepCursor(PeekChar))) break;
    TextPos at = Cursor;
    ChangeText(&at, HexMode ? -1 : -PeekTextChar(&at).bytes, 0); // a whole character in UTF-8 mode
    SetCursor(at);
  }
  if (!IsLineEndCode(StepCursor(PeekChar))) {
    TextPos at = Cursor;
    HexMode ? GetChar(&at) : NextChar(&at);
    SetCursor(at);
    Backspace();
  }
  if (HexMode || (Mode == MODE_COMMAND && IsLineEndCode(StepCursor(PeekChar)))) Motion(1, 'h', 0);
}
