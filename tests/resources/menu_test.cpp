// Menu 100 in every language: the popups by position, the command ids, the File popup's
// Exit position, and unique mnemonics per popup.
#include "restest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

// Verifies the main menu templates as flat item lists in which a level number expresses the
// nesting. Popups folds such a list into menu-bar entries with their direct items, and the tests
// on commands, titles and mnemonics work on that form, while those on structure and on
// translations walk the raw list. The items are held as pointers into the menu resource, so it
// must outlive the result. Shortcut texts are compared across languages by turning local key names
// back into English ones.
struct Popup {
  std::string title;                           // the popup's text
  std::vector<const MenuItemResource *> items; // its direct items
};

// The menu-bar popups with their items (level 1).
std::vector<Popup> Popups(const MenuResource &menu) {
  std::vector<Popup> popups;
  for (std::size_t i = 0; i < menu.count; ++i) {
    const MenuItemResource &item = menu.items[i];
    // A level 0 item opens a new popup and level 1 items join the latest one. Deeper items are
    // passed over, as is a level 1 item that comes before any popup.
    if (item.level == 0) popups.push_back({item.text, {}});
    else if (item.level == 1 && !popups.empty()) popups.back().items.push_back(&item);
  }
  return popups;
}

TEST(MainMenu, ExistsInEveryLanguage) {
  for (UINT base : AllBases()) {
    const MenuResource *menu = FindMenuTemplate(base + RES_MENU_MAIN);
    ASSERT_NE(menu, nullptr) << base;
    EXPECT_EQ(menu->id, base + RES_MENU_MAIN);
  }
  // Without a language base the menu must not be found, though each language's own table stores it
  // under exactly this plain id.
  EXPECT_EQ(FindMenuTemplate(RES_MENU_MAIN), nullptr);
  EXPECT_EQ(FindMenuTemplate(9101), nullptr);
}

TEST(MainMenu, OwnTableInEveryLanguage) {
  std::size_t count = 0;
  const LanguageResources *langs = LanguageTables(&count);
  for (std::size_t l = 0; l < count; ++l) {
    ASSERT_EQ(langs[l].menuCount, 1u) << langs[l].base;
    EXPECT_EQ(langs[l].menus[0].id, RES_MENU_MAIN);
  }
}

TEST(MainMenu, PopupsAndCommandsWhereThePartsExpectThem) {
  // position -> commands that must be in that popup
  const std::map<std::size_t, std::vector<WORD>> expected = {
      {0, {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110}},
      {1, {141, 111, 112, 113, 114, 115, 116, 120, 121}},
      {2, {171, 172}},
      {3, {152, 151, 315, 316, 153, 133}},
      {4, {}},
      {5, {125}},
  };
  const std::set<WORD> allCommands = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109,
                                      110, 111, 112, 113, 114, 115, 116, 120, 121, 125,
                                      133, 141, 151, 152, 153, 171, 172, 315, 316};
  for (UINT base : AllBases()) {
    const MenuResource *menu = FindMenuTemplate(base + RES_MENU_MAIN);
    ASSERT_NE(menu, nullptr);
    std::vector<Popup> popups = Popups(*menu);
    // Six popups are asserted before the loop because expected.at throws for a position it does
    // not list.
    ASSERT_EQ(popups.size(), 6u) << base;
    // A multiset keeps repeats, which the set of a single popup would swallow, so a command placed
    // twice in one popup or in two popups shows up as a count of 2.
    std::multiset<WORD> seen;
    for (std::size_t p = 0; p < popups.size(); ++p) {
      std::set<WORD> here;
      for (const MenuItemResource *item : popups[p].items)
        if (!(item->flags & RMF_SEPARATOR)) {
          here.insert(item->id);
          seen.insert(item->id);
        }
      // The sets must be equal, so an extra command fails as well as a missing one. Popup 4 must
      // hold no command in the template. An item of id 0 that is no separator would also fail,
      // which rules out submenus among the direct items.
      EXPECT_EQ(here, std::set<WORD>(expected.at(p).begin(), expected.at(p).end()))
          << "popup " << p << " base " << base;
    }
    for (WORD id : allCommands) { EXPECT_EQ(seen.count(id), 1u) << "command " << id << " base " << base; }
    // Exit at position 13 of File, after a separator that ends the printing commands.
    ASSERT_GE(popups[0].items.size(), 14u);
    EXPECT_EQ(popups[0].items[13]->id, 110) << base;
    EXPECT_TRUE(popups[0].items[12]->flags & RMF_SEPARATOR) << base;
    // The 14 entries are the 11 commands expected above plus 3 separators.
    EXPECT_EQ(popups[0].items.size(), 14u) << "Exit stays last";
  }
}

TEST(MainMenu, EnglishTextsAreThoseQuoted) {
  const std::map<WORD, std::string> quoted = {{100, "&New\tF2"},
                                              {103, "&Save\tShift+F12"},
                                              {105, "Alte&rnate file\tCtrl+6"},
                                              {107, "&File list...\tShift+F2"},
                                              {109, "Page se&tup..."},
                                              {110, "E&xit"},
                                              {111, "Cu&t\tShift+Del"},
                                              {115, "T&ag\tCtrl+]"},
                                              {116, "Tag &back\tCtrl+T"},
                                              {120, "&Select all\tCtrl+A"},
                                              {121, "&Refresh\tF5"},
                                              {125, "&About Olmar..."},
                                              {133, "&Settings..."},
                                              {141, "&Undo\tAlt+Bksp"},
                                              {153, "&Hex edit mode"},
                                              {171, "&Search/Replace...\tAlt+F3"},
                                              {172, "Search &again\tF3"},
                                              {315, "&EBCDIC character set"},
                                              {316, "&UTF-8 character set"}};
  const MenuResource *menu = FindMenuTemplate(LANG_BASE_ENGLISH + RES_MENU_MAIN);
  ASSERT_NE(menu, nullptr);
  std::vector<Popup> popups = Popups(*menu);
  const std::vector<std::string> titles = {"&File", "&Edit", "&Search", "&Options", "&Windows", "&Help"};
  for (std::size_t p = 0; p < popups.size(); ++p) { EXPECT_EQ(popups[p].title, titles[p]); }
  // An id absent from the menu would go unnoticed here; the test of popups and commands catches
  // that. The text after the tab is the shortcut and is compared along with the label.
  for (std::size_t i = 0; i < menu->count; ++i) {
    auto it = quoted.find(menu->items[i].id);
    if (it != quoted.end()) { EXPECT_EQ(menu->items[i].text, it->second); }
  }
}

TEST(MainMenu, ItemsAreWellFormed) {
  for (UINT base : AllBases()) {
    const MenuResource *menu = FindMenuTemplate(base + RES_MENU_MAIN);
    ASSERT_NE(menu, nullptr);
    // Levels may rise by one at a time but fall by any amount: 0, 1, 2, 0 passes and 0, 2 fails.
    BYTE previousLevel = 0;
    for (std::size_t i = 0; i < menu->count; ++i) {
      const MenuItemResource &item = menu->items[i];
      std::string text = item.text;
      EXPECT_LE(item.level, previousLevel + 1) << "item " << i << " skips a level";
      if (item.flags & RMF_SEPARATOR) {
        EXPECT_TRUE(text.empty());
        EXPECT_EQ(item.id, 0);
      } else {
        EXPECT_FALSE(text.empty()) << "item " << i;
        // Each item other than a separator needs a mnemonic, so the uniqueness test never has to
        // tell two missing ones apart.
        EXPECT_NE(Mnemonic(text), 0) << text;
      }
      if (item.flags & RMF_POPUP) { EXPECT_EQ(item.id, 0); }
      previousLevel = item.level;
    }
  }
}

TEST(MainMenu, MnemonicsAreUniquePerPopup) {
  for (UINT base : AllBases()) {
    const MenuResource *menu = FindMenuTemplate(base + RES_MENU_MAIN);
    ASSERT_NE(menu, nullptr);
    std::vector<Popup> popups = Popups(*menu);
    // The bar and each popup have sets of their own, as a letter only has to be unique among the
    // entries offered at the same time.
    std::set<int> bar;
    for (const Popup &p : popups) {
      EXPECT_TRUE(bar.insert(Mnemonic(p.title)).second) << p.title << " base " << base;
    }
    for (const Popup &p : popups) {
      std::set<int> seen;
      for (const MenuItemResource *item : p.items)
        if (!(item->flags & RMF_SEPARATOR)) {
          EXPECT_TRUE(seen.insert(Mnemonic(item->text)).second) << item->text << " base " << base;
        }
    }
  }
}

// The key names of the shortcut texts in each language (1252, as the templates hold them),
// with the English name they stand for.
struct KeyName {
  UINT base;
  const char *name, *english;
};
// French and Spanish have no entry for Ctrl, because their menus keep that name. The German name
// for Bksp is split so that the c after the escape is not read as a further hexadecimal digit.
constexpr KeyName KeyNames[] = {
    {LANG_BASE_GERMAN, "Umschalt", "Shift"},
    {LANG_BASE_GERMAN, "Strg", "Ctrl"},
    {LANG_BASE_GERMAN, "Entf", "Del"},
    {LANG_BASE_GERMAN, "Einfg", "Ins"},
    {LANG_BASE_GERMAN,
     "R\xfc"
     "cktaste",
     "Bksp"},
    {LANG_BASE_FRENCH, "Maj", "Shift"},
    {LANG_BASE_FRENCH, "Suppr", "Del"},
    {LANG_BASE_FRENCH, "Inser", "Ins"},
    {LANG_BASE_FRENCH, "Retour arri\xe8re", "Bksp"},
    {LANG_BASE_SPANISH, "May\xfas", "Shift"},
    {LANG_BASE_SPANISH, "Supr", "Del"},
    {LANG_BASE_SPANISH, "Insert", "Ins"},
    {LANG_BASE_SPANISH, "Retroceso", "Bksp"},
};

// A shortcut text of a language with its key names put back into English.
std::string InEnglish(UINT base, std::string keys) {
  for (const KeyName &k : KeyNames) {
    if (k.base != base) continue;
    // Replaces until the local name is gone, so Umschalt+F12 becomes Shift+F12. The loop ends only
    // because no English name contains the local name it replaces; an entry mapping a name to
    // itself would run forever. English has no entries and comes back unchanged.
    for (std::size_t at; (at = keys.find(k.name)) != std::string::npos;)
      keys.replace(at, std::strlen(k.name), k.english);
  }
  return keys;
}

// The same keys in every language, each named as that language's keyboards name it: no
// English key name is left in a translated menu.
TEST(MainMenu, ShortcutTextsAreTheSameInEveryLanguage) {
  const MenuResource *english = FindMenuTemplate(LANG_BASE_ENGLISH + RES_MENU_MAIN);
  ASSERT_NE(english, nullptr);
  for (UINT base : AllBases()) {
    const MenuResource *menu = FindMenuTemplate(base + RES_MENU_MAIN);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->count, english->count) << base;
    for (std::size_t i = 0; i < menu->count; ++i) {
      EXPECT_EQ(menu->items[i].id, english->items[i].id);
      EXPECT_EQ(menu->items[i].flags, english->items[i].flags);
      EXPECT_EQ(menu->items[i].level, english->items[i].level);
      std::string a = english->items[i].text, b = menu->items[i].text;
      std::size_t ta = a.find('\t'), tb = b.find('\t');
      // Either both texts have a shortcut or neither has; the next line then skips items without
      // one.
      EXPECT_EQ(ta == std::string::npos, tb == std::string::npos) << b;
      if (ta == std::string::npos || tb == std::string::npos) continue;
      // Both parts start at the tab, so only the keys are compared and the translated labels play
      // no role. An untranslated Shift would pass this line, which is why the keys are examined
      // one by one below.
      EXPECT_EQ(a.substr(ta), InEnglish(base, b.substr(tb))) << b;
      if (base == LANG_BASE_ENGLISH) continue;
      std::string keys = b.substr(tb + 1);
      // Splits at each plus sign: Umschalt+F12 gives Umschalt, then F12, where no further plus is
      // found and the loop breaks.
      for (std::size_t from = 0; from <= keys.size();) {
        std::size_t plus = keys.find('+', from);
        std::string key = keys.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
        // Whole keys are compared, so the Spanish Insert is not mistaken for Ins. Ctrl counts as
        // English only in German, which has Strg for it.
        bool english = key == "Shift" || key == "Del" || key == "Ins" || key == "Bksp" ||
                       (key == "Ctrl" && base == LANG_BASE_GERMAN);
        EXPECT_FALSE(english) << b << ": an English key name";
        if (plus == std::string::npos) break;
        from = plus + 1;
      }
    }
  }
}

} // namespace
