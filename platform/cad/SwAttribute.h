// Attribute definitions, their instances on features and components, and the entity interface
// that finds them.
#pragma once

#include "platform/cad/SwTypes.h"

class IAttributeDef;
class IAttribute;
class IModelDoc2;

/// A parameter of an attribute instance (the program's "IParameter", named apart from the host's
/// parameter interface of the same name).
class ISwParameter : public virtual ISwDispatch
{
public:
  virtual std::string GetName() = 0;
  /// The text value; empty when never set.
  virtual std::string GetStringValue() = 0;
  virtual bool SetStringValue(const std::string& aValue) = 0;
};

/// An attribute instance: a named set of parameters owned by a feature or a component.
class IAttribute : public virtual ISwDispatch
{
public:
  virtual std::string GetName() = 0;
  /// The parameter of that name (case-insensitive); empty when the definition has none.
  virtual std::shared_ptr<ISwParameter> GetParameter(const std::string& aName) = 0;
  /// The owner entity (a feature or a component); empty when it was deleted.
  virtual std::shared_ptr<ISwDispatch> GetEntity() = 0;
  virtual std::shared_ptr<IAttributeDef> GetDefinition() = 0;
  /// Deletes the instance: it leaves the feature tree and its name is free again; false when it
  /// is gone already.
  virtual bool Delete(bool aRecordUndo) = 0;
};

/// An attribute definition: a name and parameters, registered with the program before use.
class IAttributeDef : public virtual ISwDispatch
{
public:
  virtual std::string GetName() = 0;
  /// Adds a parameter (aType 1 = text); false for a registered definition or a name already there.
  virtual bool AddParameter(const std::string& aName, int aType, double aDefault, int aOptions) = 0;
  /// Registers the definition. True also when an identical definition of that name is registered
  /// already; false when a different one is.
  virtual bool Register() = 0;
  /// A new instance named aName on aOwnerEntity of aOwnerDoc; empty when the definition is not
  /// registered, the name is in use in the document's feature tree, or the entity is not the
  /// document's.
  virtual std::shared_ptr<IAttribute>
  CreateInstance5(const std::shared_ptr<IModelDoc2>& aOwnerDoc,
                  const std::shared_ptr<ISwDispatch>& aOwnerEntity, const std::string& aName,
                  int aOptions, int aConfigurationOption) = 0;
};

/// What features and components answer: their attribute instances.
class IEntity : public virtual ISwDispatch
{
public:
  /// The aIndex-th (from 0) instance of aDefinition on this entity; empty when there is none.
  virtual std::shared_ptr<IAttribute>
  FindAttribute(const std::shared_ptr<IAttributeDef>& aDefinition, int aIndex) = 0;
};
