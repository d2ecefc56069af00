// German menu bar (menu 100), item for item as the English one: the same commands, positions
// and shortcut texts.
#include "resources/ids.h"
#include "resources/tables.h"

#include <iterator>

namespace {

// Defines the German menu bar as a flat list of rows and hands it out through MenusGerman. The
// first number of a row is its depth: a row at 0 opens a popup on the bar, and the rows at 1 after
// it are that popup's items, up to the next 0. Text behind a tab is the shortcut as shown to the
// user; no key is bound here. Access keys must differ within a popup, which is why "Speichern
// &unter..." uses U while "&Speichern" has S.
constexpr MenuItemResource kMainMenu[] = {
    {0, RMF_POPUP, 0, "&Datei"},
    {1, 0, IDM_NEW, "&Neu\tF2"},
    {1, 0, IDM_NEW_WINDOW, "Neues &Fenster"},
    {1, 0, IDM_OPEN, "&Öffnen..."},
    {1, 0, IDM_SAVE, "&Speichern\tUmschalt+F12"},
    {1, 0, IDM_SAVE_AS, "Speichern &unter..."},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_ALTERNATE, "&Alternative Datei\tStrg+6"},
    {1, 0, IDM_INSERT_FILE, "Datei &einfügen..."},
    {1, 0, IDM_FILE_LIST, "Datei&liste...\tUmschalt+F2"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_PRINT, "&Drucken..."},
    {1, 0, IDM_PAGE_SETUP, "Seite ein&richten..."},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_EXIT, "&Beenden"},
    {0, RMF_POPUP, 0, "&Bearbeiten"},
    {1, 0, IDM_UNDO, "&Rückgängig\tAlt+Rücktaste"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_CUT, "&Ausschneiden\tUmschalt+Entf"},
    {1, 0, IDM_COPY, "&Kopieren\tStrg+Einfg"},
    {1, 0, IDM_PASTE, "E&infügen\tUmschalt+Einfg"},
    {1, 0, IDM_DELETE, "&Löschen\tEntf"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_SELECT_ALL, "Alles &markieren\tStrg+A"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_TAG, "&Tag\tStrg+]"},
    {1, 0, IDM_TAG_BACK, "Tag &zurück\tStrg+T"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_REFRESH, "&Neu zeichnen\tF5"},
    {0, RMF_POPUP, 0, "&Suchen"},
    {1, 0, IDM_SEARCH, "&Suchen/Ersetzen...\tAlt+F3"},
    {1, 0, IDM_SEARCH_AGAIN, "&Weitersuchen\tF3"},
    {0, RMF_POPUP, 0, "&Optionen"},
    {1, 0, IDM_ANSI, "&ANSI-Zeichensatz"},
    {1, 0, IDM_DOS, "&DOS-Zeichensatz"},
    {1, 0, IDM_EBCDIC, "&EBCDIC-Zeichensatz"},
    {1, 0, IDM_UTF8, "&UTF-8-Zeichensatz"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_HEX, "&Hexadezimalmodus"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_SETTINGS, "Ein&stellungen..."},
    {0, RMF_POPUP, 0, "&Fenster"},
    {0, RMF_POPUP, 0, "&Hilfe"},
    {1, 0, IDM_ABOUT, "Ü&ber Olmar..."},
};
// Six popups and 38 rows below them make 44. Two rows that changed places would still pass.
static_assert(std::size(kMainMenu) == 44);

constexpr MenuResource kMenus[] = {
    {RES_MENU_MAIN, kMainMenu, std::size(kMainMenu)},
};

} // namespace

// The view has one element and refers to static data, so it can be kept.
std::span<const MenuResource> MenusGerman() { return kMenus; }
