// The widgets behind our windows: ClientWidget (a window that draws itself into its
// backing image and turns every Qt input event into queued messages) and FrameWidget
// (the top-level frame holding the menu bar and the client). Also the translation entry
// points for key, mouse and wheel events, used by these widgets and by the controls'
// event filter. Only platform/ includes this header.
#pragma once

#include "platform/user_internal.h"

#include <QtWidgets/QWidget>

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

// Input translation (platform/user_input.cpp). Each queues the messages for w (or for
// the window that has the focus or the capture, as the system would) and returns true
// when the event was taken.
bool TranslateKeyEvent(Window *w, QKeyEvent *e, bool press);
bool TranslateMouseEvent(Window *w, QMouseEvent *e);
bool TranslateWheelEvent(Window *w, QWheelEvent *e);
void TranslateCommittedText(Window *w, const QString &text);
void PointerLeftWidget(Window *w); // the pointer left w's widget: a window with the capture sees it go
int VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers mods, bool *extended); // 0 for none
int QtKeyFromVirtualKey(int vk); // the Qt key of a virtual key (replaying into controls)

// Qt key events of our widgets that our window procedures replay into Qt controls are
// marked with this flag while they are delivered, so the filter lets them through.
extern bool ReplayingInput;

class ClientWidget : public QWidget {
public:
  ClientWidget(HWND hwnd, QWidget *parent);
  HWND hwnd;

protected:
  bool event(QEvent *e) override;
  void paintEvent(QPaintEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;
  void moveEvent(QMoveEvent *e) override;
  void focusInEvent(QFocusEvent *e) override;
  void focusOutEvent(QFocusEvent *e) override;
  void inputMethodEvent(QInputMethodEvent *e) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  bool focusNextPrevChild(bool) override { return false; }
  void closeEvent(QCloseEvent *e) override;
  void changeEvent(QEvent *e) override;
};

class FrameWidget : public QWidget {
public:
  FrameWidget(HWND hwnd, QWidget *parent, Qt::WindowFlags flags);
  HWND hwnd;

protected:
  bool event(QEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;
  void moveEvent(QMoveEvent *e) override;
  void closeEvent(QCloseEvent *e) override;
  void changeEvent(QEvent *e) override;
  void paintEvent(QPaintEvent *e) override;
  bool focusNextPrevChild(bool) override { return false; }
};

// Gives a new frame the pointer shape SetCursor chose last.
void ApplyCurrentCursor(QWidget *frame);

// Installs on a Qt control the filter that sends its key events through our queue.
void RouteControlInput(Window *w, QWidget *widget);

// Activation changes of top-level frames (WM_ACTIVATE, WM_ACTIVATEAPP).
void TopLevelActivationChanged(Window *w, bool active);
// The user changed a top-level window's geometry or state.
void FrameGeometryChanged(Window *w);
