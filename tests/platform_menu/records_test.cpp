// The menu functions on their records: building, reading and changing menus by command and
// by position, the failure results, and menu 100 built from the resources of every language.
#include "platform/resource.h"
#include "platform/user.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Returns an item's text and checks that the reported length agrees with it. The buffer starts
// uninitialised, and callers expect "" for an item that is not found, so GetMenuString has to
// terminate the buffer even when it returns 0.
std::string Text(HMENU menu, UINT item, UINT flags) {
  char buffer[128];
  int n = GetMenuString(menu, item, buffer, sizeof buffer, flags);
  EXPECT_EQ(n, static_cast<int>(std::string(buffer).size()));
  return buffer;
}

// AppendMenu takes the popup's handle in the parameter that otherwise holds the command id, hence
// the conversion to UINT.
UINT PopupParam(HMENU popup) { return static_cast<UINT>(ToParam(popup)); }

// A bar "&File" (10 "&Open", separator, 11 "&Save\tCtrl+S"), "&View" (20 "&Ruler",
// "&Zoom" -> (30 "&In", 31 "&Out")), and a command item 40 "&Go" directly in the bar.
struct SampleMenu {
  // Only bar is destroyed explicitly. The other three hang below it and go with it, so a test that
  // detaches one of them has to hang it up again or destroy it.
  HMENU bar, file, view, zoom;
  SampleMenu() {
    bar = CreateMenu();
    file = CreatePopupMenu();
    view = CreatePopupMenu();
    zoom = CreatePopupMenu();
    EXPECT_TRUE(AppendMenu(file, MENU_STRING, 10, "&Open"));
    EXPECT_TRUE(AppendMenu(file, MENU_SEPARATOR, 0, nullptr));
    EXPECT_TRUE(AppendMenu(file, MENU_STRING, 11, "&Save\tCtrl+S"));
    EXPECT_TRUE(AppendMenu(zoom, MENU_STRING, 30, "&In"));
    EXPECT_TRUE(AppendMenu(zoom, MENU_STRING, 31, "&Out"));
    // Ruler starts checked; the by-command test relies on this when it expects the first
    // unchecking to report MENU_CHECKED.
    EXPECT_TRUE(AppendMenu(view, MENU_STRING | MENU_CHECKED, 20, "&Ruler"));
    EXPECT_TRUE(AppendMenu(view, MENU_POPUP, PopupParam(zoom), "&Zoom"));
    EXPECT_TRUE(AppendMenu(bar, MENU_POPUP, PopupParam(file), "&File"));
    EXPECT_TRUE(AppendMenu(bar, MENU_POPUP, PopupParam(view), "&View"));
    EXPECT_TRUE(AppendMenu(bar, MENU_STRING, 40, "&Go"));
  }
  ~SampleMenu() { DestroyMenu(bar); }
};

TEST(MenuRecords, ReadByPosition) {
  SampleMenu s;
  EXPECT_EQ(GetMenuItemCount(s.bar), 3);
  EXPECT_EQ(GetMenuItemCount(s.file), 3);
  EXPECT_EQ(GetSubMenu(s.bar, 0), s.file);
  EXPECT_EQ(GetSubMenu(s.bar, 1), s.view);
  EXPECT_EQ(GetSubMenu(s.view, 1), s.zoom);
  EXPECT_EQ(GetSubMenu(s.bar, 2), HMENU()) << "a command opens nothing";
  // Positions run from 0 to 2 here. Both one past the end and -1 give a null handle.
  EXPECT_EQ(GetSubMenu(s.bar, 3), HMENU());
  EXPECT_EQ(GetSubMenu(s.bar, -1), HMENU());
  // 0xFFFFFFFF stands for both a popup item and a position outside the menu, while 0 is a
  // separator, so callers must keep the two values apart.
  EXPECT_EQ(GetMenuItemID(s.bar, 0), 0xFFFFFFFFu) << "a popup has no id";
  EXPECT_EQ(GetMenuItemID(s.bar, 2), 40u);
  EXPECT_EQ(GetMenuItemID(s.file, 1), 0u) << "a separator";
  EXPECT_EQ(GetMenuItemID(s.file, 3), 0xFFFFFFFFu);
  EXPECT_EQ(Text(s.bar, 1, MENU_BYPOSITION), "&View");
  EXPECT_EQ(Text(s.file, 2, MENU_BYPOSITION), "&Save\tCtrl+S");
  EXPECT_EQ(Text(s.file, 1, MENU_BYPOSITION), "");
  EXPECT_EQ(GetMenuState(s.file, 1, MENU_BYPOSITION) & MENU_SEPARATOR, MENU_SEPARATOR);
  UINT popupState = GetMenuState(s.bar, 1, MENU_BYPOSITION);
  EXPECT_EQ(popupState & MENU_POPUP, MENU_POPUP);
  // View holds Ruler and Zoom, so the bits above the low byte read 2. Flags of a popup item have
  // to be tested with this count in mind.
  EXPECT_EQ(popupState >> 8, 2u) << "a popup's state carries its item count";
}

TEST(MenuRecords, ByCommandSearchesThePopups) {
  SampleMenu s;
  struct Row {
    UINT id;
    const char *text;
  } rows[] = {{10, "&Open"}, {11, "&Save\tCtrl+S"}, {20, "&Ruler"}, {30, "&In"}, {31, "&Out"}, {40, "&Go"}};
  // The search starts at the bar and goes down through the popups: 40 is in the bar itself, 10 one
  // level down in File, and 30 two levels down in Zoom.
  for (const Row &r : rows) EXPECT_EQ(Text(s.bar, r.id, MENU_BYCOMMAND), r.text) << r.id;
  // A search may start at any menu and covers only what hangs below it. View reaches Zoom, File
  // does not.
  EXPECT_EQ(Text(s.view, 31, MENU_BYCOMMAND), "&Out");
  EXPECT_EQ(Text(s.file, 31, MENU_BYCOMMAND), "") << "not below File";
  EXPECT_EQ(GetMenuString(s.file, 31, nullptr, 0, MENU_BYCOMMAND), 0);
  // MENU_ERROR is the result for an unknown id, which is distinct from the state of an enabled,
  // unchecked item.
  EXPECT_EQ(GetMenuState(s.bar, 99, MENU_BYCOMMAND), MENU_ERROR);

  // Enabling and checking by command reach into the nested popup and give the previous state.
  EXPECT_EQ(EnableMenuItem(s.bar, 31, MENU_BYCOMMAND | MENU_GRAYED), MENU_ENABLED);
  // Each call returns the state left by the call before it: enabled at first, then greyed, then
  // enabled again. A swapped or missing update shows up in the next line.
  EXPECT_EQ(EnableMenuItem(s.bar, 31, MENU_BYCOMMAND | MENU_ENABLED), MENU_GRAYED);
  EXPECT_EQ(EnableMenuItem(s.bar, 31, MENU_BYCOMMAND | MENU_DISABLED), MENU_ENABLED);
  // Greyed and disabled are separate states, so both bits are masked and only the last one set may
  // remain.
  EXPECT_EQ(GetMenuState(s.zoom, 1, MENU_BYPOSITION) & (MENU_GRAYED | MENU_DISABLED), MENU_DISABLED);
  EXPECT_EQ(CheckMenuItem(s.bar, 20, MENU_BYCOMMAND | MENU_UNCHECKED), MENU_CHECKED);
  EXPECT_EQ(CheckMenuItem(s.bar, 20, MENU_BYCOMMAND | MENU_CHECKED), MENU_UNCHECKED);
  EXPECT_EQ(GetMenuState(s.view, 20, MENU_BYCOMMAND) & MENU_CHECKED, MENU_CHECKED);
  EXPECT_EQ(CheckMenuItem(s.bar, 99, MENU_BYCOMMAND | MENU_CHECKED), MENU_ERROR);
  EXPECT_EQ(EnableMenuItem(s.bar, 99, MENU_BYCOMMAND | MENU_GRAYED), MENU_ERROR);
  // By position the item of the menu itself: the bar's popup title.
  EXPECT_EQ(EnableMenuItem(s.bar, 1, MENU_BYPOSITION | MENU_GRAYED), MENU_ENABLED);
  EXPECT_EQ(GetMenuState(s.bar, 1, MENU_BYPOSITION) & MENU_GRAYED, MENU_GRAYED);
  // The bar has three items, so position 3 names nothing and is refused.
  EXPECT_EQ(EnableMenuItem(s.bar, 3, MENU_BYPOSITION | MENU_GRAYED), MENU_ERROR);
}

TEST(MenuRecords, InsertModifyDeleteByPositionAndCommand) {
  SampleMenu s;
  // Before position 1; -1 and past the end append.
  EXPECT_TRUE(InsertMenu(s.file, 1, MENU_BYPOSITION | MENU_STRING, 12, "&Close"));
  EXPECT_TRUE(InsertMenu(s.file, 0xFFFFFFFFu, MENU_BYPOSITION | MENU_STRING, 13, "E&xit"));
  EXPECT_TRUE(InsertMenu(s.file, 77, MENU_BYPOSITION | MENU_SEPARATOR, 0, nullptr));
  // By command: before item 31, inside the nested popup.
  EXPECT_TRUE(InsertMenu(s.bar, 31, MENU_BYCOMMAND | MENU_STRING, 32, "&Fit"));
  // By command there is no fallback to appending: an unknown id fails, whereas a position past the
  // end appends.
  EXPECT_FALSE(InsertMenu(s.bar, 99, MENU_BYCOMMAND | MENU_STRING, 33, "&Nowhere"));
  std::vector<UINT> ids;
  for (int i = 0; i < GetMenuItemCount(s.file); ++i) ids.push_back(GetMenuItemID(s.file, i));
  // File starts as 10, separator, 11. Inserting 12 at position 1 gives 10, 12, 0, 11, and the two
  // appends add 13 and a second separator, whose id reads 0.
  EXPECT_EQ(ids, (std::vector<UINT>{10, 12, 0, 11, 13, 0}));
  // Item 32 went in before 31, although the call named the bar: the insertion happens in the menu
  // where the id was found.
  EXPECT_EQ(GetMenuItemID(s.zoom, 1), 32u);
  EXPECT_EQ(GetMenuItemID(s.zoom, 2), 31u);

  // Replacing by position and by command changes id, text and flags together.
  EXPECT_TRUE(ModifyMenu(s.file, 1, MENU_BYPOSITION | MENU_STRING | MENU_GRAYED, 14, "Cl&ose all"));
  EXPECT_EQ(GetMenuItemID(s.file, 1), 14u);
  EXPECT_EQ(Text(s.file, 14, MENU_BYCOMMAND), "Cl&ose all");
  EXPECT_EQ(GetMenuState(s.file, 1, MENU_BYPOSITION) & MENU_GRAYED, MENU_GRAYED);
  EXPECT_TRUE(ModifyMenu(s.bar, 30, MENU_BYCOMMAND | MENU_STRING, 35, "Zoom &in"));
  EXPECT_EQ(Text(s.zoom, 0, MENU_BYPOSITION), "Zoom &in");
  // Six items occupy positions 0 to 5. ModifyMenu refuses position 6, unlike InsertMenu, because
  // there is nothing to replace.
  EXPECT_FALSE(ModifyMenu(s.file, 6, MENU_BYPOSITION | MENU_STRING, 1, "x"));

  // Deleting by command from the nested popup, then everything by position 0 until it fails.
  EXPECT_TRUE(DeleteMenu(s.bar, 32, MENU_BYCOMMAND));
  // Zoom is left with 35, which replaced 30, and 31.
  EXPECT_EQ(GetMenuItemCount(s.zoom), 2);
  EXPECT_FALSE(DeleteMenu(s.bar, 32, MENU_BYCOMMAND));
  int deleted = 0;
  while (DeleteMenu(s.file, 0, MENU_BYPOSITION)) ++deleted;
  // The items behind a deleted one move up, so deleting position 0 repeatedly empties the menu.
  // The count matches the six ids listed above.
  EXPECT_EQ(deleted, 6);
  EXPECT_EQ(GetMenuItemCount(s.file), 0);
  EXPECT_FALSE(DeleteMenu(s.file, 0, MENU_BYPOSITION)) << "an empty popup has nothing to delete";
  EXPECT_FALSE(RemoveMenu(s.file, 0, MENU_BYPOSITION));
}

TEST(MenuRecords, DeleteDestroysAPopupRemoveKeepsIt) {
  SampleMenu s;
  // After this call no menu refers to Zoom, and the bar's destruction would no longer reach it.
  // The test has to hang it up again or destroy it.
  EXPECT_TRUE(RemoveMenu(s.view, 1, MENU_BYPOSITION));
  EXPECT_TRUE(IsMenu(s.zoom)) << "removed, not destroyed";
  EXPECT_EQ(GetMenuItemCount(s.view), 1);
  EXPECT_TRUE(AppendMenu(s.file, MENU_POPUP, PopupParam(s.zoom), "&Zoom")) << "it can hang elsewhere now";
  // With two parents, destroying one would leave the other holding a dead popup, so a second place
  // is refused.
  EXPECT_FALSE(AppendMenu(s.view, MENU_POPUP, PopupParam(s.zoom), "&Again")) << "but in one place only";
  EXPECT_EQ(Text(s.bar, 31, MENU_BYCOMMAND), "&Out");
  // File held three items before Zoom was appended, which puts Zoom at position 3.
  EXPECT_TRUE(DeleteMenu(s.file, 3, MENU_BYPOSITION));
  EXPECT_FALSE(IsMenu(s.zoom)) << "deleting the item destroys its popup";
  // The id can no longer be found from the bar because the whole popup is gone with its items.
  EXPECT_EQ(GetMenuString(s.bar, 31, nullptr, 0, MENU_BYCOMMAND), 0);
}

TEST(MenuRecords, ModifyReplacingAPopupDestroysIt) {
  SampleMenu s;
  // Position 1 of View holds Zoom. Replacing the item destroys the popup, so its handle must not
  // be used afterwards; RemoveMenu is the call that keeps it alive.
  EXPECT_TRUE(ModifyMenu(s.view, 1, MENU_BYPOSITION | MENU_STRING, 21, "&Plain"));
  EXPECT_FALSE(IsMenu(s.zoom));
  EXPECT_EQ(GetMenuItemID(s.view, 1), 21u);
}

TEST(MenuRecords, DestroyTakesThePopupsAlong) {
  HMENU bar = CreateMenu();
  HMENU popup = CreatePopupMenu();
  HMENU nested = CreatePopupMenu();
  ASSERT_TRUE(AppendMenu(popup, MENU_POPUP, PopupParam(nested), "&More"));
  ASSERT_TRUE(AppendMenu(bar, MENU_POPUP, PopupParam(popup), "&Menu"));
  // One call has to reach two levels down, through popup to nested.
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(bar));
  EXPECT_FALSE(IsMenu(popup));
  EXPECT_FALSE(IsMenu(nested));
  EXPECT_FALSE(DestroyMenu(bar)) << "a stale handle";
}

TEST(MenuRecords, BadHandlesAndBadPopupsFail) {
  HMENU popup = CreatePopupMenu();
  HMENU bar = CreateMenu();
  HMENU dead = CreatePopupMenu();
  // The variable keeps its value but no longer names a menu, which is what the following calls are
  // given.
  DestroyMenu(dead);
  // -1 tells a dead handle from an empty menu, whose count is 0.
  EXPECT_EQ(GetMenuItemCount(dead), -1);
  EXPECT_FALSE(AppendMenu(dead, MENU_STRING, 1, "x"));
  EXPECT_EQ(GetMenuItemID(dead, 0), 0xFFFFFFFFu);
  EXPECT_EQ(CheckMenuItem(dead, 1, MENU_CHECKED), MENU_ERROR);
  EXPECT_FALSE(AppendMenu(popup, MENU_POPUP, PopupParam(dead), "&Dead"));
  // A menu inside itself would send every walk through the popups, such as a search by command or
  // the destruction, round without end.
  EXPECT_FALSE(AppendMenu(popup, MENU_POPUP, PopupParam(popup), "&Self")) << "a popup never opens itself";
  EXPECT_FALSE(AppendMenu(popup, MENU_POPUP, PopupParam(bar), "&Bar")) << "a bar is no popup";
  // The three refused calls must not leave a half-made item behind.
  EXPECT_EQ(GetMenuItemCount(popup), 0);
  EXPECT_EQ(GetMenu(HWND()), HMENU());
  EXPECT_FALSE(SetMenu(HWND(), bar));
  // The bar was never attached to anything, so each menu is destroyed on its own.
  DestroyMenu(popup);
  DestroyMenu(bar);
}

TEST(MenuRecords, MenuStringIsCutToTheBuffer) {
  HMENU popup = CreatePopupMenu();
  ASSERT_TRUE(AppendMenu(popup, MENU_STRING, 5, "&Search/Replace...\tAlt+F3"));
  char small[8];
  // Eight bytes hold seven characters and the terminator. The result is the number copied, not the
  // full length.
  EXPECT_EQ(GetMenuString(popup, 5, small, sizeof small, MENU_BYCOMMAND), 7);
  EXPECT_STREQ(small, "&Search");
  // The 25 characters are 18 for "&Search/Replace...", one for the tab and 6 for "Alt+F3"; the
  // terminator is not counted.
  EXPECT_EQ(GetMenuString(popup, 5, nullptr, 0, MENU_BYCOMMAND), 25) << "without a buffer: the length";
  DestroyMenu(popup);
}

TEST(MenuRecords, ColumnBreaksAreKept) {
  HMENU popup = CreatePopupMenu();
  ASSERT_TRUE(AppendMenu(popup, MENU_STRING, 4000, "alpha"));
  ASSERT_TRUE(AppendMenu(popup, MENU_STRING | MENU_MENUBARBREAK, 4001, "beta"));
  // The break belongs to the item that starts the new column, not to the one before it.
  EXPECT_EQ(GetMenuState(popup, 0, MENU_BYPOSITION) & MENU_MENUBARBREAK, 0u);
  EXPECT_EQ(GetMenuState(popup, 1, MENU_BYPOSITION) & MENU_MENUBARBREAK, MENU_MENUBARBREAK);
  DestroyMenu(popup);
}

// Walks a built menu against its resource records: every item in order, with its level,
// flags, id and text.
void ExpectMatchesResource(HMENU menu, const MenuResource &res, std::size_t *next, BYTE level, UINT base) {
  int count = GetMenuItemCount(menu);
  for (int pos = 0; pos < count; ++pos) {
    // Stops before reading past the records when the menu has more items than the resource.
    ASSERT_LT(*next, res.count) << base;
    // The records are one flat list in which a popup's items follow it directly. All levels of the
    // recursion share next, so after a nested call it stands just behind the popup's last item. It
    // is advanced before the messages print it, so the item numbers there count from 1.
    const MenuItemResource &r = res.items[(*next)++];
    EXPECT_EQ(r.level, level) << base << " item " << *next;
    UINT state = GetMenuState(menu, static_cast<UINT>(pos), MENU_BYPOSITION);
    EXPECT_EQ((state & MENU_POPUP) != 0, (r.flags & RMF_POPUP) != 0) << base << " item " << *next;
    if (!(state & MENU_POPUP)) { // a popup's state has its item count in the high byte
      EXPECT_EQ((state & MENU_SEPARATOR) != 0, (r.flags & RMF_SEPARATOR) != 0) << base << " item " << *next;
    }
    EXPECT_EQ((state & MENU_GRAYED) != 0, (r.flags & RMF_GRAYED) != 0);
    EXPECT_EQ((state & MENU_CHECKED) != 0, (r.flags & RMF_CHECKED) != 0);
    char text[256];
    GetMenuString(menu, static_cast<UINT>(pos), text, sizeof text, MENU_BYPOSITION);
    EXPECT_STREQ(text, r.text) << base << " item " << *next;
    if (r.flags & RMF_POPUP) {
      HMENU sub = GetSubMenu(menu, pos);
      // Without the popup its records could not be walked, and every later item would be compared
      // with the wrong record.
      ASSERT_TRUE(sub) << base << " item " << *next;
      ExpectMatchesResource(sub, res, next, static_cast<BYTE>(level + 1), base);
    } else {
      // A separator must report id 0 whatever its record holds.
      EXPECT_EQ(GetMenuItemID(menu, pos), (r.flags & RMF_SEPARATOR) ? 0u : r.id);
    }
  }
}

TEST(MenuResources, MainMenuLoadsInEveryLanguage) {
  for (UINT base : {LANG_BASE_ENGLISH, LANG_BASE_GERMAN, LANG_BASE_SPANISH, LANG_BASE_FRENCH}) {
    const MenuResource *res = FindMenuTemplate(base + RES_MENU_MAIN);
    ASSERT_NE(res, nullptr) << base;
    HMENU bar = LoadMenu(HINSTANCE(), base + RES_MENU_MAIN);
    ASSERT_TRUE(bar) << base;
    std::size_t next = 0;
    ExpectMatchesResource(bar, *res, &next, 0, base);
    // The walk itself only notices surplus menu items. Items missing at the end show up here, as
    // records never reached.
    EXPECT_EQ(next, res->count) << "every resource item is in the menu, base " << base;
    // What the program relies on: Exit at position 13 of File, the Windows popup at 4.
    HMENU file = GetSubMenu(bar, 0);
    // Positions count separators as well, so adding or dropping one in the resource moves Exit.
    EXPECT_EQ(GetMenuItemID(file, 13), 110u) << base;
    EXPECT_TRUE(GetSubMenu(bar, 4)) << base;
    DestroyMenu(bar);
  }
}

TEST(MenuResources, LoadByNameAndAbsentMenus) {
  HMENU byNumber = LoadMenu(HINSTANCE(), MAKEINTRESOURCE(LANG_BASE_FRENCH + RES_MENU_MAIN));
  // The '#' form gives a resource number as decimal text; the checks below expect it to load the
  // same French menu as the number does.
  HMENU byText = LoadMenu(HINSTANCE(), "#12100");
  ASSERT_TRUE(byNumber);
  ASSERT_TRUE(byText);
  EXPECT_NE(byNumber, byText) << "each load is its own menu";
  char a[64], b[64];
  GetMenuString(byNumber, 0, a, sizeof a, MENU_BYPOSITION);
  GetMenuString(byText, 0, b, sizeof b, MENU_BYPOSITION);
  EXPECT_STREQ(a, b);
  EXPECT_EQ(GetMenuItemCount(byNumber), GetMenuItemCount(byText));
  DestroyMenu(byNumber);
  DestroyMenu(byText);
  EXPECT_FALSE(LoadMenu(HINSTANCE(), 9101u));
  EXPECT_FALSE(LoadMenu(HINSTANCE(), "MAINMENU"));
  // Digits followed by something else must be refused, not read as 99.
  EXPECT_FALSE(LoadMenu(HINSTANCE(), "#99x"));
  // The cast selects the string form of LoadMenu, which takes numbers too.
  EXPECT_FALSE(LoadMenu(HINSTANCE(), static_cast<LPCSTR>(nullptr)));
}

TEST(MenuRecords, HandlesAreSixteenBitAndNotReusedAtOnce) {
  HMENU first = CreatePopupMenu();
  DestroyMenu(first);
  HMENU second = CreatePopupMenu();
  // Handing out the same value straight away would let code that kept the old handle act on an
  // unrelated menu.
  EXPECT_NE(first, second) << "a stale handle does not name the next menu";
  EXPECT_FALSE(IsMenu(first));
  // The handle also travels in the id parameter of AppendMenu and in message parameters, so its
  // range matters to callers.
  EXPECT_LE(ToParam(second), 0xFFFFu);
  DestroyMenu(second);
}
} // namespace
