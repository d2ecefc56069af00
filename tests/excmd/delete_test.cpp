// ":delete" over addresses and ranges, on the real store and the operators' deletion.
#include "tests/excmd/fixture.h"

#include "display/status.h"
#include "excmd/excmd.h"
#include "excmd/options.h"
#include "store/charclass.h"

namespace {

struct DeleteCase {
  const char *line; // the command (cursor on line 4 of "line 1\n" ... "line 6\n")
  const char *text; // the text afterwards: the numbers of the lines that remain
  long cursorLine;  // the cursor's line afterwards
};

constexpr DeleteCase DeleteCases[] = {
    {":d", "12356", 4},     {":delete", "12356", 4}, {":2d", "13456", 2},  {":,5d", "1236", 4},
    {":3,d", "1256", 3},    {":1,$d", "", 1},        {":%d", "", 1},       {":0d", "23456", 1},
    {":6d", "12345", 5},    {":5,$d", "1234", 4},    {":2,99d", "1", 1},   {":.-9d", "123456", 4},
    {":5,3d", "123456", 4}, {":.+1d", "12346", 5},   {":'ad", "12346", 5},
};

std::string Remaining(const std::string &text) {
  std::string digits;
  for (std::size_t at = 0; (at = text.find("line ", at)) != std::string::npos; at += 5)
    digits += text[at + 5];
  return digits;
}

class DeleteTest : public ExFixture {
protected:
  void SetUp() override {
    ExFixture::SetUp();
    LoadText(NumberedLines(6));
    SetMark('a', 5);
    GoToLine(4);
  }
};

TEST_F(DeleteTest, DeletesTheAddressedLines) {
  for (const DeleteCase &c : DeleteCases) {
    SCOPED_TRACE(c.line);
    LoadText(NumberedLines(6));
    SetMark('a', 5);
    GoToLine(4);
    EXPECT_EQ(Run(c.line), 1);
    EXPECT_EQ(Remaining(Text()), c.text);
    EXPECT_EQ(CursorLine(), c.cursorLine);
  }
}

TEST_F(DeleteTest, KeepsTheLineEndsOfTheFile) {
  LoadText("a\r\nb\r\nc\r\n");
  EXPECT_EQ(Run(":2d"), 1);
  EXPECT_EQ(Text(), "a\r\nc\r\n");
  LoadText("a\rb\rc");
  EXPECT_EQ(Run(":3d"), 1);
  EXPECT_EQ(Text(), "a\rb\r");
}

TEST_F(DeleteTest, ViewOnlyRefusesTheDeletion) {
  viewonly = 1;
  ClearMessage();
  EXPECT_EQ(Run(":2d"), 0);
  EXPECT_EQ(Message(), "File cannot be changed");
  EXPECT_EQ(Remaining(Text()), "123456");
}

TEST_F(DeleteTest, DeletesAcrossPages) {
  std::string big = NumberedLines(1200); // about 11 KB: three pages
  LoadText(big);
  EXPECT_EQ(Run(":2,1199d"), 1);
  EXPECT_EQ(Text(), "line 1\nline 1200\n");
}

// In hexadecimal mode "." is the cursor's text line, not its 16-byte row.
TEST_F(DeleteTest, HexadecimalModeDeletesTheCursorLine) {
  LoadText(NumberedLines(9));
  GoToLine(8); // offset 49, row 3
  HexMode = 1;
  EXPECT_EQ(Run(":d"), 1);
  HexMode = 0;
  EXPECT_EQ(Remaining(Text()), "12345679");
}

} // namespace
