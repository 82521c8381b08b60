// The board part builder: one part per stack-up record (or one for the whole board), the board
// sub-assembly that holds them, the board part command's driver, and the placement and tagging of
// a board part in an assembly.
#include "platform/host/StatusBar.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Files.h"
#include "swbuilder/SendToSw.h"
#include "swlayer/SwAttributeLookup.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwDocUtils.h"
#include "swlayer/SwFeatureLookup.h"

namespace
{

/// The colour of a flex region's board profile.
constexpr int32_t cFlexRegionColour = 0x00FF0000;

// Drops the folder and the extension, so "Out\Core1.sldprt" gives "Core1". Components placed in an
// assembly are named with it, and so are layer parts in reports.
std::string BaseNameOf(const std::string& aFileName)
{
  return ChangeFileExt(ExtractFileName(aFileName), "");
}

} // namespace

// ---- the drivers

void TToSw::CreateOutlinePartOnly()
{
  // Held in a local because CreateBoardPart writes its own times into fStartTime and fEndTime.
  // CloseOutlinePartRun puts this value back for the total.
  const TDateTime Start = Now();
  try
  {
    ResetStackForBuild();
    if (InitialiseSettings(true))
    {
      RequireAssemblyFolder();
      RequireClosedBoardShape();
      RequireBoardDocumentsOfThisPcb(false);
      CreateBoardParts(true);
      StopRequested();
      MakeSolidWorksVisible();
    }
  }
  catch (...)
  {
    // An exception from any step still ends the session and shows the reports before it goes on to
    // the caller.
    CloseOutlinePartRun(Start);
    throw;
  }
  CloseOutlinePartRun(Start);
}

// Runs on both the normal and the exception path. ModalResult becomes mrOk on both, so a caller
// learns of a failure from the rethrown exception and not from this value.
void TToSw::CloseOutlinePartRun(TDateTime aStart)
{
  EndSwSession();
  fStartTime = aStart;
  fEndTime = Now();
  AddElapsedTimeToStatusReport("Total Elapsed Time");
  DisplayReportsInMessagePanel(FProductName);
  ModalResult = mrOk;
}

// Replaces the layer list with one read anew from FBoard, so changes made during an earlier build,
// such as the top and bottom set-up in CreateBoardPart, are not carried over.
void TToSw::ResetStackForBuild()
{
  fMultiLayerObjectList = TMultiLayerObjectList::CreateFromLsm(FBoard);
  // The region stacks are made afresh by each build, so that a second build on one link neither
  // doubles them nor scales them twice.
  if (fRigidFlexBoardStacks)
    fRigidFlexBoardStacks->Clear();
}

// aPlaceParts matters for a rigid-flex board only. That branch returns before the reuse test below
// because CreateRigidFlexBoardParts handles FReUsePcbPart itself, after steps that the region
// assemblies need in either case.
void TToSw::CreateBoardParts(bool aPlaceParts)
{
  if (fIsRigidFlexPcb)
  {
    CreateRigidFlexBoardParts();
    if (aPlaceParts)
      CreateRigidFlexAssembly(false);
    return;
  }
  // A reused board is not touched: every document the builder would save for it must be there.
  if (FReUsePcbPart && BoardDocumentsExist())
    return;
  CreateBoardPart();
}

// A single missing document makes the answer false, and the caller then builds the whole board
// again, not just the missing part. With no layer parts listed, the board document alone decides.
bool TToSw::BoardDocumentsExist() const
{
  const TBoardDocumentNames Names = BoardDocumentNames();
  if (!FileExists(Names.BoardDocument))
    return false;
  for (const auto& Part : Names.LayerParts)
    if (!FileExists(Part))
      return false;
  return true;
}

// ---- the boards of a rigid-flex board

void TToSw::CreateRigidFlexBoardParts()
{
  PopulateRigidFlexBoardShapes();
  if (!fRigidFlexBoardStacks || fRigidFlexBoardStacks->Count() == 0)
  {
    FErrorReportList->Add("Not a Rigid/Flex PCB or no Rigid/Flex PCBs found");
    return;
  }
  const auto& First = *fRigidFlexBoardStacks->First();
  for (const auto& Region : *fRigidFlexBoardStacks)
  {
    if (!Region->fIsFlex)
      continue;
    // A flex region starts at the height of its first copper layer in the first region's stack.
    if (Region->Count() > 0)
    {
      // Copied before the scaling loop below, while both regions are still in PCB units. If the
      // layer lies at 12 in the first region's stack, the flex record gets 12 and is then scaled
      // with its region. Done after the scaling, it would mix units.
      const auto& Record = Region->GetLayerRecord(0);
      Record->fLayerObjectOffset = First.GetLayerOffsetForLayer(Record->fUpperLayer);
    }
    Region->fPcbProfile->Colour = cFlexRegionColour;
  }
  for (const auto& Region : *fRigidFlexBoardStacks)
    if (!Region->fIsFlex)
      Region->fStackUp = suCustom;
  // Each region is scaled to metres once, whether its board is built or reused: the region
  // assemblies take their thicknesses and outlines from it.
  for (const auto& Region : *fRigidFlexBoardStacks)
    Region->ApplyFactorFromUnits(suVedidiPcbUnits, FSwFactor, suSolidWorksUnits);
  // The region assemblies are made again also when the region boards are reused.
  CloseRigidFlexParts();
  if (FReUsePcbPart)
    return;
  // A layer's tracks are missed only when no region's layer parts build them.
  std::map<TV6_Layer, std::string> Taken;
  // The one layer list is refilled with each region in turn, and CreateBoardPart builds whatever
  // it holds at that moment. TrackLayersTaken is asked straight after each build, before the next
  // pass replaces the list and clears fRecordsWithoutExtrusion.
  for (const auto& Region : *fRigidFlexBoardStacks)
  {
    fMultiLayerObjectList->PopulateFromMlObjectList(*Region);
    CreateBoardPart();
    for (const auto& [Layer, Missed] : TrackLayersTaken())
      TakeTrackLayer(Taken, Layer, Missed);
  }
  ReportTrackLayersWithoutPart(Taken);
}

// Needs the region stacks to be populated already, as it uses fRigidFlexBoardStacks without a null
// test. A region that cannot be placed is reported and passed over, and the assembly is saved with
// the others. A region listed as "R1" gets the attribute "R1_Attribute" and the component name
// "R1_SubAssembly".
void TToSw::CreateRigidFlexAssemblyDocument(const std::string& aFileName)
{
  std::shared_ptr<IModelDoc2> Assembly;
  SwNewAssembly(aFileName, Assembly);
  if (!Assembly)
    return;
  for (const auto& Region : *fRigidFlexBoardStacks)
  {
    const auto& Profile = *Region->fPcbProfile;
    const std::string Name = Profile.ListName;
    // The region assembly is taken from the assembly folder, not by its bare name, which the CAD
    // program would also look for in its working folder.
    const std::string File = FPcbAssemblyPath + Region->fRigidFlexAssemblyName;
    std::shared_ptr<IComponent2> Component;
    AddBoardPartToAssembly(Assembly, File, Component, true, 0, BaseNameOf(File));
    if (Component)
    {
      CloseSwDoc(File);
      SetBoardComponentProperties(Assembly, Component, Profile.ParameterValue,
                                  Name + "_" + "Attribute", Name + "_" + "SubAssembly", File);
    }
    else
      FErrorReportList->Add(std::string("Failed to place Board Outline Part") + " | " + File);
  }
  SwSave(Assembly);
}

// Has to run before the region documents are written. The board assembly that holds the regions is
// closed last, and also when there are no regions.
void TToSw::CloseRigidFlexParts()
{
  // A document is looked up by its file name but closed by the title it reports, since the two can
  // differ. A file that is not on disk is passed over without asking SolidWorks.
  const auto CloseIfOpen = [this](const std::string& aFile)
  {
    if (!FileExists(aFile) || !IsDocumentOpenByFileName(FSwApp, aFile))
      return;
    std::shared_ptr<IModelDoc2> Open;
    ActivateSwDoc(ExtractFileName(aFile), Open);
    if (Open)
      FSwApp->CloseDoc(Open->GetTitle());
  };
  for (const auto& Region : *fRigidFlexBoardStacks)
  {
    CloseIfOpen(Region->fPcbProfile->RigidFlexPartName);
    // The documents a region writes: its assembly and its board. Left open from an earlier run
    // they would keep the new ones from being saved under their names.
    CloseIfOpen(FPcbAssemblyPath + Region->fRigidFlexAssemblyName);
    CloseIfOpen(Region->fMultiLayerPartAssemblyName);
  }
  CloseSwDoc(FPcbAssemblyFileName);
}

// ---- the board part

void TToSw::CreateBoardPart()
{
  const TDateTime Start = Now();
  std::shared_ptr<IModelDoc2> OnePart;
  // The keys are record indexes of the current stack. Entries left from a previous region would be
  // read as belonging to this region's records.
  fRecordsWithoutExtrusion.clear();
  // Overwrites fStartTime and fEndTime with the times of this one board, so a caller that measures
  // a longer span must keep its own start.
  auto Finish = [&]
  {
    StatusBar_Clear();
    fStartTime = Start;
    fEndTime = Now();
    AddElapsedTimeToStatusReport("Time for Multi-layer Board Part configurations");
  };
  // With one part for the whole board, the document must exist before the features of the records
  // are added to it. In assembly mode the loop below makes a part for each record instead.
  if (!FBoardOutlineAsAssembly)
  {
    OnePart = NewBoardOutlinePart(FBoardPartFileName);
    if (!OnePart)
      return;
  }
  auto& Stack = *fMultiLayerObjectList;
  // Must come before the loops, as they take their length from Stack.Count(). With multi-layer
  // mode on, a stack of six records stays as it is, while a stack of one is set up as top and
  // bottom.
  if (!FMultiLayerMode || Stack.Count() == 1)
    Stack.SetUpForTopAndBottomMode();
  LayerStackToMessagesPanel();
  // A region's outline was already scaled by CreateRigidFlexBoardParts, and a second pass would
  // apply FSwFactor twice. The through holes below are fetched and scaled for both kinds of board.
  if (!fIsRigidFlexPcb)
  {
    GetBoardOutlineOnlyAndScale(FSwFactor);
    GetCutOutsAndScale(FSwFactor);
  }
  GetPadAndViaThroughHolesAndScale(FSwFactor);
  if (!Stack.fPcbProfile || Stack.fPcbProfile->IsEmpty())
  {
    FErrorReportList->Add("No Objects in Board Outline");
    return Finish();
  }
  // The documents go beside the PCB (or into the assembly folder): a folder that is missing is
  // made, else every save of the build would fail.
  if (const std::string Folder = ExtractFilePath(Stack.fMultiLayerPartAssemblyName);
      !Folder.empty() && !DirectoryExists(Folder))
    ForceDirectories(Folder);
  // Tested once for the whole board. The holes must be in the layer list before the first call of
  // CreateLayerPartFeatures, which is given the same answer for each record.
  const bool BlindAndBuried = BlindAndBuriedViaTest();
  if (BlindAndBuried)
    AddBlindAndBuriedViaHolesToMultiLayerObjectList(FSwFactor);

  if (FBoardOutlineAsAssembly)
  {
    std::shared_ptr<IModelDoc2> Open;
    ActivateSwDoc(ExtractFileName(Stack.fMultiLayerPartAssemblyName), Open);
    if (Open)
      FSwApp->CloseDoc(Open->GetTitle());
    for (int i = 0; i < Stack.Count(); ++i)
    {
      // A part that could not be created does not stop the loop: the reason is noted under the
      // record's index and the next record is tried.
      const auto Part = NewBoardOutlinePart(Stack.GetLayerRecord(i)->fLayerPartName);
      if (Part)
      {
        CreateLayerPartFeatures(Part, i, false, BlindAndBuried);
        SwSave(Part);
        DisplayReportsInMessagePanel(FProductName);
      }
      else
        fRecordsWithoutExtrusion[i] = "the layer part " +
                                      BaseNameOf(Stack.GetLayerRecord(i)->fLayerPartName) +
                                      " was not made";
      // A stop takes effect between two parts. The parts saved so far stay on disk, and the
      // assembly is not made.
      if (StopCheck())
        return Finish();
    }
    // The assembly opens the layer parts from their files, so it can be made only after the loop
    // has saved them.
    const auto Assembly = CreateBoardSubAssembly(Stack.fMultiLayerPartAssemblyName, Stack);
    if (!Assembly)
    {
      FErrorReportList->Add("Failed to create Assembly : " + FBoardPartFileName);
      return Finish();
    }
    if (fAddLayerConfigurations && FMultiLayerMode)
      CreateLayerPartConfigurations(Assembly);
    // CreateBoardSubAssembly has already saved the assembly, but before the configurations were
    // added, so it is saved again.
    SwSave(Assembly);
    // A rigid-flex board's regions are reported together, once all are built.
    if (!fIsRigidFlexPcb)
      ReportTrackLayersWithoutPart(TrackLayersTaken());
    DisplayReportsInMessagePanel(FProductName);
  }
  else
  {
    // Works from the last record to the first: with four records the features are made in the
    // order 3, 2, 1, 0.
    for (int i = Stack.Count() - 1; i >= 0; --i)
      CreateLayerPartFeatures(OnePart, i, false, BlindAndBuried);
    if (!fIsRigidFlexPcb)
      ReportTrackLayersWithoutPart(TrackLayersTaken());
    TSwInterfaceList Extrusions;
    GetLayerExtrusions(OnePart, Extrusions);
    ReportLayerAttributes(Extrusions);
    StatusBar_Clear();
    CreateFolderConfigurations(OnePart);
    StatusBar_SetText(2, "Setting Summary Info");
    SetSummaryInfo("MultiLayer PCB Outline Part", OnePart);
    // The document was first saved while it was still empty. This save, placed last, writes the
    // features, the configurations and the summary info.
    SwSave(OnePart);
  }
  Finish();
}

// Gives the new document its file name before any feature is added, so a name that cannot be
// written shows up before the long work starts. A null result means that no document could be
// created, and callers must test for it.
std::shared_ptr<IModelDoc2> TToSw::NewBoardOutlinePart(const std::string& aFileName)
{
  StatusBar_SetText(1, "PCB Part");
  StatusBar_SetText(2, "Setting up");
  try
  {
    // Closes a document left open under the same name, which could block the save below. An
    // exception here is reported and the build goes on.
    if (FSwApp)
      FSwApp->CloseDoc(ExtractFileName(aFileName));
  }
  catch (const std::exception& E)
  {
    FErrorReportList->Add(std::string("Exception closing previous Outline Part : ") + E.what());
  }
  std::shared_ptr<IModelDoc2> Doc;
  try
  {
    SwNewPart(Doc);
  }
  catch (const std::exception& E)
  {
    FErrorReportList->Add(std::string("Exception creating Board Outline Part : ") + E.what());
  }
  if (!Doc)
    return nullptr;
  if (!std::dynamic_pointer_cast<IPartDoc>(Doc))
  {
    MessageDlg(std::string("The product requires Windows XP or more recent windows versions") +
                   "\n\r" + "If you are not running any of these contact Tessarynth" + "\n\r" +
                   "The new document is not a part document",
               mtError, TMsgDlgButtons{mbYes, mbNo}, 0);
    return Doc;
  }
  // Set only when one part holds the whole board. With a part per record, several documents would
  // otherwise be given the same title. A refused title is reported and does not stop the build.
  if (!FBoardOutlineAsAssembly && !Doc->SetTitle2("Board Outline Part"))
    FErrorReportList->Add(std::string("Failed to set Sw Document Title : ") + "Board Outline Part");
  if (!SwSaveAs(Doc, aFileName))
  {
    // The board part is the build's work: a part that cannot be written under its name (held
    // by a document open in SolidWorks) fails the build.
    FErrorReportList->Add("Failed to save Outline Part before placing outlines : " + aFileName);
    NotDone("Failed to save Outline Part before placing outlines : " + aFileName);
  }
  return Doc;
}

// Null means that the assembly document could not be made. A part that cannot be placed is only
// reported, so a non-null result does not prove that each record has its component.
std::shared_ptr<IModelDoc2> TToSw::CreateBoardSubAssembly(const std::string& aAssemblyName,
                                                          TMultiLayerObjectList& aStack)
{
  std::shared_ptr<IModelDoc2> Assembly;
  SwNewAssembly(aAssemblyName, Assembly);
  if (!Assembly)
    return nullptr;
  for (int i = 0; i < aStack.Count(); ++i)
  {
    const auto& Record = aStack.GetLayerRecord(i);
    const std::string File = Record->fLayerPartName;
    const std::string Name = BaseNameOf(File);
    std::shared_ptr<IComponent2> Component;
    // The offset is 0 for each part, so placing does not stack the layers: nothing in this loop
    // moves one above another.
    AddBoardPartToAssembly(Assembly, File, Component, true, 0, Name);
    if (Component)
    {
      CloseSwDoc(File);
      // Record 0 gets a fixed attribute name that does not depend on its file, so it can be found
      // again under that name. Another record, with the file "Core2.sldprt", gets
      // "Core2_Attribute".
      SetBoardComponentProperties(Assembly, Component, Record->fLayerObjectParamValue,
                                  i == 0 ? std::string("SwPrimaryBoardOutlineSubPartAttribute")
                                         : Name + "_" + "Attribute",
                                  Name, File);
    }
    else
      FErrorReportList->Add(std::string("Failed to place Board Outline Part") + " | " + File);
  }
  SwSave(Assembly);
  return Assembly;
}

// Picks out the board's own extrusions by the element name in their attribute, so other extrusions
// in the part are left out. Results are appended to aList without clearing it, with the
// "Extrusion" features before the "Boss" ones and not in stack order.
void TToSw::GetLayerExtrusions(const std::shared_ptr<IModelDoc2>& aDoc, TSwInterfaceList& aList)
{
  for (const char* Type : {"Extrusion", "Boss"})
  {
    TSwInterfaceList Features;
    GetFeaturesByTypeName(aDoc, Type, Features);
    for (const auto& Entry : Features)
    {
      const std::string Element = GetEntityAttributeParameterValue(FAttDef, Entry, "SwElementName");
      if (Element == "PcbOutlineFeature" || Element == "PcbMultiLayerCoreOrPrepreg")
        aList.push_back(Entry);
    }
  }
}

void TToSw::ReportLayerAttributes(const TSwInterfaceList& aFeatures)
{
  FStatusReportList->Add("Layer Attribute Summary");
  for (const auto& Feature : aFeatures)
  {
    const auto Attribute = FindEntityAttribute(FAttDef, Feature);
    if (!Attribute)
      continue;
    const std::string Param = GetAttributeParameterValue(Attribute, "SwMultiLayerFeatureName");
    const int Index = fMultiLayerObjectList->GetIndexFromLayerObjectParam(Param);
    // A parameter that matches no record gives a negative index. The line is still written, with a
    // via count of 0.
    const int Vias = Index >= 0 ? fMultiLayerObjectList->GetLayerRecord(Index)->fLayerViaCount : 0;
    FStatusReportList->Add(Attribute->GetName() + " | " + Param + " | " +
                           GetAttributeParameterValue(Attribute, "SwMultiLayerFeatureType") +
                           " | " + GetAttributeParameterValue(Attribute, "UpperLayerName") + " | " +
                           GetAttributeParameterValue(Attribute, "LowerLayerName") +
                           " | Via Hole Count " + IntToStr(Vias));
  }
}

// ---- a board part in an assembly

void TToSw::AddBoardPartToAssembly(const std::shared_ptr<IModelDoc2>& aAssembly,
                                   const std::string& aFileName,
                                   std::shared_ptr<IComponent2>& aComponent, bool aSubPart,
                                   double aYOffset, const std::string&)
{
  // Null is how callers learn that the part was not placed, so an old value must not survive an
  // early return.
  aComponent = nullptr;
  StatusBar_SetText(2, (aSubPart ? "Placing sub-part : " : "Placing board outline part : ") +
                           aFileName);
  std::shared_ptr<IModelDoc2> Part;
  // AddComponent4 needs the file to be loaded in SolidWorks already. The extension must equal
  // FAssemblyExt exactly, including case, for the file to be opened as an assembly; anything else
  // is opened as a part. Callers close the document again once it is placed.
  SwOpen(aFileName, ExtractFileExt(aFileName) == FAssemblyExt ? swDocASSEMBLY : swDocPART, Part);
  if (!Part)
  {
    FErrorReportList->Add("Failed to Open Board Outline Part" + aFileName);
    return;
  }
  try
  {
    std::shared_ptr<IModelDoc2> Active;
    // Opening the part can make it the active document, so the assembly is activated again before
    // the insert.
    ActivateSwDoc(aAssembly->GetTitle(), Active);
    if (const auto Assembly = std::dynamic_pointer_cast<IAssemblyDoc>(aAssembly))
      aComponent = Assembly->AddComponent4(aFileName, "Default", 0, 0, 0);
  }
  catch (const std::exception& E)
  {
    FErrorReportList->Add(std::string("Exception placing board outline part : ") + E.what());
  }
  if (!aComponent)
  {
    FErrorReportList->Add("Failed to place PCB Part " + aFileName);
    return;
  }
  const auto Transform = aComponent->Transform2();
  // In a SolidWorks transform array, elements 0 to 8 are the rotation and 9 to 11 the translation
  // in metres. Only the translation is replaced: an aYOffset of 0.0016 puts the component at y =
  // -0.0016. Without a full array or the math utility, the component stays where it was inserted
  // and still counts as placed.
  TSwDoubles T = Transform ? Transform->ArrayData() : TSwDoubles{};
  const auto Math = FSwApp ? FSwApp->IGetMathUtility() : nullptr;
  if (T.size() >= 12 && Math)
  {
    T[9] = 0;
    T[10] = -aYOffset;
    T[11] = 0;
    aComponent->SetTransform2(Math->CreateTransform(T));
  }
}

// Each step has its own try block, so one that fails is reported and the later ones still run. The
// result is true in either case, and failures are found in the error report. An empty
// aComponentName skips the renaming, and an empty aInstanceName skips the attribute.
bool TToSw::SetBoardComponentProperties(const std::shared_ptr<IModelDoc2>& aAssembly,
                                        const std::shared_ptr<IComponent2>& aComponent,
                                        const std::string& aElementName,
                                        const std::string& aInstanceName,
                                        const std::string& aComponentName,
                                        const std::string& aFileName)
{
  const auto Assembly = std::dynamic_pointer_cast<IAssemblyDoc>(aAssembly);
  try
  {
    if (!aComponentName.empty() && aComponent->Select4(false, 0))
      aComponent->SetName2(aComponentName);
  }
  catch (const std::exception& E)
  {
    FErrorReportList->Add(std::string("Exception setting Board Part Feature Mgr. name") + " | " +
                          E.what());
  }
  try
  {
    aComponent->SetReferencedConfiguration("Default");
  }
  catch (const std::exception& E)
  {
    FErrorReportList->Add(std::string("Exception setting default configuration : ") + E.what());
  }
  try
  {
    // CompConfigProperties4 acts on the current selection, so the component is selected again,
    // alone, just before the call.
    if (aComponent->Select4(false, 0) && Assembly &&
        !Assembly->CompConfigProperties4(2, 1, true, false, "", false))
      FErrorReportList->Add(std::string("Failed to assign Comp Config Properties for ") + "PCB");
  }
  catch (const std::exception& E)
  {
    FErrorReportList->Add(std::string("Exception assigning Comp Config Properties for  : ") +
                          "PCB" + " | " + E.what());
  }
  if (!aInstanceName.empty())
  {
    try
    {
      std::string Message;
      // The instance name goes before the element name here, the reverse of this method's own
      // parameter order. Both are strings, so the compiler would not notice a swap.
      if (!CreateComponentAttribute(FAttDef, aAssembly, aComponent, aInstanceName, aElementName,
                                    aComponentName, aFileName, "", "", "", Message))
        FErrorReportList->Add("failed to add attribute data to PCB Part : " + Message);
    }
    catch (const std::exception& E)
    {
      FErrorReportList->Add(std::string("Exception assigning PCB Part attribute : ") + E.what());
    }
  }
  try
  {
    // Fixing also acts on the selection. It holds the component at the position that
    // AddBoardPartToAssembly gave it, so it must follow the placement.
    if (aComponent->Select4(false, 0) && Assembly)
      Assembly->FixComponent();
  }
  catch (const std::exception& E)
  {
    FErrorReportList->Add(std::string("Exception fixing PCB Part : ") + E.what());
  }
  try
  {
    // Comes last so that the rebuild takes in the configuration, the attribute and the fixing done
    // above.
    aAssembly->ForceRebuild3(true);
  }
  catch (const std::exception& E)
  {
    FErrorReportList->Add(std::string("Exception on Force Rebuild after placing PCB Part : ") +
                          E.what());
  }
  return true;
}
