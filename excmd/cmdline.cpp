// The command-line window: an "Edit" control over the status line's message field. The
// pump shows it its keys before they are translated (Ctrl+V quoting, Tab, Enter, Escape,
// Ctrl+C); Enter and Escape post WM_CLOSE_CMDLINE, whose handler closes the field and
// runs or drops the line.
#include "excmd/cmdline.h"
#include "excmd/cmdline_internal.h"
#include "excmd/excmd_internal.h"

#include "app/pump.h"
#include "command/desktopkeys.h"
#include "command/exclient.h"
#include "command/interp.h"
#include "command/selection.h"
#include "display/caret.h"
#include "display/status.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "store/utf8.h"

#include <cstring>

namespace {

HMENU CompletionMenu;                        // the open completion popup, or 0
UINT CompletionNextId = COMPLETION_FIRST;    // the first id not handed out
std::vector<CompletionItem> CompletionItems; // what the menu's items stand for
CompletionState MenuState;                   // the text the menu's choice completes
bool CommandLineUtf8 = false;                // the open field gives its line as UTF-8

void SetFieldText(HWND window, const std::string &text, int caret) {
  SetWindowText(window, text.c_str());
  SendMessage(window, EM_SETSEL, 0, MAKELPARAM(static_cast<WORD>(caret), static_cast<WORD>(caret)));
}

// The width of text[0..length) in the field's font.
int TextWidth(HWND window, const char *text, int length) {
  HDC dc = GetDC(window);
  if (!dc) return 0;
  HGDIOBJ old = StatusFont ? SelectObject(dc, HGDIOBJ(StatusFont)) : HGDIOBJ();
  SIZE size{0, 0};
  GetTextExtentPoint(dc, text, length, &size);
  if (old) SelectObject(dc, old);
  ReleaseDC(window, dc);
  return size.cx;
}

// Offers the candidates of MenuState below the field at the word's end.
void OpenCompletionMenu(HWND window) {
  DestroyCompletionMenu();
  int itemHeight = GetSystemMetrics(SM_CYMENU);
  int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  CompletionItems = GroupCandidates(MenuState.list, itemHeight, screenHeight);
  CompletionMenu = BuildCompletionMenu(CompletionItems, itemHeight, screenHeight);
  if (!CompletionMenu) return;
  CompletionNextId = COMPLETION_FIRST + static_cast<UINT>(CompletionItems.size());
  RECT field{0, 0, 0, 0};
  GetClientRect(window, &field);
  int x = TextWidth(window, MenuState.result.c_str(), MenuState.wordStart);
  if (x > field.right - 1) x = field.right - 1;
  POINT at{x, field.bottom};
  ClientToScreen(window, &at);
  TrackPopupMenu(CompletionMenu, TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, 0, MainWindow, nullptr);
}

// Ctrl+V: the next character is typed as it is, shown first as a selected "^".
void StartQuoting(HWND window) {
  QuoteNextChar = true;
  SendMessage(window, WM_CHAR, '^', 1);
  DWORD selection = static_cast<DWORD>(SendMessage(window, EM_GETSEL, 0, 0));
  WORD start = LOWORD(selection);
  SendMessage(window, EM_SETSEL, 1, MAKELPARAM(start, static_cast<WORD>(start - 1)));
}

// The quoted character replaces the "^": printable ones as they are, others in the
// pattern escape "\%xx" so that the line stays readable and NUL-free.
void TypeQuoted(const MSG *msg) {
  QuoteNextChar = false;
  unsigned ch = static_cast<unsigned>(msg->wParam) & 0xFF;
  char text[8];
  if (msg->hwnd == CommandLineWindow && CommandLineUtf8 && msg->wParam >= 0x80 && msg->wParam <= 0x10FFFF) {
    // A character of a UTF-8 line: itself (a byte value is typed as "\\%xx").
    text[EncodeUtf8(static_cast<std::uint32_t>(msg->wParam), text)] = '\0';
  } else if ((ch >= 0x20 && ch <= 0x7E) || msg->hwnd != CommandLineWindow) {
    text[0] = static_cast<char>(ch);
    text[1] = '\0';
  } else {
    wsprintf(text, "\\%%%02x", ch);
  }
  SendMessage(msg->hwnd, EM_REPLACESEL, 1, reinterpret_cast<LPARAM>(text));
}

bool CtrlDown() { return GetKeyState(VK_CONTROL) < 0; }
bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }

} // namespace

void OpenCommandLine(int first) {
  // A field destroyed with its parent window is gone.
  if (CommandLineWindow && !IsWindow(CommandLineWindow)) CommandLineWindow = HWND();
  if (BusyLevel || CommandLineWindow || !MainWindow) return;
  ClearMessage();
  char text[2] = {static_cast<char>(first), '\0'};
  const StatusField &field = StatusFields[FIELD_MESSAGE];
  int width = field.width > 1 ? field.width - 1 : 1;
  HWND window;
  for (;;) {
    window = CreateWindow("Edit", text, WS_CHILD | ES_AUTOHSCROLL, field.x + 1, StatusLineTop() + 5, width,
                          CommandLineHeight, MainWindow, FromParam<HMENU>(CMDLINE_ID), hInst, nullptr);
    if (window) break;
    if (!ReleaseMemoryReserve()) {
      MessageBoxId(MB_OK | MB_ICONSTOP, IDS_CMDLINE_FAILED);
      return;
    }
  }
  CommandLineWindow = window;
  // A UTF-8 text: the field takes every character and gives the line as UTF-8.
  if (Utf8Text()) SetWindowUnicodeChars(window, TRUE);
  CommandLineUtf8 = Utf8Text();
  SendMessage(window, EM_LIMITTEXT, CMDLINE_SIZE - 1, 0);
  if (StatusFont) SendMessage(window, WM_SETFONT, ToParam(StatusFont), 0);
  SendMessage(window, EM_SETSEL, 0, MAKELPARAM(1, 1));
  ShowWindow(window, SW_SHOW);
  SetFocus(window);
}

void CloseCommandLine(int cancel) {
  HWND window = CommandLineWindow;
  if (!window) return;
  char text[CMDLINE_SIZE];
  text[0] = '\0';
  GetWindowText(window, text, sizeof text);
  char typed[CMDLINE_SIZE];
  std::memcpy(typed, text, sizeof typed);
  CommandLineWindow = HWND();
  QuoteNextChar = false;
  DestroyCompletionMenu();
  DestroyWindow(window);
  if (cancel) {
    if (SelectionLength) ClearSelection();
  } else if (text[0]) {
    TypedCommandLine = true;
    CommandTextUtf8 = CommandLineUtf8;
    ExecuteCommandLine(text);
    TypedCommandLine = false;
    CommandTextUtf8 = false;
  }
  // The line as typed: ExecuteCommandLine may have cut its copy.
  SearchEntered(cancel != 0, typed);
  if (MainWindow) {
    ShowEditCaret();
    SetFocus(MainWindow);
  }
}

int CompleteCommandLine(HWND window) {
  char text[CMDLINE_SIZE];
  text[0] = '\0';
  GetWindowText(window, text, sizeof text);
  DWORD selection = static_cast<DWORD>(SendMessage(window, EM_GETSEL, 0, 0));
  int start = LOWORD(selection), end = HIWORD(selection);
  if (start != end) {
    MessageBeep(MB_ICONEXCLAMATION);
    return 0;
  }
  CompletionState state;
  switch (CompleteText(text, start, state)) {
  case COMPLETE_TEXT: SetFieldText(window, state.result, state.caret); return 1;
  case COMPLETE_MENU:
    MenuState = state;
    OpenCompletionMenu(window);
    return 1;
  case COMPLETE_NOTHING: return 0;
  default: MessageBeep(MB_ICONEXCLAMATION); return 0;
  }
}

void TakeCompletion(int command) {
  if (!CommandLineWindow || !CompletionMenu || command < COMPLETION_FIRST ||
      command >= static_cast<int>(CompletionNextId))
    return;
  CompletionItem item = CompletionItems[static_cast<std::size_t>(command - COMPLETION_FIRST)];
  CompletionState state = MenuState;
  DestroyCompletionMenu();
  std::string text = item.text;
  if (item.group) text.erase(text.size() - 4);
  if (!PlaceCandidate(state, text, item.group)) {
    MessageBeep(MB_ICONEXCLAMATION);
    return;
  }
  SetFieldText(CommandLineWindow, state.result, state.caret);
  if (item.group) CompleteCommandLine(CommandLineWindow);
}

void DestroyCompletionMenu() {
  if (CompletionMenu) DestroyMenu(CompletionMenu);
  CompletionMenu = HMENU();
  CompletionNextId = COMPLETION_FIRST;
}

bool FilterCommandLineMessage(MSG *msg) {
  if (msg->message == WM_CHAR && QuoteNextChar) {
    TypeQuoted(msg);
    return true;
  }
  if (msg->message != WM_KEYDOWN || !msg->hwnd || QuoteNextChar) return false;
  if (msg->hwnd != MainWindow && (msg->wParam == VK_NUMLOCK || msg->wParam == VK_CAPITAL))
    TranslateVirtualKey(static_cast<int>(msg->wParam));
  if (msg->hwnd != CommandLineWindow) return false;
  switch (msg->wParam) {
  case 'V':
    if (!CtrlDown()) return false;
    StartQuoting(msg->hwnd);
    return true;
  case VK_TAB:
    if (ShiftDown() || CtrlDown()) return false;
    if (!CompletionRunning) {
      CompletionRunning = true;
      CompleteCommandLine(msg->hwnd);
      CompletionRunning = false;
    }
    return true;
  case VK_RETURN: PostMessage(MainWindow, WM_CLOSE_CMDLINE, 0, 0); return false;
  case VK_ESCAPE: PostMessage(MainWindow, WM_CLOSE_CMDLINE, 1, 0); return false;
  case 'C':
    if (!CtrlDown()) return false;
    [[fallthrough]];
  case VK_CANCEL:
    if (CompletionRunning) {
      InterruptRequest = true;
      return true;
    }
    PostMessage(MainWindow, WM_CLOSE_CMDLINE, 1, 0);
    return false;
  default: return false;
  }
}

namespace {

// The open command-line window takes its keys before the pump translates them.
[[maybe_unused]] const bool CommandLinePumped = [] {
  PumpClient.filter[PUMP_FILTER_COMMAND_LINE] = [](MSG *msg) {
    return CommandLineWindow && FilterCommandLineMessage(msg);
  };
  ExClient.openCommandLine = OpenCommandLine; // the vi keys and the status line open it
  return true;
}();

} // namespace
