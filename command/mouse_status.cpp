// Mouse messages of the main window: the toolbar sees them first, the text area gets
// clicks and drags (MouseButton), a drag outside the text area scrolls (DragScroll), and
// the status line serves the size grip, the message field's click (the ex command line),
// its context menu and the tooltip that shows a message too long for the field.
#include "command/desktopkeys.h"

#include "app/app.h"
#include "command/exclient.h"
#include "display/caret.h"
#include "display/paint.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "shell/mainproc.h"
#include "shell/menus.h"
#include "shell/toolbar.h"

#include <cstring>

namespace {

constexpr int GRIP_WIDTH = 16;     // the rightmost pixels of the status line resize the window
constexpr int FIELD_TEXT_TOP = 5;  // the fields' inside starts this far below the status line top
constexpr int TIP_EXTRA_WIDTH = 7; // the tip is as wide as the text and this
constexpr int TIP_ROOM = 6;        // a text wider than the field minus this is cut off
constexpr LONG TIP_TEXT_Y = -1;    // window long 12 of the tip: the text's y

// The width of text in the status font.
int StatusTextWidth(const char *text) {
  HDC hdc = GetDC(MainWindow);
  if (!hdc) return 0;
  HGDIOBJ old = StatusFont ? SelectObject(hdc, StatusFont) : HGDIOBJ();
  SIZE size{0, 0};
  GetTextExtentPoint(hdc, text, static_cast<int>(std::strlen(text)), &size);
  if (old) SelectObject(hdc, old);
  ReleaseDC(MainWindow, hdc);
  return size.cx;
}

void ShowFieldTip(const StatusField &field) {
  if (!MainWindow || FieldTip || GetFocus() != MainWindow || !field.text || !field.text[0]) return;
  int width = StatusTextWidth(field.text);
  if (width <= field.width - TIP_ROOM) return;
  POINT at{field.x, StatusLineTop() + FIELD_TEXT_TOP};
  ClientToScreen(MainWindow, &at);
  HWND tip = CreateWindow("Olmar - ToolTip", field.text, WS_POPUP | WS_BORDER, at.x, at.y,
                          width + TIP_EXTRA_WIDTH, CommandLineHeight, MainWindow, HMENU(), hInst, nullptr);
  if (!tip) return;
  SetWindowLong(tip, 0, static_cast<LONG>(StatusStyles[field.style].color));
  SetWindowLong(tip, 4, static_cast<LONG>(GetSysColor(COLOR_BTNFACE)));
  SetWindowLong(tip, 8, static_cast<LONG>(StatusFont.value));
  SetWindowLong(tip, 12, TIP_TEXT_Y);
  SetWindowLong(tip, GWL_EXSTYLE, static_cast<LONG>(GetWindowLong(tip, GWL_EXSTYLE) | WS_EX_TOOLWINDOW));
  FieldTip = tip;
  SetCapture(MainWindow);
  ShowWindow(tip, SW_SHOWNA);
}

bool OnMessageField(int x, int y) {
  const StatusField &field = StatusFields[FIELD_MESSAGE];
  int top = StatusLineTop() + FIELD_TEXT_TOP;
  return field.width > 0 && x >= field.x + 1 && x <= field.x + field.width && y >= top &&
         y < top + CommandLineHeight;
}

// The status line part; false when the pointer is to become the arrow.
bool StatusLineMouse(UINT message, LPARAM lParam, int x, int y) {
  if (x >= ClientRect.right - GRIP_WIDTH && WindowNormal) {
    HCURSOR sizing = LoadCursor(HINSTANCE(), IDC_SIZENWSE);
    SetCursor(sizing);
    PointerLastSet = sizing;
    PointerOverText = false;
    if (message == WM_LBUTTONDOWN && MainWindow)
      SendMessage(MainWindow, WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, lParam);
    return true;
  }
  if (!OnMessageField(x, y)) {
    DestroyFieldTip();
    return false;
  }
  if (message == WM_LBUTTONDOWN) {
    DestroyFieldTip();
    if (!CommandLineWindow) OpenExCommandLine(':');
  } else if (message == WM_RBUTTONDOWN) {
    DestroyFieldTip();
    POINT p;
    GetCursorPos(&p);
    ShowStatusFieldMenu(p);
  } else if (message == WM_MOUSEMOVE) {
    ShowFieldTip(StatusFields[FIELD_MESSAGE]);
  }
  return false;
}

} // namespace

int MouseMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  bool activated = MouseActivated;
  MouseActivated = false;
  // A drag owns the mouse: over the toolbar it scrolls, and its release ends it there too.
  if (!Dragging && ToolbarMouse(message, wParam, lParam)) {
    SetPointer(PTR_ARROW);
    return 0;
  }
  POINT p = MAKEPOINT(lParam);
  int statusTop = ClientRect.bottom - StatusLineHeight;
  bool onStatus = !activated && !Dragging && p.y >= statusTop;
  if (!onStatus) {
    DestroyFieldTip();
    if (p.y >= TextTop + 2 && p.y <= statusTop - 3 && RowHeight > 0) {
      int row = (p.y - TextTop - 2) / RowHeight;
      SetPointer(PTR_TEXT_AREA);
      MouseButton(message, row, p.x - LeftMargin, activated);
      return 1;
    }
    if (Dragging) {
      DragScroll(message, p.x - LeftMargin, p.y >= TextTop + 2 ? 1 : 0);
      return 1;
    }
  } else if (StatusLineMouse(message, lParam, p.x, p.y)) {
    return 0;
  }
  SetPointer(PTR_ARROW);
  return 0;
}
