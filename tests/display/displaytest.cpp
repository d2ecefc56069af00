// The display fixture and the independent row model.
#include "tests/display/displaytest.h"

#include "app/pump.h"
#include "command/insert.h"
#include "command/interp.h"
#include "display/caret.h"
#include "display/paint.h"
#include "display/status.h"
#include "excmd/options.h"
#include "files/arglist.h"
#include "files/readfile.h"
#include "platform/faults.h"
#include "platform/user_test.h"
#include "settings/settings.h"
#include "store/charclass.h"
#include "store/textpos.h"
#include "tests/support/testutil.h"

#include <sstream>

namespace {

// Length of the line end at i (0 when the byte is not one): CR LF 2, NUL LF CR RS 1.
int LineEndAt(const std::string &bytes, std::size_t i) {
  unsigned char c = static_cast<unsigned char>(bytes[i]);
  // The pair is tested first so that it counts as one end. A CR as the last byte, or before
  // anything but LF, falls through to length 1.
  if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') return 2;
  return c == 0 || c == '\n' || c == '\r' || c == 30 ? 1 : 0;
}

// Cells a byte takes on the screen in the ANSI set: 1, 2 for "^X", 3 for "\XX".
int Cells(unsigned char c) {
  if (c < 32) return 2;
  // Codes 0x80 to 0x9F are escaped only while CharClass marks them as control, so the result
  // follows the table in force. A tab would count as 2 here, so the caller must handle it first.
  if (c == 127 || (c >= 0x80 && c <= 0x9F && (CharClass[c] & CC_CONTROL))) return 3;
  return 1;
}

} // namespace

std::vector<std::uint32_t> LineStarts(const std::string &bytes) {
  // Even an empty text has one line, and a text that ends in a line end gets a last start at its
  // size: "abc\r\n" gives 0 and 5.
  std::vector<std::uint32_t> starts{0};
  for (std::size_t i = 0; i < bytes.size();) {
    int n = LineEndAt(bytes, i);
    // Stepping by the whole length keeps the LF of a CR LF pair from being counted as a second
    // line end.
    i += n ? n : 1;
    if (n) starts.push_back(static_cast<std::uint32_t>(i));
  }
  return starts;
}

std::vector<ModelRow> ModelTextRows(const std::string &bytes, std::uint32_t top, int rows) {
  std::vector<std::uint32_t> starts = LineStarts(bytes);
  std::vector<ModelRow> out;
  std::size_t k = 0;
  while (k < starts.size() && starts[k] < top) ++k;
  for (int r = 0; r < rows; ++r) {
    // Rows below the last line all start at the text's size and are marked as at the end: three
    // rows of "abc\r\n" start at 0, 5 and 5.
    std::uint32_t start = k < starts.size() ? starts[k] : static_cast<std::uint32_t>(bytes.size());
    out.push_back({start, 0, start >= bytes.size(), false});
    ++k;
  }
  return out;
}

std::vector<ModelRow> ModelBrokenRows(const std::string &bytes, int rows, int perRow) {
  std::vector<ModelRow> out;
  std::size_t i = 0;
  int continuation = 0;
  while (static_cast<int>(out.size()) < rows) {
    // The start and count are taken before the bytes are scanned. Once i reaches the size, the
    // scan stops at once and end rows fill the remaining places.
    ModelRow row{static_cast<std::uint32_t>(i), continuation, i >= bytes.size(), false};
    int cells = 0;
    bool any = false;
    for (;;) {
      if (i >= bytes.size()) break;
      int n = LineEndAt(bytes, i);
      if (n) {
        // The line end takes no cells, so with perRow 4 "abcd\r\n" fits one row and leaves no
        // empty continuation.
        i += n;
        continuation = 0;
        break;
      }
      unsigned char c = static_cast<unsigned char>(bytes[i]);
      int width = c == 9 ? 8 - cells % 8 : Cells(c);
      // An escape is never split: with perRow 10 and 9 cells used, "^A" moves whole to the next
      // row. The any test lets a row's first byte in even when it is too wide; without it i would
      // never advance and the loop would not end.
      if (c != 9 && any && cells + width > perRow) {
        row.continues = true;
        ++continuation;
        break;
      }
      cells += width;
      any = true;
      ++i;
      // A tab may overhang the row, which then breaks after it: with perRow 10, a tab at cell 9
      // runs to 16 and stays on this row.
      if (c == 9 && cells > perRow) {
        row.continues = true;
        ++continuation;
        break;
      }
    }
    out.push_back(row);
  }
  return out;
}

std::vector<ModelRow> ModelHexRows(const std::string &bytes, std::uint32_t top, int rows) {
  std::vector<ModelRow> out;
  for (int r = 0; r < rows; ++r) {
    std::uint32_t start = top + 16u * static_cast<std::uint32_t>(r);
    // Starts past the end are pulled back to it, so 40 bytes give 0, 16, 32, 40, 40.
    if (start > bytes.size()) start = static_cast<std::uint32_t>(bytes.size());
    out.push_back({start, 0, start >= bytes.size(), false});
  }
  return out;
}

std::vector<ModelRow> TableRows() {
  std::vector<ModelRow> out;
  // Row RowCount is included, so the table must hold RowCount + 1 entries.
  for (int r = 0; r <= RowCount; ++r) {
    const ScreenRow &row = ScreenRows[r];
    out.push_back(
        {row.startIndex, row.continuation, (row.flags & ROW_AT_END) != 0, (row.flags & ROW_CONTINUES) != 0});
  }
  return out;
}

std::string Describe(const std::vector<ModelRow> &rows) {
  std::ostringstream s;
  for (std::size_t r = 0; r < rows.size(); ++r)
    s << "row " << r << ": " << rows[r].start << "/" << rows[r].continuation << (rows[r].atEnd ? " end" : "")
      << (rows[r].continues ? " cont" : "") << "\n";
  return s.str();
}

::testing::AssertionResult RowsMatch(const std::vector<ModelRow> &expected) {
  for (int r = 0; r <= RowCount && r < static_cast<int>(expected.size()); ++r) {
    const ScreenRow &row = ScreenRows[r];
    const ModelRow &want = expected[r];
    bool valid = (row.flags & ROW_VALID) != 0;
    // The last row's continues flag is not compared. The stored position must agree with
    // startIndex, and it is read last, after the row has proved valid and otherwise equal.
    bool same = valid && row.startIndex == want.start && row.continuation == want.continuation &&
                ((row.flags & ROW_AT_END) != 0) == want.atEnd &&
                (r == RowCount || ((row.flags & ROW_CONTINUES) != 0) == want.continues) &&
                PosOffset(&row.start) == want.start;
    if (!same)
      return ::testing::AssertionFailure() << "row " << r << " differs (valid " << valid << ")\nexpected:\n"
                                           << Describe(expected) << "table:\n"
                                           << Describe(TableRows());
  }
  return ::testing::AssertionSuccess();
}

// The display state is global and outlives a test, so it is all set again here. Geometry comes
// last because the row table depends on the heights set before it.
void DisplayTest::SetUp() {
  ResetFaults();
  MessageBoxClearScript();
  MessageBoxResetLog();
  ResetStatusLine();
  ResetOptions();
  ResetInterpreter();
  MainWindow = HWND();
  VersionWord = 0x030A;
  LanguageBase = LANG_ENGLISH_BASE;
  BreakLine = false;
  HexLineNumbers = false;
  HexMode = false;
  CharSetMode = CHARSET_ANSI;
  HexTextColumn = false;
  SetHexNibble(HEX_NIBBLE_NONE);
  MatchHighlight = false;
  SetTextTop(0);
  // The status line leaves 515 - 25 = 490 pixels for text, and 490 / 16 is 30 whole rows and a
  // part of one.
  StatusLineHeight = 25;
  RowHeight = 16;
  AverageWidth = 8;
  FixedPitch = true;
  RightLimit = 20;
  HorizontalOffset = 0;
  CursorRow = 0;
  ClearArgs();
  Modified = false;
  NewUntitledText(HWND(), false);
  Geometry(640, 515); // text height 490: 31 rows, 30 of them whole
}

void DisplayTest::TearDown() {
  MainWindow = HWND();
  DestroyScreenRows();
}

void DisplayTest::Geometry(int width, int height) {
  SetClientSize(width, height);
  // A failed ASSERT leaves only this helper; the calling test is marked failed but runs on.
  ASSERT_EQ(CreateScreenRows(), 1);
}

void DisplayTest::LayOut() { RedrawAll(); }

void DisplayTest::Load(const std::string &bytes) {
  text = bytes;
  // Each load overwrites the same file in the current directory, so only the latest text is there
  // to be read.
  ASSERT_TRUE(WriteWholeFile("text.bin", bytes));
  Modified = false;
  ASSERT_TRUE(ReadTextFile("text.bin", false));
  // The top and the cursor are set to the new text's start before the layout, so that neither
  // keeps a position from the previous text.
  SetScreenTop(PosAtOffset(0));
  SetCursor(ScreenTop);
  LayOut();
}

void DisplayTest::CursorTo(std::uint32_t offset) { FollowCursor(PosAtOffset(offset)); }
