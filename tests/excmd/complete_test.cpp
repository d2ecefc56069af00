// Tab completion of command texts: the table words, ":set" words with their short and
// "no" forms, the flags of ":s", the escaped tab in patterns, and file and directory
// names of a real directory (quoting, "#"/"%" doubling, "&" in the menu), plus the
// grouping of long candidate lists.
#include "tests/excmd/fixture.h"

#include "excmd/cmdline.h"
#include "excmd/cmdline_internal.h"
#include "platform/user.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Fills the work directory with names chosen to collide or to need special treatment, then
// completes command texts and checks the return code and what is left in state. One match gives
// COMPLETE_TEXT with the finished text in state.result. Several give COMPLETE_MENU with the
// candidates in state.list, and PlaceCandidate then turns a chosen one into text. Every Complete
// call works on the same state member, so a test that places several candidates from one menu
// copies it first. The tests of grouping and menu layout use hand-made lists instead of the
// directory.
class CompleteTest : public ExFixture {
protected:
  void SetUp() override {
    ExFixture::SetUp();
    // Apart from "d", each initial letter here belongs to a single entry of the directory. Another
    // name beginning with r, a, 1, x or m would turn some of the single-candidate cases below into
    // menus.
    for (const char *name : {"readme.txt", "a#b", "100%", "x&y.c", "my file.txt", "ecology.txt", "dfile"})
      PutFile(name, "x\n");
    for (const char *dir : {"docs", "data", "sub"}) std::filesystem::create_directory(workDir + "/" + dir);
    PutFile("sub/inner.c", "x\n");
  }

  // Completes text with the caret at its end (or at caret).
  int Complete(const std::string &text, int caret = -1) {
    // Position 0 is a valid caret, so a negative value stands for "at the end".
    return CompleteText(text.c_str(), caret < 0 ? static_cast<int>(text.size()) : caret, state);
  }
  // Keeps the order of state.list, so comparing the result checks the sorting as well as the
  // contents. The kinds are dropped and have to be checked on state.list itself.
  std::vector<std::string> Menu() const {
    std::vector<std::string> texts;
    for (const CompletionCandidate &c : state.list) texts.push_back(c.text);
    return texts;
  }

  CompletionState state;
};

using Texts = std::vector<std::string>;

struct SingleCase {
  const char *text;   // the field's text, caret at its end
  const char *result; // the text after Tab
};

TEST_F(CompleteTest, SingleCandidateReplacesTheWord) {
  // "a#b" comes back as "a##b" because a single "#" in a command stands for the alternate file
  // name. "my file.txt" gets quotes behind ":n", which takes several names, but none behind ":e".
  // "x&y.c" keeps its single "&" since no menu is involved. ":se noic" is already complete and
  // still counts as COMPLETE_TEXT, not as a beep.
  const SingleCase cases[] = {
      {":wri", ":write "},
      {":su", ":substitute/"},
      {":ver", ":version"},
      {":WRI", ":write "},
      {":set ts", ":set ts="},
      {":se noic", ":se noic"},
      {":set ai shi", ":set ai shiftwidth="},
      {":s/a/b/g", ":s/a/b/gc"},
      {":e rea", ":e readme.txt"},
      {":e a", ":e a##b"},
      {":e 1", ":e 100%%"},
      {":1,$w rea", ":1,$w readme.txt"},
      {":.w rea", ":.w readme.txt"},
      {":w! rea", ":w! readme.txt"},
      {":w >>rea", ":w >>readme.txt"},
      {":e sub/i", ":e sub/inner.c"},
      {":e su", ":e sub/"},
      {":e ..", ":e ../"},
      {":e x", ":e x&y.c"},
      {":e my", ":e my file.txt"},
      {":n my", ":n \"my file.txt\""},
      {":n \"my", ":n \"my file.txt\""},
      {":!cat \"my", ":!cat \"my file.txt\""},
      {":next su", ":next sub/"},
      {":cd do", ":cd docs/"},
      {":/abc/w rea", ":/abc/w readme.txt"},
  };
  for (const SingleCase &c : cases) {
    SCOPED_TRACE(c.text);
    // When a case unexpectedly finds several candidates, the printed menu names the ones that
    // collided.
    ASSERT_EQ(Complete(c.text), COMPLETE_TEXT) << testing::PrintToString(Menu());
    EXPECT_EQ(state.result, c.result);
    EXPECT_EQ(state.caret, static_cast<int>(state.result.size()));
  }
}

struct MenuCase {
  const char *text;
  Texts menu;
};

TEST_F(CompleteTest, SeveralCandidatesAreOfferedSorted) {
  // The word being completed is the last one: in ":set ws=1 no" the finished setting is passed
  // over and only "no" is matched. ":!ec" mixes a shell built-in with a file name. ":s " offers
  // the delimiter besides the flags, because no pattern has been started yet.
  const MenuCase cases[] = {
      {":s", {"set ", "substitute/"}},
      {":set ta", {"tabstop=", "tags="}},
      {":set noa", {"noautoindent", "noautowrite"}},
      {":set ws=1 no",
       {"noautoindent", "noautowrite", "nohexmode", "noignorecase", "nolist", "nomagic", "nonumber",
        "noreadonly", "noshowmatch", "noterse", "noviewonly", "nowrapscan"}},
      {":s/a/b/", {"c", "g"}},
      {":s ", {"/", "c", "g"}},
      {":cd d", {"data/", "docs/"}},
      {":!ec", {"echo", "ecology.txt"}},
      {":c", {"cd ", "chdir "}},
  };
  for (const MenuCase &c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(Complete(c.text), COMPLETE_MENU);
    EXPECT_EQ(Menu(), c.menu);
    // Holds only if the result is no longer than wordStart: while a menu is open, the result has
    // just the text in front of the word, and the chosen candidate is added behind it.
    EXPECT_EQ(state.result.substr(0, state.wordStart), state.result);
  }
}

TEST_F(CompleteTest, KindsAreSeparatedAndFilesFollowDirectories) {
  // With these two entries a plain sort would mix the kinds: data/, dfile, dir/, docs/, dz.txt.
  // The expected order lists all directories first and sorts within each kind.
  PutFile("dz.txt", "x\n");
  std::filesystem::create_directory(workDir + "/dir");
  ASSERT_EQ(Complete(":!d"), COMPLETE_MENU);
  EXPECT_EQ(Menu(), (Texts{"data/", "dir/", "docs/", "dfile", "dz.txt"}))
      << "no built-in of the shell begins with d";
  ASSERT_EQ(Complete(":e d"), COMPLETE_MENU);
  EXPECT_EQ(state.list.front().kind, KIND_DIRECTORY);
  EXPECT_EQ(state.list.back().kind, KIND_FILE);
}

// The flags case ":s/a/b/cg" has nothing left to add because both flags are present, whereas
// ":s/a/b/g" above still completes to "gc". "x" lacks the colon, and ":1" is an address without a
// command word.
TEST_F(CompleteTest, NothingToOfferBeeps) {
  for (const char *text :
       {":s/a/b/x", ":s/a/b/cg", ":set zz", ":e nothing-here", ":!exi", "x", ":xyz", ":1"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Complete(text), COMPLETE_BEEP);
  }
}

struct TabCase {
  const char *text;
  int caret;
  const char *result;
  int caretAfter;
};

TEST_F(CompleteTest, TabInsidePatternsIsEscaped) {
  // The tab becomes the four characters \%09 at the caret, so the caret moves by four and the text
  // behind it is kept: "?ab" with the caret at 2 becomes "?a\%09b" with the caret at 6. The
  // replacement part of ":s" and the second pattern of a range are treated the same way.
  const TabCase cases[] = {
      {"/abc", 4, "/abc\\%09", 8},
      {"?ab", 2, "?a\\%09b", 6},
      {":s/a", 4, ":s/a\\%09", 8},
      {":s/a/b", 6, ":s/a/b\\%09", 10},
      {":s/a\\/b/c", 9, ":s/a\\/b/c\\%09", 13},
      {":/x", 3, ":/x\\%09", 7},
      {":/x/,/y", 7, ":/x/,/y\\%09", 11},
  };
  for (const TabCase &c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(Complete(c.text, c.caret), COMPLETE_TEXT);
    EXPECT_EQ(state.result, c.result);
    EXPECT_EQ(state.caret, c.caretAfter);
  }
  EXPECT_EQ(Complete("/abc/", 5), COMPLETE_NOTHING) << "behind the closing delimiter";
  EXPECT_EQ(Complete("/a\\/c", 5), COMPLETE_TEXT) << "an escaped delimiter does not close the pattern";
  // The slash and 275 letters make 276 characters. Four more give 280, which leaves no room for
  // the terminating NUL in the 280-byte command line.
  std::string full = "/" + std::string(275, 'a');
  EXPECT_EQ(Complete(full), COMPLETE_BEEP) << "the escape would not fit the command line";
  // One letter less gives 275 + 4 = 279 characters, the longest text that fits together with its
  // NUL.
  std::string fits = "/" + std::string(274, 'a');
  EXPECT_EQ(Complete(fits), COMPLETE_TEXT);
  EXPECT_EQ(state.result.size(), 279u);
}

TEST_F(CompleteTest, ChosenCandidateUndoublesAmpersandsAndDoublesSpecials) {
  PutFile("x&z.c", "x\n");
  PutFile("x#1", "x\n");
  ASSERT_EQ(Complete(":e x"), COMPLETE_MENU);
  EXPECT_EQ(Menu(), (Texts{"x#1", "x&&y.c", "x&&z.c"})) << "the menu shows \"&\" doubled";
  // PlaceCandidate writes its result into the state it is given, so each choice starts from a
  // fresh copy of the menu's state.
  CompletionState chosen = state;
  ASSERT_TRUE(PlaceCandidate(chosen, "x&&y.c", false));
  EXPECT_EQ(chosen.result, ":e x&y.c");
  chosen = state;
  ASSERT_TRUE(PlaceCandidate(chosen, "x#1", false));
  EXPECT_EQ(chosen.result, ":e x##1");
  // Only "my file.txt" begins with m at this point, so there is no menu yet. The second name added
  // next makes the same kind of word ambiguous.
  ASSERT_EQ(Complete(":n m"), COMPLETE_TEXT);
  PutFile("my other.txt", "x\n");
  ASSERT_EQ(Complete(":n my"), COMPLETE_MENU);
  chosen = state;
  ASSERT_TRUE(PlaceCandidate(chosen, "my other.txt", false));
  EXPECT_EQ(chosen.result, ":n \"my other.txt\"") << "a name with a blank gets its quotes";
  chosen = state;
  // The last argument marks a group prefix: more of the name is still to be chosen, so a closing
  // quote would come too early.
  ASSERT_TRUE(PlaceCandidate(chosen, "my", true));
  EXPECT_EQ(chosen.result, ":n my") << "a group prefix gets no quotes";
}

TEST_F(CompleteTest, LongListsAreGroupedByPrefix) {
  std::vector<CompletionCandidate> list;
  for (char first = 'a'; first <= 'z'; ++first)
    for (int i = 0; i < 40; ++i)
      list.push_back({KIND_FILE, std::string(1, first) + "file" + std::to_string(100 + i)});
  // 1040 names of 20 pixels in a 600-pixel screen: far more than three screens.
  std::vector<CompletionItem> items = GroupCandidates(list, 20, 600);
  // The names under one letter share the longer prefix "afile1", yet the group is cut after the
  // first letter, which is enough to tell the groups apart.
  ASSERT_EQ(items.size(), 26u) << "one group per first letter";
  EXPECT_EQ(items[0].text, "a ...");
  EXPECT_TRUE(items[0].group);
  EXPECT_EQ(items[25].text, "z ...");
  // A list that fits is not grouped.
  std::vector<CompletionCandidate> few(list.begin(), list.begin() + 30);
  // Thirty names of 20 pixels fill the 600 pixels exactly, so this also covers the case where the
  // list just fits.
  items = GroupCandidates(few, 20, 600);
  ASSERT_EQ(items.size(), 30u);
  EXPECT_FALSE(items[0].group);
  EXPECT_EQ(items[0].text, "afile100");
}

// In menu text "&&" stands for one "&". A group cut between the two would leave a single "&",
// which a menu takes as the mark of an access key and which no longer stands for a whole character
// of the name.
TEST_F(CompleteTest, GroupPrefixKeepsAmpersandPairs) {
  std::vector<CompletionCandidate> list;
  for (int i = 0; i < 200; ++i) list.push_back({KIND_FILE, "&&" + std::to_string(1000 + i)});
  for (int i = 0; i < 200; ++i) list.push_back({KIND_FILE, "b" + std::to_string(1000 + i)});
  std::vector<CompletionItem> items = GroupCandidates(list, 20, 100);
  ASSERT_FALSE(items.empty());
  for (const CompletionItem &item : items) {
    if (!item.group || item.text[0] != '&') continue;
    // Takes off the four characters " ..." that end a group's text.
    std::string prefix = item.text.substr(0, item.text.size() - 4);
    // Counts the leading ampersands. If the prefix consists of nothing else, find_first_not_of
    // returns npos and the whole length is the count, which has to be even.
    std::size_t run = prefix.find_first_not_of('&');
    EXPECT_EQ((run == std::string::npos ? prefix.size() : run) % 2, 0u) << item.text;
  }
}

} // namespace

namespace {

// The menu's columns: a new column (with a bar) whenever the next item would not fit the
// screen height, separators between kinds while the column has room.
TEST_F(CompleteTest, MenuColumnsAndSeparators) {
  std::vector<CompletionItem> items;
  for (int i = 0; i < 3; ++i) items.push_back({KIND_DIRECTORY, "dir" + std::to_string(i) + "/", false});
  for (int i = 0; i < 30; ++i) items.push_back({KIND_FILE, "file" + std::to_string(i), false});
  // 20-pixel items on a 200-pixel screen: ten items to a column.
  HMENU menu = BuildCompletionMenu(items, 20, 200);
  ASSERT_TRUE(menu);
  int count = GetMenuItemCount(menu);
  ASSERT_EQ(count, 34) << "33 items and one separator";
  std::vector<int> breaks;
  int separators = 0;
  UINT expectedId = COMPLETION_FIRST;
  for (int i = 0; i < count; ++i) {
    // This local hides the fixture's completion state inside the loop.
    UINT state = GetMenuState(menu, static_cast<UINT>(i), MENU_BYPOSITION);
    if (state & MENU_SEPARATOR) {
      ++separators;
      EXPECT_EQ(i, 3) << "between the directories and the files";
      continue;
    }
    // The expected id advances only for real items, so a separator takes up a position but no id.
    EXPECT_EQ(GetMenuItemID(menu, i), expectedId++) << "ids in list order";
    if (state & MENU_MENUBARBREAK) breaks.push_back(i);
  }
  EXPECT_EQ(separators, 1);
  // The first column holds the 3 directories, the separator and 6 files.
  ASSERT_FALSE(breaks.empty());
  // The first column takes file0 to file5. The 24 files left fill columns of 10, 10 and 4, and
  // each of these three begins with a break.
  EXPECT_EQ(breaks.size(), 3u);
  char text[32] = "";
  // The first break is at position 10, behind three directories, the separator and six files, so
  // the item there is file6.
  GetMenuString(menu, static_cast<UINT>(breaks[0]), text, sizeof text, MENU_BYPOSITION);
  EXPECT_STREQ(text, "file6");
  DestroyMenu(menu);
}

} // namespace
