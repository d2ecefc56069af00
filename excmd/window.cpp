// The calls into the main window that ex commands and options make: opening the
// settings dialog, refreshing the command state, informational messages, and resizing
// the window for ":set columns=" and ":set lines=".
#include "excmd/excmd_internal.h"
#include "excmd/options.h"

#include "app/app.h"
#include "app/commandstate.h"
#include "command/exclient.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "settings/settings.h"
#include "store/charclass.h"

namespace {

constexpr int LINES_EXTRA = 34;  // pixels added to the height for ":set lines="
constexpr int COLUMNS_EXTRA = 5; // pixels added to the width for ":set columns="
char StatusText[MESSAGE_SIZE];   // the text ShowStatusText keeps alive for the field

// The left margin the window will have: line numbers widen it outside hexadecimal mode.
int ExpectedLeftMargin() {
  if (!LineNumber || HexMode) return BASE_LEFT_MARGIN;
  return (LineNumberDigits + 1) * AverageWidth + BASE_LEFT_MARGIN;
}

} // namespace

void OpenSettingsDialog() {
  if (MainWindow) PostMessage(MainWindow, WM_COMMAND, IDM_SETTINGS, 0);
}

void RefreshCommandState() { CommandStateChanged(); }

void ShowStatusText(const char *text) {
  lstrcpyn(StatusText, text, sizeof StatusText);
  SetStatusField(FIELD_MESSAGE, StatusText, STYLE_NORMAL);
}

void ResizeToOptions() {
  RECT window, client;
  if (!MainWindow || !GetWindowRect(MainWindow, &window) || !GetClientRect(MainWindow, &client)) return;
  int width = window.right - window.left;
  int height = window.bottom - window.top;
  if (ResizeLines)
    height = height - (client.bottom - client.top) + ResizeLines * RowHeight + StatusLineHeight + LINES_EXTRA;
  if (ResizeColumns)
    width = width - (client.right - client.left) + GetSystemMetrics(SM_CXVSCROLL) + ExpectedLeftMargin() +
            ResizeColumns * AverageWidth + COLUMNS_EXTRA;
  SetWindowPos(MainWindow, HWND(), 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE);
  if (ResizeColumns && BreakLine) RedrawAll();
}

namespace {

// The vi commands run ex lines through ExClient (command/exclient.h).
[[maybe_unused]] const bool WindowSizeRegistered = [] {
  ExClient.resizeToOptions = ResizeToOptions;
  return true;
}();

} // namespace
