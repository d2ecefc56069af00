// Creating pages and resetting the store.
#include "store/textpos.h"

#include "command/interp.h"
#include "command/selection.h"
#include "display/screenrows.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "shell/shell.h"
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
  UINT id;      // string number relative to the language base
  char *buffer; // where it is kept
  int size;     // the buffer's size
};

void LoadStoreTexts() {
  const StoreText texts[] = {
      {120, PageFileErrorText, sizeof PageFileErrorText},
      {121, NoMemoryText, sizeof NoMemoryText},
      {123, FatalCaptionText, sizeof FatalCaptionText},
      {124, FatalReloadText, sizeof FatalReloadText},
  };
  for (const StoreText &t : texts)
    LoadString(hInst, t.id + static_cast<UINT>(LanguageBase), t.buffer, t.size);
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
  Page *page = FirstPage;
  while (page != nullptr) {
    Page *next = page->next;
    FreePage(page);
    page = next;
  }
  FirstPage = LastPage = nullptr;
  Cursor = ScreenTop = TextPos{nullptr, 0};
  std::memset(MarkTable, 0, sizeof MarkTable);
}

void ResetTextStore() {
  TextLayoutChanged();
  if (!TextsLoaded) LoadStoreTexts();
  FreeTextStore();
  ClosePageFile();
  Page *page = NewPage();
  FirstPage = LastPage = page;
  if (page != nullptr) page->ordinal = 1;
  Cursor = ScreenTop = TextPos{page, 0};
  TotalLineEnds = 0;
  ClearSelection(SEL_QUIET);
  FirstLineNumber = 0;
  if (ScreenRows != nullptr)
    std::memset(ScreenRows, 0, sizeof(ScreenRow) * static_cast<std::size_t>(RowCount + ROW_TABLE_EXTRA));
  std::memset(MarkTable, 0, sizeof MarkTable);
}
