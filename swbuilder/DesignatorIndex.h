// The designator index of a placement list: the first record of every designator, found by a
// look-up instead of a scan of the list.
#pragma once

#include "geometry/IdfPartPlacementList.h"

#include <string>
#include <unordered_map>

/// The first record of every designator of a list, by exact designator.
inline std::unordered_map<std::string, int>
DesignatorIndex(const TIdfPartPlacementObjectList& aList)
{
  std::unordered_map<std::string, int> Index;
  Index.reserve(static_cast<size_t>(aList.Count()));
  for (int i = 0; i < aList.Count(); ++i)
    Index.emplace(aList.GetPartRecord(i)->FDes, i);
  return Index;
}

/// The index of the designator's first record; -1 when the list has none.
inline int IndexOfDes(const std::unordered_map<std::string, int>& aIndex, const std::string& aDes)
{
  const auto Found = aIndex.find(aDes);
  return Found == aIndex.end() ? -1 : Found->second;
}
