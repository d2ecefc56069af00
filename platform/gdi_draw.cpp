// Drawing: lines, rectangles, fills, inversion, block transfers and scrolling.
//
// Lines leave out their last pixel, and rectangles cover [left, right) x [top, bottom),
// as the system drew them. Pens mix with the destination by the DC's binary raster
// operation (SetROP2), which QPainter's raster composition modes provide on RGB32 images.
#include "platform/gdi_internal.h"

#include <QtGui/QPainter>
#include <QtGui/QPolygon>

#include <algorithm>
#include <cstdlib>

namespace {
// Draws on a device context's image or printer painter. The public calls look up the context by
// its handle and turn logical coordinates into device ones. Pen work goes through a DcPainter
// whose composition mode SetupPen chooses from the table, while pattern fills, inversion and block
// transfers on images go through ApplyRop3 with the effective clip. After changing an image, a
// call passes the touched rectangle to SurfaceChanged. MoveTo, MoveToEx and LineTo share the
// current position in dc->st.pos, which is kept in logical coordinates.
struct Rop2Mode {
  QPainter::CompositionMode mode; // how the pen's colour meets the destination
  int colour;                     // 0: the pen's, 1: black, 2: white
};
// Indexed by R2_ code - 1.
constexpr Rop2Mode Rop2Table[] = {
    {QPainter::CompositionMode_Source, 1},              // R2_BLACK
    {QPainter::RasterOp_NotSourceAndNotDestination, 0}, // R2_NOTMERGEPEN
    {QPainter::RasterOp_NotSourceAndDestination, 0},    // R2_MASKNOTPEN
    {QPainter::RasterOp_NotSource, 0},                  // R2_NOTCOPYPEN
    {QPainter::RasterOp_SourceAndNotDestination, 0},    // R2_MASKPENNOT
    {QPainter::RasterOp_NotDestination, 0},             // R2_NOT
    {QPainter::RasterOp_SourceXorDestination, 0},       // R2_XORPEN
    {QPainter::RasterOp_NotSourceOrNotDestination, 0},  // R2_NOTMASKPEN
    {QPainter::RasterOp_SourceAndDestination, 0},       // R2_MASKPEN
    {QPainter::RasterOp_NotSourceXorDestination, 0},    // R2_NOTXORPEN
    {QPainter::CompositionMode_Destination, 0},         // R2_NOP
    {QPainter::RasterOp_NotSourceOrDestination, 0},     // R2_MERGENOTPEN
    {QPainter::CompositionMode_Source, 0},              // R2_COPYPEN
    {QPainter::RasterOp_SourceOrNotDestination, 0},     // R2_MERGEPENNOT
    {QPainter::RasterOp_SourceOrDestination, 0},        // R2_MERGEPEN
    {QPainter::CompositionMode_Source, 2},              // R2_WHITE
};
// R2_ codes start at 1 and end at R2_WHITE, so this size makes code - 1 a valid index for every
// code.
static_assert(std::size(Rop2Table) == R2_WHITE, "one row per binary raster operation");

// The result points into the GDI object itself, so use it only while that pen exists. It is null
// when the selected handle finds no pen.
const LOGPEN *DcPen(DeviceContext *dc) {
  GdiObject *o = FindGdiObject(dc->st.pen, GdiKind::Pen);
  return o ? &o->pen : nullptr;
}

// Prepares p for the DC's pen; false when nothing is to be drawn.
bool SetupPen(DeviceContext *dc, QPainter &p, QColor *colour) {
  const LOGPEN *pen = DcPen(dc);
  // This test must come before the table lookup, since DcPen may have returned null. The index is
  // not range-checked, so rop2 has to be a valid R2_ code.
  if (!pen || pen->lopnStyle == PS_NULL || dc->st.rop2 == R2_NOP) return false;
  const Rop2Mode &m = Rop2Table[dc->st.rop2 - 1];
  p.setCompositionMode(m.mode);
  *colour = m.colour == 1   ? QColor(0, 0, 0)
            : m.colour == 2 ? QColor(255, 255, 255)
                            : ToQColor(pen->lopnColor);
  return true;
}

// A pen of width 0 counts as one pixel wide, and so does a missing pen. The width is used in
// device pixels, without passing through ToDevice.
int PenWidth(DeviceContext *dc) {
  const LOGPEN *pen = DcPen(dc);
  return pen ? std::max(1, static_cast<int>(pen->lopnWidth.x)) : 1;
}

// The pixels of a one-pixel line from a to b, without b.
QPolygon LinePixels(QPoint a, QPoint b, UINT style) {
  // Bresenham's algorithm, with dy held negative so one error term serves both axes. From (0,0) to
  // (3,1), err starts at 3 - 1 = 2 and the pixels are (0,0), (1,0) and (2,1); the loop stops on
  // reaching (3,1) without adding it. Equal end points give an empty polygon.
  QPolygon pts;
  int dx = std::abs(b.x() - a.x()), sx = a.x() < b.x() ? 1 : -1;
  int dy = -std::abs(b.y() - a.y()), sy = a.y() < b.y() ? 1 : -1;
  int err = dx + dy;
  int x = a.x(), y = a.y();
  for (int i = 0; x != b.x() || y != b.y(); ++i) {
    // i counts steps along the line, gaps included, and starts at 0 for each line, so the pattern
    // restarts at every segment. A dash is 6 pixels on and 3 off; a dash-dot repeats every 12,
    // with 0 to 5 and 8 on.
    bool on = style == PS_SOLID || style == PS_INSIDEFRAME || (style == PS_DOT && i % 2 == 0) ||
              (style == PS_DASH && i % 9 < 6) || (style == PS_DASHDOT && (i % 12 < 6 || i % 12 == 8)) ||
              (style == PS_DASHDOTDOT && (i % 14 < 6 || i % 14 == 8 || i % 14 == 11));
    if (on) pts << QPoint(x, y);
    // Both tests need the error from before either step, so it is saved here. When both pass, the
    // line moves diagonally.
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  return pts;
}

void DrawLine(DeviceContext *dc, QPoint a, QPoint b) {
  int width = PenWidth(dc);
  {
    // The inner scope ends the painter before SurfaceChanged reports the new pixels.
    DcPainter p(dc);
    QColor c;
    if (!p.ok() || !SetupPen(dc, *p, &c)) return;
    // Dash styles apply only on this one-pixel path. Wider pens are drawn solid with round caps.
    if (width == 1) {
      p->setPen(QPen(c, 1));
      p->drawPoints(LinePixels(a, b, DcPen(dc)->lopnStyle));
    } else {
      p->setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
      p->drawLine(a, b);
    }
  }
  // The line may run in any direction, so its corners are normalized first. The margin of one pen
  // width takes in the caps.
  SurfaceChanged(dc, QRect(a, b).normalized().adjusted(-width, -width, width, width));
}

// Fills a device rectangle with a brush, copying its colour (no raster operation).
void FillDeviceRect(DeviceContext *dc, const QRect &r, HBRUSH brush) {
  if (r.isEmpty() || BrushIsNull(brush)) return;
  bool sys;
  COLORREF sc = SysColorForBrush(brush, &sys);
  GdiObject *o = sys ? nullptr : FindGdiObject(brush, GdiKind::Brush);
  QImage *img = DcSurface(dc);
  // A solid colour needs only the painter, which also serves a context without an image. There a
  // pattern brush falls back to its lbColor, because ApplyRop3 needs an image to work on.
  if (sys || (o && o->brush.lbStyle == BS_SOLID) || !img) {
    DcPainter p(dc);
    if (!p.ok()) return;
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->fillRect(r, ToQColor(sys ? sc : o ? o->brush.lbColor : 0));
  } else {
    ApplyRop3(*img, EffectiveClip(dc), r, nullptr, QPoint(), dc, brush, PATCOPY);
  }
  SurfaceChanged(dc, r);
}
} // namespace

DWORD MoveTo(HDC hdc, int x, int y) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc) return 0;
  QPoint old = dc->st.pos;
  dc->st.pos = QPoint(x, y);
  // The old position is packed with x in the low word and y in the high word, each cut to 16 bits:
  // (3, 5) gives 0x00050003. A return of 0 can mean either a bad handle or an old position of (0,
  // 0).
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(old.x()), static_cast<WORD>(old.y())));
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT *old) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc) return FALSE;
  if (old) *old = POINT{dc->st.pos.x(), dc->st.pos.y()};
  dc->st.pos = QPoint(x, y);
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc) return FALSE;
  DrawLine(dc, ToDevice(dc, dc->st.pos.x(), dc->st.pos.y()), ToDevice(dc, x, y));
  // The position moves even when the pen drew nothing, so a chain of LineTo calls stays connected.
  dc->st.pos = QPoint(x, y);
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT *points, int count) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc || !points || count < 2) return FALSE;
  // Each segment leaves out its end point and the next one starts there, so with a one-pixel XOR
  // pen a shared corner is not toggled twice by the join. The current position is neither read nor
  // changed.
  for (int i = 1; i < count; ++i)
    DrawLine(dc, ToDevice(dc, points[i - 1].x, points[i - 1].y), ToDevice(dc, points[i].x, points[i].y));
  return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc) return FALSE;
  QRect r = ToDeviceRect(dc, RECT{left, top, right, bottom});
  const LOGPEN *pen = DcPen(dc);
  bool framed = pen && pen->lopnStyle != PS_NULL;
  if (!framed) {
    // Without a frame the last column and row are left out too, so a 10 x 10 rectangle fills 9 x 9
    // pixels.
    FillDeviceRect(dc, r.adjusted(0, 0, -1, -1), dc->st.brush);
    return TRUE;
  }
  int w = PenWidth(dc);
  // The fill stays inside the frame: 10 x 8 with a pen of width 2 fills 6 x 4. As the two never
  // overlap, the pen's raster operation mixes with the old destination and not with the new fill.
  FillDeviceRect(dc, r.adjusted(w, w, -w, -w), dc->st.brush);
  {
    DcPainter p(dc);
    QColor c;
    if (!p.ok() || !SetupPen(dc, *p, &c)) return TRUE;
    // If the rectangle is too small to have an interior, the subtracted region is empty and the
    // frame covers all of it.
    QRegion frame = QRegion(r).subtracted(QRegion(r.adjusted(w, w, -w, -w)));
    for (const QRect &part : frame) p->fillRect(part, c);
  }
  SurfaceChanged(dc, r);
  return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc) return FALSE;
  QRect r = ToDeviceRect(dc, RECT{left, top, right, bottom});
  {
    DcPainter p(dc);
    if (!p.ok()) return FALSE;
    QRgb fill;
    // The brush is sampled once, at the top left of the box, so a patterned brush fills the
    // ellipse with a single colour.
    bool hasBrush = BrushColorAt(dc, dc->st.brush, r.left(), r.top(), &fill);
    QColor c;
    // SetupPen also sets the painter's composition mode, so the raster operation affects the fill
    // as well as the outline.
    bool hasPen = SetupPen(dc, *p, &c);
    p->setPen(hasPen ? QPen(c, PenWidth(dc)) : Qt::NoPen);
    p->setBrush(hasBrush ? QBrush(QColor::fromRgb(fill)) : Qt::NoBrush);
    p->drawEllipse(r.adjusted(0, 0, -1, -1));
  }
  SurfaceChanged(dc, r);
  return TRUE;
}

int FillRect(HDC hdc, const RECT *rect, HBRUSH brush) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc || !rect) return 0;
  FillDeviceRect(dc, ToDeviceRect(dc, *rect), brush);
  return 1;
}

int FrameRect(HDC hdc, const RECT *rect, HBRUSH brush) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc || !rect) return 0;
  QRect r = ToDeviceRect(dc, *rect);
  if (r.isEmpty()) return 1;
  // The frame is one device pixel thick. A rectangle at most two pixels wide or high has no
  // interior and is filled whole.
  QRegion frame = QRegion(r).subtracted(QRegion(r.adjusted(1, 1, -1, -1)));
  for (const QRect &part : frame) FillDeviceRect(dc, part, brush);
  return 1;
}

void InvertRect(HDC hdc, const RECT *rect) {
  DeviceContext *dc = FindDc(hdc);
  QImage *img = DcSurface(dc);
  if (!img || !rect) return;
  QRect r = ToDeviceRect(dc, *rect);
  ApplyRop3(*img, EffectiveClip(dc), r, nullptr, QPoint(), dc, HBRUSH(), DSTINVERT);
  SurfaceChanged(dc, r);
}

void DrawFocusRect(HDC hdc, const RECT *rect) {
  DeviceContext *dc = FindDc(hdc);
  QImage *img = DcSurface(dc);
  if (!img || !rect) return;
  QRect r = ToDeviceRect(dc, *rect);
  if (r.isEmpty()) return;
  QRegion clip = EffectiveClip(dc);
  // Every other pixel of the frame is inverted, so drawing it twice removes it.
  auto flip = [&](int x, int y) {
    // setPixel knows nothing of the DC's clip, so it is tested here. Parity comes from device
    // coordinates: (3,3) is flipped and (2,3) is not.
    if ((x + y) % 2 == 0 && clip.contains(QPoint(x, y)))
      img->setPixel(x, y, (~img->pixel(x, y) & 0x00FFFFFFu) | 0xFF000000u);
  };
  for (int x = r.left(); x <= r.right(); ++x) {
    flip(x, r.top());
    // In a frame one pixel high, top and bottom are the same row, and a second flip would undo the
    // first.
    if (r.bottom() != r.top()) flip(x, r.bottom());
  }
  // The corners were already handled with the horizontal edges, so this loop skips the top and
  // bottom rows.
  for (int y = r.top() + 1; y < r.bottom(); ++y) {
    flip(r.left(), y);
    if (r.right() != r.left()) flip(r.right(), y);
  }
  SurfaceChanged(dc, r);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc) return FALSE;
  QRect r = ToDeviceRect(dc, RECT{x, y, x + width, y + height});
  // PATCOPY takes the fill path because that can also paint on a context without an image.
  if (rop == PATCOPY) {
    FillDeviceRect(dc, r, dc->st.brush);
    return TRUE;
  }
  QImage *img = DcSurface(dc);
  if (!img) return dc->kind == DcKind::Printer;
  ApplyRop3(*img, EffectiveClip(dc), r, nullptr, QPoint(), dc, dc->st.brush, rop);
  SurfaceChanged(dc, r);
  return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop) {
  DeviceContext *d = FindDc(dest);
  DeviceContext *s = FindDc(src);
  if (!d) return FALSE;
  QRect r = ToDeviceRect(d, RECT{x, y, x + width, y + height});
  // The source may be absent, as for operations that use only the brush and destination; ApplyRop3
  // then gets a null image.
  QImage *simg = s ? DcSurface(s) : nullptr;
  QPoint so = s ? ToDevice(s, sx, sy) : QPoint();
  // On a printer the source is drawn unscaled and rop is not consulted. Save and restore keep the
  // clip from outliving this call.
  if (d->kind == DcKind::Printer && d->printPainter && simg) {
    d->printPainter->save();
    d->printPainter->setClipRegion(EffectiveClip(d));
    d->printPainter->drawImage(r.topLeft(), *simg, QRect(so, r.size()));
    d->printPainter->restore();
    return TRUE;
  }
  QImage *dimg = DcSurface(d);
  if (!dimg) return d->kind == DcKind::Screen;
  ApplyRop3(*dimg, EffectiveClip(d), r, simg, so, d, d->st.brush, rop);
  SurfaceChanged(d, r);
  return TRUE;
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int sx, int sy, int swidth,
                int sheight, DWORD rop) {
  DeviceContext *d = FindDc(dest);
  DeviceContext *s = FindDc(src);
  QImage *simg = s ? DcSurface(s) : nullptr;
  if (!d || !simg || width == 0 || height == 0 || swidth == 0 || sheight == 0) return FALSE;
  QPoint so = ToDevice(s, sx, sy);
  // copy makes a separate image, so the later write cannot disturb the pixels being read, even
  // when both contexts share a surface.
  QImage part = simg->copy(QRect(so, QSize(std::abs(swidth), std::abs(sheight))));
  part = part.mirrored(swidth < 0, sheight < 0);
  // A negative destination size mirrors again, so negative widths on both sides cancel out. The
  // fast transformation picks existing pixels and blends no new colours.
  QImage scaled =
      part.scaled(std::abs(width), std::abs(height), Qt::IgnoreAspectRatio, Qt::FastTransformation)
          .mirrored(width < 0, height < 0);
  QRect r = ToDeviceRect(d, RECT{x, y, x + width, y + height});
  if (d->kind == DcKind::Printer && d->printPainter) {
    d->printPainter->drawImage(r.topLeft(), scaled);
    return TRUE;
  }
  QImage *dimg = DcSurface(d);
  if (!dimg) return FALSE;
  ApplyRop3(*dimg, EffectiveClip(d), r, &scaled, QPoint(0, 0), d, d->st.brush, rop);
  SurfaceChanged(d, r);
  return TRUE;
}

BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT *scroll, const RECT *clip, HRGN update, RECT *updateRect) {
  DeviceContext *dc = FindDc(hdc);
  QImage *img = DcSurface(dc);
  if (!dc || !img) return FALSE;
  QRect s = scroll ? ToDeviceRect(dc, *scroll) : img->rect();
  QRect c = clip ? ToDeviceRect(dc, *clip) : s;
  QRegion allowed = EffectiveClip(dc) & QRegion(c);
  QRect src = s & c;
  QRect moved = src.translated(dx, dy) & c;
  QRect area = allowed.boundingRect() & src;
  ScrollImage(*img, area, dx, dy);
  // Uncovered is what the source area held and the moved block no longer covers. Scrolling a 100 x
  // 50 area by dy = -10 leaves rows 0 to 39 covered and reports rows 40 to 49.
  QRegion uncovered = QRegion(src).subtracted(QRegion(moved)) & allowed;
  SurfaceChanged(dc, area);
  // Undoes the origin shift for the results: with the window origin at (0,0) and the viewport
  // origin at (5,5), device (5,45) becomes (0,40).
  QPoint toLogical = dc->st.windowOrg - dc->st.viewportOrg;
  if (GdiObject *u = FindGdiObject(update, GdiKind::Region)) u->region = uncovered.translated(toLogical);
  if (updateRect) {
    // QRect's right and bottom name the last pixel inside, while RECT's lie one past it, hence
    // left plus width and top plus height below.
    QRect b = uncovered.boundingRect().translated(toLogical);
    *updateRect =
        uncovered.isEmpty() ? RECT{} : RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
  }
  return TRUE;
}
