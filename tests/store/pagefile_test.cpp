// Paging through a real page file on disk: the threshold, the slots, clean and dirty
// pages, a page file that cannot be written, and pages that cannot be read back.
#include "store/pagefile.h"

#include "app/pump.h"
#include "excmd/options.h"
#include "platform/faults.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "platform/user_test.h"
#include "store/changetext.h"
#include "tests/store/storetest.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The box script and log are global, so they are emptied before each test; otherwise answers or
// boxes left by an earlier test would upset the exact counts checked here. The threshold is set
// after the base SetUp so that this value is the one in effect.
class PageFileTest : public StoreTest {
protected:
  void SetUp() override {
    StoreTest::SetUp();
    PageThreshold = DEFAULT_PAGE_THRESHOLD;
    MessageBoxClearScript();
    MessageBoxResetLog();
  }
};

long FileSize(const char *name) {
  struct stat st;
  if (stat(name, &st) != 0) return -1;
  return static_cast<long>(st.st_size);
}

// Reads one page straight from the disk file, bypassing the store, so a test sees what was really
// written. A slot that is cut short or lies past the end gives an empty string, which cannot match
// a full page.
std::string ReadSlot(LONG offset) {
  std::ifstream in(PageFileName, std::ios::binary);
  in.seekg(offset);
  std::string slot(PAGE_SIZE, '\0');
  in.read(slot.data(), PAGE_SIZE);
  return in ? slot : std::string();
}

// The index counts from 0 while ordinals count from 1, so PageAt(3) has ordinal 4 in a freshly
// loaded text. Walking the chain does not read page bytes, so an evicted page stays evicted. An
// index past the chain gives nullptr.
Page *PageAt(DWORD index) {
  Page *p = FirstPage;
  while (index-- > 0 && p != nullptr) p = p->next;
  return p;
}

std::string PatternPage(DWORD i) {
  std::string s;
  for (DWORD j = 0; j < PAGE_SIZE; ++j) s += PatternByte(i, j);
  return s;
}

// Expected texts come from the string resources at the current language offset, so the box checks
// do not depend on the wording.
std::string LoadedString(int id) {
  char buffer[256];
  LoadString(hInst, static_cast<UINT>(id + LanguageBase), buffer, sizeof buffer);
  return buffer;
}

} // namespace

TEST_F(PageFileTest, HundredMegabytesKeepAtMost128BuffersAndOneSlotPerPage) {
  const DWORD pages = 25000; // 100 MB
  LoadPatternPages(pages);
  EXPECT_EQ(PagesInMemory, 128);
  ASSERT_NE(PageFileHandle, HFILE_ERROR);
  // Every page that went out has a slot of its own, and the file is exactly the slots
  // held: those and the pages of the last write batch still in memory (all but the
  // PAGE_BATCH_RESERVE newest of the 128 buffers go with a write).
  std::set<LONG> slots;
  for (Page *p = FirstPage; p != nullptr; p = p->next)
    if (p->fileOffset != NO_SLOT) { EXPECT_TRUE(slots.insert(p->fileOffset).second) << "slot shared"; }
  EXPECT_GE(slots.size(), pages - 128);
  EXPECT_LT(slots.size(), pages - 128 + (128 - PAGE_BATCH_RESERVE));
  EXPECT_EQ(FileSize(PageFileName), static_cast<long>(slots.size()) * PAGE_SIZE);
  // Pages went out in the order they were filled, each to its own slot.
  for (DWORD i = 0; i < pages - 128; i += 997)
    EXPECT_EQ(PageAt(i)->fileOffset, static_cast<LONG>(i) * PAGE_SIZE);
  EXPECT_EQ(ReadSlot(0), PatternPage(0));
  EXPECT_EQ(ReadSlot(static_cast<LONG>(pages - 129) * PAGE_SIZE), PatternPage(pages - 129));
  EXPECT_TRUE(StoreHoldsPattern(pages));
  EXPECT_LE(PagesInMemory, 128);
  EXPECT_TRUE(ChainIsConsistent());
  EXPECT_TRUE(MessageBoxLog().empty());
}

TEST_F(PageFileTest, PageFileIsPrivateAndDeletedOnReset) {
  LoadPatternPages(200);
  ASSERT_NE(PageFileHandle, HFILE_ERROR);
  char dir[512];
  ASSERT_TRUE(GetUserTempDir(dir, sizeof dir));
  std::string name = PageFileName;
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(name.rfind(std::string(dir) + "/~olm", 0), 0u) << name;
  EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
  struct stat st;
  // lstat does not follow a symbolic link, so the regular-file check applies to the name itself
  // and not to a link's target.
  ASSERT_EQ(lstat(name.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ResetTextStore();
  EXPECT_EQ(PageFileHandle, HFILE_ERROR);
  EXPECT_NE(lstat(name.c_str(), &st), 0) << "the page file is deleted";
  EXPECT_EQ(PageFileNextOffset, 0);
}

TEST_F(PageFileTest, TmpDirectorySettingChoosesTheDirectory) {
  std::string dir = TestDir() + "/pages";
  ASSERT_EQ(DosMkDir(dir.c_str()), 0u);
  char *saved = TmpDirectory;
  // The setting now points into the local string's buffer. It has to be put back before that
  // string goes out of scope, and the name is copied first so the checks can follow the restore.
  TmpDirectory = dir.data();
  UseSystemTempFolder = false;
  LoadPatternPages(200);
  std::string name = PageFileName;
  TmpDirectory = saved;
  UseSystemTempFolder = true;
  EXPECT_EQ(name.rfind(dir + "/~olm", 0), 0u) << name;
  EXPECT_TRUE(StoreHoldsPattern(200));
}

TEST_F(PageFileTest, CleanPagesAreDroppedWithoutWriting) {
  const DWORD pages = 600;
  LoadPatternPages(pages);
  // After loading, the last 128 pages exist only in memory. This first full read pushes them out,
  // so the file grows from 472 slots to 600 and later reads find a current slot for each page.
  EXPECT_TRUE(StoreHoldsPattern(pages)); // the last pages filled are written once here
  long size = FileSize(PageFileName);
  EXPECT_EQ(size, static_cast<long>(pages) * PAGE_SIZE);
  // Every write would now fail; reading the whole text twice swaps every page in and out
  // again, which must not write (and so must not ask the write-error question).
  FailNext(FAULT_WRITE, 1000000, ENOSPC);
  EXPECT_TRUE(StoreHoldsPattern(pages));
  EXPECT_TRUE(StoreHoldsPattern(pages));
  // An injected fault is used up by a write attempt, so an untouched count shows that no write was
  // even tried.
  EXPECT_EQ(FaultsPending(FAULT_WRITE), 1000000) << "no page was written";
  EXPECT_TRUE(MessageBoxLog().empty());
  EXPECT_EQ(FileSize(PageFileName), size);
  EXPECT_LE(PagesInMemory, 128);
}

TEST_F(PageFileTest, ChangedPageIsWrittenAgainToItsOwnSlot) {
  const DWORD pages = 400;
  LoadPatternPages(pages);
  EXPECT_TRUE(StoreHoldsPattern(pages)); // every page has its slot now
  Page *page = PageAt(3);
  ASSERT_EQ(page->bytes, nullptr);
  LONG slot = page->fileOffset;
  ASSERT_NE(slot, NO_SLOT);
  TextPos at = {page, 10};
  ASSERT_TRUE(ChangeText(&at, -1, 0));
  EXPECT_EQ(page->flags & PAGE_SAVED, 0);
  long size = FileSize(PageFileName);
  std::string model;
  for (DWORD i = 0; i < pages; ++i) model += PatternPage(i);
  model.erase(3 * PAGE_SIZE + 10, 1);
  EXPECT_EQ(StoredBytes(), model);
  ASSERT_EQ(page->bytes, nullptr) << "reading everything evicted it again";
  EXPECT_EQ(page->fileOffset, slot);
  EXPECT_EQ(FileSize(PageFileName), size) << "no new slot";
  std::string expected;
  for (DWORD j = 0; j < PAGE_SIZE; ++j)
    if (j != 10) expected += PatternByte(3, j);
  EXPECT_EQ(ReadSlot(slot).substr(0, PAGE_SIZE - 1), expected);
}

TEST_F(PageFileTest, WriteFailureAskedOnceAndYesKeepsEverythingInMemory) {
  FailNext(FAULT_WRITE, 1000000, ENOSPC);
  MessageBoxScriptAnswer(IDYES);
  const DWORD pages = 300;
  LoadPatternPages(pages);
  ASSERT_EQ(MessageBoxLog().size(), 1u) << "asked once for all the failures";
  const MessageBoxRecord &box = MessageBoxLog()[0];
  EXPECT_EQ(box.text, LoadedString(120));
  EXPECT_FALSE(box.text.empty());
  EXPECT_EQ(box.title, "Olmar");
  EXPECT_EQ(box.type & MB_TYPEMASK, MB_YESNO);
  EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONQUESTION);
  EXPECT_TRUE(WriteErrorAsked);
  EXPECT_EQ(WriteErrorAnswer, IDYES);
  // The stored Yes lets each later allocation go ahead although nothing can be evicted, so all 300
  // pages stay in memory instead of 128.
  EXPECT_EQ(PagesInMemory, static_cast<LONG>(pages)) << "memory grows beyond the threshold";
  EXPECT_TRUE(StoreHoldsPattern(pages));
  EXPECT_TRUE(ChainIsConsistent());
}

TEST_F(PageFileTest, OneFailedWriteOfABatchAsksAndLosesNothing) {
  struct Case {
    FaultKind fault;
    int answer;
  };
  const Case cases[] = {{FAULT_WRITE, IDYES}, {FAULT_WRITE_SHORT, IDYES}, {FAULT_WRITE, IDNO}};
  for (const Case &c : cases) {
    ResetFaults();
    MessageBoxResetLog();
    MessageBoxClearScript();
    WriteErrorAsked = false;
    ResetTextStore();
    ClosePageFile();
    // 96 pages went out in one whole batch (all but the reserve of the 128 buffers) and
    // were then evicted one by one without writing: the next eviction writes again, and
    // that write fails (the ones after it work).
    const DWORD loaded = 128 + (128 - PAGE_BATCH_RESERVE);
    LoadPatternPages(loaded);
    FailNext(c.fault, 1, ENOSPC);
    MessageBoxScriptAnswer(c.answer);
    std::string model;
    for (DWORD i = 0; i < loaded; ++i) model += PatternPage(i);
    std::string more(3000, 'm');
    TextPos end = {LastPage, LastPage->count};
    bool inserted = InsertBytes(&end, reinterpret_cast<const BYTE *>(more.data()), 3000);
    EXPECT_EQ(FaultsPending(c.fault), 0) << c.fault;
    ASSERT_GE(MessageBoxLog().size(), 1u) << c.fault;
    EXPECT_EQ(MessageBoxLog()[0].text, LoadedString(120));
    if (inserted) model += more;
    EXPECT_EQ(inserted, c.answer == IDYES) << c.fault;
    EXPECT_TRUE(SameBytes(StoredBytes(), model)) << c.fault << " " << c.answer;
    EXPECT_TRUE(ChainIsConsistent());
  }
}

namespace {

// Appends page i of the pattern to the text, as LoadPatternPages fills its pages.
void AppendPatternPage(DWORD i) {
  Page *page = NewPage();
  ASSERT_NE(page, nullptr) << "page " << i;
  page->ordinal = LastPage->ordinal + 1;
  LinkPageAfter(page, LastPage);
  for (DWORD j = 0; j < PAGE_SIZE; ++j) page->bytes[j] = static_cast<BYTE>(PatternByte(i, j));
  page->count = PAGE_SIZE;
  page->lineEnds = page->prev->lineEnds + CountLineEnds(page->bytes, page->count, nullptr);
  TotalLineEnds = static_cast<LONG>(page->lineEnds);
}

// Every page that holds a slot and PAGE_SAVED has its own bytes there on disk.
::testing::AssertionResult SavedSlotsHoldTheirPages(DWORD pages) {
  std::ifstream in(PageFileName, std::ios::binary);
  DWORD i = 0;
  for (Page *p = FirstPage; p != nullptr; p = p->next, ++i) {
    if (p->fileOffset == NO_SLOT || !(p->flags & PAGE_SAVED)) continue;
    std::string slot(PAGE_SIZE, '\0');
    in.seekg(p->fileOffset);
    in.read(slot.data(), PAGE_SIZE);
    if (!in || i >= pages || slot != PatternPage(i))
      return ::testing::AssertionFailure() << "slot of page " << i;
  }
  return ::testing::AssertionSuccess();
}

} // namespace

// The first write of pages goes out as one batch of the oldest pages never written; the
// batch stops at a page that may not go (pinned) and never takes the reserve of the most
// recently used pages. A batch that fails, wholly or in its middle, keeps every page of it
// in memory, and the pages' slots are written later with their own bytes.
TEST_F(PageFileTest, BatchesStopWherePagesMayNotGoAndAFailedOneKeepsEveryPage) {
  struct Case {
    DWORD pinned;    // page pinned during the eviction (or none)
    FaultKind fault; // fault of the batch's write (FAULT_KIND_COUNT: none)
    int answer;      // to the write-error question
    DWORD batch;     // pages the batch takes
  };
  const DWORD none = 100000;
  const DWORD full = 128 - PAGE_BATCH_RESERVE;
  const Case cases[] = {
      {none, FAULT_KIND_COUNT, 0, full},     {40, FAULT_KIND_COUNT, 0, 40},
      {1, FAULT_KIND_COUNT, 0, 0},           {none, FAULT_WRITE_SHORT, IDYES, full},
      {40, FAULT_WRITE_SHORT, IDYES, 40},    {none, FAULT_WRITE, IDYES, full},
      {none, FAULT_WRITE_SHORT, IDNO, full},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "pinned " << c.pinned << " fault " << c.fault << " answer "
                                    << c.answer);
    ResetFaults();
    MessageBoxResetLog();
    MessageBoxClearScript();
    WriteErrorAsked = false;
    ClosePageFile();
    LoadPatternPages(128);
    ASSERT_EQ(PagesInMemory, 128);
    bool failing = c.fault != FAULT_KIND_COUNT;
    if (failing) {
      FailNext(c.fault, 1, ENOSPC);
      MessageBoxScriptAnswer(c.answer);
    }
    {
      PagePin pin(c.pinned == none ? nullptr : PageAt(c.pinned));
      if (failing && c.answer == IDNO) {
        EXPECT_EQ(NewPage(), nullptr) << "the allocation that needed the batch fails";
        EXPECT_EQ(PagesInMemory, 128);
        EXPECT_TRUE(StoreHoldsPattern(128));
        EXPECT_EQ(MessageBoxLog().size(), 2u) << "the question, then no more memory";
        continue;
      }
      AppendPatternPage(128);
    }
    if (failing) {
      EXPECT_EQ(FaultsPending(c.fault), 0);
      ASSERT_EQ(MessageBoxLog().size(), 1u);
      EXPECT_EQ(PagesInMemory, 129) << "no page of the failed batch went";
      for (DWORD i = 0; i < 129; ++i) {
        EXPECT_NE(PageAt(i)->bytes, nullptr) << i;
        EXPECT_FALSE(PageAt(i)->flags & PAGE_SAVED) << i;
      }
    } else {
      EXPECT_TRUE(MessageBoxLog().empty());
      EXPECT_EQ(PagesInMemory, 128);
      DWORD written = c.batch == 0 ? 1 : c.batch; // no batch: the victim alone
      EXPECT_EQ(FileSize(PageFileName), static_cast<long>(written) * PAGE_SIZE);
      for (DWORD i = 0; i < 129; ++i) {
        Page *p = PageAt(i);
        EXPECT_EQ(p->fileOffset, i < written ? static_cast<std::int64_t>(i) * PAGE_SIZE : NO_SLOT) << i;
        EXPECT_EQ((p->flags & PAGE_SAVED) != 0, i < written) << i;
      }
      EXPECT_EQ(PageAt(0)->bytes, nullptr) << "the victim went";
    }
    EXPECT_TRUE(SavedSlotsHoldTheirPages(129));
    // Paging goes on: every page comes back as it was, and every slot holds its own page.
    for (DWORD i = 129; i < 700; ++i) AppendPatternPage(i);
    EXPECT_TRUE(StoreHoldsPattern(700));
    EXPECT_TRUE(SavedSlotsHoldTheirPages(700));
    EXPECT_LE(PagesInMemory, 129);
    EXPECT_TRUE(ChainIsConsistent());
  }
  // With more buffers than a batch can take, a batch is PAGE_BATCH_MAX pages.
  ResetFaults();
  ClosePageFile();
  PageThreshold = 2000; // 512 buffers
  LoadPatternPages(513);
  EXPECT_EQ(FileSize(PageFileName), static_cast<long>(PAGE_BATCH_MAX) * PAGE_SIZE);
  for (DWORD i = 1; i < 513; ++i)
    ASSERT_EQ((PageAt(i)->flags & PAGE_SAVED) != 0, i < static_cast<DWORD>(PAGE_BATCH_MAX)) << i;
  EXPECT_TRUE(SavedSlotsHoldTheirPages(513));
  for (DWORD i = 513; i < 1500; ++i) AppendPatternPage(i);
  EXPECT_TRUE(StoreHoldsPattern(1500));
  EXPECT_TRUE(SavedSlotsHoldTheirPages(1500));
  EXPECT_TRUE(ChainIsConsistent());
}

TEST_F(PageFileTest, WriteFailureAnsweredNoRefusesEveryLaterBuffer) {
  // Exactly 128 pages fill the allowance without any eviction, so the next NewPage is the first
  // call that has to write.
  LoadPatternPages(128);
  FailNext(FAULT_WRITE, 1000000, EIO);
  MessageBoxScriptAnswer(IDNO);
  EXPECT_EQ(NewPage(), nullptr);
  // The first refusal shows two boxes, the question and then the out-of-memory message. The answer
  // is remembered, so the second refusal adds only the message, making three.
  ASSERT_EQ(MessageBoxLog().size(), 2u);
  EXPECT_EQ(MessageBoxLog()[0].text, LoadedString(120));
  EXPECT_EQ(MessageBoxLog()[1].text, LoadedString(121)) << "No more virtual memory available";
  EXPECT_EQ(MessageBoxLog()[1].type & MB_ICONMASK, MB_ICONERROR);
  EXPECT_EQ(NewPage(), nullptr) << "every later allocation that needs a swap fails";
  EXPECT_EQ(MessageBoxLog().size(), 3u) << "without asking again";
  EXPECT_EQ(MessageBoxLog()[2].text, LoadedString(121));
  EXPECT_EQ(PagesInMemory, 128);
  EXPECT_TRUE(StoreHoldsPattern(128)) << "the text already there is intact";
}

TEST_F(PageFileTest, PageFileThatCannotBeCreatedIsSkipped) {
  // The number of faults equals the attempts made for one page file, so one whole opening fails
  // and the next one succeeds. Page 129 is the first that needs the file.
  FailNext(FAULT_OPEN, PAGE_FILE_ATTEMPTS, EACCES);
  LoadPatternPages(129);
  EXPECT_EQ(PagesInMemory, 129) << "the allocation went ahead without paging";
  EXPECT_EQ(PageFileHandle, HFILE_ERROR);
  LoadPatternPages(200);
  EXPECT_NE(PageFileHandle, HFILE_ERROR) << "the next allocation above the threshold tries again";
  EXPECT_EQ(PagesInMemory, 128);
  EXPECT_TRUE(MessageBoxLog().empty());
}

TEST_F(PageFileTest, FailedReloadGivesCodeFailEveryTimeAndTheMessageOnce) {
  LoadPatternPages(300);
  Page *lost = PageAt(5);
  Page *other = PageAt(9);
  ASSERT_EQ(lost->bytes, nullptr);
  ASSERT_EQ(other->bytes, nullptr);
  LONG inMemory = PagesInMemory;
  FailNext(FAULT_READ, 1, EIO);
  TextPos p = {lost, 0};
  EXPECT_EQ(PeekChar(&p), CODE_FAIL);
  ASSERT_EQ(MessageBoxLog().size(), 1u);
  EXPECT_EQ(MessageBoxLog()[0].text, LoadedString(124));
  EXPECT_EQ(MessageBoxLog()[0].title, LoadedString(123));
  EXPECT_EQ(MessageBoxLog()[0].type & MB_ICONMASK, MB_ICONERROR);
  EXPECT_EQ(lost->bytes, nullptr) << "the buffer of a failed read is given up";
  // Starting from a full set of 128, one page is evicted, a buffer is taken for the reload and
  // then released when the read fails: 128 - 1 + 1 - 1 = 127.
  EXPECT_EQ(PagesInMemory, inMemory - 1) << "one page made room, and the failed buffer is gone";
  // The read works again now, but the page must not show zeros in the meantime: the next
  // access reads the page from its slot or fails, never returns a byte that is not text.
  FailNext(FAULT_READ, 1, EIO);
  TextPos q = {lost, 3};
  EXPECT_EQ(GetChar(&q), CODE_FAIL);
  FailNext(FAULT_READ_SHORT, 1, EIO);
  TextPos r = {other, 0};
  EXPECT_EQ(PeekChar(&r), CODE_FAIL) << "a short read is a failure too";
  EXPECT_EQ(MessageBoxLog().size(), 1u) << "the fatal message is shown once per run";
  // All injected faults are used up by now, so this read succeeds. The earlier failures must not
  // have marked the page as lost for good.
  TextPos s = {lost, 0};
  EXPECT_EQ(PeekChar(&s), PatternByte(5, 0)) << "a later successful read gives the real bytes";
}

// Pages in consecutive slots are read back several at a time; a page changed and written
// again to its slot inside such a run is read back as changed, never from the bytes read
// before (every write drops what was read ahead), and the other pages of the run keep theirs.
TEST_F(PageFileTest, PagesReadAheadComeBackAsLastWritten) {
  LoadPatternPages(300);
  // Touched last to first, no page reads ahead (the one after it is in memory), and every
  // page gets its slot: the change below is then the only write.
  auto touchDown = [](DWORD from, DWORD to) {
    for (DWORD i = from + 1; i-- > to;) {
      TextPos t = {PageAt(i), 0};
      ASSERT_EQ(PeekChar(&t), PatternByte(i, 0)) << i;
    }
  };
  touchDown(299, 0);
  Page *first = PageAt(140); // pages 0 to 171 went to the slots in their order
  Page *changed = PageAt(142);
  ASSERT_EQ(first->bytes, nullptr);
  ASSERT_EQ(changed->bytes, nullptr);
  TextPos p = {first, 0};
  ASSERT_EQ(PeekChar(&p), PatternByte(140, 0)); // reads the slots of the pages behind it too
  TextPos c = {changed, 0};
  ASSERT_EQ(PeekChar(&c), PatternByte(142, 0));
  ASSERT_TRUE(ChangeText(&c, -1, 0));
  touchDown(299, 160); // 140 pages: more than the buffers in memory
  ASSERT_EQ(changed->bytes, nullptr) << "written to its slot again";
  TextPos again = {changed, 0};
  EXPECT_EQ(PeekChar(&again), PatternByte(142, 1));
  EXPECT_EQ(changed->count, PAGE_SIZE - 1);
  for (DWORD i = 140; i < 156; ++i) {
    if (i == 142) continue;
    TextPos t = {PageAt(i), 0};
    for (WORD k = 0; k < PAGE_SIZE; k += 997) {
      t.offset = k;
      ASSERT_EQ(PeekChar(&t), PatternByte(i, k)) << i << " " << k;
    }
  }
  EXPECT_TRUE(ChainIsConsistent());
}

// Pages read back one after another take over the buffers of the pages swapped out for
// them: each must then hold exactly its own bytes (short pages among full ones), read
// forward and backward, twice.
TEST_F(PageFileTest, PagesReadBackIntoBuffersOfOthersHoldOnlyTheirOwnBytes) {
  const DWORD pages = 300;
  LoadPatternPages(pages);
  std::string model;
  for (DWORD i = 0; i < pages; ++i) model += PatternPage(i);
  // Every seventh page shortened by a varying amount, at a varying place.
  DWORD start = 0;
  for (DWORD i = 0; i < pages; ++i) {
    Page *page = PageAt(i);
    if (i % 7 == 3) {
      WORD at = static_cast<WORD>((i * 131) % 3000);
      LONG cut = 1 + static_cast<LONG>((i * 37) % 900);
      TextPos t = {page, at};
      ASSERT_NE(PeekChar(&t), CODE_FAIL);
      ASSERT_TRUE(ChangeText(&t, -cut, 0)) << i;
      model.erase(start + at, static_cast<size_t>(cut));
    }
    start += PageAt(i)->count;
  }
  auto check = [&](bool forward) {
    std::vector<Page *> order;
    for (Page *p = FirstPage; p != nullptr; p = p->next) order.push_back(p);
    std::vector<DWORD> starts;
    DWORD offset = 0;
    for (Page *p : order) {
      starts.push_back(offset);
      offset += p->count;
    }
    ASSERT_EQ(offset, model.size());
    for (size_t n = 0; n < order.size(); ++n) {
      size_t k = forward ? n : order.size() - 1 - n;
      Page *p = order[k];
      TextPos t = {p, 0};
      ASSERT_NE(PeekChar(&t), CODE_FAIL) << k;
      ASSERT_NE(p->bytes, nullptr);
      ASSERT_EQ(std::string(reinterpret_cast<const char *>(p->bytes), p->count),
                model.substr(starts[k], p->count))
          << "page " << k;
    }
  };
  for (int round = 0; round < 2; ++round) {
    check(true);
    check(false);
  }
  EXPECT_TRUE(ChainIsConsistent());
}

TEST_F(PageFileTest, NoReloadMessageOnceTheSessionEnds) {
  LoadPatternPages(200);
  // With paging disabled and the file closed, page 0 cannot be read back: the access still reports
  // CODE_FAIL, but no box appears. The flag is global and is reset below for the tests that
  // follow.
  PagingDisabled = true;
  ClosePageFile();
  TextPos p = {PageAt(0), 0};
  EXPECT_EQ(PeekChar(&p), CODE_FAIL);
  EXPECT_FALSE(OpenPageFile());
  PagingDisabled = false;
  EXPECT_TRUE(MessageBoxLog().empty());
}

TEST_F(PageFileTest, TextsOfMoreThan65535PagesKeepTheirOrder) {
  // 66000 full pages (264 MB) through a real page file with 16 buffers in memory: a 16-bit
  // ordinal would wrap at page 65536 and order the pages behind it before the first ones.
  PageThreshold = 64;
  const DWORD pages = 66000;
  LoadPatternPages(pages);
  EXPECT_LE(PagesInMemory, 16);
  EXPECT_EQ(FileSize(PageFileName), static_cast<long>(pages - 16) * PAGE_SIZE);
  ASSERT_EQ(PageCount, pages);
  TextPos early = {PageAt(65000), 10};
  TextPos late = {PageAt(65600), 10};
  EXPECT_LT(ComparePos(&early, &late), 0);
  EXPECT_GT(ComparePos(&late, &early), 0);
  TextPos first = {FirstPage, 0};
  EXPECT_LT(ComparePos(&first, &late), 0);
  // Splitting a full page far behind 65535 numbers the new page between its neighbours.
  TextPos at = late;
  at.offset = 100;
  ASSERT_TRUE(ChangeText(&at, 1, 0));
  at.page->bytes[at.offset] = '#';
  EXPECT_EQ(PageCount, pages + 1);
  EXPECT_TRUE(OrdinalsOrderTheChain());
  TextPos behind = {late.page->next, 0};
  EXPECT_LT(ComparePos(&early, &behind), 0);
  EXPECT_LT(ComparePos(&at, &behind), 0);
  EXPECT_EQ(PosOffset(&at), 65600u * PAGE_SIZE + 100);
  TextPos hash = PosAtOffset(65600u * PAGE_SIZE + 100);
  EXPECT_EQ(PeekChar(&hash), '#');
  TextPos end = {LastPage, 0};
  EXPECT_EQ(PeekChar(&end), static_cast<BYTE>(PatternByte(pages - 1, 0))) << "the last page reads back";
  EXPECT_LE(PagesInMemory, 16);
}

// Slots past 2 GiB: the page file takes 64-bit offsets, so every text the store accepts can
// be paged (the file is sparse here: only the slots written take room on the disk).
TEST_F(PageFileTest, SlotsPastTwoGibibytesAreWrittenAndReadBack) {
  ResetTextStore();
  ASSERT_TRUE(OpenPageFile());
  const std::int64_t start = std::int64_t{3} << 30;
  PageFileNextOffset = start;
  const DWORD pages = 300;
  DWORD lines = 0;
  for (DWORD i = 0; i < pages; ++i) {
    Page *page = FirstPage;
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
  TotalLineEnds = static_cast<LONG>(lines);
  EXPECT_TRUE(StoreHoldsPattern(pages));
  EXPECT_EQ(PageAt(0)->fileOffset, start);
  EXPECT_GT(PageFileNextOffset, start);
  struct stat st;
  ASSERT_EQ(stat(PageFileName, &st), 0);
  EXPECT_GT(static_cast<std::int64_t>(st.st_size), start);
  EXPECT_TRUE(StoreHoldsPattern(pages)) << "read back a second time";
  EXPECT_TRUE(MessageBoxLog().empty()) << "no page-file question";
  ResetTextStore();
}
