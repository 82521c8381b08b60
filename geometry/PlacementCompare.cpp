// Comparison of a PCB placement list with an assembly list: the actions, move reasons and reports.
#include "geometry/GeometryNumbers.h"
#include "geometry/IdfPartPlacementList.h"
#include "geometry/PlacementPairing.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

using namespace Placement;

namespace
{
/// Exact designator -> index of its first record in one list, as GetIndexOfDes
/// finds it. Open addressing over one small flat array of (hash, index) pairs:
/// building it costs one allocation, not one per record; the keys are read from
/// the list's own records.
class TDesIndex
{
public:
  /// Indexes every record of L; FirstOf[k] becomes the index of the first
  /// record holding record k's designator.
  TDesIndex(const TIdfPartPlacementObjectList& L, std::vector<int>& FirstOf) : FList(L)
  {
    Resize(static_cast<size_t>(L.Count()));
    FirstOf.resize(static_cast<size_t>(L.Count()));
    for (int i = 0; i < L.Count(); ++i)
      FirstOf[static_cast<size_t>(i)] = Add(i);
  }

  /// Enters the designator of record aIndex unless it is there already; the
  /// index of its first record.
  int Add(int aIndex)
  {
    if (2 * (FCount + 1) > FSlots.size())
      Resize(FSlots.size());
    const std::string& Des = FList[aIndex]->FDes;
    const uint32_t h = Hash(Des);
    for (size_t s = h & FMask;; s = (s + 1) & FMask)
    {
      TSlot& Slot = FSlots[s];
      if (Slot.Index < 0)
      {
        Slot = {h, aIndex};
        ++FCount;
        return aIndex;
      }
      if (Slot.Hash == h && FList[Slot.Index]->FDes == Des)
        return Slot.Index;
    }
  }

  /// Index of the first record with exactly aDes; -1 when none.
  int Find(const std::string& aDes) const
  {
    const uint32_t h = Hash(aDes);
    for (size_t s = h & FMask;; s = (s + 1) & FMask)
    {
      const TSlot& Slot = FSlots[s];
      if (Slot.Index < 0)
        return -1;
      if (Slot.Hash == h && FList[Slot.Index]->FDes == aDes)
        return Slot.Index;
    }
  }

private:
  struct TSlot
  {
    uint32_t Hash = 0;
    int32_t Index = -1;
  };

  static uint32_t Hash(const std::string& aDes)
  {
    return static_cast<uint32_t>(std::hash<std::string_view>{}(aDes));
  }

  /// Room for at least aRecords more than the entries held, at most half full.
  void Resize(size_t aRecords)
  {
    size_t Cap = 16;
    while (Cap < 2 * (FCount + aRecords) + 2)
      Cap <<= 1;
    std::vector<TSlot> Old;
    Old.swap(FSlots);
    FSlots.assign(Cap, TSlot{});
    FMask = Cap - 1;
    FCount = 0;
    // Each designator is held once, so the order of re-entry does not matter.
    for (const TSlot& Slot : Old)
      if (Slot.Index >= 0)
        Add(Slot.Index);
  }

  const TIdfPartPlacementObjectList& FList;
  std::vector<TSlot> FSlots;
  size_t FMask = 0;
  size_t FCount = 0;
};

/// Exactly 360 is 0 and a negative angle v is 360 - |v|; nothing else is reduced.
double RotationInRange(double aRot)
{
  if (aRot == 360.0)
    return 0.0;
  if (aRot < 0.0)
    return 360.0 - std::fabs(aRot);
  return aRot;
}

/// The placement a PCB record takes from its assembly record; the outline only when asked.
void CopyPlacement(TIdfPartPlacementObject& P, const TIdfPartPlacementObject& A, bool aOutline)
{
  P.FX = A.FX;
  P.FY = A.FY;
  P.FHeight = A.FHeight;
  P.SetExtra(&TPlacementExtra::FIdfOffset, A.Extra().FIdfOffset);
  P.FRotation = A.FRotation;
  P.FTop = A.FTop;
  if (!aOutline)
    return;
  P.TakeOutlineElementsOf(A);
}
} // namespace

bool TIdfPartPlacementObjectList::CompareDesAndFootprint(
    int index, const TIdfPartPlacementObject& PlacementObject) const
{
  const auto& P = *GetPartRecord(index);
  return P.FDes == PlacementObject.FDes && P.fFootprint == PlacementObject.fFootprint;
}

bool TIdfPartPlacementObjectList::CompareDesAndPackageName(
    int index, const TIdfPartPlacementObject& PlacementObject) const
{
  const auto& P = *GetPartRecord(index);
  return P.FDes == PlacementObject.FDes && P.FPackageName == PlacementObject.FPackageName;
}

bool TIdfPartPlacementObjectList::CompareObjects(int index,
                                                 const TIdfPartPlacementObject& PlacementObject,
                                                 double Tolerance)
{
  auto& P = *GetPartRecord(index);
  const auto& Q = PlacementObject;
  bool Same = true;
  if (!TBoardOutlineObjectList::SameValueWithin(P.FX, Q.FX, Tolerance) ||
      !TBoardOutlineObjectList::SameValueWithin(P.FY, Q.FY, Tolerance))
  {
    Same = false;
    P.FComment = " | Co-ordinates"; // a moved component's comment becomes its reasons
  }
  if (!TBoardOutlineObjectList::SameValueWithin(P.Extra().FIdfOffset, Q.Extra().FIdfOffset,
                                                Tolerance))
  {
    Same = false;
    P.FComment += " | Offset";
  }
  if (std::fabs(RotationInRange(P.FRotation) - RotationInRange(Q.FRotation)) >
      cCompareRotationToleranceInDegrees)
  {
    Same = false;
    P.FComment += " | Rotation " + FloatToStr(P.FRotation) + " > " + FloatToStr(Q.FRotation);
  }
  if (P.FTop != Q.FTop)
  {
    Same = false;
    P.FComment += " | Layer";
  }
  return Same;
}

bool TIdfPartPlacementObjectList::ComparePlacementListsForVedidi(
    const TIdfPartPlacementObjectList& aAssemblyList, double aTolerance,
    bool aUpdatePcbFromAssembly, bool aHaveSelectedComponents)
{
  const bool u = aUpdatePcbFromAssembly;
  bool r = false;
  // Boards repeat designators: each PCB record meets the assembly record of its own component.
  TPlacementPairs Pairs = PairPlacementRecords(*this, aAssemblyList);
  fPairedWith = std::move(Pairs.AssemblyOf);

  const int PcbCount = Count();
  for (int i = 0; i < PcbCount; ++i)
  {
    auto& P = *FItems[static_cast<size_t>(i)];
    const int j = fPairedWith[static_cast<size_t>(i)];
    if (j == cUntold)
    {
      // Which of the model's components is this one is not known: nothing is done with it.
      P.FUpdateAction = uaNONE;
      continue;
    }
    if (j == cNoPair)
    {
      P.FUpdateAction = u ? uaDELETE : uaPLACE;
      r = true;
      continue;
    }
    const auto& A = *aAssemblyList[j];
    P.FUpdateAction = uaNONE;
    if (!CompareDesAndFootprint(i, A))
    {
      r = true;
      P.FUpdateAction = uaCHANGE;
      if (u)
      {
        P.FPackageName = A.FPackageName;
        P.FActualPart = A.FActualPart;
        // The footprint the write-back gives the component; a part tagged by hand has none.
        if (!A.fFootprint.empty())
          P.fFootprint = A.fFootprint;
      }
    }
    if (P.FUpdateAction != uaCHANGE && !CompareObjects(i, A, aTolerance))
    {
      r = true;
      P.FUpdateAction = uaMOVE;
      if (u)
        CopyPlacement(P, A, true);
    }
  }

  // A list of the selection only cannot tell an assembly component outside the
  // selection from one missing on the PCB, in either direction: appending it
  // would place a second component under an existing designator.
  if (aHaveSelectedComponents)
    return r;

  // Components the build tagged apart are appended each; records of one designator that carry
  // no tag name of their own are one component read twice, appended once.
  std::unordered_set<std::string> Appended;
  for (int k = 0; k < aAssemblyList.Count(); ++k)
  {
    if (Pairs.Accounted[static_cast<size_t>(k)])
      continue;
    const auto& A = *aAssemblyList[k];
    if (!Appended.insert(A.FDes.Str() + '\0' + A.FAttributeName.Str()).second)
      continue;
    const int n = AddFromRecord(A);
    if (n < 0)
      continue;
    fPairedWith.resize(static_cast<size_t>(Count()), cNoPair);
    fPairedWith[static_cast<size_t>(n)] = k;
    r = true;
    auto& Copy = *FItems[static_cast<size_t>(n)];
    if (u)
    {
      Copy.FUpdateAction = uaPLACE;
      CopyPlacement(Copy, A, true);
    }
    else
      Copy.FUpdateAction = uaDELETE;
  }
  return r;
}

int TIdfPartPlacementObjectList::PairedIndex(int index) const
{
  return index >= 0 && static_cast<size_t>(index) < fPairedWith.size()
             ? fPairedWith[static_cast<size_t>(index)]
             : cNoPair;
}

void TIdfPartPlacementObjectList::ComparePlacementLists(
    const TIdfPartPlacementObjectList& OtherList, double Tolerance)
{
  std::vector<int> FirstOf;
  const TDesIndex OtherIndex(OtherList, FirstOf);
  std::vector<char> InThisList(static_cast<size_t>(OtherList.Count()), 0);
  const int OwnCount = Count();
  for (int i = 0; i < OwnCount; ++i)
  {
    auto& P = *FItems[static_cast<size_t>(i)];
    const int j = OtherIndex.Find(P.FDes);
    if (j < 0)
    {
      P.FUpdateAction = uaDELETE;
      P.FCompareStatus = csMISSINGFROMOTHERLIST;
      continue;
    }
    InThisList[static_cast<size_t>(j)] = 1;
    const auto& Q = *OtherList[j];
    P.FUpdateAction = uaNONE;
    P.FCompareStatus = csNONE;
    if (!CompareDesAndPackageName(i, Q))
    {
      P.FUpdateAction = uaCHANGE;
      P.FPackageName = Q.FPackageName;
      P.FCompareStatus = csCHANGEDINOTHERLIST;
    }
    else if (!CompareObjects(i, Q, Tolerance))
    {
      P.FUpdateAction = uaMOVE;
      CopyPlacement(P, Q, false);
      P.FCompareStatus = csMOVEDINOTHERLIST;
    }
  }

  for (int k = 0; k < OtherList.Count(); ++k)
  {
    char& Present = InThisList[static_cast<size_t>(FirstOf[static_cast<size_t>(k)])];
    if (Present)
      continue;
    const auto& Q = *OtherList[k];
    const int n = AddFromRecord(Q);
    if (n < 0)
      continue;
    Present = 1;
    FItems[static_cast<size_t>(n)]->FUpdateAction = uaPLACE;
    FItems[static_cast<size_t>(n)]->FCompareStatus = csMISSINGFROMTHISLIST;
  }
}

void TIdfPartPlacementObjectList::ReportDifferences(TStringList& ReportList) const
{
  TStringList Lines;
  for (const auto& R : FItems)
  {
    switch (R->FUpdateAction)
    {
    case uaMOVE:
      Lines.Add(R->FDes + " has moved");
      break;
    case uaPLACE:
      Lines.Add(R->FDes + " is missing from Assembly");
      break;
    case uaDELETE:
      Lines.Add(R->FDes + " is missing from PCB");
      break;
    case uaCHANGE:
      Lines.Add(R->FDes + " Part has changed");
      break;
    default:
      break;
    }
  }
  if (Lines.IsEmpty())
  {
    ReportList.Add("No Placement Differences");
    return;
  }
  ReportList.Add("Placement Differences Report");
  ReportList.Add("");
  ReportList.AddStrings(Lines);
}

void TIdfPartPlacementObjectList::GetDifferenceReport(const TIdfPartPlacementObjectList& OtherList,
                                                      double Tolerance, TStringList& ReportList)
{
  ComparePlacementLists(OtherList, Tolerance);
  ReportDifferences(ReportList);
}

void TIdfPartPlacementObjectList::ReportAssemblyIdfCompareResult(TStringList& List) const
{
  const int Before = List.Count();
  for (const auto& R : FItems)
  {
    switch (R->FCompareStatus)
    {
    case csMOVEDINOTHERLIST:
      List.Add(R->FDes + " position different in IDF | " + R->FPackageName + R->FComment);
      break;
    case csMISSINGFROMTHISLIST:
      List.Add(R->FDes + " missing from Assembly | " + R->FPackageName);
      break;
    case csMISSINGFROMOTHERLIST:
      List.Add(R->FDes + " missing from IDF | " + R->FPackageName);
      break;
    case csCHANGEDINOTHERLIST:
      List.Add(R->FDes + " Package Name changed in IDF | " + R->FPackageName);
      break;
    default:
      break;
    }
  }
  if (List.Count() == Before)
    List.Add("No differences between Assembly and IDF");
  List.Insert(0, "");
  List.Insert(0, "Placement Differences Report");
  List.Insert(0, "");
}

void TIdfPartPlacementObjectList::ReportIdfAssemblyCompareResult(TStringList& List) const
{
  const int Before = List.Count();
  for (const auto& R : FItems)
  {
    switch (R->FCompareStatus)
    {
    case csMOVEDINOTHERLIST:
      List.Add(R->FDes + " position different in Assembly");
      break;
    case csMISSINGFROMTHISLIST:
      List.Add(R->FDes + " missing from Assembly");
      break;
    case csMISSINGFROMOTHERLIST:
      List.Add(R->FDes + " missing from IDF");
      break;
    case csCHANGEDINOTHERLIST:
      List.Add(R->FDes + " Part Name changed in Assembly");
      break;
    default:
      break;
    }
  }
  if (List.Count() == Before)
    List.Add("No differences between IDF and Assembly");
}
