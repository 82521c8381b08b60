// Automatic-part data of the placement records: the embedded STEP model of a component (through a
// temporary STEP file), the outline lists of its bodies and its default outline.
#include "board3d/Board3dNumbers.h"
#include "board3d/Pcb3dData.h"
#include "core/FileHelpers.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/LibraryCollectors.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Files.h"

#include <cmath>
#include <string>
#include <unordered_map>

namespace
{

double WithoutFullTurn(double aAngle)
{
  return std::fabs(aAngle - 360) <= cFullTurnToleranceInDegrees ? 0 : aAngle;
}

/// A body's model when it is a STEP model with data; no host call on an empty handle.
bool IsStepModelBody(const std::shared_ptr<IPCB_ComponentBody>& aBody)
{
  const auto model = aBody ? aBody->Model() : nullptr;
  return model && !model->IsEmpty() && model->GetState_ModelType() == e3DModelType_Generic;
}

} // namespace

std::shared_ptr<IPCB_Component> TCommonPcb3DFormAdV8::ComponentOfRecord(int aIndex) const
{
  const auto record = FPartPlacementList->GetPcbRecord(aIndex);
  return record ? record->fComp : nullptr;
}

void TCommonPcb3DFormAdV8::AddOutlinesToAutoParts()
{
  // The record whose outline each automatic part file's records share (the part is made from the
  // first record of its file, as AddAutoPartsToPlacementList and the part's creation take it).
  std::unordered_map<std::string, int> outlineOfPart;
  for (int i = 0; i < FPartPlacementList->Count(); ++i)
  {
    const auto& record = FPartPlacementList->GetPartRecord(i);
    if (!record->FAutoPart)
      continue;
    if (fCreatePartsFromEmbeddedStepModels)
      AddStepModelDataToPartObject(i);
    AddBodyDataToPartObject(i);
    if (fAutoPartOutlinesUnread)
      continue;
    if (fIsRigidFlexPcb)
    {
      AddDefaultPartOutline(i);
      continue;
    }
    const std::string part = UpperCase(record->FActualPart);
    const auto found = outlineOfPart.find(part);
    if (found != outlineOfPart.end())
      AddDefaultPartOutline(i, found->second);
    else if (AddDefaultPartOutline(i))
      outlineOfPart.emplace(part, i);
  }
}

bool TCommonPcb3DFormAdV8::ComponentHasStepModel(const std::shared_ptr<IPCB_Component>& Comp)
{
  TInterfaceList bodies;
  GetComponentObjects(Comp, bodies, TObjectSet{eComponentBodyObject}, TV6_LayerSet::Range(1, 75));
  bool result = false;
  for (int i = 0; i < bodies.Count(); ++i)
  {
    const auto body = bodies.ItemAs<IPCB_ComponentBody>(i);
    const auto model = body ? body->Model() : nullptr;
    // A body without a model counts as one with an empty model.
    if (!model || model->IsEmpty())
    {
      FErrorReportList->Add("Step Model is empty ");
      continue;
    }
    if (model->GetState_ModelType() == e3DModelType_Generic)
      result = true;
  }
  return result;
}

std::shared_ptr<IPCB_ComponentBody> TCommonPcb3DFormAdV8::GetGenericModelBodyFromBodies(
    const std::shared_ptr<IPCB_Component>& aComponent,
    const std::shared_ptr<IPCB_LibComponent>& aLibComponent)
{
  TInterfaceList bodies;
  if (aComponent)
    GetComponentObjects(aComponent, bodies, TObjectSet{eComponentBodyObject},
                        TV6_LayerSet::Range(1, 75));
  else if (aLibComponent)
    GetLibComponentBodies(aLibComponent, bodies);
  for (int i = 0; i < bodies.Count(); ++i)
    if (const auto body = bodies.ItemAs<IPCB_ComponentBody>(i); IsStepModelBody(body))
      return body;
  return nullptr;
}

void TCommonPcb3DFormAdV8::AddStepModelDataToPartObject(int aIndex)
{
  const auto comp = ComponentOfRecord(aIndex);
  if (!comp || !ComponentHasStepModel(comp))
    return;
  if (const auto body = GetGenericModelBodyFromBodies(comp, nullptr))
    GetStepModelData(aIndex, body);
}

void TCommonPcb3DFormAdV8::GetStepModelData(int aIndex,
                                            const std::shared_ptr<IPCB_ComponentBody>& aCompBody)
{
  const auto& record = FPartPlacementList->GetPartRecord(aIndex);
  const auto model = aCompBody ? aCompBody->Model() : nullptr;
  const std::string fileName = GetAppDataFolder() + "MyStepFile" + FStepFileExt;
  // The file is shared by every component: whatever an earlier export left must not pass for
  // this model.
  if (FileExists(fileName))
    DeleteFile(fileName);
  TStringList lines;
  bool exported = false;
  try
  {
    if (model)
    {
      model->ExportToStep(fileName);
      lines.LoadFromFile(fileName);
      exported = true;
    }
  }
  catch (const std::exception&)
  {
    exported = false;
  }
  if (FileExists(fileName))
    DeleteFile(fileName);
  if (!exported)
  {
    FErrorReportList->Add("Failed to save Step model data : " + record->FDes);
    return;
  }
  record->fStepModel()->Clear();
  record->fStepModel()->AddStrings(lines);

  double rotX = 0, rotY = 0, rotZ = 0;
  TCoord dz = 0, originX = 0, originY = 0;
  model->GetState(rotX, rotY, rotZ, dz);
  model->GetOrigin(originX, originY);
  const double rotation = model->GetRotation();
  const double boardX = FBoard ? static_cast<double>(FBoard->GetState_XOrigin()) : 0;
  const double boardY = FBoard ? static_cast<double>(FBoard->GetState_YOrigin()) : 0;
  record->SetOffsets(static_cast<double>(originX) - boardX - record->FX,
                     static_cast<double>(originY) - boardY - record->FY, static_cast<double>(dz),
                     WithoutFullTurn(rotX), WithoutFullTurn(rotY), WithoutFullTurn(rotZ));
  record->FRotation = rotation;
}

void TCommonPcb3DFormAdV8::AddBodyDataToPartObject(int aIndex)
{
  const auto record = FPartPlacementList->GetPcbRecord(aIndex);
  const auto comp = record ? record->fComp : nullptr;
  if (!comp || !fUseBodiesForAutoParts || !ComponentHasBodies(comp))
    return;
  TListOfOutlines bodies;
  std::string stepFileName;
  GetComponentBodyData(comp, bodies, stepFileName, FErrorReportList.get());
  if (bodies.Count() == 0)
    return;
  if (!stepFileName.empty())
    record->fStepFileName = stepFileName;
  for (int i = 0; i < bodies.Count(); ++i)
    if (bodies.GetRecord(i)->Count() > 0)
      record->fBodyOutlines->AddSingleList(*bodies.GetRecord(i));
}

bool TCommonPcb3DFormAdV8::AddDefaultPartOutline(int aIndex, int aSharedFrom)
{
  const auto comp = ComponentOfRecord(aIndex);
  if (!comp)
    return false;
  const auto& record = FPartPlacementList->GetPartRecord(aIndex);
  if (aSharedFrom >= 0)
  {
    const auto& source = std::as_const(*FPartPlacementList->GetPartRecord(aSharedFrom));
    if (source.FOutlineList()->IsEmpty())
      return true;
    record->ShareOutlineElementsOf(source);
    // The properties the made outline brought, before the record's own are set below.
    std::as_const(*record).FOutlineList()->AddListProperties(*source.FOutlineList());
  }
  else
  {
    TBoardOutlineObjectList outline;
    GetPartOutlineFromVedidiComponent(comp, outline);
    if (outline.Count() == 0)
      return true;
    record->FOutlineList()->AddFromList(outline);
  }
  // The list's own properties: the elements may be shared, the list object is the record's.
  auto& list = *std::as_const(*record).FOutlineList();
  list.ListName = "PartOutline";
  list.offset = 0;
  list.ReverseExtrudeDir = false;
  // A colour text that is no colour was reported with the record already; red stands in.
  TColor colour = clRed;
  try
  {
    colour = GetAutoPartColourFromDes(record->FDes);
  }
  catch (const std::exception&)
  {
  }
  list.Colour = static_cast<int32_t>(colour);
  try
  {
    list.BodyHeight = static_cast<double>(comp->GetState_Height());
  }
  catch (const std::exception& e)
  {
    FErrorReportList->Add("Exception assigning height value for : " + record->FDes + " | " +
                          e.what());
  }
  try
  {
    if (const auto name = comp->Name())
      list.AttributeName = "Created from : " + name->GetState_Text();
  }
  catch (const std::exception& e)
  {
    FErrorReportList->Add("Exception assigning attribute data for : " + record->FDes + " | " +
                          e.what() + " | " + list.AttributeName);
  }
  return true;
}
