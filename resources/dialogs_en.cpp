// English dialog templates (the texts; the layout is resources/dialog_layout.h).
#include "resources/dialog_layout.h"
#include "resources/ids.h"
#include "resources/tables.h"

namespace {

using namespace dlg;

// Texts are kept apart from geometry: each table goes through its builder, and kDialogs then joins
// the controls with an id, style and size. Member order must match the struct in the layout
// header. The names repeat those of the German table without clashing, because the unnamed
// namespace makes them local to this source file.
constexpr SettingsTexts kSettings = {
    .caption = "Olmar - Settings",
    .permanent = "&Permanent setting",
    .temporary = "&Temporary setting (current instance only)",
    .ok = "OK",
    .cancel = "Cancel",
    .apply = "&Apply",
    .profile = "Profile:",
};
// The builder receives nothing but the texts, so a longer label has to fit the space that the
// shared layout gives it.
constexpr auto kSettingsControls = SettingsControls(kSettings);

constexpr AboutTexts kAbout = {
    .caption = "About Olmar",
    .product = "Olmar",
    .version = "Version 2.94 (16 bit)",
    .purpose = "A vi and ex text editor for the desktop",
    .project = "Written by the Olmar project",
    .translator = "",
    .ok = "OK",
};
constexpr auto kAboutControls = AboutControls(kAbout);

// All thirteen access keys differ, which is why some sit deep in the label: "Re&place with" takes
// p, "R&eplace >>" takes e and "&Replace" keeps R. By Windows custom, ">>" marks a button that
// unfolds more of the dialog.
constexpr SearchTexts kSearch = {
    .caption = "Search",
    .searchFor = "&Search for:",
    .replaceWith = "Re&place with:",
    .regex = "regular expressio&n search",
    .hex = "he&xadecimal",
    .matchCase = "match &case",
    .wholeWord = "&whole word",
    .wrap = "wrap around E&OF",
    .direction = "Direction",
    .up = "&up",
    .down = "&down",
    .findNext = "&Find Next",
    .cancel = "Cancel",
    .replaceMore = "R&eplace >>",
    .replace = "&Replace",
    .replaceAll = "Replace &All",
};
constexpr auto kSearchControls = SearchControls(kSearch);

// Cancel has no & here or in the other dialogs, as Esc is the usual key for it in a Windows
// dialog.
constexpr FileListTexts kFileList = {
    .caption = "Olmar - List of Files",
    .editFile = "&Edit File",
    .cancel = "Cancel",
};
constexpr auto kFileListControls = FileListControls(kFileList);

constexpr PrintCancelTexts kPrintCancel = {
    .caption = "Olmar - Printing",
    .inProgress = "Printout in progress.",
    .page = "Printing page:",
    .cancel = "Cancel",
};
constexpr auto kPrintCancelControls = PrintCancelControls(kPrintCancel);

// Yes is on Y here but on J in German, so code that reacts to a typed letter cannot assume one key
// for both languages.
constexpr ConfirmTexts kConfirm = {
    .caption = "Olmar - Replace",
    .yes = "&Y: Replace",
    .no = "&N: Search again",
    .cancel = "Cancel",
};
constexpr auto kConfirmControls = ConfirmControls(kConfirm);

// "drag && drop" appears with a single ampersand. "S&howMatch" takes h because "Tab&Stop" uses S,
// and "Line num&bers" takes b, leaving the eight keys of this page distinct.
constexpr DisplayTexts kDisplay = {
    .showMatch = "S&howMatch (hilite matching parentheses)",
    .terse = "T&erse (short status messages)",
    .autoRestore = "A&utomatic activation on file drag && drop",
    .lineNumbers = "Line num&bers",
    .refreshBitmap = "&Refresh background bitmap",
    .hexAddress = "He&xadecimal address representation (hexadecimal mode only)",
    .tabStop = "Tab&Stop (1 to 80):",
    .maxScroll = "Maximum scroll ran&ge (0 to 80):",
    .lines = "lines",
};
constexpr auto kDisplayControls = DisplayControls(kDisplay);

// The names before the brackets are vi options and match the spelling in the German table, so keep
// them when rewording. The bounds in "(1 to 80)" only inform the user and must be kept in step
// with the real limit.
constexpr EditTexts kEdit = {
    .initialInsert = "&Initial insert mode",
    .autoWrite = "Auto&Write",
    .autoIndent = "&AutoIndent",
    .wrapPos = "&Line wrapping horizontal cursor movements",
    .fullRow = "Multi-lin&e !/c/d/y operations on entire rows",
    .readOnly = "&ReadOnly as default",
    .wrapScan = "WrapS&can (search across EOF)",
    .ignoreCase = "Ig&noreCase (upper case same as lower case)",
    .magic = "&Magic (regular expression matching)",
    .undoMemory = "&Undo memory:",
    .kb = "KB",
    .shiftWidth = "&ShiftWidth (1 to 80):",
    .spaces = "spaces",
};
constexpr auto kEditControls = EditControls(kEdit);

// The last four labels carry no &, so they have no access key of their own. The paging text and
// "KByte" enclose a value, as in "Start disk paging at occupation of ... KByte".
constexpr FilesTexts kFiles = {
    .quit = "&Quit immediately if more files to edit",
    .pageFile = "Page file",
    .systemTemp = "Use system default temp folde&r",
    .folder = "Fol&der:",
    .paging = "Start dis&k paging at occupation of",
    .kbyte = "KByte",
    .tags = "Tag&s file list:",
    .lowerCase = "&Lower-case file names",
    .backup = "Create backup files",
    .backupExt = "Extension:",
    .serverExpand = "Expand server names",
    .serverName = "Server:",
};
constexpr auto kFilesControls = FilesControls(kFiles);

// Entry i of slots and entry i of names describe the same colour: index 4 gives "14 Match
// background" and "Match". Both lists need the same order as in the German table, or a label would
// name another colour after a language change.
constexpr ColorsTexts kColors = {
    .basic = "Basic colors:",
    .slots = {"10 Text background", "11 Text", "12 Selected background", "13 Selected text",
              "14 Match background", "15 Match text", "16 Line end mark"},
    .names = {"Background", "Text", "Selection", "Selected text", "Match", "Match text", "Line end"},
    .basicRadio = "Ba&sic colors ",
    .system = "Syste&m color ",
    .user = "&User defined ",
    .bitmap = "Ba&ckground bitmap ",
    .browse = "&Browse...",
    .choose = "C&hoose...",
};
constexpr auto kColorsControls = ColorsControls(kColors);

// The two buttons look alike apart from the underline, which keeps C for the text font and h for
// the hexadecimal font.
constexpr FontsTexts kFonts = {
    .textFont = "Text mode",
    .hexFont = "Hexadecimal mode",
    .change1 = "&Change...",
    .change2 = "C&hange...",
};
constexpr auto kFontsControls = FontsControls(kFonts);

// With fifteen access keys on one page, first letters run out: "Botto&m" leaves B to "&Border
// lines", and "Lan&dscape" leaves L to "&Left".
constexpr PrintTexts kPrint = {
    .margins = "Margins",
    .left = "&Left:",
    .top = "T&op:",
    .right = "&Right:",
    .bottom = "Botto&m:",
    .unit = "cm",
    .header = "&Header text:",
    .footer = "&Footer text:",
    .frames = "Frames",
    .border = "&Border lines",
    .boxed = "Bo&xed Header / Footer",
    .numbers = "Print line &numbers",
    .layout = "Orientation",
    .useDefault = "Us&e default",
    .portrait = "Portra&it",
    .landscape = "Lan&dscape",
    .doubleColumn = "Do&uble column",
    .separator = "&Separator line",
    .font = "Printer font",
    .changeFont = "&Change font...",
    .preview = "Preview",
};
constexpr auto kPrintControls = PrintControls(kPrint);

// Each label starts with the English name, then gives the German, Spanish and French ones, so a
// user stuck in a foreign language can still find the way back. The accented letters need the same
// source encoding as the German texts.
constexpr LanguageTexts kLanguage = {
    .group = "Language",
    .english = "&English  -  Englisch  -  Inglés  -  Anglais",
    .spanish = "&Spanish  -  Spanisch  -  Español  -  Espagnol",
    .french = "&French  -  Französisch  -  Francés  -  Français",
    .german = "&German  -  Deutsch  -  Alemán  -  Allemand",
    .automatic = "Automati&c selection",
};
constexpr auto kLanguageControls = LanguageControls(kLanguage);

// The rows have the ids, styles and order of the German table, so both languages offer the same
// set of dialogs; a change to one table belongs in the other too. Captions of the first six come
// straight from the text tables, not through the builders.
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
// Thirteen is six standalone dialogs plus seven pages; adding a dialog means raising this number
// in each language file.
static_assert(std::size(kDialogs) == 13);

} // namespace

// Sits outside the unnamed namespace so that other sources can link to it, while the table stays
// private. Returning a span copies no dialogs and carries the count of 13 along.
std::span<const DialogResource> DialogsEnglish() { return kDialogs; }
