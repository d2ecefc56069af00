// The fixture of the search tests.
#include "tests/search/searchtest.h"

#include "command/interp.h"
#include "command/selection.h"
#include "excmd/options.h"
#include "platform/faults.h"
#include "platform/user_test.h"
#include "search/match.h"
#include "search/regex.h"
#include "search/searching.h"
#include "search/substitute.h"
#include "shell/shell.h"
#include "store/charclass.h"
#include "store/pagefile.h"
#include "undo/undo.h"

#include <cstring>

void LoadPieces(const std::vector<std::string> &pieces) {
  ResetTextStore();
  ResetUndo();
  Page *page = FirstPage;
  DWORD ends = 0;
  DWORD ordinal = 1;
  bool first = true;
  for (const std::string &piece : pieces) {
    if (!first) {
      Page *fresh = NewPage();
      ASSERT_NE(fresh, nullptr);
      LinkPageAfter(fresh, page);
      page = fresh;
    }
    first = false;
    ASSERT_LE(piece.size(), static_cast<size_t>(PAGE_SIZE));
    std::memcpy(page->bytes, piece.data(), piece.size());
    page->count = static_cast<WORD>(piece.size());
    page->ordinal = ordinal++;
    ends += CountLineEnds(page->bytes, page->count, nullptr);
    page->lineEnds = ends;
  }
  TotalLineEnds = static_cast<LONG>(ends);
  Cursor = TextPos{FirstPage, 0};
  ScreenTop = Cursor;
}

void LoadText(const std::string &text, size_t pageSize) {
  std::vector<std::string> pieces;
  for (size_t at = 0; at < text.size(); at += pageSize) pieces.push_back(text.substr(at, pageSize));
  if (pieces.empty()) pieces.push_back("");
  LoadPieces(pieces);
}

std::string TextBytes() {
  std::string out;
  for (Page *p = FirstPage; p; p = p->next) {
    if (!p->bytes && p->count) ReloadPage(p);
    if (p->bytes) out.append(reinterpret_cast<const char *>(p->bytes), p->count);
  }
  return out;
}

TextPos At(unsigned long offset) { return PosAtOffset(static_cast<DWORD>(offset)); }

long OffsetOf(TextPos pos) { return static_cast<long>(PosOffset(&pos)); }

bool Compile(const std::string &pattern) {
  std::string text = "/" + pattern;
  CompilePattern(text.c_str(), '/', nullptr);
  return PatternValid != 0;
}

long FirstMatch(const std::string &pattern, long *end, unsigned long from) {
  *end = NO_MATCH;
  if (!Compile(pattern) || !HavePattern()) return NO_MATCH;
  OptionValue saved = wrapscan;
  wrapscan = 0;
  TextPos pos = At(from);
  int found = Search(&pos, SEARCH_FORWARD | SEARCH_HERE);
  wrapscan = saved;
  if (!found) return NO_MATCH;
  *end = OffsetOf(MatchEnd);
  return OffsetOf(pos);
}

long CountEnds(const std::string &bytes) {
  long n = 0;
  for (size_t i = 0; i < bytes.size(); i++) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      n++;
      i++;
    } else if (c == 0 || c == '\n' || c == '\r' || c == 0x1e) {
      n++;
    }
  }
  return n;
}

void SearchTest::SetUp() {
  ResetFaults();
  MessageBoxClearScript();
  MessageBoxResetLog();
  ResetPatternState();
  ResetSubstituteState();
  ConfirmReplaceHook = nullptr;
  magic = 1;
  ignorecase = 0;
  wrapscan = 1;
  terse = 0;
  viewonly = 0;
  CharSetMode = CHARSET_ANSI;
  HexMode = 0;
  InterruptRequest = false;
  Mode = MODE_COMMAND;
  ClearSelection(SEL_QUIET);
  PageThreshold = DEFAULT_PAGE_THRESHOLD;
  LoadText("");
}

void SearchTest::TearDown() {
  ConfirmReplaceHook = nullptr;
  ResetFaults();
}
