// A seeded randomised differential test: thousands of insertions, deletions and undos on
// the store and on a std::string model, with pages forced over their 4000-byte limit and
// (in the second run) two buffers in memory so that nearly every access goes through the
// page file. After every operation the bytes, the line counts and the marks must agree;
// undoing everything must give back the original bytes.
#include "store/changetext.h"

#include "store/pagefile.h"
#include "tests/store/storetest.h"
#include "undo/undo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int MARKS = 6;

class Differential : public StoreTest, public ::testing::WithParamInterface<LONG> {
protected:
  std::mt19937 rng{20261222};
  std::vector<std::string> history; // the text after each step; cur is in effect
  size_t cur = 0;
  DWORD marks[MARKS] = {};
  std::string lastOp;           // what the last step did, for failure messages
  std::vector<std::string> ops; // every step so far
  bool afterRedo = false;       // the last undo was the redo of "u u": "." has nothing to undo

  DWORD Pick(DWORD n) { return n == 0 ? 0 : static_cast<DWORD>(rng() % n); }

  char RandomByte() {
    static const char kinds[] = {'\r', '\n', '\0', '\x1e'};
    DWORD r = Pick(100);
    if (r < 12) return kinds[Pick(4)];
    if (r < 20) return static_cast<char>(Pick(256));
    return static_cast<char>('a' + Pick(26));
  }

  std::string RandomBytes(DWORD n) {
    std::string s;
    for (DWORD i = 0; i < n; ++i) s += RandomByte();
    return s;
  }

  DWORD RandomLength() {
    DWORD r = Pick(100);
    if (r < 60) return 1 + Pick(8);
    if (r < 90) return 1 + Pick(400);
    return 3000 + Pick(6000); // larger than a page
  }

  const std::string &Model() const { return history[cur]; }

  void PlaceMarks() {
    for (int i = 0; i < MARKS; ++i) {
      marks[i] = Pick(static_cast<DWORD>(Model().size()) + 1);
      SetMark(i + 1, PosAtOffset(marks[i]));
    }
  }

  void Commit(std::string next) {
    afterRedo = false;
    history.resize(cur + 1);
    history.push_back(std::move(next));
    ++cur;
  }

  // A place that is not between the CR and the LF of a pair.
  bool SplitsPair(const std::string &m, DWORD at) const {
    return at > 0 && at < m.size() && m[at - 1] == '\r' && m[at] == '\n';
  }

  void InsertBlock() {
    std::string m = Model();
    DWORD at = Pick(static_cast<DWORD>(m.size()) + 1);
    std::string bytes = RandomBytes(RandomLength());
    lastOp = "insert " + std::to_string(bytes.size()) + " at " + std::to_string(at);
    StartUndoStep();
    TextPos p = PosAtOffset(at);
    ASSERT_TRUE(
        InsertBytes(&p, reinterpret_cast<const BYTE *>(bytes.data()), static_cast<DWORD>(bytes.size())));
    ASSERT_EQ(PosOffset(&p), at);
    m.insert(at, bytes);
    for (DWORD &mk : marks)
      if (mk >= at) mk += static_cast<DWORD>(bytes.size());
    Commit(std::move(m));
  }

  void TypeCharacter() {
    std::string m = Model();
    DWORD at = Pick(static_cast<DWORD>(m.size()) + 1);
    if (SplitsPair(m, at)) return;
    static const char *const typed[] = {"x", "\r\n", "\n", "\r", "y"};
    std::string bytes = typed[Pick(5)];
    bool lineEnd = bytes != "x" && bytes != "y";
    if (bytes == "\n" && at > 0 && m[at - 1] == '\r') return; // would merge into a pair
    if (bytes == "\r" && at < m.size() && m[at] == '\n') return;
    lastOp = "type " + std::to_string(bytes.size()) + " at " + std::to_string(at);
    StartUndoStep();
    TextPos p = PosAtOffset(at);
    ASSERT_TRUE(ChangeText(&p, static_cast<LONG>(bytes.size()), lineEnd ? CHANGE_LINEEND : 0));
    std::memcpy(p.page->bytes + p.offset, bytes.data(), bytes.size());
    ASSERT_EQ(PosOffset(&p), at);
    m.insert(at, bytes);
    for (DWORD &mk : marks)
      if (mk >= at) mk += static_cast<DWORD>(bytes.size());
    Commit(std::move(m));
  }

  void Delete() {
    std::string m = Model();
    if (m.empty()) return;
    DWORD at = Pick(static_cast<DWORD>(m.size()));
    DWORD n = RandomLength();
    if (n > m.size() - at) n = static_cast<DWORD>(m.size() - at);
    lastOp = "delete " + std::to_string(n) + " at " + std::to_string(at);
    StartUndoStep();
    TextPos p = PosAtOffset(at);
    ASSERT_TRUE(ChangeText(&p, -static_cast<LONG>(n), 0));
    m.erase(at, n);
    // The position is left on the first byte behind the deletion.
    ASSERT_EQ(PosOffset(&p), at) << lastOp;
    if (at < m.size()) {
      TextPos q = p;
      ASSERT_NE(PeekChar(&q), CODE_END) << lastOp;
      ASSERT_EQ(q.page->bytes[q.offset], static_cast<BYTE>(m[at])) << lastOp;
    }
    for (DWORD &mk : marks)
      if (mk > at) mk = mk - at <= n ? at : mk - n;
    Commit(std::move(m));
  }

  void Check(int step) {
    ASSERT_TRUE(SameBytes(StoredBytes(), Model())) << "step " << step << ": " << lastOp;
    ASSERT_TRUE(ChainIsConsistent()) << "step " << step << ": " << lastOp;
    ASSERT_EQ(static_cast<long>(TotalLineEnds), CountLineEndsOf(Model()))
        << "step " << step << ": " << lastOp;
    for (int i = 0; i < MARKS; ++i) {
      TextPos m = MarkTable[i + 1];
      ASSERT_EQ(PosOffset(&m), marks[i]) << "mark " << i << " step " << step;
    }
    // Marks in different pages order as their offsets do (by the pages' ordinals).
    for (int i = 0; i < MARKS; ++i)
      for (int j = 0; j < MARKS; ++j) {
        const TextPos &a = MarkTable[i + 1];
        const TextPos &b = MarkTable[j + 1];
        if (a.page == b.page || marks[i] == marks[j]) continue;
        ASSERT_EQ(ComparePos(&a, &b) < 0, marks[i] < marks[j])
            << "marks " << i << ", " << j << " step " << step;
      }
    if (PageThreshold < 100) { ASSERT_LE(PagesInMemory, 2) << "step " << step << ": " << lastOp; }
  }

  void Run(bool crowded);
};

} // namespace

// crowded: the pages' ordinals start without gaps (0, 1, 2 ... for the first half of the
// chain, up to ORDINAL_LIMIT - 1 for the rest), so that every page linked renumbers some.
void Differential::Run(bool crowded) {
  PageThreshold = GetParam();
  std::string original = RandomBytes(30000);
  LoadStoreBytes(original);
  if (crowded) {
    std::uint64_t low = 0, high = ORDINAL_LIMIT - PageCount / 2;
    std::uint64_t i = 0;
    for (Page *p = FirstPage; p != nullptr; p = p->next, ++i)
      p->ordinal = i < PageCount - PageCount / 2 ? low++ : high++;
  }
  ResetUndo();
  history = {original};
  cur = 0;
  PlaceMarks();
  Check(-1);
  for (int step = 0; step < 3000; ++step) {
    DWORD r = Pick(100);
    if (r < 30) InsertBlock();
    else if (r < 55) TypeCharacter();
    else if (r < 85) Delete();
    else if (r < 93 && cur > 0) {
      lastOp = "undo step";
      Undo(UNDO_ONE_STEP);
      if (!afterRedo) --cur;
      PlaceMarks();
    } else if (cur > 0) {
      // "u" right after a change, sometimes "u" again (the redo).
      Delete();
      lastOp += ", u";
      Undo(UNDO_TOGGLE);
      --cur;
      if (Pick(2) == 0) {
        ASSERT_TRUE(SameBytes(StoredBytes(), Model()));
        lastOp += " u";
        Undo(UNDO_TOGGLE);
        ++cur;
        // Right after the redo, "." has nothing to undo.
        std::string before = StoredBytes();
        Undo(UNDO_ONE_STEP);
        ASSERT_TRUE(SameBytes(StoredBytes(), before));
        afterRedo = true;
      }
      PlaceMarks();
    }
    if (HasFatalFailure()) return;
    ops.push_back(lastOp);
    Check(step);
    if (HasFatalFailure()) {
      for (size_t i = ops.size() > 8 ? ops.size() - 8 : 0; i < ops.size(); ++i)
        ADD_FAILURE() << "op: " << ops[i];
    }
    if (HasFatalFailure()) return;
  }
  // Undo everything back to the original bytes.
  if (afterRedo) InsertBlock();
  while (cur > 0) {
    Undo(UNDO_ONE_STEP);
    --cur;
    ASSERT_TRUE(SameBytes(StoredBytes(), Model())) << "undo back to step " << cur;
  }
  EXPECT_TRUE(SameBytes(StoredBytes(), original));
  EXPECT_TRUE(SameBytes(ReadAllByGetChar(), original));
  EXPECT_TRUE(ChainIsConsistent());
  EXPECT_EQ(static_cast<long>(TotalLineEnds), CountLineEndsOf(original));
  Undo(UNDO_ONE_STEP);
  EXPECT_TRUE(SameBytes(StoredBytes(), original)) << "nothing left to undo";
}

TEST_P(Differential, EditsAndUndosAgreeWithAByteArray) { Run(false); }

TEST_P(Differential, EditsAndUndosAgreeWithAByteArrayAndCrowdedOrdinals) { Run(true); }

INSTANTIATE_TEST_SUITE_P(InMemoryAndPaged, Differential, ::testing::Values(LONG{1000000}, LONG{8}));
