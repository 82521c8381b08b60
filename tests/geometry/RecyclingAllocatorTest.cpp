// Freed blocks kept for the next objects: a kept block handed out again, never two objects in one
// block (also with threads making and freeing at once), no more kept than the limit, and an
// element made in a kept block made anew.
#include "geometry/RecyclingAllocator.h"

#include "geometry/OutlineObject.h"

#include <gtest/gtest.h>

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

/// Frees every block this thread keeps, so that a test starts with none.
void DropKept()
{
  TAllocator A;
  std::vector<TBlockOf64*> Taken;
  while (TAllocator::KeptCount() > 0)
    Taken.push_back(A.allocate(1));
  for (TBlockOf64* P : Taken)
    std::allocator<TBlockOf64>().deallocate(P, 1);
}
} // namespace

TEST(RecyclingAllocatorTest, AFreedBlockIsHandedOutAgainAndLiveBlocksAreDistinct)
{
  DropKept();
  TAllocator A;
  TBlockOf64* First = A.allocate(1);
  A.deallocate(First, 1);
  EXPECT_EQ(TAllocator::KeptCount(), 1U);
  TBlockOf64* Again = A.allocate(1);
  EXPECT_EQ(Again, First) << "the kept block";
  EXPECT_EQ(TAllocator::KeptCount(), 0U);
  // Many live at once: no block handed out twice.
  std::vector<TBlockOf64*> Live{Again};
  for (std::size_t I = 0; I < 3 * TAllocator::cKeptBlocks; ++I)
  {
    Live.push_back(A.allocate(1));
    if (I % 3 == 0)
    {
      A.deallocate(Live.back(), 1);
      Live.pop_back();
    }
  }
  EXPECT_EQ(std::set<TBlockOf64*>(Live.begin(), Live.end()).size(), Live.size());
  for (TBlockOf64* P : Live)
    A.deallocate(P, 1);
  // No more than the limit kept; the rest went back to the heap.
  EXPECT_EQ(TAllocator::KeptCount(), TAllocator::cKeptBlocks);
  // Arrays are never kept.
  TBlockOf64* Array = A.allocate(4);
  A.deallocate(Array, 4);
  EXPECT_EQ(TAllocator::KeptCount(), TAllocator::cKeptBlocks);
  DropKept();
}

TEST(RecyclingAllocatorTest, ABlockFreedByAnotherThreadIsKeptForAll)
{
  DropKept();
  TAllocator A;
  TBlockOf64* Made = A.allocate(1);
  std::thread Other([&] { TAllocator().deallocate(Made, 1); });
  Other.join();
  EXPECT_EQ(TAllocator::KeptCount(), 1U);
  EXPECT_EQ(A.allocate(1), Made);
  A.deallocate(Made, 1);
  DropKept();
}

TEST(RecyclingAllocatorTest, ThreadsMakingAndFreeingAtOnceNeverShareABlock)
{
  DropKept();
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
  EXPECT_LE(TAllocator::KeptCount(), TAllocator::cKeptBlocks);
  DropKept();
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
