// USER services of the platform layer: window classes and windows, the message queue,
// painting, input (keys, mouse, focus, capture), timers, the caret, cursors, the standard
// controls and their messages, menus, dialogs, message boxes and the clipboard.
// Implemented on Qt 6 in platform/user_*.cpp and platform/qt_*.cpp; no Qt type appears
// here. Drawing is in platform/gdi.h (included below, as the system's own header did).
//
// Numbering. Messages, styles and codes follow the Win16/Win32 numbers (WM_USER 1024,
// WM_INITDIALOG 272, WM_COMMAND 273, DM_GETDEFID = WM_USER, DM_SETDEFID 1025,
// BM_SETSTYLE 1028, the control messages at WM_USER + n as Win16 numbered them). Where a
// value is stated by the editor's design it is used as stated; SB_THUMBPOSITION is 5 and
// SB_THUMBTRACK 4.
//
// Packing (Win16, literally): WM_COMMAND has the id in wParam and the control handle in
// the low word, the notification code in the high word of lParam; WM_VSCROLL the code in
// wParam and the thumb position in the low word of lParam (the bar's handle in the high
// word); WM_INITMENUPOPUP the popup handle in wParam, its position in the low word and
// the system-menu flag in the high word of lParam; mouse messages the client x in the low
// and y in the high word of lParam; EM_GETSEL returns start (low) and end (high).
// WM_MOUSEWHEEL carries the signed rotation (multiples of WHEEL_DELTA) in the low 16 bits
// of wParam, so bit 15 set means "towards the user"; the MK_ flags in the high word.
//
// Name families the editor owns: MF_ (motion flags) and CC_ (character classes). The
// menu flags are spelled MENU_ here (MENU_STRING, MENU_GRAYED, MENU_BYPOSITION,
// MENU_MENUBARBREAK, ...), and the colour chooser's flags CHOOSECOLOR_ (commdlg.h).
//
// Strings given to and returned by these functions are code page 1252 ("ANSI").
//
// Queue. One queue for the process. GetMessage/PeekMessage return, in this order: posted
// and input messages (FIFO), then WM_QUIT once nothing else is posted, then WM_PAINT for
// a window with an update region, then WM_TIMER (one per due timer, coalesced). Every
// modal loop of this layer (MessageBox, DialogBox, TrackPopupMenu, the common dialogs)
// is such a loop, so timers, posted messages and painting flow in nested loops too.
// SendMessage calls the window procedure directly. Messages for destroyed windows are
// dropped; a handle stays a harmless number after its window is gone.
#pragma once

#include "platform/gdi.h"
#include "platform/resource.h" // DialogResource for the Indirect dialog functions
#include "platform/types.h"

#include <cstdint>

// A resource named by number where a name is expected (LoadMenu, DialogBox, LoadCursor).
#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(i))))
#endif
constexpr bool IS_INTRESOURCE_VALUE(std::uintptr_t v) { return (v >> 16) == 0; } // a number, not a string

// The program's entry point (written by the shell); main() builds the Win16 command line.
int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
// The end of the program, after WinMain: windows still there are destroyed (their controls
// and widgets with them), the clipboard's blocks are freed and deferred widget deletions run.
void ReleaseUserObjects();

// ---------------------------------------------------------------------------------------
// Window messages

constexpr UINT WM_NULL = 0x0000;            // nothing; wakes a waiting loop
constexpr UINT WM_CREATE = 0x0001;          // lParam: CREATESTRUCT*; return -1 to fail creation
constexpr UINT WM_DESTROY = 0x0002;         // the window is being destroyed
constexpr UINT WM_MOVE = 0x0003;            // lParam: client origin x, y (screen)
constexpr UINT WM_SIZE = 0x0005;            // wParam SIZE_ code, lParam client width, height
constexpr UINT WM_ACTIVATE = 0x0006;        // wParam WA_ state, lParam (low) the other window
constexpr UINT WM_SETFOCUS = 0x0007;        // wParam: the window that lost the focus
constexpr UINT WM_KILLFOCUS = 0x0008;       // wParam: the window that gets the focus
constexpr UINT WM_ENABLE = 0x000A;          // wParam TRUE enabled
constexpr UINT WM_SETREDRAW = 0x000B;       // wParam FALSE stops redrawing a control
constexpr UINT WM_SETTEXT = 0x000C;         // lParam: the new text
constexpr UINT WM_GETTEXT = 0x000D;         // wParam buffer size, lParam buffer; returns the length
constexpr UINT WM_GETTEXTLENGTH = 0x000E;   // returns the text length
constexpr UINT WM_PAINT = 0x000F;           // the update region is to be painted
constexpr UINT WM_CLOSE = 0x0010;           // the user asked to close; DefWindowProc destroys
constexpr UINT WM_QUERYENDSESSION = 0x0011; // the session wants to end; return 0 to refuse
constexpr UINT WM_QUIT = 0x0012;            // GetMessage returns 0; wParam the exit code
constexpr UINT WM_ERASEBKGND = 0x0014;      // wParam: the DC; return non-zero when erased
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;  // the system colours changed
constexpr UINT WM_ENDSESSION = 0x0016;      // wParam TRUE: the session is ending
constexpr UINT WM_SHOWWINDOW = 0x0018;      // wParam TRUE shown
constexpr UINT WM_CTLCOLOR = 0x0019;        // wParam the control's DC, lParam low the control, high CTLCOLOR_
constexpr UINT WM_ACTIVATEAPP = 0x001C;     // wParam TRUE: this program became active
constexpr UINT WM_CANCELMODE = 0x001F;      // end captures and menu loops
constexpr UINT WM_SETCURSOR = 0x0020;       // wParam window, lParam hit code (low), mouse message (high)
constexpr UINT WM_MOUSEACTIVATE = 0x0021;   // a click activates; returns an MA_ code
constexpr UINT WM_GETMINMAXINFO = 0x0024;   // lParam: MINMAXINFO*
constexpr UINT WM_NEXTDLGCTL = 0x0028;      // a dialog moves the focus (wParam control or direction)
constexpr UINT WM_DRAWITEM = 0x002B;        // owner-drawn control (not used by the editor)
constexpr UINT WM_SETFONT = 0x0030;         // wParam HFONT, lParam redraw
constexpr UINT WM_GETFONT = 0x0031;         // returns the HFONT
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047; // position, size or Z order changed
constexpr UINT WM_NOTIFY = 0x004E;           // lParam: NMHDR*
constexpr UINT WM_CONTEXTMENU = 0x007B;      // wParam window, lParam screen point or -1 (menu key)
constexpr UINT WM_NCCREATE = 0x0081;         // before WM_CREATE
constexpr UINT WM_NCDESTROY = 0x0082;        // after WM_DESTROY of the window and its children
constexpr UINT WM_NCHITTEST = 0x0084;        // lParam screen point; returns an HT code
constexpr UINT WM_GETDLGCODE = 0x0087;       // which keys a dialog control wants (DLGC_ bits)
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;      // mouse over the frame
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;    // wParam HT code; HTBOTTOMRIGHT starts sizing
constexpr UINT WM_KEYDOWN = 0x0100;          // wParam virtual key, lParam repeat/scan/flags
constexpr UINT WM_KEYUP = 0x0101;            // key released
constexpr UINT WM_CHAR = 0x0102;             // wParam character (1252), lParam as the key
constexpr UINT WM_DEADCHAR = 0x0103;         // a dead key
constexpr UINT WM_SYSKEYDOWN = 0x0104;       // key with Alt, or F10
constexpr UINT WM_SYSKEYUP = 0x0105;         // its release
constexpr UINT WM_SYSCHAR = 0x0106;          // character with Alt
constexpr UINT WM_INITDIALOG = 0x0110;       // 272: wParam the focus control, lParam the init parameter
constexpr UINT WM_COMMAND = 0x0111;          // 273: wParam id, lParam control (low) and code (high)
constexpr UINT WM_SYSCOMMAND = 0x0112;       // wParam SC_ code
constexpr UINT WM_TIMER = 0x0113;            // wParam timer id, lParam the TIMERPROC or 0
constexpr UINT WM_HSCROLL = 0x0114;          // as WM_VSCROLL
constexpr UINT WM_VSCROLL = 0x0115;          // wParam SB_ code, lParam position (low), bar (high)
constexpr UINT WM_INITMENU = 0x0116;         // wParam the menu bar, before a menu opens
constexpr UINT WM_INITMENUPOPUP = 0x0117;    // wParam popup, lParam position (low), system menu (high)
constexpr UINT WM_CARETBLINK = 0x0118;       // 280: the caret's blink, to the window owning it
constexpr UINT WM_MENUSELECT = 0x011F;       // an item is highlighted (wParam id)
constexpr UINT WM_ENTERIDLE = 0x0121;        // a modal loop found its queue empty
constexpr UINT WM_MOUSEMOVE = 0x0200;        // wParam MK_ flags, lParam client x, y
constexpr UINT WM_LBUTTONDOWN = 0x0201;      // left button pressed
constexpr UINT WM_LBUTTONUP = 0x0202;        // left button released
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;    // second press of a double click (CS_DBLCLKS)
constexpr UINT WM_RBUTTONDOWN = 0x0204;      // right button pressed
constexpr UINT WM_RBUTTONUP = 0x0205;        // right button released
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;    // right double click
constexpr UINT WM_MBUTTONDOWN = 0x0207;      // middle button pressed
constexpr UINT WM_MBUTTONUP = 0x0208;        // middle button released
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;    // middle double click
constexpr UINT WM_MOUSEWHEEL = 0x020A;       // wParam low: signed rotation, high: MK_; lParam screen x, y
constexpr UINT WM_MOUSEFIRST = WM_MOUSEMOVE; // first mouse message (filters)
constexpr UINT WM_MOUSELAST = WM_MOUSEWHEEL; // last mouse message (filters)
constexpr UINT WM_KEYFIRST = WM_KEYDOWN;     // first key message (filters)
constexpr UINT WM_KEYLAST = 0x0108;          // last key message (filters)
constexpr UINT WM_DROPFILES = 0x0233;        // wParam HDROP
constexpr UINT WM_QUERYNEWPALETTE = 0x030F;  // may realize its palette
constexpr UINT WM_PALETTECHANGED = 0x0311;   // wParam the window that changed the palette
constexpr UINT WM_USER = 0x0400;             // 1024: first private message of a class

constexpr int WHEEL_DELTA = 120; // one notch of the wheel

// WM_SIZE codes
constexpr WPARAM SIZE_RESTORED = 0;  // resized normally
constexpr WPARAM SIZE_MINIMIZED = 1; // iconised
constexpr WPARAM SIZE_MAXIMIZED = 2; // maximised

// WM_ACTIVATE states
constexpr WPARAM WA_INACTIVE = 0;    // deactivated
constexpr WPARAM WA_ACTIVE = 1;      // activated other than by a click
constexpr WPARAM WA_CLICKACTIVE = 2; // activated by a click

// WM_MOUSEACTIVATE results
constexpr LRESULT MA_ACTIVATE = 1;         // activate, pass the click on
constexpr LRESULT MA_ACTIVATEANDEAT = 2;   // activate, drop the click
constexpr LRESULT MA_NOACTIVATE = 3;       // do not activate
constexpr LRESULT MA_NOACTIVATEANDEAT = 4; // neither activate nor pass the click

// WM_SYSCOMMAND codes (low 4 bits are the system's)
constexpr WPARAM SC_SIZE = 0xF000;     // size the window
constexpr WPARAM SC_MOVE = 0xF010;     // move the window
constexpr WPARAM SC_MINIMIZE = 0xF020; // iconise
constexpr WPARAM SC_MAXIMIZE = 0xF030; // maximise
constexpr WPARAM SC_CLOSE = 0xF060;    // close: WM_CLOSE
constexpr WPARAM SC_KEYMENU = 0xF100;  // menu by keyboard (lParam the letter, 0 for F10/Alt)
constexpr WPARAM SC_RESTORE = 0xF120;  // restore

// WM_CTLCOLOR kinds (high word of lParam)
constexpr WORD CTLCOLOR_MSGBOX = 0;    // a message box
constexpr WORD CTLCOLOR_EDIT = 1;      // an edit control
constexpr WORD CTLCOLOR_LISTBOX = 2;   // a list box
constexpr WORD CTLCOLOR_BTN = 3;       // a button
constexpr WORD CTLCOLOR_DLG = 4;       // a dialog
constexpr WORD CTLCOLOR_SCROLLBAR = 5; // a scroll bar
constexpr WORD CTLCOLOR_STATIC = 6;    // a static control

// Hit-test codes (WM_NCHITTEST, WM_NCLBUTTONDOWN, WM_SETCURSOR)
constexpr int HTERROR = -2;       // nowhere, beep
constexpr int HTTRANSPARENT = -1; // covered by another window
constexpr int HTNOWHERE = 0;      // outside
constexpr int HTCLIENT = 1;       // the client area
constexpr int HTCAPTION = 2;      // the caption
constexpr int HTSYSMENU = 3;      // the system menu box
constexpr int HTSIZE = 4;         // the size box
constexpr int HTMENU = 5;         // the menu bar
constexpr int HTHSCROLL = 6;      // horizontal scroll bar
constexpr int HTVSCROLL = 7;      // vertical scroll bar
constexpr int HTMINBUTTON = 8;    // minimise box
constexpr int HTMAXBUTTON = 9;    // maximise box
constexpr int HTLEFT = 10;        // left border
constexpr int HTRIGHT = 11;       // right border
constexpr int HTTOP = 12;         // top border
constexpr int HTTOPLEFT = 13;     // top-left corner
constexpr int HTTOPRIGHT = 14;    // top-right corner
constexpr int HTBOTTOM = 15;      // bottom border
constexpr int HTBOTTOMLEFT = 16;  // bottom-left corner
constexpr int HTBOTTOMRIGHT = 17; // bottom-right corner (stated 17)

// ---------------------------------------------------------------------------------------
// Classes and windows

constexpr UINT CS_VREDRAW = 0x0001;     // redraw all on a height change
constexpr UINT CS_HREDRAW = 0x0002;     // redraw all on a width change
constexpr UINT CS_DBLCLKS = 0x0008;     // the second press of a double click is WM_xBUTTONDBLCLK
constexpr UINT CS_OWNDC = 0x0020;       // accepted; every window DC here is private anyway
constexpr UINT CS_CLASSDC = 0x0040;     // accepted
constexpr UINT CS_PARENTDC = 0x0080;    // accepted
constexpr UINT CS_SAVEBITS = 0x0800;    // accepted
constexpr UINT CS_GLOBALCLASS = 0x4000; // accepted

constexpr DWORD WS_OVERLAPPED = 0x00000000;   // top-level window with caption and border
constexpr DWORD WS_POPUP = 0x80000000;        // top-level window without decoration of its own
constexpr DWORD WS_CHILD = 0x40000000;        // inside its parent's client area
constexpr DWORD WS_MINIMIZE = 0x20000000;     // created iconic
constexpr DWORD WS_VISIBLE = 0x10000000;      // shown
constexpr DWORD WS_DISABLED = 0x08000000;     // gets no input
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000; // accepted
constexpr DWORD WS_CLIPCHILDREN = 0x02000000; // accepted (children always clip here)
constexpr DWORD WS_MAXIMIZE = 0x01000000;     // created maximised
constexpr DWORD WS_CAPTION = 0x00C00000;      // title bar (border + dialog frame)
constexpr DWORD WS_BORDER = 0x00800000;       // thin border
constexpr DWORD WS_DLGFRAME = 0x00400000;     // dialog frame
constexpr DWORD WS_VSCROLL = 0x00200000;      // standard vertical scroll bar (not supported; use a control)
constexpr DWORD WS_HSCROLL = 0x00100000;      // standard horizontal scroll bar (not supported)
constexpr DWORD WS_SYSMENU = 0x00080000;      // system menu box
constexpr DWORD WS_THICKFRAME = 0x00040000;   // sizing border
constexpr DWORD WS_GROUP = 0x00020000;        // first control of a group (dialogs)
constexpr DWORD WS_TABSTOP = 0x00010000;      // Tab stops here (dialogs)
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;  // minimise box (top-level)
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;  // maximise box (top-level)
constexpr DWORD WS_OVERLAPPEDWINDOW = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                                      WS_MINIMIZEBOX | WS_MAXIMIZEBOX; // a main window
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;    // a popup with border

constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;  // double border
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004; // accepted
constexpr DWORD WS_EX_TOPMOST = 0x00000008;        // stays above other windows
constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010;    // accepts dropped files
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;    // accepted
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;     // stated 0x80: no task-bar entry, never activated

constexpr int CW_USEDEFAULT = INT32_MIN; // let the layer choose position or size

constexpr int GWL_WNDPROC = -4;    // not readable as a LONG here: use SetWindowProc
constexpr int GWL_HINSTANCE = -6;  // the instance
constexpr int GWL_HWNDPARENT = -8; // the parent or owner
constexpr int GWL_ID = -12;        // the control id
constexpr int GWL_STYLE = -16;     // WS_ and class style bits
constexpr int GWL_EXSTYLE = -20;   // WS_EX_ bits
constexpr int GWL_USERDATA = -21;  // a free value of the window
constexpr int DWL_MSGRESULT = 0;   // dialogs: the result of the message handled (extra bytes of a dialog)
constexpr int DWL_USER = 8;        // dialogs: a free value
constexpr int DLGWINDOWEXTRA = 30; // extra bytes of the dialog class

// ShowWindow
constexpr int SW_HIDE = 0;            // hide
constexpr int SW_SHOWNORMAL = 1;      // show restored and activate
constexpr int SW_NORMAL = 1;          // the same
constexpr int SW_SHOWMINIMIZED = 2;   // show iconised and activate
constexpr int SW_SHOWMAXIMIZED = 3;   // show maximised and activate
constexpr int SW_MAXIMIZE = 3;        // the same
constexpr int SW_SHOWNOACTIVATE = 4;  // show restored without activating
constexpr int SW_SHOW = 5;            // show as it is and activate
constexpr int SW_MINIMIZE = 6;        // iconise and activate the next window
constexpr int SW_SHOWMINNOACTIVE = 7; // show iconised without activating
constexpr int SW_SHOWNA = 8;          // show as it is without activating
constexpr int SW_RESTORE = 9;         // restore from iconic or maximised and activate
constexpr int SW_SHOWDEFAULT = 10;    // as the program was started

// SetWindowPos
constexpr UINT SWP_NOSIZE = 0x0001;       // keep the size
constexpr UINT SWP_NOMOVE = 0x0002;       // keep the position
constexpr UINT SWP_NOZORDER = 0x0004;     // keep the Z order
constexpr UINT SWP_NOREDRAW = 0x0008;     // do not invalidate
constexpr UINT SWP_NOACTIVATE = 0x0010;   // do not activate
constexpr UINT SWP_SHOWWINDOW = 0x0040;   // show it
constexpr UINT SWP_HIDEWINDOW = 0x0080;   // hide it
const HWND HWND_TOP = HWND(0);            // top of the Z order
const HWND HWND_BOTTOM = HWND(1);         // bottom of the Z order
const HWND HWND_TOPMOST = HWND(0xFFFF);   // above all non-topmost windows
const HWND HWND_NOTOPMOST = HWND(0xFFFE); // below the topmost windows

// GetWindow
constexpr UINT GW_HWNDFIRST = 0; // first sibling
constexpr UINT GW_HWNDLAST = 1;  // last sibling
constexpr UINT GW_HWNDNEXT = 2;  // next sibling
constexpr UINT GW_HWNDPREV = 3;  // previous sibling
constexpr UINT GW_OWNER = 4;     // the owner
constexpr UINT GW_CHILD = 5;     // first child

// RedrawWindow-like flags for InvalidateRect's erase argument are plain BOOLs.

using WNDENUMPROC = BOOL (*)(HWND, LPARAM);          // EnumWindows callback; FALSE stops
using TIMERPROC = void (*)(HWND, UINT, UINT, DWORD); // timer callback: window, WM_TIMER, id, time

// A window class.
struct WNDCLASS {
  UINT style = 0;                 // CS_ bits
  WNDPROC lpfnWndProc = nullptr;  // the window procedure
  int cbClsExtra = 0;             // class extra bytes
  int cbWndExtra = 0;             // extra bytes of every window (GetWindowLong/Word offsets >= 0)
  HINSTANCE hInstance;            // owning instance
  HICON hIcon;                    // class icon, or 0
  HCURSOR hCursor;                // class cursor, or 0: WM_SETCURSOR leaves the shape alone
  HBRUSH hbrBackground;           // erase brush, a COLOR_ index + 1, or 0 (the window erases itself)
  LPCSTR lpszMenuName = nullptr;  // class menu: a name or MAKEINTRESOURCE(number), or null
  LPCSTR lpszClassName = nullptr; // the class name (compared without regard to case)
};

// What WM_CREATE and WM_NCCREATE receive in lParam.
struct CREATESTRUCT {
  LPVOID lpCreateParams = nullptr; // CreateWindow's last argument
  HINSTANCE hInstance;             // the instance given
  HMENU hMenu;                     // menu, or the control id of a child
  HWND hwndParent;                 // parent or owner
  int cy = 0;                      // height
  int cx = 0;                      // width
  int y = 0;                       // top
  int x = 0;                       // left
  LONG style = 0;                  // WS_ bits
  LPCSTR lpszName = nullptr;       // window text
  LPCSTR lpszClass = nullptr;      // class name
  DWORD dwExStyle = 0;             // WS_EX_ bits
};

// WM_GETMINMAXINFO's record; tracking sizes are outer (frame) sizes.
struct MINMAXINFO {
  POINT ptReserved;     // unused
  POINT ptMaxSize;      // size when maximised
  POINT ptMaxPosition;  // position when maximised
  POINT ptMinTrackSize; // smallest size the user may give it
  POINT ptMaxTrackSize; // largest size the user may give it
};

// The header of WM_NOTIFY.
struct NMHDR {
  HWND hwndFrom;   // the control
  UINT idFrom = 0; // its id
  UINT code = 0;   // the notification (stated: 64985 = -551 for the tab strip's change)
};

// BeginPaint's record.
struct PAINTSTRUCT {
  HDC hdc;                   // DC clipped to the update region
  BOOL fErase = FALSE;       // TRUE when the background still needs erasing (WM_ERASEBKGND returned 0)
  RECT rcPaint;              // bounding rectangle of the update region
  BOOL fRestore = FALSE;     // reserved
  BOOL fIncUpdate = FALSE;   // reserved
  BYTE rgbReserved[16] = {}; // reserved
};

ATOM RegisterClass(const WNDCLASS *wc); // 0 on failure (a class of that name exists, no procedure)
BOOL UnregisterClass(LPCSTR className, HINSTANCE inst); // FALSE when no such class or windows of it live
BOOL GetClassInfo(HINSTANCE inst, LPCSTR className, WNDCLASS *wc); // the class's record, FALSE if unknown
int GetClassName(HWND hwnd, LPSTR buffer, int size); // the class name copied, its length; 0 for a bad window

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menuOrId, HINSTANCE inst, LPVOID param); // 0 on failure
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE inst,
                    LPVOID param); // as CreateWindow with an extended style
BOOL DestroyWindow(
    HWND hwnd); // WM_DESTROY (children first get theirs after), synchronously; FALSE for a bad window
BOOL IsWindow(HWND hwnd);             // the window exists
BOOL IsWindowVisible(HWND hwnd);      // it and all its parents are shown
BOOL IsWindowEnabled(HWND hwnd);      // it takes input
BOOL IsIconic(HWND hwnd);             // minimised
BOOL IsZoomed(HWND hwnd);             // maximised
BOOL IsChild(HWND parent, HWND hwnd); // hwnd is a descendant of parent
BOOL ShowWindow(HWND hwnd, int cmd);  // SW_ command; TRUE when it was visible before
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height,
                BOOL repaint); // outer rectangle (client coords of the parent for children)
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags); // SWP_ flags
BOOL BringWindowToTop(HWND hwnd);       // raise (and activate a top-level window)
HWND SetActiveWindow(HWND hwnd);        // activate a top-level window; returns the previous active one
HWND GetActiveWindow();                 // the active top-level window of this program, or 0
BOOL SetForegroundWindow(HWND hwnd);    // as SetActiveWindow
HWND GetParent(HWND hwnd);              // parent of a child, owner of a popup, or 0
HWND SetParent(HWND hwnd, HWND parent); // a new parent; returns the old one
HWND GetWindow(HWND hwnd, UINT rel);    // GW_ relation, or 0
HWND GetDesktopWindow();                // the screen's window (a fixed handle)
HWND GetTopWindow(HWND hwnd);           // first child of hwnd (0: first top-level window)
BOOL EnumWindows(
    WNDENUMPROC proc,
    LPARAM lParam); // every top-level window of this program (other instances: see user_instances)
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam); // every descendant
HWND FindWindow(LPCSTR className,
                LPCSTR windowName); // a top-level window with that class and/or text (null: any), or 0
HWND WindowFromPoint(POINT screen); // the deepest visible, enabled-or-not window under the point, or 0

// Instance numbers held by running instances, seen without asking them (a lock per number
// in the runtime directory, held while the holder runs): a busy or stopped instance keeps
// its number. SetInstanceAnswerTime bounds how long a query to another instance may wait
// (5000 ms unless set); it returns the time it replaces.
bool HoldInstanceNumber(int number); // true when this process holds it now (the one it held before is let go)
bool InstanceNumberHeld(int number); // another process holds it
int SetInstanceAnswerTime(int ms);
HWND ChildWindowFromPoint(HWND parent, POINT client); // the direct child under a client point, parent, or 0

BOOL GetClientRect(HWND hwnd, RECT *rect);                        // (0, 0, width, height) of the client area
BOOL GetWindowRect(HWND hwnd, RECT *rect);                        // outer rectangle in screen coordinates
void ClientToScreen(HWND hwnd, POINT *pt);                        // client to screen coordinates
void ScreenToClient(HWND hwnd, POINT *pt);                        // screen to client coordinates
void MapWindowPoints(HWND from, HWND to, POINT *pts, UINT count); // between windows (0: the screen)

void SetWindowText(HWND hwnd, LPCSTR text);           // caption or control text (WM_SETTEXT)
int GetWindowText(HWND hwnd, LPSTR buffer, int size); // at most size-1 bytes and a NUL; the length copied
int GetWindowTextLength(HWND hwnd);                   // the text's length
BOOL EnableWindow(HWND hwnd, BOOL enable);            // TRUE when it was disabled before
// The characters of keys and input methods for hwnd: on, WM_CHAR and WM_SYSCHAR carry
// Unicode code points (below 0x80 the same as 1252); off (the default), 1252 bytes.
void SetWindowUnicodeChars(HWND hwnd, BOOL on);

LONG GetWindowLong(HWND hwnd, int index);             // extra bytes (offset >= 0, 4 bytes) or a GWL_ value
LONG SetWindowLong(HWND hwnd, int index, LONG value); // sets it; returns the previous value
WORD GetWindowWord(HWND hwnd, int index);             // 2 extra bytes at offset index
WORD SetWindowWord(HWND hwnd, int index, WORD value); // sets them; returns the previous value
WNDPROC GetWindowProc(HWND hwnd);                     // the window's procedure (subclassing)
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc);       // replaces it; returns the previous one
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam); // calls proc

// ---------------------------------------------------------------------------------------
// The queue

constexpr UINT PM_NOREMOVE = 0x0000; // leave the message in the queue
constexpr UINT PM_REMOVE = 0x0001;   // take it out
constexpr UINT PM_NOYIELD = 0x0002;  // accepted

BOOL GetMessage(MSG *msg, HWND hwnd, UINT first, UINT last); // waits; 0 for WM_QUIT, else TRUE. hwnd 0: any
                                                             // window; first = last = 0: any message
BOOL PeekMessage(MSG *msg, HWND hwnd, UINT first, UINT last, UINT flags); // without waiting; FALSE when none
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam,
                 LPARAM lParam); // queue it (hwnd 0: a thread message); FALSE for a dead window
BOOL PostAppMessage(HTASK task, UINT msg, WPARAM wParam,
                    LPARAM lParam); // to this task's queue as a thread message
void PostQuitMessage(int exitCode); // WM_QUIT comes once the posted messages are gone
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam,
                    LPARAM lParam); // calls the procedure now; 0 for a bad window
BOOL TranslateMessage(
    const MSG *msg); // WM_KEYDOWN gives WM_CHAR, WM_SYSKEYDOWN WM_SYSCHAR, at the queue's front
LRESULT DispatchMessage(const MSG *msg); // calls the procedure (or the TIMERPROC); 0 for a dead window
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam); // the default handling
BOOL WaitMessage();                                                       // waits until a message is there
DWORD GetMessageTime(); // time of the last message retrieved (GetTickCount clock)
DWORD GetMessagePos();  // its screen point: x low, y high
BOOL InSendMessage();   // FALSE: sends are always in-process calls
UINT RegisterWindowMessage(
    LPCSTR name); // the same text gives the same number (0xC000 .. 0xFFFF) in every process

// ---------------------------------------------------------------------------------------
// Painting (the drawing itself: platform/gdi.h)

BOOL InvalidateRect(HWND hwnd, const RECT *rect,
                    BOOL erase); // add to the update region (null: all); erase: WM_ERASEBKGND first
BOOL ValidateRect(HWND hwnd, const RECT *rect);      // remove from it (null: all)
BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase); // add a region
BOOL ValidateRgn(HWND hwnd, HRGN rgn);               // remove a region
BOOL GetUpdateRect(HWND hwnd, RECT *rect,
                   BOOL erase);                  // bounding rectangle of the update region; FALSE when empty
void UpdateWindow(HWND hwnd);                    // sends WM_PAINT now when the update region is not empty
HDC BeginPaint(HWND hwnd, PAINTSTRUCT *ps);      // DC clipped to the update region; validates; erases first
void EndPaint(HWND hwnd, const PAINTSTRUCT *ps); // releases that DC
HDC GetDC(HWND hwnd);                            // a DC on the window's image (0: the screen, for measuring)
HDC GetWindowDC(HWND hwnd);                      // as GetDC (the frame belongs to the window system here)
int ReleaseDC(HWND hwnd, HDC hdc);               // 1 when released
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT *scroll,
                  const RECT *clip); // moves pixels and the update region,
                                     // invalidates the uncovered part (with erasing)
BOOL LockWindowUpdate(HWND hwnd);    // accepted, TRUE

// ---------------------------------------------------------------------------------------
// Keyboard and mouse input

constexpr int VK_LBUTTON = 0x01;  // left mouse button (GetKeyState)
constexpr int VK_RBUTTON = 0x02;  // right mouse button
constexpr int VK_CANCEL = 0x03;   // Ctrl+Break
constexpr int VK_MBUTTON = 0x04;  // middle mouse button
constexpr int VK_BACK = 0x08;     // Backspace
constexpr int VK_TAB = 0x09;      // Tab
constexpr int VK_CLEAR = 0x0C;    // keypad 5 without Num Lock
constexpr int VK_RETURN = 0x0D;   // Enter
constexpr int VK_SHIFT = 0x10;    // either Shift
constexpr int VK_CONTROL = 0x11;  // either Ctrl
constexpr int VK_MENU = 0x12;     // either Alt
constexpr int VK_PAUSE = 0x13;    // Pause
constexpr int VK_CAPITAL = 0x14;  // Caps Lock (stated 20)
constexpr int VK_ESCAPE = 0x1B;   // Esc
constexpr int VK_SPACE = 0x20;    // space bar
constexpr int VK_PRIOR = 0x21;    // Page Up (33)
constexpr int VK_NEXT = 0x22;     // Page Down (34)
constexpr int VK_END = 0x23;      // End (35)
constexpr int VK_HOME = 0x24;     // Home (36)
constexpr int VK_LEFT = 0x25;     // Left (37)
constexpr int VK_UP = 0x26;       // Up (38)
constexpr int VK_RIGHT = 0x27;    // Right (39)
constexpr int VK_DOWN = 0x28;     // Down (40)
constexpr int VK_SELECT = 0x29;   // Select
constexpr int VK_PRINT = 0x2A;    // Print
constexpr int VK_EXECUTE = 0x2B;  // Execute
constexpr int VK_SNAPSHOT = 0x2C; // Print Screen
constexpr int VK_INSERT = 0x2D;   // Insert (45)
constexpr int VK_DELETE = 0x2E;   // Delete (46)
constexpr int VK_HELP = 0x2F;     // Help
// '0' .. '9' are 0x30 .. 0x39 and 'A' .. 'Z' 0x41 .. 0x5A (their ASCII codes).
constexpr int VK_LWIN = 0x5B;       // left Windows (Super) key
constexpr int VK_RWIN = 0x5C;       // right Windows key
constexpr int VK_APPS = 0x5D;       // the menu key
constexpr int VK_NUMPAD0 = 0x60;    // keypad 0 .. 9 are 0x60 .. 0x69
constexpr int VK_MULTIPLY = 0x6A;   // keypad *
constexpr int VK_ADD = 0x6B;        // keypad +
constexpr int VK_SEPARATOR = 0x6C;  // keypad separator
constexpr int VK_SUBTRACT = 0x6D;   // keypad -
constexpr int VK_DECIMAL = 0x6E;    // keypad .
constexpr int VK_DIVIDE = 0x6F;     // keypad /
constexpr int VK_F1 = 0x70;         // F1 .. F24 are 0x70 .. 0x87
constexpr int VK_F2 = 0x71;         // F2 (113)
constexpr int VK_F3 = 0x72;         // F3 (114)
constexpr int VK_F4 = 0x73;         // F4
constexpr int VK_F5 = 0x74;         // F5 (116)
constexpr int VK_F6 = 0x75;         // F6 (117)
constexpr int VK_F7 = 0x76;         // F7
constexpr int VK_F8 = 0x77;         // F8
constexpr int VK_F9 = 0x78;         // F9
constexpr int VK_F10 = 0x79;        // F10: a system key
constexpr int VK_F11 = 0x7A;        // F11
constexpr int VK_F12 = 0x7B;        // F12 (123)
constexpr int VK_NUMLOCK = 0x90;    // Num Lock (144)
constexpr int VK_SCROLL = 0x91;     // Scroll Lock
constexpr int VK_OEM_1 = 0xBA;      // ";:" on a US keyboard
constexpr int VK_OEM_PLUS = 0xBB;   // "=+"
constexpr int VK_OEM_COMMA = 0xBC;  // ",<"
constexpr int VK_OEM_MINUS = 0xBD;  // "-_"
constexpr int VK_OEM_PERIOD = 0xBE; // ".>"
constexpr int VK_OEM_2 = 0xBF;      // "/?"
constexpr int VK_OEM_3 = 0xC0;      // "`~"
constexpr int VK_OEM_4 = 0xDB;      // "[{"
constexpr int VK_OEM_5 = 0xDC;      // "\|" (220)
constexpr int VK_OEM_6 = 0xDD;      // "]}"
constexpr int VK_OEM_7 = 0xDE;      // "'\""
constexpr int VK_OEM_102 = 0xE2;    // the extra key of European keyboards
constexpr int VK_COUNT = 256;       // size of the key-state table

// Key message lParam: repeat count (0-15), scan code (16-23), extended (24), Alt (29),
// previous state (30: the key was down, an auto-repeat), released (31).
constexpr LPARAM KF_EXTENDED = 0x01000000;                 // an extended key (cursor block, right Ctrl/Alt)
constexpr LPARAM KF_ALTDOWN = 0x20000000;                  // Alt held
constexpr LPARAM KF_REPEAT = 0x40000000;                   // the key was already down
constexpr LPARAM KF_UP = static_cast<LPARAM>(0x80000000u); // the key is being released

constexpr WPARAM MK_LBUTTON = 0x0001; // left button down
constexpr WPARAM MK_RBUTTON = 0x0002; // right button down
constexpr WPARAM MK_SHIFT = 0x0004;   // Shift down
constexpr WPARAM MK_CONTROL = 0x0008; // Ctrl down
constexpr WPARAM MK_MBUTTON = 0x0010; // middle button down

std::int16_t GetKeyState(int vk); // state at the last message retrieved: bit 15 down, bit 0 toggled (locks)
std::int16_t GetAsyncKeyState(int vk);     // state now: bit 15 down
void GetKeyboardState(BYTE *states);       // the 256 states (0x80 down, 0x01 toggled)
void SetKeyboardState(const BYTE *states); // replaces them
HWND SetFocus(HWND hwnd);                  // WM_KILLFOCUS to the old, WM_SETFOCUS to the new; returns the old
HWND GetFocus();                           // the window with the keyboard focus, or 0
HWND SetCapture(HWND hwnd);                // all mouse input goes to hwnd; returns the previous capture
BOOL ReleaseCapture();                     // ends the capture
HWND GetCapture();                         // the capturing window, or 0
BOOL GetCursorPos(POINT *pt);              // pointer position, screen coordinates
BOOL SetCursorPos(int x, int y);           // moves the pointer
UINT GetDoubleClickTime();                 // ms between the presses of a double click
UINT SetDoubleClickTime(UINT ms);          // sets it

// ---------------------------------------------------------------------------------------
// Timers

UINT SetTimer(HWND hwnd, UINT id, UINT ms,
              TIMERPROC proc);      // starts (or restarts with a new period) timer id
                                    // of hwnd; returns id (a new one when hwnd is 0), 0 on failure
BOOL KillTimer(HWND hwnd, UINT id); // stops it; any pending WM_TIMER of it is dropped

// ---------------------------------------------------------------------------------------
// Caret (one per program; an overlay inverted on the screen, never drawn into the image)

BOOL CreateCaret(HWND hwnd, HBITMAP shape, int width,
                 int height);    // shape 0 solid (1 grey); hidden once; replaces a caret
BOOL DestroyCaret();             // removes it
BOOL SetCaretPos(int x, int y);  // client coordinates of its top-left corner
BOOL GetCaretPos(POINT *pt);     // where it is
BOOL ShowCaret(HWND hwnd);       // undoes one HideCaret (or the creation's hidden state)
BOOL HideCaret(HWND hwnd);       // hides it; hides are counted
void SetCaretBlinkTime(UINT ms); // half period of the blink
UINT GetCaretBlinkTime();        // half period (530 ms by default)

// ---------------------------------------------------------------------------------------
// Cursors and icons

constexpr int IDC_ARROW = 32512;       // standard arrow
constexpr int IDC_IBEAM = 32513;       // text I-beam
constexpr int IDC_WAIT = 32514;        // hourglass
constexpr int IDC_CROSS = 32515;       // crosshair
constexpr int IDC_UPARROW = 32516;     // vertical arrow
constexpr int IDC_SIZE = 32640;        // four-way move
constexpr int IDC_ICON = 32641;        // empty icon
constexpr int IDC_SIZENWSE = 32642;    // diagonal sizing (top-left to bottom-right)
constexpr int IDC_SIZENESW = 32643;    // diagonal sizing (top-right to bottom-left)
constexpr int IDC_SIZEWE = 32644;      // horizontal sizing
constexpr int IDC_SIZENS = 32645;      // vertical sizing
constexpr int IDC_SIZEALL = 32646;     // move
constexpr int IDC_NO = 32648;          // forbidden
constexpr int IDC_APPSTARTING = 32650; // arrow with hourglass

constexpr int IDI_APPLICATION = 32512; // default program icon
constexpr int IDI_HAND = 32513;        // error
constexpr int IDI_QUESTION = 32514;    // question
constexpr int IDI_EXCLAMATION = 32515; // warning
constexpr int IDI_ASTERISK = 32516;    // information

HCURSOR LoadCursor(HINSTANCE inst,
                   LPCSTR name); // inst 0 and MAKEINTRESOURCE(IDC_...): a system shape; 0 if unknown
HCURSOR LoadCursor(HINSTANCE inst, int id); // the same with the number
HCURSOR SetCursor(HCURSOR cursor);          // sets the pointer shape (0 hides it); returns the previous
HCURSOR GetCursor();                        // the current shape
int ShowCursor(BOOL show); // display count +1/-1; the pointer shows while it is >= 0; returns it
HICON LoadIcon(HINSTANCE inst, LPCSTR name);      // program icon resource or system icon; 0 if unknown
HICON LoadIcon(HINSTANCE inst, int id);           // the same with the number
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon); // draws it
BOOL DestroyIcon(HICON icon);                     // releases a loaded icon

// ---------------------------------------------------------------------------------------
// System metrics and colours

constexpr int SM_CXSCREEN = 0;         // screen width
constexpr int SM_CYSCREEN = 1;         // screen height
constexpr int SM_CXVSCROLL = 2;        // width of a vertical scroll bar
constexpr int SM_CYHSCROLL = 3;        // height of a horizontal scroll bar
constexpr int SM_CYCAPTION = 4;        // caption height
constexpr int SM_CXBORDER = 5;         // thin border width
constexpr int SM_CYBORDER = 6;         // thin border height
constexpr int SM_CXDLGFRAME = 7;       // dialog frame width
constexpr int SM_CYDLGFRAME = 8;       // dialog frame height
constexpr int SM_CYVTHUMB = 9;         // thumb height of a vertical bar
constexpr int SM_CXHTHUMB = 10;        // thumb width of a horizontal bar
constexpr int SM_CXICON = 11;          // icon width
constexpr int SM_CYICON = 12;          // icon height
constexpr int SM_CXCURSOR = 13;        // cursor width
constexpr int SM_CYCURSOR = 14;        // cursor height
constexpr int SM_CYMENU = 15;          // menu bar height (one menu item)
constexpr int SM_CXFULLSCREEN = 16;    // client width of a maximised window
constexpr int SM_CYFULLSCREEN = 17;    // client height of a maximised window
constexpr int SM_MOUSEPRESENT = 19;    // a mouse is there (1)
constexpr int SM_CYVSCROLL = 20;       // arrow height of a vertical bar
constexpr int SM_CXHSCROLL = 21;       // arrow width of a horizontal bar
constexpr int SM_DEBUG = 22;           // 0
constexpr int SM_SWAPBUTTON = 23;      // 0
constexpr int SM_CXMIN = 28;           // smallest window width
constexpr int SM_CYMIN = 29;           // smallest window height
constexpr int SM_CXSIZE = 30;          // caption button width
constexpr int SM_CYSIZE = 31;          // caption button height
constexpr int SM_CXFRAME = 32;         // sizing border width
constexpr int SM_CYFRAME = 33;         // sizing border height
constexpr int SM_CXMINTRACK = 34;      // smallest tracking width
constexpr int SM_CYMINTRACK = 35;      // smallest tracking height
constexpr int SM_CXDOUBLECLK = 36;     // double-click box width
constexpr int SM_CYDOUBLECLK = 37;     // double-click box height
constexpr int SM_CMOUSEBUTTONS = 43;   // mouse buttons (3)
constexpr int SM_XVIRTUALSCREEN = 76;  // left edge of the virtual desktop (all screens)
constexpr int SM_YVIRTUALSCREEN = 77;  // top edge of the virtual desktop
constexpr int SM_CXVIRTUALSCREEN = 78; // width of the virtual desktop
constexpr int SM_CYVIRTUALSCREEN = 79; // height of the virtual desktop
constexpr int SM_COUNT = 44;           // size of the metrics table

constexpr int COLOR_SCROLLBAR = 0;            // scroll bar track
constexpr int COLOR_BACKGROUND = 1;           // desktop
constexpr int COLOR_ACTIVECAPTION = 2;        // active caption
constexpr int COLOR_INACTIVECAPTION = 3;      // inactive caption
constexpr int COLOR_MENU = 4;                 // menu background
constexpr int COLOR_WINDOW = 5;               // window background
constexpr int COLOR_WINDOWFRAME = 6;          // window frame
constexpr int COLOR_MENUTEXT = 7;             // menu text
constexpr int COLOR_WINDOWTEXT = 8;           // window text
constexpr int COLOR_CAPTIONTEXT = 9;          // caption text
constexpr int COLOR_ACTIVEBORDER = 10;        // active border
constexpr int COLOR_INACTIVEBORDER = 11;      // inactive border
constexpr int COLOR_APPWORKSPACE = 12;        // MDI background
constexpr int COLOR_HIGHLIGHT = 13;           // selection background
constexpr int COLOR_HIGHLIGHTTEXT = 14;       // selection text
constexpr int COLOR_BTNFACE = 15;             // button face
constexpr int COLOR_BTNSHADOW = 16;           // button shadow
constexpr int COLOR_GRAYTEXT = 17;            // disabled text
constexpr int COLOR_BTNTEXT = 18;             // button text
constexpr int COLOR_INACTIVECAPTIONTEXT = 19; // inactive caption text
constexpr int COLOR_BTNHIGHLIGHT = 20;        // button highlight
constexpr int COLOR_COUNT = 21;               // number of system colours

int GetSystemMetrics(int index); // SM_ value (0 for an unknown index)
COLORREF GetSysColor(int index); // COLOR_ value from the desktop palette (0 for an unknown index)
void SetSysColors(int count, const int *indexes,
                  const COLORREF *colors); // changes them; WM_SYSCOLORCHANGE to every top-level window
HBRUSH GetSysColorBrush(int index);        // a stock brush of that colour (never delete it)

// ---------------------------------------------------------------------------------------
// Message boxes and beeps

constexpr UINT MB_OK = 0x0000;                       // OK
constexpr UINT MB_OKCANCEL = 0x0001;                 // OK, Cancel
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;         // Abort, Retry, Ignore
constexpr UINT MB_YESNOCANCEL = 0x0003;              // Yes, No, Cancel
constexpr UINT MB_YESNO = 0x0004;                    // Yes, No
constexpr UINT MB_RETRYCANCEL = 0x0005;              // Retry, Cancel
constexpr UINT MB_TYPEMASK = 0x000F;                 // the buttons
constexpr UINT MB_ICONHAND = 0x0010;                 // error icon
constexpr UINT MB_ICONERROR = MB_ICONHAND;           // error icon
constexpr UINT MB_ICONSTOP = MB_ICONHAND;            // error icon
constexpr UINT MB_ICONQUESTION = 0x0020;             // question icon
constexpr UINT MB_ICONEXCLAMATION = 0x0030;          // warning icon (stated 48)
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;  // warning icon
constexpr UINT MB_ICONASTERISK = 0x0040;             // information icon (stated 0x40)
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK; // information icon
constexpr UINT MB_ICONMASK = 0x00F0;                 // the icon
constexpr UINT MB_DEFBUTTON1 = 0x0000;               // first button is the default
constexpr UINT MB_DEFBUTTON2 = 0x0100;               // second button is the default
constexpr UINT MB_DEFBUTTON3 = 0x0200;               // third button is the default
constexpr UINT MB_DEFMASK = 0x0F00;                  // the default button
constexpr UINT MB_APPLMODAL = 0x0000;                // modal to the owner
constexpr UINT MB_SYSTEMMODAL = 0x1000;              // as MB_APPLMODAL here
constexpr UINT MB_TASKMODAL = 0x2000;                // every window of the program disabled
constexpr UINT MB_SETFOREGROUND = 0x10000;           // accepted

constexpr int IDOK = 1;     // OK
constexpr int IDCANCEL = 2; // Cancel (also Esc and closing the box)
constexpr int IDABORT = 3;  // Abort
constexpr int IDRETRY = 4;  // Retry
constexpr int IDIGNORE = 5; // Ignore
constexpr int IDYES = 6;    // Yes
constexpr int IDNO = 7;     // No

// Shows a modal box over owner (0: none) and runs our own loop until a button is chosen;
// returns its ID. A null caption is "Error". When the box cannot be shown (no display) or
// no user can answer (the offscreen platform), the default button is the answer. Tests
// script the answers and read the log: platform/user_test.h.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
BOOL MessageBeep(UINT type); // an audible beep (0, 0xFFFFFFFF or an MB_ICON value); counted for tests

// The language of the texts the system supplies (message-box buttons, the file dialogs'
// labels and buttons), given as a language base (7000 German, 9000 English, 10000 Spanish,
// 12000 French); the program calls it whenever it chooses the language of its menus.
void SetSystemTextLanguage(UINT languageBase);

// ---------------------------------------------------------------------------------------
// Standard controls: "Edit", "Button", "Static", "ListBox", "ComboBox", "ScrollBar"

// Edit styles
constexpr DWORD ES_LEFT = 0x0000;        // left-aligned
constexpr DWORD ES_CENTER = 0x0001;      // centred
constexpr DWORD ES_RIGHT = 0x0002;       // right-aligned
constexpr DWORD ES_MULTILINE = 0x0004;   // several lines
constexpr DWORD ES_UPPERCASE = 0x0008;   // typed letters become upper case
constexpr DWORD ES_LOWERCASE = 0x0010;   // typed letters become lower case
constexpr DWORD ES_PASSWORD = 0x0020;    // shows '*'
constexpr DWORD ES_AUTOVSCROLL = 0x0040; // scrolls vertically while typing
constexpr DWORD ES_AUTOHSCROLL =
    0x0080; // scrolls horizontally while typing (else the text is limited to the width)
constexpr DWORD ES_NOHIDESEL = 0x0100;  // keeps the selection shown without focus
constexpr DWORD ES_OEMCONVERT = 0x0400; // accepted
constexpr DWORD ES_READONLY = 0x0800;   // cannot be edited
constexpr DWORD ES_WANTRETURN = 0x1000; // Enter makes a new line (multi-line)

// Edit messages (Win16 numbering)
constexpr UINT EM_GETSEL = WM_USER + 0;        // returns start (low word) and end (high word)
constexpr UINT EM_SETSEL = WM_USER + 1;        // Win16: lParam start (low), end (high); start > end selects
                                               // backwards; end 0xFFFF (or -1) means the end of the text
constexpr UINT EM_GETRECT = WM_USER + 2;       // lParam RECT*
constexpr UINT EM_SETRECT = WM_USER + 3;       // accepted
constexpr UINT EM_SCROLL = WM_USER + 5;        // multi-line: SB_ code
constexpr UINT EM_LINESCROLL = WM_USER + 6;    // multi-line: lParam lines (low)
constexpr UINT EM_GETMODIFY = WM_USER + 8;     // the modified flag
constexpr UINT EM_SETMODIFY = WM_USER + 9;     // wParam the flag
constexpr UINT EM_GETLINECOUNT = WM_USER + 10; // number of lines
constexpr UINT EM_LINEINDEX = WM_USER + 11;    // first character of line wParam (-1: caret line)
constexpr UINT EM_LINELENGTH = WM_USER + 17;   // length of the line holding character wParam
constexpr UINT EM_REPLACESEL = WM_USER + 18;   // lParam the text replacing the selection (wParam ignored)
constexpr UINT EM_GETLINE = WM_USER + 20;      // wParam line, lParam buffer (first WORD = its size)
constexpr UINT EM_LIMITTEXT = WM_USER + 21;    // wParam the most characters (0: 65535)
constexpr UINT EM_CANUNDO = WM_USER + 22;      // an undo is possible
constexpr UINT EM_UNDO = WM_USER + 23;         // undo the last change
constexpr UINT EM_LINEFROMCHAR = WM_USER + 25; // line holding character wParam
constexpr UINT EM_SETTABSTOPS = WM_USER + 27;  // accepted
constexpr UINT EM_SETPASSWORDCHAR = WM_USER + 28;     // wParam the character
constexpr UINT EM_GETFIRSTVISIBLELINE = WM_USER + 30; // top line
constexpr UINT EM_SETREADONLY = WM_USER + 31;         // wParam TRUE read-only

// Edit notifications (high word of WM_COMMAND's lParam)
constexpr WORD EN_SETFOCUS = 0x0100;  // got the focus (stated 256)
constexpr WORD EN_KILLFOCUS = 0x0200; // lost the focus
constexpr WORD EN_CHANGE = 0x0300;    // the text changed (stated 768)
constexpr WORD EN_UPDATE = 0x0400;    // about to show a changed text
constexpr WORD EN_ERRSPACE = 0x0500;  // out of memory
constexpr WORD EN_MAXTEXT = 0x0501;   // an insertion was cut at the limit
constexpr WORD EN_HSCROLL = 0x0601;   // scrolled horizontally
constexpr WORD EN_VSCROLL = 0x0602;   // scrolled vertically

// Button styles
constexpr DWORD BS_PUSHBUTTON = 0x0000;      // push button
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;   // default push button (thick frame; Enter)
constexpr DWORD BS_CHECKBOX = 0x0002;        // check box, the parent checks it
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;    // check box that toggles itself
constexpr DWORD BS_RADIOBUTTON = 0x0004;     // radio button, the parent checks it
constexpr DWORD BS_3STATE = 0x0005;          // three-state check box
constexpr DWORD BS_AUTO3STATE = 0x0006;      // three-state, toggles itself
constexpr DWORD BS_GROUPBOX = 0x0007;        // frame with a title
constexpr DWORD BS_USERBUTTON = 0x0008;      // drawn by the parent (obsolete)
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009; // radio button that checks itself and clears its group
constexpr DWORD BS_OWNERDRAW = 0x000B;       // drawn by the parent
constexpr DWORD BS_TYPEMASK = 0x000F;        // the kind
constexpr DWORD BS_LEFTTEXT = 0x0020;        // text left of the box

// Button messages (Win16 numbering)
constexpr UINT BM_GETCHECK = WM_USER + 0; // BST_ state
constexpr UINT BM_SETCHECK = WM_USER + 1; // wParam BST_ state
constexpr UINT BM_GETSTATE = WM_USER + 2; // pushed, focus, check bits
constexpr UINT BM_SETSTATE = WM_USER + 3; // wParam TRUE pushed
constexpr UINT BM_SETSTYLE = WM_USER + 4; // 1028: wParam the BS_ kind, lParam redraw
constexpr WPARAM BST_UNCHECKED = 0;       // not checked
constexpr WPARAM BST_CHECKED = 1;         // checked
constexpr WPARAM BST_INDETERMINATE = 2;   // third state

// Button notifications
constexpr WORD BN_CLICKED = 0;       // clicked (stated 0)
constexpr WORD BN_PAINT = 1;         // user button
constexpr WORD BN_DOUBLECLICKED = 5; // double-clicked (radio buttons)

// Static styles
constexpr DWORD SS_LEFT = 0x0000;           // left-aligned, word-wrapped text
constexpr DWORD SS_CENTER = 0x0001;         // centred text
constexpr DWORD SS_RIGHT = 0x0002;          // right-aligned text
constexpr DWORD SS_ICON = 0x0003;           // an icon named by the text
constexpr DWORD SS_BLACKRECT = 0x0004;      // filled with the frame colour
constexpr DWORD SS_GRAYRECT = 0x0005;       // filled with the desktop colour
constexpr DWORD SS_WHITERECT = 0x0006;      // filled with the window colour
constexpr DWORD SS_BLACKFRAME = 0x0007;     // frame in the frame colour
constexpr DWORD SS_GRAYFRAME = 0x0008;      // frame in the desktop colour
constexpr DWORD SS_WHITEFRAME = 0x0009;     // frame in the window colour
constexpr DWORD SS_SIMPLE = 0x000B;         // one line, left-aligned
constexpr DWORD SS_LEFTNOWORDWRAP = 0x000C; // left-aligned, no wrapping
constexpr DWORD SS_TYPEMASK = 0x001F;       // the kind
constexpr DWORD SS_NOPREFIX = 0x0080;       // "&" is shown, not a mnemonic
constexpr DWORD SS_SUNKEN = 0x1000;         // sunken edge

// Static messages
constexpr UINT STM_SETICON = WM_USER + 0; // wParam HICON
constexpr UINT STM_GETICON = WM_USER + 1; // the HICON

// List box styles
constexpr DWORD LBS_NOTIFY = 0x0001;                                           // notifies the parent (LBN_)
constexpr DWORD LBS_SORT = 0x0002;                                             // sorted
constexpr DWORD LBS_NOREDRAW = 0x0004;                                         // accepted
constexpr DWORD LBS_MULTIPLESEL = 0x0008;                                      // several selected items
constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;                                   // drawn by the parent
constexpr DWORD LBS_HASSTRINGS = 0x0040;                                       // items are strings
constexpr DWORD LBS_USETABSTOPS = 0x0080;                                      // expands tabs
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;                                 // height as given
constexpr DWORD LBS_WANTKEYBOARDINPUT = 0x0400;                                // accepted
constexpr DWORD LBS_EXTENDEDSEL = 0x0800;                                      // Shift/Ctrl selection
constexpr DWORD LBS_DISABLENOSCROLL = 0x1000;                                  // accepted
constexpr DWORD LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER; // the usual list box

// List box messages (Win16 numbering)
constexpr UINT LB_ADDSTRING = WM_USER + 1;     // lParam text; returns its index
constexpr UINT LB_INSERTSTRING = WM_USER + 2;  // wParam index (-1: end), lParam text
constexpr UINT LB_DELETESTRING = WM_USER + 3;  // wParam index; returns the count left
constexpr UINT LB_RESETCONTENT = WM_USER + 5;  // removes every item
constexpr UINT LB_SETSEL = WM_USER + 6;        // multiple selection: wParam on, lParam index
constexpr UINT LB_SETCURSEL = WM_USER + 7;     // wParam index (-1: none)
constexpr UINT LB_GETSEL = WM_USER + 8;        // wParam index; selected or not
constexpr UINT LB_GETCURSEL = WM_USER + 9;     // the selected index, LB_ERR when none
constexpr UINT LB_GETTEXT = WM_USER + 10;      // wParam index, lParam buffer; returns the length
constexpr UINT LB_GETTEXTLEN = WM_USER + 11;   // wParam index; its length
constexpr UINT LB_GETCOUNT = WM_USER + 12;     // number of items
constexpr UINT LB_SELECTSTRING = WM_USER + 13; // wParam start, lParam prefix; selects the match
constexpr UINT LB_GETTOPINDEX = WM_USER + 15;  // first visible item
constexpr UINT LB_FINDSTRING = WM_USER + 16;   // wParam start, lParam prefix; its index or LB_ERR
constexpr UINT LB_GETSELCOUNT = WM_USER + 17;  // number selected (multiple selection)
constexpr UINT LB_SETTOPINDEX = WM_USER + 24;  // wParam index
constexpr UINT LB_GETITEMDATA = WM_USER + 26;  // wParam index; its value
constexpr UINT LB_SETITEMDATA = WM_USER + 27;  // wParam index, lParam value
constexpr UINT LB_SETTABSTOPS = WM_USER + 19;  // accepted
constexpr LRESULT LB_OKAY = 0;                 // success
constexpr LRESULT LB_ERR = -1;                 // failure, or no item
constexpr LRESULT LB_ERRSPACE = -2;            // out of memory

// List box notifications
constexpr WORD LBN_ERRSPACE = 0xFFFE; // out of memory
constexpr WORD LBN_SELCHANGE = 1;     // the selection changed
constexpr WORD LBN_DBLCLK = 2;        // an item was double-clicked
constexpr WORD LBN_SELCANCEL = 3;     // the selection was cancelled
constexpr WORD LBN_SETFOCUS = 4;      // got the focus
constexpr WORD LBN_KILLFOCUS = 5;     // lost the focus

// Combo box styles
constexpr DWORD CBS_SIMPLE = 0x0001;           // edit with a list always shown
constexpr DWORD CBS_DROPDOWN = 0x0002;         // edit with a drop-down list
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;     // drop-down list without an edit
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;      // the edit scrolls
constexpr DWORD CBS_OEMCONVERT = 0x0080;       // accepted
constexpr DWORD CBS_SORT = 0x0100;             // sorted
constexpr DWORD CBS_HASSTRINGS = 0x0200;       // items are strings
constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x0400; // accepted
constexpr DWORD CBS_DISABLENOSCROLL = 0x0800;  // accepted

// Combo box messages (Win16 numbering)
constexpr UINT CB_GETEDITSEL = WM_USER + 0;    // selection of the edit part
constexpr UINT CB_LIMITTEXT = WM_USER + 1;     // wParam the most characters
constexpr UINT CB_SETEDITSEL = WM_USER + 2;    // lParam start (low), end (high)
constexpr UINT CB_ADDSTRING = WM_USER + 3;     // lParam text; its index
constexpr UINT CB_DELETESTRING = WM_USER + 4;  // wParam index; count left
constexpr UINT CB_GETCOUNT = WM_USER + 6;      // number of items
constexpr UINT CB_GETCURSEL = WM_USER + 7;     // selected index or CB_ERR
constexpr UINT CB_GETLBTEXT = WM_USER + 8;     // wParam index, lParam buffer
constexpr UINT CB_GETLBTEXTLEN = WM_USER + 9;  // wParam index; its length
constexpr UINT CB_INSERTSTRING = WM_USER + 10; // wParam index (-1: end), lParam text
constexpr UINT CB_RESETCONTENT = WM_USER + 11; // removes every item
constexpr UINT CB_FINDSTRING = WM_USER + 12;   // wParam start, lParam prefix
constexpr UINT CB_SELECTSTRING = WM_USER + 13; // wParam start, lParam prefix; selects
constexpr UINT CB_SETCURSEL = WM_USER + 14;    // wParam index (-1: none)
constexpr UINT CB_SHOWDROPDOWN = WM_USER + 15; // wParam TRUE opens the list
constexpr UINT CB_GETITEMDATA = WM_USER + 16;  // wParam index; its value
constexpr UINT CB_SETITEMDATA = WM_USER + 17;  // wParam index, lParam value
constexpr LRESULT CB_OKAY = 0;                 // success
constexpr LRESULT CB_ERR = -1;                 // failure, or no item
constexpr LRESULT CB_ERRSPACE = -2;            // out of memory

// Combo box notifications
constexpr WORD CBN_ERRSPACE = 0xFFFF; // out of memory
constexpr WORD CBN_SELCHANGE = 1;     // the selection changed
constexpr WORD CBN_DBLCLK = 2;        // double click (simple combo)
constexpr WORD CBN_SETFOCUS = 3;      // got the focus
constexpr WORD CBN_KILLFOCUS = 4;     // lost the focus
constexpr WORD CBN_EDITCHANGE = 5;    // the edit's text changed
constexpr WORD CBN_DROPDOWN = 7;      // the list opens

// Scroll bars: the control ("ScrollBar", SB_CTL) and the window's own bars (SB_HORZ, SB_VERT)
constexpr DWORD SBS_HORZ = 0x0000; // horizontal bar
constexpr DWORD SBS_VERT = 0x0001; // vertical bar
constexpr int SB_HORZ = 0;         // the window's horizontal bar (not supported: use a control)
constexpr int SB_VERT = 1;         // the window's vertical bar (not supported: use a control)
constexpr int SB_CTL = 2;          // the window is a scroll bar control
constexpr int SB_BOTH = 3;         // both bars

// WM_VSCROLL / WM_HSCROLL codes (wParam)
constexpr WPARAM SB_LINEUP = 0;        // arrow up (stated 0)
constexpr WPARAM SB_LINELEFT = 0;      // arrow left
constexpr WPARAM SB_LINEDOWN = 1;      // arrow down (stated 1)
constexpr WPARAM SB_LINERIGHT = 1;     // arrow right
constexpr WPARAM SB_PAGEUP = 2;        // track above the thumb (stated 2)
constexpr WPARAM SB_PAGELEFT = 2;      // track left of the thumb
constexpr WPARAM SB_PAGEDOWN = 3;      // track below the thumb (stated 3)
constexpr WPARAM SB_PAGERIGHT = 3;     // track right of the thumb
constexpr WPARAM SB_THUMBTRACK = 4;    // the thumb is being dragged, position in lParam
constexpr WPARAM SB_THUMBPOSITION = 5; // the thumb was released at the position in lParam (stated 5)
constexpr WPARAM SB_TOP = 6;           // Home key on the bar (stated 6)
constexpr WPARAM SB_LEFT = 6;          // leftmost
constexpr WPARAM SB_BOTTOM = 7;        // End key on the bar (stated 7)
constexpr WPARAM SB_RIGHT = 7;         // rightmost
constexpr WPARAM SB_ENDSCROLL = 8;     // the mouse or key was released

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw); // clamps to the range; returns the old position
int GetScrollPos(HWND hwnd, int bar);                       // the thumb position
void SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos,
                    BOOL redraw); // 16-bit values; min == max hides nothing here
void GetScrollRange(HWND hwnd, int bar, int *minPos, int *maxPos); // the range
void ShowScrollBar(HWND hwnd, int bar, BOOL show);                 // for SB_CTL: ShowWindow

// ---------------------------------------------------------------------------------------
// Menus (flags spelled MENU_: the editor owns MF_)

constexpr UINT MENU_INSERT = 0x0000;       // (ignored) insert
constexpr UINT MENU_CHANGE = 0x0080;       // (ignored) change
constexpr UINT MENU_APPEND = 0x0100;       // (ignored) append
constexpr UINT MENU_DELETE = 0x0200;       // (ignored) delete
constexpr UINT MENU_REMOVE = 0x1000;       // (ignored) remove
constexpr UINT MENU_BYCOMMAND = 0x0000;    // the item is named by its id
constexpr UINT MENU_BYPOSITION = 0x0400;   // the item is named by its 0-based position
constexpr UINT MENU_SEPARATOR = 0x0800;    // a separator line
constexpr UINT MENU_ENABLED = 0x0000;      // enabled
constexpr UINT MENU_GRAYED = 0x0001;       // disabled and grey
constexpr UINT MENU_DISABLED = 0x0002;     // disabled (shown grey here too)
constexpr UINT MENU_UNCHECKED = 0x0000;    // no check mark
constexpr UINT MENU_CHECKED = 0x0008;      // check mark
constexpr UINT MENU_STRING = 0x0000;       // a text item
constexpr UINT MENU_POPUP = 0x0010;        // the id is an HMENU (ToParam) opening a popup
constexpr UINT MENU_MENUBARBREAK = 0x0020; // starts a new column, with a line
constexpr UINT MENU_MENUBREAK = 0x0040;    // starts a new column
constexpr UINT MENU_HILITE = 0x0080;       // highlighted (GetMenuState)
constexpr UINT MENU_SYSMENU = 0x2000;      // the system menu
constexpr UINT MENU_ERROR = 0xFFFFFFFFu;   // GetMenuState, CheckMenuItem, EnableMenuItem: no such item

constexpr UINT TPM_LEFTBUTTON = 0x0000;  // choose with the left button
constexpr UINT TPM_RIGHTBUTTON = 0x0002; // choose with either button
constexpr UINT TPM_LEFTALIGN = 0x0000;   // x is the left edge
constexpr UINT TPM_CENTERALIGN = 0x0004; // x is the centre
constexpr UINT TPM_RIGHTALIGN = 0x0008;  // x is the right edge
constexpr UINT TPM_NONOTIFY = 0x0080;    // no WM_INITMENUPOPUP / WM_MENUSELECT
constexpr UINT TPM_RETURNCMD = 0x0100;   // return the chosen id instead of posting WM_COMMAND

HMENU CreateMenu();      // an empty menu bar
HMENU CreatePopupMenu(); // an empty popup
HMENU LoadMenu(HINSTANCE inst,
               LPCSTR name); // a menu bar built from a menu resource (MAKEINTRESOURCE(number)), 0 if absent
HMENU LoadMenu(HINSTANCE inst, UINT id);                              // the same with the number
BOOL DestroyMenu(HMENU menu);                                         // destroys it and its popups
BOOL IsMenu(HMENU menu);                                              // it exists
BOOL AppendMenu(HMENU menu, UINT flags, UINT idOrPopup, LPCSTR text); // adds at the end
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT idOrPopup,
                LPCSTR text); // before an item
                              // (position -1 or past the end: at the end)
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT idOrPopup, LPCSTR text); // replaces an item
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags); // removes it (a popup is destroyed); FALSE when none
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags); // removes it (a popup is kept); FALSE when none
UINT EnableMenuItem(HMENU menu, UINT item,
                    UINT flags); // MENU_ENABLED/GRAYED/DISABLED; the previous state or MENU_ERROR
UINT CheckMenuItem(HMENU menu, UINT item,
                   UINT flags); // MENU_CHECKED/UNCHECKED; the previous state or MENU_ERROR
UINT GetMenuState(HMENU menu, UINT item, UINT flags); // MENU_ bits of an item, or MENU_ERROR
int GetMenuItemCount(HMENU menu);                     // number of items, -1 for a bad menu
UINT GetMenuItemID(HMENU menu, int position);         // its id; 0xFFFFFFFF for a popup or no item
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags); // its text; the length copied
HMENU GetSubMenu(HMENU menu, int position);                                   // the popup at position, or 0
HMENU GetMenu(HWND hwnd);                                                     // the window's menu bar
BOOL SetMenu(HWND hwnd, HMENU menu);         // replaces it (the old one is not destroyed)
void DrawMenuBar(HWND hwnd);                 // shows changes of the bar
HMENU GetSystemMenu(HWND hwnd, BOOL revert); // the window menu (a popup the layer keeps)
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT *rect);
// shows a popup at a screen point and runs our own loop until it
// closes; WM_INITMENUPOPUP (position 0) first; the choice is posted as
// WM_COMMAND to owner (TPM_RETURNCMD: returned instead). TRUE/the id.

// ---------------------------------------------------------------------------------------
// Dialogs (templates: platform/resource.h)

constexpr DWORD DS_ABSALIGN = 0x0001;   // position relative to the screen
constexpr DWORD DS_SYSMODAL = 0x0002;   // as modal
constexpr DWORD DS_LOCALEDIT = 0x0020;  // accepted
constexpr DWORD DS_SETFONT = 0x0040;    // the template names a font (always here)
constexpr DWORD DS_MODALFRAME = 0x0080; // dialog frame
constexpr DWORD DS_NOIDLEMSG = 0x0100;  // no WM_ENTERIDLE
constexpr DWORD DS_CONTROL = 0x0400;    // a child dialog inside another dialog (a page)
constexpr DWORD DS_CENTER = 0x0800;     // centred on the owner

constexpr UINT DM_GETDEFID = WM_USER + 0; // the default push button: id (low) and DC_HASDEFID (high)
constexpr UINT DM_SETDEFID = WM_USER + 1; // 1025: wParam the new default id
constexpr WORD DC_HASDEFID = 0x534B;      // high word of DM_GETDEFID's answer

constexpr LRESULT DLGC_WANTARROWS = 0x0001;      // wants the arrow keys
constexpr LRESULT DLGC_WANTTAB = 0x0002;         // wants Tab
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;     // wants every key
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;     // the same
constexpr LRESULT DLGC_HASSETSEL = 0x0008;       // understands EM_SETSEL (edit)
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;   // is the default push button
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020; // is a push button, not default
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;     // is a radio button
constexpr LRESULT DLGC_WANTCHARS = 0x0080;       // wants WM_CHAR
constexpr LRESULT DLGC_STATIC = 0x0100;          // is a static control
constexpr LRESULT DLGC_BUTTON = 0x2000;          // is a button

int DialogBox(HINSTANCE inst, LPCSTR name, HWND owner,
              DLGPROC proc); // modal: our loop, owner disabled; EndDialog's result, -1 on failure
int DialogBox(HINSTANCE inst, UINT id, HWND owner, DLGPROC proc); // the same with the template number
int DialogBoxParam(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc,
                   LPARAM init); // lParam of WM_INITDIALOG
int DialogBoxParam(HINSTANCE inst, UINT id, HWND owner, DLGPROC proc,
                   LPARAM init); // the same with the number
int DialogBoxIndirectParam(HINSTANCE inst, const DialogResource *templ, HWND owner, DLGPROC proc,
                           LPARAM init); // from a record
HWND CreateDialog(HINSTANCE inst, LPCSTR name, HWND owner,
                  DLGPROC proc); // modeless (DS_CONTROL or a WS_CHILD
                                 // template: a child of owner); 0 on failure
HWND CreateDialog(HINSTANCE inst, UINT id, HWND owner, DLGPROC proc); // the same with the number
HWND CreateDialogParam(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc,
                       LPARAM init); // with the init parameter
HWND CreateDialogParam(HINSTANCE inst, UINT id, HWND owner, DLGPROC proc,
                       LPARAM init); // the same with the number
HWND CreateDialogIndirectParam(HINSTANCE inst, const DialogResource *templ, HWND owner, DLGPROC proc,
                               LPARAM init); // from a record
BOOL EndDialog(HWND dialog,
               int result); // ends a modal dialog after the current message; hides a modeless one
BOOL IsDialogMessage(
    HWND dialog, MSG *msg); // handles dialog keys for it (Tab, arrows, Enter, Esc, mnemonics); TRUE when used
HWND GetDlgItem(HWND dialog, int id);                               // the control with that id, or 0
int GetDlgCtrlID(HWND hwnd);                                        // a child's id
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);              // its text
UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);   // its text; the length copied
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned); // the number as text
UINT GetDlgItemInt(HWND dialog, int id, BOOL *ok,
                   BOOL isSigned);                    // the text as a number; *ok FALSE when it is none
BOOL CheckDlgButton(HWND dialog, int id, UINT check); // BM_SETCHECK
UINT IsDlgButtonChecked(HWND dialog, int id);         // BM_GETCHECK
BOOL CheckRadioButton(HWND dialog, int first, int last,
                      int check); // checks one, clears the others of first..last
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam,
                           LPARAM lParam);   // SendMessage to the control
void MapDialogRect(HWND dialog, RECT *rect); // dialog units to pixels for that dialog's font
LONG GetDialogBaseUnits();                   // system font: average width (low), height (high)
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);   // next WS_TABSTOP control
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous); // next control of the same group
LONG GetDialogLong(HWND dialog, int index); // DWL_ values (also through GetWindowLong)

// ---------------------------------------------------------------------------------------
// Clipboard

constexpr UINT CF_TEXT = 1;         // 1252 text up to the first NUL (every byte kept between our instances)
constexpr UINT CF_BITMAP = 2;       // a bitmap
constexpr UINT CF_OEMTEXT = 7;      // 437 text (converted from and to CF_TEXT)
constexpr UINT CF_DIB = 8;          // a device-independent bitmap
constexpr UINT CF_UNICODETEXT = 13; // not offered
constexpr UINT CF_UTF8TEXT = 0x200; // ours: UTF-8 text up to the first NUL (as CF_TEXT; bytes that are not
                                    // UTF-8 reach other programs as U+FFFD)

BOOL OpenClipboard(HWND owner);                      // FALSE while another window has it open
BOOL CloseClipboard();                               // ends the use
BOOL EmptyClipboard();                               // drops its contents; owner becomes the opener
HGLOBAL SetClipboardData(UINT format, HGLOBAL data); // the clipboard owns the block; returns it, 0 on failure
HGLOBAL GetClipboardData(UINT format);        // a block the clipboard owns (do not free), 0 when absent
BOOL IsClipboardFormatAvailable(UINT format); // CF_TEXT/CF_OEMTEXT when any text is there
int CountClipboardFormats();                  // number of formats there

// The PRIMARY selection of X (the selected text other programs paste with the middle
// button), where the window system has one. The text is CF_TEXT (1252) or CF_OEMTEXT
// (437), up to its first NUL.
BOOL SetPrimarySelection(UINT format, const char *bytes, DWORD length); // FALSE without one
// A new block (the caller frees it) with the text, its length in *length; 0 when there is
// no text or no PRIMARY selection.
HGLOBAL GetPrimarySelection(UINT format, DWORD *length);
