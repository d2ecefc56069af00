// The matcher's memo: patterns whose stars can divide a line in many ways find the same
// matches as before, the memo never changes a result (random patterns and texts, searched
// both ways, compared with the memo off), and an interrupt stops the matching of one long
// line from inside.
#include "tests/search/searchtest.h"

#include "app/pump.h"
#include "excmd/options.h"
#include "platform/user.h"
#include "search/match.h"
#include "search/regex.h"
#include "search/searching.h"

#include <random>
#include <string>

namespace {

struct StarCase {
  const char *pattern;
  std::string text;
  long start; // NO_MATCH for none
  long end;
};

const StarCase StarCases[] = {
    {"a*a*b", "aaaab", 0, 5},
    {"a*a*a*a*b", "aaa aab", 4, 7},
    {"a*a*a*a*b", std::string(300, 'a'), NO_MATCH, 0},
    {"a*a*a*a*b", std::string(300, 'a') + "b", 0, 301},
    {".*.*.*b", "xxbxxbxx", 0, 6},  // the longest: up to the last b of the line
    {".*.*.*b", "xx\nxxbxx", 3, 6}, // never across a line end
    {"[^b]*...c", "aaaaaaaaac", 0, 10},
    {"[^b]*...c", "aaaabaaaac", 5, 10}, // before 5 the star stops at the b, too early for the c
    {"\\(a*a*\\|a*\\)a*b", "aaab", 0, 4},
    {"\\(a*\\)*b", "aaab", 0, 4},
    {"x\\(a*\\|b\\)a*y", "xaaay xby", 0, 5},
    {"a*\\(ab\\|b\\)", "aaab", 0, 4},
    {"\\(a\\|b\\)*c*a*b", "aab", 0, 3}, // a star behind a group is no closure
    {"a*b*a*b*c", "ababababc ababc", 4, 9},
    {"^a*a*$", "aaa\naab\naa", 0, 3},
    {"\\<a*b\\>", "aab ab xaab", 0, 3},
};

class MemoTest : public SearchTest {
protected:
  void TearDown() override {
    MatchMemoOff = false;
    SearchTest::TearDown();
  }
};

TEST_F(MemoTest, StarsDividingALineFindTheLeftmostLongestMatch) {
  for (const StarCase &c : StarCases) {
    for (size_t pageSize : {4000u, 1u, 3u}) {
      LoadText(c.text, pageSize);
      long end;
      long start = FirstMatch(c.pattern, &end);
      EXPECT_EQ(start, c.start) << c.pattern << " on " << c.text << " pages of " << pageSize;
      if (c.start != NO_MATCH) { EXPECT_EQ(end, c.end) << c.pattern << " pages of " << pageSize; }
    }
  }
}

// What one search finds: its result, start and end, and the marks of every group.
struct Found {
  int found = 0;
  long start = NO_MATCH;
  long end = NO_MATCH;
  std::string marks;
  bool operator==(const Found &o) const {
    return found == o.found && start == o.start && end == o.end && marks == o.marks;
  }
};

Found SearchOnce(unsigned long from, bool forward) {
  Found f;
  TextPos pos = At(from);
  HavePattern();
  f.found = Search(&pos, forward ? SEARCH_FORWARD : 0);
  if (!f.found) return f;
  f.start = OffsetOf(pos);
  f.end = OffsetOf(MatchEnd);
  for (PatternNode *n = PatternHead; n; n = n->next)
    if (n->kind == NODE_SPECIAL && (n->op == '(' || n->op == ')'))
      f.marks += std::to_string(n->mark.page ? OffsetOf(n->mark) : -1) + " ";
  return f;
}

std::string RandomPattern(std::mt19937 &rng) {
  static const char *const atoms[] = {"a",     "b",     ".",  "a*",  "b*",  ".*",
                                      "[ab]*", "[^a]*", "ab", "\\<", "\\>", " "};
  std::string p;
  int open = 0;
  if (rng() % 5 == 0) p += "^";
  int n = 1 + static_cast<int>(rng() % 6);
  for (int i = 0; i < n; ++i) {
    unsigned r = rng() % 10;
    if (r == 0 && open < 2) {
      p += "\\(";
      ++open;
    } else if (r == 1 && open > 0) {
      p += "\\|";
    } else if (r == 2 && open > 0) {
      p += "\\)";
      --open;
    } else {
      p += atoms[rng() % (sizeof atoms / sizeof atoms[0])];
    }
  }
  while (open-- > 0) p += "\\)";
  if (rng() % 5 == 0) p += "$";
  return p;
}

TEST_F(MemoTest, TheMemoNeverChangesWhatASearchFinds) {
  std::mt19937 rng(2121);
  wrapscan = 1;
  for (int trial = 0; trial < 3000; ++trial) {
    std::string text;
    int length = static_cast<int>(rng() % 28);
    for (int i = 0; i < length; ++i) text += "aab \n"[rng() % 5];
    std::string pattern = RandomPattern(rng);
    if (!Compile(pattern)) continue;
    LoadText(text, 1 + rng() % 4);
    unsigned long from = text.empty() ? 0 : rng() % (text.size() + 1);
    for (bool forward : {true, false}) {
      MatchMemoOff = true;
      Found plain = SearchOnce(from, forward);
      MatchMemoOff = false;
      Found memo = SearchOnce(from, forward);
      EXPECT_TRUE(plain == memo) << "pattern " << pattern << " text \"" << text << "\" from " << from
                                 << (forward ? " forward" : " backward") << ": without memo " << plain.found
                                 << " " << plain.start << "-" << plain.end << " marks " << plain.marks
                                 << ", with memo " << memo.found << " " << memo.start << "-" << memo.end
                                 << " marks " << memo.marks;
    }
  }
}

// One line without a line end: the search's own checks between lines never come, so only
// the matcher's checks can see the interrupt.
TEST_F(MemoTest, AnInterruptStopsTheMatchingOfOneLongLine) {
  LoadText(std::string(400000, 'a'));
  wrapscan = 0;
  ASSERT_TRUE(Compile("a*a*a*a*b"));
  ASSERT_TRUE(HavePattern());
  SearchStartTime -= 10 * BUSY_AFTER_MS; // already past the busy threshold
  int nesting = BusyNesting;
  PostQuitMessage(0);
  TextPos pos = At(0);
  EXPECT_EQ(Search(&pos, SEARCH_FORWARD | SEARCH_HERE), 0);
  EXPECT_TRUE(InterruptRequest);
  EXPECT_TRUE(MatchStopped());
  while (BusyNesting > nesting) EndBusy();
  MSG msg;
  while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {}
  // The next search starts afresh and finds what is there.
  LoadText(std::string(1000, 'a') + "b");
  ASSERT_TRUE(Compile("a*a*a*a*b"));
  ASSERT_TRUE(HavePattern());
  pos = At(0);
  EXPECT_EQ(Search(&pos, SEARCH_FORWARD | SEARCH_HERE), 1);
  EXPECT_FALSE(MatchStopped());
  EXPECT_EQ(OffsetOf(MatchEnd), 1001);
}

} // namespace
