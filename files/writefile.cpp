// Writing the text or a range of its lines. The pages are written as they are, line ends
// included, in blocks gathered from the page buffers; the target is replaced only once every byte is safely
// on disk (platform/filereplace.h), and appending restores the old length on failure, so
// a failed write always leaves the file as it was.
#include "files/writefile.h"

#include "app/commandstate.h"
#include "app/options.h"
#include "app/pump.h"
#include "command/interp.h"
#include "display/caret.h"
#include "display/status.h"
#include "files/filemsg.h"
#include "files/readfile.h"
#include "platform/kernel.h"
#include "platform/shell.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "settings/settings.h"
#include "store/charclass.h"
#include "store/pagefile.h"
#include "undo/undo.h"

#include <cstring>

FileStampInfo CurrentFileStamp;
bool CurrentStampValid;
bool WholeTextWritten;
const char AppTitle[] = "Olmar";

namespace {

constexpr DWORD BUSY_GREY_SIZE = 50000; // larger writes grey the toolbar

char StatusText[STATUS_TEXT_SIZE];
char Caption[NAME_SIZE + 40];

// Error numbers of the write loop (string ids).
constexpr int WERR_NONE = 0;
constexpr int WERR_WRITE = IDS_WRITE_ERROR;
constexpr int WERR_RELOAD = IDS_CANNOT_RELOAD;
constexpr int WERR_CHAIN = IDS_INTERNAL_ERROR;

// What one call of WriteText is to do.
struct WriteJob {
  char target[NAME_SIZE]; // the file written, as shown
  bool current;           // the target is the current file
  bool nameWasEmpty;      // the current file was given by an empty name
  bool confirm;           // ask before overwriting
  bool append;            // ">>"
  bool forced;            // "!"
  bool isProtected;       // the current file, read-only
  TextPos start;          // first byte to write
  TextPos end;            // behind the last byte
  DWORD lines;            // lines written, for the message
  DWORD bytes;            // bytes written
};

void SetDrops(bool accept) {
  if (MainWindow) DragAcceptFiles(MainWindow, accept ? TRUE : FALSE);
}

// Reads forward over n line ends (stopping at the end); returns how many were passed.
DWORD SkipLines(TextPos *pos, DWORD n) {
  DWORD passed = 0;
  while (passed < n) {
    int c = GetChar(pos);
    if (c == CODE_END || c == CODE_FAIL) break;
    if (CharClass[c] & CC_LINEEND) ++passed;
  }
  return passed;
}

bool AtTextEnd(TextPos pos) { return PeekChar(&pos) == CODE_END; }

// Fixes the range of lines from..to; clears WholeTextWritten for a partial write.
void MeasureRange(WriteJob &job, std::int32_t from, std::int32_t to) {
  job.start = TextPos{FirstPage, 0};
  job.lines = static_cast<DWORD>(TotalLineEnds);
  bool whole = from == WHOLE_TEXT;
  std::int32_t first = whole || from < 1 ? 1 : from;
  if (first > 1) {
    job.lines -= SkipLines(&job.start, static_cast<DWORD>(first - 1));
    WholeTextWritten = false;
  }
  if (whole || to == TO_TEXT_END) {
    job.end = TextPos{LastPage, LastPage ? LastPage->count : WORD(0)};
  } else {
    job.end = job.start;
    DWORD span = to >= first ? static_cast<DWORD>(to - first + 1) : 0;
    job.lines = SkipLines(&job.end, span);
    if (!AtTextEnd(job.end)) WholeTextWritten = false;
  }
  // An unterminated last line counts as a line.
  TextPos last = job.end;
  if (ComparePos(&job.start, &job.end) != 0 && PosOffset(&job.end) > PosOffset(&job.start)) {
    int c = StepBack(&last);
    if (c != CODE_END && c != CODE_FAIL && !(CharClass[c] & CC_LINEEND)) ++job.lines;
  }
  job.bytes = PosOffset(&job.end) - PosOffset(&job.start);
}

// Decides the target and the question flags; false when the name cannot be used.
bool DecideTarget(WriteJob &job, const char *name, int flags) {
  job.confirm = true;
  job.forced = (flags & WRITE_FORCED) != 0;
  const char *target = name;
  if (name[0] == '>' && name[1] == '>') {
    job.append = true;
    job.confirm = false;
    target = name + 2;
    while (*target == ' ') ++target;
  }
  if (!*target) {
    job.current = true;
    job.nameWasEmpty = !job.append;
    if (!job.append) job.confirm = NotEdited;
    target = CurrentName;
  }
  if (std::strlen(target) >= NAME_SIZE) {
    ShowFileError(target, DOSERR_PATH_NOT_FOUND, DOSERR_HIGHEST);
    return false;
  }
  std::strcpy(job.target, target);
  if (job.forced) job.confirm = false;
  return true;
}

// The Save As dialog for a write without a name; false when cancelled or failed.
bool ChooseTarget(WriteJob &job, bool calledWithoutName) {
  std::strcpy(DialogFileName, CurrentName);
  if (!AskFileToOpen(FILEDLG_SAVE)) return false;
  if (calledWithoutName && CurrentName[0]) RememberAlternate(CurrentName, &Cursor);
  std::strcpy(CurrentName, DialogFileName);
  UpdateCaption(true);
  std::strcpy(job.target, CurrentName);
  job.current = true;
  job.confirm = false;
  return true;
}

// Shows a write question (string id) in a box titled "Olmar"; true for OK.
bool AskOverwrite(int id) {
  char text[MESSAGE_SIZE];
  if (LoadMessageString(id, text, sizeof text) <= 0) return true;
  return MessageBox(MainWindow, text, AppTitle, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDOK;
}

// The bytes of the pages go to the file WRITE_BLOCK at a time, straight from the page
// buffers, each write ending at a multiple of WRITE_BLOCK of the file offset (the system's
// cache then works in large pieces); the pages of a write are pinned until it is done.
// Every WRITEBACK_STEP bytes the system is asked to start putting what was written on the
// disk, so that the flush at the end has less left to wait for.
constexpr UINT WRITE_BLOCK = 131072;
constexpr int WRITE_SPANS = 64; // a write of many short pages ends early
constexpr std::int64_t WRITEBACK_STEP = std::int64_t{8} << 20;

class BlockWriter {
public:
  BlockWriter(HFILE file, std::int64_t position) : file_(file), position_(position), flushedTo_(position) {}
  ~BlockWriter() { Unpin(); }
  BlockWriter(const BlockWriter &) = delete;
  BlockWriter &operator=(const BlockWriter &) = delete;

  // Queues the page's bytes from..to (the page holds its buffer); a WERR_ code.
  int Add(Page *page, WORD from, WORD to) {
    while (from < to) {
      UINT room = WRITE_BLOCK - static_cast<UINT>(position_ % WRITE_BLOCK) - queued_;
      UINT take = static_cast<UINT>(to - from) < room ? static_cast<UINT>(to - from) : room;
      ++page->pins;
      pinned_[count_] = page;
      spans_[count_++] = FileSpan{page->bytes + from, take};
      queued_ += take;
      from = static_cast<WORD>(from + take);
      if (take == room || count_ == WRITE_SPANS) {
        if (int error = Flush()) return error;
      }
    }
    return WERR_NONE;
  }

  // Writes what is queued; a WERR_ code.
  int Flush() {
    if (count_ == 0) return WERR_NONE;
    long written = WriteSpans(file_, spans_, count_);
    Unpin();
    if (written < 0 || static_cast<UINT>(written) != queued_) return WERR_WRITE;
    position_ += queued_;
    queued_ = 0;
    if (position_ - flushedTo_ >= WRITEBACK_STEP) {
      StartWriteback(file_, flushedTo_, position_ - flushedTo_);
      flushedTo_ = position_;
    }
    return WERR_NONE;
  }

private:
  void Unpin() {
    for (int i = 0; i < count_; ++i) --pinned_[i]->pins;
    count_ = 0;
  }

  HFILE file_;
  std::int64_t position_;  // file offset of the first byte queued
  std::int64_t flushedTo_; // the bytes before it were handed to StartWriteback
  FileSpan spans_[WRITE_SPANS];
  Page *pinned_[WRITE_SPANS];
  int count_ = 0;
  UINT queued_ = 0;
};

// The page's bytes from..to, reloading it if it is swapped out; a WERR_ code.
int WritePageBytes(BlockWriter &writer, Page *page, WORD from, WORD to) {
  if (!page->bytes && !ReloadPage(page)) return WERR_RELOAD;
  if (to <= from) return WERR_NONE;
  int error = writer.Add(page, from, to);
  PumpIfDue(); // the pages queued are pinned
  return error;
}

int WriteRange(HFILE file, std::int64_t position, const WriteJob &job) {
  BlockWriter writer(file, position);
  Page *page = job.start.page;
  WORD offset = job.start.offset;
  while (page != job.end.page) {
    if (!page) return WERR_CHAIN;
    int error = WritePageBytes(writer, page, offset, page->count);
    if (error) return error;
    page = page->next;
    offset = 0;
  }
  if (!page) return WERR_CHAIN;
  int error = WritePageBytes(writer, page, offset, job.end.offset);
  return error ? error : writer.Flush();
}

void ShowWriteError(const WriteJob &job, int error, UINT dosError) {
  char text[MESSAGE_SIZE];
  if (error == 0) { // the open failed
    if (dosError == REPLACE_NOT_A_FILE) ShowMessage(IDS_NOT_A_FILE, job.target);
    else if (job.isProtected && dosError == DOSERR_ACCESS_DENIED) ShowMessage(IDS_READ_ONLY, job.target);
    else ShowFileError(job.target, static_cast<int>(dosError), DOSERR_HIGHEST);
  } else {
    ShowMessage(error, job.target);
  }
  std::strncpy(text, StatusFieldText(FIELD_MESSAGE).c_str(), sizeof text - 1);
  text[sizeof text - 1] = 0;
  MessageBox(MainWindow, text, AppTitle, MB_OK | MB_ICONEXCLAMATION);
}

// Opens, writes and closes the target; a WERR_ code, or 0 with *openError set when the
// file could not be opened. Appending to a file that does not exist creates it.
int WriteToDisk(WriteJob &job, const char *openName, bool existed, UINT *openError) {
  FileReplace replace;
  HFILE file;
  LONG oldSize = 0;
  *openError = 0;
  bool append = job.append && existed;
  if (append) {
    file = _lopen(openName, OF_WRITE);
    if (file == HFILE_ERROR) {
      *openError = LastDosError();
      return WERR_NONE;
    }
    oldSize = _llseek(file, 0, FILE_END);
  } else {
    file = BeginFileReplace(openName, &replace, openError);
    if (file == HFILE_ERROR) return WERR_NONE;
  }
  if (job.isProtected) ReadOnlyFile = false;
  InterruptRequest = false;
  BeginBusy(job.bytes > BUSY_GREY_SIZE ? 1 : 0);
  int error = WriteRange(file, append && oldSize > 0 ? oldSize : 0, job);
  if (append) {
    if (error && oldSize >= 0) DosTruncate(file, oldSize); // an append that failed leaves the old bytes only
    if (_lclose(file) == HFILE_ERROR && !error) error = WERR_WRITE;
  } else if (error) {
    AbortFileReplace(&replace);
  } else if (CommitFileReplace(&replace) != 0) {
    error = WERR_WRITE;
  }
  AddRecentFile(job.target);
  EndBusy();
  return error;
}

void ShowWritten(const WriteJob &job, bool existed) {
  FormatNameMessage(StatusText, job.target);
  if (!existed) AppendMessageString(StatusText, 285);
  AppendText(StatusText, LineEndSuffix);
  AppendCounts(StatusText, job.lines, job.bytes);
  SetStatusField(FIELD_MESSAGE, StatusText, STYLE_NORMAL);
}

bool Done(bool result) {
  SetDrops(true);
  ShowEditCaret();
  return result;
}

} // namespace

bool WriteText(std::int32_t from, std::int32_t to, const char *name, int flags) {
  WriteJob job{};
  WholeTextWritten = true;
  bool calledWithoutName = name == nullptr;
  if (name && !DecideTarget(job, name, flags)) return false;
  if (Mode != MODE_COMMAND && !DefaultInsert) InterpretKey(27, QUIET_NO_MATCH);
  RemoveCaret();
  if (calledWithoutName || !job.target[0]) {
    char cwd[NAME_SIZE];
    bool haveCwd = DosGetCwd(cwd, sizeof cwd) != nullptr;
    if (!ChooseTarget(job, calledWithoutName)) {
      if (haveCwd) DosChDir(cwd);
      ShowEditCaret();
      return false;
    }
  }
  if (!job.current) RememberAlternate(job.target, nullptr);

  job.isProtected = std::strcmp(job.target, CurrentName) == 0 && (OpenReadOnly || ReadOnlyFile || viewonly);
  if (job.isProtected && (((OpenReadOnly || readonly) && !job.forced) || viewonly)) {
    ShowMessage(IDS_READ_ONLY, job.target);
    ShowEditCaret();
    return false;
  }

  MeasureRange(job, from, to);
  if (AtTextEnd(job.start) && from > 1) {
    ShowEditCaret();
    return true; // the range lies beyond the last line: nothing to write
  }

  char openName[NAME_SIZE + 2];
  if (!FormOpenName(job.target, openName, sizeof openName)) {
    ShowFileError(job.target, DOSERR_PATH_NOT_FOUND, DOSERR_HIGHEST);
    ShowEditCaret();
    return false;
  }
  FormatNameMessage(StatusText, job.target);
  AppendMessageString(StatusText, 293);
  SetStatusField(FIELD_MESSAGE, StatusText, STYLE_PROGRESS);
  SetDrops(false);

  FileStampInfo now;
  bool existed = GetFileStampInfo(openName, &now);
  if (existed && (job.confirm || job.nameWasEmpty)) {
    int question = 0;
    if (job.confirm) question = 203;
    else if (!NotEdited && CurrentStampValid &&
             (now.mtimeNs != CurrentFileStamp.mtimeNs || now.size != CurrentFileStamp.size ||
              now.inode != CurrentFileStamp.inode || now.device != CurrentFileStamp.device))
      question = 204;
    if (question && !AskOverwrite(question)) {
      ClearMessage();
      return Done(false);
    }
  }

  FormatNameMessage(StatusText, job.target);
  AppendMessageString(StatusText, 287);
  SetStatusField(FIELD_MESSAGE, StatusText, STYLE_PROGRESS);
  UINT openError = 0;
  int error = WriteToDisk(job, openName, existed, &openError);
  if (error || openError) {
    ShowWriteError(job, error, openError);
    WholeTextWritten = false;
    return Done(false);
  }

  if (job.nameWasEmpty && WholeTextWritten) SetCommandDisabled(BTN_SAVE, true);
  ShowWritten(job, existed);
  if (job.append) {
    // Appending never makes the text the file's contents.
    if (job.current) SetModified();
  } else if (WholeTextWritten) {
    ClearModified(job.current);
  } else if (job.current) {
    SetModified();
  }
  if (job.current && !job.append) {
    TakeCurrentFileStamp();
    NotEdited = false;
  }
  return Done(true);
}

bool WriteCurrent(const char *name) { return WriteText(WHOLE_TEXT, WHOLE_TEXT, name, 0); }

void SetModified() {
  if (Modified) return;
  Modified = true;
  SetCommandDisabled(BTN_SAVE, false);
  UpdateCaption(true);
}

void ClearModified(bool savePoint) {
  if (Modified) {
    Modified = false;
    UpdateCaption(true);
  }
  if (savePoint) MarkSavePoint(true);
}

const char *UpdateCaption(bool set) {
  Caption[0] = 0;
  if (!NewLook()) wsprintf(Caption, "%s - ", AppTitle);
  const char *name = CurrentName;
  while (*name == ' ') ++name;
  const char *last = name;
  for (const char *p = name; *p; ++p)
    if (*p == '\\' || *p == '/') last = p + 1;
  char shown[NAME_SIZE];
  std::snprintf(shown, sizeof shown, "%s", *last ? ShownFileName(last).c_str() : UntitledName());
  if (LowerCaseFnames && *last) AnsiLowerBuff(shown, static_cast<UINT>(std::strlen(shown)));
  std::strcat(Caption, shown);
  if (Modified && !SuppressCaptionAsterisk) std::strcat(Caption, "*");
  if (CharSetMode == CHARSET_UTF8) std::strcat(Caption, " [UTF-8]");
  if (NewLook()) {
    std::strcat(Caption, " - ");
    std::strcat(Caption, AppTitle);
  }
  if (set && MainWindow) SetWindowText(MainWindow, Caption);
  return Caption;
}
