// An allocator that keeps the blocks of single objects freed by a thread for the next objects
// that thread makes: outline elements are made and dropped by the hundred thousand a few hundred
// at a time (a text's strokes, outlines and shapes), and the general heap costs more per block of
// that size than the rest of making one.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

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

/// Allocates one T at a time from the blocks this thread freed before (at most cKeptBlocks kept;
/// the rest go back to the heap), anything else from std::allocator. The kept blocks go back to
/// the heap when the thread ends; a block freed after that goes straight back too.
template <class T>
class TRecyclingAllocator
{
public:
  using value_type = T;
  static constexpr std::size_t cKeptBlocks = 1024;

  TRecyclingAllocator() noexcept = default;
  template <class U>
  TRecyclingAllocator(const TRecyclingAllocator<U>&) noexcept
  {
  }

  T* allocate(std::size_t aCount)
  {
    if (aCount == 1 && !Ended())
    {
      std::vector<T*>& Kept = Blocks().Kept;
      if (!Kept.empty())
      {
        T* Block = Kept.back();
        Kept.pop_back();
        VANTORI_BLOCK_REUSED(Block);
        return Block;
      }
    }
    return std::allocator<T>().allocate(aCount);
  }

  void deallocate(T* aBlock, std::size_t aCount) noexcept
  {
    if (aCount == 1 && !Ended())
    {
      std::vector<T*>& Kept = Blocks().Kept;
      if (Kept.size() < cKeptBlocks)
      {
        // Room for every kept block was made when the list was first used: no allocation here.
        VANTORI_BLOCK_KEPT(aBlock);
        Kept.push_back(aBlock);
        return;
      }
    }
    std::allocator<T>().deallocate(aBlock, aCount);
  }

  /// How many freed blocks this thread keeps now (for tests).
  static std::size_t KeptCount() { return Ended() ? 0 : Blocks().Kept.size(); }

  template <class U>
  bool operator==(const TRecyclingAllocator<U>&) const noexcept
  {
    return true;
  }

private:
  struct TBlocks
  {
    std::vector<T*> Kept;
    TBlocks() { Kept.reserve(cKeptBlocks); }
    ~TBlocks()
    {
      for (T* Block : Kept)
      {
        VANTORI_BLOCK_REUSED(Block);
        std::allocator<T>().deallocate(Block, 1);
      }
      Kept.clear();
      Ended() = true;
    }
    TBlocks(const TBlocks&) = delete;
    TBlocks& operator=(const TBlocks&) = delete;
  };
  static TBlocks& Blocks()
  {
    thread_local TBlocks tBlocks;
    return tBlocks;
  }
  /// Whether this thread's kept blocks are gone (the thread is ending).
  static bool& Ended()
  {
    thread_local bool tEnded = false;
    return tEnded;
  }
};
