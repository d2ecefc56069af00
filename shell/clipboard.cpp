// Copy, cut and paste of the selection through the clipboard, and copying the status
// line's message field.
//
// Clipboard block written by copy (GMEM_MOVEABLE | GMEM_ZEROINIT, selection length L + 20):
//   without a NUL byte in the selection: the L bytes, then zeros (the text ends there);
//   with the first NUL at offset k:
//     0       k   the bytes before the first NUL
//     k       1   the NUL (other programs see the text up to here)
//     k+1     13  the marker "Olmar binary:" (no NUL of its own)
//     k+14    4   N = L - k, unsigned 32-bit little-endian
//     k+18    N   the bytes from the first NUL (included again) to the end
//     k+18+N  2   zeros
// The format is CF_TEXT in the ANSI character set, CF_OEMTEXT in the DOS and EBCDIC sets
// and CF_UTF8TEXT in UTF-8; paste asks for the same, so the system converts between them. Paste trusts
// nothing in the block: the marker, the count and the end are checked against its size.
#include "shell/clipboard.h"

#include "app/pump.h"
#include "command/desktopkeys.h"
#include "command/interp.h"
#include "command/motion.h"
#include "command/registers.h"
#include "command/selection.h"
#include "display/caret.h"
#include "display/status.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "shell/menus.h"
#include "store/charclass.h"
#include "store/textpos.h"
#include "undo/undo.h"

#include <cstring>
#include <string>

namespace {

constexpr char MARKER[] = "Olmar binary:";
constexpr DWORD MARKER_LENGTH = 13;
constexpr DWORD COUNT_AT = 1 + MARKER_LENGTH;   // the count, from the first NUL
constexpr DWORD TRAILER_DATA_AT = COUNT_AT + 4; // the bytes from the first NUL
constexpr DWORD BLOCK_EXTRA = 20;               // block size = selection length + 20
constexpr DWORD MARKER_NEEDS = BLOCK_EXTRA;     // k + 20 must fit in the block
static_assert(sizeof MARKER - 1 == MARKER_LENGTH, "the marker has 13 bytes");

constexpr unsigned char OPEN_GUILLEMET = 171;  // «
constexpr unsigned char CLOSE_GUILLEMET = 187; // »

UINT TextFormat() {
  if (CharSetMode == CHARSET_UTF8) return CF_UTF8TEXT;
  return CharSetMode == CHARSET_ANSI ? CF_TEXT : CF_OEMTEXT;
}

int Warn(int id) {
  MessageBoxId(MB_ICONWARNING, id);
  return 0;
}

// Copies length bytes of the text from start to dest; false when a page cannot be read.
bool CopyText(TextPos start, DWORD length, BYTE *dest) {
  for (DWORD done = 0; done < length;) {
    int c = PeekChar(&start);
    if (c == CODE_END || c == CODE_FAIL || !start.page->bytes) return false;
    DWORD run = static_cast<DWORD>(start.page->count - start.offset);
    if (run > length - done) run = length - done;
    std::memcpy(dest + done, start.page->bytes + start.offset, run);
    done += run;
    MoveForward(&start, run);
  }
  return true;
}

void PutCount(BYTE *at, DWORD n) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<BYTE>(n >> (8 * i));
}

DWORD GetCount(const BYTE *at) {
  DWORD n = 0;
  for (int i = 3; i >= 0; --i) n = (n << 8) | at[i];
  return n;
}

// Fills the block for the selection; false when the user cancels at the NUL question or
// the text cannot be read (the store has reported that).
bool FillBlock(BYTE *block, DWORD length) {
  if (!CopyText(SelectionStart, length, block)) return false;
  const void *nul = std::memchr(block, 0, length);
  if (!nul) return true;
  if (MessageBoxId(MB_ICONINFORMATION | MB_OKCANCEL, IDS_CLIP_NULL_BYTES) == IDCANCEL) return false;
  DWORD k = static_cast<DWORD>(static_cast<const BYTE *>(nul) - block);
  DWORD rest = length - k;
  std::memmove(block + k + TRAILER_DATA_AT, block + k, rest);
  std::memcpy(block + k + 1, MARKER, MARKER_LENGTH);
  PutCount(block + k + COUNT_AT, rest);
  return true;
}

// Hands a filled, unlocked block to the clipboard; the block is freed on failure.
int Publish(HGLOBAL block, UINT format) {
  if (!OpenClipboard(MainWindow)) {
    GlobalFree(block);
    return Warn(IDS_CLIP_CANNOT_OPEN);
  }
  if (!EmptyClipboard()) {
    CloseClipboard();
    GlobalFree(block);
    return Warn(IDS_CLIP_CANNOT_EMPTY);
  }
  if (!SetClipboardData(format, block)) {
    CloseClipboard();
    GlobalFree(block);
    return Warn(IDS_CLIP_CANNOT_ALLOCATE);
  }
  CloseClipboard();
  UpdateCommandState();
  return 1;
}

// The bytes a clipboard block stands for, copied out into a block of our own, so that the
// clipboard is closed again before the (long, message-pumping) insertion runs.
HGLOBAL TakeText(const BYTE *data, DWORD size, DWORD *length) {
  const void *nul = std::memchr(data, 0, size);
  DWORD k = nul ? static_cast<DWORD>(static_cast<const BYTE *>(nul) - data) : size;
  DWORD extra = 0;
  const BYTE *extraFrom = nullptr;
  if (nul && static_cast<unsigned long long>(k) + MARKER_NEEDS <= size &&
      std::memcmp(data + k + 1, MARKER, MARKER_LENGTH) == 0) {
    DWORD n = GetCount(data + k + COUNT_AT);
    if (static_cast<unsigned long long>(k) + TRAILER_DATA_AT + n <= size) {
      extra = n;
      extraFrom = data + k + TRAILER_DATA_AT;
    }
  }
  *length = k + extra;
  HGLOBAL own = GlobalAlloc(GMEM_MOVEABLE, *length ? *length : 1);
  if (!own) return HGLOBAL();
  BYTE *to = static_cast<BYTE *>(GlobalLock(own));
  if (!to) {
    GlobalFree(own);
    return HGLOBAL();
  }
  std::memcpy(to, data, k);
  if (extra) std::memcpy(to + k, extraFrom, extra);
  GlobalUnlock(own);
  return own;
}

// Opens the clipboard and copies its text out; 0 after reporting the failure.
HGLOBAL ReadClipboardText(DWORD *length) {
  if (!OpenClipboard(MainWindow)) {
    Warn(IDS_CLIP_CANNOT_OPEN);
    return HGLOBAL();
  }
  HGLOBAL data = GetClipboardData(TextFormat());
  if (!data) {
    CloseClipboard();
    ShowMessage(IDS_CLIP_NO_TEXT);
    return HGLOBAL();
  }
  DWORD size = GlobalSize(data);
  const BYTE *bytes = static_cast<const BYTE *>(GlobalLock(data));
  if (!bytes) {
    CloseClipboard();
    Warn(IDS_CLIP_CANNOT_LOCK);
    return HGLOBAL();
  }
  HGLOBAL own = TakeText(bytes, size, length);
  GlobalUnlock(data);
  CloseClipboard();
  if (!own) Warn(IDS_CLIP_CANNOT_ALLOCATE);
  return own;
}

} // namespace

int CopySelection() {
  if (SelectionLength == 0) {
    ShowMessage(IDS_NOTHING_SELECTED);
    return 0;
  }
  DWORD length = SelectionLength;
  HGLOBAL block = GlobalAlloc(GMEM_ZEROINIT | GMEM_MOVEABLE, length + BLOCK_EXTRA);
  if (!block) return Warn(IDS_CLIP_CANNOT_ALLOCATE);
  BYTE *bytes = static_cast<BYTE *>(GlobalLock(block));
  if (!bytes) {
    GlobalFree(block);
    return Warn(IDS_CLIP_CANNOT_LOCK);
  }
  bool filled = FillBlock(bytes, length);
  GlobalUnlock(block);
  if (!filled) {
    GlobalFree(block);
    return 0;
  }
  return Publish(block, TextFormat());
}

int CutSelection() {
  if (SelectionLength == 0) {
    ShowMessage(IDS_NOTHING_SELECTED);
    return 0;
  }
  if (ChangeRefused()) return 0;
  if (!CopySelection()) return 0;
  StartUndoStep();
  DeleteSelection(DS_DISPLAY | DS_UNDO_KIND);
  RefreshDesiredX();
  ShowEditCaret();
  return 1;
}

int PasteClipboard() {
  if (ChangeRefused()) return 0;
  DWORD length = 0;
  HGLOBAL text = ReadClipboardText(&length);
  if (!text) return 0;
  StartUndoStep();
  if (SelectionLength) {
    WORD mode = Mode;
    if (Mode != MODE_INSERT && Mode != MODE_REPLACE) SetMode(MODE_INSERT);
    DeleteSelection(DS_DISPLAY | DS_UNDO_KIND);
    SetMode(mode);
  }
  RemoveCaret();
  if (length) {
    const BYTE *bytes = static_cast<const BYTE *>(GlobalLock(text));
    if (bytes) InsertBlock(bytes, length, IB_FIT);
    GlobalUnlock(text);
  }
  GlobalFree(text);
  RefreshDesiredX();
  ShowEditCaret();
  return 1;
}

namespace {
// A larger selection is not offered: it would be copied out at every change.
constexpr DWORD PRIMARY_LIMIT = 4u << 20;
TextPos OfferedStart{};
DWORD OfferedLength = 0;
} // namespace

void OfferPrimarySelection() {
  if (SelectionLength == 0 || SelectionLength > PRIMARY_LIMIT || Dragging) return;
  if (OfferedLength == SelectionLength && OfferedStart.page == SelectionStart.page &&
      OfferedStart.offset == SelectionStart.offset)
    return;
  std::string bytes(SelectionLength, '\0');
  if (!CopyText(SelectionStart, SelectionLength, reinterpret_cast<BYTE *>(bytes.data()))) return;
  OfferedStart = SelectionStart;
  OfferedLength = SelectionLength;
  SetPrimarySelection(TextFormat(), bytes.data(), SelectionLength);
}

int PastePrimarySelection() {
  if (ChangeRefused()) return 0;
  DWORD length = 0;
  HGLOBAL text = GetPrimarySelection(TextFormat(), &length);
  if (!text) {
    MessageBeep(0);
    return 0;
  }
  StartUndoStep();
  RemoveCaret();
  if (const BYTE *bytes = static_cast<const BYTE *>(GlobalLock(text))) {
    InsertBlock(bytes, length, IB_FIT);
    GlobalUnlock(text);
  }
  GlobalFree(text);
  RefreshDesiredX();
  ShowEditCaret();
  return 1;
}

int CopyStatusField(int command) {
  if (command != IDM_COPY_STATUS_FIELD && command != IDM_COPY_FILE_NAME) return 0;
  std::string field = StatusFieldText(FIELD_MESSAGE);
  std::size_t from = 0, to = field.size();
  if (command == IDM_COPY_FILE_NAME) {
    std::size_t open = field.find(static_cast<char>(OPEN_GUILLEMET));
    std::size_t close = field.rfind(static_cast<char>(CLOSE_GUILLEMET));
    if (open == std::string::npos || close == std::string::npos || close < open) return 0;
    from = open + 1;
    to = close;
  }
  DWORD length = static_cast<DWORD>(to - from);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, length + 1);
  if (!block) return Warn(IDS_CLIP_CANNOT_ALLOCATE);
  char *bytes = static_cast<char *>(GlobalLock(block));
  if (!bytes) {
    GlobalFree(block);
    return Warn(IDS_CLIP_CANNOT_LOCK);
  }
  std::memcpy(bytes, field.data() + from, length);
  bytes[length] = 0;
  GlobalUnlock(block);
  return Publish(block, CF_TEXT);
}

namespace {

// When the queue has settled before a wait, the selection is offered as PRIMARY.
[[maybe_unused]] const bool ClipboardPumped = [] {
  PumpClient.queueSettled = OfferPrimarySelection;
  return true;
}();

} // namespace
