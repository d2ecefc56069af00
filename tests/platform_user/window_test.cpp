// Windows: creation and destruction messages, geometry and its limits, child windows,
// attributes, activation.
#include "tests/platform_user/fixture.h"

#include "platform/faults.h"
#include "platform/kernel.h"

#include <cstring>

namespace {
// Keeps the log's order and its repeats. Filtering by window matters because messages to other
// windows would shift the positions that the caller checks.
std::vector<UINT> Sequence(const std::vector<Logged> &log, HWND hwnd) {
  std::vector<UINT> out;
  for (const Logged &l : log)
    if (l.hwnd == hwnd) out.push_back(l.msg);
  return out;
}

TEST_F(UserTest, CreationSendsCreateThenSizeAndMove) {
  std::string createdText;
  int createdWidth = 0;
  // The hook runs while CreateWindow is still in progress, so the name is copied into a string
  // instead of keeping a pointer into the CREATESTRUCT.
  Hook = [&](HWND, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (msg == WM_CREATE) {
      auto *cs = reinterpret_cast<const CREATESTRUCT *>(lParam);
      createdText = cs->lpszName;
      createdWidth = cs->cx;
    }
    return std::nullopt;
  };
  HWND h = CreateWindow(TestClass, "Caption", WS_OVERLAPPEDWINDOW, 30, 40, 320, 200, HWND(), HMENU(),
                        HINSTANCE(), nullptr);
  ASSERT_TRUE(h);
  std::vector<UINT> seq = Sequence(Log, h);
  // Guards the indexing below: WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE make four. Only the
  // first two have a fixed position here; the others are just counted.
  ASSERT_GE(seq.size(), 4u);
  EXPECT_EQ(seq[0], WM_NCCREATE);
  EXPECT_EQ(seq[1], WM_CREATE);
  EXPECT_EQ(createdText, "Caption");
  EXPECT_EQ(createdWidth, 320);
  std::vector<Logged> size = Messages(h, WM_SIZE, WM_SIZE);
  ASSERT_EQ(size.size(), 1u);
  RECT client;
  GetClientRect(h, &client);
  // WM_SIZE packs the client width into the low word and the height into the high word. Comparing
  // with GetClientRect keeps the check independent of how much of 320 x 200 the client area gets.
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(size[0].lParam)), client.right);
  EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(size[0].lParam)), client.bottom);
  EXPECT_EQ(size[0].wParam, static_cast<WPARAM>(SIZE_RESTORED));
  EXPECT_EQ(Messages(h, WM_MOVE, WM_MOVE).size(), 1u);
  EXPECT_FALSE(IsWindowVisible(h));
  char text[32];
  // The returned length leaves out the terminator: "Caption" has 7 characters.
  EXPECT_EQ(GetWindowText(h, text, sizeof text), 7);
  EXPECT_STREQ(text, "Caption");
  EXPECT_EQ(FindWindow(TestClass, "Caption"), h);
  DestroyWindow(h);
  EXPECT_FALSE(FindWindow(TestClass, "Caption"));
}

TEST_F(UserTest, CreateRefusedDestroysTheWindow) {
  Hook = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Under the Win32 rules -1 from WM_CREATE refuses the window, and CreateWindow then returns a
    // null handle.
    if (msg == WM_CREATE) return -1;
    return std::nullopt;
  };
  HWND h = CreateWindow(TestClass, "no", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(),
                        nullptr);
  EXPECT_FALSE(h);
  bool destroyed = false;
  // The caller never gets the refused window's handle, so the log is searched for a WM_DESTROY to
  // any window.
  for (const Logged &l : Log) destroyed = destroyed || l.msg == WM_DESTROY;
  EXPECT_TRUE(destroyed);
}

TEST_F(UserTest, DestroyIsSynchronousParentBeforeChildren) {
  // For a WS_CHILD window the menu argument carries the control id, which GetDlgCtrlID reads back
  // as 7.
  HWND child =
      CreateWindow(TestClass, "", WS_CHILD | WS_VISIBLE, 5, 5, 50, 50, win, HMENU(7), HINSTANCE(), nullptr);
  ASSERT_TRUE(child);
  EXPECT_EQ(GetParent(child), win);
  EXPECT_TRUE(IsChild(win, child));
  EXPECT_EQ(GetDlgCtrlID(child), 7);
  bool childAliveInParentsDestroy = false;
  Hook = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // This has to be asked during the parent's WM_DESTROY, because both windows are gone by the
    // time DestroyWindow returns.
    if (msg == WM_DESTROY && hwnd == win) childAliveInParentsDestroy = IsWindow(child);
    return std::nullopt;
  };
  Log.clear();
  HWND parent = win;
  ASSERT_TRUE(DestroyWindow(win));
  std::vector<UINT> destroys;
  std::vector<HWND> order;
  for (const Logged &l : Log)
    if (l.msg == WM_DESTROY) order.push_back(l.hwnd);
  // No message was pumped since DestroyWindow, so both entries can only come from messages sent
  // directly during the call.
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], parent);
  EXPECT_EQ(order[1], child);
  EXPECT_TRUE(childAliveInParentsDestroy);
  EXPECT_FALSE(IsWindow(parent));
  EXPECT_FALSE(IsWindow(child));
  // A handle that has been destroyed makes further calls fail with FALSE rather than act on
  // another window.
  EXPECT_FALSE(DestroyWindow(parent));
  RECT r;
  EXPECT_FALSE(GetClientRect(parent, &r));
}

// The program's end: the windows still there are destroyed (their controls' state and
// widgets with them, an owned window with its owner) and the clipboard's block is freed.
TEST_F(UserTest, TheProgramsEndDestroysTheWindowsLeftAndFreesTheClipboardsBlock) {
  ASSERT_TRUE(OpenClipboard(win));
  ASSERT_TRUE(EmptyClipboard()); // a block an earlier test gave it goes
  ASSERT_TRUE(CloseClipboard());
  // The baseline is taken with the clipboard empty. Had an old block been counted in it, the later
  // EmptyClipboard would free that block, and the new one would bring the count back to before
  // instead of before + 1.
  int before = LiveGlobalBlocks();
  HWND bar = CreateWindow("ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 0, 0, 16, 100, win, HMENU(3),
                          HINSTANCE(), nullptr);
  HWND edit = CreateWindow("Edit", "text", WS_CHILD | WS_VISIBLE, 20, 0, 100, 20, win, HMENU(4), HINSTANCE(),
                           nullptr);
  // Without WS_CHILD the parent argument names an owner: this is a top-level window that has to go
  // when win goes.
  HWND owned =
      CreateWindow(TestClass, "owned", WS_OVERLAPPED, 10, 10, 100, 80, win, HMENU(), HINSTANCE(), nullptr);
  ASSERT_TRUE(bar && edit && owned);
  // Six bytes hold the five letters of "hello" and the terminator that CF_TEXT data needs.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 6);
  ASSERT_TRUE(block);
  std::memcpy(GlobalLock(block), "hello", 6);
  GlobalUnlock(block);
  ASSERT_TRUE(OpenClipboard(win));
  ASSERT_TRUE(EmptyClipboard());
  // From here on the clipboard owns the block, so the test must not free it; ReleaseUserObjects
  // has to, which the count below verifies.
  ASSERT_TRUE(SetClipboardData(CF_TEXT, block));
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(LiveGlobalBlocks(), before + 1);
  Log.clear();
  HWND top = win;
  ReleaseUserObjects();
  for (HWND h : {top, bar, edit, owned}) EXPECT_FALSE(IsWindow(h));
  // Exactly one WM_DESTROY each: the owned window must not be destroyed a second time after going
  // with its owner. The two controls are of built-in classes and are checked by IsWindow alone.
  EXPECT_EQ(Messages(top, WM_DESTROY, WM_DESTROY).size(), 1u);
  EXPECT_EQ(Messages(owned, WM_DESTROY, WM_DESTROY).size(), 1u);
  EXPECT_EQ(LiveGlobalBlocks(), before);
  ReleaseUserObjects(); // a second call finds nothing left
  EXPECT_EQ(LiveGlobalBlocks(), before);
}

TEST_F(UserTest, MinimumTrackingSizeIsHonoured) {
  Hook = [](HWND, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (msg == WM_GETMINMAXINFO) {
      auto *mmi = reinterpret_cast<MINMAXINFO *>(lParam);
      mmi->ptMinTrackSize = POINT{250, 180};
      mmi->ptMaxTrackSize = POINT{600, 500};
      return 0;
    }
    return std::nullopt;
  };
  // Created after the hook is set, so the limits are already asked for during creation; 300 x 200
  // lies within them.
  HWND h = MakeTopLevel(TestClass, 10, 10, 300, 200);
  ASSERT_TRUE(h);
  EXPECT_FALSE(Messages(h, WM_GETMINMAXINFO, WM_GETMINMAXINFO).empty());
  // Each dimension is limited on its own: 100 x 100 is raised to the minimum of 250 x 180, and the
  // 2000 x 2000 asked for below is cut to 600 x 500.
  MoveWindow(h, 10, 10, 100, 100, TRUE);
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r.right - r.left, 250);
  EXPECT_EQ(r.bottom - r.top, 180);
  // SWP_NOMOVE makes the 0, 0 position meaningless and SWP_NOZORDER does the same for the null
  // window handle.
  SetWindowPos(h, HWND(), 0, 0, 2000, 2000, SWP_NOMOVE | SWP_NOZORDER);
  GetWindowRect(h, &r);
  EXPECT_EQ(r.right - r.left, 600);
  EXPECT_EQ(r.bottom - r.top, 500);
  EXPECT_EQ(r.left, 10); // not moved
  DestroyWindow(h);
}

TEST_F(UserTest, SizeChangesReportTheClientSizeOnce) {
  Log.clear();
  MoveWindow(win, 50, 60, 500, 320, TRUE);
  // The same rectangle again changes nothing, so it must not add a second WM_SIZE.
  MoveWindow(win, 50, 60, 500, 320, TRUE);
  std::vector<Logged> size = Messages(win, WM_SIZE, WM_SIZE);
  ASSERT_EQ(size.size(), 1u);
  RECT client;
  GetClientRect(win, &client);
  EXPECT_EQ(client.right, 500);
  EXPECT_EQ(client.bottom, 320);
  // The whole client area is to be repainted, and the image kept its old pixels.
  RECT update;
  EXPECT_TRUE(GetUpdateRect(win, &update, FALSE));
}

TEST_F(UserTest, CoordinatesMapBetweenClientAndScreen) {
  HWND child =
      CreateWindow(TestClass, "", WS_CHILD | WS_VISIBLE, 40, 30, 60, 50, win, HMENU(1), HINSTANCE(), nullptr);
  // The child's client origin and the point 40, 30 in its parent's client area must be the same
  // place on the screen.
  POINT p{0, 0};
  ClientToScreen(child, &p);
  POINT q{40, 30};
  ClientToScreen(win, &q);
  EXPECT_EQ(p.x, q.x);
  EXPECT_EQ(p.y, q.y);
  RECT r;
  GetWindowRect(child, &r);
  EXPECT_EQ(r.left, q.x);
  EXPECT_EQ(r.right - r.left, 60);
  // Ten pixels into the child, which is 50, 40 in win's client area (40 + 10 and 30 + 10), as the
  // ScreenToClient check at the end confirms.
  POINT inside{q.x + 10, q.y + 10};
  EXPECT_EQ(WindowFromPoint(inside), child);
  // Unlike WindowFromPoint, this call takes client coordinates of the parent: 45, 35 lies in the
  // child, which starts at 40, 30 and is 60 x 50.
  EXPECT_EQ(ChildWindowFromPoint(win, POINT{45, 35}), child);
  // Once the child is hidden, the same screen point must hit the parent behind it.
  ShowWindow(child, SW_HIDE);
  EXPECT_EQ(WindowFromPoint(inside), win);
  POINT back = inside;
  ScreenToClient(win, &back);
  EXPECT_EQ(back.x, 50);
  EXPECT_EQ(back.y, 40);
}

TEST_F(UserTest, ExtraBytesAndLongs) {
  static const char cls[] = "Olmar test window with extra bytes";
  // The class stays registered after the test ends, and registering a name twice fails, so a
  // repeated run in one process must skip this step.
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc;
    wc.lpfnWndProc = Proc;
    wc.cbWndExtra = 16;
    wc.lpszClassName = cls;
    ASSERT_NE(RegisterClass(&wc), 0);
    registered = true;
  }
  WNDCLASS again;
  again.lpfnWndProc = Proc;
  again.lpszClassName = "OLMAR TEST WINDOW WITH EXTRA BYTES"; // names ignore case
  EXPECT_EQ(RegisterClass(&again), 0);
  HWND h = CreateWindow(cls, "", WS_POPUP | WS_BORDER, 0, 0, 50, 20, HWND(), HMENU(), HINSTANCE(), nullptr);
  ASSERT_TRUE(h);
  // The 16 extra bytes make four 4-byte longs, at offsets 0, 4, 8 and 12, and start out as zero.
  for (int offset : {0, 4, 8, 12}) EXPECT_EQ(GetWindowLong(h, offset), 0);
  // SetWindowLong returns the previous value, here the initial 0.
  EXPECT_EQ(SetWindowLong(h, 4, 0xC0FFFF), 0);
  // Offset 12 is the last that fits, since 12 + 4 = 16; the value -1 also shows that the sign
  // survives storage.
  SetWindowLong(h, 12, -1);
  EXPECT_EQ(GetWindowLong(h, 4), 0xC0FFFF);
  EXPECT_EQ(GetWindowLong(h, 12), -1);
  EXPECT_EQ(GetWindowLong(h, 16), 0); // past the end
  // The negative GWL_ indexes address the window's own attributes, not its extra bytes. The old
  // value is read and combined so that the other style bits stay.
  SetWindowLong(h, GWL_EXSTYLE, GetWindowLong(h, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
  EXPECT_NE(GetWindowLong(h, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
  char name[64];
  EXPECT_GT(GetClassName(h, name, sizeof name), 0);
  EXPECT_STREQ(name, cls);
  DestroyWindow(h);
}

TEST_F(UserTest, ActivationMovesBetweenTopLevelWindows) {
  EXPECT_EQ(GetActiveWindow(), win);
  Log.clear();
  HWND other = MakeTopLevel(TestClass, 500, 60, 200, 200);
  ASSERT_TRUE(other);
  EXPECT_EQ(GetActiveWindow(), other);
  std::vector<Logged> lost = Messages(win, WM_ACTIVATE, WM_ACTIVATE);
  ASSERT_FALSE(lost.empty());
  // The low word alone tells the activation state; the high word carries the minimized flag, so
  // the whole wParam must not be compared.
  EXPECT_EQ(LOWORD(lost[0].wParam), WA_INACTIVE);
  std::vector<Logged> gained = Messages(other, WM_ACTIVATE, WM_ACTIVATE);
  ASSERT_FALSE(gained.empty());
  EXPECT_NE(LOWORD(gained[0].wParam), WA_INACTIVE);
  EXPECT_TRUE(Messages(win, WM_ACTIVATEAPP, WM_ACTIVATEAPP).empty()) << "the program stays active";
  EXPECT_EQ(GetFocus(), other); // DefWindowProc gave it the focus
  SetActiveWindow(win);
  EXPECT_EQ(GetActiveWindow(), win);
  DestroyWindow(other);
}

TEST_F(UserTest, ToolWindowsShowWithoutActivation) {
  HWND tip = CreateWindowEx(WS_EX_TOOLWINDOW, TestClass, "tip", WS_POPUP | WS_BORDER, 100, 100, 80, 20, win,
                            HMENU(), HINSTANCE(), nullptr);
  ASSERT_TRUE(tip);
  // SW_SHOWNA makes the window visible but leaves activation and focus where they were, which a
  // tooltip over the window being typed in depends on.
  ShowWindow(tip, SW_SHOWNA);
  EXPECT_TRUE(IsWindowVisible(tip));
  EXPECT_EQ(GetActiveWindow(), win);
  EXPECT_EQ(GetFocus(), win);
  EXPECT_EQ(GetParent(tip), win); // its owner
  DestroyWindow(tip);
}

TEST_F(UserTest, DisablingTheFocusWindowTakesTheFocus) {
  SetFocus(win);
  Log.clear();
  // The result tells whether the window was disabled before the call: FALSE here, and TRUE when it
  // is enabled again below.
  EXPECT_FALSE(EnableWindow(win, FALSE));
  EXPECT_FALSE(IsWindowEnabled(win));
  EXPECT_FALSE(GetFocus());
  EXPECT_EQ(Messages(win, WM_KILLFOCUS, WM_KILLFOCUS).size(), 1u);
  std::vector<Logged> en = Messages(win, WM_ENABLE, WM_ENABLE);
  ASSERT_EQ(en.size(), 1u);
  EXPECT_EQ(en[0].wParam, 0u);
  EXPECT_TRUE(EnableWindow(win, TRUE));
  // Under the Win32 rules enabling does not bring the lost focus back, so it is set explicitly.
  SetFocus(win);
  EXPECT_EQ(GetFocus(), win);
}

TEST_F(UserTest, ShowStatesAreReported) {
  Log.clear();
  ShowWindow(win, SW_SHOWMAXIMIZED);
  // The window system may apply a change of state with a delay, so Qt's events are handled before
  // the state is read.
  ProcessQtEvents();
  EXPECT_TRUE(IsZoomed(win));
  EXPECT_FALSE(IsIconic(win));
  // Without a window manager (a bare X server) the size may stay: then no WM_SIZE.
  std::vector<Logged> size = Messages(win, WM_SIZE, WM_SIZE);
  for (const Logged &l : size) EXPECT_EQ(l.wParam, static_cast<WPARAM>(SIZE_MAXIMIZED));
  ShowWindow(win, SW_RESTORE);
  ProcessQtEvents();
  EXPECT_FALSE(IsZoomed(win));
  // ShowWindow returns the earlier visibility, not success: TRUE when hiding the visible window,
  // then FALSE when showing the hidden one.
  EXPECT_TRUE(ShowWindow(win, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(win));
  EXPECT_FALSE(ShowWindow(win, SW_SHOWNORMAL));
}
} // namespace

namespace {
TEST_F(UserTest, AWindowRectangleGivenBackKeepsTheWindowInPlace) {
  // The remembered position of a window (read at the end, given to CreateWindow at the
  // next start) must not creep by the decorations.
  RECT r;
  GetWindowRect(win, &r);
  // Each round is compared with the first rectangle, which is never read again, so even a shift of
  // one pixel shows instead of becoming the new reference.
  for (int i = 0; i < 3; ++i) {
    MoveWindow(win, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    ProcessQtEvents();
    RECT now;
    GetWindowRect(win, &now);
    EXPECT_EQ(now.left, r.left);
    EXPECT_EQ(now.top, r.top);
    EXPECT_EQ(now.right, r.right);
    EXPECT_EQ(now.bottom, r.bottom);
  }
  // The same rectangle goes through creation this time, where the position must be taken the same
  // way as in MoveWindow.
  HWND again = MakeTopLevel(TestClass, r.left, r.top, r.right - r.left, r.bottom - r.top);
  RECT second;
  GetWindowRect(again, &second);
  EXPECT_EQ(second.left, r.left);
  EXPECT_EQ(second.top, r.top);
  DestroyWindow(again);
}
} // namespace
