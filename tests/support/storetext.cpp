/*
 * Builds a text directly in the page store, and reads or checks it by walking the chain from
 * FirstPage. LoadStoreBytes cuts a string into pieces and LoadStorePages gives each piece a page.
 * This bypasses the recording of edits, so the loader has to set the counts, line-end totals,
 * cursor and screen top itself.
 */
#include "tests/support/storetext.h"

#include "store/pagefile.h"
#include "store/textpos.h"

#include <gtest/gtest.h>

#include <cstring>

void LoadStorePages(const std::vector<std::string> &pieces) {
  ResetTextStore();
  Page *page = FirstPage;
  DWORD lines = 0;
  bool first = true;
  for (const std::string &piece : pieces) {
    if (!first) {
      Page *fresh = NewPage();
      ASSERT_NE(fresh, nullptr);
      LinkPageAfter(fresh, LastPage);
      page = fresh;
    }
    first = false;
    ASSERT_LE(piece.size(), static_cast<std::size_t>(PAGE_SIZE));
    if (page->bytes == nullptr) { ASSERT_TRUE(ReloadPage(page)); }
    std::memcpy(page->bytes, piece.data(), piece.size());
    page->count = static_cast<WORD>(piece.size());
    page->flags &= static_cast<BYTE>(~PAGE_SAVED);
    lines += CountLineEnds(page->bytes, page->count, nullptr);
    // A running total up to and including this page: pieces with 1 and 2 line ends give 1, then 3.
    page->lineEnds = lines;
  }
  TotalLineEnds = static_cast<LONG>(lines);
  SetCursor(TextPos{FirstPage, 0});
  SetScreenTop(TextPos{FirstPage, 0});
}

void LoadStoreBytes(const std::string &bytes, std::size_t pageSize) {
  std::vector<std::string> pieces;
  // 9000 bytes at 4000 give pieces of 4000, 4000 and 1000; pageSize must be above 0 for the loop
  // to advance.
  for (std::size_t at = 0; at < bytes.size(); at += pageSize) pieces.push_back(bytes.substr(at, pageSize));
  if (pieces.empty()) pieces.emplace_back();
  LoadStorePages(pieces);
}

std::string StoredBytes() {
  std::string out;
  for (Page *p = FirstPage; p != nullptr; p = p->next) {
    // Skipped before any reload, so an empty page cannot add the failure mark.
    if (p->count == 0) continue;
    if (p->bytes == nullptr && !ReloadPage(p)) {
      out += "<FAIL>";
      continue;
    }
    out.append(reinterpret_cast<const char *>(p->bytes), p->count);
  }
  return out;
}

::testing::AssertionResult OrdinalsOrderTheChain() {
  std::uint64_t pages = 0;
  const Page *prev = nullptr;
  for (const Page *p = FirstPage; p != nullptr; prev = p, p = p->next) {
    ++pages;
    if (p->ordinal >= ORDINAL_LIMIT)
      return ::testing::AssertionFailure()
             << "ordinal " << p->ordinal << " of page " << pages << " past the limit";
    if (prev != nullptr && p->ordinal <= prev->ordinal)
      return ::testing::AssertionFailure()
             << "ordinal " << p->ordinal << " of page " << pages << " after " << prev->ordinal;
  }
  if (pages != PageCount)
    return ::testing::AssertionFailure() << "PageCount " << PageCount << " for " << pages << " pages";
  return ::testing::AssertionSuccess();
}

long CountLineEndsOf(const std::string &bytes) {
  long n = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    // A pair is stepped over as one: CR LF CR CR LF counts 3, the middle CR falling to the branch
    // below.
    if (c == CR && i + 1 < bytes.size() && bytes[i + 1] == LF) {
      ++n;
      ++i;
    } else if (c == 0 || c == LF || c == CR || c == RS) {
      ++n;
    }
  }
  return n;
}
