// An allocator that keeps the blocks of single objects freed by a thread for the next objects
// that thread makes: outline elements are made and dropped by the hundred thousand a few hundred
// at a time (a text's strokes, outlines and shapes), and the general heap costs more per block of
// that size than the rest of making one.
#pragma once

#include <cstddef>
#include <memory>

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
    TKept& Kept = ThisThread();
    if (aCount == 1 && Kept.Count > 0)
    {
      T* Block = Kept.Blocks[--Kept.Count];
      VANTORI_BLOCK_REUSED(Block);
      return Block;
    }
    return std::allocator<T>().allocate(aCount);
  }

  void deallocate(T* aBlock, std::size_t aCount) noexcept
  {
    TKept& Kept = ThisThread();
    if (aCount == 1 && !Kept.Ended && Kept.Count < cKeptBlocks && (Kept.Blocks || Start(Kept)))
    {
      VANTORI_BLOCK_KEPT(aBlock);
      Kept.Blocks[Kept.Count++] = aBlock;
      return;
    }
    std::allocator<T>().deallocate(aBlock, aCount);
  }

  /// How many freed blocks this thread keeps now (for tests).
  static std::size_t KeptCount() { return ThisThread().Count; }

  template <class U>
  bool operator==(const TRecyclingAllocator<U>&) const noexcept
  {
    return true;
  }

private:
  /// A thread's kept blocks: plain data, so that each use is one look-up of the thread's copy.
  struct TKept
  {
    T** Blocks = nullptr; // room for cKeptBlocks, made on first use
    std::size_t Count = 0;
    bool Ended = false; // the thread is ending: nothing is kept any more
  };
  /// Gives the thread's kept blocks back to the heap when the thread ends.
  struct TReturnAtEnd
  {
    TReturnAtEnd() = default;
    TReturnAtEnd(const TReturnAtEnd&) = delete;
    TReturnAtEnd& operator=(const TReturnAtEnd&) = delete;
    ~TReturnAtEnd()
    {
      TKept& Kept = ThisThread();
      while (Kept.Count > 0)
      {
        T* Block = Kept.Blocks[--Kept.Count];
        VANTORI_BLOCK_REUSED(Block);
        std::allocator<T>().deallocate(Block, 1);
      }
      std::allocator<T*>().deallocate(Kept.Blocks, cKeptBlocks);
      Kept.Blocks = nullptr;
      Kept.Ended = true;
    }
  };

  static TKept& ThisThread() noexcept
  {
    thread_local TKept tKept;
    return tKept;
  }

  /// Makes the room for the thread's kept blocks and has it given back when the thread ends;
  /// false (nothing kept) when there is no memory for it.
  static bool Start(TKept& aKept) noexcept
  {
    try
    {
      thread_local TReturnAtEnd tReturn;
      aKept.Blocks = std::allocator<T*>().allocate(cKeptBlocks);
      return true;
    }
    catch (...)
    {
      return false;
    }
  }
};
