// Device contexts: surfaces, coordinates, clipping, attributes and device capabilities.
#include "platform/gdi_internal.h"
#include "platform/gdi_test.h"
#include "platform/qt_app.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>

#include <algorithm>

// Turns device context handles into something drawable and keeps the state that goes with them.
// Drawing code takes the image from DcSurface, the permitted area from EffectiveClip and positions
// from ToDevice, then reports changes through SurfaceChanged so that a window repaints. DcPainter
// bundles surface and clip for painter output and borrows the printer's painter for printer
// contexts. The clip and attribute calls change only dc->st, which later drawing calls read.
QImage *DcSurface(DeviceContext *dc) {
  if (!dc) return nullptr;
  if (dc->kind == DcKind::Window) {
    Window *w = FindWindowRecord(dc->hwnd);
    return w && !w->image.isNull() ? &w->image : nullptr;
  }
  if (dc->kind == DcKind::Memory) {
    GdiObject *b = FindGdiObject(dc->st.bitmap, GdiKind::Bitmap);
    return b ? &b->image : nullptr;
  }
  return nullptr;
}

// Narrows the full surface by the paint clip and the selected clip, both in device coordinates.
// With neither a surface nor a printer the region stays empty and nothing can be drawn.
QRegion EffectiveClip(DeviceContext *dc) {
  QRegion r;
  if (QImage *img = DcSurface(dc)) r = QRegion(0, 0, img->width(), img->height());
  else if (dc->kind == DcKind::Printer) r = QRegion(-100000, -100000, 200000, 200000);
  if (dc->hasPaintClip) r &= dc->paintClip;
  if (dc->st.hasClip) r &= dc->st.clip;
  return r;
}

// Shifts without scaling: x 10 with window origin 4 and viewport origin 20 becomes 26. GetClipBox
// applies the reverse.
QPoint ToDevice(const DeviceContext *dc, int x, int y) {
  return QPoint(x - dc->st.windowOrg.x() + dc->st.viewportOrg.x(),
                y - dc->st.windowOrg.y() + dc->st.viewportOrg.y());
}

// Orders the corners first, so swapped edges work too. RECT excludes its right and bottom edges,
// so the plain difference is the size: left 10 and right 2 give width 8.
QRect ToDeviceRect(const DeviceContext *dc, const RECT &r) {
  QPoint a = ToDevice(dc, std::min(r.left, r.right), std::min(r.top, r.bottom));
  QPoint b = ToDevice(dc, std::max(r.left, r.right), std::max(r.top, r.bottom));
  return QRect(a, QSize(b.x() - a.x(), b.y() - a.y()));
}

// Only a window has a widget to repaint, and update queues that instead of painting at once.
void SurfaceChanged(DeviceContext *dc, const QRect &deviceRect) {
  if (dc->kind != DcKind::Window || deviceRect.isEmpty()) return;
  if (Window *w = FindWindowRecord(dc->hwnd); w && w->client) w->client->update(deviceRect);
}

DcPainter::DcPainter(DeviceContext *dc) {
  QRegion clip = EffectiveClip(dc);
  if (clip.isEmpty()) return;
  if (dc->kind == DcKind::Printer) {
    if (!dc->printPainter) return;
    p = dc->printPainter;
    borrowed = true;
    // The painter belongs to the context, so its state is saved before the clip and hints change;
    // the destructor restores it.
    p->save();
  } else {
    QImage *surface = DcSurface(dc);
    if (!surface || !own.begin(surface)) return;
    p = &own;
  }
  p->setClipRegion(clip);
  p->setRenderHint(QPainter::Antialiasing, false);
  p->setRenderHint(QPainter::TextAntialiasing, true);
}

DcPainter::~DcPainter() {
  if (borrowed) p->restore();
  else if (p) own.end();
}

// Handle values 1 to COLOR_COUNT mean a system colour index plus one, so 1 is GetSysColor(0). Test
// isSys, since the 0 returned otherwise is also black.
COLORREF SysColorForBrush(HBRUSH brush, bool *isSys) {
  *isSys = brush.value >= 1 && brush.value <= COLOR_COUNT;
  return *isSys ? GetSysColor(brush.value - 1) : 0;
}

// An unknown handle counts as a null brush, in line with BrushColorAt, which yields no colour for
// it.
bool BrushIsNull(HBRUSH brush) {
  bool sys;
  SysColorForBrush(brush, &sys);
  if (sys) return false;
  GdiObject *o = FindGdiObject(brush, GdiKind::Brush);
  return !o || o->brush.lbStyle == BS_NULL;
}

namespace {
bool HatchOn(int hatch, int x, int y) {
  // Masking repeats the hatch every 8 pixels and also holds left of the origin: -1 becomes 7,
  // where % would give -1.
  x &= 7;
  y &= 7;
  switch (hatch) {
  case HS_HORIZONTAL: return y == 4;
  case HS_VERTICAL: return x == 4;
  case HS_FDIAGONAL: return x == y;
  case HS_BDIAGONAL: return x == 7 - y;
  case HS_CROSS: return x == 4 || y == 4;
  case HS_DIAGCROSS: return x == y || x == 7 - y;
  default: return false;
  }
}
} // namespace

// Finds the brush colour for one device pixel. False tells ApplyRop3 to leave the pixel alone, as
// for null or unknown brushes and for hatch gaps in transparent mode. A null dc means brush origin
// 0, 0 and white gaps.
bool BrushColorAt(DeviceContext *dc, HBRUSH brush, int x, int y, QRgb *out) {
  bool sys;
  COLORREF c = SysColorForBrush(brush, &sys);
  if (sys) {
    *out = ToQColor(c).rgb();
    return true;
  }
  GdiObject *o = FindGdiObject(brush, GdiKind::Brush);
  if (!o || o->brush.lbStyle == BS_NULL) return false;
  int bx = x - (dc ? dc->st.brushOrg.x() : 0);
  int by = y - (dc ? dc->st.brushOrg.y() : 0);
  switch (o->brush.lbStyle) {
  case BS_SOLID: *out = ToQColor(o->brush.lbColor).rgb(); return true;
  case BS_HATCHED:
    if (HatchOn(static_cast<int>(o->brush.lbHatch), bx, by)) *out = ToQColor(o->brush.lbColor).rgb();
    else if (dc && dc->st.bkMode == TRANSPARENT) return false;
    else *out = ToQColor(dc ? dc->st.bkColor : 0xFFFFFF).rgb();
    return true;
  case BS_PATTERN: {
    const QImage &pat = o->pattern;
    // % keeps the sign of the dividend, so the size is added before a second %: with width 8, -3
    // becomes 5.
    int pw = pat.width(), ph = pat.height();
    *out = pat.pixel(((bx % pw) + pw) % pw, ((by % ph) + ph) % ph) | 0xFF000000;
    return true;
  }
  default: return false;
  }
}

// ---------------------------------------------------------------------------------------
// Clipping

namespace {
int ClipKind(DeviceContext *dc) {
  QRegion r = EffectiveClip(dc);
  if (r.isEmpty()) return NULLREGION;
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Starting area for the first cut when no clip is selected. The paint clip is left out, because
// EffectiveClip applies it separately and it would otherwise stay in the stored clip.
QRegion CurrentClip(DeviceContext *dc) {
  if (dc->st.hasClip) return dc->st.clip;
  if (QImage *img = DcSurface(dc)) return QRegion(0, 0, img->width(), img->height());
  return QRegion(-100000, -100000, 200000, 200000);
}
} // namespace

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc) return RGN_ERROR;
  // CurrentClip must run before hasClip is set, or the first call would intersect with a leftover
  // region.
  dc->st.clip = CurrentClip(dc) & QRegion(ToDeviceRect(dc, RECT{left, top, right, bottom}));
  dc->st.hasClip = true;
  return ClipKind(dc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc) return RGN_ERROR;
  dc->st.clip = CurrentClip(dc).subtracted(QRegion(ToDeviceRect(dc, RECT{left, top, right, bottom})));
  dc->st.hasClip = true;
  return ClipKind(dc);
}

int SelectClipRgn(HDC hdc, HRGN rgn) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc) return RGN_ERROR;
  // A null handle drops the selected clip but not the paint clip; an unknown one is an error and
  // changes nothing.
  if (!rgn) {
    dc->st.hasClip = false;
    dc->st.clip = QRegion();
    return ClipKind(dc);
  }
  GdiObject *o = FindGdiObject(rgn, GdiKind::Region);
  if (!o) return RGN_ERROR;
  dc->st.clip = o->region.translated(dc->st.viewportOrg - dc->st.windowOrg);
  dc->st.hasClip = true;
  return ClipKind(dc);
}

int GetClipBox(HDC hdc, RECT *rect) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc || !rect) return RGN_ERROR;
  QRegion r = EffectiveClip(dc);
  // Back to logical coordinates. The edges below use left plus width because QRect::right() is the
  // last pixel inside, one less than RECT needs.
  QRect b = r.boundingRect().translated(dc->st.windowOrg - dc->st.viewportOrg);
  *rect = r.isEmpty() ? RECT{} : RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
  return ClipKind(dc);
}

BOOL PtVisible(HDC hdc, int x, int y) {
  DeviceContext *dc = FindDc(hdc);
  return dc && EffectiveClip(dc).contains(ToDevice(dc, x, y));
}

// ---------------------------------------------------------------------------------------
// Attributes

namespace {
// Shared body of the setters: returns the old value, or fallback for an unknown handle. T is
// deduced from all three arguments, so their types must match exactly, hence 0u for UINT fields.
template <class T> T Swap(HDC hdc, T DcState::*field, T value, T fallback) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc) return fallback;
  T old = dc->st.*field;
  dc->st.*field = value;
  return old;
}
template <class T> T Read(HDC hdc, T DcState::*field, T fallback) {
  DeviceContext *dc = FindDc(hdc);
  return dc ? dc->st.*field : fallback;
}
} // namespace

int SetBkMode(HDC hdc, int mode) {
  return Swap(hdc, &DcState::bkMode, mode == TRANSPARENT ? TRANSPARENT : OPAQUE, 0);
}
int GetBkMode(HDC hdc) { return Read(hdc, &DcState::bkMode, 0); }
COLORREF SetBkColor(HDC hdc, COLORREF color) {
  // Dropping the top byte keeps a stored colour distinct from CLR_INVALID, the error result.
  return Swap(hdc, &DcState::bkColor, color & 0xFFFFFF, CLR_INVALID);
}
COLORREF GetBkColor(HDC hdc) { return Read(hdc, &DcState::bkColor, CLR_INVALID); }
COLORREF SetTextColor(HDC hdc, COLORREF color) {
  return Swap(hdc, &DcState::textColor, color & 0xFFFFFF, CLR_INVALID);
}
COLORREF GetTextColor(HDC hdc) { return Read(hdc, &DcState::textColor, CLR_INVALID); }
UINT SetTextAlign(HDC hdc, UINT align) { return Swap(hdc, &DcState::textAlign, align, 0u); }
UINT GetTextAlign(HDC hdc) { return Read(hdc, &DcState::textAlign, 0u); }
int SetROP2(HDC hdc, int mode) { return Swap(hdc, &DcState::rop2, std::clamp(mode, R2_BLACK, R2_WHITE), 0); }
int GetROP2(HDC hdc) { return Read(hdc, &DcState::rop2, 0); }
int SetStretchBltMode(HDC hdc, int mode) { return Swap(hdc, &DcState::stretchMode, mode, 0); }
int SetTextCharacterExtra(HDC hdc, int extra) { return Swap(hdc, &DcState::charExtra, extra, 0); }

// ---------------------------------------------------------------------------------------
// Device capabilities

int ScreenDpiY() {
  EnsureGuiApp();
  QScreen *s = QGuiApplication::primaryScreen();
  return s ? std::max(1, qRound(s->logicalDotsPerInchY())) : 96;
}

int ScreenDpiX() {
  EnsureGuiApp();
  QScreen *s = QGuiApplication::primaryScreen();
  return s ? std::max(1, qRound(s->logicalDotsPerInchX())) : 96;
}

// Makes ScreenCaps report RC_PALETTE and 256 palette entries.
bool PaletteDeviceForTests = false;

void SetPaletteDeviceForTests(bool on) { PaletteDeviceForTests = on; }

namespace {
int ScreenCaps(DeviceContext *dc, int index) {
  EnsureGuiApp();
  QScreen *s = QGuiApplication::primaryScreen();
  QSize size = s ? s->size() : QSize(1024, 768);
  if (QImage *img = DcSurface(dc); img && dc->kind == DcKind::Memory) size = img->size();
  switch (index) {
  case DRIVERVERSION: return 0x30A;
  case TECHNOLOGY: return DT_RASDISPLAY;
  // Without a screen, millimetres are worked out at 96 dots per inch: 1024 pixels give 1024 * 254
  // / 960 = 270.
  case HORZSIZE: return s ? qRound(s->physicalSize().width()) : size.width() * 254 / 960;
  case VERTSIZE: return s ? qRound(s->physicalSize().height()) : size.height() * 254 / 960;
  case HORZRES: return size.width();
  case VERTRES: return size.height();
  case BITSPIXEL: return 24;
  case PLANES: return 1;
  case NUMBRUSHES:
  case NUMPENS:
  case NUMCOLORS: return -1;
  case CLIPCAPS: return 1;
  case RASTERCAPS:
    return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT |
           (PaletteDeviceForTests ? RC_PALETTE : 0);
  case SIZEPALETTE: return PaletteDeviceForTests ? 256 : 0;
  case ASPECTX:
  case ASPECTY: return 36;
  case ASPECTXY: return 51;
  case LOGPIXELSX: return ScreenDpiX();
  case LOGPIXELSY: return ScreenDpiY();
  case NUMRESERVED: return 20;
  case COLORRES: return 24;
  default: return 0;
  }
}
} // namespace

int PrinterCaps(DeviceContext *dc, int index); // gdi_print.cpp

int GetDeviceCaps(HDC hdc, int index) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc) return 0;
  if (IsPrinterDc(dc)) return PrinterCaps(dc, index);
  return ScreenCaps(dc, index);
}

// ---------------------------------------------------------------------------------------
// Pixels

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  DeviceContext *dc = FindDc(hdc);
  // DcSurface accepts null, so the test below also covers an unknown handle before dc is
  // dereferenced.
  QImage *img = DcSurface(dc);
  if (!img) return CLR_INVALID;
  QPoint p = ToDevice(dc, x, y);
  if (!EffectiveClip(dc).contains(p)) return CLR_INVALID;
  img->setPixel(p, ToQColor(color).rgb());
  SurfaceChanged(dc, QRect(p, QSize(1, 1)));
  return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  DeviceContext *dc = FindDc(hdc);
  QImage *img = DcSurface(dc);
  if (!img) return CLR_INVALID;
  QPoint p = ToDevice(dc, x, y);
  // QImage::pixel needs a position inside the image.
  if (!img->rect().contains(p)) return CLR_INVALID;
  return FromQRgb(img->pixel(p));
}
