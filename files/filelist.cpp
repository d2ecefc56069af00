// The File list dialog: every entry of the argument list, the current one selected;
// "&Edit File" (or a double click) edits the selected file.
#include "files/arglist.h"

#include "app/app.h"
#include "files/filemsg.h"
#include "files/readfile.h"
#include "platform/user.h"
#include "resources/ids.h"

#include <string>

namespace {

void EditSelected(HWND dialog) {
  LRESULT selected = SendDlgItemMessage(dialog, CTL_FILE_LIST_LIST, LB_GETCURSEL, 0, 0);
  if (selected == LB_ERR || !ArgName(static_cast<int>(selected))) return;
  if (!QuerySaveChanges(dialog, QSC_AUTOWRITE)) return; // the user stays in the dialog
  ArgCurrent = static_cast<int>(selected);
  Modified = false;
  ReadTextFile(ArgName(ArgCurrent), false);
  EndDialog(dialog, IDOK);
}

BOOL ARGSCALLBACK(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    for (int i = 0; i < ArgCount; ++i) {
      std::string shown = ShownFileName(ArgName(i)); // UTF-8 names in 1252, other bytes escaped
      SendDlgItemMessage(dialog, CTL_FILE_LIST_LIST, LB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(shown.c_str()));
    }
    SendDlgItemMessage(dialog, CTL_FILE_LIST_LIST, LB_SETCURSEL, static_cast<WPARAM>(ArgCurrent), 0);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  WORD notification = HIWORD(static_cast<std::uintptr_t>(lParam));
  switch (LOWORD(wParam)) {
  case CTL_FILE_LIST_LIST:
    if (notification == LBN_DBLCLK) EditSelected(dialog);
    else if (notification == LBN_SELCHANGE) SendMessage(dialog, DM_SETDEFID, IDOK, 0);
    return TRUE;
  case IDOK: EditSelected(dialog); return TRUE;
  case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
  default: return FALSE;
  }
}

} // namespace

void ShowFileList() {
  DialogBox(hInst, static_cast<UINT>(IDD_FILE_LIST + LanguageBase), MainWindow, ARGSCALLBACK);
}
