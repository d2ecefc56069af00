// How the program meets its user: the display it will be shown on, and the headless run
// (no display anyone can see), in which message boxes and error messages go to standard
// error and boxes take their default answer at once. Only the program's own start turns
// the headless run on; tests of the program in-process leave it off.
#pragma once

constexpr int DISPLAY_VISIBLE = 0;     // a display (X server or other) the program can be shown on
constexpr int DISPLAY_NONE = 1;        // no display: the offscreen platform will be used
constexpr int DISPLAY_UNREACHABLE = 2; // DISPLAY names an X server that cannot be reached

// Looks at the environment (QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY) before anything is
// shown, and connects to the X server once to see that it answers.
int ProbeDisplay();
// Closes the probe's connection (once the application has connected itself).
void ReleaseDisplayProbe();

void SetHeadlessRun(bool on);
bool HeadlessRun();

// Writes "olmar: " and the text and a line end to standard error. The program's own
// strings are code page 1252 and file names are the system's bytes (UTF-8): what is
// valid UTF-8 passes as it is, every other byte is taken as 1252.
void WriteToStandardError(const char *text);

// Message boxes with the stop icon (errors) shown since the start, in any run.
extern int ErrorBoxCount;
