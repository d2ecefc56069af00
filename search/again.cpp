// The operations around Search: the time check of long searches, HavePattern, "n"/"N"
// (SearchAgain), F3 (FindAndSelect) and the word under the cursor.
#include "search/searching.h"

#include "app/commandstate.h"
#include "app/options.h"
#include "app/pump.h"
#include "command/interp.h"
#include "command/motion.h"
#include "command/selection.h"
#include "display/caret.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "platform/kernel.h"
#include "platform/shell.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "search/regex.h"
#include "search/search_impl.h"
#include "store/charclass.h"
#include "store/utf8.h"

#include <cstdio>
#include <cstring>

// Runs the repeated searches and the checks around them, and reads the word under the cursor into
// this buffer. FindAndSelect calls SearchAgain, which calls HavePattern to test the pattern and
// start the clock, then Search, and leaves the match between LastMatch and MatchEnd.
// InterruptCheck uses that clock to go into the busy state and reports when to stop. WordBuffer is
// shared, so each successful WordAtCursor overwrites the word returned before.
char WordBuffer[WORD_BUFFER_SIZE] = "";

namespace {

// PatternText for the other direction: the new introducer, and every occurrence of it in
// the rest that is not behind a backslash escaped; cut to fit with "...".
void TurnPatternText(char introducer) {
  if (PatternText[0] == introducer) return;
  char out[PATTERN_TEXT_SIZE];
  int n = 0;
  out[n++] = introducer;
  bool cut = false;
  for (const char *s = PatternText + 1; *s && !cut; s++) {
    // Turning "/a?b" to '?' gives "?a\?b"; a '?' already behind a backslash is copied as it is.
    bool escape = *s == introducer && s[-1] != '\\';
    // Keeps one byte for the closing zero and counts an escape as two, so a backslash is not
    // separated from its character.
    if (n + (escape ? 2 : 1) > PATTERN_TEXT_SIZE - 1) {
      cut = true;
      break;
    }
    if (escape) out[n++] = '\\';
    out[n++] = *s;
  }
  out[n] = 0;
  if (cut) std::memcpy(out + PATTERN_TEXT_KEEP, "...", 4);
  std::memcpy(PatternText, out, sizeof out);
}

void EndBusyFrom(int nesting) {
  while (BusyNesting > nesting) EndBusy();
}

void SetDropsAccepted(bool accept) {
  if (MainWindow) DragAcceptFiles(MainWindow, accept ? TRUE : FALSE);
}

} // namespace

void StartTimer() {
  InterruptRequest = false;
  SearchStartTime = GetCurrentTime();
}

// Returns 1 when the running operation should stop. Until the busy state begins it only watches
// the clock; after that each call may pump messages, through which InterruptRequest can be set.
// The unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
// ms.
int InterruptCheck() {
  if (BusyLevel != 0) {
    HWND window = MainWindow;
    PumpIfDue();
    if (window && !MainWindow) return 1; // the main window went away: stop
  } else if (DWORD now; PacedClock(&now) && now - SearchStartTime > BUSY_AFTER_MS) {
    BeginBusy(1);
  }
  return InterruptRequest ? 1 : 0;
}

int HavePattern() {
  if (PatternValid) {
    StartTimer();
    return 1;
  }
  // terse may have changed since the error was stored, so the long or short form is chosen anew;
  // other errors are shown as stored.
  if (PatternError == IDS_NO_PREVIOUS_RE || PatternError == IDS_NO_PREVIOUS_RE_TERSE)
    PatternError = terse ? IDS_NO_PREVIOUS_RE_TERSE : IDS_NO_PREVIOUS_RE;
  ShowMessage(PatternError);
  return 0;
}

namespace {

// PatternText as the status line shows it (a UTF-8 pattern in code page 1252); the field
// keeps the pointer.
const char *ShownPatternText() {
  static char shown[3 * PATTERN_TEXT_SIZE + 1];
  if (!PatternTextUtf8) return PatternText;
  std::snprintf(shown, sizeof shown, "%s", ShownUtf8(PatternText).c_str());
  return shown;
}

} // namespace

int SearchAgain(TextPos *pos, int flags) {
  // The two conditions are compared for inequality: after a forward pattern a plain repeat goes
  // forward and AGAIN_REVERSE backward, and after a backward pattern it is the other way round.
  bool forward = ((flags & AGAIN_REVERSE) != 0) != (PatternForward != 0);
  if (!HavePattern()) return 0;
  TurnPatternText(forward ? '/' : '?');
  SetStatusField(FIELD_MESSAGE, ShownPatternText(), STYLE_NORMAL);
  int searchFlags = (flags & AGAIN_HERE) ? SEARCH_HERE : 0;
  if (forward) searchFlags |= SEARCH_FORWARD | (Mode == MODE_INSERT ? SEARCH_KEEPEOL : 0);
  // The search can enter the busy state through InterruptCheck; the level noted here lets
  // EndBusyFrom undo just what was added.
  int nesting = BusyNesting;
  SetDropsAccepted(false);
  int found = Search(pos, searchFlags);
  if (!found) {
    // An interrupt is tested first, since a stopped search has not shown that there is no match.
    // HavePattern cleared the flag, so an old request does not count.
    ShowMessage(InterruptRequest ? IDS_INTERRUPT
                : wrapscan       ? IDS_NO_MATCH
                : forward        ? IDS_NO_MATCH_BOTTOM
                                 : IDS_NO_MATCH_TOP);
    EndBusyFrom(nesting);
    ShowEditCaret();
  } else {
    if (SearchWrapped) ShowStatusMessage(STYLE_NORMAL, forward ? IDS_WRAPPED_TOP : IDS_WRAPPED_BOTTOM);
    EndBusyFrom(nesting);
    // Saved before FitCursorToLine, which may move pos, so LastMatch keeps the true start of the
    // match.
    LastMatch = *pos;
  }
  SetDropsAccepted(true);
  SetCommandDisabled(BTN_AGAIN, false);
  FitCursorToLine(pos, FIT_NO_FOLLOW | (Mode == MODE_INSERT ? FIT_INSERT : 0));
  return found;
}

int FindAndSelect(int flags) {
  RemoveCaret();
  if ((flags & FIND_DIALOG) && !PatternValid) {
    OpenSearchDialog();
    return 1;
  }
  // Read before ClearSelection, because the length is needed below to recognise a match that was
  // already selected.
  DWORD selected = SelectionLength;
  if (SelectionLength) ClearSelection();
  TextPos pos = Cursor;
  int reverse = flags & AGAIN_REVERSE;
  int found = SearchAgain(&pos, reverse | AGAIN_HERE);
  bool atCursor = SamePlace(&pos, &Cursor);
  // Skips the match already selected. With "foo" selected at the cursor, the first search finds
  // the same 3 bytes, so a second one starts without AGAIN_HERE and moves on. With nothing
  // selected, a 3-byte match at the cursor differs from length 0 and is kept.
  if (found && ((selected == 0 && Mode != MODE_INSERT) || atCursor) &&
      PosOffset(&MatchEnd) - PosOffset(&pos) == selected) {
    pos = Cursor;
    found = SearchAgain(&pos, reverse);
  }
  if (found) {
    SetCursor(pos);
    RefreshDesiredX();
    // Measured from LastMatch, not pos, which may have been fitted to the line.
    DWORD matchAt = PosOffset(&LastMatch);
    SetSelection(LastMatch, matchAt, PosOffset(&MatchEnd) - matchAt);
    InvalidateSpan(SelectionStart, SelectionLength, 0);
    FollowCursor(Cursor);
    CommandStateChanged();
  }
  ShowEditCaret();
  return found;
}

namespace {

// UTF-8 mode: a word character is a whole letter (or digit) of any script.
bool WordCharacter(const TextChar &t) {
  return t.bytes > 0 && t.code < 256 && t.point != NOT_A_CHARACTER && IsWordPoint(t.point);
}

char *Utf8WordAtCursor(TextPos *startOut) {
  TextPos pos = Cursor;
  AlignToCharacter(&pos);
  if (!WordCharacter(PeekTextChar(&pos))) return nullptr;
  for (;;) {
    // Steps back on a copy and takes it over only if a word character is there, so pos ends on the
    // first one.
    TextPos back = pos;
    if (StepBackTextChar(&back) == CODE_END || !WordCharacter(PeekTextChar(&back))) break;
    pos = back;
  }
  if (startOut) *startOut = pos;
  int n = 0;
  for (;;) {
    TextPos from = pos;
    TextChar t = ReadTextChar(&pos);
    // A character that does not fit whole ends the word, so no partial UTF-8 sequence is stored.
    if (!WordCharacter(t) || n + t.bytes > WORD_BUFFER_SIZE - 1) break;
    for (int i = 0; i < t.bytes; ++i) WordBuffer[n++] = static_cast<char>(GetChar(&from));
  }
  WordBuffer[n] = 0;
  return n ? WordBuffer : nullptr;
}

} // namespace

char *WordAtCursor(TextPos *startOut) {
  if (Utf8Text()) return Utf8WordAtCursor(startOut);
  TextPos pos = Cursor;
  if (!(CharClass[PeekChar(&pos)] & CC_WORD)) return nullptr;
  for (;;) {
    if (startOut) *startOut = pos;
    TextPos back = pos;
    int c = StepBack(&back);
    if (c == CODE_END || !(CharClass[c] & CC_WORD)) break;
    pos = back;
  }
  if (startOut) *startOut = pos;
  int n = 0;
  // Reads to the end of the word even when the buffer is full; the bytes beyond WORD_BUFFER_SIZE -
  // 1 are dropped.
  for (int c = PeekChar(&pos); CharClass[c] & CC_WORD; c = StepAndPeek(&pos))
    if (n < WORD_BUFFER_SIZE - 1) WordBuffer[n++] = static_cast<char>(c);
  WordBuffer[n] = 0;
  return n ? WordBuffer : nullptr;
}
