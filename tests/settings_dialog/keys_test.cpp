// The keyboard of the settings dialog through the real window procedures and the editor's
// pump: the focus cycle through each page, the page keys, Enter and the Alt letters.
#include "tests/settings_dialog/settingstest.h"

#include "app/pump.h"
#include "excmd/options.h"
#include "platform/commdlg_test.h"

#include <cstring>

#include <vector>

namespace {

// The first and the last control of each page in its tab order, and where the forward
// walk from the page's start id lands.
struct PageEnds {
  int page;
  int first;
  int last;
  int walked;
};
constexpr PageEnds kEnds[] = {
    {PAGE_DISPLAY, 1023, 1123, 1023},  {PAGE_EDIT, 1025, 1015, 1025},  {PAGE_FILES, 1081, 1005, 1006},
    {PAGE_COLORS, 1043, 1062, 1043},   {PAGE_FONTS, 1144, 1145, 1144}, {PAGE_PRINT, 1066, 1084, 1066},
    {PAGE_LANGUAGE, 1093, 1093, 1093},
};

} // namespace

TEST_F(SettingsTest, TabFromTheLastControlReachesTheChoiceAndShiftTabFromTheFirstTheStrip) {
  StartWith("");
  for (const PageEnds &e : kEnds) {
    CurrentPage = e.page;
    Open();
    HWND page = PageAt(e.page);
    ASSERT_TRUE(page) << e.page;
    SendMessage(page, WM_NEXTDLGCTL, ToParam(GetDlgItem(page, e.last)), TRUE);
    ASSERT_EQ(FocusId(), e.last) << e.page;
    Key(VK_TAB);
    EXPECT_EQ(FocusId(), CTL_SETTINGS_TEMPORARY) << "page " << e.page;
    EXPECT_EQ(FocusParent(), SettingsDialog);
    // From the choice back into the page: Shift+Tab passes Permanent and reaches its last control.
    Key(VK_TAB, TEST_MOD_SHIFT);
    EXPECT_EQ(FocusId(), CTL_SETTINGS_PERMANENT) << "page " << e.page;
    Key(VK_TAB, TEST_MOD_SHIFT);
    EXPECT_EQ(FocusId(), e.last) << "page " << e.page;
    EXPECT_EQ(FocusParent(), page);
    SendMessage(page, WM_NEXTDLGCTL, ToParam(GetDlgItem(page, e.first)), TRUE);
    ASSERT_EQ(FocusId(), e.first) << e.page;
    Key(VK_TAB, TEST_MOD_SHIFT);
    EXPECT_EQ(FocusId(), CTL_SETTINGS_TAB_STRIP) << "page " << e.page;
    // And Tab from the strip goes into the page where its forward walk starts.
    Key(VK_TAB);
    EXPECT_EQ(FocusId(), e.walked) << "page " << e.page;
    EXPECT_EQ(FocusParent(), page);
    ClickFrame(IDCANCEL);
  }
}

TEST_F(SettingsTest, PermanentIsReachedFromThePageWhenItIsChecked) {
  StartWith("");
  CurrentPage = PAGE_DISPLAY;
  Open();
  ClickFrame(CTL_SETTINGS_PERMANENT);
  HWND page = PageAt(CurrentPage);
  SendMessage(page, WM_NEXTDLGCTL, ToParam(GetDlgItem(page, 1123)), TRUE);
  Key(VK_TAB);
  EXPECT_EQ(FocusId(), CTL_SETTINGS_PERMANENT);
}

TEST_F(SettingsTest, CtrlTabAndCtrlPageKeysSwitchPagesWrappingAtBothEnds) {
  struct Step {
    int vk;
    unsigned mods;
    int page; // the page afterwards
  };
  const Step steps[] = {
      {VK_TAB, TEST_MOD_CTRL, PAGE_EDIT},
      {VK_NEXT, TEST_MOD_CTRL, PAGE_FILES},
      {VK_TAB, TEST_MOD_CTRL | TEST_MOD_SHIFT, PAGE_EDIT},
      {VK_PRIOR, TEST_MOD_CTRL, PAGE_DISPLAY},
      {VK_PRIOR, TEST_MOD_CTRL, PAGE_LANGUAGE}, // wraps from the first to the last
      {VK_TAB, TEST_MOD_CTRL, PAGE_DISPLAY},    // and from the last to the first
      {VK_TAB, TEST_MOD_CTRL | TEST_MOD_SHIFT, PAGE_LANGUAGE},
      {VK_NEXT, TEST_MOD_CTRL, PAGE_DISPLAY},
  };
  StartWith("");
  CurrentPage = PAGE_DISPLAY;
  Open();
  for (const Step &s : steps) {
    Key(s.vk, s.mods);
    EXPECT_EQ(CurrentPage, s.page);
    EXPECT_EQ(SendDlgItemMessage(SettingsDialog, CTL_SETTINGS_TAB_STRIP, TCM_GETCURSEL, 0, 0), s.page);
    for (int i = 0; i < SETTINGS_PAGES; ++i)
      if (PageAt(i)) { EXPECT_EQ(IsWindowVisible(PageAt(i)) != 0, i == s.page) << i; }
    EXPECT_EQ(FocusParent(), PageAt(s.page)) << "the focus goes into the new page";
  }
  // Only pages that were shown exist.
  for (int i = 0; i < SETTINGS_PAGES; ++i)
    EXPECT_EQ(PageAt(i) != HWND(),
              i == PAGE_DISPLAY || i == PAGE_EDIT || i == PAGE_FILES || i == PAGE_LANGUAGE)
        << i;
}

TEST_F(SettingsTest, TheStripTakesArrowsWithoutWrappingAndClicksOnTabs) {
  StartWith("");
  CurrentPage = PAGE_EDIT;
  Open();
  HWND strip = GetDlgItem(SettingsDialog, CTL_SETTINGS_TAB_STRIP);
  EXPECT_EQ(SendMessage(strip, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
  SendMessage(SettingsDialog, WM_NEXTDLGCTL, ToParam(strip), TRUE);
  Key(VK_LEFT);
  EXPECT_EQ(CurrentPage, PAGE_DISPLAY);
  EXPECT_EQ(GetFocus(), strip) << "a key in the strip leaves the focus there";
  Key(VK_LEFT);
  EXPECT_EQ(CurrentPage, PAGE_DISPLAY) << "no wrapping";
  for (int i = 0; i < 8; ++i) Key(VK_RIGHT);
  EXPECT_EQ(CurrentPage, PAGE_LANGUAGE);
  // A click on a tab shows its page; on the current tab it gives the strip the focus.
  RECT r;
  ASSERT_TRUE(SendMessage(strip, TCM_GETITEMRECT, PAGE_COLORS, reinterpret_cast<LPARAM>(&r)));
  SimulateMouseDown(strip, VK_LBUTTON, (r.left + r.right) / 2, r.bottom / 2, 0);
  SimulateMouseUp(strip, VK_LBUTTON, (r.left + r.right) / 2, r.bottom / 2, 0);
  Drain();
  EXPECT_EQ(CurrentPage, PAGE_COLORS);
  EXPECT_EQ(GetFocus(), strip) << "the strip had the focus: it keeps it";
  // With the focus in the page, a click on another tab moves it into the new page.
  Key(VK_TAB);
  ASSERT_EQ(FocusParent(), PageAt(PAGE_COLORS));
  ASSERT_TRUE(SendMessage(strip, TCM_GETITEMRECT, PAGE_FONTS, reinterpret_cast<LPARAM>(&r)));
  SimulateMouseDown(strip, VK_LBUTTON, (r.left + r.right) / 2, r.bottom / 2, 0);
  SimulateMouseUp(strip, VK_LBUTTON, (r.left + r.right) / 2, r.bottom / 2, 0);
  Drain();
  EXPECT_EQ(CurrentPage, PAGE_FONTS);
  EXPECT_EQ(FocusParent(), PageAt(PAGE_FONTS));
  SimulateMouseDown(strip, VK_LBUTTON, (r.left + r.right) / 2, r.bottom / 2, 0);
  SimulateMouseUp(strip, VK_LBUTTON, (r.left + r.right) / 2, r.bottom / 2, 0);
  Drain();
  EXPECT_EQ(GetFocus(), strip);
  // Below the tabs a click selects nothing.
  SimulateMouseDown(strip, VK_LBUTTON, (r.left + r.right) / 2, r.bottom + 40, 0);
  Drain();
  EXPECT_EQ(CurrentPage, PAGE_FONTS);
}

TEST_F(SettingsTest, TabsAreLaidOutFromTheLabelsOfTheLanguage) {
  Open();
  HWND strip = GetDlgItem(SettingsDialog, CTL_SETTINGS_TAB_STRIP);
  RECT previous{0, 0, 2, 0};
  for (int i = 0; i < SETTINGS_PAGES; ++i) {
    RECT r;
    ASSERT_TRUE(SendMessage(strip, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)));
    EXPECT_EQ(r.left, previous.right) << i;
    HDC hdc = GetDC(strip);
    SelectObject(
        hdc, FromParam<HFONT>(static_cast<std::uintptr_t>(SendMessage(SettingsDialog, WM_GETFONT, 0, 0))));
    SIZE extent;
    GetTextExtentPoint(hdc, SettingsPages[i].label, static_cast<int>(std::strlen(SettingsPages[i].label)),
                       &extent);
    ReleaseDC(strip, hdc);
    EXPECT_EQ(r.right - r.left, extent.cx + 15) << SettingsPages[i].label;
    EXPECT_EQ(r.bottom, extent.cy + 7);
    previous = r;
  }
  EXPECT_STREQ(SettingsPages[PAGE_COLORS].label, "Colors");
}

TEST_F(SettingsTest, EnterPressesTheDefaultTheFocusImplies) {
  StartWith("");
  CurrentPage = PAGE_DISPLAY;
  Open();
  HWND page = PageAt(PAGE_DISPLAY);
  // Focus on a check box: Enter is OK and the dialog closes.
  SendMessage(page, WM_NEXTDLGCTL, ToParam(GetDlgItem(page, 1002)), TRUE);
  Key(VK_RETURN);
  EXPECT_FALSE(SettingsDialog);
  // Focus on Cancel: Enter cancels (a changed box is not taken).
  Open();
  page = PageAt(PAGE_DISPLAY);
  OptionValue terseBefore = terse;
  SendMessage(page, WM_NEXTDLGCTL, ToParam(GetDlgItem(page, 1002)), TRUE);
  Key(VK_SPACE);
  EXPECT_NE(IsDlgButtonChecked(page, 1002) != 0, terseBefore != 0);
  SendMessage(SettingsDialog, WM_NEXTDLGCTL, ToParam(GetDlgItem(SettingsDialog, IDCANCEL)), TRUE);
  Key(VK_SHIFT); // a key-up re-evaluates the default
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(SendMessage(SettingsDialog, DM_GETDEFID, 0, 0))), IDCANCEL);
  Key(VK_RETURN);
  EXPECT_FALSE(SettingsDialog);
  EXPECT_EQ(terse, terseBefore);
  // Focus on a page's sub-dialog button: it becomes the page's default and Enter presses it.
  CurrentPage = PAGE_FONTS;
  Open();
  page = PageAt(PAGE_FONTS);
  SendMessage(page, WM_NEXTDLGCTL, ToParam(GetDlgItem(page, 1145)), TRUE);
  Key(VK_SHIFT);
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(SendMessage(SettingsDialog, DM_GETDEFID, 0, 0))),
            CTL_NO_DEFAULT);
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(SendMessage(page, DM_GETDEFID, 0, 0))), 1145);
  FontDialogResetLog();
  Key(VK_RETURN); // opens the chooser, which nobody answers here
  ASSERT_EQ(FontDialogLog().size(), 1u);
  EXPECT_EQ(FontDialogLog()[0].title, "Font (Hexadecimal Mode)");
  EXPECT_TRUE(SettingsDialog) << "the chooser's end leaves the dialog open";
}

TEST_F(SettingsTest, EscapeCancels) {
  Open();
  Key(VK_ESCAPE);
  EXPECT_FALSE(SettingsDialog);
  EXPECT_TRUE(IsWindowEnabled(MainWindow));
}

TEST_F(SettingsTest, AltLettersOfTheFrameAndOfThePage) {
  StartWith("");
  CurrentPage = PAGE_DISPLAY;
  Open();
  HWND page = PageAt(PAGE_DISPLAY);
  AltKey('P');
  EXPECT_EQ(IsDlgButtonChecked(SettingsDialog, CTL_SETTINGS_PERMANENT), BST_CHECKED);
  EXPECT_EQ(FocusId(), CTL_SETTINGS_PERMANENT);
  AltKey('T');
  EXPECT_EQ(IsDlgButtonChecked(SettingsDialog, CTL_SETTINGS_TEMPORARY), BST_CHECKED);
  // A letter of the page ("T&erse"), typed while the frame has the focus, reaches the page.
  OptionValue before = terse;
  AltKey('E');
  EXPECT_EQ(FocusParent(), page);
  EXPECT_EQ(FocusId(), 1002);
  EXPECT_NE(IsDlgButtonChecked(page, 1002) != 0, before != 0);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(SettingsDialog, CTL_SETTINGS_APPLY)));
  AltKey('A'); // Apply, from the page
  EXPECT_EQ(terse != 0, before == 0);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(SettingsDialog, CTL_SETTINGS_APPLY)));
  EXPECT_TRUE(SettingsDialog);
}

TEST_F(SettingsTest, TheStripDrawsTheCurrentTabRaisedAndItsLabelFocusedWhenTheStripHasTheFocus) {
  StartWith("");
  CurrentPage = PAGE_EDIT;
  Open();
  HWND strip = GetDlgItem(SettingsDialog, CTL_SETTINGS_TAB_STRIP);
  auto topEdge = [strip](int tab) {
    RECT r;
    SendMessage(strip, TCM_GETITEMRECT, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&r));
    int x = (r.left + r.right) / 2;
    for (int y = 0; y < r.bottom; ++y)
      if (ScreenPixel(strip, x, y) == GetSysColor(COLOR_BTNHIGHLIGHT)) return y;
    return -1;
  };
  UpdateWindow(strip);
  Drain();
  EXPECT_EQ(topEdge(PAGE_EDIT), 0) << "the current tab is raised";
  EXPECT_EQ(topEdge(PAGE_DISPLAY), 2);
  EXPECT_EQ(topEdge(PAGE_FILES), 2);
  // The focus rectangle: a dotted frame inside the current tab, only while the strip has the focus.
  RECT r;
  SendMessage(strip, TCM_GETITEMRECT, PAGE_EDIT, reinterpret_cast<LPARAM>(&r));
  auto frameChanged = [&](bool expect) {
    UpdateWindow(strip);
    Drain();
    int changed = 0;
    for (int x = r.left + 2; x < r.right - 3; ++x)
      changed += ScreenPixel(strip, x, 3) != GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(changed > 0, expect);
  };
  frameChanged(false);
  SendMessage(SettingsDialog, WM_NEXTDLGCTL, ToParam(strip), TRUE);
  frameChanged(true);
  Key(VK_RIGHT);
  EXPECT_EQ(topEdge(PAGE_FILES), 0) << "the new current tab";
  EXPECT_EQ(topEdge(PAGE_EDIT), 2);
}
