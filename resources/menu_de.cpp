// German menu bar (menu 100), item for item as the English one: the same commands, positions
// and shortcut texts.
#include "resources/tables.h"

#include <iterator>

namespace {

// Describes the German menu bar as one flat list, which kMenus wraps and MenusGerman returns. The
// first number of a row is its depth: 0 opens a popup on the bar, 1 adds to the popup row last
// seen above. Moving a row across a popup row therefore moves it to another menu.
constexpr MenuItemResource kMainMenu[] = {
    {0, RMF_POPUP, 0, "&Datei"},
    {1, 0, 100, "&Neu\tF2"},
    {1, 0, 101, "Neues &Fenster"},
    {1, 0, 102, "&Öffnen..."},
    {1, 0, 103, "&Speichern\tShift+F12"},
    {1, 0, 104, "Speichern &unter..."},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 105, "&Alternative Datei\tCtrl+6"},
    {1, 0, 106, "Datei &einfügen..."},
    {1, 0, 107, "Datei&liste...\tShift+F2"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 108, "&Drucken..."},
    {1, 0, 109, "Seite ein&richten..."},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 110, "&Beenden"},
    {0, RMF_POPUP, 0, "&Bearbeiten"},
    {1, 0, 141, "&Rückgängig\tAlt+Bksp"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 111, "&Ausschneiden\tShift+Del"},
    {1, 0, 112, "&Kopieren\tCtrl+Ins"},
    {1, 0, 113, "E&infügen\tShift+Ins"},
    {1, 0, 114, "&Löschen\tDel"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 120, "Alles &markieren\tCtrl+A"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 115, "&Tag\tCtrl+]"},
    {1, 0, 116, "Tag &zurück\tCtrl+T"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 121, "&Neu zeichnen\tF5"},
    {0, RMF_POPUP, 0, "&Suchen"},
    {1, 0, 171, "&Suchen/Ersetzen...\tAlt+F3"},
    {1, 0, 172, "&Weitersuchen\tF3"},
    {0, RMF_POPUP, 0, "&Optionen"},
    {1, 0, 152, "&ANSI-Zeichensatz"},
    {1, 0, 151, "&DOS-Zeichensatz"},
    {1, 0, 315, "&EBCDIC-Zeichensatz"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 153, "&Hexadezimalmodus"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 133, "Ein&stellungen..."},
    {0, RMF_POPUP, 0, "&Fenster"},
    {0, RMF_POPUP, 0, "&Hilfe"},
    {1, 0, 125, "Ü&ber Olmar..."},
};
// The popups with their entries take 15, 14, 3, 8, 1 and 2 rows, 43 in all. A dropped row fails
// here; two swapped rows do not.
static_assert(std::size(kMainMenu) == 43);

// The item count is taken with std::size, so it follows the table by itself.
constexpr MenuResource kMenus[] = {
    {RES_MENU_MAIN, kMainMenu, std::size(kMainMenu)},
};

} // namespace

// Refers to static data that lives for the whole run.
std::span<const MenuResource> MenusGerman() { return kMenus; }
