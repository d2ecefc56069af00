// GoToDesiredX: the byte of a screen row under the remembered horizontal position.
#include "app/options.h"
#include "command/insert.h"
#include "command/interp.h"
#include "command/motion_impl.h"
#include "command/textwalk.h"
#include "display/paint.h"
#include "display/screenrows.h"
#include "store/charclass.h"
#include "store/utf8.h"

#include <array>
#include <cstdio>

namespace {

// Where the 16 bytes of a hexadecimal row start, in quarters of the average width.
constexpr std::array<int, 16> HexColumnStarts = {48,  60,  72,  86,  99,  111, 123, 137,
                                                 150, 162, 174, 188, 201, 213, 225, 237};
static_assert(HexColumnStarts.size() == 16, "one start per byte of a row");

// The start of byte i's column in quarters; the place after the row's last byte is 16.
LONG ColumnStart(DWORD i) { return i < 16 ? HexColumnStarts[i] : 249; }

// The width of one character as the painter draws it; col counts display cells.
LONG CharWidth(int code, LONG *col) {
  BYTE c = static_cast<BYTE>(code);
  if (CharSetMode != CHARSET_ANSI) c = ToDisplayChar(c);
  if (code == '\t' && !ListMode) {
    LONG tab = TabStop > 0 ? TabStop : 1;
    *col = (*col / tab + 1) * tab;
    return -1; // the caller sets the width from the column count
  }
  char shown[8];
  int n = 1;
  if (CharClass[c] & CC_CONTROL)
    n = std::snprintf(shown, sizeof shown, c < 32 ? "^%c" : "\\%02X", c < 32 ? c + 64 : c);
  else shown[0] = static_cast<char>(c);
  *col += n;
  return TextWidth(HDC(), shown, n);
}

int TextModeGoTo(TextPos *position, int flags) {
  LONG x = DesiredX.x;
  if (x == 0) return PeekChar(position);
  LONG width = 0, col = 0;
  for (;;) {
    TextPos before = *position;
    int c = PeekChar(position);
    if (IsLineEndCode(c)) {
      if (!(flags & GOX_INSERT)) {
        TextPos back = *position;
        int prev = StepBackTextChar(&back);
        if (prev != CODE_END && !IsLineEndCode(prev)) *position = back;
      }
      break;
    }
    LONG w;
    if (Utf8Text() && (c != '\t' || ListMode)) {
      // A whole character, as wide as the painter draws it.
      TextChar t = ReadTextChar(position);
      col += ShownCells(t);
      w = ShownWidth(t, before);
    } else {
      GetChar(position);
      w = CharWidth(c, &col);
    }
    width = w < 0 ? col * AverageWidth : width + w;
    if (width > x) {
      *position = before;
      break;
    }
    if (width == x) {
      TextPos next = *position;
      if (!IsLineEndCode(PeekChar(&next))) break;
      // x lies exactly at the line's end: the line-end rule above places the position
    }
  }
  return PeekChar(position);
}

int HexModeGoTo(TextPos *position, int flags) {
  LONG x = DesiredX.x;
  LONG w = AverageWidth > 0 ? AverageWidth : 1;
  DWORD most = (flags & GOX_COLUMN_17) ? 16 : 15;
  if (x >= 62 * w) {
    HexTextColumn = true;
    // "|" stands at 62 widths and the first byte's character at 63.
    LONG step = (x - 3) / w - 63;
    if (step > 0) MoveForward(position, static_cast<DWORD>(step) > most ? most : static_cast<DWORD>(step));
  } else {
    HexTextColumn = false;
    LONG limit = (flags & GOX_COLUMN_17) ? x + w - 2 : x - 2;
    // The table's starts lie one byte ahead of the digits as they are drawn: byte i is
    // reached once the column start of byte i - 1 is left of the limit.
    for (DWORD i = 1; i <= most && ColumnStart(i - 1) * w / 4 < limit; ++i) MoveForward(position, 1);
  }
  TextPos probe = *position;
  if (Mode != MODE_INSERT && Mode != MODE_REPLACE && PeekChar(&probe) == CODE_END) MoveBack(position, 1);
  SetHexNibble(HEX_NIBBLE_NONE);
  return PeekChar(position);
}

} // namespace

int GoToDesiredX(TextPos *position, int flags) {
  return HexMode ? HexModeGoTo(position, flags) : TextModeGoTo(position, flags);
}
