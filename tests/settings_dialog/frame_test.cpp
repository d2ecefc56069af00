// The settings frame through the real dialog: opening, the lazy pages, the buttons and the
// keys the editor's pump hands to it first.
#include "tests/settings_dialog/settingstest.h"

#include "app/pump.h"
#include "display/screenrows.h"
#include "excmd/options.h"
#include "settings/settings.h"

#include <vector>

TEST_F(SettingsTest, OpensModelessOnTheLastPageWithTheMainWindowDisabledUntilItCloses) {
  Open();
  EXPECT_FALSE(IsWindowEnabled(MainWindow));
  EXPECT_TRUE(IsWindowVisible(SettingsDialog));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(SettingsDialog, CTL_SETTINGS_APPLY)));
  EXPECT_EQ(IsDlgButtonChecked(SettingsDialog, CTL_SETTINGS_TEMPORARY), BST_CHECKED);
  for (int id : {1148, 1111, 1110}) EXPECT_FALSE(IsWindowVisible(GetDlgItem(SettingsDialog, id))) << id;
  // Only the page shown exists; its first control has the focus.
  for (int i = 0; i < SETTINGS_PAGES; ++i) EXPECT_EQ(PageAt(i) != HWND(), i == CurrentPage) << i;
  EXPECT_EQ(FocusParent(), PageAt(CurrentPage));
  ClickFrame(IDCANCEL);
  EXPECT_FALSE(SettingsDialog);
  EXPECT_TRUE(IsWindowEnabled(MainWindow));
  // The main window has to be enabled again before it can take the focus, as a disabled window
  // gets no keyboard input.
  EXPECT_EQ(GetFocus(), MainWindow);
  for (int i = 0; i < SETTINGS_PAGES; ++i) EXPECT_FALSE(PageAt(i)) << i;
}

TEST_F(SettingsTest, PageSetupOpensOnPrintAndSettingsAfterItToo) {
  StartWith("");
  CurrentPage = PAGE_DISPLAY;
  // Command 109 overrides the page left in CurrentPage, while 133 below opens on whatever page was
  // last shown, even if that dialog was cancelled.
  Open(109);
  EXPECT_EQ(CurrentPage, PAGE_PRINT);
  EXPECT_EQ(SendDlgItemMessage(SettingsDialog, CTL_SETTINGS_TAB_STRIP, TCM_GETCURSEL, 0, 0), PAGE_PRINT);
  EXPECT_TRUE(IsWindowVisible(PageAt(PAGE_PRINT)));
  ClickFrame(IDCANCEL);
  Open(133);
  EXPECT_EQ(CurrentPage, PAGE_PRINT);
  EXPECT_TRUE(IsWindowVisible(PageAt(PAGE_PRINT)));
}

TEST_F(SettingsTest, SetWithoutArgumentsAndSetAllOpenTheDialog) {
  for (const char *command : {":set\r", ":set all\r"}) {
    StartWith("");
    Type("\x1b");
    Type(command);
    ASSERT_TRUE(SettingsDialog) << command;
    ClickFrame(IDCANCEL);
    EXPECT_FALSE(SettingsDialog);
    // Each command gets a fresh editor. The framework tears down once more after the loop, so a
    // repeated call has to be harmless.
    EditorTest::TearDown();
    quit_ = false;
  }
}

TEST_F(SettingsTest, ThePositionIsKeptForTheNextOpening) {
  Open();
  SetWindowPos(SettingsDialog, HWND(), 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  RECT before;
  // The position is read back and not assumed to be 123, 77, so the comparison holds even if the
  // window was placed elsewhere.
  GetWindowRect(SettingsDialog, &before);
  ClickFrame(IDCANCEL);
  Open();
  RECT after;
  GetWindowRect(SettingsDialog, &after);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
}

TEST_F(SettingsTest, ApplyIsDisabledAfterUseAndGivesTheFocusToOK) {
  StartWith("");
  CurrentPage = PAGE_DISPLAY;
  Open();
  HWND apply = GetDlgItem(SettingsDialog, CTL_SETTINGS_APPLY);
  EXPECT_FALSE(IsWindowEnabled(apply)) << "set-up notifications of the page do not enable it";
  ClickPage(1002);
  ASSERT_TRUE(IsWindowEnabled(apply));
  // Return presses the button that has the focus, so Apply must get it first; otherwise the key
  // would go to another default.
  SendMessage(SettingsDialog, WM_NEXTDLGCTL, ToParam(apply), TRUE);
  Key(VK_RETURN); // Apply is the default the focus implies
  EXPECT_FALSE(IsWindowEnabled(apply));
  // A disabled button cannot go on receiving keys, so Apply has to hand the focus on when it
  // disables itself.
  EXPECT_EQ(FocusId(), IDOK);
  EXPECT_TRUE(SettingsDialog) << "the language did not change: the dialog stays";
  // A typed field enables it again.
  SetField(1008, "9");
  EXPECT_TRUE(IsWindowEnabled(apply));
}

TEST_F(SettingsTest, LineNumbersRepaintWithTheWiderMarginOnApply) {
  StartWith("");
  LineNumber = 0;
  CurrentPage = PAGE_DISPLAY;
  Open();
  // Taken while the numbers are still off; Apply alone, without closing the dialog, must widen the
  // margin.
  int margin = LeftMargin;
  ClickPage(1090);
  ClickFrame(CTL_SETTINGS_APPLY);
  EXPECT_EQ(LineNumber, 1);
  EXPECT_GT(LeftMargin, margin);
}

TEST_F(SettingsTest, SystemColourChangesReachTheColoursThatFollowThem) {
  StartWith("");
  // Only the background follows the system, so both system colours change but just one of the
  // editor's may.
  ColourDefaults = CD_BACKGROUND;
  TextColor = 0x000080;
  int index[] = {COLOR_WINDOW, COLOR_WINDOWTEXT};
  COLORREF old[] = {GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT)};
  COLORREF now[] = {0x00E0F0, 0x202020};
  SetSysColors(2, index, now);
  // The change arrives as a message, so the queue is emptied before the colours are compared.
  Drain();
  EXPECT_EQ(BackgroundColor, 0x00E0F0u);
  EXPECT_EQ(TextColor, 0x000080u) << "a colour of its own stays";
  // System colours are shared by the whole process, so the old ones are put back for the tests
  // that follow.
  SetSysColors(2, index, old);
  Drain();
  EXPECT_EQ(BackgroundColor, old[0]);
}
