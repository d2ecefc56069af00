// Spanish dialog templates (the texts; the layout is resources/dialog_layout.h).
#include "resources/dialog_layout.h"
#include "resources/ids.h"
#include "resources/tables.h"

namespace {

using namespace dlg;

// Supplies the Spanish wording of 13 dialogs and hands them out as one constant table. Each text
// set is filled by field name and passed to the layout function of its dialog, which yields the
// controls at compile time. kDialogs then lists the controls under the dialog's id, together with
// style, position, size and caption, and DialogsSpanish returns a view of that table. In a label,
// & makes the character after it the access key, so the letters must differ within one dialog.
constexpr SettingsTexts kSettings = {
    .caption = "Olmar - Configuración",
    .permanent = "Ajuste &permanente",
    .temporary = "Ajuste &temporal (solo esta instancia)",
    .ok = "Aceptar",
    .cancel = "Cancelar",
    .apply = "&Aplicar",
    .profile = "Perfil:",
};
// A named constant at namespace scope has static storage, so kDialogs can refer to the controls
// for as long as the program runs. The other control arrays follow the same pattern, and each has
// to stand before kDialogs.
constexpr auto kSettingsControls = SettingsControls(kSettings);

// The version is plain text here and again in the French set, so a new number has to be entered in
// each of them by hand.
constexpr AboutTexts kAbout = {
    .caption = "Acerca de Olmar",
    .product = "Olmar",
    .version = "Versión 2.94 (16 bits)",
    .purpose = "Un editor de textos vi y ex para el escritorio",
    .project = "Escrito por el proyecto Olmar",
    .translator = "Traducción al español: el proyecto Olmar",
    .ok = "Aceptar",
};
constexpr auto kAboutControls = AboutControls(kAbout);

// Thirteen labels share one dialog, and their keys B, P, E, X, M, C, F, A, J, S, Z, R and T each
// occur once. That is why some marks sit inside a word: in "aba&jo" the A is already taken by
// "&arriba" and the B by "&Buscar:".
constexpr SearchTexts kSearch = {
    .caption = "Buscar",
    .searchFor = "&Buscar:",
    .replaceWith = "Reem&plazar por:",
    .regex = "&expresión regular",
    .hex = "he&xadecimal",
    .matchCase = "&mayúsculas/minúsculas",
    .wholeWord = "palabra &completa",
    .wrap = "continuar tras el &final",
    .direction = "Dirección",
    .up = "&arriba",
    .down = "aba&jo",
    .findNext = "Buscar &siguiente",
    .cancel = "Cancelar",
    .replaceMore = "Reempla&zar >>",
    .replace = "&Reemplazar",
    .replaceAll = "Reemplazar &todo",
};
constexpr auto kSearchControls = SearchControls(kSearch);

constexpr FileListTexts kFileList = {
    .caption = "Olmar - Lista de archivos",
    .editFile = "&Editar archivo",
    .cancel = "Cancelar",
};
constexpr auto kFileListControls = FileListControls(kFileList);

constexpr PrintCancelTexts kPrintCancel = {
    .caption = "Olmar - Impresión",
    .inProgress = "Impresión en curso.",
    .page = "Imprimiendo página:",
    .cancel = "Cancelar",
};
constexpr auto kPrintCancelControls = PrintCancelControls(kPrintCancel);

// The access key is the answer itself, S for sí and N for no, written before the colon. Letter and
// mark have to change together.
constexpr ConfirmTexts kConfirm = {
    .caption = "Olmar - Reemplazar",
    .yes = "&S: Reemplazar",
    .no = "&N: Buscar siguiente",
    .cancel = "Cancelar",
};
constexpr auto kConfirmControls = ConfirmControls(kConfirm);

// The sets from here on are for the pages, which have no caption field. No page label uses P, T or
// A, the keys of kSettings; keep it so, or a page shown together with the settings dialog would
// have a doubled key.
constexpr DisplayTexts kDisplay = {
    .showMatch = "S&howMatch (resaltar paréntesis pareados)",
    .terse = "T&erse (mensajes de estado cortos)",
    .autoRestore = "Activación a&utomática al arrastrar y soltar",
    .lineNumbers = "&Números de línea",
    .refreshBitmap = "&Refrescar mapa de bits de fondo",
    .hexAddress = "Direcciones he&xadecimales (solo en modo hexadecimal)",
    .tabStop = "Tab&Stop (1 a 80):",
    .maxScroll = "Despla&zamiento máximo (0 a 80):",
    .lines = "líneas",
};
constexpr auto kDisplayControls = DisplayControls(kDisplay);

// AutoWrite, AutoIndent, ReadOnly, WrapScan, IgnoreCase, Magic and ShiftWidth are vi option names
// and stay untranslated; brackets add the Spanish meaning where there is one.
constexpr EditTexts kEdit = {
    .initialInsert = "Modo &insertar al empezar",
    .autoWrite = "Auto&Write (guardar automáticamente)",
    .autoIndent = "AutoIn&dent (sangría automática)",
    .wrapPos = "&Límite de línea en movimientos horizontales",
    .fullRow = "Operaciones !/c/d/y multilín&ea en filas enteras",
    .readOnly = "&ReadOnly por defecto",
    .wrapScan = "WrapS&can (buscar tras el final)",
    .ignoreCase = "Ig&noreCase (mayúsculas igual que minúsculas)",
    .magic = "&Magic (expresiones regulares)",
    .undoMemory = "Memoria para des&hacer:",
    .kb = "KB",
    .shiftWidth = "&ShiftWidth (1 a 80):",
    .spaces = "espacios",
};
constexpr auto kEditControls = EditControls(kEdit);

// Six labels have an access key: Q, R, C, D, E and N. A key for one of the others must avoid these
// as well as P, T and A.
constexpr FilesTexts kFiles = {
    .quit = "Salir de inmediato si &quedan archivos",
    .pageFile = "Archivo de paginación",
    .systemTemp = "Usar la ca&rpeta temporal del sistema",
    .folder = "&Carpeta:",
    .paging = "Paginar a &disco al ocupar",
    .kbyte = "KByte",
    .tags = "Lista de &etiquetas:",
    .lowerCase = "&Nombres de archivo en minúsculas",
    .backup = "Crear copias de seguridad",
    .backupExt = "Extensión:",
    .serverExpand = "Expandir nombres de servidor",
    .serverName = "Servidor:",
};
constexpr auto kFilesControls = FilesControls(kFiles);

// slots and names run in parallel, seven entries each, so a change of order must be made in both.
// Index 2, for example, is "12 Fondo seleccionado" in one and "Selección" in the other; the
// printed number is the index plus 10.
constexpr ColorsTexts kColors = {
    .basic = "Colores básicos:",
    .slots = {"10 Fondo del texto", "11 Texto", "12 Fondo seleccionado", "13 Texto seleccionado",
              "14 Fondo del paréntesis", "15 Texto del paréntesis", "16 Marca de fin de línea"},
    .names = {"Fondo", "Texto", "Selección", "Texto sel.", "Paréntesis", "Texto par.", "Fin de línea"},
    .basicRadio = "Colores &básicos ",
    .system = "Color del &sistema ",
    .user = "Definido por el &usuario ",
    .bitmap = "&Mapa de bits de fondo ",
    .browse = "&Examinar...",
    .choose = "Eleg&ir...",
};
constexpr auto kColorsControls = ColorsControls(kColors);

// Both buttons show the same word, so the mark sits on a different letter in each, C and b, to
// keep them apart on the keyboard.
constexpr FontsTexts kFonts = {
    .textFont = "Modo texto",
    .hexFont = "Modo hexadecimal",
    .change1 = "&Cambiar...",
    .change2 = "Cam&biar...",
};
constexpr auto kFontsControls = FontsControls(kFonts);

// With 15 access keys this is the fullest set in the file. Leaving out P, T and A as well, only B,
// J, K, Q, W, X, Y and Z are still free for a new label.
constexpr PrintTexts kPrint = {
    .margins = "Márgenes",
    .left = "&Izquierdo:",
    .top = "&Superior:",
    .right = "&Derecho:",
    .bottom = "In&ferior:",
    .unit = "cm",
    .header = "&Encabezado:",
    .footer = "Pie de pá&gina:",
    .frames = "Marcos",
    .border = "&Líneas de borde",
    .boxed = "Encabezado / pie en &recuadro",
    .numbers = "Imprimir &números de línea",
    .layout = "Orientación",
    .useDefault = "&Usar predeterminada",
    .portrait = "&Vertical",
    .landscape = "&Horizontal",
    .doubleColumn = "Dos &columnas",
    .separator = "Línea separad&ora",
    .font = "Fuente de impresora",
    .changeFont = "Ca&mbiar fuente...",
    .preview = "Vista previa",
};
constexpr auto kPrintControls = PrintControls(kPrint);

// Each choice names its language in Spanish, English, German and French, in that order, so
// speakers of all four can find their own whichever language is active.
constexpr LanguageTexts kLanguage = {
    .group = "Idioma",
    .english = "&Inglés  -  English  -  Englisch  -  Anglais",
    .spanish = "&Español  -  Spanish  -  Spanisch  -  Espagnol",
    .french = "&Francés  -  French  -  Französisch  -  Français",
    .german = "Ale&mán  -  German  -  Deutsch  -  Allemand",
    .automatic = "&Selección automática",
};
constexpr auto kLanguageControls = LanguageControls(kLanguage);

// Six dialogs that stand alone come first, then the seven pages, which share one style, position
// and size and have an empty caption. DS_CENTER asks the system to centre a dialog, so for those
// entries x and y do not decide where it opens.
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
// Catches an entry that was dropped or added, but not one paired with the wrong id, caption or
// control array.
static_assert(std::size(kDialogs) == 13);

} // namespace

// The view points into static storage, so it stays valid and the caller has nothing to release.
std::span<const DialogResource> DialogsSpanish() { return kDialogs; }
