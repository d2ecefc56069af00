// Ending the editor from ":q", ":wq", ":x" and the window's close, with the rule that a
// first quit while more files of the list wait is only a warning.
#include "excmd/excmd.h"
#include "excmd/excmd_internal.h"

#include "app/app.h"
#include "display/status.h"
#include "files/arglist.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "settings/settings.h"

bool QuitInProgress = false;

int QuitEditor(int fromClose) {
  if (ArgCurrent >= ArgCount - 1 || QuitIfMoreFiles || ForceFlag || QuitWarned) {
    SaveWindowPlacement();
    QuitInProgress = true;
    if (MainWindow) DestroyWindow(MainWindow);
    return 1;
  }
  SetQuitWarned(1);
  if (fromClose) MessageBoxId(MB_OK | MB_ICONEXCLAMATION, IDS_MORE_FILES_BOX);
  else ShowMessage(IDS_MORE_FILES);
  return 0;
}
