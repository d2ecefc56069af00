// System metrics and colours, from the screen and the application's palette and style.
// SetSysColors overrides colours for the program and tells every top-level window.
#include "platform/gdi_internal.h"
#include "platform/qt_app.h"
#include "platform/user_internal.h"

#include <QtGui/QPalette>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

#include <array>
#include <optional>

namespace {
// Answers size and colour queries from fixed values or by asking Qt anew, so a changed palette,
// style or screen shows up at the next query. A colour query takes an entry of Overrides first and
// otherwise the palette role PaletteColor picks. GetSysColorBrush builds on GetSysColor and keeps
// one current brush per index, replaced when the colour no longer matches the one recorded beside
// it. PaletteColor does not call EnsureGuiApp itself, so its caller must have done so.
std::array<std::optional<COLORREF>, COLOR_COUNT> Overrides;
std::array<HBRUSH, COLOR_COUNT> ColorBrushes{};
std::array<COLORREF, COLOR_COUNT> BrushColors{};

// A COLORREF holds red in its low byte, the reverse of Qt's QRgb: red 255, green 128, blue 0 gives
// 0x0080FF. Alpha is dropped.
COLORREF FromQColor(const QColor &c) {
  return static_cast<COLORREF>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// The group is fixed to Active, so a colour does not change with the focus; only COLOR_GRAYTEXT
// reads the Disabled group. An index without a case gives an invalid QColor, which GetSysColor
// turns into 0.
QColor PaletteColor(int index) {
  QPalette pal = QApplication::palette();
  switch (index) {
  case COLOR_SCROLLBAR: return pal.color(QPalette::Active, QPalette::Midlight);
  case COLOR_BACKGROUND:
  case COLOR_APPWORKSPACE: return pal.color(QPalette::Active, QPalette::Mid);
  case COLOR_ACTIVECAPTION: return pal.color(QPalette::Active, QPalette::Highlight);
  case COLOR_INACTIVECAPTION: return pal.color(QPalette::Active, QPalette::Mid);
  case COLOR_MENU:
  case COLOR_ACTIVEBORDER:
  case COLOR_INACTIVEBORDER: return pal.color(QPalette::Active, QPalette::Window);
  case COLOR_WINDOW: return pal.color(QPalette::Active, QPalette::Base);
  case COLOR_WINDOWFRAME: return pal.color(QPalette::Active, QPalette::Shadow);
  case COLOR_MENUTEXT: return pal.color(QPalette::Active, QPalette::WindowText);
  case COLOR_WINDOWTEXT: return pal.color(QPalette::Active, QPalette::Text);
  case COLOR_CAPTIONTEXT:
  case COLOR_HIGHLIGHTTEXT: return pal.color(QPalette::Active, QPalette::HighlightedText);
  case COLOR_HIGHLIGHT: return pal.color(QPalette::Active, QPalette::Highlight);
  case COLOR_BTNFACE: return pal.color(QPalette::Active, QPalette::Button);
  case COLOR_BTNSHADOW: return pal.color(QPalette::Active, QPalette::Dark);
  case COLOR_GRAYTEXT: return pal.color(QPalette::Disabled, QPalette::Text);
  case COLOR_BTNTEXT: return pal.color(QPalette::Active, QPalette::ButtonText);
  case COLOR_INACTIVECAPTIONTEXT: return pal.color(QPalette::Active, QPalette::WindowText);
  case COLOR_BTNHIGHLIGHT: return pal.color(QPalette::Active, QPalette::Light);
  default: return QColor();
  }
}

QRect ScreenRect(bool available) {
  EnsureGuiApp();
  QScreen *s = QGuiApplication::primaryScreen();
  if (!s) return QRect(0, 0, 1024, 768);
  return available ? s->availableGeometry() : s->geometry();
}

// Every screen together (the primary screen's virtual siblings).
QRect VirtualDesktop() {
  EnsureGuiApp();
  QScreen *s = QGuiApplication::primaryScreen();
  if (!s) return QRect(0, 0, 1024, 768);
  return s->virtualGeometry();
}

// Zero counts as no answer too: a style that reports a margin of 0 gets the fallback.
int StyleMetric(QStyle::PixelMetric m, int fallback) {
  EnsureGuiApp();
  int v = QApplication::style()->pixelMetric(m);
  return v > 0 ? v : fallback;
}
} // namespace

int GetSystemMetrics(int index) {
  switch (index) {
  case SM_CXSCREEN: return ScreenRect(false).width();
  case SM_CYSCREEN: return ScreenRect(false).height();
  case SM_CXVSCROLL:
  case SM_CYHSCROLL:
  case SM_CYVSCROLL:
  case SM_CXHSCROLL:
  case SM_CYVTHUMB:
  case SM_CXHTHUMB: return StyleMetric(QStyle::PM_ScrollBarExtent, 16);
  case SM_CYCAPTION: return StyleMetric(QStyle::PM_TitleBarHeight, 20);
  case SM_CXBORDER:
  case SM_CYBORDER: return 1;
  case SM_CXDLGFRAME:
  case SM_CYDLGFRAME: return 4;
  case SM_CXFRAME:
  case SM_CYFRAME: return 4;
  case SM_CXICON:
  case SM_CYICON:
  case SM_CXCURSOR:
  case SM_CYCURSOR: return 32;
  case SM_CYMENU: {
    EnsureGuiApp();
    // Font height plus margin and spacing above and below: a 16-pixel font with both fallbacks
    // gives 16 + 2 * 2 + 2 * 3 = 26.
    return QFontMetrics(QApplication::font("QMenuBar")).height() +
           2 * StyleMetric(QStyle::PM_MenuBarVMargin, 2) + 2 * StyleMetric(QStyle::PM_MenuBarItemSpacing, 3);
  }
  case SM_CXFULLSCREEN: return ScreenRect(true).width();
  // The caption is taken off the available height: 740 with a caption of 20 leaves 720.
  case SM_CYFULLSCREEN: return ScreenRect(true).height() - GetSystemMetrics(SM_CYCAPTION);
  case SM_MOUSEPRESENT: return 1;
  case SM_DEBUG:
  case SM_SWAPBUTTON: return 0;
  case SM_CXMIN: return 100;
  case SM_CYMIN: return 28;
  case SM_CXSIZE:
  case SM_CYSIZE: return GetSystemMetrics(SM_CYCAPTION);
  case SM_CXMINTRACK: return 100;
  case SM_CYMINTRACK: return 28;
  case SM_CXDOUBLECLK:
  case SM_CYDOUBLECLK: EnsureGuiApp(); return std::max(QApplication::startDragDistance(), 4);
  case SM_CMOUSEBUTTONS: return 3;
  // The origin can be negative, when a screen lies left of or above the primary one.
  case SM_XVIRTUALSCREEN: return VirtualDesktop().x();
  case SM_YVIRTUALSCREEN: return VirtualDesktop().y();
  case SM_CXVIRTUALSCREEN: return VirtualDesktop().width();
  case SM_CYVIRTUALSCREEN: return VirtualDesktop().height();
  default: return 0;
  }
}

COLORREF GetSysColor(int index) {
  // 0 is also black, so a caller cannot tell a bad index from a black entry.
  if (index < 0 || index >= COLOR_COUNT) return 0;
  if (Overrides[static_cast<std::size_t>(index)]) return *Overrides[static_cast<std::size_t>(index)];
  EnsureGuiApp();
  QColor c = PaletteColor(index);
  return c.isValid() ? FromQColor(c) : 0;
}

void SetSysColors(int count, const int *indexes, const COLORREF *colors) {
  if (!indexes || !colors || count <= 0) return;
  // Bad indexes are skipped and the rest still apply; for a repeated index the last colour wins.
  for (int i = 0; i < count; ++i)
    if (indexes[i] >= 0 && indexes[i] < COLOR_COUNT)
      Overrides[static_cast<std::size_t>(indexes[i])] = colors[i];
  // Sent after all the colours are stored, so a handler that calls GetSysColor sees the complete
  // new set, not half of it.
  for (HWND h : TopLevelWindows()) SendMessage(h, WM_SYSCOLORCHANGE, 0, 0);
}

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= COLOR_COUNT) return HBRUSH();
  std::size_t i = static_cast<std::size_t>(index);
  COLORREF c = GetSysColor(index);
  // The cached brush is reused only if its colour is still current and its handle still names a
  // brush. The colour check also catches palette changes, which reach this cache no other way.
  if (ColorBrushes[i] && BrushColors[i] == c && FindGdiObject(ColorBrushes[i], GdiKind::Brush))
    return ColorBrushes[i];
  // A new colour gets a new brush; the old one stays valid (a program may hold it).
  HBRUSH b = CreateSolidBrush(c);
  if (GdiObject *o = FindGdiObject(b, GdiKind::Brush)) o->stock = true;
  // Handle and colour must change together, as the next call judges the brush by the recorded
  // colour.
  ColorBrushes[i] = b;
  BrushColors[i] = c;
  return b;
}
