// The end of the session: when the main window goes, what the editor kept in memory goes
// with it (the undo log, the registers, the printer it chose, the memory reserve), so the
// program ends with no block of its own left.
#include "tests/app/apptest.h"

#include "app/app.h"
#include "platform/faults.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "print/print.h"
#include "settings/settings.h"
#include "shell/startup.h"
#include "tests/support/testutil.h"

#include <string>

namespace {

class SessionEnd : public AppTest {};

TEST_F(SessionEnd, TheMainWindowsEndFreesEveryBlockTheSessionKept) {
  int before = LiveGlobalBlocks();
  int objectsBefore = LiveGdiObjects();
  int localsBefore = LiveLocalBlocks();
  ASSERT_TRUE(WriteWholeFile("f.txt", "one\ntwo\nthree\nfour\n"));
  WriteProfileString(ProfileSection, "DefaultInsert", "No");
  Start("f.txt");
  // Letter, numbered and unnamed registers, an appended letter, undo records.
  Type("\"ayyj\"Ayyddxu");
  Type("/fou\r:s/o/O/\ru"); // a search pattern and a substitution kept for n and &
  std::string printer = "PDF,PDF," + TestDir() + "/work/never.pdf";
  ASSERT_TRUE(ParsePrinterSpec(printer.c_str(), static_cast<int>(printer.size())));
  ASSERT_EQ(Text(), "one\nthree\nfour\n");
  EXPECT_GT(LiveGlobalBlocks(), before + 3);
  DestroyWindow(MainWindow);
  Drain();
  EXPECT_FALSE(MainWindow);
  // The text's pages, the argument list and the kept patterns stay until the program's end
  // (WinMain's EndEditor).
  EndEditor();
  EXPECT_EQ(LiveGlobalBlocks(), before);
  // The display's fonts, brushes and bitmaps went with the window too.
  EXPECT_EQ(LiveGdiObjects(), objectsBefore);
  EXPECT_EQ(LiveLocalBlocks(), localsBefore);
}

} // namespace
