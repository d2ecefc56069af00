// French dialog templates (the texts; the layout is resources/dialog_layout.h).
#include "resources/dialog_layout.h"
#include "resources/ids.h"
#include "resources/tables.h"

namespace {

using namespace dlg;

// Holds the French labels of 13 dialogs and turns them into a constant table during compilation. A
// text set goes through the layout function for its dialog, the resulting control array is kept
// under its own name, and kDialogs joins it with id, style, place, size and caption. DialogsFrench
// is the one way in from outside, because the rest sits in an unnamed namespace; that also lets
// the Spanish tables use the same names without a clash. Access keys, marked by &, must be unique
// within a dialog.
constexpr SettingsTexts kSettings = {
    .caption = "Olmar - Paramètres",
    .permanent = "Réglage &permanent",
    .temporary = "Réglage &temporaire (cette instance seulement)",
    .ok = "OK",
    .cancel = "Annuler",
    .apply = "&Appliquer",
    .profile = "Profil :",
};
// The layout function receives only the texts, so a longer French label does not change the call.
// The dialog size comes separately, from the kSettingsCx and kSettingsCy constants in kDialogs.
constexpr auto kSettingsControls = SettingsControls(kSettings);

// Fields are set by name and must keep the order in which the struct declares them, or the
// initialiser does not compile. A field left out does compile and is merely given its default, so
// check new fields in every language.
constexpr AboutTexts kAbout = {
    .caption = "À propos d'Olmar",
    .product = "Olmar",
    .version = "Version 2.94 (16 bits)",
    .purpose = "Un éditeur de texte vi et ex pour le bureau",
    .project = "Écrit par le projet Olmar",
    .translator = "Traduction française : le projet Olmar",
    .ok = "OK",
};
constexpr auto kAboutControls = AboutControls(kAbout);

// The keys C, P, G, X, S, M, F, H, B, V, E, R and T are each used once. The two buttons that begin
// with the same verb are told apart by E in "R&emplacer >>" and R in "&Remplacer"; "Sui&vant"
// takes V because S belongs to "cas&se".
constexpr SearchTexts kSearch = {
    .caption = "Rechercher",
    .searchFor = "Re&chercher :",
    .replaceWith = "Remplacer &par :",
    .regex = "expression ré&gulière",
    .hex = "he&xadécimal",
    .matchCase = "respecter la cas&se",
    .wholeWord = "&mot entier",
    .wrap = "continuer après la &fin",
    .direction = "Direction",
    .up = "vers le &haut",
    .down = "vers le &bas",
    .findNext = "Sui&vant",
    .cancel = "Annuler",
    .replaceMore = "R&emplacer >>",
    .replace = "&Remplacer",
    .replaceAll = "Remplacer &tout",
};
constexpr auto kSearchControls = SearchControls(kSearch);

constexpr FileListTexts kFileList = {
    .caption = "Olmar - Liste des fichiers",
    .editFile = "É&diter le fichier",
    .cancel = "Annuler",
};
constexpr auto kFileListControls = FileListControls(kFileList);

constexpr PrintCancelTexts kPrintCancel = {
    .caption = "Olmar - Impression",
    .inProgress = "Impression en cours.",
    .page = "Page imprimée :",
    .cancel = "Annuler",
};
constexpr auto kPrintCancelControls = PrintCancelControls(kPrintCancel);

// The marked letters are the French answers, O for oui and N for non, so they differ from the
// Spanish S and N.
constexpr ConfirmTexts kConfirm = {
    .caption = "Olmar - Remplacer",
    .yes = "&O: Remplacer",
    .no = "&N: Rechercher encore",
    .cancel = "Annuler",
};
constexpr auto kConfirmControls = ConfirmControls(kConfirm);

// First of the seven page sets. Their keys stay clear of P, T and A, which kSettings uses for
// permanent, temporary and apply, so a page and the settings dialog can be on screen together
// without sharing a key.
constexpr DisplayTexts kDisplay = {
    .showMatch = "S&howMatch (surligner les parenthèses associées)",
    .terse = "T&erse (messages d'état courts)",
    .autoRestore = "Activation a&utomatique au glisser-déposer",
    .lineNumbers = "&Numéros de ligne",
    .refreshBitmap = "&Rafraîchir l'image de fond",
    .hexAddress = "Adresses he&xadécimales (mode hexadécimal seulement)",
    .tabStop = "Tab&Stop (1 à 80) :",
    .maxScroll = "Dé&filement maximal (0 à 80) :",
    .lines = "lignes",
};
constexpr auto kDisplayControls = DisplayControls(kDisplay);

// Eleven keys are in use here: I, W, D, L, E, R, C, N, M, U and S. Where an option name stays in
// English the mark is inside that name, as in "Auto&Write", "AutoIn&dent" and "WrapS&can".
constexpr EditTexts kEdit = {
    .initialInsert = "Mode &insertion au départ",
    .autoWrite = "Auto&Write (enregistrement automatique)",
    .autoIndent = "AutoIn&dent (retrait automatique)",
    .wrapPos = "Passage à la &ligne des déplacements horizontaux",
    .fullRow = "Opérations !/c/d/y multi-lign&es sur des lignes entières",
    .readOnly = "&ReadOnly par défaut",
    .wrapScan = "WrapS&can (recherche au-delà de la fin)",
    .ignoreCase = "Ig&noreCase (majuscules égales aux minuscules)",
    .magic = "&Magic (expressions régulières)",
    .undoMemory = "Mémoire d'ann&ulation :",
    .kb = "Ko",
    .shiftWidth = "&ShiftWidth (1 à 80) :",
    .spaces = "espaces",
};
constexpr auto kEditControls = EditControls(kEdit);

// The marked letters are Q, M, D, E, L and N. The labels for the page file, the backup and the
// server have no mark and so no access key of their own.
constexpr FilesTexts kFiles = {
    .quit = "&Quitter aussitôt s'il reste des fichiers",
    .pageFile = "Fichier d'échange",
    .systemTemp = "Utiliser le dossier temporaire du systè&me",
    .folder = "&Dossier :",
    .paging = "Pagination sur disque au-delà d&e",
    .kbyte = "Ko",
    .tags = "Fichiers de ba&lises :",
    .lowerCase = "Noms de fichiers en mi&nuscules",
    .backup = "Créer des copies de sauvegarde",
    .backupExt = "Extension :",
    .serverExpand = "Développer les noms de serveur",
    .serverName = "Serveur :",
};
constexpr auto kFilesControls = FilesControls(kFiles);

// Entry i of slots and entry i of names describe the same colour: index 4 is "14 Fond de
// parenthèse" and "Parenthèse". Both lists have seven entries and must be reordered together. The
// four labels from basicRadio to bitmap end in a blank that is part of the text.
constexpr ColorsTexts kColors = {
    .basic = "Couleurs de base :",
    .slots = {"10 Fond du texte", "11 Texte", "12 Fond sélectionné", "13 Texte sélectionné",
              "14 Fond de parenthèse", "15 Texte de parenthèse", "16 Marque de fin de ligne"},
    .names = {"Fond", "Texte", "Sélection", "Texte sél.", "Parenthèse", "Texte par.", "Fin de ligne"},
    .basicRadio = "Couleurs de &base ",
    .system = "Couleur du &système ",
    .user = "Définie par l'&utilisateur ",
    .bitmap = "&Image de fond ",
    .browse = "Pa&rcourir...",
    .choose = "C&hoisir...",
};
constexpr auto kColorsControls = ColorsControls(kColors);

// Same word on both buttons, with C as the key of the first and h as the key of the second.
constexpr FontsTexts kFonts = {
    .textFont = "Mode texte",
    .hexFont = "Mode hexadécimal",
    .change1 = "&Changer...",
    .change2 = "C&hanger...",
};
constexpr auto kFontsControls = FontsControls(kFonts);

// Fifteen keys are taken, and P, T and A are left to kSettings. That leaves F, J, K, M, Q, V, W
// and Z for a further label.
constexpr PrintTexts kPrint = {
    .margins = "Marges",
    .left = "&Gauche :",
    .top = "&Haut :",
    .right = "&Droite :",
    .bottom = "&Bas :",
    .unit = "cm",
    .header = "&En-tête :",
    .footer = "P&ied de page :",
    .frames = "Cadres",
    .border = "&Lignes de bordure",
    .boxed = "En-tête / pied encadré&s",
    .numbers = "Imprimer les &numéros de ligne",
    .layout = "Orientation",
    .useDefault = "&Utiliser le défaut",
    .portrait = "P&ortrait",
    .landscape = "Pa&ysage",
    .doubleColumn = "Deu&x colonnes",
    .separator = "Ligne de sépa&ration",
    .font = "Police d'imprimante",
    .changeFont = "&Changer la police...",
    .preview = "Aperçu",
};
constexpr auto kPrintControls = PrintControls(kPrint);

// The order within a line is French, English, German, Spanish; the active language leads, and the
// other three let a user who cannot read French still recognise the right choice.
constexpr LanguageTexts kLanguage = {
    .group = "Langue",
    .english = "An&glais  -  English  -  Englisch  -  Inglés",
    .spanish = "&Espagnol  -  Spanish  -  Spanisch  -  Español",
    .french = "&Français  -  French  -  Französisch  -  Francés",
    .german = "A&llemand  -  German  -  Deutsch  -  Alemán",
    .automatic = "Sélection a&utomatique",
};
constexpr auto kLanguageControls = LanguageControls(kLanguage);

// Settings, Search and PrintCancel are modeless, About, FileList and ConfirmReplace are modal, and
// the pages use kPageStyle. The caption is given here from the text set, not by the layout
// function's result, so both arguments must come from the same set.
constexpr DialogResource kDialogs[] = {
    Dialog(IDD_SETTINGS, kModelessStyle, 20, 20, kSettingsCx, kSettingsCy, kSettings.caption,
           kSettingsControls),
    Dialog(IDD_ABOUT, kModalStyle | DS_CENTER, 40, 40, kAboutCx, kAboutCy, kAbout.caption, kAboutControls),
    Dialog(IDD_SEARCH, kModelessStyle, 30, 30, kSearchCx, kSearchCy, kSearch.caption, kSearchControls),
    Dialog(IDD_FILE_LIST, kModalStyle | DS_CENTER, 40, 30, kFileListCx, kFileListCy, kFileList.caption,
           kFileListControls),
    Dialog(IDD_PRINT_CANCEL, kModelessStyle | DS_CENTER, 60, 40, kPrintCancelCx, kPrintCancelCy,
           kPrintCancel.caption, kPrintCancelControls),
    Dialog(IDD_CONFIRM_REPLACE, kModalStyle, 60, 40, kConfirmCx, kConfirmCy, kConfirm.caption,
           kConfirmControls),
    Dialog(IDD_PAGE_DISPLAY, kPageStyle, kPageX, kPageY, kPageCx, kPageCy, "", kDisplayControls),
    Dialog(IDD_PAGE_EDIT, kPageStyle, kPageX, kPageY, kPageCx, kPageCy, "", kEditControls),
    Dialog(IDD_PAGE_FILES, kPageStyle, kPageX, kPageY, kPageCx, kPageCy, "", kFilesControls),
    Dialog(IDD_PAGE_COLORS, kPageStyle, kPageX, kPageY, kPageCx, kPageCy, "", kColorsControls),
    Dialog(IDD_PAGE_FONTS, kPageStyle, kPageX, kPageY, kPageCx, kPageCy, "", kFontsControls),
    Dialog(IDD_PAGE_PRINT, kPageStyle, kPageX, kPageY, kPageCx, kPageCy, "", kPrintControls),
    Dialog(IDD_PAGE_LANGUAGE, kPageStyle, kPageX, kPageY, kPageCx, kPageCy, "", kLanguageControls),
};
// Checks the number of entries only; an id listed twice in place of another would still compile.
static_assert(std::size(kDialogs) == 13);

} // namespace

// Returns a view without copying; the table is constant and lives as long as the program.
std::span<const DialogResource> DialogsFrench() { return kDialogs; }
