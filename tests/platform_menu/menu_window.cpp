/*
 * Gives menu tests a real window whose procedure logs menu-related messages and can run a test's
 * callbacks while a message is being handled. The constructor enters the new window in a map from
 * handle value to object, and the procedure uses that map to find the log and the callbacks.
 * Messages then go on to DefWindowProc, except a timer message taken by a callback. Posted
 * messages reach the log only once the queue has been run.
 */
#include "tests/platform_menu/menu_window.h"

#include "platform/user_test.h"

#include <map>

namespace {
std::map<WORD, MenuWindow *> Windows;
constexpr const char *CLASS_NAME = "Olmar menu test";

LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = Windows.find(hwnd.value);
  MenuWindow *w = it == Windows.end() ? nullptr : it->second;
  // A message that arrives before the constructor has stored the object, or after the destructor
  // has erased it, gets default handling and is not logged.
  if (!w) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
  case WM_INITMENUPOPUP:
  case WM_COMMAND:
  case WM_SYSCOMMAND:
  case WM_SIZE:
  case WM_KEYDOWN: w->log.push_back({message, wParam, lParam}); break;
  default: break;
  }
  if (message == WM_INITMENUPOPUP && w->onInitPopup)
    w->onInitPopup(FromParam<HMENU>(wParam), LOWORD(static_cast<DWORD>(lParam)));
  if (message == WM_TIMER && w->onTimer) {
    w->onTimer(static_cast<UINT>(wParam));
    return 0;
  }
  if (message == WM_PAINT) ++w->paints;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void RegisterOnce() {
  static bool done = false;
  if (done) return;
  WNDCLASS wc;
  wc.lpfnWndProc = Proc;
  wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
  wc.lpszClassName = CLASS_NAME;
  // Set only on success, so a failed registration is tried again with the next window.
  done = RegisterClass(&wc) != 0;
}
} // namespace

MenuWindow::MenuWindow(HMENU menu, bool show) {
  RegisterOnce();
  hwnd = CreateWindow(CLASS_NAME, "Menus", WS_OVERLAPPEDWINDOW, 40, 40, 480, 320, HWND(), menu, HINSTANCE(),
                      nullptr);
  if (hwnd) {
    Windows[hwnd.value] = this;
    if (show) {
      ShowWindow(hwnd, SW_SHOWNORMAL);
      PumpMessages();
    }
  }
  // Drops what creation and the first showing logged, so a test starts with an empty log.
  log.clear();
}

MenuWindow::~MenuWindow() {
  CloseAllMenus();
  if (IsWindow(hwnd)) DestroyWindow(hwnd);
  // Erased after DestroyWindow, so messages sent during destruction still find the object.
  Windows.erase(hwnd.value);
  PumpMessages();
}

std::vector<LoggedMessage> MenuWindow::Messages(UINT message) const {
  std::vector<LoggedMessage> out;
  for (const LoggedMessage &m : log)
    if (m.message == message) out.push_back(m);
  return out;
}

std::vector<UINT> MenuWindow::MenuSequence() const {
  std::vector<UINT> out;
  for (const LoggedMessage &m : log)
    if (m.message == WM_INITMENUPOPUP || m.message == WM_COMMAND) out.push_back(m.message);
  return out;
}

void PumpMessages() {
  // Ends after three empty looks in a row. Qt events run between them and may post new messages,
  // which restart the count.
  for (int idle = 0; idle < 3;) {
    MSG msg;
    if (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
      idle = 0;
      // A quit message is swallowed here and does not end the loop.
      if (msg.message == WM_QUIT) continue;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    } else {
      ++idle;
      ProcessQtEvents();
    }
  }
}

void PressKey(HWND hwnd, int vk, const char *utf8Text, UINT mods) {
  SimulateKey(hwnd, vk, utf8Text, mods);
  PumpMessages();
}
