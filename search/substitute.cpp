// The ex command substitute: argument split, flags, the match-and-replace loop over a
// line range, the report, and the repainting afterwards.
//
// Line bookkeeping. The loop keeps the text line of its position L in a LineTrack: the
// line of a later position in the same page is the tracked line plus the line ends in
// between, so a substitution over a large text does not recount whole pages per match.
// The range end moves with the line ends that replacements add or remove (lineDelta).
#include "search/substitute.h"

#include "app/options.h"
#include "app/pump.h"
#include "command/interp.h"
#include "command/motion.h"
#include "command/selection.h"
#include "display/caret.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "files/writefile.h"
#include "platform/kernel.h"
#include "platform/shell.h"
#include "resources/ids.h"
#include "search/regex.h"
#include "search/search_impl.h"
#include "search/searching.h"
#include "store/changetext.h"
#include "store/charclass.h"
#include "store/utf8.h"
#include "undo/undo.h"

#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

char *LastReplacement = nullptr;
bool LastReplacementUtf8 = false;

namespace {

// The parts of the argument.
struct SubstArgs {
  bool hasDelimiter;             // a pattern and replacement were given
  std::vector<char> pattern;     // "/" and the pattern, NUL-terminated (empty: keep the pattern)
  std::vector<char> replacement; // NUL-terminated
  const char *flags;             // the rest
  char delimiter;                // the delimiter character
};

// A position with its text line.
struct LineTrack {
  TextPos pos; // a normalised position
  DWORD line;  // its 0-based text line
};

// One substitute command in progress.
struct SubstRun {
  LONG last;          // last line (1-based) or LINE_END
  bool global;        // flag "g"
  bool confirm;       // flag "c"
  LONG substitutions; // replacements made
  LONG linesMatched;  // lines with a match
  LONG previousLine;  // 0-based line of the previous match
  LONG lineDelta;     // line ends added minus removed so far
  bool changed;       // the text was changed
  bool guardSet;      // the empty-match guard is set
  TextPos guard;      // its position
  TextPos L;          // where the next search starts
  LineTrack track;    // the text line of L
  TextPos anchor;     // a position whose absolute offset is known (set after each change)
  DWORD anchorAbs;    // that offset
};

// The absolute offset of p, counted from the anchor over the pages between them only, so
// that each match does not walk back to the head of the chain.
DWORD AbsOf(const SubstRun *run, const TextPos *p) {
  return static_cast<DWORD>(static_cast<LONG>(run->anchorAbs) + ByteDistance(&run->anchor, p));
}

constexpr LONG NO_PREVIOUS_LINE = -1;

bool IsFlagChar(char c) { return c == 'g' || c == 'c' || c == ' ' || c == '\t'; }

// Up to the next c not behind a backslash (the backslash stays); s is left on c or the NUL.
void CopyPart(const char *&s, char c, std::vector<char> &out) {
  while (*s && *s != c) {
    if (*s == '\\' && s[1]) out.push_back(*s++);
    out.push_back(*s++);
  }
  out.push_back(0);
}

void SplitArgument(const char *arg, SubstArgs *a) {
  BYTE c = static_cast<BYTE>(arg[0]);
  a->hasDelimiter = !(c == 0 || c == ' ' || c < 32 || c == 127 || c >= 128 || (CharClass[c] & CC_WORD));
  a->flags = arg;
  if (!a->hasDelimiter) return;
  a->delimiter = static_cast<char>(c);
  const char *s = arg + 1;
  a->pattern.push_back('/');
  CopyPart(s, a->delimiter, a->pattern);
  if (*s) s++;
  CopyPart(s, a->delimiter, a->replacement);
  if (*s) s++;
  a->flags = s;
}

bool ReadFlags(const char *s, SubstRun *run) {
  for (; *s; s++) {
    if (!IsFlagChar(*s)) {
      ShowMessage(IDS_RUBBISH_AFTER);
      return false;
    }
    if (*s == 'g') run->global = true;
    if (*s == 'c') run->confirm = true;
  }
  return true;
}

bool KeepReplacement(const std::vector<char> &text) {
  HLOCAL h = LocalAlloc(LPTR, static_cast<UINT>(text.size()));
  char *copy = h ? static_cast<char *>(LocalLock(h)) : nullptr;
  if (!copy) {
    if (h) LocalFree(h);
    ShowMessage(IDS_REPL_NO_MEMORY);
    return false;
  }
  std::memcpy(copy, text.data(), text.size());
  if (LastReplacement) LocalFree(LocalHandle(LastReplacement));
  LastReplacement = copy;
  LastReplacementUtf8 = CommandTextUtf8;
  return true;
}

// Steps 2 to 5: the argument, the flags, the pattern and the replacement.
bool PrepareSubstitute(const char *arg, SubstRun *run) {
  SubstArgs a{};
  SplitArgument(arg, &a);
  if (!a.hasDelimiter && !LastReplacement) {
    ShowMessage(IDS_NO_PREV_SUBST);
    return false;
  }
  if (!ReadFlags(a.flags, run)) return false;
  if (a.hasDelimiter) {
    if (a.pattern[1] != 0) CompilePattern(a.pattern.data(), static_cast<BYTE>(a.delimiter), nullptr);
    if (!KeepReplacement(a.replacement)) return false;
  }
  return HavePattern() && CountGroups();
}

// Line ends in bytes[0..n) as CountLineEnds counts them (every NUL, LF, CR and RS, a CR LF
// pair once), for the short stretches between two matches: sixteen bytes at a time (eight
// without SSE2), looking only at the bytes below 0x20 of a block that has some.
DWORD LineEndsBetween(const BYTE *bytes, WORD n) {
  if (n >= 256) return CountLineEnds(bytes, n, nullptr);
  DWORD count = 0;
  auto at = [&](WORD i) {
    BYTE c = bytes[i];
    if (c == CR || c == 0 || c == RS || (c == LF && !(i > 0 && bytes[i - 1] == CR))) ++count;
  };
  WORD i = 0;
#if defined(__SSE2__)
  const __m128i top = _mm_set1_epi8(0x1F), zero = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
    auto low = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(v, top), zero)));
    for (; low != 0; low &= low - 1) at(static_cast<WORD>(i + __builtin_ctz(low)));
  }
#endif
  constexpr std::uint64_t ONES = 0x0101010101010101ull, HIGHS = 0x8080808080808080ull;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, bytes + i, sizeof w);
    if (((w - ONES * 0x20) & ~w & HIGHS) != 0)
      for (WORD k = i; k < i + 8; ++k) at(k);
  }
  for (; i < n; ++i) at(i);
  return count;
}

// The text line of pos, at or after the tracked position.
DWORD LineOf(SubstRun *run, const TextPos *pos) {
  TextPos p = ForwardNormalisedPos(*pos);
  LineTrack &t = run->track;
  DWORD line;
  if (p.page == t.pos.page && p.offset >= t.pos.offset && p.page->bytes) {
    const BYTE *b = p.page->bytes;
    WORD from = t.pos.offset;
    line = t.line + LineEndsBetween(b + from, static_cast<WORD>(p.offset - from));
    // An LF right behind a CR was counted with the CR already.
    if (p.offset > from && from > 0 && b[from] == LF && b[from - 1] == CR) line--;
  } else {
    SettleLineEndsThrough(p.page != nullptr ? p.page->prev : nullptr);
    line = TextLineAt(&p);
  }
  t = LineTrack{p, line};
  return line;
}

// Moves L past the next line end (or to the end of the text).
void PassLineEnd(SubstRun *run) {
  for (;;) {
    int c = GetChar(&run->L);
    if (c == CODE_END || c == CODE_FAIL) return;
    if (CharClass[c] & CC_LINEEND) break;
  }
  run->track = LineTrack{ForwardNormalisedPos(run->L), run->track.line + 1};
}

// The line ends a match spans: the removed ones (a match that ends inside a CR LF pair
// does not remove the pair).
LONG SpannedLines(SubstRun *run, DWORD line) {
  TextPos end = MatchEnd;
  LONG spanned = static_cast<LONG>(LineOf(run, &end)) - static_cast<LONG>(line);
  TextPos t = end;
  if (PeekChar(&t) == LF) {
    TextPos b = end;
    if (MoveBack(&b, 1) == 1 && PeekChar(&b) == CODE_NEWLINE) spanned--;
  }
  return spanned;
}

// True when pos is on an LF right behind a CR: inside a CR LF pair.
bool StartsOnPairLf(TextPos pos) {
  TextPos t = pos;
  if (PeekChar(&t) != LF) return false;
  return MoveBack(&pos, 1) == 1 && PeekChar(&pos) == CODE_NEWLINE;
}

// The confirmation of one match: CONFIRM_REPLACE, CONFIRM_SKIP or CONFIRM_STOP.
int AskConfirm(const TextPos &at, DWORD abs, LONG length) {
  SetSelection(at, abs, static_cast<DWORD>(length));
  FollowCursor(at);
  InvalidateSpan(at, static_cast<DWORD>(length), 0);
  return ConfirmReplace();
}

// Line ends in a buffer of any length, a CR LF pair once also where pieces meet.
DWORD LineEndsIn(const BYTE *bytes, LONG n) {
  constexpr LONG PIECE = 0x7000;
  DWORD total = 0;
  for (LONG at = 0; at < n; at += PIECE) {
    LONG len = n - at < PIECE ? n - at : PIECE;
    total += CountLineEnds(bytes + at, static_cast<WORD>(len), nullptr);
    if (at > 0 && bytes[at] == LF && bytes[at - 1] == CR) total--;
  }
  return total;
}

// The built replacement's bytes, held in place when they are few (most replacements).
class ReplacementBytes {
public:
  ReplacementBytes() : n_(ReplacementLength) {
    if (n_ > SHORT) long_.resize(static_cast<size_t>(n_));
    CopyReplacement(data());
  }
  BYTE *data() { return n_ > SHORT ? long_.data() : short_; }
  LONG size() const { return n_; }

private:
  static constexpr LONG SHORT = 64;
  LONG n_;
  BYTE short_[SHORT];
  std::vector<BYTE> long_;
};

// The match of length bytes at m lies in one page and holds no line-end byte: it spans no
// line end.
bool PlainMatch(const TextPos &m, LONG length) {
  const Page *page = m.page;
  if (length <= 0 || page == nullptr || page->bytes == nullptr || m.offset + length > page->count)
    return false;
  for (LONG i = 0; i < length; ++i)
    if (CharClass[page->bytes[m.offset + i]] & CC_LINEEND) return false;
  return true;
}

// The byte before L (13 for the CR of a pair), CODE_END at the start of the text.
int ByteBeforeL(const SubstRun *run) {
  TextPos b = run->L;
  if (MoveBack(&b, 1) != 1) return CODE_END;
  int c = PeekChar(&b);
  return c == CODE_NEWLINE ? CR : c;
}

// The n replacement bytes now start at `at` (abs): L moves behind them, and the line
// bookkeeping follows (linesBefore: TotalLineEnds before the change, byteBefore: the byte
// before the replacement).
void PassReplacement(SubstRun *run, TextPos at, DWORD abs, DWORD matchLine, const BYTE *bytes, LONG n,
                     int byteBefore, LONG linesBefore) {
  if (n > 0) run->changed = true;
  run->anchor = at;
  run->anchorAbs = abs;
  SetCursor(at);
  run->L = at;
  MoveForward(&run->L, static_cast<DWORD>(n));
  DWORD inserted = LineEndsIn(bytes, n);
  if (n > 0 && bytes[0] == LF && byteBefore == CR) inserted--;
  if (n > 0 && bytes[n - 1] == CR) {
    // A final CR that met an LF of the text now forms a pair with it: pass the pair.
    TextPos t = run->L;
    if (PeekChar(&t) == LF) MoveForward(&run->L, 1);
  }
  run->lineDelta += TotalLineEnds - linesBefore;
  run->track = LineTrack{ForwardNormalisedPos(run->L), matchLine + inserted};
}

// Inserts the replacement at L, moving L behind it; updates the line bookkeeping.
bool InsertReplacement(SubstRun *run, DWORD matchLine, DWORD abs, ReplacementBytes &replacement) {
  LONG n = replacement.size();
  BYTE *bytes = replacement.data();
  LONG before = TotalLineEnds;
  int byteBefore = ByteBeforeL(run);
  TextPos at = run->L;
  if (n > 0 && !InsertBytesAt(&at, bytes, static_cast<DWORD>(n), abs)) return false;
  PassReplacement(run, at, abs, matchLine, bytes, n, byteBefore, before);
  return true;
}

enum class Pass { NEXT, STOP, FAIL };

// One pass of the loop: search, guard, range test, confirmation, replacement.
Pass SubstitutePass(SubstRun *run) {
  bool continueOnLine = run->global;
  TextPos m = run->L;
  if (!Search(&m, SEARCH_FORWARD | SEARCH_HERE)) return Pass::STOP;
  if (run->guardSet && SamePlace(&MatchEnd, &run->guard)) {
    // An empty match where the last replacement ended: step one character (a CR LF pair
    // as a whole), never into the middle of a pair.
    run->guardSet = false;
    run->L = m;
    LineOf(run, &run->L);
    int c = GetChar(&run->L);
    if (c == CODE_END || c == CODE_FAIL) return Pass::STOP;
    run->track =
        LineTrack{ForwardNormalisedPos(run->L), run->track.line + ((CharClass[c] & CC_LINEEND) ? 1u : 0u)};
    return Pass::NEXT;
  }
  run->guardSet = false;
  DWORD line = LineOf(run, &m);
  // A match that begins on the LF of a CR LF pair ends the CR's line (LineOf counted the
  // CR already): it counts for that line and reaches the start of the next one.
  DWORD owner = line - (StartsOnPairLf(m) ? 1 : 0);
  if (run->last >= 0 && static_cast<LONG>(owner) >= run->last + run->lineDelta) return Pass::STOP;
  run->L = m;
  DWORD abs = AbsOf(run, &m);
  LONG matchLength = ByteDistance(&m, &MatchEnd);
  if (static_cast<LONG>(owner) != run->previousLine) {
    run->previousLine = static_cast<LONG>(owner);
    run->linesMatched++;
  }
  if (run->confirm) {
    int answer = AskConfirm(m, abs, matchLength);
    if (answer == CONFIRM_STOP) {
      ClearSelection();
      RedrawAll();
      return Pass::STOP;
    }
    if (answer == CONFIRM_SKIP) {
      ClearSelection();
      MoveForward(&run->L, static_cast<DWORD>(matchLength));
      if (matchLength == 0) {
        // Skipping an empty match steps one character, or it would be offered again.
        int c = GetChar(&run->L);
        if (c == CODE_END || c == CODE_FAIL) return Pass::STOP;
      }
      SettleLineEndsThrough(run->L.page != nullptr ? run->L.page->prev : nullptr);
      run->track = LineTrack{ForwardNormalisedPos(run->L), TextLineAt(&run->L)};
      if (!run->global) PassLineEnd(run);
      return Pass::NEXT;
    }
    ClearSelection(SEL_QUIET);
  }
  LONG length;
  if (!BuildReplacement(LastReplacement, &length, m, matchLength, LastReplacementUtf8 ? REPL_UTF8 : 0))
    return Pass::FAIL;
  run->substitutions++;
  LONG spanned = PlainMatch(m, matchLength) ? 0 : SpannedLines(run, owner);
  if (spanned != 0) continueOnLine = true;
  ReplacementBytes replacement;
  FreeReplacement();
  LONG linesBefore = TotalLineEnds;
  const Page *page = run->L.page;
  int byteBefore =
      page != nullptr && page->bytes != nullptr && run->L.offset > 0 && run->L.offset <= page->count
          ? page->bytes[run->L.offset - 1]
          : CODE_END;
  if (spanned == 0 && ReplaceInPage(&run->L, static_cast<DWORD>(matchLength), replacement.data(),
                                    static_cast<DWORD>(replacement.size()), abs)) {
    // One edit inside the page (which it starts after: byteBefore was read from it).
    PassReplacement(run, run->L, abs, line, replacement.data(), replacement.size(), byteBefore, linesBefore);
  } else {
    if (matchLength != 0) {
      LONG before = TotalLineEnds;
      if (!ChangeTextAt(&run->L, -matchLength, 0, abs)) return Pass::FAIL;
      run->changed = true;
      run->anchor = run->L;
      run->anchorAbs = abs;
      run->lineDelta -= before - TotalLineEnds;
    }
    if (!InsertReplacement(run, line, abs, replacement)) return Pass::FAIL;
  }
  if (continueOnLine) {
    run->guard = run->L;
    run->guardSet = true;
  } else {
    PassLineEnd(run);
  }
  return Pass::NEXT;
}

void Report(const SubstRun &run, bool ranged) {
  if (InterruptRequest) return ShowMessage(IDS_INTERRUPT);
  if (run.substitutions == 0) return ShowMessage(IDS_NO_MATCH);
  if (ranged && run.global && run.substitutions > 1) {
    if (run.linesMatched == 1) ShowStatusMessage(STYLE_NORMAL, IDS_N_SUBSTS_ONE_LINE, run.substitutions);
    else ShowStatusMessage(STYLE_NORMAL, IDS_N_SUBSTS_N_LINES, run.substitutions, run.linesMatched);
    return;
  }
  if (run.substitutions == 1) ShowStatusMessage(STYLE_NORMAL, IDS_ONE_SUBST);
  else ShowStatusMessage(STYLE_NORMAL, IDS_N_SUBSTS, run.substitutions);
}

void Finish(int nesting) {
  while (BusyNesting > nesting) EndBusy();
  if (MainWindow) DragAcceptFiles(MainWindow, TRUE);
  ShowEditCaret();
  SetPointer(PTR_END_WAIT);
}

} // namespace

int Substitute(LONG first, LONG last, const char *arg) {
  if (viewonly) {
    ShowMessage(IDS_CANNOT_CHANGE);
    return 0;
  }
  SubstRun run{};
  run.last = last;
  run.previousLine = NO_PREVIOUS_LINE;
  if (!PrepareSubstitute(arg, &run)) return 0;
  bool ranged = first != last;
  if (ranged) SetPointer(PTR_BEGIN_WAIT);
  DWORD firstLine = first > 1 ? static_cast<DWORD>(first - 1) : 0;
  run.L = TextLineStart(firstLine);
  run.track = LineTrack{ForwardNormalisedPos(run.L), TextLineAt(&run.L)};
  run.anchor = run.L;
  run.anchorAbs = PosOffset(&run.L);
  OptionValue savedWrapscan = wrapscan;
  wrapscan = 0;
  InterruptRequest = false;
  int nesting = BusyNesting;
  StartUndoStep();
  if (MainWindow) DragAcceptFiles(MainWindow, FALSE);
  Pass pass = Pass::NEXT;
  // The replacements move forward through the text: a line end made or removed is carried
  // to the pages behind it as the loop goes on (store/changetext.h), not to the end of the
  // text every time.
  for (;;) {
    TextPos t = run.L;
    int c = PeekChar(&t);
    if (c == CODE_END || c == CODE_FAIL) break;
    pass = SubstitutePass(&run);
    if (pass != Pass::NEXT) break;
  }
  wrapscan = savedWrapscan;
  // What was changed before a failure stays changed, and is marked so.
  if (run.changed) SetModified();
  if (pass == Pass::FAIL) {
    Finish(nesting);
    return 0;
  }
  Report(run, ranged);
  if (run.substitutions > 0) {
    RedrawAll();
    FitCursor(Mode == MODE_INSERT ? FIT_INSERT : 0);
  }
  Finish(nesting);
  return 1;
}

void ResetSubstituteState() {
  if (LastReplacement) LocalFree(LocalHandle(LastReplacement));
  LastReplacement = nullptr;
  FreeReplacement();
  ReplacementLength = 0;
  GroupCount = 0;
}
