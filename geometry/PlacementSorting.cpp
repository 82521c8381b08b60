// Placement list order: the keyed exchange sort, the designator order through a text list,
// designator lists.
#include "core/ExchangeSortOrder.h"
#include "core/StringHelpers.h"
#include "geometry/IdfPartPlacementList.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string_view>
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
  // joins after it. Queues per designator give each step at once. They are held in flat arrays
  // indexed by designator group, as a large board's designators are nearly all unique: a
  // container per designator would cost far more than the list itself.
  using TIndex = uint32_t;
  constexpr TIndex cNone = static_cast<TIndex>(-1);
  const size_t N = FItems.size();
  // Designator groups in order of first appearance; the keys view the records' own texts, which
  // the walk does not change.
  std::unordered_map<std::string_view, TIndex> GroupOf;
  GroupOf.reserve(N);
  std::vector<TIndex> GroupOfRecord(N);
  for (size_t i = 0; i < N; ++i)
    GroupOfRecord[i] =
        GroupOf.try_emplace(std::string_view(FItems[i]->FDes), static_cast<TIndex>(GroupOf.size()))
            .first->second;
  const size_t Groups = GroupOf.size();
  // U per group: the group's records in list order (UOrder from UBegin[g]), UHead[g] its front.
  std::vector<TIndex> UBegin(Groups + 1, 0), UHead(Groups), UOrder(N);
  for (size_t i = 0; i < N; ++i)
    ++UBegin[GroupOfRecord[i] + 1];
  std::partial_sum(UBegin.begin(), UBegin.end(), UBegin.begin());
  std::copy(UBegin.begin(), UBegin.end() - 1, UHead.begin());
  {
    std::vector<TIndex> Fill(UBegin.begin(), UBegin.end() - 1);
    for (size_t i = 0; i < N; ++i)
      UOrder[Fill[GroupOfRecord[i]]++] = static_cast<TIndex>(i);
  }
  // P per group: a queue of joins, linked through the joins in the order they were made.
  std::vector<TIndex> PHead(Groups, cNone), PTail(Groups, cNone), JoinRecord, JoinNext;
  JoinRecord.reserve(2 * N);
  JoinNext.reserve(2 * N);
  std::vector<bool> Left(N, false); // taken out of U
  size_t FirstOfU = 0;
  std::vector<TIndex> Placed; // P in order, with records that left it marked
  std::vector<TIndex> SlotOf(N);
  Placed.reserve(2 * N);
  const auto Join = [&](TIndex aRecord)
  {
    SlotOf[aRecord] = static_cast<TIndex>(Placed.size());
    Placed.push_back(aRecord);
    const TIndex Group = GroupOfRecord[aRecord];
    const auto Made = static_cast<TIndex>(JoinRecord.size());
    JoinRecord.push_back(aRecord);
    JoinNext.push_back(cNone);
    (PTail[Group] == cNone ? PHead[Group] : JoinNext[PTail[Group]]) = Made;
    PTail[Group] = Made;
  };
  const auto TakeFromU = [&](TIndex aRecord) { Left[aRecord] = true; };
  for (int k = 0; k < Designators.Count(); ++k)
  {
    const TIndex Group = GroupOf.find(std::string_view(Designators[k]))->second;
    if (PHead[Group] == cNone)
    {
      TIndex& Front = UHead[Group];
      while (Left[UOrder[Front]])
        ++Front;
      const TIndex R = UOrder[Front++];
      TakeFromU(R);
      Join(R);
      continue;
    }
    const TIndex R = JoinRecord[PHead[Group]];
    PHead[Group] = JoinNext[PHead[Group]];
    if (PHead[Group] == cNone)
      PTail[Group] = cNone;
    Placed[SlotOf[R]] = cNone;
    while (Left[FirstOfU])
      ++FirstOfU;
    TakeFromU(static_cast<TIndex>(FirstOfU));
    Join(static_cast<TIndex>(FirstOfU));
    Join(R);
  }
  std::vector<TIdfPartPlacementObjectPtr> Sorted;
  Sorted.reserve(N);
  for (const TIndex R : Placed)
    if (R != cNone)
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
