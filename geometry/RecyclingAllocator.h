// An allocator that keeps the blocks of single objects freed for the next objects made: outline
// elements are made and dropped by the hundred thousand a few hundred
// at a time (a text's strokes, outlines and shapes), and the general heap costs more per block of
// that size than the rest of making one.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define VANTORI_ADDRESS_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTORI_ADDRESS_CHECKS 1
#endif
#endif
#ifdef VANTORI_ADDRESS_CHECKS
#include <sanitizer/asan_interface.h>
// A kept block is out of bounds to the address checker until it is handed out again, so a use
// after free is still caught.
#define VANTORI_BLOCK_KEPT(aBlock) ASAN_POISON_MEMORY_REGION((aBlock), sizeof(T))
#define VANTORI_BLOCK_REUSED(aBlock) ASAN_UNPOISON_MEMORY_REGION((aBlock), sizeof(T))
#else
#define VANTORI_BLOCK_KEPT(aBlock) ((void)(aBlock))
#define VANTORI_BLOCK_REUSED(aBlock) ((void)(aBlock))
#endif

/// Allocates one T at a time from the blocks freed before (at most cKeptBlocks kept; the rest go
/// back to the heap), anything else from std::allocator. The kept blocks are the program's (the
/// library's, when it is loaded as one), taken and given under a lock any thread may hold; they go
/// back to the heap when the program ends or the library is unloaded, and a block freed after that
/// goes straight back too. (Not kept per thread: a library unloaded while a thread holds data of
/// its own in it leaves that data to the leak checker, which cannot read it.)
template <class T>
class TRecyclingAllocator
{
public:
  using value_type = T;
  /// Outline elements are made and dropped by the ten thousand (a layer's wide lines as polygons,
  /// their copies for chaining, a clipping's result): 16384 kept blocks of an element are some 8
  /// MB.
  static constexpr std::size_t cKeptBlocks = 16384;

  TRecyclingAllocator() noexcept = default;
  template <class U>
  TRecyclingAllocator(const TRecyclingAllocator<U>&) noexcept
  {
  }

  T* allocate(std::size_t aCount)
  {
    if (aCount == 1 && !sEnded)
    {
      TKept& Kept = Blocks();
      Kept.Lock();
      T* Block = Kept.Count > 0 ? Kept.Blocks[--Kept.Count] : nullptr;
      Kept.Unlock();
      if (Block)
      {
        VANTORI_BLOCK_REUSED(Block);
        return Block;
      }
    }
    return std::allocator<T>().allocate(aCount);
  }

  void deallocate(T* aBlock, std::size_t aCount) noexcept
  {
    if (aCount == 1 && !sEnded)
    {
      TKept& Kept = Blocks();
      Kept.Lock();
      const bool Keep = Kept.Count < cKeptBlocks;
      if (Keep)
      {
        VANTORI_BLOCK_KEPT(aBlock);
        Kept.Blocks[Kept.Count++] = aBlock;
      }
      Kept.Unlock();
      if (Keep)
        return;
    }
    std::allocator<T>().deallocate(aBlock, aCount);
  }

  /// How many freed blocks are kept now (for tests).
  static std::size_t KeptCount()
  {
    TKept& Kept = Blocks();
    Kept.Lock();
    const std::size_t Count = Kept.Count;
    Kept.Unlock();
    return Count;
  }

  template <class U>
  bool operator==(const TRecyclingAllocator<U>&) const noexcept
  {
    return true;
  }

private:
  struct TKept
  {
    std::atomic_flag Busy; // clear when made
    std::size_t Count = 0;
    T* Blocks[cKeptBlocks] = {};

    TKept() = default;
    TKept(const TKept&) = delete;
    TKept& operator=(const TKept&) = delete;
    ~TKept()
    {
      sEnded = true;
      while (Count > 0)
      {
        T* Block = Blocks[--Count];
        VANTORI_BLOCK_REUSED(Block);
        std::allocator<T>().deallocate(Block, 1);
      }
    }
    // Held for a few instructions at a time: a thread that finds it held yields until it is free.
    void Lock() noexcept
    {
      while (Busy.test_and_set(std::memory_order_acquire))
        std::this_thread::yield();
    }
    void Unlock() noexcept { Busy.clear(std::memory_order_release); }
  };

  static TKept& Blocks() noexcept
  {
    static TKept sKept;
    return sKept;
  }

  /// Whether the kept blocks are gone (the program is ending or the library is being unloaded).
  static inline bool sEnded = false;
};
