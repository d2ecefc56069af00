// The widgets behind our windows. A ClientWidget only copies its window's backing image
// to the screen (with the caret inverted over it) and turns Qt input into queued
// messages; a FrameWidget holds a top-level window's menu bar and client and reports
// the window system's moves, sizes, activation and close requests.
//
// First refusal on keys: both accept Qt's shortcut override and refuse Qt's Tab focus
// chaining, so every key reaches our queue before Qt's menu bar or focus logic sees it.
#include "platform/qt_widgets.h"

#include "platform/gdi_internal.h"
#include "platform/qt_app.h"

#include <QtGui/QInputMethodEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>

namespace {
bool IsKeyEvent(QEvent::Type t) { return t == QEvent::KeyPress || t == QEvent::KeyRelease; }

bool IsMouseEvent(QEvent::Type t) {
  return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
         t == QEvent::MouseButtonDblClick || t == QEvent::MouseMove;
}

Window *LiveWindow(HWND hwnd) {
  Window *w = FindWindowRecord(hwnd);
  return w && !w->destroying ? w : nullptr;
}

// True when the widget is one of our frames or a Qt dialog (message box, file dialog) one
// of them owns.
bool OwnedByFrame(const QWidget *widget) {
  for (const QWidget *p = widget; p; p = p->parentWidget())
    if (dynamic_cast<const FrameWidget *>(p)) return true;
  return false;
}

// A window a modal dialog or box has disabled hands the activation a click (or the window
// manager) gave it on to that dialog, which comes to the front: the editor never sits
// active and deaf in front of the dialog it waits for. True when it was handed on.
bool HandActivationToModal(const QWidget *frame) {
  QWidget *modal = QApplication::activeModalWidget();
  if (!modal || modal == frame || !modal->isVisible()) return false;
  if (!GuiIsOffscreen()) modal->raise();
  modal->activateWindow();
  return true;
}

// Sends our key, wheel and input-method events of a Qt control through the queue.
class ControlInputFilter : public QObject {
public:
  ControlInputFilter(HWND hwnd, QObject *parent) : QObject(parent), hwnd(hwnd) {}
  HWND hwnd;

protected:
  bool eventFilter(QObject *, QEvent *e) override {
    Window *w = LiveWindow(hwnd);
    if (!w || ReplayingInput) return false;
    switch (e->type()) {
    case QEvent::ShortcutOverride: e->accept(); return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return TranslateKeyEvent(w, static_cast<QKeyEvent *>(e), e->type() == QEvent::KeyPress);
    case QEvent::InputMethod: {
      auto *im = static_cast<QInputMethodEvent *>(e);
      if (!im->commitString().isEmpty()) TranslateCommittedText(w, im->commitString());
      return true;
    }
    case QEvent::Wheel: return TranslateWheelEvent(w, static_cast<QWheelEvent *>(e));
    case QEvent::FocusIn: FocusChangedByQt(w, true); return false;
    case QEvent::FocusOut: FocusChangedByQt(w, false); return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      // A disabled parent (a modal loop runs) keeps its controls from the mouse too.
      return !WindowTakesInput(w);
    default: return false;
    }
  }
};
} // namespace

void RouteControlInput(Window *w, QWidget *widget) {
  if (!w || !widget) return;
  widget->installEventFilter(new ControlInputFilter(w->handle, widget));
  widget->setContextMenuPolicy(Qt::NoContextMenu); // Qt's menu would run its own modal loop
}

// ---------------------------------------------------------------------------------------
// ClientWidget

ClientWidget::ClientWidget(HWND h, QWidget *parent) : QWidget(parent), hwnd(h) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_InputMethodEnabled);
  setAutoFillBackground(false);
  setMouseTracking(true);
  // Qt's focus follows ours (SetFocus); clicks and Tab never move it on their own.
  setFocusPolicy(Qt::NoFocus);
}

bool ClientWidget::event(QEvent *e) {
  QEvent::Type t = e->type();
  if (t == QEvent::ShortcutOverride) {
    e->accept();
    return true;
  }
  Window *w = LiveWindow(hwnd);
  if (w && IsKeyEvent(t)) {
    if (TranslateKeyEvent(w, static_cast<QKeyEvent *>(e), t == QEvent::KeyPress)) {
      e->accept();
      return true;
    }
  } else if (w && IsMouseEvent(t)) {
    if (TranslateMouseEvent(w, static_cast<QMouseEvent *>(e))) {
      e->accept();
      return true;
    }
  } else if (w && t == QEvent::Leave) {
    PointerLeftWidget(w);
  } else if (w && t == QEvent::Wheel) {
    if (TranslateWheelEvent(w, static_cast<QWheelEvent *>(e))) {
      e->accept();
      return true;
    }
  }
  return QWidget::event(e);
}

void ClientWidget::paintEvent(QPaintEvent *e) {
  Window *w = FindWindowRecord(hwnd);
  QPainter p(this);
  if (!w || w->image.isNull()) {
    p.fillRect(e->rect(), Qt::white);
    return;
  }
  for (const QRect &r : e->region()) p.drawImage(r.topLeft(), w->image, r);
  QRect caret;
  if (CaretRectIn(hwnd, &caret) && e->region().intersects(caret)) {
    caret &= w->image.rect();
    if (!caret.isEmpty()) {
      QImage part = w->image.copy(caret);
      InvertCaretPixels(part, caret.topLeft());
      p.setClipRegion(e->region());
      p.drawImage(caret.topLeft(), part);
    }
  }
}

void ClientWidget::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  Window *w = LiveWindow(hwnd);
  if (w && (w->style & WS_CHILD)) ClientGeometryChanged(w);
}

void ClientWidget::moveEvent(QMoveEvent *e) {
  QWidget::moveEvent(e);
  Window *w = LiveWindow(hwnd);
  if (w && (w->style & WS_CHILD)) ClientGeometryChanged(w);
}

void ClientWidget::focusInEvent(QFocusEvent *) { FocusChangedByQt(LiveWindow(hwnd), true); }

void ClientWidget::focusOutEvent(QFocusEvent *) { FocusChangedByQt(LiveWindow(hwnd), false); }

void ClientWidget::inputMethodEvent(QInputMethodEvent *e) {
  if (Window *w = LiveWindow(hwnd); w && !e->commitString().isEmpty())
    TranslateCommittedText(w, e->commitString());
  e->accept();
}

QVariant ClientWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
  case Qt::ImEnabled: return true;
  case Qt::ImCursorRectangle: {
    QRect r;
    if (CaretRectIn(hwnd, &r)) return r;
    POINT pt;
    GetCaretPos(&pt);
    return QRect(pt.x, pt.y, 1, 16);
  }
  default: return QWidget::inputMethodQuery(query);
  }
}

void ClientWidget::closeEvent(QCloseEvent *e) { e->ignore(); }

void ClientWidget::changeEvent(QEvent *e) { QWidget::changeEvent(e); }

// ---------------------------------------------------------------------------------------
// FrameWidget

FrameWidget::FrameWidget(HWND h, QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags), hwnd(h) {
  setAttribute(Qt::WA_InputMethodEnabled);
  setFocusPolicy(Qt::NoFocus);
  ApplyCurrentCursor(this);
}

bool FrameWidget::event(QEvent *e) {
  QEvent::Type t = e->type();
  if (t == QEvent::ShortcutOverride) {
    e->accept();
    return true;
  }
  Window *w = LiveWindow(hwnd);
  if (w && IsKeyEvent(t)) {
    // No widget of ours has Qt's focus (a window without a focus window): the keys go
    // where ours are.
    if (TranslateKeyEvent(w, static_cast<QKeyEvent *>(e), t == QEvent::KeyPress)) {
      e->accept();
      return true;
    }
  }
  if (w && t == QEvent::ApplicationPaletteChange) PostMessage(hwnd, WM_SYSCOLORCHANGE, 0, 0);
  return QWidget::event(e);
}

// A window with WS_BORDER and no caption (a tooltip) has a one-pixel line around its client
// (the inset LayoutFrame leaves), in the window-frame colour.
void FrameWidget::paintEvent(QPaintEvent *e) {
  QWidget::paintEvent(e);
  const Window *w = LiveWindow(hwnd);
  if (!w || w->inset <= 0) return;
  COLORREF c = GetSysColor(COLOR_WINDOWFRAME);
  QPainter painter(this);
  painter.setPen(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(0, 0, width() - 1, height() - 1);
}

void FrameWidget::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  if (Window *w = LiveWindow(hwnd)) FrameGeometryChanged(w);
}

void FrameWidget::moveEvent(QMoveEvent *e) {
  QWidget::moveEvent(e);
  if (Window *w = LiveWindow(hwnd)) FrameGeometryChanged(w);
}

void FrameWidget::closeEvent(QCloseEvent *e) {
  e->ignore();
  // The window system's close button: the system menu's Close, unless a modal loop has
  // the window disabled.
  if (Window *w = LiveWindow(hwnd); w && WindowTakesInput(w)) PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void FrameWidget::changeEvent(QEvent *e) {
  QWidget::changeEvent(e);
  Window *w = LiveWindow(hwnd);
  if (!w) return;
  if (e->type() == QEvent::ActivationChange) {
    if (isActiveWindow()) {
      if (!w->enabled && HandActivationToModal(this)) return;
      if (!w->noActivate && !(w->exStyle & WS_EX_TOOLWINDOW)) TopLevelActivationChanged(w, true);
    } else {
      LeaveMenuBarMode();
      // Another of our windows taking over sends its own activation, and a message box or
      // file dialog of ours keeps the program active; only the program losing activation
      // altogether is reported here.
      if (!OwnedByFrame(QApplication::activeWindow())) TopLevelActivationChanged(w, false);
    }
  } else if (e->type() == QEvent::WindowStateChange) {
    FrameGeometryChanged(w);
  }
}
