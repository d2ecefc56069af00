// The settings frame: opening and closing, the pages, OK, Apply and Cancel, the focus
// walks, the default push button and the pump's pre-filter. See settings/dialog.h.
#include "settings/dialog.h"
#include "settings/pages_internal.h"

#include "app/app.h"
#include "app/pump.h"
#include "display/status.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "print/print.h"
#include "resources/ids.h"

#include <cstring>

SettingsPage SettingsPages[SETTINGS_PAGES + 1] = {
    {nullptr, DisplayPageHandler, HWND(), IDD_PAGE_DISPLAY, CTL_PAGE_DISPLAY_SHOW_MATCH,
     CTL_PAGE_DISPLAY_MAX_SCROLL},
    {nullptr, EditPageHandler, HWND(), IDD_PAGE_EDIT, CTL_PAGE_EDIT_INITIAL_INSERT, CTL_PAGE_EDIT_MAGIC},
    {nullptr, FilesPageHandler, HWND(), IDD_PAGE_FILES, CTL_PAGE_FILES_THRESHOLD, CTL_PAGE_FILES_LOWER_CASE},
    {nullptr, ColorsPageHandler, HWND(), IDD_PAGE_COLORS, CTL_PAGE_COLORS_FIRST_SQUARE + 16,
     CTL_PAGE_COLORS_BROWSE},
    {nullptr, FontsPageHandler, HWND(), IDD_PAGE_FONTS, CTL_PAGE_FONTS_TEXT_CHANGE,
     CTL_PAGE_FONTS_HEX_CHANGE},
    {nullptr, PrintPageHandler, HWND(), IDD_PAGE_PRINT, CTL_PAGE_PRINT_LEFT, CTL_PAGE_PRINT_CHANGE_FONT},
    {nullptr, LanguagePageHandler, HWND(), IDD_PAGE_LANGUAGE, CTL_PAGE_LANGUAGE_ENGLISH,
     CTL_PAGE_LANGUAGE_AUTOMATIC},
    {nullptr, nullptr, HWND(), 0, 0, 0},
};
HWND SettingsDialog;
int CurrentPage = PAGE_DISPLAY;
bool PageAccepted;
int PagesBeingCreated;
POINT SettingsPosition{SETTINGS_NOT_PLACED, 0};

namespace {

constexpr int LABEL_BUFFER_SIZE = 100;
constexpr int FOCUS_WALK_TRIES = 6;
constexpr int PAGE_BUTTONS[] = {CTL_PAGE_COLORS_BROWSE, CTL_PAGE_PRINT_CHANGE_FONT,
                                CTL_PAGE_FONTS_TEXT_CHANGE, CTL_PAGE_FONTS_HEX_CHANGE,
                                CTL_PAGE_COLORS_CHOOSE}; // open sub-dialogs, default of the page

char LabelBuffer[LABEL_BUFFER_SIZE]; // string 912, cut at its commas
int LabelsBase;                      // the language base the labels were loaded for (0: none)
int BaseAtOpen;                      // the language base when the dialog opened
bool ReopenAfterClose;               // a language change: command 133 once the frame is gone
bool Closing;                        // the pages have been ended

// The default-button state.
HWND FocusSeen;     // the control that had the focus at the last evaluation
HWND DefaultDrawn;  // the button drawn as the default
HWND EnterWindow;   // Enter sends EnterId to this window
int EnterId = IDOK; // ...

bool IsPageButton(int id) {
  for (int b : PAGE_BUTTONS)
    if (b == id) return true;
  return false;
}

HWND PageWindow() { return SettingsDialog ? SettingsPages[CurrentPage].window : HWND(); }

// The page a window belongs to (it or its parent is the page), or -1.
int PageOf(HWND hwnd) {
  for (int i = 0; SettingsPages[i].handler; ++i) {
    HWND p = SettingsPages[i].window;
    if (p && (p == hwnd || GetParent(hwnd) == p)) return i;
  }
  return -1;
}

int CreatingIndex = -1; // the page whose CreateDialog runs (its window is not known yet)

void LoadLabels() {
  if (LabelsBase == LanguageBase) return;
  LabelsBase = LanguageBase;
  LoadString(hInst, static_cast<UINT>(IDS_SETTINGS_TABS + LanguageBase), LabelBuffer, sizeof LabelBuffer);
  char *p = LabelBuffer;
  for (int i = 0; SettingsPages[i].handler; ++i) {
    SettingsPages[i].label = p;
    char *comma = std::strchr(p, ',');
    if (!comma) {
      p += std::strlen(p);
      continue;
    }
    *comma = 0;
    p = comma + 1;
  }
}

// A tab stop that can take the focus (its own visible style: the dialog itself may not be
// shown yet when the first walk runs).
bool Focusable(HWND h) {
  LONG style = h ? GetWindowLong(h, GWL_STYLE) : 0;
  return (style & WS_TABSTOP) && (style & WS_VISIBLE) && IsWindowEnabled(h);
}

// The focus walk: up to six ids from start (step +1 or -1); the first tab stop wins, else
// the last control found.
HWND WalkFrom(HWND page, int start, int step) {
  HWND last;
  for (int i = 0; i < FOCUS_WALK_TRIES; ++i) {
    HWND h = GetDlgItem(page, start + i * step);
    if (!h) continue;
    last = h;
    if (Focusable(h)) return h;
  }
  return last;
}

void FocusControl(HWND control) {
  if (!control) return;
  HWND parent = GetParent(control);
  SendMessage(parent, WM_NEXTDLGCTL, ToParam(control), TRUE);
}

void FocusChoiceButton() {
  int id = IsDlgButtonChecked(SettingsDialog, CTL_SETTINGS_PERMANENT) ? CTL_SETTINGS_PERMANENT
                                                                      : CTL_SETTINGS_TEMPORARY;
  FocusControl(GetDlgItem(SettingsDialog, id));
}

// Gives the page at index a window, counting the creation so that its set-up
// notifications do not enable Apply.
bool CreatePage(int index) {
  SettingsPage &p = SettingsPages[index];
  if (p.window) return true;
  ++PagesBeingCreated;
  CreatingIndex = index;
  p.window =
      CreateDialog(hInst, static_cast<UINT>(p.templateId + LanguageBase), SettingsDialog, SUBSETCALLBACK);
  CreatingIndex = -1;
  --PagesBeingCreated;
  return p.window != HWND();
}

// Puts the page's sub-dialog buttons back to plain ones and its default to 102.
void RestorePageDefaults(HWND page) {
  SendMessage(page, DM_SETDEFID, CTL_NO_DEFAULT, 0);
  for (int id : PAGE_BUTTONS)
    if (HWND b = GetDlgItem(page, id)) SendMessage(b, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
}

// Shows the page at index (creating it), selected in the strip; the focus goes into it
// unless the strip has it.
void ShowPage(int index) {
  HWND strip = GetDlgItem(SettingsDialog, CTL_SETTINGS_TAB_STRIP);
  bool stripFocused = GetFocus() == strip;
  if (HWND old = PageWindow(); old && index != CurrentPage) ShowWindow(old, SW_HIDE);
  CurrentPage = index;
  SendMessage(strip, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  bool existed = SettingsPages[index].window != HWND();
  if (!CreatePage(index)) return;
  HWND page = SettingsPages[index].window;
  if (existed && (index == PAGE_COLORS || index == PAGE_FONTS)) RestorePageDefaults(page);
  ShowWindow(page, SW_SHOW);
  SetWindowPos(page, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  if (!stripFocused) FocusControl(WalkFrom(page, SettingsPages[index].forwardStart, 1));
  PostMessage(SettingsDialog, WM_COMMAND, CMD_DEFAULT_BUTTON, 0);
}

int PageCount() {
  int n = 0;
  while (SettingsPages[n].handler) ++n;
  return n;
}

void StepPage(bool back) {
  int n = PageCount();
  ShowPage(back ? (CurrentPage + n - 1) % n : (CurrentPage + 1) % n);
}

// Sends a frame command to every page that exists; false (that page now current) when
// one does not accept.
bool SendToPages(int command) {
  for (int i = 0; SettingsPages[i].handler; ++i) {
    HWND page = SettingsPages[i].window;
    if (!page) continue;
    PageAccepted = false;
    SendMessage(page, WM_COMMAND, static_cast<WPARAM>(command), 0);
    if (!PageAccepted) {
      if (i != CurrentPage) ShowPage(i);
      return false;
    }
  }
  return true;
}

// Ends every page with command, destroys them and closes the frame.
void ClosePages(int command) {
  Closing = true;
  for (int i = 0; SettingsPages[i].handler; ++i) {
    HWND page = SettingsPages[i].window;
    if (!page) continue;
    SendMessage(page, WM_COMMAND, static_cast<WPARAM>(command), 0);
    SettingsPages[i].window = HWND();
    DestroyWindow(page);
  }
  PostMessage(SettingsDialog, WM_CLOSE, 0, 0);
}

void Confirm(int command) {
  if (IsDlgButtonChecked(SettingsDialog, CTL_SETTINGS_PERMANENT) && !SendToPages(ID_STORE)) return;
  if (!SendToPages(command)) return;
  if (command == CTL_SETTINGS_APPLY) {
    HWND apply = GetDlgItem(SettingsDialog, CTL_SETTINGS_APPLY);
    if (GetFocus() == apply) FocusControl(GetDlgItem(SettingsDialog, IDOK));
    EnableWindow(apply, FALSE);
    PostMessage(SettingsDialog, WM_COMMAND, CMD_DEFAULT_BUTTON, 0);
    if (LanguageBase == BaseAtOpen) return;
    ReopenAfterClose = true;
  }
  ClosePages(command);
}

void SetDefault(HWND dialog, int id) {
  SendMessage(dialog, DM_SETDEFID, static_cast<WPARAM>(id), 0);
  DefaultDrawn = GetDlgItem(dialog, id);
}

// Re-evaluates the default push button from the control that has the focus.
void UpdateDefaultButton() {
  HWND focus = GetFocus();
  HWND page = PageWindow();
  if (!focus || !IsChild(SettingsDialog, focus)) {
    FocusSeen = DefaultDrawn = EnterWindow = HWND();
    EnterId = IDOK;
    return;
  }
  FocusSeen = focus;
  int id = GetDlgCtrlID(focus);
  HWND parent = GetParent(focus);
  if (parent == SettingsDialog && id >= IDOK && id <= CTL_SETTINGS_APPLY) {
    if (page) SendMessage(page, DM_SETDEFID, CTL_NO_DEFAULT, 0);
    SetDefault(SettingsDialog, id);
    EnterWindow = SettingsDialog;
    EnterId = id;
  } else if (page && parent == page && IsPageButton(id)) {
    SetDefault(SettingsDialog, CTL_NO_DEFAULT);
    SetDefault(page, id);
    EnterWindow = page;
    EnterId = id;
  } else {
    if (page) SendMessage(page, DM_SETDEFID, CTL_NO_DEFAULT, 0);
    SetDefault(SettingsDialog, IDOK);
    EnterWindow = SettingsDialog;
    EnterId = IDOK;
  }
}

void PressEnter() {
  // The focus may have moved without a message through the queue (focus changes are sent
  // here): the default is judged from where it is now.
  UpdateDefaultButton();
  HWND page = PageWindow();
  LRESULT def = SendMessage(SettingsDialog, DM_GETDEFID, 0, 0);
  int id = LOWORD(static_cast<std::uintptr_t>(def));
  if (id == CTL_NO_DEFAULT && page)
    id = LOWORD(static_cast<std::uintptr_t>(SendMessage(page, DM_GETDEFID, 0, 0)));
  if (page && IsPageButton(id)) {
    HWND b = GetDlgItem(page, id);
    if (b && IsWindowEnabled(b))
      SendMessage(page, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(b.value, BN_CLICKED));
    return;
  }
  HWND target = EnterWindow && IsWindow(EnterWindow) ? EnterWindow : SettingsDialog;
  HWND b = GetDlgItem(target, EnterId);
  if (b && !IsWindowEnabled(b)) {
    MessageBeep(0);
    return;
  }
  SendMessage(target, WM_COMMAND, static_cast<WPARAM>(EnterId), MAKELPARAM(b.value, BN_CLICKED));
}

void OnInitDialog(HWND dialog) {
  SettingsDialog = dialog; // the pages are created before CreateDialog returns
  SendMessage(GetDlgItem(dialog, CTL_SETTINGS_TAB_STRIP), TCM_DELETEALLITEMS, 0, 0);
  if (SettingsPosition.x != SETTINGS_NOT_PLACED)
    SetWindowPos(dialog, HWND(), SettingsPosition.x, SettingsPosition.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  for (int id : {CTL_SETTINGS_PROFILE_LABEL, CTL_SETTINGS_PROFILE, CTL_SETTINGS_PROFILE_TEXT})
    ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
  LoadLabels();
  HWND strip = GetDlgItem(dialog, CTL_SETTINGS_TAB_STRIP);
  for (int i = 0; SettingsPages[i].handler; ++i)
    SendMessage(strip, TCM_INSERTITEM, static_cast<WPARAM>(i),
                reinterpret_cast<LPARAM>(SettingsPages[i].label));
  SendMessage(strip, TCM_SETCURSEL, static_cast<WPARAM>(CurrentPage), 0);
  CheckRadioButton(dialog, CTL_SETTINGS_PERMANENT, CTL_SETTINGS_TEMPORARY, CTL_SETTINGS_TEMPORARY);
  if (CreatePage(CurrentPage)) {
    HWND page = SettingsPages[CurrentPage].window;
    ShowWindow(page, SW_SHOW);
    SetWindowPos(page, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    HWND first = WalkFrom(page, SettingsPages[CurrentPage].forwardStart, 1);
    PostMessage(dialog, WM_COMMAND, CMD_FOCUS_PAGE, static_cast<LPARAM>(ToParam(first)));
  }
  EnableWindow(GetDlgItem(dialog, CTL_SETTINGS_APPLY), FALSE);
}

void OnClose(HWND dialog) {
  if (!Closing) { // the close box: as Cancel
    ClosePages(IDCANCEL);
    return;
  }
  if (MainWindow) {
    EnableWindow(MainWindow, TRUE);
    SetActiveWindow(MainWindow);
    SetFocus(MainWindow);
  }
  RECT r;
  GetWindowRect(dialog, &r);
  SettingsPosition = POINT{r.left, r.top};
  SettingsDialog = HWND();
  FocusSeen = DefaultDrawn = EnterWindow = HWND();
  DestroyWindow(dialog);
  if (ReopenAfterClose && MainWindow) PostMessage(MainWindow, WM_COMMAND, IDM_SETTINGS, 0);
  ReopenAfterClose = false;
}

void OnCommand(HWND dialog, int id, WORD code, LPARAM lParam) {
  switch (id) {
  case CMD_FOCUS_PAGE: FocusControl(FromParam<HWND>(static_cast<std::uintptr_t>(lParam))); return;
  case CMD_DEFAULT_BUTTON: UpdateDefaultButton(); return;
  case CTL_SENTINEL_FIRST:
  case CTL_SENTINEL_LAST:
    if (code == EN_SETFOCUS && PageWindow()) {
      const SettingsPage &p = SettingsPages[CurrentPage];
      FocusControl(id == CTL_SENTINEL_FIRST ? WalkFrom(p.window, p.backwardStart, -1)
                                            : WalkFrom(p.window, p.forwardStart, 1));
    }
    return;
  case CTL_NO_DEFAULT:
  case IDOK:
    if (code == BN_CLICKED && !Closing) Confirm(IDOK);
    return;
  case CTL_SETTINGS_APPLY:
    if (code == BN_CLICKED && !Closing) Confirm(CTL_SETTINGS_APPLY);
    return;
  case IDCANCEL:
    if (code == BN_CLICKED && !Closing) ClosePages(IDCANCEL);
    return;
  default: (void)dialog; return;
  }
}

} // namespace

// The dialog procedure of every page: the page's handler, then the common work.
BOOL SUBSETCALLBACK(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  int index = PageOf(page);
  if (index < 0) index = CreatingIndex;
  BOOL result = FALSE;
  if (index >= 0) result = SettingsPages[index].handler(page, message, wParam, lParam);
  if (message != WM_COMMAND || !SettingsDialog) return result;
  int id = LOWORD(wParam);
  WORD code = HIWORD(static_cast<std::uintptr_t>(lParam));
  bool fromControl = LOWORD(static_cast<std::uintptr_t>(lParam)) != 0;
  if (!fromControl) return result;
  if (code == EN_SETFOCUS && id == CTL_SENTINEL_FIRST) {
    FocusControl(GetDlgItem(SettingsDialog, CTL_SETTINGS_TAB_STRIP));
    return TRUE;
  }
  if (code == EN_SETFOCUS && id == CTL_SENTINEL_LAST) {
    FocusChoiceButton();
    return TRUE;
  }
  if (((code == BN_CLICKED && !IsPageButton(id)) || code == EN_CHANGE) && PagesBeingCreated == 0 && !Closing)
    EnableApply();
  return result;
}

// The frame's dialog procedure.
BOOL SETTINGSCALLBACK(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG: OnInitDialog(dialog); return FALSE;
  case WM_COMMAND:
    OnCommand(dialog, LOWORD(wParam), HIWORD(static_cast<std::uintptr_t>(lParam)), lParam);
    return TRUE;
  case WM_NOTIFY: {
    auto *header = reinterpret_cast<const NMHDR *>(lParam);
    if (header && header->code == TCN_SELCHANGE) {
      int index = static_cast<int>(SendMessage(header->hwndFrom, TCM_GETCURSEL, 0, 0));
      if (index >= 0 && index < PageCount()) ShowPage(index);
    }
    return TRUE;
  }
  case WM_CLOSE: OnClose(dialog); return TRUE;
  case WM_DESTROY: // also when the main window goes first
    if (SettingsDialog == dialog) SettingsDialog = HWND();
    for (int i = 0; SettingsPages[i].handler; ++i) SettingsPages[i].window = HWND();
    ForgetPendingTextColour();
    return FALSE;
  default: return FALSE;
  }
}

void EnableApply() {
  if (SettingsDialog) EnableWindow(GetDlgItem(SettingsDialog, CTL_SETTINGS_APPLY), TRUE);
}

void OpenSettingsDialogAt(int page) {
  if (page >= 0) CurrentPage = page;
  if (SettingsDialog) {
    ShowPage(CurrentPage);
    SetActiveWindow(SettingsDialog);
    return;
  }
  BaseAtOpen = LanguageBase;
  Closing = false;
  ReopenAfterClose = false;
  HWND dialog =
      CreateDialog(hInst, static_cast<UINT>(IDD_SETTINGS + LanguageBase), MainWindow, SETTINGSCALLBACK);
  if (!dialog) {
    SettingsDialog = HWND();
    return;
  }
  SettingsDialog = dialog;
  if (MainWindow) EnableWindow(MainWindow, FALSE);
}

bool FilterSettingsMessage(MSG *msg) {
  if (!SettingsDialog || !IsWindow(SettingsDialog)) return false;
  HWND outer = SettingsDialog;
  HWND page = PageWindow();
  HWND parent = GetParent(msg->hwnd);
  HWND grand = parent ? GetParent(parent) : HWND();
  auto belongs = [&](HWND d) { return d && (msg->hwnd == d || parent == d || grand == d); };
  bool toPage = page && (msg->hwnd == page || parent == page || grand == page);
  if (!toPage && !belongs(outer)) return false;
  HWND dialog = toPage ? page : outer;
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  bool shift = GetKeyState(VK_SHIFT) < 0;
  switch (msg->message) {
  case WM_KEYUP:
  case WM_LBUTTONDOWN:
  case WM_SETFOCUS:
  case WM_KILLFOCUS:
    PostMessage(outer, WM_COMMAND, CMD_DEFAULT_BUTTON, 0);
    IsDialogMessage(dialog, msg);
    return true;
  case WM_KEYDOWN:
    switch (static_cast<int>(msg->wParam)) {
    case VK_PRIOR:
    case VK_NEXT:
      if (!ctrl) break;
      StepPage(msg->wParam == static_cast<WPARAM>(VK_PRIOR));
      return true;
    case VK_TAB:
      if (ctrl) {
        StepPage(shift);
        return true;
      }
      PostMessage(outer, WM_COMMAND, CMD_DEFAULT_BUTTON, 0);
      break;
    case VK_RETURN: PressEnter(); return true;
    case VK_ESCAPE:
      PostMessage(outer, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(outer, IDCANCEL).value, BN_CLICKED));
      return true;
    default: break;
    }
    break;
  case WM_SYSKEYDOWN:
  case WM_SYSCHAR: {
    // The key-down carries a key code, the character a 1252 character ("ÜDT" in German).
    int letter = AnsiUpperChar(static_cast<int>(msg->wParam & 0xFF));
    char frameLetters[16] = "";
    LoadMessageString(IDS_APT, frameLetters, sizeof frameLetters);
    bool forFrame = false;
    for (const char *p = frameLetters; *p && letter > ' '; ++p)
      forFrame = forFrame || AnsiUpperChar(static_cast<BYTE>(*p)) == letter;
    if (forFrame) {
      if (toPage) msg->hwnd = GetDlgItem(outer, IDOK);
      IsDialogMessage(outer, msg);
    } else if (page) {
      if (!toPage) {
        HWND start = GetDlgItem(page, SettingsPages[CurrentPage].forwardStart);
        if (start) msg->hwnd = start;
      }
      IsDialogMessage(page, msg);
    } else {
      IsDialogMessage(outer, msg);
    }
    return true;
  }
  default: break;
  }
  IsDialogMessage(dialog, msg);
  return true;
}

namespace {

[[maybe_unused]] const bool SettingsPumped = [] {
  PumpClient.filter[PUMP_FILTER_SETTINGS] = FilterSettingsMessage;
  return true;
}();

} // namespace
