// Motion: the dispatch over the motion families, the end step every motion shares,
// and the two companions FitCursorToLine and GoToDesiredX.
#include "command/motion_impl.h"

#include "app/app.h"
#include "app/commandstate.h"
#include "app/options.h"
#include "command/insert.h"
#include "command/interp.h"
#include "command/selection.h"
#include "command/textwalk.h"
#include "display/caret.h"
#include "display/paint.h"
#include "display/screenrows.h"
#include "platform/user.h"
#include "store/charclass.h"
#include "undo/undo.h"

#include <array>

LONG MotionDistance = 0;
bool MotionLinewise = false;
DesiredXPos DesiredX = {0, 0};

namespace {

struct FamilyRow {
  int type;            // the motion character
  MotionFamily family; // the function that carries it out
};

// Lookup takes the first row whose type matches, so a character may stand here only once.
constexpr std::array<FamilyRow, 47> FamilyTable = {{
    {'h', HorizontalMotion}, {8, HorizontalMotion},   {'l', HorizontalMotion}, {' ', HorizontalMotion},
    {'0', HorizontalMotion}, {'^', HorizontalMotion}, {'$', HorizontalMotion}, {'|', HorizontalMotion},
    {'j', VerticalMotion},   {10, VerticalMotion},    {14, VerticalMotion},    {'k', VerticalMotion},
    {16, VerticalMotion},    {'+', VerticalMotion},   {13, VerticalMotion},    {'-', VerticalMotion},
    {'G', VerticalMotion},   {'H', ScreenMotion},     {'M', ScreenMotion},     {'L', ScreenMotion},
    {'w', WordMotion},       {'W', WordMotion},       {'e', WordMotion},       {'E', WordMotion},
    {'b', WordMotion},       {'B', WordMotion},       {'f', FindMotion},       {'t', FindMotion},
    {'F', FindMotion},       {'T', FindMotion},       {';', FindMotion},       {',', FindMotion},
    {'\'', MarkMotion},      {'`', MarkMotion},       {'%', BracketMotion},    {'[', SectionMotion},
    {']', SectionMotion},    {'n', SearchMotion},     {'N', SearchMotion},     {'*', SearchMotion},
    {'#', SearchMotion},     {2, ScrollMotion},       {21, ScrollMotion},      {25, ScrollMotion},
    {6, ScrollMotion},       {4, ScrollMotion},       {5, ScrollMotion},
}};
static_assert(FamilyTable.size() == 47, "one row per motion character");

bool IsBracketChar(int ch) { return BracketPartner(ch) != 0; }

// The character under the cursor as ANSI (EBCDIC translated).
int AnsiAtCursor() {
  TextPos p = Cursor;
  int c = PeekChar(&p);
  // Codes of 256 and up are not bytes, so they must not index the table.
  if (c < 256 && CharSetMode == CHARSET_EBCDIC) c = EbcdicToAnsiTable[c];
  return c;
}

// The moved span of an extended selection, repainted.
void InvalidateMoved(const MotionState &m, bool erase) {
  // InvalidateSpan gets a start and a length, so the span begins at the earlier place. Its length
  // is MotionDistance, which FinishMotion must have set first.
  const TextPos &from = ComparePos(&m.origin, &m.target) <= 0 ? m.origin : m.target;
  LONG d = MotionDistance < 0 ? -MotionDistance : MotionDistance;
  InvalidateSpan(from, static_cast<std::uint32_t>(d), erase ? SPAN_ERASE : 0);
}

// Extends (or starts) the selection from the origin to the target.
void ExtendSelection(const MotionState &m) {
  // With nothing selected, the origin becomes the anchor: start and end both equal it.
  if (SelectionLength == 0) SetSelection(m.origin, PosOffset(&m.origin), 0);
  DWORD originAt = PosOffset(&m.origin);
  DWORD targetAt = PosOffset(&m.target);
  DWORD start = SelectionOffset;
  DWORD end = SelectionOffset + SelectionLength;
  // The end on which the cursor stood moves and the other stays put. With 10 to 20 selected, going
  // from 10 to 15 leaves 15 to 20, while going from 20 to 25 gives 10 to 25.
  bool fromStart = originAt == start && originAt != end;
  // Set when bytes leave the selection, so that the repaint also erases.
  bool lost = false;
  if (fromStart || SelectionLength == 0) {
    if (targetAt >= start && SelectionLength == 0) {
      end = targetAt;
    } else if (targetAt <= end) {
      lost = targetAt > start;
      start = targetAt;
    } else {
      // The target passed the fixed end, so the ends swap roles: 10 to 20 with the cursor going
      // from 10 to 25 becomes 20 to 25.
      lost = true;
      start = end;
      end = targetAt;
    }
  } else if (targetAt >= start) {
    lost = targetAt < end;
    end = targetAt;
  } else {
    lost = true;
    end = start;
    start = targetAt;
  }
  // SetSelection wants a position as well as an offset. PosAtOffset is needed only when the new
  // start is neither the target nor the origin.
  SetSelection(targetAt == start ? m.target : (originAt == start ? m.origin : PosAtOffset(start)), start,
               end - start);
  InvalidateMoved(m, lost);
  // A selection that shrank to nothing leaves the mode as it is.
  if (SelectionLength != 0 && Mode != MODE_INSERT) {
    StartUndoStep();
    SetMode(MODE_INSERT);
    SetPointer(PTR_MODE_CHANGED);
  }
  CommandStateChanged();
  if (MainWindow) UpdateWindow(MainWindow);
}

// Step 1 of the end: the first non-blank, or the whole line for a forward measure.
void EndFirstNonBlank(MotionState &m) {
  // An operator must cover the whole last line, so a forward measure runs to its end instead of
  // its first non-blank. A backward measure takes the steps below.
  if ((m.flags & MF_MEASURE) && ComparePos(&m.target, &m.origin) > 0) {
    ToLineEnd(&m.target);
    if ((m.flags & MF_WITH_LINE_END) && !IsStopCode(PeekChar(&m.target))) GetChar(&m.target);
    return;
  }
  SkipBlanks(&m.target);
  // FIT_NO_FOLLOW, because a measuring call must not move the cursor and FinishMotion follows it
  // later anyway.
  if (!HexMode) FitCursorToLine(&m.target, (m.flags & MF_EXCLUSIVE ? FIT_INSERT : 0) | FIT_NO_FOLLOW);
}

} // namespace

MotionFamily MotionFamilyOf(int type) {
  for (const FamilyRow &row : FamilyTable)
    if (row.type == type) return row.family;
  return nullptr;
}

int BracketPartner(int ch) {
  constexpr char pairs[] = "()[]{}";
  // Partners sit side by side, so flipping the lowest index bit finds the other: '[' at 2 gives
  // ']' at 3. Stopping at 6 keeps the terminating zero from matching.
  for (int i = 0; i < 6; ++i)
    if (pairs[i] == ch) return pairs[i ^ 1];
  return 0;
}

DWORD HexColumn(const TextPos *pos) { return PosOffset(pos) % HEX_BYTES_PER_ROW; }

int FinishMotion(MotionState &m) {
  // This may still move the target, so it must precede the distance, which ExtendSelection in turn
  // needs for its repaint.
  if (m.firstNonBlank) EndFirstNonBlank(m);
  MotionDistance = DistanceBetween(&m.origin, &m.target);
  if (m.flags & MF_EXTEND) {
    ExtendSelection(m);
  } else if (!(m.flags & MF_MEASURE) && SelectionLength != 0) {
    ClearSelection();
    if (MainWindow) UpdateWindow(MainWindow);
  }
  // A measuring call ends here, before the cursor, the caret and DesiredX are touched.
  if (m.flags & MF_MEASURE) return 1;
  FollowCursor(m.target);
  if (!(m.flags & MF_NO_CARET)) ShowEditCaret();
  if (showmatch && !(m.flags & (MF_ON_SCREEN | MF_NO_MATCH)) && SelectionLength == 0 &&
      Mode == MODE_COMMAND && IsBracketChar(AnsiAtCursor()))
    ShowMatch(false);
  // Reads the caret, so it comes after the cursor move. "$" leaves refresh false, which keeps its
  // own DesiredX value from being overwritten.
  if (m.refresh) RefreshDesiredX();
  AutoindentPending = false;
  return 1;
}

int Motion(DWORD count, int type, WORD flags) {
  MotionState m{Cursor, Cursor, count, type, flags, false, false, false};
  // Cleared before the first return, so a call that ends early does not pass on the previous
  // results.
  MotionDistance = 0;
  MotionLinewise = false;
  if (!ScreenRows) return 0;
  // G must tell a missing count from 1. For '^' the 1 matters too: it subtracts one from this
  // unsigned count, and 0 would wrap.
  if (m.count == 0 && type != 'G') m.count = 1;
  MotionFamily family = type > 0 ? MotionFamilyOf(type) : nullptr;
  int result = family ? family(m) : MR_FAIL_BEEP;
  if (result == MR_FAIL_BEEP) {
    if (!(flags & MF_QUIET)) MessageBeep(BEEP_KEY);
    return 0;
  }
  if (result == MR_FAIL) return 0;
  if (result == MR_DONE) return 1;
  return FinishMotion(m);
}

void FitCursorToLine(TextPos *position, int flags) {
  TextPos p = *position;
  if (!HexMode) AlignToCharacter(&p); // never between the bytes of one character
  int c = PeekChar(&p);
  if (c == CODE_END && !(flags & FIT_KEEP_END)) {
    TextPos end = p;
    // In "ab" without a line end, place 2 goes back to 'b' unless FIT_INSERT restores it. In "ab"
    // plus LF, place 3 goes back to the LF.
    int back = HexMode ? StepBack(&p) : StepBackTextChar(&p);
    if (!HexMode && !IsLineEndCode(back) && (flags & FIT_INSERT)) p = end;
    if (HexMode && back == CODE_NEWLINE) p = end;
    if (back == CODE_END) p = end;
  }
  if (!HexMode && (flags & FIT_INSERT) == 0) {
    TextPos probe = p;
    int here = PeekChar(&probe);
    if (here == LF && probe.offset > 0 && probe.page->bytes && probe.page->bytes[probe.offset - 1] == CR) {
      --probe.offset; // on the LF half of a pair: stand on the pair
      p = probe;
      here = CODE_NEWLINE;
    }
    if (IsLineEndCode(here) && here != CODE_END && here != CODE_FAIL) {
      TextPos back = p;
      int before = StepBackTextChar(&back);
      // An empty line has no character to stand on, so the position stays on its line end.
      if (before != CODE_END && !IsLineEndCode(before)) p = back;
    }
  }
  *position = p;
  if (!(flags & FIT_NO_FOLLOW)) {
    FollowCursor(p);
    RefreshDesiredX();
  }
}

void FitCursor(int flags) {
  TextPos p = Cursor;
  // Following is held back here, since SetCursor has to run first.
  FitCursorToLine(&p, flags | FIT_NO_FOLLOW);
  SetCursor(p);
  if (!(flags & FIT_NO_FOLLOW)) {
    FollowCursor(p);
    RefreshDesiredX();
  }
}

void RefreshDesiredX() {
  int row = CursorRow;
  // A cursor row outside the screen table counts as the first row of its line.
  DesiredX.row = (ScreenRows && row >= 0 && row < RowCount) ? ScreenRows[row].continuation : 0;
  LONG x = CaretX - LeftMargin;
  if (Mode == MODE_INSERT) ++x; // the insert caret stands one pixel left of its character
  DesiredX.x = x < 0 ? 0 : x;
}
