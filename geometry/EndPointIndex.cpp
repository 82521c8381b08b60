// Grid over the start and end points of a pool of elements, for finding chain candidates fast.
#include "geometry/EndPointIndex.h"

#include <algorithm>
#include <cmath>

namespace
{
// Cell numbers beyond this are kept out of the grid (FOutside), so that a
// cell key never comes from an out-of-range float-to-integer conversion.
constexpr double cMaxCellNumber = 1125899906842624.0; // 2^50
// A window touching more cells than this is answered by a plain scan.
constexpr int64_t cMaxCellsPerQuery = 256;

uint64_t CellKey(int64_t ix, int64_t iy)
{
  // Distinct cells may share a key; that only merges their points, and the
  // window test sorts them out.
  return (static_cast<uint64_t>(ix) * 0x9E3779B97F4A7C15ULL) ^ static_cast<uint64_t>(iy);
}
} // namespace

void TEndPointIndex::Reset(int aCount, double aCellSize)
{
  const size_t n = aCount > 0 ? static_cast<size_t>(aCount) : 0;
  FCellSize = aCellSize > 0.0 && std::isfinite(aCellSize) ? aCellSize : 0.0;
  FPoints.assign(n, {0.0, 0.0, 0.0, 0.0});
  FState.assign(n, psAbsent);
  FCells.clear();
  FOutside.clear();
}

bool TEndPointIndex::CellOf(double x, double y, uint64_t& aKey) const
{
  if (FCellSize == 0.0)
    return false;
  const double cx = std::floor(x / FCellSize);
  const double cy = std::floor(y / FCellSize);
  // Written so that NaN fails.
  if (!(std::fabs(cx) <= cMaxCellNumber && std::fabs(cy) <= cMaxCellNumber))
    return false;
  aKey = CellKey(static_cast<int64_t>(cx), static_cast<int64_t>(cy));
  return true;
}

void TEndPointIndex::Put(int aPos, double x1, double y1, double x2, double y2)
{
  const size_t p = static_cast<size_t>(aPos);
  if (FState[p] == psTaken)
    return;
  const std::array<double, 4> Before = FPoints[p];
  const bool WasEntered = FState[p] == psEntered;
  FPoints[p] = {x1, y1, x2, y2};
  FState[p] = psEntered;
  for (uint32_t k = 0; k < 2; ++k)
  {
    const uint32_t Entry = static_cast<uint32_t>(aPos) * 2 + k;
    uint64_t Key = 0;
    uint64_t OldKey = 0;
    if (!CellOf(FPoints[p][2 * k], FPoints[p][2 * k + 1], Key))
    {
      // Entered once: FOutside is read whole, wherever the point is now.
      if (std::find(FOutside.begin(), FOutside.end(), Entry) == FOutside.end())
        FOutside.push_back(Entry);
      continue;
    }
    if (WasEntered && CellOf(Before[2 * k], Before[2 * k + 1], OldKey) && OldKey == Key)
      continue; // still in the cell it was entered in
    FCells[Key].push_back(Entry);
  }
}

void TEndPointIndex::Take(int aPos)
{
  FState[static_cast<size_t>(aPos)] = psTaken;
}

int TEndPointIndex::NextCandidate(double x, double y, double aWindow, int aFromPos)
{
  const int n = static_cast<int>(FPoints.size());
  aFromPos = std::max(aFromPos, 0);
  const double w = aWindow > 0.0 ? aWindow : 0.0;
  const auto Live = [this](uint32_t e)
  { return FState[static_cast<size_t>(PosOf(e))] == psEntered; };
  // A point that is not finite is a candidate of every query, and every point
  // is one of a query about a point that is not finite: the caller's exact
  // test then sees (and reports) them as a rescan would.
  const bool QueryFinite = std::isfinite(x) && std::isfinite(y) && !std::isnan(aWindow);
  const auto Candidate = [&](uint32_t e)
  {
    const std::array<double, 4>& P = FPoints[static_cast<size_t>(PosOf(e))];
    const uint32_t k = e & 1;
    return !QueryFinite || !std::isfinite(P[2 * k]) || !std::isfinite(P[2 * k + 1]) ||
           (std::fabs(P[2 * k] - x) <= w && std::fabs(P[2 * k + 1] - y) <= w);
  };

  // The cells the window touches, unless there are too many of them.
  bool InGrid = FCellSize > 0.0 && QueryFinite;
  double Lo[2] = {0.0, 0.0};
  double Hi[2] = {0.0, 0.0};
  for (int a = 0; a < 2 && InGrid; ++a)
  {
    const double v = a == 0 ? x : y;
    Lo[a] = std::floor((v - w) / FCellSize);
    Hi[a] = std::floor((v + w) / FCellSize);
    InGrid = std::fabs(Lo[a]) <= cMaxCellNumber && std::fabs(Hi[a]) <= cMaxCellNumber;
  }
  InGrid = InGrid && (Hi[0] - Lo[0] + 1.0) * (Hi[1] - Lo[1] + 1.0) <= cMaxCellsPerQuery;
  if (!InGrid)
  {
    // No grid, a window too wide for it, or a point far out: plain scan.
    for (int p = aFromPos; p < n; ++p)
    {
      const auto e = static_cast<uint32_t>(p) * 2;
      if (Live(e) && (Candidate(e) || Candidate(e + 1)))
        return p;
    }
    return -1;
  }

  int Best = -1;
  const auto Consider = [&](uint32_t e)
  {
    const int p = PosOf(e);
    if (p >= aFromPos && (Best < 0 || p < Best) && Candidate(e))
      Best = p;
  };
  for (auto iy = static_cast<int64_t>(Lo[1]); iy <= static_cast<int64_t>(Hi[1]); ++iy)
    for (auto ix = static_cast<int64_t>(Lo[0]); ix <= static_cast<int64_t>(Hi[0]); ++ix)
    {
      const uint64_t Key = CellKey(ix, iy);
      const auto Cell = FCells.find(Key);
      if (Cell == FCells.end())
        continue;
      std::vector<uint32_t>& Entries = Cell->second;
      for (size_t i = 0; i < Entries.size();)
      {
        const uint32_t e = Entries[i];
        const std::array<double, 4>& P = FPoints[static_cast<size_t>(PosOf(e))];
        uint64_t Now = 0;
        if (!Live(e) || !CellOf(P[2 * (e & 1)], P[2 * (e & 1) + 1], Now) || Now != Key)
        {
          Entries[i] = Entries.back(); // taken, or moved elsewhere: dropped
          Entries.pop_back();
          continue;
        }
        Consider(e);
        ++i;
      }
    }
  for (const uint32_t e : FOutside)
    if (Live(e))
      Consider(e);
  return Best;
}
