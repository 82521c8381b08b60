// Rounding of the placed components' positions to a chosen number of decimals of a metre, the
// choice of that number, the rewrite of a sketch with its coordinates rounded, and the jump from a
// selected sketch line or arc to its place in the PCB.
#include "core/HostProcesses.h"
#include "geometry/GeometryNumbers.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "swbuilder/DirectAdding.h"
#include "swbuilder/SendToSw.h"

#include <exception>
#include <string>

namespace
{

/// The settings value holding the number of decimals, its default and its range.
constexpr const char* cSketchRoundingValueName = "SketchRoundingValue";
constexpr int cDefaultRoundingDecimals = 3;
constexpr int cMaxRoundingDecimals = 9;

/// The precision every rewritten sketch value is rounded to (metres, tenths of a millimetre).
const char* const cSketchRewritePrecision = "0.0000";

/// aValue to aDecimals decimals as the user's number format writes it ("0.000" for 3), read back.
double RoundToDecimals(double aValue, int aDecimals)
{
  return StrToFloat(FormatFloat("0." + std::string(aDecimals, '0'), aValue));
}

} // namespace

void TToSw::SetSketchRoundingValue()
{
  // Cancel stores nothing: the user's value stays as it was.
  std::string Answer = "3";
  if (!InputQuery("Sketch Rounding Value", "Enter Number of decimals (Max is 9)", Answer))
    return;
  if (Answer.size() == 1 && Answer[0] >= '1' && Answer[0] <= '9')
  {
    // A value the settings did not take is not there for the next rounding: the command fails.
    if (FReg && !FReg->SetIntegerInRegistry(cSketchRoundingValueName, Answer[0] - '0'))
      throw Exception("The sketch rounding value " + Answer +
                      " was not stored: the settings could not be written");
  }
  else
    ShowMessage("Invalid input - must be a number between 1 and 9");
}

void TToSw::RoundPartCoordinates()
{
  // The reports are shown however the rounding ends.
  const TScopeExit Reports([this] { DisplayReportsInMessagePanel(FProductName); });
  if (!InitialiseSettings(true))
    return;
  std::shared_ptr<IModelDoc2> Assembly;
  GetAssemblyDoc(false, Assembly);
  if (!Assembly)
  {
    FErrorReportList->Add("Failed to get Assembly Doc for Synch Components To Sw");
    NotDone("Failed to get Assembly Doc for Synch Components To Sw");
    return;
  }
  if (Assembly->GetType() != swDocASSEMBLY)
    return;
  int Decimals =
      FReg ? FReg->GetIntegerFromRegistryExt(cSketchRoundingValueName, cDefaultRoundingDecimals)
           : cDefaultRoundingDecimals;
  // A stored value outside the range the input box allows is not used.
  if (Decimals < 1 || Decimals > cMaxRoundingDecimals)
    Decimals = cDefaultRoundingDecimals;
  FOrientationIsFront = OrientationFromAssembly(Assembly);
  GetBoardOutlineExtrusionDepth(Assembly);
  GetAssemblyPlaceList();
  const auto Math = FSwApp ? FSwApp->IGetMathUtility() : nullptr;
  const int Count = fSwPartPlacementList->Count();
  BeginProgress("Applying Rounding", Count);
  const TScopeExit End([] { EndProgress(); });
  int Rounded = 0;
  for (int i = 0; i < Count; ++i)
  {
    StepProgress();
    const auto Record = fSwPartPlacementList->GetPartRecordAs<TSwPartPlacementObject>(i);
    if (!Record || !Record->fSwComp)
      continue;
    // A component that cannot be moved is reported and the others are still rounded.
    bool Moved = false;
    try
    {
      const auto Current = Record->fSwComp->Transform2();
      TSwDoubles Transform = Current ? Current->ArrayData() : TSwDoubles{};
      CalcComponentTransform(Record->FTop, Transform, RoundToDecimals(Record->FX, Decimals),
                             RoundToDecimals(Record->FY, Decimals),
                             RoundToDecimals(FCopperThickness, Decimals), Record->FRotation);
      Moved = Math && !Transform.empty() &&
              Record->fSwComp->SetTransform2(Math->CreateTransform(Transform));
    }
    catch (const std::exception&)
    {
      Moved = false;
    }
    if (!Moved)
      FErrorReportList->Add("Failed to round : " + Record->FDes);
    else
      ++Rounded;
  }
  // The whole assembly moves: the user is told how much of it.
  FStatusReportList->Add("Rounded the positions of " + IntToStr(Rounded) + " components to " +
                         IntToStr(Decimals) + " decimals of a metre");
}

void TToSw::GetSelectedSketchElement()
{
  if (InitialiseSettings(true))
  {
    const auto Doc = FSwApp ? FSwApp->IActiveDoc2() : nullptr;
    const auto Sketch = Doc ? Doc->GetActiveSketch2() : nullptr;
    const auto Selection = Doc ? Doc->SelectionManager() : nullptr;
    const int Selected = Selection ? Selection->GetSelectedObjectCount2(-1) : 0;
    if (!Sketch)
    {
      FErrorReportList->Add("No sketch activated");
      NotDone("No sketch activated");
    }
    else if (Selected == 0)
      FErrorReportList->Add("No sketch elements selected");
    else if (Selected > 1)
      FErrorReportList->Add("More than one sketch element is selected");
    else
    {
      const auto Object = Selection->GetSelectedObject6(1, -1);
      std::shared_ptr<ISketchPoint> Point;
      if (const auto Line = std::dynamic_pointer_cast<ISketchLine>(Object);
          Line && Line->GetType() == swSketchLINE)
        Point = Line->GetStartPoint2();
      else if (const auto Arc = std::dynamic_pointer_cast<ISketchArc>(Object);
               Arc && Arc->GetType() == swSketchARC)
        Point = Arc->GetStartPoint2();
      if (!Point)
        FErrorReportList->Add("Only selected lines or arcs are supported");
      else if (FBoard && FSwFactor != 0)
        PcbJumpToLocation(FBoard, Point->X() / FSwFactor + FBoard->GetState_XOrigin(),
                          Point->Y() / FSwFactor + FBoard->GetState_YOrigin());
    }
  }
  DisplayReportsInMessagePanel(FProductName);
}

// ---- rounding of a sketch's coordinates

void TToSw::RoundSketchCoordinates()
{
  const TScopeExit End([this] { EndSwSession(); });
  if (!InitialiseSettings(true))
    return;
  if (FReg)
    FReg->GetIntegerFromRegistryExt("SketchRoundingValue", 3);
  const auto Doc = GetBoardMdocForImport();
  const auto Selection = Doc ? Doc->SelectionManager() : nullptr;
  if (!Selection || Selection->GetSelectedObjectCount2(-1) == 0)
  {
    MessageDlg("No Features are selected", mtInformation, {mbOK}, 0);
    return;
  }
  const auto Feature = std::dynamic_pointer_cast<IFeature>(Selection->GetSelectedObject6(1, -1));
  if (!Feature)
  {
    MessageDlg("Failed to get Selected Feature", mtInformation, {mbOK}, 0);
    return;
  }
  if (UpperCase(Feature->GetTypeName()) != "PROFILEFEATURE")
    return;
  const auto Sketches = Doc->SketchManager();
  Sketches->InsertSketch(true);
  if (const auto Sketch = Sketches->ActiveSketch())
    RoundCoordsInSketchElementsUsingList(Doc, Sketch);
}

void TToSw::RoundCoordsInSketchElementsUsingList(const std::shared_ptr<IModelDoc2>& aMdoc,
                                                 const std::shared_ptr<ISketch>& aSketch)
{
  if (!aMdoc || !aSketch)
    return;
  const auto Sketches = aMdoc->SketchManager();
  TDirectAdding Adding(Sketches);
  TBoardOutlineObjectList List;
  ReadSketchOutlines(aSketch, List, false, false);
  List.ApplyFactor(FSwFactor);
  List.ApplyPrecision(cSketchRewritePrecision);
  // A sketch whose segments could not all be deleted keeps its geometry as it was.
  if (DeleteAllSketchSegments(aMdoc, aSketch))
  {
    int xSign = 1, ySign = 1;
    GetSketchAxisSigns(aSketch, xSign, ySign);
    PlaceSketchElementsByKind(aMdoc, List, "Updating sketch elements", xSign, ySign);
    Adding.On();
  }
  Sketches->InsertSketch(true);
}

TSketchRoundedData TToSw::RoundCoordsInSketchElements(const std::shared_ptr<ISketch>& aSketch)
{
  TSketchRoundedData Rounded;
  if (!aSketch)
    return Rounded;
  Rounded.Lines = aSketch->GetLines2();
  Rounded.Arcs = aSketch->GetArcs2();
  // Every value but the leading kind of each record (7 values a line, 11 an arc).
  auto Round = [](TSwDoubles& aValues, size_t aRecord)
  {
    for (size_t i = 0; i < aValues.size(); ++i)
      if (i % aRecord != 0)
        aValues[i] = geometry_detail::ThroughFormat(cSketchRewritePrecision, aValues[i]);
  };
  Round(Rounded.Lines, 7);
  Round(Rounded.Arcs, 11);
  return Rounded;
}
