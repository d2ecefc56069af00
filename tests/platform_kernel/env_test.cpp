// Environment block, task numbers across processes, module name, version, clock,
// MulDiv, error mode and the absent libraries.
#include "platform/kernel.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
// Runs the process-level calls of the kernel layer against the live process and forked children.
// The environment test cuts the block into strings, stepping over each NUL until an empty string
// ends the list, and compares them with environ before and after a change. The task test holds
// three children on one shared pipe so that their numbers are compared while all of them run, then
// closes the pipe to let them go. The remaining tests compare single calls with fixed results.
std::vector<std::string> Variables(const char *block) {
  std::vector<std::string> vars;
  for (const char *p = block; *p; p += std::strlen(p) + 1) vars.emplace_back(p);
  return vars;
}

TEST(Environment, BlockListsVariablesInOrderEndingInTwoNuls) {
  setenv("OLMAR_TEST_VAR", "  C:\\TEMP  ", 1);
  std::vector<std::string> vars = Variables(GetDOSEnvironment());
  std::size_t count = 0;
  for (char **v = environ; *v; ++v) ++count;
  ASSERT_EQ(vars.size(), count);
  for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(vars[i], environ[i]);
  EXPECT_NE(std::find(vars.begin(), vars.end(), "OLMAR_TEST_VAR=  C:\\TEMP  "), vars.end());
  unsetenv("OLMAR_TEST_VAR");
  // rfind with position 0 can match only at the start, so it returns 0 for a string with this
  // prefix and npos otherwise.
  for (const std::string &v : Variables(GetDOSEnvironment()))
    EXPECT_NE(v.rfind("OLMAR_TEST_VAR=", 0), 0u) << "the block follows the environment";
}

// The task number a new process gets, through its exit code's pipe.
HTASK TaskOfChild(int holdFd, int releaseFd) {
  int report[2];
  if (pipe(report) != 0) return 0;
  pid_t pid = fork();
  if (pid == 0) {
    HTASK task = GetCurrentTask();
    ssize_t ignored = write(report[1], &task, sizeof task);
    (void)ignored;
    if (holdFd >= 0) { // stay alive until every parent copy of the write end is closed
      // The child inherited this write end as well; its own open copy would keep the read below
      // from ever seeing end of file.
      close(releaseFd);
      char c;
      ignored = read(holdFd, &c, 1);
    }
    // _exit leaves out the exit handlers and stream flushing that the child copied from the test
    // program.
    _exit(0);
  }
  // With the parent's copy closed, the read below returns 0 instead of blocking if the child ends
  // without reporting.
  close(report[1]);
  HTASK task = 0;
  if (read(report[0], &task, sizeof task) != static_cast<ssize_t>(sizeof task)) task = 0;
  close(report[0]);
  // A held child ends only after the caller closes the hold pipe, so waiting for it here would
  // never return.
  if (holdFd < 0) waitpid(pid, nullptr, 0);
  return task;
}

TEST(Task, NumbersAreUniqueAmongRunningInstancesAndStable) {
  HTASK mine = GetCurrentTask();
  EXPECT_GE(mine, 1);
  EXPECT_LE(mine, 0xFFF0);
  EXPECT_EQ(GetCurrentTask(), mine) << "stable within the process";
  int hold[2];
  ASSERT_EQ(pipe(hold), 0);
  std::vector<HTASK> running{mine};
  for (int i = 0; i < 3; ++i) { // three more instances running at once
    HTASK task = TaskOfChild(hold[0], hold[1]);
    ASSERT_NE(task, 0);
    for (HTASK other : running) EXPECT_NE(task, other) << "two running instances share a task number";
    running.push_back(task);
  }
  close(hold[1]); // the children end
  close(hold[0]);
  // Reaps the three held children; wait returns -1 once none is left.
  while (wait(nullptr) > 0) {}
  char dir[512];
  ASSERT_TRUE(GetUserRuntimeDir(dir, sizeof dir));
  char lock[600];
  // The number is written as at least four hex digits: task 10 gives task-000a.lock.
  std::snprintf(lock, sizeof lock, "%s/task-%04x.lock", dir, mine);
  EXPECT_EQ(access(lock, F_OK), 0) << "the number is held by a lock file in the runtime directory";
  HTASK after = TaskOfChild(-1, -1);
  EXPECT_NE(after, mine) << "this process still runs";
}

TEST(Module, FileNameIsThisProgram) {
  char name[4096];
  int n = GetModuleFileName(HINSTANCE(), name, sizeof name);
  ASSERT_GT(n, 0);
  EXPECT_EQ(n, static_cast<int>(std::strlen(name)));
  EXPECT_EQ(name[0], '/');
  EXPECT_NE(std::string(name).find("test_platform_kernel"), std::string::npos);
  char small[5];
  // Five bytes hold four characters and the closing NUL, and the NUL is not counted.
  EXPECT_EQ(GetModuleFileName(HINSTANCE(), small, sizeof small), 4);
  EXPECT_EQ(std::string(small), std::string(name, 4));
}

TEST(Version, ReportsWindows395WithSwappedBytes) {
  DWORD version = GetVersion();
  WORD low = LOWORD(version);
  // The low word is 0x5F03, 95 above 3; swapped it becomes 0x035F, which orders versions correctly
  // in a plain comparison.
  WORD swapped = static_cast<WORD>((low << 8) | (low >> 8));
  EXPECT_EQ(LOBYTE(low), 3) << "major version in the low byte";
  EXPECT_EQ(HIBYTE(low), 95) << "minor version in the high byte";
  EXPECT_EQ(swapped, 0x035F);
  EXPECT_GE(swapped, 0x035F) << "the newer look";
}

TEST(Clock, TickCountAdvancesInMilliseconds) {
  DWORD a = GetTickCount();
  usleep(20000);
  DWORD b = GetCurrentTime();
  // Unsigned subtraction stays right even if the counter wraps between the two readings.
  EXPECT_GE(b - a, 15u);
  EXPECT_LT(b - a, 60000u);
}

TEST(MulDiv, RoundsAndReportsOverflow) {
  // INT_MAX * 2 / 2 must succeed, so the product needs more than 32 bits; only a quotient that
  // does not fit, or a zero divisor, gives -1.
  struct Row {
    int a, b, c, expect;
  } rows[] = {
      {10, 96, 72, 13},  // 13.33
      {10, 120, 72, 17}, // 16.67
      {1, 3, 2, 2},      // 1.5 rounds away from zero
      {-1, 3, 2, -2},    // -1.5 likewise
      {-10, 96, 72, -13},
      {40, 300, 50, 240},
      {7, 1, -2, -4}, // -3.5
      {INT_MAX, 2, 2, INT_MAX},
      {INT_MAX, 2, 1, -1}, // overflow
      {5, 5, 0, -1},       // division by zero
      {0, 5, 3, 0},
  };
  for (const Row &r : rows) EXPECT_EQ(MulDiv(r.a, r.b, r.c), r.expect) << r.a << "*" << r.b << "/" << r.c;
}

TEST(Libraries, TheThreeDControlLibraryIsAbsent) {
  UINT old = SetErrorMode(SEM_NOOPENFILEERRORBOX);
  HINSTANCE lib = LoadLibrary("ctl3d.dll");
  EXPECT_LT(lib.value, 32) << "below 32 means absent";
  EXPECT_EQ(GetProcAddress(lib, "Ctl3dRegister"), nullptr);
  FreeLibrary(lib);
  // SetErrorMode returns the mode it replaces, so restoring the old one also proves that the new
  // one was in force.
  EXPECT_EQ(SetErrorMode(old), SEM_NOOPENFILEERRORBOX);
  // The plus sign turns the lambda into a plain function pointer, which can be compared below.
  auto proc = +[](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 7; };
  EXPECT_EQ(MakeProcInstance(proc, HINSTANCE()), proc);
}
} // namespace
