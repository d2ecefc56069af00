// STAND-IN (test code only, weak definitions) for the message boxes and beeps of the USER
// layer, which have not landed yet, with the test log and scripted answers that
// platform/user_test.h promises. A real definition in the platform library takes the
// place of each weak one at link time; delete this file once the platform has them.
#include "platform/user.h"
#include "platform/user_test.h"
#include "command/specialkeys.h"

#include <deque>
#include <vector>

namespace {

std::vector<MessageBoxRecord> &BoxLog() {
  static std::vector<MessageBoxRecord> log;
  return log;
}

std::deque<int> &Answers() {
  static std::deque<int> answers;
  return answers;
}

// The answer of a box nobody can click: its default button.
int DefaultAnswer(UINT type) {
  static constexpr int firstButton[] = {IDOK, IDOK, IDABORT, IDYES, IDYES, IDRETRY};
  static constexpr int secondButton[] = {IDOK, IDCANCEL, IDRETRY, IDNO, IDNO, IDCANCEL};
  UINT buttons = type & MB_TYPEMASK;
  if (buttons > MB_RETRYCANCEL) buttons = MB_OK;
  return (type & MB_DEFMASK) == MB_DEFBUTTON2 ? secondButton[buttons] : firstButton[buttons];
}

} // namespace

__attribute__((weak)) int MessageBeepCount = 0;
__attribute__((weak)) UINT LastBeepType = 0;

__attribute__((weak)) int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  int answer = DefaultAnswer(type);
  if (!Answers().empty()) {
    answer = Answers().front();
    Answers().pop_front();
  }
  BoxLog().push_back({owner, caption != nullptr ? caption : "Error", text != nullptr ? text : "", type, answer});
  return answer;
}

__attribute__((weak)) BOOL MessageBeep(UINT type) {
  ++MessageBeepCount;
  LastBeepType = type;
  return TRUE;
}

__attribute__((weak)) void MessageBoxScriptAnswer(int id) { Answers().push_back(id); }
__attribute__((weak)) void MessageBoxClearScript() { Answers().clear(); }
__attribute__((weak)) int MessageBoxScriptLeft() { return static_cast<int>(Answers().size()); }
__attribute__((weak)) const std::vector<MessageBoxRecord> &MessageBoxLog() { return BoxLog(); }
__attribute__((weak)) void MessageBoxResetLog() { BoxLog().clear(); }

// The pointer, the caret and the focus: the windows of these tests are never shown, so
// these only keep the state a caller may read back.
namespace {
HWND FocusWindow;
int PointerCount = 0;
} // namespace

__attribute__((weak)) HCURSOR LoadCursor(HINSTANCE, int id) { return HCURSOR(static_cast<WORD>(id & 0xFF)); }
__attribute__((weak)) HCURSOR SetCursor(HCURSOR cursor) { return cursor; }
__attribute__((weak)) int ShowCursor(BOOL show) { return show ? ++PointerCount : --PointerCount; }
__attribute__((weak)) BOOL GetCursorPos(POINT *pt) {
  *pt = POINT{-1000, -1000};
  return TRUE;
}
__attribute__((weak)) BOOL CreateCaret(HWND, HBITMAP, int, int) { return TRUE; }
__attribute__((weak)) BOOL DestroyCaret() { return TRUE; }
__attribute__((weak)) BOOL SetCaretPos(int, int) { return TRUE; }
__attribute__((weak)) BOOL ShowCaret(HWND) { return TRUE; }
__attribute__((weak)) BOOL HideCaret(HWND) { return TRUE; }
__attribute__((weak)) int GetSystemMetrics(int) { return 16; }
__attribute__((weak)) COLORREF GetSysColor(int) { return 0; }
__attribute__((weak)) HWND GetFocus() { return FocusWindow; }
__attribute__((weak)) HWND SetFocus(HWND hwnd) {
  HWND old = FocusWindow;
  FocusWindow = hwnd;
  return old;
}
// The status field's tooltip belongs to the command subsystem, not landed yet either.
__attribute__((weak)) void DestroyFieldTip() {}
