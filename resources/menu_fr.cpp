// French menu bar (menu 100), item for item as the English one: the same commands, positions
// and shortcut texts.
#include "resources/ids.h"
#include "resources/tables.h"

#include <iterator>

namespace {

// Builds the French menu bar from a constant list of rows, wraps it in a one-element menu table
// and returns that through MenusFrench. Each popup row at depth 0 collects the depth 1 rows below
// it, and "Fe&nêtres" is followed directly by "&Aide", so it starts out empty. Separators have no
// command and no text but take up a position. In "&Edition" the letters A, U, P, O, S, T, B, L and
// D are used once each, hence marks inside words such as "C&oller" beside "&Copier"-like labels.
constexpr MenuItemResource kMainMenu[] = {
    {0, RMF_POPUP, 0, "&Fichier"},
    {1, 0, IDM_NEW, "&Nouveau\tF2"},
    {1, 0, IDM_NEW_WINDOW, "Nouvelle &fenêtre"},
    {1, 0, IDM_OPEN, "&Ouvrir..."},
    {1, 0, IDM_SAVE, "&Enregistrer\tMaj+F12"},
    {1, 0, IDM_SAVE_AS, "Enregistrer &sous..."},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_ALTERNATE, "Fichier &alternatif\tCtrl+6"},
    {1, 0, IDM_INSERT_FILE, "&Insérer un fichier..."},
    {1, 0, IDM_FILE_LIST, "&Liste des fichiers...\tMaj+F2"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_PRINT, "Im&primer..."},
    {1, 0, IDM_PAGE_SETUP, "Mise en pa&ge..."},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_EXIT, "&Quitter"},
    {0, RMF_POPUP, 0, "&Edition"},
    {1, 0, IDM_UNDO, "&Annuler\tAlt+Retour arrière"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_CUT, "Co&uper\tMaj+Suppr"},
    {1, 0, IDM_COPY, "Co&pier\tCtrl+Inser"},
    {1, 0, IDM_PASTE, "C&oller\tMaj+Inser"},
    {1, 0, IDM_DELETE, "&Supprimer\tSuppr"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_SELECT_ALL, "&Tout sélectionner\tCtrl+A"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_TAG, "&Balise\tCtrl+]"},
    {1, 0, IDM_TAG_BACK, "Retour de ba&lise\tCtrl+T"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_REFRESH, "Re&dessiner\tF5"},
    {0, RMF_POPUP, 0, "&Recherche"},
    {1, 0, IDM_SEARCH, "&Rechercher/Remplacer...\tAlt+F3"},
    {1, 0, IDM_SEARCH_AGAIN, "Rechercher &encore\tF3"},
    {0, RMF_POPUP, 0, "&Options"},
    {1, 0, IDM_ANSI, "Jeu de caractères &ANSI"},
    {1, 0, IDM_DOS, "Jeu de caractères &DOS"},
    {1, 0, IDM_EBCDIC, "Jeu de caractères &EBCDIC"},
    {1, 0, IDM_UTF8, "Jeu de caractères &UTF-8"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_HEX, "Mode &hexadécimal"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, IDM_SETTINGS, "&Paramètres..."},
    {0, RMF_POPUP, 0, "Fe&nêtres"},
    {0, RMF_POPUP, 0, "&Aide"},
    {1, 0, IDM_ABOUT, "À &propos d'Olmar..."},
};
// The check covers the total alone, so the order of the rows has to be compared with the English
// table by eye.
static_assert(std::size(kMainMenu) == 44);

// One menu, one row: the id, the items and how many there are.
constexpr MenuResource kMenus[] = {
    {RES_MENU_MAIN, kMainMenu, std::size(kMainMenu)},
};

} // namespace

std::span<const MenuResource> MenusFrench() { return kMenus; }
