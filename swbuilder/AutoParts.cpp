// Automatic parts: part files made from what the PCB knows of a component that has no part file of
// its own (its 3D bodies, else its outline extruded to its height).
#include "core/FileHelpers.h"
#include "core/HostProcesses.h"
#include "pcbaccess/PcbNames.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Files.h"
#include "swbuilder/DirectAdding.h"
#include "swbuilder/SendToSw.h"
#include "swbuilder/SwBuilderNumbers.h"
#include "swlayer/SwCoordinateSystems.h"
#include "swlayer/SwDocUtils.h"
#include "swlayer/SwModelUtils.h"

#include <cmath>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace
{

// Name and tag of the feature extruded from the component's outline. ExtrudeAutoPartOutline gives
// them to a body's feature as well when its aTag is set.
constexpr char cOutlineFeatureName[] = "PcbCompOutlineFeature";
constexpr char cOutlineFeatureTag[] = "SwPcbPartExtrudeAttribute";
/// The body type of solid bodies in the CAD program's body lists.
constexpr int cSolidBodyType = 0;

// InsertSketch is a toggle: the call that opens a sketch in OpenSketch closes it here. Call this
// while a sketch is open, since otherwise it would start a new one.
void CloseSketch(const std::shared_ptr<IModelDoc2>& aDoc)
{
  if (const auto Sketches = aDoc ? aDoc->SketchManager() : nullptr)
    Sketches->InsertSketch(true);
}

/// Opens a sketch on the selected plane; the open sketch, or empty.
std::shared_ptr<ISketch> OpenSketch(const std::shared_ptr<IModelDoc2>& aDoc)
{
  const auto Sketches = aDoc ? aDoc->SketchManager() : nullptr;
  if (!Sketches)
    return nullptr;
  Sketches->InsertSketch(true);
  return Sketches->ActiveSketch();
}

/// The part, designator and package of a record as the failure lines show them.
std::string RecordWords(const TPartPlacementObject& aRecord)
{
  return aRecord.FPartName + " | " + aRecord.FDes + " : " + aRecord.FPackageName;
}

// An empty list gives true, so callers rule that out first, as CreateBodyAutoPart does.
bool EveryElementIs(const TBoardOutlineObjectList& aList, TElementType aKind)
{
  for (int i = 0; i < aList.Count(); ++i)
    if (aList.GetRecord(i)->Element != aKind)
      return false;
  return true;
}

} // namespace

// ---- the automatic parts of the placement list

void TToSw::CreateAutoParts(bool aDummy)
{
  if (!FPartPlacementList)
    return;
  const int Count = FPartPlacementList->Count();
  BeginProgress("Creating SW Auto Parts", Count);
  // Ends the progress display after a break from the loop as well as after the last record.
  TScopeExit EndRun([] { EndProgress(); });
  // Components of one footprint share one part file: it is made once, whatever the letter case
  // its name was written with.
  std::unordered_set<std::string> Handled;
  for (int i = 0; i < Count; ++i)
  {
    const auto Record = FPartPlacementList->GetPcbRecord(i);
    // The test for FAutoPart comes before the insert, so that a record with a part file of its own
    // does not claim the name. "R0603.sldprt" and "r0603.SLDPRT" have the same key: the first
    // record makes the file and the second is passed over.
    if (Record && Record->FAutoPart && Handled.insert(UpperCase(Record->FActualPart)).second)
      CreateAutoPart(i, *Record, aDummy);
    // Skipped records are stepped too, since the progress was started with the count of the whole
    // list.
    StepProgress();
    if (StopCheck())
      break;
  }
}

// Saves an empty part under the final name first and then fills it by the first route that works:
// STEP model, 3D bodies, outline. If no route gives a feature, the empty file stays, and a later
// run that reuses parts finds no solid in it and makes it again.
void TToSw::CreateAutoPart(int aIndex, TPartPlacementObject& aRecord, bool aDummy)
{
  const std::string FileName = aRecord.FActualPart;
  const bool Exists = FileExists(FileName);
  // A part without a solid (the empty part of a virtual bill-of-materials run) is made again.
  if (FReUseCreatedParts && Exists && AutoPartHasSolid(FileName))
    return;
  // A failed delete is reported but does not end the work; whether the file can be replaced is
  // settled by SaveAutoPart below.
  if (Exists && !DeleteAutoPartFile(FileName))
    FErrorReportList->Add("Failed to delete existing Auto Part " + FileName);
  // A copy of the part still open from an earlier run would keep the new part from being saved
  // under its file name.
  CloseSwDoc(FileName);

  std::shared_ptr<IModelDoc2> Doc;
  try
  {
    SwNewPart(Doc);
  }
  catch (const std::exception&)
  {
    FErrorReportList->Add("Failed to create Auto Part : " + FileName);
    return;
  }
  if (!Doc)
  {
    FErrorReportList->Add("Failed to create Autopart for " + aRecord.fFootprint);
    return;
  }
  // Saving the still empty part gives the document its path, on which the later SwSave, the
  // closing by file name and the path in the failure lines depend.
  if (!SaveAutoPart(Doc, FileName))
  {
    MessageDlg("Problem creating " + FileName + "\n\r" +
                   "Check that Default Templates are assigned in SolidWorks menu: "
                   "Tools>Options (See Readme file)",
               mtError, TMsgDlgButtons{mbOK}, 0);
    FErrorReportList->Add("Problem creating " + FileName);
    return;
  }
  Doc->SetTitle2(ExtractFileName(aRecord.FAttributeName));

  if (fCreatePartsFromEmbeddedStepModels && aRecord.fStepModel() &&
      aRecord.fStepModel()->Count() > 0)
  {
    // The STEP route saves and closes the part itself, so nothing is left to do here.
    if (CreatePartFromStepModel(aIndex))
      return;
    // A model that cannot be converted must not cost the component its place: the part is made
    // as for a component without a model.
    FErrorReportList->Add("Step model not used for : " + aRecord.FDes);
    // By now the STEP route may have closed the document and deleted its file, so Doc cannot be
    // used further. The start is repeated with a new part saved under the same name.
    CloseSwDoc(FileName);
    Doc.reset();
    try
    {
      SwNewPart(Doc);
    }
    catch (const std::exception&)
    {
      // Drops whatever the failed call may have left in Doc, so that the test below sees a
      // failure.
      Doc.reset();
    }
    if (!Doc || !SaveAutoPart(Doc, FileName))
    {
      FErrorReportList->Add("Problem creating " + FileName);
      return;
    }
    Doc->SetTitle2(ExtractFileName(aRecord.FAttributeName));
  }

  bool Made = false;
  if (!aDummy)
  {
    // With bodies present, the outline is the second choice: the || runs it when no body gave a
    // feature.
    if (!aRecord.fBodyOutlines || aRecord.fBodyOutlines->Count() == 0)
      Made = CreateOutlineAutoPart(aRecord, Doc);
    else
      Made = CreateBodyAutoPart(aRecord, Doc) || CreateOutlineAutoPart(aRecord, Doc);
  }
  // A dummy is saved although nothing was built in it, because its emptiness is intended.
  if (aDummy || Made)
  {
    SetSummaryInfo(aRecord.FPartName, Doc);
    SwSave(Doc);
    CloseSwDoc(FileName);
  }
}

// A file that does not open, or is no part, counts as having no solid, so CreateAutoPart makes it
// again instead of reusing it. The document is closed again, whatever was found.
bool TToSw::AutoPartHasSolid(const std::string& aFileName)
{
  std::shared_ptr<IModelDoc2> Doc;
  SwOpen(aFileName, swDocPART, Doc);
  const auto Part = std::dynamic_pointer_cast<IPartDoc>(Doc);
  const bool HasSolid = Part && !Part->GetBodies2(cSolidBodyType, false).empty();
  CloseSwDoc(aFileName);
  return HasSolid;
}

bool TToSw::SaveAutoPart(const std::shared_ptr<IModelDoc2>& aDoc, const std::string& aFileName)
{
  // The result of ForceDirectories needs no check of its own, since without the folder the save
  // below fails and is reported.
  if (const std::string Folder = ExtractFilePath(aFileName);
      !Folder.empty() && !DirectoryExists(Folder))
    ForceDirectories(Folder);
  // A file that was there before and could not be replaced is no saved part.
  const bool Saved = SwSaveAs(aDoc, aFileName);
  if (!Saved)
    FErrorReportList->Add("Problem saving auto part " + aFileName);
  return Saved && FileExists(aFileName);
}

// True means that no file is in the way, so a file that was never there counts as success.
bool TToSw::DeleteAutoPartFile(const std::string& aFileName)
{
  return !FileExists(aFileName) || DeleteFile(aFileName);
}

bool TToSw::ActiveDocisAssembly()
{
  InitialiseSettings(true);
  // The connection is judged by FSwApp and not by the result of InitialiseSettings, so a failed
  // setting alone does not make the answer false.
  if (!FSwApp)
    return false;
  const auto Doc = FSwApp->IActiveDoc2();
  return Doc && Doc->GetType() == swDocASSEMBLY;
}

// ---- the outline route

bool TToSw::CreateOutlineAutoPart(TPartPlacementObject& aRecord,
                                  const std::shared_ptr<IModelDoc2>& aDoc)
{
  // The sketch opened later lies on whatever plane is selected, so the base plane has to be
  // selected before the extrusion starts.
  if (!SelectBasePlane(aDoc))
    return false;
  ShowAutoPartView(aDoc);
  return ExtrudeAutoPartOutline(aRecord, aDoc, true, -1);
}

void TToSw::ShowAutoPartView(const std::shared_ptr<IModelDoc2>& aDoc)
{
  // The name and the number stand for the same standard view and have to be changed together.
  aDoc->ShowNamedView2(FOrientationIsFront ? "*Front" : "*Top", FOrientationIsFront ? 1 : 5);
}

// A negative aBodyIndex means the component's outline, with FHeight as depth and FIdfOffset as
// start; otherwise the body of that index gives both. The caller selects the sketch plane
// beforehand. After a failure the sketch is closed again, so that the caller can try another shape
// in the same part.
bool TToSw::ExtrudeAutoPartOutline(TPartPlacementObject& aRecord,
                                   const std::shared_ptr<IModelDoc2>& aDoc, bool aTag,
                                   int aBodyIndex)
{
  const auto Sketch = OpenSketch(aDoc);
  const bool Outline = aBodyIndex < 0;
  const TBoardOutlineObjectList* Source = nullptr;
  // Read through the const record: the outline's elements stay shared with the part's other
  // records.
  if (Outline)
    Source = std::as_const(aRecord).FOutlineList().get();
  else if (aRecord.fBodyOutlines && aBodyIndex < aRecord.fBodyOutlines->Count())
    Source = aRecord.fBodyOutlines->GetRecord(aBodyIndex).get();
  // Reached with a missing outline or a body index past the end. The sketch is open by now and
  // must be closed before leaving.
  if (!Source)
  {
    CloseSketch(aDoc);
    return false;
  }
  // The sketch is drawn from a working list, while depth, direction, name and colour are read from
  // the source.
  TBoardOutlineObjectList List;
  List.AddFromList(*Source);
  const double Depth = Outline ? aRecord.FHeight : Source->BodyHeight;
  const double StartOffset = Outline ? aRecord.Extra().FIdfOffset : Source->offset;

  // The axes of a sketch can run against those of the part, depending on its plane; each sign is
  // the factor that brings a coordinate into the sketch.
  int xSign = 1, ySign = 1;
  GetSketchAxisSigns(Sketch, xSign, ySign);
  PlaceSketchElementsByKind(aDoc, List, "", xSign, ySign);

  // The profile is checked before extruding, so that the report can give the reason, which a
  // failed extrusion alone would not.
  std::string Reason;
  if (!CheckSketchForFeature(Sketch, swSketchCheckFeature_BASEEXTRUDE, Reason))
  {
    CloseSketch(aDoc);
    FErrorReportList->Add("Could not create Extrude in Auto Part : " + aDoc->GetPathName() + " | " +
                          Reason);
    return false;
  }
  const std::string Failed = "Extrude failed in Auto Part : " + RecordWords(aRecord);
  // Written as a negated comparison so that a depth that is not a number is refused along with
  // zero and negative ones.
  if (!(Depth > 0))
  {
    // Nothing is extruded; the sketch is closed so that the next feature gets a sketch of its own.
    CloseSketch(aDoc);
    FErrorReportList->Add(Failed + " Height = " + FloatToStr(Depth));
    return false;
  }
  const auto Feature =
      CreateExtrusion(aDoc, true, Depth, 0, StartOffset, Source->ReverseExtrudeDir, true);
  if (!Feature)
  {
    CloseSketch(aDoc);
    FErrorReportList->Add(Failed);
    return false;
  }
  if (Outline)
    NameAndTagFeature(aDoc, Feature, cOutlineFeatureName, cOutlineFeatureTag);
  else
  {
    if (aTag)
      NameAndTagFeature(aDoc, Feature, cOutlineFeatureName, cOutlineFeatureTag);
    // Set after the tagging, so a body with a name of its own keeps it over the common feature
    // name.
    if (!Source->ListName.empty())
      Feature->SetName(Source->ListName);
  }
  SetAutoPartFeatureColour(aDoc, Feature, Source->Colour);
  return true;
}

// ---- the body route

bool TToSw::CreateBodyAutoPart(TPartPlacementObject& aRecord,
                               const std::shared_ptr<IModelDoc2>& aDoc)
{
  // Turns each body into a feature of its own, by the kind of its first element: cylinder, sphere
  // or extruded outline. A body that fails does not stop the others. The result is true as soon as
  // one succeeded, and false sends CreateAutoPart to the outline.
  if (!aDoc || !aRecord.fBodyOutlines)
    return false;
  TDirectAdding Adding(aDoc->SketchManager());
  const auto BasePlane = GetBasePlane(aDoc);
  if (!BasePlane || !BasePlane->Select2(false, 0))
    return false;
  ShowAutoPartView(aDoc);
  auto& Bodies = *aRecord.fBodyOutlines;
  BeginProgress("Adding Extrudes : " + aRecord.FPackageName, Bodies.Count());
  TScopeExit EndRun([] { EndProgress(); });
  bool Any = false;
  // Bodies of no height (a body that only carries a 3D model) give nothing to extrude: said only
  // when the part is made of its other bodies, since with none the outline makes the part.
  std::vector<double> FlatBodies;
  for (int i = 0; i < Bodies.Count(); ++i)
  {
    // Stepped at the top of the loop because several branches below leave the pass with continue.
    StepProgress();
    Adding.On();
    // The body before may have left another plane or its feature selected; ExtrudeAutoPartOutline
    // sketches on the current selection, so the base plane is selected anew.
    BasePlane->Select2(false, 0);
    auto& Body = *Bodies.GetRecord(i);
    // Must come before the kind is read, since an empty body has no first record.
    if (Body.Count() == 0)
      continue;
    const TElementType Kind = Body.GetRecord(0)->Element;
    bool Made = false;
    if (Kind == etCylinder)
    {
      // A list that mixes cylinders with other shapes is no cylinder.
      if (!EveryElementIs(Body, etCylinder))
        continue;
      const auto BodyPlane = GetRefPlaneForBodyPlaneId(aDoc, Body.BodyBasePlaneId);
      if (!BodyPlane)
        continue;
      double PlaneOffset = 0;
      Body.SetCylinderCenterHeightAndPlaneOffset(FOrientationIsFront, PlaneOffset);
      // With the top plane as base the offset counts the other way: 0.001 becomes -0.001, which
      // BodyOffsetPlane turns into a distance of 0.001 with the direction reversed.
      if (!FOrientationIsFront)
        PlaneOffset = -PlaneOffset;
      // Starts from the body's own plane and moves to the offset plane if that can be made;
      // otherwise the cylinder is sketched on the body's plane.
      std::shared_ptr<IFeature> Plane = BodyPlane;
      if (PlaneOffset != 0)
        if (auto Offset = BodyOffsetPlane(aDoc, BodyPlane, PlaneOffset, "CylinderPlaneAtOffset_",
                                          aRecord.fFootprint))
          Plane = Offset;
      if (Plane->Select2(false, 0))
        Made = CreateCylinderExtrusion(aRecord, aDoc, i);
    }
    else if (Kind == etSphere)
    {
      std::shared_ptr<IFeature> Plane = BasePlane;
      if (Body.offset != 0)
      {
        // Here a failed offset plane costs the sphere its place, and the next body follows.
        Plane = BodyOffsetPlane(aDoc, BasePlane, Body.offset, "PlaneAtOffset_", aRecord.fFootprint);
        if (!Plane)
          continue;
        Plane->SetName("Sphere" + Plane->Name());
      }
      if (Plane->Select2(false, 0))
        Made = CreateSphereRevolve(aRecord, aDoc, i);
    }
    else if (!(Body.BodyHeight > 0))
      FlatBodies.push_back(Body.BodyHeight);
    else
      Made = ExtrudeAutoPartOutline(aRecord, aDoc, false, i);
    Any = Any || Made;
  }
  if (Any)
    for (const double Height : FlatBodies)
      FErrorReportList->Add("Extrude failed in Auto Part : " + RecordWords(aRecord) +
                            " Height = " + FloatToStr(Height));
  return Any;
}

std::shared_ptr<IFeature> TToSw::BodyOffsetPlane(const std::shared_ptr<IModelDoc2>& aDoc,
                                                 const std::shared_ptr<IFeature>& aFrom,
                                                 double aOffset, const std::string& aPrefix,
                                                 const std::string& aFootprint)
{
  const std::string Name = aPrefix + FormatFloat("0.00000", std::fabs(aOffset));
  std::shared_ptr<IFeature> Plane;
  FindRefPlaneByName(aDoc, Name, Plane);
  if (Plane && Plane->Select2(false, 0))
    return Plane;
  Plane = nullptr;
  // The distance is passed as a magnitude and the sign as the reverse flag: -0.0012 gives 0.0012
  // with the flag set.
  if (aFrom && aFrom->Select2(false, 0))
    Plane = aDoc->CreatePlaneAtOffset3(std::fabs(aOffset), aOffset < 0, true);
  if (!Plane)
  {
    FErrorReportList->Add("Failed to create offset plane for body in: " + aFootprint +
                          " | Plane name : " + Name);
    return nullptr;
  }
  Plane->SetName(Name);
  return Plane;
}

// All checks come before the sketch is opened, so an empty result leaves no open sketch and
// callers can return at once. The pointer belongs to the record's body list and holds as long as
// that list is left alone. The signs come back through the reference parameters.
const TBoardOutlineObjectList* TToSw::OpenBodySketch(TPartPlacementObject& aRecord,
                                                     const std::shared_ptr<IModelDoc2>& aDoc,
                                                     int aBodyIndex, bool aSphere,
                                                     std::shared_ptr<ISketch>& aSketch, int& xSign,
                                                     int& ySign)
{
  if (!aRecord.fBodyOutlines || aBodyIndex < 0 || aBodyIndex >= aRecord.fBodyOutlines->Count())
    return nullptr;
  const TBoardOutlineObjectList* Body = aRecord.fBodyOutlines->GetRecord(aBodyIndex).get();
  if (Body->Count() == 0)
    return nullptr;
  aSketch = OpenSketch(aDoc);
  if (aSphere)
    GetSphereSketchAxisSigns(aSketch, xSign, ySign);
  else
    GetCylinderSketchAxisSigns(aSketch, xSign, ySign);
  return Body;
}

bool TToSw::CreateCylinderExtrusion(TPartPlacementObject& aRecord,
                                    const std::shared_ptr<IModelDoc2>& aDoc, int aBodyIndex)
{
  std::shared_ptr<ISketch> Sketch;
  int xSign = 1, ySign = 1;
  const auto* Found = OpenBodySketch(aRecord, aDoc, aBodyIndex, false, Sketch, xSign, ySign);
  if (!Found)
    return false;
  const auto& Body = *Found;
  const auto Sketches = aDoc->SketchManager();
  std::shared_ptr<ISketchSegment> Circle;
  for (int i = 0; i < Body.Count(); ++i)
  {
    const TOutlineObject& E = *Body.GetRecord(i);
    // The sign is applied to the centre and the radius is added afterwards. With xc 0.002, Rad
    // 0.0005 and xSign -1 the centre lies at -0.002 and the rim point at -0.0015, so the radius is
    // kept.
    const double X = E.xc * xSign, Y = E.yc * ySign;
    Circle = Sketches ? Sketches->CreateCircle(X, Y, 0, X + E.Rad, Y, 0) : nullptr;
  }
  const std::string Failed = "Cylinder Extrude failed in Auto Part : " + RecordWords(aRecord);
  if (!Circle)
  {
    CloseSketch(aDoc);
    FErrorReportList->Add("Failed to place circle defining cylinder : " + RecordWords(aRecord));
    return false;
  }
  std::string Reason;
  if (!CheckSketchForFeature(Sketch, swSketchCheckFeature_BASEEXTRUDE, Reason))
  {
    CloseSketch(aDoc);
    FErrorReportList->Add(Failed + " | " + Reason);
    return false;
  }
  const auto SketchFeature = Sketch ? Sketch->GetFeature() : nullptr;
  // The extrusion works on the selected sketch, so the sketch's feature is selected here. If that
  // fails, the sketch is closed like after every other failure.
  if (!SketchFeature || !SketchFeature->Select2(false, 0))
  {
    CloseSketch(aDoc);
    FErrorReportList->Add("Failed to select : " + (SketchFeature ? SketchFeature->Name() : ""));
    return false;
  }
  // The first element gives the depth. The start offset is 0 because the plane chosen in
  // CreateBodyAutoPart already stands at the right height.
  const auto Feature = CreateExtrusion(aDoc, true, Body.GetRecord(0)->WidthOrHeight, 0, 0,
                                       Body.ReverseExtrudeDir, true);
  if (!Feature)
  {
    CloseSketch(aDoc);
    FErrorReportList->Add(Failed);
    return false;
  }
  Feature->SetName(Body.ListName);
  SetAutoPartFeatureColour(aDoc, Feature, Body.Colour);
  return true;
}

// Draws a half circle closed by its diameter and revolves it about that diameter. The sketch plane
// has to go through the sphere's centre, which is why CreateBodyAutoPart moves the plane by the
// body's offset first.
bool TToSw::CreateSphereRevolve(TPartPlacementObject& aRecord,
                                const std::shared_ptr<IModelDoc2>& aDoc, int aBodyIndex)
{
  std::shared_ptr<ISketch> Sketch;
  int xSign = 1, ySign = 1;
  const auto* Found = OpenBodySketch(aRecord, aDoc, aBodyIndex, true, Sketch, xSign, ySign);
  if (!Found)
    return false;
  const auto& Body = *Found;
  const auto Sketches = aDoc->SketchManager();
  const TOutlineObject& E = *Body.GetRecord(0);
  const double xs = xSign, ys = ySign;
  std::shared_ptr<ISketchSegment> Diameter;
  if (Sketches)
  {
    // With xc 0.01, Rad 0.002 and positive signs the arc runs from 0.008 to 0.012. A negative
    // xSign swaps the ends and so draws the other half, which gives the same sphere when revolved.
    Sketches->CreateArc(E.xc * xs, E.yc * ys, 0, (E.xc - E.Rad) * xs, E.yc * ys, 0,
                        (E.xc + E.Rad) * xs, E.yc * ys, 0, 1);
    Diameter =
        Sketches->CreateLine((E.xc - E.Rad) * xs, E.yc * ys, 0, (E.xc + E.Rad) * xs, E.yc * ys, 0);
  }
  // The diameter is also the axis: it is selected with a mark of its own just before
  // CreateRevolve. If the line is missing or cannot be selected, no revolve is tried.
  const auto Feature =
      Diameter && Diameter->Select4(false, 4) ? CreateRevolve(aDoc) : std::shared_ptr<IFeature>();
  if (!Feature)
  {
    CloseSketch(aDoc);
    return false;
  }
  Feature->SetName(Body.ListName);
  SetAutoPartFeatureColour(aDoc, Feature, Body.Colour);
  return true;
}

// ---- the STEP route

bool TToSw::CreatePartFromStepModel(int aIndex)
{
  // Writes the record's model to a STEP file in a scratch folder, converts it to the part file,
  // adds a coordinate system where the model does not match the footprint, then saves and closes
  // the part. After false the part file may be gone and its document closed, so a caller that goes
  // on needs a new part.
  const auto Record = FPartPlacementList->GetPcbRecord(aIndex);
  if (!Record || !Record->fStepModel())
    return false;
  const std::string PartFile = Record->FActualPart;
  MakeSolidWorksVisible();
  // Closed before the delete below, since SolidWorks holds the file of an open document.
  CloseSwDoc(PartFile);
  // The empty part saved under the file name goes first: a conversion that fails then leaves no
  // part to be taken for a made one by a later run that reuses parts.
  if (FileExists(PartFile) && !DeleteFile(PartFile))
  {
    FErrorReportList->Add("Failed to delete part before step model conversion : " + PartFile);
    return false;
  }
  // The model's STEP file and the assembly of a product structure (with its parts) are made in a
  // folder of the conversion's own, removed with them on every way out.
  const TConversionFolder Scratch("vantori-step-");
  if (Scratch.Path().empty())
  {
    FErrorReportList->Add("Failed to create a folder for the step model conversion : " + PartFile);
    return false;
  }
  const std::string StepFile = Scratch.Path() + FileNamePart(Record->FPackageName) + FStepFileExt;
  // An exception is swallowed because the file check that follows decides; CreateAutoPart reports
  // the unused model and takes another route.
  try
  {
    Record->fStepModel()->SaveToFile(StepFile);
  }
  catch (const std::exception&)
  {
  }
  if (!FileExists(StepFile))
    return false;
  const std::string TmpAssy = TemporaryAssemblyName(Scratch.Path(), PartFile);
  std::shared_ptr<IModelDoc2> Doc;
  // Rows name the model by its footprint's name and as the PCB gives it, not as the copy in the
  // conversion's folder, gone once the row is read.
  const std::string Model = Record->fStepFileName;
  SaveStepFileAsSwPart(StepFile, TmpAssy, Doc, false, PartFile,
                       ExtractFileName(StepFile) + (Model.empty() ? "" : " (" + Model + ")"));
  if (!Doc)
  {
    FErrorReportList->Add("Failed to create part from step model conversion : " + PartFile);
    return false;
  }
  FStatusReportList->Add("Part created from Step Model : " + PartFile);
  if (AddStepPartCoordinateSystem(aIndex, Doc))
    FStatusReportList->Add("Co-ord System added to : " + PartFile);
  else
    FStatusReportList->Add("Step model origin and orientation matches footprint : " + PartFile);
  SwSave(Doc);
  CloseSwDoc(PartFile);
  return true;
}

// True means a coordinate system was added and set on the wanted point. False comes back for a
// model that needs no adjusting as well as for a step that failed.
bool TToSw::AddStepPartCoordinateSystem(int aIndex, const std::shared_ptr<IModelDoc2>& aDoc)
{
  const auto Record = FPartPlacementList && aIndex >= 0 && aIndex < FPartPlacementList->Count()
                          ? FPartPlacementList->GetPcbRecord(aIndex)
                          : nullptr;
  bool NoOffsets = true;
  if (!Record || !aDoc ||
      !Record->Adjust3dPartToMatchEcadOriginAndOrientation(cStepModelOffsetToleranceInMetres,
                                                           NoOffsets))
    return false;
  // Where the block goes, by the first turn the model has, else by its offsets.
  double X = 0, Y = 0, PlaneOffset = 0;
  // A turn about X wins over one about Y, and a turn about Z alone falls to the last branch.
  // Offsets of 0.001, 0.002 and 0.003 in X, Y and Z with a turn about X give X -0.001, Y -0.003
  // and a plane offset of 0.002.
  const bool TurnedAboutX = Record->Extra().FXRot != 0;
  if (TurnedAboutX)
  {
    X = -Record->Extra().FXOffset;
    Y = -Record->Extra().FZOffset;
    PlaneOffset = Record->Extra().FYOffset;
  }
  else if (Record->Extra().FYRot != 0)
  {
    X = -Record->Extra().FZOffset;
    Y = -Record->Extra().FYOffset;
    PlaneOffset = Record->Extra().FXOffset;
  }
  else
  {
    X = -Record->Extra().FXOffset;
    Y = -Record->Extra().FYOffset;
    PlaneOffset = Record->Extra().FZOffset;
  }
  // The block is made for the corner of its sketch, which the selection below picks as the origin.
  // The point is looked up by the name Sketch1, so the part must hold no earlier sketch of that
  // name.
  CreateCoRefBlock(aDoc, PlaneOffset, X, Y, cCoRefSideInMetres);

  const auto Extension = aDoc->Extension();
  if (!Extension || !Extension->SelectByID2("Point1@Sketch1", "EXTSKETCHPOINT", X, Y, PlaneOffset,
                                            false, 0, nullptr, 0))
    return false;
  const auto Selection = aDoc->SelectionManager();
  // Selection indexes start at 1, and the mark -1 takes the object whatever its mark is.
  const auto Point = Selection ? Selection->GetSelectedObject6(1, -1) : nullptr;
  // Adds a second corner of the block to the selection, one side length further along X, so that
  // two points are selected when the coordinate system is inserted.
  if (TurnedAboutX)
    Extension->SelectByID2("Point2@Sketch1", "EXTSKETCHPOINT", X + cCoRefSideInMetres, Y,
                           PlaneOffset, true, 0, nullptr, 0);

  bool Made = false;
  if (const auto CoordSys = InsertEcadCoordinateSystem(aDoc, Point, nullptr, nullptr, nullptr))
  {
    const auto Data = GetCoordinateSystemData(CoordSys);
    // The feature's selections can be edited between this call and ReleaseSelectionAccess, which
    // runs whether or not the change was taken. The record is marked once the change has been
    // accepted.
    if (Data && Data->AccessSelections(aDoc, nullptr))
    {
      Data->SetOriginEntity(Point);
      if (CoordSys->ModifyDefinition(Data, aDoc, nullptr))
      {
        Made = true;
        Record->fHasCoordSys = true;
      }
      Data->ReleaseSelectionAccess();
    }
    // The inserted feature is in the part even if its origin could not be set, so the rebuild does
    // not depend on Made.
    aDoc->ForceRebuild3(false);
  }
  RunCreatePcbLibraryFromStep(cEcadCoordinateSystemName, X, Y, PlaneOffset, Record->Extra().FXRot,
                              Record->Extra().FYRot, Record->Extra().FZRot);
  return Made;
}

// Gives an empty result when the sketch cannot be started, is no valid profile or is not extruded.
// AddStepPartCoordinateSystem does not look at the result; without the block its point selection
// fails.
std::shared_ptr<IFeature> TToSw::CreateCoRefBlock(const std::shared_ptr<IModelDoc2>& aDoc,
                                                  double aPlaneOffset, double aX, double aY,
                                                  double aSide)
{
  const auto Sketches = aDoc ? aDoc->SketchManager() : nullptr;
  std::shared_ptr<ISketch> Sketch;
  StartSketchOnOffsetPlane(aDoc, Sketches, Sketch, aPlaneOffset);
  if (!Sketch)
    return nullptr;
  // The rectangle grows from the given point towards positive X and Y, so that its first corner is
  // exactly the reference point.
  Sketches->CreateCornerRectangle(aX, aY, 0, aX + aSide, aY + aSide, 0);
  std::string Reason;
  if (!CheckSketchForFeature(Sketch, swSketchCheckFeature_BOSSEXTRUDE, Reason))
  {
    CloseSketch(aDoc);
    return nullptr;
  }
  const auto Feature = CreateExtrusion(aDoc, true, cCoRefDepthInMetres, 0, 0, false, true);
  if (Feature)
    Feature->SetName("CoRef");
  return Feature;
}

bool TToSw::CreatePartsFromStepModelsInPcbLib()
{
  // A library has no board to prepare: only a failed connection ends the request.
  InitialiseSettings(true);
  if (!Connected())
    return false;
  GetStepModelsFromCurrentLib();
  // Scaled before the loop, because AddStepPartCoordinateSystem compares the offsets with a
  // tolerance in metres.
  ScalePlacementList(FSwFactor);
  // Results are not gathered: a model that fails leaves its row in the reports, if it has one, and
  // the next is still converted.
  for (int i = 0; i < FPartPlacementList->Count(); ++i)
    CreatePartFromStepModel(i);
  return false;
}
