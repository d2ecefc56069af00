// Command names: abbreviations, case, the order of the table, the accept-bit checks and
// their pending messages, "!" forms, "%" and "#", and what each command hands on to the
// file operations (checked by the files they write and read).
#include "tests/excmd/fixture.h"

#include "display/status.h"
#include "excmd/excmd.h"
#include "excmd/options.h"
#include "files/arglist.h"
#include "files/readfile.h"
#include "platform/user.h"
#include "platform/user_test.h"

#include <cstring>

namespace {

class NamesTest : public ExFixture {
protected:
  void SetUp() override {
    ExFixture::SetUp();
    LoadText(NumberedLines(10));
    GoToLine(4);
  }
};

struct WriteCase {
  const char *line; // command line (the cursor on line 4 of 10)
  const char *file; // the file it must write
  int first, last;  // the lines the file must hold
};

constexpr WriteCase WriteCases[] = {
    {":w out1", "out1", 1, 10},
    {":W out2", "out2", 1, 10},
    {":WRITE out3", "out3", 1, 10},
    {":wri  out4  ", "out4", 1, 10},
    {":1,5w part", "part", 1, 5},
    {":5w p5", "p5", 5, 5},
    {":.w p4", "p4", 4, 4},
    {":%w all", "all", 1, 10},
    {":3,$w tail", "tail", 3, 10},
    {":,6w cur", "cur", 4, 6},
    {":.-1,.+1w around", "around", 3, 5},
    {":1,99w big", "big", 1, 10},
};

// Both ends are included, and the line ends match those of NumberedLines, so Lines(1, 10) equals
// the whole text.
std::string Lines(int first, int last) {
  std::string s;
  for (int i = first; i <= last; ++i) s += "line " + std::to_string(i) + "\n";
  return s;
}

TEST_F(NamesTest, WriteFormsWriteTheirLines) {
  for (const WriteCase &c : WriteCases) {
    SCOPED_TRACE(c.line);
    GoToLine(4);
    EXPECT_EQ(Run(c.line), 1);
    EXPECT_EQ(FileBytes(c.file), Lines(c.first, c.last));
    EXPECT_EQ(ForceFlag, 0) << "cleared behind every command";
  }
}

TEST_F(NamesTest, WriteAppendsAndForces) {
  PutFile("log", "old\n");
  EXPECT_EQ(Run(":2w >>log"), 1);
  EXPECT_EQ(FileBytes("log"), "old\nline 2\n");
  PutFile("exists", "keep\n");
  EXPECT_EQ(Run(":w! exists"), 1);
  EXPECT_EQ(FileBytes("exists"), Lines(1, 10));
  EXPECT_EQ(BoxCount(), 0) << "forced: no overwrite question";
}

// Appending to a file that does not exist creates it, and says so.
TEST_F(NamesTest, AppendCreatesAMissingFile) {
  // A null bytes entry stands for the whole ten-line text.
  struct Row {
    const char *line, *file, *bytes;
  } rows[] = {{":w >>fresh", "fresh", nullptr}, {":2,3w >> part", "part", "line 2\nline 3\n"}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(Run(row.line), 1);
    EXPECT_EQ(FileBytes(row.file), row.bytes ? std::string(row.bytes) : Lines(1, 10));
    EXPECT_NE(Message().find(" [New file]"), std::string::npos) << Message();
    EXPECT_EQ(BoxCount(), 0);
  }
  EXPECT_EQ(Run(":2w >>fresh"), 1) << "and appends once it exists";
  EXPECT_EQ(FileBytes("fresh"), Lines(1, 10) + "line 2\n");
  EXPECT_EQ(Message().find(" [New file]"), std::string::npos) << Message();
}

// The steps build on each other: each command starts from the text, names and argument list left
// by the one before.
TEST_F(NamesTest, EditReadNextAndFilename) {
  PutFile("a.txt", "alpha\n");
  PutFile("b.txt", "beta\n");
  PutFile("in.txt", "IN\n");
  EXPECT_EQ(Run(":e a.txt"), 1);
  EXPECT_EQ(Text(), "alpha\n");
  EXPECT_STREQ(CurrentName, "a.txt");
  EXPECT_EQ(Run(":r in.txt"), 1);
  EXPECT_EQ(Text(), "alpha\nIN\n");
  // Address 0 puts the file in front of the first line; without an address it goes behind the
  // cursor's line, and "$" puts it behind the last.
  EXPECT_EQ(Run(":0r in.txt"), 1);
  EXPECT_EQ(Text(), "IN\nalpha\nIN\n");
  EXPECT_EQ(Run(":$re in.txt"), 1);
  EXPECT_EQ(Text(), "IN\nalpha\nIN\nIN\n");
  // The reads above have modified the text, so the "!" is needed to leave it unsaved.
  EXPECT_EQ(Run(":e! b.txt"), 1) << "the changes are discarded";
  EXPECT_EQ(Text(), "beta\n");
  EXPECT_STREQ(AlternateFile.name, "a.txt");
  EXPECT_EQ(Run(":n a.txt b.txt"), 1);
  EXPECT_STREQ(CurrentName, "a.txt");
  EXPECT_EQ(Run(":next"), 1);
  EXPECT_STREQ(CurrentName, "b.txt");
  // Emptied first so that the message checked next can only come from this command.
  ClearMessage();
  EXPECT_EQ(Run(":n"), 0);
  EXPECT_EQ(Message(), "No more files");
  EXPECT_EQ(Run(":f renamed.txt"), 1);
  EXPECT_STREQ(CurrentName, "renamed.txt");
  EXPECT_EQ(Run(":file"), 1) << "only shows the file status";
  EXPECT_STREQ(CurrentName, "renamed.txt");
}

TEST_F(NamesTest, HashAloneReturnsToTheAlternateFileAtItsPosition) {
  PutFile("a.txt", NumberedLines(5));
  PutFile("b.txt", "beta\n");
  EXPECT_EQ(Run(":e a.txt"), 1);
  GoToLine(3);
  EXPECT_EQ(Run(":e b.txt"), 1);
  EXPECT_EQ(Run(":e #"), 1);
  EXPECT_STREQ(CurrentName, "a.txt");
  EXPECT_EQ(CursorLine(), 3);
  EXPECT_FALSE(AlternateArgFlag) << "cleared behind the command";
}

struct RefusedCase {
  const char *line;    // command line
  const char *message; // the pending error shown
};

// The whole word up to a blank is looked up, so ":writex" is not taken as ":write" and ":xyz abc"
// reports only "xyz". ":c" is refused although "cd" and "chdir" begin with it. ":q !" fails
// because the blank makes "!" an argument, which ":q" does not take. The text has no name here, so
// "%" gives the same message as "#".
constexpr RefusedCase RefusedCases[] = {
    {":wx", "wx: not an editor command"},   {":v", "v: not an editor command"},
    {":c", "c: not an editor command"},     {":ch", "ch: not an editor command"},
    {":t", "t: not an editor command"},     {":writex", "writex: not an editor command"},
    {":qq", "qq: not an editor command"},   {":xyz abc", "xyz: not an editor command"},
    {":5q", "Line (range) not allowed"},    {":1,3e x", "Line (range) not allowed"},
    {":1,5r f", "Specify one line only"},   {":q now", "Rubbish after command"},
    {":rewind x", "Rubbish after command"}, {":ve 2", "Rubbish after command"},
    {":2,3ve", "Line (range) not allowed"}, {":q !", "Rubbish after command"},
    {":%d x", "Rubbish after command"},     {":e %", "No alternate filename"},
    {":e #", "No alternate filename"},      {":w x#y", "No alternate filename"},
};

TEST_F(NamesTest, RefusedCommandsShowTheirMessage) {
  for (const RefusedCase &c : RefusedCases) {
    SCOPED_TRACE(c.line);
    ClearMessage();
    EXPECT_EQ(Run(c.line), 0);
    EXPECT_EQ(Message(), c.message);
    // A refused command must change neither text nor cursor, which also lets all rows share one
    // text.
    EXPECT_EQ(Text(), NumberedLines(10));
    EXPECT_EQ(CursorLine(), 4);
  }
  // "x" and "f" are the names used in refused rows; none of them may have created a file.
  EXPECT_EQ(FileBytes("x"), "<missing>");
  EXPECT_EQ(FileBytes("f"), "<missing>");
}

TEST_F(NamesTest, ShortestFormsFollowTheTableOrder) {
  PutFile("r", "R\n");
  // Several names begin with "r", and the short forms "r" and "re" go to read; "rew" is the first
  // form that reaches rewind.
  EXPECT_EQ(Run(":$r r"), 1) << "\"r\" is read";
  EXPECT_EQ(Run(":$re r"), 1) << "\"re\" is read too";
  EXPECT_EQ(Text(), NumberedLines(10) + "R\nR\n");
  ClearMessage();
  EXPECT_EQ(Run(":rew"), 0) << "\"rew\" is rewind";
  EXPECT_EQ(Message(), "No files to rewind");
  EXPECT_EQ(Run(":se ts=3"), 1) << "\"se\" is set";
  EXPECT_EQ(TabStop, 3);
  EXPECT_EQ(Run(":s"), 0) << "\"s\" is substitute (no previous one)";
  EXPECT_EQ(Message(), "No previous substitute");
}

TEST_F(NamesTest, PercentAndHashExpandToTheFileNames) {
  // The names are set directly, so no file called cur.txt has to exist for the expansion.
  std::strcpy(CurrentName, "cur.txt");
  std::strcpy(AlternateFile.name, "alt 100%.txt");
  struct Expand {
    const char *line;
    const char *written;
  };
  // Pairs are taken from the left: in "%%%" the first two give a literal "%" and the third becomes
  // "cur.txt". Inserted names are not expanded again, so the "%" inside "alt 100%.txt" survives.
  const Expand cases[] = {
      {":w %.bak", "cur.txt.bak"},
      {":w %%", "%"},
      {":w ##x", "#x"},
      {":w a%b#c", "acur.txtbalt 100%.txtc"},
      {":w %%%", "%cur.txt"},
      {":w 100%%", "100%"},
      {":w #", "alt 100%.txt"},
  };
  for (const Expand &c : cases) {
    SCOPED_TRACE(c.line);
    // Writing under another name makes that name the alternate file: start afresh.
    std::strcpy(AlternateFile.name, "alt 100%.txt");
    EXPECT_EQ(Run(c.line), 1) << Message();
    EXPECT_EQ(FileBytes(c.written), NumberedLines(10));
  }
}

// An expansion that would not fit the 260-byte buffer is refused, never written past it.
TEST_F(NamesTest, OverlongExpansionIsRefused) {
  // Three copies of this name and two slashes make 362 characters, far beyond the buffer.
  std::string name(120, 'n');
  std::strcpy(CurrentName, name.c_str());
  ClearMessage();
  EXPECT_EQ(Run(":w %/%/%"), 0);
  EXPECT_EQ(Message(), "Rubbish after command");
  // The filler is 260 - 240 = 20 characters, so the expansion is 120 + 20 + 120 = 260: it would
  // fill the buffer and leave no byte for the NUL.
  std::string over(EXPAND_BUFFER_SIZE - 2 * 120, 'x');
  EXPECT_EQ(Run(":w %" + over + "%"), 0) << "one byte too many for the buffer with its NUL";
  EXPECT_EQ(Message(), "Rubbish after command");
  // With a name of one character the expansion is 201 characters, which fits both the buffer and a
  // file name.
  std::strcpy(CurrentName, "c");
  EXPECT_EQ(Run(":w %" + std::string(200, 'y')), 1);
  EXPECT_EQ(FileBytes("c" + std::string(200, 'y')), NumberedLines(10));
}

TEST_F(NamesTest, IntroducersOtherThanColon) {
  ClearMessage();
  EXPECT_EQ(Run("x"), 0);
  EXPECT_EQ(Message(), "Invalid command introducer");
  EXPECT_EQ(Run("!anything"), 0);
  EXPECT_EQ(Message(), "Command execution not supported!");
  // Without this the message of the command before would still be showing, and the silent failure
  // could not be told apart.
  ClearMessage();
  EXPECT_EQ(Run("!e %"), 0) << "\"%\" of an untitled text fails silently";
  EXPECT_EQ(Message(), "");
  EXPECT_EQ(Run("/ine 7/"), 1) << "only compiles the pattern";
  EXPECT_EQ(CursorLine(), 4);
}

// ":w" accepts a file name, so the separated "!" simply begins one, unlike in ":q !", where it is
// refused.
TEST_F(NamesTest, ForceFlagNeedsTheBangRightBehindTheName) {
  EXPECT_EQ(Run(":w !x"), 1) << "a blank before \"!\": the argument is \"!x\"";
  EXPECT_EQ(FileBytes("!x"), NumberedLines(10));
}

} // namespace
