// Editing in hexadecimal mode: bytes overwritten or inserted anywhere in a page flag it for
// the recount, the recount repairs the line counts and joins CR LF pairs split across a
// page end, and the positions held in the two pages it changes keep their bytes.
#include "store/changetext.h"

#include "command/interp.h"
#include "display/modes.h"
#include "display/screenrows.h"
#include "store/charclass.h"
#include "store/pagefile.h"
#include "tests/store/storetest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class HexEditTest : public StoreTest {
protected:
  void SetUp() override {
    StoreTest::SetUp();
    HexMode = 1;
  }
  void TearDown() override {
    HexMode = 0;
    StoreTest::TearDown();
  }
};

Page *PageNumber(DWORD index) {
  Page *p = FirstPage;
  while (index-- > 0 && p != nullptr) p = p->next;
  return p;
}

// The raw byte at a position (after moving it off a page end), or -1 at the end.
int RawByte(TextPos p) {
  if (PeekChar(&p) == CODE_END) return -1;
  return p.page->bytes[p.offset];
}

TEST_F(HexEditTest, AByteChangedInsideAPageIsRecounted) {
  struct Case {
    const char *what;
    bool insert; // a gap of one byte (typing in insert mode), else an overwrite
    DWORD page;
    WORD offset;
    BYTE value;
    long lineEnds; // after the recount
  };
  const Case cases[] = {
      {"overwrite 'e' with LF", false, 1, 1, '\n', 3},     {"overwrite 'e' with NUL", false, 1, 1, 0, 3},
      {"overwrite the LF with 'x'", false, 1, 2, 'x', 1},  {"insert an LF after 'd'", true, 1, 1, '\n', 3},
      {"insert RS in the last page", true, 2, 2, 0x1e, 3},
  };
  for (const Case &c : cases) {
    LoadStorePages({"abc", "de\nfg", "hi\nj"});
    HexMode = 1;
    TextPos p = {PageNumber(c.page), c.offset};
    if (c.insert) { ASSERT_TRUE(ChangeText(&p, 1, 0)) << c.what; }
    p.page->bytes[p.offset] = c.value;
    MarkPageModified(&p);
    EXPECT_TRUE(p.page->flags & PAGE_RECOUNT) << c.what << ": the edited page is flagged";
    RecountLineEnds();
    EXPECT_EQ(TotalLineEnds, c.lineEnds) << c.what;
    EXPECT_TRUE(ChainIsConsistent()) << c.what;
    for (Page *q = FirstPage; q != nullptr; q = q->next) EXPECT_FALSE(q->flags & PAGE_RECOUNT);
  }
}

TEST_F(HexEditTest, AnOverwrittenPageReadBackFromThePageFileIsWrittenAgain) {
  PageThreshold = DEFAULT_PAGE_THRESHOLD;
  LoadPatternPages(300);
  Page *page = PageNumber(5);
  ASSERT_EQ(page->bytes, nullptr);
  TextPos p = {page, 17};
  ASSERT_NE(PeekChar(&p), CODE_FAIL);
  ASSERT_TRUE(page->flags & PAGE_SAVED) << "read back unchanged: its slot is current";
  page->bytes[17] = '\n';
  MarkPageModified(&p);
  EXPECT_FALSE(page->flags & PAGE_SAVED);
  // Touch every other page so that page 5 is evicted, then read it back.
  for (DWORD i = 6; i < 300; ++i) {
    TextPos q = {PageNumber(i), 0};
    ASSERT_NE(PeekChar(&q), CODE_FAIL);
  }
  ASSERT_EQ(page->bytes, nullptr);
  TextPos back = {page, 17};
  EXPECT_EQ(PeekChar(&back), '\n') << "the change survived the eviction";
  long before = TotalLineEnds;
  RecountLineEnds();
  ASSERT_NE(PatternByte(5, 17), '\n');
  EXPECT_EQ(TotalLineEnds, before + 1) << "the new LF is counted";
}

TEST_F(HexEditTest, TheRecountJoinsASplitPairAndHeldPositionsKeepTheirBytes) {
  struct Case {
    const char *what;
    std::vector<std::string> pages; // the first two pages hold the split CR LF pair
    DWORD pagesAfter;               // pages in the chain after the join
  };
  const std::string fullCr = std::string(PAGE_SIZE - 1, 'a') + "\r";
  const std::string fullLf = "\n" + std::string(PAGE_SIZE - 1, 'b');
  const Case cases[] = {
      {"the LF moves back", {"ab\r", "\ncd", "e\n"}, 3},
      {"the CR moves forward", {fullCr, "\ncd", "e\n"}, 3},
      {"the pair goes to a new page", {fullCr, fullLf, "e\n"}, 4},
  };
  for (const Case &c : cases) {
    LoadStorePages(c.pages);
    HexMode = 1;
    Page *first = FirstPage;
    Page *second = first->next;
    first->flags |= PAGE_RECOUNT;
    const WORD cr = static_cast<WORD>(first->count - 1);
    // Positions on the CR, before it, on the LF and behind it.
    const TextPos held[] = {
        {first, static_cast<WORD>(cr - 1)}, {first, cr}, {second, 0}, {second, 1}, {second, 2}};
    SetCursor(held[3]);
    SetScreenTop(held[2]);
    for (int i = 0; i < 5; ++i) SetMark(i + 1, held[i]);
    std::vector<DWORD> offsets;
    std::vector<int> bytes;
    for (const TextPos &h : held) {
      offsets.push_back(PosOffset(&h));
      bytes.push_back(RawByte(h));
    }
    RecountLineEnds();
    EXPECT_EQ(TotalLineEnds, 2) << c.what << ": the pair counts once";
    EXPECT_TRUE(ChainIsConsistent()) << c.what;
    EXPECT_EQ(PageCount, c.pagesAfter) << c.what;
    EXPECT_EQ(PosOffset(&Cursor), offsets[3]) << c.what;
    EXPECT_EQ(RawByte(Cursor), bytes[3]) << c.what;
    EXPECT_EQ(PosOffset(&ScreenTop), offsets[2]) << c.what;
    EXPECT_EQ(RawByte(ScreenTop), '\n') << c.what;
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(PosOffset(&MarkTable[i + 1]), offsets[static_cast<size_t>(i)]) << c.what << ", mark " << i;
      EXPECT_EQ(RawByte(MarkTable[i + 1]), bytes[static_cast<size_t>(i)]) << c.what << ", mark " << i;
    }
    TextPos crPos = MarkTable[2];
    EXPECT_EQ(PeekChar(&crPos), CODE_NEWLINE) << c.what << ": the pair is whole in one page";
  }
}

TEST_F(HexEditTest, LeavingTakesTheCursorOffTheLfOfAPair) {
  SetMode(MODE_COMMAND);
  // Leaving with the cursor on the LF of a CR LF pair in command mode: the cursor goes to
  // the last character before the pair, or stays on the pair of an empty line.
  struct Case {
    std::vector<std::string> pages;
    DWORD cursor;   // the LF the cursor is on
    DWORD expected; // where it ends up
  };
  const Case cases[] = {
      {{"ab\r\ncd\r\n"}, 3, 1},
      {{"ab\r", "\ncd\r\n"}, 3, 1}, // the pair split across pages is joined first
      {{"ab\r\n\r\nx"}, 5, 4},      // an empty line: the cursor stays on its pair
  };
  for (const Case &c : cases) {
    LoadStorePages(c.pages);
    for (Page *p = FirstPage; p != nullptr; p = p->next) p->flags |= PAGE_RECOUNT;
    HexMode = 1;
    SetCursor(PosAtOffset(c.cursor));
    CursorRow = 0;
    SetHexMode(false);
    EXPECT_EQ(HexMode, 0);
    EXPECT_EQ(PosOffset(&Cursor), c.expected) << c.pages[0];
    EXPECT_TRUE(ChainIsConsistent()) << c.pages[0];
  }
}

} // namespace
