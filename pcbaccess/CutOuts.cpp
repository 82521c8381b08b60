// Board cut-out regions as outline lists, and the naming of unnamed cut-outs in the PCB.
#include "pcbaccess/CutOuts.h"

#include "core/RestoreFeatureNameClass.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/EditBracket.h"
#include "pcbaccess/PrimitivesToOutline.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"

#include <vector>

namespace
{

/// Appends the board's regions (all layers) that pass aTest, in the host's order.
template <class F>
void AppendRegions(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList, F aTest)
{
  if (!aBoard)
    return;
  // The collector fills a local list, so only regions that pass aTest reach aList, and what the
  // caller already had there stays in front.
  TInterfaceList regions;
  GetBoardObjects(aBoard, regions, TObjectSet{eRegionObject}, TV6_LayerSet::AllLayers());
  for (int i = 0; i < regions.Count(); ++i)
  {
    const auto region = regions.ItemAs<IPCB_Region>(i);
    // ItemAs gives nullptr for an empty item or one of another kind, so this test has to come
    // before aTest is handed the dereferenced region.
    if (region && aTest(*region))
      aList.Add(region);
  }
}

bool IsBoardCutOut(IPCB_Region& aRegion)
{
  return aRegion.GetState_Kind() == eRegionKind_BoardCutout;
}

/// Cut-out lists named like this stand for the board's stack-up or default region, not a hole.
bool IsStackOrDefaultName(const std::string& aName)
{
  // Upper-casing makes the search ignore case, and find matches anywhere in the name: "My_Stackup"
  // becomes "MY_STACKUP" and counts.
  const std::string upper = UpperCase(aName);
  return upper.find("DEFAULT") != std::string::npos || upper.find("STACK") != std::string::npos;
}

} // namespace

void GetRegionsOfKind(const std::shared_ptr<IPCB_Board>& aBoard, TRegionKind aKind,
                      TInterfaceList& aList)
{
  AppendRegions(aBoard, aList,
                [aKind](IPCB_Region& aRegion) { return aRegion.GetState_Kind() == aKind; });
}

void GetSimpleCutOutRegions(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList)
{
  // The kind is tested first, so IsSimpleRegion is asked only of cut-outs.
  AppendRegions(aBoard, aList,
                [](IPCB_Region& aRegion)
                { return IsBoardCutOut(aRegion) && aRegion.IsSimpleRegion(); });
}

void GetBoardCutOutRegions(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList)
{
  AppendRegions(aBoard, aList, IsBoardCutOut);
}

void GetRegionNames(const TInterfaceList& aRegions, TStringList& aNames)
{
  for (int i = 0; i < aRegions.Count(); ++i)
  {
    const auto region = aRegions.ItemAs<IPCB_Region>(i);
    if (!region)
      continue;
    const std::string name = region->GetState_Name();
    if (!name.empty())
      aNames.Add(name);
  }
}

void CutOutRegionsToLists(const std::shared_ptr<IPCB_Board>& /*aBoard*/,
                          const TInterfaceList& aRegions, TOutlineLists& aLists,
                          TStringList* aIslands)
{
  // Lists follow the order of the regions, but items that are not regions are skipped, so a list's
  // index can be lower than its region's.
  for (int i = 0; i < aRegions.Count(); ++i)
  {
    const auto region = aRegions.ItemAs<IPCB_Region>(i);
    if (!region)
      continue;
    auto list = std::make_shared<TBoardOutlineObjectList>();
    // The outer outline is cut; an island inside it cannot stand in a cut and is named instead.
    ContourToOutlineObjects(region->GetMainContour(), *list);
    // A contour without elements leaves AttributeName as constructed, yet its list is still added
    // below, so callers must cope with empty lists.
    if (list->Count() > 0)
      list->AttributeName = "Region";
    list->ListName = region->GetState_Name();
    // The name is the one the region has at this moment; an unnamed region would add an empty
    // string, which is why NameUnnamedCutOutRegions names the regions before it calls this.
    if (aIslands && region->GetHoleCount() > 0)
      aIslands->Add(list->ListName);
    aLists.Add(list);
  }
}

void NameUnnamedCutOutRegions(const std::shared_ptr<IPCB_Board>& aBoard, TOutlineLists& aLists,
                              TStringList* aIslands)
{
  TInterfaceList regions;
  GetBoardCutOutRegions(aBoard, regions);
  TRestoreFeatureName names;
  names.SetPrefix(cCutOutRegionPrefix);
  TStringList existing;
  GetRegionNames(regions, existing);
  // The names in use are registered before the first new one is asked for, otherwise a restored
  // name could repeat one that a region already has.
  names.PopulatePreExistingNamesList(existing);
  // Unnamed regions are gathered first, so the edit bracket opens only when there is something to
  // change.
  std::vector<std::shared_ptr<IPCB_Region>> unnamed;
  for (int i = 0; i < regions.Count(); ++i)
  {
    const auto region = regions.ItemAs<IPCB_Region>(i);
    if (region && region->GetState_Name().empty())
      unnamed.push_back(region);
  }
  if (!unnamed.empty())
  {
    // Naming edits the PCB document: one edit bracket for the batch and each region announced
    // as modified, so the host records the change like any other edit.
    const auto server = PcbServerPreProcess();
    // The guards run in reverse order of construction, also when a host call throws: endModify
    // closes each region at the end of its loop pass, and this one closes the bracket when the
    // block is left.
    TScopeExit post([&] { PcbServerPostProcess(server); });
    for (const auto& region : unnamed)
    {
      SendBeginModify(region);
      TScopeExit endModify([&] { SendEndModify(region); });
      region->SetState_Name(names.GetNextRestoredFeatureName());
    }
  }
  // The conversion comes last because it reads each name back from its region; only then do the
  // new names reach ListName and aIslands.
  CutOutRegionsToLists(aBoard, regions, aLists, aIslands);
}

void GetCutOutElements(const std::shared_ptr<IPCB_Board>& aBoard, TBoardOutlineObjectList& aList)
{
  TOutlineLists cutOuts;
  NameUnnamedCutOutRegions(aBoard, cutOuts);
  // Joining the lists loses the grouping by region; GetCutOutShapes chains the elements into
  // closed shapes again.
  aList.AddObjectListsToList(cutOuts);
}

bool TidyOutlineLists(bool aLinesToArcs, TOutlineLists& aLists, double aTol)
{
  bool result = false;
  for (const auto& list : aLists)
  {
    list->DeleteZeroLengthLines(aTol);
    result = list->ReCalculateEndPoints(aTol);
    // Arcs are sought only in a list whose joints could be closed.
    if (aLinesToArcs && result)
      result = list->LinesToArcs(aTol, false);
  }
  return result;
}

bool GetCutOutLists(const std::shared_ptr<IPCB_Board>& aBoard, bool aLinesToArcs,
                    bool aNameAndOffset, TOutlineLists& aLists, double aTol, TStringList* aIslands)
{
  // Lists the caller already held take part in the steps below: they are searched by name, tidied
  // and moved too. Pass an empty aLists to get cut-outs alone.
  NameUnnamedCutOutRegions(aBoard, aLists, aIslands);
  if (aLists.IsEmpty())
    return true;
  // The loop must end after Delete, because the later lists have moved down by one. With the names
  // A, STACK, DEFAULT, index 1 goes and DEFAULT stays.
  for (int i = 0; i < aLists.Count(); ++i)
    if (IsStackOrDefaultName(aLists.Items(i)->ListName))
    {
      aLists.Delete(i);
      break;
    }
  const bool result = TidyOutlineLists(aLinesToArcs, aLists, aTol);
  // After a failed tidy the lists keep their absolute coordinates and their names.
  if (aNameAndOffset && result && aBoard)
  {
    for (int i = 0; i < aLists.Count(); ++i)
    {
      auto& list = *aLists.Items(i);
      // Positions count from 1, after the stack-up list was dropped: an unnamed list at index 2
      // becomes "CutOuts_3".
      if (list.ListName.empty())
        list.ListName = cCutOutListPrefix + IntToStr(i + 1);
      list.AddOffsetToList(-aBoard->GetState_XOrigin(), -aBoard->GetState_YOrigin());
    }
  }
  return result;
}

bool GetCutOutShapes(const std::shared_ptr<IPCB_Board>& aBoard, bool aLinesToArcs,
                     TOutlineLists& aLists, double aTol)
{
  TBoardOutlineObjectList elements;
  GetCutOutElements(aBoard, elements);
  elements.DeleteZeroLengthLines(aTol);
  // Marks where the new shapes begin, so lists the caller already held are not converted: with 3
  // held and 2 added, the loop below handles indexes 3 and 4.
  const int first = aLists.Count();
  if (!elements.CreateShapes(aTol, aTol, aLists))
    return false;
  if (!aLinesToArcs)
    return true;
  bool result = true;
  for (int i = first; i < aLists.Count(); ++i)
    result = aLists.Items(i)->InterpolatedLinesToArcs(aTol);
  return result;
}

bool AddCutOutShapesToList(const std::shared_ptr<IPCB_Board>& aBoard, bool aLinesToArcs,
                           TBoardOutlineObjectList& aList, double aTol)
{
  if (!aBoard)
    return false;
  TOutlineLists shapes;
  const bool result = GetCutOutShapes(aBoard, aLinesToArcs, shapes, aTol);
  if (result)
    for (const auto& shape : shapes)
      aList.AddDataFromList(*shape);
  // Elements already in aList must be absolute too, since they are shifted along: with an X origin
  // of 2000, an X of 5000 becomes 3000.
  aList.AddOffsetToList(-aBoard->GetState_XOrigin(), -aBoard->GetState_YOrigin());
  return result;
}
