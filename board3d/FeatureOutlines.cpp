// The board 3D data object's feature outlines: the copper and silkscreen objects of one layer
// gathered by outlining action and turned into closed, extrudable shapes, by polygon clipping or
// through the host's pour, with the properties the model builder extrudes them by.
#include "board3d/Board3dNumbers.h"
#include "board3d/MultiLayerObjectList.h"
#include "board3d/Pcb3dData.h"
#include "board3d/ReaderSupport.h"
#include "geometry/PackedShape.h"
#include "geometry/VedidiPolygonClipperUtils.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/PrimitivesToOutline.h"
#include "platform/rtl/SysUtils.h"

namespace
{

/// The objects a generic action takes from a layer; empty for an action that takes none.
TObjectSet ObjectSetOfAction(TOutliningAction aAction, bool aPadsWithTracks)
{
  // Text on copper is taken along with the tracks, while overlay text has an action of its own, so
  // olOVERLAYS leaves eTextObject out. With aPadsWithTracks the pads and vias give an empty set,
  // because they then come in with the tracks and would otherwise be made twice.
  switch (aAction)
  {
  case olTRACKS:
    return TObjectSet{eArcObject, eTrackObject, eTextObject, eFillObject, eRegionObject};
  case olOVERLAYS:
    return TObjectSet{eArcObject, eTrackObject, eFillObject, eRegionObject};
  case olOVERLAYTEXT:
    return TObjectSet{eTextObject};
  case olPOLYGONS:
    return TObjectSet{ePolyObject};
  case olPADS:
    return aPadsWithTracks ? TObjectSet() : TObjectSet{ePadObject};
  case olVIAS:
    return aPadsWithTracks ? TObjectSet() : TObjectSet{eViaObject};
  default:
    return TObjectSet();
  }
}

// True for the generic value as well as the two side values, so a caller may test an action before
// or after ActionForSide or GetDataFromOutliningAction has changed it.
bool IsPadAction(TOutliningAction aAction)
{
  return aAction == olPADS || aAction == olTOPPADS || aAction == olBOTTOMPADS;
}

bool IsViaAction(TOutliningAction aAction)
{
  return aAction == olVIAS || aAction == olTOPVIAS || aAction == olBOTTOMVIAS;
}

bool IsOverlayTextAction(TOutliningAction aAction)
{
  return aAction == olOVERLAYTEXT || aAction == olTOPOVERLAYTEXT || aAction == olBOTTOMOVERLAYTEXT;
}

/// Appends aFrom's handles to aTo.
void AppendHandles(const TInterfaceList& aFrom, TInterfaceList& aTo)
{
  // The order of aFrom is kept and whatever aTo already holds stays in front; duplicates are not
  // looked for.
  for (const auto& item : aFrom)
    aTo.Add(item);
}

/// Every list moved by (aX, aY), a packed one's elements when they are next unpacked.
void OffsetLists(TOutlineLists& aLists, double aX, double aY)
{
  for (const auto& list : aLists)
    MoveShape(*list, aX, aY);
}

} // namespace

// ---- actions

TOutliningAction TCommonPcb3DFormAdV8::ActionForSide(TOutliningAction aAction, bool aTop)
{
  // Relies on the enum's layout: a generic value G is followed directly by its top value G + 1 and
  // its bottom value G + 2, so olPADS with aTop false gives olBOTTOMPADS. Inserting an enumerator
  // between them would silently pick another action. A value that already names a side falls to
  // the default and comes back unchanged, so a second call does no harm.
  switch (aAction)
  {
  case olPADS:
  case olVIAS:
  case olTRACKS:
  case olOVERLAYS:
  case olOVERLAYTEXT:
  case olPOLYGONS:
  case olPLANES:
    // The top and bottom values follow their generic action.
    return static_cast<TOutliningAction>(aAction + (aTop ? 1 : 2));
  default:
    return aAction;
  }
}

// Looks the action up in a table of side actions and overwrites the arguments from the matching
// row. Action is both key and result: olBOTTOMPADS goes in and olPADS comes out, with Top false,
// Dir true and Offset the board thickness. An action with no row, such as olTOPPLANES, leaves the
// arguments as the caller set them, so callers must fill in usable defaults first.
void TCommonPcb3DFormAdV8::GetDataFromOutliningAction(TOutliningAction& Action, bool& Top,
                                                      bool& Dir, TV7_Layer& Layer,
                                                      std::string& FeatureName, std::string& MpId,
                                                      double& Thickness, double& Offset,
                                                      TColor& aColour) const
{
  struct TRow
  {
    TOutliningAction Side;
    const char* Name;
    int ClassicLayer; // 0: the row sets no layer
    bool Top;
    bool Overlay;
    TOutliningAction Generic;
  };
  // olVIAS is the one generic action with a row of its own; it differs from olTOPVIAS in its name
  // and in Dir. The assembly rows carry 0 as their layer, so the caller's Layer survives for them.
  static const TRow Rows[] = {
      {olTOPPADS, "TopPads", eV6_TopLayer, true, false, olPADS},
      {olBOTTOMPADS, "BottomPads", eV6_BottomLayer, false, false, olPADS},
      {olVIAS, "ViaPads", eV6_TopLayer, true, false, olVIAS},
      {olTOPVIAS, "TopViaPads", eV6_TopLayer, true, false, olVIAS},
      {olBOTTOMVIAS, "BottomViaPads", eV6_BottomLayer, false, false, olVIAS},
      {olTOPTRACKS, "TopTracks", eV6_TopLayer, true, false, olTRACKS},
      {olBOTTOMTRACKS, "BottomTracks", eV6_BottomLayer, false, false, olTRACKS},
      {olTOPOVERLAY, "TopOverlay", eV6_TopOverlay, true, true, olOVERLAYS},
      {olBOTTOMOVERLAY, "BottomOverlay", eV6_BottomOverlay, false, true, olOVERLAYS},
      {olTOPOVERLAYTEXT, "TopOverlayText", eV6_TopOverlay, true, true, olOVERLAYTEXT},
      {olBOTTOMOVERLAYTEXT, "BottomOverlayText", eV6_BottomOverlay, false, true, olOVERLAYTEXT},
      {olTOPPOLYGONS, "TopPolygons", eV6_TopLayer, true, false, olPOLYGONS},
      {olBOTTOMPOLYGONS, "BottomPolygons", eV6_BottomLayer, false, false, olPOLYGONS},
      {olTOPASSEMBLYDATA, "TopAssemblyData", 0, true, true, olASSEMBLYDATA},
      {olBOTTOMASSEMBLYDATA, "BottomAssemblyData", 0, false, true, olASSEMBLYDATA},
  };
  for (const auto& row : Rows)
  {
    if (row.Side != Action)
      continue;
    FeatureName = row.Name;
    if (row.ClassicLayer != 0)
      Layer = V6LayerToV7Layer(row.ClassicLayer);
    Top = row.Top;
    // True for the bottom rows and for plain olVIAS, which starts at the top with offset 0 like
    // the other top rows but still sets the direction flag.
    Dir = !row.Top || row.Side == olVIAS;
    Thickness = fCopperThickessInPcbUnits + (row.Overlay ? cOverlayExtraThicknessInHostUnits : 0);
    // Offsets are measured from the top side: a top feature starts at 0, a bottom one a whole
    // board thickness away.
    Offset = row.Top ? 0 : fBoardThicknessInPcbUnits;
    MpId = row.Overlay ? "SilkScreenColour" : "CopperColour";
    aColour = row.Overlay ? fOverlayColour : fCopperColour;
    // Handing back the generic value lets later code such as GetElementsFromPcb compare against
    // one value per kind, the side being carried by Top from here on.
    Action = row.Generic;
    return;
  }
}

// Takes its argument by value and lets the lookup write into that copy, so the caller's data is
// untouched and fields the lookup does not set keep the values they were passed with.
TOutliningActionData TCommonPcb3DFormAdV8::OutliningActionData(TOutliningActionData aData) const
{
  GetDataFromOutliningAction(aData.Action, aData.Top, aData.Dir, aData.Layer, aData.FeatureName,
                             aData.MpId, aData.Thickness, aData.Offset, aData.Colour);
  return aData;
}

// Works in two passes: the first switch finds the generic action, the second clears Top for the
// bottom values. A new bottom action must therefore be added to both switches, or it would be
// reported as a top one. uaOUTLINEVIAS has no side and keeps Top true; an unlisted value gives
// olNONE with Top true.
void TCommonPcb3DFormAdV8::UpdateActionToAction(FeatureUpdate::TUpdateAction aUpdateAction,
                                                TOutliningAction& Action, bool& Top)
{
  using namespace FeatureUpdate;
  Top = true;
  Action = olNONE;
  switch (aUpdateAction)
  {
  case uaOUTLINETOPPADS:
  case uaOUTLINEBOTTOMPADS:
    Action = olPADS;
    break;
  case uaOUTLINEVIAS:
    Action = olVIAS;
    break;
  case uaOUTLINETOPTRACKS:
  case uaOUTLINEBOTTOMTRACKS:
    Action = olTRACKS;
    break;
  case uaOUTLINETOPPOLYGONS:
  case uaOUTLINEBOTTOMPOLYGONS:
    Action = olPOLYGONS;
    break;
  case uaOUTLINETOPPLANES:
  case uaOUTLINEBOTTOMPLANES:
    Action = olPLANES;
    break;
  case uaOUTLINETOPSILKSCREEN:
  case uaOUTLINEBOTTOMSILKSCREEN:
    Action = olOVERLAYS;
    break;
  case uaOUTLINETOPSILKTEXT:
  case uaOUTLINEBOTTOMSILKTEXT:
    Action = olOVERLAYTEXT;
    break;
  default:
    break;
  }
  switch (aUpdateAction)
  {
  case uaOUTLINEBOTTOMPADS:
  case uaOUTLINEBOTTOMTRACKS:
  case uaOUTLINEBOTTOMPOLYGONS:
  case uaOUTLINEBOTTOMPLANES:
  case uaOUTLINEBOTTOMSILKSCREEN:
  case uaOUTLINEBOTTOMSILKTEXT:
    Top = false;
    break;
  default:
    break;
  }
}

// ---- one feature of a stack-up record

bool TCommonPcb3DFormAdV8::GetOutlineListsFromVedidi(int aMlLayerListIndex,
                                                     TOutliningAction aAction, bool aUpperFeature,
                                                     bool aVerify, bool aRelativeToOrigin,
                                                     TOutlineLists& Lists)
{
  bool pads, vias, tracks, polygons, silk, silkText;
  std::string featureWord;
  // Called here for the feature word alone, which goes into the boss name and ParameterValue; the
  // flags are not read afterwards. The word stays empty for an action the method does not list.
  GetMultiLayerAction(aAction, pads, vias, tracks, polygons, silk, silkText, featureWord);
  if (!fMultiLayerObjectList || aMlLayerListIndex < 0 ||
      aMlLayerListIndex >= fMultiLayerObjectList->Count())
    return false;
  const auto& record = fMultiLayerObjectList->GetLayerRecord(aMlLayerListIndex);
  const std::string& featureName = record->fLayerObjectFeatureName;

  // Silkscreen has no stack-up record side of its own: it borrows the upper or lower side of the
  // record, taking the overlay layer in place of the copper layer but keeping the copper's
  // thickness. The conductor test below therefore applies to silkscreen too.
  const bool overlay = aAction == olOVERLAYS || aAction == olOVERLAYTEXT;
  TV7_Layer layer = 0;
  double thickness = 0;
  if (aUpperFeature)
  {
    if (!record->fUpperLayerHasConductor)
      return false;
    layer = overlay ? V6LayerToV7Layer(eV6_TopOverlay) : record->fUpperLayer;
    thickness = record->fUpperLayerThickness;
  }
  else
  {
    if (!record->fLowerLayerHasConductor)
      return false;
    layer = overlay ? V6LayerToV7Layer(eV6_BottomOverlay) : record->fLowerLayer;
    thickness = record->fLowerLayerThickness;
  }

  // The route's shapes are gathered apart so that only they take the feature's properties.
  TOutlineLists shapes(true);
  bool result = false;
  // Planes and polygons have routes of their own whatever fUsePolygonClipping says; the switch
  // between clipping and the host's pour concerns the remaining actions.
  if (aAction == olPLANES)
    result = GetSplitPlaneOutlineLists(layer, aUpperFeature, aRelativeToOrigin, aVerify,
                                       aMlLayerListIndex, shapes);
  else if (aAction == olPOLYGONS)
    result = GetPolygonsFromPcb(featureName, layer, aUpperFeature, aRelativeToOrigin, shapes);
  else if (fUsePolygonClipping)
    result = GetOutlineListsUsingPolygonClipper(aAction, aUpperFeature, aVerify, aRelativeToOrigin,
                                                shapes, layer);
  else
    result = GetOutlineListsUsingVedidiPolygons(featureName, layer, aAction, aUpperFeature,
                                                aRelativeToOrigin, aVerify, shapes);

  // The feature's properties are set on the first list alone, which speaks for the whole set, so
  // the order of the lists matters to whoever reads them.
  if (result && !shapes.IsEmpty())
  {
    auto& first = *shapes.First();
    first.ListName = record->BuildBossName(aUpperFeature, !FMultiLayerMode, featureWord);
    first.Top = aUpperFeature;
    first.MergeExtrusion = FReg && FReg->GetBooleanFromRegistryExt("MergeCopperFeatures", false);
    // The height and colour rules below go by words in the built name, not by aAction, so a change
    // to the wording of BuildBossName or of the feature words can change how thick a feature
    // becomes.
    const std::string upperName = UpperCase(first.ListName);
    first.BodyHeight = thickness;
    // Pads and vias are made slightly higher than the layer. The extra is a host-unit constant, so
    // it is multiplied by the target factor before it is added to the record's thickness.
    if (upperName.find("PADS") != std::string::npos || upperName.find("VIAS") != std::string::npos)
      first.BodyHeight += cPadExtraHeightInHostUnits * fTargetAppScaleFactor;
    // The clipping route has already set an offset, a direction and a colour from the action
    // table; for a feature of a stack-up record those are replaced here, so a bottom feature also
    // ends with offset 0 and no reversed direction.
    first.offset = 0;
    first.ExtrudeSingleDir = true;
    first.ReverseExtrudeDir = false;
    first.Colour = fCopperColour;
    first.ParameterValue = featureWord;
    first.LayerName = first.Top ? record->fUpperLayerName : record->fLowerLayerName;
    first.AttributeName = first.ListName + "_" + "Attribute";
    if (upperName.find("SILKSCREEN") != std::string::npos)
    {
      // Silkscreen gets one and a half times the copper thickness it borrowed, so 2 becomes 3, and
      // is kept from merging even when the registry asks for merged copper.
      first.BodyHeight *= 1.5;
      first.Colour = fOverlayColour;
      first.MergeExtrusion = false;
    }
  }
  // Comes after the properties are set, because the filter carries those of the first list over to
  // the first clipped one. Its answer is not used: where there is no profile to clip against, the
  // shapes go on unclipped and the result stays true. Clipping may also remove everything, so true
  // does not promise any shapes.
  if (result && fIsRigidFlexPcb)
    FilterShapesForRigidFlex(shapes);
  TBoardOutlineObjectList::MoveObjectsFromListsToLists(shapes, Lists);
  return result;
}

// ---- the clipping route

bool TCommonPcb3DFormAdV8::GetOutlineListsUsingPolygonClipper(TOutliningAction aAction, bool aTop,
                                                              bool /*aVerify*/,
                                                              bool aRelativeToOrigin,
                                                              TOutlineLists& ReturnShapes,
                                                              TV7_Layer aLayer)
{
  // Layer 0 stands for no layer, as a record side may have none; ReturnShapes is left alone.
  if (aLayer == 0)
    return false;
  // The action makes a round trip: olPADS with aTop becomes olTOPPADS, whose row supplies the name
  // "TopPads", the thickness and the colour, and turns the action back into olPADS. The row also
  // puts an outer layer into data.Layer, so the gathering below uses aLayer instead; otherwise an
  // inner layer would yield the copper of the top or bottom.
  const TOutliningActionData data = OutliningActionData({.Action = ActionForSide(aAction, aTop),
                                                         .Top = aTop,
                                                         .Layer = aLayer,
                                                         .Colour = fCopperColour});
  const TOutliningAction action = data.Action;

  TOutlineLists elements(true);
  GetElementsFromPcb(action, data.Top, aLayer, elements);
  if (elements.IsEmpty())
    return false;
  // Moving by minus the origin makes coordinates relative to it: with the origin at (1000, 500) a
  // point at (1200, 700) becomes (200, 200). The check copy further down has this move undone.
  if (aRelativeToOrigin && FBoard)
    OffsetLists(elements, -FBoard->GetState_XOrigin(), -FBoard->GetState_YOrigin());

  // The new shapes are made apart from the caller's lists, which the union must not take in.
  // The gathered elements are done with once they are shapes: the clipper lets go of each as
  // soon as the union has it, so they are not all held while it runs.
  TOutlineLists shapes(true);
  TVedidiPolygonClipper clipper;
  if (!clipper.ElementsToShapesExt(elements, shapes, true) || shapes.IsEmpty())
    return false;

  // As in GetOutlineListsFromVedidi, the first shape carries the properties for the set. The
  // direction is reversed for a bottom feature, whose offset is the board thickness.
  auto& first = *shapes.First();
  first.ListName = data.FeatureName;
  first.Top = data.Top;
  first.BodyHeight = data.Thickness;
  first.offset = data.Offset;
  first.Colour = data.Colour;
  first.ExtrudeSingleDir = true;
  first.ReverseExtrudeDir = !first.Top;

  // Packed shapes are unpacked one at a time while worked on (geometry/PackedShape.h).
  TShapePacker packer;
  // The first shape's attribute decides for the whole batch: shapes from stroke or TrueType text
  // skip the clean-up and closing, but still get their arcs fitted in the loop after this one.
  if (first.AttributeName != "VedidiStrokeFontShapeId" &&
      first.AttributeName != "VedidiTrueTypeFontShapeId")
  {
    for (int i = 0; i < shapes.Count(); ++i)
    {
      auto& shape = *shapes.Items(i);
      const TShapeAtWork work(shape, packer);
      // Tiny lines go first, so that the closing step joins the neighbours across the gap they
      // leave. A shape that cannot be closed is reported and stays in the list; the feature is not
      // given up for it.
      shape.DeleteZeroLengthLines(cClippedShortLineInHostUnits);
      if (!shape.MakeShapeOfLoop(cClippedCloseToleranceInHostUnits))
        FErrorReportList->Add("Close Shape failure : " + shape.ListName +
                              " | index : " + IntToStr(i));
    }
  }
  // A separate pass after the closing, so that arcs are fitted to finished loops. A failure is
  // again only reported, with the shape's index to find it by.
  for (int i = 0; i < shapes.Count(); ++i)
  {
    auto& shape = *shapes.Items(i);
    const TShapeAtWork work(shape, packer);
    if (!shape.LinesToArcs(cClippedArcToleranceInHostUnits, false))
      FErrorReportList->Add("Lines to Arcs failure : " + shape.ListName +
                            " | index : " + IntToStr(i));
  }

  // For checking, the result is also written to the board. The origin is added back first, so that
  // the drawn shapes fall on the objects they were made from.
  if (FKeepTempPcb)
  {
    TBoardOutlineObjectList copy;
    copy.AddObjectListsToList(shapes);
    if (aRelativeToOrigin && FBoard)
      copy.AddOffsetToList(FBoard->GetState_XOrigin(), FBoard->GetState_YOrigin());
    WriteListToPcbForOutliningCheck(action, aLayer, copy, true);
  }
  TBoardOutlineObjectList::MoveObjectsFromListsToLists(shapes, ReturnShapes);
  return true;
}

// Gives the shapes of one action as a single flat list relative to the board origin. The layer
// comes from the action's table row, so olBOTTOMTRACKS is read from the bottom layer. The true
// passed for the top matters just for a generic action: one that names a side keeps it, and its
// row sets the side.
void TCommonPcb3DFormAdV8::GetOutlineListPolygonClipper(TOutliningAction aAction, bool aVerify,
                                                        TBoardOutlineObjectList& List)
{
  const TV7_Layer layer = OutliningActionData({.Action = aAction}).Layer;
  TOutlineLists shapes(true);
  GetOutlineListsUsingPolygonClipper(aAction, true, aVerify, true, shapes, layer);
  // Emptiness stands in for the unread return value; List then keeps both its objects and its
  // properties.
  if (shapes.IsEmpty())
    return;
  // The properties are read off the first shape before its objects are taken out of the lists.
  List.AddListProperties(*shapes.First());
  List.ExtractObjectsFromObjectLists(shapes, cClippedArcToleranceInHostUnits);
}

// ---- gathering the primitives of an action

void TCommonPcb3DFormAdV8::GetElementsFromPcb(TOutliningAction aAction, bool aTop, TV7_Layer aLayer,
                                              TOutlineLists& Lists)
{
  // Two paths lead to Lists. Pads, vias, tracks and overlay objects are first collected here as
  // handles and converted together by ObjectsToObjectLists at the end, while overlay text and
  // polygons write their shapes straight into Lists and return early.
  TInterfaceList primitives;
  const TV6_LayerSet layers{V7LayerToV6Layer(aLayer)};
  if (IsPadAction(aAction))
  {
    GetPadsOnLayer(aLayer, primitives);
  }
  else if (IsViaAction(aAction))
  {
    GetViaElements(aLayer, primitives);
  }
  else if (IsOverlayTextAction(aAction))
  {
    if (fUseSketchText)
      GetSketchTextElements(aLayer, Lists);
    else
      TextElementsToLists(aLayer, Lists);
    return;
  }
  else if (aAction == olPOLYGONS)
  {
    PolygonShapesToLists(aLayer, Lists);
    return;
  }
  else
  {
    const TObjectSet set = ObjectSetOfAction(aAction, FDoPadsWithTracks);
    // Actions that define no object set gather nothing.
    if (set.Bits() == 0 || !FBoard)
      return;
    if (FDoPadsWithTracks)
    {
      // Any selected track-type object, pad or via on the layer switches the query to selected
      // objects. With one pad selected and no track, found is therefore empty and the unselected
      // tracks stay out.
      const bool selected =
          AnyBoardObjectSelected(FBoard, set, layers) ||
          AnyBoardObjectSelected(FBoard, TObjectSet{ePadObject, eViaObject}, layers);
      TInterfaceList found;
      if (selected)
        GetSelectedBoardObjects(FBoard, found, set, layers);
      else
        GetBoardObjects(FBoard, found, set, layers);
      AppendHandles(found, primitives);
      TInterfaceList pads;
      GetPadsOnLayer(aLayer, pads);
      AppendHandles(pads, primitives);
      TInterfaceList vias;
      GetViaElements(aLayer, vias);
      AppendHandles(vias, primitives);
    }
    else
    {
      // Tested with the full set, regions included, before they are taken out of main. A selected
      // region alone thus keeps unselected tracks out as well.
      const bool selected = AnyBoardObjectSelected(FBoard, set, layers);
      TObjectSet main = set;
      // Regions are dropped from the main query for tracks because they need the filter below;
      // leaving them in would add them twice and let poured copper through.
      if (aAction == olTRACKS)
        main = TObjectSet(set.Bits() & ~(1u << eRegionObject));
      TInterfaceList found;
      if (selected)
        GetSelectedBoardObjects(FBoard, found, main, layers);
      else
        GetBoardObjects(FBoard, found, main, layers);
      AppendHandles(found, primitives);
      const bool flex = fMultiLayerObjectList && fMultiLayerObjectList->fIsFlex;
      // On a flex stack-up, loose regions are taken as copper just when something on the layer is
      // selected; otherwise they are left out of the tracks.
      if (aAction == olTRACKS && (selected || !flex))
      {
        TInterfaceList regions;
        if (selected)
          GetSelectedBoardObjects(FBoard, regions, TObjectSet{eRegionObject}, layers);
        else
          GetBoardObjects(FBoard, regions, TObjectSet{eRegionObject}, layers);
        for (const auto& item : regions)
        {
          const auto region = std::dynamic_pointer_cast<IPCB_Region>(item);
          // Poured copper belongs to the polygons feature; a pour cut-out is no copper at all.
          if (region && !region->GetState_InPolygon() &&
              region->GetState_Kind() != eRegionKind_Cutout)
            primitives.Add(item);
        }
      }
    }
  }
  ObjectsToObjectLists(primitives, aTop, aLayer, Lists);
}

// Turns each handle into outline elements by its object kind. A primitive normally gets one list
// of its own, so the clipper receives it as a separate shape to unite; strokes of text and
// contours of regions become several lists and go into Lists directly. Kinds without a case, and
// handles that are not primitives, add nothing.
void TCommonPcb3DFormAdV8::ObjectsToObjectLists(const TInterfaceList& aPcbObjectList, bool aTop,
                                                TV7_Layer aLayer, TOutlineLists& Lists)
{
  for (const auto& item : aPcbObjectList)
  {
    const auto primitive = std::dynamic_pointer_cast<IPCB_Primitive>(item);
    // A keep-out is a rule drawn on the layer, never copper or ink: the keep-out features take it.
    if (!primitive || primitive->GetState_IsKeepout())
      continue;
    auto list = std::make_shared<TBoardOutlineObjectList>();
    switch (primitive->GetState_ObjectID())
    {
    case eArcObject:
      ArcToOutlineObject(std::dynamic_pointer_cast<IPCB_Arc>(primitive), *list);
      break;
    case ePadObject:
      PadToList(std::dynamic_pointer_cast<IPCB_Pad>(primitive), aTop, aLayer, *list);
      break;
    case eViaObject:
      ViaToOutlineObject(std::dynamic_pointer_cast<IPCB_Via>(primitive), aLayer, *list);
      break;
    case eTrackObject:
      TrackToOutlineObject(std::dynamic_pointer_cast<IPCB_Track>(primitive), *list);
      break;
    case eFillObject:
      FillToOutlineObjects(std::dynamic_pointer_cast<IPCB_Fill>(primitive), true, *list);
      break;
    case eTextObject:
    {
      const auto text = std::dynamic_pointer_cast<IPCB_Text>(primitive);
      if (fUseSketchText)
      {
        TrueTypeTextToOutlineObject(text, *list);
      }
      else
      {
        StrokeTextToOutlineLines(text, *list);
        StrokeTextToObjectLists(*list, Lists);
        // The strokes are already in Lists, one step above; emptying the working list keeps the
        // test at the end of the loop from adding the same lines again.
        list->Clear();
      }
      break;
    }
    case eRegionObject:
    {
      TOutlineLists contours(true);
      RegionToOutlineLists(std::dynamic_pointer_cast<IPCB_Region>(primitive), contours);
      // The tag goes on before the move, since contours no longer holds the lists afterwards.
      for (const auto& contour : contours)
        contour->AttributeName = "VedidiPolygonShapeId";
      TBoardOutlineObjectList::MoveObjectsFromListsToLists(contours, Lists);
      break;
    }
    default:
      break;
    }
    if (!list->IsEmpty())
      Lists.Add(list);
  }
}

// ---- holes and texts of a feature

void TCommonPcb3DFormAdV8::AddHolesToBoss(TOutliningAction aAction, TBoardOutlineObjectList& List)
{
  TBoardOutlineObjectList holes;
  const auto step = [&](auto&& aGather)
  {
    // Each gatherer shifts its whole list by the board origin when it finishes, so holes left from
    // the step before would be shifted again: with the origin at x 1000, a finished hole at 200
    // would land at -800. Hence an empty list for each step.
    holes.Clear();
    aGather(holes);
    List.AddDataFromList(holes);
    holes.Clear();
  };
  const auto padSteps = [&]
  {
    step([&](TBoardOutlineObjectList& h) { GetMountingHolesFromVedidi(true, h); });
    step([&](TBoardOutlineObjectList& h) { GetMountingHolesFromVedidi(false, h); });
    step([&](TBoardOutlineObjectList& h) { GetPadHolesFromVedidi(true, h); });
    step([&](TBoardOutlineObjectList& h) { GetPadHolesFromVedidi(false, h); });
  };
  const auto viaStep = [&]
  { step([&](TBoardOutlineObjectList& h) { GetMultiLayerViaHolesFromVedidi(h); }); };
  // Holes are added for side actions; generic ones such as olPADS get none. Tracks take pad and
  // via holes just when pads and vias are built into the same feature, so that the holes go with
  // the copper they pierce.
  switch (aAction)
  {
  case olTOPPADS:
  case olBOTTOMPADS:
    padSteps();
    break;
  case olTOPVIAS:
  case olBOTTOMVIAS:
    viaStep();
    break;
  case olTOPTRACKS:
  case olBOTTOMTRACKS:
    if (FDoPadsWithTracks)
    {
      padSteps();
      viaStep();
    }
    break;
  default:
    break;
  }
}

// Stops at the first text on the layer that uses a TrueType font; without a board the answer is
// false.
bool TCommonPcb3DFormAdV8::TrueTypeFontTest(TV7_Layer Layer)
{
  if (!FBoard)
    return false;
  TInterfaceList texts;
  GetBoardObjects(FBoard, texts, TObjectSet{eTextObject}, TV6_LayerSet{V7LayerToV6Layer(Layer)});
  for (const auto& item : texts)
    if (const auto text = std::dynamic_pointer_cast<IPCB_Text>(item);
        text && text->GetState_UseTTFonts())
      return true;
  return false;
}

// Describes TrueType texts by position, size and font instead of outlining them, so the reader of
// the list must draw the letters itself. Stroke-font texts and keep-outs are skipped, and elements
// are appended to what TextList holds.
void TCommonPcb3DFormAdV8::GetTrueTypeFontTextData(TV7_Layer Layer,
                                                   TBoardOutlineObjectList& TextList)
{
  if (!FBoard)
    return;
  TInterfaceList texts;
  GetBoardObjects(FBoard, texts, TObjectSet{eTextObject}, TV6_LayerSet{V7LayerToV6Layer(Layer)});
  const double x0 = FBoard->GetState_XOrigin();
  const double y0 = FBoard->GetState_YOrigin();
  for (const auto& item : texts)
  {
    const auto text = std::dynamic_pointer_cast<IPCB_Text>(item);
    if (!text || !text->GetState_UseTTFonts() || text->GetState_IsKeepout())
      continue;
    const double x = text->GetState_XLocation() - x0;
    const double y = text->GetState_YLocation() - y0;
    // A text has no geometry of its own, so the fields are borrowed: its location fills both end
    // points and the centre, its size takes the radius, and its rotation the start angle.
    auto element = TOutlineObject::Create(etText, x, y, x, y, x, y, text->GetState_Size(),
                                          text->GetState_Rotation(), 0, false);
    element->Comment = text->GetState_Text();
    element->FontName = text->GetState_FontName();
    TextList.Add(element);
  }
}

// Gathers the regions that belong to a polygon, which the tracks feature leaves out when it
// collects loose regions. Elements of all these regions end up in the one List, with no border
// between regions, and no origin shift is made here.
void TCommonPcb3DFormAdV8::GetRegionsFromSolidPolygons(TV7_Layer Layer,
                                                       TBoardOutlineObjectList& List)
{
  if (!FBoard)
    return;
  TInterfaceList regions;
  GetBoardObjects(FBoard, regions, TObjectSet{eRegionObject},
                  TV6_LayerSet{V7LayerToV6Layer(Layer)});
  for (const auto& item : regions)
    if (const auto region = std::dynamic_pointer_cast<IPCB_Region>(item);
        region && region->Polygon())
      RegionToOutlineObjects(region, List);
}
