// The undo log over the real store: the four modes, discarding undone steps, the save
// point and the modified flag, the memory limit that drops whole steps, separate blocks
// for large deletions, and an undo that a pending interrupt request cannot cut short.
#include "undo/undo.h"

#include "display/status.h"
#include "excmd/options.h"
#include "files/readfile.h"
#include "files/writefile.h"
#include "platform/kernel.h"
#include "shell/shell.h"
#include "shell/toolbar.h"
#include "store/changetext.h"
#include "store/pagefile.h"
#include "tests/store/storetest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class UndoTest : public StoreTest {
protected:
  void SetUp() override {
    StoreTest::SetUp();
    viewonly = 0;
    UndoLimit = UNDO_UNLIMITED;
    Modified = false;
    InterruptRequest = false;
    ClearMessage();
  }
  void TearDown() override {
    viewonly = 0;
    UndoLimit = UNDO_UNLIMITED;
    InterruptRequest = false;
    StoreTest::TearDown();
  }

  // Types text at offset as insert mode does: one step, one gap per character.
  static void Type(DWORD offset, const std::string &text) {
    StartUndoStep();
    TextPos p = PosAtOffset(offset);
    for (char c : text) {
      int flags = (c == '\n' || c == '\r') ? CHANGE_LINEEND : 0;
      ASSERT_TRUE(ChangeText(&p, 1, flags));
      p.page->bytes[p.offset] = static_cast<BYTE>(c);
      MoveForward(&p, 1);
    }
    SetModified();
  }

  // Deletes n bytes at offset as one command ("x", "dw").
  static void Delete(DWORD offset, DWORD n) {
    StartUndoStep();
    TextPos p = PosAtOffset(offset);
    ASSERT_TRUE(ChangeText(&p, -static_cast<LONG>(n), 0));
    SetModified();
  }

  static std::string Message() { return StatusFieldText(FIELD_MESSAGE); }
  static void ClearMessage() { SetStatusField(FIELD_MESSAGE, "", STYLE_NORMAL); }

  static int Records() {
    int n = 0;
    for (UndoRecord *r = UndoHead; r != nullptr; r = r->next) ++n;
    return n;
  }
};

TEST_F(UndoTest, TypedTextIsOneRecordThatToggles) {
  LoadStorePages({"hello\n"});
  ResetUndo();
  Type(0, "abc");
  EXPECT_EQ(Records(), 1) << "text typed in one go is one record";
  EXPECT_EQ(UndoTail->inserted, 3u);
  EXPECT_EQ(StoredBytes(), "abchello\n");
  const char *const expected[] = {"hello\n", "abchello\n", "hello\n", "abchello\n"};
  for (const char *want : expected) {
    Undo(UNDO_TOGGLE);
    EXPECT_EQ(StoredBytes(), want);
    EXPECT_EQ(PosOffset(&Cursor), 0u);
    EXPECT_TRUE(ChainIsConsistent());
  }
}

TEST_F(UndoTest, StepsAndRecordsGoBackOneAtATime) {
  // Three "x" at the start: "u" restores the last, then "." (one step) or Ctrl+Z (one
  // record) the ones before it, and then there is nothing left.
  for (int mode : {UNDO_ONE_STEP, UNDO_ONE_RECORD}) {
    LoadStorePages({"abcdef"});
    ResetUndo();
    for (int i = 0; i < 3; ++i) Delete(0, 1);
    ASSERT_EQ(StoredBytes(), "def");
    Undo(UNDO_TOGGLE);
    EXPECT_EQ(StoredBytes(), "cdef") << "mode " << mode;
    Undo(mode);
    EXPECT_EQ(StoredBytes(), "bcdef") << "mode " << mode;
    Undo(mode);
    EXPECT_EQ(StoredBytes(), "abcdef") << "mode " << mode;
    EXPECT_FALSE(UndoAvailable);
    EXPECT_TRUE(ToolbarButtons[BTN_UNDO].disabled);
    ClearMessage();
    Undo(mode);
    EXPECT_EQ(StoredBytes(), "abcdef") << "mode " << mode;
    EXPECT_EQ(Message(), LoadedStoreString(219)) << "Nothing to undo";
  }
}

TEST_F(UndoTest, ANewChangeDiscardsTheUndoneStep) {
  LoadStorePages({"abc"});
  ResetUndo();
  Delete(0, 1);
  Undo(UNDO_TOGGLE);
  ASSERT_EQ(StoredBytes(), "abc");
  Delete(2, 1);
  ASSERT_EQ(StoredBytes(), "ab");
  Undo(UNDO_TOGGLE);
  EXPECT_EQ(StoredBytes(), "abc") << "u undoes the new change";
  Undo(UNDO_ONE_STEP);
  EXPECT_EQ(StoredBytes(), "abc") << "the first deletion and its undo left the log";
  EXPECT_EQ(Message(), LoadedStoreString(219));
}

TEST_F(UndoTest, AfterUndoAndRedoOnlyATogglingUndoWorks) {
  for (int toggle : {UNDO_TOGGLE, UNDO_LINE}) {
    LoadStorePages({"one two"});
    ResetUndo();
    Delete(0, 4);
    Undo(toggle);
    Undo(toggle);
    ASSERT_EQ(StoredBytes(), "two") << "the redo";
    EXPECT_TRUE(RedoToggle);
    for (int mode : {UNDO_ONE_RECORD, UNDO_ONE_STEP}) {
      ClearMessage();
      Undo(mode);
      EXPECT_EQ(StoredBytes(), "two");
      EXPECT_EQ(Message(), LoadedStoreString(219));
    }
    Undo(toggle);
    EXPECT_EQ(StoredBytes(), "one two") << "a third toggle undoes again";
    EXPECT_TRUE(ChainIsConsistent());
  }
}

TEST_F(UndoTest, ModifiedFollowsTheUndoBackToTheSavePoint) {
  LoadStorePages({"abc\n"});
  ResetUndo();
  Type(3, "x");
  ClearModified(true); // as after a write
  ASSERT_FALSE(Modified);
  Delete(0, 1);
  ASSERT_TRUE(Modified);
  Undo(UNDO_TOGGLE);
  EXPECT_EQ(StoredBytes(), "abcx\n");
  EXPECT_FALSE(Modified) << "back at the state that was written";
  EXPECT_TRUE(ToolbarButtons[BTN_SAVE].disabled);
  Undo(UNDO_TOGGLE);
  EXPECT_EQ(StoredBytes(), "bcx\n");
  EXPECT_TRUE(Modified);
  // Undoing past the write: the text differs from the file again.
  Undo(UNDO_TOGGLE);
  Undo(UNDO_ONE_STEP);
  EXPECT_EQ(StoredBytes(), "abc\n");
  EXPECT_TRUE(Modified);
}

TEST_F(UndoTest, LimitDropsWholeOldSteps) {
  std::string text(6000, 'a');
  for (size_t i = 0; i < text.size(); i += 50) text[i] = '\n';
  LoadStoreBytes(text);
  ResetUndo();
  UndoLimit = 1024;
  Delete(100, 2000);
  EXPECT_GE(UndoMemory, 2000u + UNDO_HEADER_CHARGE);
  Type(0, "zz");
  EXPECT_EQ(Records(), 1) << "the 2000-byte step was dropped when the next step started";
  EXPECT_LE(UndoMemory, static_cast<DWORD>(UndoLimit));
  std::string now = StoredBytes();
  Undo(UNDO_TOGGLE);
  EXPECT_TRUE(SameBytes(StoredBytes(), now.substr(2)));
  Undo(UNDO_ONE_STEP);
  EXPECT_EQ(Message(), LoadedStoreString(219));
  EXPECT_TRUE(ChainIsConsistent());
}

TEST_F(UndoTest, ALargeDeletionKeepsItsBytesInASeparateBlock) {
  std::string text;
  for (int i = 0; i < 90000; ++i) text += static_cast<char>(i % 7 == 6 ? '\n' : 'a' + i % 26);
  LoadStoreBytes(text);
  ResetUndo();
  DWORD before = UndoMemory;
  Delete(5, 70000);
  ASSERT_EQ(Records(), 1);
  EXPECT_TRUE(UndoTail->flags & UNDO_BLOCK);
  EXPECT_EQ(UndoTail->deleted, 70000u);
  EXPECT_EQ(UndoMemory - before, UNDO_HEADER_CHARGE + GlobalSize(UndoTail->block));
  Undo(UNDO_TOGGLE);
  EXPECT_TRUE(SameBytes(StoredBytes(), text));
  EXPECT_TRUE(ChainIsConsistent());
}

TEST_F(UndoTest, APendingInterruptCannotCutAnUndoShort) {
  // A deletion of many pages, undone while Ctrl+C is pending: every byte comes back and
  // the step counts as undone only because it was undone completely.
  PageThreshold = 40; // ten buffers: the undo goes through the page file
  std::string text;
  for (int i = 0; i < 400000; ++i) text += static_cast<char>(i % 61 == 60 ? '\n' : 'a' + i % 23);
  LoadStoreBytes(text);
  ResetUndo();
  Delete(1000, 300000);
  InterruptRequest = true;
  Undo(UNDO_TOGGLE);
  EXPECT_TRUE(SameBytes(StoredBytes(), text));
  EXPECT_EQ(UndoPosition, nullptr) << "everything was undone";
  EXPECT_TRUE(ChainIsConsistent());
  InterruptRequest = false;
  Undo(UNDO_TOGGLE);
  EXPECT_TRUE(SameBytes(StoredBytes(), text.substr(0, 1000) + text.substr(301000))) << "and redone";
}

TEST_F(UndoTest, ViewOnlyRefusesAndStartsNoStep) {
  LoadStorePages({"abc"});
  ResetUndo();
  Delete(0, 1);
  viewonly = 1;
  int records = Records();
  StartUndoStep();
  EXPECT_EQ(Records(), records);
  Undo(UNDO_TOGGLE);
  EXPECT_EQ(StoredBytes(), "bc");
  EXPECT_EQ(Message(), LoadedStoreString(236));
}

} // namespace
