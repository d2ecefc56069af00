// Menus and command state: enabling and checking the menu bar's items when a popup opens
// (from the toolbar's button table), the context menu, the status-field menu and the
// recent files in the File menu.
#pragma once

#include "platform/types.h"

constexpr int RECENT_FIRST = 3000; // command ids of the recent files, 3000 to 3005
constexpr int RECENT_LAST = 3005;

extern HMENU ContextMenu;     // created on first use, destroyed on WM_DESTROY
extern POINT RightClickPoint; // where the right button was pressed (0, 0 when unset)

void InitMenuPopup(int position, HMENU menu);    // WM_INITMENUPOPUP of popup position
void UpdateCommandState();                       // Copy, Cut, Paste, Print enabling
void ShowContextMenu(HWND window, int x, int y); // at a client point
void ShowStatusFieldMenu(POINT screen);          // the message field's menu
void InsertRecentFiles(HMENU menu);              // the recent files into the File popup
int OpenRecentFile(int command);                 // 3000-3005; 0 for other ids
void ForgetRecentEntries();                      // a new menu bar holds no recent entries yet
