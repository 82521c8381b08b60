// Staged gap closing of the pour's outline and the report of its result.
#include "outliner/OutlineGapStages.h"

#include "core/HostProcesses.h"
#include "outliner/ArcMerges.h"
#include "outliner/CollinearTracks.h"
#include "outliner/LayerChecks.h"
#include "outliner/LayerCopy.h"
#include "outliner/LayerGaps.h"
#include "outliner/OutliningPour.h"
#include "outliner/TraceRetraction.h"
#include "outliner/ZeroLengthObjects.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/TextCreators.h"

namespace
{

bool IsTopOrBottomLayer(TV7_Layer aLayer)
{
  return aLayer == TopLayerV7() || aLayer == BottomLayerV7();
}

bool IsOverlayLayer(TV7_Layer aLayer)
{
  const TV6_Layer layer = V7LayerToV6Layer(aLayer);
  return layer == eV6_TopOverlay || layer == eV6_BottomOverlay;
}

/// The closing passes of the stages with their scratch lists, whose contents are not reported.
struct TGapCloser
{
  std::shared_ptr<IPCB_Board> Board;
  TV7_Layer Layer;
  TStringList Scratch;
  TInterfaceList Gaps;
  TInterfaceList Spare;

  /// True when gaps remain after closing at aTolerance.
  bool CloseAt(int aTolerance)
  {
    return CloseLayerGapsWithTolerance(Board, Layer, true, aTolerance, Scratch, Gaps, Spare);
  }
};

/// The stages after the pour's outline is on the outline layer; true when gaps remain.
bool RunClosingStages(const std::shared_ptr<IPCB_Board>& aSourceBoard,
                      const std::shared_ptr<IPCB_Board>& aTempBoard, TV7_Layer aOutlineLayer,
                      TV7_Layer aSourceLayer, bool aOverlayText, TStringList& aReport)
{
  CheckLayerForZeroLengthObjects(aTempBoard, aOutlineLayer, true, cOutlineZeroLengthInHostUnits);
  DeleteDuplicateTracksAndArcs(aTempBoard, aOutlineLayer, aReport);
  MergeTouchingArcs(aTempBoard, aOutlineLayer, aReport);
  // Teardrops leave arcs of one centre that overlap in the pour's outline.
  if (IsTopOrBottomLayer(aSourceLayer) &&
      BoardHasTearDrops(aSourceBoard, TV6_LayerSet{V7LayerToV6Layer(aSourceLayer)}))
    MergeOverlappingArcs(aTempBoard, aOutlineLayer, aReport);

  TGapCloser closer{aTempBoard, aOutlineLayer, {}, {}, {}};
  closer.CloseAt(cFirstSimpleGapCloseInHostUnits);
  if (!closer.CloseAt(cSimpleGapCloseInHostUnits))
  {
    aReport.Add("Gaps closed after simple checks");
    return false;
  }
  if (IsTopOrBottomLayer(aSourceLayer))
  {
    if (!closer.CloseAt(cModerateGapCloseInHostUnits))
    {
      aReport.Add("Gaps closed after moderate checks");
      return false;
    }
  }
  bool gapsRemain = true;
  if (IsOverlayLayer(aSourceLayer) && aOverlayText)
  {
    closer.Gaps.Clear();
    DeleteSmallArcs(aTempBoard, aOutlineLayer, cSmallTextArcSizeInHostUnits, aReport,
                    cSmallTextArcSweepInDegrees);
    gapsRemain = closer.CloseAt(cModerateGapCloseInHostUnits);
    if (!gapsRemain)
    {
      aReport.Add("Text Gaps closed after moderate checks");
      return false;
    }
  }
  aReport.Add("Failed to close gaps after moderate checks, performing complex checks");
  return gapsRemain;
}

} // namespace

bool CloseOutlineGapsInStages(const std::shared_ptr<IPCB_Board>& aSourceBoard,
                              const std::shared_ptr<IPCB_Board>& aTempBoard,
                              const std::shared_ptr<IPCB_Polygon>& aPolygon,
                              const std::string& aName, TV7_Layer aOutlineLayer,
                              TV7_Layer aSourceLayer, bool aVerify, bool aOverlayText,
                              bool aSketchOnly, bool aSketchText, bool aRetract,
                              TBoardOutlineObjectList& aElements, const TInterfaceList& aTexts,
                              TStringList& aReport)
{
  ClearTempPcbCopies(aTempBoard);
  bool gapsRemain = false;
  if (aPolygon)
  {
    // The border is known only while the polygon is on the board.
    const TCoordRect border = aPolygon->BoundingRectangle();
    if (PourOutlineToLayerLines(aTempBoard, aSourceBoard, aSourceLayer, aOutlineLayer))
    {
      DeletePolygonBorderTracks(aTempBoard, border.left, border.bottom, border.right, border.top,
                                aOutlineLayer);
      PcbRedraw();
      gapsRemain = RunClosingStages(aSourceBoard, aTempBoard, aOutlineLayer, aSourceLayer,
                                    aOverlayText, aReport);
    }
  }
  return ReportOutliningResult(aSourceBoard, aTempBoard, aSourceLayer, aOutlineLayer, aName,
                               gapsRemain, aVerify, aSketchOnly, aSketchText, aRetract, aElements,
                               aTexts, aReport);
}

bool ReportOutliningResult(const std::shared_ptr<IPCB_Board>& aSourceBoard,
                           const std::shared_ptr<IPCB_Board>& aTempBoard, TV7_Layer aSourceLayer,
                           TV7_Layer aOutlineLayer, const std::string& aName, bool aGapsRemain,
                           bool aVerify, bool aSketchOnly, bool /*aSketchText*/, bool aRetract,
                           TBoardOutlineObjectList& aElements, const TInterfaceList& aTexts,
                           TStringList& aReport)
{
  bool result = true;
  if (aGapsRemain)
  {
    aReport.Add("Outlining Problems for " + aName);
    // The check leaves the gap objects selected for the gap-error report.
    result = !CheckLayerForGapErrors(aTempBoard, aOutlineLayer, false, false);
    aReport.Add("Run Check Outline to locate error objects");
  }
  else
  {
    TInterfaceList texts;
    TextsToPlace(aTexts, false, texts);
    CopyTextsToBoard(aTempBoard, texts, aOutlineLayer);
    if (IsTopOrBottomLayer(aSourceLayer) && aRetract)
    {
      MergeCollinearTracks(aTempBoard, aOutlineLayer);
      RetractTracesFromPadHoles(aSourceBoard, aTempBoard, aOutlineLayer);
      RetractTracesFromViaHoles(aSourceBoard, aTempBoard, aOutlineLayer);
    }
    aReport.Add("No Outlining Errors for " + aName);
  }
  // A good outline is always read back (a check run reads nothing), also when the stages left
  // gaps that the final check no longer finds: the caller counts on elements with success.
  bool readBack = result && !aVerify;
  if (aSketchOnly && aGapsRemain)
  {
    result = true;
    readBack = true;
  }
  if (readBack)
    ReadOutlineLayerBack(aTempBoard, aOutlineLayer, aElements);
  return result;
}
