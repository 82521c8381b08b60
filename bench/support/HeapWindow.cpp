// Counting operator new and delete for the benchmarks' memory rows (see HeapWindow.h). Sizes are
// the allocator's usable sizes on both sides, so a block released inside a window subtracts what
// it added, whenever it was made.
#include "bench/support/HeapWindow.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace
{

std::atomic<bool> gCounting{false};
// Net bytes since the window opened; negative when blocks made earlier are released inside it.
std::atomic<int64_t> gLive{0};
std::atomic<int64_t> gPeak{0};

// Adds or subtracts a block's usable size and, after an addition, raises the peak. The block must
// still be allocated, because its size is read from the allocator.
void Count(void* aBlock, bool aMade)
{
  if (!aBlock || !gCounting.load(std::memory_order_relaxed))
    return;
  const auto Size = static_cast<int64_t>(::malloc_usable_size(aBlock));
  if (!aMade)
  {
    gLive.fetch_sub(Size, std::memory_order_relaxed);
    return;
  }
  // fetch_add gives the value before the addition, so Size is added again to get this thread's new
  // total.
  const int64_t Now = gLive.fetch_add(Size, std::memory_order_relaxed) + Size;
  int64_t Peak = gPeak.load(std::memory_order_relaxed);
  // A failed exchange reloads Peak, so the loop ends once another thread has stored a peak at
  // least as high. With Now 120 and a stored 150, nothing is written.
  while (Now > Peak && !gPeak.compare_exchange_weak(Peak, Now, std::memory_order_relaxed))
  {
  }
}

void* Allocate(std::size_t aSize, std::size_t aAlign = 0)
{
  // malloc may return null for zero bytes, which would be mistaken for exhausted memory below.
  if (aSize == 0)
    aSize = 1;
  // The size is rounded up to a multiple of the alignment for aligned_alloc: 100 bytes at
  // alignment 64 become 128. Smaller alignments are already met by malloc.
  void* Block = aAlign > alignof(std::max_align_t)
                    ? std::aligned_alloc(aAlign, (aSize + aAlign - 1) / aAlign * aAlign)
                    : std::malloc(aSize);
  if (!Block)
    throw std::bad_alloc();
  Count(Block, true);
  return Block;
}

void Release(void* aBlock) noexcept
{
  // Counted before the free, since the size can't be read afterwards.
  Count(aBlock, false);
  std::free(aBlock);
}

} // namespace

THeapWindow::THeapWindow()
{
  // The totals are cleared before counting is switched on, so nothing from an earlier window
  // carries over.
  fStart = static_cast<int64_t>(::mallinfo2().uordblks);
  gLive.store(0);
  gPeak.store(0);
  gCounting.store(true);
}

THeapWindow::~THeapWindow()
{
  gCounting.store(false);
}

int64_t THeapWindow::AddedPeakBytes() const
{
  // Starts from zero, so it is never negative: adding 100 bytes, releasing them and adding 60
  // gives 100.
  return gPeak.load(std::memory_order_relaxed);
}

// The replaceable allocation functions of the whole program.
void* operator new(std::size_t aSize)
{
  return Allocate(aSize);
}
void* operator new[](std::size_t aSize)
{
  return Allocate(aSize);
}
void* operator new(std::size_t aSize, std::align_val_t aAlign)
{
  return Allocate(aSize, static_cast<std::size_t>(aAlign));
}
void* operator new[](std::size_t aSize, std::align_val_t aAlign)
{
  return Allocate(aSize, static_cast<std::size_t>(aAlign));
}
void* operator new(std::size_t aSize, const std::nothrow_t&) noexcept
{
  // An exception leaving a noexcept function would end the program, so failure becomes nullptr
  // here.
  try
  {
    return Allocate(aSize);
  }
  catch (const std::bad_alloc&)
  {
    return nullptr;
  }
}
void* operator new[](std::size_t aSize, const std::nothrow_t& aTag) noexcept
{
  return operator new(aSize, aTag);
}
void* operator new(std::size_t aSize, std::align_val_t aAlign, const std::nothrow_t&) noexcept
{
  try
  {
    return Allocate(aSize, static_cast<std::size_t>(aAlign));
  }
  catch (const std::bad_alloc&)
  {
    return nullptr;
  }
}
void* operator new[](std::size_t aSize, std::align_val_t aAlign,
                     const std::nothrow_t& aTag) noexcept
{
  return operator new(aSize, aAlign, aTag);
}
// Every form of delete ends in Release, as free takes blocks from both malloc and aligned_alloc;
// size and alignment arguments aren't needed.
void operator delete(void* aBlock) noexcept
{
  Release(aBlock);
}
void operator delete[](void* aBlock) noexcept
{
  Release(aBlock);
}
void operator delete(void* aBlock, std::size_t) noexcept
{
  Release(aBlock);
}
void operator delete[](void* aBlock, std::size_t) noexcept
{
  Release(aBlock);
}
void operator delete(void* aBlock, std::align_val_t) noexcept
{
  Release(aBlock);
}
void operator delete[](void* aBlock, std::align_val_t) noexcept
{
  Release(aBlock);
}
void operator delete(void* aBlock, std::size_t, std::align_val_t) noexcept
{
  Release(aBlock);
}
void operator delete[](void* aBlock, std::size_t, std::align_val_t) noexcept
{
  Release(aBlock);
}
void operator delete(void* aBlock, const std::nothrow_t&) noexcept
{
  Release(aBlock);
}
void operator delete[](void* aBlock, const std::nothrow_t&) noexcept
{
  Release(aBlock);
}
void operator delete(void* aBlock, std::align_val_t, const std::nothrow_t&) noexcept
{
  Release(aBlock);
}
void operator delete[](void* aBlock, std::align_val_t, const std::nothrow_t&) noexcept
{
  Release(aBlock);
}
