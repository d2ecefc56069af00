// Find first / find next, attributes, the working directory and the private directories.
#include "platform/faults.h"
#include "platform/kernel.h"
#include "tests/platform_kernel/freshdir.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Checks the DOS-style search, attribute, working-directory and private-directory calls against
// real files on disk. The fixture clears pending faults, moves into a directory of its own and
// fills it with six regular files, a directory and a FIFO, so the tests can use short relative
// names and know what a pattern may find. Names() runs a whole search and gathers the results in a
// set, since directory order is not fixed. Later tests also change permissions, the working
// directory and TMPDIR.
class Find : public testing::Test {
protected:
  void SetUp() override {
    ResetFaults();
    dir = EnterFreshDir();
    // Each file contains its own name, so its size is the length of that name: b.txt holds 5
    // bytes.
    for (const char *name : {"a.txt", "b.txt", "c.cpp", "README", ".hidden", "Upper.TXT"})
      ASSERT_TRUE(WriteWholeFile(name, name));
    // The directory and the FIFO end in .txt so that *.txt matches them by name and the attributes
    // alone decide whether they are reported.
    ASSERT_EQ(mkdir("sub.txt", 0755), 0);
    ASSERT_EQ(mkfifo("pipe.txt", 0600), 0);
  }
  std::string dir; // this case's directory
};

// Stops at the first result other than DOSERR_NONE, so a pattern without a match gives an empty
// set.
std::set<std::string> Names(const char *pattern, UINT attributes) {
  std::set<std::string> names;
  DOSFIND find;
  for (UINT r = DosFindFirst(pattern, attributes, &find); r == DOSERR_NONE; r = DosFindNext(&find))
    names.insert(find.name);
  EXPECT_EQ(find.state, nullptr) << "the search closes itself at its end";
  return names;
}

using Set = std::set<std::string>;

TEST_F(Find, WildcardsAttributesAndHiddenNames) {
  // Attributes add kinds to the ordinary files instead of replacing them. The pattern *.* also
  // matches README, which has no dot, but .hidden needs FA_HIDDEN or a pattern that itself starts
  // with a dot, such as .h*. Letter case counts: *e* finds Upper.TXT but not README.
  struct Row {
    const char *pattern;
    UINT attributes;
    Set expect;
  } rows[] = {
      {"*.txt", FA_NORMAL, {"a.txt", "b.txt"}},
      {"*.txt", FA_DIRECTORY, {"a.txt", "b.txt", "sub.txt"}},
      {"*.txt", FA_SYSTEM | FA_DIRECTORY, {"a.txt", "b.txt", "sub.txt", "pipe.txt"}},
      {"?.*", FA_NORMAL, {"a.txt", "b.txt", "c.cpp"}},
      {"*.*", FA_NORMAL, {"a.txt", "b.txt", "c.cpp", "README", "Upper.TXT"}},
      {"*", FA_HIDDEN, {"a.txt", "b.txt", "c.cpp", "README", "Upper.TXT", ".hidden"}},
      {".h*", FA_NORMAL, {".hidden"}},
      {"*.TXT", FA_NORMAL, {"Upper.TXT"}},
      {"README", FA_NORMAL, {"README"}},
      {"*e*", FA_NORMAL, {"Upper.TXT"}},
  };
  for (const Row &row : rows) EXPECT_EQ(Names(row.pattern, row.attributes), row.expect) << row.pattern;
}

TEST_F(Find, EntriesCarryAttributesAndTheDirectoryPartIsMapped) {
  ASSERT_EQ(chmod("b.txt", 0444), 0);
  DOSFIND find;
  // Goes up one level and back down through the last part of dir, so the search works only if the
  // backslashes are taken as separators.
  std::string pattern = "..\\" + dir.substr(dir.rfind('/') + 1) + "\\b.*"; // "..\<this dir>\b.*"
  ASSERT_EQ(DosFindFirst(pattern.c_str(), FA_NORMAL, &find), DOSERR_NONE);
  EXPECT_STREQ(find.name, "b.txt");
  EXPECT_EQ(find.size, 5u);
  EXPECT_TRUE(find.attrib & FA_READONLY);
  EXPECT_TRUE(find.attrib & FA_ARCHIVE);
  EXPECT_NE(find.wr_date, 0) << "a DOS date";
  EXPECT_EQ(DosFindNext(&find), DOSERR_NO_MORE_FILES);
  ASSERT_EQ(DosFindFirst("sub*", FA_DIRECTORY, &find), DOSERR_NONE);
  EXPECT_TRUE(find.attrib & FA_DIRECTORY);
  // This search stopped before its end, so it must be closed by hand, unlike the one above.
  DosFindClose(&find);
  EXPECT_EQ(find.state, nullptr);
}

TEST_F(Find, NoMatchAndMissingDirectory) {
  DOSFIND find;
  EXPECT_EQ(DosFindFirst("*.none", FA_NORMAL, &find), DOSERR_NO_MORE_FILES);
  EXPECT_EQ(DosFindFirst("nowhere/*.txt", FA_NORMAL, &find), DOSERR_PATH_NOT_FOUND);
  // A find block whose DosFindFirst failed may still be passed on: the search is simply over.
  EXPECT_EQ(DosFindNext(&find), DOSERR_NO_MORE_FILES);
}

TEST_F(Find, ReadOnlyAttributeGetAndSet) {
  UINT attr = 0;
  ASSERT_EQ(DosGetFileAttr("a.txt", &attr), DOSERR_NONE);
  EXPECT_FALSE(attr & FA_READONLY);
  ASSERT_EQ(DosSetFileAttr("a.txt", FA_READONLY), DOSERR_NONE);
  ASSERT_EQ(DosGetFileAttr("a.txt", &attr), DOSERR_NONE);
  EXPECT_TRUE(attr & FA_READONLY);
  struct stat st;
  ASSERT_EQ(stat("a.txt", &st), 0);
  // 0222 covers the write bits of owner, group and others; read-only means that all three are
  // clear.
  EXPECT_EQ(st.st_mode & 0222, 0u);
  ASSERT_EQ(DosSetFileAttr("a.txt", FA_NORMAL), DOSERR_NONE);
  ASSERT_EQ(DosGetFileAttr("a.txt", &attr), DOSERR_NONE);
  EXPECT_FALSE(attr & FA_READONLY);
  ASSERT_EQ(DosGetFileAttr(".hidden", &attr), DOSERR_NONE);
  EXPECT_TRUE(attr & FA_HIDDEN);
  ASSERT_EQ(DosGetFileAttr("sub.txt", &attr), DOSERR_NONE);
  EXPECT_TRUE(attr & FA_DIRECTORY);
  EXPECT_EQ(DosGetFileAttr("none", &attr), DOSERR_FILE_NOT_FOUND);
  // A missing directory on the way gives another code than a missing file in an existing
  // directory.
  EXPECT_EQ(DosSetFileAttr("none/x", FA_READONLY), DOSERR_PATH_NOT_FOUND);
}

TEST_F(Find, WorkingDirectoryAndDrives) {
  char cwd[512];
  ASSERT_NE(DosGetCwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(std::string(cwd), dir);
  EXPECT_EQ(DosGetCwd(cwd, 3), nullptr) << "too small a buffer fails";
  // Armed for one call, so the DosGetCwd after the directory change works again.
  FailNext(FAULT_GETCWD, 1, EACCES);
  EXPECT_EQ(DosGetCwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(DosChDir("sub.txt"), DOSERR_NONE);
  ASSERT_NE(DosGetCwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(std::string(cwd), dir + "/sub.txt");
  EXPECT_EQ(DosChDir("..\\"), DOSERR_NONE) << "backslash after an existing directory";
  EXPECT_EQ(DosChDir("missing"), DOSERR_PATH_NOT_FOUND);
  EXPECT_EQ(DosChDir("a.txt"), DOSERR_PATH_NOT_FOUND);
  ASSERT_NE(DosGetCwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(std::string(cwd), dir) << "failures leave the directory";
  EXPECT_EQ(DosGetDrive(), 0);
  EXPECT_EQ(DosChDrive(3), DOSERR_INVALID_DRIVE);
  EXPECT_EQ(DosMkDir("made"), DOSERR_NONE);
  EXPECT_EQ(DosMkDir("made"), DOSERR_FILE_EXISTS);
  // The target uses a backslash; access() below looks for it with a slash, which proves the
  // mapping.
  EXPECT_EQ(DosRename("a.txt", "made\\a2.txt"), DOSERR_NONE);
  EXPECT_EQ(access("made/a2.txt", F_OK), 0);
  EXPECT_EQ(DosRemove("made/a2.txt"), DOSERR_NONE);
  EXPECT_EQ(DosRemove("made/a2.txt"), DOSERR_FILE_NOT_FOUND);
}

TEST_F(Find, PrivateDirectoriesAreMode0700AndUnsafeOnesRefused) {
  char temp[512], run[512];
  ASSERT_TRUE(GetUserTempDir(temp, sizeof temp));
  EXPECT_EQ(std::string(temp), TestDir() + "/tmp/olmar-" + std::to_string(geteuid()));
  ASSERT_TRUE(GetUserRuntimeDir(run, sizeof run));
  EXPECT_EQ(std::string(run), TestDir() + "/runtime/olmar");
  // lstat does not follow links, so a symbolic link to a directory would fail the S_ISDIR check.
  for (const char *dir : {temp, run}) {
    struct stat st;
    ASSERT_EQ(lstat(dir, &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u) << dir;
  }
  ASSERT_EQ(chmod(temp, 0777), 0);
  ASSERT_TRUE(GetUserTempDir(temp, sizeof temp));
  struct stat st;
  ASSERT_EQ(stat(temp, &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "a loosened directory is tightened again";
  EXPECT_FALSE(GetUserTempDir(temp, 4)) << "too small a buffer";

  std::string elsewhere = dir + "/elsewhere";
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
  std::string fakeTmp = dir + "/faketmp";
  ASSERT_EQ(mkdir(fakeTmp.c_str(), 0700), 0);
  // The very name GetUserTempDir would pick once TMPDIR points to fakeTmp.
  std::string link = fakeTmp + "/olmar-" + std::to_string(geteuid());
  ASSERT_EQ(symlink(elsewhere.c_str(), link.c_str()), 0);
  // Copied into a string because setenv may overwrite what getenv points to. TMPDIR has to be set
  // at this point.
  std::string saved = getenv("TMPDIR");
  setenv("TMPDIR", fakeTmp.c_str(), 1);
  // A symbolic link in its place is never followed: a fresh private directory beside it
  // serves instead, and the same one for the rest of the run.
  ASSERT_TRUE(GetUserTempDir(temp, sizeof temp));
  std::string fresh = temp;
  // rfind with position 0 tests for a prefix: the result is 0 only if fresh starts with the link's
  // name and a dash.
  EXPECT_EQ(fresh.rfind(link + "-", 0), 0u) << fresh;
  struct stat made;
  ASSERT_EQ(lstat(fresh.c_str(), &made), 0);
  EXPECT_TRUE(S_ISDIR(made.st_mode));
  EXPECT_EQ(made.st_mode & 0777, 0700u);
  EXPECT_EQ(made.st_uid, geteuid());
  ASSERT_TRUE(GetUserTempDir(temp, sizeof temp));
  EXPECT_EQ(std::string(temp), fresh);
  ASSERT_TRUE(GetUserRuntimeDir(run, sizeof run));
  struct stat linkStat;
  ASSERT_EQ(lstat(link.c_str(), &linkStat), 0);
  EXPECT_TRUE(S_ISLNK(linkStat.st_mode)) << "the link is left alone";
  // rmdir succeeds on an empty directory only, so its success is the proof.
  EXPECT_EQ(rmdir(elsewhere.c_str()), 0) << "nothing was made behind the link";
  // A directory of another owner in its place is not used either.
  if (geteuid() == 0) {
    // Giving a directory to another user needs root, hence the condition around this block.
    unlink(link.c_str());
    ASSERT_EQ(mkdir(link.c_str(), 0777), 0);
    ASSERT_EQ(chown(link.c_str(), 65534, 65534), 0);
    ASSERT_TRUE(GetUserTempDir(temp, sizeof temp));
    EXPECT_EQ(std::string(temp).rfind(link + "-", 0), 0u) << temp;
    ASSERT_EQ(lstat(link.c_str(), &linkStat), 0);
    EXPECT_EQ(linkStat.st_uid, 65534u);
  }
  // The environment belongs to the whole process, so later tests would otherwise use fakeTmp.
  setenv("TMPDIR", saved.c_str(), 1);
}
} // namespace
