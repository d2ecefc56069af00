// The file dialogs and the colour chooser, run by our loop under the offscreen platform
// with scripted answers given through the dialog's own widgets.
#include "platform/commdlg.h"
#include "platform/commdlg_test.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "platform/user_test.h"
#include "tests/platform_services/services_fixture.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the open, save and colour dialogs on answers queued beforehand, then compares what the
// caller's structure holds with the logs of dialogs and message boxes. Each file test queues its
// answers first, because the dialog call returns only when the dialog has ended. A refused name
// leaves the same dialog up, so it takes the next queued answer. The fixture supplies files, an
// owner window and a filled structure; queues, logs and the working directory are shared by the
// whole process and are reset around each test.
constexpr char ALL_FILES[] = "All Files (*.*)\0*.*\0";

// Gives an empty string when getcwd fails, for instance on a path longer than the buffer.
std::string Cwd() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

class FileDialogs : public ::testing::Test {
protected:
  // The directory is read first, since every path below is built on it. The structure keeps
  // pointers into the fixture's own members, so work must not be changed after this.
  void SetUp() override {
    work = Cwd();
    ASSERT_TRUE(WriteWholeFile(work + "/doc.txt", "text"));
    // The result is not checked: the folder may still be there from an earlier test, as TearDown
    // deletes nothing.
    mkdir((work + "/sub").c_str(), 0700);
    ASSERT_TRUE(WriteWholeFile(work + "/sub/inner.bmp", "BM"));
    FileDialogClearScript();
    FileDialogResetLog();
    MessageBoxClearScript();
    MessageBoxResetLog();
    std::memset(name, 0, sizeof name);
    std::memset(title, 0, sizeof title);
    ofn.hwndOwner = owner.hwnd;
    ofn.lpstrFilter = ALL_FILES;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = name;
    ofn.nMaxFile = sizeof name;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof title;
    ofn.lpstrInitialDir = work.c_str();
    ofn.lpstrDefExt = "";
  }
  // An accepted dialog may leave the process in another folder. Without the way back, the next
  // SetUp would take that folder, say work/sub, as its work and build sub/sub in it.
  void TearDown() override {
    if (chdir(work.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << work;
    FileDialogClearScript();
    MessageBoxClearScript();
  }

  // Queues one accepted answer; answers are used up in the order they were queued. With readOnly
  // at -1 the box stays as the dialog set it, 0 unticks it and 1 ticks it.
  static void Answer(const std::string &typed, int readOnly = -1) {
    FileDialogAnswer a;
    a.name = typed;
    a.readOnly = readOnly;
    FileDialogScriptAnswer(a);
  }
  // Also needed after a refused name, where the dialog is still up and must be given a way to end.
  static void Cancel() {
    FileDialogAnswer a;
    a.ok = false;
    FileDialogScriptAnswer(a);
  }

  ServicesWindow owner{"Owner"};
  std::string work;
  char name[260];
  char title[260];
  OPENFILENAME ofn;
};

// The open mode of the editor: read-only box shown, starting ticked when asked.
TEST_F(FileDialogs, OpenGivesTheChosenNameAndTheReadOnlyBox) {
  // The second row, for example, starts ticked and the user unticks it, so OFN_READONLY must be
  // gone from Flags on return although the caller passed it in.
  struct Case {
    DWORD startFlag; // OFN_READONLY given or not
    int box;         // what the user does with the box (-1 nothing)
    bool ticked;     // the result
  } cases[] = {{OFN_READONLY, -1, true}, {OFN_READONLY, 0, false}, {0, -1, false}, {0, 1, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.startFlag << " box " << c.box);
    FileDialogResetLog();
    // Set anew in each round, because the call before has written the state of the box into Flags.
    ofn.Flags = OFN_CREATEPROMPT | OFN_PATHMUSTEXIST | c.startFlag;
    // Otherwise the path chosen in the last round would be the initial name of this one.
    name[0] = 0;
    Answer("doc.txt", c.box);
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(std::string(name), work + "/doc.txt");
    EXPECT_STREQ(title, "doc.txt");
    // Both offsets count from the start of the full path: in "/w/doc.txt" the name begins at 3 and
    // the extension, after its dot, at 7.
    EXPECT_STREQ(name + ofn.nFileOffset, "doc.txt");
    EXPECT_STREQ(name + ofn.nFileExtension, "txt");
    EXPECT_EQ((ofn.Flags & OFN_READONLY) != 0, c.ticked);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    ASSERT_EQ(FileDialogLog().size(), 1u);
    const FileDialogRecord &r = FileDialogLog()[0];
    EXPECT_FALSE(r.save);
    EXPECT_EQ(r.title, "Open");
    EXPECT_EQ(r.directory, work);
    EXPECT_TRUE(r.readOnlyShown);
    // The record holds the box as it was when the dialog opened, not as the user left it; in the
    // second row it is ticked here but not in the result.
    EXPECT_EQ(r.readOnlyTicked, c.startFlag != 0);
    ASSERT_EQ(r.filters.size(), 1u);
    EXPECT_EQ(r.filters[0], "All Files (*.*)");
    EXPECT_TRUE(MessageBoxLog().empty()); // an existing file needs no question
  }
}

TEST_F(FileDialogs, InsertModeHidesTheBoxAndRefusesMissingFiles) {
  ofn.lpstrTitle = "Open (Insert File)";
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_READONLY;
  Answer("missing.txt");
  // Used once the message about missing.txt is answered. The relative name is taken from the
  // directory shown, and the single dialog record below shows that the dialog was not opened a
  // second time.
  Answer("sub/inner.bmp");
  MessageBoxScriptAnswer(IDOK);
  ASSERT_TRUE(GetOpenFileName(&ofn));
  EXPECT_EQ(std::string(name), work + "/sub/inner.bmp");
  EXPECT_TRUE(ofn.Flags & OFN_READONLY); // no box: the flag is left alone
  ASSERT_EQ(MessageBoxLog().size(), 1u);
  EXPECT_NE(MessageBoxLog()[0].text.find("missing.txt"), std::string::npos);
  EXPECT_NE(MessageBoxLog()[0].text.find("not found"), std::string::npos);
  ASSERT_EQ(FileDialogLog().size(), 1u);
  EXPECT_FALSE(FileDialogLog()[0].readOnlyShown);
  EXPECT_EQ(FileDialogLog()[0].title, "Open (Insert File)");
  EXPECT_EQ(Cwd(), work); // OFN_NOCHANGEDIR
}

TEST_F(FileDialogs, CreatePromptAsksAndNoShowsTheDialogAgain) {
  ofn.Flags = OFN_CREATEPROMPT | OFN_PATHMUSTEXIST;
  Answer("new.txt");
  MessageBoxScriptAnswer(IDNO);
  Answer("new.txt");
  MessageBoxScriptAnswer(IDYES);
  ASSERT_TRUE(GetOpenFileName(&ofn));
  EXPECT_EQ(std::string(name), work + "/new.txt");
  ASSERT_EQ(MessageBoxLog().size(), 2u);
  for (const MessageBoxRecord &r : MessageBoxLog()) {
    EXPECT_NE(r.text.find("new.txt"), std::string::npos);
    EXPECT_EQ(r.type & MB_YESNO, static_cast<UINT>(MB_YESNO));
  }
  // Nothing left over means that No really led to the second answer, and that Yes ended the
  // dialog.
  EXPECT_EQ(FileDialogScriptLeft(), 0);
}

TEST_F(FileDialogs, MissingFolderIsRefused) {
  ofn.Flags = OFN_CREATEPROMPT | OFN_PATHMUSTEXIST;
  Answer("nowhere/x.txt");
  MessageBoxScriptAnswer(IDOK);
  Cancel();
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), 0u); // a cancel is no error
  // Just one box: the missing folder is reported and the question about creating the file is not
  // asked as well.
  ASSERT_EQ(MessageBoxLog().size(), 1u);
  EXPECT_NE(MessageBoxLog()[0].text.find("nowhere"), std::string::npos);
}

TEST_F(FileDialogs, SaveKeepsTheNameAndAsksBeforeReplacing) {
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
  // The buffer is input as well as output: what it holds becomes the initial name in the dialog.
  std::strcpy(name, "doc.txt");
  Answer(""); // Save pressed on the name shown
  MessageBoxScriptAnswer(IDNO);
  Cancel();
  EXPECT_FALSE(GetSaveFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  ASSERT_EQ(FileDialogLog().size(), 1u);
  EXPECT_TRUE(FileDialogLog()[0].save);
  EXPECT_EQ(FileDialogLog()[0].title, "Save As");
  EXPECT_EQ(FileDialogLog()[0].initialName, "doc.txt");
  ASSERT_EQ(MessageBoxLog().size(), 1u);
  EXPECT_NE(MessageBoxLog()[0].text.find("already exists"), std::string::npos);

  std::strcpy(name, "doc.txt");
  Answer("");
  MessageBoxScriptAnswer(IDYES);
  ASSERT_TRUE(GetSaveFileName(&ofn));
  EXPECT_EQ(std::string(name), work + "/doc.txt");

  // A new name needs no question; the working directory follows the chosen file.
  MessageBoxResetLog();
  // A full path overrides the directory shown. OFN_NOCHANGEDIR is not among the flags, so the
  // process moves to sub, and TearDown brings it back.
  Answer(work + "/sub/fresh.txt");
  ASSERT_TRUE(GetSaveFileName(&ofn));
  EXPECT_EQ(std::string(name), work + "/sub/fresh.txt");
  EXPECT_TRUE(MessageBoxLog().empty());
  EXPECT_EQ(Cwd(), work + "/sub");
}

TEST_F(FileDialogs, FiltersTitleAndDefaultExtension) {
  // Pairs of description and pattern, each ended by a NUL; the literal's own final NUL makes the
  // empty string that closes the list.
  static const char filters[] = "Text (*.txt)\0*.txt\0Bitmap Files (*.bmp;*.dib)\0*.bmp;*.dib\0";
  ofn.lpstrFilter = filters;
  // Counted from 1, so 2 means the bitmap pair, which is filters[1] in the record.
  ofn.nFilterIndex = 2;
  ofn.lpstrTitle = "Select Background Bitmap";
  // With no initial directory given, the folder can only come from the path in the name.
  ofn.lpstrInitialDir = nullptr;
  ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  ofn.lpstrDefExt = "bmp";
  std::strcpy(name, (work + "/sub/start").c_str()); // a directory in the name is the one shown
  // Typed without an extension, so the default one is added: "picture" becomes "picture.bmp" in
  // the folder shown.
  Answer("picture");
  ASSERT_TRUE(GetSaveFileName(&ofn));
  EXPECT_EQ(std::string(name), work + "/sub/picture.bmp");
  EXPECT_EQ(ofn.nFilterIndex, 2u);
  ASSERT_EQ(FileDialogLog().size(), 1u);
  const FileDialogRecord &r = FileDialogLog()[0];
  EXPECT_EQ(r.title, "Select Background Bitmap");
  EXPECT_EQ(r.directory, work + "/sub");
  EXPECT_EQ(r.initialName, "start");
  ASSERT_EQ(r.filters.size(), 2u);
  EXPECT_EQ(r.filters[1], "Bitmap Files (*.bmp;*.dib)");
  EXPECT_EQ(r.selectedFilter, "Bitmap Files (*.bmp;*.dib)");
}

TEST_F(FileDialogs, ErrorsOfTheCaller) {
  // The chosen name does not fit: the size needed is in the first two bytes.
  char tiny[8] = "";
  ofn.lpstrFile = tiny;
  ofn.nMaxFile = sizeof tiny;
  ofn.Flags = OFN_HIDEREADONLY;
  Answer("doc.txt");
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  // The 9 is "/doc.txt" with its 8 characters plus the final NUL; a work path of 20 characters
  // needs 29.
  std::size_t needed = work.size() + 9;
  // Low byte first: a size of 300 is stored as 0x2C, 0x01. The casts to BYTE keep values from 128
  // up from turning negative where char is signed.
  EXPECT_EQ(static_cast<BYTE>(tiny[0]) | (static_cast<BYTE>(tiny[1]) << 8), static_cast<int>(needed));

  // An initial name no file can have: no dialog at all.
  FileDialogResetLog();
  ofn.lpstrFile = name;
  ofn.nMaxFile = sizeof name;
  std::memset(name, 'n', 258);
  name[258] = 0;
  std::string longName(300, 'q');
  // Large enough for the 300 characters and their NUL, so the error comes from the name and not
  // from the size of the buffer.
  char big[400];
  std::strcpy(big, longName.c_str());
  ofn.lpstrFile = big;
  ofn.nMaxFile = sizeof big;
  EXPECT_FALSE(GetSaveFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_INVALIDFILENAME);
  EXPECT_TRUE(FileDialogLog().empty());

  OPENFILENAME wrong;
  wrong.lStructSize = 12;
  EXPECT_FALSE(GetOpenFileName(&wrong));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
  FileDialogClearScript();
}

// While the dialog is up the owner is disabled, and its timers go on.
std::vector<bool> EnabledAtTick;
// Takes one sample of the owner's state at each tick; the test reads them after the dialog has
// closed.
void CALLBACK Tick(HWND hwnd, UINT, UINT, DWORD) { EnabledAtTick.push_back(IsWindowEnabled(hwnd) != FALSE); }

TEST_F(FileDialogs, OurLoopRunsWhileTheOwnerIsDisabled) {
  EnabledAtTick.clear();
  // A tick every 10 ms against an answer delayed by 150 ms leaves time for about 15; asking for
  // only 2 allows for a slow machine.
  SetTimer(owner.hwnd, 9, 10, Tick);
  FileDialogAnswer a;
  a.name = "doc.txt";
  a.delayMs = 150;
  FileDialogScriptAnswer(a);
  ofn.Flags = OFN_HIDEREADONLY;
  ASSERT_TRUE(GetOpenFileName(&ofn));
  // Stopped before the samples are read, as a tick from now on would find the owner enabled again.
  KillTimer(owner.hwnd, 9);
  ASSERT_GE(EnabledAtTick.size(), 2u);
  for (bool enabled : EnabledAtTick) EXPECT_FALSE(enabled);
  EXPECT_TRUE(IsWindowEnabled(owner.hwnd));
}

TEST_F(FileDialogs, AQuitEndsTheDialogAndIsKept) {
  FileDialogAnswer a;
  a.name = "doc.txt";
  // Long enough that the quit, already posted when the dialog opens, ends it before the answer
  // can.
  a.delayMs = 2000;
  FileDialogScriptAnswer(a);
  PostQuitMessage(4);
  ofn.Flags = OFN_HIDEREADONLY;
  EXPECT_FALSE(GetOpenFileName(&ofn));
  MSG msg;
  // The dialog's loop has to hand the quit on with its exit code, or the program's outer loop
  // would never end. Removing it here also keeps it away from the loops of later tests.
  ASSERT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 4u);
}

// Run by hand under a display: xvfb-run -a env QT_QPA_PLATFORM=xcb PS_SCREENSHOT=/tmp/x.png
// test_platform_services --gtest_also_run_disabled_tests --gtest_filter='*Screenshot*'
TEST_F(FileDialogs, DISABLED_ShownForAScreenshot) {
  const char *file = std::getenv("PS_SCREENSHOT");
  if (!file) GTEST_SKIP() << "PS_SCREENSHOT names the picture to take";
  // Runs in the background, so system returns at once; the picture is taken after 2 seconds, while
  // the dialog waits 4 seconds for its answer.
  std::string command = std::string("(sleep 2; import -window root '") + file + "') &";
  ASSERT_EQ(std::system(command.c_str()), 0);
  FileDialogAnswer a;
  a.name = "doc.txt";
  a.delayMs = 4000;
  FileDialogScriptAnswer(a);
  ofn.Flags = OFN_CREATEPROMPT | OFN_PATHMUSTEXIST | OFN_READONLY;
  ASSERT_TRUE(GetOpenFileName(&ofn));
  EXPECT_EQ(std::string(name), work + "/doc.txt");
}

TEST(ColorChooser, StartsFromTheColourAndGivesBackChoiceAndCustomColours) {
  ServicesWindow owner("Colours");
  COLORREF custom[16];
  // Sixteen different colours, so that a swapped or shifted slot would show; slot 3, for example,
  // is RGB(30, 252, 7).
  for (int i = 0; i < 16; ++i) custom[i] = RGB(static_cast<BYTE>(i * 10), static_cast<BYTE>(255 - i), 7);
  COLORREF before[16];
  // ChooseColor writes into the caller's array, so the comparison needs a copy made before the
  // call.
  std::memcpy(before, custom, sizeof custom);
  CHOOSECOLOR cc;
  cc.hwndOwner = owner.hwnd;
  cc.rgbResult = RGB(10, 20, 30);
  cc.lpCustColors = custom;
  cc.Flags = CHOOSECOLOR_RGBINIT | CHOOSECOLOR_PREVENTFULLOPEN;
  ColorDialogResetLog();
  ColorDialogAnswer a;
  a.color = RGB(200, 100, 50);
  a.customSlot = 3;
  a.customColor = RGB(1, 2, 3);
  ColorDialogScriptAnswer(a);
  ASSERT_TRUE(ChooseColor(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(200, 100, 50));
  ASSERT_EQ(ColorDialogLog().size(), 1u);
  EXPECT_EQ(ColorDialogLog()[0].initial, RGB(10, 20, 30));
  ASSERT_EQ(ColorDialogLog()[0].custom.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    // The log has the colours as the dialog received them, slot 3 included; only the caller's
    // array has RGB(1, 2, 3) there.
    EXPECT_EQ(ColorDialogLog()[0].custom[i], before[i]);
    EXPECT_EQ(custom[i], i == 3 ? RGB(1, 2, 3) : before[i]);
  }

  // Cancel leaves everything; without CHOOSECOLOR_RGBINIT the dialog starts from black.
  cc.Flags = 0;
  ColorDialogAnswer no;
  no.ok = false;
  ColorDialogScriptAnswer(no);
  EXPECT_FALSE(ChooseColor(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(200, 100, 50));
  ASSERT_EQ(ColorDialogLog().size(), 2u);
  // rgbResult still held RGB(200, 100, 50) from the first call, so black shows that it is ignored
  // without the flag.
  EXPECT_EQ(ColorDialogLog()[1].initial, RGB(0, 0, 0));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

} // namespace
