// OpenFile and the _l functions on real files: modes, the record, sharing, truncation,
// and the DOS error code of each real failure.
#include "platform/faults.h"
#include "platform/kernel.h"
#include "tests/platform_kernel/freshdir.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
// Drives the file calls of the kernel layer against real files in a fresh directory for each case.
// A test opens through OpenFile, _lopen or _lcreat, works on the handle, then compares the bytes
// on disk and the DOS error, which is read from the open record or from LastDosError. Failures
// come from the system itself or are injected through FailNext, whose state is shared by the
// process and therefore reset before and after each case. Checks that need other limits, another
// user or a second process run in a forked child that answers through its exit code.
class Files : public testing::Test {
protected:
  void SetUp() override {
    ResetFaults();
    work = EnterFreshDir();
  }
  void TearDown() override { ResetFaults(); }
  std::string work; // this case's directory
};

std::string Contents(const std::string &name) {
  std::string bytes;
  ReadWholeFile(name, bytes);
  return bytes;
}

constexpr int CHILD_CANNOT_DROP_ROOT = 99; // exit code of a child that could not leave root

// Runs body in a child process (as user nobody when run as root) and returns its exit code.
template <class Body> int InChild(bool dropRoot, Body body) {
  // The result travels as an exit status, which keeps only the low 8 bits, so body has to return 0
  // to 255 and stay clear of 98 and 99. A child ended by a signal has no exit code and is reported
  // as 98.
  pid_t pid = fork();
  if (pid == 0) {
    // The group goes first: once the user is no longer root, the process may not change its group.
    if (dropRoot && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
      _exit(CHILD_CANNOT_DROP_ROOT);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

TEST_F(Files, CreateWriteSeekReadAndClose) {
  OFSTRUCT of;
  HFILE f = OpenFile("data.bin", &of, OF_CREATE | OF_READWRITE);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, 0);
  EXPECT_EQ(std::string(of.szPathName), work + "/data.bin") << "the record holds the full name";
  std::string block(4000, 'q');
  EXPECT_EQ(_lwrite(f, block.data(), 4000), 4000);
  EXPECT_EQ(_llseek(f, 0, FILE_END), 4000);
  // Seeking past the end is allowed and does not grow the file by itself. The write that follows
  // does, leaving bytes 4000 to 7999 as a gap and the size at 8003.
  EXPECT_EQ(_llseek(f, 8000, FILE_BEGIN), 8000) << "a slot beyond the end";
  EXPECT_EQ(_lwrite(f, "end", 3), 3);
  // The position is 8003 after the write, so three back is 8000.
  EXPECT_EQ(_llseek(f, -3, FILE_CURRENT), 8000);
  char back[4] = {};
  EXPECT_EQ(_lread(f, back, 3), 3);
  EXPECT_STREQ(back, "end");
  EXPECT_EQ(_lread(f, back, 3), 0) << "0 at the end";
  EXPECT_EQ(_llseek(f, -1, FILE_BEGIN), HFILE_ERROR);
  EXPECT_EQ(LastDosError(), DOSERR_SEEK);
  EXPECT_EQ(_llseek(f, 0, FILE_CURRENT), 8003) << "a failed seek does not move";
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_EQ(Contents("data.bin").size(), 8003u);
}

TEST_F(Files, BackslashNamesAndTheDotPrefixReachTheFile) {
  ASSERT_TRUE(WriteWholeFile("plain.txt", "one"));
  ASSERT_EQ(mkdir("sub", 0755), 0);
  ASSERT_TRUE(WriteWholeFile("sub/in.txt", "two"));
  // This file has a real backslash in its name. There is no directory "odd", so the name must be
  // taken as it stands, while "sub\in.txt" is split because "sub" exists.
  ASSERT_TRUE(WriteWholeFile("odd\\name", "three"));
  struct Row {
    const char *name;   // as the program passes it
    const char *expect; // contents read
  } rows[] = {
      {".\\plain.txt", "one"}, {"sub\\in.txt", "two"}, {".\\sub\\in.txt", "two"}, {"odd\\name", "three"}};
  for (const Row &row : rows) {
    OFSTRUCT of;
    HFILE f = OpenFile(row.name, &of, OF_READ);
    ASSERT_NE(f, HFILE_ERROR) << row.name;
    char buf[16] = {};
    // One byte less than the zeroed buffer is read, so the text always ends in a NUL.
    _lread(f, buf, sizeof buf - 1);
    EXPECT_STREQ(buf, row.expect) << row.name;
    _lclose(f);
  }
  char host[64];
  ASSERT_TRUE(HostFileName("missing\\x", host, sizeof host));
  EXPECT_STREQ(host, "missing\\x") << "a backslash after no directory is part of the name";
  ASSERT_TRUE(HostFileName("sub\\new.txt", host, sizeof host));
  EXPECT_STREQ(host, "sub/new.txt");
  // "sub/new.txt" needs 12 bytes with its NUL.
  EXPECT_FALSE(HostFileName("sub\\new.txt", host, 5)) << "too small a buffer";
}

TEST_F(Files, ExistDeleteParseAndCreateNew) {
  OFSTRUCT of;
  EXPECT_EQ(OpenFile("gone.txt", &of, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, DOSERR_FILE_NOT_FOUND);
  ASSERT_TRUE(WriteWholeFile("here.txt", "x"));
  // OF_EXIST only tests for the file and closes it again, so the returned handle is not one to
  // close.
  EXPECT_NE(OpenFile("here.txt", &of, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(OpenFile("later.txt", &of, OF_PARSE), 0);
  EXPECT_EQ(std::string(of.szPathName), work + "/later.txt");
  EXPECT_NE(access("later.txt", F_OK), 0) << "OF_PARSE opens nothing";

  HFILE f = OpenFile("~olm0001.tmp", &of, OF_CREATE | OF_CREATE_NEW | OF_READWRITE | OF_SHARE_EXCLUSIVE);
  ASSERT_NE(f, HFILE_ERROR);
  struct stat st;
  // The handle is used directly as a file descriptor here, so a change to what HFILE holds would
  // break this call.
  ASSERT_EQ(fstat(f, &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "made private";
  OFSTRUCT again;
  // The first handle is still open with exclusive sharing, yet the expected error is that the file
  // exists, not a sharing violation.
  EXPECT_EQ(OpenFile("~olm0001.tmp", &again, OF_CREATE | OF_CREATE_NEW | OF_READWRITE), HFILE_ERROR);
  EXPECT_EQ(again.nErrCode, DOSERR_FILE_EXISTS);
  // The link leads to an existing file. Creating with OF_CREATE_NEW must fail on the link itself;
  // following it with OF_CREATE would empty here.txt.
  ASSERT_EQ(symlink("here.txt", "link.tmp"), 0);
  EXPECT_EQ(OpenFile("link.tmp", &again, OF_CREATE | OF_CREATE_NEW | OF_WRITE), HFILE_ERROR);
  EXPECT_EQ(Contents("here.txt"), "x") << "never through a symbolic link";
  _lclose(f);
  EXPECT_NE(OpenFile("~olm0001.tmp", &of, OF_DELETE), HFILE_ERROR);
  EXPECT_NE(access("~olm0001.tmp", F_OK), 0);
  EXPECT_EQ(OpenFile("~olm0001.tmp", &of, OF_DELETE), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, DOSERR_FILE_NOT_FOUND);
}

TEST_F(Files, ExclusiveOpenFailsWhileAnotherOpenerHoldsTheFile) {
  OFSTRUCT of;
  HFILE holder = OpenFile("page.tmp", &of, OF_CREATE | OF_READWRITE | OF_SHARE_EXCLUSIVE);
  ASSERT_NE(holder, HFILE_ERROR);
  // The file needs contents, or a truncation by the refused second create would go unnoticed.
  ASSERT_EQ(_lwrite(holder, "keep", 4), 4);
  OFSTRUCT second;
  EXPECT_EQ(OpenFile("page.tmp", &second, OF_CREATE | OF_READWRITE | OF_SHARE_EXCLUSIVE), HFILE_ERROR);
  EXPECT_EQ(second.nErrCode, DOSERR_SHARING_VIOLATION);
  EXPECT_EQ(Contents("page.tmp"), "keep") << "the failed create did not truncate the held file";
  EXPECT_EQ(OpenFile("page.tmp", &second, OF_READ), HFILE_ERROR) << "a plain open is held off too";
  int child = InChild(false, [] {
    OFSTRUCT other;
    HFILE f = OpenFile("page.tmp", &other, OF_READWRITE | OF_SHARE_EXCLUSIVE);
    // The child hands back the DOS code as its exit code; 0 means that the open wrongly got
    // through.
    return f == HFILE_ERROR ? other.nErrCode : 0;
  });
  EXPECT_EQ(child, static_cast<int>(DOSERR_SHARING_VIOLATION)) << "another process is held off";
  _lclose(holder);
  HFILE f = OpenFile("page.tmp", &second, OF_READWRITE | OF_SHARE_EXCLUSIVE);
  EXPECT_NE(f, HFILE_ERROR) << "free again after the close";
  _lclose(f);

  HFILE reader1 = OpenFile("page.tmp", &of, OF_READ | OF_SHARE_DENY_WRITE);
  HFILE reader2 = OpenFile("page.tmp", &second, OF_READ | OF_SHARE_DENY_WRITE);
  EXPECT_NE(reader1, HFILE_ERROR);
  EXPECT_NE(reader2, HFILE_ERROR) << "shared opens coexist";
  _lclose(reader1);
  _lclose(reader2);
}

TEST_F(Files, ReopenVerifyFailsWhenTheFileChanged) {
  ASSERT_TRUE(WriteWholeFile("doc.txt", "version one"));
  OFSTRUCT test;
  // This open serves to fill the record with the full name and the stamp that the later reopens
  // compare against.
  HFILE f = OpenFile("doc.txt", &test, OF_READ);
  ASSERT_NE(f, HFILE_ERROR);
  _lclose(f);
  // Each reopen works on a copy, so the first record stays as the reference for all comparisons
  // below.
  OFSTRUCT same = test;
  // With OF_REOPEN the name comes from the record, so none is passed.
  f = OpenFile(nullptr, &same, OF_REOPEN | OF_VERIFY | OF_WRITE);
  ASSERT_NE(f, HFILE_ERROR) << "unchanged: the reopen succeeds";
  _lclose(f);
  EXPECT_EQ(std::memcmp(same.reserved, test.reserved, 4), 0) << "the stamp is stable";

  ASSERT_EQ(chdir(".."), 0); // the record's absolute name does not depend on the directory
  // Both texts are 11 bytes long, so a check of the size alone would miss the change.
  ASSERT_TRUE(WriteWholeFile(work + "/doc.txt", "version 2!!"));
  OFSTRUCT changed = test;
  EXPECT_EQ(OpenFile(nullptr, &changed, OF_REOPEN | OF_VERIFY | OF_WRITE), HFILE_ERROR);
  EXPECT_EQ(changed.nErrCode, DOSERR_GEN_FAILURE);
  EXPECT_EQ(Contents(work + "/doc.txt"), "version 2!!");
  OFSTRUCT fresh;
  f = OpenFile((work + "/doc.txt").c_str(), &fresh, OF_READ);
  _lclose(f);
  EXPECT_NE(std::memcmp(fresh.reserved, test.reserved, 4), 0) << "same size, new contents: a new stamp";
}

TEST_F(Files, TruncationAtThePosition) {
  ASSERT_TRUE(WriteWholeFile("cut.txt", "0123456789"));
  OFSTRUCT of;
  HFILE f = OpenFile("cut.txt", &of, OF_WRITE);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(_lwrite(f, "ab", 2), 2);
  // The two bytes just written leave the position at 2, so the cut drops "23456789".
  EXPECT_EQ(DosCutHere(f), DOSERR_NONE);
  _lclose(f);
  EXPECT_EQ(Contents("cut.txt"), "ab");
  f = OpenFile("cut.txt", &of, OF_WRITE);
  _llseek(f, 1, FILE_BEGIN);
  // The position is 1, so the empty write leaves "a". DosTruncate then sets the size to 5 and
  // fills the four new bytes with zeros, which is why the expected string is built with an
  // explicit length.
  EXPECT_EQ(_lwrite(f, "", 0), 0) << "a write of 0 bytes cuts the file";
  EXPECT_EQ(DosTruncate(f, 5), DOSERR_NONE);
  _lclose(f);
  EXPECT_EQ(Contents("cut.txt"), std::string("a\0\0\0\0", 5));
  f = _lcreat("cut.txt", 0);
  ASSERT_NE(f, HFILE_ERROR);
  _lclose(f);
  EXPECT_EQ(Contents("cut.txt"), "") << "_lcreat truncates";
}

struct ErrorRow {
  const char *name; // what is opened
  UINT mode;        // how
  UINT code;        // the DOS error expected
};

TEST_F(Files, RealFailuresCarryTheirDosCodes) {
  ASSERT_EQ(mkdir("adir", 0755), 0);
  ASSERT_TRUE(WriteWholeFile("afile", "x"));
  const ErrorRow rows[] = {
      {"missing.txt", OF_READ, DOSERR_FILE_NOT_FOUND},
      {"nodir\\x.txt", OF_READ, DOSERR_FILE_NOT_FOUND}, // a backslash after no directory is a name byte
      {"nodir/x.txt", OF_READ, DOSERR_PATH_NOT_FOUND},
      {"nodir/x.txt", OF_CREATE | OF_WRITE, DOSERR_PATH_NOT_FOUND},
      {"afile/x.txt", OF_READ, DOSERR_PATH_NOT_FOUND},
      {"adir", OF_READ, DOSERR_ACCESS_DENIED},
      {"adir", OF_WRITE, DOSERR_ACCESS_DENIED},
      {"", OF_READ, DOSERR_FILE_NOT_FOUND},
  };
  for (const ErrorRow &row : rows) {
    // The code has to arrive in both places, the record and LastDosError, since callers may read
    // either.
    OFSTRUCT of;
    EXPECT_EQ(OpenFile(row.name, &of, row.mode), HFILE_ERROR) << row.name;
    EXPECT_EQ(of.nErrCode, row.code) << row.name;
    EXPECT_EQ(LastDosError(), row.code) << row.name;
  }
  // _lopen takes no record, so LastDosError is the only way to learn the reason.
  EXPECT_EQ(_lopen("missing.txt", OF_READ), HFILE_ERROR);
  EXPECT_EQ(LastDosError(), DOSERR_FILE_NOT_FOUND);
}

TEST_F(Files, PermissionDeniedIsFive) {
  ASSERT_TRUE(WriteWholeFile("secret.txt", "x"));
  ASSERT_EQ(chmod("secret.txt", 0400), 0);
  ASSERT_EQ(mkdir("locked", 0555), 0);
  // As root the check runs as user nobody, who must be able to reach the work directory.
  for (std::string dir : {TestDir(), TestDir() + "/cases", work}) ASSERT_EQ(chmod(dir.c_str(), 0711), 0);
  // The exit code tells what went wrong: 1 or 2 means that an open succeeded, 10 or 100 plus a DOS
  // code means that it failed for another reason.
  int code = InChild(true, [] {
    OFSTRUCT of;
    if (OpenFile("secret.txt", &of, OF_WRITE) != HFILE_ERROR) return 1;
    if (of.nErrCode != DOSERR_ACCESS_DENIED) return 10 + of.nErrCode;
    if (OpenFile("locked/new.txt", &of, OF_CREATE | OF_WRITE) != HFILE_ERROR) return 2;
    return of.nErrCode == DOSERR_ACCESS_DENIED ? 0 : 100 + of.nErrCode;
  });
  // Comes before the skip, which returns from the test and would leave the directory open to
  // others.
  chmod(TestDir().c_str(), 0700);
  if (code == CHILD_CANNOT_DROP_ROOT) GTEST_SKIP() << "cannot become another user to test permissions";
  EXPECT_EQ(code, 0);
}

TEST_F(Files, TooManyOpenFilesIsFour) {
  ASSERT_TRUE(WriteWholeFile("many.txt", "x"));
  int code = InChild(false, [] {
    // Set in the child, because a lowered hard limit could not be raised again for the tests that
    // follow.
    struct rlimit limit = {16, 16};
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return 1;
    // The handles are kept open on purpose. With at most 16 descriptors, 32 opens must run into
    // the limit; reaching the end gives 2 instead of the expected 4.
    for (int i = 0; i < 32; ++i) {
      OFSTRUCT of;
      if (OpenFile("many.txt", &of, OF_READ) == HFILE_ERROR) return static_cast<int>(of.nErrCode);
    }
    return 2;
  });
  EXPECT_EQ(code, static_cast<int>(DOSERR_TOO_MANY_OPEN_FILES));
}

TEST_F(Files, DiskFullIsThirtyNine) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  // /dev/full opens normally and then refuses writes with ENOSPC, which gives a full disk without
  // filling one.
  HFILE f = _lopen("/dev/full", OF_WRITE);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(_lwrite(f, "abc", 3), HFILE_ERROR);
  EXPECT_EQ(LastDosError(), DOSERR_DISK_FULL);
  _lclose(f);
}

TEST_F(Files, InjectedFailuresReachEveryCall) {
  ASSERT_TRUE(WriteWholeFile("f.txt", std::string(100, 'a')));
  OFSTRUCT of;
  // The count of 1 makes just the next call of that kind fail; later calls work again, as the two
  // seeks below show.
  FailNext(FAULT_OPEN, 1, ENOENT);
  EXPECT_EQ(OpenFile("f.txt", &of, OF_READ), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, DOSERR_FILE_NOT_FOUND);
  FailNext(FAULT_OPEN, 1, EACCES);
  EXPECT_EQ(OpenFile("f.txt", &of, OF_READ), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, DOSERR_ACCESS_DENIED);
  FailNext(FAULT_OPEN, 1, EMFILE);
  EXPECT_EQ(_lcreat("g.txt", 0), HFILE_ERROR);
  EXPECT_EQ(LastDosError(), DOSERR_TOO_MANY_OPEN_FILES);
  EXPECT_NE(access("g.txt", F_OK), 0) << "an injected open touches nothing";

  HFILE f = OpenFile("f.txt", &of, OF_READWRITE);
  ASSERT_NE(f, HFILE_ERROR);
  char buf[100];
  FailNext(FAULT_READ, 1, EIO);
  EXPECT_EQ(_lread(f, buf, 100), HFILE_ERROR);
  EXPECT_EQ(LastDosError(), DOSERR_READ_FAULT);
  FailNext(FAULT_READ_SHORT, 1, 0);
  // An injected short read delivers half of what was asked for: 50 of 100.
  EXPECT_EQ(_lread(f, buf, 100), 50);
  FailNext(FAULT_SEEK, 1, EINVAL);
  EXPECT_EQ(_llseek(f, 0, FILE_BEGIN), HFILE_ERROR);
  // This seek puts the position at 0. The failed write must leave it there, so that the short
  // write after it lands its "01234" at the start of the file.
  EXPECT_EQ(_llseek(f, 0, FILE_BEGIN), 0);
  FailNext(FAULT_WRITE, 1, ENOSPC);
  EXPECT_EQ(_lwrite(f, buf, 100), HFILE_ERROR);
  EXPECT_EQ(LastDosError(), DOSERR_DISK_FULL);
  FailNext(FAULT_WRITE_SHORT, 1, ENOSPC);
  EXPECT_EQ(_lwrite(f, "0123456789", 10), 5) << "a short write";
  FailNext(FAULT_TRUNCATE, 1, EIO);
  EXPECT_NE(DosCutHere(f), DOSERR_NONE);
  // The system may report a lost write only when the file is closed, so a failing close counts as
  // a write fault.
  FailNext(FAULT_CLOSE, 1, EIO);
  EXPECT_EQ(_lclose(f), HFILE_ERROR);
  EXPECT_EQ(LastDosError(), DOSERR_WRITE_FAULT);
  EXPECT_EQ(Contents("f.txt").substr(0, 5), "01234") << "nothing of the failed write landed";
}

// Gathered writes: many spans of any length (empty ones too, more than one system call
// takes) land one after another, at the position (which moves) or at an offset (which
// leaves it); an injected short write keeps exactly the first half of the bytes, a failed
// one none; a write the system cuts short (the file size limit) reports the bytes that
// landed. ReadAt reads at an offset and leaves the position alone.
TEST_F(Files, GatheredWritesLandInOrderAndReportWhatLanded) {
  std::vector<std::string> parts;
  std::string all;
  // The lengths run through 0 to 299 twice, with empty parts at i = 0 and i = 300. Together they
  // make 89700 bytes.
  for (int i = 0; i < 600; ++i) { // more than one system call's 256 buffers
    parts.push_back(std::string(static_cast<size_t>((i * 37) % 300), static_cast<char>('a' + i % 26)));
    all += parts.back();
  }
  std::vector<FileSpan> spans;
  // A span only points at its part's bytes, so parts must not be changed or grow as long as spans
  // is in use.
  for (const std::string &p : parts) spans.push_back(FileSpan{p.data(), static_cast<UINT>(p.size())});
  const int n = static_cast<int>(spans.size());
  const long total = static_cast<long>(all.size());

  HFILE f = _lcreat("spans.txt", 0);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(WriteSpans(f, spans.data(), n), total);
  EXPECT_EQ(_lwrite(f, "|", 1), 1) << "the position moved past the spans";
  // The second copy covers offsets 10 to total + 9 and so overwrites the '|' at offset total. The
  // position stays at total + 1, where the '#' goes.
  EXPECT_EQ(WriteSpans(f, spans.data(), n, 10), total);
  EXPECT_EQ(_lwrite(f, "#", 1), 1) << "a write at an offset leaves the position";
  _lclose(f);
  std::string expected = all.substr(0, 10) + all; // the second copy from offset 10 on
  expected[static_cast<size_t>(total) + 1] = '#'; // behind the '|', where the position stayed
  EXPECT_EQ(Contents("spans.txt"), expected);

  f = _lcreat("short.txt", 0);
  FailNext(FAULT_WRITE_SHORT, 1, ENOSPC);
  // Half of 89700 is 44850 bytes, and the cut need not fall between two spans.
  EXPECT_EQ(WriteSpans(f, spans.data(), n), total / 2);
  FailNext(FAULT_WRITE, 1, ENOSPC);
  // Aimed at offset 0, so any byte that did land would have to match the old contents to go
  // unseen; the size must not change either.
  EXPECT_EQ(WriteSpans(f, spans.data(), n, 0), HFILE_ERROR);
  EXPECT_EQ(LastDosError(), DOSERR_DISK_FULL);
  _lclose(f);
  EXPECT_EQ(Contents("short.txt"), all.substr(0, static_cast<size_t>(total / 2)));

  int code = InChild(false, [&] {
    // By default SIGXFSZ ends the process. Ignored, it lets the write come back with the bytes
    // that fitted.
    signal(SIGXFSZ, SIG_IGN);
    // The limit lies far below the 89700 bytes to write, so the write must be cut, and it binds
    // only the child.
    struct rlimit limit = {10000, 10000};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 1;
    HFILE g = _lcreat("limit.txt", 0);
    if (g == HFILE_ERROR) return 2;
    long got = WriteSpans(g, spans.data(), n);
    _lclose(g);
    return got == 10000 ? 0 : 3;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Contents("limit.txt"), all.substr(0, 10000));

  // The record may be null when the caller wants neither the name nor the code from it.
  f = OpenFile("spans.txt", nullptr, OF_READ);
  ASSERT_NE(f, HFILE_ERROR);
  char buf[64];
  // Offset 10 is where the second copy begins, so the bytes read are the first 20 of all.
  EXPECT_EQ(ReadAt(f, buf, 20, 10), 20);
  EXPECT_EQ(std::string(buf, 20), all.substr(0, 20));
  EXPECT_EQ(_lread(f, buf, 5), 5) << "the position stays at the start";
  EXPECT_EQ(std::string(buf, 5), all.substr(0, 5));
  EXPECT_EQ(ReadAt(f, buf, 64, static_cast<std::int64_t>(expected.size()) - 3), 3) << "short at the end";
  FailNext(FAULT_READ_SHORT, 1, 0);
  EXPECT_EQ(ReadAt(f, buf, 20, 0), 10);
  FailNext(FAULT_READ, 1, EIO);
  EXPECT_EQ(ReadAt(f, buf, 20, 0), HFILE_ERROR);
  _lclose(f);
}

// A gathered write the system cuts short in the middle of a span (a signal arrives while a
// pipe is full) goes on from the byte where it stopped: the reader gets every byte in order.
TEST_F(Files, GatheredWriteCutShortBySignalGoesOnWhereItStopped) {
  std::string all;
  std::vector<std::string> parts;
  // The parts add up to 600897 bytes, far more than a pipe holds by default, so the writer has to
  // block. Their uneven lengths of 2000 to 2006 bytes keep span ends off the round sizes of the
  // pipe.
  for (int i = 0; i < 300; ++i) {
    parts.push_back(std::string(2000 + static_cast<size_t>(i % 7), static_cast<char>('A' + i % 26)));
    all += parts.back();
  }
  std::vector<FileSpan> spans;
  for (const std::string &p : parts) spans.push_back(FileSpan{p.data(), static_cast<UINT>(p.size())});
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  pid_t reader = fork();
  if (reader == 0) {
    // The reader must drop its copy of the write end, or its loop would wait for an end of file
    // that never comes.
    close(pipeEnds[1]);
    usleep(100000); // the writer blocks on the full pipe and takes its signal meanwhile
    std::string got;
    char buf[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
    _exit(WriteWholeFile("piped.txt", got) ? 0 : 1);
  }
  close(pipeEnds[0]);
  struct sigaction quiet = {};
  // An empty handler is still needed: the default action of SIGALRM ends the process, and an
  // ignored signal would not interrupt the write.
  quiet.sa_handler = [](int) {};
  struct sigaction before;
  sigaction(SIGALRM, &quiet, &before); // no SA_RESTART: the blocked write returns what it wrote
  // The zero interval makes the timer fire once, after 30 ms. That falls within the reader's 100
  // ms sleep, when the pipe is full and the write is blocked.
  struct itimerval once = {{0, 0}, {0, 30000}};
  setitimer(ITIMER_REAL, &once, nullptr);
  long written = WriteSpans(pipeEnds[1], spans.data(), static_cast<int>(spans.size()));
  // The reader finishes only at end of file, so this close has to come before waitpid or both
  // processes would wait for each other.
  close(pipeEnds[1]);
  sigaction(SIGALRM, &before, nullptr);
  int status = 0;
  waitpid(reader, &status, 0);
  EXPECT_EQ(written, static_cast<long>(all.size()));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Comparing inside EXPECT_TRUE keeps a failure from printing both texts of some 600000 bytes.
  EXPECT_TRUE(Contents("piped.txt") == all) << "the bytes came in order, none twice or lost";
}

TEST_F(Files, ErrnoTableCoversTheCommonFailures) {
  struct Row {
    int err;
    UINT code;
  } rows[] = {{EACCES, 5},  {EPERM, 5},    {EISDIR, 5}, {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {EMFILE, 4},
              {ENFILE, 4},  {EBADF, 6},    {ENOMEM, 8}, {EROFS, 19},  {ENOSPC, 39},      {EDQUOT, 39},
              {EEXIST, 80}, {ETXTBSY, 32}, {EXDEV, 17}, {EINVAL, 87}, {ESPIPE, 25},      {0, 0}};
  for (const Row &row : rows) EXPECT_EQ(DosErrorFromErrno(row.err, nullptr, false), row.code) << row.err;
  // The last argument says that a write was under way, which makes EIO a write fault.
  EXPECT_EQ(DosErrorFromErrno(EIO, nullptr, true), DOSERR_WRITE_FAULT);
  // ENOENT alone does not say what is missing. The path settles it: work exists, so the file is
  // missing, while "none" does not, so the path is.
  EXPECT_EQ(DosErrorFromErrno(ENOENT, (work + "/x").c_str(), false), DOSERR_FILE_NOT_FOUND);
  EXPECT_EQ(DosErrorFromErrno(ENOENT, (TestDir() + "/none/x").c_str(), false), DOSERR_PATH_NOT_FOUND);
}
} // namespace
