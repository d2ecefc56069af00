// Private records of the USER layer: window classes, windows, the queue entries and the
// global input state. Only platform/ includes this header.
//
// Windows. Handles are 16-bit numbers 1 .. HWND_LAST; the table slot of a destroyed
// window stays dead until the numbers wrap, so a stale handle is recognised as dead for
// as long as possible. Each window has a widget whose coordinates are its client
// coordinates (`client`): our ClientWidget for windows that draw themselves, a Qt control
// for the standard controls. A top-level window also has a frame widget holding the menu
// bar above the client. Windows that draw themselves own an RGB32 backing image the size
// of the client area; GDI draws into it and the widget only copies it to the screen.
#pragma once

#include "platform/user.h"

#include <QtGui/QImage>
#include <QtGui/QRegion>

#include <array>
#include <deque>
#include <string>
#include <vector>

class QWidget;
class QMenuBar;

constexpr WORD HWND_LAST = 0xFEFF;          // highest handle of our own windows (above: other instances')
constexpr WORD HWND_DESKTOP_VALUE = 0xFFF0; // the desktop's (not a real window)

// What a built-in class does with its windows.
enum class ControlKind { None, Edit, Button, Static, ListBox, ComboBox, ScrollBar, Dialog };

struct WindowClass {
  std::string name;                        // class name (compared without regard to case)
  UINT style = 0;                          // CS_ bits
  WNDPROC proc = nullptr;                  // window procedure
  int wndExtra = 0;                        // extra bytes per window
  HINSTANCE inst;                          // registering instance
  HICON icon;                              // class icon
  HCURSOR cursor;                          // class cursor (0: none)
  HBRUSH background;                       // erase brush or COLOR_ + 1
  std::string menuName;                    // class menu by name ("" none)
  UINT menuId = 0;                         // class menu by number (0 none)
  ControlKind control = ControlKind::None; // built-in control kind
};

struct Window {
  HWND handle;                   // its own handle
  int classIndex = 0;            // into the class table
  WNDPROC proc = nullptr;        // the procedure (may be subclassed)
  DWORD style = 0;               // WS_ and class style bits
  DWORD exStyle = 0;             // WS_EX_ bits
  HWND parent;                   // parent of a child window
  HWND owner;                    // owner of a top-level window
  UINT id = 0;                   // control id of a child
  HINSTANCE inst;                // instance given to CreateWindow
  std::string text;              // window text (1252)
  std::vector<BYTE> extra;       // extra bytes
  LONG userData = 0;             // GWL_USERDATA
  HMENU menu;                    // menu bar of a top-level window
  HFONT font;                    // WM_SETFONT font of a control
  QWidget *frame = nullptr;      // top-level frame (null for children)
  QMenuBar *menuBar = nullptr;   // the frame's menu bar (null without a menu)
  QWidget *client = nullptr;     // widget of the client area
  QImage image;                  // backing image (null image for controls)
  QRegion update;                // update region (client coordinates)
  bool erasePending = false;     // the update region wants WM_ERASEBKGND
  bool enabled = true;           // takes input
  bool visible = false;          // shown (its own flag)
  bool unicodeChars = false;     // WM_CHAR carries Unicode code points (SetWindowUnicodeChars)
  bool destroying = false;       // WM_DESTROY sent
  int showState = SW_SHOWNORMAL; // SW_SHOWNORMAL, SW_SHOWMINIMIZED or SW_SHOWMAXIMIZED
  RECT rect;                     // outer rectangle: screen (top-level) or parent client (child)
  int clientTop = 0;             // client area offset below the frame's top (menu bar height)
  void *control = nullptr;       // state of a built-in control
  LONG dialogResult = 0;         // DWL_MSGRESULT of a dialog
  LONG dialogUser = 0;           // DWL_USER of a dialog
  DLGPROC dialogProc = nullptr;  // dialog procedure of a dialog window
  int sentWidth = -1;            // client size last reported by WM_SIZE
  int sentHeight = -1;           // (the next change sends another)
  int sentX = INT32_MIN;         // client origin last reported by WM_MOVE
  int sentY = INT32_MIN;         // (screen coordinates for top-level windows)
  int inset = 0;                 // border width around menu bar and client (WS_BORDER popups)
  unsigned zStamp = 0;           // raised most recently: highest (WindowFromPoint)
  bool noActivate = false;       // shown without activation (SW_SHOWNA, tool windows)
};

// One queued message with what TranslateMessage needs.
struct QueuedMessage {
  MSG msg;                               // the message
  std::string chars;                     // characters a key-down produces (1252; UTF-8 for a window
                                         // with unicodeChars), for TranslateMessage
  bool sysChar = false;                  // they are WM_SYSCHAR
  bool hasKeyState = false;              // keyState is the input state at this message
  std::array<BYTE, VK_COUNT> keyState{}; // key states for GetKeyState
};

// Frees the block the clipboard holds and the ones made for this opening (the program's end).
void ReleaseClipboardBlocks();

// Windows and classes.
Window *FindWindowRecord(HWND hwnd);             // live window or null
std::vector<HWND> ChildrenOf(HWND parent);       // direct children in creation order
std::vector<HWND> TopLevelWindows();             // top-level windows in creation order
const WindowClass *ClassOf(const Window *w);     // the window's class
void RegisterBuiltinClasses();                   // "Edit", "ScrollBar", ... (once)
Window *WindowFromWidget(const QWidget *widget); // the window of a client widget or null
void LayoutFrame(Window *w);                     // places menu bar and client in the frame
void ClientGeometryChanged(Window *w);           // image size, WM_SIZE and WM_MOVE after a change
void ApplyMinMax(Window *w);                     // asks WM_GETMINMAXINFO and applies the limits
bool WindowTakesInput(const Window *w);          // enabled, and every ancestor too
HWND TopLevelOf(HWND hwnd);                      // the top-level window holding hwnd
extern int DestroyDepth;                         // DestroyWindow calls in progress
extern unsigned ZCounter;                        // source of zStamp values

// The queue.
void PostInput(const QueuedMessage &qm); // queues an input message (key, mouse)
void RemoveMessagesFor(HWND hwnd);       // drops queued messages of a dead window
void WakeQueue();                        // makes a waiting GetMessage look again
void SetSyncKeyState(
    const std::array<BYTE, VK_COUNT> &state); // the state that belongs to a retrieved message
std::array<BYTE, VK_COUNT> &AsyncKeyState();  // the state now (updated as Qt events arrive)
bool ReplaceQueuedPress(
    HWND hwnd, UINT down,
    UINT replacement);        // the last queued button-down of hwnd becomes replacement; false when none
void KillTimersOf(HWND hwnd); // drops timers of a dead window
void SetSystemTimer(HWND hwnd, UINT id, UINT ms,
                    UINT message);        // internal timer posting message (caret blink)
void KillSystemTimer(HWND hwnd, UINT id); // stops it

// Painting helpers.
void InvalidateClientRegion(Window *w, const QRegion &region, bool erase); // adds to the update region
void ResizeBackingImage(Window *w, int width, int height);                 // keeps the old pixels

// Input state.
extern HWND FocusWindow;                       // the window with the keyboard focus
extern HWND CaptureWindow;                     // the window with the mouse capture
extern HWND ActiveWindow;                      // the active top-level window
void FocusChangedByQt(Window *w, bool gained); // a Qt focus event of a window's widget
void ForgetWindowInput(HWND hwnd);             // focus, capture, caret of a dying window

QImage IconImageOf(HICON icon); // the picture of a loaded icon (null when unknown)

// Caret overlay (for paintEvent and ScreenPixel).
bool CaretRectIn(HWND hwnd, QRect *rect); // the caret's rectangle when it is to be shown inverted now
void CaretWindowDestroyed(HWND hwnd);     // the caret goes with its window
void CaretBlinkTick(HWND hwnd);           // one blink phase (WM_CARETBLINK reached DefWindowProc)
void InvertCaretPixels(QImage &part, QPoint origin); // the caret's inversion of part (its top-left at origin)

// Menus: hooks the menu code gives the window code.
void AttachMenuBar(Window *w);    // builds the frame's menu bar from w->menu
void DestroyMenuTree(HMENU menu); // at window destruction (menus set on windows)
bool MenuKeyDefault(Window *w, UINT msg, WPARAM wParam, LPARAM lParam); // F10 / Alt+letter; true when handled
// While F10 or a lone Alt has given a menu bar the keyboard, its keys (true: taken).
bool MenuBarModeKey(Window *target, int vk, bool press, const QString &text);
void LeaveMenuBarMode(); // the bar lets the keyboard go (a click, another window active)

// Controls: creation of the Qt widget for a built-in class and their procedures.
QWidget *CreateControlWidget(Window *w, QWidget *parentWidget); // null for a plain client widget
LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DialogWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void DestroyControlState(Window *w); // frees w->control
QWidget *CreateDialogControlWidget(
    Window *w, QWidget *parentWidget);     // Button, Static, ListBox, ComboBox (platform/user_ctl_*.cpp)
void DestroyDialogControlState(Window *w); // frees w->control of those controls and dialogs

// Sends WM_COMMAND notification code to the parent of control w.
void NotifyParent(Window *w, WORD code);

// ---------------------------------------------------------------------------------------
// Windows of other instances (platform/user_instances*.cpp). Other instances are other
// processes reached through one socket each in the per-user runtime directory. Their
// top-level windows get handles HWND_FOREIGN_FIRST .. HWND_FOREIGN_LAST here, a range our
// own windows never use. IsWindow, GetClassName, SendMessage (and so GetWindowText),
// PostMessage, ShowWindow, IsIconic, IsWindowVisible, BringWindowToTop, SetActiveWindow
// and GetWindowRect hand such handles to these functions first; EnumWindows and FindWindow
// go on to the other instances after our own windows; RegisterWindowMessage starts the
// listening socket so the others can reach this instance.
constexpr WORD HWND_FOREIGN_FIRST = 0xFF00;
constexpr WORD HWND_FOREIGN_LAST = 0xFFEF;
inline bool IsForeignHandle(HWND hwnd) {
  return hwnd.value >= HWND_FOREIGN_FIRST && hwnd.value <= HWND_FOREIGN_LAST;
}
void StartInstanceServer();                              // listen for the others (once)
BOOL ForeignIsWindow(HWND hwnd);                         // the other instance still has it
int ForeignClassName(HWND hwnd, LPSTR buffer, int size); // as GetClassName
LRESULT ForeignSendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam); // answered at once
BOOL ForeignPostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL ForeignShowWindow(HWND hwnd, int cmd); // as ShowWindow there
BOOL ForeignIsIconic(HWND hwnd);
BOOL ForeignIsWindowVisible(HWND hwnd);
BOOL ForeignWindowRect(HWND hwnd, RECT *rect);               // as GetWindowRect there
BOOL ForeignActivate(HWND hwnd, bool bringToTop);            // SetActiveWindow / BringWindowToTop there
bool EnumForeignWindows(WNDENUMPROC proc, LPARAM lParam);    // false when proc stopped the walk
HWND FindForeignWindow(LPCSTR className, LPCSTR windowName); // FindWindow over the others
