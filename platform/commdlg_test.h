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
