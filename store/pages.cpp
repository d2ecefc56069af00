// Creating pages and resetting the store.
#include "store/textpos.h"

#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "store/clients.h"
#include "store/heldpos.h"
#include "store/pagefile.h"

#include <cstdlib>
#include <cstring>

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
}

void LinkPageBefore(Page *page, Page *before) {
  TextLayoutChanged();
  page->next = before;
  page->prev = before->prev;
  if (before->prev) before->prev->next = page;
  else FirstPage = page;
  before->prev = page;
}

void ResetTextStore() {
  TextLayoutChanged();
  if (!TextsLoaded) LoadStoreTexts();
  FreeTextStore();
  if (PageFileHandle != HFILE_ERROR && PageFileClosing != nullptr) PageFileClosing();
  ClosePageFile();
  Page *page = NewPage();
  FirstPage = LastPage = page;
  if (page != nullptr) page->ordinal = 1;
  HeldCursor = HeldScreenTop = TextPos{page, 0};
  TotalLineEnds = 0;
  if (StoreClient.selectionReset) StoreClient.selectionReset();
  if (StoreClient.rowsReset) StoreClient.rowsReset();
  std::memset(HeldMarks, 0, sizeof HeldMarks);
}
