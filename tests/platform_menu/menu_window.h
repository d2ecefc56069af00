// A top-level test window for the menu tests: its procedure logs the messages it gets,
// lets a test act on WM_INITMENUPOPUP and WM_TIMER, and passes everything to
// DefWindowProc as a program's main window does.
#pragma once

#include "platform/user.h"
#include "platform/user_menu_internal.h"

#include <functional>
#include <vector>

struct LoggedMessage {
  UINT message;  // the message
  WPARAM wParam; // its parameters
  LPARAM lParam;
};

class MenuWindow {
public:
  explicit MenuWindow(HMENU menu, bool show = true); // creates (and shows) the window with this bar
  ~MenuWindow();                                     // destroys it if still alive
  MenuWindow(const MenuWindow &) = delete;
  MenuWindow &operator=(const MenuWindow &) = delete;

  HWND hwnd;                                                  // the window
  std::vector<LoggedMessage> log;                             // menu-related messages, oldest first
  std::function<void(HMENU popup, int position)> onInitPopup; // runs inside WM_INITMENUPOPUP
  std::function<void(UINT id)> onTimer;                       // runs inside WM_TIMER
  int paints = 0;                                             // WM_PAINT messages handled

  std::vector<LoggedMessage> Messages(UINT message) const; // the logged ones of one kind
  std::vector<UINT> MenuSequence() const;                  // WM_INITMENUPOPUP / WM_COMMAND in order
};

// Runs the queue (translating keys) until it has been empty for a moment.
void PumpMessages();

// Presses a key at the window through the Qt event path (Alt+letter, F10, ...), then runs
// the queue so the window procedure and DefWindowProc see it.
void PressKey(HWND hwnd, int vk, const char *utf8Text, UINT mods);
