// Global and local memory: blocks from the C heap reached through 16-bit handles.
//
// Each heap keeps a slot table indexed by handle - 1 and a map from block address to
// handle (for GlobalHandle/LocalHandle). Freed handles wait in a FIFO queue before they
// are reused, so a stale handle is unlikely to name a new block soon after a free.
#include "platform/faults.h"
#include "platform/kernel.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <vector>

namespace {
constexpr std::size_t MAX_HANDLES = 0xFFFF;   // handle values 1 .. 0xFFFF
constexpr std::size_t REUSE_AFTER = 256;      // freed handles queued before the oldest is reused
constexpr std::size_t MAX_BLOCK = 0x7FFFFFFF; // no block of 2 GiB or more

struct Block {
  unsigned char *data = nullptr; // the bytes (at least one byte allocated)
  std::size_t size = 0;          // the size asked for
  int locks = 0;                 // lock count
  bool live = false;             // allocated and not freed
};

struct Heap {
  std::vector<Block> slots;                         // slot of handle h is slots[h - 1]
  std::deque<WORD> freed;                           // freed handles, oldest first
  std::unordered_map<const void *, WORD> byAddress; // block address to handle
  int live = 0;                                     // live blocks
  FaultKind allocFault;                             // fault kind of allocations
  FaultKind lockFault;                              // fault kind of locks
};

Heap GlobalHeap{{}, {}, {}, 0, FAULT_GLOBAL_ALLOC, FAULT_GLOBAL_LOCK};
Heap LocalHeap{{}, {}, {}, 0, FAULT_LOCAL_ALLOC, FAULT_LOCAL_LOCK};

Block *Find(Heap &heap, WORD handle) {
  if (handle == 0 || handle > heap.slots.size()) return nullptr;
  Block &block = heap.slots[handle - 1];
  return block.live ? &block : nullptr;
}

WORD TakeHandle(Heap &heap) {
  if (heap.freed.size() > REUSE_AFTER || (heap.slots.size() >= MAX_HANDLES && !heap.freed.empty())) {
    WORD handle = heap.freed.front();
    heap.freed.pop_front();
    return handle;
  }
  if (heap.slots.size() >= MAX_HANDLES) return 0;
  heap.slots.emplace_back();
  return static_cast<WORD>(heap.slots.size());
}

WORD Allocate(Heap &heap, UINT flags, std::size_t bytes) {
  if (TakeFault(heap.allocFault, nullptr) || bytes > MAX_BLOCK) return 0;
  std::size_t real = bytes ? bytes : 1;
  void *data = (flags & GMEM_ZEROINIT) ? std::calloc(real, 1) : std::malloc(real);
  if (!data) return 0;
  WORD handle = TakeHandle(heap);
  if (!handle) {
    std::free(data);
    return 0;
  }
  Block &block = heap.slots[handle - 1];
  block = Block{static_cast<unsigned char *>(data), bytes, 0, true};
  heap.byAddress[data] = handle;
  ++heap.live;
  return handle;
}

WORD Reallocate(Heap &heap, WORD handle, std::size_t bytes, UINT flags) {
  Block *block = Find(heap, handle);
  if (!block || TakeFault(heap.allocFault, nullptr) || bytes > MAX_BLOCK) return 0;
  void *data = std::realloc(block->data, bytes ? bytes : 1);
  if (!data) return 0;
  if ((flags & GMEM_ZEROINIT) && bytes > block->size)
    std::memset(static_cast<unsigned char *>(data) + block->size, 0, bytes - block->size);
  heap.byAddress.erase(block->data);
  heap.byAddress[data] = handle;
  block->data = static_cast<unsigned char *>(data);
  block->size = bytes;
  return handle;
}

LPVOID Lock(Heap &heap, WORD handle) {
  Block *block = Find(heap, handle);
  if (!block || TakeFault(heap.lockFault, nullptr)) return nullptr;
  ++block->locks;
  return block->data;
}

BOOL Unlock(Heap &heap, WORD handle) {
  Block *block = Find(heap, handle);
  if (!block) return FALSE;
  if (block->locks > 0) --block->locks;
  return block->locks > 0;
}

WORD Free(Heap &heap, WORD handle) {
  Block *block = Find(heap, handle);
  if (!block) return handle;
  heap.byAddress.erase(block->data);
  std::free(block->data);
  *block = Block{};
  heap.freed.push_back(handle);
  --heap.live;
  return 0;
}

std::size_t Size(Heap &heap, WORD handle) {
  Block *block = Find(heap, handle);
  return block ? block->size : 0;
}

WORD FromAddress(Heap &heap, const void *address) {
  auto it = heap.byAddress.find(address);
  return it == heap.byAddress.end() ? 0 : it->second;
}

template <class H> H MakeHandle(WORD value) {
  H handle;
  handle.value = value;
  return handle;
}
} // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
  return MakeHandle<HGLOBAL>(Allocate(GlobalHeap, flags, bytes));
}
HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags) {
  return MakeHandle<HGLOBAL>(Reallocate(GlobalHeap, mem.value, bytes, flags));
}
LPVOID GlobalLock(HGLOBAL mem) { return Lock(GlobalHeap, mem.value); }
BOOL GlobalUnlock(HGLOBAL mem) { return Unlock(GlobalHeap, mem.value); }
HGLOBAL GlobalFree(HGLOBAL mem) { return MakeHandle<HGLOBAL>(Free(GlobalHeap, mem.value)); }
DWORD GlobalSize(HGLOBAL mem) { return static_cast<DWORD>(Size(GlobalHeap, mem.value)); }
HGLOBAL GlobalHandle(const void *block) { return MakeHandle<HGLOBAL>(FromAddress(GlobalHeap, block)); }
UINT GlobalFlags(HGLOBAL mem) {
  Block *block = Find(GlobalHeap, mem.value);
  return block ? static_cast<UINT>(block->locks & 0xFF) : 0;
}

HLOCAL LocalAlloc(UINT flags, UINT bytes) { return MakeHandle<HLOCAL>(Allocate(LocalHeap, flags, bytes)); }
HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags) {
  return MakeHandle<HLOCAL>(Reallocate(LocalHeap, mem.value, bytes, flags));
}
LPVOID LocalLock(HLOCAL mem) { return Lock(LocalHeap, mem.value); }
BOOL LocalUnlock(HLOCAL mem) { return Unlock(LocalHeap, mem.value); }
HLOCAL LocalFree(HLOCAL mem) { return MakeHandle<HLOCAL>(Free(LocalHeap, mem.value)); }
UINT LocalSize(HLOCAL mem) { return static_cast<UINT>(Size(LocalHeap, mem.value)); }
HLOCAL LocalHandle(const void *block) { return MakeHandle<HLOCAL>(FromAddress(LocalHeap, block)); }

void hmemcpy(void *dest, const void *src, long bytes) {
  if (bytes > 0) std::memmove(dest, src, static_cast<std::size_t>(bytes));
}

int LiveGlobalBlocks() { return GlobalHeap.live; }
int LiveLocalBlocks() { return LocalHeap.live; }
