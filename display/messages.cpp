// The message functions: numbered strings formatted into the message field or a box.
#include "display/status.h"

#include "app/app.h"
#include "platform/kernel.h"
#include "platform/resource.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "store/clients.h"

#include <cstring>

namespace {

constexpr const char APP_TITLE[] = "Olmar"; // title of information boxes
constexpr int TITLE_SIZE = 16;              // the error title's buffer

char MessageText[MESSAGE_SIZE]; // what the message field shows
char ErrorTitle[TITLE_SIZE];    // string 314, loaded on first use
int ErrorTitleBase = 0;         // the language base ErrorTitle was loaded for

const char *BoxTitle(UINT type) {
  if (type & MB_ICONINFORMATION) return APP_TITLE;
  if (ErrorTitleBase != LanguageBase) {
    LoadMessageString(IDS_ERROR_TITLE, ErrorTitle, TITLE_SIZE);
    ErrorTitleBase = LanguageBase;
  }
  return ErrorTitle;
}

} // namespace

int LoadMessageString(int id, char *buffer, int size) {
  return LoadString(hInst, static_cast<UINT>(id + LanguageBase), buffer, size);
}

bool FormatMessageString(char *buffer, int id, std::va_list args) {
  char format[STRING_SIZE];
  if (LoadMessageString(id, format, STRING_SIZE) == 0) {
    buffer[0] = '\0';
    return false;
  }
  wvsnprintf(buffer, MESSAGE_SIZE, format, args);
  return true;
}

// Formats into a scratch buffer first: an argument may be the text the field shows now.
static bool ShowInMessageField(int style, int id, std::va_list args) {
  char text[MESSAGE_SIZE];
  if (!FormatMessageString(text, id, args)) return false;
  std::memcpy(MessageText, text, sizeof MessageText);
  SetStatusField(FIELD_MESSAGE, MessageText, style);
  return true;
}

void ShowMessage(int id, ...) {
  std::va_list args;
  va_start(args, id);
  ShowInMessageField(STYLE_ERROR, id, args);
  va_end(args);
}

int ShowStatusMessage(int style, int id, ...) {
  std::va_list args;
  va_start(args, id);
  bool shown = ShowInMessageField(style, id, args);
  va_end(args);
  return shown ? 1 : 0;
}

void ClearMessage() {
  MessageText[0] = '\0';
  SetStatusField(FIELD_MESSAGE, MessageText, STYLE_NORMAL);
}

int MessageBoxId(UINT type, int id, ...) {
  char text[MESSAGE_SIZE];
  std::va_list args;
  va_start(args, id);
  bool found = FormatMessageString(text, id, args);
  va_end(args);
  if (!found) return STRING_MISSING_RESULT;
  HWND owner = MessageBoxOwner ? MessageBoxOwner : MainWindow;
  return MessageBox(owner, text, BoxTitle(type), type);
}

namespace {

// The store's messages and texts come from here.
[[maybe_unused]] const bool MessagesRegistered = [] {
  StoreClient.showMessage = [](int id) { ShowMessage(id); };
  StoreClient.loadString = LoadMessageString;
  return true;
}();

} // namespace

namespace {
HGLOBAL MemoryReserve; // 1024 bytes, freed once when memory runs out
} // namespace

void HoldMemoryReserve() {
  if (!MemoryReserve) MemoryReserve = GlobalAlloc(GMEM_MOVEABLE, 1024);
}

void FreeMemoryReserve() {
  if (MemoryReserve) GlobalFree(MemoryReserve);
  MemoryReserve = HGLOBAL();
}

bool ReleaseMemoryReserve() {
  if (!MemoryReserve) return false;
  GlobalFree(MemoryReserve);
  MemoryReserve = HGLOBAL();
  MessageBoxId(MB_OK | MB_ICONEXCLAMATION, IDS_NOT_ENOUGH_MEMORY);
  return true;
}
