// The outlining check before a board part with copper is built: the copper and silkscreen of the
// PCB are outlined exactly as the builder would outline them, in verify mode, so that problems
// reach the Messages panel (and the outliner's temporary PCBs) while nothing is written to
// SolidWorks. Also the record operations that put one side's copper on a layer part's face and cut
// its holes.
#include "board3d/MultiLayerObjectList.h"
#include "outliner/TempPcbOutliner.h"
#include "platform/host/PcbLayers.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "swbuilder/SendToSw.h"
#include "swbuilder/SwBuilderNumbers.h"

#include <string>
#include <utility>

namespace
{

/// The line a checked action leaves in the status list.
const char* const cCheckedLine = "Outlining checked : ";

/// How the check names an action of a side in its status lines.
std::string CheckedActionCaption(TOutliningAction aAction)
{
  // Actions outside the list, such as olTRACKS and olPOLYGONS of the multi-layer pass, come out as
  // "Action" and their number.
  switch (aAction)
  {
  case olTOPPADS:
    return "Top Pads";
  case olBOTTOMPADS:
    return "Bottom Pads";
  case olTOPVIAS:
    return "Top Vias";
  case olBOTTOMVIAS:
    return "Bottom Vias";
  case olTOPTRACKS:
    return "Top Tracks";
  case olBOTTOMTRACKS:
    return "Bottom Tracks";
  case olTOPOVERLAY:
    return "Top Silk Screen";
  case olBOTTOMOVERLAY:
    return "Bottom Silk Screen";
  case olTOPOVERLAYTEXT:
    return "Top Silk Screen Text";
  case olBOTTOMOVERLAYTEXT:
    return "Bottom Silk Screen Text";
  case olTOPPOLYGONS:
    return "Top Polygons";
  case olBOTTOMPOLYGONS:
    return "Bottom Polygons";
  case olTOPASSEMBLYDATA:
    return "Top Assembly Data";
  case olBOTTOMASSEMBLYDATA:
    return "Bottom Assembly Data";
  default:
    return "Action " + std::to_string(static_cast<int>(aAction));
  }
}

/// Whether a status line of the outliner tells of a problem (its clean runs say "No Gap Errors").
bool IsOutliningProblemLine(const std::string& aLine)
{
  // The gap text is searched for anywhere in the line, the others only at its start. "No Gap
  // Errors" does not match, because an "s" follows "Error" where the search wants " for".
  return aLine.starts_with("Error") || aLine.starts_with("Failed") ||
         aLine.find("Gap Error for") != std::string::npos ||
         aLine.starts_with(cTempDocumentFailure);
}

} // namespace

// Prepares the board data, runs the single or the multi-layer pass in verify mode, reads the
// keep-outs, and then judges from the reports whether to add the line that nothing was found. The
// reports are shown at the end in every case, a failed preparation included.
void TToSw::CheckForOutlining()
{
  fStartTime = Now();
  // Without the board data there is nothing to outline; the preparation's reports say why.
  if (PrepareFor3dExport())
  {
    // Planes count as a selection only in multi-layer mode, since the single pass has no plane
    // action. Keep-outs alone do not count.
    if (!FDoPads && !FDoTracks && !FDoOverlays && !FDoOverlayText && !FDoPolygons && !FDoVias &&
        !(FMultiLayerMode && FDoPlanes))
      MessageDlg(std::string("No action selected") + "\n\r" +
                     "Select Pads, Vias, Tracks, Overlays and/or Polygons check boxes in "
                     "Preferences or the Panel",
                 mtInformation, TMsgDlgButtons{mbOK});
    else
    {
      // A multi-layer check of an assembly hands its reports on record by record: the problems
      // are counted as they come.
      const int FirstError = FErrorReportList->Count();
      // Lines already in the list, such as those of the preparation, lie before this index and are
      // not judged.
      const int FirstStatus = FStatusReportList->Count();
      fOutliningCheckProblems = 0;
      if (FMultiLayerMode)
        CreateMultiLayerOutliningFeatures(true, true);
      else
        CreateOutliningFeatures(nullptr, true);
      // The keep-outs the build would leave out are named by the same rows (in metres, as the
      // build takes them, though the check never connects).
      if (FDoKeepouts)
      {
        const double Factor = FSwFactor;
        // Puts the factor back when the block is left, by an exception too, so that the change to
        // metres stays within the keep-outs.
        const TScopeExit Restore([this, Factor] { FSwFactor = Factor; });
        FSwFactor = cMetresPerHostUnit;
        for (const bool Top : {true, false})
        {
          // The list is thrown away on each turn; the call is made for what it reports.
          TBoardOutlineObjectList Keepouts;
          GetKeepoutLists(Top, Keepouts);
        }
      }
      // Problems come from three places: the counter raised during the multi-layer pass, errors
      // added since the start (2 before and 3 now is a problem), and the outliner's lines in the
      // status list. The loop stops at the first line that tells of one.
      bool Problems = fOutliningCheckProblems > 0 || FErrorReportList->Count() > FirstError;
      for (int i = FirstStatus; i < FStatusReportList->Count() && !Problems; ++i)
        Problems = IsOutliningProblemLine((*FStatusReportList)[i]);
      if (!Problems)
        FStatusReportList->Add("No outlining problems found");
    }
  }
  fEndTime = Now();
  AddElapsedTimeToStatusReport("Total Time");
  DisplayReportsInMessagePanel(FProductName);
}

// Runs the chosen actions one after the other, the top side before the bottom. The check passes no
// document and aVerify true; with a document and aVerify false the same table makes the bosses.
void TToSw::CreateOutliningFeatures(const std::shared_ptr<IModelDoc2>& aDoc, bool aVerify)
{
  StatusBar_SetText(2, "PCB Features");
  // Without a registry the assembly data counts as switched off.
  const bool AssemblyData = FReg && FReg->GetBooleanFromRegistryExt("CustomAssemblyData", false);
  const std::pair<bool, TOutliningAction> Actions[] = {{FDoPads, olTOPPADS},
                                                       {FDoPads, olBOTTOMPADS},
                                                       {FDoVias, olTOPVIAS},
                                                       {FDoVias, olBOTTOMVIAS},
                                                       {FDoTracks, olTOPTRACKS},
                                                       {FDoTracks, olBOTTOMTRACKS},
                                                       {FDoOverlays, olTOPOVERLAY},
                                                       {FDoOverlays, olBOTTOMOVERLAY},
                                                       {FDoOverlayText, olTOPOVERLAYTEXT},
                                                       {FDoOverlayText, olBOTTOMOVERLAYTEXT},
                                                       {FDoPolygons, olTOPPOLYGONS},
                                                       {FDoPolygons, olBOTTOMPOLYGONS},
                                                       {AssemblyData, olTOPASSEMBLYDATA},
                                                       {AssemblyData, olBOTTOMASSEMBLYDATA}};
  TSwInterfaceList Features;
  for (const auto& [On, Action] : Actions)
  {
    if (!On)
      continue;
    CreateOutliningBosses(aDoc, Action, Features, fUsePolygonClipping, aVerify);
    // Asked after each action, so a stop takes effect between two actions and also leaves out the
    // assembly data below.
    if (StopCheck())
      return;
  }
  if (aVerify)
    CreateAssemblyDataFeatures(aDoc, aVerify, Features);
}

// Outlines one action and either checks or builds it. Both outline sources fill the same list, so
// what follows does not depend on polygon clipping.
void TToSw::CreateOutliningBosses(const std::shared_ptr<IModelDoc2>& aDoc, TOutliningAction aAction,
                                  TSwInterfaceList& aFeatureList, bool aPolygonClipping,
                                  bool aVerify)
{
  TBoardOutlineObjectList List;
  if (aPolygonClipping)
    GetOutlineListPolygonClipper(aAction, aVerify, List);
  else
    GetOutlineDataFromPcb(aAction, aVerify, List);
  // Verify mode only checks and reports, the shapes of no area the build leaves out too.
  if (aVerify)
  {
    CheckShapesForArea(List, CheckedActionCaption(aAction));
    // Written for an action without shapes as well, so the status list shows which actions were
    // gone through.
    FStatusReportList->Add(cCheckedLine + CheckedActionCaption(aAction));
  }
  // This return keeps the check from writing to SolidWorks: in verify mode nothing below is
  // reached, whatever document was passed.
  if (aVerify || !aDoc || List.IsEmpty())
    return;
  if (auto Boss = CreateBossFromOutlines(List, aDoc))
    aFeatureList.push_back(Boss);
}

// Expects aList in host units. The closed shapes are separated from the open ones, and only the
// closed ones are tested for area.
void TToSw::CheckShapesForArea(const TBoardOutlineObjectList& aList, const std::string& aFeature)
{
  TOutlineLists Closed(true), Open(true);
  // The tolerance is given in metres, so it is divided by the metres in a host unit to match the
  // list.
  if (!aList.SeparateShapes(cShapeToleranceInMetres / cMetresPerHostUnit, Closed, Open))
    return;
  for (const auto& Shape : Closed)
  {
    // ShapeWithoutArea gets metres, as in the build, so the scaling comes before the test. Its
    // result is not used, as the call is made for its report.
    Shape->ApplyFactor(cMetresPerHostUnit);
    ShapeWithoutArea(*Shape, aFeature);
  }
}

void TToSw::CreateAssemblyDataFeatures(const std::shared_ptr<IModelDoc2>& aDoc, bool aVerify,
                                       TSwInterfaceList& aFeatureList)
{
  try
  {
    // Tested here too, so the method can be called without the caller knowing the setting.
    if (!FReg || !FReg->GetBooleanFromRegistryExt("CustomAssemblyData", false))
      return;
    // Both sides share one try block: when the top side throws, the bottom side is left out as
    // well.
    CreateOutliningBosses(aDoc, olTOPASSEMBLYDATA, aFeatureList, fUsePolygonClipping, aVerify);
    CreateOutliningBosses(aDoc, olBOTTOMASSEMBLYDATA, aFeatureList, fUsePolygonClipping, aVerify);
  }
  catch (const std::exception&)
  {
    // The assembly data is an extra; its failure never ends the check.
  }
}

// Goes through the stack-up records and outlines the planes, tracks and polygons of both sides
// into lists that are then dropped; what remains is the reports. aOutlining is handed on as the
// verify flag, and aQuit says whether a stop request ends the pass.
void TToSw::CreateMultiLayerOutliningFeatures(bool aOutlining, bool aQuit)
{
  const TDateTime Start = Now();
  LayerStackToMessagesPanel();
  TBoardOutlineObjectList Outline;
  GetBoardOutlineData(Outline, false);
  // An empty board outline is reported, but the copper is still gone through, since it is outlined
  // from its own layers.
  if (Outline.IsEmpty())
    FErrorReportList->Add("No Objects in Board Outline");
  if (!fMultiLayerObjectList)
    return;
  const int Count = fMultiLayerObjectList->Count();
  // With three records an assembly takes indexes 0, 1, 2 and a single part 2, 1, 0.
  for (int Step = 0; Step < Count; ++Step)
  {
    // An assembly of layer parts is checked from the first record, a single part from the last.
    const int Index = FBoardOutlineAsAssembly ? Step : Count - 1 - Step;
    const auto& Record = fMultiLayerObjectList->GetLayerRecord(Index);
    if (FDoPlanes)
      for (const bool Upper : {true, false})
      {
        // Each side is tested by itself, as a record may have a plane above and signal copper
        // below.
        if (!(Upper ? Record->fUpperLayerIsInternalPlane : Record->fLowerLayerIsInternalPlane))
          continue;
        TBoardOutlineObjectList Plane;
        GetSplitPlaneOutlines(Upper ? Record->fUpperLayer : Record->fLowerLayer, Upper, aOutlining,
                              Index, Plane);
        // Makes the coordinates relative to the board's origin: with an origin at X 1000 a point
        // at X 1500 moves to 500.
        if (FBoard)
          Plane.AddOffsetToList(-FBoard->GetState_XOrigin(), -FBoard->GetState_YOrigin());
        Plane.ListName = Record->BuildBossName(Upper, false, "Plane");
      }
    // Records that PrePregTest picks out give no tracks or polygons, though their planes were
    // taken above.
    if (!Record->PrePregTest())
      for (const auto& [On, Action] : {std::pair{FDoTracks, olTRACKS}, {FDoPolygons, olPOLYGONS}})
      {
        if (!On)
          continue;
        TBoardOutlineObjectList List;
        GetLayerCopperOutlines(Index, Action, List, aOutlining, true);
        // The list is used for both sides. Left filled, the upper outlines would count as the
        // lower side's and get past the empty test in GetLayerCopperOutlines.
        List.Clear();
        GetLayerCopperOutlines(Index, Action, List, aOutlining, false);
      }
    if (FBoardOutlineAsAssembly)
    {
      // Counted before the reports are handed on in the next step; CheckForOutlining reads the sum
      // after the loop. A single part needs no count here, as its errors are still in the list
      // then.
      if (aOutlining)
        fOutliningCheckProblems += FErrorReportList->Count();
      DisplayReportsInMessagePanel(FProductName);
      // StopCheck stands first so that it is called whatever aQuit says; without aQuit the pass
      // goes on after a stop request.
      if (StopCheck() && aQuit)
        return;
    }
  }
  // The shared clock is set only here, from the local start, because steps in between may use the
  // same two fields, as RegisterAttributeDefinition does for its own timing.
  fStartTime = Start;
  fEndTime = Now();
  AddElapsedTimeToStatusReport("Time for Multi-layer Board Part configurations");
}

// Fills aList with the copper or silkscreen of one side of one record, then adds the holes and the
// name, depth and colour the feature is made with. Lengths stay in host units, and the caller
// scales them. A plane side or one without a conductor leaves aList untouched.
void TToSw::GetLayerCopperOutlines(int aIndex, TOutliningAction aAction,
                                   TBoardOutlineObjectList& aList, bool aVerify, bool aUpper)
{
  bool Pads = false, Vias = false, Tracks = false, Polygons = false, SilkScreen = false,
       SilkScreenText = false;
  std::string FeatureWord;
  GetMultiLayerAction(aAction, Pads, Vias, Tracks, Polygons, SilkScreen, SilkScreenText,
                      FeatureWord);
  const auto& Record = fMultiLayerObjectList->GetLayerRecord(aIndex);
  const TMlSideRef Side = Record->Side(aUpper);
  // Planes are outlined through GetSplitPlaneOutlines instead, so here they only leave a warning.
  if (Side.IsInternalPlane)
  {
    FStatusReportList->Add("Warning : Internal Planes not yet supported in ML Mode : " +
                           Side.LayerName);
    return;
  }
  if (!Side.HasConductor)
    return;
  // Silkscreen lies on the board's overlay layer of that side and not on the record's copper
  // layer, so the layer is chosen by the kind of action.
  const bool Silk = SilkScreen || SilkScreenText;
  const TV7_Layer Layer =
      Silk ? V6LayerToV7Layer(aUpper ? eV6_TopOverlay : eV6_BottomOverlay) : Side.Layer;
  if (fUsePolygonClipping)
  {
    TOutlineLists Shapes(true);
    GetOutlineListsUsingPolygonClipper(aAction, aUpper, aVerify, true, Shapes, Layer);
    aList.AddObjectListsToList(Shapes);
  }
  else if (FBoard)
  {
    // The outliner writes into a list of its own, so that only the lines of this call are searched
    // for problems before they join the status list. Counting them here keeps them known after an
    // assembly pass has handed its reports on.
    TStringList Report;
    TOutlineLists Scratch(true);
    OutlineLayerUsingTempPcb(FBoard, Layer, FOutlineLayer, aAction, aUpper, aVerify,
                             FDoPadsWithTracks, FUseSolidPolygonsForOutlining, FSketchOnly,
                             fRetractTracesFromHoles, FKeepTempPcb, fUseSketchText, true, aList,
                             Report, OutlinesReceivingPart(Record->fLayerObjectFeatureName),
                             Record->fLayerObjectFeatureName, Scratch);
    if (aVerify)
      for (const auto& Line : Report)
        if (IsOutliningProblemLine(Line))
          ++fOutliningCheckProblems;
    FStatusReportList->AddStrings(Report);
  }
  // Stands before the empty test, so a side without shapes is still listed as checked.
  if (aVerify)
    FStatusReportList->Add(cCheckedLine + Side.LayerName + " " + FeatureWord);
  if (aList.IsEmpty())
    return;
  // With FDoPadsWithTracks the pads are outlined together with the tracks, so their holes, and
  // those of the vias, are needed for a track action too. An empty list has returned already, so
  // holes are not added without copper around them.
  if (Pads || FDoPadsWithTracks)
    AddMultiLayerPadHolesToList(Layer, aList);
  if (Vias || FDoPadsWithTracks)
    GetBlindAndBuriedViaHoles(aIndex, aList);
  aList.Top = aUpper;
  aList.ListName = Record->BuildBossName(aUpper, false, FeatureWord);
  // The copper thickness in host units: the stack-up holds metres once a SolidWorks command has
  // scaled it, host units before (the check never connects).
  double Depth = Side.Thickness;
  // Were FSwFactor 0.0000001, a stored 0.00003 metres would become 300 host units. The zero test
  // guards the division when no factor has been set.
  if (fMultiLayerObjectList->fUnitsFlag == suSolidWorksUnits && FSwFactor != 0)
    Depth /= FSwFactor;
  aList.BodyHeight = Depth;
  aList.AttributeName = "CopperColour";
  // Goes by the built name and not by the flags above, so a change to the feature words or to
  // BuildBossName can cost the silkscreen its depth and colour.
  if (UpperCase(aList.ListName).find("SILKSCREEN") != std::string::npos)
  {
    aList.BodyHeight = Depth * cSilkScreenDepthFactor;
    aList.AttributeName = "SilkScreenColour";
  }
  aList.ExtrudeSingleDir = false;
  aList.offset = 0;
}

// The build's counterpart to the check: the same outlines with verify off, made into features on
// the record's extrusion. No outlines or no extrusion ends it without a report.
void TToSw::CreateLayerFaceFeatures(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex,
                                    TOutliningAction aAction, bool aUpper)
{
  TBoardOutlineObjectList List;
  GetLayerCopperOutlines(aIndex, aAction, List, false, aUpper);
  if (List.IsEmpty())
    return;
  const auto& Record = fMultiLayerObjectList->GetLayerRecord(aIndex);
  const auto Extrusion = FindLayerRecordExtrusion(aDoc, aIndex);
  if (!Extrusion)
    return;
  // The outlines arrive in host units and are scaled once, just before the features are made.
  List.ApplyFactor(FSwFactor);
  TSwInterfaceList Made;
  CreateFeaturesInChunks(List, aDoc, Made, Extrusion, 0, false);
  // Appended, so the features of earlier actions and of the other side stay on the record.
  for (const auto& Feature : Made)
    Record->fFolderFeatures->push_back(Feature);
}

void TToSw::CreateLayerHoleCuts(const std::shared_ptr<IModelDoc2>& aDoc, int aIndex)
{
  const auto& Record = fMultiLayerObjectList->GetLayerRecord(aIndex);
  const auto Extrusion = FindLayerRecordExtrusion(aDoc, aIndex);
  if (!Extrusion)
    return;
  TSwInterfaceList Made;
  // Scales the list in place, so each list may pass through here only once; the callers below make
  // a new one for each cut.
  const auto Cut = [&](TBoardOutlineObjectList& aHoles, bool aPlated)
  {
    aHoles.ApplyFactor(FSwFactor);
    CreateHoleCut(aDoc, Extrusion, aHoles, aPlated, Made);
  };
  // Plated and unplated holes are cut separately, because CreateHoleCut takes one plated flag for
  // a whole list.
  if (FDoAllPadHoles)
    for (const bool Plated : {true, false})
    {
      TBoardOutlineObjectList PadHoles, MountingHoles;
      GetPadHolesFromVedidi(Plated, PadHoles);
      Cut(PadHoles, Plated);
      GetMountingHolesFromVedidi(Plated, MountingHoles);
      Cut(MountingHoles, Plated);
    }
  // These via holes go into every record this is called for, which suits only vias through the
  // whole board. With blind or buried vias the holes come record by record from
  // GetBlindAndBuriedViaHoles.
  if (FDoAllViaHoles && !BlindAndBuriedViaTest())
  {
    TBoardOutlineObjectList ViaHoles;
    GetMultiLayerViaHolesFromVedidi(ViaHoles);
    Cut(ViaHoles, true);
  }
  for (const auto& Feature : Made)
    Record->fFolderFeatures->push_back(Feature);
}
