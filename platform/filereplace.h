// Replacing a file's contents so that a failure never leaves a mix of old and new bytes,
// and the stamp that tells whether a file changed since it was last seen.
//
// BeginFileReplace gives a handle to write the new contents to. Normally that is a new
// file beside the target (created exclusively, mode 0600 until it gets the target's mode
// and, where permitted, owner), which CommitFileReplace flushes and renames over the
// target; the new file takes the target's owner and group, then its mode (set-user-id and
// set-group-id bits included), then its extended attributes. A target with several hard
// links, one whose owner or attributes a new file cannot have, or one in a directory where
// no file can be made, is rewritten in place instead: its old bytes are first copied in
// full, flushed and only then named as the backup (".name.olmar-backup" beside it, or
// "rewrite-<device>-<inode>" in the per-user temporary directory when the directory allows
// no new file), and AbortFileReplace (or a failed commit) writes them back. When the
// program dies during the rewrite, the backup stays and FindInterruptedRewrite finds it
// the next time the file is opened. A character device is written to as it is (nothing
// truncated, nothing renamed); a FIFO, socket or block device is refused.
// A symbolic link is followed: the file it names is replaced and the link stays.
#pragma once

#include "platform/types.h"

#include <cstdint>

constexpr int REPLACE_NAME_SIZE = 4096;
constexpr UINT REPLACE_NOT_A_FILE = 0x100; // error: the target is a FIFO, socket or block device

struct FileReplace {
  HFILE file = HFILE_ERROR;            // where the new bytes go (_lwrite)
  bool inPlace = false;                // the target itself is being rewritten
  bool device = false;                 // the target is a character device, written as it is
  bool existed = false;                // the target existed before
  char target[REPLACE_NAME_SIZE] = {}; // host name of the file replaced (links resolved)
  char temp[REPLACE_NAME_SIZE] = {};   // the new file beside it (not in place)
  char backup[REPLACE_NAME_SIZE] = {}; // the copy of the old bytes (in place)
};

// Identity and state of a file: equal stamps mean it was not changed in between.
struct FileStampInfo {
  std::int64_t mtimeNs = 0; // modification time in nanoseconds
  std::int64_t size = 0;    // size in bytes
  std::uint64_t device = 0; // device and inode
  std::uint64_t inode = 0;
};

// Starts a replacement of name; HFILE_ERROR and a DOS error code in *error on failure
// (5 for a directory or a file that may not be written, REPLACE_NOT_A_FILE for a FIFO,
// socket or block device).
HFILE BeginFileReplace(LPCSTR name, FileReplace *replace, UINT *error);

// Makes the written bytes the file's contents; 0 or a DOS error code (the old contents
// are then intact). Closes the handle either way.
UINT CommitFileReplace(FileReplace *replace);

// Gives up: the target keeps its old contents. Closes the handle.
void AbortFileReplace(FileReplace *replace);

// The stamp of a file; false when it cannot be examined (missing, unreadable).
bool GetFileStampInfo(LPCSTR name, FileStampInfo *stamp);

// The backup left by an in-place rewrite of name that never finished (the program died):
// true with its host name in backup.
bool FindInterruptedRewrite(LPCSTR name, LPSTR backup, int size);

// Writes the backup's bytes back into name in place and removes the backup; false (both
// kept) when that fails.
bool RestoreInterruptedRewrite(LPCSTR name, LPCSTR backup);
