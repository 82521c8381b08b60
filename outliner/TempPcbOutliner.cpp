// The outlining run through a temporary PCB: naming, the temporary document, the outline step,
// gap-error entries, marker texts and closing.
#include "outliner/TempPcbOutliner.h"

#include "core/FileHelpers.h"
#include "core/HostDocuments.h"
#include "core/HostProcesses.h"
#include "core/MessagePanelList.h"
#include "outliner/LayerCopy.h"
#include "outliner/OutlineCheckSupport.h"
#include "outliner/OutlineGapStages.h"
#include "outliner/OutliningPour.h"
#include "outliner/SolidPourRoute.h"
#include "outliner/ZeroLengthObjects.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/ComponentOutlines.h"
#include "pcbaccess/HostCoords.h"
#include "pcbaccess/JumpBack.h"
#include "pcbaccess/OutliningNames.h"
#include "pcbaccess/PlaceOutline.h"
#include "pcbaccess/PolygonsAndTexts.h"
#include "pcbaccess/RuleMaking.h"
#include "pcbaccess/TextCreators.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Files.h"

namespace
{

/// The kinds whose presence on a layer of the temporary board counts as something drawn there.
const TObjectSet cDrawnKinds{eArcObject,  ePadObject,  eViaObject,   eTrackObject,
                             eTextObject, eFillObject, eRegionObject};

// Null when there is no editor, so callers test the result before using it.
std::shared_ptr<IPCB_SystemOptions> EditorOptions()
{
  const auto editor = GetPCBEditor();
  return editor ? editor->SystemOptions() : nullptr;
}

/// Hours, minutes and seconds since aStart, each without leading zeros.
std::string ElapsedTimeText(TDateTime aStart)
{
  // The clock difference is in days; adding 0.5 before the cast rounds to the nearest second.
  const int64_t seconds = static_cast<int64_t>((Now() - aStart) * SecsPerDay + 0.5);
  // A clock set back during the run would give a negative time, which is shown as zero. 3725
  // seconds come out as 1:2:5.
  const int64_t whole = seconds < 0 ? 0 : seconds;
  return IntToStr(static_cast<int>(whole / 3600)) + ":" +
         IntToStr(static_cast<int>(whole / 60 % 60)) + ":" + IntToStr(static_cast<int>(whole % 60));
}

/// The polygon route of the outline step: true when the first polygon of the layer is solid.
bool OutlinePolygons(const std::shared_ptr<IPCB_Board>& aSourceBoard,
                     const std::shared_ptr<IPCB_Board>& aTempBoard, TV7_Layer aSourceLayer,
                     TV7_Layer aOutlineLayer, bool aKeep, TOutlineLists& aShapeLists)
{
  // False from here makes the whole run count as failed, so a layer without a solid polygon ends
  // in the gap-error report.
  if (!LayerHasSolidPolygon(aSourceBoard, aSourceLayer))
    return false;
  TOutlineLists shapes;
  const bool made = SolidPolygonRegionsToShapes(aSourceBoard, aSourceLayer, shapes);
  // Has to come before the shift and the move below: the temporary board gets the source board's
  // absolute coordinates, and the lists are handed on afterwards.
  if (aKeep)
    PlaceOutlineListsOnBoard(aTempBoard, shapes, aOutlineLayer, false, false,
                             cOutlineShapeWidthInHostUnits);
  if (made)
  {
    // The caller's shapes are relative to the source board's origin: with the origin at X 10000, a
    // point at X 25000 becomes 15000.
    for (const auto& list : shapes)
      list->AddOffsetToList(-aSourceBoard->GetState_XOrigin(), -aSourceBoard->GetState_YOrigin());
    TBoardOutlineObjectList::MoveObjectsFromListsToLists(shapes, aShapeLists);
  }
  return true;
}

/// The copy-and-pour route of the outline step.
bool OutlineCopies(TV7_Layer aOutlineLayer, TV7_Layer aSourceLayer, const std::string& aDisplayName,
                   const std::shared_ptr<IPCB_Board>& aSourceBoard,
                   const std::shared_ptr<IPCB_Board>& aTempBoard, TOutliningAction aAction,
                   bool aSolidPolygons, bool aPadsWithTracks, bool aVerify, bool aSketchOnly,
                   bool aRetract, bool aSketchText, TBoardOutlineObjectList& aElements,
                   TStringList& aReport)
{
  TInterfaceList texts;
  CopyLayerObjectsToTempPcb(aSourceBoard, aTempBoard, aSourceLayer, TopLayerV7(), aAction,
                            aPadsWithTracks, aSketchText, texts);
  // Tested apart from the texts because only copies need a pour; a layer holding nothing but texts
  // goes on without one.
  const bool anyCopy = BoardHasObjectOnLayer(aTempBoard, cDrawnKinds, eV6_TopLayer);
  // Nothing to outline counts as success: the run is not marked failed and aElements stays as it
  // was.
  if (!anyCopy && texts.Count() == 0)
  {
    aReport.Add("No Objects to Outline for " + aDisplayName);
    return true;
  }
  const int zeroLength =
      ClearZeroLengthObjects(aTempBoard, TopLayerV7(), true, cCopiesZeroLengthInHostUnits);
  if (zeroLength > 0)
    aReport.Add("Deleted zero length elements before polygon pour : " + IntToStr(zeroLength));

  // Measured after the zero-length objects are gone and before the pour adds its own polygon, so
  // the rectangle covers just the copies to be outlined.
  TCoord left = 0, bottom = 0, right = 0, top = 0;
  GetObjectsBoundingRect(aTempBoard, TV6_LayerSet{eV6_TopLayer}, left, bottom, right, top);

  ShowDocumentByPath(aTempBoard->GetState_FileName());
  // Existing rules go first, so that they do not compete with the outlining clearance created next
  // when the polygon is poured.
  RemoveAllRules(aTempBoard);
  std::shared_ptr<IPCB_Rule> rule;
  CreateOutliningClearanceRule(aTempBoard, rule);

  std::shared_ptr<IPCB_Polygon> polygon;
  StatusBar_SetText(3, "Creating Outlines");
  {
    // Clears the status text on every way out of this block, also when the pour throws.
    TScopeExit clear([] { StatusBar_SetText(3, ""); });
    // The pour area is the copies' rectangle grown by the margin on all four sides, which leaves
    // room for the pour to run around the outermost copies. With texts alone the polygon stays
    // null.
    if (anyCopy)
      PourOutliningPolygon(TopLayerV7(), left - cPourAreaMarginInHostUnits,
                           bottom - cPourAreaMarginInHostUnits, right + cPourAreaMarginInHostUnits,
                           top + cPourAreaMarginInHostUnits, aTempBoard, aSolidPolygons, polygon);
  }

  if (!polygon && texts.Count() == 0)
    return true;
  if (texts.Count() > 0)
    aReport.Add("Text Objects placed as Sketch Text : " + IntToStr(texts.Count()));
  // The solid route runs no gap stages and always gives true, so only the other route below can
  // report a failure from its outline step.
  if (aSolidPolygons)
    return OutlineSolidPourOnTempPcb(aTempBoard, aOutlineLayer, aVerify, aSketchText, aElements,
                                     texts, aReport);
  return CloseOutlineGapsInStages(aSourceBoard, aTempBoard, polygon, aDisplayName, aOutlineLayer,
                                  aSourceLayer, aVerify, aAction == olOVERLAYTEXT, aSketchOnly,
                                  aSketchText, aRetract, aElements, texts, aReport);
}

} // namespace

TV7_Layer RunOutlineLayer(TV7_Layer aOutlineLayer)
{
  return aOutlineLayer == 0 ? MechanicalLayerV7(1) : aOutlineLayer;
}

// Drives one run from start to end: refuse a board that is itself an outlining result, prepare
// names and clear old documents, create the temporary PCB, outline on it, then report. A failed or
// kept run leaves the temporary PCB open with marker texts; any other successful run closes it.
// The result is true only when the outline step succeeded.
bool OutlineLayerUsingTempPcb(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                              TV7_Layer aOutlineLayer, TOutliningAction aAction, bool aUpper,
                              bool aVerify, bool aPadsWithTracks, bool aSolidPolygons,
                              bool aSketchOnly, bool aRetract, bool aKeep, bool aSketchText,
                              bool aMultiLayerNaming, TBoardOutlineObjectList& aElements,
                              TStringList& aReport, const std::string& aBoardPartFileName,
                              const std::string& aFeatureName, TOutlineLists& aShapeLists)
{
  TOutliningRun run;
  run.Board = aBoard;
  run.Layer = aLayer;
  run.OutlineLayer = aOutlineLayer;
  run.Action = aAction;
  run.Upper = aUpper;
  run.Verify = aVerify;
  run.PadsWithTracks = aPadsWithTracks;
  run.SolidPolygons = aSolidPolygons;
  run.SketchOnly = aSketchOnly;
  run.Retract = aRetract;
  run.Keep = aKeep;
  run.SketchText = aSketchText;
  run.MultiLayerNaming = aMultiLayerNaming;
  // The run record points at the caller's lists and does not own them, so it must not outlive this
  // call.
  run.Elements = &aElements;
  run.Report = &aReport;
  run.BoardPartFileName = aBoardPartFileName;
  run.FeatureName = aFeatureName;
  run.ShapeLists = &aShapeLists;
  run.StartTime = Now();

  // Checked before the preparation, which closes and deletes documents by name. The board is
  // closed here, so nothing may use it after this block.
  if (IsOutliningTempPcb(aBoard))
  {
    CloseDocumentAndCheck(aBoard->GetState_FileName());
    aReport.Add("Cannot run Check for Outlining on this document");
    return false;
  }
  // Both tests are needed: the preparation returns true with an empty file name when no document
  // name could be made.
  if (!PrepareOutliningRun(run) || run.TempFileName.empty())
    return false;

  // Must be built the same way as in PrepareOutliningRun, which closes and deletes the old
  // document under this path.
  const std::string tempPath = run.Folder + run.TempFileName;
  // The temporary PCB goes beside the board: a missing folder is made, else it could not be saved.
  if (!run.Folder.empty() && !DirectoryExists(run.Folder))
    ForceDirectories(run.Folder);
  if (!CreateFreePcbDocument(tempPath))
  {
    // The run stays failed; the report says why.
    aReport.Add(cTempDocumentFailure + tempPath);
  }
  else
  {
    // Showing the document makes it the current one; without that the editor would hand back a
    // different board below.
    ShowDocumentByPath(tempPath);
    const auto editor = GetPCBEditor();
    run.TempBoard = editor ? editor->GetCurrentPCBBoard() : nullptr;
    if (run.TempBoard)
    {
      if (!CopyBoardShape(aBoard, run.TempBoard, false))
        aReport.Add("Failed to copy board shape to the temp. pcb - copy the Board Shape to a Mech "
                    "layer,  check and fix");
      // Takes run.OutlineLayer, where the preparation has already replaced 0 by a real layer, and
      // not the raw argument.
      run.Failed =
          !CreateOutlinesOnTempPcb(run.OutlineLayer, aLayer, run.DisplayName, aBoard, run.TempBoard,
                                   aAction, aSolidPolygons, aPadsWithTracks, aVerify, aSketchOnly,
                                   aRetract, aSketchText, aKeep, aElements, aReport, aShapeLists);
      // The gap objects are read from the temporary board, so this has to come before any closing
      // of it.
      if (run.Failed)
        ReportOutliningGapErrors(aBoard, run.TempBoard, run.OutlineLayer, aReport);
      else if (aVerify)
        aReport.Add("No Gap Errors for : " + OutliningLayerName(aBoard, aLayer));
      if (run.Failed || aKeep)
        WriteOutliningMarkerTexts(run.TempBoard, aBoard->GetState_FileName(), run.RunName,
                                  run.OutlineLayer, aBoardPartFileName);
      else
        CloseTempOutlinePcb(run);
    }
    // Brings the source board back to the front, also when no temporary board was obtained.
    ShowDocumentByPath(aBoard->GetState_FileName());
  }
  aReport.Add("Elapsed Time for outlining " + run.DisplayName + " " +
              ElapsedTimeText(run.StartTime));
  return !run.Failed;
}

// Fills the names and folder of the run and clears the way for its temporary document. False means
// there is no board or its document cannot be shown. Trouble with the document name, the closing
// or the deletion does not give false; the caller has to test TempFileName itself. Board, Layer,
// Action and Report must be set beforehand.
bool PrepareOutliningRun(TOutliningRun& aRun)
{
  if (!aRun.Board)
    return false;
  aRun.RunName = aRun.MultiLayerNaming
                     ? GetMultiLayerOutliningName(aRun.Board, aRun.Layer, aRun.Action,
                                                  aRun.FeatureName, aRun.Upper)
                     : GetOutliningNameForAction(aRun.Layer, aRun.Action);
  aRun.Report->Add((aRun.Verify ? "Checking " : "Outlining ") + aRun.RunName);
  // Settled here once, so the later steps that use the run's layer never see 0.
  aRun.OutlineLayer = RunOutlineLayer(aRun.OutlineLayer);
  const std::string sourceFile = aRun.Board->GetState_FileName();
  try
  {
    ShowDocumentByPath(sourceFile);
  }
  catch (const std::exception&)
  {
    return false;
  }
  aRun.Folder = ExtractFilePath(sourceFile);
  try
  {
    GetOutliningPartName(aRun.Board, aRun.Layer, aRun.Action, aRun.DisplayName, aRun.TempFileName);
  }
  catch (const std::exception& e)
  {
    MessageDlg(std::string("Exception getting temporary document name : ") + e.what(), mtError,
               {mbOK});
  }
  // Without a document name the run stops at once; there is nothing of that name to clear.
  if (aRun.TempFileName.empty())
    return true;
  // Closing comes before deleting, since a document still open in the editor could keep its file
  // in use.
  const std::string tempPath = aRun.Folder + aRun.TempFileName;
  try
  {
    // A failed close is passed over; the deletion below is tried all the same.
    CloseDocumentAndCheck(tempPath);
  }
  catch (const std::exception&)
  {
  }
  try
  {
    if (FileExists(tempPath))
      DeleteFile(tempPath);
  }
  catch (const std::exception& e)
  {
    // The user is told, but the run goes on and leaves it to the document creation to succeed or
    // fail.
    MessageDlg(std::string("Exception deleting previous temporary document : ") + e.what(), mtError,
               {mbOK});
  }
  return true;
}

std::string GetOutliningNameForAction(TV7_Layer aLayer, TOutliningAction aAction)
{
  std::string name;
  GetOutliningFeatureName(aLayer, aAction, name);
  return name;
}

std::string GetMultiLayerOutliningName(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                                       TOutliningAction aAction, const std::string& aSuffix,
                                       bool aUpper)
{
  std::string name;
  GetOutliningAttributeName(aBoard, aLayer, aAction, aSuffix, aUpper, name);
  return name;
}

// Switches the online rule check off for the duration, then picks the route. Polygon outlining
// reads the source board directly and delivers through aShapeLists; every other action copies the
// layer to the temporary board and delivers through aElements. A false result marks the run as
// failed.
bool CreateOutlinesOnTempPcb(TV7_Layer aOutlineLayer, TV7_Layer aSourceLayer,
                             const std::string& aDisplayName,
                             const std::shared_ptr<IPCB_Board>& aSourceBoard,
                             const std::shared_ptr<IPCB_Board>& aTempBoard,
                             TOutliningAction aAction, bool aSolidPolygons, bool aPadsWithTracks,
                             bool aVerify, bool aSketchOnly, bool aRetract, bool aSketchText,
                             bool aKeep, TBoardOutlineObjectList& aElements, TStringList& aReport,
                             TOutlineLists& aShapeLists)
{
  // Remembers that the check was on, so a check the user had already switched off is not turned on
  // at the end.
  bool checkSwitchedOff = false;
  if (const auto options = EditorOptions(); options && options->GetState_DoOnlineDRC())
  {
    options->SetState_DoOnlineDRC(false);
    checkSwitchedOff = true;
  }
  // The check comes back on every way out, errors included.
  TScopeExit restore(
      [&]
      {
        if (!checkSwitchedOff)
          return;
        if (const auto options = EditorOptions())
          options->SetState_DoOnlineDRC(true);
      });

  const bool result =
      aAction == olPOLYGONS
          ? OutlinePolygons(aSourceBoard, aTempBoard, aSourceLayer, aOutlineLayer, aKeep,
                            aShapeLists)
          : OutlineCopies(aOutlineLayer, aSourceLayer, aDisplayName, aSourceBoard, aTempBoard,
                          aAction, aSolidPolygons, aPadsWithTracks, aVerify, aSketchOnly, aRetract,
                          aSketchText, aElements, aReport);
  // Done for a failed outline too, so that the temporary board left open shows the layer with the
  // gaps.
  ShowOutlineLayer(aTempBoard, aOutlineLayer);
  return result;
}

bool LayerHasSolidPolygon(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer)
{
  return HasPolygonOfHatchStyle(aBoard, V7LayerToV6Layer(aLayer), true);
}

bool SolidPolygonRegionsToShapes(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                                 TOutlineLists& aShapeLists)
{
  return GetPolygonShapes(aBoard, aLayer, aShapeLists);
}

// Makes the layer visible and current. The stepping command takes no board and acts on the editor,
// so aBoard should be the document in front; otherwise its current layer may not change.
void ShowOutlineLayer(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer)
{
  if (!aBoard)
    return;
  if (!aBoard->GetState_LayerIsDisplayed(aLayer))
    aBoard->SetState_LayerIsDisplayed(aLayer, true);
  aBoard->SetState_SnapGridSize(cOutlineSnapGridInHostUnits);
  int steps = 0;
  while (aBoard->GetState_CurrentLayerV7() != aLayer)
  {
    PcbSetNextLayer();
    // Ends the stepping when the wanted layer never becomes current, which would otherwise loop
    // forever.
    if (++steps > cMaxLayerSteps)
      break;
  }
}

// Writes one message entry for each gap object, with a zoom to its place. The selection carries
// the result: selected arcs and tracks on the outline layer are taken as the errors, so the
// selection must not change between the outline step and this call.
void ReportOutliningGapErrors(const std::shared_ptr<IPCB_Board>& aSourceBoard,
                              const std::shared_ptr<IPCB_Board>& aTempBoard,
                              TV7_Layer aOutlineLayer, TStringList& aReport)
{
  TMessagePanelList messages(MillimetresToHostUnits(cGapErrorZoomBorderInMillimetres));
  TInterfaceList errors;
  GetSelectedBoardObjects(aTempBoard, errors, TObjectSet{eArcObject, eTrackObject},
                          OneLayerSet(aOutlineLayer));
  if (errors.Count() > 0)
    aReport.Add("Error Objects : " + IntToStr(errors.Count()) +
                " | Double click to jump to the objects using the Error entries above");
  // The same text serves all entries: a document Top.PcbDoc gives "Gap Error for : Top", without
  // folder or extension.
  const std::string text =
      "Gap Error for : " + RemoveFileExtension(ExtractFileName(aTempBoard->GetState_FileName()));
  // The units follow the source board, which the user works in, and not the temporary one; without
  // a source board they are millimetres.
  const bool imperial = aSourceBoard && aSourceBoard->GetState_DisplayUnit() == eImperial;
  for (const auto& item : errors)
  {
    const int index = messages.AddEntry("Outlining Error", "", cGapErrorImageIndex, text);
    // An index of -1 means there is no entry to fetch. An item that is not a primitive keeps its
    // entry but gets no zoom.
    if (index != -1)
      SetGapErrorZoom(*messages.GetObject(index), imperial,
                      std::dynamic_pointer_cast<IPCB_Primitive>(item), messages.CommonZoomBorder());
  }
  messages.WriteToPanel();
}

void SetGapErrorZoom(TMessagePanelObject& aEntry, bool aImperial,
                     const std::shared_ptr<IPCB_Primitive>& aPrimitive, int aZoomBorder)
{
  if (!aPrimitive)
    return;
  aEntry.SetProcess("PCB:Zoom");
  aEntry.SetDocument("");
  const auto convert = [aImperial](double aUnits)
  { return aImperial ? HostUnitsToMils(aUnits) : HostUnitsToMillimetres(aUnits); };
  // Zoom coordinates are relative to the origin of the primitive's own board. With the origin at X
  // 100000, a left edge at 350000 gives 250000 units, which is 25 mil or 0.635 mm. Without a board
  // the origin counts as 0.
  const auto board = aPrimitive->Board();
  const double xOrigin = board ? board->GetState_XOrigin() : 0;
  const double yOrigin = board ? board->GetState_YOrigin() : 0;
  const TCoordRect rect = aPrimitive->BoundingRectangle();
  // The border is a length, so it is converted without subtracting the origin.
  aEntry.UpdateObjectWithZoom(convert(rect.left - xOrigin), convert(rect.bottom - yOrigin),
                              convert(rect.right - xOrigin), convert(rect.top - yOrigin),
                              convert(aZoomBorder));
}

// A close that fails or throws does not change the outcome of the run; an exception only adds
// lines to the report.
void CloseTempOutlinePcb(TOutliningRun& aRun)
{
  try
  {
    if (aRun.TempBoard && CloseDocumentAndCheck(aRun.TempBoard->GetState_FileName()))
      aRun.Report->Add("Closed Temp PCB " + aRun.TempFileName);
  }
  catch (const std::exception& e)
  {
    aRun.Report->Add("Exception while closing " + aRun.TempFileName);
    aRun.Report->Add(e.what());
  }
}

void WriteOutliningMarkerTexts(const std::shared_ptr<IPCB_Board>& aTempBoard,
                               const std::string& aSourceFileName, const std::string& aRunName,
                               TV7_Layer aOutlineLayer, const std::string& aBoardPartFileName)
{
  // Resolved here as well, so a caller may pass 0 for the default layer.
  const TV7_Layer outlineLayer = RunOutlineLayer(aOutlineLayer);
  // An outline layer with nothing drawn on it gets no markers, so an empty result stays unmarked.
  if (!BoardHasObjectOnLayer(aTempBoard, cDrawnKinds, V7LayerToV6Layer(outlineLayer)))
    return;
  // The top layer names the result as part file name and run name, so "Part1" and "Top" give
  // "Part1=Top".
  AddTextToBoard(aTempBoard, 0, 0, cMarkerTextSizeInHostUnits, cMarkerTextWidthInHostUnits, 0, 1,
                 TopLayerV7(), false, true, aBoardPartFileName + "=" + aRunName);
  // The source board's file name goes on the bottom layer, which keeps it apart from the name pair
  // on the top layer.
  AddTextToBoard(aTempBoard, cSourcePcbTextXInHostUnits, cSourcePcbTextYInHostUnits,
                 cMarkerTextSizeInHostUnits, cMarkerTextWidthInHostUnits, 0, 1, BottomLayerV7(),
                 false, true, aSourceFileName);
}
