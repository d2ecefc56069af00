// Settings kept in the profile section "Dorv's Olmar" that are not ex options: the
// program's flags, colours, window placement and the recent-files list, with the
// readers and writers of the section.
//
// Value formats in the profile: flags "Yes"/"No" (read: '1', 'y' or 't' in either case
// is true, another non-empty value false, missing or empty the default); numbers "%ld";
// colours "0x%06lx" (0x00bbggrr); C numbers read like strtol with base 0.
#pragma once

#include "platform/gdi.h"
#include "platform/types.h"

extern const char ProfileSection[]; // "Dorv's Olmar"

// Flags of the section (defaults in brackets).
extern bool LowerCaseFnames;         // show file names in lower case (No: names keep their case)
extern bool AutoRestore;             // bring the window to the front when a file is dropped (Yes)
extern bool QuitIfMoreFiles;         // quit without the more-files warning (No)
extern bool WrapPos;                 // horizontal cursor movements wrap to the next line (No)
extern bool DefaultInsert;           // start in insert mode, return to it after commands (Yes)
extern bool FullRowExtend;           // multi-line !, c, d, y work on entire rows (Yes)
extern bool BreakLine;               // long lines continue on the next row (No)
extern bool RefreshBackground;       // refresh the background bitmap after scrolls (No)
extern bool HexLineNumbers;          // addresses in hexadecimal mode shown in hexadecimal (No)
extern bool SuppressCaptionAsterisk; // leave the "*" out of the caption (No)
extern bool Maximized;               // start maximised (No)
extern bool DetectUtf8;              // in a UTF-8 locale, edit valid UTF-8 files as UTF-8 (Yes)

// "NewFileLineEnd": the line end of a new or untitled text, "LF" (the default) or "CRLF".
extern bool NewTextCrLf;
int NewTextLineEndCode(); // 10 for LF, CODE_NEWLINE (CR LF) when NewTextCrLf

// Colours (Windows colour values 0x00bbggrr).
extern COLORREF TextColor;           // text (system window text)
extern COLORREF BackgroundColor;     // background (system window)
extern COLORREF SelectedText;        // selected text (system highlight text)
extern COLORREF SelectedBackground;  // selection background (system highlight)
extern COLORREF ShowMatchText;       // text of a highlighted matching bracket (white)
extern COLORREF ShowMatchBackground; // its background (red)
extern COLORREF EolColor;            // end-of-line marks (dark red)
extern BYTE ColourDefaults;          // colours that follow the system: CD_ bits
constexpr BYTE CD_BACKGROUND = 0x01;
constexpr BYTE CD_TEXT = 0x02;
constexpr BYTE CD_SELECTED_BACKGROUND = 0x04;
constexpr BYTE CD_SELECTED_TEXT = 0x08;

extern char BitmapFile[260]; // background bitmap file, empty for none

// Window placement: the last normal rectangle.
extern int WindowX, WindowY, WindowWidth, WindowHeight; // 40, 60, 400, 300

// The default rectangle (40, 60, 400, 300), chosen for a 640 x 480 screen, scaled to an
// available screen area of width x height; unscaled when either is not positive. The
// profile's stored values are used as stored.
RECT ScaledDefaultWindow(int width, int height);

// The search dialog's remembered position.
extern int SearchBoxX, SearchBoxY; // -500 (unknown) and 50
extern bool SearchBoxPlaced;       // the position is known

// Readers and writers of the section.
void LoadSettings();                  // the start-up loader
void SaveWindowPlacement();           // on quitting and at the end of the session
void AddRecentFile(const char *name); // after a file was read for editing or written
// The recent-files order (slot numbers 0..5, most recent first, -1 after the last);
// returns how many there are.
int ReadRecentOrder(int order[6]);
// The "RecentFile%d" (dir false) or "RecentDir%d" (dir true) value of a slot; false when unset or empty.
bool ReadRecentKey(int slot, bool dir, char *buffer, int size);
int SystemLanguageBase(bool systemOnly); // 7000, 9000, 10000 or 12000 from the profile
bool DebugEnabled();                     // the "Debug" flag, read each time

// Profile access in the section's formats.
bool ReadProfileFlag(const char *key, bool defaultValue);
long ReadProfileCNumber(const char *key, long defaultValue);
void WriteProfileFlag(const char *key, bool value);
void WriteProfileNumber(const char *key, long value);

// The two fonts of the text as the profile describes them ("FontName", "FontSize",
// "FontAttributes", "FontCharSet" and their "Hex" twins); the settings loader makes them.
extern LOGFONT TextLogFont;
extern LOGFONT HexLogFont;
void LoadFonts(); // reads both descriptions and makes the fonts
void SaveFonts(); // the fonts page's keys
// Font attributes: the weight, then ",i" ",u" ",s" for italic, underline, strike-out.
void ParseFontAttributes(const char *text, LOGFONT *lf);
void FormatFontAttributes(const LOGFONT &lf, char *text); // text holds at least 24 bytes

// The print settings, read the first time printing or page setup is used.
struct PrintSettings {
  int borderLeft = 40, borderTop = 50, borderRight = 40, borderBottom = 50; // page margins
  bool orientationSet = false;                                              // an orientation was chosen
  bool landscape = false;    // landscape (also for double column)
  bool doubleColumn = false; // two columns on a landscape page
  bool numbers = false;      // print line numbers
  LOGFONT font{};            // the printer font (face empty while none was chosen)
  int fontSize1 = 0;         // its height as the font chooser set it; 0: none chosen
  int fontSize2 = 100;       // its size in tenths of a point
  bool frame[3] = {};        // the three frame options
  char header[82] = "&n";    // header line with field codes ("" none)
  char footer[82] = "";      // footer line ("" none)
};
extern PrintSettings Print;
void LoadPrintSettings();   // once per run
void SavePrintSettings();   // page setup's keys
void ForgetPrintSettings(); // the next LoadPrintSettings reads again
// A footer that is the default of an interface language becomes the current language's.
void PrintFooterFollowsLanguage();

// The writers of the settings pages' groups of keys.
void SaveColours();
void SaveEditPage();
void SaveDisplayPage();
void SaveFilesPage();
void SaveLanguage(const char *code); // "en", "de", "es", "fr", or null/"" for the system's
