// The store fixture and its helpers.
#include "tests/store/storetest.h"

#include "tests/support/editorstate.h"

#include "app/pump.h"
#include "excmd/options.h"
#include "platform/faults.h"
#include "platform/kernel.h"
#include "store/changetext.h"
#include "store/charclass.h"
#include "store/pagefile.h"
#include "undo/undo.h"

#include <cstring>

// The values set here are globals that outlive a test, so each one is put back before every test;
// otherwise a flag raised by an earlier test would look like the result of the next one.
void StoreTest::SetUp() {
  ResetEditorState();
  PageThreshold = 1000000;
  WriteErrorAsked = false;
  WriteErrorAnswer = 0;
  ReloadErrorShown = false;
  ResetTextStore();
  ResetUndo();
}

// The fault hooks are reset first, so that a fault left on by a test does not act on the cleanup
// that follows.
void StoreTest::TearDown() {
  ResetFaults();
  ResetUndo();
  FreeTextStore();
  ClosePageFile();
}

std::string ReadAllByGetChar() {
  std::string out;
  TextPos p = {FirstPage, 0};
  for (;;) {
    int c = GetChar(&p);
    if (c == CODE_END) break;
    // A failed read leaves a visible marker in the result, so a comparison with the expected text
    // fails instead of seeing only a shorter text.
    if (c == CODE_FAIL) {
      out += "<FAIL>";
      break;
    }
    if (c == CODE_NEWLINE) out += "\r\n";
    else out += static_cast<char>(c);
  }
  return out;
}

::testing::AssertionResult ChainIsConsistent() {
  // Counts behind the last edit may wait for a pending amount; settled, they must be exact
  // (TotalLineEnds is exact either way, and settling leaves it alone).
  SettleLineEndsThrough(LastPage);
  if (FirstPage == nullptr || FirstPage->prev != nullptr) return ::testing::AssertionFailure() << "bad head";
  // Running total over the chain, since a page's lineEnds includes all pages before it. Pages
  // "a\r\n", "b\n", "c" must hold 1, 2, 2. Each page is counted on its own, so a pair split as
  // "x\r", "\ny" gives 1, then 2.
  DWORD lines = 0;
  DWORD place = 0; // the page's place in the chain, from 1
  const Page *prev = nullptr;
  for (Page *p = FirstPage; p != nullptr; p = p->next) {
    ++place;
    if (p->prev != prev) return ::testing::AssertionFailure() << "bad prev link at page " << place;
    if (p->count > PAGE_SIZE) return ::testing::AssertionFailure() << "count " << p->count;
    // An empty page may have no buffer at all, so only a page with bytes is reloaded and counted.
    if (p->count > 0) {
      if (p->bytes == nullptr && !ReloadPage(p)) return ::testing::AssertionFailure() << "reload failed";
      lines += CountLineEnds(p->bytes, p->count, nullptr);
    }
    if (p->lineEnds != lines)
      return ::testing::AssertionFailure()
             << "lineEnds " << p->lineEnds << " expected " << lines << " at page " << place;
    prev = p;
  }
  if (LastPage != prev) return ::testing::AssertionFailure() << "bad tail";
  if (::testing::AssertionResult ordered = OrdinalsOrderTheChain(); !ordered) return ordered;
  if (TotalLineEnds != static_cast<LONG>(lines))
    return ::testing::AssertionFailure() << "TotalLineEnds " << TotalLineEnds << " expected " << lines;
  return ::testing::AssertionSuccess();
}

char PatternByte(DWORD page, DWORD offset) {
  // The unsigned product wraps, which is well defined, so the same page and offset give the same
  // byte in filling and in checking. Page 0 starts with 'a' (v = 0), then 'e' (40503 >> 7 = 316,
  // 316 % 26 = 4).
  DWORD v = page * 2654435761u + offset * 40503u;
  if (offset % 61 == 60) return '\n';
  return static_cast<char>('a' + (v >> 7) % 26);
}

void LoadPatternPages(DWORD pages) {
  ResetTextStore();
  DWORD lines = 0;
  for (DWORD i = 0; i < pages; ++i) {
    Page *page = FirstPage;
    // The reset store already has one empty page, which becomes page 0; only the later ones are
    // created and linked.
    if (i > 0) {
      page = NewPage();
      ASSERT_NE(page, nullptr) << "page " << i;
      LinkPageAfter(page, LastPage);
    }
    for (DWORD j = 0; j < PAGE_SIZE; ++j) page->bytes[j] = static_cast<BYTE>(PatternByte(i, j));
    page->count = PAGE_SIZE;
    lines += CountLineEnds(page->bytes, page->count, nullptr);
    page->lineEnds = lines;
  }
  // The bytes were written straight into the pages, so the total has to be set by hand to match
  // the last page's count.
  TotalLineEnds = static_cast<LONG>(lines);
  SetCursor(TextPos{FirstPage, 0});
  SetScreenTop(TextPos{FirstPage, 0});
}

::testing::AssertionResult StoreHoldsPattern(DWORD pages) {
  TextPos p = {FirstPage, 0};
  for (DWORD i = 0; i < pages; ++i) {
    for (DWORD j = 0; j < PAGE_SIZE; ++j) {
      // Called before the buffer is touched: it takes a position at a page's end on to the next
      // page, and a failure is caught before bytes is read.
      int c = PeekChar(&p);
      if (c == CODE_FAIL) return ::testing::AssertionFailure() << "CODE_FAIL at page " << i;
      BYTE b = p.page->bytes[p.offset];
      if (b != static_cast<BYTE>(PatternByte(i, j)))
        return ::testing::AssertionFailure() << "byte " << j << " of page " << i << " differs";
      ++p.offset;
    }
  }
  if (PeekChar(&p) != CODE_END) return ::testing::AssertionFailure() << "text goes on";
  return ::testing::AssertionSuccess();
}

std::string LoadedStoreString(int id) {
  char buffer[256];
  LoadString(hInst, static_cast<UINT>(id + LanguageBase), buffer, sizeof buffer);
  return buffer;
}

::testing::AssertionResult SameBytes(const std::string &got, const std::string &want) {
  if (got == want) return ::testing::AssertionSuccess();
  size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  auto around = [i](const std::string &s) {
    std::string out;
    // Up to 8 bytes before the difference and 8 from it on: i = 20 shows 12 to 27. Below 8 the
    // start is 0, as the unsigned subtraction would wrap.
    for (size_t j = i < 8 ? 0 : i - 8; j < s.size() && j < i + 8; ++j)
      out += std::to_string(static_cast<unsigned char>(s[j])) + " ";
    return out;
  };
  return ::testing::AssertionFailure()
         << "sizes " << got.size() << "/" << want.size() << ", first difference at " << i << ": got ["
         << around(got) << "] want [" << around(want) << "]";
}
