// GDI objects: the handle tables, stock objects, creation, selection and deletion of
// pens, brushes, bitmaps, palettes and regions (fonts are made in gdi_font.cpp).
#include "platform/faults.h"
#include "platform/gdi_internal.h"
#include "platform/qt_app.h"

#include <QtGui/QColor>

#include <algorithm>
#include <cstring>

namespace {
// Both tables are sized to the last handle, so a handle is its own index and lookup needs no
// search. The vectors keep their size, and the records sit behind unique_ptr, so a GdiObject
// pointer stays valid until its slot is reset.
std::vector<std::unique_ptr<GdiObject>> Objects(GDI_LAST + 1);
std::vector<std::unique_ptr<DeviceContext>> Dcs(HDC_LAST + 1);
// Search for a free handle starts here, just past the stock block, so created objects never land
// on a stock number.
WORD NextObject = GDI_FIRST + STOCK_OBJECT_COUNT;
WORD NextDc = HDC_FIRST;

// A negative width becomes 0, and the mask drops the colour's top byte, so 0x02FF0000 is stored as
// 0xFF0000. The width lives in the x half of a POINT, as LOGPEN has it.
std::unique_ptr<GdiObject> MakePen(int style, int width, COLORREF color) {
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Pen;
  o->pen.lopnStyle = static_cast<UINT>(style);
  o->pen.lopnWidth = POINT{std::max(width, 0), 0};
  o->pen.lopnColor = color & 0xFFFFFF;
  return o;
}

std::unique_ptr<GdiObject> MakeBrush(UINT style, COLORREF color, std::intptr_t hatch) {
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Brush;
  o->brush.lbStyle = style;
  o->brush.lbColor = color & 0xFFFFFF;
  o->brush.lbHatch = hatch;
  return o;
}

// ANSI_FIXED_FONT and SYSTEM_FIXED_FONT get identical descriptions; OEM_FIXED_FONT differs from
// them in its character set alone.
LOGFONT StockLogFont(int index) {
  LOGFONT lf;
  bool fixed = index == OEM_FIXED_FONT || index == ANSI_FIXED_FONT || index == SYSTEM_FIXED_FONT;
  lf.lfHeight = 16;
  lf.lfWeight = index == SYSTEM_FONT || index == DEVICE_DEFAULT_FONT ? FW_BOLD : FW_NORMAL;
  lf.lfCharSet = index == OEM_FIXED_FONT ? OEM_CHARSET : ANSI_CHARSET;
  lf.lfPitchAndFamily = fixed ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS);
  std::strcpy(lf.lfFaceName, fixed ? "" : "MS Sans Serif");
  return lf;
}

// Builds the stock block on first use. The lookup and creation functions call it themselves, so
// callers need no explicit start-up step.
void MakeStockObjects() {
  static bool done = false;
  if (done) return;
  // Set before the work begins, so a nested call made while the stock objects are being built
  // returns at once instead of recursing.
  done = true;
  // Qt needs its application object before fonts can be used, so this must precede the RealizeFont
  // calls below.
  EnsureGuiApp();
  std::unique_ptr<GdiObject> stock[STOCK_OBJECT_COUNT];
  stock[WHITE_BRUSH] = MakeBrush(BS_SOLID, 0xFFFFFF, 0);
  stock[LTGRAY_BRUSH] = MakeBrush(BS_SOLID, 0xC0C0C0, 0);
  stock[GRAY_BRUSH] = MakeBrush(BS_SOLID, 0x808080, 0);
  stock[DKGRAY_BRUSH] = MakeBrush(BS_SOLID, 0x404040, 0);
  stock[BLACK_BRUSH] = MakeBrush(BS_SOLID, 0, 0);
  stock[NULL_BRUSH] = MakeBrush(BS_NULL, 0, 0);
  stock[WHITE_PEN] = MakePen(PS_SOLID, 1, 0xFFFFFF);
  stock[BLACK_PEN] = MakePen(PS_SOLID, 1, 0);
  stock[NULL_PEN] = MakePen(PS_NULL, 1, 0);
  for (int f : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT,
                SYSTEM_FIXED_FONT}) {
    stock[f] = std::make_unique<GdiObject>();
    stock[f]->kind = GdiKind::Font;
    stock[f]->font = RealizeFont(StockLogFont(f));
  }
  stock[DEFAULT_PALETTE] = std::make_unique<GdiObject>();
  stock[DEFAULT_PALETTE]->kind = GdiKind::Palette;
  stock[DEFAULT_PALETTE]->palette = {
      {0, 0, 0, 0},          {0x80, 0, 0, 0},    {0, 0x80, 0, 0},    {0x80, 0x80, 0, 0},
      {0, 0, 0x80, 0},       {0x80, 0, 0x80, 0}, {0, 0x80, 0x80, 0}, {0xC0, 0xC0, 0xC0, 0},
      {0x80, 0x80, 0x80, 0}, {0xFF, 0, 0, 0},    {0, 0xFF, 0, 0},    {0xFF, 0xFF, 0, 0},
      {0, 0, 0xFF, 0},       {0xFF, 0, 0xFF, 0}, {0, 0xFF, 0xFF, 0}, {0xFF, 0xFF, 0xFF, 0}};
  stock[9] = MakeBrush(BS_NULL, 0, 0); // an unused number of the stock table
  // Numbers without an object stay empty slots, for which GetStockObject returns a null handle.
  // The flag set here is what makes DeleteObject leave the object alone.
  for (int i = 0; i < STOCK_OBJECT_COUNT; ++i)
    if (stock[i]) {
      stock[i]->stock = true;
      Objects[GDI_FIRST + i] = std::move(stock[i]);
    }
}

// Drops one reference and carries out a deletion that DeleteObject had to postpone. Null handles,
// such as the bitmap of a DC that is not a memory DC, fall out at the lookup. Stock objects are
// counted too, but never get deletePending, so reaching 0 does not free them.
void Unselect(HGDIOBJ h) {
  GdiObject *o = FindGdiObject(h);
  if (!o) return;
  if (o->selected > 0) --o->selected;
  if (o->selected == 0 && o->deletePending) Objects[h.value].reset();
}

void Select(HGDIOBJ h) {
  if (GdiObject *o = FindGdiObject(h)) ++o->selected;
}

// Must name the same five slots as SelectState; a slot counted in one and not the other would
// leave objects held forever or freed while in use.
void UnselectState(const DcState &s) {
  Unselect(s.pen);
  Unselect(s.brush);
  Unselect(s.font);
  Unselect(s.bitmap);
  Unselect(s.palette);
}

void SelectState(const DcState &s) {
  Select(s.pen);
  Select(s.brush);
  Select(s.font);
  Select(s.bitmap);
  Select(s.palette);
}

// The 1 by 1 white bitmap shared by new memory DCs. It has an ordinary handle outside the stock
// block, but its stock flag protects it from DeleteObject and keeps it out of LiveGdiObjects. If
// the table was full, the handle stays null and the next call tries again.
HBITMAP DefaultMemoryBitmap() {
  static HBITMAP one;
  if (!FindGdiObject(one, GdiKind::Bitmap)) {
    auto o = std::make_unique<GdiObject>();
    o->kind = GdiKind::Bitmap;
    o->stock = true;
    o->image = QImage(1, 1, QImage::Format_RGB32);
    o->image.fill(0xFFFFFFFF);
    o->bitsPixel = 1;
    one = HBITMAP(AddGdiObject(std::move(o)));
  }
  return one;
}
} // namespace

// The range check comes first, so null handles and COLOR_ index + 1 brushes yield null without
// touching the table. A handle whose object has been released also yields null.
GdiObject *FindGdiObject(HGDIOBJ h) {
  if (h.value < GDI_FIRST || h.value > GDI_LAST) return nullptr;
  MakeStockObjects();
  return Objects[h.value].get();
}

GdiObject *FindGdiObject(HGDIOBJ h, GdiKind kind) {
  GdiObject *o = FindGdiObject(h);
  return o && o->kind == kind ? o : nullptr;
}

// Takes ownership; when no slot is free the object is destroyed on return and the handle is null.
// The search continues from the last handle given out and wraps from GDI_LAST to the first number
// after the stock block, so a freed number is not reused until the counter comes round to it.
HGDIOBJ AddGdiObject(std::unique_ptr<GdiObject> o) {
  MakeStockObjects();
  // The number of handles open to created objects, so one full round tries each exactly once
  // before giving up.
  constexpr int span = GDI_LAST - GDI_FIRST - STOCK_OBJECT_COUNT + 1;
  for (int tries = 0; tries < span; ++tries) {
    WORD h = NextObject;
    NextObject = NextObject >= GDI_LAST ? GDI_FIRST + STOCK_OBJECT_COUNT : NextObject + 1;
    if (!Objects[h]) {
      Objects[h] = std::move(o);
      return HGDIOBJ(h);
    }
  }
  return HGDIOBJ();
}

DeviceContext *FindDc(HDC hdc) {
  if (hdc.value < HDC_FIRST || hdc.value > HDC_LAST) return nullptr;
  return Dcs[hdc.value].get();
}

// Registers the DC and counts the objects in its current state as selected. The state must
// therefore be filled in beforehand, normally by InitDcState, which does no counting itself.
// Counting happens once a slot is found, so a full table leaves the counts unchanged.
HDC AddDc(std::unique_ptr<DeviceContext> dc) {
  MakeStockObjects();
  for (int tries = 0; tries < HDC_LAST; ++tries) {
    WORD h = NextDc;
    NextDc = NextDc >= HDC_LAST ? HDC_FIRST : NextDc + 1;
    if (!Dcs[h]) {
      SelectState(dc->st);
      Dcs[h] = std::move(dc);
      return HDC(h);
    }
  }
  return HDC();
}

// The objects are unselected while the record still exists, because its state holds their handles;
// one deleted while selected here may be released at this point.
void RemoveDc(HDC hdc) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc) return;
  UnselectState(dc->st);
  Dcs[hdc.value].reset();
}

// The kind must be set before the call, since it decides whether the default bitmap goes in. The
// old state is overwritten without unselecting anything, so this belongs before AddDc.
void InitDcState(DeviceContext *dc) {
  MakeStockObjects();
  dc->st = DcState{};
  dc->st.pen = HPEN(GetStockObject(BLACK_PEN));
  dc->st.brush = HBRUSH(GetStockObject(WHITE_BRUSH));
  dc->st.font = HFONT(GetStockObject(SYSTEM_FONT));
  dc->st.palette = HPALETTE(GetStockObject(DEFAULT_PALETTE));
  if (dc->kind == DcKind::Memory) dc->st.bitmap = DefaultMemoryBitmap();
}

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
// The two formats order the channels differently: QRgb has red in bits 16 to 23, COLORREF in the
// lowest byte. Opaque red 0xFFFF0000 becomes 0x0000FF; alpha is dropped.
COLORREF FromQRgb(QRgb rgb) {
  return RGB(static_cast<BYTE>(qRed(rgb)), static_cast<BYTE>(qGreen(rgb)), static_cast<BYTE>(qBlue(rgb)));
}

HGDIOBJ GetStockObject(int index) {
  MakeStockObjects();
  if (index < 0 || index >= STOCK_OBJECT_COUNT || !Objects[GDI_FIRST + index]) return HGDIOBJ();
  return HGDIOBJ(GDI_FIRST + index);
}

// The object's kind picks the slot, and the handle it replaces is returned so the caller can
// select it back. Null means the DC or object is unknown, or a bitmap was offered to a DC that is
// not a memory DC.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  DeviceContext *dc = FindDc(hdc);
  GdiObject *o = FindGdiObject(object);
  if (!dc || !o) return HGDIOBJ();
  HGDIOBJ *slot = nullptr;
  DcState &s = dc->st;
  switch (o->kind) {
  case GdiKind::Pen: slot = &s.pen; break;
  case GdiKind::Brush: slot = &s.brush; break;
  case GdiKind::Font: slot = &s.font; break;
  case GdiKind::Bitmap:
    if (dc->kind != DcKind::Memory) return HGDIOBJ();
    slot = &s.bitmap;
    break;
  case GdiKind::Palette: slot = &s.palette; break;
  // A region has no slot in this switch; it is handed to SelectClipRgn, and the result is a region
  // kind number, not a handle to select back.
  case GdiKind::Region: SelectClipRgn(hdc, HRGN(object)); return HGDIOBJ(SIMPLEREGION);
  }
  HGDIOBJ old = *slot;
  // The new object is counted before the old one is released, because they can be the same. With
  // one selection and a deletion pending, the count goes 1, 2, 1 and the object survives; the
  // reverse order would reach 0 and free it, leaving a dead handle in the slot.
  Select(object);
  *slot = object;
  Unselect(old);
  return old;
}

// Objects awaiting deletion still count, since their slots are occupied until the last DC lets go.
int LiveGdiObjects() {
  return static_cast<int>(
      std::count_if(Objects.begin(), Objects.end(), [](const auto &o) { return o && !o->stock; }));
}

// For a stock object this reports success and does nothing. A selected object keeps working under
// its handle until Unselect brings its count to 0, so drawing with it in the meantime remains
// valid.
BOOL DeleteObject(HGDIOBJ object) {
  GdiObject *o = FindGdiObject(object);
  if (!o || o->stock) return o != nullptr;
  if (o->selected > 0) o->deletePending = true;
  else Objects[object.value].reset();
  return TRUE;
}

int GetObject(HGDIOBJ object, int size, void *buffer) {
  GdiObject *o = FindGdiObject(object);
  if (!o) return 0;
  // Without a buffer the result is the size needed; otherwise it is the bytes written, cut to the
  // caller's size. A negative size copies nothing and returns 0.
  auto copy = [&](const void *src, int bytes) {
    if (!buffer) return bytes;
    int n = std::min(size, bytes);
    std::memcpy(buffer, src, static_cast<std::size_t>(std::max(n, 0)));
    return std::max(n, 0);
  };
  switch (o->kind) {
  case GdiKind::Pen: return copy(&o->pen, sizeof(LOGPEN));
  case GdiKind::Brush: return copy(&o->brush, sizeof(LOGBRUSH));
  // RealizeFont can return null, so a font object may exist without data.
  case GdiKind::Font: return o->font ? copy(&o->font->lf, sizeof(LOGFONT)) : 0;
  case GdiKind::Bitmap: {
    BITMAP bm;
    bm.bmWidth = o->image.width();
    bm.bmHeight = o->image.height();
    bm.bmBitsPixel = static_cast<BYTE>(o->bitsPixel);
    // Rows are reported as padded to 16 bits: a 1-bit bitmap 17 pixels wide gives (17 + 15) / 16 =
    // 2 words, or 4 bytes.
    bm.bmWidthBytes = ((bm.bmWidth * o->bitsPixel + 15) / 16) * 2;
    return copy(&bm, sizeof(BITMAP));
  }
  // A palette yields its entry count as a WORD; GetPaletteEntries gives the colours.
  case GdiKind::Palette: {
    WORD count = static_cast<WORD>(o->palette.size());
    return copy(&count, sizeof(WORD));
  }
  case GdiKind::Region: return 0;
  }
  return 0;
}

BOOL UnrealizeObject(HGDIOBJ object) { return FindGdiObject(object) != nullptr; }

HGDIOBJ GetCurrentObject(HDC hdc, UINT kind) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc) return HGDIOBJ();
  switch (kind) {
  case OBJ_PEN: return dc->st.pen;
  case OBJ_BRUSH: return dc->st.brush;
  case OBJ_FONT: return dc->st.font;
  case OBJ_BITMAP: return dc->st.bitmap;
  case OBJ_PAL: return dc->st.palette;
  default: return HGDIOBJ();
  }
}

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) style = PS_SOLID;
  return HPEN(AddGdiObject(MakePen(style, width, color)));
}

HPEN CreatePenIndirect(const LOGPEN *pen) {
  return pen ? CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : HPEN();
}

HBRUSH CreateSolidBrush(COLORREF color) { return HBRUSH(AddGdiObject(MakeBrush(BS_SOLID, color, 0))); }

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  return HBRUSH(AddGdiObject(MakeBrush(BS_HATCHED, color, std::clamp(hatch, HS_HORIZONTAL, HS_DIAGCROSS))));
}

// Takes a deep copy of the top left corner, at most 8 by 8 pixels, so the brush does not depend on
// the bitmap afterwards.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  GdiObject *b = FindGdiObject(bitmap, GdiKind::Bitmap);
  if (!b || b->image.isNull()) return HBRUSH();
  auto o = MakeBrush(BS_PATTERN, 0, 0);
  o->pattern = b->image.copy(0, 0, std::min(b->image.width(), 8), std::min(b->image.height(), 8));
  return HBRUSH(AddGdiObject(std::move(o)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH *brush) {
  if (!brush) return HBRUSH();
  switch (brush->lbStyle) {
  case BS_SOLID: return CreateSolidBrush(brush->lbColor);
  // Hands out the shared stock brush instead of a new object; deleting it is harmless because
  // DeleteObject skips stock objects.
  case BS_NULL: return HBRUSH(GetStockObject(NULL_BRUSH));
  case BS_HATCHED: return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
  // For pattern brushes lbHatch carries a bitmap handle, not a hatch number.
  case BS_PATTERN: return CreatePatternBrush(FromParam<HBITMAP>(static_cast<std::uintptr_t>(brush->lbHatch)));
  default: return HBRUSH();
  }
}

// The DC is ignored: the image is 32-bit and starts opaque black. A null image means Qt could not
// allocate it, which is reported as a null handle.
HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return HBITMAP();
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Bitmap;
  o->image = QImage(width, height, QImage::Format_RGB32);
  if (o->image.isNull()) return HBITMAP();
  o->image.fill(0xFF000000);
  return HBITMAP(AddGdiObject(std::move(o)));
}

// Builds on CreateCompatibleBitmap, whose size limits therefore apply, and then replaces its fill
// and contents. Depths other than 1 are stored and reported as 32, and their source is read as
// rows of width * 4 bytes without padding.
HBITMAP CreateBitmap(int width, int height, UINT, UINT bitsPerPixel, const void *bits) {
  HBITMAP h = CreateCompatibleBitmap(HDC(), width, height);
  GdiObject *o = FindGdiObject(h, GdiKind::Bitmap);
  if (!o) return h;
  o->bitsPixel = bitsPerPixel == 1 ? 1 : 32;
  o->image.fill(bitsPerPixel == 1 ? 0xFFFFFFFF : 0xFF000000);
  if (!bits) return h;
  const BYTE *p = static_cast<const BYTE *>(bits);
  if (bitsPerPixel == 1) {
    int stride = ((width + 15) / 16) * 2;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1, bit 7 - 2 = 5.
        // Set bits become white and clear bits black.
        bool on = (p[y * stride + x / 8] >> (7 - x % 8)) & 1;
        o->image.setPixel(x, y, on ? 0xFFFFFFFF : 0xFF000000);
      }
  } else {
    for (int y = 0; y < height; ++y)
      std::memcpy(o->image.scanLine(y), p + static_cast<std::size_t>(y) * width * 4,
                  static_cast<std::size_t>(width) * 4);
    // Format_RGB32 expects the top byte to be 0xFF, while the caller's fourth byte may hold
    // anything, so it is forced after the copy.
    for (int y = 0; y < height; ++y) {
      auto *row = reinterpret_cast<QRgb *>(o->image.scanLine(y));
      for (int x = 0; x < width; ++x) row[x] |= 0xFF000000;
    }
  }
  return h;
}

// Copies rows as stored, four bytes per pixel, and may stop inside a row: for a width of 10 and a
// size of 100 it copies 40, 40 and 20 bytes.
LONG GetBitmapBits(HBITMAP bitmap, LONG size, void *bits) {
  GdiObject *o = FindGdiObject(bitmap, GdiKind::Bitmap);
  if (!o || !bits || size <= 0) return 0;
  LONG total = 0;
  auto *out = static_cast<BYTE *>(bits);
  for (int y = 0; y < o->image.height() && total < size; ++y) {
    LONG n = std::min<LONG>(size - total, o->image.width() * 4);
    std::memcpy(out + total, o->image.constScanLine(y), static_cast<std::size_t>(n));
    total += n;
  }
  return total;
}

HPALETTE CreatePalette(const LOGPALETTE *palette) {
  if (!palette || palette->palNumEntries == 0) return HPALETTE();
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Palette;
  o->palette.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
  return HPALETTE(AddGdiObject(std::move(o)));
}

// The kind is checked here because SelectObject would accept a pen or brush handle and change that
// slot instead.
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL) {
  if (!FindGdiObject(palette, GdiKind::Palette)) return HPALETTE();
  return HPALETTE(SelectObject(hdc, palette));
}

UINT RealizePalette(HDC hdc) {
  // A true-colour screen maps nothing; the palette device of the tests maps every entry.
  DeviceContext *dc = FindDc(hdc);
  GdiObject *o = dc && PaletteDeviceForTests ? FindGdiObject(dc->st.palette, GdiKind::Palette) : nullptr;
  return o ? static_cast<UINT>(o->palette.size()) : 0;
}

// Without a buffer the result is the whole palette's size, whatever start and count say. Otherwise
// the range is cut at the end: of 16 entries, start 14 and count 5 copy 2.
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY *entries) {
  GdiObject *o = FindGdiObject(palette, GdiKind::Palette);
  if (!o) return 0;
  if (!entries) return static_cast<UINT>(o->palette.size());
  UINT n = 0;
  for (UINT i = start; i < o->palette.size() && n < count; ++i, ++n) entries[n] = o->palette[i];
  return n;
}

COLORREF GetNearestColor(HDC, COLORREF color) { return color & 0xFFFFFF; }

// Finds the smallest squared RGB distance; on a tie the lower index wins. In the default palette
// RGB(200, 0, 0) is 72 * 72 = 5184 from entry 1 and 55 * 55 = 3025 from entry 9, so 9 is returned.
// A result of 0 can also mean a bad handle or an empty palette.
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
  GdiObject *o = FindGdiObject(palette, GdiKind::Palette);
  if (!o || o->palette.empty()) return 0;
  UINT best = 0;
  long bestDistance = -1;
  for (UINT i = 0; i < o->palette.size(); ++i) {
    long dr = o->palette[i].peRed - GetRValue(color);
    long dg = o->palette[i].peGreen - GetGValue(color);
    long db = o->palette[i].peBlue - GetBValue(color);
    long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

// ---------------------------------------------------------------------------------------
// Regions

namespace {
int RegionKind(const QRegion &r) {
  if (r.isEmpty()) return NULLREGION;
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
} // namespace

// Right and bottom are exclusive: (2, 3, 10, 8) covers 8 by 5 pixels. Reversed or empty bounds
// still give a valid handle, to an empty region, which can serve as a CombineRgn destination.
HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Region;
  if (right > left && bottom > top) o->region = QRegion(left, top, right - left, bottom - top);
  return HRGN(AddGdiObject(std::move(o)));
}

HRGN CreateRectRgnIndirect(const RECT *rect) {
  return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : HRGN();
}

// The destination must already exist, and may be one of the sources, since Qt computes the result
// before it is assigned. RGN_COPY ignores b; an unknown mode leaves the destination unchanged.
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
  GdiObject *d = FindGdiObject(dest, GdiKind::Region);
  GdiObject *ra = FindGdiObject(a, GdiKind::Region);
  GdiObject *rb = FindGdiObject(b, GdiKind::Region);
  if (!d || !ra || (mode != RGN_COPY && !rb)) return RGN_ERROR;
  switch (mode) {
  case RGN_AND: d->region = ra->region.intersected(rb->region); break;
  case RGN_OR: d->region = ra->region.united(rb->region); break;
  case RGN_XOR: d->region = ra->region.xored(rb->region); break;
  case RGN_DIFF: d->region = ra->region.subtracted(rb->region); break;
  case RGN_COPY: d->region = ra->region; break;
  default: return RGN_ERROR;
  }
  return RegionKind(d->region);
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
  GdiObject *o = FindGdiObject(rgn, GdiKind::Region);
  if (!o) return FALSE;
  o->region = (right > left && bottom > top) ? QRegion(left, top, right - left, bottom - top) : QRegion();
  return TRUE;
}

int GetRgnBox(HRGN rgn, RECT *rect) {
  GdiObject *o = FindGdiObject(rgn, GdiKind::Region);
  if (!o || !rect) return RGN_ERROR;
  // The box is rebuilt from left + width because QRect::right() is the last pixel inside, one less
  // than the exclusive edge RECT uses.
  QRect b = o->region.boundingRect();
  *rect = o->region.isEmpty() ? RECT{} : RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
  return RegionKind(o->region);
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
  GdiObject *o = FindGdiObject(rgn, GdiKind::Region);
  return o && o->region.contains(QPoint(x, y));
}

BOOL RectInRegion(HRGN rgn, const RECT *rect) {
  GdiObject *o = FindGdiObject(rgn, GdiKind::Region);
  return o && rect &&
         o->region.intersects(
             QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
}

// ---------------------------------------------------------------------------------------
// Device contexts that are not windows'

HDC CreateCompatibleDC(HDC) {
  // The order matters: the kind selects the default bitmap in InitDcState, and AddDc then counts
  // what that put into the state.
  auto dc = std::make_unique<DeviceContext>();
  dc->kind = DcKind::Memory;
  InitDcState(dc.get());
  return AddDc(std::move(dc));
}

// The saved copy holds its objects with counts of its own, so deleting one after it is replaced in
// the current state does not free it before RestoreDC brings it back. The result is the new depth,
// usable as the level for RestoreDC.
int SaveDC(HDC hdc) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc) return 0;
  dc->saved.push_back(dc->st);
  SelectState(dc->st);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int level) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc) return FALSE;
  int depth = static_cast<int>(dc->saved.size());
  // Negative levels count back from the top: at depth 3, -1 becomes 3 + 1 - 1 = 3 and undoes the
  // latest save, while level 1 undoes all three. Level 0 fails the check below.
  if (level < 0) level = depth + 1 + level;
  if (level < 1 || level > depth) return FALSE;
  while (static_cast<int>(dc->saved.size()) >= level) {
    // Only the state being dropped is unselected. The popped one was counted by SaveDC, and those
    // counts pass to the current state, so selecting again would count twice.
    UnselectState(dc->st);
    dc->st = dc->saved.back();
    dc->saved.pop_back();
  }
  return TRUE;
}

int SetMapMode(HDC, int) { return MM_TEXT; }

DWORD SetViewportOrg(HDC hdc, int x, int y) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc) return 0;
  QPoint old = dc->st.viewportOrg;
  dc->st.viewportOrg = QPoint(x, y);
  // The previous origin is packed with x in the low word and y in the high word, each cut to 16
  // bits: (5, -1) gives 0xFFFF0005. A result of 0 can mean an old origin of (0, 0) as well as an
  // unknown DC.
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(old.x()), static_cast<WORD>(old.y())));
}

DWORD SetWindowOrg(HDC hdc, int x, int y) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc) return 0;
  QPoint old = dc->st.windowOrg;
  dc->st.windowOrg = QPoint(x, y);
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(old.x()), static_cast<WORD>(old.y())));
}

BOOL SetBrushOrg(HDC hdc, int x, int y, POINT *old) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc) return FALSE;
  if (old) *old = POINT{dc->st.brushOrg.x(), dc->st.brushOrg.y()};
  dc->st.brushOrg = QPoint(x, y);
  return TRUE;
}

HWND WindowFromDC(HDC hdc) {
  DeviceContext *dc = FindDc(hdc);
  return dc && dc->kind == DcKind::Window ? dc->hwnd : HWND();
}
