// The fixture of the search tests.
#include "tests/search/searchtest.h"

#include "tests/support/editorstate.h"
#include "tests/support/storetext.h"

#include "app/pump.h"
#include "command/interp.h"
#include "command/selection.h"
#include "excmd/options.h"
#include "platform/faults.h"
#include "platform/user_test.h"
#include "search/match.h"
#include "search/regex.h"
#include "search/searching.h"
#include "search/substitute.h"
#include "store/charclass.h"
#include "store/pagefile.h"
#include "undo/undo.h"

#include <cstring>

void LoadPieces(const std::vector<std::string> &pieces) {
  LoadStorePages(pieces);
  ResetUndo();
}

void LoadText(const std::string &text, size_t pageSize) {
  LoadStoreBytes(text, pageSize);
  ResetUndo();
}

std::string TextBytes() { return StoredBytes(); }

TextPos At(unsigned long offset) { return PosAtOffset(static_cast<DWORD>(offset)); }

// Works on its own copy of the position, so the caller's stays as it was.
long OffsetOf(TextPos pos) { return static_cast<long>(PosOffset(&pos)); }

// A "/" inside the pattern has to come as "\/", since a bare one is the closing delimiter.
bool Compile(const std::string &pattern) {
  std::string text = "/" + pattern;
  CompilePattern(text.c_str(), '/', nullptr);
  return PatternValid != 0;
}

long FirstMatch(const std::string &pattern, long *end, unsigned long from) {
  *end = NO_MATCH;
  if (!Compile(pattern) || !HavePattern()) return NO_MATCH;
  OptionValue saved = wrapscan;
  // With wrapping on, a match before from could be returned; the saved value goes back before
  // either return below.
  wrapscan = 0;
  TextPos pos = At(from);
  // SEARCH_HERE lets a match starting exactly at from count.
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
    // A CR as the very last byte fails this test and counts alone below; "a\r\n\rb\n" gives 3.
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
  ResetEditorState();
  ConfirmReplaceHook = nullptr;
  wrapscan = 1;
  InterruptRequest = false;
  // Must precede the load, which already swaps pages out when a test's low threshold is still set.
  PageThreshold = DEFAULT_PAGE_THRESHOLD;
  LoadText("");
}

void SearchTest::TearDown() {
  ConfirmReplaceHook = nullptr;
  // A failed ASSERT leaves a test early, with its injected faults still armed.
  ResetFaults();
}
