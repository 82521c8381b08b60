// The product assembly: the driver of the assembly command, the request's placement list, the new
// assembly with its board part, components, configurations and summary, and the part of the
// selected component.
#include "platform/host/StatusBar.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Files.h"
#include "swbuilder/SendToSw.h"
#include "swlayer/SwModelUtils.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

// ---- the driver

void TToSw::CreateSwAssembly()
{
  fStartTime = Now();
  // The guard is set before the first step that can leave, so CloseAssemblyRun ends the session
  // and shows the reports on every way out, including an early return and an exception.
  const TScopeExit Closing([this] { CloseAssemblyRun(); });
  ResetStackForBuild();
  if (!InitialiseSettings(true))
  {
    DisplayReportsInMessagePanel(FProductName);
    return;
  }
  RequireAssemblyFolder();
  RequireClosedBoardShape();
  RequireBoardDocumentsOfThisPcb(true);
  // Both documents are closed before the build writes files of the same names, since a copy left
  // open from an earlier run would stand in the way of the save.
  CloseSwDoc(FPcbAssemblyFileName);
  CloseSwDoc(FBoardPartFileName);
  // The order counts from here on: CreateAutoParts walks the placement list built here, and
  // CreateAssembly gives up when the board part made further down is not on disk.
  CreatePartPlacementListFromPcbExt();
  CreateAutoParts(false);
  if (FPdmSupport && FDoCopyPartsForPdmSupport)
    CopyPartsForPdmSupport();
  // A stop is looked for between the long steps. Part files finished by then stay on disk, and the
  // guard still closes the run.
  if (StopRequested())
    return;
  CreateBoardParts(false);
  if (StopRequested())
    return;
  if (fIsRigidFlexPcb)
    CreateRigidFlexAssembly(true);
  else
    CreateAssembly(FPcbAssemblyFileName, FBoardPartFileName);
}

// Called from the guard in CreateSwAssembly, possibly while an exception is already on its way
// out. A failing CAD call is therefore caught and reported here, so that it neither escapes nor
// keeps the session end, the elapsed time and the reports from following.
void TToSw::CloseAssemblyRun()
{
  try
  {
    // FSwApp is still empty when the settings or the connection failed, hence the test before
    // control is handed to the user.
    if (FSwApp && !FSwApp->GetUserControl())
      FSwApp->SetUserControl(true);
    MakeSolidWorksVisible();
  }
  catch (const std::exception& E)
  {
    FErrorReportList->Add(E.what());
  }
  EndSwSession();
  fEndTime = Now();
  AddElapsedTimeToStatusReport("Total Elapsed Time");
  DisplayReportsInMessagePanel(FProductName);
  // The request closes with mrOk after a stop or a failure too; what went wrong is told by the
  // reports alone.
  ModalResult = mrOk;
}

// Builds the list in three steps whose order matters: vault parts are fetched first, then the list
// is prepared, then its lengths are multiplied by FSwFactor. The scaling belongs to a freshly
// prepared list; a second call on the same list would apply the factor twice.
void TToSw::CreatePartPlacementListFromPcbExt()
{
  // A failed login leaves the parts of the part folders for the rest of the request.
  if (FUsePdmVault)
  {
    if (PdmLogin())
      CopyPartsFromPdmVault();
    else
      FUsePdmVault = false;
  }
  PrepareGlobalPlacementList(false);
  ScalePlacementList(FSwFactor);
}

// ---- the assembly of automatic parts for a bill of materials

namespace
{
/// The body type of solids in GetBodies2.
constexpr int cSolidBodies = 0;
} // namespace

// Opens the assembly and looks at the direct children of its root until one is a part with a solid
// body. A missing file, a failed open and an assembly of empty parts all give false, and the
// caller then replaces the file without asking.
bool TToSw::AssemblyPlacesASolid(const std::string& aFileName)
{
  if (!FileExists(aFileName))
    return false;
  std::shared_ptr<IModelDoc2> Assembly;
  SwOpen(aFileName, swDocASSEMBLY, Assembly);
  std::vector<std::shared_ptr<IComponent2>> Children;
  int Count = 0;
  if (Assembly)
    GetRootComponentChildren(Assembly, Children, Count);
  const bool Solid = std::any_of(Children.begin(), Children.end(),
                                 [](const std::shared_ptr<IComponent2>& aChild)
                                 {
                                   // A child without a loaded model gives an empty pointer, and
                                   // the cast of a subassembly does too; neither counts as a
                                   // solid.
                                   const auto Part = std::dynamic_pointer_cast<IPartDoc>(
                                       aChild ? aChild->GetModelDoc() : nullptr);
                                   return Part && !Part->GetBodies2(cSolidBodies, false).empty();
                                 });
  CloseSwDoc(aFileName);
  return Solid;
}

// Builds the product assembly from empty parts, so that it carries the components and their
// parameters for a bill of materials but no geometry. It goes the way of CreateSwAssembly, with
// the automatic parts made as dummies and a plain outline part for the board.
void TToSw::CreateDummySwAssembly()
{
  fStartTime = Now();
  // Unlike CloseAssemblyRun, this guard neither shows SolidWorks nor sets ModalResult; the end of
  // the method shows the program once the assembly is complete.
  const TScopeExit Closing(
      [this]
      {
        EndSwSession();
        fEndTime = Now();
        AddElapsedTimeToStatusReport("Total Elapsed Time");
        DisplayReportsInMessagePanel(FProductName);
      });
  ResetStackForBuild();
  if (!InitialiseSettings(true))
  {
    DisplayReportsInMessagePanel(FProductName);
    return;
  }
  RequireAssemblyFolder();
  RequireBoardDocumentsOfThisPcb(true);
  // The product assembly a build made holds the placed model: it is replaced by one of empty
  // parts only when the user says so.
  if (AssemblyPlacesASolid(FPcbAssemblyFileName) &&
      MessageBox("The assembly " + FPcbAssemblyFileName +
                     " exists. Replace it with a virtual BOM assembly?",
                 FProductName, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
  {
    // No is the default button, and every answer but Yes keeps the existing assembly.
    FStatusReportList->Add("Virtual BOM assembly not made, the assembly is kept : " +
                           FPcbAssemblyFileName);
    return;
  }
  try
  {
    FSwApp->CloseDoc(FBoardName + FAssemblyExt);
  }
  catch (const std::exception& E)
  {
    FErrorReportList->Add("Exception closing assembly : " + FBoardName + FAssemblyExt + " | " +
                          E.what());
  }
  // Every component gets an automatic part, and the document parameters are written.
  fUseAutoPartsOnly = true;
  FPdmSupport = true;
  // The empty board is one part document: a board built as an assembly has an assembly's name,
  // under which a part cannot be saved.
  if (FBoardOutlineAsAssembly)
  {
    // The flag is cleared before the names are asked for again, so that the new name is that of a
    // part document.
    FBoardOutlineAsAssembly = false;
    FBoardPartFileName = BoardDocumentNames().BoardDocument;
  }
  CreatePartPlacementListFromPcbExt();
  CreateAutoParts(true);
  if (!NewBoardOutlinePart(FBoardPartFileName))
    return;
  // The file itself is looked for as well, because PlaceBoardPart is given a file name and not the
  // open document.
  if (!FileExists(FBoardPartFileName))
  {
    FErrorReportList->Add("Outline Part does not exist " + FBoardPartFileName);
    return;
  }
  std::shared_ptr<IModelDoc2> Assembly;
  SwNewAssembly(FPcbAssemblyFileName, Assembly);
  if (!Assembly)
  {
    FErrorReportList->Add("Failed to Create Assembly");
    return;
  }
  PlaceBoardPart(Assembly, FBoardPartFileName, "BoardOutlinePart", "SwBoardOutlinePartAttribute",
                 "PCB");
  PlaceComponents(Assembly, *FPartPlacementList);
  if (StopRequested())
    return;
  AddDocParametersToAssembly(Assembly);
  SetSummaryInfo("PCB Assembly", Assembly);
  if (!FSwApp->GetUserControl())
    FSwApp->SetUserControl(true);
  MakeSolidWorksVisible();
  StatusBar_SetText(1, "Saving Assembly");
  StatusBar_SetText(2, FBoardName + FAssemblyExt);
  SwSaveAs(Assembly, FPcbAssemblyFileName);
}

// ---- the assembly

void TToSw::CreateAssembly(const std::string& aAssemblyFileName, const std::string& aBoardFileName)
{
  const std::string& BoardFile = aBoardFileName;
  // Checked before a new assembly is opened, so that a missing board leaves no empty document
  // behind.
  if (!FileExists(BoardFile))
  {
    FErrorReportList->Add("Outline Part does not exist " + BoardFile);
    return;
  }
  std::shared_ptr<IModelDoc2> Assembly;
  SwNewAssembly(aAssemblyFileName, Assembly);
  if (!Assembly)
  {
    FErrorReportList->Add(std::string("Failed to Create Assembly") + " : " + aAssemblyFileName);
    return;
  }
  SetAssemblySwOptions(Assembly);
  PlaceBoardPart(Assembly, BoardFile, "BoardOutlinePart", "SwBoardOutlinePartAttribute", "PCB");
  if (StopRequested())
    return;
  PlaceComponents(Assembly, *FPartPlacementList);
  if (StopRequested())
    return;
  if (FPdmSupport)
    AddDocParametersToAssembly(Assembly);
  // The board part's configurations depend on those of the assembly: FDoPcbPartConfigs has no
  // effect here while FDoAssemblyConfigs is off.
  if (FDoAssemblyConfigs)
  {
    CreateAssemblyConfigurations(Assembly);
    if (FDoPcbPartConfigs)
      CreatePcbPartConfigurations(Assembly);
  }
  SetSummaryInfo("PCB Assembly", Assembly);
  SwSaveAs(Assembly, aAssemblyFileName);
}

// ---- the assemblies of a rigid-flex board

void TToSw::CreateRigidFlexAssembly(bool aPlaceParts)
{
  // Without regions there is nothing to assemble (the region boards reported why).
  if (!fRigidFlexBoardStacks || fRigidFlexBoardStacks->Count() == 0)
    return;
  // The placement list was already multiplied by FSwFactor, so the reciprocal is passed to lead
  // back to the board's own units: a factor of 0.001 would give 1000 here.
  if (aPlaceParts)
    AssignComponentsToRigidFlexBoards(1 / FSwFactor);
  std::unordered_set<std::string> PartsWritten;
  // The member points at a local set shared by all regions of this run; the guard clears it on
  // every return, so that no later call follows a dangling pointer.
  fRegionPartsWritten = &PartsWritten;
  const TScopeExit Written([this] { fRegionPartsWritten = nullptr; });
  for (int i = 0; i < fRigidFlexBoardStacks->Count(); ++i)
  {
    const auto& Region = *fRigidFlexBoardStacks->Items(i);
    const std::string File = FPcbAssemblyPath + Region.fRigidFlexAssemblyName;
    // The region stacks are in metres already (CreateRigidFlexBoardParts).
    FCopperThickness = Region.fCommonCopperThickness;
    // CalcBoardThickness needs a place for the total, which is not used here. The thickness
    // members are loaded anew on each pass with the values of the region in hand.
    double Total = 0;
    Region.CalcBoardThickness(FBoardThickness, Total);
    std::shared_ptr<IModelDoc2> Assembly;
    SwNewAssembly(File, Assembly);
    // One region without an assembly ends the whole run: the regions saved before it stay, but the
    // document of the whole board is not made.
    if (!Assembly)
    {
      FErrorReportList->Add("Failed to Create Assembly");
      return;
    }
    fMultiLayerObjectList->PopulateFromMlObjectList(Region);
    SetAssemblySwOptions(Assembly);
    PlaceRigidFlexBoard(Assembly, i, aPlaceParts);
  }
  CreateRigidFlexAssemblyDocument(FPcbAssemblyFileName);
}

// The profile's name serves as component name, attribute stem and filter for the parts. A region
// "Flex1" gets the attribute "Flex1Attribute" and the records whose fBoardRegion is exactly
// "Flex1", letter case included.
void TToSw::PlaceRigidFlexBoard(const std::shared_ptr<IModelDoc2>& aAssembly, int aIndex,
                                bool aPlaceParts)
{
  const auto& Region = *fRigidFlexBoardStacks->Items(aIndex);
  const std::string Name = Region.fPcbProfile->ListName;
  PlaceBoardPart(aAssembly, Region.fMultiLayerPartAssemblyName, Name, Name + "Attribute", Name);
  if (aPlaceParts)
  {
    TPartPlacementObjectList OnRegion;
    // The partial list takes over the units of the full one, since its records carry lengths in
    // those units.
    OnRegion.fUnits = FPartPlacementList->fUnits;
    for (int i = 0; i < FPartPlacementList->Count(); ++i)
      if (const auto& Record = FPartPlacementList->GetPartRecord(i);
          Record && Record->Extra().fBoardRegion == Name)
        OnRegion.Add(Record);
    if (OnRegion.Count() == 0)
      FStatusReportList->Add("No parts to place for Board : " + Name);
    else
      PlaceComponents(aAssembly, OnRegion);
  }
  SwSave(aAssembly);
}

void TToSw::SetAssemblySwOptions(const std::shared_ptr<IModelDoc2>& aMdoc)
{
  try
  {
    FSwApp->SetUserPreferenceToggle(swExtRefUpdateCompNames, false);
  }
  catch (const std::exception& E)
  {
    FErrorReportList->Add("Exception turning off Update Component Names in System Options - "
                          "External References | " +
                          std::string(E.what()));
  }
  // Each option has a try of its own, so one that SolidWorks refuses is reported and the next is
  // still set.
  const auto SwitchOff = [&](int aToggle, const std::string& aWhat)
  {
    try
    {
      aMdoc->SetUserPreferenceToggle(aToggle, false);
    }
    catch (const std::exception& E)
    {
      FErrorReportList->Add("Exception setting System Options setting for " + aWhat + ": " +
                            E.what());
    }
  };
  SwitchOff(swDisplayOrigins, "Display Origins");
  SwitchOff(swDisplayPlanes, "Display Planes");
  // The setting is read back rather than taken as set, since the call above may have failed. The
  // warning is given for the two tree displays that need components renamed.
  if (FSwApp->GetUserPreferenceToggle(swExtRefUpdateCompNames) &&
      (FFeatureTreeDisplay == ftDes || FFeatureTreeDisplay == ftFootprint))
    FStatusReportList->Add("Warning - System Options>External References>Update Component Names "
                           "when Documents are Replaced is checked - Parts will not be renamed in "
                           "the Feature Manager");
}

void TToSw::CreateAssemblyConfigurations(const std::shared_ptr<IModelDoc2>& aAssembly)
{
  // SolidWorks does not delete the configuration that is showing, so Default is shown before an
  // old PcbOnly is removed.
  aAssembly->ShowConfiguration2("Default");
  StatusBar_SetText(1, "Assembly Configurations");
  StatusBar_SetText(3, "Suppressing Components");
  if (aAssembly->GetConfigurationByName("PcbOnly"))
    aAssembly->DeleteConfiguration2("PcbOnly");
  if (aAssembly->AddConfiguration2("PcbOnly", "PCB Only", "View of Pcb Without Components", true,
                                   true, true, true, 0))
    SetComponentReferencedConfiguration(aAssembly, "PCB", "Default");
  // Adding a configuration makes it the active one, so Default is shown again for the steps that
  // follow.
  aAssembly->ShowConfiguration2("Default");
  StatusBar_Clear();
}

// ---- the part of the selected component

void TToSw::GetSolidWorksPartNameForSelectedComponent(std::string& aPartName)
{
  InitialiseSettings(false);
  CreatePartPlacementListFromPcbExt();
  aPartName = PartNameForSelectedComponent();
  // An empty name is the caller's sign that nothing was found; the same is reported for the user.
  if (aPartName.empty())
    FErrorReportList->Add("No part found for selected component");
  DisplayReportsInMessagePanel(FProductName);
}
