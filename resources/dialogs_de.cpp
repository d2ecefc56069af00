// German dialog templates (the texts; the layout is resources/dialog_layout.h).
#include "resources/dialog_layout.h"
#include "resources/ids.h"
#include "resources/tables.h"

namespace {

using namespace dlg;

// Each text table below is a compile-time constant that feeds one builder from the layout header,
// and the resulting control list ends up in kDialogs. Designated initialisers must follow the
// member order of the struct, so reordering lines breaks the build, while a left-out line silently
// leaves that member at its default. The umlauts sit in narrow literals, so their bytes depend on
// the character set the compiler uses.
constexpr SettingsTexts kSettings = {
    .caption = "Olmar - Einstellungen",
    .permanent = "&Dauerhafte Einstellung",
    .temporary = "&Temporäre Einstellung (nur diese Instanz)",
    .ok = "OK",
    .cancel = "Abbrechen",
    .apply = "&Übernehmen",
    .profile = "Profil:",
};
// Kept as a named object with static storage, so a pointer or reference to it is valid in the
// constexpr kDialogs and for the whole run.
constexpr auto kSettingsControls = SettingsControls(kSettings);

// The version text is typed in by hand in each language table, so a new release has to change all
// of them together.
constexpr AboutTexts kAbout = {
    .caption = "Über Olmar",
    .product = "Olmar",
    .version = "Version 2.94 (16 Bit)",
    .purpose = "Ein Texteditor mit vi und ex für den Desktop",
    .project = "Geschrieben vom Olmar-Projekt",
    .translator = "Deutsche Übersetzung: das Olmar-Projekt",
    .ok = "OK",
};
constexpr auto kAboutControls = AboutControls(kAbout);

// The thirteen access keys after & are all different: "Erset&zen" takes z because "&Ersetzen >>"
// already has E, and "he&xadezimal" takes x. Check a new label against the whole table, since
// Windows cycles between controls that share a key.
constexpr SearchTexts kSearch = {
    .caption = "Suchen",
    .searchFor = "&Suchen nach:",
    .replaceWith = "Ersetzen &durch:",
    .regex = "&regulärer Ausdruck",
    .hex = "he&xadezimal",
    .matchCase = "&Groß-/Kleinschreibung",
    .wholeWord = "&Nur ganzes Wort",
    .wrap = "&Über Dateiende hinaus",
    .direction = "Richtung",
    .up = "au&fwärts",
    .down = "a&bwärts",
    .findNext = "&Weitersuchen",
    .cancel = "Abbrechen",
    .replaceMore = "&Ersetzen >>",
    .replace = "Erset&zen",
    .replaceAll = "&Alle ersetzen",
};
constexpr auto kSearchControls = SearchControls(kSearch);

constexpr FileListTexts kFileList = {
    .caption = "Olmar - Dateiliste",
    .editFile = "&Bearbeiten",
    .cancel = "Abbrechen",
};
constexpr auto kFileListControls = FileListControls(kFileList);

// The page label holds no placeholder, so the page number has to be shown apart from this text.
constexpr PrintCancelTexts kPrintCancel = {
    .caption = "Olmar - Drucken",
    .inProgress = "Druck läuft.",
    .page = "Gedruckte Seite:",
    .cancel = "Abbrechen",
};
constexpr auto kPrintCancelControls = PrintCancelControls(kPrintCancel);

// The & stands before the very letter printed ahead of the colon, so the label itself names the
// key: J for yes, N for no.
constexpr ConfirmTexts kConfirm = {
    .caption = "Olmar - Ersetzen",
    .yes = "&J: Ersetzen",
    .no = "&N: Weitersuchen",
    .cancel = "Abbrechen",
};
constexpr auto kConfirmControls = ConfirmControls(kConfirm);

// "&&" shows as one ampersand, where a single & would underline the next character instead. The
// range "1 bis 80" is plain text; editing it changes no limit.
constexpr DisplayTexts kDisplay = {
    .showMatch = "S&howMatch (passende Klammern hervorheben)",
    .terse = "T&erse (kurze Statusmeldungen)",
    .autoRestore = "A&utomatisch aktivieren bei Drag && Drop",
    .lineNumbers = "Zeilen&nummern",
    .refreshBitmap = "Hintergrundbild &auffrischen",
    .hexAddress = "He&xadezimale Adressen (nur im Hexadezimalmodus)",
    .tabStop = "Tab&Stop (1 bis 80):",
    .maxScroll = "Maximaler Rollbe&reich (0 bis 80):",
    .lines = "Zeilen",
};
constexpr auto kDisplayControls = DisplayControls(kDisplay);

// AutoWrite, ReadOnly, ShiftWidth and the like stay untranslated because they are the option names
// of vi, with the German meaning in brackets. "Ma&gic" uses g since M belongs to "&Mehrzeilige".
constexpr EditTexts kEdit = {
    .initialInsert = "&Einfügemodus beim Start",
    .autoWrite = "Auto&Write (automatisch speichern)",
    .autoIndent = "&AutoIndent (automatisch einrücken)",
    .wrapPos = "&Zeilenumbruch bei waagerechten Cursorbewegungen",
    .fullRow = "&Mehrzeilige !/c/d/y-Operationen auf ganze Zeilen",
    .readOnly = "&ReadOnly als Vorgabe",
    .wrapScan = "WrapS&can (Suche über Dateiende)",
    .ignoreCase = "Ig&noreCase (groß gleich klein)",
    .magic = "Ma&gic (reguläre Ausdrücke)",
    .undoMemory = "&Undo-Speicher:",
    .kb = "KB",
    .shiftWidth = "&ShiftWidth (1 bis 80):",
    .spaces = "Leerzeichen",
};
constexpr auto kEditControls = EditControls(kEdit);

// The paging and kbyte strings read as one sentence around a value, "Auslagern ab einer Belegung
// von ... KByte", so a rewording must still let the number come before the unit.
constexpr FilesTexts kFiles = {
    .quit = "&Sofort beenden, wenn weitere Dateien anstehen",
    .pageFile = "Auslagerungsdatei",
    .systemTemp = "Temporären Systemordner &verwenden",
    .folder = "&Ordner:",
    .paging = "Auslagern a&b einer Belegung von",
    .kbyte = "KByte",
    .tags = "Tag-Datei&liste:",
    .lowerCase = "Dateinamen in &Kleinbuchstaben",
    .backup = "Sicherungsdateien anlegen",
    .backupExt = "Endung:",
    .serverExpand = "Servernamen erweitern",
    .serverName = "Server:",
};
constexpr auto kFilesControls = FilesControls(kFiles);

// Slots and names run in parallel with seven entries each: index 2 is "12 Markierungshintergrund"
// in one and "Markierung" in the other. Move or insert entries in both at once; the number in a
// slot text is its index plus 10.
constexpr ColorsTexts kColors = {
    .basic = "Grundfarben:",
    .slots = {"10 Hintergrund", "11 Text", "12 Markierungshintergrund", "13 Markierter Text",
              "14 Klammerhintergrund", "15 Klammertext", "16 Zeilenendemarke"},
    .names = {"Hintergrund", "Text", "Markierung", "Mark. Text", "Klammer", "Klammertext", "Zeilenende"},
    .basicRadio = "&Grundfarben ",
    .system = "&Systemfarbe ",
    .user = "&Benutzerdefiniert ",
    .bitmap = "&Hintergrundbild ",
    .browse = "D&urchsuchen...",
    .choose = "&Wählen...",
};
constexpr auto kColorsControls = ColorsControls(kColors);

// Both buttons read "Ändern..." on screen; only the underlined letter, n or r, tells their access
// keys apart.
constexpr FontsTexts kFonts = {
    .textFont = "Textmodus",
    .hexFont = "Hexadezimalmodus",
    .change1 = "Ä&ndern...",
    .change2 = "Ände&rn...",
};
constexpr auto kFontsControls = FontsControls(kFonts);

// Fifteen labels share one page, so many keys sit inside the word: "U&nten" takes n because u
// serves "&umrahmt", and "R&ahmenlinien" takes a because R serves "&Rechts".
constexpr PrintTexts kPrint = {
    .margins = "Ränder",
    .left = "&Links:",
    .top = "&Oben:",
    .right = "&Rechts:",
    .bottom = "U&nten:",
    .unit = "cm",
    .header = "&Kopfzeile:",
    .footer = "&Fußzeile:",
    .frames = "Rahmen",
    .border = "R&ahmenlinien",
    .boxed = "Kopf-/Fußzeile &umrahmt",
    .numbers = "&Zeilennummern drucken",
    .layout = "Ausrichtung",
    .useDefault = "&Vorgabe verwenden",
    .portrait = "&Hochformat",
    .landscape = "&Querformat",
    .doubleColumn = "Zwei&spaltig",
    .separator = "Tr&ennlinie",
    .font = "Druckerschrift",
    .changeFont = "Schr&ift ändern...",
    .preview = "Vorschau",
};
constexpr auto kPrintControls = PrintControls(kPrint);

// Each language is named in German, English, Spanish and French, so users can find their own even
// when they cannot read the current one. "Deutsc&h" avoids D, which "&Dauerhafte Einstellung" uses
// in kSettings.
constexpr LanguageTexts kLanguage = {
    .group = "Sprache",
    .english = "&Englisch  -  English  -  Inglés  -  Anglais",
    .spanish = "&Spanisch  -  Spanish  -  Español  -  Espagnol",
    .french = "&Französisch  -  French  -  Francés  -  Français",
    .german = "Deutsc&h  -  German  -  Alemán  -  Allemand",
    .automatic = "&Automatische Auswahl",
};
constexpr auto kLanguageControls = LanguageControls(kLanguage);

// Each row must pair an id with the caption and controls of the same dialog. DS_CENTER lets
// Windows place the window, so the 40, 40 of the about box does not decide where it opens. The
// seven pages share one position and size and can therefore take each other's place.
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
// Stops the build when a row is added or lost, but not when two rows carry the same id or the
// wrong controls.
static_assert(std::size(kDialogs) == 13);

} // namespace

// The span points straight into kDialogs, which lives as long as the program, so callers may keep
// it. The table is constant-initialised, so even start-up code may call this.
std::span<const DialogResource> DialogsGerman() { return kDialogs; }
