// Grid over the start and end points of a pool of elements, for finding chain candidates fast.
#include "geometry/EndPointIndex.h"

#include <algorithm>
#include <cmath>

namespace
{
// Cell numbers beyond this are kept out of the grid (overflow list), so that
// a cell key never comes from an out-of-range float-to-integer conversion.
constexpr double KMaxCellNumber = 1125899906842624.0; // 2^50
// A window touching more cells than this is answered by a linear scan.
constexpr int64_t KMaxCellsPerQuery = 256;
// Position states: versions count up from 0 below these marks.
constexpr uint32_t KTakenBit = 0x80000000u;
constexpr uint32_t KAbsent = 0xFFFFFFFFu;
} // namespace

TEndPointIndex::TEndPointIndex(double aCellSize) : FCellSize(aCellSize) {}

uint64_t TEndPointIndex::Mix(uint64_t k)
{
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdULL;
  k ^= k >> 33;
  k *= 0xc4ceb9fe1a85ec53ULL;
  k ^= k >> 33;
  return k;
}

uint64_t TEndPointIndex::Key(int64_t ix, int64_t iy)
{
  // Distinct cells may share a key; that only merges their entries, and the
  // window test and the caller's exact match test sort them out.
  return (static_cast<uint64_t>(ix) * 0x9E3779B97F4A7C15ULL) ^ static_cast<uint64_t>(iy);
}

void TEndPointIndex::Reset(int aCount)
{
  const size_t n = aCount > 0 ? static_cast<size_t>(aCount) : 0;
  FSealed = false;
  FStaged.clear();
  FStaged.reserve(n * 2);
  FSlotKey.clear();
  FSlotBegin.clear();
  FSlotEnd.clear();
  FSlotUsed.clear();
  FSlotMask = 0;
  FEntries.clear();
  FDynamic.clear();
  FOverflow.clear();
  FState.assign(n, KAbsent);
  FPoints.assign(n * 4, 0.0);
}

bool TEndPointIndex::CellOf(double v, int64_t& aCell) const
{
  if (!(FCellSize > 0.0) || !std::isfinite(FCellSize))
    return false;
  const double c = std::floor(v / FCellSize);
  if (!std::isfinite(c) || std::fabs(c) > KMaxCellNumber)
    return false;
  aCell = static_cast<int64_t>(c);
  return true;
}

bool TEndPointIndex::KeyOf(double x, double y, uint64_t& aKey) const
{
  int64_t ix = 0;
  int64_t iy = 0;
  if (!CellOf(x, ix) || !CellOf(y, iy))
    return false;
  aKey = Key(ix, iy);
  return true;
}

void TEndPointIndex::Put(int aPos, double x1, double y1, double x2, double y2)
{
  const size_t p = static_cast<size_t>(aPos);
  if (FState[p] != KAbsent && (FState[p] & KTakenBit))
    return; // taken positions never come back
  // A new version makes the earlier entries stale; they are dropped when next met.
  FState[p] = FState[p] == KAbsent ? 0 : FState[p] + 1;
  const uint32_t v = FState[p];
  FPoints[p * 4] = x1;
  FPoints[p * 4 + 1] = y1;
  FPoints[p * 4 + 2] = x2;
  FPoints[p * 4 + 3] = y2;
  uint64_t k1 = 0;
  uint64_t k2 = 0;
  const bool In1 = KeyOf(x1, y1, k1);
  const bool In2 = KeyOf(x2, y2, k2);
  const TEntry e1{x1, y1, aPos, v};
  const TEntry e2{x2, y2, aPos, v};
  if (!In1)
    FOverflow.push_back(e1);
  if (!In2)
    FOverflow.push_back(e2);
  if (!FSealed)
  {
    if (In1)
      FStaged.push_back(e1);
    if (In2)
      FStaged.push_back(e2);
    return;
  }
  if (In1)
    FDynamic[k1].push_back(e1);
  if (In2)
    FDynamic[k2].push_back(e2);
}

int64_t TEndPointIndex::FindSlot(uint64_t aKey) const
{
  if (FSlotUsed.empty())
    return -1;
  for (uint64_t s = Mix(aKey) & FSlotMask;; s = (s + 1) & FSlotMask)
  {
    if (!FSlotUsed[s])
      return -1;
    if (FSlotKey[s] == aKey)
      return static_cast<int64_t>(s);
  }
}

void TEndPointIndex::Seal()
{
  FSealed = true;
  size_t Capacity = 16;
  while (Capacity < FStaged.size() * 2)
    Capacity *= 2;
  FSlotMask = Capacity - 1;
  FSlotKey.assign(Capacity, 0);
  FSlotUsed.assign(Capacity, 0);
  FSlotBegin.assign(Capacity, 0);
  FSlotEnd.assign(Capacity, 0);
  // Counting sort of the entries by cell: count per slot, then place.
  std::vector<uint32_t> SlotOf(FStaged.size());
  for (size_t i = 0; i < FStaged.size(); ++i)
  {
    uint64_t k = 0;
    KeyOf(FStaged[i].X, FStaged[i].Y, k);
    uint64_t s = Mix(k) & FSlotMask;
    while (FSlotUsed[s] && FSlotKey[s] != k)
      s = (s + 1) & FSlotMask;
    FSlotUsed[s] = 1;
    FSlotKey[s] = k;
    ++FSlotEnd[s]; // a count for now
    SlotOf[i] = static_cast<uint32_t>(s);
  }
  uint32_t Next = 0;
  for (size_t s = 0; s < Capacity; ++s)
  {
    FSlotBegin[s] = Next;
    Next += FSlotEnd[s];
    FSlotEnd[s] = FSlotBegin[s];
  }
  FEntries.resize(FStaged.size());
  for (size_t i = 0; i < FStaged.size(); ++i)
    FEntries[FSlotEnd[SlotOf[i]]++] = FStaged[i];
  FStaged.clear();
  FStaged.shrink_to_fit();
}

void TEndPointIndex::Take(int aPos) { FState[static_cast<size_t>(aPos)] |= KTakenBit; }

void TEndPointIndex::Offer(const TEntry& e, double x, double y, double w, int aFromPos,
                           const TPointTest& aAccept, std::vector<int>& aOut)
{
  // Written so that a NaN coordinate fails the window test.
  if (e.Pos < aFromPos || !(std::fabs(e.X - x) <= w) || !(std::fabs(e.Y - y) <= w))
    return;
  if (aAccept(e.X, e.Y))
    aOut.push_back(e.Pos);
}

void TEndPointIndex::VisitDynamic(std::vector<TEntry>& aBucket, double x, double y, double w,
                                  int aFromPos, const TPointTest& aAccept,
                                  std::vector<int>& aOut)
{
  size_t i = 0;
  while (i < aBucket.size())
  {
    if (!Live(aBucket[i]))
    {
      aBucket[i] = aBucket.back();
      aBucket.pop_back();
      continue;
    }
    Offer(aBucket[i], x, y, w, aFromPos, aAccept, aOut);
    ++i;
  }
}

void TEndPointIndex::Candidates(double x, double y, double aWindow, int aFromPos,
                                const TPointTest& aAccept, std::vector<int>& aOut)
{
  const int n = static_cast<int>(FState.size());
  if (aFromPos < 0)
    aFromPos = 0;
  const double w = aWindow > 0.0 ? aWindow : 0.0;
  int64_t ixl = 0, ixh = 0, iyl = 0, iyh = 0;
  const bool InGrid = FSealed && !std::isnan(aWindow) && CellOf(x - w, ixl) && CellOf(x + w, ixh) &&
                      CellOf(y - w, iyl) && CellOf(y + w, iyh) &&
                      (ixh - ixl + 1) * (iyh - iyl + 1) <= KMaxCellsPerQuery;
  if (!InGrid)
  {
    // Window too wide for the grid (or the point is far out): plain scan.
    for (int p = aFromPos; p < n; ++p)
    {
      const size_t i = static_cast<size_t>(p);
      if (FState[i] == KAbsent || (FState[i] & KTakenBit))
        continue;
      const double* Pt = &FPoints[i * 4];
      if (aAccept(Pt[0], Pt[1]) || aAccept(Pt[2], Pt[3]))
        aOut.push_back(p);
    }
    return;
  }
  const size_t First = aOut.size();
  for (int64_t ix = ixl; ix <= ixh; ++ix)
    for (int64_t iy = iyl; iy <= iyh; ++iy)
    {
      const uint64_t k = Key(ix, iy);
      const int64_t s = FindSlot(k);
      if (s >= 0)
      {
        const size_t Slot = static_cast<size_t>(s);
        uint32_t i = FSlotBegin[Slot];
        while (i < FSlotEnd[Slot])
        {
          if (!Live(FEntries[i]))
          {
            // Move the dead entry out of the range so dense cells do not keep
            // paying for elements that already left the pool.
            std::swap(FEntries[i], FEntries[--FSlotEnd[Slot]]);
            continue;
          }
          Offer(FEntries[i], x, y, w, aFromPos, aAccept, aOut);
          ++i;
        }
      }
      if (!FDynamic.empty())
      {
        const auto it = FDynamic.find(k);
        if (it != FDynamic.end())
        {
          VisitDynamic(it->second, x, y, w, aFromPos, aAccept, aOut);
          if (it->second.empty())
            FDynamic.erase(it);
        }
      }
    }
  VisitDynamic(FOverflow, x, y, w, aFromPos, aAccept, aOut);
  // A position with both points in range is offered twice.
  std::sort(aOut.begin() + static_cast<std::ptrdiff_t>(First), aOut.end());
  aOut.erase(std::unique(aOut.begin() + static_cast<std::ptrdiff_t>(First), aOut.end()), aOut.end());
}
