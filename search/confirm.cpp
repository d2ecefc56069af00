// ConfirmReplace: the modal question of a confirmed substitution ("Olmar - Replace"),
// reopened where its last button press left it.
#include "search/substitute.h"

#include "app/app.h"
#include "platform/user.h"
#include "resources/ids.h"

int (*ConfirmReplaceHook)() = nullptr;

namespace {

constexpr int ID_REPLACE = IDOK;                       // "&Y: Replace"
constexpr int ID_SEARCH_ON = CTL_CONFIRM_REPLACE_SKIP; // "&N: Search again"
constexpr int ID_CANCEL = IDCANCEL;                    // "Cancel"

bool PositionKnown = false; // a button was pressed before: open at that place
RECT LastRect;              // the dialog's rectangle at that press

// The button ids and the answers they give.
struct ConfirmButton {
  int id;     // control id
  int answer; // CONFIRM_ value
};
constexpr ConfirmButton ConfirmButtons[] = {
    {ID_REPLACE, CONFIRM_REPLACE},
    {ID_SEARCH_ON, CONFIRM_SKIP},
    {ID_CANCEL, CONFIRM_STOP},
};
static_assert(sizeof ConfirmButtons / sizeof ConfirmButtons[0] == 3);

BOOL SubstChkCallback(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    if (PositionKnown)
      SetWindowPos(dialog, HWND(), LastRect.left, LastRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  for (const ConfirmButton &b : ConfirmButtons) {
    if (static_cast<int>(LOWORD(wParam)) != b.id) continue;
    GetWindowRect(dialog, &LastRect);
    PositionKnown = true;
    EndDialog(dialog, b.answer);
    return TRUE;
  }
  return FALSE;
}

} // namespace

int ConfirmReplace() {
  if (ConfirmReplaceHook) return ConfirmReplaceHook();
  int answer =
      DialogBox(hInst, static_cast<UINT>(IDD_CONFIRM_REPLACE + LanguageBase), MainWindow, SubstChkCallback);
  return answer < 0 ? CONFIRM_STOP : answer;
}
