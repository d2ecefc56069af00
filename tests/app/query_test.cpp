// "q" through the real window shows the newest diagnostic text, the undo routine's or the
// wheel's, with the Debug setting on; without it, or with no recent text, it beeps.
#include "tests/app/apptest.h"

#include "app/pump.h"
#include "files/arglist.h"
#include "files/readfile.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "platform/user_test.h"
#include "settings/settings.h"
#include "shell/mainproc.h"
#include "tests/support/testutil.h"
#include "undo/undo.h"

#include <ostream>
#include <string>

namespace {

struct QueryCase {
  const char *name;
  bool debug;         // the Debug setting
  const char *before; // what happens first: "u" an undo, "w" a wheel notch, in order
  const char *shown;  // the start of the box's text; null: no box, a beep
};

const QueryCase QueryCases[] = {
    {"the wheel", true, "w", "Wheel scrolling, uMsg=WM_MOUSEWHEEL, wParam=0x"},
    {"an undo", true, "u", "undoing"},
    {"an undo after the wheel", true, "wu", "undoing"},
    {"the wheel after an undo", true, "uw", "Wheel scrolling, uMsg=WM_MOUSEWHEEL"},
    {"Debug off", false, "w", nullptr},
};

void PrintTo(const QueryCase &c, std::ostream *out) { *out << c.name; }

class Query : public AppTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(Query, ShowsTheNewestDiagnostic) {
  const QueryCase &c = GetParam();
  Modified = false;
  ClearArgs();
  WriteProfileString(ProfileSection, "DefaultInsert", "No");
  WriteProfileString(ProfileSection, "Debug", c.debug ? "1" : "0");
  std::string text;
  for (int i = 1; i <= 200; ++i) text += "line " + std::to_string(i) + "\n";
  ASSERT_TRUE(WriteWholeFile("q.txt", text));
  Start("q.txt");
  UndoDebugText[0] = 0;
  EventText[0] = 0;
  for (const char *step = c.before; *step; ++step) {
    if (*step == 'u') {
      Type("xu");
    } else {
      RECT client;
      GetClientRect(MainWindow, &client);
      SimulateWheel(MainWindow, client.right / 2, client.bottom / 2, -120, 0);
      Drain();
    }
    RunFor(5); // the next text is the newer one by the clock
  }
  MessageBoxClearScript();
  MessageBoxResetLog();
  MessageBoxScriptAnswer(IDOK);
  int beeps = MessageBeepCount;
  Type("q");
  if (c.shown) {
    ASSERT_EQ(MessageBoxLog().size(), 1u) << c.name;
    EXPECT_EQ(MessageBoxLog()[0].title, "Olmar - Query");
    EXPECT_EQ(MessageBoxLog()[0].text.rfind(c.shown, 0), 0u) << MessageBoxLog()[0].text;
  } else {
    EXPECT_TRUE(MessageBoxLog().empty()) << c.name;
    EXPECT_GT(MessageBeepCount, beeps) << c.name;
  }
  WriteProfileString(ProfileSection, "Debug", nullptr);
}

INSTANTIATE_TEST_SUITE_P(Diagnostics, Query, ::testing::ValuesIn(QueryCases));

} // namespace
