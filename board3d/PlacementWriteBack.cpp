// Writing placements read back from the assembly into the PCB: moves, rotations and flips,
// footprint changes, new components with outline, pad, texts and body, the list of components the
// assembly lacks, and the difference report; and the placers of outline tracks and arcs.
#include "board3d/Board3dNumbers.h"
#include "board3d/Pcb3dData.h"
#include "core/HostProcesses.h"
#include "geometry/MathUtils.h"
#include "pcbaccess/ComponentBodies.h"
#include "pcbaccess/EditBracket.h"
#include "pcbaccess/HostCoords.h"
#include "pcbaccess/PlaceOutline.h"
#include "pcbaccess/PrimitiveCreators.h"
#include "pcbaccess/PrimitiveFactory.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/ScopeExit.h"

#include <cmath>

using namespace Placement;

namespace
{

/// Places the lines, arcs and circles of a list through the given adders; other kinds are skipped.
template <class TTrack, class TArc, class TCircle>
void PlaceTracksAndArcs(TBoardOutlineObjectList& aList, bool aKeepout, TTrack aTrack, TArc aArc,
                        TCircle aCircle)
{
  for (int i = 0; i < aList.Count(); ++i)
  {
    const auto& element = *aList.GetRecord(i);
    std::shared_ptr<IPCB_Primitive> made;
    switch (element.Element)
    {
    case etLine:
      made = aTrack(element);
      break;
    case etArc:
      made = aArc(element);
      break;
    case etCircle:
      made = aCircle(element);
      break;
    default:
      break;
    }
    // An unsupported kind, or an adder that returns nothing, leaves made null; there is then no
    // primitive to mark.
    if (made)
      made->SetState_IsKeepout(aKeepout);
  }
}

} // namespace

// The primitives are made on the board itself, where PlaceComponentTracksAndArcsFromList makes
// them for a component; both share the template above for the choice by kind.
void TCommonPcb3DFormAdV8::PlaceTracksAndArcsFromList(TBoardOutlineObjectList& List, TCoord Width,
                                                      TV7_Layer Layer, bool Keepout)
{
  PlaceTracksAndArcs(
      List, Keepout,
      [&](const TOutlineObject& e) { return AddTrackFromOutline(FBoard, e, Width, Layer); },
      [&](const TOutlineObject& e) { return AddArcFromOutline(FBoard, e, Width, Layer); },
      [&](const TOutlineObject& e) { return AddCircleFromOutline(FBoard, e, Width, Layer); });
}

void TCommonPcb3DFormAdV8::PlaceComponentTracksAndArcsFromList(
    const std::shared_ptr<IPCB_Component>& aComp, TBoardOutlineObjectList& aList, TCoord Width,
    TV7_Layer Layer, bool Keepout)
{
  PlaceTracksAndArcs(
      aList, Keepout,
      [&](const TOutlineObject& e) { return AddComponentTrackFromOutline(aComp, e, Width, Layer); },
      [&](const TOutlineObject& e) { return AddComponentArcFromOutline(aComp, e, Width, Layer); },
      [&](const TOutlineObject& e)
      { return AddComponentCircleFromOutline(aComp, e, Width, Layer); });
}

// Carries out the update action set on each record. The records are expected relative to the board
// origin and in host units; the origin is added first, since components are written in absolute
// coordinates, and the list stays absolute afterwards.
void TCommonPcb3DFormAdV8::ApplyUpdatePlacementFromAssembly()
{
  if (FBoard)
    FPartPlacementList->ApplyOffset(static_cast<double>(FBoard->GetState_XOrigin()),
                                    static_cast<double>(FBoard->GetState_YOrigin()));
  BeginProgress("Updating Components", FPartPlacementList->Count());
  {
    // The edits are made between PcbServerPreProcess and PcbServerPostProcess; the scope guard
    // closes that bracket and the progress display even if a record throws.
    const auto server = PcbServerPreProcess();
    const TScopeExit close(
        [&server]
        {
          PcbServerPostProcess(server);
          EndProgress();
        });
    std::vector<int> notInAssembly;
    for (int i = 0; i < FPartPlacementList->Count(); ++i)
    {
      switch (FPartPlacementList->GetPartRecord(i)->FUpdateAction)
      {
      case uaMOVE:
        MoveComponentByPlaceIndex(i);
        break;
      case uaPLACE:
        CreateComponentByPlaceIndex(i);
        break;
      // Nothing is removed from the board: the index is kept, and these components are listed
      // together under one heading after the loop.
      case uaDELETE:
        notInAssembly.push_back(i);
        break;
      case uaCHANGE:
        ChangeFootprintByPlaceIndex(i);
        break;
      default:
        break;
      }
      StepProgress();
    }
    if (!notInAssembly.empty())
    {
      fMessagePanelMgr->AddEntry("Report", "", 3,
                                 "The following components do not exist in the Assembly:");
      for (const int index : notInAssembly)
        if (const auto record = FPartPlacementList->GetPcbRecord(index); record && record->fComp)
          fMessagePanelMgr->AddWithPcbObjectZoom("Report", "", record->FDes, 12, record->fComp, -1);
    }
  }
  // Comes after the block, so that the edit bracket is closed before the view changes.
  PcbZoomToBoard();
}

// Writes position, rotation and side to the record's component; a record without one is skipped.
// Each change stands between SendBeginModify and SendEndModify, which tell the host of it, and a
// new change has to be placed inside such a pair too.
void TCommonPcb3DFormAdV8::MoveComponentByPlaceIndex(int aIndex)
{
  const auto record = FPartPlacementList->GetPcbRecord(aIndex);
  const auto comp = record ? record->fComp : nullptr;
  if (!comp)
    return;
  SendBeginModify(comp);
  comp->SetState_XLocation(ToHostCoord(record->FX));
  comp->SetState_YLocation(ToHostCoord(record->FY));
  // Whole turns apart is not turned: a component at 1e9 degrees keeps its rotation as given.
  if (RotationsApart(comp->GetState_Rotation(), record->FRotation) >
      cWriteBackRotationToleranceInDegrees)
    comp->SetState_Rotation(record->FRotation);
  SendEndModify(comp);
  const TV7_Layer layer = comp->GetState_V7Layer();
  // Flips a component that is on the bottom with FTop set, or on top without it. One that is on
  // neither of the two layers is left as it is.
  if ((layer == TopLayerV7() && !record->FTop) || (layer == BottomLayerV7() && record->FTop))
  {
    SendBeginModify(comp);
    comp->FlipComponent();
    SendEndModify(comp);
  }
  fMessagePanelMgr->AddWithPcbObjectZoom("Report", "", record->FDes + " " + " Moved ", 12, comp,
                                         -1);
}

// Returns false only when the record has no component; a footprint that needs no change counts as
// success.
bool TCommonPcb3DFormAdV8::ChangeFootprintByPlaceIndex(int aIndex)
{
  const auto record = FPartPlacementList->GetPcbRecord(aIndex);
  const auto comp = record ? record->fComp : nullptr;
  if (!comp)
    return false;
  // An empty footprint (a component tagged by hand) or the component's own one changes nothing.
  if (record->fFootprint.empty() || record->fFootprint == comp->GetState_Pattern())
    return true;
  SendBeginModify(comp);
  comp->SetState_Pattern(record->fFootprint);
  SendEndModify(comp);
  fMessagePanelMgr->AddWithPcbObjectZoom("Report", "", record->FDes + " " + " Footprint Changed ",
                                         12, comp, -1);
  return true;
}

// Builds a component from the record alone and hands it to the board at the end. The record must
// be in absolute host coordinates, as ApplyUpdatePlacementFromAssembly makes it. A record without
// an outline gets neither tracks nor a body.
void TCommonPcb3DFormAdV8::CreateComponentByPlaceIndex(int aIndex)
{
  const auto& record = *FPartPlacementList->GetPartRecord(aIndex);
  // A bracket of its own within the caller's; the guard closes it also on the early return when no
  // component can be made.
  const auto server = PcbServerPreProcess();
  const TScopeExit close([&server] { PcbServerPostProcess(server); });
  TBoardOutlineObjectList outline;

  const TV7_Layer componentLayer = record.FTop ? TopLayerV7() : BottomLayerV7();
  const TV7_Layer outlineLayer = V6LayerToV7Layer(record.FTop ? eV6_TopOverlay : eV6_BottomOverlay);
  const auto comp = NewPcbObject<IPCB_Component>(eComponentObject);
  if (!comp)
    return;
  const TCoord x = ToHostCoord(record.FX);
  const TCoord y = ToHostCoord(record.FY);
  comp->SetState_XLocation(x);
  comp->SetState_YLocation(y);
  if (record.FOutlineList())
    outline.AddFromList(*record.FOutlineList());
  // The tracks go in from the unturned outline because SetState_Rotation below turns the component
  // with them; turning the outline first would turn them twice.
  PlaceComponentTracksAndArcsFromList(comp, outline, cCreatedOutlineWidthInHostUnits, outlineLayer,
                                      false);
  // The body is made once the component is turned: its outline is turned with it here.
  outline.RotateAroundPoint(record.FRotation, 0, 0);
  // With FRotation 180 and the record at (1000, 500), the outline point (100, 0) goes to (-100, 0)
  // and then to (900, 500), where the turned component has it.
  outline.AddOffsetToList(record.FX, record.FY);
  outline.BodyHeight = record.FHeight;
  AddPadToComponent(comp, x, y, cCreatedPadSizeInHostUnits, cCreatedPadSizeInHostUnits, 0, 0,
                    componentLayer, nullptr, eRectangular);
  comp->SetState_ComponentKind(record.FIsElectrical ? eComponentKind_Standard
                                                    : eComponentKind_Mechanical);
  comp->SetState_Pattern(record.fFootprint);
  comp->SetState_Rotation(record.FRotation);
  comp->SetState_V7Layer(componentLayer);
  if (const auto name = comp->Name())
  {
    name->SetState_XLocation(x);
    name->SetState_YLocation(y);
    name->SetState_Text(record.FDes);
    // On the bottom side the designator goes to the bottom overlay and is mirrored, so that it
    // reads correctly from below.
    if (!record.FTop)
    {
      name->SetState_V7Layer(V6LayerToV7Layer(eV6_BottomOverlay));
      name->SetState_Mirror(true);
    }
  }
  comp->SetState_NameOn(true);
  if (const auto comment = comp->Comment())
  {
    comment->SetState_XLocation(x);
    comment->SetState_YLocation(y);
    comment->SetState_Text(record.FComment);
    if (!record.FTop)
    {
      comment->SetState_V7Layer(BottomLayerV7());
      comment->SetState_Mirror(true);
    }
  }
  comp->SetState_CommentOn(false);
  // The part's height above the board, as the height update would set it; a component whose
  // height the model does not tell gets neither height nor body, nor one whose part covers
  // nothing (it had no body) a body.
  if (record.FHeight > 0)
  {
    try
    {
      // A height that cannot be converted throws before the body is made: the component is then
      // placed without height and body, and an error line tells so.
      comp->SetState_Height(ToHostCoord(record.FHeight));
      if (outline.Count() > 0)
        AddExtrudedBodyToComponent(comp, outline);
    }
    catch (const EConvertError& e)
    {
      FErrorReportList->Add("Height of " + record.FDes + " not set: " + e.Message());
    }
  }
  // Done last, so that the board receives the component with its primitives, texts and body in
  // place.
  if (FBoard)
  {
    SendBoardRegistration(FBoard, comp);
    FBoard->AddPCBObject(comp);
  }
}

// Turns the update actions into message rows and leaves the board and the records unchanged. The
// rows are gathered in a local list and handed to the panel in one go, after the progress display
// has ended.
void TCommonPcb3DFormAdV8::ReportPlacementDifferences()
{
  TMessagePanelList entries(-1);
  BeginProgress("Building Message Panel data", FPartPlacementList->Count());
  {
    const TScopeExit endProgress([] { EndProgress(); });
    for (int i = 0; i < FPartPlacementList->Count(); ++i)
    {
      const auto& record = *FPartPlacementList->GetPartRecord(i);
      const TUpdateAction action = record.FUpdateAction;
      std::shared_ptr<IPCB_Component> comp;
      // The component serves only as the zoom target of the row. It is not looked up for uaDELETE,
      // whose row is therefore a plain entry.
      if (action == uaMOVE || action == uaPLACE || action == uaCHANGE)
      {
        try
        {
          if (const auto pcbRecord = FPartPlacementList->GetPcbRecord(i))
            comp = pcbRecord->fComp;
        }
        catch (const std::exception&)
        {
          // The row is still written, as a plain entry, because comp stays null.
          FErrorReportList->Add("Exception getting Component for : " + record.FDes);
        }
      }
      std::string text;
      switch (action)
      {
      case uaMOVE:
        text = record.FDes + " Moved ";
        if (!record.FComment.empty())
          text += " " + record.FComment;
        break;
      case uaPLACE:
        text = record.FDes + " missing from Assembly";
        break;
      case uaDELETE:
        text = record.FDes + " deleted from PCB";
        break;
      case uaCHANGE:
        text = record.FDes + " Footprint Changed ";
        break;
      default:
        break;
      }
      // Actions without a case above leave the text empty and give no row.
      if (!text.empty())
      {
        if (comp)
          entries.AddWithPcbObjectZoom("Zarize", "", text, 12, comp, -1);
        else
          entries.AddEntry("Report", "", 3, text);
      }
      StepProgress();
    }
  }
  // An empty result gets a row of its own, so that the user can tell it from a report that did not
  // run.
  if (entries.Count() > 0)
    fMessagePanelMgr->AddFromList(entries);
  else
    fMessagePanelMgr->AddEntry("Report", "", 3, "No Placement Differences");
}
