// The feature type and tag text of each board-feature update action.
#include "swbuilder/UpdateFeatureTags.h"

#include <utility>

// Looks the action up row by row and copies both texts from the row that matches. For an action
// without a row neither output is written, so a caller has to initialise both strings, or they
// still hold the result of an earlier call.
void GetUpdateFeatureTypeAndAttribute(FeatureUpdate::TUpdateAction aAction,
                                      std::string& aFeatureType, std::string& aTagText)
{
  using namespace FeatureUpdate;
  struct TRow
  {
    TUpdateAction Action;
    const char* Type;
    const char* Tag;
  };
  // Holes and cut-outs are cuts, everything that stands on the board is a boss. uaVIAHOLES, for
  // example, gives "Cut" and "SwViaHoleCutAttribute". The tag texts must agree with those the
  // features of existing models carry; a changed text here would no longer find them.
  static const TRow cRows[] = {{uaCUTOUTS, "Cut", "SwCutOutFeatureAttribute_"},
                               {uaKEEPOUTS, "Boss", "SwKeepout"},
                               {uaHEIGHTRULES, "Boss", "SwHeightRule"},
                               {uaPLATEDHOLES, "Cut", "SwPthPinHoleCutAttribute"},
                               {uaNONPLATEDHOLES, "Cut", "SwNpthPinHoleCutAttribute"},
                               {uaPLATEDMTGHOLES, "Cut", "SwPthMhCutAttribute"},
                               {uaNONPLATEDMTGHOLES, "Cut", "SwNpthMhCutAttribute"},
                               {uaVIAHOLES, "Cut", "SwViaHoleCutAttribute"},
                               {uaOUTLINETOPPADS, "Boss", "SwTopPadsBoss"},
                               {uaOUTLINEBOTTOMPADS, "Boss", "SwBottomPadsBoss"},
                               {uaOUTLINEVIAS, "Boss", "SwViasBoss"},
                               {uaOUTLINETOPTRACKS, "Boss", "TopTracks"},
                               {uaOUTLINEBOTTOMTRACKS, "Boss", "BottomTracks"},
                               {uaOUTLINETOPPOLYGONS, "Boss", "TopPolygon"},
                               {uaOUTLINEBOTTOMPOLYGONS, "Boss", "BottomPolygon"},
                               {uaOUTLINETOPPLANES, "Boss", "TopPlane"},
                               {uaOUTLINEBOTTOMPLANES, "Boss", "BottomPlane"},
                               {uaOUTLINETOPSILKSCREEN, "Boss", "TopSilkScreen"},
                               {uaOUTLINEBOTTOMSILKSCREEN, "Boss", "BottomSilkScreen"},
                               {uaOUTLINETOPSILKTEXT, "Boss", "TopSilkText"},
                               {uaOUTLINEBOTTOMSILKTEXT, "Boss", "BottomSilkText"}};
  // The search ends at the first match, so an action needs one row only and the order of the rows
  // does not matter.
  for (const auto& Row : cRows)
    if (Row.Action == aAction)
    {
      aFeatureType = Row.Type;
      aTagText = Row.Tag;
      return;
    }
}
