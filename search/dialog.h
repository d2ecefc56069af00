// The search and replace dialog: a modeless dialog (template IDD_SEARCH) that turns a search
// string and its check boxes into the one compiled pattern, so that "n", "N" and F3 go on
// with the same search, selects matches with FindAndSelect, replaces the selected match, and
// replaces every match with a ":%s//.../g" command.
//
// The dialog opens cut at the top of "&Replace" (1019); "R&eplace >>" (1014) shows the rest.
// Its check boxes for regular expressions, hexadecimal input and whole words, and the search
// string, last between openings; "match case" and "wrap around" are the options ignorecase
// (inverted) and wrapscan, and the direction is that of the current pattern.
#pragma once

#include "platform/types.h"

constexpr int SEARCH_STRING_SIZE = 256;      // the search string buffer, terminator included
constexpr int SEARCH_REPLACEMENT_SIZE = 280; // the replacement string buffer
constexpr int SEARCH_COMMAND_SIZE = 280;     // the command Replace All runs

extern HWND SearchDialog;                     // the dialog, 0 while closed
extern bool RegexSearch;                      // "regular expression search" (kept)
extern bool HexSearch;                        // "hexadecimal" (kept)
extern bool WholeWord;                        // "whole word" (kept)
extern char SearchString[SEARCH_STRING_SIZE]; // the search string (kept)
extern bool SearchReplaceShown;               // the replacement part is shown
extern bool ReplaceAllRunning;                // Replace All's substitution runs

int OpenSearchDialog(); // creates the dialog or brings it to the top; 1 when it is open
BOOL SEARCHCALLBACK(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Compiles the dialog's pattern; the result of CompilePattern, or null with *errorOut 239
// for bad hexadecimal input (errorOut may be null).
const char *BuildSearchPattern(HWND dialog, int *errorOut);
void FindNext(HWND dialog);   // "&Find Next"
void ReplaceOne(HWND dialog); // "&Replace"
void ReplaceAll(HWND dialog); // "Replace &All"
// The pump's part: the dialog's own keys through IsDialogMessage; true when consumed.
bool FilterSearchMessage(MSG *msg);
// The "&Replace" button follows the selection (the command state's update calls this).
void UpdateSearchReplaceButton(bool selection);
void ResetSearchDialogState(); // closed, the kept settings cleared (start-up and tests)
