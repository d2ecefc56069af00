// The Language page: four languages and the automatic choice from the system's language.
// A new language replaces the menu bar, drops the context menu (it is built again when
// next needed) and rebuilds the status texts, the caption and the toolbar tips.
#include "settings/dialog.h"
#include "settings/pages_internal.h"

#include "app/app.h"
#include "display/status.h"
#include "files/writefile.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "settings/settings.h"
#include "shell/menus.h"
#include "shell/toolbar.h"

#include <cstring>

namespace {

struct LanguageRow {
  int id;           // the radio button
  int base;         // its language base (0: the system's)
  const char *code; // the code stored ("" for the automatic choice)
};
constexpr LanguageRow Languages[] = {
    {CTL_PAGE_LANGUAGE_ENGLISH, LANG_ENGLISH_BASE, "en"},
    {CTL_PAGE_LANGUAGE_SPANISH, LANG_SPANISH_BASE, "es"},
    {CTL_PAGE_LANGUAGE_FRENCH, LANG_FRENCH_BASE, "fr"},
    {CTL_PAGE_LANGUAGE_GERMAN, LANG_GERMAN_BASE, "de"},
    {CTL_PAGE_LANGUAGE_AUTOMATIC, 0, ""},
};
constexpr int MENU_ID = 100; // the menu bar, relative to the base

char LanguageCode[8]; // the current code ("" automatic)
bool CodeKnown;       // LanguageCode was read from the profile

void KnowCode() {
  if (CodeKnown) return;
  CodeKnown = true;
  GetProfileString(ProfileSection, "Language", "", LanguageCode, sizeof LanguageCode);
}

int CheckedFor(const char *code) {
  char system[8];
  if (std::strcmp(code, "-") == 0) { // the system's code in place of "-"
    GetProfileString("intl", "sLanguage", "", system, sizeof system);
    code = system;
  }
  char a = static_cast<char>(code[0] | 0x20), b = code[0] ? static_cast<char>(code[1] | 0x20) : 0;
  for (const LanguageRow &row : Languages)
    if (row.base && a == row.code[0] && b == row.code[1]) return row.id;
  return CTL_PAGE_LANGUAGE_AUTOMATIC;
}

void ChangeLanguage(int base) {
  LanguageBase = base;
  SetSystemTextLanguage(static_cast<UINT>(base));
  PrintFooterFollowsLanguage();
  if (!MainWindow) return;
  if (HMENU menu = LoadMenu(hInst, static_cast<UINT>(MENU_ID + base))) {
    HMENU old = GetMenu(MainWindow);
    SetMenu(MainWindow, menu);
    if (old) DestroyMenu(old);
    ForgetRecentEntries();
    DrawMenuBar(MainWindow);
  }
  if (ContextMenu) {
    DestroyMenu(ContextMenu);
    ContextMenu = HMENU();
  }
  ReloadStatusTexts();
  UpdateCaption(true);
  ForgetToolbarTexts();
  InvalidateRect(MainWindow, nullptr, TRUE);
}

bool Apply(HWND page, int command) {
  const LanguageRow *chosen = &Languages[std::size(Languages) - 1];
  for (const LanguageRow &row : Languages)
    if (IsDlgButtonChecked(page, row.id) == BST_CHECKED) chosen = &row;
  int base = chosen->base ? chosen->base : SystemLanguageBase(true);
  if (base != LanguageBase) ChangeLanguage(base);
  KnowCode();
  lstrcpyn(LanguageCode, chosen->code, sizeof LanguageCode);
  if (command == ID_STORE) SaveLanguage(LanguageCode);
  return true;
}

} // namespace

BOOL LanguagePageHandler(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG:
    KnowCode();
    CheckRadioButton(page, CTL_PAGE_LANGUAGE_ENGLISH, CTL_PAGE_LANGUAGE_AUTOMATIC, CheckedFor(LanguageCode));
    return TRUE;
  case WM_COMMAND: {
    int command = FrameCommand(wParam, lParam);
    if (!command) return FALSE;
    if (command == IDCANCEL || Apply(page, command)) PageAccepted = true;
    return TRUE;
  }
  default: return FALSE;
  }
}
