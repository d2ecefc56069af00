// Pages, positions and the access operations over real pages.
#include "store/textpos.h"

#include "store/charclass.h"
#include "tests/store/storetest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Collects the codes up to and including the one that ends the walk. The limit of 20 stops a
// GetChar that fails to advance from hanging the test, so texts used here must be shorter. The
// position is a copy, so the caller's does not move.
std::vector<int> ForwardCodes(TextPos p) {
  std::vector<int> codes;
  for (int i = 0; i < 20; ++i) {
    int c = GetChar(&p);
    codes.push_back(c);
    if (c == CODE_END || c == CODE_FAIL) break;
  }
  return codes;
}

// The mirror of ForwardCodes: StepBack reports the start of the text with CODE_END as well.
std::vector<int> BackwardCodes(TextPos p) {
  std::vector<int> codes;
  for (int i = 0; i < 20; ++i) {
    int c = StepBack(&p);
    codes.push_back(c);
    if (c == CODE_END) break;
  }
  return codes;
}

// The position behind the last byte, where the offset equals the count of the page.
TextPos EndOfText() { return TextPos{LastPage, LastPage->count}; }

} // namespace

TEST_F(StoreTest, PairsWithinAPageReadAsOneCharacterBothWays) {
  LoadStorePages({"a\r\nb"});
  EXPECT_EQ(ForwardCodes({FirstPage, 0}), (std::vector<int>{'a', CODE_NEWLINE, 'b', CODE_END}));
  TextPos end = EndOfText();
  EXPECT_EQ(BackwardCodes(end), (std::vector<int>{'b', CODE_NEWLINE, 'a', CODE_END}));
  TextPos p = EndOfText();
  StepBack(&p);
  EXPECT_EQ(StepBack(&p), CODE_NEWLINE);
  EXPECT_EQ(p.offset, 1) << "after the pair the position is on the CR";
  TextPos lf = {FirstPage, 2};
  EXPECT_EQ(PeekChar(&lf), '\n');
  EXPECT_EQ(GetChar(&lf), '\n');
  EXPECT_EQ(lf.offset, 3);
}

TEST_F(StoreTest, PairSplitAcrossPagesIsJoinedByGetCharOnly) {
  LoadStorePages({"x\r", "\ny"});
  TextPos cr = {FirstPage, 1};
  EXPECT_EQ(PeekChar(&cr), '\r');
  EXPECT_EQ(GetChar(&cr), CODE_NEWLINE);
  EXPECT_EQ(cr.page, FirstPage->next);
  EXPECT_EQ(cr.offset, 1);
  TextPos behind = {FirstPage->next, 1};
  EXPECT_EQ(StepBack(&behind), '\n');
  EXPECT_EQ(StepBack(&behind), '\r');
}

TEST_F(StoreTest, EndAndStartOfText) {
  LoadStorePages({"ab"});
  TextPos end = EndOfText();
  EXPECT_EQ(GetChar(&end), CODE_END);
  EXPECT_EQ(end.offset, 2);
  TextPos start = {FirstPage, 0};
  EXPECT_EQ(StepBack(&start), CODE_END);
  EXPECT_EQ(StepAndPeek(&end), CODE_END);
  TextPos none = {nullptr, 0};
  EXPECT_EQ(PeekChar(&none), CODE_FAIL);
  EXPECT_EQ(GetChar(&none), CODE_FAIL);
  EXPECT_EQ(StepAndPeek(&none), CODE_FAIL);
}

TEST_F(StoreTest, EmptyPagesAreInvisible) {
  LoadStorePages({"", "ab", "", "", "c", ""});
  EXPECT_EQ(ForwardCodes({FirstPage, 0}), (std::vector<int>{'a', 'b', 'c', CODE_END}));
  EXPECT_EQ(BackwardCodes(EndOfText()), (std::vector<int>{'c', 'b', 'a', CODE_END}));
  TextPos p = {FirstPage, 0};
  EXPECT_EQ(MoveForward(&p, 3), 3u);
  EXPECT_EQ(PosOffset(&p), 3u);
  EXPECT_EQ(MoveBack(&p, 1), 1u);
  EXPECT_EQ(PeekChar(&p), 'c');
  TextPos q = {FirstPage->next, 1};
  EXPECT_EQ(StepAndPeek(&q), 'c');
}

TEST_F(StoreTest, MoveBackAndForwardStopAtTheEnds) {
  LoadStorePages({"abc", "defg"});
  TextPos p = {FirstPage->next, 2};
  EXPECT_EQ(MoveBack(&p, 100), 5u);
  EXPECT_EQ(p.page, FirstPage);
  EXPECT_EQ(p.offset, 0);
  TextPos q = {FirstPage, 1};
  EXPECT_EQ(MoveForward(&q, 100), 6u);
  EXPECT_EQ(q.page, LastPage);
  EXPECT_EQ(q.offset, 4);
  TextPos r = {FirstPage->next, 2};
  EXPECT_EQ(MoveBack(&r, 2), 2u);
  EXPECT_EQ(r.page, FirstPage->next) << "moving back by exactly the offset stays in the page";
  EXPECT_EQ(MoveBack(&r, 1), 1u);
  EXPECT_EQ(r.page, FirstPage);
  EXPECT_EQ(r.offset, 2);
  TextPos s = {FirstPage, 3};
  EXPECT_EQ(MoveForward(&s, 0), 0u);
  EXPECT_EQ(s.page, FirstPage->next) << "a request of 0 at a page end moves to the successor";
  TextPos t = {FirstPage, 1};
  MoveForward(&t, 2);
  EXPECT_EQ(t.page, FirstPage->next) << "consuming the rest of a page goes to the next page";
  EXPECT_EQ(t.offset, 0);
}

TEST_F(StoreTest, ComparePosOrdersByPageThenOffset) {
  LoadStorePages({"abc", "def"});
  TextPos endK = {FirstPage, 3};
  TextPos startNext = {FirstPage->next, 0};
  EXPECT_EQ(ComparePos(&endK, &startNext), -1);
  EXPECT_EQ(ComparePos(&startNext, &endK), 1);
  TextPos a = {FirstPage, 1};
  TextPos b = {FirstPage, 3};
  EXPECT_LT(ComparePos(&a, &b), 0);
  EXPECT_GT(ComparePos(&b, &a), 0);
  EXPECT_EQ(ComparePos(&a, &a), 0);
}

TEST_F(StoreTest, OrdinalsPastSixteenBitsStillOrderPositions) {
  // 70000 pages: a 16-bit ordinal would wrap after 65535 and misorder the last pages. The
  // pages between the first and the last are empty descriptors (empty pages need no buffer).
  LoadStorePages({"a"});
  for (DWORD i = 2; i < 70000; ++i) {
    Page *p = static_cast<Page *>(std::calloc(1, sizeof(Page)));
    p->fileOffset = NO_SLOT;
    p->lineEnds = LastPage->lineEnds;
    LinkPageAfter(p, LastPage);
  }
  Page *last = NewPage();
  ASSERT_NE(last, nullptr);
  last->bytes[0] = 'z';
  last->count = 1;
  LinkPageAfter(last, LastPage);
  TextPos early = {FirstPage->next, 0};
  TextPos late = {LastPage, 0};
  EXPECT_EQ(ComparePos(&early, &late), -1);
  EXPECT_EQ(ComparePos(&late, &early), 1);
  EXPECT_EQ(PosOffset(&late), 1u);
  TextPos walk = {FirstPage, 0};
  EXPECT_EQ(GetChar(&walk), 'a');
  EXPECT_EQ(GetChar(&walk), 'z');
  EXPECT_EQ(walk.page, LastPage);
  // Splitting the last page numbers past 65535 too.
  TextPos at = {LastPage, 0};
  EXPECT_EQ(PeekChar(&at), 'z');
  EXPECT_TRUE(ChainIsConsistent());
}

TEST_F(StoreTest, PosLineCountsEveryLineEndKind) {
  struct Case {
    std::vector<std::string> pieces;
    DWORD offsetInLast; // position in the last page
    DWORD line;
  };
  const Case cases[] = {
      {{std::string("x\0y", 3)}, 2, 1}, // NUL ends a line
      {{"a\x1e"
        "b"},
       2,
       1},                           // RS ends a line
      {{"a\r\nb\rc\nd"}, 7, 3},      // pair, lone CR, lone LF
      {{"a\r\n", "b\n", "c"}, 1, 2}, // cumulative counts of earlier pages
      {{"ab\n"}, 0, 0},
  };
  for (const Case &c : cases) {
    LoadStorePages(c.pieces);
    TextPos p = {LastPage, static_cast<WORD>(c.offsetInLast)};
    EXPECT_EQ(PosLine(&p), c.line) << c.pieces[0];
  }
  HexMode = 1;
  LoadStorePages({std::string(40, 'a')});
  TextPos p = {FirstPage, 33};
  EXPECT_EQ(PosLine(&p), 2u) << "hexadecimal rows of 16 bytes";
  HexMode = 0;
  TextPos none = {nullptr, 5};
  EXPECT_EQ(PosLine(&none), 0u);
  EXPECT_EQ(PosOffset(&none), 5u);
}

TEST_F(StoreTest, CountLineEndsStatistics) {
  struct Case {
    std::string bytes;
    WORD lines;
    LineEndStats stats;
  };
  const Case cases[] = {
      {"\r\n", 1, {1, 0, 0, 0, 0}},
      {"\n", 1, {0, 0, 0, 0, 0}}, // an LF at the range start enters no statistic
      {"a\n", 1, {0, 0, 1, 0, 0}},
      {std::string("\r\r\n\x1e\0a\n", 7), 5, {1, 1, 1, 1, 1}},
      {"abc", 0, {0, 0, 0, 0, 0}},
  };
  for (const Case &c : cases) {
    LineEndStats s = {};
    EXPECT_EQ(
        CountLineEnds(reinterpret_cast<const BYTE *>(c.bytes.data()), static_cast<WORD>(c.bytes.size()), &s),
        c.lines);
    EXPECT_EQ(s.crlf, c.stats.crlf);
    EXPECT_EQ(s.cr, c.stats.cr);
    EXPECT_EQ(s.lf, c.stats.lf);
    EXPECT_EQ(s.rs, c.stats.rs);
    EXPECT_EQ(s.nul, c.stats.nul);
  }
}

// The word-at-a-time count agrees with a byte-by-byte one for line-end-dense buffers at
// every length and start offset, pairs across word edges and bytes just above and below the
// line-end values included; with statistics the same count comes back.
TEST_F(StoreTest, CountLineEndsAgreesWithAPlainCount) {
  const BYTE alphabet[] = {'a', LF, CR, RS, 0, 9, 11, 12, 14, 29, 31, 0x8A, 0x8D, 0xFF};
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
  auto plain = [](const BYTE *b, int n) {
    int lines = 0;
    for (int i = 0; i < n; ++i) {
      bool end = b[i] == LF || b[i] == CR || b[i] == RS || b[i] == 0;
      if (end && !(b[i] == LF && i > 0 && b[i - 1] == CR)) ++lines;
    }
    return lines;
  };
  for (int round = 0; round < 3000; ++round) {
    BYTE buffer[80];
    for (BYTE &b : buffer) b = alphabet[next() % sizeof alphabet];
    int from = static_cast<int>(next() % 9), length = static_cast<int>(next() % 64);
    LineEndStats stats = {};
    int want = plain(buffer + from, length);
    ASSERT_EQ(CountLineEnds(buffer + from, static_cast<WORD>(length), nullptr), want) << "round " << round;
    ASSERT_EQ(CountLineEnds(buffer + from, static_cast<WORD>(length), &stats), want) << "round " << round;
  }
}

// Buffers up to a whole page, dense or sparse in line ends, at every start offset: the
// count and every statistic agree with a byte-by-byte count, including pairs split between
// two blocks of the wide scan and line ends in the bytes after the last whole block.
TEST_F(StoreTest, CountLineEndsStatisticsAgreeOverWholePages) {
  const BYTE dense[] = {'a', LF, CR, RS, 0, 'b', LF, CR};
  std::uint32_t seed = 777;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
  auto plain = [](const BYTE *b, int n, LineEndStats &s) {
    int lines = 0;
    for (int i = 0; i < n; ++i) {
      BYTE c = b[i];
      if (c != LF && c != CR && c != RS && c != 0) continue;
      ++lines;
      if (c == CR && i + 1 < n && b[i + 1] == LF) {
        ++s.crlf;
        ++i;
      } else if (c == LF) {
        if (i > 0) ++s.lf;
      } else if (c == CR) {
        ++s.cr;
      } else if (c == RS) {
        ++s.rs;
      } else {
        ++s.nul;
      }
    }
    return lines;
  };
  static BYTE buffer[PAGE_SIZE + 16];
  for (int round = 0; round < 4000; ++round) {
    WideLineEndScan = round % 2 == 0;           // both ways of scanning, wherever the processor has both
    int density = static_cast<int>(next() % 4); // 0: every byte may be a line end, 3: one in ~200
    bool onlyLf = round % 5 == 1;               // no CR, NUL or RS but the pairs placed below
    for (BYTE &b : buffer) {
      bool end = density == 0 || next() % (density * 70) == 0;
      b = end ? (onlyLf ? LF : dense[next() % sizeof dense]) : static_cast<BYTE>('a' + next() % 26);
    }
    int from = static_cast<int>(next() % 16);
    if (round % 5 == 0) // CR LF pairs exactly across the 64-byte blocks of the scan
      for (int k = 63; k + 1 < PAGE_SIZE; k += 64) buffer[k] = CR, buffer[k + 1] = LF;
    if (onlyLf) // a pair across every other block edge: the block after it holds no other CR
      for (int k = from + 63; k + 1 < PAGE_SIZE; k += 128) buffer[k] = CR, buffer[k + 1] = LF;
    int length = round < 300 ? round : static_cast<int>(next() % (PAGE_SIZE + 1));
    LineEndStats got = {}, want = {};
    int lines = plain(buffer + from, length, want);
    ASSERT_EQ(CountLineEnds(buffer + from, static_cast<WORD>(length), &got), lines) << "round " << round;
    ASSERT_EQ(CountLineEnds(buffer + from, static_cast<WORD>(length), nullptr), lines) << "round " << round;
    ASSERT_EQ(got.crlf, want.crlf) << "round " << round;
    ASSERT_EQ(got.cr, want.cr) << "round " << round;
    ASSERT_EQ(got.lf, want.lf) << "round " << round;
    ASSERT_EQ(got.rs, want.rs) << "round " << round;
    ASSERT_EQ(got.nul, want.nul) << "round " << round;
  }
  WideLineEndScan = true;
}

// PosAtLine skips pages by their counts and lands where a walk from the start lands.
TEST_F(StoreTest, PosAtLineAgreesWithAWalk) {
  LoadStorePages({"a\r\nb\n", "", "cc\rdd", "\n\n", std::string("x\0y\x1e", 4), "tail"});
  DWORD total = static_cast<DWORD>(TotalLineEnds);
  for (DWORD n = 0; n <= total + 2; ++n) {
    TextPos walk{FirstPage, 0};
    for (DWORD seen = 0; seen < n;) {
      int c = GetChar(&walk);
      if (c == CODE_END) break;
      if (CharClass[c] & CC_LINEEND) ++seen;
    }
    TextPos at = PosAtLine(n);
    EXPECT_EQ(PosOffset(&at), PosOffset(&walk)) << "line " << n;
  }
}

TEST_F(StoreTest, TextEndsWithoutLineEnd) {
  LoadStorePages({"abc", ""});
  EXPECT_TRUE(TextEndsWithoutLineEnd());
  LoadStorePages({"abc\r\n", "", ""});
  EXPECT_FALSE(TextEndsWithoutLineEnd());
  LoadStorePages({""});
  EXPECT_FALSE(TextEndsWithoutLineEnd());
}

TEST_F(StoreTest, ResetLeavesOneEmptyPage) {
  LoadStorePages({"abc", "def"});
  SetMark(3, TextPos{LastPage, 1});
  ResetTextStore();
  ASSERT_NE(FirstPage, nullptr);
  EXPECT_EQ(FirstPage, LastPage);
  EXPECT_EQ(PageCount, 1u);
  EXPECT_LT(FirstPage->ordinal, ORDINAL_LIMIT);
  EXPECT_EQ(FirstPage->fileOffset, NO_SLOT);
  EXPECT_EQ(PosOffset(&Cursor), 0u);
  EXPECT_EQ(StepCursor(PeekChar), CODE_END);
  EXPECT_EQ(MarkTable[3].page, nullptr);
}

TEST_F(StoreTest, EveryByteValueReadsBackExactly) {
  std::string all;
  for (int round = 0; round < 40; ++round)
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  all += "\r"; // a final lone CR, no line end after it
  LoadStoreBytes(all);
  EXPECT_EQ(ReadAllByGetChar(), all);
  EXPECT_EQ(static_cast<long>(TotalLineEnds), CountLineEndsOf(all));
  EXPECT_TRUE(ChainIsConsistent());
}

// Pages linked again and again at one place use up the gap between two ordinals: a few pages
// around the place are renumbered, the pages far from it keep their numbers, and the work
// stays small per page linked (a renumbering of the whole chain each time the gap is used up
// would change about a hundred times as many). At the chain's start the ordinals reach 0, at
// its end (the last page put near the top of the range) ORDINAL_LIMIT.
TEST_F(StoreTest, PagesLinkedAtOnePlaceRenumberOnlyThePagesAroundIt) {
  enum Where { AFTER_FIRST, BEFORE_FIRST, AFTER_LAST_NEAR_LIMIT, BEHIND_THE_LAST_LINKED };
  struct Case {
    const char *what;
    Where where;
  };
  const Case cases[] = {
      {"each right after the first page", AFTER_FIRST},
      {"each before the first page", BEFORE_FIRST},
      {"each after the last page, near the limit", AFTER_LAST_NEAR_LIMIT},
      {"each behind the one linked before it, in the middle", BEHIND_THE_LAST_LINKED},
  };
  constexpr int CHAIN = 3000;
  constexpr int LINKED = 3000;
  for (const Case &c : cases) {
    std::vector<std::string> pieces;
    for (int i = 0; i < CHAIN; ++i) pieces.push_back(std::string(1, static_cast<char>('a' + i % 26)));
    LoadStorePages(pieces);
    std::vector<Page *> chain;
    for (Page *p = FirstPage; p != nullptr; p = p->next) chain.push_back(p);
    if (c.where == AFTER_LAST_NEAR_LIMIT) LastPage->ordinal = ORDINAL_LIMIT - 1;
    ASSERT_TRUE(OrdinalsOrderTheChain()) << c.what;
    std::vector<std::uint64_t> before;
    for (Page *p : chain) before.push_back(p->ordinal);
    Page *middle = chain[CHAIN / 2];
    Page *previous = middle;
    std::uint64_t changed = 0; // ordinals of pages already linked that a link changed
    for (int i = 0; i < LINKED; ++i) {
      std::vector<std::uint64_t> was;
      for (Page *p = FirstPage; p != nullptr; p = p->next) was.push_back(p->ordinal);
      Page *fresh = NewPage();
      ASSERT_NE(fresh, nullptr);
      fresh->lineEnds = LastPage->lineEnds;
      switch (c.where) {
      case AFTER_FIRST: LinkPageAfter(fresh, FirstPage); break;
      case BEFORE_FIRST: LinkPageBefore(fresh, FirstPage); break;
      case AFTER_LAST_NEAR_LIMIT: LinkPageAfter(fresh, LastPage); break;
      case BEHIND_THE_LAST_LINKED: LinkPageAfter(fresh, previous); break;
      }
      previous = fresh;
      ASSERT_TRUE(OrdinalsOrderTheChain()) << c.what << ", page " << i;
      size_t k = 0;
      for (Page *p = FirstPage; p != nullptr; p = p->next) {
        if (p == fresh) continue;
        if (p->ordinal != was[k]) ++changed;
        ++k;
      }
    }
    // Far from the place, nothing was renumbered: the pages linked there took the room of
    // a few strides at most.
    size_t place = c.where == AFTER_FIRST || c.where == BEFORE_FIRST ? 0
                   : c.where == AFTER_LAST_NEAR_LIMIT                ? chain.size() - 1
                                                                     : CHAIN / 2;
    size_t far = 0;
    for (size_t i = 0; i < chain.size(); ++i)
      if ((i + 32 < place || i > place + 32) && chain[i]->ordinal != before[i]) ++far;
    EXPECT_EQ(far, 0u) << c.what;
    EXPECT_LT(changed, static_cast<std::uint64_t>(LINKED) * 40) << c.what;
    EXPECT_EQ(PageCount, static_cast<std::uint64_t>(CHAIN + LINKED)) << c.what;
    // Positions still order by place.
    TextPos first = {FirstPage, 0};
    TextPos mid = {middle, 0};
    TextPos last = {LastPage, 0};
    EXPECT_LT(ComparePos(&first, &mid), 0) << c.what;
    EXPECT_LT(ComparePos(&mid, &last), 0) << c.what;
    EXPECT_GT(ComparePos(&last, &first), 0) << c.what;
  }
}
