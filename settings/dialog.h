// The settings dialog: a modeless frame (template 300) with a strip of tabs, one child
// page per tab (templates 322 to 329) created when it is first shown, and the buttons
// OK, Cancel and Apply with the choice of a permanent or temporary setting.
//
// Pages. Each page has a handler called with the page window and the message; it fills
// its controls on WM_INITDIALOG and answers WM_COMMAND 1 (OK), 3 (Apply), 1012 (apply and
// store in the profile) and 2 (Cancel). A handler that accepts its values sets
// PageAccepted. OK and Apply go to every page that exists, in table order (1012 first when
// "Permanent setting" is checked); the first page that refuses becomes current and the
// operation stops there. A page never shown receives nothing.
//
// Focus. The invisible edits 100 and 101 sit at both ends of each page's tab order and of
// the frame's: reaching 100 of a page moves the focus to the strip, 101 to the checked one
// of "Permanent" and "Temporary"; the frame's own 100 and 101 walk into the page from its
// end and its start. Enter presses the default push button the focus implies; the page's
// sub-dialog buttons (1062, 1084, 1144, 1145, 1154) become the page's default while they
// have the focus.
//
// Keys. While the dialog is open the message pump hands every message to
// FilterSettingsMessage first: Ctrl+Tab, Ctrl+Shift+Tab and Ctrl+Page Up/Down switch the
// page (wrapping), Enter and Esc, the Alt letters of string 913 for the frame and the
// other Alt letters for the page.
#pragma once

#include "platform/types.h"
#include "resources/ids.h"

constexpr int SETTINGS_PAGES = 7;
constexpr int PAGE_DISPLAY = 0;
constexpr int PAGE_EDIT = 1;
constexpr int PAGE_FILES = 2;
constexpr int PAGE_COLORS = 3;
constexpr int PAGE_FONTS = 4;
constexpr int PAGE_PRINT = 5; // page setup opens the dialog here
constexpr int PAGE_LANGUAGE = 6;
constexpr int PAGE_KEEP = -1; // OpenSettingsDialogAt: the page last shown

// Commands and controls of the frame.
constexpr int ID_STORE = 1012;           // to a page: apply and store in the profile
constexpr int CMD_FOCUS_PAGE = 4567;     // posted to the frame: lParam the control to focus
constexpr int CMD_DEFAULT_BUTTON = 4568; // posted to the frame: re-evaluate the default button

// The tab strip's messages and notification.
constexpr UINT TCM_GETCURSEL = 4881;               // the current tab
constexpr UINT TCM_SETCURSEL = 0x0400 + 0x71;      // wParam the tab, without notifying; returns the old one
constexpr UINT TCM_INSERTITEM = 0x0400 + 0x72;     // wParam the index, lParam the label; returns its index
constexpr UINT TCM_DELETEALLITEMS = 0x0400 + 0x73; // removes every tab
constexpr UINT TCM_GETITEMRECT = 0x0400 + 0x74;    // wParam the tab, lParam RECT*: its place in the strip
constexpr UINT TCN_SELCHANGE = 64985;              // WM_NOTIFY code: the current tab changed
constexpr int TAB_ITEMS_MAX = 11;                  // tabs a strip holds

// A page handler: the page window, the message and its parameters (a dialog procedure).
using PageHandler = BOOL (*)(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// One entry of the page table.
struct SettingsPage {
  const char *label;   // the tab label (into the label buffer)
  PageHandler handler; // the page's handler
  HWND window;         // the page, 0 while it has not been created
  int templateId;      // dialog template relative to the language base
  int forwardStart;    // the control the forward focus walk starts at
  int backwardStart;   // the control the backward walk starts at
};

extern SettingsPage SettingsPages[SETTINGS_PAGES + 1]; // in tab order, then an end entry
extern HWND SettingsDialog;                            // the frame, 0 while closed
extern int CurrentPage;                                // the page shown (kept across openings)
extern bool PageAccepted;                              // set by a handler that accepts its values
extern int PagesBeingCreated;                          // set-up notifications do not enable Apply meanwhile
extern POINT SettingsPosition; // the frame's last place; x SETTINGS_NOT_PLACED: never shown
constexpr int SETTINGS_NOT_PLACED = -10000;

// The frame's and the pages' dialog procedures.
BOOL SETTINGSCALLBACK(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SUBSETCALLBACK(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// Opens the dialog on page (PAGE_KEEP: the page last shown); brings it to the front when
// it is open already. Commands 133 and 109.
void OpenSettingsDialogAt(int page);
// The pump's pre-filter: true when the message was handled as the dialog's.
bool FilterSettingsMessage(MSG *msg);
// Registers "Olmar - TabCtrl", "Olmar - ColorCtrl" and "Olmar - SunkenBox".
void RegisterSettingsClasses(HINSTANCE instance);
// Re-creates the strip's pens and brush from the system colours (with the toolbar's).
void RecolourSettings();
void ReleaseSettingsColours(); // deletes those pens and the brush (the main window's end)
// Enables Apply (a page's sub-dialog changed something).
void EnableApply();
// The page handlers (the Print page's, PrintPageHandler, is page setup's: print/print.h).
// EmptyPageHandler accepts everything and changes nothing.
BOOL DisplayPageHandler(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
BOOL EditPageHandler(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
BOOL FilesPageHandler(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
BOOL ColorsPageHandler(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
BOOL FontsPageHandler(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
BOOL LanguagePageHandler(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
BOOL EmptyPageHandler(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// The font chooser's hook of the settings: on the chooser's WM_INITDIALOG it sets the
// title to the string numbered by the record's lCustData (254, 255 or 256).
UINT CHOOSEFONTHOOK(HWND chooser, UINT message, WPARAM wParam, LPARAM lParam);

// Shared by the page handlers.
// Reads a numeric field (at most 30 characters, trailing blanks allowed) within
// minimum..maximum into *value; otherwise shows 309, 310 or 311 in an error box owned by
// the page, gives the field the focus and returns false.
bool ReadNumericField(HWND page, int id, long minimum, long maximum, long *value);
// The frame's command of a page's WM_COMMAND (1, 3, 1012 or 2, sent without a control), or 0.
int FrameCommand(WPARAM wParam, LPARAM lParam);
