// The toolbar, the menus' command state, the recent files and the Windows menu of the
// running editor.
#include "tests/app/apptest.h"

#include "app/pump.h"
#include "display/status.h"
#include "excmd/cmdline.h"
#include "files/arglist.h"
#include "files/readfile.h"
#include "platform/commdlg_test.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/shell_drop_test.h"
#include "platform/user.h"
#include "platform/user_test.h"
#include "resources/ids.h"
#include "search/dialog.h"
#include "settings/settings.h"
#include "shell/instances.h"
#include "shell/menus.h"
#include "shell/toolbar.h"
#include "store/charclass.h"
#include "store/textpos.h"
#include "tests/support/testutil.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

int ButtonX(int index) { return ToolbarButtons[index].x + BUTTON_LEFT + BUTTON_WIDTH / 2; }
int ButtonY() { return ButtonTop() + BUTTON_HEIGHT / 2; }

HMENU Popup(int position) {
  HMENU menu = GetSubMenu(GetMenu(MainWindow), position);
  InitMenuPopup(position, menu);
  return menu;
}

bool Grayed(HMENU menu, UINT id) { return (GetMenuState(menu, id, MENU_BYCOMMAND) & MENU_GRAYED) != 0; }
bool Checked(HMENU menu, UINT id) { return (GetMenuState(menu, id, MENU_BYCOMMAND) & MENU_CHECKED) != 0; }

class ShellTest : public AppTest {
protected:
  void SetUp() override {
    ASSERT_TRUE(WriteWholeFile("f.txt", "one two\nthree\n"));
    Start("f.txt");
  }
  void Press(int index) {
    SimulateMouseDown(MainWindow, VK_LBUTTON, ButtonX(index), ButtonY(), 0);
    Drain();
  }
  void Release(int x, int y) {
    SimulateMouseUp(MainWindow, VK_LBUTTON, x, y, 0);
    Drain();
  }
};

TEST_F(ShellTest, AButtonActsOnlyWhenReleasedOverIt) {
  Press(BTN_NEW);
  EXPECT_TRUE(ToolbarButtonHeld());
  EXPECT_TRUE(ToolbarButtons[BTN_NEW].shownDown);
  SimulateMouseMove(MainWindow, ButtonX(BTN_NEW), 200, 0); // off the button: drawn up
  Drain();
  EXPECT_FALSE(ToolbarButtons[BTN_NEW].shownDown);
  Release(ButtonX(BTN_NEW), 200);
  EXPECT_FALSE(ToolbarButtonHeld());
  EXPECT_STREQ(CurrentName, "f.txt"); // nothing was sent
  Press(BTN_NEW);
  Release(ButtonX(BTN_NEW), ButtonY());
  EXPECT_STREQ(CurrentName, ""); // New: an untitled text
}

TEST_F(ShellTest, CharacterSetButtonsAreARadioPairAndHexToggles) {
  Press(BTN_DOS);
  Release(ButtonX(BTN_DOS), ButtonY());
  EXPECT_EQ(CharSetMode, CHARSET_DOS);
  EXPECT_TRUE(ToolbarButtons[BTN_DOS].checked);
  EXPECT_FALSE(ToolbarButtons[BTN_ANSI].checked);
  HMENU options = Popup(3);
  EXPECT_TRUE(Checked(options, 151));
  EXPECT_FALSE(Checked(options, 152));
  EXPECT_FALSE(Checked(options, 315));
  for (bool expected : {true, false}) {
    Press(BTN_HEX);
    Release(ButtonX(BTN_HEX), ButtonY());
    EXPECT_EQ(ToolbarButtons[BTN_HEX].checked, expected);
    EXPECT_EQ(HexMode, expected);
  }
}

// UTF-8 is the fourth character set: its menu item is checked, neither button of the pair
// is down, and the status line and the caption say so; the other modes show neither.
TEST_F(ShellTest, Utf8ModeFromTheMenuShowsInTheToolbarStatusAndCaption) {
  const struct {
    WORD command; // the menu command chosen
    WORD mode;    // the mode afterwards
    bool ansiDown, dosDown;
  } steps[] = {{151, CHARSET_DOS, false, true},     {IDM_UTF8, CHARSET_UTF8, false, false},
               {152, CHARSET_ANSI, true, false},    {IDM_UTF8, CHARSET_UTF8, false, false},
               {315, CHARSET_EBCDIC, false, false}, {IDM_UTF8, CHARSET_UTF8, false, false},
               {151, CHARSET_DOS, false, true}};
  for (const auto &step : steps) {
    SCOPED_TRACE(step.command);
    SendMessage(MainWindow, WM_COMMAND, step.command, 0);
    Drain();
    bool utf8 = step.mode == CHARSET_UTF8;
    EXPECT_EQ(CharSetMode, step.mode);
    EXPECT_EQ(ToolbarButtons[BTN_ANSI].shownDown, step.ansiDown);
    EXPECT_EQ(ToolbarButtons[BTN_DOS].shownDown, step.dosDown);
    HMENU options = Popup(3);
    EXPECT_EQ(Checked(options, IDM_UTF8), utf8);
    EXPECT_EQ(Checked(options, 315), step.mode == CHARSET_EBCDIC);
    EXPECT_EQ(Checked(options, 151), step.dosDown);
    EXPECT_EQ(Checked(options, 152), step.ansiDown);
    EXPECT_EQ(StatusFieldText(FIELD_CHARSET), utf8 ? "UTF-8" : "");
    EXPECT_EQ(Caption().find("[UTF-8]") != std::string::npos, utf8) << Caption();
    if (utf8) {
      const StatusField &charset = StatusFields[FIELD_CHARSET];
      EXPECT_GT(charset.width, 0);
      EXPECT_LE(StatusFields[FIELD_MESSAGE].x + StatusFields[FIELD_MESSAGE].width, charset.x);
      EXPECT_LT(charset.x + charset.width, StatusFields[FIELD_COMMAND].x);
    } else {
      EXPECT_EQ(StatusFields[FIELD_CHARSET].width, 0);
    }
  }
}

TEST_F(ShellTest, WhileBusyAClickBeeps) {
  BusyLevel = 2;
  int beeps = MessageBeepCount;
  Press(BTN_NEW);
  Release(ButtonX(BTN_NEW), ButtonY());
  BusyLevel = 0;
  EXPECT_EQ(MessageBeepCount, beeps + 1);
  EXPECT_STREQ(CurrentName, "f.txt");
}

TEST_F(ShellTest, TheStripIsPaintedInTheButtonFace) {
  RECT client;
  GetClientRect(MainWindow, &client);
  UpdateWindow(MainWindow);
  Drain();
  EXPECT_EQ(ScreenPixel(MainWindow, client.right - 3, ToolbarHeight() / 2), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(ScreenPixel(MainWindow, client.right - 3, ToolbarHeight() - 1), RGB(0, 0, 0));
}

TEST_F(ShellTest, RestingOnAButtonShowsItsTooltip) {
  SimulateMouseMove(MainWindow, ButtonX(BTN_OPEN), ButtonY(), 0);
  Drain();
  SetFocus(MainWindow);
  HWND tip{};
  for (int i = 0; i < 100 && !(tip = FindWindow("Olmar - ToolTip", nullptr)); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Drain();
  }
  ASSERT_TRUE(tip);
  char text[100];
  GetWindowText(tip, text, sizeof text);
  EXPECT_STREQ(text, "Open file");
  Key(VK_SHIFT); // a key press hides it
  EXPECT_FALSE(IsWindow(tip));
}

TEST_F(ShellTest, EditItemsFollowTheSelectionAndViewonly) {
  Type("\x1b");
  HMENU edit = Popup(1);
  EXPECT_TRUE(Grayed(edit, 111));
  EXPECT_TRUE(Grayed(edit, 112));
  EXPECT_TRUE(Grayed(edit, 114));
  EXPECT_FALSE(Grayed(edit, 115)); // the cursor is on a word
  Type("\x01");                    // Ctrl+A selects all
  edit = Popup(1);
  EXPECT_FALSE(Grayed(edit, 111));
  EXPECT_FALSE(Grayed(edit, 112));
  Type("\x1b:set viewonly\r");
  Type("\x01");
  edit = Popup(1);
  EXPECT_TRUE(Grayed(edit, 111));
  EXPECT_FALSE(Grayed(edit, 112));
  EXPECT_TRUE(Grayed(edit, 113));
}

TEST_F(ShellTest, RecentFilesAreShortenedWithAmpersandsShown) {
  const std::string longName = "/home/someone/projects/olmar/sources/deep/folder/notes&todo.txt";
  AddRecentFile(longName.c_str());
  HMENU file = Popup(0);
  char text[300];
  GetMenuString(file, 13, text, sizeof text, MENU_BYPOSITION);
  EXPECT_STREQ(text, "&1   .../sources/deep/folder/notes&&todo.txt");
  EXPECT_EQ(GetMenuItemID(file, 13), static_cast<UINT>(RECENT_FIRST));
  GetMenuString(file, 14, text, sizeof text, MENU_BYPOSITION);
  EXPECT_STREQ(text, "&2   f.txt"); // read at start-up
  EXPECT_EQ(GetMenuState(file, 15, MENU_BYPOSITION) & MENU_SEPARATOR, MENU_SEPARATOR);
  int count = GetMenuItemCount(file);
  Popup(0); // opening again replaces, never adds
  EXPECT_EQ(GetMenuItemCount(file), count);
}

TEST_F(ShellTest, TheWindowsMenuListsThisInstanceChecked) {
  ASSERT_NE(InstanceMessage, 0u);
  EXPECT_EQ(InstanceNumber, 0);
  HMENU windows = Popup(4);
  ASSERT_EQ(GetMenuItemCount(windows), 1);
  char text[300];
  GetMenuString(windows, 0, text, sizeof text, MENU_BYPOSITION);
  EXPECT_EQ(std::string(text).substr(0, 4), "&1 \t");
  EXPECT_NE(std::string(text).find("f.txt"), std::string::npos) << text;
  EXPECT_TRUE(GetMenuState(windows, 0, MENU_BYPOSITION) & MENU_CHECKED);
}

TEST_F(ShellTest, TheSearchCommandOpensTheSearchDialog) {
  PostMessage(MainWindow, WM_COMMAND, IDM_SEARCH, 0);
  Drain();
  ASSERT_TRUE(SearchDialog);
  EXPECT_FALSE(CommandLineWindow);
  // A second command brings the open dialog to the top instead of making another.
  HWND first = SearchDialog;
  PostMessage(MainWindow, WM_COMMAND, IDM_SEARCH, 0);
  Drain();
  EXPECT_EQ(SearchDialog, first);
  SendMessage(SearchDialog, WM_COMMAND, IDCANCEL, 0);
  Drain();
  EXPECT_FALSE(SearchDialog);
}

// Open and Save As through the real common dialogs (answered by script).
TEST_F(ShellTest, OpenAndSaveAsThroughTheFileDialogs) {
  ASSERT_TRUE(WriteWholeFile("other.txt", "other text\n"));
  FileDialogResetLog();
  FileDialogAnswer open;
  open.name = "other.txt";
  open.readOnly = 1;
  FileDialogScriptAnswer(open);
  PostMessage(MainWindow, WM_COMMAND, 102, 0);
  Drain();
  ASSERT_EQ(FileDialogLog().size(), 1u);
  EXPECT_FALSE(FileDialogLog()[0].save);
  EXPECT_TRUE(FileDialogLog()[0].readOnlyShown);
  ASSERT_FALSE(FileDialogLog()[0].filters.empty());
  EXPECT_NE(FileDialogLog()[0].filters[0].find("*.*"), std::string::npos) << FileDialogLog()[0].filters[0];
  EXPECT_EQ(std::string(CurrentName), TestDir() + "/work/other.txt"); // the dialog gives the full name
  EXPECT_EQ(Text(), "other text\n");
  EXPECT_TRUE(ReadOnlyFile); // the box was ticked
  FileDialogAnswer save;
  save.name = "copy.txt";
  save.delayMs = 1000; // after the dialog has loaded its folder and selected the current name
  FileDialogScriptAnswer(save);
  PostMessage(MainWindow, WM_COMMAND, 104, 0);
  Drain();
  ASSERT_EQ(FileDialogLog().size(), 2u);
  EXPECT_TRUE(FileDialogLog()[1].save);
  std::string copy;
  ASSERT_TRUE(ReadWholeFile("copy.txt", copy));
  EXPECT_EQ(copy, "other text\n");
  FileDialogAnswer cancel;
  cancel.ok = false;
  FileDialogScriptAnswer(cancel);
  PostMessage(MainWindow, WM_COMMAND, 102, 0);
  Drain();
  EXPECT_EQ(FileDialogLog().size(), 3u);
  EXPECT_EQ(Text(), "other text\n"); // a cancelled Open changes nothing
}

// The File list: every entry of the argument list with the current one selected; Down
// and Enter edit the next one, Esc leaves everything as it was. The keys are given from a
// timer while the dialog's own loop runs.
HWND FileListDialog() { return FindWindow(nullptr, "Olmar - List of Files"); }

std::vector<std::string> FileListKeys;
void CALLBACK FileListTimer(HWND, UINT, UINT id, DWORD) {
  HWND dialog = FileListDialog();
  if (!dialog || !IsWindowVisible(dialog)) return;
  KillTimer(HWND(), id);
  HWND list = GetDlgItem(dialog, 1022);
  for (const std::string &key : FileListKeys) {
    if (key == "down") SimulateKey(list, VK_DOWN, "", 0);
    else if (key == "enter") SimulateKey(list, VK_RETURN, "\r", 0);
    else SimulateKey(list, VK_ESCAPE, "\x1b", 0);
  }
}

TEST_F(AppTest, FileListListsTheArgumentsAndEditsTheChosenOne) {
  ASSERT_TRUE(WriteWholeFile("a.txt", "first file\n"));
  ASSERT_TRUE(WriteWholeFile("b.txt", "second file\n"));
  Start("a.txt b.txt");
  ASSERT_STREQ(CurrentName, "a.txt");
  FileListKeys = {"escape"};
  SetTimer(HWND(), 0, 50, FileListTimer);
  PostMessage(MainWindow, WM_COMMAND, 107, 0);
  Drain();
  EXPECT_STREQ(CurrentName, "a.txt"); // Esc changed nothing
  FileListKeys = {"down", "enter"};
  SetTimer(HWND(), 0, 50, FileListTimer);
  PostMessage(MainWindow, WM_COMMAND, 107, 0);
  Drain();
  EXPECT_FALSE(FileListDialog());
  EXPECT_STREQ(CurrentName, "b.txt");
  EXPECT_EQ(Text(), "second file\n");
}

// Dropped files: the first one is edited and all join the argument list, names byte for
// byte; while an operation runs a drop is refused with a beep and its handle released.
TEST_F(ShellTest, DroppedFilesAreEditedAndRefusedWhileBusy) {
  ASSERT_TRUE(WriteWholeFile("Drop One.txt", "one\n"));
  ASSERT_TRUE(WriteWholeFile("drop\xe9two.txt", "two\n"));
  std::string one = TestDir() + "/work/Drop One.txt", two = TestDir() + "/work/drop\xe9two.txt";
  BusyLevel = 1;
  int beeps = MessageBeepCount;
  SimulateFileDrop(MainWindow, {one}, 100, 100, 0);
  Drain();
  BusyLevel = 0;
  EXPECT_EQ(MessageBeepCount, beeps + 1);
  EXPECT_EQ(LiveDropCount(), 0);
  EXPECT_STREQ(CurrentName, "f.txt");
  ASSERT_TRUE(SimulateFileDrop(MainWindow, {one, two}, 100, 100, 0));
  Drain();
  EXPECT_EQ(LiveDropCount(), 0);
  EXPECT_EQ(std::string(CurrentName), one);
  EXPECT_EQ(Text(), "one\n");
  EXPECT_GE(ArgIndex(two.c_str()), 0);
  EXPECT_EQ(std::string(ArgName(ArgIndex(two.c_str()))), two);
}

// Before this instance has its number, the others' query gets "not numbered" (20), never
// the 0 of an unhandled message, which would look like the first number taken.
TEST_F(ShellTest, TheQueryIsAnsweredBeforeNumbering) {
  UINT query = RegisterWindowMessage("Olmar - Message");
  int number = InstanceNumber;
  UINT registered = InstanceMessage;
  InstanceNumber = INSTANCE_NONE;
  InstanceMessage = 0; // as before NumberThisInstance
  LRESULT answer = SendMessage(MainWindow, query, ToParam(MainWindow), 0);
  InstanceNumber = number;
  InstanceMessage = registered;
  EXPECT_EQ(answer, INSTANCE_NONE);
  EXPECT_EQ(SendMessage(MainWindow, query, ToParam(MainWindow), 0), number);
}

} // namespace
