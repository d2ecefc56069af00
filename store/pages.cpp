// Creating pages and resetting the store.
#include "store/textpos.h"

#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "store/clients.h"
#include "store/heldpos.h"
#include "store/pagefile.h"

#include <array>
#include <cstdlib>
#include <cstring>

// Creates the text's pages and empties the whole store. NewPage hands out an unlinked page with a
// zero-filled buffer, which the caller links and numbers. ResetTextStore frees the chain, closes
// the page file and starts again with one empty page. Message texts are loaded once, before the
// first page is made.
char PageFileErrorText[171] = "";
char NoMemoryText[51] = "";
char FatalCaptionText[31] = "";
char FatalReloadText[61] = "";

namespace {

bool TextsLoaded = false;

struct StoreText {
  int id;       // string number relative to the language base
  char *buffer; // where it is kept
  int size;     // the buffer's size
};

void LoadStoreTexts() {
  const StoreText texts[] = {
      {IDS_PAGE_FILE_ERROR, PageFileErrorText, sizeof PageFileErrorText},
      {IDS_NO_VIRTUAL_MEMORY, NoMemoryText, sizeof NoMemoryText},
      {IDS_FATAL_TITLE, FatalCaptionText, sizeof FatalCaptionText},
      {IDS_FATAL_SAVE, FatalReloadText, sizeof FatalReloadText},
  };
  if (StoreClient.loadString)
    for (const StoreText &t : texts) StoreClient.loadString(t.id, t.buffer, t.size);
  TextsLoaded = true;
}

// Ordinals. A page linked between two gets the middle of their gap (one appended at the end
// ORDINAL_STRIDE more than the last, one put first ORDINAL_STRIDE less than the first).
// When the gap is used up, the pages of the smallest aligned range of 2^i ordinals around
// the place that is sparse enough are spread evenly over it: the range may hold at most
// (2 / 1.3)^i pages, so that the pages of a range renumbered lie at least 1.3^i apart and
// the ranges renumbered at one place grow geometrically. The cost per linked page is a few
// pages renumbered, amortised, however many are linked at one place (an order-maintenance
// scheme with thresholds), and only the pages of that range change: never the whole chain
// behind the place.
constexpr int ORDINAL_BITS = 48;
static_assert(ORDINAL_LIMIT == std::uint64_t{1} << ORDINAL_BITS);

// Pages a range of 2^level ordinals may hold after a renumbering: (2 / 1.3)^level; the whole
// range of ordinals takes any number that fits it.
std::uint64_t RangeCapacity(int level) {
  static const auto capacity = [] {
    std::array<std::uint64_t, ORDINAL_BITS + 1> c{};
    long double v = 1;
    for (int i = 0; i <= ORDINAL_BITS; ++i, v *= 2.0L / 1.3L)
      c[static_cast<std::size_t>(i)] = static_cast<std::uint64_t>(v);
    c[ORDINAL_BITS] = ORDINAL_LIMIT;
    return c;
  }();
  return capacity[static_cast<std::size_t>(level)];
}

// Renumbers the pages around `page` (linked, its ordinal not yet set), which has no room
// between its neighbours.
void RenumberAround(Page *page) {
  std::uint64_t anchor = page->prev != nullptr ? page->prev->ordinal : page->next->ordinal;
  Page *first = page;
  Page *last = page;
  std::uint64_t count = 1;
  for (int level = 1; level <= ORDINAL_BITS; ++level) {
    std::uint64_t size = std::uint64_t{1} << level;
    std::uint64_t base = anchor & ~(size - 1);
    while (first->prev != nullptr && first->prev->ordinal >= base) {
      first = first->prev;
      ++count;
    }
    while (last->next != nullptr && last->next->ordinal - base < size) {
      last = last->next;
      ++count;
    }
    if (count > RangeCapacity(level)) continue;
    std::uint64_t gap = size / count;
    std::uint64_t ordinal = base + gap / 2;
    for (Page *p = first;; p = p->next, ordinal += gap) {
      p->ordinal = ordinal;
      if (p == last) return;
    }
  }
  std::abort(); // more than 2^48 pages
}

// Gives the page just linked an ordinal between its neighbours'.
void NumberLinkedPage(Page *page) {
  const Page *prev = page->prev;
  const Page *next = page->next;
  if (prev == nullptr) {
    std::uint64_t hi = next->ordinal;
    if (hi > 0) {
      page->ordinal = hi > ORDINAL_STRIDE ? hi - ORDINAL_STRIDE : hi / 2;
      return;
    }
  } else {
    std::uint64_t lo = prev->ordinal;
    std::uint64_t room = (next != nullptr ? next->ordinal : ORDINAL_LIMIT) - lo;
    if (room >= 2) {
      page->ordinal = next == nullptr && room > ORDINAL_STRIDE ? lo + ORDINAL_STRIDE : lo + room / 2;
      return;
    }
  }
  RenumberAround(page);
}

// Releases a page's buffer and its descriptor.
void FreePage(Page *page) {
  TextLayoutChanged();
  FreePageBuffer(page);
  std::free(page);
}

} // namespace

Page *NewPage() {
  if (!TextsLoaded) LoadStoreTexts();
  Page *page = static_cast<Page *>(std::calloc(1, sizeof(Page)));
  if (page != nullptr) {
    // The first slot has offset 0, so a zeroed descriptor would seem to own it.
    page->fileOffset = NO_SLOT;
    if (AllocPageBuffer(page)) return page;
    std::free(page);
  }
  MessageBox(HWND(), NoMemoryText, nullptr, MB_ICONERROR);
  return nullptr;
}

void FreeTextStore() {
  TextLayoutChanged();
  ForgetPendingCarry();
  Page *page = FirstPage;
  while (page != nullptr) {
    Page *next = page->next;
    FreePage(page);
    page = next;
  }
  FirstPage = LastPage = nullptr;
  PageCount = 0;
  HeldCursor = HeldScreenTop = TextPos{nullptr, 0};
  std::memset(HeldMarks, 0, sizeof HeldMarks);
}

void LinkPageAfter(Page *page, Page *after) {
  TextLayoutChanged();
  page->prev = after;
  page->next = after->next;
  if (after->next) after->next->prev = page;
  else LastPage = page;
  after->next = page;
  ++PageCount;
  NumberLinkedPage(page);
}

void LinkPageBefore(Page *page, Page *before) {
  TextLayoutChanged();
  page->next = before;
  page->prev = before->prev;
  if (before->prev) before->prev->next = page;
  else FirstPage = page;
  before->prev = page;
  ++PageCount;
  NumberLinkedPage(page);
}

void ResetTextStore() {
  TextLayoutChanged();
  if (!TextsLoaded) LoadStoreTexts();
  FreeTextStore();
  if (PageFileHandle != HFILE_ERROR && PageFileClosing != nullptr) PageFileClosing();
  ClosePageFile();
  Page *page = NewPage();
  FirstPage = LastPage = page;
  PageCount = page != nullptr ? 1 : 0;
  if (page != nullptr) page->ordinal = ORDINAL_STRIDE;
  HeldCursor = HeldScreenTop = TextPos{page, 0};
  TotalLineEnds = 0;
  if (StoreClient.selectionReset) StoreClient.selectionReset();
  if (StoreClient.rowsReset) StoreClient.rowsReset();
  std::memset(HeldMarks, 0, sizeof HeldMarks);
}
