// The background picture: which files load (with pixels read back through the layer),
// which are refused, and how the running editor tiles and scrolls the picture behind the
// text, compared pixel by pixel with the tiles computed from the picture.
#include "display/background.h"

#include "app/pump.h"
#include "command/interp.h"
#include "display/caret.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "platform/gdi.h"
#include "platform/gdi_test.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "platform/user_test.h"
#include "settings/settings.h"
#include "tests/support/editortest.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------
// A small writer of bitmap files whose every pixel has a colour the test can compute.

struct Bmp {
  int bits = 24;                              // bits per pixel
  int width = 4;                              // pixels
  int height = 3;                             // rows; negative: stored top first
  int headerSize = 40;                        // information header bytes
  DWORD compression = BI_RGB;                 // BI_RGB or BI_BITFIELDS
  DWORD masks[3] = {0, 0, 0};                 // red, green and blue masks with bit fields
  int tableEntries = -1;                      // colours written; -1: 2^bits up to 8 bits, none above
  DWORD clrUsed = 0;                          // the colours-used field
  COLORREF (*colour)(int x, int y) = nullptr; // the colours of 24 and 32 bits, if not the default
};

int TableSize(const Bmp &b) { return b.tableEntries >= 0 ? b.tableEntries : b.bits <= 8 ? 1 << b.bits : 0; }

COLORREF PaletteColour(int i) { return RGB((i * 37) & 255, (i * 91) & 255, (255 - i * 53) & 255); }

int IndexAt(const Bmp &b, int x, int y) { return (x * 3 + y * 5) % TableSize(b); }

int Scale(DWORD value, DWORD top) { return static_cast<int>(value * 255 / top); }

// The colour the picture has at (x, y), y counted from the top.
COLORREF Expected(const Bmp &b, int x, int y) {
  switch (b.bits) {
  case 1:
  case 4:
  case 8: return PaletteColour(IndexAt(b, x, y));
  case 16: {
    bool six = b.compression == BI_BITFIELDS;
    DWORD r = (x * 3) % 32, g = (y * 7) % (six ? 64 : 32), bl = (x + y) % 32;
    return RGB(Scale(r, 31), Scale(g, six ? 63 : 31), Scale(bl, 31));
  }
  default:
    return b.colour ? b.colour(x, y) : RGB((x * 40 + 3) & 255, (y * 60 + 5) & 255, (x * y * 9 + 7) & 255);
  }
}

void Put32(std::string &s, std::size_t at, DWORD v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string &s, std::size_t at, WORD v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}

std::string PixelRow(const Bmp &b, int y) {
  std::size_t stride = (static_cast<std::size_t>(b.width) * b.bits + 31) / 32 * 4;
  std::string row(stride, '\0');
  for (int x = 0; x < b.width; ++x) {
    COLORREF c = Expected(b, x, y);
    switch (b.bits) {
    case 1:
    case 4:
    case 8: {
      int index = IndexAt(b, x, y);
      int perByte = 8 / b.bits;
      int shift = 8 - b.bits * (x % perByte + 1);
      row[x / perByte] = static_cast<char>(row[x / perByte] | (index << shift));
      break;
    }
    case 16: {
      bool six = b.compression == BI_BITFIELDS;
      DWORD r = (x * 3) % 32, g = (y * 7) % (six ? 64 : 32), bl = (x + y) % 32;
      Put16(row, 2 * x, static_cast<WORD>(six ? (r << 11 | g << 5 | bl) : (r << 10 | g << 5 | bl)));
      break;
    }
    case 24:
      row[3 * x] = static_cast<char>(GetBValue(c));
      row[3 * x + 1] = static_cast<char>(GetGValue(c));
      row[3 * x + 2] = static_cast<char>(GetRValue(c));
      break;
    default: {
      DWORD v = 0;
      if (b.compression == BI_BITFIELDS) {
        auto place = [](DWORD mask, int value) {
          int shift = 0;
          while (!((mask >> shift) & 1)) ++shift;
          return static_cast<DWORD>(value) << shift;
        };
        v = place(b.masks[0], GetRValue(c)) | place(b.masks[1], GetGValue(c)) |
            place(b.masks[2], GetBValue(c));
      } else {
        v = static_cast<DWORD>(GetBValue(c)) | static_cast<DWORD>(GetGValue(c)) << 8 |
            static_cast<DWORD>(GetRValue(c)) << 16;
      }
      Put32(row, 4 * x, v);
      break;
    }
    }
  }
  return row;
}

std::string WriteBmp(const Bmp &b) {
  bool fields = b.compression == BI_BITFIELDS;
  std::size_t masksAfter = fields && b.headerSize < 52 ? 12 : 0;
  std::size_t tableAt = 14 + static_cast<std::size_t>(b.headerSize) + masksAfter;
  std::size_t pixelAt = tableAt + 4 * static_cast<std::size_t>(TableSize(b));
  std::string s(pixelAt, '\0');
  s[0] = 'B';
  s[1] = 'M';
  Put32(s, 10, static_cast<DWORD>(pixelAt));
  Put32(s, 14, static_cast<DWORD>(b.headerSize));
  Put32(s, 18, static_cast<DWORD>(b.width));
  Put32(s, 22, static_cast<DWORD>(b.height));
  Put16(s, 26, 1);
  Put16(s, 28, static_cast<WORD>(b.bits));
  Put32(s, 30, b.compression);
  Put32(s, 46, b.clrUsed);
  for (int i = 0; fields && i < 3; ++i) Put32(s, 54 + 4 * i, b.masks[i]);
  for (int i = 0; i < TableSize(b); ++i) {
    COLORREF c = PaletteColour(i);
    s[tableAt + 4 * i] = static_cast<char>(GetBValue(c));
    s[tableAt + 4 * i + 1] = static_cast<char>(GetGValue(c));
    s[tableAt + 4 * i + 2] = static_cast<char>(GetRValue(c));
  }
  int rows = b.height < 0 ? -b.height : b.height;
  for (int i = 0; i < rows; ++i) s += PixelRow(b, b.height < 0 ? i : rows - 1 - i);
  Put32(s, 2, static_cast<DWORD>(s.size()));
  return s;
}

// Loads a file into the preview slot (the text slot needs a window); returns the slot.
const BackgroundSlot &LoadPreview(const std::string &name) {
  ReleaseBackground(BACKGROUND_PREVIEW);
  SetBackgroundPreview(BACKGROUND_PREVIEW, name.c_str());
  HDC screen = GetDC(HWND());
  RECT r{0, 0, 1, 1};
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP target = CreateCompatibleBitmap(screen, 1, 1);
  HGDIOBJ old = SelectObject(memory, target);
  PaintBackground(memory, BACKGROUND_PREVIEW, &r, 0);
  SelectObject(memory, old);
  DeleteObject(target);
  DeleteDC(memory);
  ReleaseDC(HWND(), screen);
  return BackgroundSlots[BACKGROUND_PREVIEW];
}

// Every pixel of the loaded picture compared with what the writer put there; the first
// difference in *where.
bool PictureIs(const BackgroundSlot &slot, int width, int height,
               const std::function<COLORREF(int, int)> &want, std::string *where) {
  if (!slot.bitmap || slot.width != width || slot.height != height) {
    *where = "size " + std::to_string(slot.width) + "x" + std::to_string(slot.height);
    return false;
  }
  HDC screen = GetDC(HWND());
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, slot.bitmap);
  bool same = true;
  int step = width > 64 ? width / 61 : 1;
  for (int y = 0; y < height && same; ++y)
    for (int x = 0; x < width && same; x += step)
      if (GetPixel(memory, x, y) != want(x, y)) {
        char text[96];
        std::snprintf(text, sizeof text, "(%d,%d) is %06lx, wanted %06lx", x, y,
                      static_cast<unsigned long>(GetPixel(memory, x, y)),
                      static_cast<unsigned long>(want(x, y)));
        *where = text;
        same = false;
      }
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(HWND(), screen);
  return same;
}

class BackgroundFiles : public ::testing::Test {
protected:
  void TearDown() override {
    ReleaseBackgrounds();
    SetPaletteDeviceForTests(false);
  }
};

TEST_F(BackgroundFiles, PlainFormsLoadWithEveryPixelInPlace) {
  struct Case {
    const char *what;
    Bmp bmp;
  };
  auto fields16 = [] {
    Bmp b{16, 9, 4};
    b.compression = BI_BITFIELDS;
    b.masks[0] = 0xF800;
    b.masks[1] = 0x07E0;
    b.masks[2] = 0x001F;
    return b;
  };
  auto fields32 = [] {
    Bmp b{32, 6, 3};
    b.compression = BI_BITFIELDS;
    b.masks[0] = 0x000000FF; // red in the lowest byte: the masks must be used
    b.masks[1] = 0x0000FF00;
    b.masks[2] = 0x00FF0000;
    return b;
  };
  auto with = [](Bmp b, std::function<void(Bmp &)> change) {
    change(b);
    return b;
  };
  const Case cases[] = {
      {"1 bit, colours-used 0", Bmp{1, 13, 3}},
      {"1 bit, colours-used 2", with(Bmp{1, 9, 2}, [](Bmp &b) { b.clrUsed = 2; })},
      {"4 bits, full table", Bmp{4, 7, 5}},
      {"4 bits, short table", with(Bmp{4, 7, 5}, [](Bmp &b) { b.tableEntries = 6, b.clrUsed = 6; })},
      {"8 bits, colours-used 0", Bmp{8, 11, 4}},
      {"8 bits, short table", with(Bmp{8, 11, 4}, [](Bmp &b) { b.tableEntries = 20, b.clrUsed = 20; })},
      {"16 bits 5-5-5", Bmp{16, 9, 4}},
      {"16 bits 5-6-5 bit fields", fields16()},
      {"24 bits, padded rows", Bmp{24, 5, 3}},
      {"32 bits", Bmp{32, 6, 3}},
      {"32 bits, bit fields", fields32()},
      {"top-down 24 bits", Bmp{24, 5, -4}},
      {"top-down 8 bits", Bmp{8, 3, -3}},
      {"1 by 1", Bmp{24, 1, 1}},
      {"32767-wide strip", Bmp{24, 32767, 1}},
      {"108-byte header, bit fields", with(fields16(), [](Bmp &b) { b.headerSize = 108; })},
      {"124-byte header, 24 bits", with(Bmp{24, 4, 2}, [](Bmp &b) { b.headerSize = 124; })},
      {"124-byte header, 32-bit fields", with(fields32(), [](Bmp &b) { b.headerSize = 124; })},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteWholeFile("picture.bmp", WriteBmp(c.bmp)));
    const BackgroundSlot &slot = LoadPreview("picture.bmp");
    ASSERT_TRUE(slot.loaded);
    int rows = c.bmp.height < 0 ? -c.bmp.height : c.bmp.height;
    std::string where;
    EXPECT_TRUE(PictureIs(
        slot, c.bmp.width, rows, [&](int x, int y) { return Expected(c.bmp, x, y); }, &where))
        << where;
  }
  std::remove("picture.bmp");
}

// ImageMagick's own output, from a PPM whose pixels the test knows.
TEST_F(BackgroundFiles, WhatImageMagickWritesLoads) {
  const char *tool = access("/usr/bin/convert", X_OK) == 0 ? "/usr/bin/convert" : "convert";
  if (std::system((std::string(tool) + " -version >/dev/null 2>&1").c_str()) != 0)
    GTEST_SKIP() << "ImageMagick's convert is not installed";
  constexpr int W = 23, H = 9;
  auto colour = [](int x, int y) { return RGB((x * 11) & 255, (y * 29) & 255, (x * y * 3) & 255); };
  std::string ppm = "P6\n" + std::to_string(W) + " " + std::to_string(H) + "\n255\n";
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      ppm += static_cast<char>(GetRValue(colour(x, y)));
      ppm += static_cast<char>(GetGValue(colour(x, y)));
      ppm += static_cast<char>(GetBValue(colour(x, y)));
    }
  ASSERT_TRUE(WriteWholeFile("source.ppm", ppm));
  // The default form (a long header), the classic 40-byte form, and a 256-colour one.
  const char *forms[] = {"made.bmp", "BMP3:made.bmp", "-type Palette -compress None BMP3:made.bmp"};
  for (const char *form : forms) {
    SCOPED_TRACE(form);
    std::string command = std::string(tool) + " source.ppm " + form + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const BackgroundSlot &slot = LoadPreview("made.bmp");
    std::string where;
    EXPECT_TRUE(PictureIs(slot, W, H, colour, &where)) << where;
  }
  // Its 256-colour default is run-length compressed, a form that is refused.
  ASSERT_EQ(std::system((std::string(tool) + " source.ppm -type Palette BMP3:made.bmp").c_str()), 0);
  EXPECT_TRUE(LoadPreview("made.bmp").failed);
  std::remove("source.ppm");
  std::remove("made.bmp");
}

// Files that state sizes they do not have, or forms that are not supported, are refused
// before anything is read past them: the slot fails and the paint reports no picture.
TEST_F(BackgroundFiles, HostileAndUnsupportedFilesAreRefused) {
  const std::string good8 = WriteBmp(Bmp{8, 8, 8});
  const std::string good24 = WriteBmp(Bmp{24, 8, 8});
  auto patched = [](std::string s, std::size_t at, DWORD v, int bytes = 4) {
    char field[4];
    for (int i = 0; i < 4; ++i) field[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    s.replace(at, static_cast<std::size_t>(bytes), field, static_cast<std::size_t>(bytes));
    return s;
  };
  std::string huge = patched(patched(good24, 18, 10000), 22, 10000);
  huge.resize(1 << 20, 'x');
  // The 12-byte form: an 8 x 8 picture of 24 bits.
  std::string core = good24.substr(0, 14);
  core[10] = 26;
  const char coreHeader[12] = {12, 0, 0, 0, 8, 0, 8, 0, 1, 0, 24, 0};
  core.append(coreHeader, sizeof coreHeader);
  core.append(8 * 24, '\x55');
  std::string bigData = WriteBmp(Bmp{24, 3000, 1112}); // 9000-byte rows: 10,008,000 bytes
  Bmp overlapping{16, 4, 4};
  overlapping.compression = BI_BITFIELDS;
  overlapping.masks[0] = 0xFC00, overlapping.masks[1] = 0x07E0, overlapping.masks[2] = 0x001F;
  Bmp gapped = overlapping;
  gapped.masks[0] = 0xA800;
  struct Case {
    const char *what;
    std::string bytes;
  };
  const Case cases[] = {
      {"not a bitmap", "just some text\n"},
      {"empty", ""},
      {"cut inside the file header", good24.substr(0, 10)},
      {"colours-used 0x40000000", patched(good8, 46, 0x40000000)},
      {"colours-used above 2^bits", patched(WriteBmp(Bmp{4, 4, 4}), 46, 17)},
      {"10000 x 10000 x 24 over 1 MB", huge},
      {"12-byte header", core},
      {"header larger than the file", patched(good24, 14, 5000)},
      {"2 planes", patched(good24, 26, 2, 2)},
      {"7 bits", patched(good24, 28, 7, 2)},
      {"pixel offset past the end", patched(good24, 10, static_cast<DWORD>(good24.size() + 10))},
      {"pixel offset inside the header", patched(good24, 10, 20)},
      {"pixel offset inside the colour table", patched(good8, 10, 14 + 40 + 100)},
      {"cut inside the colour table", good8.substr(0, 14 + 40 + 100)},
      {"pixel rows cut short", good24.substr(0, good24.size() - 5)},
      {"height -2147483648", patched(good24, 22, 0x80000000u)},
      {"width 0", patched(good24, 18, 0)},
      {"width 32768", patched(good24, 18, 32768)},
      {"pixel data above 10000000 bytes", bigData},
      {"run-length compressed", patched(good8, 30, BI_RLE8)},
      {"bit fields for 24 bits", patched(good24, 30, BI_BITFIELDS)},
      {"overlapping masks", WriteBmp(overlapping)},
      {"a mask with a gap", WriteBmp(gapped)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteWholeFile("hostile.bmp", c.bytes));
    const BackgroundSlot &slot = LoadPreview("hostile.bmp");
    EXPECT_FALSE(slot.loaded);
    EXPECT_TRUE(slot.failed);
    EXPECT_FALSE(slot.bitmap);
  }
  std::remove("hostile.bmp");
  // A directory and a FIFO are refused without opening them (an open of a FIFO would wait).
  ASSERT_EQ(mkdir("folder.bmp", 0700), 0);
  EXPECT_TRUE(LoadPreview("folder.bmp").failed);
  rmdir("folder.bmp");
  ASSERT_EQ(mkfifo("pipe.bmp", 0600), 0);
  EXPECT_TRUE(LoadPreview("pipe.bmp").failed);
  std::remove("pipe.bmp");
  EXPECT_TRUE(LoadPreview("missing.bmp").failed);
}

TEST_F(BackgroundFiles, PaletteDevicesGetThePicturesColoursOrTheCube) {
  SetPaletteDeviceForTests(true);
  Bmp eight{8, 4, 4};
  eight.tableEntries = 20;
  eight.clrUsed = 20;
  ASSERT_TRUE(WriteWholeFile("eight.bmp", WriteBmp(eight)));
  const BackgroundSlot &slot = LoadPreview("eight.bmp");
  ASSERT_TRUE(slot.palette);
  std::vector<PALETTEENTRY> entries(300);
  ASSERT_EQ(GetPaletteEntries(slot.palette, 0, 300, entries.data()), 20u);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue), PaletteColour(i)) << i;
  }

  ASSERT_TRUE(WriteWholeFile("true.bmp", WriteBmp(Bmp{24, 4, 4})));
  const BackgroundSlot &cube = LoadPreview("true.bmp");
  ASSERT_TRUE(cube.palette);
  ASSERT_EQ(GetPaletteEntries(cube.palette, 0, 300, entries.data()), 231u);
  const BYTE levels[] = {0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF};
  const BYTE greys[] = {0x0D, 0x19, 0x26, 0x3F, 0x4C, 0x59, 0x72, 0x7F,
                        0x8C, 0xA5, 0xB2, 0xBF, 0xD8, 0xE5, 0xF2};
  for (int i = 0; i < 216; ++i) {
    EXPECT_EQ(RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue),
              RGB(levels[i / 36], levels[i / 6 % 6], levels[i % 6]))
        << i;
  }
  for (int i = 0; i < 15; ++i) EXPECT_EQ(entries[216 + i].peRed, greys[i]) << i;

  // A true-colour screen gets no palette at all.
  SetPaletteDeviceForTests(false);
  EXPECT_FALSE(LoadPreview("true.bmp").palette);
  std::remove("eight.bmp");
  std::remove("true.bmp");
}

// ---------------------------------------------------------------------------------------
// The running editor.

constexpr int PICTURE_W = 100;
constexpr int PICTURE_H = 50;
constexpr COLORREF PLAIN = RGB(0, 200, 0);

COLORREF Tile(int x, int y) { return RGB((x * 2 + 10) & 255, (y * 5) & 255, (200 - x) & 255); }

// The window the cases run in: the size they were measured in, and the one a first start
// gets on a 1280 x 1024 screen (the default rectangle is scaled to the screen).
struct WindowSize {
  int width;
  int height;
};
void PrintTo(const WindowSize &size, std::ostream *os) { *os << size.width << "x" << size.height; }
constexpr WindowSize WindowSizes[] = {{400, 300}, {800, 640}};

class BackgroundScreen : public EditorTest, public ::testing::WithParamInterface<WindowSize> {
protected:
  void SetUp() override {
    std::string bytes;
    for (int i = 0; i < 300; ++i) bytes += i == 120 ? std::string(400, 'w') + "\n" : "ab\n";
    text = bytes;
    ASSERT_TRUE(WriteWholeFile("tiles.txt", bytes));
    Bmp picture{24, PICTURE_W, PICTURE_H};
    picture.colour = Tile;
    std::string file = WriteBmp(picture);
    ASSERT_TRUE(WriteWholeFile("tiles.bmp", file));
    WriteProfileString(ProfileSection, "Width", std::to_string(GetParam().width).c_str());
    WriteProfileString(ProfileSection, "Height", std::to_string(GetParam().height).c_str());
    StartWith("tiles.txt");
    Type("\x1b");
    BackgroundColor = PLAIN;
    Choose("tiles.bmp");
  }
  void TearDown() override {
    EditorTest::TearDown();
    BitmapFile[0] = 0;
    RefreshBackground = false;
    ReleaseBackgrounds();
  }
  // A new choice of picture, as the settings make it.
  void Choose(const char *name) {
    std::snprintf(BitmapFile, sizeof BitmapFile, "%s", name);
    ReleaseBackground(BACKGROUND_TEXT);
    RedrawAll();
    Drain();
  }
  RECT Area() {
    RECT r = ClientRect;
    TextAreaRect(&r, false);
    return r;
  }
  // The colour the picture should show at a client point.
  COLORREF Model(int x, int y) {
    RECT r = Area();
    int firstX = -static_cast<int>(HorizontalOffset % pictureW) + (VersionWord >= VERSION_NEW_LOOK ? 2 : 0);
    long long row = static_cast<long long>(RowHeight) * FirstLineNumber + (y - r.top);
    int px = ((x - firstX) % pictureW + pictureW) % pictureW;
    return Tile(px, static_cast<int>(row % pictureH));
  }
  // Sample points right of the short lines' text, away from the frame, rows from `fromRow`.
  int Mismatches(int fromRow = 0, int toRow = INT_MAX) {
    RECT r = Area();
    HDC hdc = GetDC(MainWindow);
    int bad = 0;
    int top = r.top + 4 + RowHeight * fromRow;
    int bottom = toRow == INT_MAX ? r.bottom - 4 : r.top + RowHeight * toRow;
    for (int y = top; y < bottom; y += 3)
      for (int x = r.left + 200; x < r.right - 8; x += 7) bad += GetPixel(hdc, x, y) != Model(x, y);
    ReleaseDC(MainWindow, hdc);
    return bad;
  }
  std::string text;
  int pictureW = PICTURE_W, pictureH = PICTURE_H; // the picture shown
};

TEST_P(BackgroundScreen, ThePictureTilesTheTextAreaAndScrollsWithTheText) {
  ASSERT_TRUE(BackgroundSlots[BACKGROUND_TEXT].loaded);
  ASSERT_TRUE(BackgroundSlots[BACKGROUND_TEXT].tiles) << "a small picture is copied from a repeat";
  EXPECT_EQ(Mismatches(), 0) << "the first screen";

  // One line down: the same pixels, RowHeight higher.
  RECT r = Area();
  HDC hdc = GetDC(MainWindow);
  std::vector<COLORREF> before;
  for (int y = r.top + 4 + RowHeight; y < r.bottom - 4; y += 3)
    before.push_back(GetPixel(hdc, r.right - 30, y));
  ReleaseDC(MainWindow, hdc);
  Type("\x05"); // Ctrl+E
  ASSERT_EQ(FirstLineNumber, 1u);
  hdc = GetDC(MainWindow);
  std::size_t k = 0;
  int moved = 0;
  for (int y = r.top + 4; y < r.bottom - 4 - RowHeight; y += 3, ++k)
    moved += GetPixel(hdc, r.right - 30, y) == before[k];
  ReleaseDC(MainWindow, hdc);
  EXPECT_EQ(moved, static_cast<int>(k)) << "the picture moved up by one row height";
  EXPECT_EQ(Mismatches(), 0) << "after Ctrl+E";

  Type("\x06"); // Ctrl+F
  EXPECT_EQ(Mismatches(), 0) << "after Ctrl+F";
  Type("G");
  ASSERT_GT(FirstLineNumber, 200u);
  EXPECT_EQ(Mismatches(), 0) << "after G, first line " << FirstLineNumber;
  Type("\x19\x19\x19"); // Ctrl+Y, back up row by row
  EXPECT_EQ(Mismatches(), 0) << "after Ctrl+Y";

  // Sideways: the long line 121 scrolls the view; the other rows show the picture moved.
  Type("121G$");
  ASSERT_GT(HorizontalOffset, 0);
  int longRow = CursorRow;
  EXPECT_EQ(Mismatches(0, longRow), 0) << "above the long line, offset " << HorizontalOffset;
  EXPECT_EQ(Mismatches(longRow + 1), 0) << "below the long line";
  Type("0");
  EXPECT_EQ(HorizontalOffset, 0);
  EXPECT_EQ(Mismatches(0, longRow) + Mismatches(longRow + 1), 0) << "back at the left";
}

// A picture large enough to be copied from directly (small ones are copied from a repeat).
TEST_P(BackgroundScreen, ALargePictureTilesAndScrollsTheSameWay) {
  Bmp large{24, 300, 270};
  large.colour = Tile;
  ASSERT_TRUE(WriteWholeFile("large.bmp", WriteBmp(large)));
  pictureW = 300, pictureH = 270;
  Choose("large.bmp");
  ASSERT_FALSE(BackgroundSlots[BACKGROUND_TEXT].tiles);
  EXPECT_EQ(Mismatches(), 0);
  Type("\x05\x06G");
  EXPECT_EQ(Mismatches(), 0) << "first line " << FirstLineNumber;
  std::remove("large.bmp");
}

TEST_P(BackgroundScreen, TextAndSelectionArePaintedOverThePicture) {
  Type("121G");
  Key(VK_RIGHT, TEST_MOD_SHIFT);
  Key(VK_RIGHT, TEST_MOD_SHIFT);
  Key(VK_RIGHT, TEST_MOD_SHIFT);
  ASSERT_GT(SelectionLength, 0u);
  RECT row{Area().left + 2, RowTop(CursorRow, false), Area().left + 200,
           RowTop(CursorRow, false) + RowHeight};
  HDC hdc = GetDC(MainWindow);
  int selected = 0, ink = 0;
  for (int y = row.top; y < row.bottom; ++y)
    for (int x = row.left; x < row.right; ++x) {
      COLORREF c = GetPixel(hdc, x, y);
      selected += c == SelectedBackground;
      ink += c == TextColor;
    }
  ReleaseDC(MainWindow, hdc);
  EXPECT_GT(selected, 0) << "the selection's background covers the picture";
  EXPECT_GT(ink, 0) << "the text is drawn on the picture";
  EXPECT_EQ(Mismatches(0, CursorRow) + Mismatches(CursorRow + 1), 0) << "the other rows show the picture";
}

// Opening a line moves the rows below it with their old piece of the picture; with the
// refresh setting on, the idle passes repaint them one by one until none is marked.
TEST_P(BackgroundScreen, MovedRowsAreRefreshedWhenIdleOnlyWithTheSetting) {
  auto marked = [] {
    int n = 0;
    for (int i = 0; i < RowCount; ++i) n += (ScreenRows[i].flags & ROW_REFRESH_BACKGROUND) != 0;
    return n;
  };
  Type("3Go\x1b");
  EXPECT_GT(Mismatches(CursorRow + 1), 0) << "without the setting the moved rows keep the old phase";

  RefreshBackground = true;
  Type("o\x1b");
  // The program's own loop, which shows the caret again once the queue is empty, runs
  // until a timer ends it two ticks after the refresh.
  static int quietTicks;
  quietTicks = 0;
  SetTimer(HWND(), 1, 50, [](HWND, UINT, UINT, DWORD) {
    if (IdleRefreshPending || ++quietTicks < 2) return;
    KillTimer(HWND(), 1);
    PostQuitMessage(0);
  });
  PumpMessages(true);
  EXPECT_EQ(marked(), 0) << "every marked row was refreshed";
  EXPECT_FALSE(IdleRefreshPending);
  EXPECT_EQ(Mismatches(), 0);
  EXPECT_TRUE(CaretShown) << "the caret comes back after the last row";
}

TEST_P(BackgroundScreen, AFileThatIsNoBitmapIsTriedOnceUntilChosenAgain) {
  ASSERT_TRUE(WriteWholeFile("later.bmp", "not yet a picture"));
  Choose("later.bmp");
  EXPECT_TRUE(BackgroundSlots[BACKGROUND_TEXT].failed);
  RECT r = Area();
  HDC hdc = GetDC(MainWindow);
  EXPECT_EQ(GetPixel(hdc, r.right - 30, r.bottom - 20), PLAIN);
  ReleaseDC(MainWindow, hdc);
  // The file becomes a picture, but the failure is remembered through every erase...
  std::string picture;
  ASSERT_TRUE(ReadWholeFile("tiles.bmp", picture));
  ASSERT_TRUE(WriteWholeFile("later.bmp", picture));
  RedrawAll();
  Drain();
  Type("\x06\x02");
  hdc = GetDC(MainWindow);
  EXPECT_EQ(GetPixel(hdc, r.right - 30, r.bottom - 20), PLAIN);
  ReleaseDC(MainWindow, hdc);
  EXPECT_FALSE(BackgroundInUse());
  // ...until the picture is chosen again.
  Choose("later.bmp");
  EXPECT_TRUE(BackgroundSlots[BACKGROUND_TEXT].loaded);
  EXPECT_EQ(Mismatches(), 0);
  std::remove("later.bmp");
}

TEST_P(BackgroundScreen, TheEndOfTheWindowReleasesThePicture) {
  ASSERT_TRUE(BackgroundSlots[BACKGROUND_TEXT].bitmap);
  SendMessage(MainWindow, WM_PALETTECHANGED, 0, 0);
  Drain();
  EXPECT_EQ(Mismatches(), 0) << "the picture is painted again after a palette change";
  DestroyWindow(MainWindow);
  Drain();
  EXPECT_FALSE(BackgroundSlots[BACKGROUND_TEXT].bitmap);
  EXPECT_FALSE(BackgroundSlots[BACKGROUND_TEXT].loaded);
}

INSTANTIATE_TEST_SUITE_P(Windows, BackgroundScreen, ::testing::ValuesIn(WindowSizes),
                         [](const ::testing::TestParamInfo<WindowSize> &info) {
                           return "W" + std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

} // namespace
