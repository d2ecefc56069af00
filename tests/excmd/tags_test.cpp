// Tags on real tags files and real files: the search over the list of tags files, names
// relative to a tags file, the address kept to a line number or a pattern, the user's
// pattern options untouched, the tag stack, and tags files that try to run commands.
#include "tests/excmd/fixture.h"

#include "app/pump.h"
#include "display/status.h"
#include "excmd/excmd.h"
#include "excmd/options.h"
#include "excmd/tags.h"
#include "files/readfile.h"
#include "platform/user.h"
#include "platform/user_test.h"
#include "search/regex.h"
#include "search/searching.h"
#include "store/textpos.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Numbers from WM_USER up are left to a window class for its own messages, so this one does not
// clash with a system message.
constexpr UINT WM_REQUEST_INTERRUPT = WM_USER + 77;

// A window whose message stands for the user's Ctrl+C during a long lookup.
LRESULT InterruptProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Only raises the flag; the lookup has to notice it at its next check.
  if (msg == WM_REQUEST_INTERRUPT) {
    InterruptRequest = true;
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class TagsTest : public ExFixture {
protected:
  void SetUp() override {
    ExFixture::SetUp();
    while (!TagStackEmpty()) TagBack(0);
    std::filesystem::create_directory(workDir + "/sub");
    PutFile("prog.c", "#include <stdio.h>\nINT MAIN(void);\n\nint main(void)\n{\n}\n");
    // Fields are separated by tabs: name, file, address. The ;" behind an address starts extra
    // fields that are not part of it.
    PutFile("tags", "helper\tprog.c\t3\n"
                    "main\tprog.c\t/^int main(/;\"\tf\n"
                    "shared\tprog.c\t1\n");
    PutFile("sub/lib.c", NumberedLines(50));
    PutFile("sub/tags", "libfn\tlib.c\t42\n"
                        "shared\tlib.c\t7\n");
    SetTags("tags;sub/tags");
  }
  void TearDown() override {
    while (!TagStackEmpty()) TagBack(0);
    // Null makes the option unset again, so later tests do not search this list.
    SetTags(nullptr);
    ExFixture::TearDown();
  }
  static void SetTags(const char *list) { ASSERT_TRUE(SetStringOption(&Tags, list)); }
  // Reads from the cursor to the line's end, so it gives the whole line only when the cursor
  // stands at its start. Values of 256 and above are not bytes of the text and end the loop too.
  std::string LineText() const {
    // A copy, because GetChar moves the position it is given and the cursor must stay.
    TextPos pos = Cursor;
    std::string line;
    for (int c; (c = GetChar(&pos)) < 256 && c != '\n' && c != '\r';) line += static_cast<char>(c);
    return line;
  }
};

TEST_F(TagsTest, TagFilesAreSearchedInOrderAndNamesAreRelativeToTheirFile) {
  EXPECT_EQ(Run(":tag libfn"), 1);
  EXPECT_STREQ(CurrentName, "sub/lib.c") << "the name is relative to sub/tags";
  EXPECT_EQ(CursorLine(), 42) << "a line-number address";
  EXPECT_EQ(Run(":tag shared"), 1);
  EXPECT_STREQ(CurrentName, "prog.c") << "the first tags file of the list wins";
  EXPECT_EQ(CursorLine(), 1);
  EXPECT_EQ(Run(":tag helper"), 1);
  EXPECT_EQ(CursorLine(), 3) << "a jump within the same file";
}

TEST_F(TagsTest, PatternAddressIgnoresTheUsersOptionsAndKeepsTheirPattern) {
  ignorecase = 1;
  magic = 1;
  wrapscan = 0;
  // A writable array rather than a literal, since CompilePattern is given the text itself.
  char previous[] = "/stdio";
  CompilePattern(previous, '/', nullptr);
  ASSERT_EQ(Run(":e prog.c"), 1);
  GoToLine(5);
  EXPECT_EQ(Run(":ta main"), 1);
  EXPECT_EQ(CursorLine(), 4) << "not INT MAIN on line 2: case counts, and the search wraps";
  EXPECT_EQ(LineText(), "int main(void)");
  EXPECT_EQ(ignorecase, 1);
  EXPECT_EQ(magic, 1);
  EXPECT_EQ(wrapscan, 0);
  EXPECT_STREQ(PatternText, "/stdio") << "\"n\" still searches for the user's pattern";
}

TEST_F(TagsTest, NamesMustMatchExactlyAndWholly) {
  ASSERT_EQ(Run(":e prog.c"), 1);
  // A shorter name, another case, a longer name and an unknown one: none may match "main".
  for (const char *line : {":tag mai", ":tag MAIN", ":tag main(", ":tag nothing"}) {
    SCOPED_TRACE(line);
    ClearMessage();
    EXPECT_EQ(Run(line), 0);
    EXPECT_EQ(Message(), "Tag not found");
    EXPECT_TRUE(TagStackEmpty()) << "nothing is pushed for a tag not found";
  }
  // Commas separate the list here and a semicolon does in SetUp; both are accepted.
  SetTags("missing-tags,,sub/tags");
  EXPECT_EQ(Run(":tag libfn"), 1) << "unreadable and empty entries are skipped";
}

TEST_F(TagsTest, CommandFieldShowsTheTagCommand) {
  ASSERT_EQ(Run(":e prog.c"), 1);
  EXPECT_EQ(Run(":ta helper"), 1);
  // The field shows the full command, not the ":ta" that was typed.
  EXPECT_EQ(StatusFieldText(FIELD_COMMAND), ":tag helper");
  LoadText("changed\n");
  Modified = true;
  EXPECT_EQ(Run(":tag! libfn"), 1) << "forced: the changed text is dropped without a question";
  EXPECT_EQ(StatusFieldText(FIELD_COMMAND), ":tag! libfn");
  EXPECT_STREQ(CurrentName, "sub/lib.c");
  EXPECT_EQ(BoxCount(), 0);
}

TEST_F(TagsTest, TagStackReturnsToEachOriginAndThenIsEmpty) {
  ASSERT_EQ(Run(":e prog.c"), 1);
  GoToLine(5);
  EXPECT_EQ(Run(":tag libfn"), 1); // pushes prog.c line 5
  GoToLine(10);
  EXPECT_EQ(Run(":tag helper"), 1); // pushes sub/lib.c line 10
  EXPECT_FALSE(TagStackEmpty());
  TagBack(1);
  EXPECT_STREQ(CurrentName, "sub/lib.c");
  EXPECT_EQ(CursorLine(), 10);
  TagBack(1);
  EXPECT_STREQ(CurrentName, "prog.c");
  EXPECT_EQ(CursorLine(), 5);
  EXPECT_TRUE(TagStackEmpty());
  ClearMessage();
  EXPECT_EQ(TagBack(1), 0);
  EXPECT_EQ(Message(), "Tag stack empty");
}

// Without a file name there is nothing to come back to, so the jump succeeds but leaves the stack
// empty.
TEST_F(TagsTest, UntitledTextPushesNothing) {
  LoadText("scratch\n");
  EXPECT_EQ(Run(":tag libfn"), 1);
  EXPECT_TRUE(TagStackEmpty());
}

// A failed jump pops only an entry it pushed itself, never an older jump's entry.
TEST_F(TagsTest, FailedJumpKeepsOlderEntries) {
  ASSERT_EQ(Run(":e prog.c"), 1);
  EXPECT_EQ(Run(":tag libfn"), 1); // the stack holds prog.c
  CurrentName[0] = '\0';           // the text becomes untitled and changed
  Modified = true;
  MessageBoxScriptAnswer(IDCANCEL);
  EXPECT_EQ(Run(":tag main"), 0) << "the question about the changes is cancelled";
  ASSERT_FALSE(TagStackEmpty()) << "the entry of the first jump stays";
  // Gives the text its name back and marks it unchanged, so that going back raises no question.
  std::strcpy(CurrentName, "sub/lib.c");
  Modified = false;
  TagBack(1);
  EXPECT_STREQ(CurrentName, "prog.c");
}

// Here the current file has a name, so the jump has an origin to push. Cancelling the question
// must take that entry off again.
TEST_F(TagsTest, FailedJumpFromANamedFileDropsItsOwnEntry) {
  ASSERT_EQ(Run(":e prog.c"), 1);
  LoadText("changed\n");
  std::strcpy(CurrentName, "prog.c");
  Modified = true;
  MessageBoxScriptAnswer(IDCANCEL);
  EXPECT_EQ(Run(":tag libfn"), 0);
  EXPECT_TRUE(TagStackEmpty());
}

// Names from a tags file and from the stack are names: "%" and "#" stay as they are.
TEST_F(TagsTest, FileNamesAreNotExpanded) {
  std::filesystem::create_directory(workDir + "/C#");
  PutFile("C#/100%.cs", NumberedLines(5));
  PutFile("tags", "odd\tC#/100%.cs\t4\n"
                  "spaced\t\"my file.c\"\t2\n");
  PutFile("my file.c", NumberedLines(3));
  // With an alternate file known, expanding "#" would yield a different name, and the checks on
  // CurrentName would catch it.
  std::strcpy(AlternateFile.name, "alternate");
  ASSERT_EQ(Run(":e prog.c"), 1);
  EXPECT_EQ(Run(":tag odd"), 1) << Message();
  EXPECT_STREQ(CurrentName, "C#/100%.cs");
  EXPECT_EQ(CursorLine(), 4);
  EXPECT_EQ(Run(":tag spaced"), 1) << Message();
  EXPECT_STREQ(CurrentName, "my file.c");
  EXPECT_EQ(CursorLine(), 2);
  TagBack(1);
  EXPECT_STREQ(CurrentName, "C#/100%.cs") << "the stacked name is opened as it is";
  EXPECT_EQ(CursorLine(), 4);
}

// A tags file is outside input: an address other than a line number or one pattern is
// refused before anything runs.
TEST_F(TagsTest, HostileAddressesRunNothing) {
  // In order: a shell command, a delete over a range, a pattern with a command behind it, a forced
  // write, and a pattern without its closing delimiter.
  PutFile("tags", "shell\tprog.c\t!touch PWNED\n"
                  "wipe\tprog.c\t1,$d\n"
                  "after\tprog.c\t/int/d\n"
                  "write\tprog.c\t:w! stolen\n"
                  "open\tprog.c\t/never closed\n");
  ASSERT_EQ(Run(":e prog.c"), 1);
  std::string before = Text();
  for (const char *line : {":tag shell", ":tag wipe", ":tag after", ":tag write", ":tag open"}) {
    SCOPED_TRACE(line);
    ClearMessage();
    EXPECT_EQ(Run(line), 0);
    EXPECT_EQ(Text(), before);
    EXPECT_NE(Message().find("Bad tag entry"), std::string::npos) << Message();
    EXPECT_TRUE(TagStackEmpty());
  }
  // Had the shell command or the write run, these files would exist.
  EXPECT_EQ(FileBytes("PWNED"), "<missing>");
  EXPECT_EQ(FileBytes("stolen"), "<missing>");
}

// Fields too long for the name and command buffers are refused, never cut and then used.
TEST_F(TagsTest, OverlongFieldsAreRefused) {
  std::string longName(300, 'n');
  std::string longPattern = "/" + std::string(300, 'p') + "/";
  PutFile("tags", "name\t" + longName + "\t1\n" + "pattern\tprog.c\t" + longPattern + "\n");
  ASSERT_EQ(Run(":e prog.c"), 1);
  for (const char *line : {":tag name", ":tag pattern"}) {
    SCOPED_TRACE(line);
    ClearMessage();
    EXPECT_EQ(Run(line), 0);
    EXPECT_NE(Message().find("Bad tag entry"), std::string::npos) << Message();
    // The refusal comes before any file is switched.
    EXPECT_STREQ(CurrentName, "prog.c");
  }
}

TEST_F(TagsTest, PatternWithEscapedDelimiterAndFieldsBehind) {
  PutFile("paths.c", "a/b\nx\nfoo/bar(1)\n");
  PutFile("tags", "fb\tpaths.c\t/^foo\\/bar(/;\"\tf\tline:3\n"
                  "back\tpaths.c\t?^x?\n");
  EXPECT_EQ(Run(":tag fb"), 1) << Message();
  EXPECT_EQ(CursorLine(), 3);
  EXPECT_EQ(Run(":tag back"), 1) << Message();
  EXPECT_EQ(CursorLine(), 2);
}

// The file is opened before the pattern is searched, so a pattern without a match still counts as
// a jump: the result is 1 and the stack keeps the way back.
TEST_F(TagsTest, AddressThatDoesNotMatchKeepsTheSwitch) {
  PutFile("tags", "gone\tsub/lib.c\t/^no such line/\n");
  ASSERT_EQ(Run(":e prog.c"), 1);
  EXPECT_EQ(Run(":tag gone"), 1);
  EXPECT_STREQ(CurrentName, "sub/lib.c");
  EXPECT_FALSE(TagStackEmpty());
}

// An interrupt during the lookup abandons the whole list of tags files.
TEST_F(TagsTest, InterruptAbandonsTheLookup) {
  WNDCLASS wc;
  wc.lpfnWndProc = InterruptProc;
  wc.hInstance = hInst;
  wc.lpszClassName = "ExcmdTagInterrupt";
  RegisterClass(&wc);
  HWND window =
      CreateWindow("ExcmdTagInterrupt", "", WS_OVERLAPPED, 0, 0, 10, 10, HWND(), HMENU(), hInst, nullptr);
  ASSERT_TRUE(window);
  ASSERT_EQ(Run(":e prog.c"), 1);
  BeginBusy(1); // a long operation is running: every check lets messages through
  // Posted, not sent: the message waits in the queue until the lookup lets messages through, so
  // the flag rises during the search and not before it.
  PostMessage(window, WM_REQUEST_INTERRUPT, 0, 0);
  EXPECT_EQ(Run(":tag libfn"), 0) << "libfn is only in the second tags file";
  EndBusy();
  EXPECT_EQ(Message(), "Interrupt");
  EXPECT_STREQ(CurrentName, "prog.c");
  EXPECT_TRUE(TagStackEmpty());
  // Cleared by hand so that the old interrupt cannot affect the next lookup.
  InterruptRequest = false;
  EXPECT_EQ(Run(":tag libfn"), 1) << "the next lookup runs normally";
  DestroyWindow(window);
}

TEST_F(TagsTest, WordAtTheCursorIsTheTag) {
  LoadText("call libfn here\n\n");
  // Offset 6 is the "i" of libfn, which starts at 5; the whole word must be found from its middle.
  SetCursor(PosAtOffset(6));
  EXPECT_EQ(TagJumpAtCursor(), 1);
  EXPECT_STREQ(CurrentName, "sub/lib.c");
  EXPECT_EQ(CursorLine(), 42);
  EXPECT_EQ(StatusFieldText(FIELD_COMMAND), ":tag libfn");
  LoadText("\n\n");
  SetCursor(PosAtOffset(1));
  EXPECT_EQ(TagJumpAtCursor(), 0) << "no word at the cursor";
}

} // namespace
