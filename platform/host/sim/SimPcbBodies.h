// The substitute PCB editor's component bodies and 3D models.
#pragma once

#include "platform/host/PcbBodies.h"
#include "platform/host/sim/SimPcbPrimitives.h"
#include "platform/host/sim/SimPcbRegions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TSimBoard;
class TSimComponentBody;

/// A 3D model with the values it was made with. Its origin and rotation, until set, are those of
/// the component its body belongs to (0 without one); once set they are absolute and move, turn
/// and mirror with that component.
class TSimModel : public IPCB_Model
{
public:
  explicit TSimModel(T3DModelType aType) : ModelType(aType) {}
  T3DModelType GetState_ModelType() override { return ModelType; }
  void SetState(double aRotX, double aRotY, double aRotZ, TCoord aDz) override;
  void GetState(double& aRotX, double& aRotY, double& aRotZ, TCoord& aDz) override;
  std::string GetFileName() override { return FileName; }
  bool IsEmpty() override { return Empty; }
  bool GetEmbed() override { return Embedded; }
  void GetOrigin(TCoord& aX, TCoord& aY) override;
  void SetOrigin(TCoord aX, TCoord aY) override;
  double GetRotation() override;
  void SetRotation(double aRotation) override;
  /// Writes StepText to the file (fault name "IPCB_Model.ExportToStep", counted on the body's
  /// board); raises EHostError when the file cannot be written.
  void ExportToStep(const std::string& aFileName) override;

  /// The body the model is set on.
  std::weak_ptr<TSimComponentBody> Owner;
  bool Empty = false;
  bool Embedded = false;
  std::string StepText;
  bool OriginSet = false, RotationSet = false;
  TCoord OriginX = 0, OriginY = 0;
  double Rotation = 0;

  T3DModelType ModelType;
  double RotX = 0, RotY = 0, RotZ = 0;
  TCoord Dz = 0;
  /// Generic models: the file and the watch flag.
  std::string FileName;
  bool WatchDirectory = false;
  /// Extruded: the heights; cylinder: radius and height; sphere: radius.
  TCoord MinZ = 0, MaxZ = 0, Radius = 0, Height = 0;
  uint32_t Color = 0;
};

/// A body: main contour, model, heights, colour and identifier.
class TSimComponentBody : public TSimPrimitive,
                          public IPCB_ComponentBody,
                          public std::enable_shared_from_this<TSimComponentBody>
{
public:
  TSimComponentBody();
  /// The rectangle around the main contour; (0, 0, 0, 0) while it has no points.
  TCoordRect BoundingRectangle() override;
  std::shared_ptr<IPCB_Model> ModelFactory_FromFilename(const std::string& aFileName,
                                                        bool aWatchDirectory) override;
  std::shared_ptr<IPCB_Model> ModelFactory_CreateExtruded(TCoord aMinZ, TCoord aMaxZ,
                                                          uint32_t aColor) override;
  std::shared_ptr<IPCB_Model> ModelFactory_CreateCylinder(TCoord aRadius, TCoord aHeight,
                                                          uint32_t aColor) override;
  std::shared_ptr<IPCB_Model> ModelFactory_CreateSphere(TCoord aRadius, uint32_t aColor) override;
  /// Takes the model (a model of another host is ignored; empty removes the model).
  void SetModel(const std::shared_ptr<IPCB_Model>& aModel) override;
  std::shared_ptr<IPCB_Model> Model() override { return BodyModel; }
  std::shared_ptr<IPCB_Contour> MainContour() override;
  std::shared_ptr<IPCB_GeometricPolygon> GeometricPolygon() override;
  TCoord GetStandoffHeight() override { return StandoffHeight; }
  void SetStandoffHeight(TCoord aValue) override
  {
    StandoffHeight = aValue;
    Edited();
  }
  TCoord GetOverallHeight() override { return OverallHeight; }
  void SetOverallHeight(TCoord aValue) override
  {
    OverallHeight = aValue;
    Edited();
  }
  uint32_t GetBodyColor3D() override { return Color; }
  void SetBodyColor3D(uint32_t aColor) override
  {
    Color = aColor;
    Edited();
  }
  double GetBodyOpacity3D() override { return Opacity; }
  void SetBodyOpacity3D(double aOpacity) override
  {
    Opacity = aOpacity;
    Edited();
  }
  std::string GetState_Identifier() override { return Identifier; }
  std::string GetState_Name() override { return Name; }
  TRegionKind GetState_Kind() override { return RegionKind; }
  void SetState_Identifier(const std::string& aIdentifier) override
  {
    Identifier = aIdentifier;
    Edited();
  }
  void MoveBy(TCoord aDx, TCoord aDy) override;
  void MirrorAbout(TCoord aX0) override;
  void RotateAbout(TCoord aX, TCoord aY, double aAngle) override;

  std::shared_ptr<TSimContour> Contour;
  std::shared_ptr<TSimModel> BodyModel;
  TCoord StandoffHeight = 0, OverallHeight = 0;
  uint32_t Color = 0;
  double Opacity = 1;
  std::string Identifier;
  std::string Name;
  TRegionKind RegionKind = eRegionKind_Copper;
};

/// True when a file of that name exists ("\" taken as a folder separator too).
bool SimModelFileExists(const std::string& aFileName);

// ---- builders
/// A body with that contour and, unless aModelType is negative, a model of that kind (a generic
/// model gets aFileName without a check); added to aBoard or, when aComponent is given, to it.
std::shared_ptr<TSimComponentBody>
addBody(TSimBoard& aBoard, const std::vector<TLocation>& aContour,
        int aModelType = e3DModelType_Extruded, const std::string& aIdentifier = "",
        const std::shared_ptr<TSimComponent>& aComponent = nullptr,
        const std::string& aFileName = "");
