// Outline lists filed by element count and the cell of their lowest corner. Two lists holding the
// same elements within the tolerance pair each element with one lying within the tolerance on
// each axis (a line's two ends, an arc's or circle's centre), so their lowest X and lowest Y lie
// within the tolerance too: with cells much larger than the tolerance, the partners of a list are
// in its own cell or a neighbouring one.
#include "board3d/OutlineListIndex.h"

#include "board3d/Board3dNumbers.h"
#include "board3d/ReadBackMatching.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace
{

bool IsCentred(const TOutlineObject& aElement)
{
  return aElement.Element == etArc || aElement.Element == etCircle ||
         aElement.Element == etCircularPad;
}

} // namespace

size_t TOutlineListIndex::TKeyHash::operator()(const TKey& aKey) const
{
  const uint64_t x = static_cast<uint64_t>(aKey.X) * 0x9E3779B97F4A7C15ULL;
  const uint64_t y = static_cast<uint64_t>(aKey.Y) * 0xC2B2AE3D27D4EB4FULL;
  return std::hash<uint64_t>{}(x ^ (y << 1) ^ static_cast<uint64_t>(aKey.Count));
}

TOutlineListIndex::TOutlineListIndex(const TOutlineLists& aLists, double aTol)
    : FLists(aLists), FTol(aTol), FCell(std::max(cOutlineIndexTolerancesPerCell * aTol, 1.0)),
      FTaken(static_cast<size_t>(aLists.Count()), false)
{
  for (int i = 0; i < aLists.Count(); ++i)
  {
    TKey key;
    if (aLists.Items(i) && KeyOf(*aLists.Items(i), key))
      FCells[key].push_back(i);
    else
      FLoose.push_back(i);
  }
}

bool TOutlineListIndex::KeyOf(const TBoardOutlineObjectList& aList, TKey& aKey) const
{
  if (aList.Count() == 0)
    return false;
  double x = std::numeric_limits<double>::infinity(), y = x;
  for (int i = 0; i < aList.Count(); ++i)
  {
    const auto& element = aList.GetRecord(i);
    if (!element)
      return false;
    // The points an element is matched by: an arc's or circle's centre, another element's ends.
    const double xs[2] = {IsCentred(*element) ? element->xc : element->X1, element->X2};
    const double ys[2] = {IsCentred(*element) ? element->yc : element->Y1, element->Y2};
    for (int k = 0; k < (IsCentred(*element) ? 1 : 2); ++k)
    {
      if (!std::isfinite(xs[k]) || !std::isfinite(ys[k]))
        return false;
      x = std::min(x, xs[k]);
      y = std::min(y, ys[k]);
    }
  }
  const double cx = std::floor(x / FCell), cy = std::floor(y / FCell);
  if (!(std::fabs(cx) < cOutlineIndexFarthestCellRatio &&
        std::fabs(cy) < cOutlineIndexFarthestCellRatio))
    return false;
  aKey = TKey{aList.Count(), static_cast<int64_t>(cx), static_cast<int64_t>(cy)};
  return true;
}

bool TOutlineListIndex::IsSame(const TBoardOutlineObjectList& aList, int aIndex) const
{
  const auto& list = FLists.Items(aIndex);
  return list && SameOutlineElements(aList, *list, FTol);
}

int TOutlineListIndex::TakeFirstSame(const TBoardOutlineObjectList& aList)
{
  std::vector<int> candidates;
  TKey key;
  if (KeyOf(aList, key))
  {
    candidates = FLoose;
    for (int64_t dx = -1; dx <= 1; ++dx)
      for (int64_t dy = -1; dy <= 1; ++dy)
        if (const auto at = FCells.find(TKey{key.Count, key.X + dx, key.Y + dy});
            at != FCells.end())
          candidates.insert(candidates.end(), at->second.begin(), at->second.end());
    std::sort(candidates.begin(), candidates.end());
  }
  else
  {
    // An outline with no cell of its own is compared with every list, as a walk would.
    candidates.resize(FTaken.size());
    for (size_t i = 0; i < candidates.size(); ++i)
      candidates[i] = static_cast<int>(i);
  }
  for (const int i : candidates)
    if (!FTaken[static_cast<size_t>(i)] && IsSame(aList, i))
    {
      FTaken[static_cast<size_t>(i)] = true;
      return i;
    }
  return -1;
}
