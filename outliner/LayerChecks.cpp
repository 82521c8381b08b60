// Layer and board-outline checks and the component outline reports.
#include "outliner/LayerChecks.h"

#include "outliner/ComponentOutlineChecks.h"
#include "outliner/DuplicatePrimitives.h"
#include "outliner/LayerGaps.h"
#include "outliner/OutlinerNumbers.h"
#include "outliner/ZeroLengthObjects.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/EditBracket.h"
#include "pcbaccess/LayerNames.h"
#include "pcbaccess/LibraryCollectors.h"
#include "pcbaccess/OutliningNames.h"
#include "pcbaccess/PcbEditorAccess.h"
#include "platform/rtl/SysUtils.h"

namespace
{

// Image indexes of the message panel entries. The all-clear image goes with an empty layer as well
// as with a layer whose ends meet.
constexpr int cAllClearImage = 3;
constexpr int cErrorImage = 4;

/// Host kinds that lie on layers: arcs to coordinates, from-tos, differential pairs, embedded
/// objects and boards, split planes (not classes, rules or violations).
TObjectSet LayerObjectKinds()
{
  // The loop relies on the host numbering its kinds in an unbroken run from arcs to coordinates;
  // the kinds listed by name below lie outside that run and are added one at a time.
  TObjectSet kinds;
  for (int kind = eArcObject; kind <= eCoordinateObject; ++kind)
    kinds.Include(static_cast<TObjectId>(kind));
  for (TObjectId kind : {eFromToObject, eDifferentialPairObject, eEmbeddedObject,
                         eEmbeddedBoardObject, eSplitPlaneObject})
    kinds.Include(kind);
  return kinds;
}

// Finds one kind's duplicates, reports their number and deletes them. No report line is added when
// none are found, so a layer without duplicates leaves aReport as it was.
void DeleteDuplicates(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer, TObjectId aKind,
                      int aTolerance, double aAngleTolerance, const std::string& aWord,
                      TStringList& aReport)
{
  // Every primitive is a reference, but only free ones are deleted: a footprint's line lying on a
  // free outline line stays, and the free one goes when the footprint's is met first.
  TInterfaceList duplicates;
  FindDuplicatePrimitives(aBoard, aKind, aLayer, duplicates, aTolerance, aAngleTolerance, false,
                          true);
  if (duplicates.IsEmpty())
    return;
  // The count is what gets deleted, not the size of the group: of three identical free tracks the
  // first met stays as the reference and the line reads "Deleted 2 duplicate Tracks".
  aReport.Add("Deleted " + IntToStr(duplicates.Count()) + " duplicate " + aWord);
  DeletePrimitivesFromBoard(aBoard, duplicates);
}

} // namespace

void DeleteDuplicateTracksAndArcs(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                                  TStringList& aReport)
{
  if (!aBoard)
    return;
  // Tracks are compared by their end points, which fix their direction too, so the angle tolerance
  // has no part here and is passed as 0.
  DeleteDuplicates(aBoard, aLayer, eTrackObject, cDuplicateTrackToleranceInHostUnits, 0.0, "Tracks",
                   aReport);
  DeleteDuplicates(aBoard, aLayer, eArcObject, cDuplicateArcToleranceInHostUnits,
                   cDuplicateArcAngleToleranceInDegrees, "Arcs", aReport);
}

bool LayerHasObjects(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer)
{
  // Footprint primitives are not collected, so a layer that carries nothing but parts of
  // components counts as empty.
  TInterfaceList objects;
  GetFreeBoardObjects(aBoard, objects, LayerObjectKinds(), OneLayerSet(aLayer));
  return !objects.IsEmpty();
}

std::string CheckedLayerName(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer)
{
  // Layers outside the classic numbering have no number to convert, so they are looked up as 0.
  return GetLayerName(aBoard, IsV6Layer(aLayer) ? V7LayerToV6Layer(aLayer) : 0);
}

bool CheckBoardLayerForErrors(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                              bool aFix, TStringList& aStatusReport, TMessagePanelList& aMessages)
{
  // From here on use the local layer, not aLayer: with aLayer 0 the name, the repair and the gap
  // search must agree on mechanical layer 1.
  const TV7_Layer layer = aLayer == 0 ? MechanicalLayerV7(1) : aLayer;
  const std::string layerName = CheckedLayerName(aBoard, layer);
  aStatusReport.Add("Checking Layer : " + layerName);
  // An empty layer has no gaps but no outline either, so the result is false, the same as for a
  // layer with gaps; callers can tell the two apart by the message alone.
  if (!LayerHasObjects(aBoard, layer))
  {
    aMessages.AddEntry("Check Outline", "", cAllClearImage, "No Objects on Layer : " + layerName);
    return false;
  }
  // Lines about what the repair did stay with this check.
  TStringList workingReport;
  if (aFix)
  {
    // The deletions come before the gap search, so that the search joins and reports the ends of
    // objects that are still on the board.
    CheckLayerForZeroLengthObjects(aBoard, layer, true, cZeroLengthLimitInHostUnits);
    DeleteDuplicateTracksAndArcs(aBoard, layer, workingReport);
  }
  TInterfaceList gaps, spare;
  // Gaps receives the objects that still have a free end and alone decides the result; the second
  // list is an output this check has no use for. Without aFix the call looks for gaps but closes
  // none.
  CloseLayerGapsWithTolerance(aBoard, layer, aFix, cGapFixToleranceInHostUnits, workingReport, gaps,
                              spare);
  if (gaps.IsEmpty())
  {
    aMessages.AddEntry("Check Outline", "", cAllClearImage, "No Gap Errors");
    return true;
  }
  for (const auto& item : gaps)
    aMessages.AddWithPcbObjectZoom(
        "Error", "", "Gap Error (Double Click on this line to zoom to this object)", cErrorImage,
        std::dynamic_pointer_cast<IPCB_Primitive>(item), -1);
  // The selection shows on the board the same objects that the entries above zoom to.
  SelectPrimitives(gaps);
  return false;
}

bool CheckBoardOutlineLayerForErrors(const std::shared_ptr<IPCB_Board>& aBoard,
                                     TV7_Layer aOutlineLayer, TStringList& aStatusReport,
                                     TMessagePanelList& aMessages)
{
  // The outline layer is checked with repair switched on, so this call can change the board even
  // when it ends by reporting gaps.
  if (aOutlineLayer != 0)
    return CheckBoardLayerForErrors(aBoard, aOutlineLayer, true, aStatusReport, aMessages);
  // Without an outline layer there is nothing to check, so neither list gets a line, and the
  // result is false whether or not the rebuild changed anything.
  FixBoardOutlineFromShape();
  return false;
}

void CheckBoardComponentOutlines(const std::shared_ptr<IPCB_Board>& aBoard, bool aUseOutlineLayer,
                                 TV7_Layer aOutlineLayer, TStringList& aStatusReport,
                                 TMessagePanelList& aMessages)
{
  if (!aBoard)
    return;
  aStatusReport.Add("Component Outline Layer : " + CheckedLayerName(aBoard, aOutlineLayer));
  // The check hands its findings over through the board's selection, not through a result: the
  // components selected after it are the ones reported below. Nothing may change the selection
  // between this call and the collection.
  CheckComponentOutlinesOnBoard(aBoard, aUseOutlineLayer, aOutlineLayer, true);
  TInterfaceList selected;
  GetSelectedBoardObjects(aBoard, selected, TObjectSet{eComponentObject},
                          TV6_LayerSet::AllLayers());
  if (selected.IsEmpty())
  {
    aMessages.AddEntry("Check Component Outline", "", cAllClearImage, "No Gap Errors");
    return;
  }
  for (const auto& item : selected)
    if (const auto component = std::dynamic_pointer_cast<IPCB_Component>(item))
    {
      // A component without a designator object is still reported, with nothing after the colon.
      const auto designator = component->Name();
      aMessages.AddWithPcbObjectZoom("Error", "",
                                     "Component Outline with Gap :" +
                                         (designator ? designator->GetState_Text() : ""),
                                     cErrorImage, component, -1);
    }
}

void CheckCurrentLibraryComponentOutlines(bool aUseOutlineLayer, TV7_Layer aOutlineLayer,
                                          TStringList& aStatusReport, TMessagePanelList& aMessages)
{
  // Without a current library the function ends before either list gets a line.
  const auto library = GetCurrentPcbLibrary();
  if (!library)
    return;
  aStatusReport.Add("Component Outline Layer : " +
                    CheckedLayerName(library->Board(), aOutlineLayer));
  // As on a board, the findings come back as a selection, here of the single arcs and tracks of
  // the current footprint, because there is no set of placed components to pick from.
  CheckLibraryComponentOutlines(library, aUseOutlineLayer, aOutlineLayer);
  TInterfaceList selected;
  // The collection is limited to the outline layer, so selected tracks and arcs of the footprint
  // on its other layers raise no entry.
  GetSelectedLibComponentObjects(library->CurrentComponent(), TObjectSet{eArcObject, eTrackObject},
                                 aOutlineLayer, selected);
  if (selected.IsEmpty())
  {
    aMessages.AddEntry("PCBLIB Check Component Outline", "", cAllClearImage, "No Gap Errors");
    return;
  }
  for (const auto& item : selected)
    if (const auto primitive = std::dynamic_pointer_cast<IPCB_Primitive>(item))
      aMessages.AddWithPcbObjectZoom("Error", "", "Component Outline Object with Gap", cErrorImage,
                                     primitive, -1);
}
