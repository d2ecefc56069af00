// French menu bar (menu 100), item for item as the English one: the same commands, positions
// and shortcut texts.
#include "resources/tables.h"

#include <iterator>

namespace {

// Gives the French texts for the menu bar, listed top to bottom as they appear and returned by
// MenusFrench through kMenus. Access keys need to be unique only within one popup or on the bar,
// so E can serve "&Enregistrer", "&Edition" and "&EBCDIC" at once. "Fe&nêtres" uses N on the bar
// because "&Fichier" has F.
constexpr MenuItemResource kMainMenu[] = {
    {0, RMF_POPUP, 0, "&Fichier"},
    {1, 0, 100, "&Nouveau\tF2"},
    {1, 0, 101, "Nouvelle &fenêtre"},
    {1, 0, 102, "&Ouvrir..."},
    {1, 0, 103, "&Enregistrer\tShift+F12"},
    {1, 0, 104, "Enregistrer &sous..."},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 105, "Fichier &alternatif\tCtrl+6"},
    {1, 0, 106, "&Insérer un fichier..."},
    {1, 0, 107, "&Liste des fichiers...\tShift+F2"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 108, "Im&primer..."},
    {1, 0, 109, "Mise en pa&ge..."},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 110, "&Quitter"},
    {0, RMF_POPUP, 0, "&Edition"},
    {1, 0, 141, "&Annuler\tAlt+Bksp"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 111, "Co&uper\tShift+Del"},
    {1, 0, 112, "Co&pier\tCtrl+Ins"},
    {1, 0, 113, "C&oller\tShift+Ins"},
    {1, 0, 114, "&Supprimer\tDel"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 120, "&Tout sélectionner\tCtrl+A"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 115, "&Balise\tCtrl+]"},
    {1, 0, 116, "Retour de ba&lise\tCtrl+T"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 121, "Re&dessiner\tF5"},
    {0, RMF_POPUP, 0, "&Recherche"},
    {1, 0, 171, "&Rechercher/Remplacer...\tAlt+F3"},
    {1, 0, 172, "Rechercher &encore\tF3"},
    {0, RMF_POPUP, 0, "&Options"},
    {1, 0, 152, "Jeu de caractères &ANSI"},
    {1, 0, 151, "Jeu de caractères &DOS"},
    {1, 0, 315, "Jeu de caractères &EBCDIC"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 153, "Mode &hexadécimal"},
    {1, RMF_SEPARATOR, 0, ""},
    {1, 0, 133, "&Paramètres..."},
    {0, RMF_POPUP, 0, "Fe&nêtres"},
    {0, RMF_POPUP, 0, "&Aide"},
    {1, 0, 125, "À &propos d'Olmar..."},
};
// Popup rows and separators count as well: "Fe&nêtres" is one row although it has no entries in
// this table.
static_assert(std::size(kMainMenu) == 43);

// Uses the same menu number as the other languages, so the language choice alone decides which
// texts appear.
constexpr MenuResource kMenus[] = {
    {RES_MENU_MAIN, kMainMenu, std::size(kMainMenu)},
};

} // namespace

// The view remains valid after the call, as the table has static storage.
std::span<const MenuResource> MenusFrench() { return kMenus; }
