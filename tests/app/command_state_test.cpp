// The command state follows the selection through the real window: after a selection made
// with Shift and a cursor key, with F3 / Shift+F3 or taken away by deleting it, the
// toolbar's Cut and Copy and the Edit menu that reads them show it at once, without any
// other command in between.
#include "tests/app/apptest.h"

#include "app/pump.h"
#include "command/selection.h"
#include "files/readfile.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "platform/user_test.h"
#include "resources/ids.h"
#include "settings/settings.h"
#include "shell/menus.h"
#include "shell/toolbar.h"
#include "tests/support/testutil.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

// One input: a virtual key with modifiers, or typed characters.
struct Input {
  int vk;
  unsigned mods;
  const char *typed;
};
Input K(int vk, unsigned mods = 0) { return Input{vk, mods, nullptr}; }
Input T(const char *typed) { return Input{0, 0, typed}; }

struct StateCase {
  const char *name;
  std::vector<Input> setup; // keys before the state is first read
  std::vector<Input> keys;  // the keys whose effect is checked
  bool selected;            // a selection afterwards
  bool cut;                 // Cut enabled afterwards
};

constexpr unsigned S = TEST_MOD_SHIFT;

const StateCase StateCases[] = {
    {"Shift+Right selects", {}, {K(VK_RIGHT, S)}, true, true},
    {"Shift+Down in insert mode selects", {T("i")}, {K(VK_DOWN, S)}, true, true},
    {"Shift+End selects", {}, {K(VK_END, S)}, true, true},
    {"F3 selects the next match", {T("/two\r0")}, {K(VK_F3)}, true, true},
    {"Shift+F3 selects the match before", {T("/one\rG")}, {K(VK_F3, S)}, true, true},
    {"Delete takes the selection away", {K(VK_RIGHT, S), K(VK_RIGHT, S)}, {K(VK_DELETE)}, false, false},
    {"typing over a selection takes it away", {K(VK_RIGHT, S)}, {T("x")}, false, false},
    {"Shift+Right with viewonly: Copy but no Cut", {T(":set viewonly\r")}, {K(VK_RIGHT, S)}, true, false},
};

void PrintTo(const StateCase &c, std::ostream *out) { *out << c.name; }

bool Grayed(HMENU menu, UINT id) { return (GetMenuState(menu, id, MENU_BYCOMMAND) & MENU_GRAYED) != 0; }

class CommandState : public AppTest, public ::testing::WithParamInterface<StateCase> {
protected:
  void Run(const std::vector<Input> &inputs) {
    for (const Input &i : inputs) {
      if (i.typed) Type(i.typed);
      else Key(i.vk, i.mods);
    }
  }
};

TEST_P(CommandState, FollowsTheSelectionAtOnce) {
  const StateCase &c = GetParam();
  ASSERT_TRUE(WriteWholeFile("s.txt", "one two\nthree one\n"));
  Modified = false;
  WriteProfileString(ProfileSection, "DefaultInsert", "No");
  Start("s.txt");
  Run(c.setup);
  // The state as the setup left it: it must agree with the selection already.
  EXPECT_EQ(ToolbarButtons[BTN_COPY].disabled, SelectionLength == 0) << c.name << " (before)";
  Run(c.keys);
  EXPECT_EQ(SelectionLength != 0, c.selected) << c.name;
  EXPECT_EQ(!ToolbarButtons[BTN_COPY].disabled, c.selected) << c.name << ": Copy on the toolbar";
  EXPECT_EQ(!ToolbarButtons[BTN_CUT].disabled, c.cut) << c.name << ": Cut on the toolbar";
  // The Edit menu as it opens (the window procedure's WM_INITMENUPOPUP).
  HMENU edit = GetSubMenu(GetMenu(MainWindow), 1);
  SendMessage(MainWindow, WM_INITMENUPOPUP, ToParam(edit), MAKELPARAM(1, 0));
  EXPECT_EQ(!Grayed(edit, IDM_COPY), c.selected) << c.name << ": Edit > Copy";
  EXPECT_EQ(!Grayed(edit, IDM_CUT), c.cut) << c.name << ": Edit > Cut";
  Type(":set noviewonly\r");
}

INSTANTIATE_TEST_SUITE_P(Selections, CommandState, ::testing::ValuesIn(StateCases));

} // namespace
