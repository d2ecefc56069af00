/*
 * Gives each test a shown window whose procedure logs every message, then lets Hook answer before
 * DefWindowProc does. Log and Hook are static because the procedure gets no fixture object, so
 * SetUp and TearDown reset them around each test. Pump moves messages from the queue to the
 * procedure; Messages and Notifications filter what was logged.
 */
#include "tests/platform_user/fixture.h"

const char TestClass[] = "Olmar test window";
const char TestClassNoDbl[] = "Olmar test window, single clicks";

std::vector<Logged> UserTest::Log;
std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> UserTest::Hook;

LRESULT UserTest::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Logged l;
  l.hwnd = hwnd;
  l.msg = msg;
  l.wParam = wParam;
  l.lParam = lParam;
  l.shiftDown = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  l.ctrlDown = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  Log.push_back(l);
  if (Hook)
    if (std::optional<LRESULT> r = Hook(hwnd, msg, wParam, lParam)) return *r;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void UserTest::SetUp() {
  static bool registered = false;
  // Registering the same class name again would fail, so this is done once per process.
  if (!registered) {
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = Proc;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = TestClass;
    ASSERT_NE(RegisterClass(&wc), 0);
    wc.style = 0;
    wc.lpszClassName = TestClassNoDbl;
    ASSERT_NE(RegisterClass(&wc), 0);
    registered = true;
  }
  Hook = nullptr;
  win = MakeTopLevel(TestClass, 50, 60, 400, 300);
  ASSERT_TRUE(win);
  SetFocus(win);
  Pump();
  Log.clear();
  MessageBoxClearScript();
}

void UserTest::TearDown() {
  // Cleared first, because a hook may refer to locals of the test body, which no longer exist when
  // the destruction messages arrive.
  Hook = nullptr;
  if (IsWindow(win)) DestroyWindow(win);
  ReleaseCapture();
  Pump();
  ProcessQtEvents();
  Log.clear();
}

HWND UserTest::MakeTopLevel(const char *cls, int x, int y, int width, int height) {
  HWND h = CreateWindow(cls, "test", WS_OVERLAPPEDWINDOW, x, y, width, height, HWND(), HMENU(), HINSTANCE(),
                        nullptr);
  if (h) ShowWindow(h, SW_SHOWNORMAL);
  return h;
}

void UserTest::Pump() {
  MSG msg;
  // The cap ends the loop even if handlers keep posting new messages.
  for (int i = 0; i < 2000 && PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

std::vector<Logged> UserTest::Messages(HWND hwnd, UINT first, UINT last) const {
  std::vector<Logged> out;
  for (const Logged &l : Log)
    if (l.hwnd == hwnd && l.msg >= first && l.msg <= last) out.push_back(l);
  return out;
}

// Matches the control id alone, whichever window logged the message.
std::vector<WORD> UserTest::Notifications(UINT id) const {
  std::vector<WORD> out;
  for (const Logged &l : Log)
    if (l.msg == WM_COMMAND && l.wParam == id) out.push_back(HIWORD(static_cast<std::uintptr_t>(l.lParam)));
  return out;
}
