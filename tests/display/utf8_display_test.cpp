// The display of a UTF-8 text: wide, combining and invalid characters in the caret, the
// column field, the x of positions, the horizontal position motions use, and broken rows,
// all against cells counted from the fixture's pieces.
#include "tests/display/displaytest.h"

#include "command/interp.h"
#include "command/motion.h"
#include "display/caret.h"
#include "display/fonts.h"
#include "display/modes.h"
#include "display/paint.h"
#include "display/status.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "settings/settings.h"
#include "store/charclass.h"
#include "store/textpos.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One character of the fixture line and the cells it is shown in.
struct Piece {
  std::string bytes;
  int cells;
};

// a é 日 😀 e+acute x+two marks, c3 alone, ff, a lone 80, a control, a tab, z
const std::vector<Piece> LINE = {{"a", 1},
                                 {"\xc3\xa9", 1},
                                 {"\xe6\x97\xa5", 2},
                                 {"\xf0\x9f\x98\x80", 2},
                                 {"e\xcc\x81", 1},
                                 {"x\xcc\xa3\xcc\x81", 1},
                                 {"\xc3", 3},
                                 {"\xff", 3},
                                 {"\x80", 3},
                                 {"\x01", 2},
                                 {"\t", 0},
                                 {"z", 1}};

class Utf8DisplayTest : public DisplayTest {
protected:
  void SetUp() override {
    DisplayTest::SetUp();
    std::string line;
    for (const Piece &p : LINE) line += p.bytes;
    Load(line + "\n" + "second\n");
    SetCharSetMode(CHARSET_UTF8, 0);
    LayOut();
  }
  void TearDown() override {
    SetCharSetMode(CHARSET_ANSI, 0);
    DisplayTest::TearDown();
  }
  // The start offset and the cell of each piece (a tab goes to the next multiple of 8).
  struct Place {
    std::uint32_t offset;
    int cell;
    int cells;
  };
  static std::vector<Place> Places() {
    std::vector<Place> out;
    std::uint32_t offset = 0;
    int cell = 0;
    for (const Piece &p : LINE) {
      int cells = p.bytes == "\t" ? (cell / 8 + 1) * 8 - cell : p.cells;
      out.push_back({offset, cell, cells});
      offset += static_cast<std::uint32_t>(p.bytes.size());
      cell += cells;
    }
    return out;
  }
};

TEST_F(Utf8DisplayTest, CaretColumnFieldAndXFollowTheCells) {
  for (const Place &p : Places()) {
    SCOPED_TRACE(p.offset);
    CursorTo(p.offset);
    EXPECT_EQ(CursorRow, 0);
    EXPECT_EQ(CaretX, LeftMargin + p.cell * AverageWidth);
    EXPECT_EQ(CaretWidth, p.cells * AverageWidth);
    char column[16];
    std::snprintf(column, sizeof column, "%03d", p.cell + 1);
    EXPECT_EQ(StatusFieldText(FIELD_COLUMN), column);
    EXPECT_EQ(XOfPosition(0, PosAtOffset(p.offset)), p.cell * AverageWidth);
  }
}

// A position between the bytes of one character stands for that character.
TEST_F(Utf8DisplayTest, APositionInsideACharacterIsShownAtItsStart) {
  std::vector<Place> places = Places();
  for (std::size_t i = 0; i < LINE.size(); ++i) {
    for (std::uint32_t inner = 1; inner < LINE[i].bytes.size(); ++inner) {
      SCOPED_TRACE(places[i].offset + inner);
      CursorTo(places[i].offset + inner);
      EXPECT_EQ(CaretX, LeftMargin + places[i].cell * AverageWidth);
      EXPECT_EQ(XOfPosition(0, PosAtOffset(places[i].offset + inner)), places[i].cell * AverageWidth);
    }
  }
}

// The horizontal position the mouse and vertical motions use lands on whole characters.
TEST_F(Utf8DisplayTest, DesiredXLandsOnTheCharacterUnderIt) {
  for (const Place &p : Places()) {
    for (int into : {0, 1}) {
      // into: a point inside the character's first cell, which must find the character
      SCOPED_TRACE(std::to_string(p.offset) + "+" + std::to_string(into));
      if (p.cells == 1 && into) continue;
      TextPos pos = PosAtOffset(0);
      DesiredX.row = 0;
      DesiredX.x = p.cell * AverageWidth + into * (AverageWidth / 2);
      GoToDesiredX(&pos, 0);
      EXPECT_EQ(PosOffset(&pos), p.offset);
    }
  }
}

// With a proportional font each character takes its own width, as in the other modes: the
// x of every place is the sum of the measured widths before it (the caret's too), an ASCII
// line lies where ANSI mode puts it, and DesiredX comes back to the same place.
TEST_F(Utf8DisplayTest, AProportionalFontGivesCharactersTheirOwnWidths) {
  LOGFONT lf{};
  lf.lfHeight = -14;
  std::strcpy(lf.lfFaceName, "DejaVu Sans");
  ASSERT_TRUE(MakeFont(&TextFont, &lf, &TextRowHeight));
  AverageWidth = 0;
  MeasureAverageWidth(HDC());
  if (FixedPitch) {
    DeleteObject(TextFont);
    TextFont = HFONT();
    GTEST_SKIP() << "DejaVu Sans is not installed: no proportional font";
  }
  // W i é W 日 i+acute x
  const std::vector<std::string> pieces = {"W", "i", "\xc3\xa9", "W", "\xe6\x97\xa5", "i\xcc\x81", "x"};
  std::string line;
  for (const std::string &p : pieces) line += p;
  Load(line + "\n");
  SetCharSetMode(CHARSET_UTF8, 0);
  LayOut();
  HDC dc = GetDC(HWND());
  HGDIOBJ old = SelectObject(dc, TextFont);
  std::vector<int> widths;
  for (const std::string &p : pieces) {
    SIZE size{};
    ASSERT_TRUE(GetTextExtentUtf8(dc, p.data(), static_cast<int>(p.size()), &size));
    widths.push_back(static_cast<int>(size.cx));
  }
  SelectObject(dc, old);
  ReleaseDC(HWND(), dc);
  EXPECT_GT(widths[0], widths[1]) << "W is wider than i";
  int x = 0;
  std::uint32_t offset = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    SCOPED_TRACE(offset);
    EXPECT_EQ(XOfPosition(0, PosAtOffset(offset)), x);
    CursorTo(offset);
    EXPECT_EQ(CaretX, LeftMargin + x);
    EXPECT_EQ(CaretWidth, widths[i]);
    TextPos pos = PosAtOffset(0);
    DesiredX.row = 0;
    DesiredX.x = x + widths[i] / 2;
    GoToDesiredX(&pos, 0);
    EXPECT_EQ(PosOffset(&pos), offset);
    x += widths[i];
    offset += static_cast<std::uint32_t>(pieces[i].size());
  }
  // An ASCII line: where ANSI mode puts it.
  Load("WiWmx.il\n");
  std::vector<int> ansi;
  SetCharSetMode(CHARSET_ANSI, 0);
  LayOut();
  for (std::uint32_t k = 0; k <= 8; ++k) ansi.push_back(XOfPosition(0, PosAtOffset(k)));
  SetCharSetMode(CHARSET_UTF8, 0);
  LayOut();
  for (std::uint32_t k = 0; k <= 8; ++k) EXPECT_EQ(XOfPosition(0, PosAtOffset(k)), ansi[k]) << k;
  DeleteObject(TextFont);
  TextFont = HFONT();
}

// Broken rows start on character boundaries: a wide character that does not fit begins
// the next row.
TEST_F(Utf8DisplayTest, BrokenRowsNeverSplitACharacter) {
  BreakLine = true;
  std::string line;
  for (int i = 0; i < 30; ++i) line += i % 3 == 0 ? "a" : "\xe6\x97\xa5"; // 1 + 2 + 2 cells
  Load(line + "\n");
  SetCharSetMode(CHARSET_UTF8, 0);
  int perRow = (ClientRect.right - RightLimit - LeftMargin) / AverageWidth;
  ASSERT_GT(perRow, 4);
  // Expected row starts from the cells of the bytes.
  std::vector<std::uint32_t> starts = {0};
  int cell = 0;
  std::uint32_t offset = 0;
  for (int i = 0; i < 30; ++i) {
    int cells = i % 3 == 0 ? 1 : 2;
    if (cell + cells > perRow) {
      starts.push_back(offset);
      cell = 0;
    }
    cell += cells;
    offset += i % 3 == 0 ? 1 : 3;
  }
  LayOut();
  for (std::size_t r = 0; r < starts.size(); ++r) {
    EXPECT_EQ(ScreenRows[r].startIndex, starts[r]) << "row " << r;
    EXPECT_EQ(ScreenRows[r].continuation, r) << "row " << r;
  }
  BreakLine = false;
}

// The other modes still show every byte on its own.
TEST_F(Utf8DisplayTest, AnsiModeShowsTheSameBytesOneByOne) {
  SetCharSetMode(CHARSET_ANSI, 0);
  LayOut();
  CursorTo(3); // the first byte of the wide character
  EXPECT_EQ(CaretX, LeftMargin + 3 * AverageWidth);
  EXPECT_EQ(StatusFieldText(FIELD_COLUMN), "004");
}

} // namespace
