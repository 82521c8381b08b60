// The polygon outliner's run: the objects one outlining action takes from a layer are copied onto a
// new temporary PCB, the host pours a polygon over them and its outline comes back as closed
// outline elements relative to the source board's origin. The run names itself, makes and closes
// the temporary document, reports its steps and gap errors, and leaves a failed or kept temporary
// PCB open with marker texts naming the run and its source.
#pragma once

#include "core/MessagePanelObject.h"
#include "geometry/PcbObjectList.h"
#include "outliner/OutlinerNumbers.h"
#include "pcbaccess/HostObjectList.h"
#include "pcbaccess/OutliningTypes.h"
#include "platform/host/Pcb.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"

#include <memory>
#include <string>

/// Image of the gap-error entries in the Messages panel.
inline constexpr int cGapErrorImageIndex = 12;

/// One outlining run: its arguments and what it keeps while it runs.
struct TOutliningRun
{
  std::shared_ptr<IPCB_Board> Board;
  TV7_Layer Layer = 0;
  /// 0 until PrepareOutliningRun makes it mechanical layer 1.
  TV7_Layer OutlineLayer = 0;
  TOutliningAction Action = olNONE;
  bool Upper = false;
  bool Verify = false;
  bool PadsWithTracks = false;
  bool SolidPolygons = false;
  bool SketchOnly = false;
  bool Retract = false;
  bool Keep = false;
  bool SketchText = false;
  bool MultiLayerNaming = false;
  TBoardOutlineObjectList* Elements = nullptr;
  TStringList* Report = nullptr;
  std::string BoardPartFileName;
  std::string FeatureName;
  TOutlineLists* ShapeLists = nullptr;

  TDateTime StartTime = 0;
  std::string RunName;
  std::string DisplayName;
  /// Name of the temporary document without folder; Folder ends with its separator.
  std::string TempFileName;
  std::string Folder;
  std::shared_ptr<IPCB_Board> TempBoard;
  bool Failed = true;
};

/// Start of the report line of a run whose temporary document could not be made; the path follows.
inline constexpr const char* cTempDocumentFailure = "Failed to create the temporary document : ";

/// Outlines the objects the action takes from the layer through a temporary PCB; the elements,
/// report lines and (for polygons) shape lists are appended to the caller's lists. True when the
/// outline step succeeded. aOutlineLayer 0 means mechanical layer 1.
bool OutlineLayerUsingTempPcb(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                              TV7_Layer aOutlineLayer, TOutliningAction aAction, bool aUpper,
                              bool aVerify, bool aPadsWithTracks, bool aSolidPolygons,
                              bool aSketchOnly, bool aRetract, bool aKeep, bool aSketchText,
                              bool aMultiLayerNaming, TBoardOutlineObjectList& aElements,
                              TStringList& aReport, const std::string& aBoardPartFileName,
                              const std::string& aFeatureName, TOutlineLists& aShapeLists);
/// Names the run, reports its first line, brings the source to the front and clears away a
/// temporary document of the same name (closed, its file deleted). False without a source board
/// or when the source cannot be brought to the front.
bool PrepareOutliningRun(TOutliningRun& aRun);
/// The single-layer run name ("TopPads" ...); empty for the combinations without one.
std::string GetOutliningNameForAction(TV7_Layer aLayer, TOutliningAction aAction);
/// The multi-layer run name: layer name, kind word, "|" and aSuffix; empty for other actions.
std::string GetMultiLayerOutliningName(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                                       TOutliningAction aAction, const std::string& aSuffix,
                                       bool aUpper);
/// The outline step on the temporary board (polygons read directly, everything else copied and
/// poured); the online design-rule check is off meanwhile and back on afterwards on every way out
/// when it was on. True on success.
bool CreateOutlinesOnTempPcb(TV7_Layer aOutlineLayer, TV7_Layer aSourceLayer,
                             const std::string& aDisplayName,
                             const std::shared_ptr<IPCB_Board>& aSourceBoard,
                             const std::shared_ptr<IPCB_Board>& aTempBoard,
                             TOutliningAction aAction, bool aSolidPolygons, bool aPadsWithTracks,
                             bool aVerify, bool aSketchOnly, bool aRetract, bool aSketchText,
                             bool aKeep, TBoardOutlineObjectList& aElements, TStringList& aReport,
                             TOutlineLists& aShapeLists);
/// True when the first polygon of the layer is solid.
bool LayerHasSolidPolygon(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer);
/// Appends the poured regions of the layer's polygons that close as shapes flagged as host
/// polygons, and last a "GapErrors" list of the rest when there is any; true when a shape closed.
bool SolidPolygonRegionsToShapes(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                                 TOutlineLists& aShapeLists);
/// Shows the layer and makes it current (by stepping through the layers, at most 61 steps), with
/// snap grid 10000.
void ShowOutlineLayer(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer);
/// Reports the selected tracks and arcs of the outline layer (left selected by the gap check) as
/// "Outlining Error" entries of the Messages panel that zoom to them, with one count line.
void ReportOutliningGapErrors(const std::shared_ptr<IPCB_Board>& aSourceBoard,
                              const std::shared_ptr<IPCB_Board>& aTempBoard,
                              TV7_Layer aOutlineLayer, TStringList& aReport);
/// Makes the entry zoom to the primitive, in mils (aImperial) or millimetres relative to its
/// board's origin, widened by aZoomBorder (host units). Nothing for an empty primitive.
void SetGapErrorZoom(TMessagePanelObject& aEntry, bool aImperial,
                     const std::shared_ptr<IPCB_Primitive>& aPrimitive, int aZoomBorder);
/// Closes the run's temporary document and reports "Closed Temp PCB " + its file name.
void CloseTempOutlinePcb(TOutliningRun& aRun);
/// Adds the marker texts when the outline layer holds anything: on the top layer at (0, 0) the
/// board part file name, "=" and the run name; on the bottom layer at (0, 2000000) the source
/// file name. aOutlineLayer 0 means mechanical layer 1.
void WriteOutliningMarkerTexts(const std::shared_ptr<IPCB_Board>& aTempBoard,
                               const std::string& aSourceFileName, const std::string& aRunName,
                               TV7_Layer aOutlineLayer, const std::string& aBoardPartFileName);
/// The outline layer of a run: 0 means mechanical layer 1.
TV7_Layer RunOutlineLayer(TV7_Layer aOutlineLayer);
