// Helpers shared by the files of excmd/ only: character tests of the parser, the
// string ids of its messages, and the few calls into the window that the commands make.
#pragma once

#include "excmd/excmd.h"

// String ids of the ex commands' messages (relative to the language base).

inline bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }
inline bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
inline char *SkipBlanks(char *p) {
  while (IsBlankChar(*p)) ++p;
  return p;
}

// Posts the menu command "&Settings..." to the main window (":set", ":set all").
void OpenSettingsDialog();

// Updates the menus and the toolbar after viewonly changed.
void RefreshCommandState();

// Shows text in the message field in the normal style (kept in a buffer of this module).
void ShowStatusText(const char *text);

// Sets first and second to the defaults of a one-line command (current line, one line).
void ApplyLineDefaults(LineNumber32 &first, LineNumber32 &second);
