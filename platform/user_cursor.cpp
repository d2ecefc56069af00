// Pointer shapes and icons.
//
// Cursors are the system shapes (arrow, I-beam, hourglass, the sizing shapes, ...), each a
// fixed handle. SetCursor gives the shape to every frame of ours (a Qt control keeps its
// own, as the system's controls have class cursors); ShowCursor keeps the display count,
// and the pointer is blank while the count is below 0. Icons are the system icons and the
// program's icon resources, decoded once into images.
#include "platform/gdi_internal.h"
#include "platform/qt_app.h"
#include "platform/qt_widgets.h"
#include "platform/resource.h"
#include "platform/user_internal.h"

#include <QtGui/QCursor>
#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

#include <cstring>
#include <map>
#include <vector>

namespace {
// Maps cursor and icon handles to Qt shapes and images. A cursor handle encodes a position in the
// shape table, and an icon handle is a key into a cache that LoadIcon fills and DrawIcon and
// IconImageOf read. The chosen cursor and the display count are shared by the whole program;
// together they give the effective cursor, which is set on every frame when it may have changed
// and on a single frame by ApplyCurrentCursor.
struct CursorShape {
  int id;             // IDC_ value
  Qt::CursorShape qt; // the Qt shape
};
// The order counts: a handle holds the position, and the initial Current relies on the arrow being
// first.
constexpr CursorShape Shapes[] = {
    {IDC_ARROW, Qt::ArrowCursor},    {IDC_IBEAM, Qt::IBeamCursor},        {IDC_WAIT, Qt::WaitCursor},
    {IDC_CROSS, Qt::CrossCursor},    {IDC_UPARROW, Qt::UpArrowCursor},    {IDC_SIZE, Qt::SizeAllCursor},
    {IDC_ICON, Qt::ArrowCursor},     {IDC_SIZENWSE, Qt::SizeFDiagCursor}, {IDC_SIZENESW, Qt::SizeBDiagCursor},
    {IDC_SIZEWE, Qt::SizeHorCursor}, {IDC_SIZENS, Qt::SizeVerCursor},     {IDC_SIZEALL, Qt::SizeAllCursor},
    {IDC_NO, Qt::ForbiddenCursor},   {IDC_APPSTARTING, Qt::BusyCursor},
};
constexpr WORD CURSOR_BASE = 0x7F00; // handle of Shapes[i] is CURSOR_BASE + i

HCURSOR Current = HCURSOR(CURSOR_BASE); // the arrow
int DisplayCount = 0;

Qt::CursorShape QtShapeOf(HCURSOR c) {
  // A null cursor hides the pointer. Below, a handle under the base wraps to a huge index and
  // falls back to the arrow like any unknown one.
  if (!c) return Qt::BlankCursor;
  std::size_t i = static_cast<std::size_t>(c.value - CURSOR_BASE);
  return i < std::size(Shapes) ? Shapes[i].qt : Qt::ArrowCursor;
}

QCursor EffectiveCursor() { return QCursor(DisplayCount < 0 ? Qt::BlankCursor : QtShapeOf(Current)); }

void ApplyEverywhere() {
  QCursor c = EffectiveCursor();
  for (HWND h : TopLevelWindows())
    if (Window *w = FindWindowRecord(h); w && w->frame) w->frame->setCursor(c);
}

// Icons: the system's by IDI_ number, the program's by resource number.
constexpr WORD ICON_SYSTEM_BASE = 0x7E00; // IDI_APPLICATION .. IDI_ASTERISK
// LoadIcon keeps resource ids below 0x7D00, so these handles end at 0x7DFF, just under the system
// icons.
constexpr WORD ICON_RESOURCE_BASE = 0x0100;
// Keyed by handle value. Loading the same icon again yields the same handle and image.
std::map<WORD, QImage> IconImages;

// An icon resource: the header, the colour table, the colour rows bottom up, then the
// 1-bit AND mask rows (set bits are transparent).
QImage DecodeIcon(const BinaryResource *r) {
  if (!r || r->size < 40) return QImage();
  // Copied byte by byte because the fields may lie at unaligned addresses.
  auto rd32 = [&](std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, r->bytes + at, 4);
    return v;
  };
  auto rd16 = [&](std::size_t at) {
    std::uint16_t v;
    std::memcpy(&v, r->bytes + at, 2);
    return v;
  };
  std::uint32_t headerSize = rd32(0);
  int width = static_cast<int>(rd32(4));
  // The header's height counts the colour rows and the mask rows together: 64 means an icon 32
  // high.
  int height = static_cast<int>(rd32(8)) / 2;
  int bpp = rd16(14);
  std::uint32_t used = rd32(32);
  if (width <= 0 || height <= 0 || width > 256 || height > 256 || headerSize < 40) return QImage();
  // A count of 0 means a full table, 16 entries at 4 bits. Above 8 bits per pixel no table is
  // expected.
  std::size_t colours = bpp <= 8 ? (used ? used : (1u << bpp)) : 0;
  std::size_t tableAt = headerSize;
  std::size_t rowsAt = tableAt + colours * 4;
  // Rows are padded to whole groups of 4 bytes: 20 pixels at 4 bits are 80 bits and take 12 bytes,
  // and their mask row takes 4.
  std::size_t stride = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
  std::size_t maskStride = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
  std::size_t maskAt = rowsAt + stride * static_cast<std::size_t>(height);
  // Data too short for all rows gives a null image, which LoadIcon turns into a null handle.
  if (maskAt + maskStride * static_cast<std::size_t>(height) > r->size) return QImage();
  QImage img(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    const BYTE *row = r->bytes + rowsAt + stride * static_cast<std::size_t>(height - 1 - y);
    const BYTE *mask = r->bytes + maskAt + maskStride * static_cast<std::size_t>(height - 1 - y);
    for (int x = 0; x < width; ++x) {
      QRgb px = 0;
      if (bpp <= 8) {
        int bit = x * bpp;
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 is bit 8 and takes the
        // upper half of byte 1, and x = 3 takes the lower half.
        int index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1);
        const BYTE *c = r->bytes + tableAt + static_cast<std::size_t>(index) * 4;
        // Colours are stored blue, green, red.
        px = qRgb(c[2], c[1], c[0]);
      } else if (bpp == 24 || bpp == 32) {
        const BYTE *c = row + static_cast<std::size_t>(x) * (bpp / 8);
        px = qRgb(c[2], c[1], c[0]);
      }
      bool transparent = (mask[x / 8] >> (7 - x % 8)) & 1;
      // The mask alone decides opacity; the fourth byte of a 32-bit pixel is ignored.
      img.setPixel(x, y, transparent ? 0u : px | 0xFF000000u);
    }
  }
  return img;
}

QImage SystemIcon(int id) {
  // The style and its pixmaps need a running Qt application.
  EnsureGuiApp();
  QStyle::StandardPixmap sp = QStyle::SP_MessageBoxInformation;
  switch (id) {
  case IDI_HAND: sp = QStyle::SP_MessageBoxCritical; break;
  case IDI_QUESTION: sp = QStyle::SP_MessageBoxQuestion; break;
  case IDI_EXCLAMATION: sp = QStyle::SP_MessageBoxWarning; break;
  case IDI_APPLICATION: sp = QStyle::SP_ComputerIcon; break;
  default: break;
  }
  return QApplication::style()->standardIcon(sp).pixmap(32, 32).toImage().convertToFormat(
      QImage::Format_ARGB32);
}
} // namespace

QImage ProgramIconImage() { return DecodeIcon(FindIconResource(RES_ICON_MAIN)); }

void ApplyCurrentCursor(QWidget *frame) {
  if (frame) frame->setCursor(EffectiveCursor());
}

HCURSOR LoadCursor(HINSTANCE, int id) {
  for (std::size_t i = 0; i < std::size(Shapes); ++i)
    if (Shapes[i].id == id) return HCURSOR(static_cast<int>(CURSOR_BASE + i));
  return HCURSOR();
}

HCURSOR LoadCursor(HINSTANCE inst, LPCSTR name) {
  auto v = reinterpret_cast<std::uintptr_t>(name);
  if (!name || !IS_INTRESOURCE_VALUE(v)) return HCURSOR(); // the program has no cursor resources of its own
  return LoadCursor(inst, static_cast<int>(v));
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = Current;
  // Setting the same shape again skips the walk over the frames.
  if (cursor == Current) return old;
  Current = cursor;
  ApplyEverywhere();
  return old;
}

HCURSOR GetCursor() { return Current; }

int ShowCursor(BOOL show) {
  bool wasShown = DisplayCount >= 0;
  DisplayCount += show ? 1 : -1;
  // Frames change only when the count crosses 0. After two hides it is -2, and one show makes it
  // -1, still blank.
  if (wasShown != (DisplayCount >= 0)) ApplyEverywhere();
  return DisplayCount;
}

HICON LoadIcon(HINSTANCE, int id) {
  if (id >= IDI_APPLICATION && id <= IDI_ASTERISK) {
    WORD h = static_cast<WORD>(ICON_SYSTEM_BASE + (id - IDI_APPLICATION));
    if (!IconImages.count(h)) IconImages[h] = SystemIcon(id);
    return HICON(h);
  }
  if (id <= 0 || id >= ICON_SYSTEM_BASE - ICON_RESOURCE_BASE) return HICON();
  WORD h = static_cast<WORD>(ICON_RESOURCE_BASE + id);
  if (!IconImages.count(h)) {
    QImage img = DecodeIcon(FindIconResource(static_cast<UINT>(id)));
    // A failed decode is not cached, so no handle stands for an empty image.
    if (img.isNull()) return HICON();
    IconImages[h] = img;
  }
  return HICON(h);
}

HICON LoadIcon(HINSTANCE inst, LPCSTR name) {
  auto v = reinterpret_cast<std::uintptr_t>(name);
  if (!name || !IS_INTRESOURCE_VALUE(v)) return HICON();
  return LoadIcon(inst, static_cast<int>(v));
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  auto it = IconImages.find(icon.value);
  DeviceContext *dc = FindDc(hdc);
  // Only icons already loaded can be drawn.
  if (it == IconImages.end() || !dc) return FALSE;
  DcPainter p(dc);
  if (!p.ok()) return FALSE;
  QPoint at = ToDevice(dc, x, y);
  // Lets the target show through the transparent pixels.
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->drawImage(at, it->second);
  SurfaceChanged(dc, QRect(at, it->second.size()));
  return TRUE;
}

// Only tells whether the handle is known. The image stays, since others may hold the same handle.
BOOL DestroyIcon(HICON icon) { return IconImages.count(icon.value) ? TRUE : FALSE; }

QImage IconImageOf(HICON icon) {
  auto it = IconImages.find(icon.value);
  return it == IconImages.end() ? QImage() : it->second;
}
