// Print jobs of the editor started in this process, read back from the PDF files they
// write: the text of each page (pdftotext -layout), the page count and size (pdfinfo) and
// the place of every word (pdftotext -bbox).
#pragma once

#include "tests/support/editortest.h"

#include <string>
#include <vector>

// A word of a PDF page and its box, in points from the page's top-left corner.
struct PdfWord {
  std::string text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

struct PdfPage {
  std::vector<std::string> lines; // non-empty lines, blanks trimmed and runs of blanks made one
  std::vector<PdfWord> words;     // in reading order
  double width = 0, height = 0;   // in points
};

// Every page of a PDF file; empty when the file cannot be read.
std::vector<PdfPage> ReadPdf(const std::string &path);
// The output of a command.
std::string CommandOutput(const std::string &command);

class PrintTest : public EditorTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // Writes name with bytes and starts the editor on it.
  void StartOn(const std::string &name, const std::string &bytes);
  // Prints the text into file through "-p:" and direct printing, as "olmar -p:PDF,PDF,file" does.
  void PrintInto(const std::string &file);
  // The texts of the message boxes shown since SetUp.
  std::vector<std::string> Boxes() const;
};
