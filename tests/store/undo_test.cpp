// The undo log over the real store: the four modes, discarding undone steps, the save
// point and the modified flag, the memory limit that drops whole steps, separate blocks
// for large deletions, and an undo that a pending interrupt request cannot cut short.
#include "undo/undo.h"

#include "app/pump.h"
#include "display/status.h"
#include "excmd/options.h"
#include "files/readfile.h"
#include "files/writefile.h"
#include "platform/faults.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "platform/user_test.h"
#include "shell/toolbar.h"
#include "store/changetext.h"
#include "store/pagefile.h"
#include "tests/store/storetest.h"
#include "undo/undostream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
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

  // Replaces one byte in every `every` from `from` on by 'Y' in one step, as ":%s" does
  // (a deletion and an insertion at each place): one record per place.
  static int ReplaceEvery(DWORD from, DWORD every) {
    StartUndoStep();
    int places = 0;
    TextPos p = PosAtOffset(from);
    const DWORD end = TextLength(); // the replacements keep the length
    for (DWORD off = from; off < end; off += every) {
      if (!ChangeTextAt(&p, -1, 0, off) || !ChangeTextAt(&p, 1, 0, off)) return places;
      p.page->bytes[p.offset] = 'Y';
      ++places;
      MoveForward(&p, every);
    }
    SetModified();
    return places;
  }

  // Lines of letters, a line end every 61 bytes.
  static std::string Letters(std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += static_cast<char>(i % 61 == 60 ? '\n' : 'a' + i % 23);
    return text;
  }

  static std::string Message() { return StatusFieldText(FIELD_MESSAGE); }
  static void ClearMessage() { SetStatusField(FIELD_MESSAGE, "", STYLE_NORMAL); }

  static int Records() { return UndoHead == UNDO_NONE ? 0 : static_cast<int>(UndoTail - UndoHead + 1); }
};

TEST_F(UndoTest, TypedTextIsOneRecordThatToggles) {
  LoadStorePages({"hello\n"});
  ResetUndo();
  Type(0, "abc");
  EXPECT_EQ(Records(), 1) << "text typed in one go is one record";
  UndoRecord tail;
  ASSERT_TRUE(GetUndoRecord(UndoTail, &tail));
  EXPECT_EQ(tail.inserted, 3u);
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
  UndoRecord tail;
  ASSERT_TRUE(GetUndoRecord(UndoTail, &tail));
  EXPECT_TRUE(tail.flags & UNDO_BLOCK);
  EXPECT_EQ(tail.deleted, 70000u);
  EXPECT_EQ(UndoMemory - before, UNDO_HEADER_CHARGE + 70000u);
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
  EXPECT_EQ(UndoPosition, UNDO_NONE) << "everything was undone";
  EXPECT_TRUE(ChainIsConsistent());
  InterruptRequest = false;
  Undo(UNDO_TOGGLE);
  EXPECT_TRUE(SameBytes(StoredBytes(), text.substr(0, 1000) + text.substr(301000))) << "and redone";
}

TEST_F(UndoTest, ALogLargerThanItsBuffersGoesToThePageFileAndUndoesExactly) {
  // Ten buffers for the text, four chunks for the log: a deletion of 600 KB and 50,000
  // one-byte replacements put the log's saved bytes and records in the page file beside
  // the text's pages; undo, redo and undo again read them back.
  PageThreshold = 40;
  const std::string text = Letters(1000000);
  LoadStoreBytes(text);
  ResetUndo();
  Delete(1000, 600000);
  const std::string deleted = text.substr(0, 1000) + text.substr(601000);
  ASSERT_TRUE(SameBytes(StoredBytes(), deleted));
  ASSERT_EQ(ReplaceEvery(0, 8), 50000);
  const std::string replaced = StoredBytes();
  // The text's own slots take at most the text (about 250 pages); the log's 2.2 MB are
  // there too but for the four chunks in memory.
  EXPECT_GT(PageFileNextOffset, static_cast<std::int64_t>(text.size()) + 1500000);
  EXPECT_LE(UndoBuffersInMemory(), UndoBufferBudget());
  EXPECT_EQ(UndoMemory, 50001 * UNDO_HEADER_CHARGE + 600000 + 50000)
      << "the limit counts the log wherever it is";
  Undo(UNDO_TOGGLE);
  EXPECT_TRUE(SameBytes(StoredBytes(), deleted));
  Undo(UNDO_TOGGLE);
  EXPECT_TRUE(SameBytes(StoredBytes(), replaced)) << "redo";
  Undo(UNDO_TOGGLE);
  EXPECT_TRUE(SameBytes(StoredBytes(), deleted));
  Undo(UNDO_ONE_STEP);
  EXPECT_TRUE(SameBytes(StoredBytes(), text));
  EXPECT_TRUE(ChainIsConsistent());
  EXPECT_LE(UndoBuffersInMemory(), UndoBufferBudget());
  // A new change discards the undone steps; its records take the runs they gave back.
  std::int64_t size = PageFileNextOffset;
  ASSERT_EQ(ReplaceEvery(3, 16), 62500);
  EXPECT_LE(PageFileNextOffset, size + 2 * static_cast<std::int64_t>(SLOT_RUN_BYTES))
      << "the runs are used again";
  Undo(UNDO_TOGGLE);
  EXPECT_TRUE(SameBytes(StoredBytes(), text));
  EXPECT_TRUE(ChainIsConsistent());
}

// A text held in memory (250 buffers) with a log of more than its 16 chunks: only the log
// uses the page file.
class UndoPagingFaultTest : public UndoTest {
protected:
  void SetUp() override {
    UndoTest::SetUp();
    MessageBoxClearScript();
    MessageBoxResetLog();
    PageThreshold = 1000;
  }
};

TEST_F(UndoPagingFaultTest, AFailedWriteOfTheLogAsksOnceAndLosesNothing) {
  const std::string text = Letters(200000);
  const std::string cut = text.substr(1000, 150000);
  for (int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer);
    ResetFaults();
    MessageBoxResetLog();
    WriteErrorAsked = false;
    LoadStoreBytes(text);
    ResetUndo();
    FailNext(FAULT_WRITE, 1000000, ENOSPC);
    MessageBoxScriptAnswer(answer);
    // 150 KB deleted and put back, then three times 50,000 replacements: 4.9 MB of log.
    Delete(1000, 150000);
    StartUndoStep();
    TextPos at = PosAtOffset(1000);
    ASSERT_TRUE(InsertBytes(&at, reinterpret_cast<const BYTE *>(cut.data()), 150000));
    for (int round = 0; round < 3; ++round) ASSERT_EQ(ReplaceEvery(0, 4), 50000);
    ASSERT_EQ(MessageBoxLog().size(), 1u) << "asked once";
    EXPECT_EQ(MessageBoxLog()[0].text, LoadedStoreString(120));
    ResetFaults();
    UndoRef records = UndoHead == UNDO_NONE ? 0 : UndoTail - UndoHead + 1;
    if (answer == IDYES) {
      EXPECT_EQ(records, 150002u);
      EXPECT_GT(UndoBuffersInMemory(), UndoBufferBudget()) << "memory grew instead";
      Undo(UNDO_TOGGLE);
      for (int step = 1; step < 5; ++step) Undo(UNDO_ONE_STEP);
      EXPECT_TRUE(SameBytes(StoredBytes(), text)) << "every step came back";
    } else {
      // A change that could not be recorded leaves the log given up (an older record would
      // put its bytes back at the wrong place), and the rest of its command unrecorded;
      // the text is untouched by it, and the next command is recorded on a new log.
      EXPECT_EQ(records, 0u);
      EXPECT_EQ(UndoMemory, 0u);
      EXPECT_FALSE(UndoAvailable);
      EXPECT_LE(UndoBuffersInMemory(), UndoBufferBudget());
      std::string replaced = text;
      for (std::size_t i = 0; i < replaced.size(); i += 4) replaced[i] = 'Y';
      EXPECT_TRUE(SameBytes(StoredBytes(), replaced));
      ClearMessage();
      Undo(UNDO_TOGGLE);
      EXPECT_EQ(Message(), LoadedStoreString(219));
      Delete(10, 3000);
      Undo(UNDO_TOGGLE);
      EXPECT_TRUE(SameBytes(StoredBytes(), replaced));
      EXPECT_EQ(UndoPosition, UNDO_NONE);
    }
    EXPECT_TRUE(ChainIsConsistent());
  }
}

TEST_F(UndoPagingFaultTest, ALogThatCannotBeReadBackStopsTheUndoWithTheRecordInEffect) {
  const std::string text = Letters(320000);
  LoadStoreBytes(text);
  ResetUndo();
  ASSERT_EQ(ReplaceEvery(0, 8), 40000); // 1.3 MB of records: the oldest are in the page file
  const std::string replaced = StoredBytes();
  FailNext(FAULT_READ, 1, EIO);
  Undo(UNDO_TOGGLE);
  EXPECT_EQ(FaultsPending(FAULT_READ), 0);
  ASSERT_EQ(MessageBoxLog().size(), 1u);
  EXPECT_EQ(MessageBoxLog()[0].text, LoadedStoreString(124));
  // The newest replacements were undone, the older ones (whose records could not be read)
  // are still in effect: the text is the replaced one up to a point and the original after.
  std::string now = StoredBytes();
  ASSERT_EQ(now.size(), text.size());
  std::size_t split = 0;
  while (split < now.size() && now[split] == replaced[split]) ++split;
  EXPECT_GT(split, 0u);
  EXPECT_LT(split, now.size());
  EXPECT_TRUE(SameBytes(now.substr(split), text.substr(split)));
  EXPECT_TRUE(ChainIsConsistent());
  // Once the page file reads again, the undo goes on from the record that stayed.
  Undo(UNDO_ONE_STEP);
  EXPECT_TRUE(SameBytes(StoredBytes(), text));
  EXPECT_EQ(MessageBoxLog().size(), 1u);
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
