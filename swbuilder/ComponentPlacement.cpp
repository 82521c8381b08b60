// Placement of the board part and the component parts into the product assembly: the board at the
// origin, the components in designator order by one bulk insertion or one at a time, each at the
// transform of its PCB place, named in the feature tree, tagged and optionally fixed.
#include "board3d/MultiLayerObjectList.h"
#include "board3d/ReaderSupport.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/PcbNames.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Files.h"
#include "swbuilder/DesignatorIndex.h"
#include "swbuilder/SendToSw.h"
#include "swlayer/BuiltHeights.h"
#include "swlayer/SwAttributeUtils.h"
#include "swlayer/SwCoordinateSystems.h"
#include "swlayer/SwDocUtils.h"
#include "swlayer/SwModelUtils.h"

#include <numbers>
#include <unordered_map>
#include <unordered_set>

namespace
{

/// Messages-panel image of a component that could not be tagged.
constexpr int cTagProblemImage = 175;

// Folds case so that two spellings of one path, such as "R1.sldprt" and "r1.SLDPRT", give one key
// in the sets of files and models already handled.
std::string UpperKey(const std::string& aText)
{
  return UpperCase(aText);
}

/// New documents of a type get no windows until the returned guard ends (also when the work
/// raises); the program is read at that time, as the run may have ended it.
auto HideNewDocuments(const std::shared_ptr<ISldWorks>& aSw, int aType)
{
  aSw->DocumentVisible(false, aType);
  // The guard holds the caller's pointer by reference, so that pointer must outlive it. Passing
  // the member FSwApp meets this; a temporary would not.
  return TScopeExit(
      [&aSw, aType]
      {
        if (aSw)
          aSw->DocumentVisible(true, aType);
      });
}

} // namespace

// ---- the board part

void TToSw::PlaceBoardPart(const std::shared_ptr<IModelDoc2>& aAssembly,
                           const std::string& aFileName, const std::string& aElementName,
                           const std::string& aInstanceName, const std::string& aComponentName)
{
  // Checked before the feature tree is touched, so a missing file costs an entry in the error
  // report and leaves the assembly as it was.
  if (!FileExists(aFileName))
  {
    FErrorReportList->Add("Failed to place PCB part, file does not exist : " + aFileName);
    return;
  }
  const auto FeatureManager = aAssembly->FeatureManager();
  // The true given here is paired with the false that the guard below gives on leaving by return
  // or exception. Keep the guard directly after this call, or a raised error could leave the tree
  // in its working state.
  EnableFeatureTreeUpdate(aAssembly, FeatureManager, true);
  const TScopeExit TreeBackOn([&] { EnableFeatureTreeUpdate(aAssembly, FeatureManager, false); });
  std::shared_ptr<IComponent2> Component;
  // The component comes back through the third argument; a null there is how failure is
  // recognised.
  AddBoardPartToAssembly(aAssembly, aFileName, Component, false, 0, aComponentName);
  if (!Component)
    FErrorReportList->Add("Failed to place Board Outline Part");
  else
  {
    SetBoardComponentProperties(aAssembly, Component, aElementName, aInstanceName, aComponentName,
                                aFileName);
    if (!fBypassAssigningBoardOutlineAttributes)
    {
      std::shared_ptr<IModelDoc2> BoardDoc;
      try
      {
        ActivateSwDoc(ExtractFileName(aFileName), BoardDoc);
      }
      catch (const std::exception& E)
      {
        FErrorReportList->Add(std::string("Exception Activating PCB Part : ") + E.what());
      }
      // Closing has its own try block, so the document is still closed after an activation that
      // raised, and each failure gets its own report line.
      try
      {
        FSwApp->CloseDoc(ExtractFileName(aFileName));
      }
      catch (const std::exception& E)
      {
        FErrorReportList->Add(std::string("Exception quiting PCB Part : ") + E.what());
      }
    }
  }
  // These display calls run whether or not the board was inserted. An error in them is reported
  // and does not undo the placement.
  try
  {
    aAssembly->ShowNamedView2("*Isometric", 7);
    aAssembly->ViewZoomtofit2();
    FSwApp->DocumentVisible(true, swDocPART);
  }
  catch (const std::exception& E)
  {
    FErrorReportList->Add(std::string("Exception on display functions for PCB Part : ") + E.what());
  }
}

// ---- the components

void TToSw::PlaceComponents(const std::shared_ptr<IModelDoc2>& aAssembly,
                            TPartPlacementObjectList& aList)
{
  const auto FeatureManager = aAssembly->FeatureManager();
  EnableFeatureTreeUpdate(aAssembly, FeatureManager, true);
  const TScopeExit TreeBackOn([&] { EnableFeatureTreeUpdate(aAssembly, FeatureManager, false); });
  // The sort works on the caller's list itself, so both ways of placing follow the new order. A
  // failed sort is reported and the placement goes on with the list as it stands.
  if (aList.SortByDesignator())
  {
    if (aList.SortBydesignatorComplex())
      FStatusReportList->Add("Parts sorted by Designator");
    else
      FErrorReportList->Add("Part Sort by Designator Failed");
  }
  // Both branches leave the placed components in fSwPartPlacementList, which the later steps read
  // instead of the assembly's tree.
  if (FUseBulkPlacement)
  {
    FStatusReportList->Add("Using Fast Part Placement");
    PlacePartsInBulk(aAssembly, true, aList);
  }
  else
    PlacePartsOneByOne(aAssembly, true, aList);
  // A stopped run leaves here, so the insertion is not marked as done and no parameters are loaded
  // into the parts.
  if (StopCheck())
    return;
  if (const auto Assembly = std::dynamic_pointer_cast<IAssemblyDoc>(aAssembly))
    Assembly->SetInsertionDone(true);
  if (FPdmSupport)
  {
    // The parameters go into the parts of the assembly just placed: on a rigid-flex board a
    // region's assembly, made before the product assembly that the PCB names.
    const auto Before = FSyncAssembly;
    FSyncAssembly = aAssembly;
    const TScopeExit Back([&] { FSyncAssembly = Before; });
    LoadParametersIntoSwParts(false);
  }
}

// Builds two parallel arrays, file names and flattened transforms, inserts them all with one call,
// and then matches the returned components to the records by index. Names, tags, fixing and
// configurations follow in separate passes over those records. The list order must therefore not
// change between filling the arrays and LoadBulkComponents.
void TToSw::PlacePartsInBulk(const std::shared_ptr<IModelDoc2>& aAssembly, bool aShowProgress,
                             TPartPlacementObjectList& aList)
{
  const auto VisibleAgain = HideNewDocuments(FSwApp, swDocASSEMBLY);
  const int Count = aList.Count();
  if (aShowProgress)
    BeginProgress("Setting up for placement", Count);
  TSwStrings Names(static_cast<size_t>(Count));
  // One flat array serves all components: the values of component i start at i *
  // swTransformArraySize, so those of component 2 start after two full blocks.
  TSwDoubles Transforms(static_cast<size_t>(Count) * swTransformArraySize, 0.0);
  fStartTime = Now();
  // The height is the copper thickness, less the first layer's offset on a rigid-flex board. With
  // a thickness of 0.035 and an offset of 0.2, Z becomes -0.165.
  double Z = FCopperThickness;
  if (fIsRigidFlexPcb && fMultiLayerObjectList && fMultiLayerObjectList->Count() > 0)
    Z = FCopperThickness - fMultiLayerObjectList->GetLayerRecord(0)->fLayerObjectOffset;
  // A record with its own coordinate system repeats the previous record's values: its place comes
  // from that coordinate system.
  TSwDoubles Transform(swTransformArraySize, 0.0);
  for (int i = 0; i < Count; ++i)
  {
    const auto& Record = aList.GetPartRecord(i);
    Names[static_cast<size_t>(i)] = Record->FActualPart;
    if (!Record->fHasCoordSys)
      CalcComponentTransform(Record->FTop, Transform, Record->FX, Record->FY, Z, Record->FRotation);
    // The copy is made for records with their own coordinate system too, to keep the blocks
    // aligned with the names. If such a record comes first, its block is all zeros, the initial
    // content of Transform.
    std::copy_n(Transform.begin(), swTransformArraySize,
                Transforms.begin() + static_cast<std::ptrdiff_t>(i) * swTransformArraySize);
    if (aShowProgress)
      StepProgress();
  }
  if (aShowProgress)
    EndProgress();
  fEndTime = Now();
  AddElapsedTimeToStatusReport(std::string("Elapsed Time ") + "for Part Placement Setup :");
  // The clock restarts here, so the setup is timed apart from the insertion. The second span also
  // takes in loading the records and aligning the coordinate systems; the passes after it time
  // themselves.
  fStartTime = Now();
  StatusBar_Clear();
  StatusBar_SetText(3, "Placing Components");
  std::vector<std::shared_ptr<IComponent2>> Placed;
  try
  {
    // The cast sits inside the try block so that a document of the wrong type ends in the same
    // report as a failed insertion.
    const auto Assembly = std::dynamic_pointer_cast<IAssemblyDoc>(aAssembly);
    if (!Assembly)
      throw ESwError("the document is not an assembly");
    Placed = Assembly->AddComponents3(Names, Transforms, TSwStrings{});
  }
  catch (const std::exception& E)
  {
    FErrorReportList->Add("Part Placement failed - try unchecking the Fast Part Placement check "
                          "box on the Options tab of the Panel | " +
                          std::string(E.what()));
    // Leaving here skips the loading, the passes and the heights. fSwPartPlacementList has not
    // been cleared yet and keeps its earlier content.
    return;
  }
  // The names and places served the placement call alone: they go before the records are loaded.
  Names = TSwStrings();
  Transforms = TSwDoubles();
  LoadBulkComponents(aList, Placed);
  // The records hold the placed components now; the list of them goes before the passes over
  // the records, which make the assembly's largest part.
  Placed = std::vector<std::shared_ptr<IComponent2>>();
  // Parts with an "Ecad" coordinate system take their place from it, as in the one-by-one
  // placement; also a part made by an earlier run, whose record does not know of it.
  if (AnyPlacedPartHasEcadCoordinateSystem())
    AlignEcadCoordinateSystems();
  StatusBar_Clear();
  fEndTime = Now();
  AddElapsedTimeToStatusReport(std::string("Elapsed Time ") + "for Part Placement :");
  for (int Pass = 0; Pass <= 3; ++Pass)
    ProcessPlacedComponents(aAssembly, Pass);
  RecordBuiltHeights(aList);
}

// Rebuilds fSwPartPlacementList from the PCB list and gives record i the component at index i. It
// relies on aComponents being in the order of aList. If fewer components come back than there are
// records, the surplus records stay in the list without a component, and the later passes step
// over them.
void TToSw::LoadBulkComponents(const TPartPlacementObjectList& aList,
                               const std::vector<std::shared_ptr<IComponent2>>& aComponents)
{
  fSwPartPlacementList->FreeObjectsInList();
  // The records share the STEP lines and bodies of the PCB records: the placement reads neither.
  fSwPartPlacementList->AddFromPlaceListExt(aList, true);
  const auto Progress =
      OpenProgress("Loading Sw Comps into Sw Place List", fSwPartPlacementList->Count());
  for (int i = 0; i < fSwPartPlacementList->Count(); ++i)
  {
    const auto Record = fSwPartPlacementList->GetPartRecordAs<TSwPartPlacementObject>(i);
    if (static_cast<size_t>(i) < aComponents.size())
      Record->fSwComp = aComponents[static_cast<size_t>(i)];
    // A part that could not be inserted is reported as the one-by-one placement reports it.
    if (!Record->fSwComp)
      FErrorReportList->Add("Failed to place " + Record->FDes + " [" +
                            ExtractFileName(Record->FActualPart) + "]");
    StepProgress();
  }
}

// Gives the name a component is to bear in the feature tree. The footprint is sanitised first,
// while the designator is used as it is. The default branch gives an empty string, so callers test
// for ftPart before they rename anything.
std::string TToSw::FeatureTreeNameOf(const TIdfPartPlacementObject& aRecord) const
{
  switch (FFeatureTreeDisplay)
  {
  case ftDes:
    return aRecord.FDes;
  case ftFootprint:
    return SanitiseName(aRecord.fFootprint);
  default:
    return "";
  }
}

// Runs one kind of work over all placed records. The pass number picks both the caption and the
// switch branch: 0 tags, 1 renames, 2 fixes and 3 sets configurations. A new pass needs a caption,
// a branch and a higher limit in the loop of PlacePartsInBulk.
void TToSw::ProcessPlacedComponents(const std::shared_ptr<IModelDoc2>& aAssembly, int aPass)
{
  // Tested before the progress display opens, so a pass that does not apply leaves no progress and
  // no elapsed time in the report.
  if ((aPass == 2 && !FFixParts) || (aPass == 3 && !UsesPartConfigurations()))
    return;
  fStartTime = Now();
  static const char* const Captions[] = {"Adding Attributes", "Updating Feature Tree Names",
                                         "Fixing Parts", "Adding Configurations"};
  const std::string Caption = Captions[aPass];
  const auto Assembly = std::dynamic_pointer_cast<IAssemblyDoc>(aAssembly);
  BeginProgress(Caption, fSwPartPlacementList->Count());
  // EndRun is called at the normal end and again by the guard. This flag makes the second call do
  // nothing, so the progress is ended once.
  bool Ended = false;
  const auto EndRun = [&]
  {
    if (!Ended)
      EndProgress();
    Ended = true;
  };
  const TScopeExit EndOnError(EndRun);
  for (int i = 0; i < fSwPartPlacementList->Count(); ++i)
  {
    const auto Record = fSwPartPlacementList->GetPartRecordAs<TSwPartPlacementObject>(i);
    if (const auto& Component = Record->fSwComp)
    {
      switch (aPass)
      {
      case 0:
        // The tag is written into the record by reference; RecordBuiltHeights needs it there later
        // and passes over records without one.
        AddComponentAttribute(aAssembly, Component, Record->fAttribute, *Record);
        break;
      case 1:
        if (const std::string Name = FeatureTreeNameOf(*Record);
            FFeatureTreeDisplay != ftPart && Component->Select4(false, 0))
          Component->SetName2(Name);
        break;
      case 2:
        // FixComponent acts on the current selection, so the component is selected first. The
        // false replaces the earlier selection instead of adding to it.
        if (Component->Select4(false, 0) && Assembly)
          Assembly->FixComponent();
        break;
      default:
        // The name is compared without regard to case, so "Default" and "default" both leave the
        // component's configuration alone.
        if (UpperCase(Record->FPartConfig) != "DEFAULT")
          Component->SetReferencedConfiguration(Record->FPartConfig);
        break;
      }
    }
    StepProgress();
    // A stop leaves the changes already made in place. The guard closes the progress, and no
    // elapsed time is reported for the pass.
    if (StopCheck())
      return;
  }
  EndRun();
  fEndTime = Now();
  AddElapsedTimeToStatusReport(std::string("Elapsed Time ") + " for " + Caption + " :");
}

// Places the parts in list order, opening a file's document for its first use and closing it after
// that placement. The work that the bulk way does in passes is done per part in PlaceOnePart;
// coordinate systems and heights follow once the loop is over.
void TToSw::PlacePartsOneByOne(const std::shared_ptr<IModelDoc2>& aAssembly, bool aShowProgress,
                               TPartPlacementObjectList& aList)
{
  const auto VisibleAgain = HideNewDocuments(FSwApp, swDocPART);
  if (aShowProgress)
    BeginProgress("Placing Parts", aList.Count());
  bool ProgressOpen = aShowProgress;
  const TScopeExit EndOnError(
      [&]
      {
        if (ProgressOpen)
          EndProgress();
      });
  // The placed components are listed like a bulk placement lists them, for the coordinate
  // systems below.
  fSwPartPlacementList->FreeObjectsInList();
  std::unordered_set<std::string> Opened; // upper-cased file names
  const std::string AssemblyExt = UpperCase(FAssemblyExt);
  for (int i = 0; i < aList.Count(); ++i)
  {
    const auto& Record = aList.GetPartRecord(i);
    const std::string& File = Record->FActualPart;
    std::shared_ptr<IModelDoc2> OpenedNow;
    // The insert succeeds on the first sight of a file, so a resistor file used by 50 records is
    // opened once. For the other 49, OpenedNow stays null and there is nothing to close below. The
    // extension decides whether it is opened as an assembly or as a part.
    if (Opened.insert(UpperKey(File)).second)
      SwOpen(File, UpperCase(ExtractFileExt(File)) == AssemblyExt ? swDocASSEMBLY : swDocPART,
             OpenedNow);
    if (FileExists(File))
      PlaceOnePart(aAssembly, *Record, ExtractFileName(File), Record->FPartConfig, Record->FPdmKey);
    else
      FErrorReportList->Add("Failed to place Part " + File + " : file does not exist");
    if (OpenedNow)
      FSwApp->CloseDoc(OpenedNow->GetTitle());
    if (aShowProgress)
      StepProgress();
    // This breaks instead of returning, so the components placed before the stop still get their
    // coordinate systems aligned and their heights recorded.
    if (StopCheck())
      break;
  }
  if (ProgressOpen)
    EndProgress();
  // Cleared after the progress has ended, so that the guard does not end it a second time when the
  // method returns.
  ProgressOpen = false;
  AlignEcadCoordinateSystems();
  RecordBuiltHeights(aList);
}

// Inserts one component and finishes it completely: record, name, configuration, transform, tag
// and fixing. Exceptions are caught and reported here, so one bad part does not end the caller's
// loop. The result is true when the work ran to its end, even if setting the configuration
// properties was reported as a problem.
bool TToSw::PlaceOnePart(const std::shared_ptr<IModelDoc2>& aAssembly,
                         const TIdfPartPlacementObject& aRecord, const std::string& aFileName,
                         const std::string& aConfiguration, const std::string& aPdmKey)
{
  try
  {
    const auto Assembly = std::dynamic_pointer_cast<IAssemblyDoc>(aAssembly);
    if (!Assembly)
      throw ESwError("the document is not an assembly");
    // A first position on the board plane. For FX 10 and FY 20 it is (10, 20, 0) in the front
    // orientation and (10, 0, -20) otherwise. The transform set below replaces it for records
    // without their own coordinate system.
    const auto Component =
        FOrientationIsFront
            ? Assembly->AddComponent4(aFileName, aConfiguration, aRecord.FX, aRecord.FY, 0)
            : Assembly->AddComponent4(aFileName, aConfiguration, aRecord.FX, 0, -aRecord.FY);
    if (!Component)
    {
      FErrorReportList->Add("Failed to place " + aRecord.FDes + " [" + aFileName + "]");
      return false;
    }
    // The record is listed before the remaining steps, so a component that is already in the
    // assembly stays known to the later steps even if one of those raises.
    const auto Placed = fSwPartPlacementList->AddCopyOf(aRecord, true);
    Placed->fSwComp = Component;
    if (const std::string Name = FeatureTreeNameOf(aRecord);
        FFeatureTreeDisplay != ftPart && Component->Select4(false, 0))
      Component->SetName2(Name);
    if (UsesPartConfigurations())
      Component->SetReferencedConfiguration(aConfiguration);
    // A record with its own coordinate system keeps the insertion position for now;
    // AlignEcadCoordinateSystems moves it when its model holds that coordinate system.
    if (!aRecord.fHasCoordSys)
    {
      TSwDoubles Transform;
      CalcComponentTransform(aRecord.FTop, Transform, aRecord.FX, aRecord.FY, FCopperThickness,
                             aRecord.FRotation);
      Component->SetTransform2(FSwApp->IGetMathUtility()->CreateTransform(Transform));
    }
    if (aAssembly)
      AddComponentAttribute(aAssembly, Component, Placed->fAttribute, aRecord);
    // This follows the part configuration set above, so where both apply, the configuration named
    // by the key is the one the component ends up referring to.
    if (FPdmSupport && FUseConfigs && !aPdmKey.empty() &&
        AddConfigurationIfMissing(Component->GetModelDoc(), aPdmKey))
      Component->SetReferencedConfiguration(aPdmKey);
    // CompConfigProperties4 works on the selected component, hence the selection first. If the
    // selection fails, the call is skipped without a report.
    if (Component->Select4(false, 0) &&
        !Assembly->CompConfigProperties4(2, 1, true, false, aConfiguration, false))
      FErrorReportList->Add("Problem setting Comp Config Properties for " + aRecord.FDes);
    if (FFixParts && Component->Select4(false, 0))
      Assembly->FixComponent();
    return true;
  }
  catch (const std::exception& E)
  {
    FErrorReportList->Add("Exception placing part " + aRecord.FDes + " [" + aFileName + "]" +
                          " | " + E.what());
    return false;
  }
}

// ---- transforms

void TToSw::MakeCoordinateArray(TSwDoubles& aArray, double aX, double aY, double aZ)
{
  aArray = {aX, aY, aZ};
}

// Computes a component's transform from its board position, side and rotation in degrees. Board
// (x, y) with height z becomes (x, y, z) in the front orientation and (x, z, -y) otherwise. The
// rotations supply the orientation part of the array; the position is written over entries 9 to 11
// at the end.
void TToSw::CalcComponentTransform(bool aTop, TSwDoubles& aTransform, double aX, double aY,
                                   double aZ, double aRotation)
{
  const auto Math = FSwApp->IGetMathUtility();
  // The rotation calls take radians: 90 degrees becomes about 1.5708.
  const double Theta = aRotation * std::numbers::pi / 180.0;
  const double T = FBoardThickness;
  const auto Rotation =
      [&](double aPx, double aPy, double aPz, double aDx, double aDy, double aDz, double aAngle)
  {
    TSwDoubles Point, Direction;
    MakeCoordinateArray(Point, aPx, aPy, aPz);
    MakeCoordinateArray(Direction, aDx, aDy, aDz);
    return Math->CreateTransformRotateAxis(Math->CreatePoint(Point), Math->CreateVector(Direction),
                                           aAngle);
  };
  std::shared_ptr<IMathTransform> Result;
  double Tx = aX, Ty = 0, Tz = 0;
  if (aTop && FOrientationIsFront)
  {
    // A top part turns about the board's normal at its own place. With aX 10, aY 20 and aZ 0.5,
    // the position is (10, 20, 0.5).
    Result = Rotation(aX, aY, 0, 0, 0, 1, Theta);
    Ty = aY;
    Tz = aZ;
  }
  else if (aTop)
  {
    Result = Rotation(aX, 0, -aY, 0, 1, 0, Theta);
    Ty = aZ;
    Tz = -aY;
  }
  else if (FOrientationIsFront)
  {
    // A bottom part is turned over by a half turn about the y axis and also turned by pi less its
    // angle, so 30 degrees gives 150. The order of the product matters: swapped, the second turn
    // would act in the opposite sense. With a thickness of 1.6 and aZ 0.035, the height is -1.635,
    // below the far face of the board.
    const auto R1 = Rotation(aX, aY, -(aZ + T) / 2, 0, 1, 0, std::numbers::pi);
    const auto R2 = Rotation(aX, aY, 0, 0, 0, 1, std::numbers::pi - Theta);
    Result = R2->Multiply(R1);
    Ty = aY;
    Tz = -(aZ + T);
  }
  else
  {
    // The same turning over for the other orientation: the half turn is about z, the part's own
    // angle is about y, and the height goes into the second coordinate.
    const auto R1 = Rotation(aX, -(aZ + T) / 2, -aY, 0, 0, 1, std::numbers::pi);
    const auto R2 = Rotation(aX, 0, -aY, 0, 1, 0, std::numbers::pi - Theta);
    Result = R2->Multiply(R1);
    Ty = -(aZ + T);
    Tz = -aY;
  }
  aTransform = Result ? Result->ArrayData() : TSwDoubles{};
  // Makes sure entries 9 to 11 exist before they are written, also when no transform came back and
  // the array is empty; the other entries are then zero.
  aTransform.resize(swTransformArraySize, 0.0);
  aTransform[9] = Tx;
  aTransform[10] = Ty;
  aTransform[11] = Tz;
}

// Takes the height from the record's own FZOffset, where the placement methods pass a height based
// on the copper thickness. The index refers to FPartPlacementList, not to the list of placed
// components.
void TToSw::CalcRecordTransform(int aIndex, TSwDoubles& aTransform)
{
  const auto& Record = FPartPlacementList->GetPartRecord(aIndex);
  CalcComponentTransform(Record->FTop, aTransform, Record->FX, Record->FY, Record->Extra().FZOffset,
                         Record->FRotation);
}

bool TToSw::AnyPlacedPartHasEcadCoordinateSystem()
{
  // Each model is looked at once, however many components place it.
  std::unordered_set<std::string> Seen;
  for (int i = 0; i < fSwPartPlacementList->Count(); ++i)
  {
    const auto Record = fSwPartPlacementList->GetPartRecordAs<TSwPartPlacementObject>(i);
    if (Record && Record->fHasCoordSys)
      return true;
    const auto Model = Record && Record->fSwComp ? Record->fSwComp->GetModelDoc() : nullptr;
    // The path is noted before the search, so a model without the coordinate system is not
    // searched again for its other components. The first hit ends the whole scan.
    if (Model && Seen.insert(UpperKey(Model->GetPathName())).second &&
        FindCoordinateSystem(Model, cEcadCoordinateSystemName))
      return true;
  }
  return false;
}

// Moves the placed components whose model holds the named coordinate system. The new transform
// combines the place of the PCB record with the coordinate system's own transform. Components
// without such a coordinate system, or whose designator is not among the PCB records, keep the
// transform they have.
void TToSw::AlignEcadCoordinateSystems()
{
  const auto Progress = OpenProgress("Co-ord Systems", fSwPartPlacementList->Count());
  // The PCB record of the same designator, by look-up: the two lists need not be in the same
  // order, and a scan per record would make the step quadratic.
  const auto PcbRecords = DesignatorIndex(*FPartPlacementList);
  for (int i = 0; i < fSwPartPlacementList->Count(); ++i)
  {
    const auto Record = fSwPartPlacementList->GetPartRecordAs<TSwPartPlacementObject>(i);
    if (!Record || !Record->fSwComp)
      continue;
    const auto Model = Record->fSwComp->GetModelDoc();
    const auto CoordSys = Model ? FindCoordinateSystem(Model, cEcadCoordinateSystemName) : nullptr;
    if (!CoordSys)
      continue;
    const int PcbIndex = IndexOfDes(PcbRecords, Record->FDes);
    if (PcbIndex >= 0)
    {
      const auto Current = Record->fSwComp->Transform2();
      TSwDoubles RecordTransform = Current ? Current->ArrayData() : TSwDoubles{};
      CalcRecordTransform(PcbIndex, RecordTransform);
      const auto Data = GetCoordinateSystemData(CoordSys);
      const auto CoordSysTransform = Data ? Data->Transform() : nullptr;
      ShowTransformArray(RecordTransform);
      // Without coordinate system data an empty array is handed over. If no combined transform
      // comes back, the component is left where it is.
      const auto Combined =
          CombineTransformArrays(FSwApp, RecordTransform,
                                 CoordSysTransform ? CoordSysTransform->ArrayData() : TSwDoubles{});
      ShowTransformArray(Combined ? Combined->ArrayData() : TSwDoubles{});
      if (Combined)
        Record->fSwComp->SetTransform2(Combined);
    }
    StepProgress();
  }
}

// ---- tags

void TToSw::RecordBuiltHeights(const TPartPlacementObjectList& aList)
{
  // The placed records name their PCB records by the tag name each was given, unique in the
  // assembly (as the model compares names, without regard to case).
  std::unordered_map<std::string, std::shared_ptr<IPCB_Component>> PcbOf;
  // The keys are upper-cased here and in the look-up below; the two must stay alike. On a repeated
  // name, emplace keeps the first component.
  PcbOf.reserve(static_cast<size_t>(aList.Count()));
  for (int i = 0; i < aList.Count(); ++i)
    if (const auto Record = aList.GetPcbRecord(i); Record && Record->fComp)
      PcbOf.emplace(UpperCase(Record->FAttributeName), Record->fComp);
  // A component's place among the PCB's components, as the PCB lists them: the placement list is
  // sorted by designator by now, and the sort moves components that share a designator by the
  // order it finds them in.
  TInterfaceList Components;
  // Without a board the list stays empty, and the heights are then recorded with the place -1.
  if (FBoard)
    GetBoardObjects(FBoard, Components, TObjectSet{eComponentObject}, TV6_LayerSet::Range(1, 75));
  // Keyed by the object's address, so a component is found when the board list and the placement
  // record refer to the same object.
  std::unordered_map<const IPCB_Component*, int64_t> PlaceOf;
  PlaceOf.reserve(static_cast<size_t>(Components.Count()));
  for (int i = 0; i < Components.Count(); ++i)
    PlaceOf.emplace(Components.ItemAs<IPCB_Component>(i).get(), i);
  TPartHeightBoxes Boxes(FSwFactor, FOrientationIsFront);
  for (int j = 0; j < fSwPartPlacementList->Count(); ++j)
  {
    const auto Placed = fSwPartPlacementList->GetPartRecordAs<TSwPartPlacementObject>(j);
    // The height is recorded through the tag, so components that were not inserted or could not be
    // tagged are passed over.
    if (!Placed || !Placed->fSwComp || !Placed->fAttribute)
      continue;
    const auto Found = PcbOf.find(UpperCase(Placed->FAttributeName));
    if (Found == PcbOf.end())
      continue;
    const auto Place = PlaceOf.find(Found->second.get());
    RecordBuiltHeight(Placed->fAttribute, Placed->fSwComp, Found->second->GetState_Height(),
                      Place != PlaceOf.end() ? Place->second : -1, Boxes);
  }
}

// Creates the tag that ties a placed component to its PCB data and hands it back through
// aAttribute, normally the fAttribute of a placed record. On failure that reference is left null,
// and the problem is reported without an exception from here, so the placement goes on.
void TToSw::AddComponentAttribute(const std::shared_ptr<IModelDoc2>& aAssembly,
                                  const std::shared_ptr<IComponent2>& aComponent,
                                  std::shared_ptr<IAttribute>& aAttribute,
                                  const TIdfPartPlacementObject& aRecord)
{
  std::string Message;
  aAttribute = CreateComponentAttribute(FAttDef, aAssembly, aComponent, aRecord.FAttributeName,
                                        "PcbPart", aRecord.FDes, aRecord.fFootprint,
                                        aRecord.FComment, "", aRecord.fUniqueId, Message);
  if (aAttribute)
    return;
  const std::string Text =
      "Problem adding attribute data to PCB Part : " + aRecord.FDes + " " + Message;
  // The pointer form of the cast gives null for other record types instead of raising. A record
  // that knows its PCB component gets a panel message tied to that component; the others go to the
  // plain error report.
  const auto* PcbRecord = dynamic_cast<const TPartPlacementObject*>(&aRecord);
  if (PcbRecord && PcbRecord->fComp)
    fMessagePanelMgr->AddWithPcbObjectZoom("Zarize", FProductName, Text, cTagProblemImage,
                                           PcbRecord->fComp, -1);
  else
    FErrorReportList->Add(Text);
}
