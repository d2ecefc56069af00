// Test support of the common dialogs: scripted answers and a log of every dialog shown.
// With an answer queued the real dialog is still built, shown and run by our modal loop;
// the answer is then given through its widgets (the name typed into its name field, the
// read-only box set, OK or Cancel pressed), so every check the dialog makes runs. Without
// one the dialog is cancelled when no user can answer (the offscreen platform). Only test
// programs (and the dialogs themselves) include this header.
#pragma once

#include "platform/types.h"

#include <string>
#include <vector>

struct FileDialogAnswer {
  bool ok = true;    // OK (else Cancel)
  std::string name;  // typed into the name field (a name in the directory shown, or a full one); "": kept
  int readOnly = -1; // the read-only box: 0 clear, 1 ticked, -1 left as it is
  int delayMs = 0;   // wait this long before answering (for looking at the dialog)
};

struct FileDialogRecord {
  bool save = false;                // the Save dialog
  std::string title;                // its caption (1252)
  std::string directory;            // the directory shown first (the system's bytes)
  std::string initialName;          // the name in the name field at first
  std::vector<std::string> filters; // the filter texts offered, as the user sees them
  std::string selectedFilter;       // the one selected at first
  bool readOnlyShown = false;       // the read-only box is there
  bool readOnlyTicked = false;      // and starts ticked
  std::vector<std::string> texts;   // the labels, buttons and check box as shown (1252)
};

void FileDialogScriptAnswer(const FileDialogAnswer &answer); // for the next file dialog shown
void FileDialogClearScript();
int FileDialogScriptLeft();                           // answers not yet used
const std::vector<FileDialogRecord> &FileDialogLog(); // every file dialog shown, oldest first
void FileDialogResetLog();

struct ColorDialogAnswer {
  bool ok = true;      // OK (else Cancel)
  COLORREF color = 0;  // the colour chosen
  int customSlot = -1; // 0..15: also store customColor in that custom slot
  COLORREF customColor = 0;
};

struct ColorDialogRecord {
  COLORREF initial = 0;         // the colour shown first
  std::vector<COLORREF> custom; // the 16 custom colours shown
};

void ColorDialogScriptAnswer(const ColorDialogAnswer &answer);
const std::vector<ColorDialogRecord> &ColorDialogLog();
void ColorDialogResetLog();

// The font chooser: the answer is given through its controls once it is shown (after the
// hook's WM_INITDIALOG), then it is closed as finish says.
constexpr int FONT_FINISH_OK = 0;     // the OK button
constexpr int FONT_FINISH_CANCEL = 1; // the Cancel button
constexpr int FONT_FINISH_ENTER = 2;  // Enter, typed to the control with the focus
constexpr int FONT_FINISH_ESCAPE = 3; // Esc, typed likewise
constexpr int FONT_FINISH_NONE = 4;   // left open (the test types its own keys)

struct FontDialogAnswer {
  int finish = FONT_FINISH_OK; // how the chooser is closed
  std::string face;            // the family to select ("" kept)
  int points = 0;              // the size to select (0 kept)
  int bold = -1, italic = -1;  // the style (-1 kept)
  int underline = -1, strikeOut = -1;
  int colour = -1; // index into the colour box (-1 kept)
  int delayMs = 0; // wait this long before answering (for looking at the chooser)
};

struct FontDialogRecord {
  std::string title;                 // the caption once the hook ran
  std::string family;                // the family selected at first
  int points = 0;                    // the size selected at first
  bool colourBox = false;            // the colour box is shown
  COLORREF colour = 0;               // the colour it starts with
  bool printer = false;              // the printer's families
  int dpi = 0;                       // the resolution sizes are for
  std::vector<std::string> families; // the families offered
};

void FontDialogScriptAnswer(const FontDialogAnswer &answer);
void FontDialogClearScript();
const std::vector<FontDialogRecord> &FontDialogLog(); // every chooser shown, oldest first
void FontDialogResetLog();

struct PrintDialogAnswer {
  bool ok = true;      // OK (else Cancel)
  std::string printer; // the printer chosen by name ("": kept)
  std::string file;    // the output file typed (with printing into a file; "": kept)
  int copies = 0;      // the copies set (0: kept)
  int collate = -1;    // the collate box: 0 clear, 1 ticked, -1 left as it is
  int fromPage = 0;    // with toPage: the range "from .. to" chosen; 0: every page
  int toPage = 0;
  int delayMs = 0; // wait this long before answering (for looking at the dialog)
};

struct PrintDialogRecord {
  std::vector<std::string> printers; // the printers offered, as shown
  std::string printer;               // the one shown first
  std::string file;                  // the output file shown first
  int copies = 0;                    // the copies shown
  bool collate = false;              // the collate box
  bool pageRange = false;            // the page range is chosen at first
};

void PrintDialogScriptAnswer(const PrintDialogAnswer &answer); // for the next print dialog shown
const std::vector<PrintDialogRecord> &PrintDialogLog();        // every print dialog shown
void PrintDialogResetLog();
