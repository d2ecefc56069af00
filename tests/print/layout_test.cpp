// What the pages of a print job say: header, footer, rows, wrapping, form feeds, page
// ranges, line numbers, columns, read back from the PDF written.
#include "tests/print/printtest.h"

#include "files/readfile.h"
#include "print/print.h"
#include "settings/settings.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

std::string Lines(int count, const char *format = "Line %d of the text") {
  std::string text;
  char line[80];
  for (int i = 1; i <= count; ++i) {
    std::snprintf(line, sizeof line, format, i);
    text += line;
    text += "\n";
  }
  return text;
}

// True when the lines match the pattern, in which "..." stands for any run of lines.
bool Matches(const std::vector<std::string> &lines, std::size_t li, const std::vector<std::string> &pattern,
             std::size_t pi) {
  if (pi == pattern.size()) return li == lines.size();
  if (pattern[pi] == "...") {
    for (std::size_t k = li; k <= lines.size(); ++k)
      if (Matches(lines, k, pattern, pi + 1)) return true;
    return false;
  }
  return li < lines.size() && lines[li] == pattern[pi] && Matches(lines, li + 1, pattern, pi + 1);
}

std::string Show(const std::vector<std::string> &lines) {
  std::string s;
  for (const std::string &l : lines) s += "  |" + l + "\n";
  return s;
}

struct LayoutCase {
  const char *title;
  std::string text;                            // the file printed
  std::function<void()> settings;              // changes to the defaults
  std::vector<std::vector<std::string>> pages; // the lines of each page ("..." any run)
};

const std::string Long80 = std::string(78, 'x') + "&p";

const LayoutCase LayoutCases[] = {
    {"default header and footer on three pages",
     Lines(120),
     [] {},
     {{"f.txt", "Line 1 of the text", "...", "Page 1"},
      {"f.txt", "...", "Page 2"},
      {"f.txt", "...", "Line 120 of the text", "Page 3"}}},
    {"a form feed and its line end start the next page",
     "one\r\ntwo\f\r\nthree\r\n",
     [] {},
     {{"f.txt", "one", "two", "Page 1"}, {"f.txt", "three", "Page 2"}}},
    {"a form feed at the end adds no page", "one\ntwo\f\n", [] {}, {{"f.txt", "one", "two", "Page 1"}}},
    {"pages 2 to 3 of five",
     Lines(250),
     [] {
       PrintDialog.Flags |= PD_PAGENUMS;
       PrintDialog.nFromPage = 2;
       PrintDialog.nToPage = 3;
     },
     {{"f.txt", "...", "Page 2"}, {"f.txt", "...", "Page 3"}}},
    {"cleared header and footer",
     "alpha\nbeta\n",
     [] {
       Print.header[0] = '\0';
       Print.footer[0] = '\0';
     },
     {{"alpha", "beta"}}},
    {"&& and an unknown field code stay",
     "x\n",
     [] {
       std::strcpy(Print.header, "A&&B &x C");
       std::strcpy(Print.footer, "&p/&P&");
     },
     {{"A&B &x C", "x", "1/1&"}}},
    {"&p is dropped from an 80-character template",
     "x\n",
     [] {
       std::strcpy(Print.header, Long80.c_str());
       Print.footer[0] = '\0';
     },
     {{std::string(78, 'x'), "x"}}},
};

void PrintTo(const LayoutCase &c, std::ostream *os) { *os << c.title; }

class Layout : public PrintTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layout, PagesSayWhatTheyShould) {
  const LayoutCase &c = GetParam();
  StartOn("f.txt", c.text);
  c.settings();
  PrintInto("out.pdf");
  EXPECT_TRUE(Boxes().empty()) << Boxes().front();
  std::vector<PdfPage> pages = ReadPdf("out.pdf");
  ASSERT_EQ(pages.size(), c.pages.size());
  for (std::size_t i = 0; i < pages.size(); ++i)
    EXPECT_TRUE(Matches(pages[i].lines, 0, c.pages[i], 0)) << "page " << i + 1 << ":\n"
                                                           << Show(pages[i].lines);
}

INSTANTIATE_TEST_SUITE_P(Print, Layout, ::testing::ValuesIn(LayoutCases),
                         [](const ::testing::TestParamInfo<LayoutCase> &info) {
                           std::string name;
                           for (const char *p = info.param.title; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// Every line of the text is printed once, in order, across the pages, between the header
// and footer of each page.
TEST_F(PrintTest, EveryLineOnceInOrder) {
  StartOn("f.txt", Lines(400));
  PrintInto("out.pdf");
  std::vector<PdfPage> pages = ReadPdf("out.pdf");
  ASSERT_GT(pages.size(), 5u);
  std::vector<std::string> body;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    ASSERT_GE(pages[i].lines.size(), 3u);
    EXPECT_EQ(pages[i].lines.front(), "f.txt");
    EXPECT_EQ(pages[i].lines.back(), "Page " + std::to_string(i + 1));
    body.insert(body.end(), pages[i].lines.begin() + 1, pages[i].lines.end() - 1);
  }
  ASSERT_EQ(body.size(), 400u);
  for (int i = 0; i < 400; ++i)
    EXPECT_EQ(body[static_cast<std::size_t>(i)], "Line " + std::to_string(i + 1) + " of the text");
}

// A line longer than the print width wraps; its continuation rows carry no number.
TEST_F(PrintTest, LongLineWrapsWithoutNumber) {
  StartOn("f.txt", std::string(150, 'a') + "\nsecond\n");
  Print.numbers = true;
  PrintInto("out.pdf");
  std::vector<PdfPage> pages = ReadPdf("out.pdf");
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<std::string> &l = pages[0].lines;
  ASSERT_EQ(l.size(), 6u) << Show(l);
  EXPECT_EQ(l[1].rfind("1: a", 0), 0u);
  std::size_t as = l[1].size() - 3;
  for (int row : {2, 3}) {
    EXPECT_EQ(l[row].find_first_not_of('a'), std::string::npos) << l[row];
    as += l[row].size();
  }
  EXPECT_EQ(as, 150u);
  EXPECT_EQ(l[2].size(), l[1].size() - 3) << "a full row after the number column";
  EXPECT_EQ(l[4], "2: second");
}

// "&n" of a name too long for the line prints only its last component.
TEST_F(PrintTest, LongPathGivesItsLastComponent) {
  std::string dir = TestDir() + "/work/" + std::string(40, 'd') + "_" + std::string(40, 'e');
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  StartOn(dir + "/named.txt", "text\n");
  ASSERT_GT(std::strlen(CurrentName), 81u);
  PrintInto("out.pdf");
  std::vector<PdfPage> pages = ReadPdf("out.pdf");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].lines.front(), "named.txt");
  std::strcpy(Print.header, "[&n]");
  char out[200];
  ExpandHeaderFooter("&n", out, sizeof out);
  EXPECT_STREQ(out, "named.txt");
}

// Double column: a landscape page with the text in two columns side by side, and the
// separator line between them on every page.
TEST_F(PrintTest, DoubleColumnLandscape) {
  StartOn("f.txt", Lines(200, "L%d"));
  Print.orientationSet = Print.landscape = Print.doubleColumn = true;
  PrintInto("out.pdf");
  std::vector<PdfPage> pages = ReadPdf("out.pdf");
  ASSERT_GE(pages.size(), 2u);
  EXPECT_NEAR(pages[0].width, 841.9, 1);
  EXPECT_NEAR(pages[0].height, 595.3, 1);
  // Count the words in each half of the first page: both columns are full.
  int leftWords = 0, rightWords = 0;
  double middle = pages[0].width / 2;
  for (const PdfWord &w : pages[0].words) {
    if (w.text[0] != 'L') continue;
    (w.xMax < middle ? leftWords : rightWords) += w.xMin > middle || w.xMax < middle;
  }
  EXPECT_GT(leftWords, 20);
  EXPECT_EQ(leftWords, rightWords);
  // The second column goes on where the first ended, on the same rows.
  const PdfWord *firstRight = nullptr;
  for (const PdfWord &w : pages[0].words)
    if (w.text[0] == 'L' && w.xMin > middle && !firstRight) firstRight = &w;
  ASSERT_TRUE(firstRight);
  EXPECT_EQ(firstRight->text, "L" + std::to_string(leftWords + 1));
}

} // namespace
