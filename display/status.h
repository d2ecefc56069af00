// The status line at the bottom of the main window, and the two message functions.
//
// Every text shown to the user is a numbered string: the resource loaded is id +
// LanguageBase, formatted printf-style ("%s", "%d", "%ld", "%lu", "%u"). ShowMessage puts
// it in the message field as an error (red, with a beep); MessageBoxId shows it in a box.
//
// The status line has seven fields, numbered from the left:
//   0 messages (all remaining room)   1 the command being typed (EchoText)
//   2 Caps Lock                       3 Num Lock
//   4 position in per cent            5 line number      6 column number
// and, in UTF-8 mode only, field 7 "UTF-8" between the message and the command field
// (in the other modes it takes no room, so their status line is the seven fields).
// A field's text is a pointer the caller keeps alive; every field except 0 and 1 points
// into a buffer of this file. The message field shows ShowMessage's own buffer.
#pragma once

#include "platform/types.h"

#include <cstdarg>
#include <cstdint>
#include <string>

constexpr int STATUS_FIELDS = 7;
constexpr int FIELD_MESSAGE = 0;                      // messages
constexpr int FIELD_COMMAND = 1;                      // the command being typed
constexpr int FIELD_CAPS = 2;                         // Caps Lock indicator
constexpr int FIELD_NUM = 3;                          // Num Lock indicator
constexpr int FIELD_PERCENT = 4;                      // position in the file in per cent
constexpr int FIELD_LINE = 5;                         // line number
constexpr int FIELD_COLUMN = 6;                       // column number
constexpr int FIELD_CHARSET = 7;                      // "UTF-8" while the text is edited as UTF-8
constexpr int STATUS_FIELD_SLOTS = STATUS_FIELDS + 1; // the seven and the character-set field

constexpr int STYLE_NORMAL = 0;   // button text, sunken frame: ordinary messages and fields
constexpr int STYLE_FINISHED = 1; // grey, sunken: the command field after its command ended
constexpr int STYLE_ERROR = 2;    // red, sunken: error messages (beep)
constexpr int STYLE_PROGRESS = 3; // green, sunken: progress and echo texts
constexpr int STYLE_TOOLTIP = 4;  // button text, no frame: toolbar button descriptions
constexpr int STATUS_STYLES = 5;

constexpr int STRING_SIZE = 201;          // a string resource: at most 200 characters and a NUL
constexpr int MESSAGE_SIZE = 512;         // a formatted message (a string with file names in it) and a NUL
constexpr int COMMAND_FIELD_SIZE = 64;    // the command field's buffer
constexpr int STRING_MISSING_RESULT = 2;  // MessageBoxId when the string does not exist (IDCANCEL)
constexpr int DEFAULT_STATUS_HEIGHT = 25; // when the status font cannot be measured

// One field of the status line.
struct StatusField {
  int x;            // left edge in client coordinates
  int width;        // 0: the field is hidden
  int style;        // STYLE_ index
  int centred;      // non-zero: the text is centred in the field
  const char *text; // the text shown (null or empty: nothing)
  int drawnWidth;   // width of the text last drawn
};

// One entry of the style table.
struct StatusStyle {
  COLORREF color; // text colour
  bool frame;     // a sunken frame is drawn around the field
};

extern StatusField StatusFields[STATUS_FIELD_SLOTS]; // the seven fields and FIELD_CHARSET
extern StatusStyle StatusStyles[STATUS_STYLES];      // the style table (colours from the settings)
extern int StatusLineHeight;     // height of the status line at the bottom of the client area
extern HFONT StatusFont;         // the status font (10-point "Helv")
extern int CommandLineHeight;    // height of the command-line window that sits on field 0
extern bool ErrorBeepSuppressed; // error messages do not beep while set (searches from dialogs)
extern HWND MessageBoxOwner;     // owner of MessageBoxId boxes; 0 means the main window

// Shows string id (formatted with the arguments) in the message field as an error.
void ShowMessage(int id, ...);

// Shows string id (formatted) in a message box of the MB_ type; returns the button, or
// STRING_MISSING_RESULT when the string does not exist.
int MessageBoxId(UINT type, int id, ...);

// The memory reserve: 1024 bytes held from the start (HoldMemoryReserve) and freed once
// when memory runs out, telling the user to save (ReleaseMemoryReserve, string 313: true
// when it did, false when the reserve was already gone); FreeMemoryReserve frees it quietly
// at the end of the session.
void HoldMemoryReserve();
bool ReleaseMemoryReserve();
void FreeMemoryReserve();

// Shows string id (formatted) in the message field in a chosen style (progress texts,
// information); returns 0 when the string does not exist.
int ShowStatusMessage(int style, int id, ...);

// Clears the message field.
void ClearMessage();

// Sets a field's text and style and repaints it; the caller keeps text alive.
void SetStatusField(int field, const char *text, int style);

// Shows EchoText in the command field: pending (active) or finished.
void SetCommandField(const char *text, bool active);

// Creates the status font ("Helv", 10 points) if it does not exist yet.
void CreateStatusFont();
void ReleaseStatusFont(); // deletes it (WM_DESTROY)

// Recomputes the status line's height and its fields' widths and positions.
void LayoutStatusLine();

// Draws the status line within rect (part of the window's paint).
void PaintStatusLine(HDC hdc, const RECT *rect);

// Shows the cursor's line and column and the position in per cent.
void UpdatePositionFields(std::uint32_t line, std::uint32_t column, std::uint32_t total);

// After a language change: reloads "Caps", lays the status line out, adapts the rows.
void ReloadStatusTexts();

// Shows or hides FIELD_CHARSET after a change of the character-set mode.
void ShowCharSetField();

// Sets the Caps (FIELD_CAPS) or Num (FIELD_NUM) indicator on or off.
void SetLockIndicator(int field, bool on);

// The top of the status line in client coordinates.
int StatusLineTop();

// Loads string id + LanguageBase into buffer (size bytes); returns its length, 0 if missing.
int LoadMessageString(int id, char *buffer, int size);

// Formats string id + LanguageBase with a va_list into buffer (MESSAGE_SIZE bytes, cut
// there);
// returns false when the string does not exist.
bool FormatMessageString(char *buffer, int id, std::va_list args);

// Puts the fields, their texts and digit counts back to their start state (tests).
void ResetStatusLine();

// For tests and diagnostics: a field's text as a plain string, its style and colour.
std::string StatusFieldText(int field);
int StatusFieldStyle(int field);
COLORREF StatusFieldColor(int field);

// For tests: the number of error beeps ShowMessage/SetStatusField have given.
extern int ErrorBeepCount;
// Error messages shown in the message field since the start (beeping or not).
extern int ErrorMessageCount;
