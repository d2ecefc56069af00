// Start-up of the program: the command line, the main window and the first file.
#pragma once

#include "platform/types.h"

constexpr int CMDLINE_TEXT_SIZE = 280; // an ex command line, as typed

extern const char MainClassName[];
extern int PlusEntryFailures; // "+" entries that failed in this start // "Dorv's Olmar", also the profile
                              // section's name

// Splits the command line into options and the file list; returns the show command.
int ParseCommandLine(const char *line, int show);
// The index of the first file-list entry that is not a "+" entry, or ARG_NONE.
int ChooseCurrentFile();
// Runs the "+" entries at the head of the file list as ex commands.
void RunPlusEntries();
// Everything the program does before its message loop: language, classes, settings, the
// main window, the first file and the "+" entries. 0 when the loop is to run (or the
// window already closed), otherwise the exit code.
int StartEditor(HINSTANCE instance, HINSTANCE previous, const char *commandLine, int show);
// The end of the program, after its loop: the main window, if still there, goes with what
// the session kept; then the text's pages, the argument list and the kept search and
// replacement patterns are freed.
void EndEditor();
// "--help", "-h" or "--version" among the program's arguments: writes the usage text or
// the version line to standard output and returns true (the program then ends with 0).
bool AnswerInformationWords();
// The program: StartEditor, then the message loop until WM_QUIT.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);
// Creates the main window and reads the first file; false when the window fails.
bool InitInstance(HINSTANCE instance, const char *commandLine, int show);
