// Copying a layer's objects onto the temporary board.
#include "outliner/LayerCopy.h"

#include "outliner/OutlineCheckSupport.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/CopperTests.h"
#include "pcbaccess/EditBracket.h"
#include "pcbaccess/PadsAndVias.h"
#include "pcbaccess/PolygonsAndTexts.h"
#include "pcbaccess/PrimitiveCreators.h"
#include "pcbaccess/PrimitiveFactory.h"
#include "pcbaccess/TextCreators.h"
#include "platform/host/PcbLayers.h"
#include "platform/rtl/SysUtils.h"

namespace
{

/// Every host object kind a layer copy looks at (arcs to split planes).
TObjectSet AllPrimitiveKinds()
{
  // The kinds go in by number, so the range from 1 to 22 depends on the host's numbering of its
  // object kinds; a kind numbered above 22 would not be collected.
  TObjectSet kinds;
  for (int kind = 1; kind <= 22; ++kind)
    kinds.Include(kind);
  return kinds;
}

/// Only selected objects are copied when anything on the layer is selected, or, for a copy of
/// pads or vias on a signal layer, when a pad or via there is.
bool CopiesSelectedOnly(const std::shared_ptr<IPCB_Board>& aSource, TV6_Layer aClassic,
                        TOutliningAction aAction, bool aPadsWithTracks)
{
  // One selected object of whatever kind on the layer switches the whole copy to selected objects.
  // With a single track selected, the unselected pads and vias stay behind too.
  if (AnyBoardObjectSelected(aSource, AllPrimitiveKinds(), TV6_LayerSet{int(aClassic)}))
    return true;
  // Through pads and vias lie on the multilayer, so the test above does not see them when they are
  // selected. On a signal layer they are therefore looked for separately, provided the copy takes
  // pads or vias.
  const bool padsOrVias = aPadsWithTracks || aAction == olPADS || aAction == olVIAS;
  return IsV6SignalLayer(aClassic) && padsOrVias &&
         (AnySelectedPadOnLayer(aSource, aClassic) ||
          AnySelectedViaThroughLayer(aSource, aClassic));
}

// For the lists of pads and vias, which are collected without regard to selection. The default
// branch's first list is filtered when it is collected and needs no such test.
bool Copied(const TLayerCopy& aCopy, const std::shared_ptr<IPCB_Primitive>& aPrimitive)
{
  return !aCopy.SelectedOnly || IsPrimitiveSelected(aPrimitive);
}

/// Walks a list under a progress run of its own.
template <class F>
void ForEachWithProgress(const TInterfaceList& aList, const std::string& aCaption, F aAction)
{
  // The progress object must live until the loop ends, so it is held in a local although nothing
  // reads it.
  auto progress = OpenCheckProgress(aCaption, aList.Count());
  for (const auto& item : aList)
  {
    if (auto primitive = std::dynamic_pointer_cast<IPCB_Primitive>(item))
      aAction(primitive);
    // The step is taken for entries that are not primitives as well, because the run was opened
    // with the full count of the list.
    StepProgress();
  }
}

// Sends a pad or via to its own copier; a primitive of another kind is passed over without effect.
void CopyPadOrVia(const TLayerCopy& aCopy, const std::shared_ptr<IPCB_Primitive>& aPrimitive,
                  bool aMultiLayerVia)
{
  if (auto pad = std::dynamic_pointer_cast<IPCB_Pad>(aPrimitive))
    CopyPadToTempPcb(aCopy, pad);
  else if (auto via = std::dynamic_pointer_cast<IPCB_Via>(aPrimitive))
    aMultiLayerVia ? CopyMultiLayerViaToTempPcb(aCopy, via) : CopyViaToTempPcb(aCopy, via);
}

/// The default branch's treatment of one primitive of the source layer.
void CopyLayerPrimitive(const TLayerCopy& aCopy, const std::shared_ptr<IPCB_Primitive>& aPrimitive,
                        bool aPadsWithTracks, TV6_Layer aClassic)
{
  // CopyPrimitiveToBoard demands somewhere to return the copy; nothing further is done with it
  // here.
  std::shared_ptr<IPCB_Primitive> copy;
  // Vias have no case and fall to the default: in a copy of the whole layer they arrive with the
  // multilayer pass of CopyLayerObjectsToTempPcb.
  switch (aPrimitive->GetState_ObjectId())
  {
  case eArcObject:
  case eTrackObject:
    // Tracks and arcs that belong to a polygon and those that are keepouts are not outlined as
    // objects of their own, so they stay behind.
    if (!aPrimitive->GetState_InPolygon() && !aPrimitive->GetState_IsKeepout())
      CopyPrimitiveToBoard(aCopy.Target, aPrimitive, aCopy.TargetLayer, copy);
    break;
  case ePadObject:
    // These are the pads that lie on the source layer itself; through pads are on the multilayer
    // and come in the later pass, so the two passes do not meet the same pad.
    if (aPadsWithTracks)
      CopyPadOrVia(aCopy, aPrimitive, false);
    break;
  case eTextObject:
    // Texts are not copied to the target but listed for later placing. Those of the two overlay
    // layers are left to the olOVERLAYTEXT action, which lists a layer's texts without this test.
    if (aClassic != eV6_TopOverlay && aClassic != eV6_BottomOverlay)
      if (auto text = std::dynamic_pointer_cast<IPCB_Text>(aPrimitive))
        ListTextForOutlining(aCopy, text);
    break;
  case eFillObject:
    if (!aPrimitive->GetState_IsKeepout())
      CopyPrimitiveToBoard(aCopy.Target, aPrimitive, aCopy.TargetLayer, copy);
    break;
  case eRegionObject:
    // Copper and named regions are taken, other region kinds are dropped. A named region arrives
    // as copper, since CopyRegionToBoard sets that kind on what it makes.
    if (auto region = std::dynamic_pointer_cast<IPCB_Region>(aPrimitive);
        region && !region->GetState_InPolygon() && !region->GetState_IsKeepout() &&
        (region->GetState_Kind() == eRegionKind_Copper ||
         region->GetState_Kind() == eRegionKind_NamedRegion))
      CopyPrimitiveToBoard(aCopy.Target, aPrimitive, aCopy.TargetLayer, copy);
    break;
  default:
    break;
  }
}

// Copies the points by index and so keeps their order and direction. If either contour is missing
// nothing happens, and the caller is not told.
void CopyContour(const std::shared_ptr<IPCB_Contour>& aFrom,
                 const std::shared_ptr<IPCB_Contour>& aTo)
{
  if (!aFrom || !aTo)
    return;
  const int count = aFrom->GetState_Count();
  // The count is set first so that the points written in the loop have a place in the target
  // contour.
  aTo->SetState_Count(count);
  for (int i = 0; i < count; ++i)
  {
    aTo->SetState_PointX(i, aFrom->GetState_PointX(i));
    aTo->SetState_PointY(i, aFrom->GetState_PointY(i));
  }
}

} // namespace

// Works in two stages: the switch collects and copies what the action asks for, then signal layers
// get a pass over their teardrops whatever the action was. Copper goes to the target board, while
// texts are appended to aTexts, which is not cleared here. Without a source or a target nothing
// happens.
void CopyLayerObjectsToTempPcb(const std::shared_ptr<IPCB_Board>& aSource,
                               const std::shared_ptr<IPCB_Board>& aTarget, TV7_Layer aSourceLayer,
                               TV7_Layer aTargetLayer, TOutliningAction aAction,
                               bool aPadsWithTracks, bool /*aSketchText*/, TInterfaceList& aTexts)
{
  if (!aSource || !aTarget)
    return;
  // The host's pre-process call must be matched by its post-process call; the scope guard makes
  // the second one however the function is left.
  const auto server = PcbServerPreProcess();
  TScopeExit post([&] { PcbServerPostProcess(server); });
  const TV6_Layer classic = V7LayerToV6Layer(aSourceLayer);
  // The settings shared by the helpers. SelectedOnly is worked out once, before the first object
  // is copied, so that the passes below agree on it. The struct keeps a pointer to aTexts and must
  // not outlive this call.
  const TLayerCopy copy{aSource,
                        aTarget,
                        aSourceLayer,
                        aTargetLayer,
                        CopiesSelectedOnly(aSource, classic, aAction, aPadsWithTracks),
                        &aTexts};
  TInterfaceList objects;
  switch (aAction)
  {
  case olOVERLAYTEXT:
    // Texts are listed here whether selected or not; SelectedOnly is not consulted in this branch.
    GetLayerTexts(aSource, aSourceLayer, objects);
    for (const auto& item : objects)
      if (auto text = std::dynamic_pointer_cast<IPCB_Text>(item))
        ListTextForOutlining(copy, text);
    break;
  case olPADS:
    // Both the multilayer and the source layer are searched, because a through pad is not found on
    // the signal layer it passes. Pads without copper on the source layer are dropped later, in
    // CopyPadToTempPcb.
    GetBoardObjects(aSource, objects, TObjectSet{ePadObject},
                    TV6_LayerSet{eV6_MultiLayer, int(classic)});
    ForEachWithProgress(objects, "Copying Pads",
                        [&](const auto& pad)
                        {
                          if (Copied(copy, pad))
                            CopyPadOrVia(copy, pad, false);
                        });
    break;
  case olVIAS:
    // Vias are found by the layers they pass through, not by the layer they are stored on, so one
    // that spans the source layer is met here.
    GetViasThroughLayer(aSource, objects, classic);
    ForEachWithProgress(objects, "Copying Vias",
                        [&](const auto& via)
                        {
                          if (Copied(copy, via))
                            CopyPadOrVia(copy, via, false);
                        });
    break;
  default:
    // The selection filter is applied while collecting, so CopyLayerPrimitive does not test for it
    // again.
    GetBoardObjectsSelectedOrAll(aSource, objects, AllPrimitiveKinds(), OneLayerSet(aSourceLayer),
                                 copy.SelectedOnly);
    ForEachWithProgress(objects, "Copying Objects",
                        [&](const auto& primitive)
                        { CopyLayerPrimitive(copy, primitive, aPadsWithTracks, classic); });
    // Through pads and vias carry copper on signal layers, so for other layers this pass, and the
    // narrowing that follows it, is left out.
    if (aPadsWithTracks && IsV6SignalLayer(classic))
    {
      GetBoardObjects(aSource, objects, TObjectSet{ePadObject, eViaObject},
                      TV6_LayerSet{eV6_MultiLayer});
      ForEachWithProgress(objects, "Copying Multilayer Pads and Vias",
                          [&](const auto& primitive)
                          {
                            if (Copied(copy, primitive))
                              CopyPadOrVia(copy, primitive, true);
                          });
      // This must follow both passes, since it compares tracks with pads that are already on the
      // target board. It also comes before the teardrops, so their copies are not narrowed here as
      // well.
      NarrowTracksOfPadWidth(aTarget, aTargetLayer, cPadWidthTrackNarrowingInHostUnits);
    }
    break;
  }
  if (IsV6SignalLayer(classic))
  {
    objects.Clear();
    GetBoardObjectsSelectedOrAll(aSource, objects, TObjectSet{eArcObject, eTrackObject},
                                 OneLayerSet(aSourceLayer), copy.SelectedOnly);
    ForEachWithProgress(objects, "Teardrop Objects",
                        [&](const auto& primitive)
                        {
                          // Teardrops that belong to a component are left out; the others are
                          // added as narrowed copies.
                          if (!primitive->GetComponent() && primitive->GetState_TearDrop())
                            CopyTeardropToBoard(aTarget, primitive, aTargetLayer);
                        });
  }
}

// Makes a new primitive on aLayer from the geometry of an arc, track, fill or region. Another
// kind, or a null primitive, matches no branch and gives false, so the result tells whether there
// is a copy.
bool CopyPrimitiveToBoard(const std::shared_ptr<IPCB_Board>& aTarget,
                          const std::shared_ptr<IPCB_Primitive>& aPrimitive, TV7_Layer aLayer,
                          std::shared_ptr<IPCB_Primitive>& aCopy)
{
  // Cleared first so that a call that copies nothing does not leave the caller with the copy of an
  // earlier one.
  aCopy.reset();
  if (auto arc = std::dynamic_pointer_cast<IPCB_Arc>(aPrimitive))
    aCopy = AddArcToBoard(aTarget, arc->GetState_CenterX(), arc->GetState_CenterY(),
                          arc->GetState_Radius(), arc->GetState_LineWidth(),
                          arc->GetState_StartAngle(), arc->GetState_EndAngle(), aLayer, nullptr);
  else if (auto track = std::dynamic_pointer_cast<IPCB_Track>(aPrimitive))
    aCopy =
        AddTrackToBoard(aTarget, track->GetState_X1(), track->GetState_Y1(), track->GetState_X2(),
                        track->GetState_Y2(), track->GetState_Width(), aLayer, nullptr);
  else if (auto fill = std::dynamic_pointer_cast<IPCB_Fill>(aPrimitive))
    aCopy = AddFillToBoard(aTarget, fill->GetState_X1Location(), fill->GetState_Y1Location(),
                           fill->GetState_X2Location(), fill->GetState_Y2Location(),
                           fill->GetState_Rotation(), aLayer, nullptr, fill->GetState_Moveable());
  else if (auto region = std::dynamic_pointer_cast<IPCB_Region>(aPrimitive))
    aCopy = CopyRegionToBoard(aTarget, aLayer, region);
  return aCopy != nullptr;
}

std::shared_ptr<IPCB_Region> CopyRegionToBoard(const std::shared_ptr<IPCB_Board>& aTarget,
                                               TV7_Layer aLayer,
                                               const std::shared_ptr<IPCB_Region>& aRegion)
{
  if (!aTarget || !aRegion)
    return nullptr;
  // The region is built up first and joins the board last, when its kind, layer and contours are
  // set.
  auto region = NewPcbObject<IPCB_Region>(eRegionObject);
  if (!region)
    return nullptr;
  // The kind is fixed, not taken from the source, so a named region becomes plain copper on the
  // target.
  region->SetState_Kind(eRegionKind_Copper);
  region->SetState_V7Layer(aLayer);
  CopyContour(aRegion->GetMainContour(), region->GetMainContour());
  for (int i = 0; i < aRegion->GetHoleCount(); ++i)
    CopyContour(aRegion->GetHoleContour(i), region->GetHoleContour(i));
  aTarget->AddPCBObject(region);
  return region;
}

// Makes a copy at full width and then narrows it, because CopyPrimitiveToBoard takes the width
// from the source. With a narrowing of 1 mil a 10 mil teardrop track ends up 9 mil wide; the
// source keeps its width.
void CopyTeardropToBoard(const std::shared_ptr<IPCB_Board>& aTarget,
                         const std::shared_ptr<IPCB_Primitive>& aPrimitive, TV7_Layer aLayer)
{
  const auto arc = std::dynamic_pointer_cast<IPCB_Arc>(aPrimitive);
  const auto track = std::dynamic_pointer_cast<IPCB_Track>(aPrimitive);
  // A primitive that is neither arc nor track counts as width 0, goes negative after the
  // subtraction and is turned away by the test below. That test stands before the copying, so a
  // rejected teardrop leaves nothing on the target board.
  const TCoord width = (arc     ? arc->GetState_LineWidth()
                        : track ? track->GetState_Width()
                                : 0) -
                       cTeardropNarrowingInHostUnits;
  // A teardrop of 1 mil or less has no narrower copy.
  if (width <= 0)
    return;
  std::shared_ptr<IPCB_Primitive> copy;
  if (!CopyPrimitiveToBoard(aTarget, aPrimitive, aLayer, copy))
    return;
  if (auto arcCopy = std::dynamic_pointer_cast<IPCB_Arc>(copy))
    arcCopy->SetState_LineWidth(width);
  else if (auto trackCopy = std::dynamic_pointer_cast<IPCB_Track>(copy))
    trackCopy->SetState_Width(width);
}

// Turns the pad's shape on the source layer into a pad on the target layer. Sizes and shape are
// read for that layer because a pad stack may differ from layer to layer.
void CopyPadToTempPcb(const TLayerCopy& aCopy, const std::shared_ptr<IPCB_Pad>& aPad)
{
  if (!aPad || PadHasNoCopperOnLayer(aPad, V7LayerToV6Layer(aCopy.SourceLayer)))
    return;
  const TCoord xSize = aPad->GetState_XStackSizeOnLayer(aCopy.SourceLayer);
  const TCoord ySize = aPad->GetState_YStackSizeOnLayer(aCopy.SourceLayer);
  const TShape shape = aPad->GetState_StackShapeOnLayer(aCopy.SourceLayer);
  // A circle looks the same at every angle, so its rotation is dropped. This matters later:
  // GetPadSizesAlongAxes refuses angles such as 45 degrees, and a round pad turned that far would
  // miss the track narrowing.
  const double rotation = xSize == ySize && shape == eRounded ? 0.0 : aPad->GetState_Rotation();
  AddPadToBoard(aCopy.Target, aPad->GetState_XLocation(), aPad->GetState_YLocation(), xSize, ySize,
                aPad->GetState_HoleSize(), rotation, aCopy.TargetLayer, nullptr, shape,
                aPad->GetState_Plated(), aPad->GetState_Moveable(), aPad->GetState_Name());
}

// A via becomes a round pad without a name, as wide as the via is on the source layer. As a pad it
// is found by NarrowTracksOfPadWidth, which does not look for vias.
void CopyViaToTempPcb(const TLayerCopy& aCopy, const std::shared_ptr<IPCB_Via>& aVia)
{
  if (!aVia || ViaHasNoCopperOnLayer(aVia, V7LayerToV6Layer(aCopy.SourceLayer)))
    return;
  const TCoord size = aVia->GetState_SizeOnLayer(aCopy.SourceLayer);
  AddPadToBoard(aCopy.Target, aVia->GetState_XLocation(), aVia->GetState_YLocation(), size, size,
                aVia->GetState_HoleSize(), 0.0, aCopy.TargetLayer, nullptr, eRounded, true, true,
                "");
}

void CopyMultiLayerViaToTempPcb(const TLayerCopy& aCopy, const std::shared_ptr<IPCB_Via>& aVia)
{
  // A via from the multilayer pass gets the same round pad as one from the olVIAS action.
  CopyViaToTempPcb(aCopy, aVia);
}

// An empty result stands for a missing text, a text of no component, a component without a
// designator and an empty designator alike; ListTextForOutlining then keeps the text's own
// content.
std::string GetComponentDesignatorOfText(const std::shared_ptr<IPCB_Text>& aText)
{
  if (!aText)
    return "";
  const auto component = aText->GetComponent();
  if (!component)
    return "";
  const auto designator = component->Name();
  return designator ? designator->GetState_Text() : "";
}

// Lists the text together with the string to be drawn, which may differ from the one it stores.
// The source text itself is not altered; TextToPlace acts on the difference later.
void ListTextForOutlining(const TLayerCopy& aCopy, const std::shared_ptr<IPCB_Text>& aText)
{
  if (!aText || !aCopy.Texts)
    return;
  std::string content = aText->GetState_Text();
  if (aText->GetState_InComponent())
  {
    const auto component = aText->GetComponent();
    const auto designator = component ? component->Name() : nullptr;
    // A component's designator text may hold the special string, in upper or lower case, or the
    // designator already written out. For a component named U5, ".Designator" is listed with the
    // content "U5".
    const bool isDesignator = UpperCase(content) == ".DESIGNATOR" ||
                              (designator && content == designator->GetState_Text());
    if (isDesignator)
      if (const std::string name = GetComponentDesignatorOfText(aText); !name.empty())
        content = name;
  }
  aCopy.Texts->Add(std::make_shared<TListedText>(aText, content));
}

// Accepts list entries of two kinds, a TListedText or a bare text, which is returned as it is. An
// entry that is neither gives null.
std::shared_ptr<IPCB_Text> TextToPlace(const std::shared_ptr<IHostInterface>& aEntry)
{
  const auto listed = std::dynamic_pointer_cast<TListedText>(aEntry);
  if (!listed)
    return std::dynamic_pointer_cast<IPCB_Text>(aEntry);
  const auto& text = listed->Text;
  // When the stored string is already the one to draw, the source text itself is returned and not
  // a copy, so a caller that changes the result changes the source.
  if (!text || text->GetState_Text() == listed->Content)
    return text;
  // The stored string is not what should appear, as with ".Designator" listed as "U5". A new text
  // takes over position, size, font and the other settings and differs in its content alone.
  return CreateTextPrimitive(
      text->GetState_XLocation(), text->GetState_YLocation(), text->GetState_Size(),
      text->GetState_Width(), text->GetState_InvertedTTTextBorder(), text->GetState_Rotation(),
      text->GetState_FontID(), text->GetState_V7Layer(), text->GetState_Mirror(),
      text->GetState_Moveable(), text->GetState_UseTTFonts(), text->GetState_Bold(),
      text->GetState_Italic(), text->GetState_Inverted(), listed->Content,
      text->GetState_FontName());
}

void TextsToPlace(const TInterfaceList& aListed, bool aTrueTypeOnly, TInterfaceList& aTexts)
{
  for (const auto& entry : aListed)
  {
    const auto text = TextToPlace(entry);
    // The font test looks at the resolved text, which is sound for a newly made one too because
    // TextToPlace carries the TrueType setting over. Entries that resolve to null are skipped.
    if (text && (!aTrueTypeOnly || text->GetState_UseTTFonts()))
      aTexts.Add(text);
  }
}

// Makes tracks that are exactly as wide as the pad they start from narrower by aAmount, so that
// their edges no longer run flush with the pad's. The tracks are changed in place on aBoard.
void NarrowTracksOfPadWidth(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                            TCoord aAmount)
{
  if (!aBoard)
    return;
  TInterfaceList pads, tracks;
  GetBoardObjects(aBoard, pads, TObjectSet{ePadObject}, OneLayerSet(aLayer));
  auto progress = OpenCheckProgress("Finding Pads With Tracks of Equal Width", pads.Count());
  for (const auto& item : pads)
  {
    if (auto pad = std::dynamic_pointer_cast<IPCB_Pad>(item))
    {
      // The pad's bounding rectangle merely limits the search; whether a track found there really
      // matches the pad is decided by TrackCoversPadWidth.
      const TCoordRect rect = pad->BoundingRectangle();
      GetBoardObjectsInArea(aBoard, tracks, TObjectSet{eTrackObject}, OneLayerSet(aLayer),
                            rect.left, rect.bottom, rect.right, rect.top);
      // A track between two pads of the same size is met twice but narrowed once: a width of 50
      // matches the first pad of 50, is reduced, and no longer equals 50 when the second pad is
      // reached.
      for (const auto& other : tracks)
        if (auto track = std::dynamic_pointer_cast<IPCB_Track>(other);
            track && TrackCoversPadWidth(track, pad, aLayer))
          track->SetState_Width(track->GetState_Width() - aAmount);
    }
    StepProgress();
  }
}

// Gives the pad's extents along the board's axes. At 90 or 270 degrees the two sizes trade places:
// a pad of 60 by 20 turned by 90 measures 20 along X and 60 along Y.
bool GetPadSizesAlongAxes(const std::shared_ptr<IPCB_Pad>& aPad, TV7_Layer aLayer, TCoord& aAlongX,
                          TCoord& aAlongY)
{
  const double rotation = aPad->GetState_Rotation();
  const TCoord xSize = aPad->GetState_XSizeOnLayer(aLayer);
  const TCoord ySize = aPad->GetState_YSizeOnLayer(aLayer);
  // The angles are compared exactly, and 360 is accepted beside 0 as the same position.
  if (rotation == 0 || rotation == 180 || rotation == 360)
  {
    aAlongX = xSize, aAlongY = ySize;
    return true;
  }
  if (rotation == 90 || rotation == 270)
  {
    aAlongX = ySize, aAlongY = xSize;
    return true;
  }
  // At other angles the pad's sides do not follow the axes and the outputs are left untouched, so
  // callers must test the result before using them.
  return false;
}

bool TrackCoversPadWidth(const std::shared_ptr<IPCB_Track>& aTrack,
                         const std::shared_ptr<IPCB_Pad>& aPad, TV7_Layer aLayer)
{
  const TCoord px = aPad->GetState_XLocation(), py = aPad->GetState_YLocation();
  // One end of the track must lie exactly on the pad's centre, with no tolerance; a track that
  // just crosses the pad does not count.
  const bool fromCentre = (aTrack->GetState_X1() == px && aTrack->GetState_Y1() == py) ||
                          (aTrack->GetState_X2() == px && aTrack->GetState_Y2() == py);
  TCoord alongX = 0, alongY = 0;
  if (!fromCentre || !GetPadSizesAlongAxes(aPad, aLayer, alongX, alongY))
    return false;
  const TCoord width = aTrack->GetState_Width();
  const bool vertical = aTrack->GetState_X1() == aTrack->GetState_X2();
  const bool horizontal = aTrack->GetState_Y1() == aTrack->GetState_Y2();
  // An upright track's width is measured along X, a level one's along Y, and the pad must be
  // longer in the track's direction. On a pad of 60 by 20 a level track of width 20 matches, an
  // upright one of width 60 does not. When both extents are equal the direction is irrelevant, so
  // a slanted track can match a square or round pad.
  return (width == alongX && vertical && alongY > alongX) ||
         (width == alongY && horizontal && alongX > alongY) ||
         (width == alongX && alongX == alongY);
}
