// The "Button" control: push and default push buttons, check boxes (plain, automatic,
// three-state), radio buttons (plain and automatic) and group boxes, each a Qt widget.
//
// Qt's own behaviour is held back where the system's differs: radio buttons are never
// exclusive among themselves (an automatic radio button clears the others of its WS_GROUP
// group), plain check boxes and radio buttons do not change on a click (the parent checks
// them), and no Qt shortcut is bound to a "&" mnemonic (the dialog manager handles those
// keys). Keys come through our queue: Space pushes a button and releasing it clicks.
#include "platform/gdi_internal.h"
#include "platform/qt_app.h"
#include "platform/qt_widgets.h"
#include "platform/user_dialog_internal.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyleOptionGroupBox>
#include <QtWidgets/QStylePainter>

namespace {
constexpr WPARAM BST_PUSHED = 0x0004; // BM_GETSTATE: held down
constexpr WPARAM BST_FOCUS = 0x0008;  // BM_GETSTATE: has the focus

struct ButtonState : DialogControl {
  ButtonState() : DialogControl(ControlKind::Button) {}
  QAbstractButton *button = nullptr; // the widget (null for a group box)
  QWidget *widget = nullptr;         // the widget of any kind
  WPARAM check = BST_UNCHECKED;      // BM_SETCHECK state
};

ButtonState *StateOf(HWND hwnd) {
  Window *w = FindWindowRecord(hwnd);
  if (!w || !w->control) return nullptr;
  auto *d = static_cast<DialogControl *>(w->control);
  return d->kind == ControlKind::Button ? static_cast<ButtonState *>(d) : nullptr;
}

bool IsCheckKind(DWORD kind) {
  return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}

void ShowCheck(ButtonState *s) {
  if (auto *box = qobject_cast<QCheckBox *>(s->button)) {
    box->setTristate(s->check == BST_INDETERMINATE || box->isTristate());
    box->setCheckState(s->check == BST_CHECKED         ? Qt::Checked
                       : s->check == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                       : Qt::Unchecked);
  } else if (s->button && s->button->isCheckable()) {
    s->button->setChecked(s->check == BST_CHECKED);
  }
}

// Clears the other radio buttons of hwnd's group (the automatic radio button's click).
void ClearRadioGroup(HWND hwnd) {
  Window *w = FindWindowRecord(hwnd);
  if (!w || !(w->style & WS_CHILD)) return;
  HWND first = hwnd;
  for (HWND h = hwnd;;) {
    Window *c = FindWindowRecord(h);
    if (!c || (c->style & WS_GROUP)) break;
    HWND prev = GetWindow(h, GW_HWNDPREV);
    if (!prev) break;
    first = h = prev;
  }
  for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
    if (h != first && (FindWindowRecord(h)->style & WS_GROUP)) break;
    if (h != hwnd && IsRadioKind(ButtonKind(FindWindowRecord(h))))
      SendMessage(h, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

// The state change of a click, before BN_CLICKED.
void AutoToggle(HWND hwnd) {
  Window *w = FindWindowRecord(hwnd);
  ButtonState *s = StateOf(hwnd);
  if (!w || !s) return;
  DWORD kind = ButtonKind(w);
  if (kind == BS_AUTOCHECKBOX) s->check = s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
  else if (kind == BS_AUTO3STATE) s->check = (s->check + 1) % 3;
  else if (kind == BS_AUTORADIOBUTTON) {
    s->check = BST_CHECKED;
    ClearRadioGroup(hwnd);
  }
  if ((s = StateOf(hwnd)) != nullptr) ShowCheck(s);
}

void Clicked(HWND hwnd) {
  AutoToggle(hwnd);
  if (Window *w = FindWindowRecord(hwnd)) NotifyParent(w, BN_CLICKED);
}

// A button takes the focus when pressed with the left button, as the system's buttons do.
template <class Base> class ButtonWidget : public Base {
public:
  using Base::Base;
  HWND hwnd;

protected:
  void mousePressEvent(QMouseEvent *e) override {
    if (e->button() == Qt::LeftButton && this->isEnabled() && GetFocus() != hwnd) SetFocus(hwnd);
    Base::mousePressEvent(e);
  }
  // Check boxes and radio buttons change only through BM_SETCHECK and AutoToggle.
  void nextCheckState() override { ShowCheck(StateOf(hwnd)); }
};
using PushWidget = ButtonWidget<QPushButton>;
using CheckWidget = ButtonWidget<QCheckBox>;
using RadioWidget = ButtonWidget<QRadioButton>;

// A frame with a title: the style's group box drawing, with the mnemonic shown but no
// shortcut taken.
class GroupWidget : public QWidget {
public:
  GroupWidget(HWND h, QWidget *parent) : QWidget(parent), hwnd(h) { setFocusPolicy(Qt::NoFocus); }
  HWND hwnd;

protected:
  void paintEvent(QPaintEvent *) override {
    Window *w = FindWindowRecord(hwnd);
    if (!w) return;
    QStylePainter p(this);
    QStyleOptionGroupBox opt;
    opt.initFrom(this);
    opt.text = ControlText(w);
    opt.lineWidth = 1;
    opt.midLineWidth = 0;
    opt.textAlignment = Qt::AlignLeft;
    opt.subControls = QStyle::SC_GroupBoxFrame;
    if (!opt.text.isEmpty()) opt.subControls |= QStyle::SC_GroupBoxLabel;
    opt.textColor =
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    p.drawComplexControl(QStyle::CC_GroupBox, opt);
  }
};

void SetButtonText(ButtonState *s, const Window *w) {
  if (s->button) {
    s->button->setText(ControlText(w));
    s->button->setShortcut(QKeySequence()); // mnemonics are the dialog manager's
  } else if (s->widget) {
    s->widget->update();
  }
}

void ApplyDefaultLook(ButtonState *s, DWORD kind) {
  if (auto *push = qobject_cast<QPushButton *>(s->button)) {
    push->setAutoDefault(false);
    push->setDefault(kind == BS_DEFPUSHBUTTON);
  }
}
} // namespace

DWORD ButtonKind(const Window *w) {
  const WindowClass *c = ClassOf(w);
  if (!c || c->control != ControlKind::Button) return 0xFFFF;
  return w->style & BS_TYPEMASK;
}

bool IsRadioKind(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }
bool IsPushKind(DWORD kind) { return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON; }

QWidget *CreateButtonWidget(Window *w, QWidget *parent) {
  auto state = new ButtonState;
  DWORD kind = w->style & BS_TYPEMASK;
  HWND hwnd = w->handle;
  if (kind == BS_GROUPBOX) {
    state->widget = new GroupWidget(hwnd, parent);
  } else if (IsCheckKind(kind)) {
    auto *box = new CheckWidget(parent);
    box->hwnd = hwnd;
    box->setTristate(kind == BS_3STATE || kind == BS_AUTO3STATE);
    state->button = box;
  } else if (IsRadioKind(kind)) {
    auto *radio = new RadioWidget(parent);
    radio->hwnd = hwnd;
    radio->setAutoExclusive(false);
    state->button = radio;
  } else {
    auto *push = new PushWidget(parent);
    push->hwnd = hwnd;
    state->button = push;
  }
  if (state->button) {
    state->widget = state->button;
    if (w->style & BS_LEFTTEXT) state->button->setLayoutDirection(Qt::RightToLeft);
    QObject::connect(state->button, &QAbstractButton::clicked, [hwnd]() { Clicked(hwnd); });
    RouteControlInput(w, state->button);
  }
  w->control = state;
  SetButtonText(state, w);
  ApplyDefaultLook(state, kind);
  return state->widget;
}

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window *w = FindWindowRecord(hwnd);
  ButtonState *s = StateOf(hwnd);
  if (!w || !s) return DefWindowProc(hwnd, msg, wParam, lParam);
  DWORD kind = ButtonKind(w);
  switch (msg) {
  case WM_GETDLGCODE:
    if (kind == BS_GROUPBOX) return DLGC_STATIC;
    if (IsRadioKind(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
    if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (kind == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    return DLGC_BUTTON;
  case BM_GETCHECK: return IsCheckKind(kind) || IsRadioKind(kind) ? static_cast<LRESULT>(s->check) : 0;
  case BM_SETCHECK:
    if (IsCheckKind(kind) || IsRadioKind(kind)) {
      WPARAM v = wParam;
      if (v > BST_INDETERMINATE || (v == BST_INDETERMINATE && kind != BS_3STATE && kind != BS_AUTO3STATE))
        v = v ? BST_CHECKED : BST_UNCHECKED;
      s->check = v;
      ShowCheck(s);
    }
    return 0;
  case BM_GETSTATE: {
    LRESULT state = IsCheckKind(kind) || IsRadioKind(kind) ? static_cast<LRESULT>(s->check) : 0;
    if (s->button && s->button->isDown()) state |= BST_PUSHED;
    if (GetFocus() == hwnd) state |= BST_FOCUS;
    return state;
  }
  case BM_SETSTATE:
    if (s->button) s->button->setDown(wParam != 0);
    return 0;
  case BM_SETSTYLE: {
    DWORD newKind = static_cast<DWORD>(wParam) & BS_TYPEMASK;
    // Only the default look of a push button changes in place; the kind of the widget stays.
    if (IsPushKind(kind) && IsPushKind(newKind)) {
      w->style = (w->style & ~BS_TYPEMASK) | newKind;
      ApplyDefaultLook(s, newKind);
    }
    if (LOWORD(static_cast<std::uintptr_t>(lParam)) && s->widget) s->widget->update();
    return 0;
  }
  case BM_CLICK_PRIVATE:
    if (kind != BS_GROUPBOX && w->enabled) Clicked(hwnd);
    return 0;
  case WM_KEYDOWN:
    if (wParam == static_cast<WPARAM>(VK_SPACE) && s->button) {
      if (!(lParam & 0x40000000)) s->button->setDown(true);
      return 0;
    }
    break;
  case WM_KEYUP:
    if (wParam == static_cast<WPARAM>(VK_SPACE) && s->button) {
      if (s->button->isDown()) {
        s->button->setDown(false);
        Clicked(hwnd);
      }
      return 0;
    }
    break;
  case WM_CHAR:
    if (wParam == ' ') return 0;
    break;
  case WM_KILLFOCUS:
    if (s->button && s->button->isDown()) s->button->setDown(false);
    break;
  case WM_SETTEXT: {
    LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
    if ((w = FindWindowRecord(hwnd)) != nullptr && (s = StateOf(hwnd)) != nullptr) SetButtonText(s, w);
    return r;
  }
  case WM_SETFONT:
    w->font = FromParam<HFONT>(wParam);
    s->widget->setFont(QtFontOf(w->font));
    if (lParam) s->widget->update();
    return 0;
  case WM_GETFONT: return static_cast<LRESULT>(ToParam(w->font));
  case WM_ENABLE: s->widget->setEnabled(wParam != 0); return 0;
  default: break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}
