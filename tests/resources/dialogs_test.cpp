// The thirteen dialog templates in every language: the control ids the program uses, hidden
// controls, unique ids and mnemonics, geometry inside the dialog without overlaps, and the
// same layout in every language.
#include "restest.h"

#include "platform/user.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace {

// Checks the dialog templates as data, without creating a window: templates are fetched by
// language base plus dialog id, and their control arrays are read directly. The tables of expected
// ids, hidden controls and walk starts drive the loops, while small predicates on style and size
// decide which controls a rule applies to. Several tests look at the English templates alone; the
// comparison of each language with English carries their findings on ids, classes and styles over
// to the rest. Control returns null for an absent id, so tests that dereference its result at once
// lean on the required ids being present.
const std::vector<UINT> kDialogIds = {300, 305, 306, 307, 310, 313, 322, 323, 324, 326, 327, 328, 329};

// Both ends are included, so Range(1050, 1053) gives four ids; a first above last gives an empty
// list. The last id must stay below 65535, because a WORD counter wraps to 0 there and the loop
// would not end.
std::vector<WORD> Range(WORD first, WORD last) {
  std::vector<WORD> v;
  for (WORD id = first; id <= last; ++id) v.push_back(id);
  return v;
}

// The control ids each template must carry.
const std::map<UINT, std::vector<WORD>> &RequiredControls() {
  // The map is built once, on the first call, by a lambda run at once, so it can be const and
  // still be filled in steps. The returned reference stays valid for the rest of the run.
  static const std::map<UINT, std::vector<WORD>> required = [] {
    std::map<UINT, std::vector<WORD>> r = {
        {300, {1108, 1112, 1113, 1, 2, 3, 100, 101, 102, 1148, 1111, 1110}},
        {305, {1}},
        {306, {1013, 1015, 1092, 1016, 1017, 1003, 1022, 1021, 1, 2, 1018, 1014, 1019, 1020}},
        {307, {1022, 1, 2}},
        {310, {1087, 2}},
        {313, {1, 100, 2}},
        {322, {1023, 1002, 1007, 1090, 1107, 1091, 1008, 1123, 100, 101}},
        {323, {1025, 1024, 1010, 1089, 1090, 1011, 1003, 1004, 1015, 1123, 1009, 100, 101}},
        {324, {1005, 1081, 1064, 1065, 1063, 1088, 1006, 1149, 1150, 1007, 1156, 1157, 100, 101}},
        {327, {1146, 1147, 1123, 1124, 1144, 1145, 100, 101}},
        {328, {1066, 1067, 1068, 1069, 1073, 1074, 1075, 1076, 1077, 1078, 1079, 1082,
               1083, 1086, 1070, 1071, 1072, 1081, 1085, 1084, 1080, 100,  101}},
        {329, {1093, 1094, 1095, 1096, 1097, 100, 101}},
    };
    // The list for 326 is long enough to be put together from ranges: 23 ids from 1027, 4 from
    // 1050, 8 from 1055 and 6 single ones, 41 in total. Id 1054 falls between two ranges and is
    // not required.
    std::vector<WORD> colors = Range(1027, 1049);
    for (WORD id : Range(1050, 1053)) colors.push_back(id);
    for (WORD id : Range(1055, 1062)) colors.push_back(id);
    for (WORD id : {1151, 1152, 1153, 1154, 100, 101}) colors.push_back(static_cast<WORD>(id));
    r[326] = colors;
    return r;
  }();
  return required;
}

// Controls the pages and the frame hide when they open, or that are never shown.
const std::map<UINT, std::vector<WORD>> kHidden = {
    {300, {1148, 1111, 1110}},
    {324, {1149, 1150, 1007, 1156, 1157}},
    {326, {1056, 1057, 1058, 1059, 1060, 1061}},
    {328, {1080}},
};

// The page tab-order entry points (forward, backward) of the settings frame.
const std::map<UINT, std::pair<WORD, WORD>> kWalkStarts = {
    {322, {1023, 1123}}, {323, {1025, 1015}}, {324, {1006, 1005}}, {326, {1043, 1062}},
    {327, {1144, 1145}}, {328, {1066, 1084}}, {329, {1093, 1097}}};

// Scans in template order and returns the first match as a pointer into the template's own array,
// or null when the id is absent. The focus walk relies on that null to step over gaps in the
// numbering.
const DialogControlResource *Control(const DialogResource &d, WORD id) {
  for (std::size_t i = 0; i < d.count; ++i)
    if (d.controls[i].id == id) return &d.controls[i];
  return nullptr;
}

// These controls surround others by design, so the overlap test must leave them out. The button
// type is a number in the low style bits, not a set of flags, hence the mask and the comparison:
// testing single bits of BS_GROUPBOX (7) would also accept BS_DEFPUSHBUTTON (1). The class is
// checked first because those bits mean other things in other classes.
bool IsFrame(const DialogControlResource &c) {
  std::string cls = c.className;
  return (cls == "Button" && (c.style & BS_TYPEMASK) == BS_GROUPBOX) || cls == "Olmar - SunkenBox" ||
         cls == "Olmar - TabCtrl";
}

// Reads the style bit stored in the template, which is the state before any code shows or hides
// the control.
bool Visible(const DialogControlResource &c) { return (c.style & WS_VISIBLE) != 0; }

// One zero extent is enough to make a control cover nothing, so both must be positive.
bool HasSize(const DialogControlResource &c) { return c.cx > 0 && c.cy > 0; }

// Edges that only touch do not count: a control at x 10 with width 20 and a neighbour at x 30
// pass, since 30 < 30 is false. A control of zero size lying inside another would still be
// reported, so callers filter with HasSize first.
bool Overlap(const DialogControlResource &a, const DialogControlResource &b) {
  return a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + b.cy && b.y < a.y + a.cy;
}

// The language tables hold the plain ids such as 306, while a template found by lookup reports the
// base added to it. Both views are checked, the first to show that each language has its own full
// table.
TEST(DialogTemplates, EveryTemplateInEveryLanguageWithItsOwnTable) {
  std::size_t count = 0;
  const LanguageResources *langs = LanguageTables(&count);
  for (std::size_t l = 0; l < count; ++l) {
    std::set<UINT> ids;
    for (std::size_t i = 0; i < langs[l].dialogCount; ++i) ids.insert(langs[l].dialogs[i].id);
    EXPECT_EQ(ids, std::set<UINT>(kDialogIds.begin(), kDialogIds.end())) << langs[l].base;
  }
  for (UINT base : AllBases())
    for (UINT id : kDialogIds) {
      const DialogResource *d = FindDialogTemplate(base + id);
      ASSERT_NE(d, nullptr) << base + id;
      EXPECT_EQ(d->id, base + id);
      EXPECT_GT(d->count, 0u);
      EXPECT_STREQ(d->fontName, "MS Sans Serif");
    }
  // An id without a language base must find nothing, so the lookup may not fall back to some
  // default language.
  EXPECT_EQ(FindDialogTemplate(306), nullptr);
  EXPECT_EQ(FindDialogTemplate(9301), nullptr);
}

TEST(DialogTemplates, NamedControlsPresentAndIdsUnique) {
  for (UINT base : AllBases())
    for (UINT id : kDialogIds) {
      const DialogResource *d = FindDialogTemplate(base + id);
      ASSERT_NE(d, nullptr);
      // The set is started afresh for each template, because control ids need to be unique only
      // within one dialog.
      std::set<WORD> seen;
      for (std::size_t i = 0; i < d->count; ++i) {
        const DialogControlResource &c = d->controls[i];
        ASSERT_NE(c.className, nullptr) << "dialog " << id << " control " << i;
        ASSERT_NE(c.text, nullptr);
        // Controls carrying RES_NO_ID share that value, so they are exempt from the uniqueness
        // check. For the others, insert reports false in its second member when the id was already
        // there.
        if (c.id != RES_NO_ID) {
          EXPECT_TRUE(seen.insert(c.id).second) << "dialog " << id << " repeats control " << c.id;
        }
      }
      auto it = RequiredControls().find(id);
      if (it != RequiredControls().end())
        for (WORD want : it->second) {
          EXPECT_TRUE(seen.count(want)) << "dialog " << id << " lacks control " << want;
        }
    }
}

// Only the English templates are read here. LayoutIsTheSameInEveryLanguage compares class names
// and styles position by position, so a wrong kind in another language fails there.
TEST(DialogTemplates, ControlKindsAreThoseTheCodeDrives) {
  const DialogResource *frame = FindDialogTemplate(LANG_BASE_ENGLISH + 300);
  ASSERT_NE(frame, nullptr);
  EXPECT_STREQ(Control(*frame, 1108)->className, "Olmar - TabCtrl");
  EXPECT_STREQ(Control(*frame, 100)->className, "Edit");
  EXPECT_STREQ(Control(*frame, 101)->className, "Edit");
  const DialogControlResource *invisible = Control(*frame, 102);
  EXPECT_STREQ(invisible->className, "Button");
  EXPECT_EQ(invisible->cx, 0);
  EXPECT_EQ(invisible->cy, 0);
  EXPECT_STREQ(Control(*frame, 1111)->className, "ComboBox");
  const DialogResource *colors = FindDialogTemplate(LANG_BASE_ENGLISH + 326);
  ASSERT_NE(colors, nullptr);
  int squares = 0, sunken = 0;
  for (std::size_t i = 0; i < colors->count; ++i) {
    const DialogControlResource &c = colors->controls[i];
    if (std::string(c.className) == "Olmar - ColorCtrl") {
      ++squares;
      // Ids 1027 to 1049 stand for slots 0 to 22. Square 1043, for example, is slot 16, so its
      // text must begin with 10; strtol stops at the first character that is no hexadecimal digit
      // and ignores what follows.
      ASSERT_GE(c.id, 1027);
      ASSERT_LE(c.id, 1049);
      // the text begins with the slot number in hexadecimal
      EXPECT_EQ(std::strtol(c.text, nullptr, 16), c.id - 1027) << c.text;
      // One tab stop makes the squares a single stop for the Tab key. 1043 is also where the
      // forward focus walk of page 326 starts, so moving the tab stop means changing kWalkStarts
      // as well.
      EXPECT_EQ((c.style & WS_TABSTOP) != 0, c.id == 1043) << "only the current square is a tab stop";
    }
    sunken += std::string(c.className) == "Olmar - SunkenBox";
  }
  // 1049 - 1027 + 1 is 23. Together with the range check above and the unique ids, this count
  // shows that no slot is missing.
  EXPECT_EQ(squares, 23);
  EXPECT_EQ(sunken, 7);
  // Of these seven group boxes, 1056 to 1061 are also listed in kHidden, which leaves 1055 as the
  // one visible at the start.
  for (WORD id : Range(1055, 1061)) { EXPECT_EQ(Control(*colors, id)->style & BS_TYPEMASK, BS_GROUPBOX); }
  const DialogResource *search = FindDialogTemplate(LANG_BASE_ENGLISH + 306);
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(Control(*search, 1)->style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_STREQ(Control(*search, 1013)->className, "Edit");
  EXPECT_STREQ(Control(*search, 1018)->className, "Edit");
  // The list box is checked by position: it has to be the first control of its template.
  EXPECT_STREQ(FindDialogTemplate(LANG_BASE_ENGLISH + 307)->controls[0].className, "ListBox");
  EXPECT_EQ(Control(*FindDialogTemplate(LANG_BASE_ENGLISH + 313), 1)->style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
}

TEST(DialogTemplates, HiddenControlsAreHiddenAndTheRestShown) {
  for (UINT base : AllBases())
    for (UINT id : kDialogIds) {
      const DialogResource *d = FindDialogTemplate(base + id);
      ASSERT_NE(d, nullptr);
      std::set<WORD> hidden;
      // A template without an entry keeps an empty set, so each of its controls must be visible.
      // The comparison below works both ways: a listed control that shows fails just as an
      // unlisted one that is hidden.
      if (auto it = kHidden.find(id); it != kHidden.end())
        hidden.insert(it->second.begin(), it->second.end());
      for (std::size_t i = 0; i < d->count; ++i) {
        const DialogControlResource &c = d->controls[i];
        EXPECT_EQ(Visible(c), !hidden.count(c.id)) << "dialog " << id << " control " << c.id;
      }
    }
}

// A sentinel is a tab stop without size: it can receive the focus from the Tab key yet draws
// nothing. That works only if 100 is the first control and 101 the last, since dialog tab order
// follows template order.
TEST(DialogTemplates, PagesAreChildDialogsWithFocusSentinelsAtBothEnds) {
  for (auto [id, walk] : kWalkStarts) {
    const DialogResource *d = FindDialogTemplate(LANG_BASE_ENGLISH + id);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->style & WS_CHILD) << id;
    EXPECT_TRUE(d->style & DS_CONTROL) << id;
    EXPECT_EQ(d->controls[0].id, 100) << id;
    EXPECT_EQ(d->controls[d->count - 1].id, 101) << id;
    for (WORD sentinel : {100, 101}) {
      const DialogControlResource *c = Control(*d, sentinel);
      EXPECT_TRUE(c->style & WS_TABSTOP);
      EXPECT_FALSE(HasSize(*c)) << "sentinel " << sentinel << " of " << id << " is seen";
    }
    // the focus walk (six ids from the start, +1 forward, -1 backward) finds a tab stop
    for (int step : {1, -1}) {
      // On page 322 the forward walk tries 1023 to 1028 and the backward walk 1123 down to 1118.
      // The start id must exist, but it need not be a tab stop itself.
      WORD start = step == 1 ? walk.first : walk.second;
      ASSERT_NE(Control(*d, start), nullptr) << id;
      bool found = false;
      for (int k = 0; k < 6 && !found; ++k) {
        // Missing ids and hidden controls use up a step without ending the walk. Page 324 shows
        // why visibility counts: 1007, right after its forward start 1006, is hidden.
        const DialogControlResource *c = Control(*d, static_cast<WORD>(start + step * k));
        found = c != nullptr && (c->style & WS_TABSTOP) && Visible(*c);
      }
      EXPECT_TRUE(found) << "page " << id << " walk from " << start;
    }
  }
}

TEST(DialogTemplates, ControlsLieInsideTheirDialogWithoutOverlapping) {
  for (UINT base : AllBases())
    for (UINT id : kDialogIds) {
      const DialogResource *d = FindDialogTemplate(base + id);
      ASSERT_NE(d, nullptr);
      std::vector<const DialogControlResource *> leaves;
      for (std::size_t i = 0; i < d->count; ++i) {
        const DialogControlResource &c = d->controls[i];
        EXPECT_GE(c.x, 0);
        EXPECT_GE(c.y, 0);
        // A control may end exactly on the dialog's edge. Hidden controls must fit as well,
        // because these bounds are tested before the filter for the overlap check.
        EXPECT_LE(c.x + c.cx, d->cx) << "dialog " << id << " control " << c.id << " sticks out on the right";
        EXPECT_LE(c.y + c.cy, d->cy) << "dialog " << id << " control " << c.id << " sticks out at the bottom";
        // Hidden controls may share a place with visible ones, and sentinels have no area, so only
        // visible, sized controls that are not frames are compared. The pointers refer to the
        // template's array, not to copies.
        if (Visible(c) && HasSize(c) && !IsFrame(c)) leaves.push_back(&c);
      }
      // Starting j after i compares each pair once and no control with itself.
      for (std::size_t i = 0; i < leaves.size(); ++i)
        for (std::size_t j = i + 1; j < leaves.size(); ++j)
          EXPECT_FALSE(Overlap(*leaves[i], *leaves[j]))
              << "dialog " << id << ": controls " << leaves[i]->id << " (" << leaves[i]->text << ") and "
              << leaves[j]->id << " (" << leaves[j]->text << ") overlap";
    }
}

// Page and tab control positions are compared directly, as both are given in the frame's
// coordinates. A page must start strictly inside the left and top edges, but may end on the right
// and bottom ones.
TEST(DialogTemplates, PagesFitTheSettingsFrame) {
  const DialogResource *frame = FindDialogTemplate(LANG_BASE_ENGLISH + 300);
  ASSERT_NE(frame, nullptr);
  const DialogControlResource *tabs = Control(*frame, 1108);
  for (auto [id, walk] : kWalkStarts) {
    const DialogResource *page = FindDialogTemplate(LANG_BASE_ENGLISH + id);
    EXPECT_GT(page->x, tabs->x);
    EXPECT_GT(page->y, tabs->y);
    EXPECT_LE(page->x + page->cx, tabs->x + tabs->cx) << id;
    EXPECT_LE(page->y + page->cy, tabs->y + tabs->cy) << id;
  }
}

TEST(DialogTemplates, SearchReplacePartLiesBelowTheTopOfReplace) {
  for (UINT base : AllBases()) {
    const DialogResource *d = FindDialogTemplate(base + 306);
    ASSERT_NE(d, nullptr);
    // The top of 1019 is the line at which the dialog is cut when the replace part is folded away.
    // With a top of 80, a control at y 60 may be 20 high but not 21.
    short top = Control(*d, 1019)->y;
    for (std::size_t i = 0; i < d->count; ++i) {
      const DialogControlResource &c = d->controls[i];
      // The replacement label has no id of its own, so controls without an id are sorted by
      // position: at or below the line they belong to the replace part, above it they must end
      // before the line.
      bool lower = c.id == 1018 || c.id == 1019 || c.id == 1020 ||
                   (c.id == RES_NO_ID && c.y >= top); // the replacement label
      if (lower) {
        EXPECT_GE(c.y, top) << c.id;
      } else EXPECT_LE(c.y + c.cy, top) << "control " << c.id << " would be cut by the shrunk dialog";
    }
  }
}

TEST(DialogTemplates, MnemonicsAreUniquePerDialog) {
  for (UINT base : AllBases())
    for (UINT id : kDialogIds) {
      const DialogResource *d = FindDialogTemplate(base + id);
      std::map<int, std::string> seen;
      for (std::size_t i = 0; i < d->count; ++i) {
        const DialogControlResource &c = d->controls[i];
        // A hidden control's letter cannot clash on screen, and the text of a colour square is
        // slot data rather than a label.
        if (!Visible(c) || std::string(c.className) == "Olmar - ColorCtrl") continue;
        int m = Mnemonic(c.text);
        if (m == 0) continue;
        // When the letter is already taken, emplace leaves the first entry in place and returns
        // it, so the message can name both texts.
        auto [it, fresh] = seen.emplace(m, c.text);
        EXPECT_TRUE(fresh) << "dialog " << id << " base " << base << ": \"" << c.text << "\" and \""
                           << it->second << "\" share a mnemonic";
      }
    }
}

TEST(DialogTemplates, OuterMnemonicsAreThoseOfString913) {
  for (UINT base : AllBases()) {
    const DialogResource *d = FindDialogTemplate(base + 300);
    std::string letters = FindStringResource(base + 913);
    // The size is asserted before the letters are indexed. Their order is fixed: Apply (3),
    // permanent (1112), temporary (1113). The casts keep letters above 127 from turning negative
    // where char is signed.
    ASSERT_EQ(letters.size(), 3u);
    EXPECT_EQ(Mnemonic(Control(*d, 3)->text), static_cast<unsigned char>(letters[0])) << base;
    EXPECT_EQ(Mnemonic(Control(*d, 1112)->text), static_cast<unsigned char>(letters[1])) << base;
    EXPECT_EQ(Mnemonic(Control(*d, 1113)->text), static_cast<unsigned char>(letters[2])) << base;
  }
}

TEST(DialogTemplates, LayoutIsTheSameInEveryLanguage) {
  for (UINT id : kDialogIds) {
    const DialogResource *english = FindDialogTemplate(LANG_BASE_ENGLISH + id);
    for (UINT base : AllBases()) {
      const DialogResource *d = FindDialogTemplate(base + id);
      // Equal counts are asserted first, because the loop indexes both arrays with the same i.
      ASSERT_EQ(d->count, english->count);
      EXPECT_EQ(d->style, english->style);
      EXPECT_EQ(d->cx, english->cx);
      EXPECT_EQ(d->cy, english->cy);
      for (std::size_t i = 0; i < d->count; ++i) {
        EXPECT_EQ(d->controls[i].id, english->controls[i].id);
        EXPECT_STREQ(d->controls[i].className, english->controls[i].className);
        EXPECT_EQ(d->controls[i].style, english->controls[i].style);
        EXPECT_EQ(d->controls[i].x, english->controls[i].x);
        EXPECT_EQ(d->controls[i].cy, english->controls[i].cy);
      }
    }
  }
}

TEST(DialogTemplates, EnglishTextsAreThoseQuoted) {
  struct Quote {
    UINT dialog;
    WORD control;
    const char *text;
  };
  // Texts are compared as stored, so the ampersands before mnemonics, the doubled one that
  // displays as a single ampersand, and the trailing space of 1050 are part of the expected value.
  const Quote quotes[] = {
      {300, 1112, "&Permanent setting"},
      {300, 1113, "&Temporary setting (current instance only)"},
      {300, 3, "&Apply"},
      {306, 1015, "regular expressio&n search"},
      {306, 1092, "he&xadecimal"},
      {306, 1003, "wrap around E&OF"},
      {306, 1014, "R&eplace >>"},
      {306, 1020, "Replace &All"},
      {307, 1, "&Edit File"},
      {313, 1, "&Y: Replace"},
      {313, 100, "&N: Search again"},
      {322, 1007, "A&utomatic activation on file drag && drop"},
      {323, 1090, "Multi-lin&e !/c/d/y operations on entire rows"},
      {324, 1064, "Use system default temp folde&r"},
      {324, 1065, "Fol&der:"},
      {326, 1050, "Ba&sic colors "},
      {326, 1154, "C&hoose..."},
      {327, 1145, "C&hange..."},
      {328, 1073, "cm"},
      {328, 1082, "Bo&xed Header / Footer"},
      {328, 1072, "Do&uble column"},
      {329, 1097, "Automati&c selection"},
  };
  for (const Quote &q : quotes) {
    const DialogControlResource *c = Control(*FindDialogTemplate(LANG_BASE_ENGLISH + q.dialog), q.control);
    ASSERT_NE(c, nullptr) << q.dialog << " " << q.control;
    EXPECT_STREQ(c->text, q.text);
  }
  EXPECT_STREQ(FindDialogTemplate(LANG_BASE_ENGLISH + 306)->caption, "Search");
  EXPECT_STREQ(FindDialogTemplate(LANG_BASE_ENGLISH + 307)->caption, "Olmar - List of Files");
  EXPECT_STREQ(FindDialogTemplate(LANG_BASE_ENGLISH + 313)->caption, "Olmar - Replace");
  // The wording is not tied to a control id, so the texts of the dialog are searched until the end
  // and one hit is enough.
  bool sixteenBit = false;
  const DialogResource *about = FindDialogTemplate(LANG_BASE_ENGLISH + 305);
  for (std::size_t i = 0; i < about->count; ++i)
    sixteenBit |= std::string(about->controls[i].text).find("(16 bit)") != std::string::npos;
  EXPECT_TRUE(sixteenBit);
}

TEST(DialogTemplates, LanguageButtonsNameEveryLanguage) {
  for (UINT base : AllBases()) {
    const DialogResource *d = FindDialogTemplate(base + 329);
    // Each button must hold its language's name in four languages at once. The French word is
    // split into two literals because a hexadecimal escape takes in as many digits as follow, and
    // the a after E7 would be read as one.
    const std::map<WORD, std::vector<std::string>> names = {
        {1093, {"English", "Englisch", "Ingl\xE9s", "Anglais"}},
        {1094, {"Spanish", "Spanisch", "Espa\xF1ol", "Espagnol"}},
        {1095,
         {"French", "Franz\xF6sisch", "Franc\xE9s",
          "Fran\xE7"
          "ais"}},
        {1096, {"German", "Deutsch", "Alem\xE1n", "Allemand"}}};
    for (const auto &[id, words] : names) {
      std::string text = Control(*d, id)->text;
      std::string plain;
      // The mnemonic mark can stand inside a word, so it is removed before searching: Fr&ench has
      // to match French.
      for (char ch : text)
        if (ch != '&') plain += ch;
      for (const std::string &w : words) {
        EXPECT_NE(plain.find(w), std::string::npos) << base << ": " << text << " lacks " << w;
      }
    }
  }
}

} // namespace

namespace {

// The settings frame takes Alt plus the letters of string 913 for itself, whatever page has
// the focus, so no page control may use them. The one exception is the quoted English
// "&AutoIndent", whose Alt+A applies the settings instead.
TEST(DialogTemplates, PagesLeaveTheFrameLettersToTheFrame) {
  for (UINT base : AllBases()) {
    std::string letters = FindStringResource(base + 913);
    for (auto [id, walk] : kWalkStarts) {
      const DialogResource *d = FindDialogTemplate(base + id);
      for (std::size_t i = 0; i < d->count; ++i) {
        const DialogControlResource &c = d->controls[i];
        // The exception is tied to the English base, so control 1010 must still avoid the frame's
        // letters in the other languages.
        if (!Visible(c) || (base == LANG_BASE_ENGLISH && id == 323 && c.id == 1010)) continue;
        // A control without a mnemonic yields 0, which equals none of the letters.
        int m = Mnemonic(c.text);
        for (char letter : letters)
          EXPECT_NE(m, static_cast<unsigned char>(letter))
              << "page " << id << " base " << base << ": \"" << c.text << "\" takes a letter of the frame";
      }
    }
  }
}

} // namespace
