// "New Window" (":vi") of the built program under a real X server, with and without a
// window manager: each new editor's main window opens a cascade step down and right of the
// last one instead of exactly over it, wholly on the screen, and with a window manager the
// step leaves each window's title bar in sight.
#include "tests/desktop/xsession.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Corner {
  unsigned long window = 0;
  int x = 0, y = 0, width = 0, height = 0;
};

class NewWindow : public XSession, public ::testing::WithParamInterface<bool> {
protected:
  void TearDown() override {
    // The editors the program started run on their own (detached): end them here.
    for (unsigned long w : started) {
      std::string pid = Output("xdotool getwindowpid " + std::to_string(w));
      if (std::atoi(pid.c_str()) > 0) kill(std::atoi(pid.c_str()), SIGTERM);
    }
    for (unsigned long w : started)
      for (int i = 0; i < 100 && !Output("xdotool getwindowname " + std::to_string(w)).empty(); ++i)
        X("sleep 0.05");
    XSession::TearDown();
  }

  // The visible main windows of editors ("... - Olmar").
  std::vector<unsigned long> Editors() const {
    std::istringstream in(Output("xdotool search --onlyvisible --name ' - Olmar$'"));
    std::vector<unsigned long> ids;
    for (unsigned long id; in >> id;) ids.push_back(id);
    return ids;
  }

  // Gives the first window the keyboard, runs ":vi" there and waits for the new window.
  Corner Start() {
    std::vector<unsigned long> before = Editors();
    Corner c;
    if (GetParam()) X("windowactivate --sync " + std::to_string(main));
    else X("windowfocus --sync " + std::to_string(main));
    for (int i = 0; i < 100 && Focus() != main; ++i) X("sleep 0.05");
    EXPECT_EQ(Focus(), main) << "the first editor did not get the keyboard back";
    X("type --delay 50 ':vi'");
    X("key Return");
    for (int i = 0; i < 300 && !c.window; ++i) {
      for (unsigned long id : Editors())
        if (std::find(before.begin(), before.end(), id) == before.end()) c.window = id;
      if (!c.window) X("sleep 0.05");
    }
    if (!c.window) return c;
    started.push_back(c.window);
    X("sleep 0.5"); // placed by the window manager, if any
    Geometry(c.window, &c.x, &c.y, &c.width, &c.height);
    return c;
  }

  std::vector<unsigned long> started;
};

TEST_P(NewWindow, OpensACascadeStepFromTheOthers) {
  bool wm = GetParam();
  StartProgram("one\n", wm);
  if (IsSkipped() || HasFatalFailure()) return;
  Corner first;
  first.window = main;
  Geometry(main, &first.x, &first.y, &first.width, &first.height);
  Corner second = Start();
  ASSERT_NE(second.window, 0ul) << "the second editor did not open";
  Corner third = Start();
  ASSERT_NE(third.window, 0ul) << "the third editor did not open";

  int dx = second.x - first.x, dy = second.y - first.y;
  EXPECT_GT(dx, 0) << "the second window opened at " << second.x << "," << second.y << ", the first is at "
                   << first.x << "," << first.y;
  EXPECT_EQ(dx, dy) << "a cascade step goes as far right as down";
  // Started from the first editor too, the third one steps past the second.
  EXPECT_EQ(third.x - first.x, 2 * dx) << "the third window is not a step from the second";
  EXPECT_EQ(third.y - first.y, 2 * dy);
  EXPECT_EQ(second.width, first.width);
  EXPECT_EQ(second.height, first.height);
  int sx, sy, sw, sh;
  std::istringstream screen(Output("xdotool getdisplaygeometry"));
  screen >> sw >> sh;
  sx = sy = 0;
  for (const Corner &c : {second, third}) {
    EXPECT_GE(c.x, sx);
    EXPECT_GE(c.y, sy);
    EXPECT_LE(c.x + c.width, sx + sw) << "beyond the screen's right edge";
    EXPECT_LE(c.y + c.height, sy + sh) << "beyond the screen's bottom";
  }
  if (wm) {
    // _NET_FRAME_EXTENTS: left, right, top, bottom; the step shows each title bar.
    std::string extents = Property(second.window, "_NET_FRAME_EXTENTS");
    std::size_t at = extents.find('=');
    ASSERT_NE(at, std::string::npos) << "openbox gave no frame extents";
    std::vector<int> e;
    std::istringstream in(extents.substr(at + 1));
    for (std::string part; std::getline(in, part, ',');) e.push_back(std::atoi(part.c_str()));
    ASSERT_EQ(e.size(), 4u) << extents;
    EXPECT_GE(dy, e[2]) << "the step hides the title bar of the window behind";
  }
}

INSTANTIATE_TEST_SUITE_P(Desktop, NewWindow, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                           return std::string(info.param ? "WithOpenbox" : "BareX");
                         });

} // namespace
