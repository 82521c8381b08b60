// The substitute PCB editor's component bodies and 3D models.
#include "platform/host/sim/SimPcbBodies.h"

#include "platform/host/HostError.h"
#include "platform/host/sim/SimPcbBoard.h"
#include "platform/rtl/FileIO.h"

#include <filesystem>

// Keeps component bodies with their outline and 3D model, and answers where each model sits on the
// board. A factory method or addBody makes the model, and a model from a factory has no owning
// body until SetModel links it. The links from model to body, and from body to component and
// board, are weak and are locked on each use, so an expired one counts as absent. Origin and
// rotation each have a flag: while it is clear the value is read from the component, and once it
// is set the body's move, mirror and rotate methods must carry the stored value along.
void TSimModel::SetState(double aRotX, double aRotY, double aRotZ, TCoord aDz)
{
  RotX = aRotX, RotY = aRotY, RotZ = aRotZ, Dz = aDz;
}

void TSimModel::GetState(double& aRotX, double& aRotY, double& aRotZ, TCoord& aDz)
{
  aRotX = RotX, aRotY = RotY, aRotZ = RotZ, aDz = Dz;
}

void TSimModel::GetOrigin(TCoord& aX, TCoord& aY)
{
  aX = OriginX, aY = OriginY;
  if (OriginSet)
    return;
  // With the origin unset, a model whose component is at (300, 200) reports (300, 200); if the
  // body or component is gone, it reports (0, 0).
  const auto body = Owner.lock();
  const auto component = body ? body->OwnerComponent.lock() : nullptr;
  aX = component ? component->X : 0;
  aY = component ? component->Y : 0;
}

void TSimModel::SetOrigin(TCoord aX, TCoord aY)
{
  OriginX = aX, OriginY = aY, OriginSet = true;
}

double TSimModel::GetRotation()
{
  if (RotationSet)
    return Rotation;
  const auto body = Owner.lock();
  const auto component = body ? body->OwnerComponent.lock() : nullptr;
  return component ? component->Rotation : 0;
}

void TSimModel::SetRotation(double aRotation)
{
  Rotation = aRotation, RotationSet = true;
}

void TSimModel::ExportToStep(const std::string& aFileName)
{
  // The call is counted before the write, so a failed write has been counted too. A model without
  // a live body or board skips the count and still writes.
  if (const auto body = Owner.lock())
    if (const auto board = body->OwnerBoard.lock())
      board->Hit("IPCB_Model.ExportToStep");
  if (!WriteFileAtomically(aFileName, StepText))
    throw EHostError("Cannot write the STEP file " + aFileName);
}

bool SimModelFileExists(const std::string& aFileName)
{
  if (aFileName.empty())
    return false;
  std::error_code error;
  // The error_code overload reports failure as false instead of throwing. The name is tried
  // unchanged first, then with slashes: "lib\a.step" becomes "lib/a.step".
  if (std::filesystem::is_regular_file(aFileName, error))
    return true;
  std::string slashed = aFileName;
  for (char& c : slashed)
    if (c == '\\')
      c = '/';
  return std::filesystem::is_regular_file(slashed, error);
}

// The contour is created here because the other methods dereference it without a null check.
TSimComponentBody::TSimComponentBody()
    : TSimPrimitive(eComponentBodyObject, {}), Contour(std::make_shared<TSimContour>())
{
}

TCoordRect TSimComponentBody::BoundingRectangle()
{
  TCoordRect rect{};
  bool any = false;
  Contour->AddToRect(rect, any);
  return rect;
}

std::shared_ptr<IPCB_Model>
TSimComponentBody::ModelFactory_FromFilename(const std::string& aFileName, bool aWatchDirectory)
{
  if (!SimModelFileExists(aFileName))
    return nullptr;
  auto model = std::make_shared<TSimModel>(e3DModelType_Generic);
  // The name is stored as given, even if only its slashed form was found.
  model->FileName = aFileName;
  model->WatchDirectory = aWatchDirectory;
  return model;
}

std::shared_ptr<IPCB_Model>
TSimComponentBody::ModelFactory_CreateExtruded(TCoord aMinZ, TCoord aMaxZ, uint32_t aColor)
{
  auto model = std::make_shared<TSimModel>(e3DModelType_Extruded);
  model->MinZ = aMinZ, model->MaxZ = aMaxZ, model->Color = aColor;
  return model;
}

std::shared_ptr<IPCB_Model>
TSimComponentBody::ModelFactory_CreateCylinder(TCoord aRadius, TCoord aHeight, uint32_t aColor)
{
  auto model = std::make_shared<TSimModel>(e3DModelType_Cylinder);
  model->Radius = aRadius, model->Height = aHeight, model->Color = aColor;
  return model;
}

std::shared_ptr<IPCB_Model> TSimComponentBody::ModelFactory_CreateSphere(TCoord aRadius,
                                                                         uint32_t aColor)
{
  auto model = std::make_shared<TSimModel>(e3DModelType_Sphere);
  model->Radius = aRadius, model->Color = aColor;
  return model;
}

void TSimComponentBody::SetModel(const std::shared_ptr<IPCB_Model>& aModel)
{
  auto model = std::dynamic_pointer_cast<TSimModel>(aModel);
  // A non-null pointer that fails the cast leaves the current model in place, while a null one
  // passes on and clears it.
  if (aModel && !model)
    return;
  BodyModel = model;
  // A body made on the stack (tests) has no owner to give.
  if (model)
    model->Owner = std::static_pointer_cast<TSimComponentBody>(weak_from_this().lock());
  Edited();
}

std::shared_ptr<IPCB_Contour> TSimComponentBody::MainContour()
{
  // The owner is set on request because shared_from_this cannot work in the constructor. It throws
  // std::bad_weak_ptr for a body not held by a shared_ptr.
  Contour->Owner = std::static_pointer_cast<TSimPrimitive>(shared_from_this());
  return Contour;
}

std::shared_ptr<IPCB_GeometricPolygon> TSimComponentBody::GeometricPolygon()
{
  auto polygon = std::make_shared<TSimGeometricPolygon>();
  // Called only to set the contour's owner. The polygon then shares the body's contour rather than
  // a copy.
  MainContour();
  polygon->Contours.push_back(Contour);
  return polygon;
}

void TSimComponentBody::MoveBy(TCoord aDx, TCoord aDy)
{
  Contour->MoveBy(aDx, aDy);
  // An unset origin is read from the component, so only a stored one needs shifting.
  if (BodyModel && BodyModel->OriginSet)
    BodyModel->OriginX += aDx, BodyModel->OriginY += aDy;
  Changed();
}

void TSimComponentBody::MirrorAbout(TCoord aX0)
{
  Contour->MirrorAbout(aX0);
  // Mirroring about 100 takes a stored X of 130 to 2 * 100 - 130 = 70.
  if (BodyModel && BodyModel->OriginSet)
    BodyModel->OriginX = 2 * aX0 - BodyModel->OriginX;
  Changed();
}

void TSimComponentBody::RotateAbout(TCoord aX, TCoord aY, double aAngle)
{
  Contour->RotateAbout(aX, aY, aAngle);
  if (BodyModel && BodyModel->OriginSet)
    RotatePoint(BodyModel->OriginX, BodyModel->OriginY, aX, aY, aAngle);
  // Origin and rotation are tested separately, since either can be set without the other.
  if (BodyModel && BodyModel->RotationSet)
    BodyModel->Rotation = NormalizeAngle(BodyModel->Rotation + aAngle);
  Changed();
}

std::shared_ptr<TSimComponentBody> addBody(TSimBoard& aBoard,
                                           const std::vector<TLocation>& aContour, int aModelType,
                                           const std::string& aIdentifier,
                                           const std::shared_ptr<TSimComponent>& aComponent,
                                           const std::string& aFileName)
{
  auto body = std::make_shared<TSimComponentBody>();
  body->Contour->Points = aContour;
  body->Identifier = aIdentifier;
  if (aModelType >= 0)
  {
    body->BodyModel = std::make_shared<TSimModel>(static_cast<T3DModelType>(aModelType));
    // The body owns the model and the model points back weakly, so the two do not keep each other
    // alive.
    body->BodyModel->Owner = body;
    if (aModelType == e3DModelType_Generic)
      body->BodyModel->FileName = aFileName;
  }
  // The body goes to one container only, after its contour and model are filled in.
  if (aComponent)
    aComponent->AddPCBObject(body);
  else
    aBoard.AddPCBObject(body);
  return body;
}
