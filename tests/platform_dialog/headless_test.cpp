// A modal dialog in a headless run: nobody can answer it, so it takes its default button at
// once, then Cancel when that did not end it, without entering its loop.
#include "tests/platform_dialog/dialog_fixture.h"

#include "platform/session.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int ID_GO = 5;

struct HeadlessCase {
  const char *name;
  std::vector<int> endIds;   // the WM_COMMAND ids that end the dialog
  int result;                // what DialogBox returns
  std::vector<int> commands; // the WM_COMMAND ids the dialog received, in order
};

void PrintTo(const HeadlessCase &c, std::ostream *os) { *os << c.name; }

class HeadlessDialog : public ::testing::TestWithParam<HeadlessCase> {
protected:
  void TearDown() override { SetHeadlessRun(false); }
};

TEST_P(HeadlessDialog, TakesItsDefaultThenCancelAtOnce) {
  const HeadlessCase &c = GetParam();
  static constexpr DialogControlResource controls[] = {
      {"Button", 6, "&Other", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 40, 14},
      {"Button", ID_GO, "&Go", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 44, 0, 40, 14},
      {"Button", IDCANCEL, "Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 88, 0, 40, 14},
  };
  static constexpr DialogResource templ = {0,          WS_POPUP | WS_CAPTION, 0, 0,        130, 20,
                                           "Question", "MS Sans Serif",       8, controls, 3};
  DialogScript script;
  script.endIds = c.endIds;
  SetHeadlessRun(true);
  EXPECT_EQ(RunScripted(&templ, script), c.result);
  SetHeadlessRun(false);
  EXPECT_EQ(script.initCount, 1);
  std::vector<int> ids;
  for (const CommandRecord &r : script.commands) {
    ids.push_back(r.id);
    EXPECT_EQ(r.code, BN_CLICKED);
  }
  EXPECT_EQ(ids, c.commands);
  // Its loop never ran: no timer tick reached the procedure.
  for (UINT m : script.messages) EXPECT_NE(m, static_cast<UINT>(WM_TIMER));
}

const HeadlessCase Cases[] = {
    {"default_button_ends_it", {ID_GO, IDCANCEL}, ID_GO, {ID_GO}},
    {"cancel_when_the_default_does_not", {IDCANCEL}, IDCANCEL, {ID_GO, IDCANCEL}},
    {"nothing_ends_it", {}, -1, {ID_GO, IDCANCEL}},
};

INSTANTIATE_TEST_SUITE_P(Table, HeadlessDialog, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<HeadlessCase> &info) {
                           return std::string(info.param.name);
                         });

} // namespace
