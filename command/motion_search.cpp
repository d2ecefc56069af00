// The matching bracket (%), the sections ([[ and ]]) and the search motions n, N, * and #.
#include "app/options.h"
#include "app/pump.h"
#include "command/interp.h"
#include "command/motion_impl.h"
#include "command/textwalk.h"
#include "display/caret.h"
#include "display/screenrows.h"
#include "search/regex.h"
#include "search/searching.h"
#include "store/charclass.h"
#include "store/utf8.h"

#include <cstdio>

namespace {

// The character at a code as ANSI (EBCDIC translated), for bracket tests.
int AnsiOf(int code) {
  if (code < 256 && CharSetMode == CHARSET_EBCDIC) return EbcdicToAnsiTable[code];
  return code;
}

// The first of ( ) [ ] { } from pos on its line; 0 (pos at the line end) when none.
int FindBracketInLine(TextPos *pos) {
  for (;;) {
    int c = PeekChar(pos);
    if (IsLineEndCode(c)) return 0;
    if (BracketPartner(AnsiOf(c))) return AnsiOf(c);
    GetChar(pos);
  }
}

bool IsClosing(int ch) { return ch == ')' || ch == ']' || ch == '}'; }

// The limits of an on-screen search: true when pos has left the visible rows.
bool OffScreen(const TextPos *pos, bool backward) {
  if (backward) return ComparePos(pos, &ScreenTop) <= 0;
  int last = FullRowCount;
  while (last > 0 && !(ScreenRows[last].flags & ROW_VALID)) --last;
  return ComparePos(pos, &ScreenRows[last].start) >= 0;
}

// Walks from pos to the partner of bracket, keeping the depth; false when none.
bool WalkToPartner(TextPos *pos, int bracket, bool onScreen) {
  bool backward = IsClosing(bracket);
  int partner = BracketPartner(bracket);
  int rawBracket = bracket, rawPartner = partner;
  if (CharSetMode == CHARSET_EBCDIC) {
    rawBracket = ReverseLookup(EbcdicToAnsiTable, static_cast<BYTE>(bracket));
    rawPartner = ReverseLookup(EbcdicToAnsiTable, static_cast<BYTE>(partner));
  }
  int depth = 1;
  for (;;) {
    int c = backward ? StepBack(pos) : StepAndPeek(pos);
    if (IsStopCode(c)) return false;
    if (c == rawPartner && --depth == 0) return true;
    if (c == rawBracket) ++depth;
    if (onScreen && OffScreen(pos, backward)) return false;
  }
}

// Runs SearchAgain count times from the target in the given direction.
bool RepeatSearch(MotionState &m, int againFlags) {
  for (DWORD i = 0; i < m.count; ++i)
    if (!SearchAgain(&m.target, againFlags)) return false;
  return true;
}

int SearchDone(MotionState &m) {
  m.refresh = true;
  MotionLinewise = true;
  if (!(m.flags & MF_MEASURE)) SetMark(MARK_CONTEXT, m.origin);
  return MR_END;
}

int WordSearch(MotionState &m) {
  char *word = WordAtCursor(nullptr);
  if (!word || !*word) return MR_FAIL;
  char text[WORD_BUFFER_SIZE + 8];
  std::snprintf(text, sizeof text, "%c\\<%s\\>", m.type == '*' ? '/' : '?', word);
  // The word is the text's own bytes: in UTF-8 mode UTF-8, not code page 1252.
  bool wasUtf8 = CommandTextUtf8;
  CommandTextUtf8 = Utf8Text();
  CompilePattern(text, text[0], nullptr);
  CommandTextUtf8 = wasUtf8;
  if (!PatternValid) return MR_FAIL;
  OptionValue savedCase = ignorecase;
  ignorecase = 0;
  bool found = RepeatSearch(m, 0);
  ignorecase = savedCase;
  return found ? SearchDone(m) : MR_FAIL;
}

} // namespace

int BracketMotion(MotionState &m) {
  bool onScreen = (m.flags & MF_ON_SCREEN) != 0;
  int bracket = FindBracketInLine(&m.target);
  if (!bracket) return MR_FAIL;
  TextPos at = m.target;
  if (!WalkToPartner(&m.target, bracket, onScreen)) return MR_FAIL;
  if ((m.flags & MF_MEASURE) && !onScreen) {
    if (!IsClosing(bracket)) {
      GetChar(&m.target);
    } else {
      // The region must take the bracket under the cursor: start behind it.
      GetChar(&at);
      SetCursor(at);
      m.origin = at;
    }
  }
  if (!onScreen) m.refresh = true;
  return MR_END;
}

int SectionMotion(MotionState &m) {
  bool forward = m.type == ']';
  bool saved = SavePattern() != 0;
  OptionValue savedWrap = wrapscan;
  wrapscan = 0;
  CompilePattern("/^{", '/', nullptr);
  bool found = PatternValid != 0;
  // A search that runs long marks itself busy (InterruptCheck); the mark ends here, and the
  // clock starts now, not at the last search of the session.
  StartTimer();
  int nesting = BusyNesting;
  for (DWORD i = 0; found && i < m.count; ++i) found = Search(&m.target, forward ? SEARCH_FORWARD : 0) != 0;
  if (BusyNesting > nesting) {
    while (BusyNesting > nesting) EndBusy();
    ShowEditCaret();
  }
  wrapscan = savedWrap;
  if (saved) RestorePattern();
  if (found) {
    MotionLinewise = true;
    return MR_END;
  }
  int ok = Motion(forward ? 0 : 1, 'G', m.flags);
  return ok ? MR_DONE : MR_FAIL;
}

int SearchMotion(MotionState &m) {
  if (m.type == '*' || m.type == '#') return WordSearch(m);
  if (!RepeatSearch(m, m.type == 'N' ? AGAIN_REVERSE : 0)) return MR_FAIL;
  return SearchDone(m);
}
