// The settings pages through the real dialog: what each change does to the running editor
// and to the profile, the numeric fields, and pages that refuse or were never shown.
#include "tests/settings_dialog/settingstest.h"

#include "app/pump.h"
#include "display/screenrows.h"
#include "excmd/options.h"
#include "files/readfile.h"
#include "platform/commdlg_test.h"
#include "platform/kernel.h"
#include "settings/settings.h"
#include "store/pagefile.h"
#include "undo/undo.h"

#include <string>
#include <vector>

namespace {

// A numeric field of a page and its limits.
struct NumericField {
  int page;
  // Ids are unique only within a page: 1123 is MaxScroll on the Display page but the undo limit on
  // the Edit page. The rows in kFields have distinct ids, which lets Current choose by id alone.
  int id;
  // Both limits count as accepted values; only a number below minimum or above maximum is refused.
  long minimum, maximum;
  const char *name; // for messages
};
// The ranges differ so that one text can have different outcomes: "0" is too small for TabStop but
// fine for MaxScroll, and "81" is too large for the first three rows but fine for PageThreshold.
constexpr NumericField kFields[] = {
    {PAGE_DISPLAY, 1008, 1, 80, "TabStop"},
    {PAGE_DISPLAY, 1123, 0, 80, "MaxScroll"},
    {PAGE_EDIT, 1009, 1, 80, "ShiftWidth"},
    {PAGE_FILES, 1006, 8, 32767, "PageThreshold"},
};

// A text typed into a field and what the check makes of it: the number, or the message.
struct NumericCase {
  const char *text;
  // Ignored when error is set, so the 0 in those rows is only a filler.
  long value;        // when accepted
  const char *error; // nullptr: accepted if within the limits
};
// These rows are run against every field, so they hold only what the parse yields; the limits are
// applied in the test. 12345678901 needs a long wider than 32 bits. Cut to a signed 32-bit value
// it would become -539222987 and be reported as too small, so expecting "too large" detects the
// wrap.
constexpr NumericCase kCases[] = {
    {"12 ", 12, nullptr},
    {"12x", 0, "Invalid numeric value"},
    {"", 0, "Invalid numeric value"},
    {"0", 0, nullptr},
    {"81", 81, nullptr},
    {"-3", -3, nullptr},
    {"12345678901", 12345678901L, nullptr}, // too large, never wrapped into range
    {"  40", 40, nullptr},
};

// Reads the option of the running editor, not the text in the control, and so shows whether OK
// really took the value. A new row in kFields needs its own case here, otherwise it is compared
// with PageThreshold.
long Current(const NumericField &f) {
  switch (f.id) {
  case 1008: return TabStop;
  case 1123: return MaxScroll;
  case 1009: return ShiftWidth;
  default: return PageThreshold;
  }
}

} // namespace

// Runs every text against every field, 32 combinations in one editor session. Accepted values stay
// in force for the following cases, so each case compares with the value read just before its own
// change and not with a default.
TEST_F(SettingsTest, NumericFieldsAcceptNumbersWithinTheirLimitsAndReportTheRest) {
  StartWith("");
  for (const NumericField &f : kFields) {
    for (const NumericCase &c : kCases) {
      std::string what = std::string(f.name) + " \"" + c.text + "\"";
      // A parse error takes precedence over the limits: "12x" carries the value 0, which would
      // otherwise be expected as too small for TabStop.
      const char *error = c.error;
      if (!error && c.value < f.minimum) error = "Value is too small";
      if (!error && c.value > f.maximum) error = "Value is too large";
      CurrentPage = f.page;
      Open();
      long before = Current(f);
      SetField(f.id, c.text);
      // Cleared right before OK, so that the single message counted below belongs to this click.
      MessageBoxResetLog();
      ClickFrame(IDOK);
      if (!error) {
        EXPECT_FALSE(SettingsDialog) << what;
        EXPECT_EQ(Current(f), c.value) << what;
        EXPECT_TRUE(MessageBoxLog().empty()) << what;
        continue;
      }
      ASSERT_TRUE(SettingsDialog) << what << ": the dialog stays open";
      // Fatal on failure, because the lines below index the first entry of the log.
      ASSERT_EQ(MessageBoxLog().size(), 1u) << what;
      EXPECT_EQ(MessageBoxLog()[0].text, error) << what;
      EXPECT_EQ(MessageBoxLog()[0].owner, PageAt(f.page)) << what;
      EXPECT_EQ(MessageBoxLog()[0].type & MB_ICONMASK, MB_ICONERROR) << what;
      EXPECT_EQ(MessageBoxLog()[0].title, "") << what;
      EXPECT_EQ(CurrentPage, f.page) << what;
      EXPECT_EQ(FocusId(), f.id) << what << ": the field has the focus";
      EXPECT_EQ(Current(f), before) << what;
      // A refused OK leaves the dialog open, so it has to be closed here before the next case
      // calls Open.
      ClickFrame(IDCANCEL);
    }
  }
}

// Applying a page is not all or nothing. The check box is taken first and stays changed, the bad
// text in 1008 then ends the work, and 1123 is not reached although its "7" is valid.
TEST_F(SettingsTest, AFieldThatFailsStopsThePageBeforeTheFieldsAfterIt) {
  StartWith("");
  CurrentPage = PAGE_DISPLAY;
  Open();
  OptionValue scroll = MaxScroll, match = showmatch;
  ClickPage(1023); // ShowMatch, a check box: taken before the fields
  SetField(1008, "x");
  SetField(1123, "7");
  ClickFrame(CTL_SETTINGS_APPLY);
  EXPECT_EQ(MaxScroll, scroll);
  EXPECT_EQ(showmatch != 0, match == 0);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(SettingsDialog, CTL_SETTINGS_APPLY)))
      << "a refused Apply stays available";
}

TEST_F(SettingsTest, ARefusingPageBecomesCurrentAndStopsOKForTheOthers) {
  StartWith("");
  CurrentPage = PAGE_EDIT;
  Open();
  SetField(1009, "0"); // ShiftWidth too small
  OptionValue shift = ShiftWidth;
  // Leaving a page does not check its fields: the invalid "0" stays in the hidden Edit page until
  // OK is pressed.
  Key(VK_TAB, TEST_MOD_CTRL); // to Files
  ASSERT_EQ(CurrentPage, PAGE_FILES);
  SetField(1006, "64");
  long threshold = PageThreshold;
  // With Permanent chosen, the missing profile keys at the end come from the refusal and not from
  // a temporary setting.
  ClickFrame(CTL_SETTINGS_PERMANENT);
  ClickFrame(IDOK);
  ASSERT_TRUE(SettingsDialog);
  EXPECT_EQ(CurrentPage, PAGE_EDIT);
  EXPECT_TRUE(IsWindowVisible(PageAt(PAGE_EDIT)));
  EXPECT_FALSE(IsWindowVisible(PageAt(PAGE_FILES)));
  EXPECT_EQ(ShiftWidth, shift);
  EXPECT_EQ(PageThreshold, threshold) << "the pages after the refusing one got nothing";
  EXPECT_FALSE(HasProfileKey("ShiftWidth"));
  EXPECT_FALSE(HasProfileKey("PageThreshold"));
}

// One change through a page and what it does.
struct EffectCase {
  const char *what;
  int page;
  // A plain function pointer, so the lambdas in the table cannot capture anything; they get the
  // fixture as an argument and run after the dialog is open.
  void (*change)(SettingsTest &t); // through the page's controls
  int button;                      // IDOK or CTL_SETTINGS_APPLY
  bool permanent;
  bool (*effect)();  // on the running editor
  const char *key;   // a profile key, "" none
  // Compared only in permanent rows. A temporary row instead expects the key to be just as it was
  // before the change.
  const char *value; // its text afterwards; nullptr: absent
};

TEST_F(SettingsTest, EachPageChangesTheEditorAndStoresItsKeysOnlyWhenPermanent) {
  // The undo field is in KB and the option in bytes, held in 32 bits. 100 gives 102400. 4194303 *
  // 1024 is 4294966272, which reads as -1024 when signed; hence the DWORD cast in the check and
  // the stored text "-1024". 4194304 * 1024 is 2 to the power 32 and no longer fits, so it counts
  // as unlimited, stored as -1.
  const EffectCase cases[] = {
      {"line numbers, temporary", PAGE_DISPLAY, [](SettingsTest &t) { t.ClickPage(1090); },
       CTL_SETTINGS_APPLY, false, [] { return LineNumber == 1; }, "LineNumber", nullptr},
      {"line numbers, permanent", PAGE_DISPLAY, [](SettingsTest &t) { t.ClickPage(1090); }, IDOK, true,
       [] { return LineNumber == 1; }, "LineNumber", "Yes"},
      {"tab stop", PAGE_DISPLAY, [](SettingsTest &t) { t.SetField(1008, "4"); }, IDOK, true,
       [] { return TabStop == 4; }, "TabStop", "4"},
      {"undo: a letter is unlimited", PAGE_EDIT, [](SettingsTest &t) { t.SetField(1123, "all"); }, IDOK, true,
       [] { return UndoLimit == UNDO_UNLIMITED; }, "UndoLimit", "-1"},
      {"undo: 4194304 KB is unlimited", PAGE_EDIT, [](SettingsTest &t) { t.SetField(1123, "4194304"); }, IDOK,
       true, [] { return UndoLimit == UNDO_UNLIMITED; }, "UndoLimit", "-1"},
      {"undo: 4194303 KB", PAGE_EDIT, [](SettingsTest &t) { t.SetField(1123, "4194303"); }, IDOK, true,
       [] { return static_cast<DWORD>(UndoLimit) == 4194303u * 1024u; }, "UndoLimit", "-1024"},
      {"undo: 100 KB", PAGE_EDIT, [](SettingsTest &t) { t.SetField(1123, " 100"); }, IDOK, false,
       [] { return UndoLimit == 102400; }, "UndoLimit", nullptr},
      {"read-only also for the file", PAGE_EDIT, [](SettingsTest &t) { t.ClickPage(1011); }, IDOK, true,
       [] { return readonly == 1 && ReadOnlyFile; }, "ReadOnly", "Yes"},
      {"tags \"tags\" is stored empty", PAGE_FILES, [](SettingsTest &t) { t.SetField(1088, "tags"); }, IDOK,
       true, [] { return Tags && std::string(Tags) == "tags"; }, "Tags", nullptr},
      {"tags of our own", PAGE_FILES, [](SettingsTest &t) { t.SetField(1088, "my.tags"); }, IDOK, true,
       [] { return Tags && std::string(Tags) == "my.tags"; }, "Tags", "my.tags"},
      {"a folder of our own", PAGE_FILES,
       [](SettingsTest &t) {
         // The box must be switched off first, since the folder field is disabled while the system
         // folder is in use.
         t.ClickPage(1064);
         t.SetField(1063, "/tmp");
       },
       IDOK, true, [] { return !UseSystemTempFolder && TmpDirectory && std::string(TmpDirectory) == "/tmp"; },
       "TmpDirectory", "/tmp"},
      {"background: system colour removes the key", PAGE_COLORS, [](SettingsTest &t) { t.ClickPage(1051); },
       IDOK, true,
       [] { return (ColourDefaults & CD_BACKGROUND) && BackgroundColor == GetSysColor(COLOR_WINDOW); },
       "BackgroundColor", nullptr},
      {"background: a basic colour", PAGE_COLORS, [](SettingsTest &t) { t.ClickPage(1027 + 12); }, IDOK, true,
       [] { return !(ColourDefaults & CD_BACKGROUND) && BackgroundColor == 0xFF0000; }, "BackgroundColor",
       "0xff0000"},
      {"language German, automatic removed", PAGE_LANGUAGE, [](SettingsTest &t) { t.ClickPage(1097); }, IDOK,
       true, [] { return true; }, "Language", nullptr},
  };
  for (const EffectCase &c : cases) {
    StartWith("f.txt");
    // Puts these keys in place so that the rows expecting an absent key prove a removal and not
    // merely that nothing was written.
    WriteProfileString(ProfileSection, "BackgroundColor", "0x123456");
    WriteProfileString(ProfileSection, "Language", "en");
    WriteProfileString(ProfileSection, "Tags", "old");
    std::string before = ProfileKey(c.key);
    bool had = HasProfileKey(c.key);
    CurrentPage = c.page;
    Open();
    c.change(*this);
    if (c.permanent) ClickFrame(CTL_SETTINGS_PERMANENT);
    ClickFrame(c.button);
    EXPECT_TRUE(c.effect()) << c.what;
    if (!c.permanent) {
      EXPECT_EQ(HasProfileKey(c.key), had) << c.what << ": a temporary setting stores nothing";
      EXPECT_EQ(ProfileKey(c.key), before) << c.what;
    } else if (c.value) {
      EXPECT_EQ(ProfileKey(c.key), c.value) << c.what;
    } else {
      EXPECT_FALSE(HasProfileKey(c.key)) << c.what;
    }
    // Ends this row's session by hand so that the next StartWith begins afresh. The framework
    // calls TearDown once more after the test body, so it has to bear being called twice in a row.
    TearDown();
    quit_ = false;
  }
}

// Only the Edit page is created here, so a permanent OK must leave the Display and Colors keys
// alone. "Maybe" is not a text the dialog stores for a check box, so its survival shows that the
// key was not rewritten.
TEST_F(SettingsTest, APageNeverShownReceivesNothingAndItsKeysStay) {
  StartWith("");
  WriteProfileString(ProfileSection, "TabStop", "7");
  WriteProfileString(ProfileSection, "LineNumber", "Maybe");
  WriteProfileString(ProfileSection, "TextColor", "0x0000ff");
  OptionValue tab = TabStop;
  CurrentPage = PAGE_EDIT;
  Open();
  ClickFrame(CTL_SETTINGS_PERMANENT);
  ClickFrame(IDOK);
  EXPECT_FALSE(SettingsDialog);
  EXPECT_EQ(ProfileKey("TabStop"), "7");
  EXPECT_EQ(ProfileKey("LineNumber"), "Maybe");
  EXPECT_EQ(ProfileKey("TextColor"), "0x0000ff");
  EXPECT_EQ(TabStop, tab);
  // The counterpart to the checks above: it proves that this OK did store permanently.
  EXPECT_EQ(ProfileKey("ShiftWidth"), std::to_string(ShiftWidth)) << "the page shown stored its keys";
}

TEST_F(SettingsTest, TheSystemFolderBoxTogglesTheFolderFieldAtOnce) {
  StartWith("");
  SetStringOption(&TmpDirectory, "");
  UseSystemTempFolder = true;
  CurrentPage = PAGE_FILES;
  Open();
  HWND page = PageAt(PAGE_FILES);
  char system[300];
  // The field shows the system folder while it is disabled, so the expected text is asked from the
  // same platform call and not written out here.
  ASSERT_TRUE(GetUserTempDir(system, sizeof system));
  char shown[300];
  GetDlgItemText(page, 1063, shown, sizeof shown);
  EXPECT_STREQ(shown, system);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, 1063)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, 1065)));
  ClickPage(1064);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, 1063)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, 1065)));
  ClickPage(1064);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, 1063)));
  for (int id : {1149, 1150, 1007, 1156, 1157}) EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, id))) << id;
  // 1005 sits at (14, 107) in dialog units, in the room of the hidden controls.
  RECT place{14, 107, 0, 0};
  // Converts dialog units to pixels with the page's own font, so the expected position holds for
  // whatever font is in use.
  MapDialogRect(page, &place);
  RECT r;
  // The rectangle comes in screen coordinates and must be brought into the page's client area
  // before it can be compared with the mapped position.
  GetWindowRect(GetDlgItem(page, 1005), &r);
  POINT p{r.left, r.top};
  ScreenToClient(page, &p);
  EXPECT_EQ(p.x, place.left);
  EXPECT_EQ(p.y, place.top);
}
