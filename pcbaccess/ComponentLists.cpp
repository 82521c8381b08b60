// Placeable component kinds and the footprint, comment and designator lists.
#include "pcbaccess/ComponentLists.h"

#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/HostCoords.h"
#include "pcbaccess/PcbEditorAccess.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"

#include <unordered_set>

// Filters and names the components of a board for lists shown as text. The kind test is a plain
// switch, wrapped by a version that reads the kind from a component and survives a failing host
// read. The footprint and comment list walks the current board, passes each component through that
// wrapper and appends only texts not yet held. The designator list works on the board it is given,
// starts from an empty list and applies no kind test.
bool IsAssemblyComponentKind(TComponentKind aKind)
{
  switch (aKind)
  {
  case eComponentKind_Graphical:
  case eComponentKind_NetTie_BOM:
  case eComponentKind_NetTie_NoBOM:
  case eComponentKind_Standard_NoBOM:
    return false;
  // Any kind not named above, including one added later, counts as part of the assembly.
  default:
    return true;
  }
}

bool IsPlaceableComponentKind(const std::shared_ptr<IPCB_Component>& aComponent)
{
  if (!aComponent)
    return false;
  try
  {
    return IsAssemblyComponentKind(aComponent->GetState_ComponentKind());
  }
  catch (const std::exception& e)
  {
    ShowMessage(std::string("Exception on place check : ") + e.what());
    return true;
  }
}

namespace
{

std::string TextOf(const std::shared_ptr<IPCB_Text>& aText)
{
  return aText ? aText->GetState_Text() : "";
}

/// The key under which the list finds a text: the list's own comparison, as a hash key.
std::string ListKey(const TStringList& aList, const std::string& aText)
{
  // Must fold case exactly when the list ignores it, or the hash set and the list would disagree
  // on what is a duplicate.
  return aList.CaseSensitive() ? aText : UpperCase(aText);
}

} // namespace

void GetFootprintsOrComments(int aMode, TStringList& aList)
{
  if (aMode != cListFootprints && aMode != cListComments)
    return;
  auto board = GetCurrentPcbBoard();
  if (!board)
    return;
  TInterfaceList components;
  GetBoardObjects(board, components, TObjectSet{eComponentObject}, TV6_LayerSet::AllLayers());
  // The texts the list holds, so that large boards do not search the list once per component.
  std::unordered_set<std::string> held;
  // Seeding with the caller's entries keeps repeated calls on one list from adding a text twice.
  for (const auto& line : aList)
    held.insert(ListKey(aList, line));
  for (int i = 0; i < components.Count(); ++i)
  {
    auto component = components.ItemAs<IPCB_Component>(i);
    if (!component || !IsPlaceableComponentKind(component))
      continue;
    std::string text =
        aMode == cListFootprints ? component->GetState_Pattern() : TextOf(component->Comment());
    // The insert both tests and records the key: in a list that ignores case, "r0805" after
    // "R0805" yields the same key and is skipped, so the first spelling stays.
    if (text.empty() || !held.insert(ListKey(aList, text)).second)
      continue;
    aList.Add(text);
  }
}

void GetCurrentBoardFootprints(TStringList& aList)
{
  GetFootprintsOrComments(cListFootprints, aList);
}

void GetDesignatorsWithoutFootprint(const std::shared_ptr<IPCB_Board>& aBoard, TStringList& aList)
{
  aList.Clear();
  TInterfaceList components;
  GetBoardObjects(aBoard, components, TObjectSet{eComponentObject}, TV6_LayerSet::AllLayers());
  for (int i = 0; i < components.Count(); ++i)
  {
    auto component = components.ItemAs<IPCB_Component>(i);
    // Graphical and net-tie components are reported here too.
    if (!component || !component->GetState_Pattern().empty())
      continue;
    const std::string designator = TextOf(component->Name());
    if (!designator.empty())
    {
      aList.Add(designator);
      continue;
    }
    // A component without a designator either is named by its place.
    const auto mils = [](TCoord aUnits)
    { return FloatToStr(HostUnitsToMils(static_cast<double>(aUnits))) + "mil"; };
    aList.Add("Component without designator at " +
              mils(component->GetState_XLocation() - aBoard->GetState_XOrigin()) + ", " +
              mils(component->GetState_YLocation() - aBoard->GetState_YOrigin()));
  }
}
