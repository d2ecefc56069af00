// The fonts and print settings of the profile section, and the writers of each settings
// page's group of keys.
#include "settings/settings.h"

#include "app/app.h"
#include "app/options.h"
#include "display/fonts.h"
#include "display/screenrows.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/resource.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "store/charclass.h"
#include "store/pagefile.h"
#include "undo/undo.h"

#include <cstdlib>
#include <cstring>

LOGFONT TextLogFont;
LOGFONT HexLogFont;
PrintSettings Print;

namespace {

// Equals the size of lfFaceName in a LOGFONT, so a face read into a buffer of this size can be
// copied there whole.
constexpr int FACE_SIZE = 32;
constexpr int DEFAULT_POINTS = 10;
constexpr int DEFAULT_CHARSET_VALUE = 1;

// The profile keys of one font; ReadFont and WriteFont take a set of them, so the text and hex
// fonts share the same code.
struct FontKeys {
  const char *name, *size, *attributes, *charSet;
};
constexpr FontKeys TextKeys{"FontName", "FontSize", "FontAttributes", "FontCharSet"};
constexpr FontKeys HexKeys{"HexFontName", "HexFontSize", "HexFontAttributes", "HexFontCharSet"};

bool PrintLoaded;

// WriteProfileString removes a key when its value is null, so the next load finds nothing stored
// and takes its default.
void DeleteKey(const char *key) { WriteProfileString(ProfileSection, key, nullptr); }

// Null becomes "" because passing null on would delete the key instead of storing an empty value.
void WriteText(const char *key, const char *text) {
  WriteProfileString(ProfileSection, key, text ? text : "");
}

// The red byte is the lowest: RGB(255, 0, 0) is stored as 0x0000ff. The 0x prefix is needed
// because LoadSettings parses with base 0.
void WriteColour(const char *key, COLORREF colour) {
  char text[16];
  wsprintf(text, "0x%06lx", static_cast<unsigned long>(colour & 0xFFFFFF));
  WriteProfileString(ProfileSection, key, text);
}

void WriteInt(const char *key, int value) {
  char text[16];
  wsprintf(text, "%d", value);
  WriteProfileString(ProfileSection, key, text);
}

// The built-in description of both fonts: 10-point Courier.
LOGFONT BuiltInFont() {
  LOGFONT lf{};
  HDC screen = GetDC(HWND());
  // A negative lfHeight asks for a character height in pixels: 10 points at 96 dots per inch give
  // -13. Without a screen context the plain 10 is used, which means a cell height.
  lf.lfHeight = screen ? -MulDiv(DEFAULT_POINTS, GetDeviceCaps(screen, LOGPIXELSY), 72) : DEFAULT_POINTS;
  if (screen) ReleaseDC(HWND(), screen);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET_VALUE;
  lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  std::strcpy(lf.lfFaceName, "Courier");
  return lf;
}

// Starts from the built-in font and replaces only what the profile supplies, so a partial
// description still yields a complete LOGFONT.
void ReadFont(const FontKeys &keys, LOGFONT *lf) {
  *lf = BuiltInFont();
  char face[FACE_SIZE];
  // The default "\x01" tells a missing key from an empty one. A missing name keeps Courier but
  // still reads the size, attributes and character set below; an empty name ends the reading here.
  int got = GetProfileString(ProfileSection, keys.name, "\x01", face, sizeof face);
  if (got == 0) return; // present but empty: the built-in setup stays
  if (!(got == 1 && face[0] == '\x01')) std::strcpy(lf->lfFaceName, face);
  // The size key holds lfHeight itself, sign included, and not a number of points; 0 counts as not
  // stored.
  int size = GetProfileInt(ProfileSection, keys.size, 0);
  if (size != 0) lf->lfHeight = size;
  char attributes[24];
  if (GetProfileString(ProfileSection, keys.attributes, "", attributes, sizeof attributes) > 0)
    ParseFontAttributes(attributes, lf);
  lf->lfCharSet = static_cast<BYTE>(GetProfileInt(ProfileSection, keys.charSet, DEFAULT_CHARSET_VALUE));
}

void WriteFont(const FontKeys &keys, const LOGFONT &lf) {
  WriteText(keys.name, lf.lfFaceName);
  WriteProfileNumber(keys.size, lf.lfHeight);
  char attributes[24];
  FormatFontAttributes(lf, attributes);
  WriteText(keys.attributes, attributes);
  WriteProfileNumber(keys.charSet, lf.lfCharSet);
}

void WriteOptionFlag(const char *key, OptionValue value) { WriteProfileFlag(key, value != 0); }

// Both SaveEditPage and SaveFilesPage write this group. A tags path equal to "tags" needs no key,
// since LoadSettings supplies that text when the key is missing.
void WriteSharedFilesKeys() {
  if (!Tags || std::strcmp(Tags, "tags") == 0) DeleteKey("Tags");
  else WriteText("Tags", Tags);
  if (!TmpDirectory || !*TmpDirectory) DeleteKey("TmpDirectory");
  else WriteText("TmpDirectory", TmpDirectory);
  WriteProfileNumber("PageThreshold", PageThreshold);
  WriteProfileFlag("QuitIfMoreFiles", QuitIfMoreFiles);
}

} // namespace

// "700,i,s" gives weight 700, italic and strike-out. Text without a leading number leaves the
// weight as it was, but the three flags are cleared in every case.
void ParseFontAttributes(const char *text, LOGFONT *lf) {
  char *end = nullptr;
  long weight = std::strtol(text, &end, 10);
  if (end != text) lf->lfWeight = static_cast<int>(weight);
  lf->lfItalic = lf->lfUnderline = lf->lfStrikeOut = 0;
  // Each step takes a comma and one letter, so a space or a longer word ends the list. Testing
  // p[1] keeps a trailing comma from carrying p past the terminator.
  for (const char *p = end; p[0] == ',' && p[1]; p += 2) {
    char c = static_cast<char>(p[1] | 0x20);
    if (c == 'i') lf->lfItalic = 1;
    else if (c == 'u') lf->lfUnderline = 1;
    else if (c == 's') lf->lfStrikeOut = 1;
    else break;
  }
}

// The longest result is an 11-character number, three two-character suffixes and the terminator,
// 18 bytes in all.
void FormatFontAttributes(const LOGFONT &lf, char *text) {
  wsprintf(text, "%d", static_cast<int>(lf.lfWeight));
  if (lf.lfItalic) std::strcat(text, ",i");
  if (lf.lfUnderline) std::strcat(text, ",u");
  if (lf.lfStrikeOut) std::strcat(text, ",s");
}

// The text font comes first because its row height stands in for the hex font's when that one
// cannot be made.
void LoadFonts() {
  ReadFont(TextKeys, &TextLogFont);
  ReadFont(HexKeys, &HexLogFont);
  if (!MakeFont(&TextFont, &TextLogFont, &TextRowHeight)) {
    // The fallback is a local description, so Courier does not replace the one in TextLogFont that
    // SaveFonts writes.
    LOGFONT fallback = BuiltInFont();
    MakeFont(&TextFont, &fallback, &TextRowHeight);
  }
  if (!MakeFont(&HexFont, &HexLogFont, &HexRowHeight)) HexRowHeight = TextRowHeight;
  // Hex mode without a hex font uses the text row height.
  RowHeight = HexMode && HexFont ? HexRowHeight : TextRowHeight;
}

void SaveFonts() {
  WriteFont(TextKeys, TextLogFont);
  WriteFont(HexKeys, HexLogFont);
}

void SaveColours() {
  struct {
    const char *key;
    COLORREF colour;
    BYTE bit;
  } colours[] = {{"TextColor", TextColor, CD_TEXT},
                 {"BackgroundColor", BackgroundColor, CD_BACKGROUND},
                 {"SelectedText", SelectedText, CD_SELECTED_TEXT},
                 {"SelectedBackground", SelectedBackground, CD_SELECTED_BACKGROUND},
                 {"ShowMatchText", ShowMatchText, 0},
                 {"ShowMatchBackground", ShowMatchBackground, 0},
                 {"EolColor", EolColor, 0}};
  for (const auto &c : colours) {
    // Colours with bit 0 never match here and are always written. For the others a missing key is
    // what makes LoadSettings set the bit again.
    if (c.bit & ColourDefaults) DeleteKey(c.key); // it follows the system colour
    else WriteColour(c.key, c.colour);
  }
  if (BitmapFile[0]) WriteText("Bitmap", BitmapFile);
  else DeleteKey("Bitmap");
}

void SaveEditPage() {
  WriteOptionFlag("ReadOnly", readonly);
  WriteOptionFlag("AutoIndent", autoindent);
  WriteOptionFlag("AutoWrite", autowrite);
  WriteOptionFlag("WrapScan", wrapscan);
  WriteProfileFlag("WrapPos", WrapPos);
  WriteOptionFlag("IgnoreCase", ignorecase);
  WriteOptionFlag("Magic", magic);
  WriteProfileNumber("UndoLimit", UndoLimit);
  WriteProfileNumber("ShiftWidth", ShiftWidth);
  WriteProfileFlag("DefaultInsert", DefaultInsert);
  WriteProfileFlag("FullRowExtend", FullRowExtend);
  WriteSharedFilesKeys();
}

void SaveDisplayPage() {
  WriteOptionFlag("Terse", terse);
  WriteProfileFlag("AutoRestore", AutoRestore);
  WriteOptionFlag("ShowMatch", showmatch);
  WriteProfileNumber("TabStop", TabStop);
  WriteOptionFlag("LineNumber", LineNumber);
  // LoadSettings looks only at the first letter, 'h' or 'H'; a missing key reads as false.
  if (HexLineNumbers) WriteText("HexModeLineNumber", "hexadecimal");
  else DeleteKey("HexModeLineNumber");
  WriteProfileFlag("RefreshBackground", RefreshBackground);
  WriteProfileNumber("MaxScroll", MaxScroll);
}

void SaveFilesPage() {
  WriteProfileFlag("LowerCaseFnames", LowerCaseFnames);
  WriteSharedFilesKeys();
}

// With the key gone, SystemLanguageBase(false) falls back to the system's language code.
void SaveLanguage(const char *code) {
  if (code && *code) WriteText("Language", code);
  else DeleteKey("Language");
}

namespace {

// True when the footer is the default footer of one of the interface languages.
bool IsLanguageDefaultFooter(const char *footer) {
  for (int base : {LANG_ENGLISH_BASE, LANG_GERMAN_BASE, LANG_SPANISH_BASE, LANG_FRENCH_BASE}) {
    char text[82];
    if (LoadString(hInst, IDS_PAGE_FOOTER + static_cast<UINT>(base), text, sizeof text) > 0 &&
        std::strcmp(text, footer) == 0)
      return true;
  }
  return false;
}

} // namespace

// LanguageBase must already hold the new language, as ChangeLanguage ensures. Before the first
// load the footer is empty and stays so.
void PrintFooterFollowsLanguage() {
  if (IsLanguageDefaultFooter(Print.footer))
    LoadString(hInst, IDS_PAGE_FOOTER + static_cast<UINT>(LanguageBase), Print.footer, sizeof Print.footer);
}

// Later calls return at once, so changes made in Print survive until ForgetPrintSettings clears
// the flag.
void LoadPrintSettings() {
  if (PrintLoaded) return;
  PrintLoaded = true;
  Print.borderLeft = static_cast<int>(ReadProfileCNumber("PrintBorderLeft", 40));
  Print.borderTop = static_cast<int>(ReadProfileCNumber("PrintBorderTop", 50));
  Print.borderRight = static_cast<int>(ReadProfileCNumber("PrintBorderRight", 40));
  Print.borderBottom = static_cast<int>(ReadProfileCNumber("PrintBorderBottom", 50));
  char text[82];
  Print.orientationSet = Print.landscape = Print.doubleColumn = false;
  if (GetProfileString(ProfileSection, "PrintOrientation", "", text, sizeof text) > 0) {
    // Only the first letter decides: "DoubleColumn" sets both landscape and doubleColumn, while an
    // unknown letter leaves the orientation unset.
    char c = static_cast<char>(text[0] | 0x20);
    if (c == 'd' || c == 'l' || c == 'p') Print.orientationSet = true;
    Print.landscape = c == 'd' || c == 'l';
    Print.doubleColumn = c == 'd';
  }
  Print.numbers = ReadProfileFlag("PrintNumbers", false);
  Print.font = LOGFONT{};
  GetProfileString(ProfileSection, "PrintFontFace", "", Print.font.lfFaceName, sizeof Print.font.lfFaceName);
  if (GetProfileString(ProfileSection, "PrintFontAttributes", "", text, sizeof text) > 0)
    ParseFontAttributes(text, &Print.font);
  else Print.font.lfWeight = FW_NORMAL;
  Print.font.lfCharSet = static_cast<BYTE>(ReadProfileCNumber("PrintFontCharSet", 0));
  Print.fontSize1 = static_cast<int>(ReadProfileCNumber("PrintFontSize1", 0));
  Print.font.lfHeight = Print.fontSize1;
  Print.fontSize2 = static_cast<int>(ReadProfileCNumber("PrintFontSize2", 100));
  Print.frame[0] = ReadProfileFlag("PrintFrame", false);
  Print.frame[1] = ReadProfileFlag("PrintFrame2", false);
  Print.frame[2] = ReadProfileFlag("PrintFrame3", false);
  GetProfileString(ProfileSection, "PrintHeader", "&n", Print.header, sizeof Print.header);
  char footer[82];
  // The current language's footer is only the default for a missing key; a stored empty footer
  // stays empty and prints none.
  LoadString(hInst, IDS_PAGE_FOOTER + static_cast<UINT>(LanguageBase), footer, sizeof footer);
  GetProfileString(ProfileSection, "PrintFooter", footer, Print.footer, sizeof Print.footer);
  // Every permanent save writes the footer, so a stored default is in the language of
  // that save: a default footer is printed in the interface language.
  PrintFooterFollowsLanguage();
}

void SavePrintSettings() {
  WriteInt("PrintBorderLeft", Print.borderLeft);
  WriteInt("PrintBorderTop", Print.borderTop);
  WriteInt("PrintBorderRight", Print.borderRight);
  WriteInt("PrintBorderBottom", Print.borderBottom);
  // Double column is tested before landscape because loading it sets both flags; the other order
  // would store "Landscape" and lose the columns.
  if (!Print.orientationSet) DeleteKey("PrintOrientation");
  else
    WriteText("PrintOrientation", Print.doubleColumn ? "DoubleColumn"
                                  : Print.landscape  ? "Landscape"
                                                     : "Portrait");
  WriteProfileFlag("PrintNumbers", Print.numbers);
  // With no printer font chosen, the font keys in the profile are left untouched.
  if (Print.fontSize1 != 0) {
    char attributes[24];
    FormatFontAttributes(Print.font, attributes);
    WriteText("PrintFontAttributes", attributes);
    WriteText("PrintFontFace", Print.font.lfFaceName);
    WriteInt("PrintFontCharSet", Print.font.lfCharSet);
    WriteInt("PrintFontSize1", Print.fontSize1);
    WriteInt("PrintFontSize2", Print.fontSize2);
  }
  WriteProfileFlag("PrintFrame", Print.frame[0]);
  WriteProfileFlag("PrintFrame2", Print.frame[1]);
  WriteProfileFlag("PrintFrame3", Print.frame[2]);
  WriteText("PrintHeader", Print.header);
  WriteText("PrintFooter", Print.footer);
}

// Print keeps its present values until LoadPrintSettings is next called.
void ForgetPrintSettings() { PrintLoaded = false; }
