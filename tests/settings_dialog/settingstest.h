// The fixture of the settings dialog tests: the whole editor in this process, the dialog
// opened through its menu command and driven with real keys through the editor's pump.
#pragma once

#include "tests/support/editortest.h"

#include "platform/user.h"
#include "platform/user_test.h"
#include "settings/dialog.h"

#include <string>

class SettingsTest : public EditorTest {
public:
  void SetUp() override;
  void TearDown() override;

  // Opens the dialog with command 133 (or 109 for page setup) and runs the loop.
  void Open(int command = 133);
  // The page window at index (0 when it has not been created).
  HWND PageAt(int index) const { return SettingsPages[index].window; }
  // The control with the focus and the window it belongs to.
  int FocusId() const;
  HWND FocusParent() const;
  // Clicks a button of the frame or of the current page as the mouse would.
  void Click(HWND control);
  void ClickFrame(int id);
  void ClickPage(int id);
  // Alt with a letter key, as the keyboard gives it (the key and its character).
  void AltKey(char letter);
  // Types text into an edit of the current page, replacing its contents.
  void SetField(int id, const std::string &text);
  // A profile key of the section ("" when absent), and whether it is there.
  std::string ProfileKey(const char *key) const;
  bool HasProfileKey(const char *key) const;
};
