// The "ScrollBar" control: a QScrollBar behind ScrollBarProc. The program owns the
// position, as with the system's bars: the arrows, the track and the keys only send
// WM_VSCROLL (WM_HSCROLL for SBS_HORZ) with the SB_ code to the parent, and the thumb
// moves when the program calls SetScrollPos. Dragging the thumb sends SB_THUMBTRACK with
// each position and SB_THUMBPOSITION with the last (the thumb then shows the program's
// position again until it takes the new one); every action ends with SB_ENDSCROLL.
// Ranges and positions are 16-bit values.
#include "platform/qt_widgets.h"
#include "platform/user_internal.h"

#include <QtGui/QWheelEvent>
#include <QtWidgets/QScrollBar>

#include <algorithm>

namespace {
struct ScrollState {
  QScrollBar *bar = nullptr;
  int minPos = 0; // the range
  int maxPos = 100;
  int pos = 0; // the position the program set
  bool dragging = false;
  bool mouseHeld = false; // a button is down on the arrows or the track (repeating)
};

ScrollState *StateOf(Window *w) {
  if (!w || !ClassOf(w) || ClassOf(w)->control != ControlKind::ScrollBar) return nullptr;
  return static_cast<ScrollState *>(w->control);
}

// Shows the program's position (Qt has moved its own already).
void ShowProgramState(ScrollState *st) {
  QSignalBlocker block(st->bar);
  st->bar->setRange(st->minPos, std::max(st->minPos, st->maxPos));
  st->bar->setValue(st->pos);
  st->bar->setSliderPosition(st->pos);
}

void Notify(HWND hwnd, WPARAM code, int pos) {
  Window *w = FindWindowRecord(hwnd);
  if (!w || !(w->style & WS_CHILD)) return;
  UINT msg = (w->style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
  SendMessage(w->parent, msg, code, MAKELPARAM(static_cast<WORD>(pos), hwnd.value));
}

WPARAM CodeOfAction(int action) {
  switch (action) {
  case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
  case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
  case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
  case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
  case QAbstractSlider::SliderToMinimum: return SB_TOP;
  case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
  case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
  default: return SB_ENDSCROLL;
  }
}

void Action(HWND hwnd, int action) {
  ScrollState *st = StateOf(FindWindowRecord(hwnd));
  if (!st || action == QAbstractSlider::SliderNoAction) return;
  if (action == QAbstractSlider::SliderMove) return; // the thumb's drag reports through Tracked and Released
  WPARAM code = CodeOfAction(action);
  // The bar stays where the program has it until SetScrollPos.
  st->bar->setSliderPosition(st->pos);
  Notify(hwnd, code, st->pos);
  // A held button repeats the action; SB_ENDSCROLL comes at its release.
  if ((st = StateOf(FindWindowRecord(hwnd))) != nullptr && !st->bar->isSliderDown() && !st->mouseHeld)
    Notify(hwnd, SB_ENDSCROLL, st->pos);
}

// Watches the buttons on the bar, so a repeating arrow or track ends once, at the release.
class ButtonWatch : public QObject {
public:
  ButtonWatch(HWND hwnd, QObject *parent) : QObject(parent), hwnd(hwnd) {}

protected:
  bool eventFilter(QObject *, QEvent *e) override {
    Window *w = FindWindowRecord(hwnd);
    ScrollState *st = StateOf(w);
    if (!st || !WindowTakesInput(w)) return false;
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
      st->mouseHeld = true;
    } else if (e->type() == QEvent::MouseButtonRelease && st->mouseHeld) {
      st->mouseHeld = false;
      if (!st->bar->isSliderDown()) // a thumb's release ends in Released
        Notify(hwnd, SB_ENDSCROLL, st->pos);
    }
    return false;
  }

private:
  HWND hwnd;
};

// The thumb is dragged (Qt moves it; the program's position stays until SetScrollPos).
void Tracked(HWND hwnd, int position) {
  ScrollState *st = StateOf(FindWindowRecord(hwnd));
  if (!st) return;
  st->dragging = true;
  Notify(hwnd, SB_THUMBTRACK, position);
}

void Released(HWND hwnd) {
  ScrollState *st = StateOf(FindWindowRecord(hwnd));
  if (!st) return;
  if (st->dragging) {
    st->dragging = false;
    int where = st->bar->sliderPosition();
    Notify(hwnd, SB_THUMBPOSITION, where);
  }
  if ((st = StateOf(FindWindowRecord(hwnd))) != nullptr) {
    ShowProgramState(st);
    Notify(hwnd, SB_ENDSCROLL, st->pos);
  }
}

ScrollState *ControlState(HWND hwnd, int bar) {
  if (bar != SB_CTL) return nullptr; // the windows' own bars are not offered: programs use the control
  return StateOf(FindWindowRecord(hwnd));
}

int Clamp16(int v) { return std::clamp(v, -32768, 32767); }
} // namespace

QWidget *CreateScrollBarWidget(Window *w, QWidget *parentWidget) {
  auto *st = new ScrollState;
  w->control = st;
  HWND hwnd = w->handle;
  st->bar = new QScrollBar((w->style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parentWidget);
  st->bar->setTracking(false);
  st->bar->setSingleStep(1);
  st->bar->setPageStep(1);
  st->bar->setFocusPolicy(Qt::ClickFocus);
  ShowProgramState(st);
  QObject::connect(st->bar, &QAbstractSlider::actionTriggered, st->bar,
                   [hwnd](int action) { Action(hwnd, action); });
  QObject::connect(st->bar, &QAbstractSlider::sliderMoved, st->bar,
                   [hwnd](int position) { Tracked(hwnd, position); });
  QObject::connect(st->bar, &QAbstractSlider::sliderReleased, st->bar, [hwnd] { Released(hwnd); });
  RouteControlInput(w, st->bar);
  st->bar->installEventFilter(new ButtonWatch(hwnd, st->bar));
  return st->bar;
}

void DestroyScrollBarState(Window *w) {
  auto *st = static_cast<ScrollState *>(w->control);
  if (!st) return;
  QObject::disconnect(st->bar, nullptr, nullptr, nullptr);
  delete st;
  w->control = nullptr;
}

LRESULT ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window *w = FindWindowRecord(hwnd);
  ScrollState *st = StateOf(w);
  if (!st) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
  case WM_KEYDOWN: {
    WPARAM code;
    switch (static_cast<int>(wParam)) {
    case VK_UP:
    case VK_LEFT: code = SB_LINEUP; break;
    case VK_DOWN:
    case VK_RIGHT: code = SB_LINEDOWN; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    default: return 0;
    }
    Notify(hwnd, code, st->pos);
    if ((st = StateOf(FindWindowRecord(hwnd))) != nullptr) Notify(hwnd, SB_ENDSCROLL, st->pos);
    return 0;
  }
  case WM_GETDLGCODE: return DLGC_WANTARROWS;
  case WM_PAINT:
    ValidateRect(hwnd, nullptr);
    st->bar->update();
    return 0;
  case WM_ERASEBKGND: return 1;
  default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  ScrollState *st = ControlState(hwnd, bar);
  if (!st) return 0;
  int old = st->pos;
  st->pos = std::clamp(Clamp16(pos), st->minPos, std::max(st->minPos, st->maxPos));
  if (!st->dragging) ShowProgramState(st);
  if (redraw) st->bar->update();
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  ScrollState *st = ControlState(hwnd, bar);
  return st ? st->pos : 0;
}

void SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  ScrollState *st = ControlState(hwnd, bar);
  if (!st) return;
  st->minPos = Clamp16(minPos);
  st->maxPos = Clamp16(maxPos);
  st->pos = std::clamp(st->pos, st->minPos, std::max(st->minPos, st->maxPos));
  if (!st->dragging) ShowProgramState(st);
  if (redraw) st->bar->update();
}

void GetScrollRange(HWND hwnd, int bar, int *minPos, int *maxPos) {
  ScrollState *st = ControlState(hwnd, bar);
  if (minPos) *minPos = st ? st->minPos : 0;
  if (maxPos) *maxPos = st ? st->maxPos : 0;
}

void ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (bar == SB_CTL) ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
}
