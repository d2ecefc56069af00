// Search, SearchAgain, FindAndSelect and WordAtCursor over the real store: directions,
// wrap-around, page boundaries, swapped-out pages, interruption and the busy state.
#include "tests/search/searchtest.h"

#include "app/pump.h"
#include "command/interp.h"
#include "command/selection.h"
#include "display/status.h"
#include "excmd/options.h"
#include "platform/faults.h"
#include "platform/user.h"
#include "search/regex.h"
#include "search/searching.h"
#include "store/pagefile.h"

#include <cerrno>
#include <string>

namespace {

class SearchingTest : public SearchTest {};

// "n"/"N" from the cursor: the result offset, NO_MATCH when not found.
long Again(unsigned long cursor, int flags) {
  SetCursor(At(cursor));
  TextPos pos = Cursor;
  if (!SearchAgain(&pos, flags)) return NO_MATCH;
  return OffsetOf(pos);
}

TEST_F(SearchingTest, NextAndPreviousNeverFindTheMatchAtTheCursor) {
  LoadText("abc xabc abc\nabc");
  ASSERT_TRUE(Compile("abc"));
  wrapscan = 0;
  EXPECT_EQ(Again(5, 0), 9);
  EXPECT_EQ(Again(9, 0), 13);
  EXPECT_EQ(Again(9, AGAIN_REVERSE), 5);
  EXPECT_EQ(Again(5, AGAIN_REVERSE), 0);
  EXPECT_EQ(Again(5, AGAIN_HERE), 5);
  // "?" patterns search backward with "n" and forward with "N".
  CompilePattern("?abc", '?', nullptr);
  EXPECT_EQ(Again(9, 0), 5);
  EXPECT_EQ(Again(9, AGAIN_REVERSE), 13);
  EXPECT_EQ(LastMatch.page != nullptr, true);
  EXPECT_EQ(OffsetOf(LastMatch), 13);
}

TEST_F(SearchingTest, WrapAroundWithWrapscan) {
  LoadText("one two\nthree two\nfour");
  ASSERT_TRUE(Compile("two"));
  EXPECT_EQ(Again(14, 0), 4);
  EXPECT_EQ(StatusFieldText(FIELD_MESSAGE), "No match to bottom, restarting from top");
  EXPECT_EQ(Again(4, AGAIN_REVERSE), 14);
  EXPECT_EQ(StatusFieldText(FIELD_MESSAGE), "No match to top, restarting from bottom");
  // The only match is under the cursor: no match, in both directions.
  ASSERT_TRUE(Compile("four"));
  EXPECT_EQ(Again(18, 0), NO_MATCH);
  EXPECT_EQ(StatusFieldText(FIELD_MESSAGE), "No match");
  EXPECT_EQ(Again(18, AGAIN_REVERSE), NO_MATCH);
  // Patterns without an anchor run wrap position by position.
  ASSERT_TRUE(Compile("[ot][nw][eo]"));
  EXPECT_EQ(Again(15, 0), 0);
  EXPECT_EQ(SearchWrapped, 1);
  ASSERT_TRUE(Compile("^f[o]"));
  EXPECT_EQ(Again(18, 0), NO_MATCH);
}

TEST_F(SearchingTest, NoWrapMessagesWithoutWrapscan) {
  LoadText("two one\ntwo");
  wrapscan = 0;
  ASSERT_TRUE(Compile("two"));
  EXPECT_EQ(Again(8, 0), NO_MATCH);
  EXPECT_EQ(StatusFieldText(FIELD_MESSAGE), "No match to bottom");
  EXPECT_EQ(Again(0, AGAIN_REVERSE), NO_MATCH);
  EXPECT_EQ(StatusFieldText(FIELD_MESSAGE), "No match to top");
}

TEST_F(SearchingTest, StartAtTheLastByteAndInEmptyTexts) {
  LoadText("xa\nya");
  ASSERT_TRUE(Compile("a"));
  EXPECT_EQ(Again(4, 0), 1);
  EXPECT_EQ(Again(0, AGAIN_REVERSE), 4);
  LoadText("");
  EXPECT_EQ(Again(0, 0), NO_MATCH);
  EXPECT_EQ(Again(0, AGAIN_REVERSE), NO_MATCH);
  ASSERT_TRUE(Compile("x*"));
  EXPECT_EQ(Again(0, AGAIN_HERE), 0);
}

TEST_F(SearchingTest, AnchorsAtLineStartsAndEnds) {
  LoadText("abc xabc\r\nabc abc\r\nx");
  ASSERT_TRUE(Compile("^abc"));
  EXPECT_EQ(Again(0, 0), 10);
  ASSERT_TRUE(Compile("abc$"));
  EXPECT_EQ(Again(0, 0), 5);
  EXPECT_EQ(OffsetOf(MatchEnd), 8);
  EXPECT_EQ(Again(5, 0), 14);
  EXPECT_EQ(Again(14, 0), 5);
}

// Matches that cross page boundaries, found by the fast scan in both directions, with
// nodes before the anchor run matched backward.
TEST_F(SearchingTest, FastScanAcrossPages) {
  std::string text(10000, '.');
  text.replace(3998, 6, "12ab34");  // "ab" straddles the first page end at 4000
  text.replace(7997, 7, "x99cdef"); // the run "cdef" and "x9*" before it, across 8000
  LoadText(text);
  wrapscan = 0;
  ASSERT_TRUE(Compile("[0-9]*ab[0-9]"));
  EXPECT_EQ(Again(0, 0), 3998);
  EXPECT_EQ(OffsetOf(MatchEnd), 4003);
  // Backward, the closure before the anchor run takes the fewest characters.
  EXPECT_EQ(Again(9999, AGAIN_REVERSE), 4000);
  EXPECT_EQ(OffsetOf(MatchEnd), 4003);
  ASSERT_TRUE(Compile("x9*cdef"));
  EXPECT_EQ(Again(0, 0), 7997);
  EXPECT_EQ(OffsetOf(MatchEnd), 8004);
  EXPECT_EQ(Again(9999, AGAIN_REVERSE), 7997);
  EXPECT_EQ(OffsetOf(MatchEnd), 8004);
  // Case variants of the first character are both candidates.
  ignorecase = 1;
  ASSERT_TRUE(Compile("CDEF"));
  EXPECT_EQ(Again(0, 0), 8000);
}

// The matcher of one candidate walks far enough to swap the scanned page out; the scan
// must reload it and go on, never read a freed buffer.
TEST_F(SearchingTest, FastScanSurvivesItsPageBeingSwappedOut) {
  PageThreshold = 8; // two page buffers
  std::string line;
  for (int i = 0; i < 12 * 4000; i++) line += (i % 4000 == 100) ? 'a' : 'b';
  std::string text = "start\n" + line + "\nxxaQQQ";
  LoadText(text);
  wrapscan = 0;
  ASSERT_TRUE(Compile("a.*QQQ"));
  EXPECT_EQ(Again(1, 0), static_cast<long>(text.size()) - 4);
  EXPECT_LT(PagesInMemory, 4);
  EXPECT_EQ(Again(static_cast<unsigned long>(text.size()) - 1, AGAIN_REVERSE),
            static_cast<long>(text.size()) - 4);
  ASSERT_TRUE(Compile("a.*ZZZ"));
  EXPECT_EQ(Again(0, 0), NO_MATCH);
  EXPECT_EQ(TextBytes(), text);
}

// A page that cannot be read back ends the search as "not found".
TEST_F(SearchingTest, FailedReloadEndsTheSearch) {
  PageThreshold = 8;
  std::string text(6 * 4000, 'b');
  text += "target";
  LoadText(text);
  ASSERT_EQ(FirstPage->next->bytes, nullptr); // swapped out while loading
  wrapscan = 0;
  ASSERT_TRUE(Compile("target"));
  FailNext(FAULT_READ, 1000, EIO);
  TextPos pos = At(0);
  ASSERT_TRUE(HavePattern());
  EXPECT_EQ(Search(&pos, SEARCH_FORWARD), 0);
  ResetFaults();
}

TEST_F(SearchingTest, InterruptStopsALongSearch) {
  std::string text;
  while (text.size() < 40 * 4000) text += std::string(99, 'b') + "\n";
  LoadText(text + "x");
  wrapscan = 0;
  ASSERT_TRUE(Compile("x"));
  ASSERT_TRUE(HavePattern());
  // A search that already ran past the busy threshold: the next checks pump messages,
  // where a quit met while draining is an interrupt.
  SearchStartTime -= 10 * BUSY_AFTER_MS;
  int nesting = BusyNesting;
  PostQuitMessage(0);
  TextPos pos = At(0);
  EXPECT_EQ(Search(&pos, SEARCH_FORWARD), 0);
  EXPECT_TRUE(InterruptRequest);
  EXPECT_GT(BusyNesting, nesting);
  while (BusyNesting > nesting) EndBusy();
  MSG msg;
  while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {}
  // Through "n": the message is "Interrupt" and the busy state is ended.
  BeginBusy(1);
  PostQuitMessage(0);
  EXPECT_EQ(Again(0, 0), NO_MATCH);
  EXPECT_EQ(StatusFieldText(FIELD_MESSAGE), "Interrupt");
  EndBusy();
  EXPECT_EQ(BusyNesting, nesting);
  while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {}
}

TEST_F(SearchingTest, LongSearchBecomesBusyAndSearchAgainEndsIt) {
  LoadText(std::string(20 * 4000, 'b') + "x");
  ASSERT_TRUE(Compile("x"));
  int nesting = BusyNesting;
  StartTimer();
  SearchStartTime -= 10 * BUSY_AFTER_MS;
  EXPECT_EQ(InterruptCheck(), 0);
  EXPECT_NE(BusyLevel, 0);
  EXPECT_EQ(BusyNesting, nesting + 1);
  EndBusy();
  EXPECT_EQ(BusyNesting, nesting);
  EXPECT_EQ(Again(0, 0), 20 * 4000);
}

TEST_F(SearchingTest, PatternTextFollowsTheDirection) {
  LoadText("a/b a?b a/b");
  CompilePattern("/a\\/b/", '/', nullptr);
  EXPECT_STREQ(PatternText, "/a\\/b");
  EXPECT_EQ(Again(0, AGAIN_REVERSE), 8);
  EXPECT_STREQ(PatternText, "?a\\/b");
  CompilePattern("?a?b", DELIM_TO_END, nullptr);
  EXPECT_STREQ(PatternText, "?a\\?b");
  CompilePattern("/a?b", DELIM_TO_END, nullptr);
  EXPECT_EQ(Again(0, AGAIN_REVERSE), 4);
  EXPECT_STREQ(PatternText, "?a\\?b");
}

TEST_F(SearchingTest, FindAndSelectPassesOverTheSelectedMatch) {
  LoadText("foo foo foo");
  ASSERT_TRUE(Compile("foo"));
  SetCursor(At(0));
  // The first F3 selects the match at the cursor, the next ones move on.
  ASSERT_EQ(FindAndSelect(0), 1);
  EXPECT_EQ(OffsetOf(Cursor), 0);
  EXPECT_EQ(SelectionOffset, 0u);
  EXPECT_EQ(SelectionLength, 3u);
  ASSERT_EQ(FindAndSelect(0), 1);
  EXPECT_EQ(OffsetOf(Cursor), 4);
  EXPECT_EQ(SelectionOffset, 4u);
  ASSERT_EQ(FindAndSelect(0), 1);
  EXPECT_EQ(OffsetOf(Cursor), 8);
  ASSERT_EQ(FindAndSelect(AGAIN_REVERSE), 1);
  EXPECT_EQ(OffsetOf(Cursor), 4);
  // A match right at the cursor without a selection counts (it is a new match).
  SetCursor(At(0));
  ClearSelection(SEL_QUIET);
  SetMode(MODE_INSERT);
  ASSERT_EQ(FindAndSelect(0), 1);
  EXPECT_EQ(OffsetOf(Cursor), 0);
}

TEST_F(SearchingTest, WordAtCursor) {
  struct WordCase {
    const char *text; // the text
    unsigned long at; // cursor offset
    const char *word; // expected word, null for none
    long start;       // expected start offset
  };
  const WordCase cases[] = {
      {"foo bar", 2, "foo", 0},        {"foo bar", 3, nullptr, 0}, {"foo bar", 6, "bar", 4},
      {"x_1\xe9z!", 0, "x_1\xe9z", 0}, {"a\r\nbc", 4, "bc", 3},
  };
  for (const WordCase &c : cases) {
    LoadText(c.text);
    SetCursor(At(c.at));
    TextPos start{};
    char *word = WordAtCursor(&start);
    if (!c.word) {
      EXPECT_EQ(word, nullptr) << c.text;
      continue;
    }
    ASSERT_NE(word, nullptr) << c.text;
    EXPECT_STREQ(word, c.word);
    EXPECT_EQ(OffsetOf(start), c.start);
  }
  LoadText(std::string(300, 'w'));
  SetCursor(At(100));
  ASSERT_NE(WordAtCursor(nullptr), nullptr);
  EXPECT_EQ(std::string(WordBuffer).size(), 263u);
}

} // namespace
