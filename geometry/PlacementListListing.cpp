// Placement list as text: record listings, outlines per package, STEP lines and the tree-view
// nodes.
#include "core/UiHelpers.h"
#include "geometry/IdfPartPlacementList.h"
#include "platform/rtl/SysUtils.h"

#include <unordered_set>

// Appends to List without clearing it, so a caller's earlier lines stay above the field header.
// Detail picks the per-record output.
void TIdfPartPlacementObjectList::ShowList(bool Detail, TStringList& List) const
{
  List.Add(TIdfPartPlacementObject::ShowFields());
  for (const auto& R : FItems)
  {
    if (Detail)
      R->DisplayObjectShapesToList(List);
    else
      R->DisplayObjectInList(List);
  }
}

void TIdfPartPlacementObjectList::DisplayList() const
{
  TStringList List;
  ShowList(true, List);
  ShowListAndOfferCopy(List);
}

void TIdfPartPlacementObjectList::ListToMemo(TMemo& aMemo) const
{
  ShowList(false, aMemo.Lines);
}

// Adds each package name that List does not hold yet, ignoring case, with the first record of that
// package as its object.
void TIdfPartPlacementObjectList::GetPlaceListOfParts(TStringList& List) const
{
  // The string list's own IndexOf ignores case; a set keeps the check linear overall.
  std::unordered_set<std::string> Seen;
  // Names already in List count as seen: with "soic8" there, a record of "SOIC8" adds nothing and
  // the old entry keeps its object.
  for (const std::string& S : List)
    Seen.insert(UpperCase(S));
  for (const auto& R : FItems)
    if (Seen.insert(UpperCase(R->FPackageName)).second)
      List.AddObject(R->FPackageName, R);
}

// One record stands for its whole package: the outline and bodies come from the first record in
// list order.
void TIdfPartPlacementObjectList::ShowAllOutlinesToList(TStringList& List) const
{
  TStringList Parts;
  GetPlaceListOfParts(Parts);
  for (int i = 0; i < Parts.Count(); ++i)
  {
    List.Add("Package : " + Parts[i]);
    if (const auto R = Parts.ObjectAs<TIdfPartPlacementObject>(i))
    {
      R->DisplayPartOutline(List);
      R->DisplayBodies(List);
    }
  }
}

void TIdfPartPlacementObjectList::ShowAllOutlines() const
{
  TStringList List;
  ShowAllOutlinesToList(List);
  ShowListAndOfferCopy(List);
}

void TIdfPartPlacementObjectList::ShowStepFiles() const
{
  TStringList List;
  for (const auto& R : FItems)
  {
    List.Add(R->FDes + " | " + R->fStepFileName);
    List.AddStrings(*R->fStepModel());
  }
  ShowListAndOfferCopy(List);
}

// Leaves the list itself sorted by footprint. The Placement branch is built before that, so it
// shows the earlier order.
void TIdfPartPlacementObjectList::PopulateTreeView(TTreeView& aTreeView1, TTreeNode* aNode)
{
  TTreeNodes& Nodes = aTreeView1.Items;
  TTreeNode* Placement = Nodes.AddChild(aNode, "Placement");
  for (const auto& R : FItems)
  {
    TTreeNode* DesNode = Nodes.AddChildObject(Placement, R->FDes, R);
    Nodes.AddChildObject(DesNode, "Part Outline", R->FOutlineList().Get());
    Nodes.AddChildObject(DesNode, "Bodies", R->fBodies().Get());
  }
  // Sorting comes first because the designators are gathered on the first record of each footprint
  // in the current order.
  SortByFootprint();
  PopulateDesListsByFootprint();
  TTreeNode* Parts = Nodes.AddChild(aNode, "Parts");
  std::unordered_set<std::string> Seen;
  for (const auto& R : FItems)
  {
    // Ignores case as PopulateDesLists does, so the record kept is the one holding the designators
    // of both "SOT23" and "sot23".
    if (!Seen.insert(UpperCase(R->fFootprint)).second)
      continue;
    TTreeNode* FootprintNode = Nodes.AddChildObject(Parts, R->fFootprint, R);
    for (const std::string& Des : *R->fDesListByFootprint())
      Nodes.AddChild(FootprintNode, Des);
  }
}
