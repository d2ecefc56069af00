// STAND-IN (test code only, weak definitions) for the USER services the platform layer has
// not landed yet: message boxes with their test log, beeps, system colours and metrics,
// the focus. A real definition in the platform library replaces each of these at link
// time; delete this file as soon as the platform provides them all.
#include "platform/user.h"
#include "platform/user_test.h"

#include <vector>

namespace {
std::vector<MessageBoxRecord> &Log() {
  static std::vector<MessageBoxRecord> log;
  return log;
}
std::vector<int> &Script() {
  static std::vector<int> script;
  return script;
}
HWND FocusWindow;
} // namespace

__attribute__((weak)) int MessageBeepCount = 0;
__attribute__((weak)) UINT LastBeepType = 0;

__attribute__((weak)) int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  int answer = IDOK;
  if (!Script().empty()) {
    answer = Script().front();
    Script().erase(Script().begin());
  } else if ((type & 0x0F) == MB_YESNO || (type & 0x0F) == MB_YESNOCANCEL) {
    answer = IDYES;
  }
  Log().push_back({owner, caption ? caption : "Error", text ? text : "", type, answer});
  return answer;
}
__attribute__((weak)) BOOL MessageBeep(UINT type) {
  ++MessageBeepCount;
  LastBeepType = type;
  return TRUE;
}
__attribute__((weak)) void MessageBoxScriptAnswer(int id) { Script().push_back(id); }
__attribute__((weak)) void MessageBoxClearScript() { Script().clear(); }
__attribute__((weak)) int MessageBoxScriptLeft() { return static_cast<int>(Script().size()); }
__attribute__((weak)) const std::vector<MessageBoxRecord> &MessageBoxLog() { return Log(); }
__attribute__((weak)) void MessageBoxResetLog() { Log().clear(); }
__attribute__((weak)) COLORREF GetSysColor(int) { return 0; }
__attribute__((weak)) int GetSystemMetrics(int index) { return index == SM_CYSCREEN ? 768 : 16; }
__attribute__((weak)) HWND SetFocus(HWND hwnd) {
  HWND old = FocusWindow;
  FocusWindow = hwnd;
  return old;
}
__attribute__((weak)) HWND GetFocus() { return FocusWindow; }

// Caret, pointer and capture: no window of these tests shows them.
__attribute__((weak)) BOOL CreateCaret(HWND, HBITMAP, int, int) { return TRUE; }
__attribute__((weak)) BOOL DestroyCaret() { return TRUE; }
__attribute__((weak)) BOOL SetCaretPos(int, int) { return TRUE; }
__attribute__((weak)) BOOL ShowCaret(HWND) { return TRUE; }
__attribute__((weak)) BOOL HideCaret(HWND) { return TRUE; }
__attribute__((weak)) HCURSOR LoadCursor(HINSTANCE, LPCSTR) { return HCURSOR(); }
__attribute__((weak)) HCURSOR LoadCursor(HINSTANCE, int) { return HCURSOR(); }
__attribute__((weak)) HCURSOR SetCursor(HCURSOR) { return HCURSOR(); }
__attribute__((weak)) int ShowCursor(BOOL) { return 0; }
__attribute__((weak)) BOOL GetCursorPos(POINT *pt) {
  pt->x = pt->y = 0;
  return TRUE;
}
__attribute__((weak)) HWND GetCapture() { return HWND(); }
__attribute__((weak)) BOOL ReleaseCapture() { return TRUE; }
__attribute__((weak)) HWND SetCapture(HWND) { return HWND(); }
// The message field's tooltip (command mode): nothing shows one here.
void DestroyFieldTip();
__attribute__((weak)) void DestroyFieldTip() {}
