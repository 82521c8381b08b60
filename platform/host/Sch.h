// The host's schematic editor objects that Messages-panel rows zoom to.
#pragma once

#include "platform/host/HostTypes.h"

#include <memory>
#include <string>

/// A schematic sheet.
class ISch_Document : public virtual IHostInterface
{
public:
  /// Full file name of the sheet.
  virtual std::string GetState_DocumentName() = 0;
};

/// Any object on a schematic sheet.
class ISch_GraphicalObject : public virtual IHostInterface
{
public:
  /// Bounding rectangle in schematic units.
  virtual TCoordRect BoundingRectangle() = 0;
  virtual TLocation GetState_Location() = 0;
  /// The sheet the object lies on; may be empty.
  virtual std::shared_ptr<ISch_Document> OwnerDocument() = 0;
};

/// A component on a schematic sheet.
class ISch_Component : public virtual ISch_GraphicalObject
{
public:
  virtual std::string GetState_Designator() = 0;
  /// The library reference of the part placed.
  virtual std::string GetState_LibReference() = 0;
};

/// A parameter text on a schematic sheet.
class ISch_Parameter : public virtual ISch_GraphicalObject
{
public:
  virtual std::string GetState_Name() = 0;
  virtual std::string GetState_Text() = 0;
};
