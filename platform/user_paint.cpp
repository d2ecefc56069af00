// Update regions, WM_PAINT, BeginPaint/EndPaint and window DCs.
//
// A window's update region collects what InvalidateRect asked for, with one erase flag
// for all of it; WM_PAINT is synthesised from it by the queue, and BeginPaint hands out a
// DC clipped to it, validates it and sends WM_ERASEBKGND first when erasing was asked.
#include "platform/gdi_internal.h"
#include "platform/user_internal.h"

#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

namespace {
QRegion ClientArea(const Window *w) { return QRegion(0, 0, w->client->width(), w->client->height()); }

// Converts a RECT, whose right and bottom are exclusive, to a QRect built from inclusive corners:
// {10, 20, 30, 40} becomes (10,20)-(29,39), 20 by 20 pixels. Null means the whole client area, and
// the result never reaches outside it.
QRegion RegionOf(const Window *w, const RECT *rect) {
  if (!rect) return ClientArea(w);
  QRect r(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));
  return QRegion(r.normalized()) & ClientArea(w);
}

// The DC stays registered until EndPaint or ReleaseDC removes it. A null hwnd makes a screen DC.
HDC MakeWindowDc(HWND hwnd, bool paint) {
  auto dc = std::make_unique<DeviceContext>();
  dc->kind = hwnd ? DcKind::Window : DcKind::Screen;
  dc->hwnd = hwnd;
  dc->paintDc = paint;
  InitDcState(dc.get());
  return AddDc(std::move(dc));
}
} // namespace

void InvalidateClientRegion(Window *w, const QRegion &region, bool erase) {
  QRegion add = region & ClientArea(w);
  // A region wholly outside the client area leaves the erase flag as it was.
  if (add.isEmpty()) return;
  w->update |= add;
  // Once asked for, erasing stays pending: a later call with erase false doesn't cancel it.
  w->erasePending = w->erasePending || erase;
  WakeQueue();
}

void ResizeBackingImage(Window *w, int width, int height) {
  if (w->control) return; // controls are Qt widgets that paint themselves
  // At least 1 by 1, because a QImage with a zero side is null and ScrollWindow refuses a null
  // image.
  QImage next(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  // Area gained by growing starts white; the old pixels keep their place at the top left.
  next.fill(0xFFFFFFFF);
  if (!w->image.isNull()) {
    QPainter p(&next);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, w->image);
  }
  w->image = next;
}

BOOL InvalidateRect(HWND hwnd, const RECT *rect, BOOL erase) {
  Window *w = FindWindowRecord(hwnd);
  if (!w) return FALSE;
  InvalidateClientRegion(w, RegionOf(w, rect), erase != 0);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT *rect) {
  Window *w = FindWindowRecord(hwnd);
  if (!w) return FALSE;
  w->update -= RegionOf(w, rect);
  // The erase flag covers the whole region, so it drops only when nothing is left to paint.
  if (w->update.isEmpty()) w->erasePending = false;
  return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  Window *w = FindWindowRecord(hwnd);
  if (!w) return FALSE;
  GdiObject *o = FindGdiObject(rgn, GdiKind::Region);
  // Without a region object the whole client area is meant, as with a null rect in InvalidateRect.
  InvalidateClientRegion(w, o ? o->region : ClientArea(w), erase != 0);
  return TRUE;
}

BOOL ValidateRgn(HWND hwnd, HRGN rgn) {
  Window *w = FindWindowRecord(hwnd);
  if (!w) return FALSE;
  GdiObject *o = FindGdiObject(rgn, GdiKind::Region);
  w->update -= o ? o->region : ClientArea(w);
  if (w->update.isEmpty()) w->erasePending = false;
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT *rect, BOOL) {
  Window *w = FindWindowRecord(hwnd);
  if (!w || w->update.isEmpty()) {
    if (rect) *rect = RECT{};
    return FALSE;
  }
  if (rect) {
    QRect b = w->update.boundingRect();
    *rect = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
  }
  return TRUE;
}

void UpdateWindow(HWND hwnd) {
  Window *w = FindWindowRecord(hwnd);
  // Calls the window procedure directly, ahead of anything queued.
  if (w && !w->update.isEmpty() && IsWindowVisible(hwnd)) SendMessage(hwnd, WM_PAINT, 0, 0);
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT *ps) {
  Window *w = FindWindowRecord(hwnd);
  if (!w || !ps) return HDC();
  HDC hdc = MakeWindowDc(hwnd, true);
  DeviceContext *dc = FindDc(hdc);
  if (!dc) return HDC();
  QRegion region = w->update;
  bool erase = w->erasePending;
  // Cleared before WM_ERASEBKGND goes out, so whatever is invalidated during erasing or painting
  // survives for the next WM_PAINT.
  w->update = QRegion();
  w->erasePending = false;
  dc->hasPaintClip = true;
  dc->paintClip = region;
  *ps = PAINTSTRUCT{};
  ps->hdc = hdc;
  QRect b = region.boundingRect();
  ps->rcPaint =
      region.isEmpty() ? RECT{} : RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
  ps->fErase = FALSE;
  // A zero answer means the background was not erased, and fErase then tells the caller so.
  if (erase) ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, ToParam(hdc), 0) ? FALSE : TRUE;
  return hdc;
}

// BeginPaint already validated the region, so only the DC is left to remove.
void EndPaint(HWND, const PAINTSTRUCT *ps) {
  if (ps) RemoveDc(ps->hdc);
}

HDC GetDC(HWND hwnd) {
  if (hwnd && !FindWindowRecord(hwnd)) return HDC();
  return MakeWindowDc(hwnd, false);
}

HDC GetWindowDC(HWND hwnd) { return GetDC(hwnd); }

int ReleaseDC(HWND, HDC hdc) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc || (dc->kind != DcKind::Window && dc->kind != DcKind::Screen)) return 0;
  RemoveDc(hdc);
  return 1;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT *scroll, const RECT *clip) {
  Window *w = FindWindowRecord(hwnd);
  // Controls get no backing image from ResizeBackingImage.
  if (!w || w->image.isNull()) return FALSE;
  QRect s =
      scroll ? RegionOf(w, scroll).boundingRect() : QRect(0, 0, w->client->width(), w->client->height());
  QRect c = clip ? RegionOf(w, clip).boundingRect() : s;
  QRect area = s & c;
  ScrollImage(w->image, area, dx, dy);
  // The pending update region moves with the pixels it covers.
  QRegion inside = w->update & QRegion(area);
  // Parts pushed out of the area are dropped: with dy = -10, pending rows 50-59 become 40-49.
  w->update = (w->update - QRegion(area)) | (inside.translated(dx, dy) & QRegion(area));
  // The strip the moved pixels left behind: for rows 0-99 and dy = -10, rows 90-99, which must be
  // erased and repainted.
  QRegion uncovered = QRegion(area) - QRegion(area.translated(dx, dy));
  InvalidateClientRegion(w, uncovered, true);
  w->client->update(area);
  return TRUE;
}

BOOL LockWindowUpdate(HWND) { return TRUE; }
