// DefWindowProc: the default handling of every message a window procedure passes on.
#include "platform/gdi_internal.h"
#include "platform/qt_app.h"
#include "platform/user_internal.h"

#include <QtGui/QWindow>
#include <QtWidgets/QWidget>

#include <cstring>

namespace {
// The result tells whether the background was painted: a window whose class has no brush gets 0
// and its pixels stay as they were.
LRESULT EraseBackground(HWND hwnd, HDC hdc) {
  Window *w = FindWindowRecord(hwnd);
  const WindowClass *c = ClassOf(w);
  if (!c || !c->background) return 0;
  RECT r;
  GetClientRect(hwnd, &r);
  FillRect(hdc, &r, c->background);
  return 1;
}

// A null text is stored as an empty string. Only a window with a frame of its own has a title to
// update; for others the text lives in the record alone.
LRESULT SetText(HWND hwnd, LPCSTR text) {
  Window *w = FindWindowRecord(hwnd);
  if (!w) return FALSE;
  w->text = text ? text : "";
  if (w->frame) w->frame->setWindowTitle(AnsiToQString(w->text.c_str()));
  return TRUE;
}

// The size counts the terminating zero, so at most size - 1 characters are copied: with the text
// "Hello" and size 4 the buffer gets "Hel" and the result is 3. Size 0 is turned away first, since
// size - 1 would wrap to a huge count.
LRESULT GetText(HWND hwnd, WPARAM size, LPARAM buffer) {
  Window *w = FindWindowRecord(hwnd);
  auto *out = reinterpret_cast<char *>(buffer);
  if (!w || !out || size == 0) return 0;
  std::size_t n = std::min<std::size_t>(w->text.size(), size - 1);
  std::memcpy(out, w->text.data(), n);
  out[n] = 0;
  return static_cast<LRESULT>(n);
}

// Starts the window system's own move or resize of a top-level window.
void StartSystemSizing(HWND hwnd, int hit) {
  // The hit may be reported by a child, but only the top-level frame can be moved. Its
  // windowHandle stays null until Qt has created the native window, and then there is nothing to
  // start.
  Window *w = FindWindowRecord(TopLevelOf(hwnd));
  if (!w || !w->frame || !w->frame->windowHandle()) return;
  QWindow *qw = w->frame->windowHandle();
  Qt::Edges edges;
  switch (hit) {
  case HTCAPTION: qw->startSystemMove(); return;
  case HTLEFT: edges = Qt::LeftEdge; break;
  case HTRIGHT: edges = Qt::RightEdge; break;
  case HTTOP: edges = Qt::TopEdge; break;
  case HTBOTTOM: edges = Qt::BottomEdge; break;
  case HTTOPLEFT: edges = Qt::TopEdge | Qt::LeftEdge; break;
  case HTTOPRIGHT: edges = Qt::TopEdge | Qt::RightEdge; break;
  case HTBOTTOMLEFT: edges = Qt::BottomEdge | Qt::LeftEdge; break;
  case HTBOTTOMRIGHT:
  case HTSIZE: edges = Qt::BottomEdge | Qt::RightEdge; break;
  default: return;
  }
  qw->startSystemResize(edges);
}

LRESULT SysCommand(HWND hwnd, WPARAM cmd, LPARAM lParam) {
  // The low four bits of a system command are not part of its number, so they are masked off:
  // 0xF062 is still SC_CLOSE (0xF060).
  switch (cmd & 0xFFF0) {
  case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); return 0;
  case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
  case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); return 0;
  case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
  case SC_SIZE: StartSystemSizing(hwnd, HTBOTTOMRIGHT); return 0;
  case SC_MOVE: StartSystemSizing(hwnd, HTCAPTION); return 0;
  case SC_KEYMENU:
    if (Window *w = FindWindowRecord(TopLevelOf(hwnd))) MenuKeyDefault(w, WM_SYSCOMMAND, cmd, lParam);
    return 0;
  default: return 0;
  }
}

// Alt+F4 closes; F10 and Alt+letter open the menu (through SC_KEYMENU).
LRESULT SysKey(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Keys arrive at whichever control has the focus, while the system commands belong to the
  // top-level window.
  HWND top = TopLevelOf(hwnd);
  if (msg == WM_SYSKEYDOWN && wParam == static_cast<WPARAM>(VK_F4) && (lParam & KF_ALTDOWN)) {
    PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
  }
  if (msg == WM_SYSKEYUP &&
      (wParam == static_cast<WPARAM>(VK_F10) || wParam == static_cast<WPARAM>(VK_MENU)) &&
      !(GetKeyState(VK_SHIFT) & 0x8000) && !(GetKeyState(VK_CONTROL) & 0x8000)) {
    SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
    return 0;
  }
  // The character travels in lParam so that the menu code can look for a matching mnemonic;
  // Alt+Space is left out.
  if (msg == WM_SYSCHAR && wParam != ' ' && wParam != 8 && wParam >= ' ') {
    SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
    return 0;
  }
  return 0;
}

// The parent's own procedure sees the message first and may pass it to DefWindowProc in turn, so
// an unhandled message climbs one level at a time until it reaches a window without WS_CHILD,
// where the answer is 0.
LRESULT ToParent(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window *w = FindWindowRecord(hwnd);
  if (w && (w->style & WS_CHILD)) return SendMessage(w->parent, msg, wParam, lParam);
  return 0;
}
} // namespace

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
  case WM_NCCREATE: return TRUE;
  // A procedure that wants to ask before closing must handle WM_CLOSE itself; passing it on
  // destroys the window.
  case WM_CLOSE: DestroyWindow(hwnd); return 0;
  case WM_PAINT: {
    PAINTSTRUCT ps;
    // The empty BeginPaint and EndPaint pair marks the window as painted. Without it the update
    // region would stay and WM_PAINT would keep coming.
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    return 0;
  }
  case WM_ERASEBKGND: return EraseBackground(hwnd, FromParam<HDC>(wParam));
  case WM_SETTEXT: return SetText(hwnd, reinterpret_cast<LPCSTR>(lParam));
  case WM_GETTEXT: return GetText(hwnd, wParam, lParam);
  case WM_GETTEXTLENGTH: {
    Window *w = FindWindowRecord(hwnd);
    return w ? static_cast<LRESULT>(w->text.size()) : 0;
  }
  case WM_SYSCOMMAND: return SysCommand(hwnd, wParam, lParam);
  case WM_SYSKEYDOWN:
  case WM_SYSKEYUP:
  case WM_SYSCHAR: return SysKey(hwnd, msg, wParam, lParam);
  case WM_NCLBUTTONDOWN: StartSystemSizing(hwnd, static_cast<int>(wParam)); return 0;
  case WM_MOUSEACTIVATE: return MA_ACTIVATE;
  case WM_ACTIVATE:
    if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(static_cast<std::uintptr_t>(lParam))) SetFocus(hwnd);
    return 0;
  case WM_SETCURSOR: {
    const WindowClass *c = ClassOf(FindWindowRecord(hwnd));
    // A child without a class cursor, or a hit outside the client area, leaves the choice to the
    // parent.
    if (LOWORD(static_cast<std::uintptr_t>(lParam)) == HTCLIENT && c && c->cursor) {
      SetCursor(c->cursor);
      return TRUE;
    }
    return ToParent(hwnd, msg, wParam, lParam);
  }
  case WM_MOUSEWHEEL:
  case WM_CONTEXTMENU: return ToParent(hwnd, msg, wParam, lParam);
  case WM_KEYUP:
    // The menu key asks for the context menu at the keyboard's place (lParam -1).
    if (wParam == static_cast<WPARAM>(VK_APPS)) SendMessage(hwnd, WM_CONTEXTMENU, ToParam(hwnd), -1);
    return 0;
  case WM_RBUTTONUP: {
    // A right click asks for the context menu at the pointer (screen coordinates).
    POINT pt = MAKEPOINT(lParam);
    // MAKEPOINT gives client coordinates, so they are converted before being packed into the
    // message.
    ClientToScreen(hwnd, &pt);
    SendMessage(hwnd, WM_CONTEXTMENU, ToParam(hwnd),
                MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
    return 0;
  }
  case WM_CARETBLINK: CaretBlinkTick(hwnd); return 0;
  case WM_QUERYENDSESSION: return TRUE;
  case WM_NCHITTEST: return HTCLIENT;
  case WM_CTLCOLOR: return static_cast<LRESULT>(ToParam(GetStockObject(WHITE_BRUSH)));
  case WM_GETFONT: {
    Window *w = FindWindowRecord(hwnd);
    return w ? static_cast<LRESULT>(ToParam(w->font)) : 0;
  }
  case WM_SETFONT:
    // Only the handle is recorded: the caller still owns the font, and nothing is redrawn here.
    if (Window *w = FindWindowRecord(hwnd)) w->font = FromParam<HFONT>(wParam);
    return 0;
  default: return 0;
  }
}
