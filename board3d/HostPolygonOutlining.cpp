// The board 3D data object's outlining through the host's polygon pour, the shapes of a layer's
// poured polygons, and the temporary check PCB that shows the user what a feature outlines to.
#include "board3d/Pcb3dData.h"

void TCommonPcb3DFormAdV8::GetOutlineDataFromPcb(TOutliningAction, bool, TBoardOutlineObjectList&)
{
}

bool TCommonPcb3DFormAdV8::GetOutlineListsUsingVedidiPolygons(const std::string&, TV7_Layer,
                                                              TOutliningAction, bool, bool, bool,
                                                              TOutlineLists&)
{
  return false;
}

bool TCommonPcb3DFormAdV8::GetPolygonsFromPcb(const std::string&, TV7_Layer, bool, bool,
                                              TOutlineLists&)
{
  return false;
}

bool TCommonPcb3DFormAdV8::CreateExtrudableShapesFromPolygons(TOutlineLists&)
{
  return false;
}

void TCommonPcb3DFormAdV8::PostProcessOutLinesFromVedidi(bool, TOutlineLists&) {}

void TCommonPcb3DFormAdV8::WriteListToPcbForOutliningCheck(TOutliningAction, TV7_Layer,
                                                           TBoardOutlineObjectList&, bool)
{
}
