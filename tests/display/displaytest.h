// A fixture for display tests: resets the display, the options and the command state,
// reads texts from real files through the real read path, and offers a model of the row
// layout computed from the bytes alone, independent of the painter.
#pragma once

#include "display/screenrows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// One row as the model expects it.
struct ModelRow {
  std::uint32_t start; // absolute offset of the row's first byte
  int continuation;    // continuation count
  bool atEnd;          // the row begins at the end of the text
  bool continues;      // the row's line goes on in the next row
};

// Text mode rows from top (an offset at a line start): each row one line (no breaking).
std::vector<ModelRow> ModelTextRows(const std::string &bytes, std::uint32_t top, int rows);

// Text mode rows with breaking: a row holds at most perRow cells (tabs and escapes count
// their cells as the painter shows them with 8-column tab stops).
std::vector<ModelRow> ModelBrokenRows(const std::string &bytes, int rows, int perRow);

// Hexadecimal rows from top (a multiple of 16).
std::vector<ModelRow> ModelHexRows(const std::string &bytes, std::uint32_t top, int rows);

// The table's rows 0 .. RowCount as model rows (for comparison and for messages).
std::vector<ModelRow> TableRows();

// "start/continuation/flags" per row, one row per line, for failure messages.
std::string Describe(const std::vector<ModelRow> &rows);

// The offsets at which lines start.
std::vector<std::uint32_t> LineStarts(const std::string &bytes);

class DisplayTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // Writes bytes to a file and reads it for editing; the display is laid out afterwards.
  void Load(const std::string &bytes);
  // Sets the client size and makes a new row table for it.
  void Geometry(int width, int height);
  // Lays every row out (as a full redraw does) without a window.
  void LayOut();
  // Moves the cursor to an absolute offset and follows it.
  void CursorTo(std::uint32_t offset);
  std::string text; // the bytes loaded
};

// Asserts that the table shows what the model says.
::testing::AssertionResult RowsMatch(const std::vector<ModelRow> &expected);
