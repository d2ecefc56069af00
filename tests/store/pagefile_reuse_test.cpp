// Slots of emptied pages are used again: a text that is deleted and inserted over and over
// keeps its page file near the size of the text instead of growing until writes fail.
#include "tests/store/storetest.h"

#include "store/changetext.h"
#include "store/pagefile.h"
#include "store/textpos.h"
#include "undo/undo.h"

#include <string>

namespace {

class PageFileReuseTest : public StoreTest {};

TEST_F(PageFileReuseTest, DeletingAndInsertingAgainReusesTheSlots) {
  constexpr DWORD pages = 1500; // 6 MB of text, 32 KB of buffers
  PageThreshold = 32;
  LoadPatternPages(pages);
  std::string text = StoredBytes();
  ASSERT_EQ(text.size(), pages * static_cast<std::size_t>(PAGE_SIZE));
  LONG firstSize = PageFileNextOffset;
  ASSERT_GT(firstSize, 0);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    TextPos start{FirstPage, 0};
    ASSERT_TRUE(ChangeText(&start, -static_cast<LONG>(text.size()), 0));
    ASSERT_EQ(TextLength(), 0u);
    start = TextPos{FirstPage, 0};
    ASSERT_TRUE(
        InsertBytes(&start, reinterpret_cast<const BYTE *>(text.data()), static_cast<DWORD>(text.size())));
    ASSERT_TRUE(SameBytes(StoredBytes(), text));
    ASSERT_TRUE(ChainIsConsistent());
  }
  // Six rounds without reuse would have written about seven texts' worth of slots. The undo
  // log keeps every text deleted, and its saved bytes go to the page file beside the text's
  // slots: they are counted apart.
  EXPECT_GE(UndoMemory, 6 * text.size());
  EXPECT_LT(PageFileNextOffset,
            3 * static_cast<std::int64_t>(text.size()) + static_cast<std::int64_t>(UndoMemory));
}

} // namespace
