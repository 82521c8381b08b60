// The board 3D data object's feature outlines: the copper and silkscreen objects of one layer
// gathered by outlining action and turned into closed, extrudable shapes, by polygon clipping or
// through the host's pour, with the properties the model builder extrudes them by.
#include "board3d/Pcb3dData.h"

TOutliningAction TCommonPcb3DFormAdV8::ActionForSide(TOutliningAction aAction, bool aTop)
{
  switch (aAction)
  {
  case olPADS:
  case olVIAS:
  case olTRACKS:
  case olOVERLAYS:
  case olOVERLAYTEXT:
  case olPOLYGONS:
  case olPLANES:
    // The top and bottom values follow their generic action.
    return static_cast<TOutliningAction>(aAction + (aTop ? 1 : 2));
  default:
    return aAction;
  }
}

void TCommonPcb3DFormAdV8::GetDataFromOutliningAction(TOutliningAction& Action, bool& Top,
                                                      bool& Dir, TV7_Layer& Layer,
                                                      std::string& FeatureName, std::string& MpId,
                                                      double& Thickness, double& Offset,
                                                      TColor& aColour) const
{
  (void)Action, (void)Top, (void)Dir, (void)Layer, (void)FeatureName, (void)MpId, (void)Thickness,
      (void)Offset, (void)aColour;
}

void TCommonPcb3DFormAdV8::UpdateActionToAction(FeatureUpdate::TUpdateAction,
                                                TOutliningAction& Action, bool& Top)
{
  Top = true;
  Action = olNONE;
}

bool TCommonPcb3DFormAdV8::GetOutlineListsFromVedidi(int, TOutliningAction, bool, bool, bool,
                                                     TOutlineLists&)
{
  return false;
}

bool TCommonPcb3DFormAdV8::GetOutlineListsUsingPolygonClipper(TOutliningAction, bool, bool, bool,
                                                              TOutlineLists&, TV7_Layer)
{
  return false;
}

void TCommonPcb3DFormAdV8::GetOutlineListPolygonClipper(TOutliningAction, bool,
                                                        TBoardOutlineObjectList&)
{
}

void TCommonPcb3DFormAdV8::GetElementsFromPcb(TOutliningAction, bool, TV7_Layer, TOutlineLists&) {}

void TCommonPcb3DFormAdV8::ObjectsToObjectLists(const TInterfaceList&, bool, TV7_Layer,
                                                TOutlineLists&)
{
}

void TCommonPcb3DFormAdV8::AddHolesToBoss(TOutliningAction, TBoardOutlineObjectList&) {}

bool TCommonPcb3DFormAdV8::TrueTypeFontTest(TV7_Layer)
{
  return false;
}

void TCommonPcb3DFormAdV8::GetTrueTypeFontTextData(TV7_Layer, TBoardOutlineObjectList&) {}

void TCommonPcb3DFormAdV8::GetRegionsFromSolidPolygons(TV7_Layer, TBoardOutlineObjectList&) {}
