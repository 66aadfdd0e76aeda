/*
 * Rounds requests of up to 8192 bytes to a power of two and serves them from the calling thread's
 * linked list for that size, carving a new chunk when the list is empty. A free block keeps the
 * link in its own first bytes, so the lists need no memory of their own. Free must get the same
 * byte count as Allocate, because the size alone selects the list or the heap.
 */
#include "chess/cg_pool_allocator.h"

#include <array>
#include <cstdint>

namespace {

// Size classes 16, 32, ... 8192 bytes; larger requests go straight to operator new.
constexpr std::size_t kMinShift = 4;
constexpr std::size_t kClasses = 10;
constexpr std::size_t kMaxBlock = std::size_t{1} << (kMinShift + kClasses - 1);
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct Pools {
  std::array<FreeBlock*, kClasses> heads{};
};

// Never destroyed: blocks may outlive the thread that carved them.
thread_local Pools pools;

// Finds the smallest class that fits: 16 bytes or fewer give 0, 17 give 1, and 100 give 3 (128
// bytes).
std::size_t ClassOf(std::size_t bytes) {
  std::size_t c = 0;
  while ((std::size_t{16} << c) < bytes) ++c;
  return c;
}

void Refill(std::size_t cls) {
  const std::size_t block = std::size_t{16} << cls;
  const std::size_t count = block >= kChunkBytes ? 4 : kChunkBytes / block;
  auto* chunk = static_cast<std::byte*>(::operator new(block * count, std::align_val_t{16}));
  FreeBlock* head = pools.heads[cls];
  // Links from the last block to the first, so that the list hands out ascending addresses.
  for (std::size_t i = count; i-- > 0;) {
    auto* b = reinterpret_cast<FreeBlock*>(chunk + i * block);
    b->next = head;
    head = b;
  }
  pools.heads[cls] = head;
}

}  // namespace

namespace cgPool {

void* Allocate(std::size_t bytes) {
  if (bytes > kMaxBlock) return ::operator new(bytes, std::align_val_t{16});
  const std::size_t cls = ClassOf(bytes);
  if (!pools.heads[cls]) Refill(cls);
  FreeBlock* b = pools.heads[cls];
  pools.heads[cls] = b->next;
  return b;
}

void Free(void* p, std::size_t bytes) noexcept {
  if (!p) return;
  if (bytes > kMaxBlock) {
    ::operator delete(p, std::align_val_t{16});
    return;
  }
  const std::size_t cls = ClassOf(bytes);
  auto* b = static_cast<FreeBlock*>(p);
  b->next = pools.heads[cls];
  pools.heads[cls] = b;
}

}  // namespace cgPool
