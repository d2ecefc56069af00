// Editors started while others run on a real X server (as "New Window" starts one), with
// and without a window manager: each new main window opens a cascade step down and right
// of the last one instead of exactly over it, wholly on the screen, and with a window
// manager the step leaves each window's title bar in sight.
#include "tests/desktop/xsession.h"

#include "tests/desktop/desktoptest.h"
#include "tests/support/testutil.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

struct Corner {
  unsigned long window = 0;
  int x = 0, y = 0, width = 0, height = 0;
};

class NewWindow : public XSession, public ::testing::WithParamInterface<bool> {
protected:
  void TearDown() override {
    for (int pid : started) kill(pid, SIGTERM);
    for (int pid : started) {
      bool ended = false;
      for (int i = 0; i < 250 && !ended; ++i) {
        ended = waitpid(pid, nullptr, WNOHANG) == pid;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
    XSession::TearDown();
  }

  // Starts another editor on a file of that name, with the first one's profile, and waits
  // for its main window.
  Corner Open(const std::string &name) {
    Corner c;
    std::string file = TestDir() + "/work/" + name;
    EXPECT_TRUE(WriteWholeFile(file, "text\n"));
    int pid = Spawn({OLMAR_EXE, file},
                    {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "OLMAR_PROFILE=" + TestDir() + "/x.ini"});
    if (pid <= 0) return c;
    started.push_back(pid);
    c.window = WaitWindow("^" + name, 60);
    if (!c.window) {
      bool running = waitpid(pid, nullptr, WNOHANG) == 0;
      ADD_FAILURE() << name << ": no window"
                    << (running ? " (the editor still runs)" : " (the editor ended)");
      return c;
    }
    Settled(&c);
    return c;
  }

  // Reads the window's place once it has stopped moving (a window manager, or Qt without one,
  // may place it after it is mapped; a loaded machine takes its time over that).
  void Settled(Corner *c) {
    Geometry(c->window, &c->x, &c->y, &c->width, &c->height);
    for (int still = 0, i = 0; still < 3 && i < 50; ++i) {
      X("sleep 0.1");
      Corner now = *c;
      Geometry(c->window, &now.x, &now.y, &now.width, &now.height);
      still =
          now.x == c->x && now.y == c->y && now.width == c->width && now.height == c->height ? still + 1 : 0;
      *c = now;
    }
  }

  std::vector<int> started;
};

TEST_P(NewWindow, OpensACascadeStepFromTheOthers) {
  bool wm = GetParam();
  StartProgram("one\n", wm);
  if (IsSkipped() || HasFatalFailure()) return;
  Corner first;
  first.window = main;
  Settled(&first);
  Corner second = Open("second.txt");
  ASSERT_NE(second.window, 0ul);
  Corner third = Open("third.txt");
  ASSERT_NE(third.window, 0ul);

  int dx = second.x - first.x, dy = second.y - first.y;
  EXPECT_GT(dx, 0) << "the second window opened at " << second.x << "," << second.y << ", the first is at "
                   << first.x << "," << first.y;
  EXPECT_EQ(dx, dy) << "a cascade step goes as far right as down";
  // The third one steps past the second.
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
