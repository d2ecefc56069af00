// Starting programs: command-line splitting, the Win16 results of failures, detached
// shell commands and argument lists passed through unchanged.
#include "platform/faults.h"
#include "platform/kernel.h"
#include "tests/platform_kernel/freshdir.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
class Exec : public testing::Test {
protected:
  void SetUp() override {
    ResetFaults();
    work = EnterFreshDir();
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
  }
  void TearDown() override { ResetFaults(); }
  std::string work;
};

// Waits (bounded) for a file the detached program writes, and returns its contents.
std::string AwaitFile(const std::string &name) {
  std::string bytes;
  for (int i = 0; i < 1000; ++i) {
    struct stat st;
    if (stat((name + ".done").c_str(), &st) == 0) {
      ReadWholeFile(name, bytes);
      return bytes;
    }
    usleep(10000);
  }
  return "<never written>";
}

// A script that writes its arguments, one per line, to out.txt.
void MakeEchoScript() {
  ASSERT_TRUE(WriteWholeFile("args.sh",
                             "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > out.txt\n"
                             "touch out.txt.done\n"));
  ASSERT_EQ(chmod("args.sh", 0755), 0);
}

TEST_F(Exec, CommandLineIsSplitAtBlanksWithQuotesGrouping) {
  MakeEchoScript();
  std::string line = "\"" + work + "/args.sh\" one \"two words\" three\"four five\" \"\"";
  EXPECT_GE(WinExec(line.c_str(), 1), 32u);
  EXPECT_EQ(AwaitFile("out.txt"), "one\ntwo words\nthreefour five\n\n");
}

TEST_F(Exec, ArgumentListsPassNamesUnchanged) {
  MakeEchoScript();
  std::string program = work + "/args.sh";
  const char *argv[] = {program.c_str(), "--", "x\" -p \"y", "*", "+:!rm", nullptr};
  EXPECT_GE(WinExecArgs(argv, 1), 32u);
  EXPECT_EQ(AwaitFile("out.txt"), "--\nx\" -p \"y\n*\n+:!rm\n");
}

TEST_F(Exec, ShellCommandsRunDetachedThroughTheShell) {
  EXPECT_GE(WinExecShell("echo \"$((6*7))\" > shell.txt; touch shell.txt.done", 1), 32u);
  EXPECT_EQ(AwaitFile("shell.txt"), "42\n");
}

// ":!" runs through the user's $SHELL with -c; without a usable one, through /bin/sh.
TEST_F(Exec, ShellCommandsRunThroughTheUsersShell) {
  const char *saved = std::getenv("SHELL");
  std::string keep = saved ? saved : "";
  struct Row {
    const char *shell; // $SHELL, null for none
    const char *used;  // the shell that ran the command
  } rows[] = {
      {"/bin/bash", "/bin/bash"},    {nullptr, "/bin/sh"}, {"", "/bin/sh"},
      {"/no/such/shell", "/bin/sh"}, {"bash", "/bin/sh"}, // not a path: not looked up
  };
  int n = 0;
  for (const Row &row : rows) {
    SCOPED_TRACE(row.shell ? row.shell : "(unset)");
    if (row.shell) setenv("SHELL", row.shell, 1);
    else unsetenv("SHELL");
    std::string name = "which" + std::to_string(++n) + ".txt";
    std::string command = "echo \"$0\" > " + name + "; touch " + name + ".done";
    EXPECT_GE(WinExecShell(command.c_str(), 1), 32u);
    EXPECT_EQ(AwaitFile(name), std::string(row.used) + "\n");
  }
  if (saved) setenv("SHELL", keep.c_str(), 1);
  else unsetenv("SHELL");
}

TEST_F(Exec, FailuresGiveTheWin16Results) {
  ASSERT_TRUE(WriteWholeFile("notexec.sh", "#!/bin/sh\n"));
  ASSERT_EQ(chmod("notexec.sh", 0644), 0);
  ASSERT_EQ(mkdir("adir", 0755), 0);
  struct Row {
    std::string line; // the command line
    UINT result;      // the Win16 result
  } rows[] = {
      {"olmar-no-such-program-xyz", 2},
      {work + "/missing", 2},
      {work + "/nodir/prog", 3},
      {work + "/adir", 0},
      {"", 2},
      {"   ", 2},
  };
  for (const Row &row : rows) EXPECT_EQ(WinExec(row.line.c_str(), 1), row.result) << row.line;
  // No execute bit: refused even for root.
  EXPECT_EQ(WinExec((work + "/notexec.sh").c_str(), 1), 0u);
}

TEST_F(Exec, InjectedFailuresReportTheirErrno) {
  FailNext(FAULT_EXEC, 1, ENOMEM);
  EXPECT_EQ(WinExec("true", 1), 8u);
  FailNext(FAULT_EXEC, 1, ENOEXEC);
  EXPECT_EQ(WinExecShell("true", 1), 11u);
  EXPECT_GE(WinExec("true", 1), 32u);
}
} // namespace
