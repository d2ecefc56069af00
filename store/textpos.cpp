// The access operations over the page chain (reading, stepping, measuring, ordering).
#include "store/textpos.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "store/changetext.h"
#include "store/charclass.h"
#include "store/heldpos.h"
#include "store/pagefile.h"

Page *FirstPage = nullptr;
Page *LastPage = nullptr;
DWORD AccessCounter = 0;
bool WideLineEndScan = true;
LONG TotalLineEnds = 0;
std::uint64_t PageCount = 0;
TextPos HeldCursor = {nullptr, 0};
TextPos HeldScreenTop = {nullptr, 0};
TextPos HeldMarks[MARK_COUNT] = {};
const TextPos &Cursor = HeldCursor;
const TextPos &ScreenTop = HeldScreenTop;
const TextPos (&MarkTable)[MARK_COUNT] = HeldMarks;

void SetCursor(TextPos pos) { HeldCursor = pos; }
void SetScreenTop(TextPos pos) { HeldScreenTop = pos; }
void SetMark(int index, TextPos pos) { HeldMarks[index] = pos; }

namespace {

// Marks the page as used now (the counter moves only on a change of page).
inline void Touch(Page *page) {
  if (page->stamp != AccessCounter) {
    ++AccessCounter;
    page->stamp = AccessCounter;
    PromoteResident(page);
  }
}

// Moves the position forward over page ends; false at the end of the text.
inline bool NormaliseForward(TextPos *pos) {
  // The >= also steps over empty pages: offset 5 on a page of 5 becomes 0 on the next, and if that
  // one has count 0, 0 >= 0 moves on again. On false the position stays on the last page, at or
  // past its count.
  while (pos->offset >= pos->page->count) {
    if (pos->page->next == nullptr) return false;
    pos->offset = static_cast<WORD>(pos->offset - pos->page->count);
    pos->page = pos->page->next;
  }
  return true;
}

// Brings the page's buffer back; false when it cannot be reloaded.
inline bool Resident(Page *page) { return page->bytes != nullptr || ReloadPage(page); }

// The code at a normalised, resident position without looking past its page.
inline int CodeInPage(const TextPos *pos) {
  const Page *page = pos->page;
  BYTE c = page->bytes[pos->offset];
  if (c == CR && pos->offset + 1 < page->count && page->bytes[pos->offset + 1] == LF) return CODE_NEWLINE;
  return c;
}

} // namespace

int PeekChar(TextPos *pos) {
  if (pos->page == nullptr) return CODE_FAIL;
  if (!NormaliseForward(pos)) return CODE_END;
  if (!Resident(pos->page)) return CODE_FAIL;
  Touch(pos->page);
  return CodeInPage(pos);
}

int GetChar(TextPos *pos) {
  if (pos->page == nullptr) return CODE_FAIL;
  if (!NormaliseForward(pos)) return CODE_END;
  if (!Resident(pos->page)) return CODE_FAIL;
  Touch(pos->page);
  BYTE c = pos->page->bytes[pos->offset];
  ++pos->offset;
  int code = c;
  if (c == CR) {
    // The look ahead runs on a copy, so when no LF follows, or the next page cannot be reloaded,
    // the position stays just after the CR.
    TextPos after = *pos;
    if (PeekChar(&after) == LF) {
      *pos = after;
      ++pos->offset;
      code = CODE_NEWLINE;
    }
  }
  while (pos->offset >= pos->page->count && pos->page->next != nullptr) {
    pos->page = pos->page->next;
    pos->offset = 0;
  }
  return code;
}

int StepAndPeek(TextPos *pos) {
  int code = GetChar(pos);
  // CharClass is indexed with codes above the byte range too, so it needs entries up to CODE_FAIL
  // (258).
  if (CharClass[code] & CC_STOP) return code;
  return PeekChar(pos);
}

DWORD MoveBack(TextPos *pos, DWORD n) {
  if (pos->page == nullptr) return 0;
  DWORD c = pos->offset;
  DWORD moved = 0;
  // c holds the bytes before the position in its page. From offset 3 with n = 5 and a previous
  // page of 10, 3 bytes are used up, n becomes 2 and the offset ends at 8.
  while (n > c) {
    moved += c;
    n -= c;
    if (pos->page->prev == nullptr) {
      pos->offset = 0;
      return moved;
    }
    pos->page = pos->page->prev;
    c = pos->page->count;
  }
  pos->offset = static_cast<WORD>(c - n);
  return moved + n;
}

int StepBack(TextPos *pos) {
  if (MoveBack(pos, 1) == 0) return CODE_END;
  int code = PeekChar(pos);
  // After one byte back from behind a CR LF, PeekChar sees the LF alone, so the byte before it
  // decides whether to step over the CR as well.
  if (code == LF && pos->offset != 0 && pos->page->bytes[pos->offset - 1] == CR) {
    --pos->offset;
    return CODE_NEWLINE;
  }
  return code;
}

DWORD MoveForward(TextPos *pos, DWORD n) {
  if (pos->page == nullptr) return 0;
  DWORD moved = 0;
  for (;;) {
    DWORD avail = static_cast<DWORD>(pos->page->count - pos->offset);
    // Strictly greater, so a move ending exactly on a page end goes on to the next page's start;
    // the last page is the one that can end with offset equal to count.
    if (avail > n) {
      pos->offset = static_cast<WORD>(pos->offset + n);
      return moved + n;
    }
    moved += avail;
    n -= avail;
    if (pos->page->next == nullptr) {
      pos->offset = pos->page->count;
      return moved;
    }
    pos->page = pos->page->next;
    pos->offset = 0;
  }
}

namespace {

// The start of the page PosOffset found last, valid while TextLayoutStamp is unchanged:
// positions near it (the cursor, the screen) are found by a short walk. A change of one
// page's count (PageCountChanged) keeps it valid, moved by the change when the page lies
// before it; any other change of the layout drops it.
Page *OffsetCachePage = nullptr;
DWORD OffsetCacheStart = 0;
DWORD OffsetCacheStamp = 0;
// Both stamps start at 0 and would match before anything is cached; PageStart would then take the
// null at the chain's end for the cached page.
bool OffsetCacheValid = false;

DWORD WalkedStart(const Page *page) {
  DWORD total = 0;
  for (const Page *p = page->prev; p != nullptr; p = p->prev) total += p->count;
  return total;
}

// The bytes before page: walks back to the text's start, or in both directions at once to
// the cached page when it is nearer.
DWORD PageStart(const Page *page) {
  if (!OffsetCacheValid || OffsetCacheStamp != TextLayoutStamp) return WalkedStart(page);
  if (page == OffsetCachePage) return OffsetCacheStart;
  DWORD back = 0, ahead = 0;
  const Page *b = page->prev, *f = page;
  // With pages of 100, 200 and 300 bytes, page 3 cached at 300 and page 2 asked for, the first
  // round gives back = 100 and ahead = 200, reaches page 3 and returns 300 - 200 = 100.
  for (;;) {
    if (b != nullptr) {
      back += b->count;
      if (b == OffsetCachePage) return OffsetCacheStart + back;
      b = b->prev;
    } else {
      return back; // reached the start: the walk is complete
    }
    if (f != nullptr) {
      ahead += f->count;
      f = f->next;
      if (f == OffsetCachePage) return OffsetCacheStart - ahead;
    }
  }
}

bool VerifyOffsets() {
  static const bool verify = std::getenv("OLMAR_VERIFY_OFFSETS") != nullptr;
  return verify;
}

} // namespace

DWORD TextLayoutStamp = 0;

void PageCountChanged(const Page *page, LONG delta) {
  bool keep = OffsetCacheValid && OffsetCacheStamp == TextLayoutStamp;
  TextLayoutChanged();
  if (!keep) return;
  // The ordinals order the pages at all times: a page before the cached one moves its start.
  if (page != OffsetCachePage && page->ordinal < OffsetCachePage->ordinal)
    OffsetCacheStart = static_cast<DWORD>(OffsetCacheStart + delta);
  OffsetCacheStamp = TextLayoutStamp;
}

void LayoutChangedKeepingStarts(DWORD stamp) {
  if (OffsetCacheValid && OffsetCacheStamp == stamp) OffsetCacheStamp = TextLayoutStamp;
}

DWORD PosOffset(const TextPos *pos) {
  if (pos->page == nullptr) return pos->offset;
  DWORD start = PageStart(pos->page);
  // A mismatch means a count or link changed without TextLayoutChanged. The check walks the chain
  // on each call, so it costs what the cache saves.
  if (VerifyOffsets() && start != WalkedStart(pos->page)) {
    std::fprintf(stderr, "PosOffset: cached start %lu, walked %lu\n", static_cast<unsigned long>(start),
                 static_cast<unsigned long>(WalkedStart(pos->page)));
    std::abort();
  }
  OffsetCachePage = pos->page;
  OffsetCacheStart = start;
  OffsetCacheStamp = TextLayoutStamp;
  OffsetCacheValid = true;
  return start + pos->offset;
}

DWORD PosLine(TextPos *pos) {
  if (HexMode) return PosOffset(pos) >> 4;
  if (PeekChar(pos) == CODE_FAIL) return 0;
  const Page *page = pos->page;
  SettleLineEndsThrough(page->prev);
  DWORD before = page->prev != nullptr ? page->prev->lineEnds : 0;
  if (pos->offset == 0 || page->bytes == nullptr) return before;
  return before + CountLineEnds(page->bytes, pos->offset, nullptr);
}

int ComparePos(const TextPos *a, const TextPos *b) {
  if (a->page == b->page) return static_cast<int>(a->offset) - static_cast<int>(b->offset);
  // A position without a page sorts before one that has a page.
  if (a->page == nullptr || b->page == nullptr) return a->page == nullptr ? -1 : 1;
  return b->page->ordinal > a->page->ordinal ? -1 : 1;
}

namespace {
// Line ends 64 bytes at a time: the bytes equal to NUL, LF, CR and RS become one bit each in
// four masks, every such byte is a line end, and a CR right before an LF (inside a block or
// across two) makes one line end with it. The bytes after the last whole block go one by one.
struct LineEndTally {
  int lf = 0, cr = 0, nul = 0, rs = 0; // bytes of each kind
  int pairs = 0;                       // CR LF pairs
};

#if defined(__SSE2__)
// Whole blocks of 64 bytes; returns the bytes done, crBefore tells whether the last was CR.
// Built twice, with and without the population-count instruction, chosen at start-up.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__linux__)
__attribute__((target_clones("popcnt", "default")))
#endif
int TallyBlocksSse2(const BYTE *bytes, int n, LineEndTally &t, bool &crBefore) {
  const __m128i lfs = _mm_set1_epi8(LF), crs = _mm_set1_epi8(CR), rss = _mm_set1_epi8(RS);
  const __m128i zero = _mm_setzero_si128();
  auto bits = [](__m128i eq, int j) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(eq))) << (16 * j);
  };
  int i = 0;
  for (; i + 64 <= n; i += 64) {
    std::uint64_t lf = 0, cr = 0, nul = 0, rs = 0;
    for (int j = 0; j < 4; ++j) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i + 16 * j));
      lf |= bits(_mm_cmpeq_epi8(v, lfs), j);
      cr |= bits(_mm_cmpeq_epi8(v, crs), j);
      nul |= bits(_mm_cmpeq_epi8(v, zero), j);
      rs |= bits(_mm_cmpeq_epi8(v, rss), j);
    }
    if ((lf | cr | nul | rs) == 0) {
      crBefore = false;
      continue;
    }
    t.lf += __builtin_popcountll(lf);
    t.cr += __builtin_popcountll(cr);
    t.nul += __builtin_popcountll(nul);
    t.rs += __builtin_popcountll(rs);
    t.pairs += __builtin_popcountll(((cr << 1) | (crBefore ? 1u : 0u)) & lf);
    crBefore = (cr >> 63) != 0;
  }
  return i;
}

#if defined(__GNUC__) && defined(__x86_64__) && defined(__linux__)
#define TALLY_AVX2 1
// The same with 32-byte registers, where the processor has them; CR, NUL and RS (rare in a
// text) are counted only in the blocks that hold one of them.
__attribute__((target("avx2,popcnt"))) int TallyBlocksAvx2(const BYTE *bytes, int n, LineEndTally &t,
                                                           bool &crBefore) {
  const __m256i lfs = _mm256_set1_epi8(LF), crs = _mm256_set1_epi8(CR), rss = _mm256_set1_epi8(RS);
  const __m256i zero = _mm256_setzero_si256();
  auto bits = [](__m256i lo, __m256i hi) __attribute__((target("avx2"))) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(lo)) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(hi))) << 32;
  };
  int i = 0;
  for (; i + 64 <= n; i += 64) {
    __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(bytes + i));
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(bytes + i + 32));
    std::uint64_t lf = bits(_mm256_cmpeq_epi8(a, lfs), _mm256_cmpeq_epi8(b, lfs));
    __m256i crA = _mm256_cmpeq_epi8(a, crs), crB = _mm256_cmpeq_epi8(b, crs);
    __m256i nulA = _mm256_cmpeq_epi8(a, zero), nulB = _mm256_cmpeq_epi8(b, zero);
    __m256i rsA = _mm256_cmpeq_epi8(a, rss), rsB = _mm256_cmpeq_epi8(b, rss);
    __m256i rare = _mm256_or_si256(_mm256_or_si256(_mm256_or_si256(crA, crB), _mm256_or_si256(nulA, nulB)),
                                   _mm256_or_si256(rsA, rsB));
    t.lf += __builtin_popcountll(lf);
    if (_mm256_testz_si256(rare, rare)) {
      t.pairs += crBefore ? static_cast<int>(lf & 1) : 0;
      crBefore = false;
      continue;
    }
    std::uint64_t cr = bits(crA, crB);
    t.cr += __builtin_popcountll(cr);
    t.nul += __builtin_popcountll(bits(nulA, nulB));
    t.rs += __builtin_popcountll(bits(rsA, rsB));
    t.pairs += __builtin_popcountll(((cr << 1) | (crBefore ? 1u : 0u)) & lf);
    crBefore = (cr >> 63) != 0;
  }
  return i;
}
#endif

int TallyBlocks(const BYTE *bytes, int n, LineEndTally &t, bool &crBefore) {
#if defined(TALLY_AVX2)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2 && WideLineEndScan) return TallyBlocksAvx2(bytes, n, t, crBefore);
#endif
  return TallyBlocksSse2(bytes, n, t, crBefore);
}
#else
int TallyBlocks(const BYTE *, int, LineEndTally &, bool &) { return 0; }
#endif

LineEndTally TallyLineEnds(const BYTE *bytes, int n) {
  LineEndTally t;
  bool crBefore = false; // the byte before the next one is a CR
  for (int i = TallyBlocks(bytes, n, t, crBefore); i < n; ++i) {
    BYTE c = bytes[i];
    if (c == LF) {
      ++t.lf;
      if (crBefore) ++t.pairs;
    } else if (c == CR) {
      ++t.cr;
    } else if (c == 0) {
      ++t.nul;
    } else if (c == RS) {
      ++t.rs;
    }
    crBefore = c == CR;
  }
  return t;
}

} // namespace

WORD CountLineEnds(const BYTE *bytes, WORD length, LineEndStats *stats) {
  static_assert(CHAR_CLASS_SIZE > RS, "the line-end bytes");
  LineEndTally t = TallyLineEnds(bytes, length);
  if (stats) {
    // An LF at the start may pair with a CR before the buffer: it enters no statistic.
    bool leadingLf = length > 0 && bytes[0] == LF;
    stats->crlf += static_cast<DWORD>(t.pairs);
    stats->cr += static_cast<DWORD>(t.cr - t.pairs);
    stats->lf += static_cast<DWORD>(t.lf - t.pairs - (leadingLf ? 1 : 0));
    stats->nul += static_cast<DWORD>(t.nul);
    stats->rs += static_cast<DWORD>(t.rs);
  }
  return static_cast<WORD>(t.lf + t.cr + t.nul + t.rs - t.pairs);
}

bool TextEndsWithoutLineEnd() {
  Page *page = LastPage;
  while (page != nullptr && page->count == 0) page = page->prev;
  if (page == nullptr) return false;
  // The page found has count of at least 1, so count - 1 cannot wrap.
  TextPos last = {page, static_cast<WORD>(page->count - 1)};
  return (CharClass[PeekChar(&last)] & CC_LINEEND) == 0;
}

TextPos PosAtLine(DWORD n) {
  Page *page = FirstPage;
  if (!page || n == 0) return TextPos{page, 0};
  // Pages behind a pending carry count it without being settled on the way.
  LONG pending = 0;
  const Page *carryAfter = PendingCarry(&pending);
  DWORD extra = 0;
  while (page->next && static_cast<DWORD>(page->lineEnds + extra) < n) {
    if (page == carryAfter) extra = static_cast<DWORD>(pending);
    page = page->next;
  }
  SettleLineEndsThrough(page->prev);
  DWORD seen = page->prev ? page->prev->lineEnds : 0;
  TextPos p{page, 0};
  while (seen < n) {
    int c = GetChar(&p);
    if (c == CODE_END || c == CODE_FAIL) break;
    if (CharClass[c] & CC_LINEEND) seen++;
  }
  return p;
}

// The page holding offset (the first page whose bytes reach past it, or the end of the last
// page), as MoveForward from the text's start finds it: the walk starts at the page
// PosOffset found last when its start is known, so places near the cursor are found by a
// short walk at any size of text.
TextPos PosAtOffset(DWORD offset) {
  Page *page = FirstPage;
  DWORD start = 0;
  if (page == nullptr) return TextPos{nullptr, 0};
  if (OffsetCacheValid && OffsetCacheStamp == TextLayoutStamp) {
    page = OffsetCachePage;
    start = OffsetCacheStart;
    while (start > offset) { // bytes before the page: it has a predecessor
      page = page->prev;
      start -= page->count;
    }
  }
  while (offset - start >= page->count && page->next != nullptr) {
    start += page->count;
    page = page->next;
  }
  TextPos pos = {page, static_cast<WORD>(offset - start < page->count ? offset - start : page->count)};
  if (VerifyOffsets()) {
    TextPos walked = {FirstPage, 0};
    MoveForward(&walked, offset);
    if (walked.page != pos.page || walked.offset != pos.offset) {
      std::fprintf(stderr, "PosAtOffset: %lu found at offset %u of another page than the walk's\n",
                   static_cast<unsigned long>(offset), static_cast<unsigned>(pos.offset));
      std::abort();
    }
  }
  OffsetCachePage = page;
  OffsetCacheStart = start;
  OffsetCacheStamp = TextLayoutStamp;
  OffsetCacheValid = true;
  return pos;
}

DWORD TextLength() {
  DWORD total = 0;
  for (const Page *p = FirstPage; p != nullptr; p = p->next) total += p->count;
  return total;
}
