// UTF-8 in the store: decoding, cell widths, case and word classes, and the steps over
// whole characters, forward and back, across page edges and invalid bytes.
#include "store/charclass.h"
#include "store/utf8.h"
#include "tests/store/storetest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Utf8StoreTest : public StoreTest {
protected:
  void SetUp() override {
    StoreTest::SetUp();
    CharSetMode = CHARSET_UTF8;
  }
  void TearDown() override {
    CharSetMode = CHARSET_ANSI;
    StoreTest::TearDown();
  }
};

TEST(Utf8Decode, ValidAndInvalidSequences) {
  struct Case {
    const char *bytes;
    int length;          // 0: not a valid sequence
    std::uint32_t point; // when valid
  } cases[] = {
      {"a", 1, 'a'},
      {"\xc3\xa9", 2, 0xE9},
      {"\xe2\x82\xac", 3, 0x20AC},
      {"\xf0\x9f\x98\x80", 4, 0x1F600},
      {"\xf4\x8f\xbf\xbf", 4, 0x10FFFF},
      {"\xc3", 0, 0},             // cut short
      {"\xc0\xaf", 0, 0},         // overlong
      {"\xe0\x80\xaf", 0, 0},     // overlong
      {"\xf0\x80\x80\xaf", 0, 0}, // overlong
      {"\xed\xa0\x80", 0, 0},     // a surrogate
      {"\xf4\x90\x80\x80", 0, 0}, // above U+10FFFF
      {"\x80", 0, 0},             // a lone continuation byte
      {"\xff", 0, 0},
      {"\xe6\x97"
       "a",
       0, 0}, // a continuation byte missing
  };
  for (const Case &c : cases) {
    std::uint32_t point = 0;
    int n = static_cast<int>(std::string(c.bytes).size());
    EXPECT_EQ(DecodeUtf8(reinterpret_cast<const BYTE *>(c.bytes), n, &point), c.length) << c.bytes;
    if (c.length) {
      EXPECT_EQ(point, c.point) << c.bytes;
      char out[4];
      EXPECT_EQ(std::string(out, EncodeUtf8(c.point, out)), std::string(c.bytes, c.length));
    }
  }
}

TEST(Utf8Decode, CellsCaseAndWords) {
  struct Case {
    std::uint32_t point;
    int cells;
    std::uint32_t swapped;
    std::uint32_t folded;
    bool word;
  } cases[] = {
      {'a', 1, 'A', 'a', true},
      {'Z', 1, 'z', 'z', true},
      {0xE9, 1, 0xC9, 0xE9, true},
      {0xC9, 1, 0xE9, 0xE9, true},
      {0xFF, 1, 0x178, 0xFF, true},
      {0x178, 1, 0xFF, 0xFF, true},
      {0x101, 1, 0x100, 0x101, true},
      {0x391, 1, 0x3B1, 0x3B1, true},
      {0x3C2, 1, 0x3A3, 0x3C3, true},
      {0x416, 1, 0x436, 0x436, true},
      {0x451, 1, 0x401, 0x451, true},
      {0xDF, 1, 0xDF, 0xDF, true},
      {0x65E5, 2, 0x65E5, 0x65E5, true},
      {0xAC00, 2, 0xAC00, 0xAC00, true},
      {0x1F600, 2, 0x1F600, 0x1F600, false},
      {0x301, 0, 0x301, 0x301, true},
      {0x200D, 0, 0x200D, 0x200D, false},
      {0xFE0F, 0, 0xFE0F, 0xFE0F, true},
      {0x3002, 2, 0x3002, 0x3002, false},
      {0xA0, 1, 0xA0, 0xA0, false},
      {0x2014, 1, 0x2014, 0x2014, false},
      {0xD7, 1, 0xD7, 0xD7, false},
      {0x5D0, 1, 0x5D0, 0x5D0, true},
      {0x627, 1, 0x627, 0x627, true},
      {'_', 1, '_', '_', true},
      {'-', 1, '-', '-', false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(CharCells(c.point), c.cells) << std::hex << c.point;
    EXPECT_EQ(SwapCasePoint(c.point), c.swapped) << std::hex << c.point;
    EXPECT_EQ(FoldCasePoint(c.point), c.folded) << std::hex << c.point;
    EXPECT_EQ(IsWordPoint(c.point), c.word) << std::hex << c.point;
  }
}

// The characters of a text read forward and back: each is (bytes, code point).
struct Piece {
  int bytes;
  std::uint32_t point;
};

std::vector<Piece> Forward() {
  std::vector<Piece> out;
  TextPos pos{FirstPage, 0};
  for (;;) {
    TextChar t = ReadTextChar(&pos);
    if (t.code == CODE_END) break;
    out.push_back({t.bytes, t.point});
  }
  return out;
}

std::vector<Piece> Backward() {
  std::vector<Piece> out;
  TextPos pos = PosAtOffset(TextLength());
  for (;;) {
    TextPos end = pos;
    int code = StepBackTextChar(&pos);
    if (code == CODE_END) break;
    TextPos probe = pos;
    TextChar t = ReadTextChar(&probe);
    EXPECT_EQ(PosOffset(&probe), PosOffset(&end)) << "a step back ends where the character read ends";
    out.insert(out.begin(), {t.bytes, t.point});
  }
  return out;
}

TEST_F(Utf8StoreTest, CharactersStepForwardAndBackAlike) {
  constexpr std::uint32_t BAD = NOT_A_CHARACTER;
  struct Case {
    std::vector<std::string> pages;
    std::vector<Piece> expected;
  } cases[] = {
      {{"a\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80"
        "b"},
       {{1, 'a'}, {2, 0xE9}, {3, 0x65E5}, {4, 0x1F600}, {1, 'b'}}},
      // e and a combining acute are one character; so is a letter with two marks.
      {{"e\xcc\x81x\xc3\xa0\xcc\xa3\xcc\x81"}, {{3, 'e'}, {1, 'x'}, {6, 0xE0}}},
      // invalid bytes stand alone: c3 cut short, ff, a lone 80
      {{"\xc3z\xff\x80\xe6\x97"}, {{1, BAD}, {1, 'z'}, {1, BAD}, {1, BAD}, {1, BAD}, {1, BAD}}},
      // a mark at the start or after a line end has nothing to join
      {{"\xcc\x81"
        "a\n\xcc\x81"},
       {{2, 0x301}, {1, 'a'}, {1, '\n'}, {2, 0x301}}},
      // sequences across page edges
      {{"a\xe6", "\x97\xa5", "\xc3", "\xa9z"}, {{1, 'a'}, {3, 0x65E5}, {2, 0xE9}, {1, 'z'}}},
      {{"\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5"}, {{3, 0x65E5}, {3, 0x65E5}, {3, 0x65E5}}},
  };
  for (const Case &c : cases) {
    LoadStorePages(c.pages);
    std::vector<Piece> forward = Forward();
    std::vector<Piece> backward = Backward();
    ASSERT_EQ(forward.size(), c.expected.size());
    ASSERT_EQ(backward.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(forward[i].bytes, c.expected[i].bytes) << i;
      EXPECT_EQ(forward[i].point, c.expected[i].point) << i;
      EXPECT_EQ(backward[i].bytes, c.expected[i].bytes) << i;
      EXPECT_EQ(backward[i].point, c.expected[i].point) << i;
    }
  }
}

TEST_F(Utf8StoreTest, OtherModesStepOneByte) {
  LoadStorePages({"a\xc3\xa9"});
  for (WORD mode : {CHARSET_ANSI, CHARSET_DOS, CHARSET_EBCDIC}) {
    CharSetMode = mode;
    std::vector<Piece> forward = Forward();
    ASSERT_EQ(forward.size(), 3u);
    EXPECT_EQ(forward[1].point, 0xC3u);
    EXPECT_EQ(Backward().size(), 3u);
  }
}

TEST(Utf8Check, FedInPiecesAsTheReadGoes) {
  struct Case {
    std::vector<std::string> pieces;
    bool valid;
  } cases[] = {
      {{"abc", "d\xc3", "\xa9"}, true}, {{"\xe6", "\x97", "\xa5"}, true},
      {{"ok", "\xe6\x97"}, false},      {{"\xed", "\xa0\x80"}, false},
      {{"\xe0\x80\x80"}, false},        {{"a", "\xff"}, false},
      {{"\xf0\x9f\x98\x80", ""}, true}, {{""}, true},
  };
  for (const Case &c : cases) {
    Utf8Check check;
    bool ok = true;
    for (const std::string &piece : c.pieces)
      ok = FeedUtf8Check(&check, reinterpret_cast<const BYTE *>(piece.data()), piece.size()) && ok;
    ok = EndUtf8Check(&check) && ok;
    EXPECT_EQ(ok, c.valid) << c.pieces[0];
  }
}

// Long ASCII runs with one sequence placed at every offset (so at every place of the
// check's word-wide skipping), fed whole and in two pieces split around it: valid sequences
// pass, an invalid lead, a missing or a stray continuation byte fail, and the ASCII bytes
// are all counted.
TEST(Utf8Check, SequencesAnywhereInLongAsciiRuns) {
  struct Case {
    std::string sequence;
    bool valid;
  } cases[] = {
      {"\xc3\xa9", true}, {"\xe6\x97\xa5", true}, {"\xf0\x9f\x98\x80", true}, {"\xff", false},
      {"\xc3", false},    {"\x80", false},        {"\xe6\x97", false},        {"\xc0\xaf", false},
  };
  for (const Case &c : cases)
    for (std::size_t at = 0; at < 100; ++at) {
      std::string text(at, 'a');
      text += c.sequence;
      text += std::string(100 - at, 'b');
      const BYTE *bytes = reinterpret_cast<const BYTE *>(text.data());
      for (std::size_t split : {std::size_t{0}, at / 2, at + 1, text.size()}) {
        Utf8Check check;
        bool ok = FeedUtf8Check(&check, bytes, split);
        ok = FeedUtf8Check(&check, bytes + split, text.size() - split) && ok;
        ok = EndUtf8Check(&check) && ok;
        ASSERT_EQ(ok, c.valid) << "sequence " << c.sequence.size() << " at " << at << " split " << split;
        if (c.valid) { EXPECT_EQ(check.ascii, 100u) << at; }
      }
    }
}

} // namespace
