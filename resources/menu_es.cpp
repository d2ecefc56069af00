// Spanish menu bar (menu 100), item for item as the English one: the same commands, positions
// and shortcut texts.
#include "resources/ids.h"
#include "resources/tables.h"

#include <iterator>

namespace {

// Lists the Spanish menu bar as rows in display order and makes it available through MenusSpanish.
// Depth 0 starts a popup and depth 1 adds an item to the popup last started, so the tree follows
// from the order alone. The part of a text after the tab names the keys in Spanish, such as Mayús
// and Supr, and is display text only. Within "&Archivo" the eleven commands use N, V, A, G, C, L,
// I, H, P, F and S, each once.
constexpr MenuItemResource kMainMenu[] = {
    {0, RMF_POPUP, 0, "&Archivo"},
    {1, 0, IDM_NEW, "&Nuevo\tF2"},
    {1, 0, IDM_NEW_WINDOW, "Nueva &ventana"},
    {1, 0, IDM_OPEN, "&Abrir..."},
    {1, 0, IDM_SAVE, "&Guardar\tMayús+F12"},
    {1, 0, IDM_SAVE_AS, "Guardar &como..."},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_ALTERNATE, "Archivo a&lternativo\tCtrl+6"},
    {1, 0, IDM_INSERT_FILE, "&Insertar archivo..."},
    {1, 0, IDM_FILE_LIST, "Lista de arc&hivos...\tMayús+F2"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_PRINT, "Im&primir..."},
    {1, 0, IDM_PAGE_SETUP, "Con&figurar página..."},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_EXIT, "&Salir"},
    {0, RMF_POPUP, 0, "&Edición"},
    {1, 0, IDM_UNDO, "&Deshacer\tAlt+Retroceso"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_CUT, "Cor&tar\tMayús+Supr"},
    {1, 0, IDM_COPY, "&Copiar\tCtrl+Insert"},
    {1, 0, IDM_PASTE, "&Pegar\tMayús+Insert"},
    {1, 0, IDM_DELETE, "&Borrar\tSupr"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_SELECT_ALL, "&Seleccionar todo\tCtrl+A"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_TAG, "&Etiqueta\tCtrl+]"},
    {1, 0, IDM_TAG_BACK, "&Volver de etiqueta\tCtrl+T"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_REFRESH, "&Redibujar\tF5"},
    {0, RMF_POPUP, 0, "&Buscar"},
    {1, 0, IDM_SEARCH, "&Buscar/Reemplazar...\tAlt+F3"},
    {1, 0, IDM_SEARCH_AGAIN, "Buscar &siguiente\tF3"},
    {0, RMF_POPUP, 0, "&Opciones"},
    {1, 0, IDM_ANSI, "Juego de caracteres &ANSI"},
    {1, 0, IDM_DOS, "Juego de caracteres &DOS"},
    {1, 0, IDM_EBCDIC, "Juego de caracteres &EBCDIC"},
    {1, 0, IDM_UTF8, "Juego de caracteres &UTF-8"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_HEX, "Modo &hexadecimal"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_SETTINGS, "&Configuración..."},
    {0, RMF_POPUP, 0, "&Ventanas"},
    {0, RMF_POPUP, 0, "A&yuda"},
    {1, 0, IDM_ABOUT, "&Acerca de Olmar..."},
};
// Adding or removing a row stops the build here until the number is changed, a reminder that the
// other languages need the same row.
static_assert(std::size(kMainMenu) == 44);

constexpr MenuResource kMenus[] = {
    {RES_MENU_MAIN, kMainMenu, std::size(kMainMenu)},
};

} // namespace

// Only this function is visible outside; the tables have internal linkage and can share their
// names with the other languages.
std::span<const MenuResource> MenusSpanish() { return kMenus; }
