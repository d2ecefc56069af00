// Fault injection for tests: makes chosen KERNEL services fail on purpose so that every
// failure path of the editor can be exercised with the real code.
//
// A fault is armed per kind: after `skip` more calls of that kind succeed, the next
// `count` calls fail with the errno given (the file services turn it into the DOS code
// a real failure with that errno gives: ENOENT 2 or 3, EMFILE 4, EACCES 5, ENOSPC 39 ...).
// Faults are process-wide, counted down as calls happen, and cleared by ResetFaults;
// tests call ResetFaults in SetUp. Nothing here is used by the program itself.
#pragma once

#include "platform/types.h"

enum FaultKind : int {
  FAULT_GLOBAL_ALLOC = 0, // GlobalAlloc and GlobalReAlloc return 0
  FAULT_GLOBAL_LOCK,      // GlobalLock returns null
  FAULT_LOCAL_ALLOC,      // LocalAlloc and LocalReAlloc return 0
  FAULT_LOCAL_LOCK,       // LocalLock returns null
  FAULT_OPEN,             // OpenFile (every mode but OF_PARSE), _lopen, _lcreat fail before touching the file
  FAULT_READ,             // _lread/_hread/ReadAt fail (HFILE_ERROR)
  FAULT_READ_SHORT,       // _lread/_hread/ReadAt read only half the bytes asked for (at least 0)
  FAULT_WRITE,            // _lwrite/_hwrite/WriteSpans fail (HFILE_ERROR); nothing is written
  FAULT_WRITE_SHORT,      // _lwrite/_hwrite/WriteSpans write only half the bytes (a full disk seen late)
  FAULT_SEEK,             // _llseek fails
  FAULT_CLOSE,            // _lclose closes the descriptor but reports HFILE_ERROR
  FAULT_TRUNCATE,         // DosTruncate, DosCutHere and _lwrite of 0 bytes fail
  FAULT_EXEC,             // WinExec, WinExecArgs, WinExecShell fail as if exec gave the errno
  FAULT_PROFILE_WRITE,    // WriteProfileString fails before changing the file
  FAULT_GETCWD,           // DosGetCwd returns null (the working directory cannot be read)
  FAULT_KIND_COUNT        // number of kinds
};

void FailNext(FaultKind kind, int count, int err);            // the next count calls of kind fail with err
void FailAfter(FaultKind kind, int skip, int count, int err); // skip calls succeed, then count fail with err
void ResetFaults();                                           // disarms every kind
int FaultsPending(FaultKind kind); // failures still to come for kind (0 when disarmed)

// Used by the platform's own services: true (and the errno in *err) when this call of
// kind must fail; counts the call down either way.
bool TakeFault(FaultKind kind, int *err);

// Counters for leak checks in tests.
int LiveGlobalBlocks(); // global blocks allocated and not freed
int LiveLocalBlocks();  // local blocks allocated and not freed
int LiveGdiObjects();   // pens, brushes, fonts, bitmaps, palettes and regions not deleted (stock ones aside)
