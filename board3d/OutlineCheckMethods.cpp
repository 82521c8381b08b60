// The board 3D data object's outline checks: the layer and board-outline checks and the component
// outline checks, run on its board with its settings and reported in its lists.
#include "board3d/Pcb3dData.h"
#include "outliner/OutlinerUsingAdPolygons.h"

bool TCommonPcb3DFormAdV8::CheckLayerForErrors(TV7_Layer aLayer, bool aFix)
{
  return CheckBoardLayerForErrors(FBoard, aLayer, aFix, *FStatusReportList, *fMessagePanelMgr);
}

bool TCommonPcb3DFormAdV8::CheckBoardOutlineForErrors(bool /*DoMessage*/)
{
  return CheckBoardOutlineLayerForErrors(FBoard, FOutlineLayer, *FStatusReportList,
                                         *fMessagePanelMgr);
}

void TCommonPcb3DFormAdV8::CheckCompOutlines()
{
  CheckBoardComponentOutlines(FBoard, FDoCompOutlines, FCompOutLineLayer, *FStatusReportList,
                              *fMessagePanelMgr);
}

void TCommonPcb3DFormAdV8::CheckComponentOutlineFromPcbLib()
{
  CheckCurrentLibraryComponentOutlines(FDoCompOutlines, FCompOutLineLayer, *FStatusReportList,
                                       *fMessagePanelMgr);
}
