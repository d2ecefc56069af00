// Window geometry, showing, Z order and activation.
//
// The client widget's geometry is the truth for client sizes. A top-level window's outer
// rectangle is its frame widget's geometry (the window system's decorations are not
// ours), so GetWindowRect minus GetClientRect is the menu bar and any border we draw.
#include "platform/qt_app.h"
#include "platform/qt_widgets.h"
#include "platform/user_internal.h"

#include <QtWidgets/QMenuBar>

#include <algorithm>

namespace {
// Raising is the window system's; the offscreen platform has none (and says so).
void RaiseWidget(QWidget *w) {
  if (!GuiIsOffscreen()) w->raise();
}

// In the coordinates MoveWindow takes: screen for a framed window, the parent's for a child.
// SetWindowPos fills in omitted values from it; GetWindowRect would not do, as it gives screen
// coordinates for children too.
QRect OuterGeometry(const Window *w) {
  if (w->frame) return w->frame->geometry();
  return w->client->geometry();
}

bool IsMinimizeCommand(int cmd) {
  return cmd == SW_SHOWMINIMIZED || cmd == SW_MINIMIZE || cmd == SW_SHOWMINNOACTIVE;
}

// SW_SHOWMINIMIZED is not in the list, so it still activates, unlike the other two minimise
// commands.
bool ActivatesOnShow(int cmd) {
  return cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINNOACTIVE && cmd != SW_MINIMIZE &&
         cmd != SW_HIDE;
}

void ShowTopLevel(Window *w, int cmd) {
  QWidget *f = w->frame;
  // Showing a tool window does not take the activation from the window the user is in.
  bool activate = ActivatesOnShow(cmd) && !(w->exStyle & WS_EX_TOOLWINDOW);
  // Must precede the show calls, since Qt reads the attribute when the window appears.
  f->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
  if (IsMinimizeCommand(cmd)) {
    f->showMinimized();
    w->showState = SW_SHOWMINIMIZED;
  } else if (cmd == SW_SHOWMAXIMIZED) {
    f->showMaximized();
    w->showState = SW_SHOWMAXIMIZED;
  } else if (cmd == SW_RESTORE || cmd == SW_SHOWNORMAL ||
             (cmd == SW_SHOWDEFAULT && w->showState != SW_SHOWNORMAL)) {
    f->showNormal();
    w->showState = SW_SHOWNORMAL;
  } else {
    // SW_SHOW and the like keep the present state: a maximised window stays maximised.
    f->show();
  }
  // After the state change, which may have given the frame another size.
  LayoutFrame(w);
  if (activate) {
    RaiseWidget(f);
    f->activateWindow();
    // The latest stamp is the topmost window; WindowFromPoint compares them.
    w->zStamp = ++ZCounter;
    // Reported at once instead of waiting for the window system. A later report of the same
    // activation finds ActiveWindow set and does nothing.
    if (ActiveWindow != w->handle) TopLevelActivationChanged(w, true);
  }
}
} // namespace

// Puts the menu bar at the top inside the inset and gives the client the rest. A 640 by 480 frame
// with inset 2 and a 20 pixel menu bar has its client at (2, 22), sized 636 by 456.
void LayoutFrame(Window *w) {
  if (!w->frame) return;
  int fw = w->frame->width();
  int fh = w->frame->height();
  int in = w->inset;
  int mbh = 0;
  // Asks whether the bar would show with its frame, so the layout is right even before the frame
  // is visible.
  if (w->menuBar && w->menuBar->isVisibleTo(w->frame)) {
    // A narrow frame can wrap the menu into more rows, so the height depends on the width.
    mbh = w->menuBar->heightForWidth(fw - 2 * in);
    if (mbh <= 0) mbh = w->menuBar->sizeHint().height();
    w->menuBar->setGeometry(in, in, std::max(fw - 2 * in, 0), mbh);
  }
  w->clientTop = in + mbh;
  w->client->setGeometry(in, in + mbh, std::max(fw - 2 * in, 0), std::max(fh - mbh - 2 * in, 0));
}

// Brings the backing image up to date and sends WM_SIZE and WM_MOVE when size or position differ
// from those last sent. It can therefore be called after any possible change without repeating
// messages.
void ClientGeometryChanged(Window *w) {
  HWND hwnd = w->handle;
  int cw = w->client->width();
  int ch = w->client->height();
  if (!w->image.isNull() || dynamic_cast<ClientWidget *>(w->client)) {
    if (w->image.width() != cw || w->image.height() != ch) {
      // Done before WM_SIZE, so a handler that draws finds an image of the new size.
      ResizeBackingImage(w, cw, ch);
      InvalidateClientRegion(w, QRegion(0, 0, cw, ch), true);
    }
  }
  if (cw != w->sentWidth || ch != w->sentHeight) {
    // Recorded before sending, so a handler that causes another call here does not get the same
    // size again.
    w->sentWidth = cw;
    w->sentHeight = ch;
    WPARAM kind = w->showState == SW_SHOWMINIMIZED   ? SIZE_MINIMIZED
                  : w->showState == SW_SHOWMAXIMIZED ? SIZE_MAXIMIZED
                                                     : SIZE_RESTORED;
    SendMessage(hwnd, WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(cw), static_cast<WORD>(ch)));
    // The WM_SIZE handler may have destroyed the window.
    if (!(w = FindWindowRecord(hwnd))) return;
  }
  // A child reports its place within its parent, another window the screen position of its client
  // area, not of its frame.
  QPoint origin = (w->style & WS_CHILD) ? w->client->pos() : w->client->mapToGlobal(QPoint(0, 0));
  if (origin.x() != w->sentX || origin.y() != w->sentY) {
    w->sentX = origin.x();
    w->sentY = origin.y();
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x()), static_cast<WORD>(origin.y())));
  }
}

// A window with a caption but no sizing border (a dialog box) keeps the size its owner
// gives it: the window manager offers no resizing and no maximise for it.
namespace {
// WS_CAPTION consists of two bits, one of them WS_BORDER, so the whole mask is compared; a plain
// border must not pass for a caption.
bool FixedFrame(const Window *w) {
  return (w->style & WS_CAPTION) == WS_CAPTION && !(w->style & WS_THICKFRAME);
}
} // namespace

// Offers wide default limits, lets the window change them through WM_GETMINMAXINFO and hands the
// result to Qt. A window with a fixed frame gets the message too, but keeps its present size.
void ApplyMinMax(Window *w) {
  if (!w->frame) return;
  HWND hwnd = w->handle;
  MINMAXINFO mmi;
  mmi.ptMaxSize = POINT{32000, 32000};
  mmi.ptMinTrackSize = POINT{1, 1};
  mmi.ptMaxTrackSize = POINT{32000, 32000};
  SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  if (!(w = FindWindowRecord(hwnd))) return;
  int minW = std::clamp(static_cast<int>(mmi.ptMinTrackSize.x), 1, 32000);
  int minH = std::clamp(static_cast<int>(mmi.ptMinTrackSize.y), 1, 32000);
  // The minimum is the lower bound of the maximum, so contradictory answers still form a valid
  // range: minimum 300 and maximum 200 give 300 for both.
  int maxW = std::clamp(static_cast<int>(mmi.ptMaxTrackSize.x), minW, 32000);
  int maxH = std::clamp(static_cast<int>(mmi.ptMaxTrackSize.y), minH, 32000);
  if (FixedFrame(w)) {
    w->frame->setFixedSize(w->frame->size());
    return;
  }
  w->frame->setMinimumSize(minW, minH);
  w->frame->setMaximumSize(maxW, maxH);
}

// The order matters: ClientGeometryChanged takes the kind of WM_SIZE from showState and the size
// from the client that LayoutFrame has just placed.
void FrameGeometryChanged(Window *w) {
  if (!w->frame) return;
  Qt::WindowStates st = w->frame->windowState();
  // Minimised is tested first because Qt can report both states for a maximised window that was
  // minimised.
  w->showState = (st & Qt::WindowMinimized)   ? SW_SHOWMINIMIZED
                 : (st & Qt::WindowMaximized) ? SW_SHOWMAXIMIZED
                                              : SW_SHOWNORMAL;
  LayoutFrame(w);
  ClientGeometryChanged(w);
}

// Returns whether the window was visible before, not whether the call worked.
BOOL ShowWindow(HWND hwnd, int cmd) {
  if (IsForeignHandle(hwnd)) // other instances: user_instances.cpp
    return ForeignShowWindow(hwnd, cmd);
  Window *w = FindWindowRecord(hwnd);
  if (!w) return FALSE;
  BOOL wasVisible = w->visible;
  bool show = cmd != SW_HIDE;
  // WM_SHOWWINDOW is sent on a change of visibility, before anything on screen changes.
  if (show != static_cast<bool>(wasVisible)) {
    SendMessage(hwnd, WM_SHOWWINDOW, show, 0);
    if (!(w = FindWindowRecord(hwnd))) return wasVisible;
  }
  w->visible = show;
  if (show) w->style |= WS_VISIBLE;
  else w->style &= ~WS_VISIBLE;
  if (w->frame) {
    if (show) ShowTopLevel(w, cmd);
    else w->frame->hide();
    FrameGeometryChanged(w);
  } else {
    w->client->setVisible(show);
    if (show && FocusWindow == hwnd)
      w->client->setFocus(Qt::OtherFocusReason); // the focus was given while it was hidden
    // A hidden window must not keep the keyboard, so the focus goes to the parent when it was here
    // or in a descendant.
    if (!show && (FocusWindow == hwnd || IsChild(hwnd, FocusWindow))) SetFocus(w->parent);
  }
  return wasVisible;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  Window *w = FindWindowRecord(hwnd);
  if (!w) return FALSE;
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (w->frame) {
    // The fixed size is changed first; otherwise Qt would hold setGeometry to the old one.
    if (FixedFrame(w)) w->frame->setFixedSize(std::max(width, 1), std::max(height, 1));
    w->frame->setGeometry(x, y, std::max(width, 1), std::max(height, 1));
    LayoutFrame(w);
  } else {
    w->client->setGeometry(x, y, width, height);
  }
  // Called directly so WM_SIZE and WM_MOVE arrive before the function returns.
  ClientGeometryChanged(w);
  if (repaint && (w = FindWindowRecord(hwnd)) != nullptr && !w->image.isNull())
    InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  Window *w = FindWindowRecord(hwnd);
  if (!w) return FALSE;
  QRect g = OuterGeometry(w);
  if (flags & SWP_NOMOVE) {
    x = g.x();
    y = g.y();
  }
  if (flags & SWP_NOSIZE) {
    cx = g.width();
    cy = g.height();
  }
  // One flag alone still moves the window, with the kept half filled in above. With both flags set
  // no geometry message comes from here.
  if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) MoveWindow(hwnd, x, y, cx, cy, !(flags & SWP_NOREDRAW));
  if (!(w = FindWindowRecord(hwnd))) return FALSE;
  if (!(flags & SWP_NOZORDER)) {
    QWidget *top = w->frame ? w->frame : w->client;
    if (after == HWND_BOTTOM) top->lower();
    else if (w->frame) RaiseWidget(top);
    else top->raise();
    // HWND_TOP keeps a topmost window topmost; changing the flag re-creates Qt's window,
    // which hides it, so it is shown again.
    if (w->frame && (after == HWND_TOPMOST || after == HWND_NOTOPMOST) &&
        static_cast<bool>(w->frame->windowFlags() & Qt::WindowStaysOnTopHint) != (after == HWND_TOPMOST)) {
      bool shown = w->frame->isVisible();
      w->frame->setWindowFlag(Qt::WindowStaysOnTopHint, after == HWND_TOPMOST);
      if (shown) w->frame->show();
    }
    // Zero puts it below windows stamped by a raise, matching the widget order for hit tests.
    w->zStamp = after == HWND_BOTTOM ? 0 : ++ZCounter;
  }
  // Last, so the window appears at its final place and depth.
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  else if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT *rect) {
  Window *w = FindWindowRecord(hwnd);
  if (!w || !rect) return FALSE;
  *rect = RECT{0, 0, w->client->width(), w->client->height()};
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT *rect) {
  if (IsForeignHandle(hwnd)) return ForeignWindowRect(hwnd, rect); // other instances: user_instances.cpp
  Window *w = FindWindowRecord(hwnd);
  if (!w || !rect) return FALSE;
  QRect g;
  // The same rectangle CreateWindow and MoveWindow take (the window system's decorations
  // lie outside it), so a rectangle read and given back puts the window where it was.
  if (w->frame) g = w->frame->geometry();
  else g = QRect(w->client->mapToGlobal(QPoint(0, 0)), w->client->size());
  *rect = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  return TRUE;
}

void ClientToScreen(HWND hwnd, POINT *pt) {
  Window *w = FindWindowRecord(hwnd);
  if (!w || !pt) return;
  QPoint p = w->client->mapToGlobal(QPoint(pt->x, pt->y));
  *pt = POINT{p.x(), p.y()};
}

void ScreenToClient(HWND hwnd, POINT *pt) {
  Window *w = FindWindowRecord(hwnd);
  if (!w || !pt) return;
  QPoint p = w->client->mapFromGlobal(QPoint(pt->x, pt->y));
  *pt = POINT{p.x(), p.y()};
}

// A null handle stands for the screen and skips its step, so null for both leaves the points as
// they are.
void MapWindowPoints(HWND from, HWND to, POINT *pts, UINT count) {
  for (UINT i = 0; pts && i < count; ++i) {
    if (from) ClientToScreen(from, &pts[i]);
    if (to) ScreenToClient(to, &pts[i]);
  }
}

// Climbs to the first window without WS_CHILD: a child counts as visible when it and the windows
// above it do. A chain that breaks before a top-level window gives FALSE.
BOOL IsWindowVisible(HWND hwnd) {
  if (IsForeignHandle(hwnd)) // other instances: user_instances.cpp
    return ForeignIsWindowVisible(hwnd);
  for (Window *w = FindWindowRecord(hwnd); w; w = FindWindowRecord(w->parent)) {
    if (!w->visible) return FALSE;
    if (!(w->style & WS_CHILD)) return TRUE;
  }
  return FALSE;
}

BOOL IsIconic(HWND hwnd) {
  if (IsForeignHandle(hwnd)) // other instances: user_instances.cpp
    return ForeignIsIconic(hwnd);
  Window *w = FindWindowRecord(hwnd);
  return w && w->frame && w->showState == SW_SHOWMINIMIZED;
}

BOOL IsZoomed(HWND hwnd) {
  Window *w = FindWindowRecord(hwnd);
  return w && w->frame && w->showState == SW_SHOWMAXIMIZED;
}

// The climb ends at a window without WS_CHILD, so a popup is not a child of its owner, nor is a
// window its own child.
BOOL IsChild(HWND parent, HWND hwnd) {
  Window *w = FindWindowRecord(hwnd);
  while (w && (w->style & WS_CHILD)) {
    if (w->parent == parent) return TRUE;
    w = FindWindowRecord(w->parent);
  }
  return FALSE;
}

BOOL BringWindowToTop(HWND hwnd) {
  if (IsForeignHandle(hwnd)) // other instances: user_instances.cpp
    return ForeignActivate(hwnd, true);
  Window *w = FindWindowRecord(hwnd);
  if (!w) return FALSE;
  if (w->frame) {
    RaiseWidget(w->frame);
    w->zStamp = ++ZCounter;
    // A child is just raised among its siblings; a visible framed window is also activated, tool
    // windows excepted.
    if (w->visible && !(w->exStyle & WS_EX_TOOLWINDOW)) SetActiveWindow(hwnd);
  } else {
    w->client->raise();
    w->zStamp = ++ZCounter;
  }
  return TRUE;
}

HWND SetActiveWindow(HWND hwnd) {
  HWND previous = ActiveWindow;
  if (IsForeignHandle(hwnd)) { // other instances: user_instances.cpp
    ForeignActivate(hwnd, false);
    return previous;
  }
  // A child stands for its top-level window, which is the one activated.
  Window *w = FindWindowRecord(TopLevelOf(hwnd));
  if (!w || !w->frame) return previous;
  RaiseWidget(w->frame);
  w->frame->activateWindow();
  w->zStamp = ++ZCounter;
  if (ActiveWindow != w->handle) TopLevelActivationChanged(w, true);
  return previous;
}

BOOL SetForegroundWindow(HWND hwnd) {
  SetActiveWindow(hwnd);
  return TRUE;
}

HWND GetActiveWindow() { return ActiveWindow; }

// Keeps ActiveWindow and sends the messages in order: the old window loses the activation, the
// windows hear WM_ACTIVATEAPP if the program had none active, then the new window is told.
void TopLevelActivationChanged(Window *w, bool active) {
  HWND hwnd = w->handle;
  if (active) {
    // Several paths report the same activation; this makes the repeats harmless.
    if (ActiveWindow == hwnd) return;
    HWND old = ActiveWindow;
    bool appWasInactive = !old;
    // Set before any message, so a handler calling GetActiveWindow gets the new window.
    ActiveWindow = hwnd;
    if (Window *ow = FindWindowRecord(old))
      SendMessage(ow->handle, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(hwnd.value, 0));
    if (appWasInactive)
      for (HWND t : TopLevelWindows()) SendMessage(t, WM_ACTIVATEAPP, TRUE, 0);
    // A handler of the earlier messages may have destroyed the window.
    if (FindWindowRecord(hwnd))
      SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(old.value, IsIconic(hwnd) ? 1 : 0));
  } else if (ActiveWindow == hwnd) {
    ActiveWindow = HWND();
    SendMessage(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
    // The program lost the activation: its focus window loses the focus with it.
    if (FocusWindow && TopLevelOf(FocusWindow) == hwnd && ActiveWindow != hwnd) SetFocus(HWND());
    for (HWND t : TopLevelWindows()) SendMessage(t, WM_ACTIVATEAPP, FALSE, 0);
  }
}

namespace {
// Left and top edges belong to the window, right and bottom do not, so two windows side by side
// never share a point.
bool ContainsScreenPoint(const Window *w, POINT pt) {
  RECT r;
  if (!GetWindowRect(w->handle, &r)) return false;
  return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom;
}

// Takes the topmost visible child under the point and goes on inside it until none is hit. With
// equal stamps the later child in ChildrenOf wins because of >=.
HWND DeepestChildAt(HWND hwnd, POINT screen) {
  HWND best;
  unsigned bestZ = 0;
  for (HWND c : ChildrenOf(hwnd)) {
    Window *cw = FindWindowRecord(c);
    if (cw && cw->visible && ContainsScreenPoint(cw, screen) && (!best || cw->zStamp >= bestZ)) {
      best = c;
      bestZ = cw->zStamp;
    }
  }
  return best ? DeepestChildAt(best, screen) : hwnd;
}
} // namespace

HWND WindowFromPoint(POINT screen) {
  HWND best;
  unsigned bestZ = 0;
  for (HWND t : TopLevelWindows()) {
    Window *w = FindWindowRecord(t);
    if (w && w->visible && w->showState != SW_SHOWMINIMIZED && ContainsScreenPoint(w, screen) &&
        (!best || w->zStamp >= bestZ)) {
      best = t;
      bestZ = w->zStamp;
    }
  }
  return best ? DeepestChildAt(best, screen) : HWND();
}

// Unlike WindowFromPoint it takes client coordinates, looks at direct children alone and returns
// the first hit in ChildrenOf order, hidden ones included. No hit gives the parent itself; a point
// outside its client area gives 0.
HWND ChildWindowFromPoint(HWND parent, POINT client) {
  Window *p = FindWindowRecord(parent);
  if (!p) return HWND();
  if (client.x < 0 || client.y < 0 || client.x >= p->client->width() || client.y >= p->client->height())
    return HWND();
  POINT screen = client;
  ClientToScreen(parent, &screen);
  for (HWND c : ChildrenOf(parent))
    if (Window *cw = FindWindowRecord(c); cw && ContainsScreenPoint(cw, screen)) return c;
  return parent;
}

HWND GetDesktopWindow() { return HWND(HWND_DESKTOP_VALUE); }
