// The "Static" control: left, centred and right text (word-wrapped unless SS_SIMPLE or
// SS_LEFTNOWORDWRAP), "&" mnemonics underlined unless SS_NOPREFIX, filled rectangles and
// frames in the system colours, the sunken edge, and icons. Painted by the widget with
// the Qt style's text drawing, so a disabled label is greyed as the style greys text.
#include "platform/gdi_internal.h"
#include "platform/qt_app.h"
#include "platform/user_dialog_internal.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QWidget>

namespace {
// Paints static controls and answers their messages. CreateStaticWidget hangs a state record on
// the Window and makes the widget; StaticProc changes the font, enabled state or icon and asks for
// a repaint. The widget keeps no copy of style or text: paintEvent reads them from the Window each
// time, so a text change needs just an update.
struct StaticState : DialogControl {
  StaticState() : DialogControl(ControlKind::Static) {}
  QWidget *widget = nullptr; // the painting widget
  HICON icon;                // STM_SETICON
};

StaticState *StateOf(HWND hwnd) {
  Window *w = FindWindowRecord(hwnd);
  if (!w || !w->control) return nullptr;
  auto *d = static_cast<DialogControl *>(w->control);
  // The kind is checked first, because the record on the window may belong to another sort of
  // control.
  return d->kind == ControlKind::Static ? static_cast<StaticState *>(d) : nullptr;
}

QColor SysQColor(int index) { return ToQColor(GetSysColor(index)); }

class StaticWidget : public QWidget {
public:
  StaticWidget(HWND h, QWidget *parent) : QWidget(parent), hwnd(h) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
  }
  HWND hwnd;

protected:
  void paintEvent(QPaintEvent *) override {
    Window *w = FindWindowRecord(hwnd);
    if (!w) return;
    QPainter p(this);
    QRect r = rect();
    // The type is a number within the masked bits, not a set of flags, so it is compared as a
    // whole.
    DWORD kind = w->style & SS_TYPEMASK;
    switch (kind) {
    case SS_BLACKRECT: p.fillRect(r, SysQColor(COLOR_WINDOWFRAME)); return;
    case SS_GRAYRECT: p.fillRect(r, SysQColor(COLOR_BACKGROUND)); return;
    case SS_WHITERECT: p.fillRect(r, SysQColor(COLOR_WINDOW)); return;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: {
      int index = kind == SS_BLACKFRAME  ? COLOR_WINDOWFRAME
                  : kind == SS_GRAYFRAME ? COLOR_BACKGROUND
                                         : COLOR_WINDOW;
      p.setPen(SysQColor(index));
      // A pen one pixel wide draws the right and bottom lines one pixel beyond the rectangle's
      // size. For a widget of 100 by 20 the reduced rectangle puts them at x 99 and y 19, still
      // inside.
      p.drawRect(r.adjusted(0, 0, -1, -1));
      return;
    }
    case SS_ICON: return; // no template shows an icon; the window stays empty
    default: break;
    }
    if (w->style & SS_SUNKEN) {
      // Dark lines at the top and left with light ones at the bottom and right make the surface
      // look sunken. The light lines come last and take the shared corners.
      p.setPen(SysQColor(COLOR_BTNSHADOW));
      p.drawLine(r.topLeft(), r.topRight());
      p.drawLine(r.topLeft(), r.bottomLeft());
      p.setPen(SysQColor(COLOR_BTNHIGHLIGHT));
      p.drawLine(r.bottomLeft(), r.bottomRight());
      p.drawLine(r.topRight(), r.bottomRight());
      // Keeps the text off the edge just drawn.
      r.adjust(1, 1, -1, -1);
    }
    int flags = Qt::AlignTop;
    if (kind == SS_CENTER) flags |= Qt::AlignHCenter | Qt::TextWordWrap;
    else if (kind == SS_RIGHT) flags |= Qt::AlignRight | Qt::TextWordWrap;
    else if (kind == SS_LEFT) flags |= Qt::AlignLeft | Qt::TextWordWrap;
    else flags |= Qt::AlignLeft;
    // With the flag, "&File" shows an underlined F; without it, the ampersand is drawn as it
    // stands.
    if (!(w->style & SS_NOPREFIX)) flags |= Qt::TextShowMnemonic;
    p.setFont(font());
    style()->drawItemText(&p, r, flags, palette(), isEnabled(), ControlText(w), QPalette::WindowText);
  }
};
} // namespace

QWidget *CreateStaticWidget(Window *w, QWidget *parent) {
  auto state = new StaticState;
  state->widget = new StaticWidget(w->handle, parent);
  w->control = state;
  return state->widget;
}

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window *w = FindWindowRecord(hwnd);
  StaticState *s = StateOf(hwnd);
  if (!w || !s) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
  case WM_GETDLGCODE: return DLGC_STATIC;
  case WM_SETTEXT: {
    LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
    // The state is looked up again after the default handling, since the control may no longer
    // exist. The repaint comes after the text is stored.
    if ((s = StateOf(hwnd)) != nullptr) s->widget->update();
    return r;
  }
  case WM_SETFONT:
    w->font = FromParam<HFONT>(wParam);
    s->widget->setFont(QtFontOf(w->font));
    s->widget->update();
    return 0;
  case WM_GETFONT: return static_cast<LRESULT>(ToParam(w->font));
  case WM_ENABLE:
    s->widget->setEnabled(wParam != 0);
    s->widget->update();
    return 0;
  case STM_SETICON: {
    // The sender gets the previous handle back; the control releases neither icon.
    HICON old = s->icon;
    s->icon = FromParam<HICON>(wParam);
    s->widget->update();
    return static_cast<LRESULT>(ToParam(old));
  }
  case STM_GETICON: return static_cast<LRESULT>(ToParam(s->icon));
  // Lets the mouse through to the window beneath, so a label never takes a click.
  case WM_NCHITTEST: return HTTRANSPARENT;
  default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}
