// What every settings page uses: the numeric field check, the frame's commands, the
// repaint after a change, and the empty page that stands where no page is built yet.
#include "settings/dialog.h"
#include "settings/pages_internal.h"

#include "app/app.h"
#include "command/motion.h"
#include "display/caret.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "platform/user.h"
#include "resources/ids.h"

#include <cctype>
#include <climits>

namespace {
constexpr int NUMERIC_TEXT_MAX = 30; // characters a numeric field holds

void Refuse(HWND page, int id, int message) {
  char text[STRING_SIZE];
  LoadMessageString(message, text, sizeof text);
  MessageBox(page, text, "", MB_OK | MB_ICONERROR);
  HWND field = GetDlgItem(page, id);
  SendMessage(page, WM_NEXTDLGCTL, ToParam(field), TRUE);
}
} // namespace

bool ReadNumericField(HWND page, int id, long minimum, long maximum, long *value) {
  // Read past the field's 30 characters, so that a longer text is judged whole and never
  // cut into a number it does not say.
  char text[4 * NUMERIC_TEXT_MAX];
  GetDlgItemText(page, id, text, sizeof text);
  const char *p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  if (!std::isdigit(static_cast<unsigned char>(*p))) {
    Refuse(page, id, IDS_BAD_NUMBER);
    return false;
  }
  long long n = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
    if (n <= LONG_MAX) n = n * 10 + (*p - '0'); // beyond every limit: never wrapped
  while (*p == ' ' || *p == '\t') ++p;
  if (*p) {
    Refuse(page, id, IDS_BAD_NUMBER);
    return false;
  }
  if (negative) n = -n;
  if (n < minimum) {
    Refuse(page, id, IDS_VALUE_TOO_SMALL);
    return false;
  }
  if (n > maximum) {
    Refuse(page, id, IDS_VALUE_TOO_LARGE);
    return false;
  }
  *value = static_cast<long>(n);
  return true;
}

int FrameCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(static_cast<std::uintptr_t>(lParam)) != 0) return 0;
  int id = LOWORD(wParam);
  return id == IDOK || id == IDCANCEL || id == CTL_SETTINGS_APPLY || id == ID_STORE ? id : 0;
}

void RepaintWholeText() {
  if (!MainWindow) return;
  bool had = RemoveCaret();
  ComputeLeftMargin();
  RedrawAll();
  RefreshDesiredX();
  if (had) ShowEditCaret();
}

BOOL EmptyPageHandler(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && FrameCommand(wParam, lParam)) {
    PageAccepted = true;
    return TRUE;
  }
  return FALSE;
}
