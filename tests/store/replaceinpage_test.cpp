// ReplaceInPage against what it stands for, a deletion followed by an insertion at the same
// place: the same bytes, line counts (every page's too), marks and ScreenTop, and one undo
// step that gives the text back; where it refuses, nothing has changed.
#include "excmd/options.h"
#include "store/changetext.h"
#include "tests/store/storetest.h"
#include "undo/undo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> Pages = {"0123456789", "abcdefghij\n", "klm\r\nnopqr", "st", "uv\rwx\nyz"};

struct ReplaceCase {
  int page;         // the page of the change (index into Pages)
  WORD at;          // its offset there
  DWORD n;          // bytes replaced
  std::string with; // the new bytes
  bool inPage;      // ReplaceInPage makes the change itself
};

const ReplaceCase Cases[] = {
    {1, 1, 1, "X", true},                  // one byte for one
    {1, 1, 3, "XY", true},                 // three for two: the tail moves back
    {1, 9, 1, "Z", true},                  // the last byte before the page's last one
    {1, 4, 6, "-", true},                  // up to the last byte but one
    {2, 2, 1, "Q", true},                  // right before a CR LF pair
    {2, 5, 1, "N", true},                  // right after it
    {1, 0, 1, "X", false},                 // at the page's start
    {1, 8, 3, "Q", false},                 // reaching the page's end
    {1, 10, 1, "y", false},                // a line end replaced
    {2, 3, 2, "yz", false},                // a CR LF pair replaced
    {1, 2, 1, "XY", false},                // more bytes than before
    {1, 2, 2, "", false},                  // nothing for something
    {1, 2, 1, "\r", true},                 // a line end brought in
    {1, 2, 1, std::string(1, '\0'), true}, // NUL ends a line too
    {1, 2, 2, "\r\n", true},               // a pair brought in
    {1, 2, 3, "\n\r", true},               // two line ends
    {4, 3, 1, "\n", true},                 // an LF right behind a CR: a pair with it
    {4, 4, 1, "\r", true},                 // a CR right before an LF: a pair with it
    {4, 3, 2, "\n", true},                 // both
    {4, 3, 1, "\r", true},                 // a CR behind a CR
};

class ReplaceInPageTest : public StoreTest {
protected:
  void SetUp() override {
    StoreTest::SetUp();
    viewonly = 0;
    UndoLimit = UNDO_UNLIMITED;
  }
};

TextPos PagePos(int page, WORD offset) {
  Page *p = FirstPage;
  for (int i = 0; i < page; ++i) p = p->next;
  return TextPos{p, offset};
}

// The offsets of every mark and of ScreenTop.
std::vector<DWORD> HeldOffsets() {
  std::vector<DWORD> out;
  for (const TextPos &m : MarkTable) out.push_back(m.page ? PosOffset(&m) : 0xFFFFFFFFu);
  out.push_back(PosOffset(&ScreenTop));
  return out;
}

// Loads the pages, one mark at every offset of the case's page, and ScreenTop at the start
// or right behind the bytes replaced (then it moves too).
void Prepare(const ReplaceCase &c, bool topBehind) {
  LoadStorePages(Pages);
  ResetUndo();
  WORD count = PagePos(c.page, 0).page->count;
  for (WORD i = 0; i <= count && i + 1 < MARK_COUNT; ++i) SetMark(i + 1, PagePos(c.page, i));
  SetScreenTop(topBehind ? PagePos(c.page, static_cast<WORD>(c.at + c.n)) : PagePos(0, 0));
  StartUndoStep();
}

std::string Expected(const ReplaceCase &c) {
  std::string text;
  for (const std::string &p : Pages) text += p;
  DWORD abs = 0;
  for (int i = 0; i < c.page; ++i) abs += static_cast<DWORD>(Pages[static_cast<size_t>(i)].size());
  return text.substr(0, abs + c.at) + c.with + text.substr(abs + c.at + c.n);
}

TEST_F(ReplaceInPageTest, DoesWhatADeletionAndAnInsertionDo) {
  for (const ReplaceCase &c : Cases)
    for (bool topBehind : {false, true}) {
      std::string what = "page " + std::to_string(c.page) + " at " + std::to_string(c.at) + " n " +
                         std::to_string(c.n) + " \"" + c.with + "\"" +
                         (topBehind ? ", ScreenTop behind" : "");
      const BYTE *with = reinterpret_cast<const BYTE *>(c.with.data());
      DWORD m = static_cast<DWORD>(c.with.size());

      // The two steps it stands for.
      Prepare(c, topBehind);
      TextPos p = PagePos(c.page, c.at);
      DWORD abs = PosOffset(&p);
      ASSERT_TRUE(ChangeTextAt(&p, -static_cast<LONG>(c.n), 0, abs)) << what;
      if (m > 0) { ASSERT_TRUE(InsertBytesAt(&p, with, m, abs)) << what; }
      std::string twoSteps = StoredBytes();
      std::vector<DWORD> heldAfterTwo = HeldOffsets();
      DWORD at = PosOffset(&p);
      LONG lineEnds = TotalLineEnds;
      ASSERT_EQ(twoSteps, Expected(c)) << what;

      // In one.
      Prepare(c, topBehind);
      std::vector<DWORD> heldBefore = HeldOffsets();
      p = PagePos(c.page, c.at);
      bool done = ReplaceInPage(&p, c.n, with, m, abs);
      EXPECT_EQ(done, c.inPage) << what;
      EXPECT_TRUE(ChainIsConsistent()) << what;
      if (!done) {
        std::string text;
        for (const std::string &s : Pages) text += s;
        EXPECT_EQ(StoredBytes(), text) << what;
        EXPECT_EQ(HeldOffsets(), heldBefore) << what;
        EXPECT_EQ(TotalLineEnds, CountLineEndsOf(text)) << what;
        continue;
      }
      EXPECT_EQ(StoredBytes(), twoSteps) << what;
      EXPECT_EQ(HeldOffsets(), heldAfterTwo) << what;
      EXPECT_EQ(PosOffset(&p), at) << what;
      EXPECT_EQ(TotalLineEnds, lineEnds) << what;
      Undo(UNDO_TOGGLE);
      std::string text;
      for (const std::string &s : Pages) text += s;
      EXPECT_EQ(StoredBytes(), text) << what << ", undone";
      Undo(UNDO_TOGGLE);
      EXPECT_EQ(StoredBytes(), twoSteps) << what << ", redone";
      EXPECT_TRUE(ChainIsConsistent()) << what;
    }
}

} // namespace
