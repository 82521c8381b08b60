// Splitting an outline list into groups of closed shapes, and regrouping outline lists by net.
#include "geometry/BoardOutlineObjectList.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{
using TListRef = std::shared_ptr<TBoardOutlineObjectList>;

/// Packs copies of the shapes' elements, aPerList shapes to a new list, and
/// hands each new list (with its 1-based number) to aFinish.
template <class TFinish>
void PackShapes(const std::vector<TListRef>& aShapes, int aPerList, TOutlineLists& aOut,
                TFinish aFinish)
{
  const size_t PerList = static_cast<size_t>(aPerList);
  int Number = 0;
  for (size_t First = 0; First < aShapes.size(); First += PerList)
  {
    auto Group = std::make_shared<TBoardOutlineObjectList>();
    const size_t Last = std::min(aShapes.size(), First + PerList);
    for (size_t s = First; s < Last; ++s)
      Group->AddDataFromList(*aShapes[s]);
    aFinish(*Group, ++Number);
    aOut.Add(Group);
  }
}
} // namespace

void TBoardOutlineObjectList::GroupLists(double aTolerance, int aShapesPerGroup,
                                         TOutlineLists& Lists)
{
  // A group size below one could never finish a group.
  if (aShapesPerGroup < 1 || aShapesPerGroup >= Count())
    return;
  TOutlineLists Shapes(true);
  // When chaining fails, the shapes closed before the failing chain are grouped.
  CreateShapes(aTolerance, aTolerance, Shapes);
  const std::vector<TListRef> ShapeRefs(Shapes.begin(), Shapes.end());
  PackShapes(ShapeRefs, aShapesPerGroup, Lists,
             [this](TBoardOutlineObjectList& Group, int g)
             {
               CopyPropertiesToList(Group);
               Group.ListName = ListName + "_" + IntToStr(g);
               Group.AttributeName = AttributeName + "_" + IntToStr(g);
             });
}

void TBoardOutlineObjectList::ListsToMultipleLists(int aShapesPerList, const TOutlineLists& aLists,
                                                   TOutlineLists& OutputLists)
{
  if (aLists.IsEmpty())
    return;
  // A size below one would give no pack at all and drop every shape.
  if (aShapesPerList < 1)
    aShapesPerList = cDefaultShapesPerPack;
  // Snapshot: the output may be appended to the very object list being read.
  const std::vector<TListRef> ShapeRefs(aLists.begin(), aLists.end());
  const TListRef First = ShapeRefs.front();
  PackShapes(ShapeRefs, aShapesPerList, OutputLists,
             [&First](TBoardOutlineObjectList& Out, int k)
             {
               Out.AddListProperties(*First);
               Out.ListName = First->ListName + "_" + IntToStr(k);
             });
}

bool TBoardOutlineObjectList::CreateMultipleListsExt(int aShapesPerList, TOutlineLists& Lists,
                                                     double aTol)
{
  TOutlineLists Shapes(true);
  if (!CreateShapesWithErrorList(aTol, Shapes))
    return false;
  ListsToMultipleLists(aShapesPerList, Shapes, Lists);
  return true;
}

void TBoardOutlineObjectList::CreateMultipleLists(int NumPerList, TOutlineLists& Lists) const
{
  if (NumPerList < 1)
    return;
  int Number = 0;
  for (int First = 0; First < Count(); First += NumPerList)
  {
    auto Part = std::make_shared<TBoardOutlineObjectList>();
    const int Last = std::min(Count(), First + NumPerList);
    for (int i = First; i < Last; ++i)
      Part->AddFromRecord(*FItems[static_cast<size_t>(i)]);
    Part->ListName = ListName + "_" + IntToStr(++Number);
    Lists.Add(Part);
  }
}

void TBoardOutlineObjectList::GroupListsByNetName(TOutlineLists& aListOfLists,
                                                  TObjectListOf<TOutlineLists>& aCollections)
{
  const std::vector<TListRef> All(aListOfLists.begin(), aListOfLists.end());
  aListOfLists.Clear();

  // Net names without duplicates, compared ignoring case; the spelling met
  // first stands for the name. Each net collects its lists in former order.
  struct TNet
  {
    std::string Name; // first spelling
    std::vector<TListRef> Lists;
  };
  std::vector<TNet> Nets;
  std::map<std::string, size_t> NetOfKey; // sorted by the upper-cased name
  for (const auto& L : All)
  {
    auto [It, IsNew] = NetOfKey.try_emplace(UpperCase(L->ListNetName), Nets.size());
    if (IsNew)
      Nets.push_back({L->ListNetName, {}});
    Nets[It->second].Lists.push_back(L);
  }
  for (const auto& Entry : NetOfKey)
  {
    const TNet& Net = Nets[Entry.second];
    auto Collection = std::make_shared<TOutlineLists>(true);
    for (const auto& L : Net.Lists)
      Collection->Add(L);
    Collection->First()->ListName = Net.Name;
    TBoardOutlineObjectList Helper;
    Helper.OuterShapeToStartOfList(*Collection);
    Collection->First()->ListName = Net.Name;
    aCollections.Add(Collection);
  }
}

bool TBoardOutlineObjectList::GroupListsByNetNameForExtrusion(TOutlineLists& Lists)
{
  if (Lists.IsEmpty())
    return false;
  TBoardOutlineObjectList P;
  P.AddListProperties(*Lists.First());

  TOutlineLists Temp(true);
  MoveObjectsFromListsToLists(Lists, Temp);
  TObjectListOf<TOutlineLists> ByNet(true);
  GroupListsByNetName(Temp, ByNet);

  for (const auto& Collection : ByNet)
  {
    auto Merged = std::make_shared<TBoardOutlineObjectList>();
    // Properties of the collection's first list (named after the net), loop
    // label k for the k-th list, the element objects moved in.
    Merged->MoveObjectsFromLists(*Collection);
    Lists.Add(Merged);
  }

  const auto& First = Lists.First();
  First->LayerName = P.LayerName;
  First->BodyHeight = P.BodyHeight;
  First->Top = P.Top;
  First->Colour = P.Colour;
  return true;
}
