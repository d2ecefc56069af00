// The application's state (app/app.h).
#include "app/app.h"
#include "app/commandstate.h"

#include "store/clients.h"

HINSTANCE hInst;
HWND MainWindow;
int LanguageBase = LANG_ENGLISH_BASE;
WORD VersionWord = VERSION_NEW_LOOK;
int BusyLevel;
int BusyNesting;
bool InterruptRequest;
bool IdleRefreshPending;
bool QuoteNextChar;
bool CompletionRunning;
bool CaretHiddenForErase;
bool PagingDisabled;
bool PrintOnStart;
bool OpenReadOnly;
HWND CommandLineWindow;
CommandStateClients CommandState;

namespace {

// The store's boxes belong to the main window; the end of the session stops its paging.
[[maybe_unused]] const bool AppRegistered = [] {
  StoreClient.boxOwner = [] { return MainWindow; };
  StoreClient.pagingDisabled = [] { return PagingDisabled; };
  return true;
}();

} // namespace
