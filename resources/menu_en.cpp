// English menu bar (menu 100). The File popup keeps "E&xit" at position 13: the recent files
// are inserted before it, after the separator at position 12. The Windows popup is position
// 4 and is filled when it opens.
#include "resources/tables.h"

#include <iterator>

namespace {

// Defines the English menu bar, the pattern for the other languages, as rows of depth, flags,
// command number and text. The rows pass through kMenus to MenusEnglish unchanged. Popup and
// separator rows carry command 0, since neither issues a command. The text after \t is only
// displayed; a Windows menu does not bind the key.
constexpr MenuItemResource kMainMenu[] = {
    {0, RMF_POPUP, 0, "&File"},
    {1, 0, 100, "&New\tF2"},
    {1, 0, 101, "New &Window"},
    {1, 0, 102, "&Open..."},
    {1, 0, 103, "&Save\tShift+F12"},
    {1, 0, 104, "Save &as..."},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 105, "Alte&rnate file\tCtrl+6"},
    {1, 0, 106, "&Insert file..."},
    {1, 0, 107, "&File list...\tShift+F2"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 108, "&Print..."},
    {1, 0, 109, "Page se&tup..."},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 110, "E&xit"},
    {0, RMF_POPUP, 0, "&Edit"},
    {1, 0, 141, "&Undo\tAlt+Bksp"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 111, "Cu&t\tShift+Del"},
    {1, 0, 112, "&Copy\tCtrl+Ins"},
    {1, 0, 113, "&Paste\tShift+Ins"},
    {1, 0, 114, "&Delete\tDel"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 120, "&Select all\tCtrl+A"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 115, "T&ag\tCtrl+]"},
    {1, 0, 116, "Tag &back\tCtrl+T"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 121, "&Refresh\tF5"},
    {0, RMF_POPUP, 0, "&Search"},
    {1, 0, 171, "&Search/Replace...\tAlt+F3"},
    {1, 0, 172, "Search &again\tF3"},
    {0, RMF_POPUP, 0, "&Options"},
    {1, 0, 152, "&ANSI character set"},
    {1, 0, 151, "&DOS character set"},
    {1, 0, 315, "&EBCDIC character set"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 153, "&Hex edit mode"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 133, "&Settings..."},
    {0, RMF_POPUP, 0, "&Windows"},
    {0, RMF_POPUP, 0, "&Help"},
    {1, 0, 125, "&About Olmar..."},
};
// A changed count here means the other three menus need the same change, or their positions drift
// apart.
static_assert(std::size(kMainMenu) == 43);

// A table of menus with a single row at present; a further menu would be one more row with its own
// item array.
constexpr MenuResource kMenus[] = {
    {RES_MENU_MAIN, kMainMenu, std::size(kMainMenu)},
};

} // namespace

// The caller gets a view of the constant table, not a copy.
std::span<const MenuResource> MenusEnglish() { return kMenus; }
