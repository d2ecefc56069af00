// The message pump and the busy bracket. The main loop and every long operation run the
// same pump: PumpMessages(true) blocks for the next message, PumpMessages(false) drains
// what is pending so that a long operation stays responsive and can be interrupted.
#include "shell/shell.h"

#include "display/caret.h"
#include "display/paint.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "excmd/cmdline.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "print/print.h"
#include "resources/ids.h"
#include "search/dialog.h"
#include "settings/dialog.h"
#include "settings/settings.h"
#include "shell/clipboard.h"
#include "shell/toolbar.h"

namespace {

// The modeless dialogs whose keys the pump hands over before anything else: each filter
// returns true when its dialog is open and the message was its own (and handled).
using ModelessFilter = bool (*)(MSG *msg);

// Ctrl+Tab moves between the search dialog and the main window (or the settings dialog,
// which keeps Ctrl+Tab for its pages unless the key comes from the search dialog's controls).
bool SwitchToOrFromSearchDialog(MSG *msg) {
  if (msg->message != WM_KEYDOWN || msg->wParam != VK_TAB || !SearchDialog || !IsWindow(SearchDialog))
    return false;
  if (!(GetKeyState(VK_CONTROL) & 0x8000)) return false;
  bool settingsOpen = SettingsDialog && IsWindow(SettingsDialog);
  if (settingsOpen && GetParent(msg->hwnd) != SearchDialog) return false;
  if (GetActiveWindow() != SearchDialog) SetActiveWindow(SearchDialog);
  else SetActiveWindow(settingsOpen ? SettingsDialog : MainWindow);
  return true;
}

constexpr ModelessFilter ModelessFilters[] = {
    SwitchToOrFromSearchDialog,
    FilterSearchMessage,
    FilterSettingsMessage,
    FilterPrintMessage,
};

bool FilterModelessDialogs(MSG *msg) {
  for (ModelessFilter filter : ModelessFilters)
    if (filter(msg)) return true;
  return false;
}

void RepaintToolbar() {
  if (!MainWindow) return;
  RECT strip{0, 0, ClientRect.right, ToolbarHeight()};
  RepaintStrip(&strip);
}

// Refreshes the background of one marked row; false when no row is left.
bool IdleRefreshStep() {
  for (int i = 0; ScreenRows && i < RowCount; ++i) {
    if (!(ScreenRows[i].flags & ROW_REFRESH_BACKGROUND)) continue;
    ScreenRows[i].flags &= static_cast<BYTE>(~ROW_REFRESH_BACKGROUND);
    if (!RefreshBackground) return false;
    int top = i * RowHeight + TextTop + 2;
    RECT r{0, top, ClientRect.right, top + RowHeight};
    InvalidateRect(MainWindow, &r, TRUE);
    return i != RowCount - 1;
  }
  return false;
}

void IdleRefresh() {
  if (!IdleRefreshStep()) {
    IdleRefreshPending = false;
    ShowEditCaret();
  }
}

} // namespace

namespace {
DWORD LastPumpTick;   // when the queue was last looked at
bool PumpOwed = true; // BeginBusy asks for a look at the first chance
} // namespace

bool PumpIfDue() {
  DWORD now = GetTickCount();
  if (!PumpOwed && now - LastPumpTick < PUMP_INTERVAL_MS) return false;
  PumpMessages(false);
  return true;
}

int PumpMessages(bool wait) {
  LastPumpTick = GetTickCount();
  PumpOwed = false;
  MSG msg;
  for (;;) {
    if (wait && !IdleRefreshPending) {
      if (!PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE)) OfferPrimarySelection(); // the selection settled
      if (!GetMessage(&msg, HWND(), 0, 0)) return static_cast<int>(msg.wParam);
    } else if (!PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
      if (!IdleRefreshPending || !MainWindow) return 0;
      IdleRefresh();
      continue;
    } else if (msg.message == WM_QUIT) {
      // A quit met while draining interrupts the operation and goes on to the main loop.
      InterruptRequest = true;
      PostQuitMessage(static_cast<int>(msg.wParam));
      return 0;
    }
    if (CommandLineWindow && FilterCommandLineMessage(&msg)) continue;
    if (FilterModelessDialogs(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    if (!wait && !MainWindow) return 0;
    if (wait && CaretHiddenForErase && !PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE)) {
      CaretHiddenForErase = false;
      ShowEditCaret();
    }
  }
}

void BeginBusy(int level) {
  PumpOwed = true;
  RemoveCaret();
  ++BusyNesting;
  if (level < BusyLevel) return;
  BusyLevel = level + 1;
  if (level != 0) RepaintToolbar(); // drawn greyed at level 2
  SetPointer(PTR_BEGIN_WAIT);
}

void EndBusy() {
  if (BusyNesting > 0) --BusyNesting;
  if (BusyNesting > 0) return;
  int was = BusyLevel;
  BusyLevel = 0;
  if (was == 2) RepaintToolbar();
  SetPointer(PTR_END_WAIT);
}

bool ReleaseMemoryReserve() {
  if (!MemoryReserve) return false;
  GlobalFree(MemoryReserve);
  MemoryReserve = HGLOBAL();
  MessageBoxId(MB_OK | MB_ICONEXCLAMATION, IDS_NOT_ENOUGH_MEMORY);
  return true;
}
