// ":cd" and ":chdir": change the working directory and show it.
//
// A relative current file name names another file once the directory changes; the text
// then no longer holds "the file CurrentName names", so NotEdited is set and the next
// write under that name asks first. Names are handed to the system as the bytes they are
// (no OEM conversion: that would change a name's bytes), and there are no drives here.
#include "app/options.h"
#include "excmd/excmd.h"
#include "excmd/excmd_internal.h"

#include "app/app.h"
#include "display/status.h"
#include "files/arglist.h"
#include "files/readfile.h"
#include "platform/kernel.h"
#include "resources/ids.h"
#include "settings/settings.h"
#include "store/charclass.h"

#include <cstring>

namespace {

constexpr int CWD_SIZE = 260;

bool IsSeparator(char c) { return CharClass[static_cast<unsigned char>(c)] & CC_PATHSEP; }
bool HasDrive(const char *s) { return s[0] && s[1] == ':'; }

// May the directory named by arg lie on another drive than the current one?
bool MayChangeDrive(const char *arg) {
  if (IsSeparator(arg[0]) && IsSeparator(arg[1])) return true;
  if (!HasDrive(arg)) return false;
  char cwd[CWD_SIZE];
  if (!DosGetCwd(cwd, sizeof cwd) || !HasDrive(cwd)) return true;
  return cwd[0] != arg[0];
}

// Does the current file name mean another file after changing to arg?
bool NameDependsOnDirectory(const char *arg) {
  const char *name = CurrentName;
  if (!name[0]) return false;
  if (IsSeparator(name[0]) && IsSeparator(name[1])) return false;
  if (HasDrive(name) && IsSeparator(name[2])) return false;
  if (IsSeparator(name[0])) return MayChangeDrive(arg);
  return true;
}

// Removes one trailing separator, except a root ("/", "c:\").
void CutTrailingSeparator(char *arg) {
  std::size_t n = std::strlen(arg);
  if (n < 2 || !IsSeparator(arg[n - 1])) return;
  if (n == 3 && HasDrive(arg)) return;
  arg[n - 1] = '\0';
}

int ShowWorkingDirectory() {
  char cwd[CWD_SIZE];
  if (!DosGetCwd(cwd, sizeof cwd)) {
    ShowMessage(IDS_NO_CWD);
    return 0;
  }
  if (LowerCaseFnames) AnsiLower(cwd);
  ShowStatusMessage(STYLE_PROGRESS, IDS_WORKING_DIR, cwd);
  return 1;
}

} // namespace

int ChangeDirectory(char *arg) {
  if (!arg[0]) return ShowWorkingDirectory();
  bool depends = NameDependsOnDirectory(arg);
  if (depends && Modified && !QuerySaveChanges(MainWindow, QSC_CHDIR)) return 0;
  CutTrailingSeparator(arg);
  if (DosChDir(arg) != 0) {
    ShowMessage(terse ? IDS_CD_FAILED_TERSE : IDS_CD_FAILED, arg);
    return 0;
  }
  NotEdited = depends;
  return ShowWorkingDirectory();
}
