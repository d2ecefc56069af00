// Reading and writing files through the real read loop, page store and write path.
#include "display/status.h"
#include "excmd/excmd.h"
#include "excmd/options.h"
#include "files/arglist.h"
#include "files/readfile.h"
#include "files/writefile.h"
#include "platform/faults.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "platform/user_test.h"
#include "settings/settings.h"
#include "store/changetext.h"
#include "store/pagefile.h"
#include "store/textpos.h"
#include "tests/support/storetext.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A failed read is reported but does not stop the test; the caller then compares whatever was
// read.
std::string FileBytes(const std::string &name) {
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(name, bytes)) << name;
  return bytes;
}

class FilesTest : public testing::Test {
protected:
  void SetUp() override {
    ResetFaults();
    MessageBoxClearScript();
    MessageBoxResetLog();
    Modified = false;
    SetForceFlag(0);
    CurrentName[0] = 0;
    readonly = 0;
    viewonly = 0;
    terse = 0;
    ClearArgs();
    NewUntitledText(HWND(), false);
  }
};

// Every byte comes back exactly, whatever the line ends and wherever the page edges fall.
TEST_F(FilesTest, RoundTripKeepsEveryByte) {
  std::mt19937 random(7);
  std::string all256;
  for (int i = 0; i < 256; ++i) all256 += static_cast<char>(i);
  std::string randomBytes;
  for (int i = 0; i < 20000; ++i) randomBytes += static_cast<char>("ab\r\n\0\x1e\xe9"[random() % 7]);
  const std::string cases[] = {
      "",
      "abc",
      "a\r\nb\rc\nd\0e\x1e",
      std::string(3999, 'x') + "\r\n" + "tail",
      std::string(3999, 'x') + "\r" + "\n",
      std::string(4000, 'y'),
      std::string(4001, 'z'),
      std::string(4000, '\r'),
      all256 + all256,
      randomBytes,
  };
  int n = 0;
  for (const std::string &bytes : cases) {
    std::string name = "round" + std::to_string(n++) + ".txt";
    ASSERT_TRUE(WriteWholeFile(name, bytes));
    ASSERT_TRUE(ReadTextFile(name.c_str(), false)) << name;
    EXPECT_EQ(StoredBytes(), bytes) << name;
    ASSERT_TRUE(WriteCurrent(""));
    EXPECT_EQ(FileBytes(name), bytes) << name;
    EXPECT_FALSE(Modified);
  }
}

TEST_F(FilesTest, CrLfAtPageEdgeStaysTogether) {
  std::string bytes = std::string(3999, 'a') + "\r\n";
  ASSERT_TRUE(WriteWholeFile("edge.txt", bytes));
  ASSERT_TRUE(ReadTextFile("edge.txt", false));
  ASSERT_NE(FirstPage->next, nullptr);
  EXPECT_EQ(FirstPage->count, 3999);
  EXPECT_EQ(FirstPage->next->count, 2);
  EXPECT_EQ(TotalLineEnds, 1);
  EXPECT_EQ(FirstPage->next->lineEnds, 1u);
  EXPECT_GT(FirstPage->next->ordinal, FirstPage->ordinal);
  EXPECT_TRUE(OrdinalsOrderTheChain());
}

TEST_F(FilesTest, LineEndStyleDecidesNewLinesAndSuffix) {
  struct Case {
    const char *bytes;
    int code;
    const char *suffix;
  } cases[] = {
      {"a\nb\n", 10, " [Lf]"}, {"a\rb\r", 13, " [Cr]"}, {"a\nb\r\nc\n", 256, ""},
      {"abc", 256, ""},        {"\n", 256, ""},         {"a\rb\nc", 10, " [Lf]"},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(WriteWholeFile("style.txt", c.bytes));
    ASSERT_TRUE(ReadTextFile("style.txt", false));
    EXPECT_EQ(NewlineCode, c.code) << c.bytes;
    EXPECT_STREQ(LineEndSuffix, c.suffix) << c.bytes;
  }
}

TEST_F(FilesTest, ReadMessageCountsUnterminatedLastLine) {
  ASSERT_TRUE(WriteWholeFile("abc.txt", "abc"));
  ASSERT_TRUE(ReadTextFile("abc.txt", false));
  // The blank before the number matters: without it "1 lines" would also be found in "11 lines".
  // "abc" counts as one line though nothing ends it, while "a\nb\n" is two lines, not three.
  EXPECT_NE(StatusFieldText(FIELD_MESSAGE).find(" 1 lines, 3 characters"), std::string::npos)
      << StatusFieldText(FIELD_MESSAGE);
  ASSERT_TRUE(WriteWholeFile("two.txt", "a\nb\n"));
  ASSERT_TRUE(ReadTextFile("two.txt", false));
  EXPECT_NE(StatusFieldText(FIELD_MESSAGE).find(" 2 lines, 4 characters"), std::string::npos)
      << StatusFieldText(FIELD_MESSAGE);
}

TEST_F(FilesTest, MissingFileIsANewFileWithOneEmptyLine) {
  EXPECT_FALSE(ReadTextFile("nothere.txt", false));
  EXPECT_TRUE(NotEdited);
  EXPECT_EQ(StoredBytes(), "\n");
  EXPECT_EQ(TotalLineEnds, 1);
  EXPECT_NE(StatusFieldText(FIELD_MESSAGE).find("[New file]"), std::string::npos);
  EXPECT_STREQ(CurrentName, "nothere.txt");
}

TEST_F(FilesTest, InsertReadPutsBytesBehindTheLine) {
  ASSERT_TRUE(WriteWholeFile("base.txt", "one\ntwo\nthree\n"));
  ASSERT_TRUE(WriteWholeFile("ins.txt", "X\nY\n"));
  ASSERT_TRUE(ReadTextFile("base.txt", false));
  ASSERT_TRUE(ReadIntoText(1, "ins.txt"));
  EXPECT_EQ(StoredBytes(), "one\nX\nY\ntwo\nthree\n");
  EXPECT_EQ(TotalLineEnds, 5);
  EXPECT_TRUE(Modified);
  EXPECT_TRUE(OrdinalsOrderTheChain());
  ASSERT_TRUE(ReadIntoText(0, "ins.txt"));
  EXPECT_EQ(StoredBytes(), "X\nY\none\nX\nY\ntwo\nthree\n");
  EXPECT_EQ(TotalLineEnds, 7);
}

TEST_F(FilesTest, InsertReadRefusedInViewOnly) {
  ASSERT_TRUE(WriteWholeFile("ins.txt", "X\n"));
  viewonly = 1;
  // With true the file is read into the present text instead of replacing it, which is a change
  // and so is refused in view-only mode.
  EXPECT_FALSE(ReadTextFile("ins.txt", true));
  EXPECT_NE(StatusFieldText(FIELD_MESSAGE).find("File cannot be changed"), std::string::npos);
}

TEST_F(FilesTest, LineRangesAndAppend) {
  ASSERT_TRUE(WriteWholeFile("lines.txt", "1\n2\n3\n"));
  ASSERT_TRUE(ReadTextFile("lines.txt", false));
  ASSERT_TRUE(WriteText(2, 3, "part.txt", 0));
  EXPECT_EQ(FileBytes("part.txt"), "2\n3\n");
  EXPECT_FALSE(WholeTextWritten);
  ASSERT_TRUE(WriteText(1, 5, "whole.txt", 0)); // past the end: the whole text
  EXPECT_EQ(FileBytes("whole.txt"), "1\n2\n3\n");
  EXPECT_TRUE(WholeTextWritten);
  EXPECT_TRUE(WriteText(4, TO_TEXT_END, "beyond.txt", 0)); // nothing to write
  std::string unread;
  EXPECT_FALSE(ReadWholeFile("beyond.txt", unread));
  ASSERT_TRUE(WriteText(1, 1, ">> part.txt", 0));
  EXPECT_EQ(FileBytes("part.txt"), "2\n3\n1\n");
}

TEST_F(FilesTest, AppendNeverMarksTheTextSaved) {
  ASSERT_TRUE(WriteWholeFile("cur.txt", "a\n"));
  ASSERT_TRUE(ReadTextFile("cur.txt", false));
  SetModified();
  // Without a name, ">>" appends to the current file. The disk then holds the text twice and no
  // longer matches the store, so the text must stay modified.
  ASSERT_TRUE(WriteText(WHOLE_TEXT, WHOLE_TEXT, ">>", 0));
  EXPECT_TRUE(Modified);
  EXPECT_EQ(FileBytes("cur.txt"), "a\na\n");
}

TEST_F(FilesTest, EmptiedTextWritesAnEmptyFile) {
  ASSERT_TRUE(WriteWholeFile("empty.txt", "content\n"));
  ASSERT_TRUE(ReadTextFile("empty.txt", false));
  TextPos start{FirstPage, 0};
  // "content\n" is 8 bytes, so a change of -8 at offset 0 deletes everything. The write must then
  // empty the file rather than leave the old content.
  ASSERT_TRUE(ChangeText(&start, -8, 0));
  ASSERT_TRUE(WriteCurrent(""));
  EXPECT_EQ(FileBytes("empty.txt"), "");
}

TEST_F(FilesTest, ExistingOtherFileAsksAndCancelKeepsIt) {
  ASSERT_TRUE(WriteWholeFile("mine.txt", "new\n"));
  ASSERT_TRUE(WriteWholeFile("other.txt", "old\n"));
  ASSERT_TRUE(ReadTextFile("mine.txt", false));
  // The answer is queued before the call that asks. Cancel makes the write return false and leaves
  // the other file as it was.
  MessageBoxScriptAnswer(IDCANCEL);
  EXPECT_FALSE(WriteText(WHOLE_TEXT, WHOLE_TEXT, "other.txt", 0));
  ASSERT_EQ(MessageBoxLog().size(), 1u);
  EXPECT_EQ(MessageBoxLog()[0].text, "Existing file will be overwritten!");
  EXPECT_EQ(FileBytes("other.txt"), "old\n");
  MessageBoxScriptAnswer(IDOK);
  EXPECT_TRUE(WriteText(WHOLE_TEXT, WHOLE_TEXT, "other.txt", 0));
  EXPECT_EQ(FileBytes("other.txt"), "new\n");
  EXPECT_TRUE(WriteText(WHOLE_TEXT, WHOLE_TEXT, "other.txt", WRITE_FORCED)); // no question
  // One box for each of the two unforced writes; the forced one added none.
  EXPECT_EQ(MessageBoxLog().size(), 2u);
}

TEST_F(FilesTest, FileChangedOnDiskAsks) {
  ASSERT_TRUE(WriteWholeFile("changed.txt", "first\n"));
  ASSERT_TRUE(ReadTextFile("changed.txt", false));
  // A sleep of zero gives no delay, so both writes may carry the same time in whole seconds. Their
  // sizes, 6 and 24 bytes, differ in any case.
  sleep(0);
  ASSERT_TRUE(WriteWholeFile("changed.txt", "someone else wrote this\n"));
  MessageBoxScriptAnswer(IDCANCEL);
  EXPECT_FALSE(WriteCurrent(""));
  ASSERT_EQ(MessageBoxLog().size(), 1u);
  EXPECT_EQ(MessageBoxLog()[0].text, "File on disk has been modified.\nOverride changes?");
  EXPECT_EQ(FileBytes("changed.txt"), "someone else wrote this\n");
}

// A text larger than the buffers in memory goes through the page file while it is read and
// comes back from it while it is written, in blocks that cut pages anywhere: every byte comes
// back, with CR LF pairs and lone CRs at page ends, read-block ends and write-block ends, and
// appending (which writes from the old end, not from a block edge) as well.
TEST_F(FilesTest, TextsLargerThanMemoryComeBackExactlyThroughThePageFile) {
  std::mt19937 random(11);
  std::string bytes;
  while (bytes.size() < 2500000) bytes += "abcdefghij\r\n\n\r"[random() % 14];
  for (size_t at :
       {size_t{3999}, size_t{7998}, size_t{65535}, size_t{131071}, size_t{262143}, size_t{1999999}}) {
    bytes[at] = '\r'; // a CR at a page end, a read block's end, a write block's end
    bytes[at + 1] = at % 2 ? '\n' : 'x';
  }
  ASSERT_TRUE(WriteWholeFile("large.txt", bytes));
  ASSERT_TRUE(ReadTextFile("large.txt", false));
  ASSERT_NE(PageFileHandle, HFILE_ERROR) << "the text went through the page file";
  EXPECT_TRUE(StoredBytes() == bytes);
  LONG ends = 0;
  for (size_t i = 0; i < bytes.size(); ++i)
    ends += bytes[i] == '\n' ? (i == 0 || bytes[i - 1] != '\r' ? 1 : 0) : bytes[i] == '\r' ? 1 : 0;
  EXPECT_EQ(TotalLineEnds, ends);
  ASSERT_TRUE(WriteText(WHOLE_TEXT, WHOLE_TEXT, "copy.txt", WRITE_FORCED));
  EXPECT_TRUE(FileBytes("copy.txt") == bytes);
  ASSERT_TRUE(WriteWholeFile("grown.txt", "12345"));
  ASSERT_TRUE(WriteText(WHOLE_TEXT, WHOLE_TEXT, ">> grown.txt", 0));
  EXPECT_TRUE(FileBytes("grown.txt") == "12345" + bytes);
  ASSERT_TRUE(WriteText(2, TO_TEXT_END, "tail.txt", WRITE_FORCED)); // from the second line on
  size_t second = bytes.find_first_of("\r\n");
  second += bytes.compare(second, 2, "\r\n") == 0 ? 2 : 1;
  EXPECT_TRUE(FileBytes("tail.txt") == bytes.substr(second));
  // A write that fails in its third block leaves the file as it was.
  SetModified();
  FailAfter(FAULT_WRITE_SHORT, 2, 1, ENOSPC);
  EXPECT_FALSE(WriteCurrent(""));
  EXPECT_EQ(FaultsPending(FAULT_WRITE_SHORT), 0);
  EXPECT_TRUE(FileBytes("large.txt") == bytes);
  EXPECT_TRUE(Modified);
  MessageBoxResetLog();
  ASSERT_TRUE(WriteCurrent(""));
  EXPECT_TRUE(FileBytes("large.txt") == bytes);
  EXPECT_FALSE(Modified);
  for (const char *name : {"large.txt", "copy.txt", "grown.txt", "tail.txt"}) std::remove(name);
}

TEST_F(FilesTest, FailedWriteLeavesTheOldBytes) {
  // Larger than one block of writing (so the failure comes after some bytes went out), and
  // small enough to stay in memory (no page-file write takes the fault).
  std::string old = std::string(270000, 'o');
  ASSERT_TRUE(WriteWholeFile("keep.txt", old));
  ASSERT_TRUE(ReadTextFile("keep.txt", false));
  SetModified();
  // The second block's write fails: the disk file must still hold every old byte.
  FailAfter(FAULT_WRITE, 1, 1, ENOSPC);
  EXPECT_FALSE(WriteCurrent(""));
  EXPECT_EQ(FileBytes("keep.txt"), old);
  EXPECT_TRUE(Modified);
  EXPECT_NE(StatusFieldText(FIELD_MESSAGE).find("WRITE ERROR"), std::string::npos);
}

TEST_F(FilesTest, HardLinkedFileIsRewrittenInPlace) {
  ASSERT_TRUE(WriteWholeFile("linked.txt", "before\n"));
  // Both names now share one inode. Replacing the file through a rename would give linked.txt a
  // new inode and leave alias.txt with the old text; hence the content and the inode numbers are
  // both compared.
  ASSERT_EQ(link("linked.txt", "alias.txt"), 0);
  ASSERT_TRUE(ReadTextFile("linked.txt", false));
  TextPos start{FirstPage, 0};
  // Removes "bef" from "before\n" and leaves "ore\n".
  ASSERT_TRUE(ChangeText(&start, -3, 0));
  ASSERT_TRUE(WriteCurrent(""));
  EXPECT_EQ(FileBytes("alias.txt"), "ore\n");
  struct stat a, b;
  ASSERT_EQ(stat("linked.txt", &a), 0);
  ASSERT_EQ(stat("alias.txt", &b), 0);
  EXPECT_EQ(a.st_ino, b.st_ino);
}

TEST_F(FilesTest, SymbolicLinkKeepsTheLink) {
  ASSERT_TRUE(WriteWholeFile("real.txt", "x\n"));
  ASSERT_EQ(symlink("real.txt", "link.txt"), 0);
  ASSERT_TRUE(ReadTextFile("link.txt", false));
  SetModified();
  ASSERT_TRUE(WriteCurrent(""));
  struct stat st;
  // lstat looks at the link itself, where stat would follow it. A write that renamed a new file
  // over the name would have left a regular file here.
  ASSERT_EQ(lstat("link.txt", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(FileBytes("real.txt"), "x\n");
}

TEST_F(FilesTest, ModeIsKept) {
  ASSERT_TRUE(WriteWholeFile("mode.txt", "m\n"));
  // chmod sets the mode exactly, whereas a mode given on creation would pass through the umask.
  ASSERT_EQ(chmod("mode.txt", 0640), 0);
  ASSERT_TRUE(ReadTextFile("mode.txt", false));
  ASSERT_TRUE(WriteCurrent(""));
  struct stat st;
  ASSERT_EQ(stat("mode.txt", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(FilesTest, DirectoryAsTargetIsRefused) {
  ASSERT_EQ(mkdir("adir", 0700), 0);
  // Forcing skips the question about overwriting but cannot turn a directory into a file; the
  // message names the target.
  EXPECT_FALSE(WriteText(WHOLE_TEXT, WHOLE_TEXT, "adir", WRITE_FORCED));
  EXPECT_NE(StatusFieldText(FIELD_MESSAGE).find("adir"), std::string::npos);
}

TEST_F(FilesTest, TooLongNameIsRefusedNotCut) {
  std::string name(300, 'n');
  EXPECT_FALSE(ReadTextFile(name.c_str(), false));
  EXPECT_FALSE(WriteText(WHOLE_TEXT, WHOLE_TEXT, name.c_str(), WRITE_FORCED));
  std::string unread;
  EXPECT_FALSE(ReadWholeFile(name.substr(0, 255), unread));
}

TEST_F(FilesTest, ReadOnlyOptionProtectsTheCurrentFile) {
  ASSERT_TRUE(WriteWholeFile("ro.txt", "r\n"));
  // The option has to be on before the read, which carries it over into ReadOnlyFile. From then on
  // a plain write is refused, while a forced one with an empty name still reaches the current
  // file.
  readonly = 1;
  ASSERT_TRUE(ReadTextFile("ro.txt", false));
  EXPECT_TRUE(ReadOnlyFile);
  EXPECT_FALSE(WriteCurrent(""));
  EXPECT_NE(StatusFieldText(FIELD_MESSAGE).find("file is read-only!"), std::string::npos);
  EXPECT_TRUE(WriteText(WHOLE_TEXT, WHOLE_TEXT, "", WRITE_FORCED));
}

// Nothing but the line end a new text starts with is nothing to save; the other line end
// alone is a text of its own.
TEST_F(FilesTest, SaveQueryAsksNothingForOneEmptyLine) {
  struct Case {
    bool crlf;         // NewFileLineEnd=CRLF
    const char *empty; // a text that asks nothing
    const char *other; // a text that asks
  } cases[] = {{false, "\n", "\r\n"}, {true, "\r\n", "\n"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.crlf ? "CRLF" : "LF");
    NewTextCrLf = c.crlf;
    MessageBoxResetLog();
    ASSERT_TRUE(WriteWholeFile("one.txt", c.empty));
    ASSERT_TRUE(ReadTextFile("one.txt", false));
    SetModified();
    EXPECT_TRUE(QuerySaveChanges(HWND(), 0));
    EXPECT_TRUE(MessageBoxLog().empty());
    ASSERT_TRUE(WriteWholeFile("other.txt", c.other));
    ASSERT_TRUE(ReadTextFile("other.txt", false));
    SetModified();
    MessageBoxScriptAnswer(IDCANCEL);
    EXPECT_FALSE(QuerySaveChanges(HWND(), 0));
    EXPECT_EQ(MessageBoxLog().size(), 1u);
    Modified = false;
  }
  NewTextCrLf = false;
}

TEST_F(FilesTest, ArgListExpandsWildcardsAndKeepsQuotedNames) {
  ASSERT_TRUE(WriteWholeFile("w1.txt", "1"));
  ASSERT_TRUE(WriteWholeFile("w2.txt", "2"));
  ASSERT_TRUE(WriteWholeFile("w3.dat", "3"));
  ASSERT_EQ(mkdir("wdir.txt", 0700), 0);
  ClearArgs();
  // The second argument is the length of the name. wdir.txt fits the pattern too but is a
  // directory, so only two entries result; either order is accepted because directories are not
  // listed in a fixed order.
  AddArg("w*.txt", 6, true);
  ASSERT_EQ(ArgCount, 2);
  std::string a = ArgName(0), b = ArgName(1);
  EXPECT_TRUE((a == "w1.txt" && b == "w2.txt") || (a == "w2.txt" && b == "w1.txt"));
  // The length of 16 includes both quotes around the 14 characters; the stored name has none.
  AddArg("\"with blank.txt\"", 16, true);
  EXPECT_STREQ(ArgName(2), "with blank.txt");
  // A pattern that matches nothing is kept as a plain name, whereas "wdir*", matching only a
  // directory, adds no entry. The list thus stands at four, and the next new name gets index 4.
  AddArg("none*.zz", 8, true);
  EXPECT_STREQ(ArgName(3), "none*.zz");
  EXPECT_EQ(AddArg("wdir*", 5, true), ARG_NONE);
  EXPECT_EQ(ArgIndex("W1.TXT"), 4); // names are case-sensitive: a new entry
}

TEST_F(FilesTest, NextFileWalksTheList) {
  ASSERT_TRUE(WriteWholeFile("n1.txt", "first\n"));
  ASSERT_TRUE(WriteWholeFile("n2.txt", "second\n"));
  ASSERT_TRUE(NextFile("n1.txt n2.txt"));
  EXPECT_STREQ(CurrentName, "n1.txt");
  ASSERT_TRUE(NextFile(nullptr));
  EXPECT_STREQ(CurrentName, "n2.txt");
  EXPECT_EQ(StoredBytes(), "second\n");
  EXPECT_FALSE(NextFile(nullptr));
  EXPECT_NE(StatusFieldText(FIELD_MESSAGE).find("No more files"), std::string::npos);
}

TEST_F(FilesTest, InterruptedReadKeepsCountsRight) {
  std::string bytes;
  for (int i = 0; i < 30000; ++i) bytes += "line of text\n"; // several blocks of reading
  ASSERT_TRUE(WriteWholeFile("big.txt", bytes));
  FailAfter(FAULT_READ, 2, 1, EIO);
  EXPECT_TRUE(ReadTextFile("big.txt", false));
  EXPECT_TRUE(NotEdited);
  std::string got = StoredBytes();
  EXPECT_EQ(got, bytes.substr(0, got.size()));
  LONG ends = 0;
  for (char c : got) ends += c == '\n';
  EXPECT_EQ(TotalLineEnds, ends);
  EXPECT_EQ(LastPage->lineEnds, static_cast<DWORD>(ends));
}

// A file of 2 GiB or more is refused before any byte is read, and the text stays.
TEST_F(FilesTest, FileOfTwoGigabytesIsRefusedBeforeReading) {
  ASSERT_TRUE(WriteWholeFile("small.txt", "keep\n"));
  ASSERT_TRUE(ReadTextFile("small.txt", false));
  int fd = open("huge.bin", O_CREAT | O_WRONLY | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, off_t(0x80000000LL)), 0); // sparse: costs no disk
  close(fd);
  EXPECT_FALSE(ReadIntoText(0, "huge.bin"));
  EXPECT_EQ(StoredBytes(), "keep\n");
  EXPECT_NE(StatusFieldText(0).find("too large"), std::string::npos) << StatusFieldText(0);
  EXPECT_FALSE(ReadTextFile("huge.bin", false));
  EXPECT_NE(StatusFieldText(0).find("too large"), std::string::npos) << StatusFieldText(0);
  std::remove("huge.bin");
}

// The page split of an insert read keeps the marks on the bytes they were set on.
TEST_F(FilesTest, InsertReadKeepsMarksOnTheirBytes) {
  ASSERT_TRUE(WriteWholeFile("base.txt", "one\ntwo\nthree\n"));
  ASSERT_TRUE(WriteWholeFile("ins.txt", std::string(9000, 'x') + "\n"));
  ASSERT_TRUE(ReadTextFile("base.txt", false));
  SetMark(2, PosAtOffset(4)); // 'b': "two"
  SetMark(3, PosAtOffset(8)); // 'c': "three"
  ASSERT_TRUE(ReadIntoText(1, "ins.txt"));
  for (int mark : {2, 3}) {
    TextPos at = MarkTable[mark];
    EXPECT_EQ(PeekChar(&at), 't');
    EXPECT_EQ(PosOffset(&at), static_cast<DWORD>(mark == 2 ? 4 + 9001 : 8 + 9001));
  }
}

// A memory failure in the middle of an insert read takes the inserted pages out again and
// keeps the text that was there.
TEST_F(FilesTest, MemoryFailureDuringInsertReadKeepsTheText) {
  ASSERT_TRUE(WriteWholeFile("base.txt", "one\ntwo\n"));
  std::string big;
  for (int i = 0; i < 2000; ++i) big += "inserted line\n";
  ASSERT_TRUE(WriteWholeFile("ins.txt", big));
  ASSERT_TRUE(ReadTextFile("base.txt", false));
  FailAfter(FAULT_GLOBAL_ALLOC, 3, 100, ENOMEM);
  ReadIntoText(1, "ins.txt");
  ResetFaults();
  std::string got = StoredBytes();
  EXPECT_EQ(got.substr(0, 4), "one\n");
  EXPECT_EQ(got.substr(got.size() - 4), "two\n");
  LONG ends = 0;
  for (char c : got) ends += c == '\n';
  EXPECT_EQ(TotalLineEnds, ends);
  EXPECT_TRUE(OrdinalsOrderTheChain());
}

// Names keep their case; the lower-case setting only changes how they are shown.
TEST_F(FilesTest, LowerCaseSettingOnlyChangesTheCaption) {
  ASSERT_TRUE(WriteWholeFile("MiXed.TXT", "a\n"));
  LowerCaseFnames = true;
  ASSERT_TRUE(ReadTextFile("MiXed.TXT", false));
  EXPECT_STREQ(CurrentName, "MiXed.TXT");
  // The caption is built while the setting is on; the flag is global, so it is switched off right
  // afterwards.
  std::string caption = UpdateCaption(false);
  LowerCaseFnames = false;
  EXPECT_NE(caption.find("mixed.txt"), std::string::npos) << caption;
  TextPos start{FirstPage, 0};
  ASSERT_TRUE(ChangeText(&start, -1, 0));
  ASSERT_TRUE(WriteCurrent(""));
  EXPECT_EQ(FileBytes("MiXed.TXT"), "\n");
  std::string ignored;
  // The changed text went back to the mixed-case file, and no second file with the lower-case name
  // appeared.
  EXPECT_FALSE(ReadWholeFile("mixed.txt", ignored));
}

} // namespace

namespace {

// A backup left beside a file by a rewrite that never finished: opening the file says so;
// Yes restores the old bytes and removes the backup, No keeps both as they are.
TEST_F(FilesTest, OpeningAFileWithAnInterruptedRewriteOffersItsBackup) {
  for (int answer : {IDNO, IDYES}) {
    ASSERT_TRUE(WriteWholeFile("half.txt", "new new old\n"));
    ASSERT_TRUE(WriteWholeFile(".half.txt.olmar-backup", "old old old\n"));
    MessageBoxResetLog();
    MessageBoxScriptAnswer(answer);
    ASSERT_TRUE(ReadTextFile("half.txt", false));
    ASSERT_EQ(MessageBoxLog().size(), 1u);
    EXPECT_NE(MessageBoxLog()[0].text.find("half.txt did not finish"), std::string::npos)
        << MessageBoxLog()[0].text;
    EXPECT_NE(MessageBoxLog()[0].text.find(".half.txt.olmar-backup"), std::string::npos);
    std::string backup;
    if (answer == IDYES) {
      EXPECT_EQ(FileBytes("half.txt"), "old old old\n");
      EXPECT_EQ(StoredBytes(), "old old old\n");
      EXPECT_FALSE(ReadWholeFile(".half.txt.olmar-backup", backup));
    } else {
      EXPECT_EQ(FileBytes("half.txt"), "new new old\n");
      EXPECT_EQ(StoredBytes(), "new new old\n");
      EXPECT_TRUE(ReadWholeFile(".half.txt.olmar-backup", backup));
    }
  }
  // Without a backup nothing is asked.
  MessageBoxResetLog();
  ASSERT_TRUE(ReadTextFile("half.txt", false));
  EXPECT_TRUE(MessageBoxLog().empty());
}

// A failed in-place rewrite (a hard-linked file) puts the old bytes back and leaves no
// backup behind; a successful one leaves none either.
TEST_F(FilesTest, InPlaceRewriteFailingOrNotLeavesNoBackup) {
  std::string old(150000, 'o'); // more than one block of writing
  std::remove("twice.txt");
  std::remove("other-link.txt");
  ASSERT_TRUE(WriteWholeFile("twice.txt", old));
  ASSERT_EQ(link("twice.txt", "other-link.txt"), 0);
  ASSERT_TRUE(ReadTextFile("twice.txt", false));
  TextPos start{FirstPage, 0};
  ASSERT_TRUE(ChangeText(&start, -1, 0));
  FailAfter(FAULT_WRITE, 1, 1, ENOSPC);
  EXPECT_FALSE(WriteCurrent(""));
  ResetFaults();
  std::string bytes;
  EXPECT_EQ(FileBytes("other-link.txt"), old);
  EXPECT_FALSE(ReadWholeFile(".twice.txt.olmar-backup", bytes));
  MessageBoxScriptAnswer(IDOK); // putting the old bytes back changed the file's time
  ASSERT_TRUE(WriteCurrent(""));
  EXPECT_EQ(FileBytes("other-link.txt"), old.substr(1));
  EXPECT_FALSE(ReadWholeFile(".twice.txt.olmar-backup", bytes));
}

} // namespace

namespace {

// Where the file's directory allows no new file, the backup of an in-place rewrite lies in
// the private temporary directory under the file's device and inode; it is found there too.
TEST_F(FilesTest, ABackupInThePrivateTemporaryDirectoryIsOfferedToo) {
  ASSERT_TRUE(WriteWholeFile("locked.txt", "half written\n"));
  struct stat st;
  ASSERT_EQ(stat("locked.txt", &st), 0);
  char dir[512];
  ASSERT_TRUE(GetUserTempDir(dir, sizeof dir));
  char leaf[64];
  std::snprintf(leaf, sizeof leaf, "/rewrite-%llx-%llx", static_cast<unsigned long long>(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  std::string backup = std::string(dir) + leaf;
  ASSERT_TRUE(WriteWholeFile(backup, "all old bytes\n"));
  MessageBoxResetLog();
  MessageBoxScriptAnswer(IDYES);
  ASSERT_TRUE(ReadTextFile("locked.txt", false));
  ASSERT_EQ(MessageBoxLog().size(), 1u);
  EXPECT_NE(MessageBoxLog()[0].text.find(backup), std::string::npos) << MessageBoxLog()[0].text;
  EXPECT_EQ(FileBytes("locked.txt"), "all old bytes\n");
  std::string bytes;
  EXPECT_FALSE(ReadWholeFile(backup, bytes));
}

} // namespace

// A file error without a text of its own names the file and the number as a file error; a
// known one gives its text.
TEST(FileErrors, CodesWithoutATextOfTheirOwn) {
  struct Row {
    int code;
    const char *shown;
  } rows[] = {{static_cast<int>(DOSERR_FILE_NOT_FOUND), "f.txt: file not found"},
              {99, "f.txt: file error 99"},
              {-7, "f.txt: file error -7"}};
  for (const Row &row : rows) {
    ShowFileError("f.txt", row.code, DOSERR_HIGHEST);
    EXPECT_EQ(StatusFieldText(FIELD_MESSAGE), row.shown) << row.code;
  }
}

// Insert reads of many pages at the text's start and in the middle link every page of the
// file at one place, which uses up the gap between two ordinals there (with the ordinals
// crowded, 0, 1, 2 ..., there is none to begin with): the chain stays ordered, the marks keep
// their bytes, and positions all over the text order, count offsets and number lines as the
// bytes say.
TEST_F(FilesTest, InsertReadsOfManyPagesKeepPositionsInOrder) {
  std::string base, inserted;
  for (int i = 0; i < 2000; ++i) base += "base line " + std::to_string(10000 + i) + "\n";
  for (int i = 0; i < 8000; ++i) inserted += "inserted " + std::to_string(100000 + i) + "\n";
  ASSERT_TRUE(WriteWholeFile("base.txt", base));
  ASSERT_TRUE(WriteWholeFile("ins.txt", inserted));
  struct Case {
    std::int32_t line; // the read goes behind this line (0: at the start)
    bool crowded;
  };
  for (const Case &c : {Case{0, false}, Case{1000, false}, Case{0, true}, Case{1000, true}}) {
    std::string what = "behind line " + std::to_string(c.line) + (c.crowded ? ", crowded" : "");
    Modified = false; // the text of the case before is dropped, not saved over base.txt
    ASSERT_TRUE(ReadTextFile("base.txt", false)) << what;
    ASSERT_EQ(TextLength(), base.size()) << what;
    if (c.crowded) {
      std::uint64_t ordinal = 0;
      for (Page *p = FirstPage; p != nullptr; p = p->next) p->ordinal = ordinal++;
    }
    const DWORD lineLength = 16; // "base line 1xxxx\n"
    const DWORD at = static_cast<DWORD>(c.line) * lineLength;
    std::vector<DWORD> marks = {at + 5 * lineLength + 3, at + 700 * lineLength + 7};
    if (c.line > 0) marks.insert(marks.begin(), at / 2 + 1);
    for (size_t m = 0; m < marks.size(); ++m) SetMark(static_cast<int>(m) + 2, PosAtOffset(marks[m]));
    ASSERT_TRUE(ReadIntoText(c.line, "ins.txt")) << what;
    std::string model = base;
    model.insert(at, inserted);
    ASSERT_TRUE(StoredBytes() == model) << what;
    EXPECT_TRUE(OrdinalsOrderTheChain()) << what;
    EXPECT_EQ(TotalLineEnds, static_cast<LONG>(2000 + 8000)) << what;
    for (size_t m = 0; m < marks.size(); ++m) {
      TextPos held = MarkTable[m + 2];
      DWORD expected = marks[m] >= at ? marks[m] + static_cast<DWORD>(inserted.size()) : marks[m];
      EXPECT_EQ(PosOffset(&held), expected) << what << ", mark " << m;
      if (m > 0) {
        TextPos before = MarkTable[m + 1];
        EXPECT_LT(ComparePos(&before, &held), 0) << what << ", marks " << m - 1 << " and " << m;
      }
    }
    std::vector<TextPos> positions;
    std::vector<DWORD> offsets;
    for (DWORD o = 0; o <= model.size(); o += 2999) {
      offsets.push_back(o);
      positions.push_back(PosAtOffset(o));
    }
    for (size_t i = 0; i < positions.size(); ++i) {
      EXPECT_EQ(PosOffset(&positions[i]), offsets[i]) << what;
      DWORD lines = static_cast<DWORD>(std::count(model.begin(), model.begin() + offsets[i], '\n'));
      EXPECT_EQ(PosLine(&positions[i]), lines) << what << ", at " << offsets[i];
      if (i > 0 && positions[i].page != positions[i - 1].page) {
        EXPECT_LT(ComparePos(&positions[i - 1], &positions[i]), 0) << what << ", at " << offsets[i];
      }
    }
  }
}
