/*
 * Starts the editor inside the test process and feeds it simulated keys. StartWith has to come
 * first, since key input does nothing without MainWindow. Typed characters become US-layout key
 * presses, and Drain then runs the message loop until it is idle. Once Drain meets WM_QUIT it sets
 * quit_, which stops further typing and tells TearDown to leave the window alone.
 */
#include "tests/support/editortest.h"

#include "app/pump.h"
#include "platform/user.h"
#include "platform/user_test.h"
#include "shell/startup.h"
#include "store/textpos.h"
#include "tests/support/storetext.h"

#include <cctype>
#include <chrono>

namespace {

// US-layout virtual keys of the punctuation characters (with Shift where marked).
struct Punct {
  char c;
  int vk;
  bool shift;
};
constexpr Punct PunctKeys[] = {
    {' ', 0x20, false}, {'!', '1', true},  {'"', 0xDE, true},   {'#', '3', true},   {'$', '4', true},
    {'%', '5', true},   {'&', '7', true},  {'\'', 0xDE, false}, {'(', '9', true},   {')', '0', true},
    {'*', '8', true},   {'+', 0xBB, true}, {',', 0xBC, false},  {'-', 0xBD, false}, {'.', 0xBE, false},
    {'/', 0xBF, false}, {':', 0xBA, true}, {';', 0xBA, false},  {'<', 0xBC, true},  {'=', 0xBB, false},
    {'>', 0xBE, true},  {'?', 0xBF, true}, {'@', '2', true},    {'[', 0xDB, false}, {'\\', 0xDC, false},
    {']', 0xDD, false}, {'^', '6', true},  {'_', 0xBD, true},   {'`', 0xC0, false}, {'{', 0xDB, true},
    {'|', 0xDC, true},  {'}', 0xDD, true}, {'~', 0xC0, true},
};

} // namespace

void EditorTest::StartWith(const std::string &commandLine) {
  std::string line = commandLine;
  quit_ = false; // a new start: the quit of an earlier one in this test is over
  // The window classes stay registered when several tests run in one process.
  static bool registered = false;
  ASSERT_EQ(StartEditor(HINSTANCE(1), registered ? HINSTANCE(1) : HINSTANCE(), line.c_str(), SW_SHOWNORMAL),
            0);
  registered = true;
  ASSERT_TRUE(MainWindow);
  Drain();
}

void EditorTest::TearDown() {
  if (MainWindow && !quit_) {
    // Drops answers a test left over, then queues four No answers so that message boxes raised
    // while closing do not wait for a user.
    MessageBoxClearScript();
    for (int i = 0; i < 4; ++i) MessageBoxScriptAnswer(IDNO);
    DestroyWindow(MainWindow);
    Drain();
  }
}

bool EditorTest::Drain() {
  // The round limit keeps messages that go on causing new ones from hanging a test; the result is
  // then false though work may still be pending.
  for (int round = 0; round < 10000 && !quit_; ++round) {
    ProcessQtEvents();
    MSG msg;
    // A waiting WM_QUIT is taken out first, so it is noted in quit_ before PumpMessages runs.
    if (PeekMessage(&msg, HWND(), WM_QUIT, WM_QUIT, PM_REMOVE)) {
      quit_ = true;
      break;
    }
    if (!PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE)) break;
    PumpMessages(false);
  }
  return quit_;
}

void EditorTest::RunFor(int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end && !quit_) Drain();
}

void EditorTest::Key(int vk, unsigned mods) {
  if (!MainWindow) return;
  HWND focus = GetFocus();
  SimulateKey(focus ? focus : MainWindow, vk, "", mods);
  Drain();
}

namespace {

// One typed character as its key (US layout) to a window.
void SimulateChar(HWND target, char c) {
  unsigned char u = static_cast<unsigned char>(c);
  char text[2] = {c, 0};
  if (std::isalpha(u)) {
    SimulateKey(target, std::toupper(u), text, std::isupper(u) ? TEST_MOD_SHIFT : 0);
  } else if (std::isdigit(u)) {
    SimulateKey(target, u, text, 0);
  } else if (c == '\x1b') {
    SimulateKey(target, VK_ESCAPE, text, 0);
  } else if (c == '\r' || c == '\n') {
    SimulateKey(target, VK_RETURN, "\r", 0);
  } else if (c == '\b') {
    SimulateKey(target, VK_BACK, text, 0);
  } else if (c == '\t') {
    SimulateKey(target, VK_TAB, text, 0);
  } else if (u < 0x20) {
    // Control code 0x17 gives 'A' + 23 - 1 = 'W' with Ctrl. The codes tested above, such as Tab
    // (0x09), arrive as their own keys, not as Ctrl+I.
    SimulateKey(target, 'A' + u - 1, text, TEST_MOD_CTRL);
  } else {
    for (const Punct &p : PunctKeys) {
      if (p.c == c) {
        SimulateKey(target, p.vk, text, p.shift ? TEST_MOD_SHIFT : 0);
        return;
      }
    }
    // Bytes without a row in PunctKeys, such as 0x7F, go in as text with no key.
    SimulateText(target, text);
  }
}

} // namespace

void EditorTest::Type(const std::string &keys) {
  for (char c : keys) {
    // Checked again for each key, as is the focus below, because the previous key may have closed
    // the window or moved the focus.
    if (!MainWindow || quit_) return;
    SimulateChar(GetFocus() ? GetFocus() : MainWindow, c);
    Drain();
  }
}

void EditorTest::TypeAhead(const std::string &keys) {
  if (!MainWindow || quit_) return;
  HWND target = GetFocus() ? GetFocus() : MainWindow;
  for (char c : keys) SimulateChar(target, c);
  Drain();
}

std::string EditorTest::Text() const { return StoredBytes(); }
