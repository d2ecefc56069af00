// The print job's geometry, its refusals and failures, Cancel, copies from the real print
// dialog, and the built program's "-p" options.
#include "tests/print/printtest.h"

#include "app/pump.h"
#include "display/modes.h"
#include "excmd/options.h"
#include "files/arglist.h"
#include "platform/commdlg_test.h"
#include "platform/faults.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "platform/user_test.h"
#include "print/print.h"
#include "settings/settings.h"
#include "shell/menus.h"
#include "shell/toolbar.h"
#include "store/charclass.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace {

constexpr double POINTS_PER_CM = 72 / 2.54;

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

const PdfWord *FindWord(const PdfPage &page, const std::string &text) {
  for (const PdfWord &w : page.words)
    if (w.text == text) return &w;
  return nullptr;
}

// The files of the working directory.
std::vector<std::string> WorkFiles() {
  std::vector<std::string> names;
  if (DIR *d = opendir(".")) {
    while (dirent *e = readdir(d))
      if (e->d_name[0] != '.' || (e->d_name[1] && e->d_name[1] != '.')) names.push_back(e->d_name);
    closedir(d);
  }
  return names;
}

// A 2.0 cm left margin puts the first glyph 2 cm from the paper's edge, and the first row
// lies below the header band.
TEST_F(PrintTest, LeftMarginPlacesTheText) {
  StartOn("f.txt", "Margin\n");
  std::vector<PdfPage> pages;
  for (int margin : {40, 100}) { // 2.0 cm (the default), then 5.0 cm
    Print.borderLeft = margin;
    PrintInto("out.pdf");
    pages = ReadPdf("out.pdf");
    ASSERT_EQ(pages.size(), 1u);
    const PdfWord *w = FindWord(pages[0], "Margin");
    ASSERT_TRUE(w);
    // A glyph's box starts at its cell, give or take its side bearing.
    EXPECT_NEAR(w->xMin, margin / 50.0 * 72, 1.5) << margin;
  }
}

// Tab stops every 8 (and 4) average character widths from the row's start.
TEST_F(PrintTest, TabsExpandToTheTabStop) {
  StartOn("f.txt", "abcdefgh\na\tb\nabcdefghi\tc\n");
  for (int tab : {8, 4}) {
    TabStop = static_cast<OptionValue>(tab);
    PrintInto("out.pdf");
    std::vector<PdfPage> pages = ReadPdf("out.pdf");
    ASSERT_EQ(pages.size(), 1u);
    const PdfWord *eight = FindWord(pages[0], "abcdefgh");
    const PdfWord *b = FindWord(pages[0], "b");
    const PdfWord *c = FindWord(pages[0], "c");
    ASSERT_TRUE(eight && b && c);
    double cell = (eight->xMax - eight->xMin) / 8;
    EXPECT_NEAR((b->xMin - eight->xMin) / cell, tab, 0.1) << tab;
    EXPECT_NEAR((c->xMin - eight->xMin) / cell, (9 / tab + 1) * tab, 0.1) << tab;
  }
  TabStop = 8;
}

// Line numbers: the number column grows once the lines reach 1000, so the text of line
// 1000 starts one digit further right than that of line 1.
TEST_F(PrintTest, NumbersWidenAtOneThousand) {
  StartOn("f.txt", Lines(1200, "t%d"));
  Print.numbers = true;
  PrintInto("out.pdf");
  std::vector<PdfPage> pages = ReadPdf("out.pdf");
  ASSERT_GT(pages.size(), 15u);
  const PdfWord *first = FindWord(pages[0], "t1");
  const PdfWord *one = FindWord(pages[0], "1:");
  ASSERT_TRUE(first && one);
  double cell = one->xMax - one->xMin; // "1:" is two cells
  cell /= 2;
  const PdfWord *late = nullptr;
  const PdfWord *lateNumber = nullptr;
  for (const PdfPage &p : pages) {
    if (!late) late = FindWord(p, "t1000");
    if (!lateNumber) lateNumber = FindWord(p, "1000:");
  }
  ASSERT_TRUE(late && lateNumber);
  EXPECT_NEAR((late->xMin - first->xMin) / cell, 1, 0.1);
  EXPECT_NEAR(lateNumber->xMin, Print.borderLeft / 50.0 * 72, 1.5)
      << "five characters of \"1000:\" fill the column";
}

// Frames 1 and 2 and the column separator are drawn on every page: dark pixels on the
// frame's lines, read from the rendered pages.
TEST_F(PrintTest, FramesOnEveryPage) {
  StartOn("f.txt", Lines(300, "r%d"));
  Print.frame[0] = Print.frame[1] = Print.frame[2] = true;
  Print.orientationSet = Print.landscape = Print.doubleColumn = true;
  PrintInto("out.pdf");
  std::vector<PdfPage> pages = ReadPdf("out.pdf");
  ASSERT_GE(pages.size(), 2u);
  // Render at 72 dpi: one pixel per point.
  for (std::size_t i = 0; i < pages.size(); ++i) {
    std::string page = std::to_string(i + 1);
    std::string pgm = CommandOutput("pdftoppm -gray -r 72 -f " + page + " -l " + page +
                                    " out.pdf | convert - -depth 8 gray:- 2>/dev/null");
    int w = static_cast<int>(pages[i].width + 0.5), h = static_cast<int>(pages[i].height + 0.5);
    ASSERT_GE(pgm.size(), static_cast<std::size_t>(w * h));
    auto dark = [&](int x, int y) {
      return static_cast<unsigned char>(pgm[static_cast<std::size_t>(y * w + x)]) < 160;
    };
    auto columnDark = [&](int x) {
      int n = 0;
      for (int y = h / 3; y < 2 * h / 3; ++y) n += dark(x, y) || dark(x + 1, y) || dark(x - 1, y);
      return n;
    };
    int left = static_cast<int>(Print.borderLeft / 50.0 * 72 + 0.5);
    int right = w - static_cast<int>(Print.borderRight / 50.0 * 72 + 0.5);
    int span = h / 3;
    EXPECT_GE(columnDark(left), span * 9 / 10) << "left frame, page " << page;
    EXPECT_GE(columnDark(right), span * 9 / 10) << "right frame, page " << page;
    EXPECT_GE(columnDark((left + right) / 2), span * 9 / 10) << "column separator, page " << page;
    // The header box's lower edge: a dark row across the page below the top margin.
    int top = static_cast<int>(Print.borderTop / 50.0 * 72 + 0.5);
    int boxRows = 0;
    for (int y = top + 2; y < top + 60; ++y) {
      int n = 0;
      for (int x = left + 10; x < right - 10; ++x) n += dark(x, y);
      boxRows += n > (right - left - 20) * 9 / 10;
    }
    EXPECT_GE(boxRows, 1) << "header box, page " << page;
  }
}

// A UTF-8 text prints its characters whole (not the bytes as 1252), wide ones in two cells.
TEST_F(PrintTest, Utf8TextPrintsCharacters) {
  StartOn("u.txt", "Gr\xc3\xbc\xc3\x9f"
                   "e\n\xe4\xb8\x96\xe7\x95\x8c"
                   "ab\nx\ty\n");
  SetCharSetMode(CHARSET_UTF8, 0);
  PrintInto("out.pdf");
  SetCharSetMode(CHARSET_ANSI, 0);
  std::vector<PdfPage> pages = ReadPdf("out.pdf");
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<std::string> &lines = pages[0].lines;
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "Gr\xc3\xbc\xc3\x9f"
                      "e");
  std::string wideRow = lines[2];
  wideRow.erase(std::remove(wideRow.begin(), wideRow.end(), ' '), wideRow.end());
  EXPECT_EQ(wideRow, "\xe4\xb8\x96\xe7\x95\x8c"
                     "ab");
  EXPECT_EQ(lines[3], "x y");
  // Each character at its cell: "ab" after two wide characters starts four cells in.
  const PdfWord *x = FindWord(pages[0], "x");
  const PdfWord *y = FindWord(pages[0], "y");
  const PdfWord *first = FindWord(pages[0], "\xe4\xb8\x96");
  const PdfWord *second = FindWord(pages[0], "\xe7\x95\x8c");
  const PdfWord *ab = FindWord(pages[0], "ab");
  ASSERT_TRUE(x && y && first && second && ab);
  double cell = (y->xMin - x->xMin) / 8; // the tab stop
  EXPECT_NEAR((second->xMin - first->xMin) / cell, 2, 0.05);
  EXPECT_NEAR((ab->xMin - first->xMin) / cell, 4, 0.05);
}

// Margins that leave no room for one character or one row refuse the job before it starts.
struct NoRoomCase {
  const char *title;
  int left, top, right, bottom; // 1/50 inch
};
const NoRoomCase NoRoomCases[] = {
    {"12 cm and 10 cm side margins on A4", 240, 50, 200, 50},
    {"top and bottom margins leave no row", 40, 280, 40, 280},
};

TEST_F(PrintTest, NoRoomIsRefused) {
  StartOn("f.txt", "text\n");
  for (const NoRoomCase &c : NoRoomCases) {
    MessageBoxResetLog();
    std::remove("out.pdf");
    Print.borderLeft = c.left;
    Print.borderTop = c.top;
    Print.borderRight = c.right;
    Print.borderBottom = c.bottom;
    PrintInto("out.pdf");
    ASSERT_EQ(Boxes().size(), 1u) << c.title;
    EXPECT_EQ(Boxes()[0], "The margins leave no room for text on the page") << c.title;
    EXPECT_TRUE(PrintFailed);
    std::string bytes;
    EXPECT_FALSE(ReadWholeFile("out.pdf", bytes)) << c.title;
  }
  // Double column with line numbers needs room in each half.
  MessageBoxResetLog();
  Print.borderLeft = 40;
  Print.borderTop = Print.borderBottom = 50;
  Print.borderRight = 486; // 24.7 cm: 3 cm of a landscape A4 page are left
  Print.numbers = true;
  Print.orientationSet = Print.landscape = true;
  Print.doubleColumn = false;
  PrintInto("out.pdf");
  EXPECT_TRUE(Boxes().empty()) << "one column of 3 cm has room";
  Print.doubleColumn = true;
  PrintInto("out.pdf");
  ASSERT_EQ(Boxes().size(), 1u) << "two columns of 1.5 cm with numbers have none";
}

// A timer that presses Cancel in the cancel dialog once page 3 is being laid out.
int CancelAtPage = 3;
bool CancelPressed = false;
void PressCancel(HWND, UINT, UINT id, DWORD) {
  if (!PrintDialogWindow || PageNumber < CancelAtPage || CancelPressed) return;
  HWND button = GetDlgItem(PrintDialogWindow, IDCANCEL);
  if (!button) return;
  CancelPressed = true;
  KillTimer(HWND(), id);
  SimulateMouseDown(button, 1, 5, 5, 0);
  SimulateMouseUp(button, 1, 5, 5, 0);
}

// Cancel ends a long job at the next line: no message, no new file, the old file intact,
// nothing left beside it.
TEST_F(PrintTest, CancelEndsTheJob) {
  StartOn("f.txt", Lines(20000));
  ASSERT_TRUE(WriteWholeFile("out.pdf", "old contents"));
  std::vector<std::string> before = WorkFiles();
  CancelPressed = false;
  UINT timer = SetTimer(HWND(), 0, 1, PressCancel);
  ASSERT_NE(timer, 0u);
  PrintInto("out.pdf");
  EXPECT_TRUE(CancelPressed);
  EXPECT_TRUE(PrintCancelled);
  EXPECT_FALSE(PrintFailed);
  EXPECT_LT(PageNumber, 10) << "the job ended soon after Cancel";
  EXPECT_TRUE(Boxes().empty());
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile("out.pdf", bytes));
  EXPECT_EQ(bytes, "old contents");
  EXPECT_EQ(WorkFiles(), before);
  EXPECT_FALSE(PrintDialogWindow) << "the cancel dialog is gone";
  EXPECT_EQ(BusyLevel, 0);
}

// Esc in the cancel dialog cancels as its button does.
bool EscapeSent = false;
void PressEscape(HWND, UINT, UINT id, DWORD) {
  if (EscapeSent || !PrintDialogWindow || PageNumber < 2) return;
  EscapeSent = true;
  KillTimer(HWND(), id);
  SimulateKey(GetDlgItem(PrintDialogWindow, IDCANCEL), VK_ESCAPE, "\x1b", 0);
}

TEST_F(PrintTest, EscapeInTheCancelDialogCancels) {
  StartOn("f.txt", Lines(20000));
  std::remove("out.pdf");
  EscapeSent = false;
  SetTimer(HWND(), 0, 1, PressEscape);
  PrintInto("out.pdf");
  EXPECT_TRUE(EscapeSent);
  EXPECT_TRUE(PrintCancelled);
  EXPECT_LT(PageNumber, 10);
  EXPECT_TRUE(Boxes().empty());
  std::string bytes;
  EXPECT_FALSE(ReadWholeFile("out.pdf", bytes));
}

// While a job runs, keys and commands are refused with a beep; Ctrl+C cancels it.
bool KeysTried = false;
int BeepsDuringJob = 0;
void TryKeysThenCtrlC(HWND, UINT, UINT id, DWORD) {
  if (PageNumber < 2 || KeysTried || !MainWindow) return;
  KeysTried = true;
  KillTimer(HWND(), id);
  int beeps = MessageBeepCount;
  SendMessage(MainWindow, WM_KEYDOWN, 'X', 0);
  SendMessage(MainWindow, WM_CHAR, 'x', 0);
  SendMessage(MainWindow, WM_COMMAND, 103, 0); // Save
  BeepsDuringJob = MessageBeepCount - beeps;
  SendMessage(MainWindow, WM_CHAR, 3, 0); // Ctrl+C
}

TEST_F(PrintTest, EditsAreHeldOffAndCtrlCCancels) {
  const std::string text = Lines(5000);
  StartOn("f.txt", text);
  std::remove("out.pdf");
  KeysTried = false;
  BeepsDuringJob = 0;
  SetTimer(HWND(), 0, 1, TryKeysThenCtrlC);
  PrintInto("out.pdf");
  EXPECT_TRUE(KeysTried);
  EXPECT_EQ(BeepsDuringJob, 2) << "the key and the command beep";
  EXPECT_TRUE(PrintCancelled);
  EXPECT_EQ(Text(), text);
  std::string bytes;
  EXPECT_FALSE(ReadWholeFile("out.pdf", bytes));
}

// Closing the main window during a job aborts it, and the program ends.
void CloseMain(HWND, UINT, UINT id, DWORD) {
  if (PageNumber < 2 || !MainWindow) return;
  KillTimer(HWND(), id);
  PostMessage(MainWindow, WM_CLOSE, 0, 0);
}

TEST_F(PrintTest, ClosingTheWindowAbortsTheJob) {
  StartOn("f.txt", Lines(5000));
  ASSERT_TRUE(WriteWholeFile("out.pdf", "old"));
  SetTimer(HWND(), 0, 1, CloseMain);
  PrintInto("out.pdf");
  EXPECT_FALSE(MainWindow);
  EXPECT_TRUE(PrintCancelled);
  EXPECT_TRUE(Drain()) << "the program quits";
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile("out.pdf", bytes));
  EXPECT_EQ(bytes, "old");
}

// A file that cannot be made: StartDoc fails, string 320 once, no job.
TEST_F(PrintTest, StartDocFailureIsReportedOnce) {
  StartOn("f.txt", Lines(10));
  PrintInto(TestDir() + "/no/such/dir/out.pdf");
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Error while printing"});
  EXPECT_TRUE(PrintFailed);
  EXPECT_EQ(BusyLevel, 0);
}

// A full disk: string 324, and the old file stays.
TEST_F(PrintTest, FullDiskKeepsTheOldFile) {
  StartOn("f.txt", Lines(300));
  ASSERT_TRUE(WriteWholeFile("out.pdf", "old"));
  FailAfter(FAULT_WRITE, 3, 1000, ENOSPC);
  PrintInto("out.pdf");
  ResetFaults();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "Printing stopped (hard disk full)");
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile("out.pdf", bytes));
  EXPECT_EQ(bytes, "old");
}

// Copies chosen in the real print dialog: the loop makes them, in the order the collate
// box asks for (read from the footers); the device prints each page once.
TEST_F(PrintTest, CopiesFromThePrintDialog) {
  StartOn("f.txt", Lines(120));
  struct Row {
    int collate;
    std::vector<std::string> footers;
  };
  const Row rows[] = {{1, {"Page 1", "Page 2", "Page 3", "Page 1", "Page 2", "Page 3"}},
                      {0, {"Page 1", "Page 1", "Page 2", "Page 2", "Page 3", "Page 3"}}};
  for (const Row &row : rows) {
    PrintDialogAnswer a;
    a.file = TestDir() + "/work/copies.pdf";
    a.copies = 2;
    a.collate = row.collate;
    PrintDialogScriptAnswer(a);
    SendMessage(MainWindow, WM_COMMAND, 108, 0);
    Drain();
    std::vector<PdfPage> pages = ReadPdf("copies.pdf");
    std::vector<std::string> footers;
    for (const PdfPage &p : pages) footers.push_back(p.lines.empty() ? "" : p.lines.back());
    EXPECT_EQ(footers, row.footers) << "collate " << row.collate;
    EXPECT_EQ(PrintDialog.nCopies, 2);
  }
  ASSERT_FALSE(PrintDialogLog().empty());
  EXPECT_EQ(PrintDialogLog().back().copies, 2) << "the dialog shows the copies chosen last";
  EXPECT_TRUE(PrintDialogLog().back().collate) << "and the collation chosen before";
}

// A page range chosen in the dialog; Cancel in the dialog prints nothing.
TEST_F(PrintTest, PageRangeFromThePrintDialog) {
  StartOn("f.txt", Lines(250));
  PrintDialogAnswer a;
  a.file = TestDir() + "/work/range.pdf";
  a.fromPage = 2;
  a.toPage = 3;
  a.copies = 1;
  PrintDialogScriptAnswer(a);
  SendMessage(MainWindow, WM_COMMAND, 108, 0);
  Drain();
  std::vector<PdfPage> pages = ReadPdf("range.pdf");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].lines.back(), "Page 2");
  EXPECT_EQ(pages[1].lines.back(), "Page 3");
  PrintDialogAnswer cancel;
  cancel.ok = false;
  PrintDialogScriptAnswer(cancel);
  std::remove("range.pdf");
  SendMessage(MainWindow, WM_COMMAND, 108, 0);
  Drain();
  std::string bytes;
  EXPECT_FALSE(ReadWholeFile("range.pdf", bytes));
  EXPECT_TRUE(Boxes().empty());
}

// The built program: "-p:PDF,PDF,file" prints and exits 0; "-p" prints on the profile's
// device; "-p" on "PDF,PDF," (no printer, no file) shows 327; a printer of two parts
// shows 248 and the program starts as usual.
int RunOlmar(const std::string &args) {
  // A runtime directory of its own, so it does not wait for this process's editor instance.
  std::string runtime = TestDir() + "/runtime-program";
  mkdir(runtime.c_str(), 0700);
  std::string command =
      "XDG_RUNTIME_DIR='" + runtime + "' timeout 60 '" OLMAR_EXE "' " + args + " </dev/null >olmar.out 2>&1";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ProgramOutput() {
  std::string bytes;
  ReadWholeFile("olmar.out", bytes);
  return bytes;
}

TEST(PrintProgram, StartOptions) {
  ASSERT_TRUE(WriteWholeFile("f.txt", "first line\nsecond line\n"));
  std::remove((TestDir() + "/config/win.ini").c_str());
  std::remove("out.pdf");
  EXPECT_EQ(RunOlmar("'-p:PDF,PDF,out.pdf' f.txt"), 0) << ProgramOutput();
  std::vector<PdfPage> pages = ReadPdf("out.pdf");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].lines, (std::vector<std::string>{"f.txt", "first line", "second line", "Page 1"}));

  EXPECT_EQ(RunOlmar("-p f.txt"), 1) << "no printer and no file to print into";
  EXPECT_NE(ProgramOutput().find("No default printer specified"), std::string::npos) << ProgramOutput();

  std::string target = TestDir() + "/work/profile.pdf";
  ASSERT_TRUE(WriteProfileString("windows", "device", ("PDF,PDF," + target).c_str()));
  EXPECT_EQ(RunOlmar("-p f.txt"), 0) << ProgramOutput();
  EXPECT_EQ(ReadPdf(target).size(), 1u);

  // A printer that cannot be chosen: the program starts as usual and "+q" ends it.
  std::remove(target.c_str());
  EXPECT_EQ(RunOlmar("'-p:PDF,PDF' +q f.txt"), 0);
  EXPECT_NE(ProgramOutput().find("Printer incorrectly specified!"), std::string::npos) << ProgramOutput();
  EXPECT_EQ(RunOlmar("'-p:nosuchqueue,CUPS,nosuchqueue' +q f.txt"), 0);
  EXPECT_NE(ProgramOutput().find("Printer incorrectly specified!"), std::string::npos) << ProgramOutput();
  // Without "+" entries a bad printer still makes a print run: the editor starts headless
  // on the file and ends.
  EXPECT_EQ(RunOlmar("'-p:PDF,PDF' f.txt"), 0);
  EXPECT_TRUE(ReadPdf(target).empty()) << "nothing printed on the profile's device";
  std::remove((TestDir() + "/config/win.ini").c_str());
}

// In the editor itself: a printer named wrongly shows 248 and the editor starts on the file.
TEST_F(PrintTest, BadPrinterOptionShowsTheMessageAndStarts) {
  const char *printers[] = {"-p:PDF,PDF", "-p:a,b,c,d", "-p:nosuchqueue,CUPS,nosuchqueue", "-p:PDF,PDF,"};
  for (const char *printer : printers) {
    MessageBoxResetLog();
    ASSERT_TRUE(WriteWholeFile("f.txt", "text\n"));
    StartWith(std::string(printer) + " f.txt");
    ASSERT_TRUE(MainWindow) << printer;
    EXPECT_FALSE(PrintOnStart) << printer;
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Printer incorrectly specified!"}) << printer;
    EXPECT_EQ(Text(), "text\n");
    EditorTest::TearDown();
    ClearArgs();
  }
}

// Quotes group a part with commas in it, and are dropped.
TEST_F(PrintTest, QuotedPrinterParts) {
  StartOn("f.txt", "q\n");
  std::string printer = "PDF,\"PDF\",\"" + TestDir() + "/work/a,b.pdf\"";
  ASSERT_TRUE(ParsePrinterSpec(printer.c_str(), static_cast<int>(printer.size())));
  PrintDirect(MainWindow);
  EXPECT_EQ(ReadPdf("a,b.pdf").size(), 1u);
  std::string three = "PDF,PDF,x.pdf,more";
  EXPECT_FALSE(ParsePrinterSpec(three.c_str(), static_cast<int>(three.size())));
}

} // namespace

namespace {

// Print stays enabled with no printer (printing into a file is offered), and an empty
// "device" written in the profile greys it.
TEST_F(PrintTest, PrintButtonFollowsTheDevice) {
  StartOn("f.txt", "x\n");
  UpdateCommandState();
  EXPECT_FALSE(ToolbarButtons[BTN_PRINT].disabled) << "PDF,PDF, when there is no printer";
  char device[100];
  GetProfileString("windows", "device", "", device, sizeof device);
  EXPECT_STREQ(device, "PDF,PDF,");
  ASSERT_TRUE(WriteProfileString("windows", "device", ""));
  UpdateCommandState();
  EXPECT_TRUE(ToolbarButtons[BTN_PRINT].disabled);
}

// The window repaints while a job runs: a part invalidated on page 2 is painted by page 4.
bool Invalidated = false, RepaintedInTime = false;
void InvalidateThenLook(HWND, UINT, UINT id, DWORD) {
  if (!MainWindow) return;
  if (!Invalidated && PageNumber >= 2) {
    RECT r{10, 40, 200, 80};
    InvalidateRect(MainWindow, &r, TRUE);
    Invalidated = true;
  } else if (Invalidated && PageNumber >= 4) {
    RECT pending;
    RepaintedInTime = !GetUpdateRect(MainWindow, &pending, FALSE);
    KillTimer(HWND(), id);
  }
}

TEST_F(PrintTest, WindowRepaintsDuringTheJob) {
  StartOn("f.txt", Lines(600));
  Invalidated = RepaintedInTime = false;
  SetTimer(HWND(), 0, 1, InvalidateThenLook);
  PrintInto("out.pdf");
  EXPECT_TRUE(Invalidated);
  EXPECT_TRUE(RepaintedInTime);
  EXPECT_GT(ReadPdf("out.pdf").size(), 5u);
}

} // namespace
