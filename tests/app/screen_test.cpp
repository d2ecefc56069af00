// What the running editor shows after scrolling is what a full repaint shows.
#include "tests/app/apptest.h"

#include "app/pump.h"
#include "display/modes.h"
#include "display/screenrows.h"
#include "platform/user.h"
#include "platform/user_test.h"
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
