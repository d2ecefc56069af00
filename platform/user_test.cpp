// Test support: input built as Qt events and delivered to the window's widget, the way
// the window system's events arrive, so the whole translation path runs.
#include "platform/user_test.h"

#include "platform/gdi_internal.h"
#include "platform/qt_app.h"
#include "platform/qt_widgets.h"
#include "platform/user_internal.h"

#include <QtGui/QInputMethodEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

namespace {
// Turns the Simulate calls into Qt events and delivers them with sendEvent, so Qt's handlers have
// run when a call returns. Keys and committed text go to the widget KeyWidget picks, while mouse
// and wheel events go straight to the window's client widget. SimButtons is the held-button state
// shared by all windows, so a simulated press needs its release, or later mouse events still
// report the button down. Other functions read back what is shown: painted pixels, pixels grabbed
// from the screen and a scroll bar's thumb.
Qt::MouseButtons SimButtons;

Qt::KeyboardModifiers ModsOf(UINT mods) {
  Qt::KeyboardModifiers m;
  if (mods & TEST_MOD_SHIFT) m |= Qt::ShiftModifier;
  if (mods & TEST_MOD_CTRL) m |= Qt::ControlModifier;
  if (mods & TEST_MOD_ALT) m |= Qt::AltModifier;
  if (mods & TEST_MOD_KEYPAD) m |= Qt::KeypadModifier;
  return m;
}

// The widget Qt would deliver keys to: the one with Qt's focus in the window's top-level
// window, else the window's own.
QWidget *KeyWidget(HWND hwnd) {
  Window *w = FindWindowRecord(hwnd);
  if (!w || !w->client) return nullptr;
  QWidget *focus = QApplication::focusWidget();
  QWidget *top = w->frame ? w->frame : w->client->window();
  // Focus in another top-level window is ignored, so the key still reaches the window the test
  // named.
  if (focus && focus->window() == top) return focus;
  return w->client;
}

// A press is sent as two events, ShortcutOverride and then KeyPress, as Qt does for real keys; a
// release is a single event.
void SendKey(HWND hwnd, QEvent::Type type, int vk, const QString &text, UINT mods, bool autoRepeat) {
  EnsureGuiApp();
  QWidget *target = KeyWidget(hwnd);
  if (!target) return;
  int key = QtKeyFromVirtualKey(vk);
  // Qt's codes for Latin letters equal their upper-case Unicode values, so "a" becomes 0x41, which
  // is Qt::Key_A. Only the first character of the text counts.
  if (key == Qt::Key_unknown && !text.isEmpty()) key = text[0].toUpper().unicode();
  Qt::KeyboardModifiers m = ModsOf(mods);
  if (type == QEvent::KeyPress) {
    QKeyEvent over(QEvent::ShortcutOverride, key, m, text, autoRepeat);
    QCoreApplication::sendEvent(target, &over);
  }
  QKeyEvent e(type, key, m, text, autoRepeat);
  QCoreApplication::sendEvent(target, &e);
}

// Any value other than VK_RBUTTON and VK_MBUTTON counts as the left button.
Qt::MouseButton QtButton(int button) {
  return button == VK_RBUTTON ? Qt::RightButton : button == VK_MBUTTON ? Qt::MiddleButton : Qt::LeftButton;
}

void SendMouse(HWND hwnd, QEvent::Type type, Qt::MouseButton button, int x, int y, UINT mods) {
  EnsureGuiApp();
  Window *w = FindWindowRecord(hwnd);
  if (!w || !w->client) return;
  QPointF local(x, y);
  QPointF global = w->client->mapToGlobal(QPoint(x, y));
  // button is the one that changed and SimButtons those held after the change, so callers update
  // SimButtons first.
  QMouseEvent e(type, local, local, global, button, SimButtons, ModsOf(mods));
  QCoreApplication::sendEvent(w->client, &e);
}
} // namespace

void SimulateKey(HWND hwnd, int vk, const char *utf8Text, UINT mods, bool pressOnly, bool autoRepeat) {
  QString text = QString::fromUtf8(utf8Text ? utf8Text : "");
  SendKey(hwnd, QEvent::KeyPress, vk, text, mods, autoRepeat);
  // The release never carries the repeat mark, even after a repeated press.
  if (!pressOnly) SendKey(hwnd, QEvent::KeyRelease, vk, text, mods, false);
}

void SimulateKeyRelease(HWND hwnd, int vk, UINT mods) {
  SendKey(hwnd, QEvent::KeyRelease, vk, QString(), mods, false);
}

void SimulateText(HWND hwnd, const char *utf8Text) {
  EnsureGuiApp();
  QWidget *target = KeyWidget(hwnd);
  if (!target) return;
  QInputMethodEvent e;
  e.setCommitString(QString::fromUtf8(utf8Text ? utf8Text : ""));
  QCoreApplication::sendEvent(target, &e);
}

void SimulateMouseMove(HWND hwnd, int x, int y, UINT mods) {
  SendMouse(hwnd, QEvent::MouseMove, Qt::NoButton, x, y, mods);
}

void SimulateMouseDown(HWND hwnd, int button, int x, int y, UINT mods) {
  // Set before sending, because a Qt press event lists its own button among those held.
  SimButtons |= QtButton(button);
  SendMouse(hwnd, QEvent::MouseButtonPress, QtButton(button), x, y, mods);
}

void SimulateMouseUp(HWND hwnd, int button, int x, int y, UINT mods) {
  // Cleared before sending, because a release no longer lists its button: with left and right
  // down, releasing right reports button right and held left.
  SimButtons &= ~QtButton(button);
  SendMouse(hwnd, QEvent::MouseButtonRelease, QtButton(button), x, y, mods);
}

void SimulateMouseDoubleClick(HWND hwnd, int button, int x, int y, UINT mods) {
  // Qt's sequence for the second click: the press, then the double-click event.
  SimButtons |= QtButton(button);
  // This is the second click only. The test sends the first down and up itself, and a
  // SimulateMouseUp afterwards to clear the button.
  SendMouse(hwnd, QEvent::MouseButtonPress, QtButton(button), x, y, mods);
  SendMouse(hwnd, QEvent::MouseButtonDblClick, QtButton(button), x, y, mods);
}

void SimulateMouseLeave(HWND hwnd, int screenX, int screenY) {
  EnsureGuiApp();
  Window *w = FindWindowRecord(hwnd);
  if (!w || !w->client) return;
  // The cursor moves first, so a handler of the leave event that asks for its position gets the
  // outside point.
  SetCursorPos(screenX, screenY);
  QEvent e(QEvent::Leave);
  QCoreApplication::sendEvent(w->client, &e);
}

void SimulateWheel(HWND hwnd, int x, int y, int delta, UINT mods) {
  EnsureGuiApp();
  Window *w = FindWindowRecord(hwnd);
  if (!w || !w->client) return;
  QPointF local(x, y);
  QPointF global = w->client->mapToGlobal(QPoint(x, y));
  // The empty QPoint is the pixel delta; the turn is given as the vertical angle delta, where 120
  // is one notch.
  QWheelEvent e(local, global, QPoint(), QPoint(0, delta), SimButtons, ModsOf(mods), Qt::NoScrollPhase,
                false);
  QCoreApplication::sendEvent(w->client, &e);
}

void ProcessQtEvents() {
  EnsureGuiApp();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // processEvents can leave objects passed to deleteLater waiting, so their deletion is forced
  // here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

COLORREF ScreenPixel(HWND hwnd, int x, int y) {
  Window *w = FindWindowRecord(hwnd);
  if (!w || !w->client || x < 0 || y < 0 || x >= w->client->width() || y >= w->client->height())
    return CLR_INVALID;
  // What the widget paints (the image, the caret overlay, child controls above it).
  QImage shot = w->client->grab(QRect(x, y, 1, 1)).toImage();
  // Without a grab the stored image serves instead. The caret is drawn on a copy, which keeps it
  // out of the window's own image.
  if (shot.isNull() || shot.width() < 1) {
    if (w->image.isNull()) return CLR_INVALID;
    QImage copy = w->image.copy();
    ApplyCaretOverlay(hwnd, copy, copy.rect());
    return FromQRgb(copy.pixel(x, y));
  }
  return FromQRgb(shot.pixel(0, 0));
}

std::vector<COLORREF> GrabShownPixels(HWND hwnd, const RECT &rect) {
  std::vector<COLORREF> pixels;
  Window *w = FindWindowRecord(hwnd);
  if (!w || !w->client || rect.right <= rect.left || rect.bottom <= rect.top) return pixels;
  QWidget *top = w->client->window();
  QScreen *screen = top ? top->screen() : nullptr;
  if (!screen) return pixels;
  // The top-level window is grabbed (a child widget has no window of its own to grab).
  QPoint at = w->client->mapTo(top, QPoint(rect.left, rect.top));
  // Right and bottom are exclusive: left 10, top 5, right 14, bottom 7 gives 4 by 2, so 8 pixels,
  // with pixel (x, y) of the rectangle at y * 4 + x.
  int width = rect.right - rect.left, height = rect.bottom - rect.top;
  QImage shot = screen->grabWindow(top->winId(), at.x(), at.y(), width, height).toImage();
  // A failed grab has size 0, and a screen scaled by 2 returns 8 by 4 for a 4 by 2 request; both
  // give an empty result, since the indexes would not match.
  if (shot.width() != width || shot.height() != height) return pixels;
  // This format stores each pixel as one 32-bit QRgb, which the cast of the scan line below relies
  // on.
  shot = shot.convertToFormat(QImage::Format_RGB32);
  pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const QRgb *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
    for (int x = 0; x < width; ++x) pixels.push_back(FromQRgb(line[x]));
  }
  return pixels;
}

int ShownThumbPosition(HWND bar) {
  Window *w = FindWindowRecord(bar);
  auto *scroll = w ? qobject_cast<QScrollBar *>(w->client) : nullptr;
  // Reads sliderPosition, not value: the bar has tracking off, so value lags behind while the
  // thumb is dragged.
  return scroll ? scroll->sliderPosition() : -1;
}

const char *DefaultFixedFace() { return VerifiedFixedFamily(); }
