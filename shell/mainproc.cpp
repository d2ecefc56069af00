// The main window procedure. Every input of the editor passes through here (apart from the
// key pre-processing of the message pump): keys go to the special-key handler and the
// command interpreter, mouse messages to the mouse code, commands to their operations.
#include "shell/mainproc.h"

#include "app/pump.h"
#include "command/desktopkeys.h"
#include "command/interp.h"
#include "command/registers.h"
#include "command/selection.h"
#include "display/background.h"
#include "display/caret.h"
#include "display/fonts.h"
#include "display/modes.h"
#include "display/paint.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "excmd/cmdline.h"
#include "excmd/excmd.h"
#include "excmd/tags.h"
#include "files/arglist.h"
#include "files/readfile.h"
#include "files/writefile.h"
#include "platform/kernel.h"
#include "platform/shell.h"
#include "platform/user.h"
#include "print/print.h"
#include "resources/ids.h"
#include "search/searching.h"
#include "settings/dialog.h"
#include "settings/settings.h"
#include "shell/clipboard.h"
#include "shell/instances.h"
#include "shell/menus.h"
#include "shell/startup.h"
#include "shell/toolbar.h"
#include "store/charclass.h"
#include "store/pagefile.h"
#include "undo/undo.h"

#include <cstring>

// Takes each message of the main window in MAINPROC, picks a handler by number in OnMessage and
// leaves the rest to OnOtherMessage, which answers the messages registered at run time or calls
// DefWindowProc. Menu and toolbar choices arrive as WM_COMMAND and are looked up by MenuCommand in
// the Commands table. BusyLevel is the gate the handlers share: while it is non-zero, typed keys,
// wheel, scroll bar, drops and commands other than Exit are turned away, and Ctrl+C or Ctrl+Break
// just raises InterruptRequest. OnSize and OnMove keep the rectangle of the restored window up to
// date. InitWheel must have run before the registered wheel message is recognised, and OnDestroy
// releases the session's objects in an order that matters.
RECT RestoredRect;
bool PositionChanged;
bool WindowNormal = true;
UINT WheelMessage;
HWND WheelDriver;
UINT WheelLinesQuery;
int WheelLines = 3;
UINT WheelKind;
char EventText[80];
DWORD EventTick;

namespace {

// Counted in client pixels; OnMinMaxInfo adds the frame's width to it.
constexpr int MIN_CLIENT_WIDTH = 271;
constexpr UINT WINDOWS_MENU_POSITION = 4; // the Windows popup of the menu bar, filled when it opens
constexpr int SIZE_FREEZE_EXTRA = 33;

void AboutBox();

// Mode switches of the context menu: IDM_INSERT_MODE, IDM_REPLACE_MODE, IDM_COMMAND_MODE.
void SwitchMode(HWND hwnd, WORD target) {
  // The target is compared with Mode itself, so choosing the mode already in use sends no keys and
  // goes straight to the click below.
  if (target != Mode) {
    if (Mode != MODE_COMMAND) {
      // As in vi, Esc leaves the typing mode with the cursor one column to the left, and the space
      // steps right again. From command mode a lone Esc is sent, which drops a half-typed command.
      InterpretKey(27, 0);
      InterpretKey(' ', 0);
    } else {
      InterpretKey(27, 0);
    }
    if (target == MODE_INSERT) InterpretKey('i', 0);
    else if (target == MODE_REPLACE) InterpretKey('R', 0);
  }
  // The keys above may have moved the cursor, so the click that opened the menu is played again at
  // the remembered point. The point (0, 0) stands for "none", and a selection is left alone
  // because a click would end it.
  if ((RightClickPoint.x || RightClickPoint.y) && SelectionLength == 0) {
    LPARAM at = MAKELPARAM(static_cast<WORD>(RightClickPoint.x), static_cast<WORD>(RightClickPoint.y));
    MouseMessage(WM_LBUTTONDOWN, 0, at);
    MouseMessage(WM_LBUTTONUP, 0, at);
  }
  // Forgotten once used, so that a later switch from a menu opened by keyboard does not jump to an
  // old click.
  RightClickPoint = POINT{0, 0};
  (void)hwnd;
}

void CmdNew(HWND hwnd) { NewUntitledText(hwnd, true); }
// Runs an ex command given as a constant (the parser may write into its text).
void RunEx(const char *command) {
  char text[CMDLINE_TEXT_SIZE];
  // strncpy writes no terminator when the command fills the space, hence the zero set by hand in
  // the last byte. A command that is too long is cut, not written past the array.
  std::strncpy(text, command, sizeof text - 1);
  text[sizeof text - 1] = 0;
  ExecuteCommandLine(text);
}

void CmdNewWindow(HWND) { RunEx(":vi"); }
void CmdOpen(HWND) { ReadTextFile("", false); }
void CmdSave(HWND) { WriteCurrent(""); }
void CmdSaveAs(HWND) { WriteCurrent(nullptr); }
void CmdAlternate(HWND) { RunEx(":e#"); }
void CmdInsertFile(HWND) { ReadIntoText(-1, ""); }
void CmdFileList(HWND) { ShowFileList(); }
// Posted, so this command has returned before OnClose asks about unsaved changes. It is the one
// command MenuCommand lets through while an operation runs.
void CmdExit(HWND hwnd) { PostMessage(hwnd, WM_CLOSE, 0, 0); }
void CmdCut(HWND) { CutSelection(); }
void CmdCopy(HWND) { CopySelection(); }
void CmdPaste(HWND) { PasteClipboard(); }
void CmdDelete(HWND) {
  // Key 8 (Backspace) goes to the interpreter only with a selection; without one it would act as
  // an ordinary Backspace.
  if (SelectionLength) InterpretKey(8, 0);
}
void CmdTag(HWND) { TagJumpAtCursor(); }
void CmdTagBack(HWND) { TagBack(1); }
void CmdInsertMode(HWND hwnd) { SwitchMode(hwnd, MODE_INSERT); }
void CmdReplaceMode(HWND hwnd) { SwitchMode(hwnd, MODE_REPLACE); }
void CmdCommandMode(HWND hwnd) { SwitchMode(hwnd, MODE_COMMAND); }
void CmdSelectAll(HWND) { SelectAll(); }
// Takes the path of the F5 key, so menu and key cannot drift apart.
void CmdRefresh(HWND) { TranslateVirtualKey(VK_F5); }
void CmdAbout(HWND) { AboutBox(); }
void CmdUndo(HWND) { Undo(UNDO_ONE_RECORD); }
void CmdDos(HWND) { SetCharSetMode(CHARSET_DOS, CHARSET_REPAINT | CHARSET_TOOLBAR); }
void CmdAnsi(HWND) { SetCharSetMode(CHARSET_ANSI, CHARSET_REPAINT | CHARSET_TOOLBAR); }
void CmdEbcdic(HWND) { SetCharSetMode(CHARSET_EBCDIC, CHARSET_REPAINT | CHARSET_TOOLBAR); }
void CmdUtf8(HWND) { SetCharSetMode(CHARSET_UTF8, CHARSET_REPAINT | CHARSET_TOOLBAR); }
void CmdHex(HWND) { SwitchHexMode(); }
// Should the dialog not open, the search is typed on the command line.
void CmdSearchDialog(HWND) {
  if (!OpenSearchDialog()) OpenCommandLine('/');
}
void CmdSearchAgain(HWND) { FindAndSelect(FIND_DIALOG); }
void CmdCommandLineEdit(HWND) {
  // Acts only on a command line that exists, is empty and is visible. The close is posted, so the
  // window goes in a later turn of the message pump and not inside the WM_COMMAND being handled.
  if (CommandLineWindow && GetWindowTextLength(CommandLineWindow) == 0 && IsWindowVisible(CommandLineWindow))
    PostMessage(MainWindow, WM_CLOSE_CMDLINE, 0, 0);
}
void CmdCopyStatus(HWND) { CopyStatusField(910); }
void CmdCopyName(HWND) { CopyStatusField(911); }
void CmdPrint(HWND hwnd) { PrintText(hwnd, true); }
void CmdPageSetup(HWND) { OpenSettingsDialogAt(PAGE_PRINT); }
void CmdSettings(HWND) { OpenSettingsDialogAt(PAGE_KEEP); }

// One menu or toolbar command.
struct CommandEntry {
  int id;
  void (*run)(HWND);
};

// MenuCommand searches this from the top and runs the first entry with a matching id. An id that
// is not listed goes on to the running instances, the completions and the recent files.
constexpr CommandEntry Commands[] = {
    {IDM_NEW, CmdNew},
    {IDM_NEW_WINDOW, CmdNewWindow},
    {IDM_OPEN, CmdOpen},
    {IDM_SAVE, CmdSave},
    {IDM_SAVE_AS, CmdSaveAs},
    {IDM_ALTERNATE, CmdAlternate},
    {IDM_INSERT_FILE, CmdInsertFile},
    {IDM_FILE_LIST, CmdFileList},
    {IDM_PRINT, CmdPrint},
    {IDM_PAGE_SETUP, CmdPageSetup},
    {IDM_EXIT, CmdExit},
    {IDM_CUT, CmdCut},
    {IDM_COPY, CmdCopy},
    {IDM_PASTE, CmdPaste},
    {IDM_DELETE, CmdDelete},
    {IDM_TAG, CmdTag},
    {IDM_TAG_BACK, CmdTagBack},
    {IDM_INSERT_MODE, CmdInsertMode},
    {IDM_REPLACE_MODE, CmdReplaceMode},
    {IDM_COMMAND_MODE, CmdCommandMode},
    {IDM_SELECT_ALL, CmdSelectAll},
    {IDM_REFRESH, CmdRefresh},
    {IDM_ABOUT, CmdAbout},
    {IDM_SETTINGS, CmdSettings},
    {IDM_UNDO, CmdUndo},
    {IDM_DOS, CmdDos},
    {IDM_ANSI, CmdAnsi},
    {IDM_HEX, CmdHex},
    {IDM_COMMAND_LINE, CmdCommandLineEdit},
    {IDM_SEARCH, CmdSearchDialog},
    {IDM_SEARCH_AGAIN, CmdSearchAgain},
    {IDM_EBCDIC, CmdEbcdic},
    {IDM_UTF8, CmdUtf8},
    {IDM_COPY_STATUS_FIELD, CmdCopyStatus},
    {IDM_COPY_FILE_NAME, CmdCopyName},
};
// A command added to or taken from the table needs this count changed with it.
static_assert(sizeof Commands / sizeof Commands[0] == 35);

BOOL AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  // The whole of wParam is compared, so the notification code in its high word must be 0, which is
  // a button click. OK and Cancel both end the dialog with IDOK, since AboutBox ignores the
  // result.
  if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  return FALSE;
}

// LanguageBase is added to the resource id to select the dialog of the current language.
void AboutBox() { DialogBox(hInst, static_cast<UINT>(IDD_ABOUT + LanguageBase), MainWindow, AboutProc); }

void OnSize(HWND hwnd, WPARAM kind) {
  // A minimised window has no useful client area. Leaving here keeps ClientRect, WindowNormal and
  // the restored rectangle as they were.
  if (kind == SIZE_MINIMIZED) return;
  // Copied before GetClientRect overwrites it, because both comparisons and AdaptToHeight need the
  // old size.
  RECT old = ClientRect;
  GetClientRect(hwnd, &ClientRect);
  WindowNormal = kind != SIZE_MAXIMIZED;
  bool widthChanged = old.right != ClientRect.right;
  bool heightChanged = old.bottom != ClientRect.bottom;
  if (widthChanged) {
    // The caret is taken off before the layout moves and is shown again at the very end, once
    // everything has its new place.
    RemoveCaret();
    LayoutStatusLine();
  }
  if (widthChanged || heightChanged) {
    // Called for a change of width too; the two heights it receives are then equal.
    AdaptToHeight(old.bottom, ClientRect.bottom);
    if (heightChanged) UpdateScrollBar();
  }
  if (WindowNormal) {
    RECT now;
    GetWindowRect(hwnd, &now);
    // RECT is four integers without padding, so comparing bytes is exact. A WM_SIZE that changes
    // nothing leaves PositionChanged alone.
    if (std::memcmp(&now, &RestoredRect, sizeof now) != 0) {
      RestoredRect = now;
      PositionChanged = true;
      WindowX = now.left;
      WindowY = now.top;
      WindowWidth = now.right - now.left;
      WindowHeight = now.bottom - now.top;
    }
  }
  if (widthChanged) ShowEditCaret();
}

LRESULT OnEraseBackground(HDC hdc) {
  // Messages arrive while the window is still being created, before MainWindow is set. The 1 tells
  // Windows that the background needs no further erasing.
  if (!MainWindow) return 1;
  // The flag makes repeated erasing remove the caret once only.
  if (CaretShown && !CaretHiddenForErase) {
    RemoveCaret();
    CaretHiddenForErase = true;
  }
  RECT r = ClientRect; // the text area within it; the frame and the strips keep their own painting
  TextAreaRect(&r, false);
  // The picture scrolls with the text: its bands start at the first screen line's pixel row.
  if (PaintBackground(hdc, BACKGROUND_TEXT, &r, static_cast<std::int64_t>(RowHeight) * FirstLineNumber))
    return 1;
  // Reached when PaintBackground painted no picture. The brush is made anew each time, so a
  // changed BackgroundColor needs no cached object released.
  HBRUSH brush = CreateSolidBrush(BackgroundColor);
  FillRect(hdc, &r, brush);
  DeleteObject(brush);
  return 1;
}

// Another window changed the system palette: the picture is painted again with it.
void OnPaletteChanged() {
  RECT r = ClientRect;
  TextAreaRect(&r, false);
  // TRUE asks for erasing as well, and it is OnEraseBackground that paints the picture.
  InvalidateRect(MainWindow, &r, TRUE);
}

// The toolbar's and the settings' pens, and the colours that follow the system's.
void OnSysColorChange(HWND hwnd) {
  RecolourToolbar();
  struct Followed {
    BYTE bit;
    COLORREF *colour;
    int index;
  };
  const Followed followed[] = {{CD_BACKGROUND, &BackgroundColor, COLOR_WINDOW},
                               {CD_TEXT, &TextColor, COLOR_WINDOWTEXT},
                               {CD_SELECTED_BACKGROUND, &SelectedBackground, COLOR_HIGHLIGHT},
                               {CD_SELECTED_TEXT, &SelectedText, COLOR_HIGHLIGHTTEXT}};
  // Only a colour whose bit is set in ColourDefaults follows the system; the others keep their
  // value.
  for (const Followed &f : followed)
    if (ColourDefaults & f.bit) *f.colour = GetSysColor(f.index);
  // Paint objects made with the old selection colours would go on being used, so they are released
  // after the new colours are stored.
  if (ColourDefaults & (CD_SELECTED_BACKGROUND | CD_SELECTED_TEXT)) ReleasePaintObjects();
  InvalidateRect(hwnd, nullptr, TRUE);
}

void OnMinMaxInfo(HWND hwnd, MINMAXINFO *info) {
  RECT window, client;
  GetWindowRect(hwnd, &window);
  GetClientRect(hwnd, &client);
  int width = window.right - window.left;
  int height = window.bottom - window.top;
  if (width <= 40) return;
  // While an operation runs, the smallest and the largest size are both set to the present one, so
  // the user cannot resize the window under it.
  if (BusyLevel && height > StatusLineHeight + SIZE_FREEZE_EXTRA) {
    info->ptMinTrackSize = POINT{width, height};
    info->ptMaxTrackSize = POINT{width, height};
    return;
  }
  // The client rectangle starts at 0, so outer size less client size gives the frame. A window 640
  // wide with a client width of 624 has a frame of 16, and its least width is 16 + 271 = 287.
  int frameX = width - client.right;
  int frameY = height - client.bottom;
  info->ptMinTrackSize =
      POINT{frameX + MIN_CLIENT_WIDTH, frameY + StatusLineHeight + RowHeight + SIZE_FREEZE_EXTRA};
}

void OnKeyDown(WPARAM vk) {
  HideTooltip(BUTTON_NONE);
  if (BusyLevel) {
    // VK_CANCEL is Ctrl+Break. Only the flag is set here; stopping is left to the running
    // operation.
    if (vk == VK_CANCEL) {
      InterruptRequest = true;
      return;
    }
    bool passes = vk == VK_NUMLOCK || vk == VK_CAPITAL || vk == VK_SHIFT || vk == VK_CONTROL;
    // Ctrl+C returns without a beep because its character, 3, follows as WM_CHAR and raises the
    // interrupt in OnChar. The lock and shift keys pass on below, and other keys beep.
    if (vk == 'C' && (GetKeyState(VK_CONTROL) & 0x8000)) return;
    if (!passes) {
      MessageBeep(0);
      return;
    }
  }
  if (BusyLevel && (vk == 'C' || vk == 'Q' || vk == 'S')) return;
  TranslateVirtualKey(static_cast<int>(vk));
}

void OnChar(WPARAM ch) {
  // Characters typed while busy are dropped in silence, as OnKeyDown has already beeped for their
  // keys. Outside UTF-8 mode the low byte alone is kept below, so 0x141 would become 0x41.
  if (BusyLevel) {
    if (ch == 3) InterruptRequest = true;
    return;
  }
  // UTF-8 mode: a Unicode code point; otherwise a 1252 (or control) byte.
  InterpretKey(
      CharSetMode == CHARSET_UTF8 && ch <= 0x10FFFF ? static_cast<int>(ch) : static_cast<int>(ch & 0xFF), 0);
}

// CaretX counts from the start of the text line, so the horizontal scroll is taken off. The
// caret's height is added to open the menu beneath the cursor's row.
void ContextMenuAtCaret(HWND hwnd) { ShowContextMenu(hwnd, CaretX - HorizontalOffset, CaretY + CaretHeight); }

LRESULT OnSysKeyDown(HWND hwnd, UINT message, WPARAM vk, LPARAM lParam) {
  HideTooltip(BUTTON_NONE);
  if (vk == VK_F3) {
    PostMessage(hwnd, WM_COMMAND, IDM_SEARCH, 0);
    return 0;
  }
  // Windows sends F10 as a system key even without Alt. Returning 0 for Shift+F10 keeps the
  // default handling from activating the menu bar; with Ctrl held as well, the message field's
  // menu opens at the bottom of the window.
  if (vk == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000)) {
    if (GetKeyState(VK_CONTROL) & 0x8000) {
      POINT p{20, ClientRect.bottom};
      ClientToScreen(hwnd, &p);
      ShowStatusFieldMenu(p);
    } else {
      ContextMenuAtCaret(hwnd);
    }
    return 0;
  }
  return DefWindowProc(hwnd, message, vk, lParam);
}

// The middle button pastes the PRIMARY selection where it is clicked, as in other X programs.
void OnMiddleButton(LPARAM lParam) {
  POINT p = MAKEPOINT(lParam);
  // Clicks on the toolbar or the status line paste nothing.
  if (p.y < TextTop || p.y >= ClientRect.bottom - StatusLineHeight) return;
  if (BusyLevel) {
    MessageBeep(0);
    return;
  }
  // A complete left click puts the cursor under the pointer first, since the paste goes in at the
  // cursor.
  MouseMessage(WM_LBUTTONDOWN, 0, lParam);
  MouseMessage(WM_LBUTTONUP, 0, lParam);
  PastePrimarySelection();
}

void OnRightButton(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  POINT p = MAKEPOINT(lParam);
  if (p.y < TextTop) return;
  if (p.y >= ClientRect.bottom - StatusLineHeight) {
    // On the status line the click belongs to the mouse code, and no context menu is opened here.
    MouseMessage(WM_RBUTTONDOWN, wParam, lParam);
    return;
  }
  // With a selection the cursor stays where it is, because a click would drop the text that Cut
  // and Copy are meant for. Otherwise the point is kept for SwitchMode to click again.
  if (SelectionLength == 0) {
    RightClickPoint = p;
    MouseMessage(WM_LBUTTONDOWN, 0, lParam);
    MouseMessage(WM_LBUTTONUP, 0, lParam);
  }
  ShowContextMenu(hwnd, p.x, p.y);
}

void OnWheel(UINT message, WPARAM wParam) {
  if (BusyLevel) return;
  // The first kind of wheel message to arrive is the only one obeyed from then on, so a notch
  // reported in both ways does not scroll twice.
  if (!WheelKind) WheelKind = message;
  if (message != WheelKind) return;
  // The driver is asked at each notch, so a changed setting takes effect at once. Without a driver
  // WheelLines keeps its value.
  if (WheelLinesQuery && WheelDriver)
    WheelLines = static_cast<int>(SendMessage(WheelDriver, WheelLinesQuery, 0, 0));
  int code = (wParam & 0x8000) ? 1 : 0;
  for (int i = 0; i < WheelLines; ++i) ScrollBarCommand(code, 0);
  // The longest result is 52 characters and a terminator, which fits the 80 bytes of EventText.
  wsprintf(EventText, "Wheel scrolling, uMsg=%s, wParam=0x%04x",
           message == WM_MOUSEWHEEL ? "WM_MOUSEWHEEL" : "MSWHEEL_ROLLMSG",
           static_cast<UINT>(wParam & 0xFFFF));
  EventTick = GetTickCount();
}

void OnDropFiles(HWND hwnd, HDROP drop) {
  // With Shift held, each file gets an editor of its own and the text in this window is not
  // touched.
  bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  UINT count = DragQueryFile(drop, 0xFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    char name[NAME_SIZE];
    UINT length = DragQueryFile(drop, i, name, sizeof name);
    if (length >= sizeof name) continue; // a name that does not fit is never cut and opened
    if (shift) {
      StartInstance(name);
    } else {
      int index = ArgIndex(name);
      // The first dropped file is the one made current and read after the loop, so a drop of
      // several files reads one text.
      if (i == 0) ArgCurrent = index;
    }
  }
  if (!shift && count > 0) ReadTextFile(ArgName(ArgCurrent), false);
  // Releases the drop's memory, so it must come after the last DragQueryFile.
  DragFinish(drop);
  if (!shift && AutoRestore) {
    if (IsIconic(hwnd)) ShowWindow(hwnd, SW_SHOWNORMAL);
    else BringWindowToTop(hwnd);
  }
}

void OnDestroy() {
  // The undo log and the registers go first: dropping the log greys the toolbar's Undo
  // button, which still exists, and both may keep runs in the page file closed below.
  ResetUndo();
  ClearRegisters();
  ReleaseToolbar();
  ReleaseBackgrounds();
  DestroyCompletionMenu();
  // Built on first use by ShowContextMenu, so it may never have existed.
  if (ContextMenu) {
    DestroyMenu(ContextMenu);
    ContextMenu = HMENU();
  }
  PostQuitMessage(0);
  ClosePageFile();
  // The display's objects go with the window: the row table and scroll bar, the brushes, the fonts.
  DestroyScreenRows();
  ReleasePaintObjects();
  ReleaseFonts();
  ReleaseStatusFont();
  ReleaseSettingsColours();
  // What else the session kept in memory ends with it: the printer it chose, the memory reserve.
  ReleasePrintSetup();
  FreeMemoryReserve();
  // Cleared last. OnPaint and OnEraseBackground test it, so a late message does not draw with the
  // objects released above.
  MainWindow = HWND();
}

void OnClose(HWND hwnd) {
  // WM_CLOSE is not passed to DefWindowProc, which would destroy the window; if the question about
  // unsaved changes is cancelled, the editor stays open.
  if (QuerySaveChanges(hwnd, 0)) QuitEditor(1);
}

void OnMove(HWND hwnd) {
  // A minimised or maximised position must not replace the one the window is restored to.
  if (IsIconic(hwnd) || IsZoomed(hwnd)) return;
  GetWindowRect(hwnd, &RestoredRect);
  PositionChanged = true;
  WindowX = RestoredRect.left;
  WindowY = RestoredRect.top;
}

void OnSetFocus() {
  // An open command line gets the keyboard back whenever the main window is given it, except while
  // a toolbar button is held down.
  if (CommandLineWindow && !ToolbarButtonHeld()) {
    SetFocus(CommandLineWindow);
  } else {
    ShowEditCaret();
    // The clipboard may have changed while another program had the focus, and Paste depends on it.
    UpdateCommandState();
  }
}

void OnKillFocus() {
  // The real button release may go to another window, so one is fed to the mouse code now.
  MouseButton(WM_LBUTTONUP, 0, 0, true);
  RemoveCaret();
}

void OnPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  // BeginPaint and EndPaint are called even without MainWindow: they mark the area as painted, and
  // Windows would otherwise send WM_PAINT again and again.
  HDC hdc = BeginPaint(hwnd, &ps);
  if (MainWindow) {
    if (ps.rcPaint.top < TextTop) PaintToolbar(hdc, &ps.rcPaint);
    PaintRows(hdc, &ps.rcPaint);
    PaintStatusLine(hdc, &ps.rcPaint);
  }
  EndPaint(hwnd, &ps);
}

LRESULT OnQueryEndSession(HWND hwnd) {
  if (!QuerySaveChanges(hwnd, 0)) return 0;
  // Saved at this point because Windows may end the process after the session's messages, without
  // the normal close.
  SaveWindowPlacement();
  return 1;
}

void OnEndSession(WPARAM ending) {
  // Zero means that the shutdown was called off, and editing goes on with the page file open.
  if (!ending) return;
  ClosePageFile();
  PagingDisabled = true;
}

void OnActivateApp(WPARAM active) {
  if (active) {
    // The lock keys may have been switched in another program, so both are passed through the key
    // handler again.
    TranslateVirtualKey(VK_NUMLOCK);
    TranslateVirtualKey(VK_CAPITAL);
  } else {
    HideTooltip(BUTTON_NONE);
  }
}

LRESULT OnMouseActivate(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MouseActivated = true;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void OnContextMenu(HWND hwnd, LPARAM lParam) {
  // A right click has already opened the menu in OnRightButton; answering its WM_CONTEXTMENU too
  // would open it twice.
  if (lParam == -1) ContextMenuAtCaret(hwnd); // from the keyboard
}

// Alt+Backspace undoes.
LRESULT OnSysChar(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (wParam != VK_BACK) return DefWindowProc(hwnd, message, wParam, lParam);
  // Undo changes the text, so it is refused while an operation is using it.
  if (BusyLevel) MessageBeep(0);
  else Undo(UNDO_ONE_RECORD);
  return 0;
}

LRESULT OnSysCommand(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (FieldTip) DestroyFieldTip();
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void OnTimer(WPARAM id) {
  // Two timers share this message. The drag timer repeats the scroll with the last known DragX and
  // DragDirection, so it continues while the mouse is still.
  if (id == DRAG_TIMER_ID) DragScroll(WM_TIMER, DragX, DragDirection);
  else TooltipTimer();
}

void OnVScroll(WPARAM wParam, LPARAM lParam) {
  if (BusyLevel) return;
  ScrollBarCommand(static_cast<int>(wParam),
                   static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam))));
}

void OnInitMenuPopup(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  if (HIWORD(static_cast<std::uintptr_t>(lParam))) return; // the system menu
  // The low word is the popup's place in its parent menu: 4 is filled with the running instances,
  // while other places go to InitMenuPopup, which ignores popups that are not the menu bar's.
  UINT position = LOWORD(static_cast<std::uintptr_t>(lParam));
  if (position == WINDOWS_MENU_POSITION) FillWindowsMenu(hwnd, FromParam<HMENU>(wParam));
  else InitMenuPopup(position, FromParam<HMENU>(wParam));
}

void OnDropMessage(HWND hwnd, HDROP drop) {
  if (BusyLevel) {
    // A read started from here would free the text under the running operation.
    MessageBeep(0);
    // OnDropFiles, which otherwise releases the drop, is not reached on this path.
    DragFinish(drop);
    return;
  }
  OnDropFiles(hwnd, drop);
}

// Messages registered at run time: the wheel driver's and the other instances' query.
LRESULT OnOtherMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // WheelMessage is 0 before InitWheel or if registering failed; the second test keeps message 0,
  // WM_NULL, from passing for a wheel turn.
  if (message == WheelMessage && WheelMessage) {
    OnWheel(message, wParam);
    return 0;
  }
  // The query of the other instances is answered from the window's first message on, with
  // "not numbered" until this instance has its number; a window that let it fall through
  // to DefWindowProc would answer 0 and seem to hold the first number.
  static const UINT query = RegisterWindowMessage("Olmar - Message");
  // Registered messages lie from 0xC000 up. The range test also rules out a match when registering
  // failed and query is 0.
  if (message >= 0xC000 && message == query) {
    ++InstanceQueries;
    return InstanceNumber;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Cases that return a handler's value are those where the answer matters to Windows or may come
  // from DefWindowProc; the others report 0 for "handled".
  switch (message) {
  case WM_DESTROY: OnDestroy(); return 0;
  case WM_MOVE: OnMove(hwnd); return 0;
  case WM_SIZE: OnSize(hwnd, wParam); return 0;
  case WM_SETFOCUS: OnSetFocus(); return 0;
  case WM_KILLFOCUS: OnKillFocus(); return 0;
  case WM_PAINT: OnPaint(hwnd); return 0;
  case WM_CLOSE: OnClose(hwnd); return 0;
  case WM_QUERYENDSESSION: return OnQueryEndSession(hwnd);
  case WM_ERASEBKGND: return OnEraseBackground(FromParam<HDC>(wParam));
  case WM_PALETTECHANGED: OnPaletteChanged(); return 0;
  case WM_SYSCOLORCHANGE: OnSysColorChange(hwnd); return 0;
  case WM_ENDSESSION: OnEndSession(wParam); return 0;
  case WM_ACTIVATEAPP: OnActivateApp(wParam); return 0;
  case WM_MOUSEACTIVATE: return OnMouseActivate(hwnd, message, wParam, lParam);
  case WM_GETMINMAXINFO: OnMinMaxInfo(hwnd, reinterpret_cast<MINMAXINFO *>(lParam)); return 0;
  case WM_CONTEXTMENU: OnContextMenu(hwnd, lParam); return 0;
  case WM_KEYDOWN: OnKeyDown(wParam); return 0;
  case WM_CHAR: OnChar(wParam); return 0;
  case WM_SYSKEYDOWN: return OnSysKeyDown(hwnd, message, wParam, lParam);
  case WM_SYSCHAR: return OnSysChar(hwnd, message, wParam, lParam);
  case WM_COMMAND: MenuCommand(hwnd, static_cast<int>(LOWORD(wParam)), lParam); return 0;
  case WM_SYSCOMMAND: return OnSysCommand(hwnd, message, wParam, lParam);
  case WM_TIMER: OnTimer(wParam); return 0;
  case WM_VSCROLL: OnVScroll(wParam, lParam); return 0;
  case WM_INITMENUPOPUP: OnInitMenuPopup(hwnd, wParam, lParam); return 0;
  case WM_MOUSEMOVE:
  case WM_LBUTTONDOWN:
  case WM_LBUTTONUP:
  case WM_LBUTTONDBLCLK: MouseMessage(message, wParam, lParam); return 0;
  case WM_RBUTTONDOWN: OnRightButton(hwnd, wParam, lParam); return 0;
  case WM_MBUTTONDOWN: OnMiddleButton(lParam); return 0;
  case WM_MOUSEWHEEL: OnWheel(message, wParam); return 0;
  case WM_DROPFILES: OnDropMessage(hwnd, FromParam<HDROP>(wParam)); return 0;
  case WM_CLOSE_CMDLINE: CloseCommandLine(static_cast<int>(wParam)); return 0;
  case WM_RESERVED_2259:
  case WM_RESERVED_2260: return 0;
  default: return OnOtherMessage(hwnd, message, wParam, lParam);
  }
}

} // namespace

void InitWheel() {
  WheelMessage = RegisterWindowMessage("MSWHEEL_ROLLMSG");
  WheelDriver = FindWindow("MouseZ", "Magellan MSWHEEL");
  // Left at 0 without the driver's window, and OnWheel then never asks for the number of lines.
  if (WheelDriver) WheelLinesQuery = RegisterWindowMessage("MSH_SCROLL_LINES_MSG");
}

void MenuCommand(HWND hwnd, int id, LPARAM lParam) {
  (void)lParam;
  if (BusyLevel && id != IDM_EXIT) {
    MessageBeep(0);
    return;
  }
  for (const CommandEntry &c : Commands) {
    if (c.id == id) {
      c.run(hwnd);
      return;
    }
  }
  // The order matters: the completion test that follows has no upper limit, so ids with a range of
  // their own are tried before it. Recent file ids must lie below COMPLETION_FIRST to reach the
  // last call, which ignores ids outside its range.
  if (ActivateInstance(id)) return;
  if (id >= COMPLETION_FIRST) {
    TakeCompletion(id);
    return;
  }
  OpenRecentFile(id);
}

LRESULT MAINPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return OnMessage(hwnd, message, wParam, lParam);
}
