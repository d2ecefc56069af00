// The font chooser: a dialog of this layer built from a template of our standard
// controls and run by DialogBox's loop (so its own Enter and Esc reach its own buttons),
// with a sample window drawn through our GDI. Qt's font dialog has neither a colour box
// nor a hook, which the settings pages need.
//
// Sizes: the list shows points; the chosen size becomes lfHeight = -(points x LOGPIXELSY
// of the device / 72), iPointSize its tenths. A starting record with a positive lfHeight
// (a cell height, as "Fixedsys" 12) is measured on the screen: its em height in pixels
// gives the points for the device.
#include "platform/commdlg.h"
#include "platform/commdlg_test.h"
#include "platform/gdi_internal.h"
#include "platform/kernel.h"
#include "platform/qt_app.h"
#include "platform/resource.h"
#include "platform/user.h"
#include "platform/user_test.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

// Lets the user pick a font in a modal dialog and writes the choice to the caller's record only on
// OK. ChooseFont sets up a Chooser on its stack, builds the template and publishes the Chooser
// through Current, which is how the dialog and sample procedures reach it. Fill pushes the
// starting values into the controls. From then on the controls hold the truth: ReadControls copies
// them back after a change and before closing, and the sample paints from that copy. Scripted
// answers take the same route, started by a timer once the dialog is up.
const COLORREF ChooseFontColours[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(128, 128, 128),
    RGB(192, 192, 192), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};

namespace {

// Control ids of the chooser.
constexpr int ID_FAMILY = 1136, ID_STYLE = 1137, ID_SIZE = 1138, ID_COLOUR = 1139;
constexpr int ID_STRIKE = 1040, ID_UNDERLINE = 1041, ID_SAMPLE = 1092, ID_COLOUR_LABEL = 1093;
constexpr int ID_EFFECTS = 1072;
// The next number up, ANSWER_TIMER + 1, is in use as well, for delayed answers, so no other timer
// of the dialog may take it.
constexpr UINT ANSWER_TIMER = 0x4F43;
// The class name ties the registration in EnsureSampleClass to the sample control in the template;
// both must use this constant.
constexpr const char *SAMPLE_CLASS = "Olmar - FontSample";
// Must stay ascending: SelectSize puts an odd size in front of the first larger one and relies on
// this order.
constexpr int STANDARD_SIZES[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// The lower limit also floors the sizes PointsOf computes, so a tiny starting height still gives
// at least 1 point.
constexpr int MIN_POINTS = 1, MAX_POINTS = 999;

// The chooser's texts in one language (UTF-8).
struct ChooserTexts {
  const char *caption, *family, *style, *size, *effects, *strike, *underline, *colour, *sample, *ok, *cancel;
  // The index is a pair of bits, italic 1 and bold 2, so bold italic is 2 | 1 = 3. Fill,
  // ReadControls and Answer all compute with it, so the order may not change.
  const char *styles[4];   // regular, italic, bold, bold italic
  // Must keep the order of ChooseFontColours, since the index selected in the colour box is used
  // directly as an index into that table.
  const char *colours[16]; // names of ChooseFontColours
};

// In these tables "&" marks the mnemonic letter of a control. The texts are UTF-8 and pass through
// Ansi before they reach a control.
constexpr ChooserTexts English = {"Font",
                                  "&Font:",
                                  "Font st&yle:",
                                  "&Size:",
                                  "Effects",
                                  "Stri&keout",
                                  "&Underline",
                                  "&Color:",
                                  "Sample",
                                  "OK",
                                  "Cancel",
                                  {"Regular", "Italic", "Bold", "Bold Italic"},
                                  {"Black", "Maroon", "Green", "Olive", "Navy", "Purple", "Teal", "Gray",
                                   "Silver", "Red", "Lime", "Yellow", "Blue", "Fuchsia", "Aqua", "White"}};
constexpr ChooserTexts German = {"Schriftart",
                                 "&Schriftart:",
                                 "Schrifts&til:",
                                 "&Größe:",
                                 "Darstellung",
                                 "&Durchgestrichen",
                                 "&Unterstrichen",
                                 "&Farbe:",
                                 "Muster",
                                 "OK",
                                 "Abbrechen",
                                 {"Standard", "Kursiv", "Fett", "Fett Kursiv"},
                                 {"Schwarz", "Kastanienbraun", "Grün", "Oliv", "Marineblau", "Violett",
                                  "Blaugrün", "Grau", "Silber", "Rot", "Hellgrün", "Gelb", "Blau", "Fuchsia",
                                  "Aquamarin", "Weiß"}};
constexpr ChooserTexts Spanish = {"Fuente",
                                  "&Fuente:",
                                  "&Estilo:",
                                  "&Tamaño:",
                                  "Efectos",
                                  "&Tachado",
                                  "&Subrayado",
                                  "&Color:",
                                  "Muestra",
                                  "Aceptar",
                                  "Cancelar",
                                  {"Normal", "Cursiva", "Negrita", "Negrita cursiva"},
                                  {"Negro", "Granate", "Verde", "Oliva", "Azul marino", "Púrpura",
                                   "Verde azulado", "Gris", "Plateado", "Rojo", "Lima", "Amarillo", "Azul",
                                   "Fucsia", "Aguamarina", "Blanco"}};
constexpr ChooserTexts French = {"Police",
                                 "&Police :",
                                 "St&yle :",
                                 "&Taille :",
                                 "Effets",
                                 "&Barré",
                                 "&Souligné",
                                 "&Couleur :",
                                 "Aperçu",
                                 "OK",
                                 "Annuler",
                                 {"Normal", "Italique", "Gras", "Gras italique"},
                                 {"Noir", "Bordeaux", "Vert", "Olive", "Bleu marine", "Violet", "Sarcelle",
                                  "Gris", "Argent", "Rouge", "Citron vert", "Jaune", "Bleu", "Fuchsia",
                                  "Bleu-vert", "Blanc"}};

// The texts in the language of the system texts: the language of the program's menus,
// as for the message boxes and the file dialogs (SetSystemTextLanguage).
const ChooserTexts &TextsForSystem() {
  // The tables live as long as the program, so the chooser can keep a pointer to the one returned.
  // A language without a table gets English.
  switch (SystemTextLanguage()) {
  case LANG_BASE_GERMAN: return German;
  case LANG_BASE_SPANISH: return Spanish;
  case LANG_BASE_FRENCH: return French;
  default: return English;
  }
}

// Converts through QString, since the controls take the system's single bytes: "Größe" is 7 bytes
// in UTF-8 and 5 afterwards.
std::string Ansi(const char *utf8) { return QStringToAnsi(QString::fromUtf8(utf8)); }

// One chooser while it runs (one at a time: the loop is modal).
struct Chooser {
  // The caller's record, not owned. It is read while the dialog runs, for the hook and its flag,
  // and its results are written only after OK.
  CHOOSEFONT *cf = nullptr;
  const ChooserTexts *texts = nullptr;
  // The family list box holds these in the same order, so its selected index is an index into this
  // vector.
  std::vector<std::string> families; // 1252 names offered
  int dpi = 96;                      // LOGPIXELSY of the device
  bool printer = false;              // printer fonts
  // Without it the colour box is hidden, ReadControls leaves the colour alone and the sample uses
  // the system's text colour.
  bool effects = false;              // the colour box is shown
  // Its lfHeight is for the chosen device's resolution, not the screen's, so the sample works out
  // a height of its own.
  LOGFONT font;                      // the choice as it stands
  int points = 10;                   // its size
  COLORREF colour = 0;               // its colour
  HWND dialog;
};
// Set only while ChooseFont runs its modal loop. The procedures find their state through it, and a
// non-null value makes a second ChooseFont call return FALSE.
Chooser *Current = nullptr;

// Answers waiting to be given, oldest first; each chooser takes at most one from the front.
std::deque<FontDialogAnswer> Script;
std::vector<FontDialogRecord> Log;

// The template, built for the language of this run; its strings stay alive meanwhile.
struct Template {
  // Owns the strings that the controls and the caption point to. The dialog in turn points into
  // the controls vector, so neither vector may change once Build is done.
  std::vector<std::string> texts;
  std::vector<DialogControlResource> controls;
  DialogResource dialog{};
};

// Fills the template in order of dependence: strings, then the controls that point to them, then
// the dialog that points to the controls.
void Build(Template &t, const ChooserTexts &x) {
  t.texts.clear();
  // The reserve is needed for correctness, not speed. Each c_str() is handed out at once, and a
  // reallocation would move the strings, leaving pointers to short ones dangling. The caption and
  // ten control texts make 11, so 16 suffices; raise it before adding more than five.
  t.texts.reserve(16);
  auto text = [&t](const char *utf8) {
    t.texts.push_back(Ansi(utf8));
    return t.texts.back().c_str();
  };
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
  // LBS_SORT is left out on purpose of the index rules: styles, sizes and families are all found
  // by their position in the order they were added.
  constexpr DWORD kList = kChild | WS_TABSTOP | WS_GROUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY;
  const char *caption = text(x.caption);
  // The order here is the Tab order, and each label stands directly before its list, so that its
  // mnemonic leads to that list. Positions and sizes are in dialog units.
  t.controls = {
      {"Static", RES_NO_ID, text(x.family), kChild | SS_LEFT, 6, 6, 120, 8},
      {"ListBox", ID_FAMILY, "", kList, 6, 16, 120, 76},
      {"Static", RES_NO_ID, text(x.style), kChild | SS_LEFT, 132, 6, 70, 8},
      {"ListBox", ID_STYLE, "", kList, 132, 16, 70, 76},
      {"Static", RES_NO_ID, text(x.size), kChild | SS_LEFT, 208, 6, 40, 8},
      {"ListBox", ID_SIZE, "", kList, 208, 16, 40, 76},
      {"Button", IDOK, text(x.ok), kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 256, 16, 50, 14},
      {"Button", IDCANCEL, text(x.cancel), kChild | WS_TABSTOP | BS_PUSHBUTTON, 256, 34, 50, 14},
      {"Button", ID_EFFECTS, text(x.effects), kChild | BS_GROUPBOX, 6, 96, 120, 58},
      {"Button", ID_STRIKE, text(x.strike), kChild | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 12, 108, 108,
       10},
      {"Button", ID_UNDERLINE, text(x.underline), kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 12, 120, 108, 10},
      {"Static", ID_COLOUR_LABEL, text(x.colour), kChild | SS_LEFT, 12, 136, 36, 8},
      {"ComboBox", ID_COLOUR, "", kChild | WS_TABSTOP | WS_GROUP | WS_VSCROLL | CBS_DROPDOWNLIST, 50, 134, 70,
       90},
      {"Button", RES_NO_ID, text(x.sample), kChild | BS_GROUPBOX, 132, 96, 174, 58},
      {SAMPLE_CLASS, ID_SAMPLE, "", kChild, 138, 108, 162, 40},
  };
  t.dialog = {0,
              WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_VISIBLE,
              0,
              0,
              312,
              160,
              caption,
              "MS Sans Serif",
              8,
              t.controls.data(),
              t.controls.size()};
}

// Accepts a family only if its name survives the trip to the system's bytes and back, and leaves
// room for the ending NUL in lfFaceName. Otherwise the record could not name the font again. *ansi
// is written even when the answer is false.
bool Representable(const QString &family, std::string *ansi) {
  *ansi = QStringToAnsi(family);
  return ansi->size() < LF_FACESIZE && AnsiToQString(ansi->c_str()) == family;
}

// Keeps the order Qt reports. Private families, which Qt sets apart as not meant for users, are
// passed over.
std::vector<std::string> Families(bool fixedOnly) {
  std::vector<std::string> result;
  for (const QString &family : QFontDatabase::families()) {
    if (QFontDatabase::isPrivateFamily(family)) continue;
    if (fixedOnly && !QFontDatabase::isFixedPitch(family)) continue;
    std::string ansi;
    if (Representable(family, &ansi)) result.push_back(ansi);
  }
  return result;
}

// The installed family a record maps to, as this layer's fonts map it.
std::string MappedFamily(const LOGFONT &lf) {
  // QFontInfo tells the family actually used, where the QFont itself would only repeat the one
  // asked for. An empty string results when no font could be realized.
  std::shared_ptr<FontData> d = RealizeFont(lf);
  return d ? QStringToAnsi(QFontInfo(d->font).family()) : std::string();
}

// The size in points a record asks for on a device of dpi.
int PointsOf(const LOGFONT &lf, int dpi, int tenths) {
  // A negative height is the em height in device pixels: -16 at 96 dpi is 16 x 72 / 96 = 12
  // points.
  if (lf.lfHeight < 0) return std::max(MIN_POINTS, MulDiv(-lf.lfHeight, 72, dpi));
  // No height given: the caller's iPointSize decides, rounded to whole points (105 tenths give 110
  // / 10 = 11), or 10 points when that is not set either.
  if (lf.lfHeight == 0) return tenths > 0 ? std::max(MIN_POINTS, (tenths + 5) / 10) : 10;
  // A positive height is a cell height, which includes the internal leading. Only the realized
  // font knows how much that is, so the font is selected into a screen DC and measured.
  HDC screen = GetDC(HWND());
  HFONT font = CreateFontIndirect(&lf);
  HGDIOBJ old = SelectObject(screen, font);
  TEXTMETRIC tm;
  GetTextMetrics(screen, &tm);
  // The font must leave the DC before it is deleted, and the DC gets its old font back before its
  // release.
  SelectObject(screen, old);
  DeleteObject(font);
  ReleaseDC(HWND(), screen);
  // Cell height less internal leading is the em height: a cell of 15 with 3 of leading leaves 12
  // pixels, 9 points at 96 dpi.
  return std::max(MIN_POINTS, MulDiv(tm.tmHeight - tm.tmInternalLeading, 72, dpi));
}

// Returns the index of the item equal to the whole text, ignoring case, or -1. LB_GETTEXT takes no
// buffer size, so this is for lists with short items, as the families and sizes are.
int FindExact(HWND list, const std::string &text) {
  int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char item[64];
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
    if (lstrcmpi(item, text.c_str()) == 0) return i;
  }
  return -1;
}

// Selects the size in the size list, inserting it in order when it is no standard one.
void SelectSize(HWND dialog, int points) {
  // Needs the standard sizes in the list already, each with its points as item data; Fill adds
  // them first.
  HWND list = GetDlgItem(dialog, ID_SIZE);
  char text[8];
  wsprintf(text, "%d", points);
  int at = FindExact(list, text);
  if (at < 0) {
    int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    at = n;
    // Compares the item data, as numbers, because as text "8" would sort after "10". For 13 the
    // first larger size is 14 at index 5, so 13 goes there; a size above all others goes to the
    // end.
    for (int i = 0; i < n; ++i)
      if (static_cast<int>(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)) > points) {
        at = i;
        break;
      }
    SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
    // ReadControls takes the size from the item data, not from the text, so an inserted item needs
    // it too.
    SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), points);
  }
  SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
}

int ColourIndex(COLORREF c) {
  // The mask drops the high byte, which is not part of the red, green and blue value.
  for (int i = 0; i < 16; ++i)
    if (ChooseFontColours[i] == (c & 0xFFFFFF)) return i;
  // A colour outside the table selects the first entry, black.
  return 0;
}

// Reads the controls into the chooser's font, size and colour.
void ReadControls(Chooser &c) {
  HWND d = c.dialog;
  int family = static_cast<int>(SendDlgItemMessage(d, ID_FAMILY, LB_GETCURSEL, 0, 0));
  if (family >= 0 && family < static_cast<int>(c.families.size()))
    lstrcpyn(c.font.lfFaceName, c.families[static_cast<std::size_t>(family)].c_str(), LF_FACESIZE);
  int style = static_cast<int>(SendDlgItemMessage(d, ID_STYLE, LB_GETCURSEL, 0, 0));
  if (style >= 0) {
    // Splits the style index into its bits: 3 is italic (1) and bold (2). The weight becomes one
    // of two values, so a starting weight of 600 comes back as FW_BOLD.
    c.font.lfItalic = (style & 1) ? 1 : 0;
    c.font.lfWeight = (style & 2) ? FW_BOLD : FW_NORMAL;
  }
  int size = static_cast<int>(SendDlgItemMessage(d, ID_SIZE, LB_GETCURSEL, 0, 0));
  if (size >= 0)
    c.points = static_cast<int>(SendDlgItemMessage(d, ID_SIZE, LB_GETITEMDATA, static_cast<WPARAM>(size), 0));
  c.font.lfStrikeOut = IsDlgButtonChecked(d, ID_STRIKE) ? 1 : 0;
  c.font.lfUnderline = IsDlgButtonChecked(d, ID_UNDERLINE) ? 1 : 0;
  if (c.effects) {
    int colour = static_cast<int>(SendDlgItemMessage(d, ID_COLOUR, CB_GETCURSEL, 0, 0));
    if (colour >= 0 && colour < 16) c.colour = ChooseFontColours[colour];
  }
  // Negative, to ask for an em height: 12 points are -16 at 96 dpi and -100 on a 600 dpi printer.
  c.font.lfHeight = -MulDiv(c.points, c.dpi, 72);
  // Zero lets the width follow from the height; a width from the starting record would distort the
  // new face or size.
  c.font.lfWidth = 0;
  QString face = AnsiToQString(c.font.lfFaceName);
  c.font.lfPitchAndFamily = QFontDatabase::isFixedPitch(face)
                                ? static_cast<BYTE>(FIXED_PITCH | FF_MODERN)
                                : static_cast<BYTE>(VARIABLE_PITCH | FF_DONTCARE);
}

// Puts the starting values into the empty controls. Items are added in the order of their tables,
// as ReadControls expects.
void Fill(Chooser &c) {
  HWND d = c.dialog;
  HWND families = GetDlgItem(d, ID_FAMILY);
  for (const std::string &f : c.families)
    SendMessage(families, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
  // The mapped family comes first, so the list shows the font really used for the record; the
  // record's own name is the second try and the first item the last resort.
  int family = FindExact(families, MappedFamily(c.font));
  if (family < 0) family = FindExact(families, c.font.lfFaceName);
  SendMessage(families, LB_SETCURSEL, static_cast<WPARAM>(std::max(family, 0)), 0);
  for (const char *s : c.texts->styles) {
    std::string a = Ansi(s);
    SendDlgItemMessage(d, ID_STYLE, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(a.c_str()));
  }
  // The inverse of the split in ReadControls. Semibold and heavier count as bold, so every weight
  // falls on one of the four styles.
  int style = (c.font.lfItalic ? 1 : 0) | (c.font.lfWeight >= FW_SEMIBOLD ? 2 : 0);
  SendDlgItemMessage(d, ID_STYLE, LB_SETCURSEL, static_cast<WPARAM>(style), 0);
  for (int points : STANDARD_SIZES) {
    char text[8];
    wsprintf(text, "%d", points);
    int at =
        static_cast<int>(SendDlgItemMessage(d, ID_SIZE, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    SendDlgItemMessage(d, ID_SIZE, LB_SETITEMDATA, static_cast<WPARAM>(at), points);
  }
  // Only now, with the standard sizes in place, can an odd size find its position.
  SelectSize(d, c.points);
  CheckDlgButton(d, ID_STRIKE, c.font.lfStrikeOut ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(d, ID_UNDERLINE, c.font.lfUnderline ? BST_CHECKED : BST_UNCHECKED);
  for (const char *name : c.texts->colours) {
    std::string a = Ansi(name);
    SendDlgItemMessage(d, ID_COLOUR, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(a.c_str()));
  }
  SendDlgItemMessage(d, ID_COLOUR, CB_SETCURSEL, static_cast<WPARAM>(ColourIndex(c.colour)), 0);
  // Only the colour box and its label go; strike-out and underline stay visible either way.
  if (!c.effects) {
    ShowWindow(GetDlgItem(d, ID_COLOUR), SW_HIDE);
    ShowWindow(GetDlgItem(d, ID_COLOUR_LABEL), SW_HIDE);
  }
}

// Notes the chooser as it opened, before any answer. Title and colour box are read from the
// windows, so a title set by the hook is the one logged.
void Record(const Chooser &c) {
  FontDialogRecord r;
  char title[128];
  GetWindowText(c.dialog, title, sizeof title);
  r.title = title;
  r.family = c.font.lfFaceName;
  r.points = c.points;
  r.colourBox = IsWindowVisible(GetDlgItem(c.dialog, ID_COLOUR)) != 0;
  r.colour = c.colour;
  r.printer = c.printer;
  r.dpi = c.dpi;
  r.families = c.families;
  Log.push_back(r);
}

// Gives a scripted answer through the chooser's controls, as a user would.
void Answer(Chooser &c, const FontDialogAnswer &a) {
  HWND d = c.dialog;
  // Selecting an item by message sends no notification, so the one a user's click would cause is
  // sent by hand. The id goes in wParam, the control and code in lParam, as ChooserProc unpacks
  // them.
  auto notify = [d](int id, WORD code) {
    SendMessage(d, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(GetDlgItem(d, id).value, code));
  };
  if (!a.face.empty()) {
    int at = FindExact(GetDlgItem(d, ID_FAMILY), a.face);
    if (at >= 0) SendDlgItemMessage(d, ID_FAMILY, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    notify(ID_FAMILY, LBN_SELCHANGE);
  }
  // A negative value leaves that half of the style as it is: italic 1 on style 2 (bold) gives (2 &
  // 2) | 1 = 3, bold italic.
  if (a.bold >= 0 || a.italic >= 0) {
    int style = static_cast<int>(SendDlgItemMessage(d, ID_STYLE, LB_GETCURSEL, 0, 0));
    if (a.italic >= 0) style = (style & 2) | (a.italic ? 1 : 0);
    if (a.bold >= 0) style = (style & 1) | (a.bold ? 2 : 0);
    SendDlgItemMessage(d, ID_STYLE, LB_SETCURSEL, static_cast<WPARAM>(style), 0);
    notify(ID_STYLE, LBN_SELCHANGE);
  }
  if (a.points > 0) {
    SelectSize(d, std::clamp(a.points, MIN_POINTS, MAX_POINTS));
    notify(ID_SIZE, LBN_SELCHANGE);
  }
  // No notification follows here; the boxes are read by the next ReadControls, at the latest when
  // OK is handled.
  if (a.strikeOut >= 0) CheckDlgButton(d, ID_STRIKE, a.strikeOut ? BST_CHECKED : BST_UNCHECKED);
  if (a.underline >= 0) CheckDlgButton(d, ID_UNDERLINE, a.underline ? BST_CHECKED : BST_UNCHECKED);
  if (a.colour >= 0 && a.colour < 16 && IsWindowVisible(GetDlgItem(d, ID_COLOUR))) {
    SendDlgItemMessage(d, ID_COLOUR, CB_SETCURSEL, static_cast<WPARAM>(a.colour), 0);
    notify(ID_COLOUR, CBN_SELCHANGE);
  }
  // OK and Cancel arrive as button clicks, while Enter and Esc go in as keys at the focused
  // control and so exercise the key handling of the dialog loop.
  switch (a.finish) {
  case FONT_FINISH_OK: notify(IDOK, BN_CLICKED); break;
  case FONT_FINISH_CANCEL: notify(IDCANCEL, BN_CLICKED); break;
  case FONT_FINISH_ENTER: SimulateKey(GetFocus(), VK_RETURN, "\r", 0); break;
  case FONT_FINISH_ESCAPE: SimulateKey(GetFocus(), VK_ESCAPE, "\x1b", 0); break;
  default: break; // left open for the test's own keys
  }
}

// Returns TRUE for a message it has dealt with and FALSE to leave it to the dialog's default
// handling.
BOOL ChooserProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  Chooser *c = Current;
  if (!c) return FALSE;
  bool hooked = (c->cf->Flags & CHOOSEFONT_ENABLEHOOK) && c->cf->lpfnHook;
  if (msg == WM_INITDIALOG) {
    c->dialog = dialog;
    Fill(*c);
    // Brings the chooser's font in line with what the lists show, such as the mapped family, so an
    // OK without any change returns exactly that.
    ReadControls(*c);
    // Called after Fill, so the hook finds the controls filled and may change them. Its answer is
    // not used for this message.
    if (hooked) c->cf->lpfnHook(dialog, WM_INITDIALOG, wParam, reinterpret_cast<LPARAM>(c->cf));
    // The timer message comes through the dialog's loop, after the hook's setup, so the log and
    // the answers meet a finished dialog.
    SetTimer(dialog, ANSWER_TIMER, 1, nullptr);
    return TRUE;
  }
  // A hook that answers TRUE stops everything below, including the timer that gives scripted
  // answers.
  if (hooked && c->cf->lpfnHook(dialog, msg, wParam, lParam)) return TRUE;
  switch (msg) {
  case WM_TIMER: {
    if (wParam == ANSWER_TIMER + 1) { // a delayed answer is due
      // Timers repeat until killed, and a second tick would take an answer meant for a later
      // chooser.
      KillTimer(dialog, ANSWER_TIMER + 1);
      FontDialogAnswer a = Script.front();
      Script.pop_front();
      Answer(*c, a);
      return TRUE;
    }
    if (wParam != ANSWER_TIMER) return FALSE;
    KillTimer(dialog, ANSWER_TIMER);
    Record(*c);
    if (Script.empty()) {
      // Without a visible screen and without an answer the modal loop would never end, so the
      // dialog cancels itself.
      if (GuiIsOffscreen()) EndDialog(dialog, IDCANCEL); // nobody can answer
      return TRUE;
    }
    FontDialogAnswer a = Script.front();
    Script.pop_front();
    if (a.delayMs > 0) {
      // The answer goes back to the front of the queue and waits there; the second timer takes it
      // from there when the delay is over.
      Script.push_front(a);
      Script.front().delayMs = 0;
      SetTimer(dialog, ANSWER_TIMER + 1, static_cast<UINT>(a.delayMs), nullptr);
      return TRUE;
    }
    Answer(*c, a);
    return TRUE;
  }
  case WM_COMMAND: {
    int id = LOWORD(wParam);
    // The notification code sits in the high word of lParam, above the control's handle; wParam
    // carries just the id.
    WORD code = HIWORD(static_cast<std::uintptr_t>(lParam));
    if (id == IDOK && code == BN_CLICKED) {
      ReadControls(*c);
      EndDialog(dialog, IDOK);
    } else if (id == IDCANCEL && code == BN_CLICKED) {
      EndDialog(dialog, IDCANCEL);
    } else if (((id == ID_FAMILY || id == ID_STYLE || id == ID_SIZE) && code == LBN_SELCHANGE) ||
               (id == ID_COLOUR && code == CBN_SELCHANGE) ||
               ((id == ID_STRIKE || id == ID_UNDERLINE) && code == BN_CLICKED)) {
      // Reading comes before the repaint, because the sample draws from the chooser's fields and
      // not from the controls.
      ReadControls(*c);
      InvalidateRect(GetDlgItem(dialog, ID_SAMPLE), nullptr, TRUE);
    } else if (id == ID_FAMILY && code == LBN_DBLCLK) {
      ReadControls(*c);
      EndDialog(dialog, IDOK);
    }
    return TRUE;
  }
  default: break;
  }
  return FALSE;
}

// The sample: "AaBbYyZz" in the chosen font and colour, centred on the window colour.
LRESULT SampleProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_PAINT) return DefWindowProc(hwnd, msg, wParam, lParam);
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  FillRect(hdc, &r, GetSysColorBrush(COLOR_WINDOW));
  if (Chooser *c = Current) {
    LOGFONT lf = c->font;
    // Sized for the DC being painted, not the chosen device: 12 points for a 600 dpi printer are
    // -100 in the record but -16 on a 96 dpi screen.
    lf.lfHeight = -MulDiv(c->points, GetDeviceCaps(hdc, LOGPIXELSY), 72);
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, c->effects ? c->colour : GetSysColor(COLOR_WINDOWTEXT));
    DrawText(hdc, "AaBbYyZz", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The old font goes back first, since a font must not be deleted while a DC has it selected.
    SelectObject(hdc, old);
    DeleteObject(font);
  }
  EndPaint(hwnd, &ps);
  return 0;
}

// Must run before the dialog is created, or the sample control would have no class. Later calls
// find the class and leave it as it is.
void EnsureSampleClass() {
  WNDCLASS existing;
  if (GetClassInfo(HINSTANCE(), SAMPLE_CLASS, &existing)) return;
  WNDCLASS wc;
  wc.lpfnWndProc = SampleProc;
  wc.lpszClassName = SAMPLE_CLASS;
  RegisterClass(&wc);
}

} // namespace

// Runs the chooser and returns when it closes. On cancel or error the record's results stay
// untouched. A missing or wrongly sized record, or one without lpLogFont, is refused before
// anything is set up.
BOOL ChooseFont(CHOOSEFONT *cf) {
  if (!cf || cf->lStructSize != sizeof(CHOOSEFONT) || !cf->lpLogFont) return FALSE;
  if (Current) return FALSE; // one chooser at a time
  EnsureGuiApp();
  EnsureSampleClass();
  Chooser c;
  c.cf = cf;
  c.texts = &TextsForSystem();
  // The printer flag counts only together with a DC; without one the chooser works for the screen.
  c.printer = (cf->Flags & CHOOSEFONT_PRINTERFONTS) && cf->hDC;
  if (c.printer) {
    c.dpi = GetDeviceCaps(cf->hDC, LOGPIXELSY);
  } else {
    HDC screen = GetDC(HWND());
    c.dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(HWND(), screen);
  }
  // The resolution is a divisor in PointsOf, so it may not be zero.
  if (c.dpi <= 0) c.dpi = 96;
  c.effects = (cf->Flags & CHOOSEFONT_EFFECTS) != 0;
  c.colour = cf->rgbColors & 0xFFFFFF;
  c.families = Families((cf->Flags & CHOOSEFONT_FIXEDPITCHONLY) != 0);
  if (cf->Flags & CHOOSEFONT_INITTOLOGFONTSTRUCT) {
    c.font = *cf->lpLogFont;
  } else {
    c.font = LOGFONT{};
    c.font.lfWeight = FW_NORMAL;
  }
  // Needs the resolution and the starting font settled above. Without a starting record the height
  // is zero, so iPointSize or 10 points applies.
  c.points = PointsOf(c.font, c.dpi, cf->iPointSize);
  Template t;
  Build(t, *c.texts);
  // Points at a local, which is fine because the dialog call returns only when the dialog is done;
  // it must be cleared again before this function returns.
  Current = &c;
  int result = DialogBoxIndirectParam(HINSTANCE(), &t.dialog, cf->hwndOwner, ChooserProc, 0);
  Current = nullptr;
  if (result != IDOK) return FALSE;
  // With a starting record the caller's character set is kept, since ReadControls never changes
  // it.
  if (!(cf->Flags & CHOOSEFONT_INITTOLOGFONTSTRUCT)) c.font.lfCharSet = DEFAULT_CHARSET;
  *cf->lpLogFont = c.font;
  // Tenths of a point: 12 points give 120.
  cf->iPointSize = c.points * 10;
  if (c.effects) cf->rgbColors = c.colour;
  cf->nFontType = static_cast<WORD>((c.printer ? FONTTYPE_PRINTER : FONTTYPE_SCREEN) |
                                    (c.font.lfWeight >= FW_SEMIBOLD ? FONTTYPE_BOLD : 0) |
                                    (c.font.lfItalic ? FONTTYPE_ITALIC : 0));
  // Regular stands for neither bold nor italic, so it is added only when both bits are missing.
  if (!(cf->nFontType & (FONTTYPE_BOLD | FONTTYPE_ITALIC))) cf->nFontType |= FONTTYPE_REGULAR;
  return TRUE;
}

// Queue an answer before calling ChooseFont, which does not return until the dialog is closed.
void FontDialogScriptAnswer(const FontDialogAnswer &answer) { Script.push_back(answer); }
void FontDialogClearScript() { Script.clear(); }
// Gives the live list, not a copy: references to its records stop being valid when another chooser
// opens or the log is reset.
const std::vector<FontDialogRecord> &FontDialogLog() { return Log; }
void FontDialogResetLog() { Log.clear(); }
