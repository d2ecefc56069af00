// Loading and tiling the background picture. The file layout (little-endian):
//   0  "BM"            2  file size         6  reserved (4 bytes)   10 pixel data offset
//   14 information header: 0 size, 4 width, 8 height, 12 planes, 14 bits per pixel,
//      16 compression, 20 image size, 24/28 resolution, 32 colours used, 36 colours important;
//      headers of 52 bytes and more carry the red, green and blue masks at 40, 44 and 48.
//   With a 40-byte header and bit fields the three masks follow the header.
//   The colour table (4 bytes per colour: blue, green, red, 0) follows the masks.
#include "display/background.h"

#include "app/app.h"
#include "display/screenrows.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "settings/settings.h"

#include <cstring>
#include <string>
#include <vector>

BackgroundSlot BackgroundSlots[BACKGROUND_SLOTS];

namespace {

constexpr std::int64_t FILE_HEADER_BYTES = 14;
constexpr std::int64_t INFO_HEADER_BYTES = 40;
constexpr std::int64_t MASKS_IN_HEADER = 52; // headers this long carry the masks themselves
constexpr int MAX_DIMENSION = 32767;
constexpr DWORD MAX_COLOURS = 256;
constexpr BYTE CUBE_LEVEL_STEP = 0x33;
constexpr BYTE CUBE_GREYS[] = {0x0D, 0x19, 0x26, 0x3F, 0x4C, 0x59, 0x72, 0x7F,
                               0x8C, 0xA5, 0xB2, 0xBF, 0xD8, 0xE5, 0xF2};
static_assert(6 * 6 * 6 + sizeof CUBE_GREYS == BACKGROUND_CUBE_ENTRIES, "cube and greys");

std::string PreviewNames[BACKGROUND_SLOTS]; // the files of the preview slots

DWORD Le32(const BYTE *p) {
  return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
         static_cast<DWORD>(p[3]) << 24;
}
WORD Le16(const BYTE *p) { return static_cast<WORD>(p[0] | p[1] << 8); }

// A mask is usable when it is one run of set bits.
bool Contiguous(DWORD mask) {
  if (!mask) return false;
  while (!(mask & 1)) mask >>= 1;
  return (mask & (mask + 1)) == 0;
}

bool MasksUsable(const DWORD masks[3]) {
  for (int i = 0; i < 3; ++i)
    if (!Contiguous(masks[i])) return false;
  return !(masks[0] & masks[1]) && !(masks[0] & masks[2]) && !(masks[1] & masks[2]);
}

// The open file, closed when it goes.
struct BitmapFileReader {
  HFILE file = HFILE_ERROR;
  std::int64_t length = 0;
  ~BitmapFileReader() {
    if (file != HFILE_ERROR) _lclose(file);
  }
  bool Open(LPCSTR name) {
    UINT attributes = 0;
    // Directories, pipes and devices are never opened: a FIFO would block the open.
    if (DosGetFileAttr(name, &attributes) || (attributes & (FA_DIRECTORY | FA_SYSTEM))) return false;
    OFSTRUCT of;
    file = OpenFile(name, &of, OF_READ | OF_SHARE_DENY_WRITE);
    if (file == HFILE_ERROR) return false;
    LONG end = _llseek(file, 0, FILE_END);
    if (end == HFILE_ERROR) return false;
    length = end;
    return true;
  }
  // Reads count bytes at offset, all or nothing.
  bool ReadAt(std::int64_t offset, void *buffer, std::int64_t count) {
    if (offset < 0 || count < 0 || offset + count > length) return false;
    if (_llseek(file, static_cast<LONG>(offset), FILE_BEGIN) != offset) return false;
    return _hread(file, buffer, static_cast<long>(count)) == count;
  }
};

// What the checks found: the header given to CreateDIBitmap, the masks and colour table after
// it (as the layer reads them), and where the pixel rows are.
struct CheckedBitmap {
  std::vector<BYTE> info;      // BITMAPINFOHEADER (40 bytes), masks, colour table
  int colours = 0;             // entries of the colour table used
  std::int64_t pixelAt = 0;    // file offset of the rows
  std::int64_t pixelBytes = 0; // stride x height
};

bool CheckBitmap(BitmapFileReader &in, CheckedBitmap *out) {
  BYTE head[FILE_HEADER_BYTES + MASKS_IN_HEADER] = {};
  if (!in.ReadAt(0, head, FILE_HEADER_BYTES + 4)) return false;
  if (head[0] != 'B' || head[1] != 'M') return false;
  std::int64_t pixelAt = Le32(head + 10);
  std::int64_t headerSize = Le32(head + 14);
  if (headerSize < INFO_HEADER_BYTES || FILE_HEADER_BYTES + headerSize > in.length) return false;
  std::int64_t readable = headerSize < MASKS_IN_HEADER ? headerSize : MASKS_IN_HEADER;
  if (!in.ReadAt(FILE_HEADER_BYTES, head + FILE_HEADER_BYTES, readable)) return false;
  const BYTE *h = head + FILE_HEADER_BYTES;
  std::int64_t width = static_cast<LONG>(Le32(h + 4));
  std::int64_t height = static_cast<LONG>(Le32(h + 8));
  WORD planes = Le16(h + 12);
  WORD bits = Le16(h + 14);
  DWORD compression = Le32(h + 16);
  DWORD used = Le32(h + 32);
  std::int64_t rows = height < 0 ? -height : height;
  if (planes != 1 || width < 1 || width > MAX_DIMENSION || rows < 1 || rows > MAX_DIMENSION) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  bool fields = compression == BI_BITFIELDS;
  if (compression != BI_RGB && !(fields && (bits == 16 || bits == 32))) return false;
  if (used > MAX_COLOURS || (bits < 16 && used > (1u << bits))) return false;

  std::int64_t tableAt = FILE_HEADER_BYTES + headerSize;
  DWORD masks[3] = {0, 0, 0};
  if (fields) {
    BYTE maskBytes[12];
    if (headerSize >= MASKS_IN_HEADER) {
      std::memcpy(maskBytes, h + INFO_HEADER_BYTES, sizeof maskBytes);
    } else {
      if (!in.ReadAt(tableAt, maskBytes, sizeof maskBytes)) return false;
      tableAt += sizeof maskBytes;
    }
    for (int i = 0; i < 3; ++i) masks[i] = Le32(maskBytes + 4 * i);
    if (!MasksUsable(masks)) return false;
  }
  // Colour tables of 16 bits and more only suggest colours; they are skipped.
  int colours = bits <= 8 ? static_cast<int>(used ? used : 1u << bits) : 0;
  std::int64_t tableEnd = tableAt + 4 * static_cast<std::int64_t>(bits <= 8 ? colours : used);
  if (tableEnd > in.length || pixelAt < tableEnd || pixelAt >= in.length) return false;
  std::int64_t stride = (width * bits + 31) / 32 * 4;
  std::int64_t pixelBytes = stride * rows;
  if (pixelBytes > BACKGROUND_MAX_PIXEL_BYTES || pixelAt + pixelBytes > in.length) return false;

  out->info.assign(INFO_HEADER_BYTES + (fields ? 12 : 0) + 4 * static_cast<std::size_t>(colours), 0);
  BITMAPINFOHEADER header{};
  header.biSize = INFO_HEADER_BYTES;
  header.biWidth = static_cast<LONG>(width);
  header.biHeight = static_cast<LONG>(height);
  header.biPlanes = 1;
  header.biBitCount = bits;
  header.biCompression = compression;
  header.biSizeImage = static_cast<DWORD>(pixelBytes);
  header.biClrUsed = static_cast<DWORD>(colours);
  std::memcpy(out->info.data(), &header, sizeof header);
  BYTE *after = out->info.data() + INFO_HEADER_BYTES;
  if (fields) {
    std::memcpy(after, masks, sizeof masks);
    after += sizeof masks;
  }
  if (colours && !in.ReadAt(tableAt, after, 4 * static_cast<std::int64_t>(colours))) return false;
  out->colours = colours;
  out->pixelAt = pixelAt;
  out->pixelBytes = pixelBytes;
  return true;
}

// The picture's own colours, or the colour cube and greys for pictures without a table.
HPALETTE MakePalette(const CheckedBitmap &checked) {
  int entries = checked.colours ? checked.colours : BACKGROUND_CUBE_ENTRIES;
  std::vector<BYTE> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<std::size_t>(entries));
  auto *palette = reinterpret_cast<LOGPALETTE *>(block.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = static_cast<WORD>(entries);
  PALETTEENTRY *e = palette->palPalEntry;
  if (checked.colours) {
    const BYTE *table = checked.info.data() + checked.info.size() - 4 * checked.colours;
    for (int i = 0; i < entries; ++i)
      e[i] = PALETTEENTRY{table[4 * i + 2], table[4 * i + 1], table[4 * i], 0};
  } else {
    int n = 0;
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b)
          e[n++] =
              PALETTEENTRY{static_cast<BYTE>(r * CUBE_LEVEL_STEP), static_cast<BYTE>(g * CUBE_LEVEL_STEP),
                           static_cast<BYTE>(b * CUBE_LEVEL_STEP), 0};
    for (BYTE grey : CUBE_GREYS) e[n++] = PALETTEENTRY{grey, grey, grey, 0};
  }
  return CreatePalette(palette);
}

// A copy of a small picture repeated to at least BACKGROUND_TILES_MIN pixels each way, so
// tiling a window takes few copies; the same pixels, since its size is a multiple of the
// picture's. 0 when the picture is large enough (or the copy cannot be made).
HBITMAP RepeatSmallPicture(HDC hdc, HBITMAP picture, int width, int height) {
  if (width >= BACKGROUND_TILES_MIN && height >= BACKGROUND_TILES_MIN) return HBITMAP();
  int across = (BACKGROUND_TILES_MIN + width - 1) / width,
      down = (BACKGROUND_TILES_MIN + height - 1) / height;
  HBITMAP tiles = CreateCompatibleBitmap(hdc, width * across, height * down);
  HDC from = CreateCompatibleDC(hdc), to = CreateCompatibleDC(hdc);
  if (tiles && from && to) {
    HGDIOBJ oldFrom = SelectObject(from, picture), oldTo = SelectObject(to, tiles);
    for (int y = 0; y < down; ++y)
      for (int x = 0; x < across; ++x) BitBlt(to, x * width, y * height, width, height, from, 0, 0, SRCCOPY);
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
  }
  if (from) DeleteDC(from);
  if (to) DeleteDC(to);
  return tiles;
}

int FloorDiv(int a, int b) { return a / b - (a % b < 0 ? 1 : 0); }

LPCSTR SlotFileName(int slot) { return slot == BACKGROUND_TEXT ? BitmapFile : PreviewNames[slot].c_str(); }

bool ValidSlot(int slot) { return slot >= 0 && slot < BACKGROUND_SLOTS; }

} // namespace

bool LoadBackground(HDC hdc, int slot) {
  if (!ValidSlot(slot)) return false;
  BackgroundSlot &s = BackgroundSlots[slot];
  LPCSTR name = SlotFileName(slot);
  if (!name[0]) return false;
  BitmapFileReader in;
  CheckedBitmap checked;
  if (!in.Open(name) || !CheckBitmap(in, &checked)) return false;
  std::vector<BYTE> pixels;
  try {
    pixels.resize(static_cast<std::size_t>(checked.pixelBytes));
  } catch (const std::bad_alloc &) { return false; }
  if (!in.ReadAt(checked.pixelAt, pixels.data(), checked.pixelBytes)) return false;
  bool paletteDevice = (GetDeviceCaps(hdc, RASTERCAPS) & RC_PALETTE) != 0;
  HPALETTE palette = paletteDevice ? MakePalette(checked) : HPALETTE();
  HPALETTE old = HPALETTE();
  if (palette) {
    old = SelectPalette(hdc, palette, FALSE);
    RealizePalette(hdc);
  }
  auto *info = reinterpret_cast<const BITMAPINFO *>(checked.info.data());
  HBITMAP bitmap = CreateDIBitmap(hdc, &info->bmiHeader, CBM_INIT, pixels.data(), info, DIB_RGB_COLORS);
  if (palette && old) SelectPalette(hdc, old, FALSE);
  BITMAP bm{};
  if (!bitmap || !GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) {
    if (bitmap) DeleteObject(bitmap);
    if (palette) DeleteObject(palette);
    return false;
  }
  s.bitmap = bitmap;
  s.tiles = RepeatSmallPicture(hdc, bitmap, bm.bmWidth, bm.bmHeight);
  s.palette = palette;
  s.width = bm.bmWidth;
  s.height = bm.bmHeight;
  return true;
}

bool PaintBackground(HDC hdc, int slot, const RECT *rect, std::int64_t yOffset) {
  if (!ValidSlot(slot) || !hdc || !rect) return false;
  BackgroundSlot &s = BackgroundSlots[slot];
  if (!s.loaded) {
    if (s.failed) return false;
    s.loaded = LoadBackground(hdc, slot);
    s.failed = !s.loaded;
  }
  if (!s.bitmap || s.width <= 0 || s.height <= 0) return false;
  HDC memory = CreateCompatibleDC(hdc);
  if (!memory) return false;
  HGDIOBJ oldBitmap = SelectObject(memory, s.tiles ? s.tiles : s.bitmap);
  BITMAP source{};
  GetObject(s.tiles ? s.tiles : s.bitmap, sizeof source, &source);
  int tileWidth = s.tiles ? source.bmWidth : s.width, tileHeight = s.tiles ? source.bmHeight : s.height;
  HPALETTE oldPalette = HPALETTE();
  if (s.palette) {
    oldPalette = SelectPalette(hdc, s.palette, FALSE);
    RealizePalette(hdc);
  }
  // Only the text area scrolls sideways and has the newer look's frame inside it.
  bool text = slot == BACKGROUND_TEXT;
  int firstX = text ? -static_cast<int>(HorizontalOffset % s.width) + (NewLook() ? 2 : 0) : rect->left;
  int bitmapY = static_cast<int>(((yOffset % s.height) + s.height) % s.height);
  // The tiles keep their places relative to rect; only those inside the clip are copied, so
  // a small picture does not cost a copy per tile of the whole area for every row erased.
  RECT area = *rect;
  RECT clip;
  if (GetClipBox(hdc, &clip) > NULLREGION) {
    if (clip.left > area.left) area.left = clip.left;
    if (clip.top > area.top) area.top = clip.top;
    if (clip.right < area.right) area.right = clip.right;
    if (clip.bottom < area.bottom) area.bottom = clip.bottom;
  }
  for (int top = rect->top; top < area.bottom; bitmapY = 0) {
    int band = tileHeight - bitmapY;
    if (band > rect->bottom - top) band = rect->bottom - top;
    int from = top > area.top ? top : area.top;
    int to = top + band < area.bottom ? top + band : area.bottom;
    for (int x = firstX + FloorDiv(area.left - firstX, tileWidth) * tileWidth; to > from && x < area.right;
         x += tileWidth) {
      int left = x > area.left ? x : area.left;
      int right = x + tileWidth < area.right ? x + tileWidth : area.right;
      if (right > left)
        BitBlt(hdc, left, from, right - left, to - from, memory, left - x, bitmapY + from - top, SRCCOPY);
    }
    top += band;
  }
  if (s.palette && oldPalette) SelectPalette(hdc, oldPalette, FALSE);
  SelectObject(memory, oldBitmap);
  DeleteDC(memory);
  return true;
}

void ReleaseBackground(int slot) {
  if (!ValidSlot(slot)) return;
  BackgroundSlot &s = BackgroundSlots[slot];
  if (s.bitmap) DeleteObject(s.bitmap);
  if (s.tiles) DeleteObject(s.tiles);
  if (s.palette) DeleteObject(s.palette);
  s = BackgroundSlot{};
}

void ReleaseBackgrounds() {
  for (int slot = 0; slot < BACKGROUND_SLOTS; ++slot) ReleaseBackground(slot);
}

void SetBackgroundPreview(int slot, LPCSTR name) {
  if (!ValidSlot(slot) || slot == BACKGROUND_TEXT) return;
  ReleaseBackground(slot);
  PreviewNames[slot] = name ? name : "";
}

bool BackgroundInUse() {
  const BackgroundSlot &s = BackgroundSlots[BACKGROUND_TEXT];
  return BitmapFile[0] && !s.failed;
}
