// Writes of the built program onto awkward targets: character devices and FIFOs, files
// whose owner, set-id bits and extended attributes must stay, and a hard-linked file whose
// in-place rewrite is killed at many moments.
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

// Starts the program on args (stdout and stderr to olmar.out); its process id. As root
// with asUser set, it runs as nobody.
pid_t StartOlmar(const std::vector<std::string> &args, bool asNobody = false) {
  // nobody runs a copy here: the build tree may lie where nobody cannot reach it.
  std::string program = OLMAR_EXE, bytes;
  if (asNobody && ReadWholeFile(OLMAR_EXE, bytes) && WriteWholeFile("olmar-copy", bytes) &&
      chmod("olmar-copy", 0755) == 0)
    program = "./olmar-copy";
  pid_t pid = fork();
  if (pid != 0) return pid;
  int devnull = open("/dev/null", O_RDONLY);
  int out = open("olmar.out", O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (devnull < 0 || out < 0) _exit(120);
  dup2(devnull, 0);
  dup2(out, 1);
  dup2(out, 2);
  if (asNobody && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(121);
  std::vector<char *> argv;
  argv.push_back(const_cast<char *>(program.c_str()));
  for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(122);
}

// Runs the program to its end (at most 60 s); its exit code, -1 when it did not end.
int RunOlmar(const std::vector<std::string> &args, bool asNobody = false) {
  pid_t pid = StartOlmar(args, asNobody);
  for (int i = 0; i < 6000; ++i) {
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

std::string Output() {
  std::string out;
  ReadWholeFile("olmar.out", out);
  return out;
}

bool Exists(const std::string &name) {
  struct stat st;
  return lstat(name.c_str(), &st) == 0;
}

std::string FileOrAbsent(const std::string &name) {
  std::string bytes;
  return ReadWholeFile(name, bytes) ? bytes : std::string("(absent)");
}

// Character devices are written as they are; nothing takes their place.
TEST(DeviceTargets, CharacterDevicesAreWrittenInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "making device nodes needs root";
  std::remove("zero");
  std::remove("null");
  ASSERT_EQ(mknod("zero", S_IFCHR | 0666, makedev(1, 5)), 0);
  ASSERT_EQ(mknod("null", S_IFCHR | 0666, makedev(1, 3)), 0);
  ASSERT_TRUE(WriteWholeFile("text.txt", "some text\n"));
  struct {
    std::vector<std::string> args;
    const char *device;
  } cases[] = {
      {{"+wq", "zero"}, "zero"},
      {{"+w! null", "+q", "text.txt"}, "null"},
      {{"+w >> null", "+q", "text.txt"}, "null"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(RunOlmar(c.args), 0) << c.args[0] << ": " << Output();
    struct stat st;
    ASSERT_EQ(lstat(c.device, &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << c.args[0] << " replaced the device " << c.device;
  }
  EXPECT_EQ(FileOrAbsent("text.txt"), "some text\n");
  std::remove("zero");
  std::remove("null");
}

// A FIFO is refused with a message, and stays a FIFO with nothing written to it.
TEST(DeviceTargets, FifosAreRefusedAndKept) {
  std::remove("fifo");
  ASSERT_EQ(mkfifo("fifo", 0666), 0);
  ASSERT_TRUE(WriteWholeFile("text.txt", "some text\n"));
  // Nobody reads the FIFO: an open for writing would block, so the run ending at all shows
  // that nothing opened it.
  EXPECT_EQ(RunOlmar({"+w! fifo", "+q", "text.txt"}), 1);
  EXPECT_NE(Output().find("not a regular file"), std::string::npos) << Output();
  struct stat st;
  ASSERT_EQ(lstat("fifo", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  std::remove("fifo");
}

// Owner, group, set-id bits and extended attributes survive a write.
TEST(KeptAttributes, OwnerModeAndExtendedAttributesStay) {
  if (geteuid() != 0) GTEST_SKIP() << "giving files to other owners needs root";
  struct Case {
    const char *name;
    uid_t uid;
    gid_t gid;
    mode_t mode;
  } cases[] = {
      {"setuid.txt", 65534, 65534, 04755},
      {"setgid.txt", 0, 65534, 02775},
      {"nobody.txt", 65534, 0, 0664},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(WriteWholeFile(c.name, "a\n"));
    ASSERT_EQ(chown(c.name, c.uid, c.gid), 0);
    ASSERT_EQ(chmod(c.name, c.mode), 0);
    bool xattrs = setxattr(c.name, "user.olmar.test", "kept", 4, 0) == 0;
    EXPECT_EQ(RunOlmar({"+s/a/b/", "+wq", c.name}), 0) << Output();
    EXPECT_EQ(FileOrAbsent(c.name), "b\n");
    struct stat st;
    ASSERT_EQ(stat(c.name, &st), 0);
    EXPECT_EQ(st.st_uid, c.uid) << c.name;
    EXPECT_EQ(st.st_gid, c.gid) << c.name;
    EXPECT_EQ(st.st_mode & 07777, c.mode) << c.name;
    if (xattrs) {
      char value[16] = {};
      EXPECT_EQ(getxattr(c.name, "user.olmar.test", value, sizeof value), 4) << c.name;
      EXPECT_STREQ(value, "kept");
    }
  }
}

// A user who may write a file but not give a new file its owner: the file is rewritten in
// place and keeps its owner.
TEST(KeptAttributes, AnOwnerThatCannotBeGivenIsKeptByRewritingInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
  std::string dir = TestDir() + "/shared";
  mkdir(dir.c_str(), 0777);
  ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
  ASSERT_EQ(chmod(TestDir().c_str(), 0711), 0);
  ASSERT_EQ(chmod((TestDir() + "/work").c_str(), 0777), 0); // the program's output file
  std::string name = dir + "/roots.txt";
  ASSERT_TRUE(WriteWholeFile(name, "a\n"));
  ASSERT_EQ(chown(name.c_str(), 0, 65534), 0);
  ASSERT_EQ(chmod(name.c_str(), 0666), 0);
  std::string env = "TMPDIR=" + dir;
  putenv(env.data());
  EXPECT_EQ(RunOlmar({"+s/a/b/", "+wq", name}, true), 0) << Output();
  unsetenv("TMPDIR");
  EXPECT_EQ(FileOrAbsent(name), "b\n");
  struct stat st;
  ASSERT_EQ(stat(name.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(st.st_mode & 07777, 0666u);
  EXPECT_FALSE(Exists(dir + "/.roots.txt.olmar-backup")); // gone once the write succeeded
}

// The in-place rewrite of a hard-linked file, killed at many moments: the file then holds
// its old bytes, its new bytes, or (killed in the middle) a mix, and then the complete old
// bytes are in the backup beside it, which the next start reports (and, without a display,
// keeps) and which restores the file.
TEST(InterruptedWrite, KillsDuringAnInPlaceRewriteLoseNothing) {
  // Large enough that the write takes many steps (about 15 MB: over a hundred writes of
  // 128 KB, so that kills fall inside the rewrite); deleting the first line moves every
  // later byte, so a half-done rewrite shows.
  std::string before = "first line\n";
  for (int i = 0; i < 1200000; ++i) before += "line " + std::to_string(i) + "\n";
  std::string after = before.substr(before.find('\n') + 1);
  const std::string backup = ".f.txt.olmar-backup";
  auto prepare = [&] {
    std::remove("f.txt");
    std::remove("g.txt");
    std::remove(backup.c_str());
    ASSERT_TRUE(WriteWholeFile("f.txt", before));
    ASSERT_EQ(link("f.txt", "g.txt"), 0);
  };
  // How long a whole run takes here, so that kills can be spread over it.
  prepare();
  auto clock = [] {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
  };
  long started = clock();
  ASSERT_EQ(RunOlmar({"+1d", "+wq", "f.txt"}), 0) << Output();
  long whole_run = clock() - started;
  ASSERT_EQ(FileOrAbsent("f.txt"), after);
  // Kills at moments spread over a run (from its start), and at moments just after the
  // backup is complete (when the file is about to be rewritten).
  struct Moment {
    bool fromBackup;
    long micros;
  };
  std::vector<Moment> moments;
  for (int k = 1; k <= 12; ++k) moments.push_back({false, whole_run * k / 13});
  // (The rewrite starts after the directory was flushed, a few to many milliseconds after the
  // backup appears, and lasts a few: the later moments are close enough to meet it anyway.)
  for (long m : {0,    100,  200,  300,   450,   600,   800,   1000,  1300,  1600,  2000,  2500,
                 3200, 5000, 7500, 10000, 12500, 15000, 17500, 20000, 22500, 25000, 27500, 30000})
    moments.push_back({true, m});
  int mixed = 0, whole = 0;
  for (const Moment &moment : moments) {
    prepare();
    pid_t pid = StartOlmar({"+1d", "+wq", "f.txt"});
    int status = 0;
    bool ended = false;
    long from = clock();
    for (int i = 0; i < 200000 && moment.fromBackup && !Exists(backup); ++i) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        ended = true;
        break;
      }
      usleep(100);
    }
    if (moment.fromBackup) from = clock();
    while (!ended && clock() - from < moment.micros) {
      if (waitpid(pid, &status, WNOHANG) == pid) ended = true;
      else usleep(50);
    }
    if (!ended) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    std::string now = FileOrAbsent("f.txt");
    EXPECT_EQ(FileOrAbsent("g.txt"), now) << "the links parted, moment " << moment.micros;
    if (now == before || now == after) {
      ++whole;
      if (Exists(backup)) { EXPECT_EQ(FileOrAbsent(backup), before) << "moment " << moment.micros; }
      continue;
    }
    ++mixed;
    ASSERT_EQ(FileOrAbsent(backup), before) << "a mixed file without its backup, moment " << moment.micros
                                            << (moment.fromBackup ? " after the backup" : " after the start");
    // The next start says so; without a display it keeps the file and the backup.
    EXPECT_EQ(RunOlmar({"+q", "f.txt"}), 0);
    EXPECT_NE(Output().find(backup), std::string::npos) << Output();
    EXPECT_EQ(FileOrAbsent("f.txt"), now);
    EXPECT_EQ(FileOrAbsent(backup), before);
  }
  std::printf("kills: %d left a whole file, %d a mixed one with its backup\n", whole, mixed);
  EXPECT_GT(mixed, 0) << "no kill fell inside the rewrite: the fixture is too small";
  std::remove("f.txt");
  std::remove("g.txt");
  std::remove(backup.c_str());
}

} // namespace

namespace {

// A file we may write in a directory we may not add to is rewritten in place (its inode
// stays) behind a backup in the private temporary directory, gone once the write is done;
// nothing new appears in the directory.
TEST(KeptAttributes, AFileInADirectoryWeCannotAddToIsRewrittenInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
  std::string closed = TestDir() + "/closed", temp = TestDir() + "/nobody-tmp";
  mkdir(closed.c_str(), 0755);
  mkdir(temp.c_str(), 0777);
  ASSERT_EQ(chmod(closed.c_str(), 0755), 0);
  ASSERT_EQ(chmod(temp.c_str(), 0777), 0);
  ASSERT_EQ(chmod(TestDir().c_str(), 0711), 0);
  ASSERT_EQ(chmod((TestDir() + "/work").c_str(), 0777), 0);
  std::string name = closed + "/open.txt";
  ASSERT_TRUE(WriteWholeFile(name, "a\n"));
  ASSERT_EQ(chmod(name.c_str(), 0666), 0);
  struct stat before;
  ASSERT_EQ(stat(name.c_str(), &before), 0);
  std::string env = "TMPDIR=" + temp;
  putenv(env.data());
  EXPECT_EQ(RunOlmar({"+s/a/b/", "+wq", name}, true), 0) << Output();
  unsetenv("TMPDIR");
  EXPECT_EQ(FileOrAbsent(name), "b\n");
  struct stat after;
  ASSERT_EQ(stat(name.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, 0u);
  int entries = 0;
  if (DIR *d = opendir(closed.c_str())) {
    while (dirent *e = readdir(d)) entries += e->d_name[0] != '.';
    closedir(d);
  }
  EXPECT_EQ(entries, 1);
  std::string left = "find " + temp + " -name 'rewrite-*' | grep -q .";
  EXPECT_NE(std::system(left.c_str()), 0) << "the backup stayed";
}

} // namespace
