// F10 and a lone Alt through the real window: the menu bar takes the keyboard with its first
// title highlighted and no popup open; Left and Right move along the bar, Down or Enter open
// the highlighted title's popup, a title's letter opens its popup, Esc, F10 or Alt leave, and
// the editor takes its keys again afterwards.
#include "tests/app/apptest.h"

#include "app/pump.h"
#include "files/readfile.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "platform/user_menu_internal.h"
#include "platform/user_test.h"
#include "settings/settings.h"
#include "tests/support/testutil.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

struct Press {
  int vk;
  unsigned mods;
};

struct BarCase {
  const char *name;
  std::vector<Press> keys;
  int highlighted; // the title the bar's keyboard mode highlights afterwards (-1: none)
  int popup;       // the position of the popup open afterwards (-1: none)
};

constexpr unsigned A = TEST_MOD_ALT;
constexpr int LAST_TITLE = 5; // Help

const BarCase BarCases[] = {
    {"F10", {{VK_F10, 0}}, 0, -1},
    {"Alt alone", {{VK_MENU, A}}, 0, -1},
    {"F10 Right", {{VK_F10, 0}, {VK_RIGHT, 0}}, 1, -1},
    {"F10 Right Right", {{VK_F10, 0}, {VK_RIGHT, 0}, {VK_RIGHT, 0}}, 2, -1},
    {"F10 Left wraps to the last title", {{VK_F10, 0}, {VK_LEFT, 0}}, LAST_TITLE, -1},
    {"F10 Left Right", {{VK_F10, 0}, {VK_LEFT, 0}, {VK_RIGHT, 0}}, 0, -1},
    {"F10 Down opens File", {{VK_F10, 0}, {VK_DOWN, 0}}, -1, 0},
    {"F10 Enter opens File", {{VK_F10, 0}, {VK_RETURN, 0}}, -1, 0},
    {"Alt Right Down opens Edit", {{VK_MENU, A}, {VK_RIGHT, 0}, {VK_DOWN, 0}}, -1, 1},
    {"F10 and a title's letter", {{VK_F10, 0}, {'O', 0}}, -1, 3},
    {"F10 Esc leaves", {{VK_F10, 0}, {VK_ESCAPE, 0}}, -1, -1},
    {"F10 twice leaves", {{VK_F10, 0}, {VK_F10, 0}}, -1, -1},
    {"Alt twice leaves", {{VK_MENU, A}, {VK_MENU, A}}, -1, -1},
};

void PrintTo(const BarCase &c, std::ostream *out) { *out << c.name; }

class BarKeys : public AppTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarKeys, TheBarTakesTheKeyboardWithoutOpening) {
  const BarCase &c = GetParam();
  ASSERT_TRUE(WriteWholeFile("m.txt", "text\n"));
  Modified = false;
  WriteProfileString(ProfileSection, "DefaultInsert", "No");
  Start("m.txt");
  for (const Press &p : c.keys) Key(p.vk, p.mods);
  EXPECT_EQ(MenuBarKeyboardTitle(MainWindow), c.highlighted) << c.name;
  if (c.highlighted >= 0) {
    EXPECT_EQ(MenuBarHighlightedTitle(MainWindow), c.highlighted) << c.name << ": as shown";
  }
  HMENU expected = c.popup >= 0 ? GetSubMenu(GetMenu(MainWindow), c.popup) : HMENU();
  EXPECT_EQ(ShownPopupMenu(), expected) << c.name;
  EXPECT_EQ(Text(), "text\n") << c.name << ": a key reached the text";

  // Whatever is open closes, and the editor takes keys again.
  CloseAllMenus();
  if (MenuBarKeyboardTitle(MainWindow) >= 0) Key(VK_ESCAPE);
  Drain();
  EXPECT_EQ(MenuBarKeyboardTitle(MainWindow), -1);
  EXPECT_EQ(MenuBarHighlightedTitle(MainWindow), -1) << c.name << ": a title stays highlighted";
  Type("iZ\x1b");
  EXPECT_EQ(Text(), "Ztext\n") << c.name;
}

INSTANTIATE_TEST_SUITE_P(Keys, BarKeys, ::testing::ValuesIn(BarCases));

} // namespace
