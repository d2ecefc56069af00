// UTF-8 characters the text font lacks are drawn with glyphs of other installed fonts, as
// the X server shows them: a copy of this test program runs the editor on an Xvfb display
// (GlyphRole) on a line of CJK characters and an emoji, and the test takes a screenshot of
// the display with ImageMagick and looks at each character's cells.
#include "tests/desktop/desktoptest.h"

#include "app/pump.h"
#include "display/screenrows.h"
#include "platform/user.h"
#include "store/charclass.h"
#include "tests/support/testutil.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// 日 本 語 😀 (two cells each), a space, "ab".
const std::string GLYPH_LINE = "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xf0\x9f\x98\x80 ab\n";

class GlyphRole : public DesktopTest {};

TEST_F(GlyphRole, Editor) {
  const char *dir = std::getenv("OLMAR_GLYPH_DIR");
  if (!dir) GTEST_SKIP() << "the editor of Utf8Glyphs.DrawnFromInstalledFonts";
  std::string shared = dir;
  setenv("LC_CTYPE", "C.UTF-8", 1); // a UTF-8 locale (the test main chose the C locale)
  Start(GLYPH_LINE);
  ASSERT_EQ(CharSetMode, CHARSET_UTF8) << "a UTF-8 file in a UTF-8 locale";
  RunFor(300);
  POINT origin{0, 0};
  ClientToScreen(MainWindow, &origin);
  std::ostringstream geometry;
  geometry << origin.x << " " << origin.y << " " << LeftMargin << " " << AverageWidth << " " << RowHeight
           << " " << RowTop(0, false);
  ASSERT_TRUE(WriteWholeFile(shared + "/geometry", geometry.str()));
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!FileExists(shared + "/quit") && std::chrono::steady_clock::now() < end) RunFor(20);
}

// An RGB screenshot read from a binary PPM file.
struct Picture {
  int width = 0, height = 0;
  std::string rgb;
  bool Load(const std::string &path) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    std::istringstream in(bytes);
    std::string magic;
    int most = 0;
    in >> magic >> width >> height >> most;
    if (magic != "P6" || most != 255) return false;
    in.get();
    rgb = bytes.substr(static_cast<std::size_t>(in.tellg()));
    return rgb.size() >= static_cast<std::size_t>(width) * height * 3;
  }
  unsigned Pixel(int x, int y) const {
    std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return (static_cast<unsigned char>(rgb[i]) << 16) | (static_cast<unsigned char>(rgb[i + 1]) << 8) |
           static_cast<unsigned char>(rgb[i + 2]);
  }
};

bool FontHas(const char *charset) {
  std::string command = std::string("fc-list ':charset=") + charset + "' family | grep -q .";
  return std::system(command.c_str()) == 0;
}

TEST(Utf8Glyphs, DrawnFromInstalledFonts) {
  if (access("/usr/bin/Xvfb", X_OK) != 0 || access("/usr/bin/import", X_OK) != 0)
    GTEST_SKIP() << "Xvfb and ImageMagick are needed";
  if (!FontHas("65e5 672c 8a9e") || !FontHas("1f600"))
    GTEST_SKIP()
        << "no installed font has the CJK characters and the emoji (fonts-noto-cjk, fonts-noto-color-emoji)";
  std::string shared = TestDir() + "/glyphs";
  ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
  std::string display;
  int server = StartXvfb(&display);
  ASSERT_GT(server, 0);
  int editor = Spawn({SelfPath(), "--gtest_filter=GlyphRole.Editor"},
                     {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "OLMAR_GLYPH_DIR=" + shared});
  bool ready = WaitForFile(shared + "/geometry", 30);
  usleep(500000);
  std::string command = "import -display " + display + " -window root -depth 8 ppm:" + shared + "/screen.ppm";
  int shot = ready ? std::system(command.c_str()) : -1;
  WriteWholeFile(shared + "/quit", "");
  waitpid(editor, nullptr, 0);
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  ASSERT_TRUE(ready);
  ASSERT_EQ(shot, 0) << command;

  std::string g;
  ASSERT_TRUE(ReadWholeFile(shared + "/geometry", g));
  std::istringstream in(g);
  int originX, originY, margin, width, height, rowTop;
  in >> originX >> originY >> margin >> width >> height >> rowTop;
  Picture picture;
  ASSERT_TRUE(picture.Load(shared + "/screen.ppm"));
  int top = originY + rowTop;
  unsigned background = picture.Pixel(originX + margin + 40 * width, top + height / 2);
  // The pixels of cells [first, first + cells) of row 0, as a string of "ink or not".
  auto Cells = [&](int first, int cells) {
    std::string ink;
    for (int y = top; y < top + height; ++y)
      for (int x = originX + margin + first * width; x < originX + margin + (first + cells) * width; ++x)
        ink += picture.Pixel(x, y) != background ? '#' : '.';
    return ink;
  };
  auto Inked = [](const std::string &cells) {
    std::size_t n = 0;
    for (char c : cells) n += c == '#';
    return n;
  };
  const std::string sun = Cells(0, 2), book = Cells(2, 2), word = Cells(4, 2), face = Cells(6, 2);
  for (const std::string *glyph : {&sun, &book, &word, &face}) EXPECT_GT(Inked(*glyph), 10u);
  // A missing glyph is drawn as the same box for every character; these differ.
  EXPECT_NE(sun, book);
  EXPECT_NE(book, word);
  EXPECT_NE(sun, word);
  EXPECT_NE(face, sun);
  // "ab" stands at cells 9 and 10 (the wide characters took two cells each) and nothing
  // follows it: no escapes of the bytes.
  EXPECT_GT(Inked(Cells(9, 1)), 3u) << "a";
  EXPECT_GT(Inked(Cells(10, 1)), 3u) << "b";
  EXPECT_EQ(Inked(Cells(8, 1)), 0u) << "the space";
  EXPECT_EQ(Inked(Cells(12, 20)), 0u) << "nothing after the line's characters";
}

} // namespace
