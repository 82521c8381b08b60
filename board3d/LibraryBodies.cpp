// 3D bodies and STEP models of PCB library footprints: the current footprint's bodies read into a
// placement record, bodies written into a new or the current footprint, one record per footprint
// with its STEP data, and the report of the current footprint's bodies.
#include "board3d/Pcb3dData.h"
#include "pcbaccess/BodyTests.h"
#include "pcbaccess/ComponentBodies.h"
#include "pcbaccess/EditBracket.h"
#include "pcbaccess/LibraryCollectors.h"
#include "pcbaccess/PcbEditorAccess.h"
#include "pcbaccess/PrimitivesToOutline.h"
#include "platform/rtl/PathUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"

namespace
{

/// The current PCB library and its current footprint; false when either is missing.
bool CurrentFootprint(std::shared_ptr<IPCB_Library>& aLibrary,
                      std::shared_ptr<IPCB_LibComponent>& aFootprint)
{
  aLibrary = GetCurrentPcbLibrary();
  aFootprint = aLibrary ? aLibrary->CurrentComponent() : nullptr;
  return aFootprint != nullptr;
}

/// The body kind of an outline list by its first element.
TElementType BodyKindOf(const TBoardOutlineObjectList& aList)
{
  // An empty list counts as etLine, so the switches on this kind send it down their default,
  // extruded branch.
  return aList.Count() > 0 ? aList.GetRecord(0)->Element : etLine;
}

std::string ModelKindWord(T3DModelType aType)
{
  // There is no default case: a value outside these four leaves the switch and gets the empty word
  // below.
  switch (aType)
  {
  case e3DModelType_Extruded:
    return "Extruded";
  case e3DModelType_Generic:
    return "Generic";
  case e3DModelType_Cylinder:
    return "Cylinder";
  case e3DModelType_Sphere:
    return "Sphere";
  }
  return "";
}

std::string RegionKindWord(TRegionKind aKind)
{
  switch (aKind)
  {
  case eRegionKind_Copper:
    return "Copper";
  case eRegionKind_Cutout:
    return "Cutout";
  case eRegionKind_NamedRegion:
    return "Named region";
  case eRegionKind_BoardCutout:
    return "Board CutOut";
  // Kinds without a word of their own give an empty string, which leaves a blank field in the
  // report line.
  default:
    return "";
  }
}

} // namespace

// Collects the footprint's bodies as outline lists, appends them to the record and makes them
// relative to the library board's origin. Without a current footprint the record is left
// untouched.
void TCommonPcb3DFormAdV8::GetPcbLibComponentBodyData(TPartPlacementObject& aPartObject)
{
  std::shared_ptr<IPCB_Library> library;
  std::shared_ptr<IPCB_LibComponent> footprint;
  if (!CurrentFootprint(library, footprint))
    return;
  aPartObject.FPackageName = footprint->GetState_Pattern();
  TInterfaceList bodies;
  GetLibComponentBodies(footprint, bodies);
  TListOfOutlines lists;
  std::string stepFileName;
  BodiesToOutlineList(nullptr, bodies, lists, stepFileName, FErrorReportList.get());
  // A record that already has a collection keeps it, and the new lists are appended. The offset,
  // reordering and merge below then work on the whole collection, including lists that were there
  // before the call.
  if (!aPartObject.fBodyOutlines)
    aPartObject.fBodyOutlines = std::make_shared<TListOfOutlines>();
  auto& outlines = *aPartObject.fBodyOutlines;
  outlines.AddFromList(lists);
  const auto board = library->Board();
  // Subtracting the origin turns absolute positions into relative ones: with the origin at X
  // 1,000,000, a point at 1,050,000 becomes 50,000. Without a board the positions stay absolute.
  if (board)
    outlines.ApplyOffset(-static_cast<double>(board->GetState_XOrigin()),
                         -static_cast<double>(board->GetState_YOrigin()));
  if (outlines.Count() > 0)
  {
    outlines.MoveLargestShapeToStart();
    MergeLikeBodyOutlines(outlines);
  }
}

// Creates and registers a new footprint in the current library and puts the bodies there; the
// footprint that was current is not the one written to.
void TCommonPcb3DFormAdV8::BodiesToCurrentLibComponent(TPartPlacementObject& aPartObject)
{
  const auto library = GetCurrentPcbLibrary();
  const auto footprint = library ? CreatePcbLibComponent() : nullptr;
  if (!footprint)
    return;
  footprint->SetState_Pattern("NewCompFromSwPart");
  library->RegisterComponent(footprint);
  // The shift is made in the caller's record, not in a copy: with the footprint at (500, 200), a
  // point at (10, 20) becomes (510, 220) and stays so after the call. Passing the same record
  // again would shift it again.
  if (aPartObject.fBodyOutlines)
    aPartObject.fBodyOutlines->ApplyOffset(static_cast<double>(footprint->GetState_XLocation()),
                                           static_cast<double>(footprint->GetState_YLocation()));
  {
    // The inner block limits the edit bracket: the scope exit closes it at the closing brace, also
    // when adding a body throws, and so before the view is refreshed.
    const auto server = PcbServerPreProcess();
    TScopeExit post([&] { PcbServerPostProcess(server); });
    AddBodiesFromPartObject(aPartObject, footprint);
  }
  if (const auto board = library->Board())
    board->ViewManager_FullUpdate();
}

// Makes one body per outline list, with the kind chosen by the list's first element alone. The
// caller opens the edit bracket around this call.
void TCommonPcb3DFormAdV8::AddBodiesFromPartObject(
    TPartPlacementObject& aPartObject, const std::shared_ptr<IPCB_LibComponent>& aLibComp)
{
  if (!aPartObject.fBodyOutlines)
    return;
  std::vector<std::shared_ptr<IPCB_ComponentBody>> added;
  for (int i = 0; i < aPartObject.fBodyOutlines->Count(); ++i)
  {
    auto& list = *aPartObject.fBodyOutlines->GetRecord(i);
    std::shared_ptr<IPCB_ComponentBody> body;
    switch (BodyKindOf(list))
    {
    case etCylinder:
      body = AddCylinderBodyToLibComponent(aLibComp, list);
      break;
    case etSphere:
      body = AddSphereBodyToLibComponent(aLibComp, list);
      break;
    default:
      body = AddExtrudedBodyToLibComponent(aLibComp, list);
      break;
    }
    // A null result is stored as well; ReportAddingBody skips it, so a body that was not made
    // simply has no line in the status report.
    added.push_back(body);
  }
  for (const auto& body : added)
    ReportAddingBody(body);
}

void TCommonPcb3DFormAdV8::ReportAddingBody(const std::shared_ptr<IPCB_ComponentBody>& b)
{
  if (!b)
    return;
  // A generic model has no kind word of its own here.
  const auto model = b->Model();
  // A sphere gives "Sphere Body added : Id : ..."; a generic model, or a body without a model,
  // leaves the word empty and the line starts with " Body added".
  const std::string kind = model && model->GetState_ModelType() != e3DModelType_Generic
                               ? ModelKindWord(model->GetState_ModelType())
                               : "";
  FStatusReportList->Add(kind + " Body" + " added : " + "Id : " + b->GetState_Identifier());
}

// Walks the footprint's bodies and looks for the outline list named after each body's identifier.
// Bodies without such a list stay as they are, and lists without a matching body add nothing.
void TCommonPcb3DFormAdV8::UpdateBodiesInCurrentLibComponent(TPartPlacementObject& aPartObject)
{
  std::shared_ptr<IPCB_Library> library;
  std::shared_ptr<IPCB_LibComponent> footprint;
  if (!CurrentFootprint(library, footprint) || !aPartObject.fBodyOutlines)
    return;
  TInterfaceList bodies;
  GetLibComponentBodies(footprint, bodies);
  for (int i = 0; i < bodies.Count(); ++i)
  {
    const auto body = bodies.ItemAs<IPCB_ComponentBody>(i);
    if (!body)
      continue;
    const std::string identifier = body->GetState_Identifier();
    const int index = aPartObject.fBodyOutlines->GetIndexOfListByName(identifier);
    if (index < 0)
      continue;
    // The update helpers compare names exactly: hand them the list under the body's own name.
    TListOfOutlines copy;
    copy.AddSingleList(*aPartObject.fBodyOutlines->GetRecord(index));
    auto& list = *copy.GetRecord(0);
    list.ListName = identifier;
    // Cylinders and spheres go to helpers for their colour; everything else, an empty list
    // included, goes to the extruded body update.
    switch (BodyKindOf(list))
    {
    case etCylinder:
      UpdateCylinderBodyColour(body, list);
      break;
    case etSphere:
      UpdateSphereBodyColour(body, list);
      break;
    default:
      UpdateExtrudedBodyFromList(body, list);
      break;
    }
  }
}

// Adds one placement record for each footprint of the library, whether or not it has a STEP model,
// and fetches model data only for those with a generic model body.
void TCommonPcb3DFormAdV8::GetStepModelsFromCurrentLib()
{
  const auto library = GetCurrentPcbLibrary();
  if (!library)
    return;
  const auto board = library->Board();
  const std::string folder =
      IncludeTrailingPathDelimiter(ExtractFilePath(board ? board->GetState_FileName() : ""));
  TInterfaceList footprints;
  GetLibraryComponents(library, footprints);
  for (int i = 0; i < footprints.Count(); ++i)
  {
    const auto footprint = footprints.ItemAs<IPCB_LibComponent>(i);
    if (!footprint)
      continue;
    const std::string name = footprint->GetState_Pattern();
    const auto record =
        TIdfPartPlacementObject::Create<TPartPlacementObject>(name, name, "", 0, 0, 0, true);
    record->FActualPart = folder + name + FLibPartExt;
    // The record has to be in the list first, because GetStepModelData is given its index there
    // rather than the record itself.
    const int index = FPartPlacementList->Add(record);
    if (const auto body = GetGenericModelBodyFromBodies(nullptr, footprint))
      GetStepModelData(index, body);
  }
}

// Writes the current footprint's bodies to the status report. One generic model body is needed for
// any output, but then bodies of every model kind are listed, not just the generic ones.
void TCommonPcb3DFormAdV8::LoadStepFileIntoLibComponent(const std::string&)
{
  std::shared_ptr<IPCB_Library> library;
  std::shared_ptr<IPCB_LibComponent> footprint;
  if (!CurrentFootprint(library, footprint) || !LibComponentHasGenericModelBody(footprint))
    return;
  const auto board = library->Board();
  const double x0 = board ? static_cast<double>(board->GetState_XOrigin()) : 0;
  const double y0 = board ? static_cast<double>(board->GetState_YOrigin()) : 0;
  TInterfaceList bodies;
  GetLibComponentBodies(footprint, bodies);
  for (int i = 0; i < bodies.Count(); ++i)
  {
    const auto body = bodies.ItemAs<IPCB_ComponentBody>(i);
    const auto model = body ? body->Model() : nullptr;
    // A body without a model is passed over entirely, its region and contour lines included.
    if (!model)
      continue;
    FStatusReportList->Add(model->GetFileName() + " | " +
                           (model->GetEmbed() ? "Embedded" : "Not_Embedded") + " | " +
                           ModelKindWord(model->GetState_ModelType()));
    const auto polygon = body->GeometricPolygon();
    // A missing polygon is reported as a count of 0.
    FStatusReportList->Add("Body Name : " + body->GetState_Name() + " | " +
                           RegionKindWord(body->GetState_Kind()) + " | " +
                           IntToStr(polygon ? polygon->GetState_Count() : 0));
    // The negated origin is the same shift GetPcbLibComponentBodyData applies to its outlines.
    ShowContourData(body->MainContour(), -x0, -y0);
  }
}

std::string TCommonPcb3DFormAdV8::GetActiveComponentInPcbLib()
{
  std::shared_ptr<IPCB_Library> library;
  std::shared_ptr<IPCB_LibComponent> footprint;
  // An empty result can mean no library, no current footprint or a footprint with an empty name.
  return CurrentFootprint(library, footprint) ? footprint->GetState_Pattern() : "";
}
