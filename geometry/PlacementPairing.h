// Pairing of a PCB placement list with an assembly list: which assembly record stands for which
// PCB component. Boards repeat designators, so the tag name the build gave each component decides
// first; a designator pairs alone only where it leaves one record on each side.
#pragma once

#include "geometry/IdfPartPlacementList.h"

#include <vector>

namespace Placement
{
/// A PCB record whose component the assembly does not hold.
inline constexpr int cNoPair = -1;
/// A PCB record among several of one designator that neither the tag names nor the designator
/// tell apart from the assembly's records of that designator.
inline constexpr int cUntold = -2;

/// The pairs of two placement lists.
struct TPlacementPairs
{
  /// Per PCB record: the index of its assembly record, cNoPair or cUntold.
  std::vector<int> AssemblyOf;
  /// Per assembly record: it has a PCB record, or stands among records that cannot be told apart
  /// (set) or the PCB holds no component of it (clear).
  std::vector<char> Accounted;
};

/// Pairs every record of aPcb with a record of aAssembly of the same designator: first by the tag
/// name (FAttributeName) the build recorded on both sides, then by designator where exactly one
/// record of it is left on each side. Where more are left on either side and both sides hold
/// some, none of them pairs (cUntold). Linear in the two lists' lengths.
TPlacementPairs PairPlacementRecords(const TIdfPartPlacementObjectList& aPcb,
                                     const TIdfPartPlacementObjectList& aAssembly);
} // namespace Placement
