// Menus on a window under the offscreen platform: the menu bar, keyboard access through
// DefWindowProc, WM_INITMENUPOPUP before a popup opens and its changes shown, WM_COMMAND
// for the choice, and TrackPopupMenu as a modal loop that keeps timers and painting going.
#include "tests/platform_menu/menu_window.h"

#include "platform/kernel.h"
#include "platform/resource.h"
#include "platform/user_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
constexpr UINT MAIN_MENU_EN = LANG_BASE_ENGLISH + RES_MENU_MAIN;

// Each call loads a menu of its own. A window that is given it destroys it at the end; otherwise
// the caller has to.
HMENU LoadMain(UINT base = LANG_BASE_ENGLISH) { return LoadMenu(HINSTANCE(), base + RES_MENU_MAIN); }

// Reads what is displayed, while RecordTexts reads the menu's own records. Both write a separator
// as "-", so comparing the two lists shows whether the display has kept up with the records.
std::vector<std::string> ShownTexts(HMENU menu) {
  std::vector<ShownMenuItem> items;
  EXPECT_TRUE(ShownMenuItems(menu, &items));
  std::vector<std::string> texts;
  for (const ShownMenuItem &i : items) texts.push_back(i.separator ? "-" : i.text);
  return texts;
}

std::vector<std::string> RecordTexts(HMENU menu) {
  std::vector<std::string> texts;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[256];
    GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MENU_BYPOSITION);
    UINT state = GetMenuState(menu, static_cast<UINT>(i), MENU_BYPOSITION);
    bool separator = !(state & MENU_POPUP) && (state & MENU_SEPARATOR); // a popup has its count there
    texts.push_back(separator ? "-" : text);
  }
  return texts;
}

TEST(MenuBar, ShowsTheWindowMenuAndFollowsSetMenu) {
  MenuWindow w(LoadMain());
  ASSERT_TRUE(w.hwnd);
  HMENU english = GetMenu(w.hwnd);
  ASSERT_TRUE(english);
  std::vector<ShownMenuItem> bar;
  ASSERT_TRUE(ShownMenuBar(w.hwnd, &bar));
  // The texts are compared, not just counted, so an item displayed in the wrong place fails too.
  EXPECT_EQ(ShownTexts(english), RecordTexts(english));
  ASSERT_GE(bar.size(), 5u);
  EXPECT_TRUE(bar[0].popup);

  // The language change: a new bar replaces the old one, which stays alive until destroyed.
  HMENU german = LoadMain(LANG_BASE_GERMAN);
  ASSERT_TRUE(SetMenu(w.hwnd, german));
  EXPECT_EQ(GetMenu(w.hwnd), german);
  // SetMenu only detaches the old bar. It belongs to the caller from then on, which is why the
  // test destroys it below.
  EXPECT_TRUE(IsMenu(english));
  EXPECT_EQ(ShownTexts(german), RecordTexts(german));
  // Shows that the comparison above can tell the languages apart; a display still holding the
  // English texts would fail.
  EXPECT_NE(ShownTexts(german), RecordTexts(english));
  EXPECT_TRUE(DestroyMenu(english));

  // A changed bar item shows at once, and after DrawMenuBar.
  ASSERT_TRUE(ModifyMenu(german, 5, MENU_BYPOSITION | MENU_STRING, 125, "&Info"));
  // Position 5 is the last title, which is why the new text is looked for in bar.back(). The item
  // was a popup and is now a command, so its popup flag has to change as well.
  DrawMenuBar(w.hwnd);
  ASSERT_TRUE(ShownMenuBar(w.hwnd, &bar));
  EXPECT_EQ(bar.back().text, "&Info");
  EXPECT_FALSE(bar.back().popup);

  // Without a bar the client area grows by the bar's height (WM_SIZE tells).
  RECT before;
  // Taken while the bar is still there. The client area starts at 0, so bottom is its height.
  GetClientRect(w.hwnd, &before);
  // Cleared so that the WM_SIZE found below can only come from removing the bar.
  w.log.clear();
  ASSERT_TRUE(SetMenu(w.hwnd, HMENU()));
  EXPECT_FALSE(GetMenu(w.hwnd));
  EXPECT_FALSE(ShownMenuBar(w.hwnd, &bar));
  RECT after;
  GetClientRect(w.hwnd, &after);
  EXPECT_GT(after.bottom, before.bottom);
  EXPECT_FALSE(w.Messages(WM_SIZE).empty());
  // Once detached, the German menu no longer goes with the window, so it needs its own
  // DestroyMenu.
  EXPECT_TRUE(IsMenu(german));
  DestroyMenu(german);
}

TEST(MenuBar, DestroyingTheWindowDestroysItsMenu) {
  HMENU menu = LoadMain();
  // Fetched beforehand, because a destroyed bar can no longer be asked for its popups.
  HMENU file = GetSubMenu(menu, 0);
  {
    // The inner scope ends the window before the checks. The test never destroys the menu itself,
    // so only the window can have done it.
    MenuWindow w(menu);
    ASSERT_EQ(GetMenu(w.hwnd), menu);
  }
  EXPECT_FALSE(IsMenu(menu));
  EXPECT_FALSE(IsMenu(file));
}

TEST(MenuBar, GoingAwayWhileShown) {
  // The window destroyed while one of its popups is open.
  HMENU menu = LoadMain();
  HMENU edit = GetSubMenu(menu, 1);
  {
    MenuWindow w(menu);
    PressKey(w.hwnd, 'E', "e", TEST_MOD_ALT);
    ASSERT_EQ(ShownPopupMenu(), edit);
    // Destroyed here and not by the destructor, which finds the window gone and skips its own
    // DestroyWindow.
    DestroyWindow(w.hwnd);
    PumpMessages();
    // An open popup must not outlive its window, and the whole menu goes with it.
    EXPECT_EQ(ShownPopupMenu(), HMENU());
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_FALSE(IsMenu(edit));
  }
  // The bar destroyed while a window shows it: the window goes on without one.
  MenuWindow w(LoadMain());
  RECT before;
  GetClientRect(w.hwnd, &before);
  EXPECT_TRUE(DestroyMenu(GetMenu(w.hwnd)));
  // The window has to drop the destroyed handle; returning it would hand callers a menu that no
  // longer exists.
  EXPECT_FALSE(GetMenu(w.hwnd));
  std::vector<ShownMenuItem> bar;
  EXPECT_FALSE(ShownMenuBar(w.hwnd, &bar));
  RECT after;
  GetClientRect(w.hwnd, &after);
  // The space is given back just as after SetMenu with a null menu, although nobody told the
  // window.
  EXPECT_GT(after.bottom, before.bottom);
  // With no bar left, Alt+F has nothing to look through and must simply do nothing.
  PressKey(w.hwnd, 'F', "f", TEST_MOD_ALT);
  EXPECT_EQ(ShownPopupMenu(), HMENU());
}

// Alt+letter opens a popup of the bar; F10 and a lone Alt give the bar the keyboard with its
// first title highlighted, and a key there opens it. The popup's WM_INITMENUPOPUP carries its
// handle and its position, and the choice comes back as WM_COMMAND.
struct KeyRow {
  const char *name; // what is pressed
  int vk;           // the key
  const char *text; // its text
  UINT mods;        // modifiers
  int barKey;       // the key pressed at the highlighted bar (0: the popup opens at once)
  int position;     // the popup that opens
  int downs;        // Down presses before Enter (the first item is highlighted on opening)
  UINT command;     // the command chosen
};
const KeyRow KeyRows[] = {
    {"Alt+F", 'F', "f", TEST_MOD_ALT, 0, 0, 1, 101},                  // File, second item "New &Window"
    {"Alt+e", 'E', "e", TEST_MOD_ALT, 0, 1, 0, 141},                  // Edit, first item "&Undo"
    {"Alt+O", 'O', "O", TEST_MOD_ALT | TEST_MOD_SHIFT, 0, 3, 1, 151}, // Options, "&DOS character set"
    {"F10", VK_F10, "", 0, VK_DOWN, 0, 0, 100},                       // the first popup, "&New"
    {"Alt alone", VK_MENU, "", TEST_MOD_ALT, VK_RETURN, 0, 2, 102},   // as F10; Down, Down: "&Open..."
};

TEST(MenuKeys, OpenByKeyThenChoose) {
  for (const KeyRow &row : KeyRows) {
    SCOPED_TRACE(row.name);
    MenuWindow w(LoadMain());
    HMENU bar = GetMenu(w.hwnd);
    PressKey(w.hwnd, row.vk, row.text, row.mods);
    // Two ways in: with barKey 0 the first key opens the popup itself. Otherwise it only moves the
    // keyboard to the bar, and a second key has to open the popup.
    if (row.barKey) {
      EXPECT_EQ(ShownPopupMenu(), HMENU()) << "no popup opens yet";
      EXPECT_EQ(MenuBarKeyboardTitle(w.hwnd), 0) << "the first title is highlighted";
      // Highlighting a title announces nothing. WM_INITMENUPOPUP belongs to the opening, so a
      // program does not prepare a popup that never shows.
      EXPECT_TRUE(w.Messages(WM_INITMENUPOPUP).empty());
      // Return comes with its character as text; Down has none.
      PressKey(w.hwnd, row.barKey, row.barKey == VK_RETURN ? "\r" : "", 0);
    }
    HMENU popup = GetSubMenu(bar, row.position);
    ASSERT_EQ(ShownPopupMenu(), popup);
    auto init = w.Messages(WM_INITMENUPOPUP);
    // Exactly one: a second announcement would make a program that rebuilds the popup do so twice.
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(FromParam<HMENU>(init[0].wParam), popup);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(init[0].lParam)), row.position);
    // The high word marks the system menu, so it must be 0 for a popup of the bar.
    EXPECT_EQ(HIWORD(static_cast<DWORD>(init[0].lParam)), 0) << "not the system menu";
    for (int i = 0; i < row.downs; ++i) ASSERT_TRUE(SimulateMenuKey(VK_DOWN, ""));
    ASSERT_TRUE(SimulateMenuKey(VK_RETURN, "\r"));
    PumpMessages();
    EXPECT_EQ(ShownPopupMenu(), HMENU()) << "the menu closed";
    // Both kinds come from the same log, so the order is checked too: the program prepares the
    // popup before any command from it arrives.
    EXPECT_EQ(w.MenuSequence(), (std::vector<UINT>{WM_INITMENUPOPUP, WM_COMMAND}));
    auto command = w.Messages(WM_COMMAND);
    ASSERT_EQ(command.size(), 1u);
    EXPECT_EQ(command[0].wParam, row.command);
    EXPECT_EQ(command[0].lParam, 0) << "from a menu: no control, no code";
  }
}

TEST(MenuBar, AClickOnATitleOpensItsPopup) {
  MenuWindow w(LoadMain());
  HMENU bar = GetMenu(w.hwnd);
  ASSERT_TRUE(SimulateMenuBarClick(w.hwnd, 2));
  PumpMessages();
  EXPECT_EQ(ShownPopupMenu(), GetSubMenu(bar, 2));
  auto init = w.Messages(WM_INITMENUPOPUP);
  ASSERT_EQ(init.size(), 1u);
  EXPECT_EQ(FromParam<HMENU>(init[0].wParam), GetSubMenu(bar, 2));
  // The whole lParam is compared, so position 2 in the low word and 0 in the high word are checked
  // together.
  EXPECT_EQ(init[0].lParam, 2);
  ASSERT_TRUE(SimulateMenuClick(GetSubMenu(bar, 2), 1)); // "Search &again"
  PumpMessages();
  auto command = w.Messages(WM_COMMAND);
  ASSERT_EQ(command.size(), 1u);
  EXPECT_EQ(command[0].wParam, 172u);
  EXPECT_EQ(ShownPopupMenu(), HMENU());
}

TEST(MenuBar, ADisabledWindowsBarTakesNoClicks) {
  MenuWindow w(LoadMain());
  EnableWindow(w.hwnd, FALSE);
  // The simulated click reports success even on a disabled window. It tells that the click was
  // made, not that a popup opened.
  ASSERT_TRUE(SimulateMenuBarClick(w.hwnd, 0));
  PumpMessages();
  EXPECT_EQ(ShownPopupMenu(), HMENU());
  EXPECT_TRUE(w.Messages(WM_INITMENUPOPUP).empty());
  EnableWindow(w.hwnd, TRUE);
  // The same click works once the window is enabled, which shows that the disabled state was what
  // stopped it above.
  ASSERT_TRUE(SimulateMenuBarClick(w.hwnd, 0));
  PumpMessages();
  EXPECT_EQ(ShownPopupMenu(), GetSubMenu(GetMenu(w.hwnd), 0));
  CloseAllMenus();
}

TEST(MenuBar, TheWindowMenuIsKeptPerWindow) {
  MenuWindow w(LoadMain());
  HMENU system = GetSystemMenu(w.hwnd, FALSE);
  ASSERT_TRUE(system);
  // A second request gives the same menu, so changes a program makes to it last.
  EXPECT_EQ(GetSystemMenu(w.hwnd, FALSE), system);
  char text[64];
  EXPECT_GT(GetMenuString(system, static_cast<UINT>(SC_CLOSE), text, sizeof text, MENU_BYCOMMAND), 0);
  // With TRUE the call reverts the window menu and returns null, not a handle. The old handle is
  // dead from then on, and the next request makes a new menu.
  EXPECT_TRUE(GetSystemMenu(w.hwnd, TRUE) == HMENU());
  EXPECT_FALSE(IsMenu(system)) << "reverting drops the changed copy";
  EXPECT_TRUE(GetSystemMenu(w.hwnd, FALSE));
  EXPECT_FALSE(GetSystemMenu(HWND(), FALSE));
}

TEST(MenuKeys, MnemonicsInsideThePopupAndEscape) {
  MenuWindow w(LoadMain());
  PressKey(w.hwnd, 'F', "f", TEST_MOD_ALT);
  ASSERT_TRUE(ShownPopupMenu());
  // Inside an open popup the letter works without Alt and chooses at once, with no Enter.
  ASSERT_TRUE(SimulateMenuKey('X', "x")); // E&xit
  PumpMessages();
  auto command = w.Messages(WM_COMMAND);
  ASSERT_EQ(command.size(), 1u);
  EXPECT_EQ(command[0].wParam, 110u);

  // Cleared so that the check after Esc does not find the command from Exit.
  w.log.clear();
  PressKey(w.hwnd, 'S', "s", TEST_MOD_ALT);
  ASSERT_EQ(ShownPopupMenu(), GetSubMenu(GetMenu(w.hwnd), 2));
  ASSERT_TRUE(SimulateMenuKey(VK_ESCAPE, "\x1b"));
  PumpMessages();
  EXPECT_EQ(ShownPopupMenu(), HMENU());
  EXPECT_TRUE(w.Messages(WM_COMMAND).empty()) << "Esc chooses nothing";
  // Right moves on to the next popup of the bar, which is announced too.
  w.log.clear();
  PressKey(w.hwnd, 'S', "s", TEST_MOD_ALT);
  ASSERT_TRUE(SimulateMenuKey(VK_RIGHT, ""));
  PumpMessages();
  EXPECT_EQ(ShownPopupMenu(), GetSubMenu(GetMenu(w.hwnd), 3));
  auto init = w.Messages(WM_INITMENUPOPUP);
  // Search announced itself first and Options second, so the second entry carries position 3.
  ASSERT_EQ(init.size(), 2u);
  EXPECT_EQ(LOWORD(static_cast<DWORD>(init[1].lParam)), 3);
  CloseAllMenus();
}

TEST(MenuKeys, ShortcutTextsAreNotKeys) {
  // The texts after "\t" name keys the program handles itself: they reach the window
  // procedure as keys and choose nothing.
  struct Row {
    int vk;
    UINT mods;
    const char *text;
  } rows[] = {{VK_F2, 0, ""},
              {VK_F3, 0, ""},
              {VK_F5, 0, ""},
              {'A', TEST_MOD_CTRL, "\x01"},
              {VK_INSERT, TEST_MOD_CTRL, ""},
              {VK_DELETE, TEST_MOD_SHIFT, ""},
              {'6', TEST_MOD_CTRL, ""}};
  MenuWindow w(LoadMain());
  for (const Row &row : rows) {
    w.log.clear();
    PressKey(w.hwnd, row.vk, row.text, row.mods);
    auto keys = w.Messages(WM_KEYDOWN);
    // Exactly one key message per row: Ctrl and Shift are given as modifiers and do not appear as
    // keys of their own.
    ASSERT_EQ(keys.size(), 1u) << row.vk;
    EXPECT_EQ(keys[0].wParam, static_cast<WPARAM>(row.vk));
    // "Ctrl+A" and the like in the menu text are display only. If the menu acted on them as well,
    // the program would carry out the command twice.
    EXPECT_TRUE(w.Messages(WM_COMMAND).empty()) << row.vk;
    EXPECT_EQ(ShownPopupMenu(), HMENU());
  }
}

TEST(MenuKeys, UnknownLetterBeepsAndOpensNothing) {
  MenuWindow w(LoadMain());
  // The counter keeps running across tests, so only the difference is compared.
  int beeps = MessageBeepCount;
  PressKey(w.hwnd, 'Q', "q", TEST_MOD_ALT);
  EXPECT_EQ(ShownPopupMenu(), HMENU());
  EXPECT_TRUE(w.Messages(WM_INITMENUPOPUP).empty());
  EXPECT_EQ(MessageBeepCount, beeps + 1);
}

TEST(MenuKeys, EveryLanguageOpensEachPopupByItsOwnMnemonic) {
  for (UINT base : {LANG_BASE_ENGLISH, LANG_BASE_GERMAN, LANG_BASE_SPANISH, LANG_BASE_FRENCH}) {
    MenuWindow w(LoadMain(base));
    HMENU bar = GetMenu(w.hwnd);
    for (int pos = 0; pos < GetMenuItemCount(bar); ++pos) {
      char title[64];
      GetMenuString(bar, static_cast<UINT>(pos), title, sizeof title, MENU_BYPOSITION);
      // The mnemonic is the letter after the first '&' in the title.
      const char *amp = std::strchr(title, '&');
      ASSERT_NE(amp, nullptr) << base << " " << title;
      // The cast to BYTE keeps a letter above 0x7F from reaching AnsiLowerChar as a negative
      // number.
      char letter = static_cast<char>(AnsiLowerChar(static_cast<BYTE>(amp[1])));
      // Virtual key codes of letters are the upper-case codes: 'f' (0x66) becomes 'F' (0x46). Any
      // other character is passed as it is.
      int vk = (letter >= 'a' && letter <= 'z') ? letter - 'a' + 'A' : letter;
      char text[2] = {letter, 0};
      w.log.clear();
      PressKey(w.hwnd, vk, text, TEST_MOD_ALT);
      EXPECT_EQ(ShownPopupMenu(), GetSubMenu(bar, pos)) << base << " " << title;
      auto init = w.Messages(WM_INITMENUPOPUP);
      // Cleared before each key, the log holds just this title's announcement.
      ASSERT_EQ(init.size(), 1u) << base << " " << title;
      EXPECT_EQ(LOWORD(static_cast<DWORD>(init[0].lParam)), pos);
      // The next Alt+letter should meet an idle bar, not a popup that is still open.
      CloseAllMenus();
      PumpMessages();
    }
  }
}

TEST(MenuInit, ItemsChangedDuringInitShowChanged) {
  MenuWindow w(LoadMain());
  HMENU bar = GetMenu(w.hwnd);
  HMENU edit = GetSubMenu(bar, 1);
  HMENU windows = GetSubMenu(bar, 4);
  // Counts the openings of all popups together, not per popup; the size of the rebuilt Windows
  // list depends on it.
  int opened = 0;
  w.onInitPopup = [&](HMENU popup, int position) {
    ++opened;
    if (position == 1) {
      EnableMenuItem(popup, 113, MENU_BYCOMMAND | MENU_GRAYED);
      // Edit is the first popup opened, so opened is 1 here and the item gets checked.
      CheckMenuItem(popup, 120, MENU_BYCOMMAND | (opened == 1 ? MENU_CHECKED : MENU_UNCHECKED));
    }
    if (position == 4) { // emptied and rebuilt on every opening
      // The items behind move up, so position 0 is deleted until the call fails on the empty menu.
      while (DeleteMenu(popup, 0, MENU_BYPOSITION)) {}
      // Edit was opening 1, so the Windows popup gets two items on its first opening and three on
      // its second.
      for (int i = 0; i < opened; ++i) {
        std::string text = "&" + std::to_string(i + 1) + " \tWindow " + std::to_string(i + 1);
        // Inserting at i, the current count, appends. Only the first item is checked.
        InsertMenu(popup, static_cast<UINT>(i), MENU_BYPOSITION | MENU_STRING | (i == 0 ? MENU_CHECKED : 0),
                   2000 + static_cast<UINT>(i), text.c_str());
      }
    }
  };
  PressKey(w.hwnd, 'E', "e", TEST_MOD_ALT);
  ASSERT_EQ(ShownPopupMenu(), edit);
  std::vector<ShownMenuItem> shown;
  ASSERT_TRUE(ShownMenuItems(edit, &shown));
  ASSERT_EQ(shown.size(), static_cast<std::size_t>(GetMenuItemCount(edit)));
  int paste = -1, selectAll = -1;
  // The two items are looked up by id, so the test does not depend on where they stand in the Edit
  // menu.
  for (int i = 0; i < GetMenuItemCount(edit); ++i) {
    if (GetMenuItemID(edit, i) == 113) paste = i;
    if (GetMenuItemID(edit, i) == 120) selectAll = i;
  }
  ASSERT_GE(paste, 0);
  ASSERT_GE(selectAll, 0);
  EXPECT_FALSE(shown[static_cast<std::size_t>(paste)].enabled);
  EXPECT_TRUE(shown[static_cast<std::size_t>(selectAll)].checked);
  // Item 0 was not touched by the callback, so it must show neither change.
  EXPECT_TRUE(shown[0].enabled);
  EXPECT_FALSE(shown[0].checked);
  // Shortcut texts stay after their tab (Qt draws them in the shortcut column).
  EXPECT_EQ(ShownTexts(edit), RecordTexts(edit));
  CloseAllMenus();
  PumpMessages();

  // A second opening of the Windows popup shows the rebuilt list, not the first one.
  for (int round = 0; round < 2; ++round) {
    PressKey(w.hwnd, 'W', "w", TEST_MOD_ALT);
    ASSERT_EQ(ShownPopupMenu(), windows);
    // Each "&N \tname" is shown as the one text "&N name", not with the name in the
    // shortcut column.
    std::vector<std::string> joined = RecordTexts(windows);
    for (std::string &text : joined) {
      std::size_t tab = text.find(" \t");
      ASSERT_NE(tab, std::string::npos) << text;
      // Removes the tab and keeps the space: "&1 \tWindow 1" becomes "&1 Window 1".
      text.erase(tab + 1, 1);
    }
    EXPECT_EQ(ShownTexts(windows), joined);
    CloseAllMenus();
    PumpMessages();
  }
  std::vector<ShownMenuItem> list;
  ASSERT_TRUE(ShownMenuItems(windows, &list));
  // Three items come from the third opening. A display kept from the round before would still have
  // two. The list can be read although the popup has been closed.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2].text, "&3 Window 3");
  EXPECT_TRUE(list[0].checked);
  EXPECT_FALSE(list[1].checked);
}

TEST(MenuInit, ChangesWhileOpenShowAtOnce) {
  MenuWindow w(LoadMain());
  HMENU search = GetSubMenu(GetMenu(w.hwnd), 2);
  PressKey(w.hwnd, 'S', "s", TEST_MOD_ALT);
  ASSERT_EQ(ShownPopupMenu(), search);
  // Search has two items, so this one lands at position 2, where the click below looks for it.
  ASSERT_TRUE(AppendMenu(search, MENU_STRING, 173, "Search &backwards"));
  EnableMenuItem(search, 172, MENU_BYCOMMAND | MENU_GRAYED);
  std::vector<ShownMenuItem> shown;
  ASSERT_TRUE(ShownMenuItems(search, &shown));
  // Read without closing and opening again: both changes were made while the popup was on screen.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[2].text, "Search &backwards");
  EXPECT_FALSE(shown[1].enabled);
  ASSERT_TRUE(SimulateMenuClick(search, 2));
  PumpMessages();
  auto command = w.Messages(WM_COMMAND);
  ASSERT_EQ(command.size(), 1u);
  EXPECT_EQ(command[0].wParam, 173u) << "a click chooses too";
}

TEST(MenuInit, PopupDestroyedWhileOpenOrInTheBar) {
  MenuWindow w(LoadMain());
  HMENU bar = GetMenu(w.hwnd);
  HMENU options = GetSubMenu(bar, 3);
  PressKey(w.hwnd, 'O', "o", TEST_MOD_ALT);
  ASSERT_EQ(ShownPopupMenu(), options);
  // Destroys a popup that is open and also belongs to the bar, so both the display and the title's
  // link to it have to give it up.
  EXPECT_TRUE(DestroyMenu(options));
  PumpMessages();
  EXPECT_EQ(ShownPopupMenu(), HMENU()) << "a destroyed popup closes";
  std::vector<ShownMenuItem> shown;
  ASSERT_TRUE(ShownMenuBar(w.hwnd, &shown));
  // The title itself stays. Dropping it would shift the positions of the popups behind it.
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_FALSE(shown[3].popup) << "its title opens nothing now";
  // The title stays and is harmless: its mnemonic chooses nothing and opens nothing.
  w.log.clear();
  PressKey(w.hwnd, 'O', "o", TEST_MOD_ALT);
  EXPECT_EQ(ShownPopupMenu(), HMENU());
  EXPECT_TRUE(w.Messages(WM_COMMAND).empty());
  // A dead popup must not be announced either, since the program would be handed a handle that
  // names nothing.
  EXPECT_TRUE(w.Messages(WM_INITMENUPOPUP).empty());
  // The other popups still work.
  PressKey(w.hwnd, 'S', "s", TEST_MOD_ALT);
  EXPECT_EQ(ShownPopupMenu(), GetSubMenu(bar, 2));
  CloseAllMenus();
}

// A popup built at run time, like the status-field menu.
HMENU FieldMenu() {
  // Item 910 is at position 0, the separator at 1 and 911 at 2. The menu is attached to no window,
  // so each caller has to destroy it.
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MENU_STRING, 910, "Copy &status field");
  AppendMenu(menu, MENU_SEPARATOR, 0, nullptr);
  AppendMenu(menu, MENU_STRING, 911, "Copy &file name");
  return menu;
}

TEST(TrackPopup, ChoiceArrivesAsCommandWhileTimersRun) {
  MenuWindow w(LoadMain());
  HMENU menu = FieldMenu();
  int ticks = 0;
  int ticksAtChoice = -1;
  bool paintAsked = false;
  // TrackPopupMenu does not return until the popup closes, so the test acts from a timer callback
  // that the menu's own loop dispatches. If the callback never closed the popup, the call would
  // not come back.
  w.onTimer = [&](UINT) {
    ++ticks;
    // Asks for the repaint early, which leaves ticks 3 and 4 for it to happen before the keys at
    // tick 5 close the menu.
    if (ticks == 2) {
      InvalidateRect(w.hwnd, nullptr, TRUE);
      paintAsked = true;
    }
    // Choosing only when the menu is really shown keeps ticksAtChoice at -1 if the ticks came at
    // some other time.
    if (ticks == 5 && ShownPopupMenu() == menu) {
      ticksAtChoice = ticks;
      SimulateMenuKey(VK_DOWN, "");
      SimulateMenuKey(VK_DOWN, "");
      SimulateMenuKey(VK_RETURN, "\r");
    }
  };
  w.onInitPopup = [&](HMENU popup, int) {
    // Greying the first item here changes which item the keys reach, so the choice also shows that
    // the change was in effect.
    if (popup == menu) EnableMenuItem(popup, 910, MENU_BYCOMMAND | MENU_GRAYED);
  };
  ASSERT_TRUE(SetTimer(w.hwnd, 7, 10, nullptr));
  int paintsBefore = w.paints;
  POINT p{30, 30};
  ClientToScreen(w.hwnd, &p);
  BOOL result = TrackPopupMenu(menu, TPM_RIGHTBUTTON, p.x, p.y, 0, w.hwnd, nullptr);
  KillTimer(w.hwnd, 7);
  EXPECT_TRUE(result);
  EXPECT_EQ(ticksAtChoice, 5) << "the timer fired inside the menu's loop";
  EXPECT_TRUE(paintAsked);
  EXPECT_GT(w.paints, paintsBefore) << "painting goes on inside the loop";
  // The call returned because the popup closed, not while it was still on screen.
  EXPECT_FALSE(MenuIsShown(menu)) << "it returns once the menu has closed";
  auto init = w.Messages(WM_INITMENUPOPUP);
  ASSERT_EQ(init.size(), 1u);
  EXPECT_EQ(FromParam<HMENU>(init[0].wParam), menu);
  EXPECT_EQ(init[0].lParam, 0) << "position 0, not the system menu";
  // The choice is queued for the owner. Code right after TrackPopupMenu therefore runs before the
  // command is handled.
  EXPECT_TRUE(w.Messages(WM_COMMAND).empty()) << "posted, not yet dispatched";
  PumpMessages();
  auto command = w.Messages(WM_COMMAND);
  ASSERT_EQ(command.size(), 1u);
  // The first item was greyed in WM_INITMENUPOPUP, so Down, Down went past it twice: the
  // separator is skipped and the keys wrap round the two items.
  EXPECT_EQ(command[0].wParam, 911u);
  EXPECT_EQ(w.MenuSequence(), (std::vector<UINT>{WM_INITMENUPOPUP, WM_COMMAND}));
  // Tracking does not destroy the menu, and it does not belong to the window's bar.
  DestroyMenu(menu);
}

TEST(TrackPopup, ItemHeightIsTheShownOne) {
  MenuWindow w(LoadMain());
  HMENU menu = FieldMenu();
  RECT first{0, 0, 0, 0}, third{0, 0, 0, 0};
  bool measured = false;
  w.onTimer = [&](UINT) {
    // Later ticks do nothing once the rectangles are taken or the popup is gone.
    if (measured || ShownPopupMenu() != menu) return;
    measured = ShownMenuItemRect(menu, 0, &first) && ShownMenuItemRect(menu, 2, &third);
    // Sent whether or not the measuring worked, so that the loop ends and the failure is reported
    // by the ASSERT_TRUE below.
    SimulateMenuKey(VK_ESCAPE, "\x1b");
  };
  ASSERT_TRUE(SetTimer(w.hwnd, 1, 5, nullptr));
  TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, w.hwnd, nullptr);
  KillTimer(w.hwnd, 1);
  ASSERT_TRUE(measured);
  EXPECT_EQ(first.bottom - first.top, MenuItemHeight());
  EXPECT_EQ(third.bottom - third.top, MenuItemHeight());
  // Strictly less: the gap between the two items is the separator's own height.
  EXPECT_LT(first.bottom, third.top) << "the separator lies between";
  DestroyMenu(menu);
}

TEST(TrackPopup, ReturnCommandNoNotifyAndEscape) {
  MenuWindow w(LoadMain());
  HMENU menu = FieldMenu();
  // With TPM_RETURNCMD the result is the chosen id, or 0 after Esc, and nothing is posted. Without
  // it the result is TRUE even after Esc, and a choice arrives as WM_COMMAND. The tracked popup
  // opens with nothing highlighted, so one Down reaches the first item, 910; a popup opened by key
  // from the bar has its first item highlighted already.
  struct Row {
    const char *name;
    UINT flags;
    std::vector<int> keys; // pressed once the popup is open
    BOOL result;           // TrackPopupMenu's result
    bool init;             // WM_INITMENUPOPUP was sent
    UINT posted;           // WM_COMMAND posted afterwards (0: none)
  } rows[] = {
      {"return the id", TPM_RETURNCMD, {VK_DOWN, VK_RETURN}, 910, true, 0},
      {"mnemonic", TPM_RETURNCMD | TPM_NONOTIFY, {'F'}, 911, false, 0},
      {"escape returns 0", TPM_RETURNCMD, {VK_ESCAPE}, 0, true, 0},
      {"escape posts nothing", TPM_LEFTBUTTON, {VK_ESCAPE}, TRUE, true, 0},
      {"centred", TPM_CENTERALIGN, {'S'}, TRUE, true, 910},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    w.log.clear();
    bool pressed = false;
    w.onTimer = [&](UINT) {
      // The keys are sent once per row. A tick that arrives while the popup is closing must not
      // press them again.
      if (pressed || ShownPopupMenu() != menu) return;
      pressed = true;
      for (int vk : row.keys) {
        // A letter key needs its character as text for the mnemonic to match: 'F' (70) gives "f"
        // (102). Other keys are sent without text.
        std::string text = vk >= 'A' && vk <= 'Z' ? std::string(1, static_cast<char>(vk - 'A' + 'a')) : "";
        SimulateMenuKey(vk, text.c_str());
      }
    };
    ASSERT_TRUE(SetTimer(w.hwnd, 1, 5, nullptr));
    BOOL result = TrackPopupMenu(menu, row.flags, 200, 150, 0, w.hwnd, nullptr);
    // The callback refers to this round's variables, so the timer has to stop before they go out
    // of scope.
    KillTimer(w.hwnd, 1);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(result, row.result);
    // TPM_NONOTIFY is the one row that expects no announcement.
    EXPECT_EQ(w.Messages(WM_INITMENUPOPUP).size(), row.init ? 1u : 0u);
    // Run in every row, so that an unwanted WM_COMMAND would be dispatched and seen too.
    PumpMessages();
    auto command = w.Messages(WM_COMMAND);
    if (row.posted) {
      ASSERT_EQ(command.size(), 1u);
      EXPECT_EQ(command[0].wParam, row.posted);
    } else {
      EXPECT_TRUE(command.empty());
    }
  }
  DestroyMenu(menu);
}

TEST(TrackPopup, EndsSafelyWhenTheMenuOrTheLoopGoes) {
  MenuWindow w(LoadMain());
  // The menu destroyed by a timer while it is tracked.
  HMENU menu = FieldMenu();
  w.onTimer = [&](UINT) {
    if (ShownPopupMenu() == menu) DestroyMenu(menu);
  };
  ASSERT_TRUE(SetTimer(w.hwnd, 1, 5, nullptr));
  // The result is TRUE although nothing was chosen: without TPM_RETURNCMD it does not tell whether
  // the user picked something.
  EXPECT_TRUE(TrackPopupMenu(menu, 0, 100, 100, 0, w.hwnd, nullptr));
  EXPECT_FALSE(IsMenu(menu));
  EXPECT_EQ(ShownPopupMenu(), HMENU());

  // A quit met inside the loop closes the menu and is left for the program's own loop.
  HMENU second = FieldMenu();
  // The timer set above is still running; only its action is exchanged for the second menu.
  w.onTimer = [&](UINT) {
    if (ShownPopupMenu() == second) PostQuitMessage(3);
  };
  EXPECT_TRUE(TrackPopupMenu(second, 0, 100, 100, 0, w.hwnd, nullptr));
  KillTimer(w.hwnd, 1);
  EXPECT_EQ(ShownPopupMenu(), HMENU());
  MSG msg;
  // Reads the quit message straight from the queue, because PumpMessages would swallow it.
  ASSERT_TRUE(PeekMessage(&msg, HWND(), WM_QUIT, WM_QUIT, PM_REMOVE));
  // The exit code has to survive the menu's loop, or the program would end with the wrong one.
  EXPECT_EQ(msg.wParam, 3u);

  // Bad calls fail at once.
  EXPECT_FALSE(TrackPopupMenu(GetMenu(w.hwnd), 0, 0, 0, 0, w.hwnd, nullptr)) << "a bar is not tracked";
  EXPECT_FALSE(TrackPopupMenu(second, 0, 0, 0, 0, HWND(), nullptr)) << "no owner";
  // The quit only closed the second menu, so it still exists and has to be destroyed here.
  DestroyMenu(second);
}

// Returns the rectangle of a shown item. If there is none, it records a failure and returns an
// empty rectangle, and the caller goes on.
RECT ItemRect(HMENU menu, int position) {
  RECT r{0, 0, 0, 0};
  EXPECT_TRUE(ShownMenuItemRect(menu, position, &r)) << position;
  return r;
}

TEST(TrackPopup, ColumnBreaksStartNewColumns) {
  MenuWindow w(LoadMain());
  HMENU menu = CreatePopupMenu();
  struct Item {
    UINT flags;
    const char *text;
  } items[] = {{MENU_STRING, "&alpha"},   {MENU_STRING, "&beta"},
               {MENU_SEPARATOR, nullptr}, {MENU_STRING | MENU_MENUBARBREAK, "&gamma"},
               {MENU_STRING, "&delta"},   {MENU_STRING | MENU_MENUBREAK, "&epsilon"},
               {MENU_STRING, "&zeta\tZ"}};
  UINT id = 4000;
  for (const Item &item : items)
    ASSERT_TRUE(AppendMenu(menu, item.flags, item.flags & MENU_SEPARATOR ? 0 : id++, item.text));
  w.onInitPopup = [&](HMENU popup, int) { EnableMenuItem(popup, 4001, MENU_BYCOMMAND | MENU_GRAYED); };
  std::vector<RECT> rects;
  std::vector<ShownMenuItem> shown;
  bool pressed = false;
  w.onTimer = [&](UINT) {
    if (pressed || ShownPopupMenu() != menu) return;
    pressed = true;
    // Measured before any key is sent, since the rectangles exist only while the popup is shown.
    for (int i = 0; i < 7; ++i) rects.push_back(ItemRect(menu, i));
    ShownMenuItems(menu, &shown);
    SimulateMenuKey(VK_DOWN, "");  // alpha
    SimulateMenuKey(VK_DOWN, "");  // gamma: the greyed beta and the separator are passed over
    SimulateMenuKey(VK_RIGHT, ""); // epsilon, the top of the third column
    SimulateMenuKey(VK_LEFT, "");  // back to gamma
    SimulateMenuKey(VK_DOWN, "");  // delta
    SimulateMenuKey(VK_RETURN, "\r");
  };
  ASSERT_TRUE(SetTimer(w.hwnd, 1, 5, nullptr));
  UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, 50, 60, 0, w.hwnd, nullptr));
  KillTimer(w.hwnd, 1);
  // The keys end on delta. Had Down stopped at the greyed beta or at the separator, the moves
  // after it would have led to another item.
  EXPECT_EQ(chosen, 4003u);
  EXPECT_EQ(ShownPopupMenu(), HMENU());
  ASSERT_EQ(rects.size(), 7u);
  EXPECT_EQ(rects[1].top, rects[0].bottom) << "one column";
  EXPECT_EQ(rects[1].left, rects[0].left);
  // Columns hold positions 0 to 2, 3 to 4 and 5 to 6, so each of the items 3 and 5 must lie to the
  // right of the column before it.
  EXPECT_GT(rects[3].left, rects[1].right) << "the bar break starts a column";
  EXPECT_EQ(rects[3].top, rects[0].top) << "at the top";
  EXPECT_EQ(rects[4].left, rects[3].left);
  EXPECT_EQ(rects[4].top, rects[3].bottom);
  EXPECT_GT(rects[5].left, rects[4].right) << "the plain break starts a column too";
  EXPECT_EQ(rects[5].top, rects[0].top);
  EXPECT_EQ(rects[0].bottom - rects[0].top, MenuItemHeight()) << "the height the program may count with";
  ASSERT_EQ(shown.size(), 7u);
  EXPECT_FALSE(shown[1].enabled) << "greyed in WM_INITMENUPOPUP, shown greyed";
  EXPECT_TRUE(shown[2].separator);
  EXPECT_EQ(shown[6].text, "&zeta\tZ");
  // Moving between the columns opens no new popup, so there is still a single announcement.
  EXPECT_EQ(w.Messages(WM_INITMENUPOPUP).size(), 1u);

  // A mnemonic and a click choose as in the other popups; the choice is posted.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    w.log.clear();
    // Reset for each round. If it stayed true the callback would do nothing, and TrackPopupMenu
    // would wait for ever.
    pressed = false;
    w.onTimer = [&](UINT) {
      if (pressed || ShownPopupMenu() != menu) return;
      pressed = true;
      if (round == 0) SimulateMenuKey('Z', "z");
      else SimulateMenuClick(menu, 4);
    };
    ASSERT_TRUE(SetTimer(w.hwnd, 1, 5, nullptr));
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_RIGHTBUTTON, 50, 60, 0, w.hwnd, nullptr));
    KillTimer(w.hwnd, 1);
    PumpMessages();
    auto command = w.Messages(WM_COMMAND);
    ASSERT_EQ(command.size(), 1u);
    EXPECT_EQ(command[0].wParam, round == 0 ? 4005u : 4003u); // zeta, delta
  }
  DestroyMenu(menu);
}

TEST(TrackPopup, ColumnsEndAtTheScreenBottom) {
  MenuWindow w(LoadMain());
  HMENU menu = CreatePopupMenu();
  constexpr int COUNT = 150;
  for (int i = 0; i < COUNT; ++i) {
    std::string text = "file" + std::to_string(i) + ".txt";
    // The break at item 5 makes a short first column of five items; the other 145 have to be
    // divided by the screen height.
    AppendMenu(menu, MENU_STRING | (i == 5 ? MENU_MENUBARBREAK : 0), 4000 + static_cast<UINT>(i),
               text.c_str());
  }
  int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  std::vector<RECT> rects;
  bool done = false;
  w.onTimer = [&](UINT) {
    if (done || ShownPopupMenu() != menu) return;
    done = true;
    for (int i = 0; i < COUNT; ++i) rects.push_back(ItemRect(menu, i));
    // Clicks the item furthest from the start, so the hit test has to work in a column that no
    // explicit break created.
    SimulateMenuClick(menu, COUNT - 1);
  };
  ASSERT_TRUE(SetTimer(w.hwnd, 1, 5, nullptr));
  UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, w.hwnd, nullptr));
  KillTimer(w.hwnd, 1);
  ASSERT_EQ(rects.size(), static_cast<std::size_t>(COUNT));
  EXPECT_EQ(chosen, 4000u + COUNT - 1) << "a click on the last column";
  int columns = 1;
  // Starts at 1 because each item is compared with the one before it.
  for (int i = 1; i < COUNT; ++i) {
    EXPECT_LE(rects[static_cast<std::size_t>(i)].bottom, screenHeight) << i;
    EXPECT_GE(rects[static_cast<std::size_t>(i)].top, 0) << i;
    // An item further right than its predecessor starts a column. Any other item has to sit
    // directly below its predecessor, with neither gap nor overlap.
    if (rects[static_cast<std::size_t>(i)].left > rects[static_cast<std::size_t>(i) - 1].left) ++columns;
    else
      EXPECT_EQ(rects[static_cast<std::size_t>(i)].top, rects[static_cast<std::size_t>(i) - 1].bottom) << i;
  }
  // The explicit break accounts for two columns, so a third proves that a column was also ended by
  // the screen height.
  EXPECT_GE(columns, 3) << "the break and the screen's height";
  EXPECT_EQ(rects[5].top, rects[0].top);
  DestroyMenu(menu);
}

TEST(TrackPopup, ColumnPopupEscapeAndDestruction) {
  MenuWindow w(LoadMain());
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MENU_STRING, 4000, "one");
  AppendMenu(menu, MENU_STRING | MENU_MENUBARBREAK, 4001, "two");
  // Chooses what the callback does: round 0 presses Esc, round 1 destroys the menu.
  int round = 0;
  w.onTimer = [&](UINT) {
    if (ShownPopupMenu() != menu) return;
    if (round == 0) {
      // Highlights an item first, so that Esc has to return 0 and not the highlighted item's id.
      SimulateMenuKey(VK_DOWN, "");
      SimulateMenuKey(VK_ESCAPE, "\x1b");
    } else {
      DestroyMenu(menu);
    }
  };
  ASSERT_TRUE(SetTimer(w.hwnd, 1, 5, nullptr));
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 60, 60, 0, w.hwnd, nullptr), 0) << "Esc chooses nothing";
  EXPECT_EQ(ShownPopupMenu(), HMENU());
  // Changed while the timer is still running, which works because the callback does nothing as
  // long as the popup is not shown.
  round = 1;
  EXPECT_TRUE(TrackPopupMenu(menu, 0, 60, 60, 0, w.hwnd, nullptr));
  KillTimer(w.hwnd, 1);
  EXPECT_FALSE(IsMenu(menu));
  EXPECT_EQ(ShownPopupMenu(), HMENU()) << "a destroyed menu closes";
  PumpMessages();
  // Neither way of closing may leave a command behind in the queue.
  EXPECT_TRUE(w.Messages(WM_COMMAND).empty());
}

// An item whose text before the tab is a lone mnemonic ("&1 \tname", as the Windows menu
// lists the editors) shows as one text, in a QMenu and in the column popup alike; other
// tabs keep the shortcut text after them, and the mnemonic still chooses.
TEST(TrackPopup, ALoneMnemonicsTabJoinsTheText) {
  // The two rounds differ only in the break on one item, which is what makes the popup appear as a
  // column popup. Both kinds must show the same texts.
  for (bool columns : {false, true}) {
    SCOPED_TRACE(columns ? "column popup" : "QMenu");
    MenuWindow w(LoadMain());
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MENU_STRING, 4000, "&1 \tfirst");
    AppendMenu(menu, MENU_STRING, 4001, "&b\tsecond");
    AppendMenu(menu, MENU_STRING | (columns ? MENU_MENUBREAK : 0), 4002, "&Copy\tCtrl+Ins");
    AppendMenu(menu, MENU_STRING, 4003, "&&\tamp");
    AppendMenu(menu, MENU_STRING, 4004, "&xy\tz");
    std::vector<ShownMenuItem> shown;
    bool pressed = false;
    w.onTimer = [&](UINT) {
      if (pressed || ShownPopupMenu() != menu) return;
      // Keeps a later tick from reading the items and pressing the key a second time.
      pressed = true;
      ShownMenuItems(menu, &shown);
      SimulateMenuKey('1', "1");
    };
    ASSERT_TRUE(SetTimer(w.hwnd, 1, 5, nullptr));
    UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, 60, 60, 0, w.hwnd, nullptr));
    KillTimer(w.hwnd, 1);
    // The joined item is still found by its mnemonic and returns its own id.
    EXPECT_EQ(chosen, 4000u);
    std::vector<std::string> texts;
    for (const ShownMenuItem &i : shown) texts.push_back(i.text);
    // "&1 \tfirst" already has a space, so only the tab goes. In "&b\tsecond" a space takes the
    // tab's place. "&&" is a literal ampersand and no mnemonic, and "&xy" has more text than the
    // mnemonic, so both keep their tab.
    EXPECT_EQ(texts,
              (std::vector<std::string>{"&1 first", "&b second", "&Copy\tCtrl+Ins", "&&\tamp", "&xy\tz"}));
    DestroyMenu(menu);
  }
}

TEST(TrackPopup, NestedPopupAnnouncesItsPosition) {
  MenuWindow w(LoadMain());
  HMENU menu = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  AppendMenu(sub, MENU_STRING, 4001, "&inner");
  AppendMenu(menu, MENU_STRING, 4000, "&outer");
  // As with every popup item, the id parameter carries the handle of the menu to open.
  AppendMenu(menu, MENU_POPUP, static_cast<UINT>(ToParam(sub)), "&more");
  bool pressed = false;
  w.onTimer = [&](UINT) {
    if (pressed || ShownPopupMenu() != menu) return;
    pressed = true;
    // Both keys are sent in the same tick. The second reaches the nested popup because the first
    // has opened it by then.
    SimulateMenuKey('M', "m"); // opens the nested popup
    SimulateMenuKey('I', "i"); // chooses in it
  };
  ASSERT_TRUE(SetTimer(w.hwnd, 1, 5, nullptr));
  UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, w.hwnd, nullptr));
  KillTimer(w.hwnd, 1);
  // The id comes from the nested popup although the outer menu was the one tracked.
  EXPECT_EQ(chosen, 4001u);
  auto init = w.Messages(WM_INITMENUPOPUP);
  // The outer menu is announced first, then the nested popup with its own handle and its position
  // 1 within the outer menu.
  ASSERT_EQ(init.size(), 2u);
  EXPECT_EQ(FromParam<HMENU>(init[1].wParam), sub);
  EXPECT_EQ(LOWORD(static_cast<DWORD>(init[1].lParam)), 1);
  // Takes the nested popup along, so it needs no DestroyMenu of its own.
  DestroyMenu(menu);
}
} // namespace
