// The tab strip ("Olmar - TabCtrl"), the sunken boxes of the Colors page ("Olmar -
// SunkenBox"), the pens and brush they draw with, and the registration of the settings'
// window classes.
//
// The strip control covers the tabs and the page area below them: the tabs are a row of
// items (label, x, width) drawn raised, the current one two pixels higher and joined to
// the frame around the page area. Our dialogs are drawn in the button face colour, so the
// strip uses the face, highlight and button-text colours throughout.
#include "settings/dialog.h"
#include "settings/pages_internal.h"

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

HPEN TabLightPen;
HPEN TabShadowPen;
HBRUSH TabFaceBrush;

namespace {

constexpr int FIRST_X = 2;        // x of the first tab
constexpr int EXTRA_WIDTH = 15;   // added to the label's extent
constexpr int EXTRA_NO_FONT = 24; // ... without a dialog font
constexpr int EXTRA_HEIGHT = 7;   // added to the text height
constexpr int LABEL_X = 7;        // label's x within its tab
constexpr int LABEL_Y = 5;        // label's y (the current tab's one higher)
constexpr int RAISED_TOP = 0;     // top of the current tab
constexpr int LOWERED_TOP = 2;    // top of the others

struct TabItem {
  std::string label; // the text without its outer blanks
  int x = 0;         // left edge
  int width = 0;     // width in pixels
};

struct TabStrip {
  std::vector<TabItem> items;
  int height = 0;  // the strip's height (every item)
  int current = 0; // the selected tab
};

std::map<WORD, TabStrip> Strips;

TabStrip &StripOf(HWND hwnd) { return Strips[hwnd.value]; }

HFONT DialogFontOf(HWND strip) {
  return FromParam<HFONT>(static_cast<std::uintptr_t>(SendMessage(GetParent(strip), WM_GETFONT, 0, 0)));
}

void Layout(HWND hwnd, TabStrip &s, std::size_t from) {
  HFONT font = DialogFontOf(hwnd);
  HDC hdc = GetDC(hwnd);
  HGDIOBJ old = font ? SelectObject(hdc, font) : HGDIOBJ();
  for (std::size_t i = from; i < s.items.size(); ++i) {
    TabItem &t = s.items[i];
    SIZE size{0, 0};
    GetTextExtentPoint(hdc, t.label.c_str(), static_cast<int>(t.label.size()), &size);
    t.x = i == 0 ? FIRST_X : s.items[i - 1].x + s.items[i - 1].width;
    t.width = size.cx + (font ? EXTRA_WIDTH : EXTRA_NO_FONT);
    if (size.cy > 0) s.height = size.cy + EXTRA_HEIGHT;
  }
  if (old) SelectObject(hdc, old);
  ReleaseDC(hwnd, hdc);
}

void InvalidateTab(HWND hwnd, const TabStrip &s, int index) {
  if (index < 0 || index >= static_cast<int>(s.items.size())) return;
  const TabItem &t = s.items[static_cast<std::size_t>(index)];
  RECT r{t.x - 2, 0, t.x + t.width + 2, s.height + 1};
  InvalidateRect(hwnd, &r, TRUE);
}

void Select(HWND hwnd, TabStrip &s, int index, bool notify) {
  if (index < 0 || index >= static_cast<int>(s.items.size()) || index == s.current) return;
  InvalidateTab(hwnd, s, s.current);
  s.current = index;
  InvalidateTab(hwnd, s, s.current);
  if (!notify) return;
  NMHDR header;
  header.hwndFrom = hwnd;
  header.idFrom = static_cast<UINT>(GetDlgCtrlID(hwnd));
  header.code = TCN_SELCHANGE;
  SendMessage(GetParent(hwnd), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void Line(HDC hdc, HGDIOBJ pen, int x1, int y1, int x2, int y2) {
  HGDIOBJ old = SelectObject(hdc, pen);
  MoveTo(hdc, x1, y1);
  LineTo(hdc, x2, y2);
  SelectObject(hdc, old);
}

void Paint(HWND hwnd, TabStrip &s) {
  if (!TabFaceBrush) RecolourSettings();
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  HGDIOBJ black = GetStockObject(BLACK_PEN);
  int h = s.height;
  int right = client.right - 1, bottom = client.bottom - 1;
  // The frame of the page area.
  Line(hdc, TabLightPen, 0, h, 0, bottom);
  Line(hdc, TabShadowPen, 1, bottom - 1, right - 1, bottom - 1);
  Line(hdc, black, 0, bottom, right + 1, bottom);
  Line(hdc, TabShadowPen, right - 1, h + 1, right - 1, bottom);
  Line(hdc, black, right, h, right, bottom);
  int gapFrom = 0, gapTo = 0;
  HFONT font = DialogFontOf(hwnd);
  HGDIOBJ oldFont = font ? SelectObject(hdc, font) : HGDIOBJ();
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
  for (std::size_t i = 0; i < s.items.size(); ++i) {
    const TabItem &t = s.items[i];
    bool current = static_cast<int>(i) == s.current;
    int top = current ? RAISED_TOP : LOWERED_TOP;
    int x1 = current ? t.x - 2 : t.x, x2 = current ? t.x + t.width + 1 : t.x + t.width - 1;
    Line(hdc, TabLightPen, x1, h, x1, top + 2);
    Line(hdc, TabLightPen, x1, top + 2, x1 + 2, top);
    Line(hdc, TabLightPen, x1 + 2, top, x2 - 2, top);
    Line(hdc, TabShadowPen, x2 - 1, top + 1, x2 - 1, h);
    Line(hdc, black, x2 - 1, top + 1, x2, top + 2);
    Line(hdc, black, x2, top + 2, x2, h);
    TextOut(hdc, t.x + LABEL_X, current ? LABEL_Y - 1 : LABEL_Y, t.label.c_str(),
            static_cast<int>(t.label.size()));
    if (current) {
      gapFrom = x1 + 1;
      gapTo = x2;
    }
  }
  // The line under the tabs, open under the current one.
  Line(hdc, TabLightPen, 0, h, gapFrom, h);
  Line(hdc, TabLightPen, gapTo, h, right, h);
  if (GetFocus() == hwnd && s.current < static_cast<int>(s.items.size())) {
    const TabItem &t = s.items[static_cast<std::size_t>(s.current)];
    RECT f{t.x + 2, 3, t.x + t.width - 3, h - 1};
    DrawFocusRect(hdc, &f);
  }
  if (oldFont) SelectObject(hdc, oldFont);
  EndPaint(hwnd, &ps);
}

int TabAt(const TabStrip &s, int x) {
  for (std::size_t i = 0; i < s.items.size(); ++i)
    if (x >= s.items[i].x && x < s.items[i].x + s.items[i].width) return static_cast<int>(i);
  return -1;
}

// Draws its bottom and right edges with the light pen, its top and left with the shadow.
LRESULT SunkenBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
  if (!TabFaceBrush) RecolourSettings();
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  Line(hdc, TabShadowPen, 0, r.bottom - 1, 0, 0);
  Line(hdc, TabShadowPen, 0, 0, r.right - 1, 0);
  Line(hdc, TabLightPen, r.right - 1, 0, r.right - 1, r.bottom - 1);
  Line(hdc, TabLightPen, r.right - 1, r.bottom - 1, 0, r.bottom - 1);
  EndPaint(hwnd, &ps);
  return 0;
}

} // namespace

LRESULT TABCTRLPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_NCDESTROY: Strips.erase(hwnd.value); return DefWindowProc(hwnd, message, wParam, lParam);
  case TCM_INSERTITEM: {
    TabStrip &s = StripOf(hwnd);
    if (s.items.size() >= TAB_ITEMS_MAX || !lParam) return -1;
    std::string label = reinterpret_cast<const char *>(lParam);
    if (!label.empty() && label.front() == ' ') label.erase(0, 1);
    if (!label.empty() && label.back() == ' ') label.pop_back();
    std::size_t at = std::min(static_cast<std::size_t>(wParam), s.items.size());
    s.items.insert(s.items.begin() + static_cast<std::ptrdiff_t>(at), TabItem{label, 0, 0});
    if (static_cast<int>(at) <= s.current && s.items.size() > 1) ++s.current;
    Layout(hwnd, s, at);
    InvalidateRect(hwnd, nullptr, TRUE);
    return static_cast<LRESULT>(at);
  }
  case TCM_DELETEALLITEMS: {
    TabStrip &s = StripOf(hwnd);
    s.items.clear();
    s.current = 0;
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
  }
  case TCM_GETCURSEL: return StripOf(hwnd).current;
  case TCM_SETCURSEL: {
    TabStrip &s = StripOf(hwnd);
    int old = s.current;
    Select(hwnd, s, static_cast<int>(wParam), false);
    return old;
  }
  case TCM_GETITEMRECT: {
    TabStrip &s = StripOf(hwnd);
    auto *r = reinterpret_cast<RECT *>(lParam);
    if (!r || wParam >= s.items.size()) return FALSE;
    const TabItem &t = s.items[wParam];
    *r = RECT{t.x, 0, t.x + t.width, s.height};
    return TRUE;
  }
  case WM_GETDLGCODE: return DLGC_WANTARROWS;
  case WM_ERASEBKGND: {
    if (!TabFaceBrush) RecolourSettings();
    RECT r;
    GetClientRect(hwnd, &r);
    // The whole control: the page area around the page is never drawn otherwise.
    FillRect(FromParam<HDC>(wParam), &r, TabFaceBrush);
    return 1;
  }
  case WM_PAINT: Paint(hwnd, StripOf(hwnd)); return 0;
  case WM_SETFOCUS:
  case WM_KILLFOCUS: InvalidateTab(hwnd, StripOf(hwnd), StripOf(hwnd).current); return 0;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK: {
    TabStrip &s = StripOf(hwnd);
    POINT p = MAKEPOINT(lParam);
    if (p.y >= s.height) return 0;
    int index = TabAt(s, p.x);
    if (index < 0) return 0;
    if (index == s.current) SetFocus(hwnd);
    else Select(hwnd, s, index, true);
    return 0;
  }
  case WM_KEYDOWN: {
    TabStrip &s = StripOf(hwnd);
    if (wParam == static_cast<WPARAM>(VK_LEFT)) Select(hwnd, s, s.current - 1, true);
    else if (wParam == static_cast<WPARAM>(VK_RIGHT)) Select(hwnd, s, s.current + 1, true);
    return 0;
  }
  default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void ReleaseSettingsColours() {
  if (TabLightPen) DeleteObject(TabLightPen);
  if (TabShadowPen) DeleteObject(TabShadowPen);
  if (TabFaceBrush) DeleteObject(TabFaceBrush);
  TabLightPen = TabShadowPen = HPEN();
  TabFaceBrush = HBRUSH();
}

void RecolourSettings() {
  ReleaseSettingsColours();
  TabLightPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  TabShadowPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  TabFaceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  if (SettingsDialog) InvalidateRect(SettingsDialog, nullptr, TRUE);
}

void RegisterSettingsClasses(HINSTANCE instance) {
  struct ClassRow {
    const char *name;
    WNDPROC proc;
  };
  const ClassRow rows[] = {{"Olmar - TabCtrl", TABCTRLPROC},
                           {"Olmar - ColorCtrl", COLORPROC},
                           {"Olmar - SunkenBox", SunkenBoxProc}};
  for (const ClassRow &row : rows) {
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = row.proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    wc.lpszClassName = row.name;
    RegisterClass(&wc);
  }
}
