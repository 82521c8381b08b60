// Component bodies (3D bodies of components and footprints) and their 3D models.
#pragma once

#include "platform/host/PcbPrimitives.h"
#include "platform/host/PcbRegions.h"

#include <cstdint>
#include <memory>
#include <string>

/// Kind of a body's model.
enum T3DModelType
{
  e3DModelType_Extruded = 0,
  e3DModelType_Generic = 1,
  e3DModelType_Cylinder = 2,
  e3DModelType_Sphere = 3
};

/// A body's 3D model: a model file (generic), an extrusion, a cylinder or a sphere. Lengths are
/// host units, rotations degrees, colours 0x00BBGGRR.
class IPCB_Model : public virtual IHostInterface
{
public:
  virtual T3DModelType GetState_ModelType() = 0;
  /// Rotations about X, Y and Z, and the vertical shift of the model.
  virtual void SetState(double aRotX, double aRotY, double aRotZ, TCoord aDz) = 0;
  virtual void GetState(double& aRotX, double& aRotY, double& aRotZ, TCoord& aDz) = 0;
  /// The model file of a generic model; empty for the others.
  virtual std::string GetFileName() = 0;
  /// True for a model that holds no shape (a generic model whose data is missing).
  virtual bool IsEmpty() = 0;
  /// True when the model's data is kept inside the document rather than in its file.
  virtual bool GetEmbed() = 0;
  /// The model's origin in absolute host units; it follows the component the body belongs to.
  virtual void GetOrigin(TCoord& aX, TCoord& aY) = 0;
  virtual void SetOrigin(TCoord aX, TCoord aY) = 0;
  /// The model's rotation in the board plane, degrees; it follows the component too.
  virtual double GetRotation() = 0;
  virtual void SetRotation(double aRotation) = 0;
  /// Writes the model as a STEP file of that name; raises EHostError when it cannot.
  virtual void ExportToStep(const std::string& aFileName) = 0;
};

/// A 3D body: an area (its main contour) with a model, a standoff and an overall height above the
/// board, a colour and an identifier.
class IPCB_ComponentBody : public virtual IPCB_Primitive
{
public:
  /// A generic model of the file; empty when the file does not exist. aWatchDirectory is kept.
  virtual std::shared_ptr<IPCB_Model> ModelFactory_FromFilename(const std::string& aFileName,
                                                                bool aWatchDirectory) = 0;
  virtual std::shared_ptr<IPCB_Model> ModelFactory_CreateExtruded(TCoord aMinZ, TCoord aMaxZ,
                                                                  uint32_t aColor) = 0;
  virtual std::shared_ptr<IPCB_Model> ModelFactory_CreateCylinder(TCoord aRadius, TCoord aHeight,
                                                                  uint32_t aColor) = 0;
  virtual std::shared_ptr<IPCB_Model> ModelFactory_CreateSphere(TCoord aRadius,
                                                                uint32_t aColor) = 0;
  virtual void SetModel(const std::shared_ptr<IPCB_Model>& aModel) = 0;
  /// The body's model; empty when it has none.
  virtual std::shared_ptr<IPCB_Model> Model() = 0;
  virtual std::shared_ptr<IPCB_Contour> MainContour() = 0;
  /// The main contour as a geometric polygon of one contour.
  virtual std::shared_ptr<IPCB_GeometricPolygon> GeometricPolygon() = 0;
  virtual TCoord GetStandoffHeight() = 0;
  virtual void SetStandoffHeight(TCoord aValue) = 0;
  virtual TCoord GetOverallHeight() = 0;
  virtual void SetOverallHeight(TCoord aValue) = 0;
  virtual uint32_t GetBodyColor3D() = 0;
  virtual void SetBodyColor3D(uint32_t aColor) = 0;
  /// Opacity from 0 (clear) to 1 (opaque).
  virtual double GetBodyOpacity3D() = 0;
  virtual void SetBodyOpacity3D(double aOpacity) = 0;
  virtual std::string GetState_Identifier() = 0;
  virtual void SetState_Identifier(const std::string& aIdentifier) = 0;
  /// The body's own name (apart from its identifier).
  virtual std::string GetState_Name() = 0;
  /// The region kind of the body's area.
  virtual TRegionKind GetState_Kind() = 0;
};
