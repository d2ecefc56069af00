// The hexadecimal row format: 16 bytes per row, the address, four groups of four bytes
// at 10, 22.75, 35.5 and 48.25 average widths, and the character column between bars at
// 62 average widths; line ends and control characters show as a middle dot there.
#include "command/insert.h"
#include "command/interp.h"
#include "command/selection.h"
#include "display/caret.h"
#include "display/rowlayout.h"
#include "settings/settings.h"
#include "store/charclass.h"
#include "store/utf8.h"

#include <string>
#include <vector>

#include <cstdio>

namespace {

constexpr BYTE MIDDLE_DOT = 0xB7;                    // shown for line ends and control characters
constexpr std::uint32_t HEX_ADDRESS_WIDE = 16777216; // from here the address has 7 hex digits
constexpr std::uint32_t DEC_ADDRESS_WIDE = 1000000;  // from here the address has 7 decimal digits
constexpr int GROUP_SIZE = 4;                        // bytes per group
constexpr int GROUP_SPACING_NUM = 51;                // groups are 51/16 average widths per byte apart
constexpr int DIGIT_CELLS = 3;                       // "xx " per byte inside a group

// What the character column will show for the row.
struct CharColumn {
  BYTE bytes[HEX_BYTES_PER_ROW];    // the bytes (line ends as 13)
  char shown[HEX_BYTES_PER_ROW];    // the characters
  bool selected[HEX_BYTES_PER_ROW]; // each is selected
  int count;                        // bytes read
};

// x of the group starting after `bytes` bytes of the row.
std::int32_t GroupX(int bytes) {
  return LeftMargin + HEX_DIGITS_AT * AverageWidth + bytes * GROUP_SPACING_NUM * AverageWidth / 16;
}

std::int32_t CharsX() { return LeftMargin + HEX_CHARS_AT * AverageWidth; }

char ShownChar(BYTE byte) {
  BYTE shown = ToDisplayChar(byte);
  if ((CharClass[byte] & CC_LINEEND) || (CharClass[shown] & CC_CONTROL)) return static_cast<char>(MIDDLE_DOT);
  return static_cast<char>(shown);
}

void DrawAddress(RowLayout *layout) {
  if (!layout->hdc || layout->abs % HEX_BYTES_PER_ROW != 0) return;
  char text[16];
  unsigned long a = layout->abs;
  const char *format = HexLineNumbers ? (a < HEX_ADDRESS_WIDE ? " %06lx:" : "%07lx:")
                                      : (a < DEC_ADDRESS_WIDE ? " %06lu:" : "%07lu:");
  int n = std::snprintf(text, sizeof text, format, a);
  DrawRun(layout->hdc, LeftMargin, layout->y, text, n, false);
}

void PlaceHexCaret(RowLayout *layout, int n, int peek, const CharColumn &chars) {
  layout->caretFound = true;
  CursorRow = layout->row;
  ColumnOfCursor = n + 1;
  CaretY = layout->y;
  CaretHeight = RowHeight;
  if (Mode == MODE_REPLACE) {
    CaretY = layout->y + RowHeight - 3;
    CaretHeight = 3;
  }
  bool inChars = HexTextColumn;
  bool second = !inChars && HexNibble != HEX_NIBBLE_NONE;
  int width;
  if (inChars) {
    CaretX = CharsX() + TextWidth(layout->hdc, "|", 1) + TextWidth(layout->hdc, chars.shown, n);
    char c =
        (CharClass[peek] & CC_STOP) ? ' ' : ShownChar(static_cast<BYTE>(peek == CODE_NEWLINE ? 13 : peek));
    width = TextWidth(layout->hdc, &c, 1);
  } else {
    CaretX = GroupX(n - n % GROUP_SIZE) + (n % GROUP_SIZE) * TextWidth(layout->hdc, "00 ", DIGIT_CELLS);
    width = TextWidth(layout->hdc, "00", 2);
    if (second) {
      CaretX += AverageWidth;
      width = AverageWidth;
    }
  }
  if (CharClass[peek] & CC_STOP) {
    PlaceLineEndCaret(inChars ? AverageWidth : 2 * AverageWidth);
    return;
  }
  CaretWidth = Mode == MODE_INSERT ? INSERT_CARET_WIDTH : width;
}

// Appends one byte's digits to the run of its group.
void AddDigits(RowLayout *layout, int n, BYTE byte, bool selected) {
  if (n % GROUP_SIZE == 0) {
    FlushRun(layout);
    layout->x = GroupX(n);
  }
  if (selected != layout->inSelection) {
    FlushRun(layout);
    layout->inSelection = selected;
  }
  if (layout->runLength == 0) layout->runX = layout->x;
  char digits[4];
  int count = std::snprintf(digits, sizeof digits, n % GROUP_SIZE == GROUP_SIZE - 1 ? "%02x" : "%02x ", byte);
  for (int i = 0; i < count; ++i) layout->run[layout->runLength++] = digits[i];
  if (n % GROUP_SIZE == GROUP_SIZE - 1) FlushRun(layout);
}

// Draws "|", the characters in runs of equal selection, and the closing "|".
void DrawCharColumn(RowLayout *layout, const CharColumn &chars) {
  HDC hdc = layout->hdc;
  std::int32_t x = CharsX();
  DrawRun(hdc, x, layout->y, "|", 1, false);
  x += TextWidth(hdc, "|", 1);
  int start = 0;
  while (start < chars.count) {
    int end = start + 1;
    while (end < chars.count && chars.selected[end] == chars.selected[start]) ++end;
    DrawRun(hdc, x, layout->y, chars.shown + start, end - start, chars.selected[start]);
    x += TextWidth(hdc, chars.shown + start, end - start);
    start = end;
  }
  DrawRun(hdc, x, layout->y, "|", 1, false);
}

// UTF-8 mode: the character column shows each whole character of the row in the cell of
// its first byte (a wide one over the next cell too), the rest of its cells blank; bytes
// that are not part of a character within the row, marks and controls show a middle dot.
void DrawCharColumnUtf8(RowLayout *layout, const CharColumn &chars) {
  static const std::string DOT = "\xc2\xb7"; // U+00B7
  HDC hdc = layout->hdc;
  std::int32_t x = CharsX();
  DrawRun(hdc, x, layout->y, "|", 1, false);
  x += TextWidth(hdc, "|", 1);
  std::string cell[HEX_BYTES_PER_ROW];
  std::vector<int> advance[HEX_BYTES_PER_ROW];
  int i = 0;
  while (i < chars.count) {
    std::uint32_t point = 0;
    int n = DecodeUtf8(chars.bytes + i, chars.count - i, &point);
    int cells = n >= 2 ? CharCells(point) : 0;
    if (n >= 2 && cells > 0 && point >= 0xA0) {
      cell[i].assign(reinterpret_cast<const char *>(chars.bytes + i), static_cast<std::size_t>(n));
      advance[i].assign(static_cast<std::size_t>(n), 0);
      advance[i][0] = cells * AverageWidth;
      for (int k = cells; k < n; ++k) {
        cell[i + k] = " ";
        advance[i + k] = {AverageWidth};
      }
      i += n;
      continue;
    }
    BYTE shown = static_cast<BYTE>(chars.shown[i]);
    cell[i] = shown < 0x80 ? std::string(1, static_cast<char>(shown)) : DOT;
    advance[i].assign(cell[i].size(), 0);
    advance[i][0] = AverageWidth;
    ++i;
  }
  int start = 0;
  while (start < chars.count) {
    std::string text;
    std::vector<int> dx;
    int end = start;
    for (; end < chars.count && chars.selected[end] == chars.selected[start]; ++end) {
      text += cell[end];
      dx.insert(dx.end(), advance[end].begin(), advance[end].end());
    }
    int width = 0;
    for (int d : dx) width += d;
    DrawRunUtf8(hdc, x, layout->y, text.data(), static_cast<int>(text.size()), dx.data(),
                chars.selected[start]);
    x += width;
    start = end;
  }
  DrawRun(hdc, x, layout->y, "|", 1, false);
}

bool Selected(std::uint32_t abs) {
  return SelectionLength && abs >= SelectionOffset && abs - SelectionOffset < SelectionLength;
}

} // namespace

bool LayoutHexRow(RowLayout *layout) {
  CharColumn chars{};
  DrawAddress(layout);
  layout->inSelection = false;
  for (int n = 0; n < HEX_BYTES_PER_ROW; ++n) {
    int peek = PeekChar(&layout->pos);
    if (!(layout->mode & LAYOUT_MEASURE) && !layout->caretFound && SamePos(layout->pos, layout->cursor)) {
      FlushRun(layout);
      PlaceHexCaret(layout, n, peek, chars);
      if (layout->mode & LAYOUT_STOP_AT_CARET) return false;
    }
    if (CharClass[peek] & CC_STOP) break;
    BYTE byte = static_cast<BYTE>(peek == CODE_NEWLINE ? 13 : peek);
    bool selected = Selected(layout->abs);
    MoveForward(&layout->pos, 1);
    ++layout->abs;
    AddDigits(layout, n, byte, selected);
    chars.bytes[n] = byte;
    chars.shown[n] = ShownChar(byte);
    chars.selected[n] = selected;
    chars.count = n + 1;
  }
  FlushRun(layout);
  if (chars.count == 0) DrawEndMarker(layout, LeftMargin);
  else if (Utf8Text()) DrawCharColumnUtf8(layout, chars);
  else DrawCharColumn(layout, chars);
  layout->continues = false;
  layout->nextStart = NormalisedPos(layout->pos);
  layout->nextIndex = layout->abs;
  layout->nextContinuation = 0;
  EndRow(layout);
  return true;
}
