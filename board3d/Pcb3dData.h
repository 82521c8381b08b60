// Chief header of the board 3D data object: the request object that carries one request between
// the PCB and the mechanical model (settings, file names, report lists, placement list, stack-up).
#pragma once

#include "board3d/ComponentIdentity.h"
#include "board3d/PartPlacementList.h"
#include "board3d/RecordedHoles.h"
#include "board3d/VedidiPcbLayerList.h"
#include "core/DataHolderList.h"
#include "core/GetRegInfoExt.h"
#include "core/MessagePanelList.h"
#include "geometry/PartObject.h"
#include "geometry/PcbObjectList.h"
#include "pcbaccess/HostObjectList.h"
#include "pcbaccess/OutliningTypes.h"
#include "platform/host/PcbBodies.h"
#include "platform/host/PcbLibrary.h"
#include "platform/host/PcbRules.h"
#include "platform/rtl/Colours.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

/// The feature data of an outlining action (GetDataFromOutliningAction as one value): the
/// generic action, side, sketch direction, layer, feature name, colour setting name, thickness and
/// offset (host units) and colour.
struct TOutliningActionData
{
  TOutliningAction Action = olNONE;
  bool Top = true;
  bool Dir = false;
  TV7_Layer Layer = 0;
  std::string FeatureName;
  std::string MpId;
  double Thickness = 0;
  double Offset = 0;
  TColor Colour = 0;
};

/// What follows a board's name in the name of its board document ("<board>OutLine").
constexpr const char* cBoardDocumentSuffix = "OutLine";

/// The documents the model builder saves for a board, as the request names them.
struct TBoardDocumentNames
{
  /// The board document the product assembly's "PCB" refers to: the assembly folder,
  /// "<board>OutLine" and the assembly extension (the part extension for a board built as one
  /// part).
  std::string BoardDocument;
  /// The part that receives the features of each stack-up record, in record order: one per record
  /// for a board built per record; the first record's alone for a top-and-bottom board, whose one
  /// part holds every side; the board document itself for a board built as one part.
  std::vector<std::string> LayerParts;
  /// The part of record aRecord: the last one when the board has fewer parts than records; empty
  /// without any.
  std::string LayerPart(int aRecord) const;
};

class TCommonPcb3DFormAdV8;
class TShapePacker;
struct TSlotHole;
/// Prepares a request object for this product, in this order: the global settings store, the
/// part-folder value "Sw" + aSwRelease + "PartsFolder", the part, assembly and STEP extensions and
/// the target "SolidWorks", the common settings, then the product and server names. The link's
/// set-up (SetUpSwLink) starts with it.
void SetUpPcb3dRequest(TCommonPcb3DFormAdV8& aData, const std::string& aSwRelease);

/// The board 3D data object (an invisible form). Its constructor runs FormCreate and its
/// destructor FormDestroy, so the host's online design-rule check is off for exactly the object's
/// life, also when the command that made it ends by an exception. The object owns every list it
/// makes; it never frees FReg or the board.
class TCommonPcb3DFormAdV8 : public TForm
{
public:
  TCommonPcb3DFormAdV8();
  ~TCommonPcb3DFormAdV8() override;

  // ---- creation and destruction handlers: Pcb3dData.cpp
  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);

  // ---- colours, font factors, small string operations: Pcb3dData.cpp
  /// Appends a trailing path delimiter to a non-empty folder; an empty one stays empty.
  static void PutBackslashOnDirectoryName(std::string& Dir);
  /// The default colour name of a colour id (designator letter or colour setting name).
  static std::string GetDefaultColourString(const std::string& Id);
  /// The colour of an id from "ColourList", else of its default name; red for a text that is no
  /// colour.
  TColor GetColourFromReg(const std::string& aColourStr);
  /// The seven model colours from their settings; red for a text that is no colour.
  void GetPcbOutlineColours();
  /// The model colours from the board's 3D view configuration, with their status lines.
  void GetColoursFromViewConfiguration();
  void GetSketchTextScaleFactors(const std::string& aFontName, double& HeightFactor,
                                 double& WidthFactor) const;
  void GetSketchTextScaleFactorData();
  static std::string GetDataFromNameValueDelimitedString(const std::string& NameValueStr,
                                                         const std::string& Delim, bool Name);
  static std::string AddQuotesIfNeeded(const std::string& Text);
  static std::string GetDesPrefix(const std::string& Des);

  // ---- settings: Pcb3dSettings.cpp
  void GetRegSettings();
  void ReportPrefSettings();
  /// A length in host units as the board shows lengths: mm to 0.01 on a metric board, else mil
  /// to 0.1, with the unit.
  std::string ShownLength(double aUnits) const;
  std::string CheckIfFolderRelative(const std::string& aFolder) const;
  void CheckFolderSearchList();

  // ---- request preparation, run control and reports: Pcb3dRequest.cpp
  void SetupFileNames();
  /// The one naming of the board's documents (the board document and each record's layer part),
  /// from the names SetupFileNames derived, the build mode and the stack-up list. Everything that
  /// builds, opens, reuses or points at the board's documents takes its names from here.
  TBoardDocumentNames BoardDocumentNames() const;
  /// The layer part that receives the outlines of the record whose feature name is aFeatureName
  /// (the first part when no record has that name, and on a top-and-bottom board): the file the
  /// outliner's marker names.
  std::string OutlinesReceivingPart(const std::string& aFeatureName) const;
  /// The same for the record that holds copper layer aLayer.
  std::string OutlinesReceivingPartOfLayer(TV7_Layer aLayer) const;
  /// Stops a build whose documents have no folder to go to (a board file name without a folder,
  /// or an empty remote assembly folder): the error row goes to the error report and an
  /// Exception with the same text ends the command. Call after SetupFileNames.
  void RequireAssemblyFolder();
  /// Stops a build before anything is written when the board shape, the outline's source when no
  /// outline layer is set, does not close: "Failed to get closed board shape" goes to the error
  /// report and an Exception with the same text ends the command. Rigid-flex boards are built
  /// from their regions' shapes and pass.
  void RequireClosedBoardShape();
  /// Records that the request could not do its work for want of what aWhy names (a model,
  /// document, part or setting missing or refused); the first reason is kept. The caller reports
  /// aWhy to the user itself (an error row or a box).
  void NotDone(const std::string& aWhy);
  /// Ends the command with an Exception naming the first reason NotDone recorded, so that the host
  /// learns the command failed; nothing when the request did its work. Command bodies call it
  /// after their reports are shown.
  void RaiseIfNotDone() const;
  bool PrepareFor3dExport();
  bool PrepareFor3dImport();
  void CheckForSelectedComps();
  bool DoPlaceCheck(const std::shared_ptr<IPCB_Component>& Comp) const;
  bool DoAssignCheck() const;
  bool StopCheck();
  void AddElapsedTimeToStatusReport(const std::string& Comment);
  void ReportServerDetails();
  void LayerStackToMessagesPanel();
  void LayerObjectListToMessagePanel();
  void ReportLayerObjectListToMessagePanel();
  void GetSelectedDocParameterValues(TStringList& List) const;
  bool LibComponentHasBodies(const std::shared_ptr<IPCB_LibComponent>& LibComp) const;
  void DisplayReportsInMessagePanel(const std::string& Product);
  void DisplayInMessagePanel(const std::string& MessageType, const std::string& Text);

  // ---- outline checks: OutlineCheckMethods.cpp
  /// Checks a layer's outline (0: mechanical layer 1) and, with aFix, repairs it first; true when
  /// no track or arc with a free end remains.
  bool CheckLayerForErrors(TV7_Layer aLayer, bool aFix);
  /// The repairing check of the outline layer before the board outline is read (DoMessage is not
  /// used); without an outline layer the board outline is rebuilt from the board shape.
  bool CheckBoardOutlineForErrors(bool DoMessage);
  /// Checks the board's component outlines and reports the components whose outline is open.
  void CheckCompOutlines();
  /// Checks the current footprint of the current PCB library and reports its open objects.
  void CheckComponentOutlineFromPcbLib();

  // ---- board outline and cut-outs (host units relative to the board origin unless scaled)
  //      BoardOutline.cpp
  /// The board outline (board shape, or the outline layer when it closes) scaled by aScaleFactor
  /// into the stack-up list's profile. False, and nothing added, when the board shape is the
  /// source and does not close ("Failed to get closed board shape"). Raises EListUnitsError when
  /// the profile holds items in host units.
  bool GetBoardOutlineOnlyAndScale(double aScaleFactor);
  /// The board's cut-out lists, arcs rebuilt and reversed, scaled into the stack-up list; raises
  /// EListUnitsError when it holds cut-outs in host units.
  bool GetCutOutsAndScale(double aScaleFactor);
  /// The board outline with its cut-outs in one list "BoardOutline", unscaled.
  void GetBoardOutlineData(TBoardOutlineObjectList& List, bool aFillsAsRectangles);
  /// The board outline as the first list of Lists, its cut-out lists after it when the board
  /// shape is the source.
  void GetBoardOutlineShapeData(TOutlineLists& Lists);
  /// Board shape and cut-outs merged into List (the unchecked elements when they do not chain);
  /// always false.
  bool GetBoardShapeAndAllCutOuts(TBoardOutlineObjectList& List);
  /// The board shape list and the cut-out lists appended to Lists; true when both were read.
  bool GetBoardShapeAndAllCutOutShapes(TOutlineLists& Lists);
  /// The elements of all cut-out shapes appended to List, as the list "CutOuts".
  bool GetCutOutsFromPcb(TBoardOutlineObjectList& List);
  /// The arcs, tracks, fills and regions of one layer, relative to the board origin; with
  /// Keepout only keep-outs, in the list layer name + "_Keepouts".
  void GetShapeDataFromPcb(TBoardOutlineObjectList& List, TV7_Layer Layer, bool Keepout,
                           bool FillsAsRectangles);
  /// Appends the arcs, tracks (no dimension tracks), fills and regions of one layer in board
  /// coordinates, with a progress run captioned StatusMessage.
  void PcbObjectsOnLayerToList(TV7_Layer Layer, const std::string& StatusMessage, bool Keepout,
                               bool FillsAsRectangles, TBoardOutlineObjectList& List);
  /// Offers to rebuild a board shape that does not chain into closed loops, and rebuilds it.
  void CheckAndFixBoardShape();
  /// The value half-way between V1 and V2.
  static double MidPoint(double V1, double V2);

  // ---- drilled holes: DrilledHoles.cpp
  /// The five through-hole lists appended to the stack-up list's through holes; scaled and true
  /// when it then holds exactly five (a second call appends five more and scales none).
  bool GetPadAndViaThroughHolesAndScale(double aScaleFactor);
  /// Pin holes of the given plating ("PlatedPinHoles" / "NonPlatedPinHoles").
  void GetPadHolesFromVedidi(bool Plated, TBoardOutlineObjectList& HoleList);
  /// Mounting holes of the given plating ("PlatedMountingHoles" / "NonPlatedMountingHoles").
  void GetMountingHolesFromVedidi(bool Plated, TBoardOutlineObjectList& HoleList);
  /// One pad's hole appended, absolute: a round hole, or the outline of a square or slot hole.
  void GetPadHoleData(const std::shared_ptr<IPCB_Pad>& Pad, bool PadIsMh,
                      TBoardOutlineObjectList& HoleList);
  /// Holes of the vias from the top to the bottom signal layer ("ViaHoles").
  void GetMultiLayerViaHolesFromVedidi(TBoardOutlineObjectList& HoleList);
  /// True when a via of ViaList is selected, or else when any pad of the board is selected.
  bool ViaSelectionCheck(const TInterfaceList& ViaList);
  /// Holes of the blind and buried vias through stack-up record aIndex.
  void GetBlindAndBuriedViaHoles(int aIndex, TBoardOutlineObjectList& HoleList);
  /// The blind and buried via holes of every stack-up record, scaled, into the record; raises
  /// EListUnitsError for a record that holds scaled holes already.
  void AddBlindAndBuriedViaHolesToMultiLayerObjectList(double aScaleFactor);
  /// Hole circles of the pads that cross one copper layer appended to List.
  void AddMultiLayerPadHolesToList(TV7_Layer aLayer, TBoardOutlineObjectList& List);
  /// Hole circles of the vias that cross one copper layer appended to List.
  void AddMultiLayerViaHolesToList(TV7_Layer aLayer, TBoardOutlineObjectList& List);
  /// Clips a hole list (host units) to the board profile of a rigid-flex board: holes outside it
  /// go, cut holes become their outlines. A list that cannot be clipped stays as it is.
  void SendHolesToSpatialFilter(TBoardOutlineObjectList& HoleList);
  /// Clips shape lists (host units) to the board profile, which is held in the target's units
  /// (fTargetAppScaleFactor); the first list keeps its properties. False, Lists unchanged, for an
  /// empty Lists, without a profile or factor, or when the clipping fails.
  bool FilterShapesForRigidFlex(TOutlineLists& Lists);
  /// The features a generic outlining action covers and its feature word.
  static void GetMultiLayerAction(TOutliningAction Action, bool& Pads, bool& Vias, bool& Tracks,
                                  bool& Polygons, bool& SilkScreen, bool& SilkScreenText,
                                  std::string& FeatureNameStr);
  /// Whether the action applies to the upper (aTop) or lower side of stack-up record aIndex: an
  /// internal-plane side takes only the plane actions, any other side every other action.
  bool InternalPlaneActionTest(int aIndex, TOutliningAction aAction, bool aTop) const;
  /// True in multi-layer mode when a stack-up record receives blind or buried via holes.
  bool BlindAndBuriedViaTest();

  // ---- the outliner's temporary PCB, read back: TempOutlinePcbRead.cpp
  /// The run name: what follows the first "=" of the outliner's marker text (empty without one).
  /// With a run name IsTop tells whether it names "TOP" and IsSilkScreen "OVERLAY" (any case);
  /// without one the flags stay as they were.
  static std::string GetNormalDataFromOutlineText(const std::string& aTextData, bool& IsTop,
                                                  bool& IsSilkScreen);
  /// As GetNormalDataFromOutlineText; CoreName is what follows the run name's first "|".
  static std::string GetMlDataFromOutlineText(const std::string& aTextData, bool& IsTop,
                                              bool& IsSilkScreen, std::string& CoreName);
  /// On the current PCB, an outliner's temporary PCB: the board part's file names from its marker
  /// text, and the outline layer's tracks and arcs (board-origin relative) labelled for the run.
  void GetDataFromTempOutlinePcb(TBoardOutlineObjectList& LineList);

  // ---- pads and vias on a copper layer (lists board-origin relative): PadsAndViasOnLayer.cpp
  /// The copper of the pads on a layer, labelled "TopPads" or "BottomPads".
  void PadsOnLayerToList(TV7_Layer aLayer, bool aTop, TBoardOutlineObjectList& List);
  /// The pads to export for a layer: all, or the selected ones.
  void GetPadsOnLayer(TV7_Layer aLayer, TInterfaceList& Pads);
  /// Whether the layer (or the multi-layer) holds pads; ExportAllPads false when a pad that is no
  /// mounting hole is selected there.
  bool DoPadsCheck(TV7_Layer Layer, bool& ExportAllPads);
  void PadElementsToList(const TInterfaceList& aPads, bool aTop, TV7_Layer aLayer,
                         TBoardOutlineObjectList& List);
  /// One pad's copper on the layer (absolute), for a pad of that layer or the multi-layer.
  void PadToList(const std::shared_ptr<IPCB_Pad>& aPad, bool aTop, TV7_Layer aLayer,
                 TBoardOutlineObjectList& List);
  /// The copper of one side's pads with their pad offsets, labelled for the side.
  void GetPadsFromVedidi(bool Top, TV7_Layer Layer, TBoardOutlineObjectList& List);
  /// The copper of the vias on a layer, labelled "TopVias" or "BottomVias".
  void ViaPadsForMultiLayerToList(bool aTop, TV7_Layer aLayer, TBoardOutlineObjectList& List);
  /// The vias that span the layer and have copper there (the selected ones when one is).
  void GetViaElements(TV7_Layer aLayer, TInterfaceList& Vias);
  /// One circle per via with copper on the layer, as wide as that copper (absolute).
  void ViaElementsToList(const TInterfaceList& aVias, bool aTop, TBoardOutlineObjectList& List,
                         TV7_Layer aLayer);
  /// True when a via of the list that spans the layer is selected.
  bool ViaMultiLayerSelectionCheck(TV7_Layer Layer, const TInterfaceList& ViaList);
  /// Circles of the vias from the top to the bottom layer, labelled "Vias".
  void GetViaPadsFromVedidi(TBoardOutlineObjectList& List);
  void ViaToList(const std::shared_ptr<IPCB_Via>& aVia, TBoardOutlineObjectList& List);
  /// One list per shape the multi-layer pads cut into the plane layer (absolute).
  void GetInternalPlaneDataForPadsToLists(TV7_Layer aLayer, TOutlineLists& Lists);
  /// One list per shape the vias cut into the plane layer (absolute).
  void GetInternalPlaneDataForViasToLists(TV7_Layer aLayer, TOutlineLists& Lists);
  /// Single-list forms of the plane data: they leave List as it is.
  void GetInternalPlaneDataForPads(TV7_Layer Layer, TBoardOutlineObjectList& List);
  void GetInternalPlaneDataForVias(TV7_Layer Layer, TBoardOutlineObjectList& List);

  // ---- texts and polygons of a layer (absolute host units): TextAndPolygonShapes.cpp
  /// The layer's texts as sketch-text lists and stroke-text shapes.
  void TextElementsToLists(TV7_Layer aLayer, TOutlineLists& TextLists);
  void TextElementsToObjectList(const TInterfaceList& aTextElements, TV7_Layer aLayer,
                                TOutlineLists& Lists);
  /// Wide stroke lines united into closed shapes tagged "VedidiStrokeFontShapeId"; packed by
  /// aPacker when given (geometry/PackedShape.h).
  void StrokeTextToObjectLists(TBoardOutlineObjectList& aLines, TOutlineLists& TextLists,
                               TShapePacker* aPacker = nullptr);
  /// Every text of the layer as a sketch-text list, whatever its font.
  void GetSketchTextElements(TV7_Layer aLayer, TOutlineLists& SketchTextLists);
  /// One list per contour of a TrueType text's outline, tagged aId.
  void TrueTypeFontToShapeList(const std::shared_ptr<IPCB_Text>& aTextEelemet,
                               const std::string& aId, TOutlineLists& Lists);
  /// The poured regions of the layer's polygons, tagged "VedidiPolygonShapeId".
  void PolygonShapesToLists(TV7_Layer aLayer, TOutlineLists& Lists);

  // ---- feature outlines by outlining action (host units): FeatureOutlines.cpp
  /// The side action of a generic action (olPADS and aTop give olTOPPADS ...); any other action
  /// is returned unchanged.
  static TOutliningAction ActionForSide(TOutliningAction aAction, bool aTop);
  /// The feature data of a side action (and olVIAS): name, classic layer, side, thickness, offset,
  /// colour key and colour; the side action becomes its generic action. Any other action leaves
  /// every argument as it was. Dir is true for the bottom actions and olVIAS.
  void GetDataFromOutliningAction(TOutliningAction& Action, bool& Top, bool& Dir, TV7_Layer& Layer,
                                  std::string& FeatureName, std::string& MpId, double& Thickness,
                                  double& Offset, TColor& aColour) const;
  /// GetDataFromOutliningAction on aData: its Action is read, and what the action's row gives
  /// replaces the values aData starts with.
  TOutliningActionData OutliningActionData(TOutliningActionData aData) const;
  /// The outlining action and side of a board-feature update; olNONE for any other update.
  static void UpdateActionToAction(FeatureUpdate::TUpdateAction aUpdateAction,
                                   TOutliningAction& Action, bool& Top);
  /// The shapes of a generic action on the upper or lower copper (or overlay) layer of stack-up
  /// record aMlLayerListIndex appended to Lists, the first list given the feature's properties.
  /// False, Lists as it was, without a conductor on that side or when nothing was outlined.
  bool GetOutlineListsFromVedidi(int aMlLayerListIndex, TOutliningAction aAction,
                                 bool aUpperFeature, bool aVerify, bool aRelativeToOrigin,
                                 TOutlineLists& Lists);
  /// The clipping route on one layer: the action's primitives united into closed shapes appended
  /// to ReturnShapes, the first shape carrying the feature's properties (aVerify is not used).
  bool GetOutlineListsUsingPolygonClipper(TOutliningAction aAction, bool aTop, bool aVerify,
                                          bool aRelativeToOrigin, TOutlineLists& ReturnShapes,
                                          TV7_Layer aLayer);
  /// The clipping route for a top-and-bottom feature of a side action: every shape joined into
  /// List (board-origin relative), with the first shape's properties.
  void GetOutlineListPolygonClipper(TOutliningAction aAction, bool aVerify,
                                    TBoardOutlineObjectList& List);
  /// Appends the element lists of the action's objects on the layer (absolute).
  void GetElementsFromPcb(TOutliningAction aAction, bool aTop, TV7_Layer aLayer,
                          TOutlineLists& Lists);
  /// Appends one outline list per primitive of aPcbObjectList, in its order (absolute).
  void ObjectsToObjectLists(const TInterfaceList& aPcbObjectList, bool aTop, TV7_Layer aLayer,
                            TOutlineLists& Lists);
  /// Appends the holes that pierce the feature of a side action.
  void AddHolesToBoss(TOutliningAction aAction, TBoardOutlineObjectList& List);
  /// True when a text on the layer uses a TrueType font.
  bool TrueTypeFontTest(TV7_Layer Layer);
  /// One text element per TrueType text of the layer, relative to the board origin.
  void GetTrueTypeFontTextData(TV7_Layer Layer, TBoardOutlineObjectList& TextList);
  /// The contours of the layer's poured polygon regions appended as lines (absolute).
  void GetRegionsFromSolidPolygons(TV7_Layer Layer, TBoardOutlineObjectList& List);

  // ---- host-polygon outlining, polygon pours and the temporary check PCB
  //      HostPolygonOutlining.cpp
  /// The host-polygon route for a top-and-bottom feature of a side action; with pads not outlined
  /// the pad (or via) list itself. Verify writes the result to a check PCB.
  void GetOutlineDataFromPcb(TOutliningAction Action, bool Verify, TBoardOutlineObjectList& List);
  /// The host-polygon route on one layer: shapes appended to Shapes (board-origin relative with
  /// aRelativeToOrigin).
  bool GetOutlineListsUsingVedidiPolygons(const std::string& aFeatureName, TV7_Layer aLayer,
                                          TOutliningAction aAction, bool aUpperFeature,
                                          bool aRelativeToOrigin, bool aVerify,
                                          TOutlineLists& Shapes);
  /// The poured polygon regions of a layer appended to Shapes: closable ones flagged as host
  /// polygons, the rest last as a gap-error list (aFeatureName and aUpperFeature are not used).
  bool GetPolygonsFromPcb(const std::string& aFeatureName, TV7_Layer aLayerToOutline,
                          bool aUpperFeature, bool aRelativeToOrigin, TOutlineLists& Shapes);
  /// Polygon lists replaced by their union per net, each shape named after its net.
  bool CreateExtrudableShapesFromPolygons(TOutlineLists& Polygons);
  /// Lines to arcs on every shape (a Messages-panel entry per failure); shapes relative to the
  /// board origin are moved to board coordinates unless aRelativeToOrigin.
  void PostProcessOutLinesFromVedidi(bool aRelativeToOrigin, TOutlineLists& Shapes);
  /// Writes aList (board coordinates) onto a new temporary outlining PCB beside the board, with
  /// the gap check when aRunCheck.
  void WriteListToPcbForOutliningCheck(TOutliningAction aAction, TV7_Layer aLayer,
                                       TBoardOutlineObjectList& aList, bool aRunCheck);

  // ---- the outlining check: OutliningCheck.cpp
  /// Outlines a generic action on the upper (aUpper) or lower side of stack-up record aMlIndex
  /// and writes the result onto a temporary outlining PCB; reports go to the Messages panel. A
  /// side whose layer kind does not match the action is skipped silently.
  void CheckForOutliningExt(TOutliningAction aAction, int aMlIndex, bool aUpper);
  /// Joins the shapes of aLists (board coordinates; their elements are moved out) into one list
  /// and writes it to a check PCB, with the gap check when its loops do not close exactly.
  void WritePolygonClipperOutlinesToTempPcb(TOutliningAction aAction, TOutlineLists& aLists,
                                            TV7_Layer aLayer);

  // ---- split planes and height rules: SplitPlanesAndHeightRules.cpp
  /// The plane's outer outline, then its copper shapes clipped to it (board-origin relative with
  /// aOffset). True also for a plane without split-plane regions; false without an outer loop.
  bool GetSplitPlaneOutlineLists(TV7_Layer aLayer, bool aUpper, bool aOffset, bool aVerify,
                                 int aIndex, TOutlineLists& Lists);
  /// The first list clips the others; the pieces closed and with their arcs rebuilt.
  void GetPlaneOutlinesUsingPolygonClipper(TOutlineLists& aPlaneLists, TV7_Layer aLayer,
                                           TOutlineLists& Shapes);
  /// The plane's shapes in one list (board coordinates); true only with split-plane regions, host
  /// polygons and a verify run or a kept temporary PCB, and List not empty.
  bool GetSplitPlaneOutlines(TV7_Layer aLayer, bool aUpper, bool aVerify, int aIndex,
                             TBoardOutlineObjectList& List);
  /// One list per height rule scoped to an existing room: the room's shape, the rule's height.
  void HeightRulesToObjectList(TOutlineLists& Lists);

  // ---- lines of the PCB panel's feature tree (each appends to List, the board unchanged)
  //      PanelTreeLists.cpp
  /// The outline layer's name after the outline layer check, or "Board Shape".
  void GetBoardOutlineDataForPanelTreeView(TStringList& List);
  /// The name of each cut-out list; nothing when the cut-outs cannot be read.
  void GetCutOutListForPanelTreeView(TStringList& List);
  /// Per hole: name ":" plated code "=" hole kind code, in gathering order.
  void GetHoleListForPanelTreeView(TStringList& List);
  /// Per keep-out list: its name (or "Keepout"), its 1-based position, "=Top" or "=Bottom".
  void GetKeepoutListForPanelTreeView(TStringList& List);
  /// Per height rule: its name "=" "Top" or "Bottom".
  void GetHeightRuleListForPanelTreeView(TStringList& List);
  /// One line per stack-up record.
  void GetLayerListForPanelTreeView(TStringList& List);
  /// Per component: designator "=" footprint, when the export preparation succeeds.
  void GetComponentListForPanelTreeView(TStringList& List);

  // ---- rigid-flex board regions: RigidFlexRegions.cpp
  /// One stack-up list per board region that uses a known sub-stack, into fRigidFlexBoardStacks.
  void RigidFlexRegionsToStackList(const std::shared_ptr<IPCB_Board>& aBoard);
  /// The region stack-up lists with their board shapes closed, named and coloured.
  void PopulateRigidFlexBoardShapes();
  /// Each placement record's board region: the last region its outline touches.
  void AssignComponentsToRigidFlexBoards(double aScaleFactor);

  // ---- pad and hole shapes (absolute host units): PadAndHoleShapes.cpp
  void GetCircularPadData(const std::shared_ptr<IPCB_Pad>& Pad, bool Top, int32_t Xsize,
                          int32_t Ysize, TBoardOutlineObjectList& List);
  /// The six construction points of an oval; all stay as they were for equal sizes.
  void CreateOvalPadorHoleData(const std::shared_ptr<IPCB_Pad>& Pad, bool Top, bool Hole,
                               int32_t Xsize, int32_t Ysize, double& p1x, double& p1y, double& p2x,
                               double& p2y, double& p3x, double& p3y, double& p4x, double& p4y,
                               double& p5x, double& p5y, double& p6x, double& p6y);
  /// An oval pad or a slot hole (arcs clockwise); equal sizes give one circle at the pad centre.
  void GetOvalPadOrHoleData(const std::shared_ptr<IPCB_Pad>& Pad, bool Top, bool Hole,
                            int32_t Xsize, int32_t Ysize, TBoardOutlineObjectList& List);
  void CreateRectangularPadOrHole(const std::shared_ptr<IPCB_Pad>& Pad, bool Hole, int32_t Xsize,
                                  int32_t Ysize, TBoardOutlineObjectList& List);
  void CreateOctagonalPadData(const std::shared_ptr<IPCB_Pad>& Pad, int32_t Xsize, int32_t Ysize,
                              TBoardOutlineObjectList& List);
  void CreateRoundRectanglePadData(const std::shared_ptr<IPCB_Pad>& Pad, bool Top,
                                   TBoardOutlineObjectList& List);
  /// False for a pad without the newer pad view; else whether the corner radius on the top (or
  /// bottom) signal layer is 0 within 10 host units.
  static bool RoundedRectangleZeroCornerRadiusCheck(const std::shared_ptr<IPCB_Pad>& aPad,
                                                    bool OnTop);
  /// The offset of (xi, yi) from (xo, yo) turned counter-clockwise by the angle.
  static void RotatePoint(double xi, double yi, double xo, double yo, double angleinradians,
                          double& x, double& y);
  /// (xi, yi) turned counter-clockwise about (xo, yo) by the angle.
  static void RotatePointWithOffset(double xi, double yi, double xo, double yo,
                                    double angleinradians, double& x, double& y);

  // ---- the placement list: PlacementList.cpp
  /// Empties the placement list and fills it from the board; unless aLightWeight also resolves
  /// the part files and moves the records to board-origin coordinates.
  void PrepareGlobalPlacementList(bool aLightWeight);
  /// One record per component to process, in board order.
  void SetupPlacementList();
  /// Appends the components to process: ticked on the panel or selected, else every placeable
  /// one (when nothing is selected); in board order. The panel's ticks name components by their
  /// identity (ComponentIdentity.h); those it leaves out are named in a status line, as are
  /// components that would be processed but are of a kind that is not placed ("Components not
  /// placed : "). aIdentities, when given, receives the identity of each component appended.
  void GetComponentsToProcess(TInterfaceList& aList,
                              std::vector<TComponentIdentity>* aIdentities = nullptr);
  /// Adds the status line unless this request said it already.
  void AddStatusLineOnce(const std::string& aLine);
  /// Resolves the part files, moves the records to board-origin coordinates and names the
  /// automatic parts.
  void PopulatePartPlacementList();
  /// Marks the records whose part file does not exist as automatic parts.
  void AssignAutoParts();
  /// Reports the components without a footprint.
  void CheckForMissingFootprints();
  /// Loads the part cross-reference file; without one the cross-reference is not used.
  void GetFpXrefList();
  /// Scales positions, outlines and automatic-part bodies from host units to metres; raises
  /// EListUnitsError when the list is not in host units (scaled already).
  void ScalePlacementList(double aFactor);
  /// The automatic-part colour of a designator's first letter; red for an empty designator.
  /// Raises for a colour text that is no colour.
  TColor GetAutoPartColourFromDes(const std::string& aDes);
  /// Appends one part object per selected (or every) placeable component with a footprint.
  void GetComponentDataFromVedidiExt(TPartObjectList& List, const std::string& PartExt);
  /// The component's designator text.
  static std::string BuildFeatureTreeNameForComponents(const std::shared_ptr<IPCB_Component>& c);
  /// Rewrites every record's rotation from its component (bottom: 180 minus the rotation).
  void UpdatePlaceListRotationsForIdf();
  /// The texts of the top (or bottom) overlay.
  void GetOverlayText(bool Top, TInterfaceList& List);

  // ---- component parameters, variants and designator lists: PdmData.cpp
  /// Fills every record's schematic parameter items from the selected parameter names: from the
  /// matching schematic part when a name beyond the component fields is selected, else from the
  /// component's own fields.
  void GetParameterData();
  /// Per project variant its description with an interface list of its variations; with PDM
  /// support also the variant's designator lists by part number.
  void GetVariantDataInterfaceLists(TStringList& Lists);
  /// Per project variant a line description "=" its varied designators.
  void GetVariantData(TStringList& Lists);
  /// Per project variant its description with a string list of its varied designators.
  void GetVariantDataExt(TStringList& Lists);
  /// Designator lists "DesList_" + aVariantName of the fitted designators, one list shared by the
  /// records of one part number.
  void AddDeslistsToPlaceListForVariantByParameter(const std::string& aVariantName,
                                                   const TStringList& aNotFittedList);
  /// Designator lists "DesList_" + aVariantName of the fitted designators, held by the first
  /// record of each footprint.
  void AddDeslistsToPlaceListForVariant(const std::string& aVariantName,
                                        const TStringList& aNotFittedList);
  /// Lines library reference "=" designators of the selected (or every) component.
  void GetLibRefVersesDesList(TStringList& List);

  // ---- part files: PartFiles.cpp
  /// Folder, part name without extension, extension and configuration of a component by the
  /// part selection method.
  void ConstructPartNameDataExt(const std::shared_ptr<IPCB_Component>& Comp, std::string& Folder,
                                std::string& PartNameNoExt, std::string& Ext, std::string& Config);
  /// The part name data of a footprint or comment from its cross-reference line; false when the
  /// line gives no part file.
  bool GetPartNameFromXrefFile(const std::string& aPartKeyStr, std::string& Folder,
                               std::string& PartNameNoExt, std::string& Ext, std::string& Config);
  /// Looks a part name (without extension, perhaps with a folder) up as part and as assembly.
  bool PartExistsCheckWithOrder(const std::string& aPartName, bool aAssemblyFirst,
                                std::string& Path, std::string& Ext);
  /// Sets the part file of every record whose part exists.
  void AddExistingPartsToPlacementList();
  /// Sets the part file of every automatic part and makes their folder (unless ForListParts).
  /// Components of one automatic part whose heights differ share the first one's: a status line
  /// names the footprint and that height.
  void AddAutoPartsToPlacementList(bool ForListParts);
  /// The full part file name of a footprint; empty when none exists.
  std::string GetPartNameForFootprint(const std::string& aFootprintName);
  /// Copies the used part files into the project's "ProjectParts" folder.
  void CopyPartsForPdmSupport();
  /// Writes the cross-referenced part of each component's footprint into its 3D-model field.
  void Load3DModelFieldFromXrefFile();
  void ConstructPartNameData(const std::string& FootprintName, std::string& Folder,
                             std::string& PartNameNoExt, std::string& Ext, std::string& Config);
  std::string ConstructPartName(const std::string& FootprintName);
  /// The part file of the first selected component, with a report entry; empty when none.
  std::string PartNameForSelectedComponent();
  /// Appends sanitised footprint "=" designator for each placeable component.
  void GetPartNames(TStringList& List);
  /// Deletes an earlier created part file unless bypassed or created parts are reused.
  void DeleteExistingPart(const std::string& aName, bool aByPassDelete);

  // ---- component outlines and bodies for automatic parts: ComponentShapes.cpp
  /// The component's outline in its own frame: the closed outline of the component-outline layer,
  /// else of its side's overlay, else the rectangle around its footprint.
  void GetPartOutlineFromVedidiComponent(const std::shared_ptr<IPCB_Component>& Comp,
                                         TBoardOutlineObjectList& List);
  /// The component's arcs, tracks, fills and regions of one layer, in its own frame.
  void GetOutlineFromVedidiComponent(const std::shared_ptr<IPCB_Component>& Comp, TV7_Layer Layer,
                                     TBoardOutlineObjectList& List);
  /// Four lines around the component's bounding rectangle, relative to its location (not turned).
  static void GetBoundingRectangleFromComponentExt(const std::shared_ptr<IPCB_Component>& Comp,
                                                   TBoardOutlineObjectList& List);
  /// One record per selected (or every) component: position from the board origin, side, angle.
  void GetComponentLocationsForSynchFromVedidi(TPartObjectList& List);
  /// One outline list per body (extrusion, cylinder or sphere), absolute; generated names of
  /// extrusions, cylinders and spheres are written into the bodies. StepFileName receives the
  /// model file of the last generic body. A body extruded or turned to no height is left out,
  /// with an error row naming it in aErrors when given.
  static void BodiesToOutlineList(const std::shared_ptr<IPCB_Component>& Comp,
                                  const TInterfaceList& List, TListOfOutlines& BodyList,
                                  std::string& StepFileName, TStringList* aErrors = nullptr);
  /// The component's body outlines relative to it and unturned, the largest first, like bodies
  /// merged.
  static void GetComponentBodyData(const std::shared_ptr<IPCB_Component>& Comp,
                                   TListOfOutlines& BodyList, std::string& StepFileName,
                                   TStringList* aErrors = nullptr);

  // ---- automatic-part data of the placement records: AutoPartData.cpp
  /// STEP data (when asked), body outlines and the default outline of every automatic part. The
  /// outline is made once per automatic part (its part file), from the first of its records whose
  /// component is found, and its elements are shared by the part's other records; on a rigid-flex
  /// board, whose regions are found from each component's own outline, every record gets its own.
  /// None while fAutoPartOutlinesUnread.
  void AddOutlinesToAutoParts();
  void AddStepModelDataToPartObject(int aIndex);
  /// True when a body of the component carries a STEP model; each empty model is reported.
  bool ComponentHasStepModel(const std::shared_ptr<IPCB_Component>& Comp);
  /// The first body (of the component, else of the footprint) whose model is a STEP model.
  static std::shared_ptr<IPCB_ComponentBody>
  GetGenericModelBodyFromBodies(const std::shared_ptr<IPCB_Component>& aComponent,
                                const std::shared_ptr<IPCB_LibComponent>& aLibComponent);
  /// The STEP text, offsets and rotations of the body's model into record aIndex.
  void GetStepModelData(int aIndex, const std::shared_ptr<IPCB_ComponentBody>& aCompBody);
  void AddBodyDataToPartObject(int aIndex);
  /// The default outline of record aIndex: the elements of record aSharedFrom's outline when it is
  /// not negative, else made from its component; colour, height and attribute name its own.
  /// False when the record has no component.
  bool AddDefaultPartOutline(int aIndex, int aSharedFrom = -1);

  // ---- 3D bodies and STEP models of PCB library footprints: LibraryBodies.cpp
  /// The current footprint's name and its body outlines relative to the library's origin, the
  /// largest first, like bodies merged; nothing without a current library or footprint.
  void GetPcbLibComponentBodyData(TPartPlacementObject& aPartObject);
  /// A new footprint "NewCompFromSwPart" holding the record's bodies, moved by its location.
  void BodiesToCurrentLibComponent(TPartPlacementObject& aPartObject);
  /// Updates the current footprint's bodies that the record names (letter case aside); adds and
  /// removes none.
  void UpdateBodiesInCurrentLibComponent(TPartPlacementObject& aPartObject);
  /// One body per outline list (extrusion, cylinder or sphere by its first element), then one
  /// status line per body made.
  void AddBodiesFromPartObject(TPartPlacementObject& aPartObject,
                               const std::shared_ptr<IPCB_LibComponent>& aLibComp);
  /// The status line of a body added; nothing for an empty body.
  void ReportAddingBody(const std::shared_ptr<IPCB_ComponentBody>& b);
  /// One record per footprint of the current library, in library order, with its STEP data when
  /// it has a STEP body.
  void GetStepModelsFromCurrentLib();
  /// Reports the bodies of the current footprint when it has a STEP body; reads no file and
  /// changes nothing (the file name has no effect).
  void LoadStepFileIntoLibComponent(const std::string& StepFileName);
  /// The current footprint's name; empty without a current library.
  std::string GetActiveComponentInPcbLib();

  // ---- STEP model files of the board's components: StepModels.cpp
  /// The file of the record's component's last STEP body with a file name, set on this record and
  /// every later record of the same footprint.
  void AddStepModelNameToPlacementList(int index);
  /// AddStepModelNameToPlacementList for every record in order, in one pass.
  void AddExistingStepModelsToPlaceList();
  /// Plans parts from STEP files in the target folder: the first record of each existing file
  /// keeps it, later ones and missing files are cleared (the second folder is not used).
  void SetUpForStepToPart(const std::string& aTargetFolderForParts,
                          const std::string& aFolderForExistingStepParts);
  /// Plans a STEP file in the target folder for each found part not yet planned.
  void GetStepPartList(const std::string& aTargetFolder);
  /// A Messages-panel table of the components' STEP files.
  void StepModelsToMessagePanel();
  /// Attaches the converted STEP file of each component's part as a body.
  void AddStepFilesToCurrentPcb(bool aClassicOrientation);
  /// Adds the STEP file as a body of the component, placed through the STEP origin offsets.
  void AddStepModelToComponent(const std::shared_ptr<IPCB_Component>& aComp,
                               const std::string& aStepModelFileName, bool aClassicOrientation,
                               double aX, double aY, double aRotation, double aStepOriginX,
                               double aStepOriginY, bool aTop);
  /// Adds nothing: only tests whether the file exists.
  void AddStepModelToPcbLibComponent(const std::shared_ptr<IPCB_LibComponent>& aComp,
                                     const std::string& aStepModelFileName,
                                     bool aClassicOrientation, double aX, double aY,
                                     double aRotation, double aStepOriginX, double aStepOriginY,
                                     bool aTop);
  /// Adds nothing: only takes the library's current footprint.
  void AddStepModelToCurrentComponent(const std::shared_ptr<IPCB_Library>& aLib);
  /// The component's first body whose model is a STEP model; empty when none.
  static std::shared_ptr<IPCB_ComponentBody>
  GetStepModelBody(const std::shared_ptr<IPCB_Component>& Comp);
  /// Removes each component's STEP body (StepFiles) or all its bodies.
  void DeleteBodiesFromCurrentPcb(bool StepFiles);
  /// Makes the "StepAssembly" folder of the assembly path; closes and copies nothing. Always false.
  bool SavePcbAsStepFile();

  // ---- the 3D part assignment report: PartAssignmentReport.cpp
  /// A Messages-panel table of the part each component gets (or, with ListMissingParts, of the
  /// footprints without a part, one row each); "PartXrefIncludePath" is on while the list is made.
  void Show3dPartAssignment(bool ListMissingParts);

  // ---- writing into the PCB: ModelDataWriting.cpp, PlacementWriteBack.cpp
  /// The board outline (Outline) or the mounting holes from List (board-origin relative); the
  /// outline goes to the layer "Updated3DOutline" when the board has one, else to the outline
  /// layer, or becomes the board shape without either. A round or slot hole that aRecorded holds
  /// at its centre takes the recorded name and pad.
  void UpdateBoardOutlineInVedidi(TBoardOutlineObjectList& List, bool Outline, bool Plated,
                                  const TRecordedHoles* aRecorded = nullptr);
  /// Asks before the objects of the outline layer are replaced; false when the user chose to stop.
  bool CheckForObjectsOnOutlineLayer();
  /// The width of the first track or arc on the layer; 50000 when there is none.
  TCoord GetWidthOfFirstTrackOrArcOnLayer(TV7_Layer Layer);
  /// Replaces the board's simple cut-out regions (except one named as a default) by one region
  /// per list; a region whose shape a list draws stays as it is. A region no list replaces under
  /// its name is said to be deleted, one row each.
  void UpdateCutOutsInVedidi(TOutlineLists& aLists);
  /// The rows of the regions of aReplaced that no list made anew (aKept false) carries the name
  /// of.
  void ReportCutOutsDeleted(const TInterfaceList& aReplaced, const TOutlineLists& aLists,
                            const std::function<bool(int)>& aKept);
  /// Keep-out primitives on the layer from List (board-origin relative; moved absolute).
  void UpdateKeepouts(TBoardOutlineObjectList& List, TV7_Layer Layer);
  /// One primitive per loop: a circle, a fill, a region, else tracks and arcs.
  void PlaceShapesFromSortedList(TBoardOutlineObjectList& List, TCoord Width, TV7_Layer Layer,
                                 bool Keepout, const std::string& StatusMessage);
  /// A hole pad named Des from one loop (circle, square or slot); empty for any other loop.
  std::shared_ptr<IPCB_Pad> PlaceHolePadsFromSortedList(TBoardOutlineObjectList& List,
                                                        TV7_Layer Layer, bool Plated,
                                                        const std::string& Des);
  /// A copper pad named Des from one loop (circle, square, rectangle, slot or rounded
  /// rectangle); any other loop is drawn as 1 mil tracks and arcs and gives no pad.
  std::shared_ptr<IPCB_Pad> PlaceCopperPadFromSortedList(TBoardOutlineObjectList& List,
                                                         TV7_Layer Layer, bool Plated,
                                                         const std::string& Des);
  /// Each line a track, each arc an arc, each circle a full circle of the width on the layer,
  /// board coordinates as they are; other kinds skipped.
  void PlaceTracksAndArcsFromList(TBoardOutlineObjectList& List, TCoord Width, TV7_Layer Layer,
                                  bool Keepout);
  /// The same into the component, the elements relative to its location.
  void PlaceComponentTracksAndArcsFromList(const std::shared_ptr<IPCB_Component>& aComp,
                                           TBoardOutlineObjectList& aList, TCoord Width,
                                           TV7_Layer Layer, bool Keepout);

  // ---- height rules and component heights: HeightRules.cpp
  /// A room named RemDefRuleName on the layer from PlaceOutlineList (absolute) and a height rule
  /// for the components touching it; nothing for an empty list.
  void CreateHeightRule(TBoardOutlineObjectList& PlaceOutlineList,
                        const std::string& HeightRuleName, const std::string& RemDefRuleName,
                        bool Keepin, TV7_Layer Layer, double HeightInPcbUnits);
  /// New heights for the height rule and a new kind, layer and outline (absolute) for its room;
  /// what the rule and room have already is left as it is. True when anything changed.
  bool UpdateHeightRule(const std::shared_ptr<IPCB_Rule>& HeightRule,
                        TBoardOutlineObjectList& OutlineList, bool Keepin, TV7_Layer Layer,
                        double HeightInPcbUnits);
  /// The mounting-hole prefix in force: the setting, or "MH" when it is empty or the store's
  /// error text. Every hole reader takes it from here, so none depends on another having run.
  std::string MountingHolePrefix() const;
  /// Writes every record's height into its host component, in one batch of edits.
  void UpdateComponentHeightsFromPlaceList();
  /// The same for the records of the given indexes only, in their order.
  void UpdateComponentHeightsFromPlaceList(const std::vector<int>& aRecords);
  /// Visits every record and reads its pending action; changes nothing.
  void UpdateComponentsFromPlaceList();

  // ---- placement write-back from the assembly: PlacementWriteBack.cpp
  /// Applies every record's pending action to the board inside one edit bracket.
  void ApplyUpdatePlacementFromAssembly();
  void MoveComponentByPlaceIndex(int aIndex);
  void CreateComponentByPlaceIndex(int aIndex);
  bool ChangeFootprintByPlaceIndex(int aIndex);
  /// Lists the marked records in the Messages-panel list; changes nothing on the board.
  void ReportPlacementDifferences();

  // ---- fields (declaration order of the object)
  bool FExportAllComponents = false;
  bool FReUseCreatedParts = false;
  bool FReUsePcbPart = false;
  bool FObjectsSelected = false;
  bool FGlobalPolygonFlag = false;
  std::shared_ptr<IPCB_Board> FBoard;
  std::shared_ptr<TGetInfoFromRegistry> FReg;
  /// The "MountingHolePrefix" setting as stored; readers go through MountingHolePrefix().
  std::string FMountingHolePrefix;
  /// Board thickness: host units from the settings (GetRegSettings), metres once a SolidWorks
  /// command starts (SetScaleFactorAndThickness, from the stack-up or the settings).
  double FBoardThickness = 0;
  /// Board thickness in host units for the outlines of a request (the stack-up's or the setting).
  double fBoardThicknessInPcbUnits = 0;
  /// Copper thickness: host units from the settings, metres once a SolidWorks command starts; 0
  /// without copper features.
  double FCopperThickness = 0;
  /// Copper thickness in host units for the outlines of a request.
  double fCopperThickessInPcbUnits = 0;
  /// Not used by this build.
  double FMaxHeightTop = 0;
  /// Not used by this build.
  double FMaxHeightBottom = 0;
  TV7_Layer FOutlineLayer = 0;
  std::string FOutlineLayerName;
  TV7_Layer FCompOutLineLayer = 0;
  bool FDoPads = false;
  bool FOutlinePads = false;
  bool FDoVias = false;
  bool FDoTracks = false;
  bool FDoOverlays = false;
  bool FDoOverlayText = false;
  bool FDoAllPadHoles = false;
  bool FDoAllViaHoles = false;
  bool FDoCompOutlines = false;
  bool FDoPolygons = false;
  bool FDoPlanes = false;
  bool FDoPadsWithTracks = false;
  bool FRunRemote = false;
  bool FIdf = false;
  std::string FProductName;
  std::string FLibPartExt;
  std::string FAssemblyExt;
  std::string FStepFileExt;
  std::string FPcbAssemblyPath;
  /// Why the documents have no folder (empty when they have one); set by SetupFileNames.
  std::string FAssemblyFolderFault;
  std::string FPcbAssemblyFileName;
  std::string FOutlinePartPath;
  std::string FOutlinePartName;
  std::string FBoardPartFileName;
  std::string FBoardName;
  std::string FLocalBoardPath;
  std::string FAutoPartsPath;
  std::string FLocalLibraryPath;
  std::string FRemoteLibraryPath;
  std::string FRemoteAsmPath;
  std::string FLocalAsmPath;
  std::string FRemoteComputerName;
  bool fDoCutOuts = false;
  bool FDoKeepouts = false;
  bool FDoHeightRules = false;
  bool FDoRooms = false;
  bool FUseFootprintXref = false;
  std::string FPartXrefFilename;
  std::shared_ptr<TStringList> FPartXrefList;
  bool FUseLsm = false;
  std::shared_ptr<TStringList> FPartLibSearchPathList;
  bool FMultiLayerMode = false;
  bool FBoardOutlineAsAssembly = false;
  bool fLargeDesignMode = false;
  int32_t fShapesPerFeature = 0;
  bool fAddLayerConfigurations = false;
  bool FRecurseDirs = false;
  bool FUsePdmVault = false;
  bool FSketchOnly = false;
  std::shared_ptr<TStringList> FCreatedPartNameList;
  bool FPdmSupport = false;
  bool FAddDesList = false;
  bool FBasicMode = false;
  bool FAllowStop = false;
  bool FStopRequest = false;
  std::string FBasePlaneName;
  std::shared_ptr<TStringList> FErrorReportList;
  /// Why the request could not do its work (NotDone); empty while it could.
  std::string fNotDone;
  std::shared_ptr<TStringList> FStatusReportList;
  /// Status lines said once per request, however often the placement list is built.
  std::unordered_set<std::string> fStatusLinesSaid;
  std::shared_ptr<TMessagePanelList> fMessagePanelMgr;
  std::string FTarget3DProduct;
  std::string FTarget3DProductVersion;
  int32_t FPartSelectionIndex = 0;
  /// The request's placement list, owned for the object's life; its unit is fUnits (host units
  /// when filled, metres after ScalePlacementList).
  std::shared_ptr<TPartPlacementObjectList> FPartPlacementList;
  bool FKeepTempPcb = false;
  bool FUseSolidPolygonsForOutlining = false;
  TDateTime fStartTime = 0;
  TDateTime fEndTime = 0;
  TColor fPcbColour = 0;
  TColor fPrePregColour = 0;
  TColor fCopperColour = 0;
  TColor fOverlayColour = 0;
  TColor fKeepoutColour = 0;
  TColor fHeightRuleColour = 0;
  TColor fFlexColour = 0;
  bool fUseVedidiViewConfigs = false;
  bool fAssemblyPathFromPcb = false;
  std::string FAdServerName;
  bool FStrokeTtFonts = false;
  /// The stack-up list with the board outline, cut-outs and holes, read from the board at creation
  /// and afresh by each build (ResetStackForBuild); each of its lists records its unit.
  std::shared_ptr<TMultiLayerObjectList> fMultiLayerObjectList;
  /// Not used by this build.
  double fBoardThicknessFrom3D = 0;
  /// Not used by this build.
  double fCopperThicknessFrom3D = 0;
  bool fUseBodiesForAutoParts = false;
  bool fCreatePartsFromEmbeddedStepModels = false;
  bool fUseAutoPartsOnly = false;
  /// Set while a command makes a PCB list it reads for placements only (the update from the
  /// assembly moves components and changes footprints, and draws new ones from the assembly's
  /// records): its automatic parts get no outline.
  bool fAutoPartOutlinesUnread = false;
  std::string fCurrentCommand;
  bool fUseSketchText = false;
  /// Set by a caller that works on the shapes it is given one at a time (TShapeAtWork): the
  /// stroke texts' shapes of a layer are then handed on packed, not as element objects.
  bool fPackTextShapes = false;
  bool fDrcIsOn = false;
  bool fCheckForAssemblyPartFirst = false;
  bool FUsePartConfigs = false;
  bool FDoCopyPartsForPdmSupport = false;
  std::shared_ptr<TStringList> fDebuglog;
  bool fFormatDesList = false;
  bool fCutOutlinesToArcs = false;
  std::string fPdmwFolder;
  std::shared_ptr<TStringList> fDesVersesPartFromDcsm;
  bool fRetractTracesFromHoles = false;
  std::string fPartSearchPathKey;
  bool fUsePolygonClipping = false;
  std::shared_ptr<TDataHolderList> fSketchTextFontData;
  bool fIsRigidFlexPcb = false;
  int32_t fOutliningMethodIndex = 0;
  /// Metres per host unit of the target; 0 until a SolidWorks command starts.
  double fTargetAppScaleFactor = 0;
  /// The board's master stack and sub-stacks (rigid-flex), read at creation; host units.
  std::shared_ptr<TMasterLayerStackList> fStacks;
  /// The board shapes of the rigid-flex regions, host units; made empty at creation.
  std::shared_ptr<TOutlineLists> fRigidFlexBoardShapes;
  /// One stack-up list per rigid-flex region (PopulateRigidFlexBoardShapes); their profiles in host
  /// units.
  std::shared_ptr<TObjectListOf<TMultiLayerObjectList>> fRigidFlexBoardStacks;

private:
  /// The record at aIndex with its host component; the component is empty for a record made
  /// elsewhere.
  std::shared_ptr<IPCB_Component> ComponentOfRecord(int aIndex) const;
  class TPartFolderIndex;
  class TXrefIndex;
  /// The part folders indexed for the length of one PopulatePartPlacementList; empty otherwise.
  std::shared_ptr<TPartFolderIndex> FPartFolderIndex;
  /// First cross-reference line per name, kept while the placement list is made.
  std::shared_ptr<TXrefIndex> FXrefIndex;
  /// Indexes the cross-reference lines (aActive) or drops the index.
  void IndexXrefLines(bool aActive);
  /// Reads the part folders into the index (aActive) or drops the index.
  void IndexPartFolders(bool aActive);
  /// The folder search of the part lookup, through the folder index while it exists.
  bool FindPartInFolders(const std::string& aName, const std::string& aExt, std::string& aFolder);
  /// The value of the first cross-reference line named aName (ignoring case); false when none.
  bool XrefValue(const std::string& aName, std::string& aValue);
  /// The enabled mechanical layer "Updated3DOutline" (made displayed); 0 when the board has none.
  TV7_Layer GetUpdatedOutlineLayer() const;
  /// Sets the board shape and cut-outs from List once it is known to build into shapes (only
  /// then are the simple cut-outs removed); false, board unchanged, when it does not.
  bool ReplaceBoardShape(TBoardOutlineObjectList& List);
  /// Chooses the board outline's source with its status or error line: true for the outline
  /// layer (checked and repaired first), false for the board shape.
  bool OutlineLayerIsSource();
  /// The properties of a board outline or cut-out list: name, height, colour, reversed extrusion.
  void SetBoardListProperties(TBoardOutlineObjectList& aList, const std::string& aName) const;
  /// The holes of aPads that have one, in a progress run captioned aCaption.
  void ReadPadHoles(const TInterfaceList& aPads, const std::string& aCaption, bool aMountingHoles,
                    TBoardOutlineObjectList& HoleList);
  /// A hole list moved relative to the board origin and, on a rigid-flex board, clipped.
  void FinishHoleList(TBoardOutlineObjectList& HoleList);
  /// The name of a layer by its classic number; empty for a layer without one.
  std::string ClassicLayerNameOf(TV7_Layer aLayer) const;
  /// The copper labels of a pad or via list for one side.
  void LabelCopperList(TBoardOutlineObjectList& List, const std::string& aName, bool aTop) const;
  /// A pad's copper on the layer by its shape there (absolute), with the rounded-pad warning.
  void PadShapeOnLayerToList(const std::shared_ptr<IPCB_Pad>& aPad, bool aTop, TV7_Layer aLayer,
                             TBoardOutlineObjectList& List);
  /// The outline layer check of the preparation.
  void CheckOutlineLayer();
  /// One warning row when large design mode packs by a stored size below one.
  void CheckShapesPerFeature();
  // Steps of UpdateBoardOutlineInVedidi (ModelDataWriting.cpp).
  class THoleNamer;
  /// One hole pad per closed loop (absolute), each named by aNames.
  void PlaceMountingHoleLoops(TBoardOutlineObjectList& aLoops, bool aPlated, THoleNamer& aNames,
                              const TRecordedHoles* aRecorded);
  /// A slot the model recorded made again with its name and pad.
  void PlaceRecordedSlot(const TSlotHole& aSlot, const TRecordedHole& aHole, bool aPlated);
  /// A slot-hole pad (multi-layer, round-ended) at the slot's centre: the pad's sizes and
  /// rotation, the slot's rotation within it (degrees), its width and length the slot's.
  std::shared_ptr<IPCB_Pad> AddSlotPad(const TSlotHole& aSlot, double aXSize, double aYSize,
                                       double aRotation, double aHoleRotation, bool aPlated,
                                       const std::string& aName);
  /// Elements that do not close placed one by one: lines, arcs and circles as tracks of aWidth on
  /// aTarget, circular pads as hole pads named by aNames.
  void PlaceElementsOneByOne(TBoardOutlineObjectList& aList, TCoord aWidth, TV7_Layer aTarget,
                             bool aPlated, THoleNamer& aNames);
  /// Switches the online check back on when it was on at creation (once).
  void RestoreOnlineDrc();
  bool FDrcRestored = false;
};

/// True when the component has at least one 3D body.
bool ComponentHasBodies(const std::shared_ptr<IPCB_Component>& aComponent);
/// Merges the outline lists of like bodies in place: extrusions (and unknown kinds) with
/// extrusions, cylinders with cylinders of like rotations; spheres never merge. Like: body height
/// and offset within 100 units, equal colour and opacity.
void MergeLikeBodyOutlines(TListOfOutlines& aBodies);
