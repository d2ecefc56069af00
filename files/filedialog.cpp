// The Open, Insert File and Save As dialogs.
#include "files/readfile.h"

#include "app/options.h"
#include "app/pump.h"
#include "display/status.h"
#include "platform/commdlg.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/ids.h"

#include <cstring>

namespace {

constexpr int FILTER_SIZE = 80;
constexpr int CUSTOM_FILTER_SIZE = 262;

char Filter[FILTER_SIZE]; // string 291 with its commas turned into NULs
char CustomFilter[CUSTOM_FILTER_SIZE];
char TitleBuffer[NAME_SIZE];
char InsertTitle[NAME_SIZE];

// Filter is filled once, its first byte marking it as loaded. Each comma becomes a NUL, so the
// fallback text turns into the pair "All Files (*.*)" and "*.*", and the NUL left behind the last
// comma ends the list as the dialog expects.
void LoadFilter() {
  if (Filter[0]) return;
  if (LoadMessageString(IDS_FILTER_ALL, Filter, FILTER_SIZE - 1) <= 0)
    std::strcpy(Filter, "All Files (*.*),*.*,");
  for (char *p = Filter; *p; ++p)
    if (*p == ',') *p = 0;
}

bool RunDialog(FileDialogMode mode, char *cwd) {
  LoadFilter();
  OPENFILENAME ofn;
  ofn.hwndOwner = MainWindow;
  ofn.lpstrFilter = Filter;
  ofn.lpstrCustomFilter = CustomFilter;
  ofn.nMaxCustFilter = CUSTOM_FILTER_SIZE;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = DialogFileName;
  ofn.nMaxFile = NAME_SIZE;
  ofn.lpstrFileTitle = TitleBuffer;
  ofn.nMaxFileTitle = NAME_SIZE;
  ofn.lpstrInitialDir = cwd;
  ofn.lpstrDefExt = "";
  bool readOnly = readonly || viewonly;
  if (mode == FILEDLG_OPEN) {
    // A name with no file behind it is accepted after a prompt; EditRead then starts a one-line
    // text under that name.
    ofn.Flags = OFN_CREATEPROMPT | OFN_PATHMUSTEXIST | (readOnly ? OFN_READONLY : 0);
  } else if (mode == FILEDLG_INSERT) {
    if (!InsertTitle[0]) LoadMessageString(IDS_INSERT_FILE_TITLE, InsertTitle, sizeof InsertTitle);
    ofn.lpstrTitle = InsertTitle;
    // An insert must leave the current directory as it was, and needs a file that exists.
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | (readOnly ? OFN_READONLY : 0);
  } else {
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
  }
  BOOL chosen = mode == FILEDLG_SAVE ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
  // The dialog hands the state of its read-only box back in Flags. EditRead combines it with the
  // read-only options; a cancelled dialog leaves the earlier value.
  if (chosen && mode == FILEDLG_OPEN) ReadOnlyDialogChoice = (ofn.Flags & OFN_READONLY) != 0;
  return chosen != FALSE;
}

} // namespace

bool AskFileToOpen(FileDialogMode mode) {
  char cwd[NAME_SIZE];
  if (!DosGetCwd(cwd, sizeof cwd)) cwd[0] = 0;
  // A save keeps the name already in DialogFileName as its proposal.
  if (mode != FILEDLG_SAVE) DialogFileName[0] = 0;
  for (int attempt = 0;; ++attempt) {
    if (RunDialog(mode, cwd)) return true;
    DWORD error = CommDlgExtendedError();
    // Zero means the user cancelled, so there is no error to report.
    if (error == 0) return false;
    // The proposed name itself can make the dialog fail. It is dropped and the dialog tried again,
    // on the first attempt only, so a repeated refusal cannot loop here.
    if (mode == FILEDLG_SAVE && error == FNERR_INVALIDFILENAME && attempt == 0) {
      DialogFileName[0] = 0;
      continue;
    }
    if (ReleaseMemoryReserve()) {
      if (mode == FILEDLG_SAVE) continue;
      return false;
    }
    char format[MESSAGE_SIZE];
    char text[MESSAGE_SIZE];
    if (LoadMessageString(IDS_DIALOG_ERROR, format, sizeof format) <= 0)
      std::strcpy(format, "Unexpected error %04lx");
    wsprintf(text, format, static_cast<unsigned long>(error));
    MessageBox(MainWindow, text, nullptr, MB_OK | MB_ICONERROR);
    return false;
  }
}
