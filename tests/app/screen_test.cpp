// What the running editor shows after scrolling is what a full repaint shows.
#include "tests/app/apptest.h"

#include "app/pump.h"
#include "display/modes.h"
#include "display/screenrows.h"
#include "platform/user.h"
#include "platform/user_test.h"
#include "store/changetext.h"
#include "store/charclass.h"
#include "store/textpos.h"
#include "tests/support/testutil.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<COLORREF> Snapshot() {
  RECT client;
  GetClientRect(MainWindow, &client);
  std::vector<COLORREF> pixels;
  for (int y = TextTop; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x) pixels.push_back(ScreenPixel(MainWindow, x, y));
  return pixels;
}

// Rows whose pixels differ between two snapshots (reported as screen rows).
std::string DifferentRows(const std::vector<COLORREF> &a, const std::vector<COLORREF> &b) {
  RECT client;
  GetClientRect(MainWindow, &client);
  std::string rows;
  int width = client.right;
  int lastRow = -1;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] == b[i]) continue;
    int y = static_cast<int>(i) / width;
    int row = RowHeight ? (y - 2) / RowHeight : y;
    if (row != lastRow && rows.size() < 40) {
      char where[80];
      std::snprintf(where, sizeof where, "%d@(%d,%d):%06lx/%06lx ", row, static_cast<int>(i) % width, y,
                    static_cast<unsigned long>(a[i]), static_cast<unsigned long>(b[i]));
      rows += where;
    } else if (row != lastRow) {
      rows += std::to_string(row) + " ";
    }
    lastRow = row;
  }
  return rows;
}

class ScreenTest : public AppTest {
protected:
  void SetUp() override {
    std::string text;
    for (int i = 1; i <= 200; ++i) text += "line number " + std::to_string(i) + "\n";
    ASSERT_TRUE(WriteWholeFile("long.txt", text));
    Start("long.txt");
    Type("\x1b");
  }
  void ExpectSameAsRepaint(const char *what) {
    Drain();
    HideCaret(MainWindow); // its blinking is no part of the comparison
    std::vector<COLORREF> shown = Snapshot();
    InvalidateRect(MainWindow, nullptr, TRUE);
    UpdateWindow(MainWindow);
    Drain();
    std::vector<COLORREF> repainted = Snapshot();
    ShowCaret(MainWindow);
    EXPECT_EQ(DifferentRows(shown, repainted), "") << what;
  }
};

TEST_F(ScreenTest, WheelScrollingShowsWhatARepaintShows) {
  ExpectSameAsRepaint("at start");
  for (int i = 0; i < 3; ++i) SimulateWheel(MainWindow, 100, 100, -120, 0);
  ExpectSameAsRepaint("three notches down");
  for (int i = 0; i < 2; ++i) SimulateWheel(MainWindow, 100, 100, 120, 0);
  ExpectSameAsRepaint("two notches up");
}

TEST_F(ScreenTest, KeyScrollingShowsWhatARepaintShows) {
  Type("\x05\x05\x05"); // Ctrl+E: one row down each
  ExpectSameAsRepaint("Ctrl+E");
  Type("\x19"); // Ctrl+Y
  ExpectSameAsRepaint("Ctrl+Y");
  Type("\x04"); // Ctrl+D: half a screen
  ExpectSameAsRepaint("Ctrl+D");
  Type("50j");
  ExpectSameAsRepaint("50j");
}

// The start of every laid-out row: its cached offset and the offset of its position.
std::vector<std::pair<DWORD, DWORD>> RowStarts() {
  std::vector<std::pair<DWORD, DWORD>> rows;
  for (int i = 0; i <= RowCount && (ScreenRows[i].flags & ROW_VALID); ++i)
    rows.emplace_back(ScreenRows[i].startIndex, PosOffset(&ScreenRows[i].start));
  return rows;
}

// The rows' records after a change, against those a layout from the top makes afresh.
void ExpectRowsLaidOutAfresh(const std::string &what) {
  std::vector<std::pair<DWORD, DWORD>> kept = RowStarts();
  RedrawAll();
  UpdateWindow(MainWindow);
  EXPECT_EQ(kept, RowStarts()) << what;
}

// Edits above the screen, in it, right at the start of the row below it and behind it: the
// store moves every row start that lies behind an edit and leaves the others (it leaves the
// rows out altogether when all of them lie before the edit), so right after each edit every
// row's cached offset is its position's, moved as the edit moved its bytes.
TEST_F(ScreenTest, RowStartsFollowEditsInAndBehindTheScreen) {
  Type("100Gz\r"); // line 100 at the top: text above and below the screen
  Drain();
  ExpectRowsLaidOutAfresh("scrolled");
  ASSERT_GT(RowCount, 3);
  ASSERT_TRUE(ScreenRows[RowCount].flags & ROW_VALID);
  struct Edit {
    const char *what;
    int row;      // the row whose start the edit is measured from (RowCount: below the window)
    LONG from;    // bytes from that start (negative: before it)
    LONG count;   // bytes inserted (positive) or deleted (negative)
    bool oneEdit; // replaced in one edit of the page (ReplaceInPage: count is the bytes removed)
  };
  const Edit edits[] = {
      {"an insertion above the screen", 0, -30, 3, false},
      {"a deletion above the screen", 0, -30, -3, false},
      {"an insertion in the screen", 2, 4, 2, false},
      {"a deletion in the screen", 2, 4, -2, false},
      {"a replacement in the screen", 2, 1, 2, true},
      {"a deletion at the start of the last row", -1, 0, -1, false},
      {"an insertion in the last row", -1, 3, 2, false},
      {"a deletion in the last row", -1, 3, -2, false},
      {"a replacement in the last row", -1, 2, 3, true},
      {"an insertion at the start of the row below", -2, 0, 4, false},
      {"a deletion at the start of the row below", -2, 0, -4, false},
      {"a replacement at the start of the row below", -2, 1, 3, true},
      {"an insertion right behind that start", -2, 1, 2, false},
      {"a deletion right behind that start", -2, 1, -2, false},
      {"an insertion behind the screen", -2, 200, 5, false},
      {"a deletion behind the screen", -2, 200, -5, false},
      {"a replacement behind the screen", -2, 200, 2, true},
  };
  for (const Edit &e : edits) {
    int row = e.row == -1 ? RowCount - 1 : e.row == -2 ? RowCount : e.row;
    DWORD at = static_cast<DWORD>(static_cast<LONG>(ScreenRows[row].startIndex) + e.from);
    std::vector<std::pair<DWORD, DWORD>> before = RowStarts();
    TextPos p = PosAtOffset(at);
    LONG removed = e.oneEdit ? e.count : (e.count < 0 ? -e.count : 0);
    LONG added = e.oneEdit ? 1 : (e.count > 0 ? e.count : 0);
    if (e.oneEdit) {
      const BYTE x[] = {'X'};
      ASSERT_TRUE(ReplaceInPage(&p, static_cast<DWORD>(removed), x, 1, at)) << e.what;
    } else if (e.count > 0) {
      const BYTE x[] = {'X', 'X', 'X', 'X', 'X'};
      ASSERT_TRUE(InsertBytes(&p, x, static_cast<DWORD>(e.count))) << e.what;
    } else {
      ASSERT_TRUE(ChangeText(&p, e.count, 0)) << e.what;
    }
    // A start behind the edit moves by what it added less what it removed, one in the
    // removed bytes to the edit's place (a start at the place itself stays).
    std::vector<std::pair<DWORD, DWORD>> expected;
    for (const auto &[index, offset] : before) {
      DWORD moved = index;
      if (index > at) moved = index - at <= static_cast<DWORD>(removed) ? at : index - removed;
      if (index > at) moved += added;
      expected.emplace_back(moved, moved);
    }
    std::vector<std::pair<DWORD, DWORD>> now;
    for (int i = 0; i < static_cast<int>(before.size()); ++i)
      now.emplace_back(ScreenRows[i].startIndex, PosOffset(&ScreenRows[i].start));
    EXPECT_EQ(now, expected) << e.what;
    ExpectRowsLaidOutAfresh(e.what); // no line is broken into rows: they start where lines do
  }
}

// ":%s" over a text that fills the window and goes on far below it, from the middle of the
// text, and its undo: what the window shows is what a full repaint shows, the rows are those
// of a fresh layout.
TEST_F(ScreenTest, SubstitutionAndItsUndoShowWhatARepaintShows) {
  Type("100Gz\r");
  Type(":%s/number/NR/g\r");
  EXPECT_EQ(Message(), "200 substitutions in 200 lines");
  ExpectSameAsRepaint(":%s");
  ExpectRowsLaidOutAfresh(":%s");
  Type("u");
  ExpectSameAsRepaint("u");
  ExpectRowsLaidOutAfresh("u");
  std::string text;
  for (int i = 1; i <= 200; ++i) text += "line number " + std::to_string(i) + "\n";
  EXPECT_EQ(Text(), text);
  Type("1G");
  Type(":%s/e/E/g\r");
  ExpectSameAsRepaint(":%s from the top");
  ExpectRowsLaidOutAfresh(":%s from the top");
  Type("u");
  ExpectSameAsRepaint("u from the top");
  EXPECT_EQ(Text(), text);
}

// A click in hexadecimal mode lands on the byte whose digits or character it hits.
TEST_F(AppTest, HexadecimalClicksLandOnTheByteUnderThePointer) {
  std::string bytes;
  for (int i = 0; i < 64; ++i) bytes += static_cast<char>('A' + i % 26);
  ASSERT_TRUE(WriteWholeFile("hex.bin", bytes));
  Start("hex.bin");
  MoveWindow(MainWindow, 0, 0, 900, 400, TRUE); // room for the character column: no horizontal scrolling
  Type("\x1b");
  SetHexMode(true);
  Drain();
  ASSERT_GT(AverageWidth, 0);
  int w = AverageWidth;
  // Successive clicks alternate between rows 1 and 3, so no two make a double click.
  struct Case {
    double widths; // x in average widths from the left margin
    DWORD offset;  // the byte expected (row 1 starts at 16)
  };
  const Case cases[] = {
      {10.5, 16}, {11.5, 16}, {13.5, 17}, {14.5, 17}, {16.5, 18}, {19.5, 19}, // the digits
      {63.5, 16}, {64.5, 17}, {78.5, 31},                                     // the characters
  };
  int n = 0;
  for (const Case &c : cases) {
    int row = n++ % 2 ? 3 : 1;
    Click(LeftMargin + static_cast<int>(c.widths * w), RowTop(row, false) + RowHeight / 2);
    EXPECT_EQ(PosOffset(&Cursor), c.offset + (row == 3 ? 32 : 0)) << c.widths << " widths";
  }
}

} // namespace
