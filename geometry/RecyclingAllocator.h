// An allocator that carves single objects from large blocks and keeps the room of those freed for
// the next objects made: outline elements are made and dropped by the hundred thousand, many alive
// together (a layer's wide-line polygons held until united), and the general heap costs more per
// block of that size than the rest of making one.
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
// A slot is out of bounds to the address checker unless it holds a live object, and the guard
// after each slot always is: a use after free and a write past an object are still caught.
#define VANTORI_SLOTS_OFF(aSlot, aBytes) ASAN_POISON_MEMORY_REGION((aSlot), (aBytes))
#define VANTORI_SLOTS_ON(aSlot, aBytes) ASAN_UNPOISON_MEMORY_REGION((aSlot), (aBytes))
#else
#define VANTORI_SLOTS_OFF(aSlot, aBytes) ((void)(aSlot), (void)(aBytes))
#define VANTORI_SLOTS_ON(aSlot, aBytes) ((void)(aSlot), (void)(aBytes))
#endif

/// Allocates one T at a time from slots carved out of chunks of cChunkBytes, each a block of the
/// heap, and keeps a freed slot for the next T made (arrays come from std::allocator). A chunk
/// goes back to the heap as soon as none of its slots holds a T, but one: kept for the next T, so
/// that making and freeing one T at a chunk's edge does not take a chunk and give it back each
/// time. The chunks are the program's (the library's, when it is loaded as one), shared by all
/// threads under a lock; the kept chunk goes back when the program ends or the library is
/// unloaded, and from then every chunk when it is empty.
template <class T>
class TRecyclingAllocator
{
  struct TChunk;
  struct TSlot;

public:
  using value_type = T;
  static constexpr std::size_t cChunkBytes = 64 * 1024;

  TRecyclingAllocator() noexcept = default;
  template <class U>
  TRecyclingAllocator(const TRecyclingAllocator<U>&) noexcept
  {
  }

  T* allocate(std::size_t aCount)
  {
    if (aCount != 1)
      return std::allocator<T>().allocate(aCount);
    TPool& Pool = LockedPool();
    TChunk* Chunk = Pool.WithRoom;
    if (!Chunk)
    {
      try
      {
        Chunk = NewChunk(Pool);
      }
      catch (...)
      {
        Pool.Unlock();
        throw;
      }
    }
    TSlot* Slot = Chunk->Take();
    if (Chunk->Full())
      Unlink(Pool, Chunk);
    ++Pool.Live;
    Pool.Unlock();
    return reinterpret_cast<T*>(Slot->Body.Bytes);
  }

  void deallocate(T* aBlock, std::size_t aCount) noexcept
  {
    if (aCount != 1)
      return std::allocator<T>().deallocate(aBlock, aCount);
    TPool& Pool = LockedPool();
    TSlot* Slot =
        reinterpret_cast<TSlot*>(reinterpret_cast<std::byte*>(aBlock) - offsetof(TSlot, Body));
    TChunk* Chunk = Slot->Owner;
    if (Chunk->Full())
      LinkFirst(Pool, Chunk);
    Chunk->Give(Slot);
    --Pool.Live;
    if (Chunk->Live == 0)
      Retire(Pool, Chunk);
    Pool.Unlock();
  }

  /// Gives the kept empty chunk back to the heap (for tests: then the chunks held are those with a
  /// live T).
  static void GiveBackKeptChunk() noexcept
  {
    TPool& Pool = LockedPool();
    DropKept(Pool);
    Pool.Unlock();
  }

  /// How many Ts made here are alive, and how many chunks are held, the kept one included (for
  /// tests).
  static std::size_t LiveCount() { return Read(&TPool::Live); }
  static std::size_t ChunkCount() { return Read(&TPool::ChunksHeld); }

  template <class U>
  bool operator==(const TRecyclingAllocator<U>&) const noexcept
  {
    return true;
  }

private:
#ifdef VANTORI_ADDRESS_CHECKS
  static constexpr std::size_t cGuardBytes = 32;
#else
  static constexpr std::size_t cGuardBytes = 0;
#endif
  /// Room for one T (and, with the address checks, a guard after it) after the chunk it is in; a
  /// free slot links the next.
  union TBody
  {
    TSlot* Next;
    alignas(T) std::byte Bytes[sizeof(T) + cGuardBytes];
  };
  struct TSlot
  {
    TChunk* Owner;
    TBody Body;
  };
  /// Room for the chunk's own fields before its slots.
  static constexpr std::size_t cHeadBytes = 64;

public:
  /// Slots a chunk holds (some 240 outline elements): a chunk is a block of the heap of its own,
  /// small enough to come from the heap's arena rather than a mapping of its own.
  static constexpr std::size_t cChunkSlots = (cChunkBytes - cHeadBytes) / sizeof(TSlot);

private:
  static_assert(cChunkSlots >= 8, "a chunk holds at least a few objects");

  struct TChunk
  {
    TSlot* Free;        // slots freed since carved
    std::size_t Carved; // slots handed out at least once
    std::size_t Live;
    TChunk* Prev; // in the pool's list of chunks with room
    TChunk* Next;
    TSlot Slots[cChunkSlots];

    void Reset() noexcept
    {
      Free = nullptr;
      Carved = Live = 0;
      Prev = Next = nullptr;
      for (TSlot& Slot : Slots)
        VANTORI_SLOTS_OFF(&Slot.Body, sizeof(TBody));
    }
    bool Full() const noexcept { return !Free && Carved == cChunkSlots; }
    TSlot* Take() noexcept
    {
      TSlot* Slot = Free;
      if (Slot)
      {
        VANTORI_SLOTS_ON(&Slot->Body, sizeof(T));
        Free = Slot->Body.Next;
      }
      else
      {
        Slot = &Slots[Carved++];
        Slot->Owner = this;
        VANTORI_SLOTS_ON(&Slot->Body, sizeof(T));
      }
      ++Live;
      return Slot;
    }
    void Give(TSlot* aSlot) noexcept
    {
      aSlot->Body.Next = Free;
      Free = aSlot;
      VANTORI_SLOTS_OFF(&aSlot->Body, sizeof(T));
      --Live;
    }
  };
  static_assert(sizeof(TChunk) <= cChunkBytes);
  using TChunkAllocator = std::allocator<TChunk>;

  /// Trivially destroyed, so that it outlives every static that holds a T; TRelease (below) gives
  /// the kept chunk back at the end.
  struct TPool
  {
    std::atomic_flag Busy;      // clear when made
    TChunk* WithRoom = nullptr; // chunks with a free or uncarved slot, the last to gain room first
    TChunk* Kept = nullptr;     // empty, not in WithRoom
    std::size_t Live = 0;
    std::size_t ChunksHeld = 0;
    bool Ended = false;

    // Held for a few instructions at a time: a thread that finds it held yields until it is free.
    void Lock() noexcept
    {
      while (Busy.test_and_set(std::memory_order_acquire))
        std::this_thread::yield();
    }
    void Unlock() noexcept { Busy.clear(std::memory_order_release); }
  };

  /// Gives the kept chunk back when the program ends or the library is unloaded; from then a chunk
  /// goes back as soon as it is empty.
  struct TRelease
  {
    TRelease() noexcept = default;
    TRelease(const TRelease&) = delete;
    TRelease& operator=(const TRelease&) = delete;
    ~TRelease()
    {
      TPool& Pool = LockedPool(false);
      Pool.Ended = true;
      DropKept(Pool);
      Pool.Unlock();
    }
  };

  static TPool& LockedPool(bool aArmRelease = true) noexcept
  {
    if (aArmRelease)
    {
      static TRelease sRelease; // made on first use, so ended after every static made before
      (void)sRelease;
    }
    sPool.Lock();
    return sPool;
  }

  static TChunk* NewChunk(TPool& Pool)
  {
    TChunk* Chunk = Pool.Kept;
    Pool.Kept = nullptr;
    if (!Chunk)
    {
      Chunk = TChunkAllocator().allocate(1);
      Chunk->Reset();
      ++Pool.ChunksHeld;
    }
    LinkFirst(Pool, Chunk);
    return Chunk;
  }

  static void LinkFirst(TPool& Pool, TChunk* aChunk) noexcept
  {
    aChunk->Prev = nullptr;
    aChunk->Next = Pool.WithRoom;
    if (Pool.WithRoom)
      Pool.WithRoom->Prev = aChunk;
    Pool.WithRoom = aChunk;
  }

  static void Unlink(TPool& Pool, TChunk* aChunk) noexcept
  {
    (aChunk->Prev ? aChunk->Prev->Next : Pool.WithRoom) = aChunk->Next;
    if (aChunk->Next)
      aChunk->Next->Prev = aChunk->Prev;
    aChunk->Prev = aChunk->Next = nullptr;
  }

  /// An empty chunk: kept for the next T if none is, else back to the heap.
  static void Retire(TPool& Pool, TChunk* aChunk) noexcept
  {
    Unlink(Pool, aChunk);
    aChunk->Reset();
    if (!Pool.Kept && !Pool.Ended)
      Pool.Kept = aChunk;
    else
      FreeChunk(Pool, aChunk);
  }

  static void DropKept(TPool& Pool) noexcept
  {
    if (Pool.Kept)
      FreeChunk(Pool, Pool.Kept);
    Pool.Kept = nullptr;
  }

  static void FreeChunk(TPool& Pool, TChunk* aChunk) noexcept
  {
    for (TSlot& Slot : aChunk->Slots)
      VANTORI_SLOTS_ON(&Slot.Body, sizeof(TBody));
    TChunkAllocator().deallocate(aChunk, 1);
    --Pool.ChunksHeld;
  }

  static std::size_t Read(std::size_t TPool::*aField)
  {
    TPool& Pool = LockedPool();
    const std::size_t Value = Pool.*aField;
    Pool.Unlock();
    return Value;
  }

  static inline constinit TPool sPool{};
};
