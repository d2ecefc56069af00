// The built program ended by a signal, and the page files that ended programs leave.
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

pid_t StartOlmar(const std::vector<std::string> &args) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  int devnull = open("/dev/null", O_RDWR);
  if (devnull < 0) _exit(120);
  dup2(devnull, 0);
  dup2(devnull, 1);
  dup2(devnull, 2);
  std::vector<char *> argv;
  argv.push_back(const_cast<char *>(OLMAR_EXE));
  for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  execv(OLMAR_EXE, argv.data());
  _exit(122);
}

std::string TempDir() { return TestDir() + "/tmp/olmar-" + std::to_string(geteuid()); }

// Names in dir that are page files (or, with sockets, instance sockets).
std::vector<std::string> Entries(const std::string &dir, bool sockets) {
  std::vector<std::string> names;
  DIR *d = opendir(dir.c_str());
  if (!d) return names;
  while (dirent *e = readdir(d)) {
    std::string name = e->d_name;
    struct stat st;
    if (lstat((dir + "/" + name).c_str(), &st) != 0) continue;
    if (sockets ? S_ISSOCK(st.st_mode) : name.rfind("~olm", 0) == 0) names.push_back(name);
  }
  closedir(d);
  return names;
}

// SIGTERM, SIGHUP or SIGINT in the middle of a long command: the program ends without
// writing the text, and its page file and instance socket go with it.
TEST(EndSignals, EndTheProgramAndRemoveItsPageFileAndSocket) {
  std::string text;
  while (text.size() < 3000000) text += "line of text to be paged out\n";
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    ASSERT_TRUE(WriteWholeFile("big.txt", text));
    pid_t pid = StartOlmar({"+%s/t/T/g", "+%s/T/t/g", "+%s/t/T/g", "+wq", "big.txt"});
    bool paged = false;
    for (int i = 0; i < 2000 && !paged; ++i) {
      paged = !Entries(TempDir(), false).empty();
      if (!paged) usleep(5000);
    }
    ASSERT_TRUE(paged) << "no page file appeared";
    kill(pid, sig);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "signal " << sig << " status " << status;
    EXPECT_TRUE(Entries(TempDir(), false).empty()) << "the page file stayed after signal " << sig;
    EXPECT_TRUE(Entries(TestDir() + "/runtime/olmar", true).empty())
        << "the socket stayed after signal " << sig;
    std::string now;
    ASSERT_TRUE(ReadWholeFile("big.txt", now));
    EXPECT_TRUE(now == text) << "the text was written after signal " << sig;
  }
  std::remove("big.txt");
}

// At the start, page files nobody holds are removed; a held one (a running editor's) stays.
TEST(EndSignals, StalePageFilesAreRemovedAtTheStartButHeldOnesStay) {
  ASSERT_TRUE(WriteWholeFile("small.txt", "x\n"));
  // The directory exists once any program ran; make sure of it.
  mkdir((TestDir() + "/tmp").c_str(), 0700);
  mkdir(TempDir().c_str(), 0700);
  std::string stale = TempDir() + "/~olm7777.tmp", held = TempDir() + "/~olm8888.tmp";
  ASSERT_TRUE(WriteWholeFile(stale, std::string(8000, 's')));
  ASSERT_TRUE(WriteWholeFile(held, std::string(8000, 'h')));
  int fd = open(held.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  pid_t pid = StartOlmar({"+q", "small.txt"});
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  struct stat st;
  EXPECT_NE(stat(stale.c_str(), &st), 0) << "the stale page file stayed";
  EXPECT_EQ(stat(held.c_str(), &st), 0) << "a held page file was removed";
  close(fd);
  std::remove(held.c_str());
}

} // namespace
