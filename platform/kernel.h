// KERNEL services of the platform layer: global and local memory, files and directories,
// environment, tasks, modules, time, libraries, the profile (WIN.INI), strings and
// formatting, the ANSI/OEM code pages and starting processes. Implemented on POSIX in
// platform/kernel_*.cpp; no Qt type appears here. Test hooks that make these services
// fail are in platform/faults.h.
//
// Character sets: every string given to or returned by these functions is single-byte
// code page 1252 ("ANSI"). The OEM code page is 437, converted by the fixed table of the
// character-set chapter (AnsiToOem, OemToAnsi).
//
// File names are byte strings handed to the operating system unchanged; they are
// case-sensitive. Windows-style names are mapped by one rule (HostFileName):
//   1. A name that exists as given (even a dangling symbolic link) is used unchanged, so
//      every file can be reached whatever bytes its name holds.
//   2. Otherwise each '\' is a path separator where the text before it (as mapped so far)
//      names an existing directory, and an ordinary byte of the name elsewhere. So
//      ".\name" becomes "./name", "dir\sub\x.txt" becomes "dir/sub/x.txt" when dir/sub
//      exists, and "/tmp\~olm0001.tmp" becomes "/tmp/~olm0001.tmp". A leading '\' and a
//      '\' after a missing directory stay bytes of the name (Linux has no current drive).
//   3. There are no drive letters: "c:x" is the plain name "c:x"; DosGetDrive answers
//      0 (no drive) and DosChDrive fails; DosGetCwd never starts with a drive.
// OEM conversion is for text, not names: callers pass names to these functions as they
// stand (converting a name to OEM before opening it would change its bytes).
#pragma once

#include "platform/types.h"

#include <cstdarg>

#if __has_include("platform/resource.h")
#include "platform/resource.h" // LoadString and the resource lookup
#endif

// ---------------------------------------------------------------------------------------
// Global and local memory
//
// A block is reached through a 16-bit handle (at most 65535 global and 65535 local blocks
// live at once; beyond that the allocation fails and returns 0). GlobalLock gives the
// block's address; it stays valid until GlobalReAlloc or GlobalFree, whatever the lock
// count. GlobalReAlloc may move the block. GlobalSize is at least the requested size
// (callers must not rely on more). Zero-initialised blocks read as 0, also in the part
// a reallocation adds. Every allocation can be made to fail (platform/faults.h).

constexpr UINT GMEM_FIXED = 0x0000;                  // a block that does not move (same as moveable here)
constexpr UINT GMEM_MOVEABLE = 0x0002;               // a block that may move while unlocked
constexpr UINT GMEM_ZEROINIT = 0x0040;               // the block (or the part a reallocation adds) reads as 0
constexpr UINT GMEM_DISCARDABLE = 0x0100;            // accepted and ignored: nothing is discarded
constexpr UINT GMEM_SHARE = 0x2000;                  // accepted and ignored (clipboard blocks)
constexpr UINT GMEM_DDESHARE = GMEM_SHARE;           // accepted and ignored
constexpr UINT GMEM_NODISCARD = 0x0020;              // accepted and ignored
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT; // moveable and zeroed
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;    // fixed and zeroed

constexpr UINT LMEM_FIXED = 0x0000;                  // a block that does not move
constexpr UINT LMEM_MOVEABLE = 0x0002;               // a block that may move while unlocked
constexpr UINT LMEM_ZEROINIT = 0x0040;               // the block (or the grown part) reads as 0
constexpr UINT LHND = LMEM_MOVEABLE | LMEM_ZEROINIT; // moveable and zeroed
constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;    // fixed and zeroed

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes); // a new block, 0 on failure
HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes,
                      UINT flags);       // resized (may move), 0 on failure (old block kept)
LPVOID GlobalLock(HGLOBAL mem);          // the block's address, null for a bad handle or an injected failure
BOOL GlobalUnlock(HGLOBAL mem);          // TRUE while the block is still locked after this unlock
HGLOBAL GlobalFree(HGLOBAL mem);         // 0 on success, mem when it is not a live block
DWORD GlobalSize(HGLOBAL mem);           // the block's size in bytes, 0 for a bad handle
HGLOBAL GlobalHandle(const void *block); // the handle of a block from its locked address, 0 if none
UINT GlobalFlags(HGLOBAL mem);           // the lock count in the low byte

HLOCAL LocalAlloc(UINT flags, UINT bytes);               // a new local block, 0 on failure
HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags); // resized (may move), 0 on failure (old block kept)
LPVOID LocalLock(HLOCAL mem);                            // the block's address, null on failure
BOOL LocalUnlock(HLOCAL mem);                            // TRUE while still locked
HLOCAL LocalFree(HLOCAL mem);                            // 0 on success, mem when it is not a live block
UINT LocalSize(HLOCAL mem);                              // size in bytes, 0 for a bad handle
HLOCAL LocalHandle(const void *block);                   // handle from the block's address, 0 if none

void hmemcpy(void *dest, const void *src, long bytes); // copies bytes (any size; no 64 KB segments here)

// ---------------------------------------------------------------------------------------
// Files
//
// A HFILE is the operating system's descriptor (close-on-exec); HFILE_ERROR (types.h)
// reports a failure, and LastDosError() then holds its DOS error code. The DOS codes come
// from errno by DosErrorFromErrno.

// DOS error codes that failures carry (OFSTRUCT::nErrCode, LastDosError, DosFindFirst ...).
constexpr UINT DOSERR_NONE = 0;             // no error
constexpr UINT DOSERR_INVALID_FUNCTION = 1; // EINVAL-like misuse, unsupported operation
constexpr UINT DOSERR_FILE_NOT_FOUND = 2;   // the file does not exist (its directory does)
constexpr UINT DOSERR_PATH_NOT_FOUND = 3;   // a directory on the way does not exist, or the name is too long
constexpr UINT DOSERR_TOO_MANY_OPEN_FILES = 4; // EMFILE, ENFILE
constexpr UINT DOSERR_ACCESS_DENIED = 5;       // EACCES, EPERM, EISDIR, a read-only file opened for writing
constexpr UINT DOSERR_INVALID_HANDLE = 6;      // EBADF
constexpr UINT DOSERR_NOT_ENOUGH_MEMORY = 8;   // ENOMEM
constexpr UINT DOSERR_INVALID_DRIVE = 15;      // a drive letter (there are none), ENXIO, ENODEV
constexpr UINT DOSERR_CURRENT_DIRECTORY = 16;  // EBUSY on a directory
constexpr UINT DOSERR_NOT_SAME_DEVICE = 17;    // EXDEV
constexpr UINT DOSERR_NO_MORE_FILES = 18;      // the end of a find
constexpr UINT DOSERR_WRITE_PROTECT = 19;      // EROFS
constexpr UINT DOSERR_SEEK = 25;               // ESPIPE, a position outside 0 .. 2^31-1
constexpr UINT DOSERR_WRITE_FAULT = 29;        // EIO on writing
constexpr UINT DOSERR_READ_FAULT = 30;         // EIO on reading
constexpr UINT DOSERR_GEN_FAILURE = 31;        // any other errno; a changed file under OF_VERIFY
constexpr UINT DOSERR_SHARING_VIOLATION = 32;  // the file is held open exclusively by another opener; ETXTBSY
constexpr UINT DOSERR_LOCK_VIOLATION = 33;     // a lock could not be taken for another reason
constexpr UINT DOSERR_DISK_FULL = 39;          // ENOSPC, EDQUOT, EFBIG
constexpr UINT DOSERR_FILE_EXISTS = 80;        // EEXIST (OF_CREATE_NEW of an existing name)
constexpr UINT DOSERR_CANNOT_MAKE = 82;        // EMLINK and similar: the entry cannot be made
constexpr UINT DOSERR_INVALID_PARAMETER = 87;  // a bad argument (a null name, a bad mode)
constexpr UINT DOSERR_HIGHEST = 88;            // the highest code the messages know

UINT DosErrorFromErrno(int err, const char *name,
                       bool writing); // the DOS code of an errno; name decides 2 vs 3 for ENOENT
UINT LastDosError();                  // the DOS code of the last failing file function (0 after success)

// OpenFile modes: one access mode, at most one share mode, and action flags.
constexpr UINT OF_READ = 0x0000;         // open for reading
constexpr UINT OF_WRITE = 0x0001;        // open for writing
constexpr UINT OF_READWRITE = 0x0002;    // open for reading and writing
constexpr UINT OF_ACCESS_MASK = 0x0003;  // the access bits
constexpr UINT OF_SHARE_COMPAT = 0x0000; // no sharing restriction
constexpr UINT OF_SHARE_EXCLUSIVE =
    0x0010; // fails (32) while another opener holds a share lock; holds an exclusive one
constexpr UINT OF_SHARE_DENY_WRITE = 0x0020; // holds a shared lock: exclusive openers fail
constexpr UINT OF_SHARE_DENY_READ = 0x0030;  // as OF_SHARE_DENY_WRITE (advisory locks cannot tell them apart)
constexpr UINT OF_SHARE_DENY_NONE = 0x0040;  // no sharing restriction
constexpr UINT OF_SHARE_MASK = 0x0070;       // the share bits
constexpr UINT OF_PARSE = 0x0100;            // only fill szPathName; nothing is opened
constexpr UINT OF_DELETE = 0x0200;           // delete the file; returns a non-negative value on success
constexpr UINT OF_VERIFY =
    0x0400; // with OF_REOPEN: fail (31) when the file's stamp differs from the record's
constexpr UINT OF_CREATE =
    0x1000; // create the file, or truncate an existing one (after any share lock was taken)
constexpr UINT OF_EXIST = 0x4000;  // open and close at once: tests existence, fills the record
constexpr UINT OF_REOPEN = 0x8000; // open the name stored in the record's szPathName, not the name argument
constexpr UINT OF_CREATE_NEW = 0x0800; // ours: with OF_CREATE, create exclusively (O_EXCL|O_NOFOLLOW, mode
                                       // 0600); an existing name fails with 80. For temporary and page files.

constexpr int OFS_MAXPATHNAME = 4096; // room for a full host path in the record

// The record OpenFile fills. reserved[] holds the file's stamp: a 32-bit fingerprint of
// its modification time (to the nanosecond), size, inode and device, little-endian. Equal
// stamps mean the file was not changed in between (with the certainty of a 32-bit hash).
struct OFSTRUCT {
  BYTE cBytes = 0;                       // size of the record's Win16 part (136 here, informational)
  BYTE fFixedDisk = 0;                   // 1: the file is on a local disk (always 1)
  WORD nErrCode = 0;                     // DOS error code of the last failure, 0 after success
  BYTE reserved[4] = {0, 0, 0, 0};       // the file's stamp (see above), set by every successful open
  char szPathName[OFS_MAXPATHNAME] = {}; // the absolute host name opened (used by OF_REOPEN)
};
using LPOFSTRUCT = OFSTRUCT *;

HFILE OpenFile(LPCSTR name, OFSTRUCT *of, UINT mode); // a handle, or HFILE_ERROR with of->nErrCode set

// Seek origins of _llseek.
constexpr int FILE_BEGIN = 0;   // from the start
constexpr int FILE_CURRENT = 1; // from the current position
constexpr int FILE_END = 2;     // from the end

HFILE _lopen(LPCSTR name, int mode); // an existing file; mode: OF_READ/OF_WRITE/OF_READWRITE | OF_SHARE_*
HFILE _lcreat(LPCSTR name,
              int attribute); // creates or truncates (attribute FA_READONLY makes it read-only afterwards)
int _lread(HFILE file, void *buffer, UINT count); // bytes read (0 at the end), HFILE_ERROR on failure
int _lwrite(HFILE file, const void *buffer,
            UINT count); // bytes written, HFILE_ERROR on failure; count 0 cuts the file at the position
long _hread(HFILE file, void *buffer, long count);        // as _lread for any size
long _hwrite(HFILE file, const void *buffer, long count); // as _lwrite for any size
// One buffer of a gathered write.
struct FileSpan {
  const void *bytes;
  UINT count;
};
// Writes the n spans one after another with as few system calls as the system allows: at
// the file position (which moves past them), or with at >= 0 at that offset (the position
// stays). The bytes written, all of them on success; HFILE_ERROR when none could be. The
// faults of _hwrite apply to the whole call (FAULT_WRITE_SHORT: half of all the bytes).
long WriteSpans(HFILE file, const FileSpan *spans, int n, std::int64_t at = -1);
// Asks the system to start writing the file's bytes from..from+length to the disk now,
// without waiting for it (a later flush then has less to wait for); nothing on failure.
void StartWriteback(HFILE file, std::int64_t from, std::int64_t length);
// Reads count bytes at offset at, leaving the position alone: as _hread.
long ReadAt(HFILE file, void *buffer, long count, std::int64_t at);
LONG _llseek(HFILE file, LONG offset,
             int origin); // the new position, HFILE_ERROR on failure (positions beyond 2^31-1 fail)
std::int64_t _llseek64(HFILE file, std::int64_t offset,
                       int origin); // as _llseek, for any position (the page file goes past 2 GiB)
HFILE _lclose(HFILE file);          // 0 on success, HFILE_ERROR on failure (the handle is gone either way)

UINT DosTruncate(HFILE file, LONG size); // cuts or extends the file to size bytes: 0 or a DOS error code
UINT DosCutHere(HFILE file);             // cuts the file at its current position: 0 or a DOS error code

// DOS file attributes.
constexpr UINT FA_NORMAL = 0x00;   // an ordinary file
constexpr UINT FA_READONLY = 0x01; // we may not write it (no write permission; for root: no write bit at all)
constexpr UINT FA_HIDDEN = 0x02;   // its name begins with '.'
constexpr UINT FA_SYSTEM = 0x04;   // neither a regular file nor a directory (device, socket, fifo)
constexpr UINT FA_DIRECTORY = 0x10; // a directory
constexpr UINT FA_ARCHIVE = 0x20;   // reported for every regular file

UINT DosGetFileAttr(LPCSTR name, UINT *attributes); // 0 and the FA_ bits, or a DOS error code
UINT DosSetFileAttr(LPCSTR name, UINT attributes);  // only FA_READONLY counts: set clears every write bit,
                                                    // clear adds the owner's; 0 or a DOS error

// Find first / find next. Names are matched case-sensitively with '*' (any run) and '?'
// (one byte); "*.*" matches every name, also one without a dot. The directory part of
// the pattern is mapped like any file name. "." and ".." are never reported. Hidden
// names (beginning with '.') are reported when FA_HIDDEN is asked for or the pattern's
// name part begins with '.'; directories only when FA_DIRECTORY is asked for; system
// entries only with FA_SYSTEM. Entries come in directory order.
struct DOSFIND {
  UINT attrib = 0;       // FA_ bits of the entry found
  WORD wr_time = 0;      // DOS time of its last change (local time, 2-second units)
  WORD wr_date = 0;      // DOS date of its last change
  DWORD size = 0;        // its size (clamped to 0xFFFFFFFF)
  char name[260] = {};   // its name (without directory); longer names are skipped
  void *state = nullptr; // the open search (private); null when closed
};
UINT DosFindFirst(LPCSTR pattern, UINT attributes,
                  DOSFIND *find); // 0 and the first entry; 18 when nothing matched,
                                  // 3 for a missing directory, 5 for an unreadable one
UINT DosFindNext(DOSFIND *find);  // 0 and the next entry, or 18 at the end (the search then closes)
void DosFindClose(DOSFIND *find); // ends a search early (harmless when closed)

// Working directory and drive.
UINT DosChDir(LPCSTR directory);         // 0 or a DOS error code (2/3 missing, 5 not permitted)
LPSTR DosGetCwd(LPSTR buffer, int size); // the working directory, or null (too small, or unreadable)
int DosGetDrive();                       // the current drive: always 0 (none)
UINT DosChDrive(int drive);              // always DOSERR_INVALID_DRIVE: there are no drives
UINT DosMkDir(LPCSTR directory);         // 0 or a DOS error code
UINT DosRemove(LPCSTR name);             // deletes a file: 0 or a DOS error code
UINT DosRename(LPCSTR from, LPCSTR to);  // 0 or a DOS error code

// The host name a Windows-style name maps to (rule at the top of this file); false when
// it does not fit in size bytes.
bool HostFileName(LPCSTR name, LPSTR host, int size);

// Per-user directories, created on first use with mode 0700, owned by the user and not a
// symbolic link. Temporary files: $TMPDIR (else /tmp) + "/olmar-<uid>"; when that name is
// taken by something unsafe (not our directory), a fresh private directory
// "olmar-<uid>-XXXXXX" beside it serves the process instead. Runtime files (instance
// sockets, task locks): $XDG_RUNTIME_DIR + "/olmar" (an unsafe one is refused), else the
// temporary one + "/run".
// Files made there are created with OpenFile(OF_CREATE | OF_CREATE_NEW | ...): 0600,
// exclusive, never through a symbolic link.
bool GetUserTempDir(LPSTR buffer, int size);    // the directory name without trailing '/', false on failure
bool GetUserRuntimeDir(LPSTR buffer, int size); // the directory name without trailing '/', false on failure

// The end on SIGTERM, SIGHUP and SIGINT: the files named here (host names of Windows-style
// names, at most 8) are removed, then the signal ends the process as it would have; the
// text is not saved. InstallEndSignals sets the handlers up (once, at the start).
void InstallEndSignals();
void DeleteOnSignal(LPCSTR name); // remove name if a signal ends the program
void KeepOnSignal(LPCSTR name);   // forget name again (it was removed or closed)
// Between these the end signals wait (they are delivered at the release): a file created and
// then named with DeleteOnSignal is never left behind by a signal that came in between.
void HoldEndSignals();
void ReleaseEndSignals();

// Removes the files of directory whose names run from prefix to suffix, that are ours and
// that nobody holds locked (their process ended); returns how many went.
int RemoveUnlockedFiles(LPCSTR directory, LPCSTR prefix, LPCSTR suffix);

// ---------------------------------------------------------------------------------------
// Environment, tasks, modules, time, libraries

LPSTR GetDOSEnvironment(); // "NAME=value\0...\0\0" in the process environment's order (rebuilt on each call)
// True when the character type of the locale the environment names (LC_ALL, LC_CTYPE,
// LANG, as setlocale reads them) has the codeset UTF-8. Read afresh on each call; the
// process's own locale is left as it was.
bool LocaleIsUtf8();
HTASK GetCurrentTask(); // this instance's number, 1 .. 0xFFF0, unique among running instances of this user
int GetModuleFileName(HINSTANCE module, LPSTR buffer,
                      int size); // the program's absolute file name; length copied, 0 on failure
DWORD GetVersion();     // Windows 3.95 on DOS 6.22: low word 0x5F03 (minor byte high), high word 0x0616
DWORD GetTickCount();   // milliseconds since an arbitrary start, wrapping at 2^32
DWORD GetCurrentTime(); // the same clock as GetTickCount
void Yield();           // gives up the processor for about a millisecond (polling loops)
int MulDiv(int number, int numerator, int denominator); // number*numerator/denominator rounded half away from
                                                        // 0; -1 on overflow or denominator 0

constexpr UINT SEM_FAILCRITICALERRORS = 0x0001; // error mode bit: no critical-error box
constexpr UINT SEM_NOOPENFILEERRORBOX = 0x8000; // error mode bit: no box when a file cannot be opened
UINT SetErrorMode(UINT mode); // stores the mode (nothing here shows such boxes); returns the previous one

HINSTANCE LoadLibrary(LPCSTR name); // there are no loadable libraries: always 2 (file not found, below 32)
FARPROC GetProcAddress(HINSTANCE module, LPCSTR name); // null
void FreeLibrary(HINSTANCE module);                    // nothing to free

// Callbacks need no thunks here: MakeProcInstance returns the procedure itself.
template <class Proc> constexpr Proc MakeProcInstance(Proc proc, HINSTANCE) { return proc; }
template <class Proc> constexpr void FreeProcInstance(Proc) {}

// ---------------------------------------------------------------------------------------
// Starting processes
//
// Results: 32 or more on success (33); below 32 the Win16 errors: 0 file is not
// executable (EACCES), 2 file not found, 3 path not found, 8 insufficient memory
// (ENOMEM, EAGAIN, E2BIG), 11 invalid executable (ENOEXEC, ELIBBAD), 20 uses invalid dll
// (ELIBACC). The program is started detached (own session, standard input from
// /dev/null); it outlives the editor.

UINT WinExec(LPCSTR commandLine,
             UINT show); // splits at blanks, double quotes group (and are removed); the first word is
                         // looked up in PATH unless it holds a '/'. show is ignored.
UINT WinExecArgs(const char *const *argv,
                 UINT show); // starts argv[0] (PATH lookup as above) with exactly these
                             // arguments, nothing re-parsed: for starting another instance on a name.
UINT WinExecShell(LPCSTR command, UINT show); // runs "/bin/sh -c command" in a terminal window ($TERMINAL,
                                              // x-terminal-emulator, xterm, ... when a display is set) that
                                              // waits for Enter at the end; without a terminal it runs
                                              // detached with its output discarded. For the ex "!" command.

// ---------------------------------------------------------------------------------------
// Profile (WIN.INI)
//
// The file is $OLMAR_PROFILE, else $XDG_CONFIG_HOME/olmar/win.ini (XDG_CONFIG_HOME
// defaults to ~/.config). Section and key names match without regard to case (code page
// 1252); blanks around keys and values are ignored; a value enclosed in double quotes
// loses them (WriteProfileString quotes values that begin or end with a blank or are
// enclosed in quotes, so every value reads back as written). Lines starting with ';' are
// comments. Every read sees the file as it is now (re-read when it changed); every write
// locks the profile's directory, re-reads the file, changes the one entry, writes a
// temporary file in the same directory, fsyncs it and renames it over the profile, so a
// crash leaves either the old or the new file and writers in several processes never lose
// each other's keys. When absent: [intl] "sLanguage" comes from the locale (LC_ALL,
// LC_MESSAGES, LANG: "enu", "deu", "esn", "fra", ... ), [Intl] "iMeasure" ("1" for the US
// measurement system of LC_MEASUREMENT, else "0") and "sDecimal" (the decimal separator of
// LC_NUMERIC, "." when 1252 cannot hold it), each with LC_ALL and LANG deciding as usual,
// and [windows] "device" from the system's default printer ($PRINTER, $LPDEST, CUPS
// lpoptions) as "name,CUPS,name", or "PDF,PDF," (printing into a file) when there is none.

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size);
// the value (or default; a null key lists the section's keys, each NUL-terminated,
// with a final NUL); truncated to size-1 bytes; returns the bytes copied without the NUL
int GetProfileInt(LPCSTR section, LPCSTR key,
                  int defaultValue); // leading optional sign and decimal digits;
                                     // 0 when the value has none; the default when the key is absent
BOOL WriteProfileString(
    LPCSTR section, LPCSTR key,
    LPCSTR value); // sets the key; a null value deletes it, a null
                   // key deletes the section; FALSE when the file cannot be written or a name or value
                   // holds a line break (or the key '=' or starts with '[' or ';')
bool GetProfileFileName(LPSTR buffer, int size); // the profile's file name now (from the environment)

// ---------------------------------------------------------------------------------------
// Strings and formatting

// wsprintf: conversions %s %c %d %i %u %x %X, each with an optional 'l' (32-bit LONG or
// DWORD argument; %d and %ld both read an int-sized argument) or 'h', flags '-' (left
// align), '0' (zero pad), '#' (0x prefix), a decimal width and a precision ("%.3s"), and
// "%%". An unknown conversion is copied as it stands. %s of a null pointer gives "(null)".
// No floating point. wsprintf writes at most 1024 bytes plus the NUL (as the system
// function did); wsnprintf never writes more than size bytes including the NUL.
// The results are the lengths written, without the NUL.
int wsprintf(LPSTR buffer, LPCSTR format, ...);
int wvsprintf(LPSTR buffer, LPCSTR format, va_list args);
int wsnprintf(LPSTR buffer, int size, LPCSTR format, ...);
int wvsnprintf(LPSTR buffer, int size, LPCSTR format, va_list args);
constexpr int WSPRINTF_LIMIT = 1024; // the most wsprintf writes before its NUL

int lstrlen(LPCSTR s);                            // length in bytes (0 for null)
LPSTR lstrcpy(LPSTR dest, LPCSTR src);            // copies with the NUL; returns dest
LPSTR lstrcpyn(LPSTR dest, LPCSTR src, int size); // copies at most size-1 bytes and a NUL; returns dest
LPSTR lstrcat(LPSTR dest, LPCSTR src);            // appends; returns dest
int lstrcmp(LPCSTR a, LPCSTR b);                  // byte order (<0, 0, >0)
int lstrcmpi(LPCSTR a, LPCSTR b); // byte order after AnsiLower of each byte (code page 1252 letters)

// Case and classification in code page 1252: letters are A-Z, a-z, the Latin-1 letters
// 0xC0-0xFF except 0xD7 and 0xF7, and 0x83, 0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F, 0xAA,
// 0xB5, 0xBA. Upper/lower pairs: A-Z/a-z, 0xC0-0xDE/0xE0-0xFE (without 0xD7/0xF7),
// 0x8A/0x9A, 0x8C/0x9C, 0x8E/0x9E, 0x9F/0xFF. 0xDF, 0xB5, 0x83 are lower case without an
// upper case; 0xAA and 0xBA are letters of neither case.
LPSTR AnsiUpper(LPSTR s);                 // upper-cases a NUL-terminated string in place; returns s
LPSTR AnsiLower(LPSTR s);                 // lower-cases in place; returns s
UINT AnsiUpperBuff(LPSTR s, UINT length); // upper-cases length bytes in place; returns length
UINT AnsiLowerBuff(LPSTR s, UINT length); // lower-cases length bytes in place; returns length
int AnsiUpperChar(int c);                 // one character (0-255, or a char) upper-cased, as 0-255
int AnsiLowerChar(int c);                 // one character lower-cased, as 0-255
BOOL IsCharUpper(char c);                 // an upper-case letter
BOOL IsCharLower(char c);                 // a lower-case letter
BOOL IsCharAlpha(char c);                 // a letter
BOOL IsCharAlphaNumeric(char c);          // a letter or '0'-'9'
LPSTR AnsiNext(LPCSTR s);                 // the next character (single-byte: s + 1, stays on the NUL)
LPSTR AnsiPrev(LPCSTR start, LPCSTR s);   // the previous character (not before start)
BOOL IsDBCSLeadByte(BYTE c);              // always FALSE: code page 1252 is single-byte

// ANSI (1252) and OEM (437) conversions; source and destination may be the same buffer.
// OEM to ANSI follows the fixed table; ANSI to OEM takes the lowest OEM code whose table
// entry is the character (identity below 0x80), else a letter without its accent
// ("Š" -> 'S'), else '?'. So every ANSI character with an OEM equivalent survives the
// round trip ANSI -> OEM -> ANSI.
void AnsiToOem(LPCSTR src, LPSTR dest);                  // a NUL-terminated string
void OemToAnsi(LPCSTR src, LPSTR dest);                  // a NUL-terminated string
void AnsiToOemBuff(LPCSTR src, LPSTR dest, UINT length); // length bytes (NULs included)
void OemToAnsiBuff(LPCSTR src, LPSTR dest, UINT length); // length bytes (NULs included)
