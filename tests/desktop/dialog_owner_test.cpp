// Modal dialogs and message boxes of the built program under a real X server, with and
// without a window manager: each is transient for the main window, of the dialog type, has
// no minimise or maximise function, and a click on the disabled main window brings it to
// the front with the keyboard focus, so the next key reaches it.
#include "tests/desktop/xsession.h"

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The Motif hint bits a window manager reads for the minimise and maximise functions and
// buttons.
constexpr unsigned long MWM_FUNC_MINIMIZE = 0x08, MWM_FUNC_MAXIMIZE = 0x10;
constexpr unsigned long MWM_DECOR_MINIMIZE = 0x20, MWM_DECOR_MAXIMIZE = 0x40;

struct DialogCase {
  const char *name;
  const char *open;    // xdotool arguments that open it
  const char *caption; // its window name (a pattern)
  const char *close;   // xdotool arguments that close it from its focus
  bool wm;             // with openbox
};

const DialogCase DialogCases[] = {
    {"About", "key --clearmodifiers alt+h sleep 1 key a", "^About Olmar$", "key Return", false},
    {"About", "key --clearmodifiers alt+h sleep 1 key a", "^About Olmar$", "key Return", true},
    {"File list", "key shift+F2", "^Olmar - List of Files$", "key Escape", false},
    {"File list", "key shift+F2", "^Olmar - List of Files$", "key Escape", true},
    // The save question of File > New (a message box): Cancel keeps the text.
    {"message box", "key x sleep 1 key F2", "^Olmar$", "key Escape", false},
    {"message box", "key x sleep 1 key F2", "^Olmar$", "key Escape", true},
};

void PrintTo(const DialogCase &c, std::ostream *out) {
  *out << c.name << (c.wm ? " with openbox" : " bare X");
}

std::vector<unsigned long> Numbers(const std::string &text) {
  std::vector<unsigned long> out;
  for (std::size_t at = text.find("0x"); at != std::string::npos; at = text.find("0x", at + 2))
    out.push_back(std::strtoul(text.c_str() + at, nullptr, 16));
  return out;
}

class DialogOwner : public XSession, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogOwner, IsTransientForItsOwnerAndComesForward) {
  const DialogCase &c = GetParam();
  StartProgram("one\ntwo\n", c.wm);
  if (IsSkipped() || HasFatalFailure()) return;
  ASSERT_TRUE(X(c.open));
  unsigned long dialog = WaitWindow(c.caption);
  ASSERT_NE(dialog, 0ul) << c.name << " did not open";
  ASSERT_NE(dialog, main);

  std::vector<unsigned long> owner = Numbers(Property(dialog, "WM_TRANSIENT_FOR"));
  ASSERT_EQ(owner.size(), 1u) << c.name << ": no WM_TRANSIENT_FOR";
  EXPECT_EQ(owner[0], main) << c.name << ": transient for another window";
  std::string type = Property(dialog, "_NET_WM_WINDOW_TYPE");
  EXPECT_NE(type.find("= _NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos) << c.name << ": " << type;
  std::vector<unsigned long> hints = Numbers(Property(dialog, "_MOTIF_WM_HINTS"));
  ASSERT_GE(hints.size(), 3u) << c.name << ": no Motif hints";
  // flags, functions, decorations
  ASSERT_EQ(hints[0] & 3, 3ul) << c.name << ": the functions and decorations are not given";
  EXPECT_EQ(hints[1] & (MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE), 0ul) << c.name;
  EXPECT_EQ(hints[2] & (MWM_DECOR_MINIMIZE | MWM_DECOR_MAXIMIZE), 0ul) << c.name;

  // A click on the main window outside the dialog: the dialog comes (or stays) in front
  // and has the keyboard.
  int mx, my, mw, mh, dx, dy, dw, dh;
  Geometry(main, &mx, &my, &mw, &mh);
  Geometry(dialog, &dx, &dy, &dw, &dh);
  int cx = mx + 4, cy = my + mh - 30;
  if (cx >= dx && cx < dx + dw && cy >= dy && cy < dy + dh) cx = mx + mw - 4;
  ASSERT_TRUE(X("mousemove " + std::to_string(cx) + " " + std::to_string(cy) + " click 1 sleep 0.5"));
  if (c.wm) {
    std::vector<unsigned long> stacking = Numbers(Output("xprop -root _NET_CLIENT_LIST_STACKING"));
    ASSERT_FALSE(stacking.empty());
    EXPECT_EQ(stacking.back(), dialog) << c.name << " fell behind the main window";
    std::vector<unsigned long> active = Numbers(Output("xprop -root _NET_ACTIVE_WINDOW"));
    ASSERT_FALSE(active.empty());
    EXPECT_EQ(active[0], dialog) << c.name << ": the disabled main window is active";
  }
  EXPECT_EQ(Focus(), dialog) << c.name << ": the keyboard is not with the dialog";

  // The key goes to the dialog, which closes; the editor takes keys again.
  ASSERT_TRUE(X(c.close));
  EXPECT_TRUE(WaitGone(c.caption, 5)) << c.name << " did not take the key";
  ASSERT_TRUE(X("type --delay 50 ':q!'") && X("key Return"));
  EXPECT_TRUE(ProgramEnded(10)) << "the editor did not take :q! after " << c.name;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogOwner, ::testing::ValuesIn(DialogCases));

} // namespace
