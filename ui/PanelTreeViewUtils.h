// The docked PCB panel's check-box tree: building it from the seven text lists of a board (or of a
// CAD model), setting its ticks from option captions, and reading the ticks back as lists of names
// and feature settings lines. Free routines over any virtual string tree whose node record is
// TPanelNodeData; they keep no state.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/ui/VirtualTrees.h"

#include <cstdint>
#include <string>

/// The record of every node of the panel's tree.
struct TPanelNodeData
{
  /// The text in the tree column; every rule of the panel recognises a node by it.
  std::string Caption;
  /// Shown beside the caption; the panel leaves it empty.
  std::string StaticText;
  /// The third column's text; left empty.
  std::string Column2Text;
  int32_t ImageIndex = 0;
  /// 0 for a root, the parent's level + 1 below.
  int32_t Level = 0;
  /// A designator's component key (ComponentIdentity.h); empty for other nodes and for lines
  /// that carry none, which the caption then stands for.
  std::string ComponentKey;
};

// Captions the rules recognise.
inline constexpr const char* cPcbRootCaption = "PCB";
inline constexpr const char* cComponentsRootCaption = "Components";
inline constexpr const char* cBoardOutlineCaption = "Board Outline";
inline constexpr const char* cCutOutsCaption = "Cut Outs";
inline constexpr const char* cHolesCaption = "Holes";
inline constexpr const char* cKeepoutsCaption = "Keepouts";
inline constexpr const char* cHeightRulesCaption = "Height Rules";
inline constexpr const char* cLayersCaption = "Layers";
inline constexpr const char* cPcbFeaturesCaption = "PCB Features";
inline constexpr const char* cSilkScreenCaption = "Silk Screen";
inline constexpr const char* cSilkScreenTextCaption = "Silk Screen Text";
inline constexpr const char* cPinHolesCaption = "Pin Holes";
inline constexpr const char* cMountingHolesCaption = "Mounting Holes";
inline constexpr const char* cViaHolesCaption = "Via Holes";
inline constexpr const char* cCompMountingHolesCaption = "Component Mounting Holes";
inline constexpr const char* cPlatedCaption = "Plated";
inline constexpr const char* cNonPlatedCaption = "Non-Plated";
inline constexpr const char* cPlanesCaption = "Planes";
inline constexpr const char* cPadsCaption = "Pads";
inline constexpr const char* cViasCaption = "Vias";
inline constexpr const char* cTracesCaption = "Traces";
inline constexpr const char* cPolygonsCaption = "Polygons";
inline constexpr const char* cUnnamedLayerCaption = "Unnamed Layer";
/// The layer name of the top-and-bottom feature lines when a layer name is asked for.
inline constexpr const char* cDummyLayerName = "DummyLayer";

// Kinds of AddPanelTreeNode: roots (level 0) and branches of the PCB root (level 1).
enum TPanelRootKind
{
  pkPcbRoot = 0,
  pkComponentsRoot = 1
};
enum TPanelBranchKind
{
  pkBoardOutline = 0,
  pkCutOuts = 1,
  pkHoles = 2,
  pkKeepouts = 3,
  pkHeightRules = 4,
  pkLayers = 5,
  pkSilkScreen = 6,
  pkSilkScreenText = 7
};

/// The node's record; nullptr for no node.
TPanelNodeData* PanelNodeData(TBaseVirtualTree& aTree, PVirtualNode aNode);
/// The node's caption; empty for no node.
std::string PanelNodeCaption(TBaseVirtualTree& aTree, PVirtualNode aNode);
/// Ticked: checked (a mixed box is not ticked).
bool IsNodeTicked(const TBaseVirtualTree& aTree, PVirtualNode aNode);

// ---- building

/// Adds a child of aParent (a root for nullptr) of the level and kind given and fills it: at level
/// 0 the PCB root or, from aList, the Components root; at level 1 the branches of the PCB root,
/// kinds 0 to 4 filled from aList. Nullptr for a level or kind that makes no node. With
/// aEveryHoleGroup the holes branch offers the pin, mounting and via groups also when aList has
/// none of them (an update takes away the holes the model still has).
PVirtualNode AddPanelTreeNode(int aLevel, int aKind, PVirtualNode aParent, TBaseVirtualTree& aTree,
                              const TStringList* aList, bool aEveryHoleGroup = false);
/// One child with caption and image at the parent's level + 1. A child with a box starts
/// unticked under a level-2 parent, "PCB Features" and "Holes", else ticked.
PVirtualNode AddPanelChildNode(const TPanelNodeData* aParentData, PVirtualNode aParentNode,
                               int aImageIndex, bool aWithCheckBox, TBaseVirtualTree& aTree,
                               const std::string& aCaption);
/// One child per line without a box; under "Layers" each line is a stack layer with its copper
/// features.
void AddListChildNodes(const TPanelNodeData* aParentData, PVirtualNode aParentNode,
                       const TStringList& aLines, bool aUpdateMode, TBaseVirtualTree& aTree);
/// "Top" and "Bottom" nodes holding the names of the name=Top / name=Bottom lines.
void AddTopBottomNodes(const TPanelNodeData* aParentData, PVirtualNode aParentNode,
                       const TStringList& aLines, TBaseVirtualTree& aTree);
/// The hole groups (pin, mounting, via, component mounting) of the name:plating=kind lines; with
/// aEveryGroup the pin, mounting and via groups also when no line is of their kind.
void AddHoleGroupNodes(const TPanelNodeData* aParentData, PVirtualNode aParentNode,
                       const TStringList& aLines, TBaseVirtualTree& aTree,
                       bool aEveryGroup = false);
/// The "Plated" and "Non-Plated" nodes of one group from its name:plating lines, with the hole
/// names below them when aWithNames.
void AddPlatingNodes(const TPanelNodeData* aGroupData, PVirtualNode aGroupNode,
                     const TStringList& aGroupLines, bool aWithNames, TBaseVirtualTree& aTree);
/// The footprints of the designator=footprint lines (first-seen order), each with its designators
/// (a line's TComponentKeyText object gives its node's key).
void AddComponentNodes(const TPanelNodeData* aRootData, PVirtualNode aRootNode,
                       const TStringList& aLines, TBaseVirtualTree& aTree);
/// "Planes" (aWithPlanes), "Pads", "Vias", "Traces", "Polygons" under a stack layer or under
/// "PCB Features"; boxes under the first stack layer, under "PCB Features" or in update mode.
void AddLayerFeatureNodes(const TPanelNodeData* aLayerData, PVirtualNode aLayerNode,
                          TBaseVirtualTree& aTree, bool aUpdateMode, bool aWithPlanes);

/// The values of the name=value lines, each once, in first-seen order.
void CollectDistinctValues(const TStringList& aLines, TStringList& aOut);
/// The names whose value is exactly aValue, in line order.
void CollectNamesWithValue(const std::string& aValue, const TStringList& aLines, TStringList& aOut);
/// A Boolean text: a number (non-zero is true), "True" or "False" in any case; else false.
bool PanelTextIsTrue(const std::string& aText);

// ---- ticks and read-back

/// Sets the tick of every boxed node from the captions (any case), without tri-state
/// propagation: a caption listed is ticked; else a child of "Components" and a designator are
/// ticked, a child of "Holes" takes its parent's state, everything else is unticked.
void SetTicksFromCaptions(TBaseVirtualTree& aTree, const TStringList& aCaptions);
/// Gives a tri-state node and its tri-state descendants the state their boxed children show: ticked
/// when all are, clear when none is, else mixed; nodes without boxed children keep theirs. Returns
/// the node's state.
TCheckState SetTriStateFromChildren(TBaseVirtualTree& aTree, PVirtualNode aNode);
/// The absolute index of every ticked node, in tree order.
void GetCheckedNodeIndexes(TBaseVirtualTree& aTree, TStringList& aOut);
/// The captions of the ticked designators below the Components root.
void GetCheckedDesignators(TBaseVirtualTree& aTree, PVirtualNode aComponentsRoot,
                           TStringList& aOut);
/// The keys of the ticked designators below the Components root (a designator without one: its
/// caption), in tree order.
void GetCheckedComponentKeys(TBaseVirtualTree& aTree, PVirtualNode aComponentsRoot,
                             TStringList& aOut);
/// Unticks each designator below the Components root whose key (else caption) aTicked does not
/// hold; an entry that is no designator's key is taken as a designator, in any case (so stored
/// earlier). An empty aTicked changes nothing.
void UntickComponentsNotListed(TBaseVirtualTree& aTree, PVirtualNode aComponentsRoot,
                               const TStringList& aTicked);
/// True when a designator below the Components root is unticked.
bool HasUncheckedDesignator(TBaseVirtualTree& aTree, PVirtualNode aComponentsRoot);
/// The feature settings line of one boxed node: with a layer name "layer=caption" for a ticked
/// feature only; without one "caption=1" or "caption=0".
void AddFeatureNodeSetting(TBaseVirtualTree& aTree, PVirtualNode aNode,
                           const std::string& aLayerName, TStringList& aOut);
/// The lines of the four features of "PCB Features" (layer name "DummyLayer" when asked for).
void GetTopBottomFeatureSettings(TBaseVirtualTree& aTree, PVirtualNode aFeaturesNode,
                                 bool aWithLayerName, TStringList& aOut);
/// The lines of every stack layer's features below "Layers" (the layer's caption as layer name
/// when asked for).
void GetAllLayerFeatureSettings(TBaseVirtualTree& aTree, PVirtualNode aLayersNode,
                                bool aWithLayerName, TStringList& aOut);
