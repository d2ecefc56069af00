// The texts the system supplies follow the language of the menus, chosen from the locale
// (LANGUAGE first, as GNU programs do): the save question's buttons, the Open dialog's
// labels and buttons, and the key names in the menu items.
#include "tests/app/apptest.h"

#include "app/pump.h"
#include "files/readfile.h"
#include "platform/commdlg_test.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "platform/user_test.h"
#include "resources/ids.h"
#include "settings/settings.h"
#include "tests/support/testutil.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct LanguageCase {
  const char *language;             // LANGUAGE ("" unset)
  const char *lang;                 // LANG
  int base;                         // the language base chosen
  std::vector<std::string> buttons; // the save question's buttons
  std::string lookIn;               // the Open dialog's first label
  std::string readOnly;             // its read-only box
  std::string cut;                  // Edit > Cut as the menu shows it
};

const LanguageCase LanguageCases[] = {
    {"",
     "de_DE.UTF-8",
     LANG_GERMAN_BASE,
     {"&Ja", "&Nein", "Abbrechen"},
     "Suchen in:",
     "&Schreibgeschützt",
     "&Ausschneiden\tUmschalt+Entf"},
    {"",
     "fr_FR.UTF-8",
     LANG_FRENCH_BASE,
     {"&Oui", "&Non", "Annuler"},
     "Voir dans :",
     "&Lecture seule",
     "Co&uper\tMaj+Suppr"},
    {"",
     "es_ES.UTF-8",
     LANG_SPANISH_BASE,
     {"&Sí", "&No", "Cancelar"},
     "Ver en:",
     "&Sólo lectura",
     "Cor&tar\tMayús+Supr"},
    {"",
     "en_US.UTF-8",
     LANG_ENGLISH_BASE,
     {"&Yes", "&No", "Cancel"},
     "Look in:",
     "&Read only",
     "Cu&t\tShift+Del"},
    {"fr:de",
     "de_DE.UTF-8",
     LANG_FRENCH_BASE,
     {"&Oui", "&Non", "Annuler"},
     "Voir dans :",
     "&Lecture seule",
     "Co&uper\tMaj+Suppr"},
};

void PrintTo(const LanguageCase &c, std::ostream *out) {
  *out << "LANGUAGE=" << c.language << " LANG=" << c.lang;
}

// UTF-8 text of the table as the 1252 the platform reports.
std::string Ansi(const std::string &utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c == 0xC3 && i + 1 < utf8.size()) {
      out += static_cast<char>(static_cast<unsigned char>(utf8[++i]) + 0x40);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

class SystemTexts : public AppTest, public ::testing::WithParamInterface<LanguageCase> {
protected:
  void SetUp() override {
    for (const char *name : {"LANGUAGE", "LANG", "LC_ALL", "LC_MESSAGES"}) {
      const char *v = std::getenv(name);
      saved.emplace_back(name, v ? v : "");
      had.push_back(v != nullptr);
    }
  }
  void TearDown() override {
    AppTest::TearDown();
    for (std::size_t i = 0; i < saved.size(); ++i) {
      if (had[i]) {
        setenv(saved[i].first.c_str(), saved[i].second.c_str(), 1);
      } else {
        unsetenv(saved[i].first.c_str());
      }
    }
    SetSystemTextLanguage(LANG_ENGLISH_BASE);
  }
  std::vector<std::pair<std::string, std::string>> saved;
  std::vector<bool> had;
};

TEST_P(SystemTexts, FollowTheLanguageOfTheMenus) {
  const LanguageCase &c = GetParam();
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  if (*c.language) {
    setenv("LANGUAGE", c.language, 1);
  } else {
    unsetenv("LANGUAGE");
  }
  setenv("LANG", c.lang, 1);
  WriteProfileString("intl", "sLanguage", nullptr);
  WriteProfileString(ProfileSection, "Language", nullptr);
  WriteProfileString(ProfileSection, "DefaultInsert", "No");
  ASSERT_TRUE(WriteWholeFile("l.txt", "text\n"));
  Modified = false;
  Start("l.txt");
  ASSERT_EQ(LanguageBase, c.base);

  // The menu bar of the language (the window's own is the first start's: the window class
  // keeps the menu it was registered with while the tests run in one process).
  HMENU menu = LoadMenu(hInst, static_cast<UINT>(100 + LanguageBase));
  char cut[80] = "";
  GetMenuString(menu, IDM_CUT, cut, sizeof cut, MENU_BYCOMMAND);
  DestroyMenu(menu);
  EXPECT_EQ(std::string(cut), Ansi(c.cut)) << "the key names of the menu";

  // The save question of File > New, answered Cancel.
  Type("x");
  MessageBoxClearScript();
  MessageBoxResetLog();
  MessageBoxScriptAnswer(IDCANCEL);
  SendMessage(MainWindow, WM_COMMAND, IDM_NEW, 0);
  Drain();
  ASSERT_EQ(MessageBoxLog().size(), 1u);
  std::vector<std::string> buttons;
  for (const std::string &b : c.buttons) buttons.push_back(Ansi(b));
  EXPECT_EQ(MessageBoxLog()[0].buttons, buttons);

  // The Open dialog (cancelled: nobody can answer here).
  FileDialogClearScript();
  FileDialogResetLog();
  Modified = false; // no second question before the dialog
  SendMessage(MainWindow, WM_COMMAND, IDM_OPEN, 0);
  Drain();
  ASSERT_EQ(FileDialogLog().size(), 1u);
  const std::vector<std::string> &texts = FileDialogLog()[0].texts;
  auto has = [&texts](const std::string &t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
  };
  EXPECT_TRUE(has(Ansi(c.lookIn))) << c.lookIn;
  EXPECT_TRUE(has(Ansi(c.readOnly))) << c.readOnly;
  if (c.base != LANG_ENGLISH_BASE) {
    EXPECT_FALSE(has("Look in:")) << "an English label under another language";
    EXPECT_FALSE(has("Cancel")) << "an English button under another language";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, SystemTexts, ::testing::ValuesIn(LanguageCases));

} // namespace
