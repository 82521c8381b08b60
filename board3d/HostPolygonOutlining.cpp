// The board 3D data object's outlining through the host's polygon pour, the shapes of a layer's
// poured polygons, and the temporary check PCB that shows the user what a feature outlines to.
#include "board3d/Board3dNumbers.h"
#include "board3d/Pcb3dData.h"
#include "core/HostDocuments.h"
#include "geometry/VedidiPolygonClipperUtils.h"
#include "outliner/LayerGaps.h"
#include "outliner/TempPcbOutliner.h"
#include "pcbaccess/JumpBack.h"
#include "pcbaccess/OutliningNames.h"
#include "pcbaccess/PcbEditorAccess.h"
#include "pcbaccess/PlaceOutline.h"
#include "pcbaccess/PolygonsAndTexts.h"
#include "platform/host/Pcb.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Files.h"

#include <algorithm>

namespace
{

/// Image of a "Lines to are failure" entry of the Messages panel.
constexpr int cArcFailureImage = 12;

bool IsPadAction(TOutliningAction aAction)
{
  return aAction == olPADS || aAction == olTOPPADS || aAction == olBOTTOMPADS;
}

bool IsViaAction(TOutliningAction aAction)
{
  return aAction == olVIAS || aAction == olTOPVIAS || aAction == olBOTTOMVIAS;
}

} // namespace

bool TCommonPcb3DFormAdV8::GetOutlineListsUsingVedidiPolygons(
    const std::string& aFeatureName, TV7_Layer aLayer, TOutliningAction aAction, bool aUpperFeature,
    bool aRelativeToOrigin, bool aVerify, TOutlineLists& Shapes)
{
  StatusBar_Clear();
  TBoardOutlineObjectList elements;
  TStringList report;
  TOutlineLists polygons(true);
  const bool outlined = OutlineLayerUsingTempPcb(
      FBoard, aLayer, FOutlineLayer, aAction, aUpperFeature, aVerify, FDoPadsWithTracks,
      FUseSolidPolygonsForOutlining, FSketchOnly, fRetractTracesFromHoles, FKeepTempPcb,
      fUseSketchText, true, elements, report, OutlinesReceivingPart(aFeatureName), aFeatureName,
      polygons);
  // The run's report says what happened, also (and most of all) when it failed.
  FStatusReportList->AddStrings(report);
  if (!outlined)
  {
    // A temporary document that could not be made is an error of the run, not only a status.
    for (int i = 0; i < report.Count(); ++i)
      if (report[i].rfind(cTempDocumentFailure, 0) == 0)
        FErrorReportList->Add(report[i]);
    return false;
  }

  if (aAction == olPOLYGONS)
  {
    if (polygons.IsEmpty())
      return false;
    CreateExtrudableShapesFromPolygons(polygons);
    PostProcessOutLinesFromVedidi(aRelativeToOrigin, polygons);
    TBoardOutlineObjectList::MoveObjectsFromListsToLists(polygons, Shapes);
    return true;
  }
  // Only the shapes made here are post-processed: the caller's lists are already finished.
  TOutlineLists made(true);
  if (!elements.CreateShapesWithErrorList(cOutlinerChainToleranceInHostUnits, made))
  {
    FErrorReportList->Add("Failed to get outlines for : " + aFeatureName);
    return false;
  }
  PostProcessOutLinesFromVedidi(aRelativeToOrigin, made);
  TBoardOutlineObjectList::MoveObjectsFromListsToLists(made, Shapes);
  return true;
}

bool TCommonPcb3DFormAdV8::CreateExtrudableShapesFromPolygons(TOutlineLists& Polygons)
{
  if (Polygons.IsEmpty())
    return false;
  TOutlineLists all(true);
  TBoardOutlineObjectList::MoveObjectsFromListsToLists(Polygons, all);
  TObjectListOf<TOutlineLists> groups(true);
  TBoardOutlineObjectList::GroupListsByNetName(all, groups);
  bool merged = false;
  for (const auto& group : groups)
  {
    if (group->IsEmpty())
      continue;
    const std::string net = group->First()->ListNetName;
    // Every pour of the net takes part in one union, so overlapping pours become one shape.
    for (const auto& list : *group)
      list->StrokeArcsWithSweepAngle(cPourStrokeToleranceInHostUnits, cPourStrokeSweepInDegrees);
    // A group the union refuses stays as it was rather than being lost.
    merged = UnionOutlineLists(*group) || merged;
    for (const auto& shape : *group)
    {
      shape->ListName = net;
      shape->ListNetName = net;
      shape->IsVedidiPolygon = true;
    }
    TBoardOutlineObjectList::MoveObjectsFromListsToLists(*group, Polygons);
  }
  return merged;
}

void TCommonPcb3DFormAdV8::PostProcessOutLinesFromVedidi(bool aRelativeToOrigin,
                                                         TOutlineLists& Shapes)
{
  for (const auto& shape : Shapes)
  {
    if (shape->LinesToArcs(cHostArcToleranceInHostUnits, false))
      continue;
    double xc = 0, yc = 0;
    shape->GetCentroid(xc, yc);
    double xl = xc, yl = yc, xh = xc, yh = yc;
    shape->GetBoundingRectangle(xl, yl, xh, yh);
    const double half = std::max(xh - xl, yh - yl) / 2;
    fMessagePanelMgr->AddWithPcbZoom("Zarize", "", "", "Lines to are failure : " + shape->ListName,
                                     cArcFailureImage, static_cast<int>(xc), static_cast<int>(yc),
                                     static_cast<int>(half));
  }
  if (!aRelativeToOrigin && FBoard)
    TBoardOutlineObjectList::AddOffsetToListsInObjectList(FBoard->GetState_XOrigin(),
                                                          FBoard->GetState_YOrigin(), Shapes);
}

bool TCommonPcb3DFormAdV8::GetPolygonsFromPcb(const std::string& /*aFeatureName*/,
                                              TV7_Layer aLayerToOutline, bool /*aUpperFeature*/,
                                              bool aRelativeToOrigin, TOutlineLists& Shapes)
{
  TOutlineLists shapes(true);
  GetPolygonShapes(FBoard, aLayerToOutline, shapes);
  if (shapes.IsEmpty())
    return false;
  PostProcessOutLinesFromVedidi(true, shapes);
  if (FKeepTempPcb)
  {
    TBoardOutlineObjectList all;
    all.AddObjectListsToList(shapes);
    WriteListToPcbForOutliningCheck(olPOLYGONS, aLayerToOutline, all, true);
  }
  if (aRelativeToOrigin && FBoard)
    TBoardOutlineObjectList::AddOffsetToListsInObjectList(-FBoard->GetState_XOrigin(),
                                                          -FBoard->GetState_YOrigin(), shapes);
  TBoardOutlineObjectList::MoveObjectsFromListsToLists(shapes, Shapes);
  return true;
}

void TCommonPcb3DFormAdV8::GetOutlineDataFromPcb(TOutliningAction Action, bool Verify,
                                                 TBoardOutlineObjectList& List)
{
  const TOutliningActionData data = OutliningActionData({.Action = Action});
  const TOutliningAction action = data.Action;
  const bool top = data.Top;
  const TV7_Layer layer = data.Layer;
  // An action whose data names no layer (the assembly data) has nothing to outline.
  if (layer == 0)
    return;

  const auto setProperties = [&]
  {
    List.ListName = data.FeatureName;
    List.Top = top;
    List.BodyHeight = data.Thickness;
    List.offset = data.Offset;
    List.ExtrudeSingleDir = true;
    List.AttributeName = data.MpId;
    List.Colour = data.Colour;
    List.ReverseExtrudeDir = !List.Top;
  };
  const bool pads = IsPadAction(action);
  if ((pads || IsViaAction(action)) && !FOutlinePads)
  {
    // Pads that are not outlined are the feature as they are, named and coloured like any other.
    if (pads)
      PadsOnLayerToList(layer, top, List);
    else
      ViaPadsForMultiLayerToList(top, layer, List);
    setProperties();
    if (Verify && FBoard)
    {
      List.AddOffsetToList(FBoard->GetState_XOrigin(), FBoard->GetState_YOrigin());
      WriteListToPcbForOutliningCheck(action, layer, List, false);
    }
    return;
  }

  if (IsOutliningTempPcb(FBoard))
  {
    FErrorReportList->Add("Cannot run this command on this document");
    return;
  }
  TStringList report;
  TOutlineLists scratch(true);
  OutlineLayerUsingTempPcb(FBoard, layer, FOutlineLayer, action, top, Verify, FDoPadsWithTracks,
                           FUseSolidPolygonsForOutlining, FSketchOnly, fRetractTracesFromHoles,
                           FKeepTempPcb, fUseSketchText, false, List, report,
                           OutlinesReceivingPartOfLayer(layer), "", scratch);
  if (report.Text().find("Cannot run") != std::string::npos)
  {
    ShowMessage("Cannot run Check for Outlining on this document");
    report.Clear();
    FStatusReportList->Clear();
    FErrorReportList->Clear();
    fMessagePanelMgr->Clear();
    return;
  }
  setProperties();
  FStatusReportList->AddStrings(report);
}

void TCommonPcb3DFormAdV8::WriteListToPcbForOutliningCheck(TOutliningAction aAction,
                                                           TV7_Layer aLayer,
                                                           TBoardOutlineObjectList& aList,
                                                           bool aRunCheck)
{
  if (!FBoard)
    return;
  std::string runName;
  if (FMultiLayerMode)
    GetOutliningAttributeName(FBoard, aLayer, aAction, "", true, runName);
  else
    GetOutliningFeatureName(aLayer, aAction, runName);
  if (FOutlineLayer == 0)
    FOutlineLayer = V6LayerToV7Layer(eV6_Mechanical1);

  const std::string sourceFile = FBoard->GetState_FileName();
  try
  {
    ShowDocumentByPath(sourceFile);
  }
  catch (const std::exception&)
  {
    return;
  }
  const std::string folder = ExtractFilePath(sourceFile);
  std::string displayName;
  std::string fileName;
  try
  {
    GetOutliningPartName(FBoard, aLayer, aAction, displayName, fileName);
  }
  catch (const std::exception& e)
  {
    FErrorReportList->Add(std::string("Exception getting temporary PCB name : ") + e.what());
  }
  // Without a name there is no document to make: a name of the folder alone would be no file.
  if (fileName.empty())
    return;
  const std::string path = folder + fileName;
  try
  {
    CloseDocumentAndCheck(path);
  }
  catch (const std::exception&)
  {
  }
  try
  {
    if (FileExists(path))
      DeleteFile(path);
  }
  catch (const std::exception& e)
  {
    FErrorReportList->Add(std::string("Exception deleting previous temporary document : ") +
                          e.what());
  }

  // The temporary PCB goes beside the board: a missing folder is made, else it could not be saved.
  if (!folder.empty() && !DirectoryExists(folder))
    ForceDirectories(folder);
  if (!CreateFreePcbDocument(path))
  {
    FErrorReportList->Add(cTempDocumentFailure + path);
    return;
  }
  ShowDocumentByPath(path);
  const auto editor = GetPCBEditor();
  const auto temp = editor ? editor->GetCurrentPCBBoard() : nullptr;
  if (!temp)
    return;

  // The online check is off while the outline is placed, and back on every way out.
  const bool drcWasOn = GetOnlineDrc();
  if (drcWasOn)
    SetOnlineDrc(false);
  TScopeExit restoreDrc(
      [drcWasOn]
      {
        if (drcWasOn)
          SetOnlineDrc(true);
      });
  CopyBoardShape(FBoard, temp, false);
  if ((aAction == olTOPOVERLAYTEXT || aAction == olBOTTOMOVERLAYTEXT) && fUseSketchText)
    PlaceOutlineTextsOnBoard(temp, aList, aLayer, false, true);
  else
    PlaceOutlineListOnBoard(temp, aList, FOutlineLayer, false, false, true,
                            cCheckOutlineWidthInHostUnits);
  if (aRunCheck)
    CheckLayerForGapErrors(temp, FOutlineLayer, false, false);
  WriteOutliningMarkerTexts(temp, sourceFile, runName, FOutlineLayer,
                            OutlinesReceivingPartOfLayer(aLayer));
}
