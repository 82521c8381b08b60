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
// The dense grid is used while it has at most this many cells per entry
// (and always up to KDenseGridFloor cells); sparser layers use the hash.
constexpr int64_t KDenseCellsPerEntry = 4;
constexpr int64_t KDenseGridFloor = 4096;
// Position states: versions count up from 0 below these marks.
constexpr uint32_t KTakenBit = 0x80000000u;
constexpr uint32_t KAbsent = 0xFFFFFFFFu;
// No sealed entry (FSealedAt).
constexpr uint32_t KNoEntry = 0xFFFFFFFFu;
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
  FDense = false;
  FGrid.clear();
  FSealedAt.clear();
  FSlots.clear();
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
  // A new version makes the earlier entries stale: those in the sealed table
  // are marked at once, the others are dropped when next met.
  if (FSealed && FState[p] != KAbsent)
    KillSealed(aPos);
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
  const TEntry e1{x1, y1, x2, y2, aPos, v, false};
  const TEntry e2{x2, y2, x1, y1, aPos, v, true};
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
  if (FSlots.empty())
    return -1;
  for (uint64_t s = Mix(aKey) & FSlotMask;; s = (s + 1) & FSlotMask)
  {
    if (!FSlots[s].Used)
      return -1;
    if (FSlots[s].Key == aKey)
      return static_cast<int64_t>(s);
  }
}

void TEndPointIndex::Seal()
{
  FSealed = true;
  // Entries of a position entered again before Seal are stale: leave them
  // out, so that every sealed entry is live until its position is taken or
  // moved.
  std::erase_if(FStaged, [this](const TEntry& e) { return !Live(e); });
  // The rectangle of occupied cells (every staged point has a cell: Put checked).
  int64_t xl = 0, xh = -1, yl = 0, yh = -1;
  for (size_t i = 0; i < FStaged.size(); ++i)
  {
    int64_t ix = 0, iy = 0;
    CellOf(FStaged[i].X, ix);
    CellOf(FStaged[i].Y, iy);
    if (i == 0)
    {
      xl = xh = ix;
      yl = yh = iy;
    }
    xl = std::min(xl, ix);
    xh = std::max(xh, ix);
    yl = std::min(yl, iy);
    yh = std::max(yh, iy);
  }
  const int64_t Budget =
      std::max<int64_t>(KDenseGridFloor, KDenseCellsPerEntry * static_cast<int64_t>(FStaged.size()));
  // Spans are compared one at a time so that their product cannot overflow.
  const int64_t SpanX = xh - xl + 1;
  const int64_t SpanY = yh - yl + 1;
  FDense = SpanX <= Budget && SpanY <= Budget && SpanX * SpanY <= Budget;
  if (FDense)
  {
    FCellX0 = xl;
    FCellY0 = yl;
    FCellsX = SpanX;
    FCellsY = SpanY;
    FGrid.assign(static_cast<size_t>(SpanX * SpanY), TRange{0, 0});
  }
  else
  {
    size_t Capacity = 16;
    while (Capacity < FStaged.size() * 2)
      Capacity *= 2;
    FSlotMask = Capacity - 1;
    FSlots.assign(Capacity, TSlot{0, TRange{0, 0}, false});
  }

  // Counting sort of the entries by cell (stable: positions stay ascending
  // within a cell): count per cell, then place.
  std::vector<uint32_t> CellOfEntry(FStaged.size());
  for (size_t i = 0; i < FStaged.size(); ++i)
  {
    int64_t ix = 0, iy = 0;
    CellOf(FStaged[i].X, ix);
    CellOf(FStaged[i].Y, iy);
    if (FDense)
      CellOfEntry[i] = static_cast<uint32_t>((iy - FCellY0) * FCellsX + (ix - FCellX0));
    else
    {
      const uint64_t k = Key(ix, iy);
      uint64_t s = Mix(k) & FSlotMask;
      while (FSlots[s].Used && FSlots[s].Key != k)
        s = (s + 1) & FSlotMask;
      FSlots[s].Used = true;
      FSlots[s].Key = k;
      CellOfEntry[i] = static_cast<uint32_t>(s);
    }
  }
  const auto RangeAt = [this](uint32_t c) -> TRange& { return FDense ? FGrid[c] : FSlots[c].Range; };
  for (const uint32_t c : CellOfEntry)
    ++RangeAt(c).End; // a count for now
  uint32_t Next = 0;
  const auto Lay = [&Next](TRange& r)
  {
    r.Begin = Next;
    Next += r.End;
    r.End = r.Begin;
  };
  if (FDense)
    for (TRange& r : FGrid)
      Lay(r);
  else
    for (TSlot& Slot : FSlots)
      Lay(Slot.Range);
  FEntries.resize(FStaged.size());
  FSealedAt.assign(FState.size() * 2, KNoEntry);
  for (size_t i = 0; i < FStaged.size(); ++i)
  {
    const uint32_t j = RangeAt(CellOfEntry[i]).End++;
    FEntries[j] = FStaged[i];
    uint32_t* At = &FSealedAt[static_cast<size_t>(FStaged[i].Pos) * 2];
    At[At[0] == KNoEntry ? 0 : 1] = j;
  }
  FStaged.clear();
  FStaged.shrink_to_fit();
}

TEndPointIndex::TRange* TEndPointIndex::SealedRange(int64_t ix, int64_t iy)
{
  if (FDense)
  {
    const int64_t cx = ix - FCellX0;
    const int64_t cy = iy - FCellY0;
    if (cx < 0 || cy < 0 || cx >= FCellsX || cy >= FCellsY)
      return nullptr;
    return &FGrid[static_cast<size_t>(cy * FCellsX + cx)];
  }
  const int64_t s = FindSlot(Key(ix, iy));
  return s >= 0 ? &FSlots[static_cast<size_t>(s)].Range : nullptr;
}

void TEndPointIndex::Take(int aPos)
{
  FState[static_cast<size_t>(aPos)] |= KTakenBit;
  if (FSealed)
    KillSealed(aPos);
}

void TEndPointIndex::KillSealed(int aPos)
{
  // Marking the entries themselves lets queries tell live entries from the
  // entry alone, without looking up the position's state.
  if (static_cast<size_t>(aPos) * 2 >= FSealedAt.size())
    return;
  uint32_t* At = &FSealedAt[static_cast<size_t>(aPos) * 2];
  for (int k = 0; k < 2; ++k)
    if (At[k] != KNoEntry)
    {
      FEntries[At[k]].Version = KAbsent;
      At[k] = KNoEntry;
    }
}

bool TEndPointIndex::InWindow(const TEntry& e, double x, double y, double w)
{
  // Written so that a NaN coordinate fails.
  return std::fabs(e.X - x) <= w && std::fabs(e.Y - y) <= w;
}

void TEndPointIndex::PointsOfEntry(const TEntry& e, double* aPoints)
{
  const int s = e.IsEnd ? 2 : 0;
  aPoints[s] = e.X;
  aPoints[s + 1] = e.Y;
  aPoints[2 - s] = e.OtherX;
  aPoints[3 - s] = e.OtherY;
}

const TEndPointIndex::TEntry* TEndPointIndex::FirstInRange(TRange& aRange, double x, double y,
                                                           double w, int aFromPos, int aBest,
                                                           const TPointTest& aAccept)
{
  uint32_t& Begin = aRange.Begin;
  const uint32_t End = aRange.End;
  // Sealed entries are marked when their position is taken or moved, so
  // their own version tells whether they are live.
  const auto SealedLive = [](const TEntry& e) { return e.Version != KAbsent; };
  while (Begin < End && !SealedLive(FEntries[Begin]))
    ++Begin; // elements leave the pool mostly in position order
  const auto First = std::lower_bound(FEntries.begin() + Begin, FEntries.begin() + End, aFromPos,
                                      [](const TEntry& e, int p) { return e.Pos < p; });
  for (auto it = First; it != FEntries.begin() + End; ++it)
  {
    if (aBest >= 0 && it->Pos >= aBest)
      break; // ascending: nothing earlier follows
    if (SealedLive(*it) && InWindow(*it, x, y, w) && aAccept(it->X, it->Y))
      return &*it;
  }
  return nullptr;
}

const TEndPointIndex::TEntry* TEndPointIndex::FirstInBucket(std::vector<TEntry>& aBucket, double x,
                                                            double y, double w, int aFromPos,
                                                            const TEntry* aBest,
                                                            const TPointTest& aAccept)
{
  // The result is copied out before any bucket changes again.
  size_t i = 0;
  size_t Found = aBucket.size();
  while (i < aBucket.size())
  {
    const TEntry& e = aBucket[i];
    if (!Live(e))
    {
      aBucket[i] = aBucket.back();
      aBucket.pop_back();
      if (Found == aBucket.size())
        Found = i; // the found entry was the last one: it now stands at i
      continue;
    }
    const int Best = Found < aBucket.size() ? aBucket[Found].Pos : aBest ? aBest->Pos : -1;
    if (e.Pos >= aFromPos && (Best < 0 || e.Pos < Best) && InWindow(e, x, y, w) &&
        aAccept(e.X, e.Y))
      Found = i;
    ++i;
  }
  return Found < aBucket.size() ? &aBucket[Found] : aBest;
}

int TEndPointIndex::NextCandidate(double x, double y, double aWindow, int aFromPos,
                                  const TPointTest& aAccept, double* aPoints)
{
  const int n = static_cast<int>(FState.size());
  if (aFromPos < 0)
    aFromPos = 0;
  const double w = aWindow > 0.0 ? aWindow : 0.0;
  int64_t ixl = 0, ixh = 0, iyl = 0, iyh = 0;
  const bool InGrid = FSealed && !std::isnan(aWindow) && CellOf(x - w, ixl) && CellOf(x + w, ixh) &&
                      CellOf(y - w, iyl) && CellOf(y + w, iyh) && ixh - ixl < KMaxCellsPerQuery &&
                      iyh - iyl < KMaxCellsPerQuery &&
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
      {
        if (aPoints)
          std::copy(Pt, Pt + 4, aPoints);
        return p;
      }
    }
    return -1;
  }
  TEntry Best{};
  Best.Pos = -1;
  // Row by row: in the dense grid a row's cells lie side by side.
  for (int64_t iy = iyl; iy <= iyh; ++iy)
    for (int64_t ix = ixl; ix <= ixh; ++ix)
    {
      if (TRange* r = SealedRange(ix, iy))
        if (const TEntry* e = FirstInRange(*r, x, y, w, aFromPos, Best.Pos, aAccept))
          Best = *e;
      if (!FDynamic.empty())
      {
        const uint64_t k = Key(ix, iy);
        const auto it = FDynamic.find(k);
        if (it != FDynamic.end())
        {
          if (const TEntry* e = FirstInBucket(it->second, x, y, w, aFromPos,
                                              Best.Pos >= 0 ? &Best : nullptr, aAccept);
              e && e != &Best)
            Best = *e;
          if (it->second.empty())
            FDynamic.erase(it);
        }
      }
    }
  if (const TEntry* e =
          FirstInBucket(FOverflow, x, y, w, aFromPos, Best.Pos >= 0 ? &Best : nullptr, aAccept);
      e && e != &Best)
    Best = *e;
  if (Best.Pos >= 0 && aPoints)
    PointsOfEntry(Best, aPoints);
  return Best.Pos;
}
