// The frame of a request that reads the model back into the PCB: connection, a new PCB when asked
// for, the board part, the product assembly, the orientation the board was built in, one placement
// step, the tree refresh and the closing of the request however it ends.
#include "platform/host/StatusBar.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "swbuilder/SendToSw.h"
#include "swlayer/SwAttributeLookup.h"

namespace
{

/// Rotation elements of a sketch's model-to-sketch transform that tell the board's plane.
bool SketchOnFrontPlane(const TSwDoubles& T)
{
  if (T.size() < 9)
    return true;
  if (T[0] == 1 && T[4] == 1)
    return true;
  if (T[0] == 1 && T[5] == 1 && T[7] == -1)
    return false;
  return true;
}

/// The first tagged component of an assembly that plays aRole; empty when none.
std::shared_ptr<IComponent2> FirstTaggedOfRole(const std::shared_ptr<IAttributeDef>& aDef,
                                               const std::shared_ptr<IModelDoc2>& aAssembly,
                                               TTaggedComponentRole aRole)
{
  TSwInterfaceList Attributes;
  GetModelAttributes(aAssembly, Attributes);
  for (const auto& Entry : Attributes)
    if (const auto Tag = std::dynamic_pointer_cast<IAttribute>(Entry))
      if (auto Owner = std::dynamic_pointer_cast<IComponent2>(Tag->GetEntity());
          Owner && TaggedComponentRole(aDef, Owner) == aRole)
        return Owner;
  return nullptr;
}

} // namespace

bool TToSw::OrientationFromBoardPart(const std::shared_ptr<IModelDoc2>& aBoardPart)
{
  bool InAssembly = false;
  const auto Extrusion = FindOutlineExtrusionInDoc(aBoardPart, FAttDef, InAssembly);
  const auto Sketch = Extrusion ? GetProfileSketch(Extrusion) : nullptr;
  if (!Sketch)
    return true;
  const auto Transform = Sketch->ModelToSketchTransform();
  const bool Front = SketchOnFrontPlane(Transform ? Transform->ArrayData() : TSwDoubles{});
  FStatusReportList->Add(Front ? "Orientation read from Board Outline : Default"
                               : "Orientation read from Board Outline : Classic");
  return Front;
}

bool TToSw::OrientationFromAssembly(const std::shared_ptr<IModelDoc2>& aAssembly)
{
  const TDateTime Start = Now();
  bool Panel = false;
  auto BoardPart = GetBoardOrPanelPartDoc(aAssembly, Panel);
  // A rigid-flex model keeps its boards in the assemblies of the board regions: the first
  // region's board tells, all being built alike.
  if (!BoardPart)
    if (const auto Region = FirstTaggedOfRole(FAttDef, aAssembly, TTaggedComponentRole::tcRegion))
      if (const auto Board =
              FirstTaggedOfRole(FAttDef, Region->GetModelDoc(), TTaggedComponentRole::tcBoard))
        BoardPart = GetBoardOrPanelPartDoc(Board->GetModelDoc(), Panel);
  bool Front = true;
  if (BoardPart)
    Front = OrientationFromBoardPart(BoardPart);
  else
    FErrorReportList->Add(
        "Failed to get Board Part for Orientation test, assuming Front Orientation");
  StatusBar_SetText(2, "");
  fStartTime = Start;
  fEndTime = Now();
  AddElapsedTimeToStatusReport("Time for Orientation Test");
  return Front;
}

void TToSw::ImportDataFromSw(const TSwImportOptions& aOptions)
{
  // The user declined to read the model in front: the request's later steps read nothing either.
  if (fModelReadDeclined)
    return;
  const TDateTime Start = Now();
  // The closing of the request, however it ends.
  const TScopeExit Close(
      [this, Start]
      {
        if (fNewPcbRequest)
          ReportNewPcb();
        fNewPcbRequest = false;
        FSyncAssembly = nullptr;
        EndSwSession();
        fStartTime = Start;
        fEndTime = Now();
        AddElapsedTimeToStatusReport("Update Time");
        DisplayReportsInMessagePanel(FProductName);
      });

  if (aOptions.CreateNewPcb ? !InitialiseNewPcbRequest() : !InitialiseSettings(true))
    return;
  fNewPcbRequest = aOptions.CreateNewPcb;
  if (const auto Active = FSwApp->IActiveDoc2())
    FStatusReportList->Add("Active Sw Document : " + Active->GetTitle());
  if (aOptions.BoardOutline || aOptions.MountingHoles || aOptions.CutOuts)
  {
    bool Failed = false;
    ImportBoardPart(aOptions.BoardOutline, aOptions.CutOuts, aOptions.MountingHoles,
                    aOptions.CreateNewPcb, Failed);
    if (Failed)
      return;
  }

  if (!aOptions.ComponentsFromSw && !aOptions.ComponentsToSw && !aOptions.ShowPlacementDiffs)
    return;
  std::shared_ptr<IModelDoc2> Assembly;
  GetAssemblyDoc(false, Assembly);
  if (!Assembly)
  {
    FErrorReportList->Add("Failed to get Assembly document for Synching components");
    if (!aOptions.BoardPartRead)
      NotDone("Failed to get Assembly document for Synching components");
    return;
  }
  if (Assembly->GetType() != swDocASSEMBLY)
    return;
  FSyncAssembly = Assembly;
  FOrientationIsFront = OrientationFromAssembly(Assembly);

  if (aOptions.ComponentsFromSw)
    UpdatePcbPlacementFromAssembly();
  else if (aOptions.ComponentsToSw)
  {
    if (!PrepareFor3dExport())
      return;
    UpdateAssemblyPlacementFromPcb(Assembly);
  }
  else
    ShowAssemblyPlacementDiffs();

  if (!FSwApp)
    return;
  if (const auto Active = FSwApp->IActiveDoc2(); Active && !FRunRemote)
    if (const auto Features = Active->FeatureManager())
      Features->UpdateFeatureTree();
}
