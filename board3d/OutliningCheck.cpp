// The board 3D data object's outlining check: one feature kind of one side of a stack-up record is
// outlined exactly as for the board part and written onto a temporary outlining PCB beside the
// board, where the user inspects it before any model is built and where gaps are marked.
#include "board3d/MultiLayerObjectList.h"
#include "board3d/Pcb3dData.h"

void TCommonPcb3DFormAdV8::CheckForOutliningExt(TOutliningAction aAction, int aMlIndex, bool aUpper)
{
  if (!PrepareFor3dExport())
  {
    DisplayReportsInMessagePanel(FProductName);
    return;
  }
  // A plane action belongs to an internal-plane side, any other action to any other side.
  if (!InternalPlaneActionTest(aMlIndex, aAction, aUpper))
    return;
  // Split planes take the same route whatever the outlining method; the host-polygon route's
  // action data names no plane layer.
  if (fUsePolygonClipping || aAction == olPLANES)
  {
    TOutlineLists shapes(true);
    GetOutlineListsFromVedidi(aMlIndex, aAction, aUpper, true, false, shapes);
    const auto& record = fMultiLayerObjectList->GetLayerRecord(aMlIndex);
    const TV7_Layer layer = aUpper ? record->fUpperLayer : record->fLowerLayer;
    if (!shapes.IsEmpty())
      WritePolygonClipperOutlinesToTempPcb(aAction, shapes, layer);
  }
  else
  {
    // The host-polygon route works on side actions; its verify mode writes the check PCB.
    TBoardOutlineObjectList list;
    GetOutlineDataFromPcb(ActionForSide(aAction, aUpper), true, list);
  }
  DisplayReportsInMessagePanel(FProductName);
}

void TCommonPcb3DFormAdV8::WritePolygonClipperOutlinesToTempPcb(TOutliningAction aAction,
                                                                TOutlineLists& aLists,
                                                                TV7_Layer aLayer)
{
  TBoardOutlineObjectList combined;
  if ((aAction == olTOPOVERLAYTEXT || aAction == olBOTTOMOVERLAYTEXT) && fUseSketchText)
  {
    // Sketch texts are placed as texts: each list's first element is its text.
    for (const auto& list : aLists)
      if (!list->IsEmpty())
        combined.AddFromRecord(*list->GetRecord(0));
    WriteListToPcbForOutliningCheck(aAction, aLayer, combined, false);
    return;
  }
  // Loops that close exactly need no gap check; any other loop is shown with its gaps marked.
  const bool closed = combined.ExtractObjectsFromObjectLists(aLists, 0);
  WriteListToPcbForOutliningCheck(aAction, aLayer, combined, !closed);
}
