// Line addresses of ex commands: ".", "$", "'x", "/pat/", "?pat?", numbers and "+"/"-"
// offsets. Every address is a text line, also in hexadecimal mode, where PosLine counts
// 16-byte rows: the lines are computed with hexadecimal mode off, so ":d", ":s" and ":w"
// act on the line the cursor is in.
#include "excmd/excmd.h"
#include "excmd/excmd_internal.h"

#include "app/pump.h"
#include "command/interp.h"
#include "display/caret.h"
#include "display/status.h"
#include "resources/ids.h"
#include "search/regex.h"
#include "search/searching.h"
#include "store/charclass.h"
#include "store/textpos.h"

#include <cstdint>

namespace {

using Wide = std::int64_t; // address arithmetic before the 32-bit range check

// The text line of a position, from 1.
LineNumber32 TextLineOf(TextPos pos) {
  std::int16_t hex = HexMode;
  HexMode = 0;
  DWORD line = PosLine(&pos);
  HexMode = hex;
  return static_cast<LineNumber32>(line) + 1;
}

// The line of a mark ("'" and a letter at p[0], p[1]), or NO_LINE after a message.
bool MarkLine(char letter, Wide &line) {
  if (!IsMarkLetter(static_cast<unsigned char>(letter))) {
    ShowMessage(IDS_NEED_LETTER);
    return false;
  }
  const TextPos &mark = MarkTable[letter & 31];
  if (!mark.page) {
    ShowMessage(IDS_UNDEFINED_MARK);
    return false;
  }
  line = TextLineOf(mark);
  return true;
}

// Ends the busy display a pattern search began.
void EndSearchBusy(int nesting) {
  bool ended = false;
  while (BusyNesting > nesting) {
    EndBusy();
    ended = true;
  }
  if (ended) ShowEditCaret();
}

// A pattern address at p ("/" or "?"): the line of the next match below (or above) the
// cursor line. Returns the text behind the pattern, or null after a message.
char *PatternLine(char *p, Wide &line) {
  bool forward = *p == '/';
  TextPos pos = Cursor;
  const char *rest = CompilePattern(p, *p, nullptr);
  if (!HavePattern()) return nullptr;
  if (forward) {
    while (!(CharClass[GetChar(&pos)] & CC_LINEEND)) {}
  } else {
    while (!(CharClass[StepBack(&pos)] & CC_LINEEND)) {}
  }
  int nesting = BusyNesting;
  if (!Search(&pos, (forward ? SEARCH_FORWARD : 0) | SEARCH_HERE)) {
    ShowMessage(InterruptRequest ? IDS_INTERRUPT : forward ? IDS_NO_MATCH_BOTTOM : IDS_NO_MATCH_TOP);
    EndSearchBusy(nesting);
    return nullptr;
  }
  line = TextLineOf(pos);
  EndSearchBusy(nesting);
  return p + (rest - p);
}

// Reads a decimal number at p; false (after a message) when it does not fit 32 bits.
bool ReadLineNumber(char *&p, Wide &value) {
  value = 0;
  while (IsDigitChar(*p)) {
    value = value * 10 + (*p++ - '0');
    if (value > INT32_MAX) {
      ShowMessage(IDS_VALUE_TOO_LARGE);
      return false;
    }
  }
  return true;
}

// The "+"/"-" offsets at p added to line; false after a message.
bool ReadOffsets(char *&p, Wide &line) {
  while (*p == '+' || *p == '-') {
    int sign = *p++ == '-' ? -1 : 1;
    p = SkipBlanks(p);
    if (IsDigitChar(*p)) {
      Wide n;
      if (!ReadLineNumber(p, n)) return false;
      line += sign * n;
      return true;
    }
    line += sign;
  }
  return true;
}

// A computed address as a line number: beyond 32 bits is refused; below 0 becomes
// LINE_BEFORE_START so that it cannot be mistaken for NO_LINE or LINE_END.
bool StoreAddress(Wide value, LineNumber32 &line) {
  if (value > INT32_MAX || value < INT32_MIN) {
    ShowMessage(IDS_VALUE_TOO_LARGE);
    return false;
  }
  line = value < 0 ? LINE_BEFORE_START : static_cast<LineNumber32>(value);
  return true;
}

} // namespace

LineNumber32 LineCount() { return TotalLineEnds + (TextEndsWithoutLineEnd() ? 1 : 0); }

bool LineWithinText(LineNumber32 line) {
  LineNumber32 last = LineCount() > 0 ? LineCount() : 1;
  if (line <= last) return true;
  ShowMessage(IDS_OUT_OF_RANGE, 1, static_cast<int>(last));
  return false;
}

LineNumber32 CurrentLine() { return TextLineOf(Cursor); }

char *ParseAddress(char *text, LineNumber32 &line) {
  AddressFlags = 0;
  char *p = text;
  Wide value = 0;
  bool base = true;
  switch (*p) {
  case '\'':
    if (!MarkLine(p[1], value)) return nullptr;
    p += 2;
    break;
  case '.':
    value = CurrentLine();
    ++p;
    break;
  case '$':
    value = LineCount();
    ++p;
    break;
  case '/':
  case '?':
    p = PatternLine(p, value);
    if (!p) return nullptr;
    break;
  default: base = false; break;
  }
  if (base) {
    AddressFlags |= ADDR_GIVEN;
    p = SkipBlanks(p);
  }
  if (*p == '+' || *p == '-') {
    if (!base) value = CurrentLine();
    if (!ReadOffsets(p, value)) return nullptr;
    AddressFlags |= ADDR_GIVEN;
  } else if (!base && IsDigitChar(*p)) {
    if (!ReadLineNumber(p, value)) return nullptr;
    AddressFlags |= ADDR_GIVEN;
  }
  if (AddressFlags & ADDR_GIVEN) {
    if (!StoreAddress(value, line)) return nullptr;
  }
  return p;
}
