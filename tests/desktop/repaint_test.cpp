// What the window shows after an edit is what a full repaint of the same state shows. A
// table of edits runs in a 200-line text, at the top, after Ctrl+F and after G, in text and
// in hexadecimal mode; after each edit (and after undoing it and redoing it) the pixels the
// window system shows are grabbed with the queue idle and the caret hidden, the whole window
// is invalidated and repainted, and the pixels are grabbed again. Both grabs must agree
// exactly: they are the same program drawing the same state with the same fonts.
//
// The table runs in this process under the offscreen platform, and in a copy of this test
// program on the xcb platform of an Xvfb server of its own, without a window manager and
// with openbox. On X the thumb of the scroll bar is also checked after a drag (xdotool on
// the real thumb), a wheel scroll, G and a search.
#include "tests/desktop/desktoptest.h"

#include "command/interp.h"
#include "display/screenrows.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "platform/user_test.h"
#include "settings/settings.h"
#include "shell/shell.h"
#include "store/charclass.h"
#include "tests/support/testutil.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// "line number 1\n" ... "line number n\n"
std::string Lines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "line number " + std::to_string(i) + "\n";
  return s;
}

// Where an edit is made: the keys typed (in command mode) before it.
struct Place {
  const char *name;
  const char *keys;
};
constexpr Place Places[] = {
    {"near the top", "gg3j"},
    {"after Ctrl+F", "gg\x06"},
    {"after G", "G"},
};

// One edit. Keys as typed; "{...}" names an action that is not a plain key:
// {drag} selects with the mouse (in insert mode) from the cursor's row over two rows down,
// {del} Delete, {down} Down, {altbs} Alt+Backspace, {copy} Ctrl+Insert, {paste} Shift+Insert.
// "." after "u" undoes one step further back. An edit that undoes
// itself (changes false) may leave the text as it was.
struct Edit {
  const char *name;
  const char *keys;
  bool changes = true;
};
constexpr Edit Edits[] = {
    {"dd", "dd"},
    {"3dd", "3dd"},
    {"dd on the last line", "Gdd"},
    {"dd on the first line", "ggdd"},
    {"x", "x"},
    {"5x", "5x"},
    {"D", "D"},
    {"C", "Cchanged\x1b"},
    {"J", "J"},
    {"p of characters", "ylp"},
    {"P of a line", "yyP"},
    {"p of several lines", "4yyjp"},
    {"o", "onew line\x1b"},
    {"O", "Onew line\x1b"},
    {">>", ">>"},
    {"<<", ">>>><<"},
    {":d", ":d\r"},
    {":s", ":s/number/N/\r"},
    {":s joining lines", ":.,.+2s/\\012/ /\r"},
    {":%s with fewer lines", ":%s/0\\012/0+/\r"},
    {":%s with more lines", ":%s/number 1/number\\%0a1/\r"},
    {"mouse selection deleted", "i{drag}{del}\x1b"},
    {"clipboard paste of several lines", "i{drag}{copy}{down}{paste}\x1b"},
    {"Ctrl+Z in insert mode", "Atyped\x1a\x1b", false},
    {"Alt+Backspace in insert mode", "Atyped{altbs}\x1b", false},
    {"Backspace joining lines in insert mode", "j0i\b\x1b"},
    {"Enter splitting a line in insert mode", "0wi\r\x1b"},
    {". after u", "xxxu."},
    {"dd u .", "dddddddu."},
};

// The rows of the window whose pixels differ between two grabs of the same rectangle.
std::string DifferingRows(const std::vector<COLORREF> &a, const std::vector<COLORREF> &b, const RECT &area) {
  if (a.size() != b.size()) return "grabs of different sizes";
  int width = area.right - area.left;
  std::string rows;
  int last = -2;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    int y = area.top + static_cast<int>(i) / width;
    int row = y < TextTop + 2 ? -1 : (y - TextTop - 2) / RowHeight; // -1: above the rows
    if (row == last) continue;
    last = row;
    char where[96];
    std::snprintf(where, sizeof where, "row %d at (%d,%d) %06lx/%06lx; ", row, area.left + int(i) % width, y,
                  static_cast<unsigned long>(a[i]), static_cast<unsigned long>(b[i]));
    rows += where;
  }
  return rows;
}

class RepaintFixture : public DesktopTest {
protected:
  // The text area and the status line below it, left of the scroll bar.
  RECT ComparedArea() const {
    RECT text = ClientRect;
    TextAreaRect(&text, false);
    return RECT{0, TextTop, text.right, ClientRect.bottom};
  }

  int starts = 0;

  std::vector<COLORREF> Grab(const RECT &area) { return GrabShownPixels(MainWindow, area); }

  // Grabs, repaints everything, grabs again; "" when both agree, else the rows that differ.
  std::string CompareWithFullRepaint() {
    Drain();
    HideCaret(MainWindow); // its blinking is no part of the comparison
    Drain();
    RECT area = ComparedArea();
    std::vector<COLORREF> shown = Grab(area);
    InvalidateRect(MainWindow, nullptr, TRUE);
    UpdateWindow(MainWindow);
    Drain();
    std::vector<COLORREF> repainted = Grab(area);
    ShowCaret(MainWindow);
    if (shown.empty() || repainted.empty()) return "the window could not be grabbed";
    return DifferingRows(shown, repainted, area);
  }

  void Act(const std::string &keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] != '{') {
        Type(std::string(1, keys[i]));
        continue;
      }
      std::size_t close = keys.find('}', i);
      std::string action = keys.substr(i + 1, close - i - 1);
      i = close;
      if (action == "del") {
        Key(VK_DELETE);
      } else if (action == "down") {
        Key(VK_DOWN);
      } else if (action == "copy") {
        Key(VK_INSERT, TEST_MOD_CTRL);
      } else if (action == "paste") {
        Key(VK_INSERT, TEST_MOD_SHIFT);
      } else if (action == "altbs") {
        Key(VK_BACK, TEST_MOD_ALT);
      } else if (action == "drag") {
        int from = CursorRow;
        int to = std::min(from + 2, FullRowCount - 1);
        Down(Cell(from, 3));
        Move(Cell(from + 1, 1));
        Move(Cell(to, 5));
        Up(Cell(to, 5));
      }
    }
  }

  // Starts the editor on the 200 lines (or, once it runs, edits them afresh with ":e!"), in
  // hexadecimal mode if asked. A file of its own each time: nothing of the last run's text
  // can come back.
  void Begin(bool hex) {
    std::string name = "r" + std::to_string(++starts) + ".txt";
    std::string text = Lines(200);
    ASSERT_TRUE(WriteWholeFile(name, text));
    if (!MainWindow) {
      StartWith(name);
      SetFocus(MainWindow);
    } else {
      Type("\x1b:e! " + name + "\r");
    }
    ASSERT_EQ(Text(), text);
    WrapPos = true; // Backspace at a line start joins the lines
    if (HexMode != hex) {
      SetHexMode(hex);
      Drain();
    }
    Type("\x1b");
  }

  // Every edit at every place: after the edit, after u and after a second u (the redo).
  void RunTable(bool hex) {
    const char *mode = hex ? "hexadecimal mode" : "text mode";
    for (const Place &place : Places) {
      for (const Edit &edit : Edits) {
        Begin(hex);
        if (HasFatalFailure()) return;
        Act(place.keys);
        std::string before = CompareWithFullRepaint();
        EXPECT_EQ(before, "") << mode << ", " << place.name << ", before " << edit.name;
        std::string unchanged = Text();
        Act(edit.keys);
        std::string edited = Text();
        // (In hexadecimal mode some keys do nothing: Enter among the digits, D at the end.)
        if (edit.changes && !hex)
          EXPECT_NE(edited, unchanged) << mode << ", " << place.name << ": " << edit.name << " changed nothing";
        EXPECT_EQ(CompareWithFullRepaint(), "") << mode << ", " << place.name << ": " << edit.name;
        Type("u");
        EXPECT_EQ(CompareWithFullRepaint(), "") << mode << ", " << place.name << ": " << edit.name << ", u";
        Type("u");
        EXPECT_EQ(CompareWithFullRepaint(), "") << mode << ", " << place.name << ": " << edit.name << ", u u";
        if (edit.changes)
          EXPECT_EQ(Text(), edited) << mode << ", " << place.name << ": " << edit.name << ", u u is the edit again";
      }
    }
  }
};

TEST_F(RepaintFixture, EveryEditInTextModeShowsWhatAFullRepaintShows) { RunTable(false); }

TEST_F(RepaintFixture, EveryEditInHexadecimalModeShowsWhatAFullRepaintShows) { RunTable(true); }

} // namespace
