// Spanish menu bar (menu 100), item for item as the English one: the same commands, positions
// and shortcut texts.
#include "resources/tables.h"

#include <iterator>

namespace {

// Gives the Spanish texts for the menu bar in a flat table, reached through kMenus and
// MenusSpanish. Only the texts may differ from the English rows: the command numbers decide what
// an entry does, and places are counted by row. "&Salir" must remain at position 13 of its popup,
// counted from 0 with separators included.
constexpr MenuItemResource kMainMenu[] = {
    {0, RMF_POPUP, 0, "&Archivo"},
    {1, 0, 100, "&Nuevo\tF2"},
    {1, 0, 101, "Nueva &ventana"},
    {1, 0, 102, "&Abrir..."},
    {1, 0, 103, "&Guardar\tShift+F12"},
    {1, 0, 104, "Guardar &como..."},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 105, "Archivo a&lternativo\tCtrl+6"},
    {1, 0, 106, "&Insertar archivo..."},
    {1, 0, 107, "Lista de arc&hivos...\tShift+F2"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 108, "Im&primir..."},
    {1, 0, 109, "Con&figurar página..."},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 110, "&Salir"},
    {0, RMF_POPUP, 0, "&Edición"},
    {1, 0, 141, "&Deshacer\tAlt+Bksp"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 111, "Cor&tar\tShift+Del"},
    {1, 0, 112, "&Copiar\tCtrl+Ins"},
    {1, 0, 113, "&Pegar\tShift+Ins"},
    {1, 0, 114, "&Borrar\tDel"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 120, "&Seleccionar todo\tCtrl+A"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 115, "&Etiqueta\tCtrl+]"},
    {1, 0, 116, "&Volver de etiqueta\tCtrl+T"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 121, "&Redibujar\tF5"},
    {0, RMF_POPUP, 0, "&Buscar"},
    {1, 0, 171, "&Buscar/Reemplazar...\tAlt+F3"},
    {1, 0, 172, "Buscar &siguiente\tF3"},
    {0, RMF_POPUP, 0, "&Opciones"},
    {1, 0, 152, "Juego de caracteres &ANSI"},
    {1, 0, 151, "Juego de caracteres &DOS"},
    {1, 0, 315, "Juego de caracteres &EBCDIC"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 153, "Modo &hexadecimal"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 133, "&Configuración..."},
    {0, RMF_POPUP, 0, "&Ventanas"},
    {0, RMF_POPUP, 0, "A&yuda"},
    {1, 0, 125, "&Acerca de Olmar..."},
};
// Guards the row count only; a wrong command number or a misplaced separator still compiles.
static_assert(std::size(kMainMenu) == 43);

// The array is stored with its length because a pointer to the rows alone would not tell where
// they end.
constexpr MenuResource kMenus[] = {
    {RES_MENU_MAIN, kMainMenu, std::size(kMainMenu)},
};

} // namespace

// Returns one menu, found by its number RES_MENU_MAIN, in storage that is never released.
std::span<const MenuResource> MenusSpanish() { return kMenus; }
