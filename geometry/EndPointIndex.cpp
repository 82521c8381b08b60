// Hash grid over the start and end points of a pool of elements, for finding chain candidates fast.
#include "geometry/EndPointIndex.h"

#include <algorithm>
#include <cmath>

namespace
{
// Cell numbers beyond this are kept out of the grid (overflow bucket), so that
// a cell key never comes from an out-of-range float-to-integer conversion.
constexpr double KMaxCellNumber = 1125899906842624.0; // 2^50
// A window touching more cells than this is answered by a linear scan.
constexpr int64_t KMaxCellsPerQuery = 256;
} // namespace

TEndPointIndex::TEndPointIndex(double aCellSize) : FCellSize(aCellSize) {}

void TEndPointIndex::Reset(int aCount)
{
  const size_t n = aCount > 0 ? static_cast<size_t>(aCount) : 0;
  FCells.clear();
  FCells.reserve(n * 2);
  FOverflow.clear();
  FVersion.assign(n, 0);
  FTaken.assign(n, 0);
  FEntered.assign(n, 0);
  FSeen.assign(n, 0);
  FStamp = 0;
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

uint64_t TEndPointIndex::Key(int64_t ix, int64_t iy)
{
  // Distinct cells may share a key; that only merges their buckets, and the
  // exact match test of the caller sorts the entries out.
  return (static_cast<uint64_t>(ix) * 0x9E3779B97F4A7C15ULL) ^ static_cast<uint64_t>(iy);
}

void TEndPointIndex::AddEntry(double x, double y, int aPos)
{
  const TEntry e{aPos, FVersion[static_cast<size_t>(aPos)]};
  int64_t ix = 0;
  int64_t iy = 0;
  if (CellOf(x, ix) && CellOf(y, iy))
    FCells[Key(ix, iy)].push_back(e);
  else
    FOverflow.push_back(e);
}

void TEndPointIndex::Put(int aPos, double x1, double y1, double x2, double y2)
{
  const size_t p = static_cast<size_t>(aPos);
  if (FEntered[p])
    ++FVersion[p]; // earlier entries go stale and are dropped when next visited
  FEntered[p] = 1;
  int64_t ix1 = 0, iy1 = 0, ix2 = 0, iy2 = 0;
  const bool SameCell = CellOf(x1, ix1) && CellOf(y1, iy1) && CellOf(x2, ix2) && CellOf(y2, iy2) &&
                        ix1 == ix2 && iy1 == iy2;
  AddEntry(x1, y1, aPos);
  if (!SameCell)
    AddEntry(x2, y2, aPos);
}

void TEndPointIndex::Take(int aPos) { FTaken[static_cast<size_t>(aPos)] = 1; }

bool TEndPointIndex::Live(const TEntry& e) const
{
  const size_t p = static_cast<size_t>(e.Pos);
  return !FTaken[p] && FVersion[p] == e.Version;
}

void TEndPointIndex::VisitBucket(std::vector<TEntry>& aBucket, int aFromPos,
                                 const std::function<bool(int)>& aAccept, std::vector<int>& aOut)
{
  size_t i = 0;
  while (i < aBucket.size())
  {
    const TEntry e = aBucket[i];
    if (!Live(e))
    {
      // Drop taken and stale entries as they are met, so dense cells do not
      // keep paying for elements that already left the pool.
      aBucket[i] = aBucket.back();
      aBucket.pop_back();
      continue;
    }
    ++i;
    const size_t p = static_cast<size_t>(e.Pos);
    if (e.Pos < aFromPos || FSeen[p] == FStamp)
      continue;
    FSeen[p] = FStamp;
    if (aAccept(e.Pos))
      aOut.push_back(e.Pos);
  }
}

void TEndPointIndex::Candidates(double x, double y, double aWindow, int aFromPos,
                                const std::function<bool(int)>& aAccept, std::vector<int>& aOut)
{
  const int n = static_cast<int>(FTaken.size());
  if (aFromPos < 0)
    aFromPos = 0;
  const double w = aWindow > 0.0 ? aWindow : 0.0;
  int64_t ixl = 0, ixh = 0, iyl = 0, iyh = 0;
  const bool InGrid = !std::isnan(aWindow) && CellOf(x - w, ixl) && CellOf(x + w, ixh) &&
                      CellOf(y - w, iyl) && CellOf(y + w, iyh) &&
                      (ixh - ixl + 1) * (iyh - iyl + 1) <= KMaxCellsPerQuery;
  if (!InGrid)
  {
    // Window too wide for the grid (or the point is far out): plain scan.
    for (int p = aFromPos; p < n; ++p)
      if (FEntered[static_cast<size_t>(p)] && !FTaken[static_cast<size_t>(p)] && aAccept(p))
        aOut.push_back(p);
    return;
  }
  if (++FStamp == 0)
  {
    std::fill(FSeen.begin(), FSeen.end(), 0);
    FStamp = 1;
  }
  const size_t First = aOut.size();
  for (int64_t ix = ixl; ix <= ixh; ++ix)
    for (int64_t iy = iyl; iy <= iyh; ++iy)
    {
      const auto it = FCells.find(Key(ix, iy));
      if (it == FCells.end())
        continue;
      VisitBucket(it->second, aFromPos, aAccept, aOut);
      if (it->second.empty())
        FCells.erase(it);
    }
  VisitBucket(FOverflow, aFromPos, aAccept, aOut);
  std::sort(aOut.begin() + static_cast<std::ptrdiff_t>(First), aOut.end());
}
