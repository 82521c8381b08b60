// The board 3D data object's pads and vias on a copper layer: which pads and vias a layer takes
// (all, or the selected ones), their copper outlines on the layer, the labels the model builder
// reads, and the shapes pads and vias cut into internal planes.
#include "board3d/Pcb3dData.h"
#include "board3d/ReaderSupport.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/CopperTests.h"
#include "pcbaccess/PadsAndVias.h"

#include <numbers>

namespace
{

const TObjectSet cPads{ePadObject};
const TObjectSet cVias{eViaObject};

/// Messages-panel image of the rounded-pad warning.
constexpr int cWarningImage = 4;

/// The designator text of the pad's component; empty for a free pad.
std::string OwnerDesignator(IPCB_Pad& aPad)
{
  // Both the component and its name object may be null, and either case yields the empty text that
  // the warning below turns into "free pad".
  const auto component = aPad.GetComponent();
  const auto name = component ? component->Name() : nullptr;
  return name ? name->GetState_Text() : std::string();
}

/// True when the via's classic layers bracket the classic layer (high >= layer >= low).
bool ViaSpansLayer(IPCB_Via& aVia, TV6_Layer aLayer)
{
  // The low layer is the one nearer the top of the board: ViaToList expects a through via to have
  // the top layer as low and the bottom layer as high. The test therefore relies on the classic
  // layers being ordered from top to bottom.
  return V7LayerToV6Layer(aVia.GetState_HighLayer()) >= aLayer &&
         aLayer >= V7LayerToV6Layer(aVia.GetState_LowLayer());
}

/// The board's objects of one kind on every layer.
TInterfaceList AllOf(const std::shared_ptr<IPCB_Board>& aBoard, const TObjectSet& aSet)
{
  TInterfaceList list;
  GetBoardObjects(aBoard, list, aSet, TV6_LayerSet::AllLayers());
  return list;
}

} // namespace

// Sets the placement and colour of a whole copper list. Top copper starts at offset 0, while
// bottom copper is offset by the board thickness and extruded the other way. It must run after the
// pads are added, because PadToList leaves "Pad" in AttributeName and this replaces it with
// "CopperColour".
void TCommonPcb3DFormAdV8::LabelCopperList(TBoardOutlineObjectList& List, const std::string& aName,
                                           bool aTop) const
{
  List.ListName = aName;
  List.Top = aTop;
  List.offset = aTop ? 0 : fBoardThicknessInPcbUnits;
  List.ReverseExtrudeDir = !aTop;
  List.BodyHeight = fCopperThickessInPcbUnits;
  List.AttributeName = "CopperColour";
  List.Colour = fCopperColour;
  List.ExtrudeSingleDir = false;
}

void TCommonPcb3DFormAdV8::PadsOnLayerToList(TV7_Layer aLayer, bool aTop,
                                             TBoardOutlineObjectList& List)
{
  // GetPadsOnLayer decides on selection and keep-outs, while the layer itself is tested later in
  // PadToList. An empty result returns before labelling, so the caller sees an unnamed list. The
  // label and the move to the board origin apply to the whole list, including anything it held
  // before the call.
  TInterfaceList pads;
  GetPadsOnLayer(aLayer, pads);
  PadElementsToList(pads, aTop, aLayer, List);
  if (List.IsEmpty())
    return;
  LabelCopperList(List, aTop ? "TopPads" : "BottomPads", aTop);
  MoveToBoardOrigin(FBoard, List);
}

bool TCommonPcb3DFormAdV8::DoPadsCheck(TV7_Layer Layer, bool& ExportAllPads)
{
  // Two answers come back: the return value tells whether the layer or multi-layer holds a pad at
  // all, and ExportAllPads drops to false once a selected pad is found on either. It is set before
  // the board test, so it has a defined value even when the function returns false.
  ExportAllPads = true;
  if (!FBoard)
    return false;
  const TV6_Layer classic = V7LayerToV6Layer(Layer);
  if (AnySelectedPadByPrefix(FBoard, MountingHolePrefix(), classic, false) ||
      AnySelectedPadByPrefix(FBoard, MountingHolePrefix(), eV6_MultiLayer, false))
    ExportAllPads = false;
  return BoardHasObjectOnLayer(FBoard, cPads, classic) ||
         BoardHasObjectOnLayer(FBoard, cPads, eV6_MultiLayer);
}

void TCommonPcb3DFormAdV8::GetPadsOnLayer(TV7_Layer aLayer, TInterfaceList& Pads)
{
  bool exportAll = true;
  if (!DoPadsCheck(aLayer, exportAll))
    return;
  // Pads of every layer are gathered here, so with a selection active a selected pad of another
  // layer also gets into the result. Callers must filter by layer afterwards, as PadToList does.
  const TInterfaceList pads = AllOf(FBoard, cPads);
  auto progress = OpenProgress("Getting Pads", pads.Count());
  for (const auto& item : pads)
  {
    // The step comes before the tests so that skipped pads count too, matching the total the
    // progress was opened with.
    StepProgress();
    const auto pad = std::dynamic_pointer_cast<IPCB_Primitive>(item);
    // A keep-out pad marks where copper must not go; it is no copper of its own.
    if (pad && !pad->GetState_IsKeepout() && (exportAll || IsPrimitiveSelected(pad)))
      Pads.Add(item);
  }
}

void TCommonPcb3DFormAdV8::PadElementsToList(const TInterfaceList& aPads, bool aTop,
                                             TV7_Layer aLayer, TBoardOutlineObjectList& List)
{
  auto progress = OpenProgress("Pads to List", aPads.Count());
  for (const auto& item : aPads)
  {
    StepProgress();
    // An item that is not a pad turns into a null pointer here, which PadToList ignores.
    PadToList(std::dynamic_pointer_cast<IPCB_Pad>(item), aTop, aLayer, List);
  }
}

// Appends the pad's copper outline, turned but without its offset from the hole and without
// labels. aPad must not be null: it is used unchecked, and both callers test it first. Sizes are
// cut to whole units before the shapes are compared and built.
void TCommonPcb3DFormAdV8::PadShapeOnLayerToList(const std::shared_ptr<IPCB_Pad>& aPad, bool aTop,
                                                 TV7_Layer aLayer, TBoardOutlineObjectList& List)
{
  const TShape shape = aPad->GetState_ShapeOnLayer(aLayer);
  const auto xSize = static_cast<int32_t>(aPad->GetState_XSizeOnLayer(aLayer));
  const auto ySize = static_cast<int32_t>(aPad->GetState_YSizeOnLayer(aLayer));
  // A shape with no case here adds nothing to the list.
  switch (shape)
  {
  case eRounded:
    // A round pad of unequal sizes is an oval: 60 x 60 gives a circle, 100 x 60 an oval with ends
    // of radius 30. The circle alone is checked for missing copper here; GetPadsFromVedidi makes
    // that check for all shapes before calling.
    if (xSize != ySize)
      GetOvalPadOrHoleData(aPad, true, false, xSize, ySize, List);
    else if (!PadHasNoCopperOnLayer(aPad, V7LayerToV6Layer(aLayer)))
      GetCircularPadData(aPad, aTop, xSize, ySize, List);
    break;
  case eRectangular:
    CreateRectangularPadOrHole(aPad, false, xSize, ySize, List);
    break;
  case eOctagonal:
    CreateOctagonalPadData(aPad, xSize, ySize, List);
    break;
  case eRoundRectShape:
    if (RoundedRectangleZeroCornerRadiusCheck(aPad, aTop))
    {
      // With no radius the corner arcs would shrink to points, so a plain rectangle is drawn and
      // the user is told. The warning is linked to the pad and raised each time the shape is
      // built.
      CreateRectangularPadOrHole(aPad, false, xSize, ySize, List);
      // Pad 5 of component U3 is reported as "U3-5", and the same pad without a component as "free
      // pad-5".
      const std::string owner = OwnerDesignator(*aPad);
      if (fMessagePanelMgr)
        fMessagePanelMgr->AddWithPcbObjectZoom(
            "Warning", "",
            "Rounded Pad with zero corner radius : " + (owner.empty() ? "free pad" : owner) + "-" +
                aPad->GetState_Name(),
            cWarningImage, aPad, -1);
    }
    else
      CreateRoundRectanglePadData(aPad, aTop, List);
    break;
  default:
    break;
  }
}

void TCommonPcb3DFormAdV8::PadToList(const std::shared_ptr<IPCB_Pad>& aPad, bool aTop,
                                     TV7_Layer aLayer, TBoardOutlineObjectList& List)
{
  if (!aPad)
    return;
  // A multi-layer pad belongs to every layer; any other pad must sit on the requested one. The
  // layers are compared in their classic form, so two layers with the same classic value count as
  // equal.
  const TV7_Layer own = aPad->GetState_V7Layer();
  if (own != MultiLayerV7() && V7LayerToV6Layer(own) != V7LayerToV6Layer(aLayer))
    return;
  PadShapeOnLayerToList(aPad, aTop, aLayer, List);
  // The attribute belongs to the list and not to the single pad, and it is set even when the shape
  // added nothing.
  List.AttributeName = "Pad";
}

void TCommonPcb3DFormAdV8::GetPadsFromVedidi(bool Top, TV7_Layer Layer,
                                             TBoardOutlineObjectList& List)
{
  if (!FBoard)
    return;
  const TV6_Layer classic = V7LayerToV6Layer(Layer);
  // The selection is looked up on both sides and on multi-layer whichever side is asked for.
  // DoPadsCheck asks only about its own layer, so with just a bottom pad selected it still lets
  // all top pads through, while this method then gives none for the top.
  const bool topSelected =
      AnySelectedPadByPrefix(FBoard, MountingHolePrefix(), eV6_TopLayer, false);
  const bool bottomSelected =
      AnySelectedPadByPrefix(FBoard, MountingHolePrefix(), eV6_BottomLayer, false);
  const bool multiSelected =
      AnySelectedPadByPrefix(FBoard, MountingHolePrefix(), eV6_MultiLayer, false);
  const bool mountingSelected =
      AnySelectedPadByPrefix(FBoard, MountingHolePrefix(), eV6_MultiLayer, true);
  const bool anySelected = topSelected || bottomSelected || multiSelected || mountingSelected;
  const bool hasPads = BoardHasObjectOnLayer(FBoard, cPads, classic) ||
                       BoardHasObjectOnLayer(FBoard, cPads, eV6_MultiLayer);
  // A side is wanted when it has a selected pad itself, when a multi-layer or mounting pad is
  // selected, or when nothing is selected. With only a bottom pad selected, Top = true gives false
  // and no pad is added.
  const bool sideWanted =
      (Top ? topSelected : bottomSelected) || multiSelected || mountingSelected || !anySelected;
  if (hasPads && sideWanted)
  {
    const TInterfaceList pads = AllOf(FBoard, cPads);
    auto progress = OpenProgress("Adding Pads to List", pads.Count());
    for (const auto& item : pads)
    {
      StepProgress();
      const auto pad = std::dynamic_pointer_cast<IPCB_Pad>(item);
      // Once any pad is selected, unselected ones are dropped even on a wanted side.
      if (!pad || (anySelected && !IsPrimitiveSelected(pad)))
        continue;
      // Here the layers must match exactly, without the conversion to classic layers that
      // PadToList uses.
      if (pad->GetState_V7Layer() != MultiLayerV7() && pad->GetState_V7Layer() != Layer)
        continue;
      if (PadHasNoCopperOnLayer(pad, classic))
        continue;
      // Each pad is built in its own list because the offset below must shift this pad alone and
      // not those already in List.
      TBoardOutlineObjectList work;
      PadShapeOnLayerToList(pad, Top, Layer, work);
      // The copper's offset from the hole turns with the pad.
      double dx = 0;
      double dy = 0;
      // The shape was turned about the pad location, so the offset has to be turned by the same
      // angle before it is added. An offset of (10, 0) on a pad turned by 90 degrees becomes (0,
      // 10). The centre is (0, 0) since this is a displacement and not a position.
      RotatePoint(pad->GetState_XPadOffsetOnLayer(Layer), pad->GetState_YPadOffsetOnLayer(Layer), 0,
                  0, pad->GetState_Rotation() * std::numbers::pi / 180.0, dx, dy);
      work.AddOffsetToList(dx, dy);
      List.AddDataFromList(work);
    }
  }
  if (!List.IsEmpty())
    LabelCopperList(List, Top ? "TopPads" : "BottomPads", Top);
  // The move is made on an empty list as well, while the labels need at least one element.
  MoveToBoardOrigin(FBoard, List);
}

void TCommonPcb3DFormAdV8::ViaPadsForMultiLayerToList(bool aTop, TV7_Layer aLayer,
                                                      TBoardOutlineObjectList& List)
{
  StatusBar_Clear();
  StatusBar_SetText(1, "Getting Vias (Multi-Layer]");
  // The guard clears the status text on every way out, including the early return when no via was
  // found.
  TScopeExit clearStatus([] { StatusBar_Clear(); });
  TInterfaceList vias;
  GetViaElements(aLayer, vias);
  ViaElementsToList(vias, aTop, List, aLayer);
  if (List.IsEmpty())
    return;
  MoveToBoardOrigin(FBoard, List);
  LabelCopperList(List, aTop ? "TopVias" : "BottomVias", aTop);
}

void TCommonPcb3DFormAdV8::GetViaElements(TV7_Layer aLayer, TInterfaceList& Vias)
{
  if (!FBoard)
    return;
  const TInterfaceList vias = AllOf(FBoard, cVias);
  if (vias.IsEmpty())
    return;
  // Only vias spanning this layer count as a selection. A selected via that does not reach the
  // layer leaves all the others in, whereas one that does reach it limits the result to selected
  // vias.
  const bool selectedOnly = ViaMultiLayerSelectionCheck(aLayer, vias);
  const TV6_Layer classic = V7LayerToV6Layer(aLayer);
  auto progress = OpenProgress("Gettings Vias", vias.Count());
  for (const auto& item : vias)
  {
    StepProgress();
    const auto via = std::dynamic_pointer_cast<IPCB_Via>(item);
    if (!via || via->GetState_IsKeepout() || (selectedOnly && !IsPrimitiveSelected(via)))
      continue;
    // A via is taken when the layer lies within its span, ends included, and it has copper there;
    // a buried via thus adds nothing to the outer layers.
    if (ViaSpansLayer(*via, classic) && !ViaHasNoCopperOnLayer(via, classic))
      Vias.Add(item);
  }
}

void TCommonPcb3DFormAdV8::ViaElementsToList(const TInterfaceList& aVias, bool /*aTop*/,
                                             TBoardOutlineObjectList& List, TV7_Layer aLayer)
{
  const TV6_Layer classic = V7LayerToV6Layer(aLayer);
  auto progress = OpenProgress("Vias", aVias.Count());
  for (const auto& item : aVias)
  {
    StepProgress();
    const auto via = std::dynamic_pointer_cast<IPCB_Via>(item);
    // The copper test is repeated although GetViaElements has made it, so a list from elsewhere is
    // filtered too. The layer span is not tested again and stays the caller's duty.
    if (!via || ViaHasNoCopperOnLayer(via, classic))
      continue;
    // The diameter is the one the via has on this very layer, halved for the radius: a size of 60
    // gives 30.
    List.Add(TOutlineObject::Create(etCircle, 0, 0, 0, 0, via->GetState_XLocation(),
                                    via->GetState_YLocation(),
                                    via->GetState_StackSizeOnLayer(aLayer) / 2.0, 0, 360, false));
  }
}

// True as soon as one selected via spans the layer; an empty list gives false, which means no
// restriction.
bool TCommonPcb3DFormAdV8::ViaMultiLayerSelectionCheck(TV7_Layer Layer,
                                                       const TInterfaceList& ViaList)
{
  const TV6_Layer classic = V7LayerToV6Layer(Layer);
  for (const auto& item : ViaList)
  {
    const auto via = std::dynamic_pointer_cast<IPCB_Via>(item);
    if (via && ViaSpansLayer(*via, classic) && IsPrimitiveSelected(via))
      return true;
  }
  return false;
}

void TCommonPcb3DFormAdV8::GetViaPadsFromVedidi(TBoardOutlineObjectList& List)
{
  StatusBar_Clear();
  StatusBar_SetText(1, "Gettings Vias");
  TScopeExit clearStatus([] { StatusBar_Clear(); });
  if (!FBoard)
    return;
  const TInterfaceList vias = AllOf(FBoard, cVias);
  if (vias.IsEmpty())
    return;
  // The selection is judged over all vias, before ViaToList drops those that do not run from top
  // to bottom. If only such vias are selected, nothing is added and the method ends with the list
  // unlabelled.
  const bool selectedOnly = ViaSelectionCheck(vias);
  {
    // The inner block ends the progress before the list is labelled and moved.
    auto progress = OpenProgress("Adding Vias to List", vias.Count());
    for (const auto& item : vias)
    {
      StepProgress();
      const auto via = std::dynamic_pointer_cast<IPCB_Via>(item);
      if (via && (!selectedOnly || IsPrimitiveSelected(via)))
        ViaToList(via, List);
    }
  }
  if (List.IsEmpty())
    return;
  // The top-to-bottom vias keep the list's extrusion settings.
  List.ListName = "Vias";
  List.Top = true;
  List.offset = 0;
  List.BodyHeight = fCopperThickessInPcbUnits;
  List.AttributeName = "CopperColour";
  List.Colour = fCopperColour;
  MoveToBoardOrigin(FBoard, List);
}

void TCommonPcb3DFormAdV8::ViaToList(const std::shared_ptr<IPCB_Via>& aVia,
                                     TBoardOutlineObjectList& List)
{
  // Only a via from the top layer right through to the bottom one is drawn; blind and buried vias
  // and a null pointer add nothing. The outline uses the via's general size, not a size per layer
  // as in ViaElementsToList.
  if (!aVia || aVia->GetState_LowLayer() != TopLayerV7() ||
      aVia->GetState_HighLayer() != BottomLayerV7())
    return;
  List.Add(TOutlineObject::Create(etCircle, 0, 0, 0, 0, aVia->GetState_XLocation(),
                                  aVia->GetState_YLocation(), aVia->GetState_Size() / 2.0, 0, 360,
                                  false));
  // GetViaPadsFromVedidi replaces this value with "CopperColour" once all vias are in.
  List.AttributeName = "Via";
}

void TCommonPcb3DFormAdV8::GetInternalPlaneDataForPadsToLists(TV7_Layer aLayer,
                                                              TOutlineLists& Lists)
{
  // A selected multi-layer pad limits the plane shapes to selected pads. A null board also ends
  // here, since DoPadsCheck returns false for it.
  bool exportAll = true;
  if (!DoPadsCheck(aLayer, exportAll))
    return;
  TInterfaceList pads;
  // Only multi-layer pads are fetched, as a pad on a single outer layer does not pass through an
  // internal plane.
  GetBoardObjects(FBoard, pads, cPads, TV6_LayerSet{eV6_MultiLayer});
  const TV6_Layer classic = V7LayerToV6Layer(aLayer);
  for (const auto& item : pads)
  {
    const auto pad = std::dynamic_pointer_cast<IPCB_Pad>(item);
    if (pad && (exportAll || IsPrimitiveSelected(pad)))
      AddPadPlaneShape(pad, classic, Lists);
  }
}

void TCommonPcb3DFormAdV8::GetInternalPlaneDataForViasToLists(TV7_Layer aLayer,
                                                              TOutlineLists& Lists)
{
  // The board is tested directly because this method, unlike the one for pads, makes no prior
  // check that would do so.
  if (!FBoard)
    return;
  TInterfaceList vias;
  GetBoardObjects(FBoard, vias, cVias, TV6_LayerSet{eV6_MultiLayer});
  const bool selectedOnly = ViaSelectionCheck(vias);
  const TV6_Layer classic = V7LayerToV6Layer(aLayer);
  for (const auto& item : vias)
  {
    const auto via = std::dynamic_pointer_cast<IPCB_Via>(item);
    if (via && (!selectedOnly || IsPrimitiveSelected(via)))
      AddViaPlaneShape(via, classic, Lists);
  }
}

void TCommonPcb3DFormAdV8::GetInternalPlaneDataForPads(TV7_Layer /*Layer*/,
                                                       TBoardOutlineObjectList& /*List*/)
{
  // The pads' plane shapes come as lists of their own (GetInternalPlaneDataForPadsToLists); this
  // single-list form has nothing to add.
}

void TCommonPcb3DFormAdV8::GetInternalPlaneDataForVias(TV7_Layer /*Layer*/,
                                                       TBoardOutlineObjectList& /*List*/)
{
  // As for the pads: the vias' plane shapes come as lists of their own.
}
