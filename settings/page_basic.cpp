// The Display, Edit and Files pages: check boxes that mirror flags, numeric fields and the
// page-file and tags texts. On OK, Apply and 1012 the check boxes are taken first, then
// the fields in order; a field that fails stops the page there.
#include "settings/dialog.h"
#include "settings/pages_internal.h"

#include "app/app.h"
#include "app/options.h"
#include "display/status.h"
#include "files/readfile.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "settings/settings.h"
#include "store/charclass.h"
#include "store/pagefile.h"
#include "undo/undo.h"

#include <cstdlib>
#include <cstring>

namespace {

// A check box and the flag it mirrors: an option or a plain setting.
struct CheckRow {
  int id;
  // Each row sets exactly one of option and flag. The loops below test option first and
  // dereference flag without a null test, so a row with neither would crash.
  OptionValue *option;
  bool *flag;
};

bool Checked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }

void FillChecks(HWND page, const CheckRow *rows, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    // An option counts as on for any nonzero value, so 5 shows as checked.
    bool on = rows[i].option ? *rows[i].option != 0 : *rows[i].flag;
    CheckDlgButton(page, rows[i].id, on ? BST_CHECKED : BST_UNCHECKED);
  }
}

// Takes the check boxes; returns a bit per row that changed.
unsigned TakeChecks(HWND page, const CheckRow *rows, std::size_t n) {
  // Bit i stands for row i, so the CHANGED_ masks depend on the order of the tables. Toggling just
  // row 3 returns 8.
  unsigned changed = 0;
  for (std::size_t i = 0; i < n; ++i) {
    bool on = Checked(page, rows[i].id);
    bool was = rows[i].option ? *rows[i].option != 0 : *rows[i].flag;
    if (on != was) changed |= 1u << i;
    // An option is written back as 1 or 0 even when its box did not change: a value of 5 becomes 1
    // without setting a bit.
    if (rows[i].option) *rows[i].option = on ? 1 : 0;
    else *rows[i].flag = on;
  }
  return changed;
}

// ---- Display ----------------------------------------------------------------------------

constexpr CheckRow DisplayChecks[] = {
    {CTL_PAGE_DISPLAY_SHOW_MATCH, &showmatch, nullptr},
    {CTL_PAGE_DISPLAY_TERSE, &terse, nullptr},
    {CTL_PAGE_DISPLAY_AUTO_RESTORE, nullptr, &AutoRestore},
    {CTL_PAGE_DISPLAY_LINE_NUMBERS, &LineNumber, nullptr},
    {CTL_PAGE_DISPLAY_REFRESH_BITMAP, nullptr, &RefreshBackground},
    {CTL_PAGE_DISPLAY_HEX_ADDRESS, nullptr, &HexLineNumbers},
};
// Row positions in DisplayChecks: line numbers are row 3 and hexadecimal addresses row 5.
// Inserting or moving rows means changing these shifts.
constexpr unsigned CHANGED_LINE_NUMBERS = 1u << 3;
constexpr unsigned CHANGED_HEX_ADDRESSES = 1u << 5;

// With "Permanent setting" checked the frame sends ID_STORE before OK or Apply, so this runs
// twice. The second pass finds the values already taken and does not ask for another repaint.
bool ApplyDisplay(HWND page, int command) {
  unsigned changed = TakeChecks(page, DisplayChecks, std::size(DisplayChecks));
  // A switch that affects just the other view is stored without repainting: changing hexadecimal
  // addresses matters in hex mode, line numbers outside it.
  bool repaint =
      ((changed & CHANGED_LINE_NUMBERS) && !HexMode) || ((changed & CHANGED_HEX_ADDRESSES) && HexMode);
  long tab, scroll;
  bool ok = ReadNumericField(page, CTL_PAGE_DISPLAY_TAB_STOP, 1, 80, &tab);
  if (ok) {
    // Compared before TabStop is overwritten, since the old value is gone afterwards. A new
    // MaxScroll needs no repaint.
    if (tab != TabStop) repaint = true;
    TabStop = static_cast<OptionValue>(tab);
    ok = ReadNumericField(page, CTL_PAGE_DISPLAY_MAX_SCROLL, 0, 80, &scroll);
    if (ok) MaxScroll = static_cast<OptionValue>(scroll);
  }
  // Comes before the failure return because values may already be in effect. With tab stop 4
  // accepted and scroll 99 refused, TabStop stays 4 and the text must show it.
  if (repaint) RepaintWholeText();
  if (!ok) return false;
  if (command == ID_STORE) SaveDisplayPage();
  return true;
}

// ---- Edit -------------------------------------------------------------------------------

constexpr CheckRow EditChecks[] = {
    {CTL_PAGE_EDIT_INITIAL_INSERT, nullptr, &DefaultInsert},
    {CTL_PAGE_EDIT_AUTO_WRITE, &autowrite, nullptr},
    {CTL_PAGE_EDIT_AUTO_INDENT, &autoindent, nullptr},
    {CTL_PAGE_EDIT_WRAP_POS, nullptr, &WrapPos},
    {CTL_PAGE_EDIT_FULL_ROW, nullptr, &FullRowExtend},
    {CTL_PAGE_EDIT_READ_ONLY, &readonly, nullptr},
    {CTL_PAGE_EDIT_WRAP_SCAN, &wrapscan, nullptr},
    {CTL_PAGE_EDIT_IGNORE_CASE, &ignorecase, nullptr},
    {CTL_PAGE_EDIT_MAGIC, &magic, nullptr},
};
// The position of the read-only row in EditChecks, counted from 0; it must follow that table.
constexpr unsigned CHANGED_READONLY = 1u << 5;
constexpr long UNDO_KB_LIMIT = 64L * 65536L; // a number of KB from here on is unlimited

void ShowUndoLimit(HWND page) {
  char text[40];
  // Limits of 2 GB and more are negative as a LONG, and the DWORD cast restores them: 3145728 KB
  // is held as -1073741824 and shown as 3145728 again. Odd bytes are rounded down to whole KB.
  if (UndoLimit == UNDO_UNLIMITED) LoadMessageString(IDS_UNLIMITED, text, sizeof text);
  else wsprintf(text, "%lu", static_cast<unsigned long>(static_cast<DWORD>(UndoLimit)) / 1024);
  SetDlgItemText(page, CTL_PAGE_EDIT_UNDO_MEMORY, text);
}

// The undo memory as typed: a number of KB below 4194304, anything else unlimited.
LONG ReadUndoLimit(HWND page) {
  char text[64];
  GetDlgItemText(page, CTL_PAGE_EDIT_UNDO_MEMORY, text, sizeof text);
  const char *p = text;
  while (*p == ' ' || *p == '\t') ++p;
  // An empty field, a word or a minus sign all end here, so this field cannot make the page
  // refuse.
  if (*p < '0' || *p > '9') return UNDO_UNLIMITED;
  long long kb = 0;
  // Once the limit is reached further digits are skipped without being added, so a long number
  // cannot overflow kb. Text after the digits is ignored: "512 KB" gives 512, or 524288 bytes.
  for (; *p >= '0' && *p <= '9'; ++p)
    if (kb < UNDO_KB_LIMIT) kb = kb * 10 + (*p - '0');
  return kb < UNDO_KB_LIMIT ? static_cast<LONG>(kb * 1024) : UNDO_UNLIMITED;
}

bool ApplyEdit(HWND page, int command) {
  unsigned changed = TakeChecks(page, EditChecks, std::size(EditChecks));
  // Done on a change of the box alone, so applying another setting leaves the current file's own
  // read-only state as it is.
  if (changed & CHANGED_READONLY) ReadOnlyFile = readonly != 0; // the file being edited too
  UndoLimit = ReadUndoLimit(page);
  // Writes back what was understood, so "0512x" becomes "512".
  ShowUndoLimit(page);
  long shift;
  // A refusal here leaves the check boxes and the undo limit already in effect, but nothing is
  // saved to the profile.
  if (!ReadNumericField(page, CTL_PAGE_EDIT_SHIFT_WIDTH, 1, 80, &shift)) return false;
  ShiftWidth = static_cast<OptionValue>(shift);
  if (command == ID_STORE) SaveEditPage();
  return true;
}

// ---- Files ------------------------------------------------------------------------------

constexpr CheckRow FilesChecks[] = {{CTL_PAGE_FILES_LOWER_CASE, nullptr, &LowerCaseFnames},
                                    {CTL_PAGE_FILES_QUIT, nullptr, &QuitIfMoreFiles}};
constexpr int FilesHidden[] = {CTL_PAGE_FILES_BACKUP, CTL_PAGE_FILES_BACKUP_EXT_LABEL,
                               CTL_PAGE_FILES_BACKUP_EXT, CTL_PAGE_FILES_SERVER_EXPAND,
                               CTL_PAGE_FILES_SERVER_NAME_LABEL};
constexpr int LOWER_CASE_X = 14, LOWER_CASE_Y = 107; // where 1005 moves, in dialog units
constexpr int PATH_SIZE = 260;

// The folder controls follow 1064: disabled with the system's folder shown, or enabled
// with the chosen one.
void ShowFolderState(HWND page) {
  // The state comes from the box, not from UseSystemTempFolder, so it also follows clicks not yet
  // applied. A folder typed but not applied is replaced when the box is toggled.
  bool system = Checked(page, CTL_PAGE_FILES_SYSTEM_TEMP);
  EnableWindow(GetDlgItem(page, CTL_PAGE_FILES_FOLDER_LABEL), !system);
  EnableWindow(GetDlgItem(page, CTL_PAGE_FILES_FOLDER), !system);
  char dir[PATH_SIZE] = "";
  if (system) {
    if (!GetUserTempDir(dir, sizeof dir)) dir[0] = 0;
  } else if (TmpDirectory) {
    lstrcpyn(dir, TmpDirectory, sizeof dir);
  }
  SetDlgItemText(page, CTL_PAGE_FILES_FOLDER, dir);
}

void InitFiles(HWND page) {
  for (int id : FilesHidden) ShowWindow(GetDlgItem(page, id), SW_HIDE);
  HWND lower = GetDlgItem(page, CTL_PAGE_FILES_LOWER_CASE);
  RECT place{LOWER_CASE_X, LOWER_CASE_Y, 0, 0};
  // Converts dialog units to pixels for the page's font. The window rectangle read next is in
  // screen coordinates, so just its width and height are used.
  MapDialogRect(page, &place);
  RECT r;
  GetWindowRect(lower, &r);
  MoveWindow(lower, place.left, place.top, r.right - r.left, r.bottom - r.top, TRUE);
  FillChecks(page, FilesChecks, std::size(FilesChecks));
  // Without a chosen folder the system's is used, whatever the flag says.
  bool system = UseSystemTempFolder || !TmpDirectory || !*TmpDirectory;
  CheckDlgButton(page, CTL_PAGE_FILES_SYSTEM_TEMP, system ? BST_CHECKED : BST_UNCHECKED);
  // Must follow CheckDlgButton, because it reads the box.
  ShowFolderState(page);
  SetDlgItemText(page, CTL_PAGE_FILES_TAGS, Tags ? Tags : "");
  SetDlgItemInt(page, CTL_PAGE_FILES_THRESHOLD, static_cast<UINT>(PageThreshold), TRUE);
}

bool ApplyFiles(HWND page, int command) {
  TakeChecks(page, FilesChecks, std::size(FilesChecks));
  char text[PATH_SIZE];
  // While the box is checked the folder field displays the system's folder, so it is not read; the
  // chosen folder is cleared instead.
  if (Checked(page, CTL_PAGE_FILES_SYSTEM_TEMP)) {
    SetStringOption(&TmpDirectory, "");
    UseSystemTempFolder = true;
  } else {
    GetDlgItemText(page, CTL_PAGE_FILES_FOLDER, text, sizeof text);
    SetStringOption(&TmpDirectory, text);
    // An empty folder field falls back to the system's folder even with the box unchecked.
    UseSystemTempFolder = !TmpDirectory || !*TmpDirectory;
  }
  GetDlgItemText(page, CTL_PAGE_FILES_TAGS, text, sizeof text);
  SetStringOption(&Tags, text);
  long threshold;
  // Checked last: an invalid threshold keeps the dialog open, with the folder and tags above
  // already changed.
  if (!ReadNumericField(page, CTL_PAGE_FILES_THRESHOLD, PAGE_THRESHOLD_MIN, PAGE_THRESHOLD_MAX, &threshold))
    return false;
  PageThreshold = static_cast<LONG>(threshold);
  if (command == ID_STORE) SaveFilesPage();
  return true;
}

// The part every page handler shares: the frame's commands.
BOOL Answer(HWND page, WPARAM wParam, LPARAM lParam, bool (*apply)(HWND, int)) {
  int command = FrameCommand(wParam, lParam);
  if (!command) return FALSE;
  // SendToPages clears PageAccepted before each page, so a refusal needs just to leave it alone.
  // Cancel is accepted without calling apply.
  if (command == IDCANCEL || apply(page, command)) PageAccepted = true;
  return TRUE;
}

} // namespace

BOOL DisplayPageHandler(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG:
    FillChecks(page, DisplayChecks, std::size(DisplayChecks));
    SetDlgItemInt(page, CTL_PAGE_DISPLAY_TAB_STOP, static_cast<UINT>(TabStop), TRUE);
    SetDlgItemInt(page, CTL_PAGE_DISPLAY_MAX_SCROLL, static_cast<UINT>(MaxScroll), TRUE);
    return TRUE;
  case WM_COMMAND: return Answer(page, wParam, lParam, ApplyDisplay);
  default: return FALSE;
  }
}

BOOL EditPageHandler(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG:
    FillChecks(page, EditChecks, std::size(EditChecks));
    ShowUndoLimit(page);
    SetDlgItemInt(page, CTL_PAGE_EDIT_SHIFT_WIDTH, static_cast<UINT>(ShiftWidth), TRUE);
    return TRUE;
  case WM_COMMAND: return Answer(page, wParam, lParam, ApplyEdit);
  default: return FALSE;
  }
}

BOOL FilesPageHandler(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG: InitFiles(page); return TRUE;
  case WM_COMMAND:
    // The notification code travels in the high word of lParam. Returning TRUE does not keep
    // SUBSETCALLBACK from enabling Apply for this click.
    if (LOWORD(wParam) == CTL_PAGE_FILES_SYSTEM_TEMP &&
        HIWORD(static_cast<std::uintptr_t>(lParam)) == BN_CLICKED) {
      ShowFolderState(page);
      return TRUE;
    }
    return Answer(page, wParam, lParam, ApplyFiles);
  default: return FALSE;
  }
}
