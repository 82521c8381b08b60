// Merging body lists, grouping holes by type, size and plating, and turning shapes into holes or
// cut-outs.
#include "geometry/BoardOutlineObjectList.h"
#include "geometry/GeometryNumbers.h"
#include "platform/rtl/SysUtils.h"

#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{

enum class TBodyKind
{
  bkExtruded,
  bkCylinder,
  bkSphere
};

TBodyKind BodyKindOf(const TBoardOutlineObjectList& aBody)
{
  if (aBody.IsEmpty())
    return TBodyKind::bkExtruded;
  switch (aBody.First()->Element)
  {
  case etCylinder:
    return TBodyKind::bkCylinder;
  case etSphere:
    return TBodyKind::bkSphere;
  default:
    return TBodyKind::bkExtruded;
  }
}

bool Near(double a, double b, double aTolerance)
{
  return TBoardOutlineObjectList::SameValueWithin(a, b, aTolerance);
}

bool BodiesMerge(const TBoardOutlineObjectList& a, const TBoardOutlineObjectList& b)
{
  const TBodyKind Kind = BodyKindOf(a);
  if (Kind == TBodyKind::bkSphere || Kind != BodyKindOf(b))
    return false;
  if (!Near(a.BodyHeight, b.BodyHeight, cBodyMergeToleranceInHostUnits) ||
      !Near(a.offset, b.offset, cBodyMergeToleranceInHostUnits) || a.Colour != b.Colour ||
      !TBoardOutlineObjectList::SameValueWithin(a.Opacity, b.Opacity, 0.0))
    return false;
  return Kind == TBodyKind::bkExtruded ||
         (Near(a.CylRx, b.CylRx, cBodyMergeRotationToleranceInDegrees) &&
          Near(a.CylRy, b.CylRy, cBodyMergeRotationToleranceInDegrees));
}

/// The element values that a failed rebuild must give back.
struct TSavedList
{
  TBoardOutlineObjectList* List; // not owned
  std::vector<TBoardOutlineObjectList::TElement> Elements;
  std::vector<TOutlineObject> Values;

  explicit TSavedList(TBoardOutlineObjectList& aList)
      : List(&aList), Elements(aList.begin(), aList.end())
  {
    Values.reserve(Elements.size());
    for (const auto& Obj : Elements)
      Values.push_back(*Obj);
  }

  /// The same element objects, in their former order and with their former
  /// values (chaining may have reversed some of them).
  void Restore() const
  {
    List->ClearList();
    for (size_t i = 0; i < Elements.size(); ++i)
    {
      *Elements[i] = Values[i];
      List->Add(Elements[i]);
    }
  }
};
} // namespace

void TBoardOutlineObjectList::GroupBodies(TOutlineLists& Bodies)
{
  // Only bodies of one kind and colour can merge, so each body is compared
  // with the later bodies of its own bucket; absorbed bodies are marked and
  // all removed at the end in one pass.
  const std::vector<std::shared_ptr<TBoardOutlineObjectList>> All(Bodies.begin(), Bodies.end());
  std::map<std::pair<int, int32_t>, std::vector<size_t>> Buckets;
  for (size_t i = 0; i < All.size(); ++i)
    if (BodyKindOf(*All[i]) != TBodyKind::bkSphere)
      Buckets[{static_cast<int>(BodyKindOf(*All[i])), All[i]->Colour}].push_back(i);
  std::vector<char> Absorbed(All.size(), 0);
  for (const auto& Entry : Buckets)
  {
    const std::vector<size_t>& Members = Entry.second;
    for (size_t a = 0; a < Members.size(); ++a)
    {
      if (Absorbed[Members[a]])
        continue;
      TBoardOutlineObjectList& Target = *All[Members[a]];
      for (size_t b = a + 1; b < Members.size(); ++b)
        if (!Absorbed[Members[b]] && BodiesMerge(Target, *All[Members[b]]))
        {
          Target.AddDataFromList(*All[Members[b]]);
          Absorbed[Members[b]] = 1;
        }
    }
  }
  Bodies.Clear();
  for (size_t i = 0; i < All.size(); ++i)
    if (!Absorbed[i])
      Bodies.Add(All[i]);
}

void TBoardOutlineObjectList::GroupHolesByTypeSizeAndPlating(
    TOutlineLists& aLists, TIdfHoleType aHoleType, const std::string& aHoleSizeFormat) const
{
  for (const bool Plating : {true, false})
  {
    std::unordered_map<std::string, std::shared_ptr<TBoardOutlineObjectList>> BySize;
    for (const auto& Obj : FItems)
    {
      if ((Obj->Element != etHole && Obj->Element != etCircle) || Obj->IdfHoleType != aHoleType ||
          Obj->Plated != Plating)
        continue;
      const std::string Size = FormatFloat(aHoleSizeFormat, Obj->Rad);
      auto& Group = BySize[Size];
      if (!Group)
      {
        Group = std::make_shared<TBoardOutlineObjectList>();
        Group->ListName =
            std::string(Plating ? "Plated" : "NonPlated") + HoleTypeWord(aHoleType) + "_" + Size;
        aLists.Add(Group);
      }
      Group->AddFromRecord(*Obj);
    }
  }
}

bool TBoardOutlineObjectList::MoveCutOutsToBoardOrPanelOutline(TOutlineLists& aLists, double aTol)
{
  if (aLists.IsEmpty())
    return true;
  // Everything the rebuild may disturb is saved: this list and every cut-out
  // list, whose elements are moved out before the loops are rebuilt.
  std::vector<TSavedList> Saved;
  Saved.reserve(static_cast<size_t>(aLists.Count()) + 1);
  Saved.emplace_back(*this);
  for (const auto& L : aLists)
    Saved.emplace_back(*L);

  if (ExtractObjectsFromObjectLists(aLists, aTol))
    return true;
  // Emptied first, so no element is in two lists while they are given back.
  for (const auto& S : Saved)
    S.List->ClearList();
  for (const auto& S : Saved)
    S.Restore();
  return false;
}

bool TBoardOutlineObjectList::ConvertShapesToDrilledHoleElements(double aTol)
{
  TOutlineLists Shapes(true);
  if (!CreateShapes(aTol, aTol, Shapes))
    return false;
  bool AllCircles = true;
  std::vector<TElement> Circles;
  for (int s = 1; s < Shapes.Count(); ++s)
  {
    auto& Shape = *Shapes[s];
    // A shape that already is one circle needs no conversion.
    const bool IsCircle = Shape.Count() == 1 && Shape.First()->Element == etCircle;
    if ((IsCircle || Shape.LinesToCircle()) && Shape.Count() == 1)
      Circles.push_back(Shape.First());
    else
      AllCircles = false;
  }
  ClearList();
  for (const auto& Circle : Circles)
    Add(Circle);
  return AllCircles;
}

bool TBoardOutlineObjectList::ConvertShapesToCutOutElements(double aTol)
{
  TOutlineLists Shapes(true);
  if (!CreateShapes(aTol, aTol, Shapes))
    return false;
  Shapes.Delete(0);
  ClearList();
  ExtractObjectListsToList(Shapes);
  return MakeListWithTolerance(*this, aTol, aTol);
}
