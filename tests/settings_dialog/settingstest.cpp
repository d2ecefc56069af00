/*
 * Drives the settings dialog by posting, sending or simulating input and then calling Drain, so a
 * test looks at the state only after the messages have been handled. Open has to succeed before
 * the frame and page helpers are used, because they look controls up in SettingsDialog and in the
 * page at CurrentPage. A dialog still open at the end of a test is cancelled before the base
 * fixture's teardown.
 */
#include "tests/settings_dialog/settingstest.h"

#include "app/pump.h"
#include "platform/kernel.h"
#include "settings/settings.h"

void SettingsTest::SetUp() {
  CurrentPage = PAGE_DISPLAY; // each test starts where a new instance does
  MessageBoxResetLog();
  MessageBoxClearScript();
}

void SettingsTest::TearDown() {
  if (SettingsDialog && IsWindow(SettingsDialog)) {
    SendMessage(SettingsDialog, WM_COMMAND, IDCANCEL,
                MAKELPARAM(GetDlgItem(SettingsDialog, IDCANCEL).value, BN_CLICKED));
    Drain();
  }
  EditorTest::TearDown();
}

void SettingsTest::Open(int command) {
  if (!MainWindow) StartWith("");
  PostMessage(MainWindow, WM_COMMAND, static_cast<WPARAM>(command), 0);
  Drain();
  ASSERT_TRUE(SettingsDialog);
}

int SettingsTest::FocusId() const {
  HWND f = GetFocus();
  return f ? GetDlgCtrlID(f) : 0;
}

HWND SettingsTest::FocusParent() const { return GetParent(GetFocus()); }

void SettingsTest::Click(HWND control) {
  // Near the left edge: a check box or radio button takes clicks on its box and text only.
  RECT r;
  GetClientRect(control, &r);
  // A control 12 or more wide is hit at x = 6, a narrower one in its middle: width 8 gives 4.
  int x = r.right < 12 ? r.right / 2 : 6;
  SimulateMouseDown(control, VK_LBUTTON, x, r.bottom / 2, 0);
  SimulateMouseUp(control, VK_LBUTTON, x, r.bottom / 2, 0);
  Drain();
}

void SettingsTest::AltKey(char letter) {
  // Bit 0x20 separates the ASCII cases, so 's' and 'S' both give the text "s" and the key code
  // 0x53. This holds for letters only.
  char text[2] = {static_cast<char>(letter | 0x20), 0};
  HWND focus = GetFocus();
  SimulateKey(focus ? focus : MainWindow, letter & ~0x20, text, TEST_MOD_ALT);
  Drain();
}

void SettingsTest::ClickFrame(int id) { Click(GetDlgItem(SettingsDialog, id)); }
void SettingsTest::ClickPage(int id) { Click(GetDlgItem(SettingsPages[CurrentPage].window, id)); }

void SettingsTest::SetField(int id, const std::string &text) {
  HWND field = GetDlgItem(SettingsPages[CurrentPage].window, id);
  SetWindowText(field, text.c_str());
  Drain();
}

std::string SettingsTest::ProfileKey(const char *key) const {
  char value[300];
  GetProfileString(ProfileSection, key, "", value, sizeof value);
  return value;
}

bool SettingsTest::HasProfileKey(const char *key) const {
  char value[300];
  // An absent key yields the default, one character \x01. A present but empty key returns length 0
  // and so still counts as there.
  return GetProfileString(ProfileSection, key, "\x01", value, sizeof value) != 1 || value[0] != '\x01';
}
