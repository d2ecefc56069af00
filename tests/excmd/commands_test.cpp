// The commands of their own: quitting with the more-files rule, ":wq" and ":x", ":rewind",
// ":!" with "!!", ":vi", ":cd", ":version".
#include "tests/excmd/fixture.h"
#include "tests/support/testutil.h"

#include "app/pump.h"
#include "display/status.h"
#include "excmd/excmd.h"
#include "excmd/options.h"
#include "files/arglist.h"
#include "files/readfile.h"
#include "platform/faults.h"
#include "platform/user.h"
#include "platform/user_test.h"
#include "settings/settings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// These tests run commands that reach beyond the text: ending the editor, writing and switching
// files, starting programs and changing the directory. Each one prepares global state such as
// CurrentName, Modified and the argument list, scripts the answer to a message box where a
// question is expected, runs the command and checks its result together with the state it left.
// That state carries over from one command to the next, so the loops reset it for each case. The
// ten numbered lines loaded here let a written file be compared by its line count.
class CommandsTest : public ExFixture {
protected:
  void SetUp() override {
    ExFixture::SetUp();
    LoadText(NumberedLines(10));
  }
};

struct QuitCase {
  int files, current;  // the argument list
  bool quitIfMore;     // the QuitIfMoreFiles setting
  const char *line;    // the command
  int result;          // its result
  const char *message; // the message shown ("" none)
};

// Only files after the current one count: with three files, index 2 is the last and quits at once.
// Either "!" or the QuitIfMoreFiles setting skips the refusal, and command names ignore case.
constexpr QuitCase QuitCases[] = {
    {3, 0, false, ":q", 0, "More files"},
    {3, 0, false, ":q!", 1, ""},
    {3, 0, true, ":q", 1, ""},
    {3, 1, false, ":quit", 0, "More files"},
    {3, 2, false, ":q", 1, ""},
    {1, 0, false, ":q", 1, ""},
    {0, 0, false, ":q", 1, ""},
    {3, 0, false, ":Q!", 1, ""},
};

TEST_F(CommandsTest, QuitFollowsTheMoreFilesRule) {
  for (const QuitCase &c : QuitCases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> names;
    for (int i = 0; i < c.files; ++i) names.push_back("f" + std::to_string(i));
    SetArgList(names, c.current);
    QuitIfMoreFiles = c.quitIfMore;
    // A refused ":q" leaves QuitWarned set, which would let the next case's ":q" through.
    SetQuitWarned(0);
    QuitInProgress = false;
    ClearMessage();
    EXPECT_EQ(Run(c.line), c.result);
    EXPECT_EQ(QuitInProgress, c.result == 1);
    EXPECT_EQ(Message(), c.message);
  }
}

// The first ":q" is refused but sets QuitWarned; the second finds it set and quits although two
// files are still unvisited.
TEST_F(CommandsTest, SecondQuitGoesThrough) {
  SetArgList({"a", "b", "c"}, 0);
  EXPECT_EQ(Run(":q"), 0);
  EXPECT_EQ(QuitWarned, 1);
  EXPECT_FALSE(QuitInProgress);
  EXPECT_EQ(Run(":q"), 1);
  EXPECT_TRUE(QuitInProgress);
}

TEST_F(CommandsTest, QuitAsksAboutChangesAndStopsWhenCancelled) {
  std::strcpy(CurrentName, "named.txt");
  Modified = true;
  // Cancel must leave everything as it was, with Modified still set, so that the second ":q" has
  // to ask again.
  MessageBoxScriptAnswer(IDCANCEL);
  EXPECT_EQ(Run(":q"), 0);
  EXPECT_EQ(BoxCount(), 1);
  EXPECT_FALSE(QuitInProgress);
  EXPECT_TRUE(Modified);
  MessageBoxScriptAnswer(IDNO);
  EXPECT_EQ(Run(":q"), 1);
  EXPECT_TRUE(QuitInProgress);
  EXPECT_FALSE(Modified) << "the modified flag is cleared once the editor ends";
  // Answering No drops the changes, so no file may have been made.
  EXPECT_EQ(FileBytes("named.txt"), "<missing>");
  QuitInProgress = false;
  Modified = true;
  // The log still holds the boxes of the two earlier commands; without the reset, the count of 0
  // below could not show that ":q!" asked nothing.
  MessageBoxResetLog();
  EXPECT_EQ(Run(":q!"), 1) << "forced: no question";
  EXPECT_EQ(BoxCount(), 0);
}

struct WriteQuitCase {
  const char *line;    // the command
  bool modified;       // Modified before
  bool writable;       // the current file's directory exists
  int result;          // the command's result
  int linesWritten;    // lines of the current file afterwards (-1: not written)
  bool quits;          // the editor ends
  const char *message; // the message shown ("" none, "*" any)
};

// A partial range needs "!" to write and quit: ":1,5wq" writes nothing and stays, while ":1,5wq!"
// writes five lines and ends. For ":x" a partial range is refused even with "!", but "%" is
// accepted as the whole text. An unmodified ":x" quits without writing, and a failed write keeps
// the editor open.
constexpr WriteQuitCase WriteQuitCases[] = {
    {":wq", true, true, 1, 10, true, "*"},
    {":%wq", true, true, 1, 10, true, "*"},
    {":1,$wq", true, true, 1, 10, true, "*"},
    {":1,5wq", true, true, 0, -1, false, "Use \xABwq!\xBB for writing partial contents"},
    {":1,5wq!", true, true, 1, 5, true, "*"},
    {":wq", true, false, 0, -1, false, "*"},
    {":x", false, true, 1, -1, true, ""},
    {":x", true, true, 1, 10, true, "*"},
    {":xit", true, false, 0, -1, false, "*"},
    {":%x", true, true, 1, 10, true, "*"},
    {":1,5x", true, true, 0, -1, false, "eXit with line range not allowed! Use \xABwq!\xBB instead"},
    {":1,5x!", true, true, 0, -1, false, "eXit with line range not allowed! Use \xABwq!\xBB instead"},
};

TEST_F(CommandsTest, WriteAndQuitCommands) {
  // Only "d" is made. "nodir" stays absent, so writes to a name in it fail.
  mkdir((workDir + "/d").c_str(), 0700);
  for (const WriteQuitCase &c : WriteQuitCases) {
    SCOPED_TRACE(std::string(c.line) + (c.modified ? " modified" : "") + (c.writable ? "" : " unwritable"));
    std::string name = c.writable ? "d/cur.txt" : "nodir/cur.txt";
    // A file written by an earlier case would otherwise look like the output of a case that must
    // write nothing.
    unlink((workDir + "/d/cur.txt").c_str());
    std::strcpy(CurrentName, name.c_str());
    Modified = c.modified;
    QuitInProgress = false;
    ClearMessage();
    EXPECT_EQ(Run(c.line), c.result);
    EXPECT_EQ(FileBytes(name), c.linesWritten < 0 ? "<missing>" : NumberedLines(c.linesWritten));
    EXPECT_EQ(QuitInProgress, c.quits);
    if (std::strcmp(c.message, "*") != 0) { EXPECT_EQ(Message(), c.message); }
  }
}

TEST_F(CommandsTest, RewindEditsTheFirstFile) {
  ClearMessage();
  // No argument list has been set yet, so there is nothing to go back to.
  EXPECT_EQ(Run(":rew"), 0);
  EXPECT_EQ(Message(), "No files to rewind");
  PutFile("one.txt", "one\n");
  PutFile("three.txt", "three\n");
  SetArgList({"one.txt", "two.txt", "three.txt"}, 2);
  std::strcpy(CurrentName, "three.txt");
  Modified = true;
  MessageBoxScriptAnswer(IDCANCEL);
  EXPECT_EQ(Run(":rewind"), 0);
  // After Cancel both the list position and the current name must still be those of the third
  // file; a half-done switch would leave them disagreeing.
  EXPECT_EQ(ArgCurrent, 2);
  EXPECT_STREQ(CurrentName, "three.txt");
  MessageBoxScriptAnswer(IDNO);
  // The jump goes straight from index 2 to 0, so it does not matter that "two.txt" was never
  // created.
  EXPECT_EQ(Run(":rewind"), 1);
  EXPECT_EQ(ArgCurrent, 0);
  EXPECT_STREQ(CurrentName, "one.txt");
  EXPECT_EQ(Text(), "one\n");
}

TEST_F(CommandsTest, RewindWritesWithAutowrite) {
  PutFile("one.txt", "one\n");
  SetArgList({"one.txt", "two.txt"}, 1);
  std::strcpy(CurrentName, "two.txt");
  Modified = true;
  autowrite = 1;
  EXPECT_EQ(Run(":rew"), 1);
  EXPECT_EQ(BoxCount(), 0) << "autowrite applies when switching files";
  // "two.txt" did not exist before, so its bytes can only come from the automatic write made
  // before "one.txt" was loaded.
  EXPECT_EQ(FileBytes("two.txt"), NumberedLines(10));
  EXPECT_STREQ(CurrentName, "one.txt");
}

// Waits for a file the shell command makes (the command runs detached).
bool AppearsSoon(const std::string &name) {
  // Up to 1000 tries 10 ms apart, so about 10 seconds. An empty file does not count, because the
  // shell creates the target of ">" before echo has written to it.
  for (int i = 0; i < 1000; ++i) {
    struct stat st;
    if (stat(name.c_str(), &st) == 0 && st.st_size > 0) return true;
    usleep(10000);
  }
  return false;
}

TEST_F(CommandsTest, ShellCommandRunsAndRepeats) {
  ClearMessage();
  EXPECT_EQ(Run(":!!"), 0);
  EXPECT_EQ(Message(), "Nothing to repeat");
  std::string out = TestDir() + "/work/shell.out";
  // "%%" stands for a single percent sign, and the remembered command holds the text after that
  // replacement, with its leading "!".
  EXPECT_EQ(Run(":!echo 100%% >" + out), 1);
  ASSERT_NE(LastShellCommand, nullptr);
  EXPECT_STREQ(LastShellCommand, ("!echo 100% >" + out).c_str());
  EXPECT_EQ(Message(), "!echo 100% >" + out);
  ASSERT_TRUE(AppearsSoon(out));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(out, bytes));
  EXPECT_EQ(bytes, "100%\n");
  std::string again = out + ".2";
  // The part passed after "!!" is just ".2", which is appended to the remembered command, so the
  // output goes to "shell.out.2". The "%" already reduced from "%%" stays as it is in the repeat.
  EXPECT_EQ(Run(":!!" + again.substr(out.size())), 1);
  EXPECT_STREQ(LastShellCommand, ("!echo 100% >" + again).c_str());
  ASSERT_TRUE(AppearsSoon(again));
}

TEST_F(CommandsTest, ShellStartFailureIsReportedButTheCommandSucceeds) {
  // The next program start is made to fail with ENOENT. ":!" still returns 1 and remembers its
  // command, unlike ":vi" below, which returns 0 on the same failure.
  FailNext(FAULT_EXEC, 1, ENOENT);
  EXPECT_EQ(Run(":!nosuchprogram arg"), 1);
  EXPECT_EQ(Message(), "nosuchprogram arg: file not found");
  EXPECT_STREQ(LastShellCommand, "!nosuchprogram arg");
}

TEST_F(CommandsTest, ExecErrorTexts) {
  struct ExecCase {
    unsigned result;
    const char *shown;
  };
  // Codes without a text of their own are shown as 300 plus the code, so 4 gives 304 and 31 gives
  // 331.
  const ExecCase cases[] = {
      {0, "cmd: file is not executable"}, {2, "cmd: file not found"},
      {8, "cmd: insufficient memory"},    {21, "cmd: 32-bit extension required"},
      {4, "cmd: unexpected error 304"},   {31, "cmd: unexpected error 331"},
  };
  for (const ExecCase &c : cases) {
    SCOPED_TRACE(c.result);
    ShowExecError("cmd", c.result);
    EXPECT_EQ(Message(), c.shown);
  }
}

TEST_F(CommandsTest, NewInstanceFailureNamesTheCommand) {
  FailNext(FAULT_EXEC, 1, ENOENT);
  EXPECT_EQ(Run(":vi other.txt"), 0);
  std::string message = Message();
  // Only the end of the message is compared, since the program name that comes before the argument
  // depends on how the editor was started.
  EXPECT_NE(message.find(" other.txt: file not found"), std::string::npos) << message;
  EXPECT_STREQ(AlternateFile.name, "other.txt") << "the name becomes the alternate file";
}

TEST_F(CommandsTest, VersionAndTheSpanishAccent) {
  EXPECT_EQ(Run(":ve"), 1);
  EXPECT_EQ(Message(), "Olmar - Version 2.94");
  EXPECT_EQ(Run(":version"), 1);
  EXPECT_EQ(Message(), "Olmar - Version 2.94");
  int base = LanguageBase;
  // The language is switched just for this command and put back before the check, so a failed
  // expectation cannot leave Spanish on for later tests. The accented letter is expected as the
  // single byte F3.
  LanguageBase = LANG_SPANISH_BASE;
  EXPECT_EQ(Run(":ve"), 1);
  LanguageBase = base;
  EXPECT_EQ(Message(), "Olmar - Versi\xF3n 2.94");
}

class ChangeDirTest : public CommandsTest {
protected:
  void SetUp() override {
    CommandsTest::SetUp();
    home = TestDir() + "/work";
    ASSERT_EQ(chdir(home.c_str()), 0);
    // The result is ignored because an earlier test may already have made the directory.
    mkdir((home + "/sub").c_str(), 0700);
  }
  void TearDown() override {
    // The working directory belongs to the whole process, so it is restored for the tests that
    // follow, which use relative names.
    ASSERT_EQ(chdir(home.c_str()), 0);
    CommandsTest::TearDown();
  }
  std::string Cwd() {
    char buf[4096];
    return getcwd(buf, sizeof buf) ? buf : "";
  }
  std::string home;
};

TEST_F(ChangeDirTest, CdShowsAndChangesTheWorkingDirectory) {
  EXPECT_EQ(Run(":cd"), 1);
  EXPECT_EQ(Message(), "wd is \xAB" + home + "\xBB");
  EXPECT_EQ(Run(":cd sub/"), 1) << "a trailing separator is removed";
  EXPECT_EQ(Cwd(), home + "/sub");
  EXPECT_EQ(Message(), "wd is \xAB" + home + "/sub\xBB");
  EXPECT_EQ(Run(":chdir .."), 1);
  EXPECT_EQ(Cwd(), home);
  // Removing the separator here as for "sub/" would leave an empty name.
  EXPECT_EQ(Run(":chd /"), 1) << "the root keeps its separator";
  EXPECT_EQ(Cwd(), "/");
}

TEST_F(ChangeDirTest, FailingCdShowsItsMessage) {
  EXPECT_EQ(Run(":cd nowhere"), 0);
  EXPECT_EQ(Message(), "Cannot change working dir to \xABnowhere\xBB");
  terse = 1;
  // The name in the message has lost its trailing separator too. With terse set, the shorter
  // wording is used.
  EXPECT_EQ(Run(":cd nowhere/"), 0);
  EXPECT_EQ(Message(), "Cd failed  \xABnowhere\xBB");
  EXPECT_EQ(Cwd(), home);
}

struct DependCase {
  const char *name; // CurrentName
  const char *arg;  // the new directory
  bool depends;     // NotEdited afterwards
};

// A name depends on the working directory unless it is empty or starts at a root, with or without
// a drive. "c:x.txt" has a drive but no root, so it still counts as relative.
constexpr DependCase DependCases[] = {
    {"", "sub", false},        {"rel.txt", "sub", true},     {"dir/rel.txt", "sub", true},
    {"//net/x", "sub", false}, {"/abs/x.txt", "sub", false}, {"c:\\x.txt", "sub", false},
    {"c:x.txt", "sub", true},
};

TEST_F(ChangeDirTest, RelativeCurrentNameMarksTheTextNotEdited) {
  for (const DependCase &c : DependCases) {
    SCOPED_TRACE(c.name);
    // The previous case ended inside "sub", where a relative "sub" would not be found.
    ASSERT_EQ(chdir(home.c_str()), 0);
    std::strcpy(CurrentName, c.name);
    // The flag starts as the opposite of what is expected, so a ":cd" that did not touch it would
    // fail every case. This also shows that the command clears the flag, not just sets it.
    NotEdited = !c.depends;
    EXPECT_EQ(Run(std::string(":cd ") + c.arg), 1);
    EXPECT_EQ(NotEdited, c.depends);
  }
}

TEST_F(ChangeDirTest, ModifiedTextWithRelativeNameAsksFirst) {
  std::strcpy(CurrentName, "rel.txt");
  Modified = true;
  MessageBoxScriptAnswer(IDCANCEL);
  EXPECT_EQ(Run(":cd sub"), 0);
  EXPECT_EQ(Cwd(), home);
  EXPECT_EQ(BoxCount(), 1);
  // Modified is still set from above, so the name alone decides whether the question is asked.
  std::strcpy(CurrentName, "/abs.txt");
  MessageBoxResetLog();
  EXPECT_EQ(Run(":cd sub"), 1) << "an absolute name does not depend: no question";
  EXPECT_EQ(BoxCount(), 0);
  EXPECT_EQ(Cwd(), home + "/sub");
}

} // namespace
