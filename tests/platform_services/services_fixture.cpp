/*
 * One window procedure serves the test windows of every class and finds the ServicesWindow behind
 * a handle through a static map. It records a message, offers it to that window's answer, then
 * falls back to DefWindowProc. The constructor adds the map entry and the destructor removes it,
 * while PumpAll and PumpUntil drain the queue.
 */
#include "tests/platform_services/services_fixture.h"

#include "platform/kernel.h"
#include "platform/user_test.h"

#include <map>

namespace {
std::map<WORD, ServicesWindow *> &Live() {
  static std::map<WORD, ServicesWindow *> live;
  return live;
}

LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = Live().find(hwnd.value);
  // Messages that arrive while CreateWindow still runs find no entry, so they are neither recorded
  // nor answered.
  if (it != Live().end()) {
    ServicesWindow *w = it->second;
    if (message >= WM_USER || message == WM_DROPFILES)
      w->received.push_back({message, wParam, lParam, (GetKeyState(VK_SHIFT) & 0x8000) != 0});
    LRESULT result = 0;
    if (w->answer && w->answer(message, wParam, lParam, &result)) return result;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void Register(const char *className) {
  static std::vector<std::string> done;
  for (const std::string &name : done)
    if (name == className) return;
  WNDCLASS wc;
  wc.lpfnWndProc = Proc;
  wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
  wc.lpszClassName = className;
  if (RegisterClass(&wc)) done.emplace_back(className);
}
} // namespace

ServicesWindow::ServicesWindow(const char *text, const char *className) {
  Register(className);
  hwnd = CreateWindow(className, text, WS_OVERLAPPEDWINDOW, 60, 60, 400, 300, HWND(), HMENU(), HINSTANCE(),
                      nullptr);
  if (hwnd) {
    Live()[hwnd.value] = this;
    ShowWindow(hwnd, SW_SHOWNORMAL);
    PumpAll();
  }
}

ServicesWindow::~ServicesWindow() {
  if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
  // Erased after DestroyWindow, so messages sent during the destruction still reach this object.
  Live().erase(hwnd.value);
  PumpAll();
}

int ServicesWindow::Count(UINT message) const {
  int n = 0;
  for (const ReceivedMessage &m : received) n += m.message == message;
  return n;
}

void PumpAll() {
  ProcessQtEvents();
  MSG msg;
  while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) break;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

bool PumpUntil(const std::function<bool()> &done, int timeoutMs) {
  DWORD start = GetTickCount();
  while (!done()) {
    // The unsigned difference stays right when the tick count wraps, and done() gets one last try
    // after the time is up.
    if (GetTickCount() - start > static_cast<DWORD>(timeoutMs)) return done();
    PumpAll();
    Yield();
  }
  return true;
}
