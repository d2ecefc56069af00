// Keys typed faster than the editor reads them: each goes to the window that has the focus
// when it is read, so the keys after ":" reach the command line it opens, and the keys
// after the command's Enter reach the text again.
#include "tests/desktop/desktoptest.h"

#include "app/app.h"
#include "command/interp.h"
#include "platform/user.h"
#include "platform/user_menu_internal.h"
#include "platform/user_test.h"
#include "tests/support/testutil.h"

#include <string>

namespace {

class TypeAheadTest : public DesktopTest {};

TEST_F(TypeAheadTest, KeysAfterTheColonReachTheCommandLine) {
  Start("abc abc\n");
  TypeAhead(":s/b/X/g\r");
  EXPECT_EQ(Text(), "aXc aXc\n");
  EXPECT_EQ(Mode, MODE_COMMAND);
  EXPECT_EQ(GetFocus(), MainWindow);
}

TEST_F(TypeAheadTest, KeysAfterTheCommandsEnterReachTheTextAgain) {
  Start("abc\nline two\n");
  TypeAhead(":2\rx0iZ\x1b");
  EXPECT_EQ(Text(), "abc\nZine two\n");
  EXPECT_EQ(GetFocus(), MainWindow);
}

TEST_F(TypeAheadTest, WriteAndQuitTypedAhead) {
  Start("abc\n");
  TypeAhead("xx:wq\r");
  EXPECT_TRUE(Quit());
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile("d.txt", bytes));
  EXPECT_EQ(bytes, "c\n");
}

TEST_F(TypeAheadTest, ALetterTypedRightAfterAltAndATitleChoosesFromThePopup) {
  // Alt+F and x before the File popup is open: x is its "E&xit", not a command for the text.
  Start("abc\n");
  HWND target = GetFocus() ? GetFocus() : MainWindow;
  SimulateKey(target, 'F', "f", TEST_MOD_ALT);
  SimulateKey(target, 'X', "x", 0);
  Drain();
  EXPECT_TRUE(Quit());
  if (!Quit()) {
    EXPECT_EQ(Text(), "abc\n") << "the x reached the text";
    CloseAllMenus();
  }
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile("d.txt", bytes));
  EXPECT_EQ(bytes, "abc\n");
}

} // namespace
