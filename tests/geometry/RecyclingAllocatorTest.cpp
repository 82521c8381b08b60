// Slots carved from chunks and a freed one kept for the next objects: a freed slot handed out
// again, never two objects in one slot (also with threads making and freeing at once), many
// objects from few heap blocks, a chunk given back once it is empty (one kept), freed slots and
// the room past each object out of bounds to the address checker, and an element made in a used
// slot made anew.
#include "geometry/RecyclingAllocator.h"

#include "geometry/OutlineObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
struct TBlockOf64
{
  char Bytes[64];
};
using TAllocator = TRecyclingAllocator<TBlockOf64>;
constexpr std::size_t cSlots = TAllocator::cChunkSlots;

/// Gives the kept chunk back, so that a test starts with none (every block of the last one is
/// freed).
void DropChunks()
{
  ASSERT_EQ(TAllocator::LiveCount(), 0U);
  TAllocator::GiveBackKeptChunk();
  ASSERT_EQ(TAllocator::ChunkCount(), 0U);
}
} // namespace

TEST(RecyclingAllocatorTest, AFreedBlockIsHandedOutAgainAndLiveBlocksAreDistinct)
{
  DropChunks();
  TAllocator A;
  TBlockOf64* First = A.allocate(1);
  A.deallocate(First, 1);
  EXPECT_EQ(TAllocator::LiveCount(), 0U);
  TBlockOf64* Again = A.allocate(1);
  EXPECT_EQ(Again, First) << "the freed slot";
  // Many live at once: no block handed out twice, each filled to its end without touching another.
  std::vector<TBlockOf64*> Live{Again};
  for (std::size_t I = 0; I < 3 * TAllocator::cChunkSlots; ++I)
  {
    Live.push_back(A.allocate(1));
    if (I % 3 == 0)
    {
      A.deallocate(Live.back(), 1);
      Live.pop_back();
    }
  }
  EXPECT_EQ(std::set<TBlockOf64*>(Live.begin(), Live.end()).size(), Live.size());
  for (std::size_t I = 0; I < Live.size(); ++I)
    std::fill(std::begin(Live[I]->Bytes), std::end(Live[I]->Bytes), static_cast<char>(I % 100));
  for (std::size_t I = 0; I < Live.size(); ++I)
    EXPECT_EQ(Live[I]->Bytes[63], static_cast<char>(I % 100)) << I;
  EXPECT_EQ(TAllocator::LiveCount(), Live.size());
  // All freed: the chunks go back to the heap but the one kept for the next blocks.
  for (TBlockOf64* P : Live)
    A.deallocate(P, 1);
  EXPECT_EQ(TAllocator::LiveCount(), 0U);
  EXPECT_EQ(TAllocator::ChunkCount(), 1U);
  // Arrays are never carved.
  TBlockOf64* Array = A.allocate(4);
  EXPECT_EQ(TAllocator::LiveCount(), 0U);
  A.deallocate(Array, 4);
  EXPECT_EQ(TAllocator::ChunkCount(), 1U);
  DropChunks();
}

TEST(RecyclingAllocatorTest, ManyBlocksComeFromFewChunksEachGivenBackOnceEmpty)
{
  DropChunks();
  TAllocator A;
  std::vector<TBlockOf64*> Live;
  for (std::size_t I = 0; I < 10 * cSlots + 1; ++I)
    Live.push_back(A.allocate(1));
  EXPECT_EQ(TAllocator::ChunkCount(), 11U) << "one heap block for every " << cSlots;
  // One block alive in a chunk keeps it; the chunks emptied go back, but one kept.
  for (std::size_t I = 0; I < Live.size(); ++I)
    if (I % cSlots != 0)
      A.deallocate(Live[I], 1);
  EXPECT_EQ(TAllocator::LiveCount(), 11U);
  EXPECT_EQ(TAllocator::ChunkCount(), 11U);
  for (std::size_t I = cSlots; I < Live.size(); I += cSlots)
    A.deallocate(Live[I], 1);
  EXPECT_EQ(TAllocator::LiveCount(), 1U);
  EXPECT_EQ(TAllocator::ChunkCount(), 2U) << "the first chunk, and one kept empty";
  // The kept chunk takes the next blocks: no new one from the heap.
  std::vector<TBlockOf64*> Again;
  for (std::size_t I = 0; I < 2 * cSlots - 1; ++I)
    Again.push_back(A.allocate(1));
  EXPECT_EQ(TAllocator::ChunkCount(), 2U);
  for (TBlockOf64* P : Again)
    A.deallocate(P, 1);
  A.deallocate(Live[0], 1);
  EXPECT_EQ(TAllocator::ChunkCount(), 1U) << "only the kept one";
  DropChunks();
}

TEST(RecyclingAllocatorTest, FreedBlocksAndTheRoomPastABlockAreOutOfBoundsToTheAddressChecker)
{
#ifdef VANTORI_ADDRESS_CHECKS
  DropChunks();
  TAllocator A;
  TBlockOf64* Live = A.allocate(1);
  TBlockOf64* Freed = A.allocate(1);
  A.deallocate(Freed, 1);
  EXPECT_FALSE(__asan_address_is_poisoned(&Live->Bytes[0]));
  EXPECT_FALSE(__asan_address_is_poisoned(&Live->Bytes[63]));
  EXPECT_TRUE(__asan_address_is_poisoned(&Live->Bytes[63] + 1)) << "a write past the block";
  EXPECT_TRUE(__asan_address_is_poisoned(&Freed->Bytes[0])) << "a use after free";
  EXPECT_TRUE(__asan_address_is_poisoned(&Freed->Bytes[63]));
  // Not yet handed out: the rest of the chunk.
  const std::ptrdiff_t Step = reinterpret_cast<char*>(Freed) - reinterpret_cast<char*>(Live);
  EXPECT_TRUE(__asan_address_is_poisoned(reinterpret_cast<char*>(Freed) + Step));
  TBlockOf64* Again = A.allocate(1);
  EXPECT_EQ(Again, Freed);
  EXPECT_FALSE(__asan_address_is_poisoned(&Again->Bytes[63]));
  A.deallocate(Again, 1);
  A.deallocate(Live, 1);
  DropChunks();
#else
  GTEST_SKIP() << "built without the address checks";
#endif
}

TEST(RecyclingAllocatorTest, ABlockFreedByAnotherThreadIsKeptForAll)
{
  DropChunks();
  TAllocator A;
  TBlockOf64* Made = A.allocate(1);
  std::thread Other([&] { TAllocator().deallocate(Made, 1); });
  Other.join();
  EXPECT_EQ(TAllocator::LiveCount(), 0U);
  EXPECT_EQ(A.allocate(1), Made);
  A.deallocate(Made, 1);
  DropChunks();
}

TEST(RecyclingAllocatorTest, ThreadsMakingAndFreeingAtOnceNeverShareABlock)
{
  DropChunks();
  // Four threads each keep 200 blocks live at a time, writing their own mark into each and
  // checking it before freeing it: a block handed out twice would show another thread's mark.
  std::vector<std::thread> Threads;
  std::vector<int> Wrong(4, 0);
  for (int T = 0; T < 4; ++T)
    Threads.emplace_back(
        [T, &Wrong]
        {
          TAllocator A;
          std::vector<TBlockOf64*> Live;
          for (int Round = 0; Round < 200; ++Round)
          {
            for (int I = 0; I < 200; ++I)
            {
              TBlockOf64* P = A.allocate(1);
              P->Bytes[0] = static_cast<char>('A' + T);
              Live.push_back(P);
            }
            for (TBlockOf64* P : Live)
            {
              if (P->Bytes[0] != 'A' + T)
                ++Wrong[static_cast<size_t>(T)];
              A.deallocate(P, 1);
            }
            Live.clear();
          }
        });
  for (auto& T : Threads)
    T.join();
  EXPECT_EQ(Wrong, std::vector<int>(4, 0));
  EXPECT_EQ(TAllocator::LiveCount(), 0U);
  EXPECT_LE(TAllocator::ChunkCount(), 1U) << "every chunk emptied went back but the one kept";
  DropChunks();
}

TEST(RecyclingAllocatorTest, AnElementMadeWhereAnotherWasIsMadeAnew)
{
  // An element with every kind of field set, dropped; the next ones take its block (or another
  // kept one) and must hold only what they were made with.
  for (int Round = 0; Round < 3; ++Round)
  {
    {
      auto Old = TOutlineObject::Create(etArc, 1, 2, 3, 4, 5, 6, 7, 8, 9, true);
      Old->LayerName = "Top Overlay, a name longer than a short string";
      Old->NetName = "GND";
      Old->Comment = "U1";
      Old->ComponentDes = "U1";
      Old->IsKeepout = true;
      Old->WidthOrHeight = 12.5;
      Old->TextWidthFactor = 3;
    }
    const auto New = TOutlineObject::Create(etLine, 10, 20, 30, 40, 0, 0, 0, 0, 0, false);
    const TOutlineObject Fresh(etLine, 10, 20, 30, 40, 0, 0, 0, 0, 0, false);
    EXPECT_EQ(New->Element, etLine);
    EXPECT_EQ(New->X1, 10);
    EXPECT_EQ(New->Y2, 40);
    EXPECT_EQ(New->xc, Fresh.xc);
    EXPECT_EQ(New->Rad, Fresh.Rad);
    EXPECT_EQ(New->StartAngle, Fresh.StartAngle);
    EXPECT_EQ(New->IsCW, Fresh.IsCW);
    EXPECT_EQ(New->LayerName, "");
    EXPECT_EQ(New->NetName, "");
    EXPECT_EQ(New->Comment, "");
    EXPECT_EQ(New->ComponentDes, "");
    EXPECT_EQ(New->IsKeepout, Fresh.IsKeepout);
    EXPECT_EQ(New->WidthOrHeight, Fresh.WidthOrHeight);
    EXPECT_EQ(New->TextWidthFactor, Fresh.TextWidthFactor);
  }
}
