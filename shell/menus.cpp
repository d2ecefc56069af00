// The menus' enabling and check marks, taken from the toolbar's button table when a popup
// opens; the context menu of the text, the message field's menu, and the recent files of
// the File menu.
#include "shell/menus.h"

#include "app/commandstate.h"
#include "app/options.h"
#include "app/pump.h"
#include "command/desktopkeys.h"
#include "command/interp.h"
#include "command/selection.h"
#include "display/status.h"
#include "excmd/excmd.h"
#include "excmd/tags.h"
#include "files/arglist.h"
#include "files/filemsg.h"
#include "files/readfile.h"
#include "platform/kernel.h"
#include "platform/resource.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "search/dialog.h"
#include "settings/settings.h"
#include "shell/instances.h"
#include "shell/toolbar.h"
#include "store/charclass.h"
#include "store/textpos.h"

#include <algorithm>
#include <cstring>
#include <string>

// Sets the menus' grey items and check marks at the moment a popup opens, so nothing has to keep
// them current in between. UpdateCommandState derives button states from the selection, viewonly,
// the clipboard and the default printer, and the popup helpers read them back from ToolbarButtons,
// which keeps menus and toolbar in agreement. The context menu is built once and kept, while the
// message field's menu is made and destroyed at each use; choices from both return to the main
// window as commands. RecentInserted carries the number of recent entries from one opening of the
// File popup to the next and must match what that popup really holds.
HMENU ContextMenu;
POINT RightClickPoint;

namespace {

constexpr UINT RECENT_POSITION = 13; // first recent entry in the File popup
constexpr int RECENT_SHOWN = 6;
constexpr std::size_t RECENT_SHORTEN = 32;
constexpr std::size_t RECENT_MIN_CUT = 14;
constexpr std::size_t MENU_TEXT_MAX = 262;

// While this is above 0 the popup also holds one separator, placed after the entries. A new menu
// bar needs it back at 0, or InsertRecentFiles would overwrite items that are not recent files.
int RecentInserted; // recent entries in the File popup now

UINT Grey(bool disabled) { return MENU_BYCOMMAND | (disabled ? MENU_GRAYED : MENU_ENABLED); }
UINT Check(bool checked) { return MENU_BYCOMMAND | (checked ? MENU_CHECKED : MENU_UNCHECKED); }
bool Disabled(int button) { return ToolbarButtons[button].disabled; }
bool Down(int button) { return ToolbarButtons[button].shownDown; }

void EnableFileItems(HMENU menu) {
  EnableMenuItem(menu, IDM_NEW, Grey(Disabled(BTN_NEW)));
  EnableMenuItem(menu, IDM_OPEN, Grey(Disabled(BTN_OPEN)));
  EnableMenuItem(menu, IDM_SAVE, Grey(Disabled(BTN_SAVE)));
  EnableMenuItem(menu, IDM_ALTERNATE, Grey(AlternateFile.name[0] == '\0'));
  EnableMenuItem(menu, IDM_INSERT_FILE, Grey(viewonly != 0));
}

void EnableEditItems(HMENU menu) {
  // PeekChar is given a copy, so Cursor itself cannot be moved by looking.
  TextPos at = Cursor;
  int c = PeekChar(&at);
  // The range test comes before the table is indexed: a negative result or a character beyond the
  // table counts as no word, and the tag jump is greyed.
  bool word = c >= 0 && c < CHAR_CLASS_SIZE && (CharClass[c] & CC_WORD);
  EnableMenuItem(menu, IDM_TAG, Grey(!word));
  EnableMenuItem(menu, IDM_TAG_BACK, Grey(TagStackEmpty() != 0));
  EnableMenuItem(menu, IDM_UNDO, Grey(Disabled(BTN_UNDO)));
  EnableMenuItem(menu, IDM_CUT, Grey(Disabled(BTN_CUT)));
  EnableMenuItem(menu, IDM_COPY, Grey(Disabled(BTN_COPY)));
  // Delete has no button of its own and follows Cut, as both need a selection and a text that may
  // be changed.
  EnableMenuItem(menu, IDM_DELETE, Grey(Disabled(BTN_CUT)));
  EnableMenuItem(menu, IDM_PASTE, Grey(Disabled(BTN_PASTE)));
}

void CheckOptionItems(HMENU menu) {
  CheckMenuItem(menu, IDM_ANSI, Check(Down(BTN_ANSI)));
  CheckMenuItem(menu, IDM_DOS, Check(Down(BTN_DOS)));
  // EBCDIC has no button state to read here, so it is ticked when none of the other three
  // character sets is in use.
  CheckMenuItem(menu, IDM_EBCDIC, Check(!Down(BTN_ANSI) && !Down(BTN_DOS) && CharSetMode != CHARSET_UTF8));
  CheckMenuItem(menu, IDM_UTF8, Check(CharSetMode == CHARSET_UTF8));
  CheckMenuItem(menu, IDM_HEX, Check(Down(BTN_HEX)));
}

// The menu text of a recent entry: "&1   " and the name, shortened and with "&" doubled.
std::string RecentText(int index, const char *name) {
  std::string prefix = "&";
  prefix += static_cast<char>('1' + index);
  prefix += "   ";
  std::string text = prefix + name;
  if (text.size() > RECENT_SHORTEN) {
    // The cut moves back to a path separator, so whole folder names are kept. A text of 60
    // characters starts at 28; with a separator at 25, characters 5 to 24 give way to "...". A cut
    // at 14 or less would save too little, and the name stays whole.
    std::size_t s = text.size() - RECENT_SHORTEN;
    while (s > prefix.size() && text[s] != '\\' && text[s] != '/') --s;
    if ((text[s] == '\\' || text[s] == '/') && s > RECENT_MIN_CUT) text = prefix + "..." + text.substr(s);
  }
  std::string shown = prefix;
  // Starts after the prefix, whose own "&" must stay single to mark the digit as the shortcut key.
  // In the name a doubled "&" shows as one.
  for (std::size_t i = prefix.size(); i < text.size(); ++i) {
    shown += text[i];
    if (text[i] == '&' && shown.size() < MENU_TEXT_MAX) shown += '&';
  }
  return shown;
}

// Cuts text at its commas in place; returns the pieces.
int CutAtCommas(char *text, const char *pieces[], int most) {
  int n = 0;
  char *p = text;
  // Empty pieces count, so "a,,b" gives three. At the limit the last piece still ends at its comma
  // and the remainder is ignored.
  while (n < most) {
    pieces[n++] = p;
    while (*p && *p != ',') ++p;
    if (!*p) break;
    *p++ = '\0';
  }
  return n;
}

bool MakeContextMenu() {
  HMENU menu = CreatePopupMenu();
  if (!menu) return false;
  static char text[300];
  LoadString(hInst, static_cast<UINT>(IDS_CONTEXT_MENU + LanguageBase), text, sizeof text);
  // Twelve names for the twelve non-zero commands below, matched by order alone. A name missing
  // from the resource stays null and is shown as an empty item.
  const char *names[12] = {};
  CutAtCommas(text, names, 12);
  static const int commands[] = {IDM_INSERT_MODE,
                                 IDM_REPLACE_MODE,
                                 IDM_COMMAND_MODE,
                                 0,
                                 IDM_TAG,
                                 IDM_TAG_BACK,
                                 0,
                                 IDM_UNDO,
                                 0,
                                 IDM_CUT,
                                 IDM_COPY,
                                 IDM_PASTE,
                                 IDM_DELETE,
                                 0,
                                 IDM_SELECT_ALL,
                                 IDM_REFRESH};
  int next = 0;
  for (int command : commands) {
    if (!command) {
      AppendMenu(menu, MENU_SEPARATOR, 0, nullptr);
      continue;
    }
    const char *name = names[next++];
    AppendMenu(menu, MENU_STRING, static_cast<UINT>(command), name ? name : "");
  }
  ContextMenu = menu;
  return true;
}

} // namespace

void InitMenuPopup(int position, HMENU menu) {
  // Only the menu bar's own popups; the context, field and completion menus are set up
  // by whoever opens them.
  if (!MainWindow || !menu || menu != GetSubMenu(GetMenu(MainWindow), position)) return;
  // Positions count from 0 along the menu bar, so moving a popup there means changing these cases.
  switch (position) {
  case 0:
    EnableFileItems(menu);
    InsertRecentFiles(menu);
    break;
  case 1: EnableEditItems(menu); break;
  case 2:
    EnableMenuItem(menu, IDM_SEARCH, Grey(Disabled(BTN_SEARCH)));
    EnableMenuItem(menu, IDM_SEARCH_AGAIN, Grey(Disabled(BTN_AGAIN)));
    CheckOptionItems(menu);
    break;
  case 3: CheckOptionItems(menu); break;
  case 4: FillWindowsMenu(MainWindow, menu); break;
  default: break;
  }
}

void UpdateCommandState() {
  bool changed[TOOLBAR_BUTTONS] = {};
  auto set = [&changed](int button, bool disabled) {
    if (ToolbarButtons[button].disabled != disabled) {
      ToolbarButtons[button].disabled = disabled;
      changed[button] = true;
    }
  };
  bool noSelection = SelectionLength == 0;
  // Compared before set() stores the new Copy state, so the search dialog's button is updated only
  // when a selection appears or goes.
  if (ToolbarButtons[BTN_COPY].disabled != noSelection) UpdateSearchReplaceButton(!noSelection);
  set(BTN_COPY, noSelection);
  // Cut follows Copy, and stays off while the text may not change.
  set(BTN_CUT, noSelection || viewonly != 0);
  set(BTN_PASTE, !IsClipboardFormatAvailable(CF_TEXT) || viewonly != 0);
  char device[80];
  GetProfileString("windows", "device", "", device, sizeof device);
  set(BTN_PRINT, device[0] == '\0');
  // The states are stored even without a window; only the repainting needs one.
  if (!MainWindow) return;
  RECT all{0, 0, 0, 0};
  bool any = false;
  for (int i = 0; i < TOOLBAR_BUTTONS; ++i) {
    if (!changed[i]) continue;
    const ToolbarButton &b = ToolbarButtons[i];
    // Every button has the same top and bottom, so joining the rectangles below has to widen left
    // and right only.
    RECT r{b.x + BUTTON_LEFT, ButtonTop() + 2, b.x + BUTTON_LEFT + b.width, ButtonTop() + 19};
    if (!any) {
      all = r;
    } else {
      all.left = std::min(all.left, r.left);
      all.right = std::max(all.right, r.right);
    }
    any = true;
  }
  if (any) InvalidateRect(MainWindow, &all, FALSE);
}

void ShowContextMenu(HWND window, int x, int y) {
  if (!ContextMenu && !MakeContextMenu()) return;
  // The open menu takes over the mouse, so a button still held is released for the mouse code
  // first.
  MouseButton(WM_LBUTTONUP, 0, 0, true);
  CheckMenuItem(ContextMenu, IDM_INSERT_MODE, Check(Mode == MODE_INSERT));
  CheckMenuItem(ContextMenu, IDM_REPLACE_MODE, Check(Mode == MODE_REPLACE));
  CheckMenuItem(ContextMenu, IDM_COMMAND_MODE, Check(Mode == MODE_COMMAND));
  // The kept menu still shows the state of its last use, so marks and grey items are set anew each
  // time.
  EnableEditItems(ContextMenu);
  POINT p{x, y};
  ClientToScreen(window, &p);
  TrackPopupMenu(ContextMenu, TPM_RIGHTBUTTON, p.x, p.y, 0, MainWindow, nullptr);
}

void ShowStatusFieldMenu(POINT screen) {
  std::string field = StatusFieldText(0);
  if (field.empty()) return;
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  char text[100];
  LoadString(hInst, static_cast<UINT>(IDS_COPY_STATUS_FIELD + LanguageBase), text, sizeof text);
  AppendMenu(menu, MENU_STRING, IDM_COPY_STATUS_FIELD, text);
  // The field is known not to be empty here, so its first and last byte exist. Byte 0xAB in front
  // or 0xBB at the end adds the item that copies the file name.
  if (static_cast<BYTE>(field.front()) == 0xAB || static_cast<BYTE>(field.back()) == 0xBB) {
    LoadString(hInst, static_cast<UINT>(IDS_COPY_FILE_NAME + LanguageBase), text, sizeof text);
    AppendMenu(menu, MENU_STRING, IDM_COPY_FILE_NAME, text);
  }
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, screen.x, screen.y, 0, MainWindow, nullptr);
  // The choice has been posted to MainWindow by now and does not need the menu any more.
  DestroyMenu(menu);
}

void InsertRecentFiles(HMENU menu) {
  int order[RECENT_SHOWN];
  ReadRecentOrder(order);
  int placed = 0;
  for (int i = 0; i < RECENT_SHOWN; ++i) {
    // A negative slot ends the list, whereas an entry that cannot be read is skipped and the
    // search goes on.
    if (order[i] < 0) break;
    char name[NAME_SIZE];
    if (!ReadRecentKey(order[i], false, name, sizeof name)) continue;
    std::string text = RecentText(i, ShownFileName(name).c_str()); // UTF-8 names in 1252 where it can
    UINT at = RECENT_POSITION + static_cast<UINT>(placed);
    // The command and the digit come from i, the menu position from placed. If the second entry
    // cannot be read, the third stands at position 14 with the digit 3 and the command
    // RECENT_FIRST + 2, so OpenRecentFile still finds its slot.
    UINT command = static_cast<UINT>(RECENT_FIRST + i);
    if (placed < RecentInserted) {
      ModifyMenu(menu, at, MENU_BYPOSITION | MENU_STRING, command, text.c_str());
    } else {
      if (RecentInserted == 0)
        InsertMenu(menu, RECENT_POSITION, MENU_BYPOSITION | MENU_SEPARATOR, 0, nullptr);
      // With the first entry the separator has just gone in at position 13, and inserting at 13
      // again pushes it down; later entries also land before it.
      InsertMenu(menu, at, MENU_BYPOSITION | MENU_STRING, command, text.c_str());
      ++RecentInserted;
    }
    ++placed;
  }
  // Entries that went away in the profile (another instance rewrote it) leave the menu.
  while (RecentInserted > placed) {
    // Removing at the same position each time works because the following items move up.
    DeleteMenu(menu, RECENT_POSITION + static_cast<UINT>(placed), MENU_BYPOSITION);
    if (--RecentInserted == 0) DeleteMenu(menu, RECENT_POSITION, MENU_BYPOSITION); // the separator
  }
}

int OpenRecentFile(int command) {
  if (command < RECENT_FIRST || command > RECENT_LAST) return 0;
  int order[RECENT_SHOWN];
  ReadRecentOrder(order);
  int slot = order[command - RECENT_FIRST];
  // Returns 1 for "handled" although the slot is empty; 0 is kept for commands outside the range.
  if (slot < 0) return 1;
  // Asked before the directory changes, so a cancel leaves everything as it was.
  if (!QuerySaveChanges(MainWindow, 0)) return 1;
  static char dir[NAME_SIZE + 4];
  char path[NAME_SIZE];
  if (ReadRecentKey(slot, true, path, sizeof path)) {
    // The four extra bytes of dir hold ":cd ", so the longest path still fits with its terminator.
    wsprintf(dir, ":cd %s", path);
    SetStatusField(0, dir, 3);
    // The directory stored with the entry is entered before the read, so a relative name is found
    // there.
    DosChDir(path);
  }
  char name[NAME_SIZE];
  if (!ReadRecentKey(slot, false, name, sizeof name)) {
    ShowMessage(IDS_DOS_INVALID_ACCESS);
    return 1;
  }
  ClearMessage();
  // The flag is set for this one read and then put back, so later commands see the old value.
  std::uint16_t was = ForceFlag;
  SetForceFlag(1);
  ReadTextFile(name, false);
  SetForceFlag(was);
  return 1;
}

// Resets what the menus remember of the File popup (a new menu bar, e.g. after a language change).
void ForgetRecentEntries() { RecentInserted = 0; }

namespace {

// Runs during static initialisation and hands UpdateCommandState to CommandState, through which
// other code can call for a refresh without including the menus.
[[maybe_unused]] const bool MenusRegistered = [] {
  CommandState.refresh = UpdateCommandState;
  return true;
}();

} // namespace
