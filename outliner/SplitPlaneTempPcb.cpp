// Split-plane shapes on a temporary PCB.
#include "outliner/SplitPlaneTempPcb.h"

#include "core/HostDocuments.h"
#include "outliner/SolidPourRoute.h"
#include "outliner/TempPcbOutliner.h"
#include "pcbaccess/OutliningNames.h"
#include "pcbaccess/PlaceOutline.h"
#include "platform/ui/Dialogs.h"

// Draws split-plane elements as closed shapes into a newly created PCB document and leaves it open
// for viewing. A document already open under that name is closed first, then the board shape, the
// plane shapes and the marker texts are added in turn. The new board is reached only as the
// editor's current board, so the document has to be shown before it is fetched.
void OutlineSplitPlanesUsingTempPcb(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                                    TV7_Layer aOutlineLayer, TOutliningAction aAction, bool aUpper,
                                    TBoardOutlineObjectList& aShapes,
                                    const std::string& aBoardPartFileName,
                                    const std::string& aFeatureName)
{
  if (!aBoard)
    return;
  std::string displayName, fileName;
  GetOutliningPartName(aBoard, aLayer, aAction, displayName, fileName);
  // Works on the caller's own list, so the new widths remain after the call, even when no document
  // can be created.
  aShapes.ApplyWidth(cSplitPlaneElementWidthInHostUnits);
  try
  {
    // An exception here is swallowed; whether the run goes on depends on the creation below.
    CloseDocumentAndCheck(fileName);
  }
  catch (const std::exception&)
  {
  }
  const TV7_Layer outlineLayer = RunOutlineLayer(aOutlineLayer);
  if (!CreateFreePcbDocument(fileName))
    return;
  ShowDocumentByPath(fileName);
  const auto editor = GetPCBEditor();
  const auto tempBoard = editor ? editor->GetCurrentPCBBoard() : nullptr;
  if (tempBoard)
  {
    if (!CopyBoardShape(aBoard, tempBoard, false))
      ShowMessage("Failed to copy board shape to the temp. pcb - copy the Board Shape to a Mech "
                  "layer,  check and fix");
    TOutlineLists shapes;
    aShapes.CreateShapes(cSplitPlaneShapeToleranceInHostUnits, cSplitPlaneShapeToleranceInHostUnits,
                         shapes);
    PlaceOutlineListsOnBoard(tempBoard, shapes, TopLayerV7(), false, false,
                             cOutlineShapeWidthInHostUnits);
  }
  const std::string runName =
      GetMultiLayerOutliningName(aBoard, aLayer, aAction, aFeatureName, aUpper);
  WriteOutliningMarkerTexts(tempBoard, aBoard->GetState_FileName(), runName, outlineLayer,
                            aBoardPartFileName);
}
