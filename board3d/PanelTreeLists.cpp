// The board 3D data object's lines for the PCB panel's feature tree: board outline, cut-outs,
// holes, keep-outs, height rules, stack-up layers and components, one line of text per entry.
// Each producer only appends to the list it is given and changes nothing on the board.
#include "board3d/Board3dNumbers.h"
#include "board3d/ComponentIdentity.h"
#include "board3d/MultiLayerObjectList.h"
#include "board3d/Pcb3dData.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/CutOuts.h"
#include "pcbaccess/KeepOuts.h"
#include "platform/rtl/SysUtils.h"

namespace
{

/// The plated code of a hole line: "0" plated, "1" not.
const char* PlatedCode(const TOutlineObject& aHole)
{
  return aHole.Plated ? "0" : "1";
}

/// The kind code of a hole line: pin 0, via 1, mounting hole 2 (free) or 3 (of a component).
const char* HoleKindCode(const TOutlineObject& aHole)
{
  switch (aHole.IdfHoleType)
  {
  case htIdfVia:
    return "1";
  case htIdfMounting:
    return aHole.ComponentDes.empty() ? "2" : "3";
  default:
    return "0";
  }
}

} // namespace

void TCommonPcb3DFormAdV8::GetBoardOutlineDataForPanelTreeView(TStringList& List)
{
  CheckOutlineLayer();
  List.Add(FOutlineLayerName);
}

void TCommonPcb3DFormAdV8::GetCutOutListForPanelTreeView(TStringList& List)
{
  if (!FBoard)
    return;
  TOutlineLists lists;
  if (!GetCutOutLists(FBoard, false, true, lists, cPanelListToleranceInHostUnits))
    return;
  for (const auto& list : lists)
    List.Add(list->ListName);
}

void TCommonPcb3DFormAdV8::GetHoleListForPanelTreeView(TStringList& List)
{
  if (!FBoard)
    return;
  // Each gatherer gets a list of its own: a gatherer names and moves the whole list it is given,
  // and a via hole's name counts only the via holes before it.
  TBoardOutlineObjectList holes;
  const auto gather = [&holes](auto&& aGatherer)
  {
    TBoardOutlineObjectList part;
    aGatherer(part);
    for (const auto& element : part)
      holes.Add(element);
  };
  gather([this](TBoardOutlineObjectList& l) { GetPadHolesFromVedidi(true, l); });
  gather([this](TBoardOutlineObjectList& l) { GetPadHolesFromVedidi(false, l); });
  gather([this](TBoardOutlineObjectList& l) { GetMountingHolesFromVedidi(true, l); });
  gather([this](TBoardOutlineObjectList& l) { GetMountingHolesFromVedidi(false, l); });
  gather([this](TBoardOutlineObjectList& l) { GetMultiLayerViaHolesFromVedidi(l); });
  const int records = fMultiLayerObjectList ? fMultiLayerObjectList->Count() : 0;
  for (int i = 0; i < records; ++i)
    gather([this, i](TBoardOutlineObjectList& l) { GetBlindAndBuriedViaHoles(i, l); });

  // The outlines of square and slot holes are lines and arcs without a name; only the hole
  // elements are entries of the tree.
  for (const auto& hole : holes)
  {
    if (hole->Element != etHole)
      continue;
    std::string name = hole->PadDes.empty() ? std::string("NoDes") : hole->PadDes;
    if (!hole->ComponentDes.empty())
      name = hole->ComponentDes + "." + name;
    List.Add(name + ":" + PlatedCode(*hole) + "=" + HoleKindCode(*hole));
  }
}

void TCommonPcb3DFormAdV8::GetKeepoutListForPanelTreeView(TStringList& List)
{
  if (!FBoard)
    return;
  TOutlineLists lists;
  GetKeepoutLists(FBoard, lists, cPanelListToleranceInHostUnits);
  for (int i = 0; i < lists.Count(); ++i)
  {
    const auto& list = lists.Items(i);
    const std::string name = list->ListName.empty() ? std::string("Keepout") : list->ListName;
    List.Add(name + IntToStr(i + 1) + (list->Top ? "=Top" : "=Bottom"));
  }
}

void TCommonPcb3DFormAdV8::GetHeightRuleListForPanelTreeView(TStringList& List)
{
  TOutlineLists lists;
  HeightRulesToObjectList(lists);
  for (const auto& list : lists)
    List.Add(list->ListName + "=" + (list->Top ? "Top" : "Bottom"));
}

void TCommonPcb3DFormAdV8::GetLayerListForPanelTreeView(TStringList& List)
{
  if (fMultiLayerObjectList)
    fMultiLayerObjectList->GetLayerListforPanel(List);
}

void TCommonPcb3DFormAdV8::GetComponentListForPanelTreeView(TStringList& List)
{
  if (!PrepareFor3dExport())
    return;
  // The components the build reads, each line carrying the key the build chooses it by.
  TInterfaceList components;
  GetBoardObjects(FBoard, components, TObjectSet{eComponentObject}, TV6_LayerSet::Range(1, 75));
  for (const auto& item : ComponentIdentities(components))
    List.AddObject(item.Designator + "=" + item.Component->GetState_Pattern(),
                   std::make_shared<TComponentKeyText>(item.Key));
}
