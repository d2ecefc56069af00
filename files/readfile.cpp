// The edit read and the insert read. Both run the same loop: the file is read in blocks of
// 64 KB and copied page by page into the page buffers, a CR at a page's end held back and written again as
// the first byte of the next page (so a CR LF pair never straddles pages), line ends counted per page, and
// the message pump run after every page so the user can scroll, interrupt or close.
#include "files/readfile.h"

#include "app/commandstate.h"
#include "app/options.h"
#include "app/pump.h"
#include "command/interp.h"
#include "command/motion.h"
#include "command/selection.h"
#include "display/caret.h"
#include "display/modes.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "excmd/excmd.h"
#include "files/arglist.h"
#include "files/filemsg.h"
#include "files/writefile.h"
#include "platform/cmdargs.h"
#include "platform/filereplace.h"
#include "platform/kernel.h"
#include "platform/shell.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "search/regex.h"
#include "settings/settings.h"
#include "store/changetext.h"
#include "store/charclass.h"
#include "store/pagefile.h"
#include "store/utf8.h"
#include "undo/undo.h"

#include <cstring>
#include <memory>
#include <string>

char CurrentName[NAME_SIZE];
bool ReadOnlyFile;
bool NotEdited;
bool Modified;
int NewlineCode = CODE_NEWLINE;
const char *LineEndSuffix = "";
bool ReadingFile;
std::uint32_t StartOffset;
AlternateRecord AlternateFile;
bool AlternateArgFlag;
TextPos InsertPoint;
bool ReadOnlyDialogChoice;
char DialogFileName[NAME_SIZE];

namespace {

constexpr std::int64_t BUSY_GREY_SIZE = 50000; // larger reads grey the toolbar
constexpr UINT READ_BLOCK = 65536;             // bytes asked of the file at a time

// The line-end style of an edit read.
struct LineEndStyle {
  int code;           // NewlineCode
  const char *suffix; // LineEndSuffix
};
constexpr LineEndStyle LineEndStyles[] = {{CODE_NEWLINE, ""}, {13, " [Cr]"}, {10, " [Lf]"}};
static_assert(sizeof LineEndStyles / sizeof LineEndStyles[0] == 3);

char StatusText[STATUS_TEXT_SIZE]; // the reading and final messages

// State of one run of the read loop.
struct ReadLoop {
  HFILE file;             // the open file
  std::int64_t remaining; // bytes still to read
  Page *page;             // the page being filled
  bool used;              // page holds bytes of this read already
  DWORD total;            // line ends read
  DWORD running;          // cumulative line ends up to the end of page
  int lastByte;           // last byte read, -1 before any
  LineEndStats stats;     // line-end statistics of the bytes read
  bool memoryFailed;      // NewPage failed
  bool interrupted;       // the user interrupted
  bool windowGone;        // the main window was destroyed
  bool detect;            // the bytes are checked for UTF-8 (an edit read in a UTF-8 locale)
  bool decided;           // the first page has chosen the mode
  Utf8Check utf8;         // the check so far
  BYTE *block;            // READ_BLOCK bytes read from the file ahead of the pages
  UINT blockFill;         // bytes in block
  UINT blockUsed;         // bytes of them given to pages
  bool readFailed;        // a read of the file failed: no more bytes come
};

// Up to want bytes of the file into dest through the block buffer; the bytes given, 0 at the
// end of the file, HFILE_ERROR when a read failed. The bytes given before a failure are
// given; the call after them reports it (the read ends there, as it did page by page).
int ReadBytes(ReadLoop &r, BYTE *dest, UINT want) {
  UINT given = 0;
  while (given < want) {
    if (r.blockUsed == r.blockFill) {
      std::int64_t ask = r.remaining - given < READ_BLOCK ? r.remaining - given : READ_BLOCK;
      int got = ask > 0 && !r.readFailed ? _lread(r.file, r.block, static_cast<UINT>(ask)) : 0;
      if (got < 0 || r.readFailed) {
        r.readFailed = true;
        got = HFILE_ERROR;
      }
      if (got <= 0) return given > 0 ? static_cast<int>(given) : got;
      r.blockFill = static_cast<UINT>(got);
      r.blockUsed = 0;
    }
    UINT n = r.blockFill - r.blockUsed < want - given ? r.blockFill - r.blockUsed : want - given;
    std::memcpy(dest + given, r.block + r.blockUsed, n);
    r.blockUsed += n;
    given += n;
  }
  return static_cast<int>(given);
}

// True when texts are edited as UTF-8 where their bytes allow it: a UTF-8 locale and the
// profile's DetectUtf8.
bool DetectingUtf8() { return DetectUtf8 && LocaleIsUtf8(); }

// Leaves UTF-8 mode for the one-byte mode last in force (a file that is not UTF-8).
void LeaveUtf8Mode() {
  if (CharSetMode != CHARSET_UTF8) return;
  SetCharSetMode(ByteCharSetMode, CHARSET_TOOLBAR);
  RedrawAll();
}

// The UTF-8 check of an edit read, fed each page as it is read: the first page chooses
// UTF-8 mode when its bytes are valid (so the first screen is drawn as characters); the
// first invalid sequence on any later page, or a sequence left open at the end, gives the
// text back to the one-byte mode. No byte is read twice.
void FollowUtf8Check(ReadLoop &r, const BYTE *bytes, WORD count, bool last) {
  if (!r.detect) return;
  bool valid = FeedUtf8Check(&r.utf8, bytes, count);
  if (valid && last) valid = EndUtf8Check(&r.utf8);
  if (!valid) {
    r.detect = false;
    LeaveUtf8Mode();
    return;
  }
  if (!r.decided) {
    r.decided = true;
    if (CharSetMode != CHARSET_UTF8) SetCharSetMode(CHARSET_UTF8, CHARSET_TOOLBAR);
  }
}

int StyleIndex(const LineEndStats &s) {
  if (s.crlf > 0 || (s.cr == 0 && s.lf == 0)) return 0;
  return s.cr > s.lf ? 1 : 2;
}

// Fills one page; false when the loop must end.
bool ReadOnePage(ReadLoop &r, int &carry) {
  TextLayoutChanged();
  if (r.used) {
    Page *next = NewPage();
    if (!next) {
      r.memoryFailed = true;
      return false;
    }
    LinkPageAfter(next, r.page);
    r.page = next;
  }
  r.used = true;
  Page *p = r.page;
  p->bytes[0] = CR; // the carried CR, or overwritten by the read
  p->flags &= static_cast<BYTE>(~PAGE_SAVED);
  std::int64_t want = PAGE_SIZE - carry;
  if (want > r.remaining) want = r.remaining; // a file that grows while it is read ends where it was
  int got = ReadBytes(r, p->bytes + carry, static_cast<UINT>(want));
  if (got <= 0) {
    // A read error: a CR carried from the page before stays in the text.
    p->count = static_cast<WORD>(carry);
    WORD ends = CountLineEnds(p->bytes, p->count, &r.stats);
    r.total += ends;
    r.running += ends;
    p->lineEnds = r.running;
    FollowUtf8Check(r, p->bytes, p->count, true);
    if (carry) r.lastByte = CR;
    carry = 0;
    return false;
  }
  r.remaining -= got;
  int count = got + carry;
  carry = (r.remaining > 0 && p->bytes[count - 1] == CR) ? 1 : 0;
  count -= carry;
  p->count = static_cast<WORD>(count);
  if (count > 0) r.lastByte = p->bytes[count - 1];
  WORD ends = CountLineEnds(p->bytes, p->count, &r.stats);
  r.total += ends;
  r.running += ends;
  p->lineEnds = r.running;
  FollowUtf8Check(r, p->bytes, p->count, r.remaining == 0);
  HWND window = MainWindow;
  PumpIfDue();
  if (window && !MainWindow) {
    r.windowGone = true;
    return false;
  }
  if (InterruptRequest) {
    r.interrupted = true;
    return false;
  }
  return true;
}

void RunReadLoop(ReadLoop &r, std::int64_t size) {
  r.remaining = size;
  r.total = 0;
  r.lastByte = -1;
  r.stats = LineEndStats{};
  r.memoryFailed = r.interrupted = r.windowGone = false;
  InterruptRequest = false;
  BeginBusy(size > BUSY_GREY_SIZE ? 1 : 0);
  ReadingFile = true;
  int carry = 0;
  std::unique_ptr<BYTE[]> block = std::make_unique_for_overwrite<BYTE[]>(READ_BLOCK);
  r.block = block.get();
  r.blockFill = r.blockUsed = 0;
  r.readFailed = false;
  while (r.remaining > 0 && ReadOnePage(r, carry)) {}
  if (r.remaining == 0 && !r.decided) FollowUtf8Check(r, nullptr, 0, true); // an empty file
  ReadingFile = false;
}

// Puts the counts read right in the pages behind the last page read and in the total.
void AccountForRead(ReadLoop &r) {
  for (Page *p = r.page->next; p; p = p->next) p->lineEnds += r.total;
  TotalLineEnds += static_cast<LONG>(r.total);
}

// Gives up the bytes of an insert read that ran out of memory: its pages stay in the
// chain, empty, and the line counts are those from before the read.
void DropInsertedPages(Page *first, ReadLoop &r, DWORD before) {
  TextLayoutChanged();
  for (Page *p = first;; p = p->next) {
    p->count = 0;
    p->lineEnds = before;
    if (p == r.page) break;
  }
  r.total = 0;
}

void ShowReadMessage(const char *name, ReadLoop &r, std::int64_t bytesRead, bool edit) {
  FormatNameMessage(StatusText, name);
  if (edit) {
    if (ReadOnlyFile) AppendMessageString(StatusText, 282);
    const LineEndStyle &style = LineEndStyles[StyleIndex(r.stats)];
    NewlineCode = style.code;
    LineEndSuffix = style.suffix;
    AppendText(StatusText, LineEndSuffix);
  }
  DWORD lines = r.total + (r.lastByte >= 0 && !(CharClass[r.lastByte] & CC_LINEEND) ? 1 : 0);
  AppendCounts(StatusText, lines, static_cast<DWORD>(bytesRead));
  SetStatusField(FIELD_MESSAGE, StatusText, STYLE_NORMAL);
}

// Reports an early end; true when the text was replaced by an empty one.
bool ReportEarlyEnd(ReadLoop &r, bool edit) {
  if (r.memoryFailed) {
    if (edit) NewUntitledText(MainWindow, false);
    return edit;
  }
  if (r.interrupted) ShowMessage(IDS_INTERRUPT);
  else MessageBox(MainWindow, "Read Error", nullptr, MB_OK | MB_ICONERROR);
  if (edit) NotEdited = true;
  return false;
}

void ShowReadingMessage(const char *name) {
  FormatNameMessage(StatusText, name);
  AppendMessageString(StatusText, 286);
  SetStatusField(FIELD_MESSAGE, StatusText, STYLE_PROGRESS);
}

void SetDrops(bool accept) {
  if (MainWindow) DragAcceptFiles(MainWindow, accept ? TRUE : FALSE);
}

// The end of both kinds of read.
bool FinishRead(bool insert, bool opened, bool afterTop, bool busy) {
  if (insert) {
    TextPos before = Cursor;
    if (opened && afterTop && StepBack(&before) != CODE_END) {
      InvalidateSpan(before, 1, 0x0F);
      if (MainWindow) UpdateWindow(MainWindow);
    } else {
      CentreOn(Cursor);
    }
  } else {
    PlaceCursorAtOffset(StartOffset);
  }
  UpdateScrollBar();
  if (busy) EndBusy();
  if (Mode != MODE_COMMAND && !DefaultInsert) {
    SetMode(MODE_COMMAND);
    SetPointer(8);
  }
  if (HexMode) {
    FollowCursor(Cursor);
    ShowEditCaret();
  } else {
    Motion(1, '^', 0);
  }
  SetDrops(true);
  return opened;
}

// The size of a file, or a negative value when it cannot be had.
std::int64_t FileSize(HFILE file) {
  LONG end = _llseek(file, 0, FILE_END);
  if (end == HFILE_ERROR) return -1;
  _llseek(file, 0, FILE_BEGIN);
  return end;
}

// True (and the file closed, the refusal shown) when a file is too large for the store.
bool RefuseLargeFile(const char *name, HFILE file, std::int64_t size, std::int64_t room) {
  if (size >= 0 && size <= room) return false;
  _lclose(file);
  ShowTooLarge(name);
  return true;
}

bool OpenForReading(const char *name, HFILE *file, UINT *error) {
  char openName[NAME_SIZE + 2];
  if (!FormOpenName(name, openName, sizeof openName)) {
    *error = DOSERR_PATH_NOT_FOUND;
    return false;
  }
  OFSTRUCT of;
  *file = OpenFile(openName, &of, OF_READ);
  *error = of.nErrCode;
  return *file != HFILE_ERROR;
}

void OpenFailureEdit(const char *name, UINT error, bool readOnlyRead) {
  NotEdited = true;
  ChooseModeForNewText();
  PutSingleEmptyLine();
  NewlineCode = NewTextLineEndCode();
  LineEndSuffix = "";
  if (error == DOSERR_FILE_NOT_FOUND) {
    FormatNameMessage(StatusText, name);
    AppendMessageString(StatusText, 285);
    if (readOnlyRead) AppendMessageString(StatusText, 282);
    ReadOnlyFile = readOnlyRead;
    SetStatusField(FIELD_MESSAGE, StatusText, STYLE_NORMAL);
  } else {
    ShowFileError(name, static_cast<int>(error), DOSERR_HIGHEST);
  }
}

bool EditRead(const char *requested) {
  SetQuitWarned(0);
  if (requested && std::strlen(requested) >= NAME_SIZE) {
    ShowFileError(requested, DOSERR_PATH_NOT_FOUND, DOSERR_HIGHEST);
    return false;
  }
  if (!QuerySaveChanges(MainWindow, 0)) {
    if (requested && *requested) RememberAlternate(requested, nullptr);
    return false;
  }
  bool readOnlyRead = OpenReadOnly || readonly || viewonly;
  char name[NAME_SIZE];
  if (!requested || !*requested) {
    char cwd[NAME_SIZE];
    bool haveCwd = DosGetCwd(cwd, sizeof cwd) != nullptr;
    if (!AskFileToOpen(FILEDLG_OPEN)) {
      if (haveCwd) DosChDir(cwd);
      return false;
    }
    std::strcpy(name, DialogFileName);
    readOnlyRead = readOnlyRead || ReadOnlyDialogChoice;
    ArgCurrent = ArgIndex(name);
  } else {
    std::strcpy(name, requested);
  }

  // "-" is the copy of standard input made at the start: read as an untitled text.
  const char *source = name;
  bool fromInput = std::strcmp(name, "-") == 0 && StandardInputCopy();
  if (fromInput) source = StandardInputCopy();

  if (!fromInput) OfferInterruptedRewrite(name);

  // A file the store cannot hold is refused before the current text is touched.
  HFILE file;
  UINT error;
  bool opened = OpenForReading(source, &file, &error);
  std::int64_t size = opened ? FileSize(file) : 0;
  if (opened && RefuseLargeFile(name, file, size, MAX_TEXT_SIZE)) return false;

  int alternateMode = AlternateFile.charSetMode;
  NotEdited = false;
  Modified = false;
  SetCommandDisabled(BTN_SAVE, true);
  ResetUndo();
  if (std::strcmp(name, CurrentName) != 0 && (CurrentName[0] || AlternateArgFlag))
    RememberAlternate(CurrentName, &Cursor);
  if (fromInput) CurrentName[0] = 0;
  else std::strcpy(CurrentName, name);
  UpdateCaption(true);
  SetDrops(false);
  ShowReadingMessage(name);
  ResetTextStore();
  ClearPatternMarks(); // the group marks pointed into the old text

  if (!opened || !FirstPage) {
    if (opened) _lclose(file);
    OpenFailureEdit(name, opened ? DOSERR_NOT_ENOUGH_MEMORY : error, readOnlyRead);
    return FinishRead(false, false, false, false);
  }
  UINT attributes = 0;
  ReadOnlyFile =
      readOnlyRead || (!fromInput && DosGetFileAttr(name, &attributes) == 0 && (attributes & FA_READONLY));
  TotalLineEnds = 0;
  if (AlternateArgFlag) SetCharSetMode(static_cast<WORD>(alternateMode), CHARSET_TOOLBAR);

  ReadLoop r{};
  // The alternate file comes back in the mode it had; any other file is checked for UTF-8.
  r.detect = !AlternateArgFlag && DetectingUtf8();
  if (!AlternateArgFlag && !r.detect) LeaveUtf8Mode();
  r.file = file;
  r.page = FirstPage;
  r.running = 0;
  RunReadLoop(r, size);
  if (r.windowGone) {
    _lclose(file);
    SetDrops(true);
    return false;
  }
  _lclose(file);
  TakeCurrentFileStamp();
  if (!fromInput) AddRecentFile(name);
  std::int64_t bytesRead = size - r.remaining;
  ShowReadMessage(name, r, bytesRead, true);
  bool replaced = false;
  if (r.remaining > 0) replaced = ReportEarlyEnd(r, true);
  if (!replaced) AccountForRead(r);
  return FinishRead(false, true, false, true);
}

// Splits the cursor's page at the insertion point; false when no page could be had.
bool SplitAtInsertPoint(DWORD *before) {
  TextLayoutChanged();
  SettleAllLineEnds(); // the pages read are counted from the counts around them
  Page *cp = Cursor.page;
  WORD off = Cursor.offset;
  if (!cp->bytes && !ReloadPage(cp)) return false;
  if (off != 0 && off != cp->count) {
    Page *np = NewPage();
    if (!np) return false;
    WORD moved = static_cast<WORD>(cp->count - off);
    std::memcpy(np->bytes, cp->bytes + off, moved);
    np->count = moved;
    np->lineEnds = cp->lineEnds;
    cp->lineEnds -= CountLineEnds(cp->bytes + off, moved, nullptr);
    cp->count = off;
    cp->flags &= static_cast<BYTE>(~PAGE_SAVED);
    LinkPageAfter(np, cp);
    MoveHeldPositions(cp, off, np, 0); // marks, ScreenTop and rows go with their bytes
    if (SelectionStart.page == cp && SelectionStart.offset >= off)
      MoveSelectionStart(TextPos{np, static_cast<WORD>(SelectionStart.offset - off)});
  }
  if (off != 0 && off == cp->count && cp->next) {
    // The pages go in behind cp: what is held at its end belongs to the next page's start.
    MoveHeldPositions(cp, off, cp->next, 0);
    if (SelectionStart.page == cp && SelectionStart.offset == off) MoveSelectionStart(TextPos{cp->next, 0});
  }
  if (off != 0) *before = cp->lineEnds;
  else *before = cp->prev ? cp->prev->lineEnds : 0;
  return true;
}

// The byte behind a seam of an insert read (at after) and the one before it: a CR and an
// LF in different pages form one line end that the pages' counts take for two.
bool SplitPairAt(TextPos after, Page **crPage, Page **lfPage) {
  TextPos before = after;
  if (MoveBack(&before, 1) != 1 || PeekChar(&before) != CR) return false;
  if (PeekChar(&after) != LF || after.page == before.page) return false;
  *crPage = before.page;
  *lfPage = after.page;
  return true;
}

// A file read in behind a CR of the text that starts with an LF, or ending with a CR in
// front of an LF of the text, completes a CR LF pair across a page end: the recount joins
// such pairs into one page and counts them once, so "$" and the line numbers stay right.
void JoinPairsAtTheSeams(TextPos start, DWORD length) {
  TextPos end = start;
  MoveForward(&end, length);
  bool split = false;
  for (TextPos seam : {start, end}) {
    Page *crPage, *lfPage;
    if (!SplitPairAt(seam, &crPage, &lfPage)) continue;
    crPage->flags |= PAGE_RECOUNT;
    lfPage->flags |= PAGE_RECOUNT;
    split = true;
  }
  if (split) RecountLineEnds();
}

bool InsertRead(const char *requested) {
  char name[NAME_SIZE];
  if (!requested || !*requested) {
    if (viewonly) {
      ShowMessage(IDS_CANNOT_CHANGE);
      return false;
    }
    if (!AskFileToOpen(FILEDLG_INSERT)) return false;
    std::strcpy(name, DialogFileName);
  } else {
    if (std::strlen(requested) >= NAME_SIZE) {
      ShowFileError(requested, DOSERR_PATH_NOT_FOUND, DOSERR_HIGHEST);
      return false;
    }
    std::strcpy(name, requested);
  }
  RememberAlternate(name, nullptr);
  if (viewonly) {
    ShowMessage(IDS_CANNOT_CHANGE);
    return false;
  }
  SetDrops(false);
  ShowReadingMessage(name);
  HFILE file;
  UINT error;
  if (!OpenForReading(name, &file, &error)) {
    ShowFileError(name, static_cast<int>(error), DOSERR_HIGHEST);
    return FinishRead(true, false, false, false);
  }
  std::int64_t size = FileSize(file);
  if (RefuseLargeFile(name, file, size, static_cast<std::int64_t>(MAX_TEXT_SIZE) - TextLength())) {
    SetDrops(true);
    return false;
  }
  SetCursor(InsertPoint);
  bool afterTop = ComparePos(&InsertPoint, &ScreenTop) > 0;
  DWORD before = 0;
  if (!SplitAtInsertPoint(&before)) {
    _lclose(file);
    MessageBoxId(MB_OK | MB_ICONSTOP, IDS_NOT_ENOUGH_MEMORY);
    SetDrops(true);
    return false;
  }
  Page *cp = Cursor.page;
  ReadLoop r{};
  r.file = file;
  r.page = cp;
  r.running = before;
  Page *first = nullptr;
  if (size > 0) {
    Page *rp = NewPage();
    if (!rp) {
      _lclose(file);
      MessageBoxId(MB_OK | MB_ICONSTOP, IDS_NOT_ENOUGH_MEMORY);
      SetDrops(true);
      return false;
    }
    if (Cursor.offset != 0) LinkPageAfter(rp, cp);
    else LinkPageBefore(rp, cp);
    first = rp;
    r.page = rp;
    SetCursor(TextPos{rp, 0});
  }
  DWORD startOffset = PosOffset(&Cursor);
  RunReadLoop(r, size);
  if (r.windowGone) {
    _lclose(file);
    SetDrops(true);
    return false;
  }
  _lclose(file);
  std::int64_t bytesRead = size - r.remaining;
  ShowReadMessage(name, r, bytesRead, false);
  if (r.remaining > 0) ReportEarlyEnd(r, false);
  if (r.memoryFailed && first) {
    DropInsertedPages(first, r, before);
    bytesRead = 0;
  }
  AccountForRead(r);
  if (bytesRead > 0) {
    AdjustScreenRows(Cursor.page, Cursor.offset, Cursor.page, Cursor.offset, startOffset,
                     static_cast<LONG>(bytesRead));
    RecordInsert(&Cursor, static_cast<DWORD>(bytesRead));
    JoinPairsAtTheSeams(Cursor, static_cast<DWORD>(bytesRead));
  }
  return FinishRead(true, true, afterTop, true);
}

} // namespace

void ChooseModeForNewText() {
  if (DetectingUtf8()) SetCharSetMode(CHARSET_UTF8, CHARSET_TOOLBAR);
  else LeaveUtf8Mode();
}

bool ReadTextFile(const char *name, bool insert) { return insert ? InsertRead(name) : EditRead(name); }

void PlaceCursorAtOffset(std::uint32_t offset) {
  TextPos at = {FirstPage, 0};
  DWORD left = offset;
  for (Page *p = FirstPage; p; p = p->next) {
    at.page = p;
    if (left < p->count || (left == p->count && !p->next)) {
      at.offset = static_cast<WORD>(left);
      break;
    }
    left -= p->count;
    at.offset = p->count;
  }
  SetCursor(at);
  if (offset != 0) FitCursor(FIT_NO_FOLLOW);
  CentreOn(Cursor);
}

void RememberAlternate(const char *name, const TextPos *position) {
  std::strncpy(AlternateFile.name, name, NAME_SIZE - 1);
  AlternateFile.name[NAME_SIZE - 1] = 0;
  AlternateFile.offset = position ? PosOffset(position) : 0;
  AlternateFile.charSetMode = CharSetMode;
}

void RefreshReadOnly() {
  if (OpenReadOnly || readonly || viewonly) {
    ReadOnlyFile = true;
    return;
  }
  UINT attributes = 0;
  if (!NotEdited && CurrentName[0] && DosGetFileAttr(CurrentName, &attributes) == 0 &&
      (attributes & FA_READONLY))
    ReadOnlyFile = true;
}

void ShowFileInfo() {
  RefreshReadOnly();
  FormatNameMessage(StatusText, CurrentName[0] ? CurrentName : UntitledName());
  if (ReadOnlyFile) AppendMessageString(StatusText, 282);
  if (NotEdited) AppendMessageString(StatusText, 283);
  if (Modified) AppendMessageString(StatusText, 284);
  AppendText(StatusText, LineEndSuffix);
  TextPos at = Cursor;
  DWORD line = PosLine(&at) + 1;
  DWORD total = static_cast<DWORD>(TotalLineEnds) + (TextEndsWithoutLineEnd() ? 1 : 0);
  AppendFormattedString(StatusText, 288, line, total);
  SetStatusField(FIELD_MESSAGE, StatusText, STYLE_NORMAL);
}

void OfferInterruptedRewrite(const char *name) {
  char openName[NAME_SIZE + 2];
  char backup[REPLACE_NAME_SIZE];
  if (!FormOpenName(name, openName, sizeof openName) ||
      !FindInterruptedRewrite(openName, backup, sizeof backup))
    return;
  char format[MESSAGE_SIZE];
  if (LoadMessageString(IDS_REWRITE_INTERRUPTED, format, sizeof format) <= 0) return;
  std::string text = format;
  std::string::size_type at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, name);
  at = text.find("%s", at == std::string::npos ? 0 : at + std::strlen(name));
  if (at != std::string::npos) text.replace(at, 2, backup);
  // No is the default: a run without a display keeps the file and the backup as they are.
  int answer = MessageBox(MainWindow, text.c_str(), AppTitle, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
  if (answer == IDYES && !RestoreInterruptedRewrite(openName, backup))
    ShowFileError(name, DOSERR_WRITE_FAULT, DOSERR_HIGHEST);
}

void ShowFileError(const char *name, int code, int highest) {
  char text[MESSAGE_SIZE];
  if (code > 0 && code <= highest && LoadMessageString(IDS_DOS_ERROR_BASE + code, text, sizeof text) > 0) {
    ShowMessage(IDS_EXEC_FAILED, name, text);
    return;
  }
  if (LoadMessageString(IDS_FILE_ERROR, text, sizeof text) > 0) {
    ShowMessage(IDS_FILE_ERROR, name, code);
    return;
  }
  wsprintf(StatusText, "%s: file error %d", name, code);
  SetStatusField(FIELD_MESSAGE, StatusText, STYLE_ERROR);
}

bool FormOpenName(const char *name, char *out, int size) {
  int length = static_cast<int>(std::strlen(name));
  bool plain = !std::strchr(name, '\\') && !std::strchr(name, '/');
  int need = length + (plain ? 2 : 0) + 1;
  if (length == 0 || need > size || length >= NAME_SIZE) return false;
  if (plain) {
    out[0] = '.';
    out[1] = '\\';
    std::memcpy(out + 2, name, length + 1);
  } else {
    std::memcpy(out, name, length + 1);
  }
  return true;
}
