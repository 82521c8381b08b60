// Reading the keep-outs, height rules and copper pads of the board part back into the PCB, and the
// three requests that do only that.
#include "core/HostProcesses.h"
#include "pcbaccess/EditBracket.h"
#include "pcbaccess/LayerNames.h"
#include "pcbaccess/PadsAndVias.h"
#include "pcbaccess/RuleLookup.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "swbuilder/SendToSw.h"
#include "swbuilder/SwBuilderNumbers.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwFeatureLookup.h"

namespace
{

/// Whether a feature lies wholly below the board: both ends of its box below 0 along the board's
/// thickness (Z in the Default orientation, Y in the Classic one). A box that cannot be read
/// counts as above.
bool WhollyBelowBoard(const std::shared_ptr<IFeature>& aFeature, bool aFront)
{
  const TSwDoubles Box = aFeature->GetBox();
  if (Box.size() < 6)
    return false;
  return aFront ? Box[2] < 0 && Box[5] < 0 : Box[1] < 0 && Box[4] < 0;
}

} // namespace

// ---- keep-outs

void TToSw::ReadKeepoutSketch(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aTag,
                              bool aProfileFeature, TBoardOutlineObjectList& aList)
{
  ReadSketchOutlines(GetFeatureSketchByTypeAndAttribute(
                         aDoc, FAttDef, aProfileFeature ? "ProfileFeature" : "Boss", aTag),
                     aList, false);
}

void TToSw::ImportKeepoutsOf(const std::shared_ptr<IModelDoc2>& aDoc)
{
  TBoardOutlineObjectList List;
  for (const bool Top : {true, false})
  {
    List.ClearList();
    ReadKeepoutSketch(aDoc, Top ? "SwTopKeepout" : "SwBottomKeepout", false, List);
    if (List.IsEmpty())
      continue;
    const TV7_Layer Layer = Top ? TopLayerV7() : BottomLayerV7();
    CountKeepoutsOnLayer(FBoard, V7LayerToV6Layer(Layer), false);
    UpdateKeepouts(List, Layer);
  }
  PcbRedraw();
}

// ---- height rules

void TToSw::ImportHeightRulesOf(const std::shared_ptr<IModelDoc2>& aDoc, bool aListOnly,
                                TSwInterfaceList* aFeatures)
{
  TSwInterfaceList Bosses;
  GetFeaturesByTypeName(aDoc, "Boss", Bosses);
  TBoardOutlineObjectList List;
  for (const auto& Entry : Bosses)
  {
    const auto Feature = std::dynamic_pointer_cast<IFeature>(Entry);
    const auto Tag = Feature ? FindEntityAttribute(FAttDef, Feature) : nullptr;
    if (!Tag || !SameText(GetAttributeParameterValue(Tag, "SwElementName"), "HeightRule"))
      continue;
    if (aListOnly)
    {
      if (aFeatures)
        aFeatures->push_back(Feature);
      continue;
    }
    const TV7_Layer Layer =
        WhollyBelowBoard(Feature, FOrientationIsFront) ? BottomLayerV7() : TopLayerV7();
    List.ClearList();
    ReadSketchOutlines(GetProfileSketch(Feature), List, false);
    if (List.IsEmpty())
      continue;
    if (FBoard)
      List.AddOffsetToList(FBoard->GetState_XOrigin(), FBoard->GetState_YOrigin());
    if (HasAllScopeHeightRule(FBoard))
      FStatusReportList->Add("Warning, there is a Height rule with Scope = All, this will "
                             "override Height rules assocated with Rooms");
    const double Height = GetExtrusionDepth(Feature) / FSwFactor;
    const std::string Name = Feature->Name();
    std::shared_ptr<IPCB_Rule> Rule;
    FindHeightRuleByName(FBoard, Name, Rule);
    if (!Rule)
      CreateHeightRule(List, Name, "RoomDefFor" + Name, true, Layer, Height);
    else
      UpdateHeightRule(Rule, List, true, Layer, Height);
  }
  if (!aListOnly)
    PcbRedraw();
}

// ---- the requests of keep-outs and height rules

void TToSw::ImportRulesRequest(bool aHeightRules)
{
  // The reports are shown however the request ends: a failure the user does not see is a
  // request that seems to have done nothing.
  const TScopeExit Show([this] { DisplayReportsInMessagePanel(FProductName); });
  if (!InitialiseSettings(true))
    return;
  const auto Board = GetBoardMdocForImport();
  if (!Board)
  {
    FErrorReportList->Add("Failed to get Board Part for Import");
    return;
  }
  const auto Part = GetPrimarySubPartDoc(Board);
  if (!Part)
  {
    FErrorReportList->Add(
        "Failed to get Mdoc for Board Outline part in the Board Outline assembly");
    return;
  }
  FOrientationIsFront = OrientationFromBoardPart(aHeightRules ? Board : Part);
  if (aHeightRules)
    ImportHeightRulesOf(Part, false, nullptr);
  else
    ImportKeepoutsOf(Part);
}

void TToSw::ImportHeightRules()
{
  ImportRulesRequest(true);
}

void TToSw::ImportKeepouts()
{
  ImportRulesRequest(false);
}

// ---- copper pads

void TToSw::ImportPadsFromSw(bool Top)
{
  const TScopeExit Show(
      [this]
      {
        DisplayReportsInMessagePanel(FProductName);
        PcbRedraw();
      });
  if (!InitialiseSettings(true))
    return;
  const auto Board = GetBoardMdocForImport();
  if (!Board)
  {
    FErrorReportList->Add("Failed to get Board Part for Copper Pads Import");
    return;
  }
  FOrientationIsFront = OrientationFromBoardPart(Board);
  const TV7_Layer Layer = Top ? TopLayerV7() : BottomLayerV7();
  TBoardOutlineObjectList List;
  ReadSketchOutlines(GetFeatureSketchByTypeAndAttribute(Board, FAttDef, "Boss",
                                                        Top ? "SwTopPadsBoss" : "SwBottomPadsBoss"),
                     List, true);
  if (List.IsEmpty() || !List.MakeListWithTolerance(List, cPadLoopTolerance, cPadLoopTolerance))
    return;
  const int Loops = List.CountLoops();
  int Made = 0;
  {
    const auto Server = PcbServerPreProcess();
    const TScopeExit CloseBracket([&] { PcbServerPostProcess(Server); });
    const std::string LayerName = GetLayerName(FBoard, V7LayerToV6Layer(Layer));
    BeginProgress("Placing Pads on " + LayerName, List.Count());
    for (int k = 0; k < Loops; ++k)
    {
      StepProgress();
      TBoardOutlineObjectList Loop;
      if (!List.GetLoopByIndex(k, Loop))
        continue;
      const auto Pad = PlaceCopperPadFromSortedList(Loop, Layer, true, "P" + IntToStr(Made));
      if (!Pad)
      {
        FErrorReportList->Add("Failed to make a pad from loop " + IntToStr(k));
        continue;
      }
      Pad->SetState_HoleSize(0);
      ++Made;
    }
    EndProgress();
  }
  if (Loops > 0)
    FStatusReportList->Add("Pads imported from SolidWorks : " + IntToStr(Made));
}
