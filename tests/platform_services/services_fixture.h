// A top-level window of a test class whose procedure records what it receives and lets a
// test answer messages itself, and small helpers to pump our queue.
#pragma once

#include "platform/user.h"

#include <functional>
#include <string>
#include <vector>

struct ReceivedMessage {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  bool shift = false; // GetKeyState(VK_SHIFT) while it was handled
};

class ServicesWindow {
public:
  // A visible top-level window of class className with caption text.
  explicit ServicesWindow(const char *text = "Services", const char *className = "PsTestWindow");
  ~ServicesWindow();
  ServicesWindow(const ServicesWindow &) = delete;
  ServicesWindow &operator=(const ServicesWindow &) = delete;

  HWND hwnd;
  std::vector<ReceivedMessage> received; // every message at or above WM_USER, and WM_DROPFILES
  // Answers a message instead of DefWindowProc when it returns true (result in *result).
  std::function<bool(UINT, WPARAM, LPARAM, LRESULT *)> answer;

  int Count(UINT message) const;
};

// Dispatches every queued message (and the Qt events behind them).
void PumpAll();
// Pumps until done() or about timeoutMs passed; returns done().
bool PumpUntil(const std::function<bool()> &done, int timeoutMs = 5000);
