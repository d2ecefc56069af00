// The caret: one per program, owned by a window, shown as an overlay that the client
// widget inverts on the screen over the backing image (it is never drawn into the
// image, so drawing, scrolling and erasing cannot leave traces of it). Hides are
// counted: a new caret starts hidden once, and each HideCaret needs its ShowCaret.
// Blinking is a system timer posting WM_CARETBLINK (280) to the owner; DefWindowProc
// turns it into one blink phase.
#include "platform/gdi_internal.h"
#include "platform/qt_widgets.h"
#include "platform/user_internal.h"

#include <QtWidgets/QApplication>

#include <cstring>

namespace {
constexpr UINT CARET_TIMER = 0xCA;

struct Caret {
  HWND owner;    // 0: no caret
  int width = 0; // size in pixels
  int height = 0;
  bool grey = false;   // shape 1: a grey caret (every other pixel)
  POINT pos;           // client position of its top-left corner
  int hideCount = 1;   // shown when 0
  bool phaseOn = true; // the blink shows it now
};
Caret TheCaret;
UINT BlinkTime = 530;

QRect CaretRect() { return QRect(TheCaret.pos.x, TheCaret.pos.y, TheCaret.width, TheCaret.height); }

void RepaintCaret() {
  if (Window *w = FindWindowRecord(TheCaret.owner); w && w->client) w->client->update(CaretRect());
}

void RestartBlink() {
  if (!TheCaret.owner) return;
  TheCaret.phaseOn = true;
  if (BlinkTime > 0 && TheCaret.hideCount == 0)
    SetSystemTimer(TheCaret.owner, CARET_TIMER, BlinkTime, WM_CARETBLINK);
  else KillSystemTimer(TheCaret.owner, CARET_TIMER);
}

bool OwnsCaret(HWND hwnd) { return TheCaret.owner && (!hwnd || hwnd == TheCaret.owner); }
} // namespace

BOOL CreateCaret(HWND hwnd, HBITMAP shape, int width, int height) {
  Window *w = FindWindowRecord(hwnd);
  if (!w) return FALSE;
  DestroyCaret();
  TheCaret = Caret{};
  TheCaret.owner = hwnd;
  TheCaret.width = width > 0 ? width : 1;
  TheCaret.height = height > 0 ? height : 1;
  TheCaret.grey = shape.value == 1;
  TheCaret.hideCount = 1;
  return TRUE;
}

BOOL DestroyCaret() {
  if (!TheCaret.owner) return FALSE;
  KillSystemTimer(TheCaret.owner, CARET_TIMER);
  RepaintCaret();
  TheCaret = Caret{};
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  if (!TheCaret.owner) return FALSE;
  if (TheCaret.pos.x == x && TheCaret.pos.y == y) return TRUE;
  RepaintCaret();
  TheCaret.pos = POINT{x, y};
  RestartBlink();
  RepaintCaret();
  return TRUE;
}

BOOL GetCaretPos(POINT *pt) {
  if (!pt) return FALSE;
  *pt = TheCaret.owner ? TheCaret.pos : POINT{};
  return TheCaret.owner ? TRUE : FALSE;
}

BOOL ShowCaret(HWND hwnd) {
  if (!OwnsCaret(hwnd)) return FALSE;
  if (TheCaret.hideCount == 0) return TRUE;
  if (--TheCaret.hideCount == 0) {
    RestartBlink();
    RepaintCaret();
  }
  return TRUE;
}

BOOL HideCaret(HWND hwnd) {
  if (!OwnsCaret(hwnd)) return FALSE;
  if (TheCaret.hideCount++ == 0) {
    KillSystemTimer(TheCaret.owner, CARET_TIMER);
    RepaintCaret();
  }
  return TRUE;
}

void SetCaretBlinkTime(UINT ms) {
  BlinkTime = ms;
  if (TheCaret.owner && TheCaret.hideCount == 0) RestartBlink();
}

UINT GetCaretBlinkTime() { return BlinkTime; }

bool CaretRectIn(HWND hwnd, QRect *rect) {
  if (!TheCaret.owner || TheCaret.owner != hwnd || TheCaret.hideCount != 0 || !TheCaret.phaseOn) return false;
  if (rect) *rect = CaretRect();
  return true;
}

void CaretWindowDestroyed(HWND hwnd) {
  if (TheCaret.owner == hwnd) DestroyCaret();
}

void CaretBlinkTick(HWND hwnd) {
  if (TheCaret.owner != hwnd || TheCaret.hideCount != 0) return;
  TheCaret.phaseOn = !TheCaret.phaseOn;
  RepaintCaret();
}

void InvertCaretPixels(QImage &part, QPoint origin) {
  for (int y = 0; y < part.height(); ++y) {
    auto *line = reinterpret_cast<QRgb *>(part.scanLine(y));
    for (int x = 0; x < part.width(); ++x)
      if (!TheCaret.grey || ((x + origin.x() + y + origin.y()) & 1) == 0) line[x] ^= 0x00FFFFFFu;
  }
}

void ApplyCaretOverlay(HWND hwnd, QImage &screenCopy, const QRect &exposed) {
  QRect r;
  if (!CaretRectIn(hwnd, &r)) return;
  r &= exposed;
  r &= screenCopy.rect();
  if (r.isEmpty()) return;
  QImage part = screenCopy.copy(r);
  InvertCaretPixels(part, r.topLeft());
  for (int y = 0; y < part.height(); ++y)
    std::memcpy(screenCopy.scanLine(r.top() + y) + r.left() * 4, part.constScanLine(y),
                static_cast<std::size_t>(part.width()) * 4);
}
