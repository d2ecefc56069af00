// Files dropped from a file manager: the window gets WM_DROPFILES with the Shift state of
// the drop, and the drop handle gives the names as the system's bytes and the point.
#include "platform/shell.h"
#include "platform/shell_drop_test.h"
#include "platform/user.h"
#include "platform/user_test.h"
#include "tests/platform_services/services_fixture.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> TwoFiles() {
  std::vector<std::string> names = {TestDir() + "/work/first file.txt",
                                    TestDir() + "/work/\xc3\xbcml\xc3\xa4ut.txt", // "ümläut.txt" in UTF-8
                                    TestDir() + "/work/raw \xff\xfe.txt"};        // not UTF-8 at all
  for (const std::string &n : names) EXPECT_TRUE(WriteWholeFile(n, "x"));
  return names;
}

HDROP DropOf(const ReceivedMessage &m) { return HDROP(static_cast<int>(m.wParam)); }

TEST(Drop, FilesGiveTheirNamesCountAndPoint) {
  ServicesWindow w;
  DragAcceptFiles(w.hwnd, TRUE);
  std::vector<std::string> names = TwoFiles();
  ASSERT_TRUE(SimulateFileDrop(w.hwnd, names, 30, 40, 0));
  PumpAll();
  ASSERT_EQ(w.Count(WM_DROPFILES), 1);
  HDROP drop = DropOf(w.received.back());
  EXPECT_FALSE(w.received.back().shift);

  EXPECT_EQ(DragQueryFile(drop, 0xFFFF, nullptr, 0), 3u);
  EXPECT_EQ(DragQueryFile(drop, static_cast<UINT>(-1), nullptr, 0), 3u); // the count with index -1 too
  for (UINT i = 0; i < 3; ++i) {
    char buffer[261];
    UINT length = DragQueryFile(drop, i, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), names[i]);
    EXPECT_EQ(length, names[i].size());
    EXPECT_EQ(DragQueryFile(drop, i, nullptr, 0), names[i].size()); // the length without a buffer
  }
  EXPECT_EQ(DragQueryFile(drop, 3, nullptr, 0), 0u);

  POINT pt{};
  EXPECT_TRUE(DragQueryPoint(drop, &pt));
  EXPECT_EQ(pt.x, 30);
  EXPECT_EQ(pt.y, 40);

  int before = LiveDropCount();
  DragFinish(drop);
  EXPECT_EQ(LiveDropCount(), before - 1);
  EXPECT_EQ(DragQueryFile(drop, 0xFFFF, nullptr, 0), 0u); // a finished drop is gone
}

TEST(Drop, ShortBufferGetsATerminatedPrefixAndShiftIsSeen) {
  ServicesWindow w;
  DragAcceptFiles(w.hwnd, TRUE);
  std::vector<std::string> names = TwoFiles();
  ASSERT_TRUE(SimulateFileDrop(w.hwnd, names, 5, 5, TEST_MOD_SHIFT));
  PumpAll();
  ASSERT_EQ(w.Count(WM_DROPFILES), 1);
  EXPECT_TRUE(w.received.back().shift); // the key state of the moment of the drop
  HDROP drop = DropOf(w.received.back());
  char small[8];
  std::memset(small, 'Z', sizeof small);
  EXPECT_EQ(DragQueryFile(drop, 0, small, sizeof small), 7u);
  EXPECT_EQ(std::string(small), names[0].substr(0, 7));
  DragFinish(drop);
}

TEST(Drop, RefusedWhileNotAcceptingAndHeldDropsComeAfterwards) {
  ServicesWindow w;
  std::vector<std::string> names = TwoFiles();
  // Never accepted: the drag is refused.
  EXPECT_FALSE(SimulateFileDrop(w.hwnd, names, 5, 5, 0));
  DragAcceptFiles(w.hwnd, TRUE);
  DragAcceptFiles(w.hwnd, FALSE);
  EXPECT_FALSE(SimulateFileDrop(w.hwnd, names, 5, 5, 0));
  PumpAll();
  EXPECT_EQ(w.Count(WM_DROPFILES), 0);

  // A drop queued just before the window stops accepting waits until it accepts again.
  DragAcceptFiles(w.hwnd, TRUE);
  ASSERT_TRUE(SimulateFileDrop(w.hwnd, names, 5, 5, 0));
  DragAcceptFiles(w.hwnd, FALSE);
  PumpAll();
  EXPECT_EQ(w.Count(WM_DROPFILES), 0);
  DragAcceptFiles(w.hwnd, TRUE);
  PumpAll();
  ASSERT_EQ(w.Count(WM_DROPFILES), 1);
  HDROP drop = DropOf(w.received.back());
  EXPECT_EQ(DragQueryFile(drop, 0xFFFF, nullptr, 0), 3u);
  DragFinish(drop);
}

TEST(Drop, AControlPassesTheDropToItsWindow) {
  ServicesWindow w;
  DragAcceptFiles(w.hwnd, TRUE);
  HWND edit = CreateWindow("Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 120, 24, w.hwnd, HMENU(5),
                           HINSTANCE(), nullptr);
  ASSERT_TRUE(edit);
  std::vector<std::string> names = TwoFiles();
  ASSERT_TRUE(SimulateFileDrop(edit, names, 3, 4, 0));
  PumpAll();
  ASSERT_EQ(w.Count(WM_DROPFILES), 1);
  HDROP drop = DropOf(w.received.back());
  POINT pt{};
  EXPECT_TRUE(DragQueryPoint(drop, &pt));
  EXPECT_EQ(pt.x, 13); // in the window's client coordinates
  EXPECT_EQ(pt.y, 14);
  char text[16];
  GetWindowText(edit, text, sizeof text);
  EXPECT_STREQ(text, ""); // nothing typed into the control
  DragFinish(drop);
}

TEST(Drop, NonFileDataIsRefused) {
  ServicesWindow w;
  DragAcceptFiles(w.hwnd, TRUE);
  EXPECT_FALSE(SimulateFileDrop(w.hwnd, {}, 5, 5, 0)); // no file: URLs at all
  PumpAll();
  EXPECT_EQ(w.Count(WM_DROPFILES), 0);
}

} // namespace
