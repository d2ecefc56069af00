// The settings frame through the real dialog: opening, the lazy pages, the buttons and the
// keys the editor's pump hands to it first.
#include "tests/settings_dialog/settingstest.h"

#include "shell/shell.h"

#include <vector>

TEST_F(SettingsTest, OpensModelessOnTheLastPageWithTheMainWindowDisabledUntilItCloses) {
  Open();
  EXPECT_FALSE(IsWindowEnabled(MainWindow));
  EXPECT_TRUE(IsWindowVisible(SettingsDialog));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(SettingsDialog, ID_APPLY)));
  EXPECT_EQ(IsDlgButtonChecked(SettingsDialog, ID_TEMPORARY), BST_CHECKED);
  for (int id : {1148, 1111, 1110}) EXPECT_FALSE(IsWindowVisible(GetDlgItem(SettingsDialog, id))) << id;
  // Only the page shown exists; its first control has the focus.
  for (int i = 0; i < SETTINGS_PAGES; ++i) EXPECT_EQ(PageAt(i) != HWND(), i == CurrentPage) << i;
  EXPECT_EQ(FocusParent(), PageAt(CurrentPage));
  ClickFrame(IDCANCEL);
  EXPECT_FALSE(SettingsDialog);
  EXPECT_TRUE(IsWindowEnabled(MainWindow));
  EXPECT_EQ(GetFocus(), MainWindow);
  for (int i = 0; i < SETTINGS_PAGES; ++i) EXPECT_FALSE(PageAt(i)) << i;
}

TEST_F(SettingsTest, PageSetupOpensOnPrintAndSettingsAfterItToo) {
  StartWith("");
  CurrentPage = PAGE_DISPLAY;
  Open(109);
  EXPECT_EQ(CurrentPage, PAGE_PRINT);
  EXPECT_EQ(SendDlgItemMessage(SettingsDialog, ID_STRIP, TCM_GETCURSEL, 0, 0), PAGE_PRINT);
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
    EditorTest::TearDown();
    quit_ = false;
  }
}

TEST_F(SettingsTest, ThePositionIsKeptForTheNextOpening) {
  Open();
  SetWindowPos(SettingsDialog, HWND(), 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  RECT before;
  GetWindowRect(SettingsDialog, &before);
  ClickFrame(IDCANCEL);
  Open();
  RECT after;
  GetWindowRect(SettingsDialog, &after);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
}
