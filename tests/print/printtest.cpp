/*
 * Turns a print job of the editor into data a test can compare. A test calls StartOn, may then
 * change the print settings, and calls PrintInto. ReadPdf runs pdftotext twice on the resulting
 * file, once for lines and once for sizes and word boxes, and joins the results by page index.
 * SetUp first resets the global print and message box state that tests share.
 */
#include "tests/print/printtest.h"

#include "app/pump.h"
#include "files/arglist.h"
#include "platform/commdlg_test.h"
#include "platform/faults.h"
#include "platform/user_test.h"
#include "print/print.h"
#include "settings/settings.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {
std::string Normalised(const std::string &line) {
  std::string out;
  bool blank = false;
  for (char c : line) {
    if (c == ' ' || c == '\t') {
      // A blank is only noted here and written before the next visible character, so leading and
      // trailing blanks vanish: "  a \t b " gives "a b".
      blank = !out.empty();
      continue;
    }
    if (blank) out.push_back(' ');
    blank = false;
    out.push_back(c);
  }
  return out;
}

double Attribute(const std::string &tag, const char *name) {
  std::string key = std::string(name) + "=\"";
  std::size_t at = tag.find(key);
  // atof stops at the closing quote; a missing attribute reads as 0.
  return at == std::string::npos ? 0 : std::atof(tag.c_str() + at + key.size());
}

std::string Unescaped(std::string s) {
  const std::pair<const char *, const char *> entities[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}};
  for (auto [from, to] : entities)
    for (std::size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, std::strlen(from), to);
  return s;
}
} // namespace

std::string CommandOutput(const std::string &command) {
  std::string out;
  FILE *pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

std::vector<PdfPage> ReadPdf(const std::string &path) {
  std::vector<PdfPage> pages;
  std::string bytes;
  // The bytes serve only as a check that the file can be read; pdftotext opens it by path.
  if (!ReadWholeFile(path, bytes)) return pages;
  std::string layout = CommandOutput("pdftotext -layout '" + path + "' - 2>/dev/null");
  std::size_t start = 0;
  // pdftotext ends each page with a form feed, so "a\fb\f" gives two pages, and a page without
  // text still counts.
  for (std::size_t ff; (ff = layout.find('\f', start)) != std::string::npos; start = ff + 1) {
    PdfPage page;
    std::istringstream in(layout.substr(start, ff - start));
    for (std::string line; std::getline(in, line);)
      if (std::string n = Normalised(line); !n.empty()) page.lines.push_back(n);
    pages.push_back(page);
  }
  std::string html = CommandOutput("pdftotext -bbox '" + path + "' - 2>/dev/null");
  std::size_t index = 0;
  for (std::size_t at = 0; (at = html.find("<page ", at)) != std::string::npos; ++index) {
    std::size_t end = html.find("</page>", at);
    std::string page = html.substr(at, end - at);
    // Pages the first pass did not find are skipped, which keeps the index in range.
    if (index < pages.size()) {
      pages[index].width = Attribute(page, "width");
      pages[index].height = Attribute(page, "height");
      for (std::size_t w = 0; (w = page.find("<word ", w)) != std::string::npos;) {
        std::size_t close = page.find('>', w), stop = page.find("</word>", w);
        std::string tag = page.substr(w, close - w);
        PdfWord word{Unescaped(page.substr(close + 1, stop - close - 1)), Attribute(tag, "xMin"),
                     Attribute(tag, "yMin"), Attribute(tag, "xMax"), Attribute(tag, "yMax")};
        pages[index].words.push_back(word);
        w = stop;
      }
    }
    at = end;
  }
  return pages;
}

void PrintTest::SetUp() {
  ClearArgs();
  ResetFaults();
  MessageBoxClearScript();
  MessageBoxResetLog();
  PrintDialogResetLog();
  std::remove((TestDir() + "/config/win.ini").c_str());
  ForgetPrintSettings();
  LoadPrintSettings();
  InitPrintDialog();
  // Assigned whole, not or'ed, so a PD_PAGENUMS set by an earlier test is gone.
  PrintDialog.Flags = PD_COLLATE | PD_NOSELECTION;
  PrintDialog.nCopies = 1;
}

void PrintTest::TearDown() {
  // Faults are cleared first so that none is still set while the base class cleans up.
  ResetFaults();
  EditorTest::TearDown();
}

void PrintTest::StartOn(const std::string &name, const std::string &bytes) {
  ASSERT_TRUE(WriteWholeFile(name, bytes));
  StartWith(name);
}

void PrintTest::PrintInto(const std::string &file) {
  std::string printer = "PDF,PDF," + file;
  // A failed ASSERT leaves only this helper; the test body goes on.
  ASSERT_TRUE(ParsePrinterSpec(printer.c_str(), static_cast<int>(printer.size())));
  PrintDirect(MainWindow);
  Drain();
}

std::vector<std::string> PrintTest::Boxes() const {
  std::vector<std::string> texts;
  for (const MessageBoxRecord &r : MessageBoxLog()) texts.push_back(r.text);
  return texts;
}
