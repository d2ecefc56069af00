// Global and local memory: handles, locking, sizes, reallocation, zero filling, the
// address-to-handle lookup and injected allocation failures.
#include "platform/faults.h"
#include "platform/kernel.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {
// Exercises global and local memory blocks through their handles: allocation, locking, resizing,
// lookup by address and freeing. The fixture notes the number of live blocks before each test and
// compares it afterwards, so a test must free whatever it allocates. It clears injected faults on
// both sides, because an armed fault left behind would hit a later allocation or lock.
class Memory : public testing::Test {
protected:
  void SetUp() override {
    ResetFaults();
    // A baseline instead of zero, so blocks that were already live do not count as leaks.
    globalsBefore = LiveGlobalBlocks();
    localsBefore = LiveLocalBlocks();
  }
  void TearDown() override {
    ResetFaults();
    EXPECT_EQ(LiveGlobalBlocks(), globalsBefore) << "global blocks leaked";
    EXPECT_EQ(LiveLocalBlocks(), localsBefore) << "local blocks leaked";
  }
  int globalsBefore = 0;
  int localsBefore = 0;
};

bool AllZero(const void *p, std::size_t n) {
  const auto *b = static_cast<const unsigned char *>(p);
  for (std::size_t i = 0; i < n; ++i)
    if (b[i]) return false;
  return true;
}

TEST_F(Memory, ZeroInitBlockReadsZeroAndKeepsItsSize) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4000);
  ASSERT_TRUE(h);
  EXPECT_GE(GlobalSize(h), 4000u);
  auto *p = static_cast<char *>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(AllZero(p, 4000));
  std::memset(p, 'x', 4000);
  EXPECT_EQ(GlobalHandle(p), h);
  // The low byte of the flags is the lock count, here 1 after a single GlobalLock.
  EXPECT_EQ(GlobalFlags(h) & 0xFF, 1u);
  // False means that the count has reached 0, not that the call failed.
  EXPECT_FALSE(GlobalUnlock(h));
  // GlobalFree returns a null handle on success and the handle itself on refusal, as the second
  // free below shows.
  EXPECT_EQ(GlobalFree(h), HGLOBAL());
  EXPECT_EQ(GlobalSize(h), 0u) << "a freed handle has no size";
  EXPECT_EQ(GlobalLock(h), nullptr) << "a freed handle cannot be locked";
  EXPECT_EQ(GlobalFree(h), h) << "freeing twice is refused";
}

TEST_F(Memory, LockCountsNestAndUnlockReportsStillLocked) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
  ASSERT_TRUE(h);
  void *a = GlobalLock(h);
  void *b = GlobalLock(h);
  EXPECT_EQ(a, b);
  // The count goes from 2 to 1, which is still locked and gives true, then to 0, which gives
  // false.
  EXPECT_TRUE(GlobalUnlock(h));
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_FALSE(GlobalUnlock(h)) << "unlocking an unlocked block stays at 0";
  GlobalFree(h);
}

TEST_F(Memory, ReAllocKeepsBytesAndZeroesTheGrownPart) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 100);
  ASSERT_TRUE(h);
  auto *p = static_cast<char *>(GlobalLock(h));
  std::memset(p, 'a', 100);
  GlobalUnlock(h);
  HGLOBAL grown = GlobalReAlloc(h, 200000, GMEM_MOVEABLE | GMEM_ZEROINIT);
  ASSERT_EQ(grown, h) << "the handle stays the same";
  EXPECT_GE(GlobalSize(h), 200000u);
  // Locked again because resizing may move the block; the old pointer must not be used after
  // GlobalReAlloc.
  p = static_cast<char *>(GlobalLock(h));
  for (int i = 0; i < 100; ++i) ASSERT_EQ(p[i], 'a');
  EXPECT_TRUE(AllZero(p + 100, 200000 - 100));
  EXPECT_EQ(GlobalHandle(p), h) << "the moved block is found by its new address";
  GlobalUnlock(h);
  HGLOBAL shrunk = GlobalReAlloc(h, 10, GMEM_MOVEABLE);
  ASSERT_EQ(shrunk, h);
  EXPECT_EQ(GlobalSize(h), 10u);
  GlobalFree(h);
}

TEST_F(Memory, HandlesAreDistinctSixteenBitValuesAndForeignAddressesHaveNone) {
  std::vector<HGLOBAL> handles;
  for (int i = 0; i < 1000; ++i) {
    HGLOBAL h = GlobalAlloc(GMEM_FIXED, 8);
    ASSERT_TRUE(h);
    handles.push_back(h);
  }
  for (std::size_t i = 1; i < handles.size(); ++i) EXPECT_NE(handles[i].value, handles[i - 1].value);
  int local = 0;
  EXPECT_FALSE(GlobalHandle(&local));
  EXPECT_FALSE(GlobalHandle(nullptr));
  for (HGLOBAL h : handles) EXPECT_EQ(GlobalFree(h), HGLOBAL());
}

TEST_F(Memory, FreedHandlesAreNotReusedAtOnce) {
  HGLOBAL first = GlobalAlloc(GMEM_MOVEABLE, 8);
  GlobalFree(first);
  HGLOBAL second = GlobalAlloc(GMEM_MOVEABLE, 8);
  EXPECT_NE(first, second) << "a stale handle must not name the next block";
  GlobalFree(second);
}

TEST_F(Memory, InjectedFailuresHitTheChosenCalls) {
  // Lets two calls pass and then fails one, so a and b succeed, c fails and d succeeds.
  FailAfter(FAULT_GLOBAL_ALLOC, 2, 1, ENOMEM);
  HGLOBAL a = GlobalAlloc(GMEM_MOVEABLE, 10);
  HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE, 10);
  HGLOBAL c = GlobalAlloc(GMEM_MOVEABLE, 10);
  HGLOBAL d = GlobalAlloc(GMEM_MOVEABLE, 10);
  EXPECT_TRUE(a);
  EXPECT_TRUE(b);
  EXPECT_FALSE(c) << "the third allocation fails";
  EXPECT_TRUE(d) << "one failure only";
  EXPECT_EQ(FaultsPending(FAULT_GLOBAL_ALLOC), 0);

  FailNext(FAULT_GLOBAL_ALLOC, 1, ENOMEM);
  EXPECT_FALSE(GlobalReAlloc(a, 5000, GMEM_MOVEABLE)) << "reallocation counts as an allocation";
  // After a failed resize the old handle stays valid and still has to be freed.
  EXPECT_EQ(GlobalSize(a), 10u) << "the old block is kept";

  FailNext(FAULT_GLOBAL_LOCK, 1, ENOMEM);
  EXPECT_EQ(GlobalLock(b), nullptr);
  EXPECT_NE(GlobalLock(b), nullptr);
  // One unlock is enough, since the first GlobalLock failed and took no lock.
  GlobalUnlock(b);

  FailNext(FAULT_GLOBAL_ALLOC, 5, ENOMEM);
  ResetFaults();
  HGLOBAL e = GlobalAlloc(GMEM_MOVEABLE, 10);
  EXPECT_TRUE(e) << "ResetFaults disarms";
  // c is left out because its allocation failed and there is nothing to free.
  for (HGLOBAL h : {a, b, d, e}) GlobalFree(h);
}

TEST_F(Memory, LocalBlocksWorkAlikeAndFailOnTheirOwnKind) {
  HLOCAL h = LocalAlloc(LMEM_ZEROINIT, 300);
  ASSERT_TRUE(h);
  auto *p = static_cast<char *>(LocalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(AllZero(p, 300));
  EXPECT_EQ(LocalHandle(p), h);
  LocalUnlock(h);
  ASSERT_EQ(LocalReAlloc(h, 600, LMEM_MOVEABLE | LMEM_ZEROINIT), h);
  EXPECT_EQ(LocalSize(h), 600u);
  // Nothing was written to the first 300 bytes, so the old part must read zero as well as the
  // grown part.
  EXPECT_TRUE(AllZero(LocalLock(h), 600));
  LocalUnlock(h);

  FailNext(FAULT_LOCAL_ALLOC, 1, ENOMEM);
  // The armed local fault must outlast this call and strike the LocalAlloc after it.
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, 4);
  EXPECT_TRUE(g) << "a local fault does not touch global memory";
  EXPECT_FALSE(LocalAlloc(LMEM_FIXED, 4));
  FailNext(FAULT_LOCAL_LOCK, 1, ENOMEM);
  EXPECT_EQ(LocalLock(h), nullptr);
  EXPECT_EQ(LocalFree(h), HLOCAL());
  GlobalFree(g);
}

TEST_F(Memory, HmemcpyCopiesMoreThanSixtyFourKilobytes) {
  std::vector<char> src(200000), dest(200000, 0);
  for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<char>(i * 7);
  // A length cut to sixteen bits would copy only 200000 - 3 * 65536 = 3392 bytes and leave zeros
  // after them, which the comparison would catch.
  hmemcpy(dest.data(), src.data(), static_cast<long>(src.size()));
  EXPECT_EQ(src, dest);
  hmemcpy(dest.data() + 1, dest.data(), 1000); // overlapping copies are safe
  // The block moves up by one, so byte 1000 must hold the former byte 999, which is 999 * 7 modulo
  // 256 = 81. A plain forward copy would spread byte 0 instead and leave 0 here.
  EXPECT_EQ(dest[1000], src[999]);
}
} // namespace
