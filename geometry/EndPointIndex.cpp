// Grid over the start and end points of a pool of elements, for finding chain candidates fast.
#include "geometry/EndPointIndex.h"

#include "geometry/GeometryNumbers.h"

#include <algorithm>
#include <cmath>

namespace
{
// A window touching more cells than this is answered by a linear scan.
constexpr int64_t cMaxCellsPerQuery = 256;
// The dense grid is used while it has at most this many cells per entry
// (and always up to cDenseGridFloor cells); sparser layers use the hash.
constexpr int64_t cDenseCellsPerEntry = 4;
constexpr int64_t cDenseGridFloor = 4096;
// Up to this many positions every query is a plain scan: laying out a grid (its floor of cells
// included) costs more than all the scans of so small a pool.
constexpr size_t cPlainScanPositions = 64;
// No sealed entry (TPosition::SealedAt, FLastFound).
constexpr uint32_t cNoEntry = 0xFFFFFFFFu;
// Links of sealed entries: the position's other point has no sealed entry;
// the entry is dead (its position taken or moved).
constexpr uint32_t cNoPartner = 0xFFFFFFFEu;
constexpr uint32_t cDead = 0xFFFFFFFFu;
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
  FDense = false;
  FGrid.clear();
  FSlots.clear();
  FSlotMask = 0;
  FEntries.clear();
  FDynamic.clear();
  FOverflow.clear();
  FPositions.assign(n, TPosition{{0.0, 0.0, 0.0, 0.0}, 0, {cNoEntry, cNoEntry}});
  FFlags.assign(n, 0);
  FLastFound = cNoEntry;
}

void TEndPointIndex::SetCellSize(double aCellSize)
{
  if (!FSealed)
    FCellSize = aCellSize;
}

bool TEndPointIndex::CellOf(double v, int64_t& aCell) const
{
  if (!(FCellSize > 0.0) || !std::isfinite(FCellSize))
    return false;
  const double c = std::floor(v / FCellSize);
  if (!std::isfinite(c) || std::fabs(c) > cMaxCellNumberRatio)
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
  if (FFlags[p] & cTaken)
    return; // taken positions never come back
  TPosition& P = FPositions[p];
  // A new version makes the earlier entries stale: those in the sealed table
  // are marked at once, the others are dropped when next met.
  if (FFlags[p] & cEntered)
  {
    if (FSealed)
      KillSealed(aPos);
    ++P.Version;
  }
  FFlags[p] = cEntered;
  P.Points[0] = x1;
  P.Points[1] = y1;
  P.Points[2] = x2;
  P.Points[3] = y2;
  if (!FSealed)
    return; // Seal enters the points as they are then
  const uint32_t k = static_cast<uint32_t>(aPos) * 2;
  const TEntry e[2] = {{x1, y1, k, P.Version}, {x2, y2, k + 1, P.Version}};
  for (const TEntry& x : e)
  {
    uint64_t Cell = 0;
    if (KeyOf(x.X, x.Y, Cell))
      FDynamic[Cell].push_back(x);
    else
      FOverflow.push_back(x);
  }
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

template <class TInGrid, class TOutside>
void TEndPointIndex::ForEachPoint(TInGrid&& aInGrid, TOutside&& aOutside) const
{
  for (size_t p = 0; p < FPositions.size(); ++p)
  {
    if (!Available(p))
      continue;
    const TPosition& P = FPositions[p];
    for (uint32_t k = 0; k < 2; ++k)
    {
      const uint32_t Key = static_cast<uint32_t>(p) * 2 + k;
      int64_t ix = 0, iy = 0;
      if (CellOf(P.Points[2 * k], ix) && CellOf(P.Points[2 * k + 1], iy))
        aInGrid(Key, ix, iy);
      else
        aOutside(Key, P);
    }
  }
}

size_t TEndPointIndex::FindOccupiedCells(int64_t& xl, int64_t& xh, int64_t& yl, int64_t& yh)
{
  size_t InGrid = 0;
  ForEachPoint(
      [&](uint32_t, int64_t ix, int64_t iy)
      {
        if (InGrid++ == 0)
        {
          xl = xh = ix;
          yl = yh = iy;
        }
        xl = std::min(xl, ix);
        xh = std::max(xh, ix);
        yl = std::min(yl, iy);
        yh = std::max(yh, iy);
      },
      [this](uint32_t Key, const TPosition& P)
      {
        const uint32_t k = Key & 1;
        FOverflow.push_back(TEntry{P.Points[2 * k], P.Points[2 * k + 1], Key, P.Version});
      });
  return InGrid;
}

void TEndPointIndex::LayOutCells(size_t InGrid, int64_t xl, int64_t xh, int64_t yl, int64_t yh)
{
  const int64_t Budget =
      std::max<int64_t>(cDenseGridFloor, cDenseCellsPerEntry * static_cast<int64_t>(InGrid));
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
    while (Capacity < InGrid * 2)
      Capacity *= 2;
    FSlotMask = Capacity - 1;
    FSlots.assign(Capacity, TSlot{0, TRange{0, 0}, false});
  }
}

void TEndPointIndex::SortPointsByCell(size_t InGrid)
{
  // Counting sort of the points by cell (stable: positions stay ascending
  // within a cell): each point's cell and key, a count per cell, then place.
  struct TPending
  {
    uint32_t Cell;
    uint32_t Key;
  };
  std::vector<TPending> Pending;
  Pending.reserve(InGrid);
  ForEachPoint(
      [&](uint32_t Key, int64_t ix, int64_t iy)
      {
        uint32_t c = 0;
        if (FDense)
          c = static_cast<uint32_t>((iy - FCellY0) * FCellsX + (ix - FCellX0));
        else
        {
          const uint64_t Cell = TEndPointIndex::Key(ix, iy);
          uint64_t s = Mix(Cell) & FSlotMask;
          while (FSlots[s].Used && FSlots[s].Key != Cell)
            s = (s + 1) & FSlotMask;
          FSlots[s].Used = true;
          FSlots[s].Key = Cell;
          c = static_cast<uint32_t>(s);
        }
        Pending.push_back({c, Key});
      },
      [](uint32_t, const TPosition&) {});
  const auto RangeAt = [this](uint32_t c) -> TRange&
  { return FDense ? FGrid[c] : FSlots[c].Range; };
  for (const TPending& e : Pending)
    ++RangeAt(e.Cell).End; // a count for now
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
  FEntries.resize(Pending.size());
  for (const TPending& e : Pending)
  {
    // A position's start comes before its end: the end links the pair.
    const uint32_t j = RangeAt(e.Cell).End++;
    TPosition& P = FPositions[e.Key >> 1];
    const uint32_t k = e.Key & 1;
    FEntries[j] = TEntry{P.Points[2 * k], P.Points[2 * k + 1], e.Key, cNoPartner};
    P.SealedAt[k] = j;
    if (k == 1 && P.SealedAt[0] != cNoEntry)
    {
      FEntries[j].Link = P.SealedAt[0];
      FEntries[P.SealedAt[0]].Link = j;
    }
  }
}

void TEndPointIndex::Seal()
{
  if (FPositions.size() <= cPlainScanPositions)
    return; // left unsealed: each query scans the positions in order
  FSealed = true;
  // The rectangle of occupied cells; points without a cell go to the overflow list.
  int64_t xl = 0, xh = -1, yl = 0, yh = -1;
  const size_t InGrid = FindOccupiedCells(xl, xh, yl, yh);
  LayOutCells(InGrid, xl, xh, yl, yh);
  SortPointsByCell(InGrid);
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
  const size_t p = static_cast<size_t>(aPos);
  FFlags[p] |= cTaken;
  if (!FSealed)
    return;
  // Mostly the position a query has just found: its entry leads to the other.
  if (FLastFound != cNoEntry && FEntries[FLastFound].Pos() == aPos &&
      FEntries[FLastFound].Link != cDead)
  {
    const uint32_t Other = FEntries[FLastFound].Link;
    KillEntry(FLastFound);
    if (Other != cNoPartner && Other != cDead)
      KillEntry(Other);
    FLastFound = cNoEntry;
    return;
  }
  KillSealed(aPos);
}

void TEndPointIndex::KillEntry(uint32_t j)
{
  FEntries[j].Link = cDead;
}

void TEndPointIndex::KillSealed(int aPos)
{
  // Marking the entries themselves lets queries tell live entries from the
  // entry alone, without looking up the position.
  uint32_t* At = FPositions[static_cast<size_t>(aPos)].SealedAt;
  for (int k = 0; k < 2; ++k)
    if (At[k] != cNoEntry)
    {
      KillEntry(At[k]);
      At[k] = cNoEntry;
    }
}

bool TEndPointIndex::InWindow(const TEntry& e, double x, double y, double w)
{
  // Written so that a NaN coordinate fails.
  return std::fabs(e.X - x) <= w && std::fabs(e.Y - y) <= w;
}

const TEndPointIndex::TEntry* TEndPointIndex::FirstInRange(TRange& aRange, double x, double y,
                                                           double w, int aFromPos, int aBest,
                                                           const TPointTest& aAccept)
{
  uint32_t& Begin = aRange.Begin;
  const uint32_t End = aRange.End;
  // Sealed entries are marked when their position is taken or moved, so
  // their own link tells whether they are live.
  const auto SealedLive = [](const TEntry& e) { return e.Link != cDead; };
  while (Begin < End && !SealedLive(FEntries[Begin]))
    ++Begin; // elements leave the pool mostly in position order
  const uint32_t FromKey = static_cast<uint32_t>(aFromPos) * 2;
  const auto First = std::lower_bound(FEntries.begin() + Begin, FEntries.begin() + End, FromKey,
                                      [](const TEntry& e, uint32_t k) { return e.Key < k; });
  for (auto it = First; it != FEntries.begin() + End; ++it)
  {
    if (aBest >= 0 && it->Pos() >= aBest)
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
    const int Best = Found < aBucket.size() ? aBucket[Found].Pos() : aBest ? aBest->Pos() : -1;
    if (e.Pos() >= aFromPos && (Best < 0 || e.Pos() < Best) && InWindow(e, x, y, w) &&
        aAccept(e.X, e.Y))
      Found = i;
    ++i;
  }
  return Found < aBucket.size() ? &aBucket[Found] : aBest;
}

int TEndPointIndex::NextCandidate(double x, double y, double aWindow, int aFromPos,
                                  const TPointTest& aAccept, double* aPoints)
{
  const int n = static_cast<int>(FPositions.size());
  FLastFound = cNoEntry;
  if (aFromPos < 0)
    aFromPos = 0;
  const double w = aWindow > 0.0 ? aWindow : 0.0;
  int64_t ixl = 0, ixh = 0, iyl = 0, iyh = 0;
  const bool InGrid = FSealed && !std::isnan(aWindow) && CellOf(x - w, ixl) && CellOf(x + w, ixh) &&
                      CellOf(y - w, iyl) && CellOf(y + w, iyh) && ixh - ixl < cMaxCellsPerQuery &&
                      iyh - iyl < cMaxCellsPerQuery &&
                      (ixh - ixl + 1) * (iyh - iyl + 1) <= cMaxCellsPerQuery;
  if (!InGrid)
  {
    // Window too wide for the grid (or the point is far out): plain scan.
    for (int p = aFromPos; p < n; ++p)
    {
      if (!Available(static_cast<size_t>(p)))
        continue;
      const TPosition& P = FPositions[static_cast<size_t>(p)];
      if (aAccept(P.Points[0], P.Points[1]) || aAccept(P.Points[2], P.Points[3]))
      {
        if (aPoints)
          std::copy(P.Points, P.Points + 4, aPoints);
        return p;
      }
    }
    return -1;
  }
  // The best entry is copied out: a dynamic bucket may change under a pointer into it.
  TEntry Best{};
  bool Found = false;
  uint32_t BestSealed = cNoEntry; // where Best lies in the sealed table, if there
  const auto Keep = [&Best, &Found, &BestSealed](const TEntry* e, uint32_t aSealedAt)
  {
    if (e && e != &Best)
    {
      Best = *e;
      Found = true;
      BestSealed = aSealedAt;
    }
  };
  // Row by row: in the dense grid a row's cells lie side by side.
  for (int64_t iy = iyl; iy <= iyh; ++iy)
    for (int64_t ix = ixl; ix <= ixh; ++ix)
    {
      if (TRange* r = SealedRange(ix, iy))
        if (const TEntry* e = FirstInRange(*r, x, y, w, aFromPos, Found ? Best.Pos() : -1, aAccept))
          Keep(e, static_cast<uint32_t>(e - FEntries.data()));
      if (!FDynamic.empty())
      {
        const auto it = FDynamic.find(Key(ix, iy));
        if (it != FDynamic.end())
        {
          Keep(FirstInBucket(it->second, x, y, w, aFromPos, Found ? &Best : nullptr, aAccept),
               cNoEntry);
          if (it->second.empty())
            FDynamic.erase(it);
        }
      }
    }
  Keep(FirstInBucket(FOverflow, x, y, w, aFromPos, Found ? &Best : nullptr, aAccept), cNoEntry);
  if (!Found)
    return -1;
  FLastFound = BestSealed;
  if (aPoints)
  {
    if (BestSealed != cNoEntry && Best.Link != cNoPartner)
    {
      // Both points from the table: this entry's and its partner's.
      const int s = (Best.Key & 1) ? 2 : 0;
      const TEntry& Other = FEntries[Best.Link];
      aPoints[s] = Best.X;
      aPoints[s + 1] = Best.Y;
      aPoints[2 - s] = Other.X;
      aPoints[3 - s] = Other.Y;
    }
    else
    {
      const double* Pt = FPositions[Best.Key >> 1].Points;
      std::copy(Pt, Pt + 4, aPoints);
    }
  }
  return Best.Pos();
}
