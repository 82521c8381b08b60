// Placement list order: the keyed exchange sort, the designator order through a text list,
// designator lists.
#include "core/ExchangeSortOrder.h"
#include "core/StringHelpers.h"
#include "geometry/IdfPartPlacementList.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <deque>
#include <numeric>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{
std::string SortKey(const TIdfPartPlacementObject& R, TSortMethod aSortMethod)
{
  switch (aSortMethod)
  {
  case smDESIGNATOR:
    return R.FDes;
  case smIDFPACKAGENAME:
    return R.FPackageName;
  case smPARTNAME:
    return ExtractFileName(R.FActualPart);
  case smFOOTPRINT:
    return R.fFootprint;
  default:
    return std::string();
  }
}

} // namespace

bool TIdfPartPlacementObjectList::SortByDesignator()
{
  return SortListAlphaNumeric(smDESIGNATOR);
}
bool TIdfPartPlacementObjectList::SortByIdfPartNumber()
{
  return SortListAlphaNumeric(smIDFPARTNUMBER);
}
bool TIdfPartPlacementObjectList::SortByPackageName()
{
  return SortListAlphaNumeric(smIDFPACKAGENAME);
}
bool TIdfPartPlacementObjectList::SortByPartName()
{
  return SortListAlphaNumeric(smPARTNAME);
}
bool TIdfPartPlacementObjectList::SortByFootprint()
{
  return SortListAlphaNumeric(smFOOTPRINT);
}

bool TIdfPartPlacementObjectList::SortListAlphaNumeric(TSortMethod aSortMethod)
{
  if (aSortMethod == smNONE || aSortMethod == smIDFPARTNUMBER)
    return true;
  const size_t N = FItems.size();
  std::vector<std::string> Keys;
  Keys.reserve(N);
  for (const auto& R : FItems)
    Keys.push_back(SortKey(*R, aSortMethod));
  std::vector<int> Rank = DesignatorRanks(Keys);

  // The exchange sort's order, also where keys rank equal (it can carry a record past an equal
  // one, and that order is part of the result).
  const std::vector<size_t> Pos = ExchangeSortOrder(Rank);
  std::vector<TIdfPartPlacementObjectPtr> Sorted;
  Sorted.reserve(N);
  for (size_t P : Pos)
    Sorted.push_back(FItems[P]);
  FItems.swap(Sorted);
  return true;
}

bool TIdfPartPlacementObjectList::SortBydesignatorComplex()
{
  TStringList Designators;
  try
  {
    for (const auto& R : FItems)
      Designators.Add(R->FDes);
  }
  catch (const Exception&)
  {
    return false;
  }
  SortListByDesignator(Designators);

  // The walk moves, for k = 0, 1, ..., the first record of the k-th designator to position k.
  // Positions before k hold the records placed so far (P), the rest keep their order (U). When no
  // placed record has the designator, its first record in U joins the end of P. When one has (a
  // duplicate), that record leaves P, the first record of U joins the end of P, and the record
  // joins after it. Queues per designator give each step at once.
  const size_t N = FItems.size();
  std::unordered_map<std::string, std::deque<size_t>> InU, InP; // record indices, in order
  for (size_t i = 0; i < N; ++i)
    InU[FItems[i]->FDes].push_back(i);
  std::vector<bool> Left(N, false); // taken out of U
  size_t FirstOfU = 0;
  std::vector<size_t> Placed; // P in order, with records that left it marked
  std::vector<size_t> SlotOf(N);
  Placed.reserve(2 * N);
  const auto Join = [&](size_t aRecord)
  {
    SlotOf[aRecord] = Placed.size();
    Placed.push_back(aRecord);
    InP[FItems[aRecord]->FDes].push_back(aRecord);
  };
  const auto TakeFromU = [&](size_t aRecord) { Left[aRecord] = true; };
  constexpr size_t cGone = static_cast<size_t>(-1);
  for (int k = 0; k < Designators.Count(); ++k)
  {
    const std::string& Des = Designators[k];
    auto& PlacedOfDes = InP[Des];
    if (PlacedOfDes.empty())
    {
      auto& Queue = InU[Des];
      while (Left[Queue.front()])
        Queue.pop_front();
      const size_t R = Queue.front();
      Queue.pop_front();
      TakeFromU(R);
      Join(R);
      continue;
    }
    const size_t R = PlacedOfDes.front();
    PlacedOfDes.pop_front();
    Placed[SlotOf[R]] = cGone;
    while (Left[FirstOfU])
      ++FirstOfU;
    TakeFromU(FirstOfU);
    Join(FirstOfU);
    Join(R);
  }
  std::vector<TIdfPartPlacementObjectPtr> Sorted;
  Sorted.reserve(N);
  for (size_t R : Placed)
    if (R != cGone)
      Sorted.push_back(FItems[R]);
  FItems.swap(Sorted);
  return true;
}

void TIdfPartPlacementObjectList::PopulateDesListsByComment()
{
  PopulateDesLists(false);
}
void TIdfPartPlacementObjectList::PopulateDesListsByFootprint()
{
  PopulateDesLists(true);
}

void TIdfPartPlacementObjectList::PopulateDesLists(bool aByFootprint)
{
  const auto KeyOf = [aByFootprint](const TIdfPartPlacementObject& R) -> const std::string&
  { return aByFootprint ? R.fFootprint : R.FComment; };
  const auto ListOf = [aByFootprint](TIdfPartPlacementObject& R) -> TListMadeOnUse<TStringList>&
  { return aByFootprint ? R.fDesListByFootprint() : R.fDesListByComment(); };

  // Pass 1: each designator goes to the list of the first record of its key
  // (ignoring case), the record GetIndexOfComment / GetIndexOfFootprint finds.
  std::unordered_map<std::string, size_t> FirstOfKey;
  for (size_t i = 0; i < FItems.size(); ++i)
  {
    auto& R = *FItems[i];
    if (KeyOf(R).empty())
      continue;
    const auto [It, IsFirst] = FirstOfKey.emplace(UpperCase(KeyOf(R)), i);
    OwnDesignatorList(ListOf(*FItems[IsFirst ? i : It->second])).Add(R.FDes);
  }

  // Pass 2: for each first record of a key not yet noted (ignoring case), every
  // later record with exactly the same key receives its whole list. A record whose
  // list is still empty shares the first record's list rather than a copy of it.
  std::unordered_map<std::string, std::vector<size_t>> ExactGroups;
  for (size_t i = 0; i < FItems.size(); ++i)
    if (!KeyOf(*FItems[i]).empty())
      ExactGroups[KeyOf(*FItems[i])].push_back(i);
  std::unordered_set<std::string> Noted;
  for (size_t i = 0; i < FItems.size(); ++i)
  {
    auto& R = *FItems[i];
    const std::string& Key = KeyOf(R);
    if (Key.empty() || !Noted.insert(UpperCase(Key)).second)
      continue;
    for (size_t j : ExactGroups[Key])
      if (j > i)
        AppendDesignatorList(ListOf(*FItems[j]), ListOf(R));
  }
}
