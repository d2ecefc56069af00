// ChangeText and InsertBytes on real pages: merging, splitting, deleting across pages,
// line-end bookkeeping, the screen rows, the marks and the size limit.
#include "store/changetext.h"

#include "display/screenrows.h"
#include "display/status.h"
#include "resources/ids.h"
#include "store/charclass.h"
#include "store/heldpos.h"
#include "store/pagefile.h"
#include "tests/store/storetest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A screen row table owned by the test (the display's table is not created here).
class ChangeTextTest : public StoreTest {
protected:
  static constexpr int ROWS = 6;
  ScreenRow rows[ROWS + ROW_TABLE_EXTRA] = {};
  ScreenRow *savedRows = nullptr;
  int savedCount = 0;

  void SetUp() override {
    StoreTest::SetUp();
    savedRows = ScreenRows;
    savedCount = RowCount;
    ScreenRows = rows;
    RowCount = ROWS;
  }
  void TearDown() override {
    ScreenRows = savedRows;
    RowCount = savedCount;
    StoreTest::TearDown();
  }
  // Puts row i at absolute offset `at`.
  void PlaceRow(int i, DWORD at) {
    rows[i].start = PosAtOffset(at);
    rows[i].startIndex = at;
    rows[i].flags = ROW_VALID;
    if (i == 0) SetScreenTop(rows[0].start);
  }
};

bool Insert(TextPos *pos, const std::string &bytes) {
  return InsertBytes(pos, reinterpret_cast<const BYTE *>(bytes.data()), static_cast<DWORD>(bytes.size()));
}

// Opens a gap with ChangeText and writes the bytes into it, as the typing code does.
bool Gap(TextPos *pos, const std::string &bytes, int flags) {
  if (!ChangeText(pos, static_cast<LONG>(bytes.size()), flags)) return false;
  std::memcpy(pos->page->bytes + pos->offset, bytes.data(), bytes.size());
  return true;
}

Page *Nth(int n) {
  Page *p = FirstPage;
  while (n-- > 0) p = p->next;
  return p;
}

} // namespace

TEST_F(ChangeTextTest, GapAtPageStartGoesToThePredecessorWhenItHasRoom) {
  struct Case {
    size_t before;       // bytes in the predecessor
    size_t here;         // bytes in the page
    Page *(*expected)(); // the page the gap lands in
    WORD offset;         // its offset there
  };
  const Case cases[] = {
      {3998, 10, [] { return Nth(0); }, 3998}, // 3998 + 1 is below 4000: appended
      {3999, 10, [] { return Nth(1); }, 0},    // into the page itself
      {3999, 4000, [] { return Nth(1); }, 0},  // the full page splits: its bytes go to a new page
  };
  for (const Case &c : cases) {
    std::string a(c.before, 'a'), b(c.here, 'b');
    LoadStorePages({a, b});
    TextPos at = {FirstPage->next, 0};
    ASSERT_TRUE(Gap(&at, "X", 0));
    EXPECT_EQ(at.page, c.expected()) << c.before << "/" << c.here;
    EXPECT_EQ(at.offset, c.offset);
    EXPECT_EQ(StoredBytes(), a + "X" + b);
    EXPECT_TRUE(ChainIsConsistent());
  }
}

TEST_F(ChangeTextTest, SplittingAFullPage) {
  std::string full(4000, 'f');
  for (size_t i = 0; i < full.size(); ++i) full[i] = static_cast<char>('a' + i % 26);
  LoadStorePages({full});
  TextPos at = {FirstPage, 3999};
  ASSERT_TRUE(Gap(&at, "XY", 0));
  ASSERT_NE(FirstPage->next, nullptr);
  EXPECT_EQ(at.page, FirstPage->next) << "the gap is at the start of the new page";
  EXPECT_EQ(at.offset, 0);
  EXPECT_EQ(FirstPage->count, 3999);
  EXPECT_EQ(FirstPage->next->count, 3) << "the new page holds the last byte behind the gap";
  std::string model = full;
  model.insert(3999, "XY");
  EXPECT_EQ(StoredBytes(), model);

  LoadStorePages({full});
  TextPos mid = {FirstPage, 100};
  ASSERT_TRUE(Gap(&mid, "Z", 0));
  EXPECT_EQ(mid.page, FirstPage) << "the gap stays at the end of the shortened page";
  EXPECT_EQ(FirstPage->count, 101);
  EXPECT_EQ(FirstPage->next->count, 3900);
  EXPECT_GT(FirstPage->next->ordinal, FirstPage->ordinal);
  model = full;
  model.insert(100, "Z");
  EXPECT_EQ(StoredBytes(), model);
  EXPECT_TRUE(ChainIsConsistent());
}

TEST_F(ChangeTextTest, DeletingAcrossAPageEnd) {
  LoadStorePages({"abcdef", "ghij"});
  TextPos at = {FirstPage, 4};
  ASSERT_TRUE(ChangeText(&at, -3, 0));
  EXPECT_EQ(FirstPage->count, 4);
  EXPECT_EQ(FirstPage->next->count, 3);
  EXPECT_EQ(StoredBytes(), "abcdhij");
  TextPos end = {LastPage, LastPage->count};
  EXPECT_FALSE(ChangeText(&end, -1, 0)) << "nothing to delete at the end";
  LoadStorePages({"abc", "", "def"});
  TextPos all = {FirstPage, 0};
  ASSERT_TRUE(ChangeText(&all, -6, 0));
  EXPECT_EQ(StoredBytes(), "");
  EXPECT_NE(FirstPage->next, nullptr) << "emptied pages stay in the chain";
  EXPECT_TRUE(ChainIsConsistent());
}

TEST_F(ChangeTextTest, LineEndCountsFollowEveryEdit) {
  LoadStorePages({"one\r\ntwo\r", "\nthree\n", "four"});
  EXPECT_EQ(TotalLineEnds, 4) << "loaded as a split pair counts twice before any edit";
  // Deleting "two" joins nothing; deleting the split pair's CR leaves the LF alone.
  TextPos at = PosAtOffset(5);
  ASSERT_TRUE(ChangeText(&at, -3, 0));
  EXPECT_TRUE(ChainIsConsistent());
  // A typed line end with the flag.
  TextPos typed = PosAtOffset(2);
  ASSERT_TRUE(Gap(&typed, "\r\n", CHANGE_LINEEND));
  EXPECT_TRUE(ChainIsConsistent());
  // Any block with InsertBytes, line ends of every kind.
  TextPos block = PosAtOffset(7);
  ASSERT_TRUE(Insert(&block, std::string("a\0b\x1e"
                                         "c\rd\ne\r\n",
                                         11)));
  EXPECT_TRUE(ChainIsConsistent());
  EXPECT_EQ(static_cast<long>(TotalLineEnds), CountLineEndsOf(StoredBytes()));
}

TEST_F(ChangeTextTest, DeletionThatBringsCrAndLfTogetherJoinsThemInOnePage) {
  struct Case {
    std::vector<std::string> pieces;
    DWORD at;
    LONG n;
  };
  std::string full(4000, 'x');
  std::string fullCr = std::string(3999, 'x') + "\r";
  const Case cases[] = {
      {{"ab\r", "Q\ncd"}, 3, 1},                         // the LF moves back to the CR
      {{fullCr, "Q\ncd"}, 4000, 1},                      // the CR moves forward to the LF
      {{fullCr, "Q" + std::string(3999, 'y')}, 4000, 0}, // no pair: nothing moves
      {{"ab\rZ", "", "\ncd"}, 3, 1},                     // an empty page between the halves
  };
  for (const Case &c : cases) {
    LoadStorePages(c.pieces);
    std::string model;
    for (const std::string &p : c.pieces) model += p;
    if (c.n > 0) {
      TextPos at = PosAtOffset(c.at);
      ASSERT_TRUE(ChangeText(&at, -c.n, 0));
      model.erase(c.at, static_cast<size_t>(c.n));
    }
    EXPECT_EQ(StoredBytes(), model);
    EXPECT_EQ(ReadAllByGetChar(), model);
    EXPECT_TRUE(ChainIsConsistent());
    EXPECT_EQ(static_cast<long>(TotalLineEnds), CountLineEndsOf(model));
  }
  // Both pages full: the pair gets a page of its own.
  std::string endsCr = std::string(3999, 'x') + "\r";
  std::string startsLf = "\n" + std::string(3998, 'y') + "Q";
  LoadStorePages({endsCr, "Q" + startsLf.substr(0, 3999)});
  std::string model = endsCr + "Q" + startsLf.substr(0, 3999);
  // Delete the Q between them: the page after is then 3999 bytes, so the CR moves forward.
  TextPos q = PosAtOffset(4000);
  ASSERT_TRUE(ChangeText(&q, -1, 0));
  model.erase(4000, 1);
  EXPECT_EQ(StoredBytes(), model);
  EXPECT_TRUE(ChainIsConsistent());
  EXPECT_EQ(static_cast<long>(TotalLineEnds), CountLineEndsOf(model));
}

TEST_F(ChangeTextTest, RowsKeepTheirTextAndARowAtTheInsertionPointShowsIt) {
  std::string a(3000, 'a'), b(4000, 'b');
  LoadStorePages({a, b});
  PlaceRow(0, 0);
  PlaceRow(1, 3000); // starts exactly at the insertion point (offset 0 of page 2)
  PlaceRow(2, 5000);
  PlaceRow(3, 7000);
  TextPos at = PosAtOffset(3000);
  ASSERT_EQ(at.page, FirstPage->next);
  ASSERT_TRUE(Insert(&at, "XYZ")); // merges into the first page
  EXPECT_EQ(rows[1].startIndex, 3000u);
  EXPECT_EQ(PosOffset(&rows[1].start), 3000u);
  TextPos r1 = rows[1].start;
  EXPECT_EQ(PeekChar(&r1), 'X') << "the inserted text is the row's first characters";
  EXPECT_EQ(rows[2].startIndex, 5003u);
  EXPECT_EQ(PosOffset(&rows[2].start), 5003u);
  EXPECT_EQ(rows[3].startIndex, 7003u);
  EXPECT_EQ(PosOffset(&rows[3].start), 7003u);
  // A split of the full page: the row at the split point keeps its position.
  PlaceRow(4, 5000);
  TextPos split = PosAtOffset(5000);
  ASSERT_TRUE(Gap(&split, "Q", 0));
  EXPECT_EQ(PosOffset(&rows[4].start), 5000u);
  TextPos r4 = rows[4].start;
  EXPECT_EQ(PeekChar(&r4), 'Q');
  EXPECT_EQ(PosOffset(&rows[3].start), 7004u);
  EXPECT_EQ(rows[3].startIndex, 7004u);
  // A deletion over row starts moves them to the deletion point.
  TextPos del = PosAtOffset(4990);
  ASSERT_TRUE(ChangeText(&del, -20, 0));
  EXPECT_EQ(PosOffset(&rows[4].start), 4990u);
  EXPECT_EQ(rows[4].startIndex, 4990u);
  EXPECT_EQ(rows[3].startIndex, 6984u);
  EXPECT_EQ(PosOffset(&rows[3].start), 6984u);
  EXPECT_EQ(ScreenRows[0].start.page, ScreenTop.page);
  EXPECT_EQ(PosOffset(&ScreenTop), 0u);
}

TEST_F(ChangeTextTest, MarksFollowTheTextTheyMark) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i) + "\r\n";
  LoadStoreBytes(text);
  const DWORD marked[] = {5000, 12003, 20000, 30001};
  for (int i = 0; i < 4; ++i) SetMark(i + 1, PosAtOffset(marked[i]));
  std::string model = text;
  auto check = [&](const char *what) {
    for (int i = 0; i < 4; ++i) {
      TextPos m = MarkTable[i + 1];
      DWORD at = PosOffset(&m);
      EXPECT_EQ(StoredBytes().substr(at, 6), model.substr(at, 6)) << what;
    }
  };
  // Insert a line above every mark, and a big block, and delete text above them.
  TextPos p = PosAtOffset(100);
  ASSERT_TRUE(Insert(&p, "new line\r\n"));
  model.insert(100, "new line\r\n");
  check("after an insertion above");
  std::string big(9000, 'B');
  TextPos q = PosAtOffset(4000);
  ASSERT_TRUE(Insert(&q, big));
  model.insert(4000, big);
  check("after a block insertion above");
  TextPos r = PosAtOffset(50);
  ASSERT_TRUE(ChangeText(&r, -1000, 0));
  model.erase(50, 1000);
  check("after a deletion above");
  EXPECT_EQ(StoredBytes(), model);
  // A mark inside deleted text moves to the deletion point.
  TextPos m2 = MarkTable[2];
  DWORD at2 = PosOffset(&m2);
  TextPos d = PosAtOffset(at2 - 10);
  ASSERT_TRUE(ChangeText(&d, -30, 0));
  TextPos after = MarkTable[2];
  EXPECT_EQ(PosOffset(&after), at2 - 10);
  // A mark behind an insertion at its own place still marks its character.
  TextPos m3 = MarkTable[3];
  DWORD at3 = PosOffset(&m3);
  char c3 = StoredBytes()[at3];
  TextPos here = MarkTable[3];
  ASSERT_TRUE(Gap(&here, "W", 0));
  TextPos moved = MarkTable[3];
  EXPECT_EQ(PosOffset(&moved), at3 + 1);
  EXPECT_EQ(PeekChar(&moved), static_cast<unsigned char>(c3));
  EXPECT_TRUE(ChainIsConsistent());
}

TEST_F(ChangeTextTest, EditsPastTwoGigabytesAreRefusedAndChangeNothing) {
  // A text of MAX_TEXT_SIZE bytes: the first page in memory, the rest descriptors of
  // swapped-out pages that are never touched.
  LoadStorePages({"abc"});
  DWORD total = 3;
  while (total < MAX_TEXT_SIZE) {
    Page *p = static_cast<Page *>(std::calloc(1, sizeof(Page)));
    ASSERT_NE(p, nullptr);
    p->fileOffset = NO_SLOT;
    p->count = static_cast<WORD>(MAX_TEXT_SIZE - total < PAGE_SIZE ? MAX_TEXT_SIZE - total : PAGE_SIZE);
    total += p->count;
    p->lineEnds = LastPage->lineEnds;
    p->flags = PAGE_SAVED;
    LinkPageAfter(p, LastPage);
  }
  ASSERT_EQ(TextLength(), MAX_TEXT_SIZE);
  TextPos at = {FirstPage, 1};
  EXPECT_FALSE(ChangeText(&at, 1, 0));
  EXPECT_EQ(StatusFieldText(FIELD_MESSAGE), LoadedStoreString(IDS_TEXT_TOO_LARGE));
  EXPECT_FALSE(StatusFieldText(FIELD_MESSAGE).empty());
  EXPECT_FALSE(Insert(&at, "xy"));
  EXPECT_EQ(TextLength(), MAX_TEXT_SIZE);
  EXPECT_EQ(FirstPage->count, 3);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(FirstPage->bytes), 3), "abc");
  EXPECT_EQ(TotalLineEnds, 0);
  TextPos del = {FirstPage, 0};
  EXPECT_TRUE(ChangeText(&del, -1, 0)) << "deleting is still possible";
  EXPECT_TRUE(ChangeText(&del, 1, 0)) << "and then inserting up to the limit";
}

TEST_F(ChangeTextTest, ADeletionAtTheCursorThatJoinsAPairMovesTheCursorOnce) {
  // The deletion at Cursor brings the CR at the end of page 1 and the LF behind the
  // deleted bytes together; the join moves the LF back, and Cursor with it, once.
  for (bool fullFirst : {false, true}) {
    std::string first = fullFirst ? std::string(PAGE_SIZE - 1, 'a') + "\r" : "ab\r";
    LoadStorePages({first, "xy\ncd"});
    SetCursor(TextPos{FirstPage->next, 0});
    SetMark(1, TextPos{FirstPage->next, 4});     // the 'd'
    ASSERT_TRUE(ChangeText(&HeldCursor, -2, 0)); // the held cursor itself
    std::string expected = first + "\ncd";
    EXPECT_EQ(StoredBytes(), expected);
    EXPECT_EQ(PosOffset(&Cursor), first.size()) << "full first page: " << fullFirst;
    TextPos c = Cursor;
    ASSERT_NE(PeekChar(&c), CODE_END);
    EXPECT_EQ(c.page->bytes[c.offset], '\n') << "full first page: " << fullFirst;
    TextPos d = MarkTable[1];
    EXPECT_EQ(PosOffset(&d), first.size() + 2);
    EXPECT_EQ(PeekChar(&d), 'd');
    EXPECT_TRUE(ChainIsConsistent());
  }
}

// Insertions next to page ends and inside full pages, with CR, LF or neither on both sides
// of the place and at both ends of the inserted bytes, with or without a deferred carry
// pending from a line end made earlier in the same page or in a page behind: the bytes,
// every page's count and the total must come out as a count from scratch gives them.
TEST_F(ChangeTextTest, InsertionsAtPageEdgesKeepExactCounts) {
  struct Place {
    size_t left, right; // bytes of the two middle pages
    bool boundary;      // the place is where the two pages meet (else inside the right one)
    size_t at;          // offset in the right page (boundary: 0)
    bool atLeftEnd;     // boundary: the position addresses the end of the left page
  };
  const Place places[] = {
      {3990, 3000, true, 0, false}, // the gap is appended to the left page
      {3990, 3000, true, 0, true},  //
      {4000, 3000, true, 0, false}, // into the right page, in front
      {4000, 3000, true, 0, true},  // appended to the full left page: it splits
      {4000, 4000, true, 0, false}, // both full: the right page splits
      {3000, 3000, false, 1, false},    {3000, 3000, false, 1500, false}, {3000, 3000, false, 2999, false},
      {3000, 4000, false, 1, false},    // the full page splits, the gap stays in its first half
      {3000, 4000, false, 2000, false}, //
      {3000, 4000, false, 3999, false}, // the gap goes into the second half (two bytes or more)
  };
  const char edges[] = {'\r', '\n', 'q'};
  const std::string inserted[] = {
      "\n", "\r", "\r\n", "\n\r", "u\r", "\nu", "\r\r\n\n", "v", std::string(1999, 'w') + "\r"};
  enum Pending { NONE, SAME_PAGE, BEHIND };
  auto filler = [](size_t n, char seed) {
    std::string s(n, 'a');
    for (size_t i = 0; i < n; ++i) s[i] = i % 37 == 36 ? '\n' : static_cast<char>(seed + i % 7);
    return s;
  };
  for (const Place &place : places)
    for (char l : edges)
      for (char r : edges)
        for (const std::string &bytes : inserted)
          for (Pending pending : {NONE, SAME_PAGE, BEHIND}) {
            std::string left = filler(place.left, 'a');
            std::string right = filler(place.right, 'h');
            if (place.boundary) {
              left.back() = l;
              right.front() = r;
            } else {
              right[place.at - 1] = l;
              right[place.at] = r;
            }
            std::vector<std::string> pages = {filler(3000, 'm'), left,           right, filler(2000, 'p'),
                                              filler(50, 's'),   filler(60, 't')};
            LoadStorePages(pages);
            std::string model;
            for (const std::string &p : pages) model += p;
            size_t at = pages[0].size() + place.left + (place.boundary ? 0 : place.at);
            std::string what = std::to_string(place.left) + "/" + std::to_string(place.right) + " at " +
                               std::to_string(at) + (place.atLeftEnd ? " (left end)" : "") +
                               " l=" + std::to_string(l) + " r=" + std::to_string(r) + " bytes " +
                               std::to_string(bytes.size()) + " pending " + std::to_string(pending);
            bool splitPair = place.boundary && l == '\r' && r == '\n'; // as loaded, counted twice
            ASSERT_TRUE(ChainIsConsistent()) << what;
            Page *origin = place.boundary && place.atLeftEnd ? Nth(1) : Nth(2);
            if (pending != NONE) {
              // A byte of a page replaced by a line end, as a substitution does: its page
              // keeps its size and the pages behind it wait for the amount.
              TextPos o = {pending == SAME_PAGE ? origin : Nth(4), 3};
              DWORD other = PosOffset(&o);
              ASSERT_TRUE(ChangeText(&o, -1, 0));
              ASSERT_TRUE(InsertBytes(&o, reinterpret_cast<const BYTE *>("\n"), 1));
              model[other] = '\n';
            }
            TextPos pos = PosAtOffset(static_cast<DWORD>(at));
            if (place.boundary) {
              // (Joining a loaded split pair moves the LF to the left page.)
              pos = place.atLeftEnd ? TextPos{Nth(1), Nth(1)->count} : TextPos{Nth(2), 0};
              at = PosOffset(&pos);
            }
            ASSERT_TRUE(InsertBytes(&pos, reinterpret_cast<const BYTE *>(bytes.data()),
                                    static_cast<DWORD>(bytes.size())))
                << what;
            model.insert(at, bytes);
            EXPECT_EQ(PosOffset(&pos), at) << what;
            // The bytes always come between the halves of a loaded split pair.
            EXPECT_EQ(static_cast<long>(TotalLineEnds), CountLineEndsOf(model))
                << what << (splitPair ? " split" : "");
            if (pending != NONE) SettleAllLineEnds();
            ASSERT_TRUE(SameBytes(StoredBytes(), model)) << what;
            ASSERT_TRUE(ChainIsConsistent()) << what;
            ASSERT_EQ(static_cast<long>(TotalLineEnds), CountLineEndsOf(model)) << what;
          }
}

// Line ends made and taken out anywhere (typed Enter, a deleted line end, put lines) leave
// an amount pending behind the last edit: the readers of line numbers (PosLine at any place,
// PosAtLine for any line) still give exact answers after every edit, without the counts
// being settled first, and the text's total is exact throughout. Edits go back and forth
// across the pending point and into pages far behind it.
TEST_F(ChangeTextTest, LineNumbersAreExactWhileLineCountsWaitBehindTheLastEdit) {
  std::vector<std::string> pages;
  std::string model;
  for (int i = 0; i < 24; ++i) {
    std::string page;
    for (int j = 0; page.size() < 1500; ++j)
      page += std::string(static_cast<size_t>(5 + (i * 7 + j) % 40), 'a') + "\n";
    pages.push_back(page);
    model += page;
  }
  LoadStorePages(pages);
  std::uint32_t seed = 2027;
  auto next = [&seed](std::uint32_t n) { return seed = seed * 1103515245u + 12345u, (seed >> 8) % n; };
  auto linesBefore = [&model](size_t at) {
    return static_cast<DWORD>(std::count(model.begin(), model.begin() + static_cast<long>(at), '\n'));
  };
  size_t last = model.size() / 2;
  for (int step = 0; step < 600; ++step) {
    // Mostly near the edit before, sometimes anywhere.
    size_t at = next(model.size() + 1);
    if (next(10) < 7) at = std::min(model.size(), last + next(400) > 200 ? last + next(400) - 200 : 0);
    last = at;
    int kind = static_cast<int>(next(4));
    TextPos p = PosAtOffset(static_cast<DWORD>(at));
    std::string what =
        "step " + std::to_string(step) + " kind " + std::to_string(kind) + " at " + std::to_string(at);
    if (kind == 0) {
      ASSERT_TRUE(Gap(&p, "\n", CHANGE_LINEEND)) << what;
      model.insert(at, "\n");
    } else if (kind == 1 && at < model.size()) {
      ASSERT_TRUE(ChangeText(&p, -1, model[at] == '\n' ? CHANGE_LINEEND : 0)) << what;
      model.erase(at, 1);
    } else if (kind == 2) {
      ASSERT_TRUE(Insert(&p, "put\nlines\n")) << what;
      model.insert(at, "put\nlines\n");
    } else {
      size_t end = model.find('\n', at);
      if (end == std::string::npos) continue;
      ASSERT_TRUE(ChangeText(&p, -static_cast<LONG>(end + 1 - at), CHANGE_LINEEND)) << what;
      model.erase(at, end + 1 - at);
    }
    ASSERT_EQ(TotalLineEnds, static_cast<LONG>(linesBefore(model.size()))) << what;
    for (int probe = 0; probe < 4; ++probe) {
      size_t q = next(model.size() + 1);
      TextPos t = PosAtOffset(static_cast<DWORD>(q));
      ASSERT_EQ(PosLine(&t), linesBefore(q)) << what << " PosLine at " << q;
      DWORD n = static_cast<DWORD>(next(static_cast<std::uint32_t>(TotalLineEnds) + 2));
      size_t want = 0;
      for (DWORD k = 0; k < n && want != std::string::npos; ++k) {
        want = model.find('\n', want);
        if (want != std::string::npos) ++want;
      }
      if (want == std::string::npos) want = model.size();
      TextPos line = PosAtLine(n);
      ASSERT_EQ(PosOffset(&line), want) << what << " PosAtLine " << n;
    }
  }
  ASSERT_TRUE(SameBytes(StoredBytes(), model));
  ASSERT_TRUE(ChainIsConsistent());
}

// Edits at one place again and again split the pages there until the gap between two
// ordinals is used up and the pages around the place are renumbered: in the middle, at the
// text's start and at its end, with the ordinals as a read leaves them and crowded at both
// ends of their range (no room anywhere). After every edit the bytes, the marks, the order
// of positions, their offsets (cached: every cached offset is checked against a walk) and
// line numbers (with a line-count change pending behind an Enter typed at the place) agree
// with a model.
TEST_F(ChangeTextTest, SplitsAtOnePlaceKeepPositionsOffsetsAndLineNumbersRight) {
  enum Where { START, MIDDLE, END };
  struct Case {
    const char *what;
    Where where;
    bool crowded; // ordinals 0, 1, 2 ... for the first half, ... ORDINAL_LIMIT - 1 for the rest
  };
  const Case cases[] = {
      {"in the middle", MIDDLE, false},
      {"at the start", START, false},
      {"at the end", END, false},
      {"in the middle, crowded", MIDDLE, true},
      {"at the start, crowded", START, true},
      {"at the end, crowded", END, true},
  };
  for (const Case &c : cases) {
    std::vector<std::string> pages;
    std::string model;
    for (int i = 0; i < 12; ++i) {
      std::string page;
      for (int j = 0; page.size() + 41 <= PAGE_SIZE; ++j)
        page += std::string(static_cast<size_t>(10 + (i * 13 + j) % 30), static_cast<char>('a' + i)) + "\n";
      page += std::string(PAGE_SIZE - page.size(), 'z'); // every page full, as a read leaves them
      pages.push_back(page);
      model += page;
    }
    LoadStorePages(pages);
    if (c.crowded) {
      std::uint64_t low = 0, high = ORDINAL_LIMIT - 6;
      int i = 0;
      for (Page *p = FirstPage; p != nullptr; p = p->next, ++i) p->ordinal = i < 6 ? low++ : high++;
    }
    ASSERT_TRUE(ChainIsConsistent()) << c.what;
    std::uint32_t seed = 4711;
    auto next = [&seed](std::uint32_t n) { return seed = seed * 1103515245u + 12345u, (seed >> 8) % n; };
    size_t place = c.where == START ? 0 : c.where == MIDDLE ? 6 * PAGE_SIZE + 1234 : model.size();
    // Marks before and behind the place (not at it), moved with the model.
    std::vector<DWORD> marks;
    for (size_t m : {place / 2, place + (model.size() - place) / 2})
      if (m != place) marks.push_back(static_cast<DWORD>(m));
    for (size_t m = 0; m < marks.size(); ++m) SetMark(static_cast<int>(m) + 1, PosAtOffset(marks[m]));
    for (int step = 0; step < 160; ++step) {
      std::string what = std::string(c.what) + ", step " + std::to_string(step);
      size_t at = c.where == END ? model.size() : place;
      TextPos p = PosAtOffset(static_cast<DWORD>(at));
      std::string bytes;
      if (step % 4 == 3) {
        // Enter typed at the place: its line count waits behind the page that takes it.
        bytes = "\n";
        ASSERT_TRUE(Gap(&p, bytes, CHANGE_LINEEND)) << what;
      } else {
        bytes = std::string(900 + next(2200), static_cast<char>('A' + step % 26));
        bytes[next(static_cast<std::uint32_t>(bytes.size()))] = '\n';
        ASSERT_TRUE(Insert(&p, bytes)) << what;
      }
      ASSERT_EQ(PosOffset(&p), at) << what;
      model.insert(at, bytes);
      for (DWORD &m : marks)
        if (m > at) m += static_cast<DWORD>(bytes.size());
      for (size_t m = 0; m < marks.size(); ++m) {
        TextPos held = MarkTable[m + 1];
        ASSERT_EQ(PosOffset(&held), marks[m]) << what << ", mark " << m;
      }
      // Positions all over the text, the ones around the place most: their order, offsets
      // and line numbers (read before anything settles the pending line count).
      std::vector<DWORD> offsets;
      for (int i = 0; i < 24; ++i) {
        DWORD around = static_cast<DWORD>(at) + next(20000);
        offsets.push_back(i % 2 == 0 ? next(static_cast<std::uint32_t>(model.size()) + 1)
                                     : (around > 10000 ? around - 10000 : 0));
        if (offsets.back() > model.size()) offsets.back() = static_cast<DWORD>(model.size());
      }
      std::vector<TextPos> positions;
      for (DWORD o : offsets) positions.push_back(PosAtOffset(o));
      for (size_t i = 0; i < positions.size(); ++i) {
        ASSERT_EQ(PosOffset(&positions[i]), offsets[i]) << what;
        DWORD lines = static_cast<DWORD>(CountLineEndsOf(model.substr(0, offsets[i])));
        ASSERT_EQ(PosLine(&positions[i]), lines) << what << ", line at " << offsets[i];
        for (size_t j = 0; j < positions.size(); ++j) {
          if (offsets[i] == offsets[j] || positions[i].page == positions[j].page) continue;
          ASSERT_EQ(ComparePos(&positions[i], &positions[j]) < 0, offsets[i] < offsets[j])
              << what << ", " << offsets[i] << " and " << offsets[j];
        }
      }
      ASSERT_EQ(static_cast<long>(TotalLineEnds), CountLineEndsOf(model)) << what;
      if (step % 8 == 7) {
        ASSERT_TRUE(ChainIsConsistent()) << what;
        ASSERT_EQ(StoredBytes(), model) << what;
      }
    }
    ASSERT_TRUE(ChainIsConsistent()) << c.what;
    ASSERT_EQ(StoredBytes(), model) << c.what;
  }
}
