// The toolbar sheet (bitmap 100) and the icon (icon 100): header, size and the layout the
// toolbar reads (button images at the table's x, rows at y 0, 21 and 42, the checked
// columns at 362 and 386).
#include "restest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

// Decodes the embedded toolbar bitmap and icon straight from their bytes, without any drawing
// call. ReadHeader lifts out the fields that give size and format, and Pixel uses width and height
// to find the palette index of one dot, so the artwork is judged by index and not by colour. The
// offsets assume a 40-byte header followed at once by 16 palette entries, which the size checks
// confirm. The fixture fetches the sheet again before each of its tests.
struct DibHeader {
  DWORD size;
  LONG width;
  LONG height;
  WORD planes;
  WORD bitCount;
  DWORD compression;
  DWORD imageSize;
  LONG xPels, yPels;
  DWORD colorsUsed, colorsImportant;
};

// Fields are copied one by one from their fixed offsets, so neither the alignment of the bytes nor
// padding in the struct matters. The resource must hold at least 36 bytes; fields not copied stay
// zero.
DibHeader ReadHeader(const BinaryResource &r) {
  DibHeader h{};
  std::memcpy(&h.size, r.bytes, 4);
  std::memcpy(&h.width, r.bytes + 4, 4);
  std::memcpy(&h.height, r.bytes + 8, 4);
  std::memcpy(&h.planes, r.bytes + 12, 2);
  std::memcpy(&h.bitCount, r.bytes + 14, 2);
  std::memcpy(&h.compression, r.bytes + 16, 4);
  std::memcpy(&h.imageSize, r.bytes + 20, 4);
  std::memcpy(&h.colorsUsed, r.bytes + 32, 4);
  return h;
}

constexpr std::size_t kPaletteBytes = 16 * 4;

// Colour index of pixel (x, y), y counted from the top, of a 4-bit bottom-up DIB.
int Pixel(const BinaryResource &r, const DibHeader &h, int x, int y) {
  // Rows are padded to whole 32-bit units: a width of 410 needs 1640 bits, which rounds up to 52
  // units or 208 bytes.
  std::size_t stride = ((static_cast<std::size_t>(h.width) * 4 + 31) / 32) * 4;
  // The bottom row is stored first, so y 0 lies at height - 1 rows into the data. No range check
  // is made: x and y must lie inside the image.
  const BYTE *row = r.bytes + 40 + kPaletteBytes + stride * static_cast<std::size_t>(h.height - 1 - y);
  // Two pixels share a byte, the left one in the high half: x 5 is the low half of byte 2.
  BYTE b = row[x / 2];
  return x % 2 == 0 ? b >> 4 : b & 0x0F;
}

// Neighbours in a group are 24 apart; a step of 34 adds a 10-pixel gap between groups. The last
// button ends at 338 + 24 = 362, where the checked columns begin, and 386 + 24 gives the minimum
// width of 410.
constexpr int kXs[13] = {0, 24, 48, 72, 106, 130, 154, 188, 222, 246, 280, 304, 338};
constexpr int kFrame = 0, kFace = 7, kShadow = 8, kHighlight = 15;

class ToolbarSheet : public ::testing::Test {
protected:
  // A fatal failure here keeps the test body from running, so the tests use sheet without checking
  // it.
  void SetUp() override {
    sheet = FindBitmapResource(RES_TOOLBAR_BITMAP);
    ASSERT_NE(sheet, nullptr);
    header = ReadHeader(*sheet);
  }
  const BinaryResource *sheet = nullptr;
  DibHeader header{};
};

TEST_F(ToolbarSheet, IsA16ColourDibLargeEnoughForTheLayout) {
  EXPECT_EQ(header.size, 40u);
  EXPECT_GE(header.width, 410);
  EXPECT_GE(header.height, 64);
  EXPECT_EQ(header.planes, 1);
  EXPECT_EQ(header.bitCount, 4);
  EXPECT_EQ(header.compression, 0u);
  EXPECT_TRUE(header.colorsUsed == 0 || header.colorsUsed == 16);
  std::size_t stride = ((static_cast<std::size_t>(header.width) * 4 + 31) / 32) * 4;
  EXPECT_EQ(sheet->size, 40 + kPaletteBytes + stride * static_cast<std::size_t>(header.height));
  EXPECT_GE(sheet->size, 1000u) << "shorter sheets are loaded without recolouring";
  EXPECT_EQ(FindBitmapResource(101), nullptr);
  EXPECT_EQ(FindBitmapResource(LANG_BASE_ENGLISH + 100), nullptr);
}

TEST_F(ToolbarSheet, PaletteHoldsTheSystemColourSlots) {
  // entries 0, 4, 7, 8 and 15 are replaced at load time; the sheet's own values are the
  // classic frame, text, face, shadow and highlight colours (B, G, R, 0)
  struct Slot {
    int index;
    BYTE b, g, r;
  };
  const Slot slots[] = {{0, 0, 0, 0}, {7, 192, 192, 192}, {8, 128, 128, 128}, {15, 255, 255, 255}};
  for (const Slot &s : slots) {
    const BYTE *q = sheet->bytes + 40 + 4 * s.index;
    EXPECT_EQ(q[0], s.b) << s.index;
    EXPECT_EQ(q[1], s.g) << s.index;
    EXPECT_EQ(q[2], s.r) << s.index;
    EXPECT_EQ(q[3], 0) << s.index;
  }
}

TEST_F(ToolbarSheet, ButtonsSitAtTheirTableColumnsInThreeRows) {
  for (int x : kXs) {
    // Images are 22 rows high but start 21 apart, so the bottom frame line of one is the top line
    // of the next; the last ends at row 63.
    for (int y : {0, 21, 42}) {
      EXPECT_EQ(Pixel(*sheet, header, x, y), kFrame) << x << "," << y;           // top left corner
      EXPECT_EQ(Pixel(*sheet, header, x + 23, y + 21), kFrame) << x << "," << y; // bottom right corner
    }
    EXPECT_EQ(Pixel(*sheet, header, x + 1, 1), kHighlight) << "normal image raised at " << x;
    EXPECT_EQ(Pixel(*sheet, header, x + 22, 20), kShadow) << x;
    EXPECT_EQ(Pixel(*sheet, header, x + 1, 22), kShadow) << "pressed image sunken at " << x;
    EXPECT_EQ(Pixel(*sheet, header, x + 1, 43), kHighlight) << "disabled image raised at " << x;
  }
  for (int x : {362, 386})
    for (int y : {0, 21, 42}) {
      EXPECT_EQ(Pixel(*sheet, header, x, y), kFrame) << x << "," << y;
      EXPECT_EQ(Pixel(*sheet, header, x + 1, y + 1), kShadow)
          << "checked images are sunken at " << x << "," << y;
    }
}

TEST_F(ToolbarSheet, GapsBetweenButtonGroupsAreFace) {
  // the 363-pixel row is copied as a whole, so the gaps show as the strip's face
  for (int x : {96, 100, 105, 178, 187, 212, 221, 270, 279})
    for (int y : {0, 10, 21, 30, 42, 63}) EXPECT_EQ(Pixel(*sheet, header, x, y), kFace) << x << "," << y;
}

TEST_F(ToolbarSheet, EveryButtonHasItsOwnArtworkAndDisabledImagesAreGrey) {
  std::set<std::string> glyphs;
  for (int x : kXs) {
    std::string normal;
    bool grey = true;
    int shadowPixels = 0;
    // The sample is the 17 by 16 area inside the bevel. Each index becomes a letter from a to p,
    // so whole images can be compared as strings.
    for (int y = 3; y < 19; ++y)
      for (int dx = 4; dx < 21; ++dx) {
        normal += static_cast<char>('a' + Pixel(*sheet, header, x + dx, y));
        int d = Pixel(*sheet, header, x + dx, 42 + y);
        grey = grey && (d == kFace || d == kShadow || d == kHighlight);
        shadowPixels += d == kShadow;
      }
    EXPECT_TRUE(glyphs.insert(normal).second) << "button at " << x << " repeats another's image";
    EXPECT_TRUE(grey) << "disabled image at " << x << " has colours";
    EXPECT_GT(shadowPixels, 10) << "disabled image at " << x << " shows no glyph";
  }
}

TEST(Icon, IsA32By32IconImageWithMask) {
  const BinaryResource *icon = FindIconResource(RES_ICON_MAIN);
  ASSERT_NE(icon, nullptr);
  DibHeader h = ReadHeader(*icon);
  EXPECT_EQ(h.size, 40u);
  EXPECT_EQ(h.width, 32);
  EXPECT_EQ(h.height, 64) << "colour and mask halves";
  EXPECT_EQ(h.bitCount, 4);
  const std::size_t colour = 32 * 16, mask = 32 * 4;
  ASSERT_EQ(icon->size, 40 + kPaletteBytes + colour + mask);
  // The mask follows the colour half: 32 rows of 16 bytes, then 32 rows of 4, 744 bytes with
  // header and palette. A set mask bit lets the background through.
  const BYTE *andMask = icon->bytes + 40 + kPaletteBytes + colour;
  int transparent = 0;
  for (std::size_t i = 0; i < mask; ++i)
    for (int bit = 0; bit < 8; ++bit) transparent += (andMask[i] >> bit) & 1;
  EXPECT_GT(transparent, 100);
  EXPECT_LT(transparent, 32 * 32 - 300) << "the picture covers most of the icon";
  EXPECT_EQ(FindIconResource(101), nullptr);
}

} // namespace
