// Device-independent bitmaps: decoding DIB rows (1, 4, 8, 16, 24 and 32 bits, RLE4 and
// RLE8, 40-byte and 12-byte headers and longer ones) into RGB32 images, and back.
#include "platform/gdi_internal.h"
#include "platform/resource.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
// Decodes packed DIB memory into RGB32 images and writes bitmap images back out. ReadLayout turns
// the header into a DibLayout, from which DecodeDib picks the run-length or the row decoder. The
// image then becomes a bitmap object through BitmapFromImage or is cropped, scaled and drawn by
// DrawDib. DIB rows usually run bottom first while images run top first, so DecodeDib, DecodeRle
// and GetDIBits flip the row number.
struct DibLayout {
  int width = 0;              // pixels
  int height = 0;             // rows
  bool topDown = false;       // rows stored top first
  int bits = 0;               // bits per pixel
  DWORD compression = BI_RGB; // BI_ code
  std::vector<QRgb> colours;  // colour table
  DWORD masks[3] = {0, 0, 0}; // BI_BITFIELDS masks (or 16-bit defaults)
};

// Fills out step by step and checks the bit depth last, so its content counts only when the result
// is true. With info null, the colour table is expected right after h.
bool ReadLayout(const BITMAPINFOHEADER *h, const BITMAPINFO *info, DibLayout *out) {
  if (!h) return false;
  const BYTE *table = nullptr;
  int entrySize = 4;
  DWORD size = h->biSize;
  if (size == sizeof(BITMAPCOREHEADER)) {
    auto *core = reinterpret_cast<const BITMAPCOREHEADER *>(h);
    out->width = core->bcWidth;
    out->height = core->bcHeight;
    out->bits = core->bcBitCount;
    entrySize = 3;
    table = reinterpret_cast<const BYTE *>(info ? static_cast<const void *>(info) : h) + size;
  } else if (size >= sizeof(BITMAPINFOHEADER)) {
    out->width = h->biWidth;
    out->height = h->biHeight < 0 ? -h->biHeight : h->biHeight;
    out->topDown = h->biHeight < 0;
    out->bits = h->biBitCount;
    out->compression = h->biCompression;
    table = reinterpret_cast<const BYTE *>(info ? static_cast<const void *>(info) : h) +
            (info ? info->bmiHeader.biSize : size);
  } else {
    return false;
  }
  if (out->width <= 0 || out->height <= 0 || out->width > 32767 || out->height > 32767) return false;
  int count = 0;
  if (out->bits <= 8) {
    count = 1 << out->bits;
    // The 12-byte header has no biClrUsed, hence the size check. At 4 bits a value of 2 means two
    // entries, while 0 means the full 16.
    if (size >= sizeof(BITMAPINFOHEADER) && h->biClrUsed && h->biClrUsed < static_cast<DWORD>(count))
      count = static_cast<int>(h->biClrUsed);
  }
  if (out->compression == BI_BITFIELDS && table) {
    std::memcpy(out->masks, table, sizeof(out->masks));
  } else if (out->bits == 16) {
    // Default 5-5-5 layout: red in bits 10 to 14, green in 5 to 9, blue in 0 to 4.
    out->masks[0] = 0x7C00;
    out->masks[1] = 0x03E0;
    out->masks[2] = 0x001F;
  }
  for (int i = 0; i < count && table; ++i) {
    const BYTE *e = table + i * entrySize;
    out->colours.push_back(qRgb(e[2], e[1], e[0]));
  }
  return out->bits == 1 || out->bits == 4 || out->bits == 8 || out->bits == 16 || out->bits == 24 ||
         out->bits == 32;
}

// An index beyond a shortened table gives black instead of reading past its end.
QRgb Colour(const DibLayout &l, int index) {
  return index < static_cast<int>(l.colours.size()) ? l.colours[static_cast<std::size_t>(index)]
                                                    : qRgb(0, 0, 0);
}

int MaskShift(DWORD mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}

// Scales a masked field to 0..255: mask 0x7C00 and v 0x4000 give 16 of 31, hence 16 * 255 / 31 =
// 131. The product needs 64 bits because a wide mask would overflow 32.
int MaskValue(DWORD v, DWORD mask) {
  if (!mask) return 0;
  std::uint64_t m = mask >> MaskShift(mask);
  return static_cast<int>(static_cast<std::uint64_t>((v & mask) >> MaskShift(mask)) * 255 / m);
}

void DecodeRow(const DibLayout &l, const BYTE *row, QRgb *out) {
  for (int x = 0; x < l.width; ++x) {
    switch (l.bits) {
    // The leftmost pixel sits in the highest bit: x 10 reads byte 1 shifted right by 5.
    case 1: out[x] = Colour(l, (row[x / 8] >> (7 - x % 8)) & 1); break;
    case 4: out[x] = Colour(l, (x % 2) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4)); break;
    case 8: out[x] = Colour(l, row[x]); break;
    case 16: {
      DWORD v = static_cast<DWORD>(row[2 * x] | (row[2 * x + 1] << 8));
      out[x] = qRgb(MaskValue(v, l.masks[0]), MaskValue(v, l.masks[1]), MaskValue(v, l.masks[2]));
      break;
    }
    case 24: out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
    default:
      if (l.compression == BI_BITFIELDS) {
        // The top byte is cast before its shift, because as an int it could reach the sign bit.
        DWORD v = static_cast<DWORD>(row[4 * x] | row[4 * x + 1] << 8 | row[4 * x + 2] << 16) |
                  static_cast<DWORD>(row[4 * x + 3]) << 24;
        out[x] = qRgb(MaskValue(v, l.masks[0]), MaskValue(v, l.masks[1]), MaskValue(v, l.masks[2]));
      } else {
        out[x] = qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
      }
      break;
    }
  }
}

// Run-length rows (bottom up): pairs of count and index, escapes 0 0 (end of line),
// 0 1 (end of bitmap), 0 2 dx dy (delta) and 0 n followed by n literal indexes.
void DecodeRle(const DibLayout &l, const BYTE *p, std::size_t size, QImage &img) {
  // y counts rows up from the bottom; put converts it.
  int x = 0, y = 0;
  std::size_t i = 0;
  auto put = [&](int index) {
    // Pixels off the image are dropped but still advance x, so the position stays in step with the
    // data.
    if (x < l.width && y < l.height) img.setPixel(x, l.height - 1 - y, Colour(l, index));
    ++x;
  };
  bool four = l.compression == BI_RLE4;
  while (i + 1 < size) {
    BYTE count = p[i], value = p[i + 1];
    i += 2;
    if (count) {
      // A 4-bit run alternates the two nibbles, high first: count 5 with 0x12 gives 1, 2, 1, 2, 1.
      for (int k = 0; k < count; ++k) put(four ? ((k % 2) ? (value & 0x0F) : (value >> 4)) : value);
    } else if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      return;
    } else if (value == 2) {
      if (i + 1 >= size) return;
      x += p[i];
      y += p[i + 1];
      i += 2;
    } else {
      // Literals are padded to an even length: 5 indexes take 3 bytes at 4 bits, and i then moves
      // on by 4.
      std::size_t bytes = four ? (value + 1) / 2 : value;
      for (int k = 0; k < value && i + (four ? k / 2 : k) < size; ++k)
        put(four ? ((k % 2) ? (p[i + k / 2] & 0x0F) : (p[i + k / 2] >> 4)) : p[i + k]);
      i += (bytes + 1) & ~static_cast<std::size_t>(1);
    }
  }
}

// Returns a null image on failure. rleSize limits the run-length data, with 0 meaning the header's
// biSizeImage; for uncompressed data the caller must supply stride times height bytes.
QImage DecodeDib(const BITMAPINFOHEADER *h, const BITMAPINFO *info, const void *bits, std::size_t rleSize) {
  DibLayout l;
  if (!ReadLayout(h, info, &l) || !bits) return QImage();
  QImage img(l.width, l.height, QImage::Format_RGB32);
  if (img.isNull()) return img;
  // Run-length data may skip pixels, which then stay black.
  img.fill(0xFF000000);
  const BYTE *p = static_cast<const BYTE *>(bits);
  if (l.compression == BI_RLE8 || l.compression == BI_RLE4) {
    DecodeRle(l, p, rleSize ? rleSize : static_cast<std::size_t>(h->biSizeImage), img);
    return img;
  }
  // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, rounded up to 128, so 16 bytes.
  std::size_t stride = ((static_cast<std::size_t>(l.width) * l.bits + 31) / 32) * 4;
  for (int y = 0; y < l.height; ++y) {
    int row = l.topDown ? y : l.height - 1 - y;
    DecodeRow(l, p + stride * static_cast<std::size_t>(y), reinterpret_cast<QRgb *>(img.scanLine(row)));
  }
  return img;
}

HBITMAP BitmapFromImage(const QImage &img) {
  if (img.isNull()) return HBITMAP();
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Bitmap;
  o->image = img;
  // Ownership passes to the object table; the caller gets just the handle.
  return HBITMAP(AddGdiObject(std::move(o)));
}

// dest is in device coordinates and srcRect counts from the top of the decoded image. Returns the
// height of the whole DIB, or 0 on failure.
int DrawDib(HDC hdc, const QRect &dest, const QRect &srcRect, const void *bits, const BITMAPINFO *info) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc || !info) return 0;
  QImage img = DecodeDib(&info->bmiHeader, info, bits, 0);
  if (img.isNull()) return 0;
  QImage part = img.copy(srcRect).scaled(dest.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  if (dc->kind == DcKind::Printer && dc->printPainter) {
    dc->printPainter->drawImage(dest.topLeft(), part);
    return img.height();
  }
  QImage *surface = DcSurface(dc);
  if (!surface) return 0;
  ApplyRop3(*surface, EffectiveClip(dc), dest, &part, QPoint(0, 0), dc, HBRUSH(), SRCCOPY);
  SurfaceChanged(dc, dest);
  return img.height();
}
} // namespace

HBITMAP CreateDIBitmap(HDC, const BITMAPINFOHEADER *header, DWORD init, const void *bits,
                       const BITMAPINFO *info, UINT) {
  if (!header) return HBITMAP();
  // Without CBM_INIT only the size matters, so bits and colours are ignored; a negative height
  // loses its sign.
  if (!(init & CBM_INIT)) {
    int w = header->biSize == sizeof(BITMAPCOREHEADER)
                ? reinterpret_cast<const BITMAPCOREHEADER *>(header)->bcWidth
                : header->biWidth;
    int h = header->biSize == sizeof(BITMAPCOREHEADER)
                ? reinterpret_cast<const BITMAPCOREHEADER *>(header)->bcHeight
                : std::abs(header->biHeight);
    return CreateCompatibleBitmap(HDC(), w, h);
  }
  return BitmapFromImage(DecodeDib(info ? &info->bmiHeader : header, info, bits, 0));
}

HBITMAP LoadBitmap(HINSTANCE, UINT id) {
  const BinaryResource *r = FindBitmapResource(id);
  if (!r || r->size < sizeof(BITMAPINFOHEADER)) return HBITMAP();
  auto *h = reinterpret_cast<const BITMAPINFOHEADER *>(r->bytes);
  DibLayout l;
  if (!ReadLayout(h, nullptr, &l)) return HBITMAP();
  std::size_t tableBytes = l.colours.size() * (h->biSize == sizeof(BITMAPCOREHEADER) ? 3 : 4);
  if (h->biCompression == BI_BITFIELDS) tableBytes = 12;
  const BYTE *bits = r->bytes + h->biSize + tableBytes;
  std::size_t stride = ((static_cast<std::size_t>(l.width) * l.bits + 31) / 32) * 4;
  // Uncompressed data has a known length: 16 by 16 pixels at 4 bits need 40 + 64 + 128 = 232
  // bytes, and a shorter resource is refused.
  if (h->biCompression == BI_RGB && h->biSize + tableBytes + stride * l.height > r->size) return HBITMAP();
  return BitmapFromImage(DecodeDib(h, nullptr, bits, r->size - h->biSize - tableBytes));
}

HBITMAP LoadBitmap(HINSTANCE inst, LPCSTR name) {
  // An integer id may be passed as a pointer whose upper bits are zero; a real name finds nothing.
  auto v = reinterpret_cast<std::uintptr_t>(name);
  return (v >> 16) == 0 ? LoadBitmap(inst, static_cast<UINT>(v)) : HBITMAP();
}

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int sx, int sy, int swidth, int sheight,
                  const void *bits, const BITMAPINFO *info, UINT, DWORD) {
  DeviceContext *dc = FindDc(hdc);
  if (!dc || !info) return 0;
  // Parsed here just for height and direction; DecodeDib parses it again. With 100 rows stored
  // bottom up, sy 10 and sheight 20, the source starts at 100 - 10 - 20 = 70 from the top.
  DibLayout l;
  if (!ReadLayout(&info->bmiHeader, info, &l)) return 0;
  // Source coordinates count from the bottom-left corner in a bottom-up DIB.
  int top = l.topDown ? sy : l.height - sy - sheight;
  return DrawDib(hdc, ToDeviceRect(dc, RECT{x, y, x + width, y + height}), QRect(sx, top, swidth, sheight),
                 bits, info);
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int sx, int sy, UINT, UINT,
                      const void *bits, const BITMAPINFO *info, UINT usage) {
  return StretchDIBits(hdc, x, y, static_cast<int>(width), static_cast<int>(height), sx, sy,
                       static_cast<int>(width), static_cast<int>(height), bits, info, usage, SRCCOPY);
}

int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, void *bits, BITMAPINFO *info, UINT) {
  GdiObject *o = FindGdiObject(bitmap, GdiKind::Bitmap);
  if (!o || !info) return 0;
  BITMAPINFOHEADER &h = info->bmiHeader;
  // The header is overwritten to describe the output: 32 bits, uncompressed, bottom up. Such rows
  // need no padding.
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = o->image.width();
  h.biHeight = o->image.height();
  h.biPlanes = 1;
  h.biBitCount = 32;
  h.biCompression = BI_RGB;
  h.biSizeImage = static_cast<DWORD>(o->image.width() * o->image.height() * 4);
  if (!bits) return o->image.height();
  int copied = 0;
  auto *out = static_cast<BYTE *>(bits);
  for (UINT i = 0; i < lines && start + i < static_cast<UINT>(o->image.height()); ++i, ++copied) {
    int row = o->image.height() - 1 - static_cast<int>(start + i);
    std::memcpy(out + static_cast<std::size_t>(i) * h.biWidth * 4, o->image.constScanLine(row),
                static_cast<std::size_t>(h.biWidth) * 4);
  }
  return copied;
}
