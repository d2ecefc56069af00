// English menu bar (menu 100). The File popup keeps "E&xit" at position 13: the recent files
// are inserted before it, after the separator at position 12. The Windows popup is position
// 4 and is filled when it opens.
#include "resources/ids.h"
#include "resources/tables.h"

#include <iterator>

namespace {

// Describes the English menu bar row by row, each with depth, flags, command and text, and returns
// it through MenusEnglish. Order is the structure: a popup owns the depth 1 rows that follow it,
// so moving a row across a popup row moves it to another menu. Separators count as positions,
// which puts the File separators at 5, 9 and 12. "&Windows" has no rows of its own.
constexpr MenuItemResource kMainMenu[] = {
    {0, RMF_POPUP, 0, "&File"},
    {1, 0, IDM_NEW, "&New\tF2"},
    {1, 0, IDM_NEW_WINDOW, "New &Window"},
    {1, 0, IDM_OPEN, "&Open..."},
    {1, 0, IDM_SAVE, "&Save\tShift+F12"},
    {1, 0, IDM_SAVE_AS, "Save &as..."},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_ALTERNATE, "Alte&rnate file\tCtrl+6"},
    {1, 0, IDM_INSERT_FILE, "&Insert file..."},
    {1, 0, IDM_FILE_LIST, "&File list...\tShift+F2"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_PRINT, "&Print..."},
    {1, 0, IDM_PAGE_SETUP, "Page se&tup..."},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_EXIT, "E&xit"},
    {0, RMF_POPUP, 0, "&Edit"},
    {1, 0, IDM_UNDO, "&Undo\tAlt+Bksp"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_CUT, "Cu&t\tShift+Del"},
    {1, 0, IDM_COPY, "&Copy\tCtrl+Ins"},
    {1, 0, IDM_PASTE, "&Paste\tShift+Ins"},
    {1, 0, IDM_DELETE, "&Delete\tDel"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_SELECT_ALL, "&Select all\tCtrl+A"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_TAG, "T&ag\tCtrl+]"},
    {1, 0, IDM_TAG_BACK, "Tag &back\tCtrl+T"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_REFRESH, "&Refresh\tF5"},
    {0, RMF_POPUP, 0, "&Search"},
    {1, 0, IDM_SEARCH, "&Search/Replace...\tAlt+F3"},
    {1, 0, IDM_SEARCH_AGAIN, "Search &again\tF3"},
    {0, RMF_POPUP, 0, "&Options"},
    {1, 0, IDM_ANSI, "&ANSI character set"},
    {1, 0, IDM_DOS, "&DOS character set"},
    {1, 0, IDM_EBCDIC, "&EBCDIC character set"},
    {1, 0, IDM_UTF8, "&UTF-8 character set"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_HEX, "&Hex edit mode"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_SETTINGS, "&Settings..."},
    {0, RMF_POPUP, 0, "&Windows"},
    {0, RMF_POPUP, 0, "&Help"},
    {1, 0, IDM_ABOUT, "&About Olmar..."},
};
// A row added to File above "E&xit" shifts the position the recent files depend on, and raising
// this number does not correct that.
static_assert(std::size(kMainMenu) == 44);

// The row count is taken from the array by std::size, so it follows the table when rows are added.
constexpr MenuResource kMenus[] = {
    {RES_MENU_MAIN, kMainMenu, std::size(kMainMenu)},
};

} // namespace

std::span<const MenuResource> MenusEnglish() { return kMenus; }
