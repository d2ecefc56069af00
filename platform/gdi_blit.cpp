// Raster operations on RGB32 images: the generic ternary operation of BitBlt and PatBlt,
// and the pixel move of ScrollDC.
//
// A ternary raster operation code carries its truth table in bits 16..23: bit number
// (P << 2 | S << 1 | D) of that byte is the result for pattern bit P, source bit S and
// destination bit D. Applied bitwise to the 24 colour bits of each pixel; alpha stays
// opaque.
#include "platform/gdi_internal.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr QRgb OPAQUE_ALPHA = 0xFF000000u;

inline quint32 Ternary(BYTE table, quint32 p, quint32 s, quint32 d) {
  quint32 r = 0;
  for (int k = 0; k < 8; ++k) {
    if (!((table >> k) & 1)) continue;
    quint32 m = ((k & 4) ? p : ~p) & ((k & 2) ? s : ~s) & ((k & 1) ? d : ~d);
    r |= m;
  }
  return r;
}

bool UsesPattern(BYTE t) { return ((t >> 4) & 0x0F) != (t & 0x0F); }
bool UsesSource(BYTE t) { return ((t >> 2) & 0x33) != (t & 0x33); }
} // namespace

void ApplyRop3(QImage &dest, const QRegion &clip, const QRect &destRect, const QImage *src, QPoint srcOrigin,
               DeviceContext *patternDc, HBRUSH pattern, DWORD rop) {
  BYTE table = static_cast<BYTE>((rop >> 16) & 0xFF);
  bool needP = UsesPattern(table);
  bool needS = UsesSource(table) && src;
  QRegion area = clip & QRegion(destRect) & QRegion(dest.rect());
  // A copy of the source protects overlapping moves within one image.
  QImage srcCopy;
  if (needS && src == &dest) srcCopy = dest.copy();
  const QImage *s = needS ? (src == &dest ? &srcCopy : src) : nullptr;
  constexpr BYTE ROP_SOURCE = 0xCC;
  if (table == ROP_SOURCE && s) {
    QRect sr = s->rect().translated(destRect.topLeft() - srcOrigin);
    for (const QRect &r0 : area) {
      QRect r = r0 & sr; // outside the source the pixels become white, as below
      for (int y = r.top(); y <= r.bottom(); ++y)
        std::memcpy(dest.scanLine(y) + r.left() * 4,
                    s->constScanLine(y - destRect.top() + srcOrigin.y()) +
                        (r.left() - destRect.left() + srcOrigin.x()) * 4,
                    static_cast<std::size_t>(r.width()) * 4);
      for (const QRect &rest : QRegion(r0).subtracted(QRegion(sr)))
        for (int y = rest.top(); y <= rest.bottom(); ++y)
          std::fill_n(reinterpret_cast<QRgb *>(dest.scanLine(y)) + rest.left(), rest.width(), 0xFFFFFFFFu);
    }
    return;
  }
  for (const QRect &r : area) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      auto *row = reinterpret_cast<QRgb *>(dest.scanLine(y));
      int sy = y - destRect.top() + srcOrigin.y();
      const QRgb *srow =
          (s && sy >= 0 && sy < s->height()) ? reinterpret_cast<const QRgb *>(s->constScanLine(sy)) : nullptr;
      for (int x = r.left(); x <= r.right(); ++x) {
        quint32 sv = 0;
        if (s) {
          int sx = x - destRect.left() + srcOrigin.x();
          sv = (srow && sx >= 0 && sx < s->width()) ? srow[sx] : 0xFFFFFFFFu;
        }
        quint32 pv = 0;
        if (needP) {
          QRgb pc;
          if (!BrushColorAt(patternDc, pattern, x, y, &pc)) continue; // a null brush leaves the pixel
          pv = pc;
        }
        row[x] = (Ternary(table, pv, sv, row[x]) & 0x00FFFFFFu) | OPAQUE_ALPHA;
      }
    }
  }
}

void ScrollImage(QImage &image, const QRect &area, int dx, int dy) {
  QRect bounds = area & image.rect();
  if (bounds.isEmpty() || (dx == 0 && dy == 0)) return;
  QRect dst = bounds.translated(dx, dy) & bounds;
  if (dst.isEmpty()) return;
  QRect srcRect = dst.translated(-dx, -dy);
  int bytes = dst.width() * 4;
  auto copyRow = [&](int y) {
    const uchar *from = image.constScanLine(srcRect.top() + (y - dst.top())) + srcRect.left() * 4;
    uchar *to = image.scanLine(y) + dst.left() * 4;
    std::memmove(to, from, static_cast<std::size_t>(bytes));
  };
  if (dy > 0)
    for (int y = dst.bottom(); y >= dst.top(); --y) copyRow(y);
  else
    for (int y = dst.top(); y <= dst.bottom(); ++y) copyRow(y);
}
