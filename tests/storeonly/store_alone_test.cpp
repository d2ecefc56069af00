// The store and the undo log alone, linked with nothing above them (no display, commands or
// shell): edits across many pages, pages swapped to the page file and read back, positions
// held in the marks, and the undo log's records. This program links only store/, undo/
// and platform/, so a call from the store up into a higher folder fails to link here.
#include "platform/kernel.h"
#include "store/changetext.h"
#include "store/clients.h"
#include "store/pagefile.h"
#include "store/textpos.h"
#include "undo/undo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The text's bytes as the pages hold them, reloading swapped pages from the page file.
std::string Bytes() {
  std::string out;
  for (Page *p = FirstPage; p != nullptr; p = p->next) {
    if (!ReloadPage(p)) return out + "<page not reloaded>";
    out.append(reinterpret_cast<const char *>(p->bytes), p->count);
  }
  return out;
}

// Where two byte strings first differ ("" when they are equal), for a short failure message.
std::string FirstDifference(const std::string &got, const std::string &want) {
  if (got == want) return "";
  std::size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  return "first difference at " + std::to_string(i) + " of " + std::to_string(got.size()) + " (want " +
         std::to_string(want.size()) + ")";
}

// A pattern of n bytes with line ends of each kind and a line-end byte at many page ends.
std::string Pattern(std::size_t n, char salt) {
  static const char kPieces[][8] = {"ab\r\n", "cdef\n", "\r", "gh", "\x1e", "ij\n\r", "k"};
  std::string s;
  for (std::size_t i = 0; s.size() < n; ++i) s += kPieces[(i + static_cast<unsigned char>(salt)) % 7];
  s.resize(n);
  return s;
}

class StoreAlone : public testing::Test {
protected:
  void SetUp() override {
    savedThreshold = PageThreshold;
    ResetTextStore();
  }
  void TearDown() override {
    ResetTextStore();
    PageThreshold = savedThreshold;
  }
  LONG savedThreshold = 0;
};

TEST_F(StoreAlone, NothingAboveTheStoreIsRegistered) {
  // In this program no folder above the store is linked, so none has filled in an entry.
  EXPECT_EQ(StoreClient.visitRowStarts, nullptr);
  EXPECT_EQ(StoreClient.showMessage, nullptr);
  EXPECT_EQ(StoreClient.undoAvailable, nullptr);
}

struct Edit {
  DWORD at;   // offset of the edit
  LONG count; // bytes inserted (> 0) or deleted (< 0)
  char salt;  // which pattern an insertion takes
};

TEST_F(StoreAlone, EditsAcrossPagesAndThePageFileKeepEveryByte) {
  PageThreshold = 3; // three page buffers in memory: the rest go to the page file
  const Edit kEdits[] = {
      {0, 30000, 'a'}, {0, 5, 'b'},    {3999, 4002, 'c'}, {12000, -8001, 0},  {4000, 1, 'd'},
      {7999, -2, 0},   {1, 3998, 'e'}, {0, -4000, 0},     {20000, 9000, 'f'}, {25000, -10, 0},
  };
  std::string model;
  for (const Edit &e : kEdits) {
    SCOPED_TRACE(testing::Message() << "edit at " << e.at << " count " << e.count);
    ASSERT_LE(e.at, model.size());
    TextPos at = PosAtOffset(e.at);
    if (e.count > 0) {
      std::string bytes = Pattern(static_cast<std::size_t>(e.count), e.salt);
      ASSERT_TRUE(
          InsertBytes(&at, reinterpret_cast<const BYTE *>(bytes.data()), static_cast<DWORD>(bytes.size())));
      model.insert(e.at, bytes);
    } else {
      ASSERT_TRUE(ChangeText(&at, e.count, 0));
      model.erase(e.at, static_cast<std::size_t>(-e.count));
    }
    ASSERT_EQ(TextLength(), model.size());
    ASSERT_EQ(FirstDifference(Bytes(), model), "");
  }
  EXPECT_NE(PageFileHandle, HFILE_ERROR) << "the text never went to the page file";
}

TEST_F(StoreAlone, MarksStayOnTheirBytesWhilePagesSplitAndJoin) {
  std::string model = Pattern(9000, 'x');
  TextPos at{FirstPage, 0};
  ASSERT_TRUE(
      InsertBytes(&at, reinterpret_cast<const BYTE *>(model.data()), static_cast<DWORD>(model.size())));
  const DWORD kMarked[] = {0, 3999, 4000, 4001, 8999};
  for (int i = 0; i < 5; ++i) SetMark(i + 1, PosAtOffset(kMarked[i]));
  std::string insert = Pattern(5000, 'y');
  TextPos front = PosAtOffset(0);
  ASSERT_TRUE(
      InsertBytes(&front, reinterpret_cast<const BYTE *>(insert.data()), static_cast<DWORD>(insert.size())));
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(testing::Message() << "mark at " << kMarked[i]);
    TextPos m = MarkTable[i + 1];
    EXPECT_EQ(PosOffset(&m), kMarked[i] + 5000);
    EXPECT_EQ(PeekChar(&m), static_cast<unsigned char>(model[kMarked[i]]));
  }
}

TEST_F(StoreAlone, TheUndoLogRecordsEveryChange) {
  ResetUndo();
  ASSERT_EQ(UndoHead, UNDO_NONE);
  StartUndoStep();
  TextPos at{FirstPage, 0};
  ASSERT_TRUE(InsertBytes(&at, reinterpret_cast<const BYTE *>("hello"), 5));
  ASSERT_NE(UndoHead, UNDO_NONE);
  EXPECT_TRUE(UndoAvailable);
  EXPECT_GT(UndoMemory, 0u);
}

} // namespace
