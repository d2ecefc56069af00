// Test support of the USER layer: scripted message-box answers, the log of every box
// shown, the beep counter, and plain functions that feed input through the real Qt event
// path (no Qt type appears here). Only test programs include this header.
//
// Message boxes. MessageBox takes the next scripted answer when there is one (the box is
// still created, logged and run through our own modal loop, and closed by the answer once
// the queue is idle, so what was posted or invalidated before the box is handled in it);
// without a script it answers with its default button when no user can answer (the
// offscreen platform) — so a test never hangs in a box.
#pragma once

#include "platform/types.h"

#include <string>
#include <vector>

// One message box that was shown.
struct MessageBoxRecord {
  HWND owner;                       // the owner given
  std::string title;                // the caption shown ("Error" for a null caption)
  std::string text;                 // the text (1252)
  UINT type = 0;                    // the MB_ type
  int answer = 0;                   // the ID it returned
  std::vector<std::string> buttons; // the buttons' texts as shown (1252, with their "&")
};

void MessageBoxScriptAnswer(int id);                  // queue an answer (IDOK, IDYES, ...) for the next box
void MessageBoxClearScript();                         // drop the answers not yet used
int MessageBoxScriptLeft();                           // answers not yet used
const std::vector<MessageBoxRecord> &MessageBoxLog(); // every box since the last reset, oldest first
void MessageBoxResetLog();                            // empties the log

bool NobodyCanAnswer(); // boxes take their default answer (the offscreen platform)

extern int MessageBeepCount; // beeps since the start (tests may reset it to 0)
extern UINT LastBeepType;    // the type of the last MessageBeep

// Input through Qt: each call builds the Qt event and delivers it to the window's widget
// as the window system would; the resulting messages are in our queue afterwards (call
// PeekMessage/DispatchMessage to see them). mods is a set of TEST_MOD_ bits.
constexpr UINT TEST_MOD_SHIFT = 0x1;  // Shift held
constexpr UINT TEST_MOD_CTRL = 0x2;   // Ctrl held
constexpr UINT TEST_MOD_ALT = 0x4;    // Alt held
constexpr UINT TEST_MOD_KEYPAD = 0x8; // the key is on the keypad

// A key press (and release unless pressOnly) of virtual key vk producing the UTF-8 text
// (e.g. "a", "A", "\xc3\xa9", "" for none); autoRepeat marks a repeated press.
void SimulateKey(HWND hwnd, int vk, const char *utf8Text, UINT mods, bool pressOnly = false,
                 bool autoRepeat = false);
void SimulateKeyRelease(HWND hwnd, int vk, UINT mods); // the release alone
void SimulateText(HWND hwnd, const char *utf8Text); // text committed by an input method (composed characters)

// Mouse at client point (x, y): button is VK_LBUTTON, VK_RBUTTON or VK_MBUTTON.
void SimulateMouseMove(HWND hwnd, int x, int y, UINT mods);
void SimulateMouseDown(HWND hwnd, int button, int x, int y, UINT mods);
void SimulateMouseUp(HWND hwnd, int button, int x, int y, UINT mods);
void SimulateMouseDoubleClick(HWND hwnd, int button, int x, int y,
                              UINT mods); // the second press as Qt sends it
void SimulateMouseLeave(HWND hwnd, int screenX,
                        int screenY); // the pointer left the window's widget for a screen point
void SimulateWheel(HWND hwnd, int x, int y, int delta,
                   UINT mods); // delta > 0 away from the user (120 a notch)

// Processes pending Qt events (timers, posted Qt events) without taking a message.
void ProcessQtEvents();

// Pixel of what Qt would show on the screen for the window (the image with the caret
// overlay applied), as a COLORREF; CLR_INVALID outside.
COLORREF ScreenPixel(HWND hwnd, int x, int y);

// The pixels shown for a client rectangle of the window, grabbed from the screen as the
// window system has them (the X server's under xcb, Qt's backing store offscreen), row by
// row as COLORREFs; empty when the platform cannot grab the window.
std::vector<COLORREF> GrabShownPixels(HWND hwnd, const RECT &rect);

// The thumb position a scroll-bar control shows on the screen (which can differ from
// GetScrollPos while the thumb is dragged or until the program sets it); -1 for no bar.
int ShownThumbPosition(HWND bar);

// The names and state of the default fixed-pitch face the layer verified at start.
const char *DefaultFixedFace();
