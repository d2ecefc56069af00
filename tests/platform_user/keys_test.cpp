// Key translation: Qt key events through the window's widget become the queued key
// messages and, through TranslateMessage, the 1252 characters the program relies on.
#include "tests/platform_user/fixture.h"

#include "platform/kernel.h"

#include <cctype>
#include <string>

namespace {
// Drives a window with simulated Qt key events and checks the messages its procedure logs. Rows of
// KeyCase feed one parameterised test that presses a single key, pumps the queue and compares the
// down, character and up messages with the row. The fixture tests after it cover what one press
// cannot show: key state per message, held and repeating keys, Alt alone or in a chord, composed
// text, disabled windows, the context menu and message times. Key messages wait in the queue, so a
// test must pump, or run its own loop, before it judges the result.
struct KeyCase {
  const char *name;
  // Zero leaves the key open: the test then accepts whatever nonzero virtual key the down message
  // carries, as for characters that have no fixed key.
  int vk;            // the key pressed
  const char *text;  // what Qt reports (UTF-8)
  UINT mods;         // TEST_MOD_ bits
  UINT down;         // WM_KEYDOWN or WM_SYSKEYDOWN expected
  // Empty means that no character message may come at all. An expected NUL therefore needs a
  // string of length one, as in the Ctrl+@ row, because "" would ask for nothing.
  std::string chars; // the characters expected (WM_CHAR or WM_SYSCHAR), in order
  bool extended;     // the extended-key bit of lParam
  // Ctrl+Pause is the row that needs this: VK_PAUSE is pressed and VK_CANCEL is reported.
  int gives = 0;     // the virtual key reported, when it is not vk
};

// The text Qt reports does not settle the characters by itself. Delete and Ctrl+Backspace both
// report \x7f, yet only the second yields a character, and Tab yields one while Ctrl+Tab with the
// same text does not. A character that 1252 lacks comes out as a question mark.
const KeyCase KeyCases[] = {
    {"letter", 'A', "a", 0, WM_KEYDOWN, "a", false},
    {"shifted letter", 'A', "A", TEST_MOD_SHIFT, WM_KEYDOWN, "A", false},
    {"shifted digit", '1', "!", TEST_MOD_SHIFT, WM_KEYDOWN, "!", false},
    {"digit", '7', "7", 0, WM_KEYDOWN, "7", false},
    {"space", VK_SPACE, " ", 0, WM_KEYDOWN, " ", false},
    {"e acute", 0, "\xc3\xa9", 0, WM_KEYDOWN, "\xe9", false},
    {"euro sign", 0, "\xe2\x82\xac", 0, WM_KEYDOWN, "\x80", false},
    {"outside 1252", 0, "\xce\xa9", 0, WM_KEYDOWN, "?", false},
    {"Ctrl+A", 'A', "\x01", TEST_MOD_CTRL, WM_KEYDOWN, "\x01", false},
    {"Ctrl+C", 'C', "\x03", TEST_MOD_CTRL, WM_KEYDOWN, "\x03", false},
    {"Ctrl+M", 'M', "\r", TEST_MOD_CTRL, WM_KEYDOWN, "\r", false},
    {"Ctrl+Z", 'Z', "\x1a", TEST_MOD_CTRL, WM_KEYDOWN, "\x1a", false},
    {"Ctrl+[", VK_OEM_4, "\x1b", TEST_MOD_CTRL, WM_KEYDOWN, "\x1b", false},
    {"Ctrl+backslash", VK_OEM_5, "\x1c", TEST_MOD_CTRL, WM_KEYDOWN, "\x1c", false},
    {"Ctrl+]", VK_OEM_6, "\x1d", TEST_MOD_CTRL, WM_KEYDOWN, "\x1d", false},
    {"Ctrl+^", '6', "\x1e", TEST_MOD_CTRL | TEST_MOD_SHIFT, WM_KEYDOWN, "\x1e", false},
    {"Ctrl+_", VK_OEM_MINUS, "\x1f", TEST_MOD_CTRL | TEST_MOD_SHIFT, WM_KEYDOWN, "\x1f", false},
    {"Ctrl+@", '2', "", TEST_MOD_CTRL | TEST_MOD_SHIFT, WM_KEYDOWN, std::string(1, '\0'), false},
    {"Ctrl+Backspace", VK_BACK, "\x7f", TEST_MOD_CTRL, WM_KEYDOWN, "\x7f", false},
    {"Ctrl+Enter", VK_RETURN, "\n", TEST_MOD_CTRL, WM_KEYDOWN, "\n", false},
    {"Ctrl+Tab", VK_TAB, "\t", TEST_MOD_CTRL, WM_KEYDOWN, "", false},
    {"Ctrl+Break", VK_CANCEL, "", TEST_MOD_CTRL, WM_KEYDOWN, "\x03", true},
    {"Ctrl+Pause", VK_PAUSE, "", TEST_MOD_CTRL, WM_KEYDOWN, "\x03", true, VK_CANCEL},
    {"Enter", VK_RETURN, "\r", 0, WM_KEYDOWN, "\r", false},
    {"Esc", VK_ESCAPE, "\x1b", 0, WM_KEYDOWN, "\x1b", false},
    {"Backspace", VK_BACK, "\b", 0, WM_KEYDOWN, "\b", false},
    {"Tab", VK_TAB, "\t", 0, WM_KEYDOWN, "\t", false},
    {"Shift+Tab", VK_TAB, "\t", TEST_MOD_SHIFT, WM_KEYDOWN, "\t", false},
    {"Left", VK_LEFT, "", 0, WM_KEYDOWN, "", true},
    {"Page Down", VK_NEXT, "", 0, WM_KEYDOWN, "", true},
    {"Delete", VK_DELETE, "\x7f", 0, WM_KEYDOWN, "", true},
    {"F2", VK_F2, "", 0, WM_KEYDOWN, "", false},
    {"F12", VK_F12, "", 0, WM_KEYDOWN, "", false},
    {"F10", VK_F10, "", 0, WM_SYSKEYDOWN, "", false},
    {"Alt+x", 'X', "x", TEST_MOD_ALT, WM_SYSKEYDOWN, "x", false},
    {"Alt+Backspace", VK_BACK, "\b", TEST_MOD_ALT, WM_SYSKEYDOWN, "\b", false},
    {"Alt+F3", VK_F3, "", TEST_MOD_ALT, WM_SYSKEYDOWN, "", false},
    {"keypad 5", VK_NUMPAD0 + 5, "5", TEST_MOD_KEYPAD, WM_KEYDOWN, "5", false},
    {"key 220", VK_OEM_5, "\\", 0, WM_KEYDOWN, "\\", false},
};

class KeyTranslation : public UserTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTranslation, GivesTheKeyMessagesAndCharacters) {
  const KeyCase &c = GetParam();
  SimulateKey(win, c.vk, c.text, c.mods);
  Pump();
  std::vector<Logged> keys = Messages(win, WM_KEYFIRST, WM_KEYLAST);
  // The first message is taken as the down and the last as the up, so both must exist before
  // front() and back() are read as different messages.
  ASSERT_GE(keys.size(), 2u);
  EXPECT_EQ(keys.front().msg, c.down);
  // The override wins, then the pressed key, then the reported key itself. In the last case the
  // comparison below cannot fail, and the check against zero is what still tests the row.
  int expectedVk = c.gives ? c.gives : c.vk ? c.vk : static_cast<int>(keys.front().wParam);
  EXPECT_EQ(keys.front().wParam, static_cast<WPARAM>(expectedVk));
  EXPECT_NE(keys.front().wParam, 0u);
  EXPECT_EQ((keys.front().lParam & KF_EXTENDED) != 0, c.extended);
  EXPECT_EQ(keys.front().lParam & 0xFFFF, 1) << "repeat count";
  EXPECT_EQ(keys.front().lParam & KF_UP, 0);
  if (c.mods & TEST_MOD_ALT) { EXPECT_NE(keys.front().lParam & KF_ALTDOWN, 0); }
  UINT charMsg = c.down == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  std::string chars;
  // Walks only what lies between the down and the up. Since each message adds one char, comparing
  // the strings also checks the count: a stray character after F2 makes the string non-empty and
  // fails the row.
  for (std::size_t i = 1; i + 1 < keys.size(); ++i) {
    EXPECT_EQ(keys[i].msg, charMsg) << "position " << i;
    chars.push_back(static_cast<char>(keys[i].wParam));
  }
  EXPECT_EQ(chars, c.chars);
  // The order is down, characters, up; the up carries the released and previous bits.
  const Logged &up = keys.back();
  EXPECT_EQ(up.msg, c.down == WM_SYSKEYDOWN ? static_cast<UINT>(WM_SYSKEYUP) : static_cast<UINT>(WM_KEYUP));
  EXPECT_EQ(up.wParam, keys.front().wParam);
  EXPECT_NE(up.lParam & KF_UP, 0);
  EXPECT_NE(up.lParam & KF_REPEAT, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyTranslation, ::testing::ValuesIn(KeyCases),
                         [](const ::testing::TestParamInfo<KeyCase> &info) {
                           // Test names may hold only letters, digits and underscores and must be
                           // unique. "Ctrl+A" becomes Ctrl_A_8, while "Ctrl+[" and "Ctrl+]" both
                           // turn into Ctrl__ and are told apart by the index alone.
                           std::string n;
                           // The cast matters because isalnum is undefined for negative char
                           // values.
                           for (const char *p = info.param.name; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n + "_" + std::to_string(info.index);
                         });

TEST_F(UserTest, KeyStateBelongsToTheMessageBeingHandled) {
  // Both keys are queued before the pump, so Shift is already up again when the first message is
  // retrieved. A live reading of the keyboard would report the wrong state for 'A'.
  SimulateKey(win, 'A', "A", TEST_MOD_SHIFT);
  SimulateKey(win, 'B', "b", 0);
  Pump();
  std::vector<Logged> downs = Messages(win, WM_KEYDOWN, WM_KEYDOWN);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_TRUE(downs[0].shiftDown); // retrieved after the second key arrived, still its own state
  EXPECT_FALSE(downs[1].shiftDown);
  std::vector<Logged> chars = Messages(win, WM_CHAR, WM_CHAR);
  ASSERT_EQ(chars.size(), 2u);
  EXPECT_TRUE(chars[0].shiftDown);
  EXPECT_FALSE(chars[1].shiftDown);
}

TEST_F(UserTest, CtrlHeldShowsInGetKeyStateAndLocksToggle) {
  // The last argument keeps the key down, so no key-up follows until SimulateKeyRelease.
  SimulateKey(win, 'M', "\r", TEST_MOD_CTRL, true);
  Pump();
  std::vector<Logged> downs = Messages(win, WM_KEYDOWN, WM_KEYDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_TRUE(downs[0].ctrlDown);
  EXPECT_NE(GetKeyState('M') & 0x8000, 0); // the M key is held: a typed Ctrl+M, not Enter
  SimulateKeyRelease(win, 'M', TEST_MOD_CTRL);
  Pump();
  EXPECT_EQ(GetKeyState('M') & 0x8000, 0);

  // The low bit of GetKeyState is the lock state, the 0x8000 bit is "held". The starting lock
  // state is not known here, so the test compares against it: one press flips the bit and the
  // second brings it back.
  int before = GetKeyState(VK_CAPITAL) & 1;
  SimulateKey(win, VK_CAPITAL, "", 0);
  Pump();
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, before ^ 1);
  SimulateKey(win, VK_CAPITAL, "", 0);
  Pump();
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, before);
}

TEST_F(UserTest, AutoRepeatGivesRepeatedDownsAndOneUp) {
  SimulateKey(win, 'J', "j", 0, true);
  SimulateKey(win, 'J', "j", 0, true, true);
  SimulateKey(win, 'J', "j", 0, true, true);
  SimulateKeyRelease(win, 'J', 0);
  Pump();
  std::vector<Logged> keys = Messages(win, WM_KEYFIRST, WM_KEYLAST);
  // Three presses give a down and a character each, and the single release adds one up: 3 * 2 + 1
  // = 7. Press i therefore sits at 2 * i with its character right behind it.
  ASSERT_EQ(keys.size(), 7u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(keys[2 * i].msg, WM_KEYDOWN);
    // The bit says that the key was already down before this message, so the first press lacks it
    // and both repeats carry it.
    EXPECT_EQ((keys[2 * i].lParam & KF_REPEAT) != 0, i > 0) << "press " << i;
    EXPECT_EQ(keys[2 * i + 1].msg, WM_CHAR);
    EXPECT_EQ(keys[2 * i + 1].wParam, static_cast<WPARAM>('j'));
  }
  EXPECT_EQ(keys[6].msg, WM_KEYUP);
}

TEST_F(UserTest, AltAloneReleasesAsASystemKeyButNotAfterAChord) {
  SimulateKey(win, VK_MENU, "", TEST_MOD_ALT, true);
  SimulateKeyRelease(win, VK_MENU, 0);
  SimulateKey(win, VK_MENU, "", TEST_MOD_ALT, true);
  SimulateKey(win, 'F', "f", TEST_MOD_ALT);
  SimulateKeyRelease(win, VK_MENU, 0);
  Pump();
  // Keeping only the Alt key's own messages drops those of F, which leaves two downs and two ups
  // in order.
  std::vector<Logged> alt;
  for (const Logged &l : Messages(win, WM_KEYFIRST, WM_KEYLAST))
    if (l.wParam == static_cast<WPARAM>(VK_MENU)) alt.push_back(l);
  ASSERT_EQ(alt.size(), 4u);
  EXPECT_EQ(alt[0].msg, WM_SYSKEYDOWN);
  EXPECT_EQ(alt[1].msg, WM_SYSKEYUP); // opens the menu in DefWindowProc
  EXPECT_EQ(alt[2].msg, WM_SYSKEYDOWN);
  EXPECT_EQ(alt[3].msg, WM_KEYUP); // after Alt+F: no second menu activation
}

TEST_F(UserTest, ComposedTextArrivesAsCharacters) {
  // Five UTF-8 bytes make two characters, so two WM_CHAR messages are expected, and no key-down
  // because no key was pressed.
  SimulateText(win, "\xc3\xa9\xe2\x82\xac"); // é€ committed by an input method
  Pump();
  std::vector<Logged> chars = Messages(win, WM_CHAR, WM_CHAR);
  ASSERT_EQ(chars.size(), 2u);
  EXPECT_EQ(chars[0].wParam, 0xE9u);
  EXPECT_EQ(chars[1].wParam, 0x80u);
  EXPECT_TRUE(Messages(win, WM_KEYDOWN, WM_KEYDOWN).empty());
}

TEST_F(UserTest, TheCharacterIsQueuedBeforeTheKeyDownIsHandled) {
  // A program that peeks for WM_CHAR while handling the key-down finds it.
  bool seen = false;
  Hook = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_KEYDOWN) {
      MSG m;
      // PM_NOREMOVE leaves the character in the queue, so looking ahead does not swallow it.
      seen = PeekMessage(&m, HWND(), WM_CHAR, WM_CHAR, PM_NOREMOVE) && m.wParam == 'q';
    }
    return std::nullopt;
  };
  SimulateKey(win, 'Q', "q", 0);
  Pump();
  EXPECT_TRUE(seen);
}

TEST_F(UserTest, DisabledWindowDropsItsKeys) {
  EnableWindow(win, FALSE);
  SimulateKey(win, 'A', "a", 0);
  Pump();
  EXPECT_TRUE(Messages(win, WM_KEYFIRST, WM_KEYLAST).empty());
  EnableWindow(win, TRUE);
  // Disabling the window takes the focus from it and enabling does not count on getting it back,
  // so the focus is set again before the next key.
  SetFocus(win);
  SimulateKey(win, 'A', "a", 0);
  Pump();
  // Exactly one character shows that the key pressed while disabled was dropped, not held back
  // until the window was enabled.
  EXPECT_EQ(Messages(win, WM_CHAR, WM_CHAR).size(), 1u);
}
} // namespace

namespace {
TEST_F(UserTest, MenuKeyAndRightClickAskForTheContextMenu) {
  SimulateKey(win, VK_APPS, "", 0);
  SimulateMouseDown(win, VK_RBUTTON, 30, 40, 0);
  SimulateMouseUp(win, VK_RBUTTON, 30, 40, 0);
  Pump();
  std::vector<Logged> menus = Messages(win, WM_CONTEXTMENU, WM_CONTEXTMENU);
  ASSERT_EQ(menus.size(), 2u);
  // The keyboard has no point to offer, so lParam is -1 in place of a position; the mouse variant
  // below carries the click in screen coordinates.
  EXPECT_EQ(menus[0].lParam, -1); // from the keyboard
  EXPECT_EQ(menus[0].wParam, ToParam(win));
  POINT screen{30, 40};
  ClientToScreen(win, &screen);
  EXPECT_EQ(MAKEPOINT(menus[1].lParam).x, screen.x);
  EXPECT_EQ(MAKEPOINT(menus[1].lParam).y, screen.y);
}
} // namespace

namespace {
TEST_F(UserTest, InputMessagesCarryTheTickClock) {
  DWORD before = GetTickCount();
  SimulateKey(win, 'T', "t", 0);
  SimulateMouseDown(win, VK_LBUTTON, 3, 3, 0);
  SimulateMouseUp(win, VK_LBUTTON, 3, 3, 0);
  MSG msg;
  int seen = 0;
  // A hand-written loop replaces Pump because GetMessageTime speaks of the message retrieved last
  // and has to be compared before the next one is taken.
  while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    if (msg.message == WM_KEYDOWN || msg.message == WM_LBUTTONDOWN) {
      ++seen;
      EXPECT_GE(msg.time, before);
      EXPECT_LE(msg.time, GetTickCount());
      EXPECT_EQ(GetMessageTime(), msg.time);
    }
    DispatchMessage(&msg);
  }
  // Without this count the test would pass even if no input message arrived, since the time checks
  // sit inside the loop.
  EXPECT_EQ(seen, 2);
}
} // namespace
