// The storage under the undo log: a stream of bytes addressed by a 64-bit position that
// grows at its end, is cut back at its end (undone records discarded) and given up at its
// start (old steps dropped). The log keeps two: its records and the saved bytes; a large
// register keeps its bytes in one too (command/registers.h), a stream that outlives the
// text: when another text replaces this one (the page file is closed), its chunks come
// back into memory first.
//
// A stream is a run of chunks of SLOT_RUN_BYTES; the chunks of all streams share one
// budget of buffers (UndoBufferBudget); above it the chunk used least recently goes to a
// run of slots in the page file (store/pagefile.h) and is read back when touched again, as
// the text's pages are. A chunk that cannot be written stays in memory (after the
// write-error question: Yes lets memory grow, No makes the request that needed the room
// fail); nothing that was stored is ever dropped for a failed write.
#pragma once

#include "platform/types.h"

#include <cstdint>
#include <deque>

using UndoPos = std::uint64_t;

// Buffers the undo log may hold in memory: as many chunks as the page threshold allows
// pages, at least four.
int UndoBufferBudget();
// Chunks of every stream that hold a buffer now.
int UndoBuffersInMemory();

class UndoStream {
public:
  // keep: the bytes outlive the text (a register): when the page file is closed (another
  // file is edited), the stream's chunks come back into memory first.
  explicit UndoStream(bool keep = false);
  ~UndoStream();
  UndoStream(const UndoStream &) = delete;
  UndoStream &operator=(const UndoStream &) = delete;

  UndoPos Begin() const { return begin_; }
  UndoPos End() const { return end_; }
  // Room for at least one byte at the end: a pointer to it and how many bytes fit in the
  // chunk (*room); null when no chunk can be had. Commit(n) then appends the n bytes
  // written there.
  BYTE *AppendRoom(DWORD *room);
  void Commit(DWORD n) { end_ += n; }
  // Appends n bytes; false (and nothing appended) when room cannot be had.
  bool Append(const void *bytes, DWORD n);
  // Copies n bytes from at (inside Begin..End) out / overwrites them; false when a chunk
  // cannot be read back (reported once) or had.
  bool Read(UndoPos at, void *dest, DWORD n);
  bool Write(UndoPos at, const void *bytes, DWORD n);
  // Ends the stream at end (<= End).
  void CutBack(UndoPos end);
  // Gives up everything before begin (<= End).
  void GiveUpBefore(UndoPos begin);
  // Empties the stream, giving its runs back to the page file; positions go on from where
  // they were. (Destroying a stream frees its memory only.)
  void Clear();

  struct Chunk;
  // Brings every chunk of the kept streams back into memory (the page file is closing).
  static void KeepThroughClose();

private:
  Chunk *ChunkAt(UndoPos at);
  bool Load(Chunk *chunk);
  void FreeChunk(Chunk *chunk);

  std::deque<Chunk *> chunks_; // chunk i covers first_ + i
  std::uint64_t first_ = 0;    // number of the first chunk in chunks_
  UndoPos begin_ = 0;
  UndoPos end_ = 0;
  bool keep_ = false;
};
