// Move objects and move lists are made and dropped at every node of a search. They come from
// per-thread free lists of fixed-size blocks so that listing and searching never reach the heap
// once the pools are warm. Blocks freed on another thread join that thread's lists.
#pragma once

#include <cstddef>
#include <new>

namespace cgPool {
// A block of at least `bytes`, 16-byte aligned.
void* Allocate(std::size_t bytes);
void Free(void* p, std::size_t bytes) noexcept;
}  // namespace cgPool

template <class T>
struct cgPoolAllocator {
  using value_type = T;
  cgPoolAllocator() noexcept = default;
  template <class U>
  cgPoolAllocator(const cgPoolAllocator<U>&) noexcept {}  // NOLINT: rebinding is implicit
  static_assert(alignof(T) <= 16, "pool blocks are 16-byte aligned");

  T* allocate(std::size_t n) { return static_cast<T*>(cgPool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { cgPool::Free(p, n * sizeof(T)); }

  template <class U>
  bool operator==(const cgPoolAllocator<U>&) const noexcept {
    return true;
  }
};
