// Pairing of a PCB placement list with an assembly list by tag name, then by designator.
#include "geometry/PlacementPairing.h"

#include <string_view>
#include <unordered_map>

namespace Placement
{
namespace
{
/// The records of one designator that the tag names left unpaired, on both sides.
struct TLeftOver
{
  int PcbCount = 0;
  int FirstPcb = -1;
  int AssemblyCount = 0;
  int FirstAssembly = -1;
};
} // namespace

TPlacementPairs PairPlacementRecords(const TIdfPartPlacementObjectList& aPcb,
                                     const TIdfPartPlacementObjectList& aAssembly)
{
  TPlacementPairs Pairs;
  Pairs.AssemblyOf.assign(static_cast<size_t>(aPcb.Count()), cNoPair);
  Pairs.Accounted.assign(static_cast<size_t>(aAssembly.Count()), 0);

  // Tag name -> assembly record; a name held twice tells nothing (cNoPair).
  std::unordered_map<std::string_view, int> ByTag;
  ByTag.reserve(static_cast<size_t>(aAssembly.Count()));
  for (int j = 0; j < aAssembly.Count(); ++j)
    if (const std::string& Tag = aAssembly[j]->FAttributeName; !Tag.empty())
      if (const auto [It, IsNew] = ByTag.try_emplace(Tag, j); !IsNew)
        It->second = cNoPair;

  // The tag name pairs a component only with a record of its own designator: a designator
  // changed on one side stays the change it is.
  for (int i = 0; i < aPcb.Count(); ++i)
  {
    const auto& P = *aPcb[i];
    if (P.FAttributeName.Str().empty())
      continue;
    const auto Found = ByTag.find(P.FAttributeName.Str());
    if (Found == ByTag.end() || Found->second < 0)
      continue;
    const int j = Found->second;
    if (Pairs.Accounted[static_cast<size_t>(j)] || aAssembly[j]->FDes != P.FDes)
      continue;
    Pairs.AssemblyOf[static_cast<size_t>(i)] = j;
    Pairs.Accounted[static_cast<size_t>(j)] = 1;
  }

  std::unordered_map<std::string_view, TLeftOver> ByDes;
  ByDes.reserve(static_cast<size_t>(aPcb.Count()));
  for (int i = 0; i < aPcb.Count(); ++i)
    if (Pairs.AssemblyOf[static_cast<size_t>(i)] == cNoPair)
    {
      TLeftOver& Group = ByDes[aPcb[i]->FDes.Str()];
      if (Group.PcbCount++ == 0)
        Group.FirstPcb = i;
    }
  for (int j = 0; j < aAssembly.Count(); ++j)
    if (!Pairs.Accounted[static_cast<size_t>(j)])
      if (const auto Found = ByDes.find(aAssembly[j]->FDes.Str()); Found != ByDes.end())
      {
        TLeftOver& Group = Found->second;
        if (Group.AssemblyCount++ == 0)
          Group.FirstAssembly = j;
      }

  // Pairs by designator, and the untold ones on both sides marked.
  for (int i = 0; i < aPcb.Count(); ++i)
  {
    int& Pair = Pairs.AssemblyOf[static_cast<size_t>(i)];
    if (Pair != cNoPair)
      continue;
    const TLeftOver& Group = ByDes.find(aPcb[i]->FDes.Str())->second;
    if (Group.AssemblyCount == 0)
      continue;
    if (Group.PcbCount == 1 && Group.AssemblyCount == 1)
    {
      Pair = Group.FirstAssembly;
      Pairs.Accounted[static_cast<size_t>(Pair)] = 1;
    }
    else
      Pair = cUntold;
  }
  for (int j = 0; j < aAssembly.Count(); ++j)
    if (!Pairs.Accounted[static_cast<size_t>(j)])
      if (const auto Found = ByDes.find(aAssembly[j]->FDes.Str()); Found != ByDes.end())
        Pairs.Accounted[static_cast<size_t>(j)] = 1;
  return Pairs;
}
} // namespace Placement
