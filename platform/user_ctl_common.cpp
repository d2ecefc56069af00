// What the dialog controls share: the widget dispatch for "Button", "Static", "ListBox"
// and "ComboBox", their state's release, fonts and texts.
#include "platform/gdi_internal.h"
#include "platform/kernel.h"
#include "platform/qt_app.h"
#include "platform/qt_widgets.h"
#include "platform/user_dialog_internal.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

QWidget *CreateDialogControlWidget(Window *w, QWidget *parentWidget) {
  const WindowClass *c = ClassOf(w);
  if (!c) return nullptr;
  QWidget *widget = nullptr;
  switch (c->control) {
  case ControlKind::Button: widget = CreateButtonWidget(w, parentWidget); break;
  case ControlKind::Static: widget = CreateStaticWidget(w, parentWidget); break;
  case ControlKind::ListBox: widget = CreateListBoxWidget(w, parentWidget); break;
  case ControlKind::ComboBox: widget = CreateComboBoxWidget(w, parentWidget); break;
  default: return nullptr; // dialogs draw themselves: a plain client widget
  }
  if (widget) {
    // Clicks focus a control, Tab is the dialog manager's: Qt never picks one by itself
    // (as it would for the first tab-focus widget of a window that becomes active).
    if (widget->focusPolicy() != Qt::NoFocus) widget->setFocusPolicy(Qt::ClickFocus);
    widget->setEnabled(w->enabled);
    widget->setVisible(false); // ShowWindow shows it
  }
  return widget;
}

void DestroyDialogControlState(Window *w) {
  if (!w || !w->control) return;
  delete static_cast<DialogControl *>(w->control);
  w->control = nullptr;
}

QFont QtFontOf(HFONT font) {
  if (GdiObject *o = FindGdiObject(font, GdiKind::Font); o && o->font) return o->font->font;
  EnsureGuiApp();
  return QApplication::font();
}

QString ControlText(const Window *w) { return AnsiToQString(w->text.c_str()); }

HWND DirectChildOf(HWND dialog, HWND hwnd) {
  for (Window *w = FindWindowRecord(hwnd); w && (w->style & WS_CHILD); w = FindWindowRecord(w->parent))
    if (w->parent == dialog) return w->handle;
  return HWND();
}

int MnemonicOf(const std::string &text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i; // "&&" is a plain ampersand
      continue;
    }
    return AnsiLowerChar(static_cast<BYTE>(text[i + 1]));
  }
  return 0;
}
