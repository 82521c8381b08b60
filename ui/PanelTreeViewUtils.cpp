// The docked PCB panel's check-box tree: building, ticks and read-back.
#include "ui/PanelTreeViewUtils.h"

#include "board3d/ComponentIdentity.h"
#include "platform/rtl/SysUtils.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{

// Images of the tree's image list.
constexpr int cImagePcb = 0;
constexpr int cImageBoardOutline = 1;
constexpr int cImageCutOuts = 2;
constexpr int cImageHoles = 3;
constexpr int cImagePinHoles = 4;
constexpr int cImageViaHoles = 5;
constexpr int cImageKeepouts = 6;
constexpr int cImageHeightRules = 7;
constexpr int cImageLayers = 8;
constexpr int cImageStackLayer = 9;
constexpr int cImagePads = 10;
constexpr int cImageVias = 11;
constexpr int cImageTraces = 12;
constexpr int cImageSilkScreen = 13;
constexpr int cImageSilkScreenText = 14;
constexpr int cImagePolygons = 15;
constexpr int cImagePlanes = 16;
constexpr int cImageComponents = 17;

// The comparison is exact and case-sensitive, unlike the folded lookup in SetTicksFromCaptions. A
// null node matches no caption, so callers can pass the result of ParentOf unchecked.
bool CaptionIs(TBaseVirtualTree& aTree, PVirtualNode aNode, const char* aCaption)
{
  return aNode && PanelNodeCaption(aTree, aNode) == aCaption;
}

/// The node that is the tree's parent of aNode, or nullptr for a root.
PVirtualNode ParentOf(TBaseVirtualTree& aTree, PVirtualNode aNode)
{
  // A top-level node's Parent is the tree's hidden root node, which carries no panel data, so it
  // is reported as no parent.
  if (!aNode || aNode->Parent == aTree.RootNode())
    return nullptr;
  return aNode->Parent;
}

// Roots get a tri-state box, so SetTriStateFromChildren can later show them as mixed. They start
// ticked.
PVirtualNode AddRoot(TBaseVirtualTree& aTree, const std::string& aCaption, int aImageIndex)
{
  PVirtualNode Node = aTree.AddChild(nullptr, TPanelNodeData{aCaption, "", "", aImageIndex, 0, ""});
  aTree.SetCheckType(Node, ctTriStateCheckBox);
  aTree.SetCheckState(Node, csCheckedNormal);
  return Node;
}

/// A Boolean text read the way the layer lines are written; TryStrToInt takes "-1", "0", "1".
bool ReadsTrue(const std::string& aText)
{
  // The number is tried first, so "-1" and "1" read as true and "0" as false. Text that is not a
  // number is true only when it spells "True" in any case; an empty text is therefore false.
  int32_t Number = 0;
  if (TryStrToInt(Trim(aText), Number))
    return Number != 0;
  return SameText(Trim(aText), "True");
}

/// Case-folded key of a caption.
std::string Folded(const std::string& aText)
{
  return UpperCase(aText);
}

} // namespace

TPanelNodeData* PanelNodeData(TBaseVirtualTree& aTree, PVirtualNode aNode)
{
  return aNode ? aTree.GetNodeData<TPanelNodeData>(aNode) : nullptr;
}

std::string PanelNodeCaption(TBaseVirtualTree& aTree, PVirtualNode aNode)
{
  const TPanelNodeData* Data = PanelNodeData(aTree, aNode);
  return Data ? Data->Caption : std::string();
}

// A mixed tri-state box counts as not ticked, because only the fully checked state matches.
bool IsNodeTicked(const TBaseVirtualTree& aTree, PVirtualNode aNode)
{
  return aTree.CheckState(aNode) == csCheckedNormal;
}

bool PanelTextIsTrue(const std::string& aText)
{
  return ReadsTrue(aText);
}

// ---- building

PVirtualNode AddPanelChildNode(const TPanelNodeData* aParentData, PVirtualNode aParentNode,
                               int aImageIndex, bool aWithCheckBox, TBaseVirtualTree& aTree,
                               const std::string& aCaption)
{
  // The level is kept in the node data as well as in the tree, and the starting tick below depends
  // on it. Without parent data the node counts as level 0.
  const int32_t Level = aParentData ? aParentData->Level + 1 : 0;
  PVirtualNode Node =
      aTree.AddChild(aParentNode, TPanelNodeData{aCaption, "", "", aImageIndex, Level, ""});
  if (aWithCheckBox)
  {
    aTree.SetCheckType(Node, ctCheckBox);
    // Boxes start ticked except in the detailed branches. A feature below a stack layer has a
    // level 2 parent and a hole group has the Holes node as parent, so both start unticked. Board
    // Outline (parent level 0) and a designator (parent level 1) start ticked.
    const bool StartsUnticked =
        aParentData && (aParentData->Level == 2 || aParentData->Caption == cPcbFeaturesCaption ||
                        aParentData->Caption == cHolesCaption);
    aTree.SetCheckState(Node, StartsUnticked ? csUncheckedNormal : csCheckedNormal);
  }
  return Node;
}

// Adds the feature rows below one stack layer, or below a PCB features node, which is recognised
// by its caption. aLayerNode must already be in the tree, because its Index among its siblings
// decides whether it is the first layer.
void AddLayerFeatureNodes(const TPanelNodeData* aLayerData, PVirtualNode aLayerNode,
                          TBaseVirtualTree& aTree, bool aUpdateMode, bool aWithPlanes)
{
  if (!aLayerData || !aLayerNode)
    return;
  const bool UnderFeatures = aLayerData->Caption == cPcbFeaturesCaption;
  const bool FirstLayer = !UnderFeatures && aLayerNode->Index == 0;
  // Outside update mode only the first layer gets boxes; the features of later layers are plain
  // rows. AddFeatureNodeSetting skips rows without a box, so those layers then add nothing to the
  // settings read back.
  const bool WithBoxes = FirstLayer || UnderFeatures || aUpdateMode;
  struct TFeature
  {
    const char* Caption;
    int Image;
  };
  static const TFeature Features[] = {{cPlanesCaption, cImagePlanes},
                                      {cPadsCaption, cImagePads},
                                      {cViasCaption, cImageVias},
                                      {cTracesCaption, cImageTraces},
                                      {cPolygonsCaption, cImagePolygons}};
  for (const TFeature& Feature : Features)
  {
    // This compares addresses, not text, so the table above has to hold the caption constant
    // itself rather than a copy of its wording.
    if (Feature.Caption == cPlanesCaption && !aWithPlanes)
      continue;
    AddPanelChildNode(aLayerData, aLayerNode, Feature.Image, WithBoxes, aTree, Feature.Caption);
  }
  if (FirstLayer || UnderFeatures)
    aTree.SetExpanded(aLayerNode, true);
}

// Works in two ways, chosen by the parent's caption. Below Layers each line is "name=flag" and
// becomes a layer with feature rows, the flag telling whether it has a Planes row. Below any other
// parent the whole line becomes the caption of a row without a box.
void AddListChildNodes(const TPanelNodeData* aParentData, PVirtualNode aParentNode,
                       const TStringList& aLines, bool aUpdateMode, TBaseVirtualTree& aTree)
{
  if (!aParentData || !aParentNode)
    return;
  const bool UnderLayers = aParentData->Caption == cLayersCaption;
  for (int I = 0; I < aLines.Count(); ++I)
  {
    if (!UnderLayers)
    {
      AddPanelChildNode(aParentData, aParentNode, aParentData->ImageIndex, false, aTree, aLines[I]);
      continue;
    }
    std::string Name = aLines.Names(I);
    // A line without "=" has no name part, so the whole line serves as the layer name. A line such
    // as "=1" keeps an empty name and gets the caption for unnamed layers instead.
    if (Name.empty() && aLines[I].find('=') == std::string::npos)
      Name = aLines[I];
    PVirtualNode Layer = AddPanelChildNode(aParentData, aParentNode, cImageStackLayer, false, aTree,
                                           Name.empty() ? cUnnamedLayerCaption : Name);
    AddLayerFeatureNodes(PanelNodeData(aTree, Layer), Layer, aTree, aUpdateMode,
                         ReadsTrue(aLines.ValueFromIndex(I)));
  }
  if (UnderLayers)
    aTree.SetExpanded(aParentNode, true);
}

// Expects lines of the form "name=Top" or "name=Bottom", matched exactly including case. A side
// without names gets no node, and lines with another value are left out.
void AddTopBottomNodes(const TPanelNodeData* aParentData, PVirtualNode aParentNode,
                       const TStringList& aLines, TBaseVirtualTree& aTree)
{
  if (!aParentData || !aParentNode)
    return;
  for (const char* Side : {"Top", "Bottom"})
  {
    TStringList Names;
    CollectNamesWithValue(Side, aLines, Names);
    if (Names.IsEmpty())
      continue;
    PVirtualNode SideNode =
        AddPanelChildNode(aParentData, aParentNode, aParentData->ImageIndex, false, aTree, Side);
    AddListChildNodes(PanelNodeData(aTree, SideNode), SideNode, Names, false, aTree);
  }
}

// Splits one hole group by plating. The lines arrive as "name:plating", the part of a hole line
// left of its "=". For example "H1:0=2" is put in the Mounting Holes group as "H1:0", becomes
// "H1=0" here, and lands under Plated because "0" means plated and "1" non-plated.
void AddPlatingNodes(const TPanelNodeData* aGroupData, PVirtualNode aGroupNode,
                     const TStringList& aGroupLines, bool aWithNames, TBaseVirtualTree& aTree)
{
  if (!aGroupData || !aGroupNode)
    return;
  TStringList Lines;
  // The colon is turned into "=" so that CollectNamesWithValue can split the line into name and
  // plating.
  for (const std::string& Line : aGroupLines)
    Lines.Add(StringReplace(Line, ":", "=", false, true));
  TStringList Plated;
  TStringList NonPlated;
  CollectNamesWithValue("0", Lines, Plated);
  CollectNamesWithValue("1", Lines, NonPlated);
  const auto AddPlating = [&](const char* aCaption, const TStringList& aNames)
  {
    PVirtualNode Node =
        AddPanelChildNode(aGroupData, aGroupNode, aGroupData->ImageIndex, false, aTree, aCaption);
    // Without names the plating node stays a leaf; AddHoleGroupNodes asks for this with pin holes.
    if (aWithNames)
      AddListChildNodes(PanelNodeData(aTree, Node), Node, aNames, false, aTree);
  };
  // Via holes get no Plated row; a Non-plated row still appears when there are such vias.
  if (!Plated.IsEmpty() && aGroupData->Caption != cViaHolesCaption)
    AddPlating(cPlatedCaption, Plated);
  if (!NonPlated.IsEmpty())
    AddPlating(cNonPlatedCaption, NonPlated);
}

// Sorts the hole lines by the kind after "=" and adds one node with a box per group. The kind is
// compared as text, so a line with a kind outside "0" to "3" lands in no group.
void AddHoleGroupNodes(const TPanelNodeData* aParentData, PVirtualNode aParentNode,
                       const TStringList& aLines, TBaseVirtualTree& aTree, bool aEveryGroup)
{
  if (!aParentData || !aParentNode)
    return;
  struct TGroup
  {
    const char* Kind;
    const char* Caption;
    int Image;
    TStringList Lines;
  };
  // The order of this table is the order of the nodes in the tree; it does not follow the kind
  // numbers.
  TGroup Groups[] = {{"0", cPinHolesCaption, cImagePinHoles, {}},
                     {"2", cMountingHolesCaption, cImageHoles, {}},
                     {"1", cViaHolesCaption, cImageViaHoles, {}},
                     {"3", cCompMountingHolesCaption, cImageHoles, {}}};
  for (int I = 0; I < aLines.Count(); ++I)
  {
    const std::string Kind = aLines.ValueFromIndex(I);
    for (TGroup& Group : Groups)
      if (Kind == Group.Kind)
        Group.Lines.Add(aLines.Names(I));
  }
  // An empty group is skipped unless aEveryGroup is set, which keeps its box available even when
  // the board has no such holes.
  for (TGroup& Group : Groups)
  {
    // A component's mounting holes come and go with the component.
    if (Group.Lines.IsEmpty() && (!aEveryGroup || Group.Caption == cCompMountingHolesCaption))
      continue;
    PVirtualNode GroupNode =
        AddPanelChildNode(aParentData, aParentNode, Group.Image, true, aTree, Group.Caption);
    AddPlatingNodes(PanelNodeData(aTree, GroupNode), GroupNode, Group.Lines,
                    Group.Caption != cPinHolesCaption, aTree);
  }
  aTree.SetExpanded(aParentNode, true);
}

// Builds the footprint and designator levels from "designator=footprint" lines. For example
// "R1=0603", "U1=SOIC8", "R2=0603" give 0603 with R1 and R2, then SOIC8 with U1. Footprints that
// differ in case stay separate.
void AddComponentNodes(const TPanelNodeData* aRootData, PVirtualNode aRootNode,
                       const TStringList& aLines, TBaseVirtualTree& aTree)
{
  if (!aRootData || !aRootNode)
    return;
  // One pass: footprints in first-seen order, each with its designators in line order.
  std::vector<std::string> Footprints;
  // Each designator with its component's key.
  std::vector<std::vector<std::pair<std::string, std::string>>> Designators;
  std::unordered_map<std::string, size_t> FootprintIndex;
  for (int I = 0; I < aLines.Count(); ++I)
  {
    if (aLines[I].find('=') == std::string::npos)
      continue;
    const std::string Footprint = aLines.ValueFromIndex(I);
    // The emplace offers the next free index. For a new footprint it is taken and both vectors
    // grow by one, which keeps them parallel to the map; for a known footprint the stored index is
    // used.
    const auto [Found, Added] = FootprintIndex.emplace(Footprint, Footprints.size());
    if (Added)
    {
      Footprints.push_back(Footprint);
      Designators.emplace_back();
    }
    // The object attached to a line is optional. Without one the key stays empty, and ComponentKey
    // falls back to the caption.
    const auto Key = aLines.ObjectAs<TComponentKeyText>(I);
    Designators[Found->second].emplace_back(aLines.Names(I), Key ? Key->Key : std::string());
  }
  for (size_t F = 0; F < Footprints.size(); ++F)
  {
    PVirtualNode FootprintNode =
        AddPanelChildNode(aRootData, aRootNode, cImageComponents, false, aTree, Footprints[F]);
    // The node was added without a box, so it gets its tri-state box here. SetTriStateFromChildren
    // can then derive its state from the designators below.
    aTree.SetCheckType(FootprintNode, ctTriStateCheckBox);
    aTree.SetCheckState(FootprintNode, csCheckedNormal);
    // This pointer is used while the designators are added, so node data must stay at the same
    // address as the tree grows.
    const TPanelNodeData* FootprintData = PanelNodeData(aTree, FootprintNode);
    for (const auto& [Designator, Key] : Designators[F])
    {
      PVirtualNode Node = AddPanelChildNode(FootprintData, FootprintNode, cImageComponents, true,
                                            aTree, Designator);
      PanelNodeData(aTree, Node)->ComponentKey = Key;
    }
  }
  aTree.SetCheckState(aRootNode, csCheckedNormal);
}

// Level 0 creates a root and level 1 a branch below aParent. Other levels, unknown kinds and a
// level 1 call without a parent give nullptr and leave the tree unchanged.
PVirtualNode AddPanelTreeNode(int aLevel, int aKind, PVirtualNode aParent, TBaseVirtualTree& aTree,
                              const TStringList* aList, bool aEveryHoleGroup)
{
  if (aLevel == 0)
  {
    if (aKind == pkPcbRoot)
      return AddRoot(aTree, cPcbRootCaption, cImagePcb);
    if (aKind != pkComponentsRoot)
      return nullptr;
    PVirtualNode Root = AddRoot(aTree, cComponentsRootCaption, cImageComponents);
    if (aList)
      AddComponentNodes(PanelNodeData(aTree, Root), Root, *aList, aTree);
    return Root;
  }
  if (aLevel != 1 || !aParent)
    return nullptr;
  const TPanelNodeData* ParentData = PanelNodeData(aTree, aParent);
  struct TBranch
  {
    const char* Caption;
    int Image;
    bool WithCheckBox;
  };
  // Indexed directly by aKind, so the rows must stay in the order of the branch kinds and end with
  // the one for pkSilkScreenText. Holes and Layers have no box of their own; the boxes sit on the
  // groups and features below them.
  static const TBranch Branches[] = {{cBoardOutlineCaption, cImageBoardOutline, true},
                                     {cCutOutsCaption, cImageCutOuts, true},
                                     {cHolesCaption, cImageHoles, false},
                                     {cKeepoutsCaption, cImageKeepouts, true},
                                     {cHeightRulesCaption, cImageHeightRules, true},
                                     {cLayersCaption, cImageLayers, false},
                                     {cSilkScreenCaption, cImageSilkScreen, true},
                                     {cSilkScreenTextCaption, cImageSilkScreenText, true}};
  // Guards the table lookup. A new kind needs both a row in the table and a higher upper bound
  // here.
  if (aKind < 0 || aKind > pkSilkScreenText)
    return nullptr;
  const TBranch& Branch = Branches[aKind];
  PVirtualNode Node = AddPanelChildNode(ParentData, aParent, Branch.Image, Branch.WithCheckBox,
                                        aTree, Branch.Caption);
  // Without a list the bare branch is returned, and the caller can fill it later.
  if (!aList)
    return Node;
  const TPanelNodeData* Data = PanelNodeData(aTree, Node);
  switch (aKind)
  {
  case pkBoardOutline:
  case pkCutOuts:
    AddListChildNodes(Data, Node, *aList, false, aTree);
    break;
  case pkHoles:
    AddHoleGroupNodes(Data, Node, *aList, aTree, aEveryHoleGroup);
    break;
  case pkKeepouts:
  case pkHeightRules:
    AddTopBottomNodes(Data, Node, *aList, aTree);
    break;
  // The remaining kinds ignore aList. Stack layers are added through AddListChildNodes instead,
  // which needs the update mode that this function does not take.
  default:
    break;
  }
  return Node;
}

// Appends each value once, in the order first seen: "R1=0603", "R2=0603", "U1=SOIC8" give "0603"
// and "SOIC8". Values already in aOut before the call are not considered, so they can appear
// again.
void CollectDistinctValues(const TStringList& aLines, TStringList& aOut)
{
  std::unordered_set<std::string> Seen;
  for (int I = 0; I < aLines.Count(); ++I)
  {
    if (aLines[I].find('=') == std::string::npos)
      continue;
    const std::string Value = aLines.ValueFromIndex(I);
    if (Seen.insert(Value).second)
      aOut.Add(Value);
  }
}

// Appends to aOut without clearing it and keeps duplicate names. The match is exact, and a line
// without "=" never matches, even when aValue is empty.
void CollectNamesWithValue(const std::string& aValue, const TStringList& aLines, TStringList& aOut)
{
  for (int I = 0; I < aLines.Count(); ++I)
    if (aLines[I].find('=') != std::string::npos && aLines.ValueFromIndex(I) == aValue)
      aOut.Add(aLines.Names(I));
}

// ---- ticks and read-back

void SetTicksFromCaptions(TBaseVirtualTree& aTree, const TStringList& aCaptions)
{
  // Captions are matched without regard to case or position in the tree, so one listed feature
  // name ticks that feature below every layer where it has a box.
  std::unordered_set<std::string> Captions;
  for (const std::string& Caption : aCaptions)
    Captions.insert(Folded(Caption));
  for (PVirtualNode Node = aTree.GetFirst(); Node; Node = aTree.GetNext(Node))
  {
    if (aTree.CheckType(Node) == ctNone)
      continue;
    const std::string Caption = PanelNodeCaption(aTree, Node);
    TCheckState State = csUncheckedNormal;
    if (Captions.count(Folded(Caption)))
      State = csCheckedNormal;
    else
    {
      const unsigned Level = aTree.GetNodeLevel(Node);
      PVirtualNode Parent = ParentOf(aTree, Node);
      if (Level == 1)
      {
        // Footprints, and the designators one level below them, are ticked even when they are not
        // listed. Single components are therefore taken out afterwards with
        // UntickComponentsNotListed; calling that first would lose its result here.
        if (CaptionIs(aTree, Parent, cComponentsRootCaption))
          State = csCheckedNormal;
        else if (CaptionIs(aTree, Parent, cHolesCaption))
          State = aTree.CheckState(Parent);
      }
      else if (Level == 2 && CaptionIs(aTree, ParentOf(aTree, Parent), cComponentsRootCaption))
        State = csCheckedNormal;
    }
    aTree.SetCheckState(Node, State);
  }
}

// Works from the bottom up: each tri-state child is settled first, then this node is set from the
// results. A plain check box returns its own state unchanged.
TCheckState SetTriStateFromChildren(TBaseVirtualTree& aTree, PVirtualNode aNode)
{
  if (!aNode || aTree.CheckType(aNode) != ctTriStateCheckBox)
    return aTree.CheckState(aNode);
  bool Boxed = false;
  bool All = true;
  bool Any = false;
  for (PVirtualNode Child = aTree.GetFirstChild(aNode); Child; Child = aTree.GetNextSibling(Child))
  {
    // A child without a box is skipped with everything below it. Ticks under Holes and Layers
    // therefore do not influence the PCB root.
    if (aTree.CheckType(Child) == ctNone)
      continue;
    const TCheckState State = SetTriStateFromChildren(aTree, Child);
    Boxed = true;
    All = All && State == csCheckedNormal;
    // A mixed child clears All but sets Any, so one ticked and one mixed footprint make the root
    // mixed. Unchecked results only when no child is ticked or mixed.
    Any = Any || State != csUncheckedNormal;
  }
  // With no boxed child there is nothing to derive from, so the node keeps its state instead of
  // becoming checked through the initial value of All.
  if (!Boxed)
    return aTree.CheckState(aNode);
  const TCheckState State = All ? csCheckedNormal : Any ? csMixedNormal : csUncheckedNormal;
  aTree.SetCheckState(aNode, State);
  return State;
}

// The index is the node's position in tree order, starting at 0 and counting nodes without a box
// too. It is meaningful only for a tree of the same shape; one added hole group shifts the indexes
// of the nodes after it.
void GetCheckedNodeIndexes(TBaseVirtualTree& aTree, TStringList& aOut)
{
  unsigned Index = 0;
  for (PVirtualNode Node = aTree.GetFirst(); Node; Node = aTree.GetNext(Node), ++Index)
    if (IsNodeTicked(aTree, Node))
      aOut.Add(IntToStr(static_cast<int>(Index)));
}

namespace
{

/// Calls aVisit for every designator node (level 2, with a box) after the Components root.
template <typename Visit>
void ForEachDesignator(TBaseVirtualTree& aTree, PVirtualNode aComponentsRoot, Visit aVisit)
{
  if (!aComponentsRoot)
    return;
  // The walk runs to the end of the tree, not to the end of the root's subtree. The Components
  // root must therefore be the last root, or boxed level 2 nodes of a later root would be taken
  // for designators.
  for (PVirtualNode Node = aTree.GetNext(aComponentsRoot); Node; Node = aTree.GetNext(Node))
    if (aTree.GetNodeLevel(Node) == 2 && aTree.CheckType(Node) != ctNone)
      if (!aVisit(Node))
        return;
}

} // namespace

// Gives captions, which identify a component only as far as its designator does;
// GetCheckedComponentKeys gives the keys where they are known.
void GetCheckedDesignators(TBaseVirtualTree& aTree, PVirtualNode aComponentsRoot, TStringList& aOut)
{
  ForEachDesignator(aTree, aComponentsRoot,
                    [&](PVirtualNode aNode)
                    {
                      if (IsNodeTicked(aTree, aNode))
                        aOut.Add(PanelNodeCaption(aTree, aNode));
                      return true;
                    });
}

namespace
{

/// What stands for a designator node's component: its key, else its caption.
std::string ComponentKey(TBaseVirtualTree& aTree, PVirtualNode aNode)
{
  const TPanelNodeData* Data = PanelNodeData(aTree, aNode);
  if (!Data)
    return "";
  return Data->ComponentKey.empty() ? Data->Caption : Data->ComponentKey;
}

} // namespace

void GetCheckedComponentKeys(TBaseVirtualTree& aTree, PVirtualNode aComponentsRoot,
                             TStringList& aOut)
{
  ForEachDesignator(aTree, aComponentsRoot,
                    [&](PVirtualNode aNode)
                    {
                      if (IsNodeTicked(aTree, aNode))
                        aOut.Add(ComponentKey(aTree, aNode));
                      return true;
                    });
}

// Entries of aTicked may be component keys or plain designators. The function only clears ticks
// and never sets one, so it has to run after the ticks have been set.
void UntickComponentsNotListed(TBaseVirtualTree& aTree, PVirtualNode aComponentsRoot,
                               const TStringList& aTicked)
{
  // An empty list means no restriction, not that no component is wanted, so the ticks stay as they
  // are.
  if (aTicked.IsEmpty())
    return;
  const std::unordered_set<std::string> Listed(aTicked.begin(), aTicked.end());
  // The keys in the tree are gathered first, because an entry counts as a designator only when no
  // component has it as its key. Otherwise a key that happens to equal another component's
  // designator would keep both ticked.
  std::unordered_set<std::string> Keys;
  ForEachDesignator(aTree, aComponentsRoot,
                    [&](PVirtualNode aNode)
                    {
                      Keys.insert(ComponentKey(aTree, aNode));
                      return true;
                    });
  std::unordered_set<std::string> Designators;
  for (const std::string& Entry : aTicked)
    if (Keys.count(Entry) == 0)
      Designators.insert(UpperCase(Entry));
  // With nodes R1 (key K1), R2 (key K2) and R5 (key K5), the entries "K1" and "r5" keep R1 by its
  // key and R5 by its designator, and R2 is unticked. Keys must match exactly; designators match
  // in any case.
  ForEachDesignator(aTree, aComponentsRoot,
                    [&](PVirtualNode aNode)
                    {
                      if (Listed.count(ComponentKey(aTree, aNode)) == 0 &&
                          Designators.count(UpperCase(PanelNodeCaption(aTree, aNode))) == 0)
                        aTree.SetCheckState(aNode, csUncheckedNormal);
                      return true;
                    });
}

bool HasUncheckedDesignator(TBaseVirtualTree& aTree, PVirtualNode aComponentsRoot)
{
  bool Found = false;
  ForEachDesignator(aTree, aComponentsRoot,
                    [&](PVirtualNode aNode)
                    {
                      // Overwriting Found on each visit is fine because the walk stops at the
                      // first unticked designator. With no designators the result is false.
                      Found = !IsNodeTicked(aTree, aNode);
                      return !Found;
                    });
  return Found;
}

// Writes one of two forms. With a layer name a ticked feature gives "layer=feature" and an
// unticked one gives nothing, so absence means off. Without a layer name each boxed feature gives
// "feature=1" or "feature=0".
void AddFeatureNodeSetting(TBaseVirtualTree& aTree, PVirtualNode aNode,
                           const std::string& aLayerName, TStringList& aOut)
{
  if (!aNode || aTree.CheckType(aNode) == ctNone)
    return;
  const std::string Caption = PanelNodeCaption(aTree, aNode);
  const bool Ticked = IsNodeTicked(aTree, aNode);
  if (!aLayerName.empty())
  {
    if (Ticked)
      aOut.Add(aLayerName + "=" + Caption);
    return;
  }
  aOut.Add(Caption + "=" + (Ticked ? "1" : "0"));
}

void GetTopBottomFeatureSettings(TBaseVirtualTree& aTree, PVirtualNode aFeaturesNode,
                                 bool aWithLayerName, TStringList& aOut)
{
  if (!aFeaturesNode)
    return;
  const std::string LayerName = aWithLayerName ? cDummyLayerName : "";
  PVirtualNode Node = aTree.GetNext(aFeaturesNode);
  // The four steps match Pads, Vias, Traces and Polygons, the rows that AddLayerFeatureNodes adds
  // without planes. The parent check drops nodes that follow when the features node has fewer
  // children.
  for (int I = 0; I < 4 && Node; ++I, Node = aTree.GetNext(Node))
    if (Node->Parent == aFeaturesNode)
      AddFeatureNodeSetting(aTree, Node, LayerName, aOut);
}

// Reads the feature boxes of each stack layer. Without layer names the result does not tell the
// layers apart, so the same feature can occur once per layer that has boxes.
void GetAllLayerFeatureSettings(TBaseVirtualTree& aTree, PVirtualNode aLayersNode,
                                bool aWithLayerName, TStringList& aOut)
{
  if (!aLayersNode)
    return;
  for (PVirtualNode Node = aTree.GetNext(aLayersNode); Node; Node = aTree.GetNext(Node))
  {
    // The walk goes on past the Layers branch, so it has to end at the Components root.
    // Designators are also at level 2 and would otherwise be treated as layers.
    if (CaptionIs(aTree, Node, cComponentsRootCaption))
      return;
    if (aTree.GetNodeLevel(Node) != 2)
      continue;
    const std::string LayerName = aWithLayerName ? PanelNodeCaption(aTree, Node) : "";
    for (PVirtualNode Feature = aTree.GetFirstChild(Node); Feature;
         Feature = aTree.GetNextSibling(Feature))
    {
      AddFeatureNodeSetting(aTree, Feature, LayerName, aOut);
      // Polygons is the last feature that AddLayerFeatureNodes adds, so the rest of the layer's
      // children need not be read.
      if (CaptionIs(aTree, Feature, cPolygonsCaption))
        break;
    }
  }
}
