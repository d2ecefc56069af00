// Menus of the USER layer: the menu records behind HMENU, and what the Qt side of the
// menus (platform/user_menu_qt.cpp) and the record side (platform/user_menu.cpp) share.
// Test support at the end (no Qt type appears in this header, so test programs may
// include it).
//
// Records. A menu is a 16-bit handle into a table of records; a record is a menu bar or
// a popup and holds its items in display order. An item is a command (id and text), a
// separator, or opens a popup (another record, whose `parent` is then this menu). The
// records are the truth: the Qt objects (the window's QMenuBar, one QMenu per popup) are
// rebuilt from them whenever a record changes while it is shown, and before every popup
// opens, after WM_INITMENUPOPUP has let the program change it.
//
// Owner. Messages of a menu go to the window that shows it: the window whose menu bar
// holds it (`window` of the bar at the root of the parent chain), or the owner given to
// TrackPopupMenu (`trackOwner` of the tracked root).
#pragma once

#include "platform/user.h"

#include <string>
#include <vector>

class QMenu;

constexpr WORD HMENU_LAST = 0xFFEF; // highest menu handle

// Item flags the records keep (the rest of the MENU_ bits of a call are instructions).
constexpr UINT MENU_KEPT_FLAGS = MENU_SEPARATOR | MENU_GRAYED | MENU_DISABLED | MENU_CHECKED | MENU_POPUP |
                                 MENU_MENUBARBREAK | MENU_MENUBREAK;

struct MenuItem {
  UINT flags = 0;   // MENU_KEPT_FLAGS bits
  UINT id = 0;      // command id (0 for separators and popups)
  HMENU popup;      // the popup it opens (MENU_POPUP)
  std::string text; // 1252, "&" mnemonic, "\t" before the shortcut text; "" for separators
};

struct MenuRecord {
  HMENU handle;                // its own handle
  bool bar = false;            // a menu bar (CreateMenu, LoadMenu), else a popup
  std::vector<MenuItem> items; // in display order
  HMENU parent;                // the menu whose item opens this popup (0: none)
  HWND window;                 // for a bar: the window showing it (0: none)
  HWND trackOwner;             // for a popup being tracked: the owner of TrackPopupMenu
  bool trackNotify = true;     // the tracked popup sends WM_INITMENUPOPUP (no TPM_NONOTIFY)
  QMenu *qmenu = nullptr;      // the Qt popup of a popup record (made on first show)
};

// Records (platform/user_menu.cpp).
MenuRecord *FindMenuRecord(HMENU menu);    // live menu or null
HWND MenuOwnerWindow(const MenuRecord *m); // where its messages go (0: nowhere)
int PositionInParent(const MenuRecord *m); // its item position in the parent menu, -1 if none

// The Qt side (platform/user_menu_qt.cpp).
void MenuRecordChanged(MenuRecord *m); // rebuilds what Qt shows of it, if shown
void MenuRecordDying(MenuRecord *m);   // drops its Qt objects and detaches its window
void RefreshMenuBar(HWND hwnd);        // rebuilds a window's bar and lays out the frame

// The text an item shows: its record text, except that a tab after a lone mnemonic
// ("&1 \tname", as the Windows menu lists the editors) joins the two parts into one text.
// The system's menus start the part after a tab in a column just past the widest part
// before it, so such items read as one text there; Qt would move the name to the
// shortcut column at the far right.
std::string ShownItemText(const std::string &text);

void MenuItemChosen(HMENU menu, UINT id); // an item of menu was chosen: WM_COMMAND or the tracked choice
void TrackedPopupClosed(HMENU menu);      // the tracked popup left the screen

// The height of one text item in a popup, in pixels (what the program's menu layout
// should count with).
int MenuItemHeight();

// Tracked popups with column breaks, drawn by our own popup (platform/user_menu_columns.cpp).
struct ShownMenuItem;
bool MenuHasColumnBreaks(const MenuRecord *m); // an item starts a column
bool ShowColumnPopup(MenuRecord *m, int x, int y,
                     UINT flags);       // shows it at the screen point (TPM_ alignment)
bool ColumnPopupShown(HMENU menu);      // it is on the screen
void CloseColumnPopup(bool destroy);    // hides it (and lets it go)
void ColumnPopupChanged(MenuRecord *m); // shows the record's changes if it is shown
HMENU ActiveColumnPopup();              // the column popup that has the input, 0 if none
bool ColumnPopupItems(HMENU menu, std::vector<ShownMenuItem> *items); // what it shows
bool ColumnPopupItemRect(HMENU menu, int position, RECT *rect);       // an item's screen rectangle
bool ColumnPopupClick(HMENU menu, int position);                      // a left click on an item

// ---------------------------------------------------------------------------------------
// Test support: what Qt shows, and input delivered to the open popup as the window
// system would deliver it (the popup has the keyboard while it is open).

struct ShownMenuItem {
  std::string text;       // the item text as shown (1252), "" for separators
  bool separator = false; // a separator line
  bool enabled = true;    // can be chosen
  bool checked = false;   // shows a check mark
  bool popup = false;     // opens a popup
};

HMENU ShownPopupMenu();       // the innermost open popup, 0 if none
bool MenuIsShown(HMENU menu); // the popup is open on the screen
bool ShownMenuItems(
    HMENU menu, std::vector<ShownMenuItem> *items); // the Qt items of a popup or bar; false if it has none
bool ShownMenuBar(HWND hwnd,
                  std::vector<ShownMenuItem> *items); // the items of the window's QMenuBar; false without one
bool SimulateMenuKey(int vk,
                     const char *utf8Text); // press and release at the open popup; false if none is open
bool SimulateMenuClick(HMENU menu, int position);   // left click on an item of the open popup menu
bool SimulateMenuBarClick(HWND hwnd, int position); // left press on a title of the window's menu bar
bool ShownMenuItemRect(HMENU menu, int position, RECT *rect); // screen rectangle of an item of an open popup
void CloseAllMenus();                                         // closes every open popup
int MenuBarKeyboardTitle(HWND hwnd);    // the title F10 / Alt highlighted while the bar has the keyboard; -1
int MenuBarHighlightedTitle(HWND hwnd); // the title Qt's bar shows highlighted; -1 none
