// Reading the keep-outs, height rules and copper pads of the board part back into the PCB, and the
// three requests that do only that.
#include "board3d/ReadBackMatching.h"
#include "board3d/ShapeCover.h"
#include "core/HostProcesses.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/EditBracket.h"
#include "pcbaccess/KeepOuts.h"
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

#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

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

/// Whether every element of a loop lies on the cover. An arc counts when it lies on it run either
/// way between its ends: the sketches of the two sides give their arcs in opposite senses, and of
/// the two runs between the ends only one lies on the outline of joined pads.
bool CoversLoopEitherSense(const TShapeCover& aCover, const TBoardOutlineObjectList& aLoop)
{
  for (int i = 0; i < aLoop.Count(); ++i)
  {
    const auto& Element = *aLoop.GetRecord(i);
    if (aCover.Covers(Element))
      continue;
    if (Element.Element != etArc)
      return false;
    auto Other = TOutlineObject::CreateFromRecord(Element);
    std::swap(Other->StartAngle, Other->EndAngle);
    if (!aCover.Covers(*Other))
      return false;
  }
  return true;
}

/// The elements of aElements that chain into no closed shape within aTol (a whole circle drawn as
/// one arc closes by itself): what a build leaves out of a keep-out feature.
TShapeCover OpenChainsOf(const TBoardOutlineObjectList& aElements, double aTol)
{
  TOutlineLists Closed(true), Open(true);
  TBoardOutlineObjectList Elements;
  if (aElements.SeparateShapes(aTol, Closed, Open))
    for (const auto& Chain : Open)
    {
      const auto& First = *Chain->First();
      if (Chain->Count() != 1 || First.Element != etArc ||
          std::hypot(First.X2 - First.X1, First.Y2 - First.Y1) > aTol)
        Elements.AddDataFromList(*Chain);
    }
  return TShapeCover(Elements, cSameGeometryToleranceInHostUnits);
}

/// The PCB's pads on one copper layer (the multi-layer's included), and their holes, by the cell
/// of their centre, for the question whether a loop of a model's pads sketch is one the PCB has
/// already: one look-up per loop instead of a pass over the PCB's pads.
class TPadsByPlace
{
public:
  TPadsByPlace(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer)
  {
    if (!aBoard)
      return;
    TInterfaceList Pads;
    GetBoardObjects(aBoard, Pads, TObjectSet{ePadObject},
                    TV6_LayerSet{V7LayerToV6Layer(aLayer), eV6_MultiLayer});
    const double XOrigin = aBoard->GetState_XOrigin(), YOrigin = aBoard->GetState_YOrigin();
    for (int i = 0; i < Pads.Count(); ++i)
    {
      const auto Pad = Pads.ItemAs<IPCB_Pad>(i);
      if (!Pad)
        continue;
      TCopperPadShape Shape;
      Shape.X = double(Pad->GetState_XLocation()) - XOrigin;
      Shape.Y = double(Pad->GetState_YLocation()) - YOrigin;
      Shape.XSize = double(Pad->GetState_XSizeOnLayer(aLayer));
      Shape.YSize = double(Pad->GetState_YSizeOnLayer(aLayer));
      Shape.Rotation = Pad->GetState_Rotation();
      switch (Pad->GetState_ShapeOnLayer(aLayer))
      {
      case eRounded:
        Shape.Kind = std::fabs(Shape.XSize - Shape.YSize) <= cSameGeometryToleranceInHostUnits
                         ? TCopperPadShape::pkRound
                         : TCopperPadShape::pkOblong;
        break;
      case eRectangular:
        Shape.Kind = TCopperPadShape::pkRectangle;
        break;
      case eRoundRectShape:
        Shape.Kind = TCopperPadShape::pkRoundedRectangle;
        break;
      default:
        continue;
      }
      FCells[KeyOf(CellOf(Shape.X), CellOf(Shape.Y))].push_back(Normalised(Shape));
      // The model's pads sketch holds the pad's hole as a loop of its own: that circle is this
      // pad's too, not a pad to make.
      if (const double Hole = double(Pad->GetState_HoleSize()); Hole > 0)
        FCells[KeyOf(CellOf(Shape.X), CellOf(Shape.Y))].push_back(
            TCopperPadShape{TCopperPadShape::pkRound, Shape.X, Shape.Y, Hole, Hole, 0});
    }
  }
  /// Whether a pad of the same kind lies at the same place with the same size and rotation.
  bool Has(const TCopperPadShape& aPad) const
  {
    const TCopperPadShape Wanted = Normalised(aPad);
    const int64_t X = CellOf(aPad.X), Y = CellOf(aPad.Y);
    for (int64_t DX = -1; DX <= 1; ++DX)
      for (int64_t DY = -1; DY <= 1; ++DY)
      {
        const auto At = FCells.find(KeyOf(X + DX, Y + DY));
        if (At == FCells.end())
          continue;
        for (const auto& Pad : At->second)
          if (Same(Pad, Wanted))
            return true;
      }
    return false;
  }

private:
  /// Cells of one mil: a pad within the tolerance of another lies in its cell or a neighbour.
  static constexpr double cCellInHostUnits = 10000;

  static int64_t CellOf(double aValue)
  {
    return static_cast<int64_t>(std::floor(aValue / cCellInHostUnits));
  }
  static uint64_t KeyOf(int64_t aX, int64_t aY)
  {
    return (static_cast<uint64_t>(aX) << 32) ^ static_cast<uint64_t>(aY & 0xffffffff);
  }
  /// The longer side as X, and the rotation within the turn after which the shape looks the same
  /// again (a quarter turn for a square, half a turn otherwise, none for a round pad).
  static TCopperPadShape Normalised(TCopperPadShape aPad)
  {
    if (aPad.Kind == TCopperPadShape::pkRound)
    {
      aPad.Rotation = 0;
      return aPad;
    }
    double Period = 180;
    if (std::fabs(aPad.XSize - aPad.YSize) <= cSameGeometryToleranceInHostUnits)
      Period = 90;
    else if (aPad.XSize < aPad.YSize)
    {
      std::swap(aPad.XSize, aPad.YSize);
      aPad.Rotation += 90;
    }
    aPad.Rotation = std::fmod(std::fmod(aPad.Rotation, Period) + Period, Period);
    if (Period - aPad.Rotation <= cSameRotationToleranceInDegrees)
      aPad.Rotation = 0;
    return aPad;
  }
  static bool Same(const TCopperPadShape& aA, const TCopperPadShape& aB)
  {
    const double Tol = cSameGeometryToleranceInHostUnits;
    return aA.Kind == aB.Kind && std::fabs(aA.X - aB.X) <= Tol && std::fabs(aA.Y - aB.Y) <= Tol &&
           std::fabs(aA.XSize - aB.XSize) <= Tol && std::fabs(aA.YSize - aB.YSize) <= Tol &&
           std::fabs(aA.Rotation - aB.Rotation) <= cSameRotationToleranceInDegrees;
  }

  std::unordered_map<uint64_t, std::vector<TCopperPadShape>> FCells;
};

/// The boss of the board part that holds the pads of aSide ("Top" or "Bottom"); empty when none.
/// The PCB Tools tag a pad boss "SwTopPadsBoss"; the builder tags its own after the board's
/// extrusion ("BoardOutlineTopPads_Attribute"), a tag saved models and updates keep.
std::shared_ptr<IFeature> PadsBossOfPart(const std::shared_ptr<IAttributeDef>& aAttDef,
                                         const std::shared_ptr<IModelDoc2>& aPart,
                                         const std::string& aSide)
{
  if (!aPart)
    return nullptr;
  if (auto Boss =
          FindFeatureByTypeAndAttributeName(aAttDef, aPart, "Boss", "Sw" + aSide + "PadsBoss"))
    return Boss;
  return FindFeatureByTypeAndAttributeNamePart(aAttDef, aPart, "Boss", aSide + "Pads_Attribute");
}

} // namespace

// ---- keep-outs

bool TToSw::ReadKeepoutSketch(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aTag,
                              bool aProfileFeature, TBoardOutlineObjectList& aList)
{
  return ReadSketchOutlines(GetFeatureSketchByTypeAndAttribute(
                                aDoc, FAttDef, aProfileFeature ? "ProfileFeature" : "Boss", aTag),
                            aList, false);
}

void TToSw::ImportKeepoutsOf(const std::shared_ptr<IModelDoc2>& aDoc)
{
  TBoardOutlineObjectList List;
  int Found = 0, Made = 0, Already = 0;
  for (const bool Top : {true, false})
  {
    // The builder tags its keep-out bosses "SwTopKeepout"; the PCB Tools tag a boss chosen by
    // hand "SwTopKeepoutBoss".
    const std::string Tag = Top ? "SwTopKeepout" : "SwBottomKeepout";
    List.ClearList();
    bool Read = ReadKeepoutSketch(aDoc, Tag, false, List);
    if (Read && List.IsEmpty())
      Read = ReadKeepoutSketch(aDoc, Tag + "Boss", false, List);
    if (Read && List.IsEmpty())
      continue;
    ++Found;
    // A keep-out sketch that cannot be read leaves that side's keep-outs as they are.
    if (!Read)
      continue;
    const auto [New, Kept] = KeepLoopsThePcbHas(List, Top ? TopLayerV7() : BottomLayerV7());
    Made += New;
    Already += Kept;
  }
  PcbRedraw();
  // What was found, in one line: the request ends with it.
  if (Found == 0)
    FStatusReportList->Add("No Keepout feature found in : " + (aDoc ? aDoc->GetTitle() : ""));
  else
    FStatusReportList->Add("Keepouts imported from SolidWorks : " + IntToStr(Made) +
                           " | already in the PCB : " + IntToStr(Already));
}

std::pair<int, int> TToSw::KeepLoopsThePcbHas(TBoardOutlineObjectList& aList, TV7_Layer aLayer)
{
  if (!FBoard)
    return {0, 0};
  const double XOrigin = FBoard->GetState_XOrigin(), YOrigin = FBoard->GetState_YOrigin();
  // The model's loops, absolute like the PCB's keep-outs; a list that does not close is one loop.
  TBoardOutlineObjectList Absolute;
  Absolute.AddDataFromList(aList);
  Absolute.AddOffsetToList(XOrigin, YOrigin);
  std::vector<std::shared_ptr<TBoardOutlineObjectList>> Loops;
  if (!ClosedLoopsOf(Absolute, cKeepoutLoopToleranceInHostUnits, Loops))
    Loops.push_back(std::make_shared<TBoardOutlineObjectList>(Absolute));

  const auto Keepouts = KeepoutsOnLayer(FBoard, V7LayerToV6Layer(aLayer));
  TBoardOutlineObjectList PcbElements;
  for (const auto& Keepout : Keepouts)
    PcbElements.AddDataFromList(*Keepout.Elements);
  const TShapeCover Pcb(PcbElements, cSameShapeToleranceInHostUnits);
  const TShapeCover Model(Absolute, cSameShapeToleranceInHostUnits);

  // A loop the PCB's keep-outs already draw stays as the PCB has it; the others are written.
  TBoardOutlineObjectList New;
  int Made = 0, Kept = 0;
  for (const auto& Loop : Loops)
  {
    if (Loop->IsEmpty())
      continue;
    if (!Pcb.IsEmpty() && Pcb.CoversAll(*Loop))
    {
      ++Kept;
      continue;
    }
    New.AddDataFromList(*Loop);
    ++Made;
  }
  // A keep-out of the PCB the model no longer draws goes; one the build left out, its shape not
  // closing, was never in the model and stays.
  const TShapeCover LeftOut = OpenChainsOf(PcbElements, cShapeToleranceInMetres / FSwFactor);
  TInterfaceList Gone;
  for (const auto& Keepout : Keepouts)
    if (!Model.CoversAll(*Keepout.Elements) &&
        (LeftOut.IsEmpty() || !LeftOut.CoversAll(*Keepout.Elements)))
      Gone.Add(Keepout.Object);
  if (Gone.Count() > 0)
    DeletePrimitivesFromBoard(FBoard, Gone);
  if (!New.IsEmpty())
  {
    New.AddOffsetToList(-XOrigin, -YOrigin);
    UpdateKeepouts(New, aLayer);
  }
  return {Made, Kept};
}

// ---- height rules

void TToSw::ImportHeightRulesOf(const std::shared_ptr<IModelDoc2>& aDoc, bool aListOnly,
                                TSwInterfaceList* aFeatures)
{
  TSwInterfaceList Bosses;
  GetFeaturesByTypeName(aDoc, "Boss", Bosses);
  TBoardOutlineObjectList List;
  int Found = 0, Unchanged = 0;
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
    // A rule whose sketch cannot be read is left as the PCB has it.
    if (!ReadSketchOutlines(GetProfileSketch(Feature), List, false))
    {
      ++Found;
      ++Unchanged;
      continue;
    }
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
    ++Found;
    if (!Rule)
      CreateHeightRule(List, Name, "RoomDefFor" + Name, true, Layer, Height);
    else if (!UpdateHeightRule(Rule, List, true, Layer, Height))
      ++Unchanged;
  }
  if (aListOnly)
    return;
  PcbRedraw();
  if (Found == 0)
    FStatusReportList->Add("No Height Rule feature found in : " + (aDoc ? aDoc->GetTitle() : ""));
  else
    FStatusReportList->Add("Height Rules imported from SolidWorks : " +
                           IntToStr(Found - Unchanged) + " | unchanged : " + IntToStr(Unchanged));
}

// ---- the requests of keep-outs and height rules

void TToSw::ImportRulesRequest(bool aHeightRules)
{
  // The reports are shown however the request ends: a failure the user does not see is a
  // request that seems to have done nothing.
  const TScopeExit Show([this] { DisplayReportsInMessagePanel(FProductName); });
  if (!InitialiseSettings(true))
    return;
  std::shared_ptr<IModelDoc2> Board, Part;
  if (!BoardAndPartForImport(Board, Part))
    return;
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
    NotDone("Failed to get Board Part for Copper Pads Import");
    return;
  }
  RefuseBoardOfRegions(Board);
  if (!ModelOfThisPcbOrAccepted(Board, "Nothing read"))
    return;
  FOrientationIsFront = OrientationFromBoardPart(Board);
  const auto Part = BoardPartOfBoardDoc(Board);
  const std::string Side = Top ? "Top" : "Bottom";
  const auto Boss = PadsBossOfPart(FAttDef, Part, Side);
  if (!Boss)
  {
    FStatusReportList->Add("No " + Side +
                           " Pads feature found in : " + (Part ? Part : Board)->GetTitle());
    return;
  }
  const TV7_Layer Layer = Top ? TopLayerV7() : BottomLayerV7();
  TBoardOutlineObjectList List;
  if (!ReadSketchOutlines(GetProfileSketch(Boss), List, true))
    return;
  int Made = 0, Already = 0;
  TBoardOutlineObjectList Loops;
  if (!List.IsEmpty() &&
      Loops.MakeListWithTolerance(List, cPadLoopToleranceInHostUnits, cPadLoopToleranceInHostUnits))
  {
    const TPadsByPlace Placed(FBoard, Layer);
    // Pads that overlap were joined into one shape when the model was built: a loop that lies on
    // the shapes this PCB's pads make now is theirs, not a pad to make. Made once, when a loop
    // first needs it.
    std::optional<TShapeCover> Joined;
    const auto OfJoinedPads = [&](const TBoardOutlineObjectList& aLoop)
    {
      if (!Joined)
      {
        TOutlineLists Shapes(true);
        GetOutlineListsUsingPolygonClipper(olPADS, Top, false, true, Shapes, Layer);
        TBoardOutlineObjectList Elements;
        Elements.AddObjectListsToList(Shapes);
        Joined.emplace(Elements, cJoinedPadsToleranceInHostUnits);
      }
      return !Joined->IsEmpty() && CoversLoopEitherSense(*Joined, aLoop);
    };
    const auto Server = PcbServerPreProcess();
    const TScopeExit CloseBracket([&] { PcbServerPostProcess(Server); });
    const std::string LayerName = GetLayerName(FBoard, V7LayerToV6Layer(Layer));
    const int Count = Loops.CountLoops();
    BeginProgress("Placing Pads on " + LayerName, Count);
    const TScopeExit EndRun([] { EndProgress(); });
    int k = 0;
    for (const auto& Loop : SplitIntoLoops(Loops, Count))
    {
      StepProgress();
      ++k;
      if (Loop->IsEmpty())
        continue;
      // A pad the PCB has already (the model's own pads, read back unchanged) is not made again.
      TCopperPadShape Shape;
      if ((CopperPadOfLoop(*Loop, Shape) && Placed.Has(Shape)) || OfJoinedPads(*Loop))
      {
        ++Already;
        continue;
      }
      const auto Pad = PlaceCopperPadFromSortedList(*Loop, Layer, true, "P" + IntToStr(Made));
      if (!Pad)
      {
        FErrorReportList->Add("Failed to make a pad from loop " + IntToStr(k - 1));
        continue;
      }
      Pad->SetState_HoleSize(0);
      ++Made;
    }
  }
  FStatusReportList->Add("Pads imported from SolidWorks : " + IntToStr(Made) +
                         " | already in the PCB : " + IntToStr(Already));
}
