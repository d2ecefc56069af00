// The text-mode row format: characters in runs, tabs, escaped control characters, the
// selection, the line-end marks and the "~" rows after the end of the text.
#include "app/options.h"
#include "command/interp.h"
#include "display/caret.h"
#include "display/fonts.h"
#include "display/rowlayout.h"
#include "files/readfile.h"
#include "platform/gdi.h"
#include "settings/settings.h"
#include "store/charclass.h"
#include "store/utf8.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int LINE_END_GAP = 2; // pixels between the last character and a line-end mark

// The WingDings mark of each line end.
struct LineEndMark {
  int code;  // the character code of the line end
  BYTE mark; // the WingDings byte drawn for it
};
constexpr LineEndMark LINE_END_MARKS[] = {{0, MARK_NUL},
                                          {10, MARK_LF},
                                          {13, MARK_CR},
                                          {30, MARK_RS},
                                          {CODE_NEWLINE, MARK_CRLF},
                                          {CODE_END, MARK_NO_LINE_END},
                                          {CODE_FAIL, MARK_NO_LINE_END}};
static_assert(sizeof LINE_END_MARKS / sizeof LINE_END_MARKS[0] == 7);

BYTE MarkFor(int code) {
  for (const LineEndMark &entry : LINE_END_MARKS)
    if (entry.code == code) return entry.mark;
  return MARK_NO_LINE_END;
}

// The shown form of a byte: its display character, "^%c" or "\%02X".
int ShownForm(int c, char out[4]) {
  BYTE shown = ToDisplayChar(static_cast<BYTE>(c));
  if (!(CharClass[shown] & CC_CONTROL)) {
    out[0] = static_cast<char>(shown);
    return 1;
  }
  if (shown < 32) {
    out[0] = '^';
    out[1] = static_cast<char>(c + 64);
    return 2;
  }
  std::snprintf(out, 4, "\\%02X", static_cast<unsigned>(c));
  return 3;
}

// The advances of n shown ASCII bytes: a cell each with a fixed-pitch font, else measured.
void AsciiAdvances(HDC hdc, const char *out, int n, int *dx) {
  for (int i = 0; i < n; ++i) dx[i] = FixedPitch ? AverageWidth : TextWidth(hdc, out + i, 1);
}

// UTF-8 mode: the shown form of the character t that begins at start, with the advance
// of each of its bytes (the character's width on its first byte, 0 on the others). With
// a fixed-pitch font the width is the character's cells; with another font, as measured.
int ShownUtf8(HDC hdc, const TextChar &t, TextPos start, char *out, int *dx, int *cells) {
  if (t.point < 0x80 && t.bytes == 1) {
    int n = ShownForm(static_cast<int>(t.point), out);
    AsciiAdvances(hdc, out, n, dx);
    *cells = n;
    return n;
  }
  int n = 0;
  if (t.point == NOT_A_CHARACTER || (t.point >= 0x80 && t.point < 0xA0)) {
    for (int i = 0; i < t.bytes; ++i) {
      std::snprintf(out + n, 4, "\\%02X", static_cast<unsigned>(GetChar(&start)));
      n += 3;
    }
    AsciiAdvances(hdc, out, n, dx);
    *cells = n;
    return n;
  }
  for (int i = 0; i < t.bytes; ++i) {
    out[n] = static_cast<char>(GetChar(&start));
    dx[n++] = 0;
  }
  *cells = ShownCells(t);
  dx[0] = FixedPitch ? *cells * AverageWidth : std::max(Utf8TextWidth(hdc, out, n), 1);
  return n;
}

int Advance(const int *dx, int n) {
  int width = 0;
  for (int i = 0; i < n; ++i) width += dx[i];
  return width;
}

// True when p lies inside the character of `bytes` bytes that begins at start (not on
// its first byte): a cursor or target between the bytes of one character.
bool InsideCharacter(TextPos start, int bytes, const TextPos &p) {
  for (int i = 1; i < bytes; ++i) {
    if (MoveForward(&start, 1) == 0) return false;
    if (SamePos(start, p)) return true;
  }
  return false;
}

int TabStopWidth() { return TabStop > 0 ? TabStop : 1; }

std::uint32_t NextTabColumn(std::uint32_t column) {
  std::uint32_t stop = static_cast<std::uint32_t>(TabStopWidth());
  return (column / stop + 1) * stop;
}

std::int32_t RightEdge() { return ClientRect.right - RightLimit; }

void DrawLineNumber(RowLayout *layout) {
  TextPos probe = layout->pos;
  if (!layout->hdc || (CharClass[PeekChar(&probe)] & CC_STOP)) return;
  char number[16];
  int n = std::snprintf(number, sizeof number, "%lu", static_cast<unsigned long>(PosLine(&probe) + 1));
  std::int32_t x = LeftMargin - AverageWidth - TextWidth(layout->hdc, number, n);
  DrawRun(layout->hdc, x, layout->y, number, n, false);
}

// The caret at the cursor, from the character there (peeked, not yet read).
void PlaceTextCaret(RowLayout *layout, int peek) {
  FlushRun(layout);
  layout->caretFound = true;
  CursorRow = layout->row;
  ColumnOfCursor = static_cast<int>(layout->column + 1);
  CaretX = layout->x - (Mode == MODE_INSERT ? 1 : 0);
  CaretY = layout->y;
  CaretHeight = RowHeight;
  if (Mode == MODE_REPLACE) {
    CaretY = layout->y + RowHeight - 3;
    CaretHeight = 3;
  }
  if (CharClass[peek] & CC_LINEEND) {
    PlaceLineEndCaret(AverageWidth);
    return;
  }
  int width;
  if (peek == 9 && !ListMode) {
    width = static_cast<int>(LeftMargin + NextTabColumn(layout->column) * AverageWidth - layout->x);
    if (Mode == MODE_INSERT && width > INSERT_CARET_WIDTH) width = INSERT_CARET_WIDTH;
  } else if (Mode == MODE_INSERT) {
    width = INSERT_CARET_WIDTH;
  } else if (Utf8Text()) {
    width = ShownWidth(PeekTextChar(&layout->pos), layout->pos);
  } else {
    char piece[4];
    int n = ShownForm(peek, piece);
    width = TextWidth(layout->hdc, piece, n);
  }
  CaretWidth = width;
}

// Ends the row before a character that does not fit (BreakLine); it starts the next row.
void BreakBefore(RowLayout *layout, const TextPos &before, std::uint32_t beforeAbs) {
  FlushRun(layout);
  layout->continues = true;
  layout->nextStart = before;
  layout->nextIndex = beforeAbs;
  layout->nextContinuation = static_cast<WORD>(ScreenRows[layout->row].continuation + 1);
  EndRow(layout);
}

// A tab: to the next tab stop. True when the row ends after it (BreakLine).
bool StepTab(RowLayout *layout) {
  FlushRun(layout);
  std::uint32_t column = NextTabColumn(layout->column);
  std::int32_t x = LeftMargin + static_cast<std::int32_t>(column) * AverageWidth;
  if (layout->inSelection) FillSelection(layout->hdc, layout->x, x, layout->y);
  layout->x = x;
  layout->column = column;
  layout->readSomething = true;
  if (!BreakLine || x - HorizontalOffset <= RightEdge()) return false;
  BreakBefore(layout, layout->pos, layout->abs);
  return true;
}

void DrawLineEndMark(RowLayout *layout, int code) {
  int gap = layout->readSomething ? LINE_END_GAP : 0;
  std::int32_t x = layout->x + gap;
  std::int32_t wx = x - HorizontalOffset;
  if (layout->hdc && wx >= MARK_MIN_X && wx <= ClientRect.right && MarkFont) {
    char mark = static_cast<char>(MarkFor(code));
    HGDIOBJ old = SelectObject(layout->hdc, MarkFont);
    SetTextColor(layout->hdc, EolColor);
    TextOut(layout->hdc, wx, layout->y, &mark, 1);
    SelectObject(layout->hdc, old);
  }
  layout->x = x + TextWidth(layout->hdc, "m", 1);
}

// A line end (or the end of the text) has been read: the row ends here.
void EndAtLineEnd(RowLayout *layout, int code) {
  FlushRun(layout);
  bool atEnd = (CharClass[code] & CC_STOP) != 0;
  if (atEnd && !layout->readSomething) {
    DrawEndMarker(layout, BASE_LEFT_MARGIN);
  } else {
    if (layout->inSelection)
      FillSelection(layout->hdc, layout->x, ClientRect.right - 6 + HorizontalOffset, layout->y);
    if (code != NewlineCode || ListMode) DrawLineEndMark(layout, code);
    if (!(layout->mode & LAYOUT_MEASURE)) ScreenRows[layout->row].endX = layout->x;
  }
  layout->continues = false;
  layout->nextStart = layout->pos;
  layout->nextIndex = layout->abs;
  layout->nextContinuation = 0;
  EndRow(layout);
}

// Adds a shown character to the run. False when it does not fit the row (BreakLine).
bool AddPiece(RowLayout *layout, const char *piece, int n) {
  if (layout->runLength + n > RUN_LIMIT) FlushRun(layout);
  if (BreakLine && layout->readSomething) {
    std::int32_t end = layout->runX + TextWidth(layout->hdc, layout->run, layout->runLength) +
                       TextWidth(layout->hdc, piece, n);
    if (layout->runLength == 0) end = layout->x + TextWidth(layout->hdc, piece, n);
    if (end - HorizontalOffset > RightEdge()) return false;
  }
  if (layout->runLength == 0) layout->runX = layout->x;
  for (int i = 0; i < n; ++i) layout->run[layout->runLength++] = piece[i];
  layout->column += static_cast<std::uint32_t>(n);
  layout->readSomething = true;
  return true;
}

// UTF-8 mode: adds a character's shown form, n bytes with their advances dx. False when
// it does not fit the row (BreakLine).
bool AddPieceUtf8(RowLayout *layout, const char *piece, int n, const int *dx, int cells) {
  if (layout->runLength + n > RUN_LIMIT) FlushRun(layout);
  std::int32_t width = Advance(dx, n);
  if (BreakLine && layout->readSomething) {
    std::int32_t end = (layout->runLength ? layout->runX + layout->runWidth : layout->x) + width;
    if (end - HorizontalOffset > RightEdge()) return false;
  }
  if (layout->runLength == 0) layout->runX = layout->x;
  for (int i = 0; i < n; ++i) {
    layout->runDx[layout->runLength] = dx[i];
    layout->run[layout->runLength++] = piece[i];
  }
  layout->runWidth += width;
  layout->column += static_cast<std::uint32_t>(cells);
  layout->readSomething = true;
  return true;
}

// Checks at the place about to be read: selection edges, the cursor, the measured
// target. False when the layout stops here. cursorInside and targetInside: they lie
// within the character about to be read (UTF-8 mode), which stands for them.
bool CheckPlace(RowLayout *layout, int peek, bool cursorInside = false, bool targetInside = false) {
  if (SelectionChangesHere(layout)) {
    FlushRun(layout);
    layout->inSelection = !layout->inSelection;
  }
  if (layout->mode & LAYOUT_MEASURE) {
    if (!targetInside && !SamePos(layout->pos, layout->target)) return true;
    FlushRun(layout);
    layout->targetFound = true;
    layout->targetX = layout->x;
    return false;
  }
  if (!layout->caretFound && (cursorInside || SamePos(layout->pos, layout->cursor))) {
    PlaceTextCaret(layout, peek);
    if (layout->mode & LAYOUT_STOP_AT_CARET) return false;
  }
  return true;
}

} // namespace

// UTF-8 mode: the cells of a character as shown. ASCII as in the other modes; invalid bytes,
// DEL and C1 controls escaped ("\%02X") byte by byte; a character with its marks takes the
// cells of its first code point, at least one.
int ShownCells(const TextChar &t) {
  if (t.point < 0x80 && t.bytes == 1) {
    char piece[4];
    return ShownForm(static_cast<int>(t.point), piece);
  }
  if (t.point == NOT_A_CHARACTER || (t.point >= 0x80 && t.point < 0xA0)) return 3 * t.bytes;
  int cells = CharCells(t.point);
  return cells > 0 ? cells : 1;
}

int ShownWidth(const TextChar &t, TextPos start) {
  char piece[CHARACTER_BYTES_MOST + 16];
  int dx[CHARACTER_BYTES_MOST + 16];
  int cells;
  return Advance(dx, ShownUtf8(HDC(), t, start, piece, dx, &cells));
}

bool LayoutTextRow(RowLayout *layout) {
  if (LineNumber) DrawLineNumber(layout);
  for (;;) {
    int peek = PeekChar(&layout->pos);
    if (!CheckPlace(layout, peek)) return false;
    TextPos before = layout->pos;
    std::uint32_t beforeAbs = layout->abs;
    if (Utf8Text() && !(CharClass[peek] & CC_LINEEND) && (peek != 9 || ListMode)) {
      TextChar t = ReadTextChar(&layout->pos);
      layout->abs += static_cast<std::uint32_t>(t.bytes);
      if (t.bytes > 1) {
        bool cursorIn = !layout->caretFound && InsideCharacter(before, t.bytes, layout->cursor);
        bool targetIn = (layout->mode & LAYOUT_MEASURE) && InsideCharacter(before, t.bytes, layout->target);
        if (cursorIn || targetIn) {
          layout->pos = before;
          layout->abs = beforeAbs;
          if (!CheckPlace(layout, peek, cursorIn, targetIn)) return false;
          layout->abs += static_cast<std::uint32_t>(ReadTextChar(&layout->pos).bytes);
        }
      }
      char piece[CHARACTER_BYTES_MOST + 16];
      int dx[CHARACTER_BYTES_MOST + 16];
      int cells;
      int n = ShownUtf8(layout->hdc, t, before, piece, dx, &cells);
      if (!AddPieceUtf8(layout, piece, n, dx, cells)) {
        layout->pos = before;
        layout->abs = beforeAbs;
        BreakBefore(layout, before, beforeAbs);
        return true;
      }
      continue;
    }
    int c = GetChar(&layout->pos);
    layout->abs += c == CODE_NEWLINE ? 2 : c < 256 ? 1 : 0;
    if (CharClass[c] & CC_LINEEND) {
      EndAtLineEnd(layout, c);
      return true;
    }
    if (c == 9 && !ListMode) {
      if (StepTab(layout)) return true;
      continue;
    }
    char piece[4];
    int n = ShownForm(c, piece);
    if (!AddPiece(layout, piece, n)) {
      layout->pos = before;
      layout->abs = beforeAbs;
      BreakBefore(layout, before, beforeAbs);
      return true;
    }
  }
}
