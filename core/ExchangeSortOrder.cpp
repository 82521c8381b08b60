// The exchange sort's order without its quadratic walk.
//
// Items of one rank r end together, after every item of lower rank. Their order among themselves
// depends only on where the lower-ranking items stand: in the walk, while a lower-ranking item
// remains behind position i, the first rank-r item that stands before the first such lower item is
// carried to that item's place, past the other rank-r items in between; higher-ranking items never
// change the order of rank-r items. Seen from rank r this is a queue of its items, filled in their
// starting order, that turns by one for every lower-ranking item met while it holds any. Where each
// item enters that turning queue follows from counts alone, so the final order of a rank comes from
// its insertion places, resolved backwards over free slots.
#include "core/ExchangeSortOrder.h"

#include <algorithm>
#include <numeric>

namespace
{

/// Counts over positions 0 .. n-1 (Fenwick tree).
class TCountTree
{
public:
  explicit TCountTree(size_t aSize) : FTree(aSize + 1, 0) {}
  void Add(size_t aPos, int aDelta)
  {
    for (size_t i = aPos + 1; i < FTree.size(); i += i & (~i + 1))
      FTree[i] += aDelta;
  }
  /// The count over positions below aPos.
  int Below(size_t aPos) const
  {
    int sum = 0;
    for (size_t i = aPos; i > 0; i -= i & (~i + 1))
      sum += FTree[i];
    return sum;
  }
  /// The position of the k-th counted position (k from 0), all counts being 0 or 1.
  size_t Nth(int aK) const
  {
    size_t pos = 0;
    size_t step = 1;
    while (step * 2 < FTree.size())
      step *= 2;
    for (; step > 0; step /= 2)
      if (pos + step < FTree.size() && FTree[pos + step] <= aK)
      {
        pos += step;
        aK -= FTree[pos];
      }
    return pos;
  }

private:
  std::vector<int> FTree;
};

/// The final order of one rank's items (aMembers: their starting positions, increasing), given the
/// number of lower-ranking items after each member up to the next one (aLowerAfter).
void OrderOfRank(const std::vector<size_t>& aMembers, const std::vector<int>& aLowerAfter,
                 std::vector<size_t>& aResult)
{
  const size_t m = aMembers.size();
  // Replay the queue on counts: member k enters at slot Place[k] of a circle of k items; Front is
  // where the queue starts.
  std::vector<size_t> Place(m, 0);
  size_t Front = 0;
  for (size_t k = 1; k < m; ++k)
  {
    Place[k] = Front;
    Front = (Front + 1 + static_cast<size_t>(aLowerAfter[k]) % (k + 1)) % (k + 1);
  }
  // The last to enter takes its slot among all m; each earlier one its slot among those left.
  TCountTree Free(m);
  for (size_t s = 0; s < m; ++s)
    Free.Add(s, 1);
  std::vector<size_t> Slots(m);
  for (size_t k = m; k-- > 0;)
  {
    const size_t Slot = Free.Nth(static_cast<int>(Place[k]));
    Slots[Slot] = aMembers[k];
    Free.Add(Slot, -1);
  }
  for (size_t t = 0; t < m; ++t)
    aResult.push_back(Slots[(Front + t) % m]);
}

} // namespace

std::vector<size_t> ExchangeSortOrder(const std::vector<int>& aRanks)
{
  const size_t n = aRanks.size();
  std::vector<size_t> ByRank(n);
  std::iota(ByRank.begin(), ByRank.end(), 0);
  std::stable_sort(ByRank.begin(), ByRank.end(),
                   [&](size_t a, size_t b) { return aRanks[a] < aRanks[b]; });
  std::vector<size_t> Result;
  Result.reserve(n);
  TCountTree Lower(n); // the items of the ranks already placed
  int LowerCount = 0;
  std::vector<size_t> Members;
  std::vector<int> LowerAfter;
  for (size_t g = 0; g < n;)
  {
    size_t e = g + 1;
    while (e < n && aRanks[ByRank[e]] == aRanks[ByRank[g]])
      ++e;
    if (e - g == 1)
    {
      Result.push_back(ByRank[g]);
    }
    else
    {
      Members.assign(ByRank.begin() + static_cast<std::ptrdiff_t>(g),
                     ByRank.begin() + static_cast<std::ptrdiff_t>(e));
      LowerAfter.assign(Members.size(), 0);
      for (size_t k = 0; k < Members.size(); ++k)
      {
        const int Until = k + 1 < Members.size() ? Lower.Below(Members[k + 1]) : LowerCount;
        LowerAfter[k] = Until - Lower.Below(Members[k]);
      }
      OrderOfRank(Members, LowerAfter, Result);
    }
    for (size_t k = g; k < e; ++k)
      Lower.Add(ByRank[k], 1);
    LowerCount += static_cast<int>(e - g);
    g = e;
  }
  return Result;
}
