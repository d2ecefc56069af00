/*
 * Gives each test a clean editor and the means to drive it. The editor keeps its state in globals,
 * so SetUp empties the work directory, resets those globals and loads an empty text, while
 * TearDown releases arguments, registers and the store. The helpers then load bytes into the real
 * store, run command lines and read back text, cursor and message.
 */
#include "tests/excmd/fixture.h"
#include "tests/support/testutil.h"

#include "command/interp.h"
#include "command/registers.h"
#include "command/selection.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "excmd/options.h"
#include "files/arglist.h"
#include "files/readfile.h"
#include "files/writefile.h"
#include "platform/faults.h"
#include "platform/user_test.h"
#include "settings/settings.h"
#include "store/changetext.h"
#include "store/charclass.h"
#include "store/pagefile.h"
#include "store/textpos.h"
#include "tests/support/editorstate.h"
#include "tests/support/storetext.h"
#include "undo/undo.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

// The screen row table the motions and the display need, for a text area of 800 by
// 600 pixels.
void MakeScreenRows() {
  // The size is set before the row table is created; a table that already exists is reused.
  SetClientSize(800, 600);
  if (!ScreenRows) CreateScreenRows();
}

} // namespace

void ExFixture::SetUp() {
  workDir = TestDir() + "/work";
  ASSERT_EQ(chdir(workDir.c_str()), 0);
  for (const auto &entry : std::filesystem::directory_iterator(workDir))
    std::filesystem::remove_all(entry.path());
  ResetEditorState();
  ArgCurrent = 0;
  QuitIfMoreFiles = false;
  // The command is heap memory owned by this global; clearing the pointer keeps the next SetUp
  // from freeing it twice.
  std::free(LastShellCommand);
  LastShellCommand = nullptr;
  SetForceFlag(0);
  AlternateArgFlag = false;
  SetQuitWarned(0);
  QuitInProgress = false;
  CurrentName[0] = '\0';
  AlternateFile.name[0] = '\0';
  Modified = false;
  ClearMessage();
  MakeScreenRows();
  LoadText("");
}

void ExFixture::TearDown() {
  ResetFaults();
  MessageBoxClearScript();
  ClearArgs();
  ClearRegisters();
  FreeTextStore();
  // A test may have changed the directory with ":cd".
  ASSERT_EQ(chdir(workDir.c_str()), 0);
}

void ExFixture::SetArgList(const std::vector<std::string> &names, int current) {
  ClearArgs();
  for (const std::string &n : names) AddArg(n.c_str(), static_cast<int>(n.size()), false);
  ArgCurrent = current;
}

void ExFixture::PutFile(const std::string &name, const std::string &bytes) {
  ASSERT_TRUE(WriteWholeFile(workDir + "/" + name, bytes));
}

std::string ExFixture::FileBytes(const std::string &name) const {
  std::string bytes;
  return ReadWholeFile(workDir + "/" + name, bytes) ? bytes : "<missing>";
}

int ExFixture::BoxCount() const { return static_cast<int>(MessageBoxLog().size()); }

std::string ExFixture::LastBoxText() const {
  return MessageBoxLog().empty() ? "" : MessageBoxLog().back().text;
}

void ExFixture::LoadText(const std::string &bytes) {
  ResetTextStore();
  TextPos pos = {FirstPage, 0};
  if (!bytes.empty()) {
    ASSERT_TRUE(
        InsertBytes(&pos, reinterpret_cast<const BYTE *>(bytes.data()), static_cast<DWORD>(bytes.size())));
  }
  SetCursor({FirstPage, 0});
  StepCursor(PeekChar);
  ClearSelection(SEL_QUIET);
  // Loading goes through the ordinary insertion, so undo and the modified flag are reset after it;
  // otherwise the text would count as a change by the user.
  ResetUndo();
  Modified = false;
}

int ExFixture::Run(const std::string &line) {
  char buffer[CMDLINE_SIZE] = {};
  // This check does not stop the run, so an overlong line is still cut to the buffer, whose last
  // byte stays zero.
  EXPECT_LT(line.size(), sizeof buffer);
  std::strncpy(buffer, line.c_str(), sizeof buffer - 1);
  return ExecuteCommandLine(buffer);
}

std::string ExFixture::Text() const { return StoredBytes(); }

long ExFixture::CursorLine() const {
  // With HexMode on, PosLine would count 16-byte rows, so it is off during the call and then
  // restored.
  std::int16_t hex = HexMode;
  HexMode = 0;
  TextPos c = Cursor;
  long line = static_cast<long>(PosLine(&c)) + 1;
  HexMode = hex;
  return line;
}

unsigned long ExFixture::CursorOffset() const { return PosOffset(&Cursor); }

void ExFixture::GoToLine(long n) {
  TextPos pos = {FirstPage, 0};
  // Skips n - 1 line ends: for n = 3 the loop runs twice, for n = 1 not at all.
  for (long i = 1; i < n; ++i)
    while (!(CharClass[GetChar(&pos)] & CC_LINEEND)) {}
  PeekChar(&pos);
  SetCursor(pos);
}

std::string ExFixture::Message() const { return StatusFieldText(FIELD_MESSAGE); }

// The mask turns a letter into its number in either case: 'a' (0x61) and 'A' (0x41) both give 1.
// GoToLine moves the real cursor, so it is put back afterwards.
void ExFixture::SetMark(char letter, long n) {
  TextPos keep = Cursor;
  GoToLine(n);
  ::SetMark(letter & 31, Cursor);
  SetCursor(keep);
}

std::string NumberedLines(int n, const char *end) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + end;
  return s;
}
