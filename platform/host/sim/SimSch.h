// The substitute host's schematic objects: sheets, components and parameters with rectangles.
#pragma once

#include "platform/host/Sch.h"

#include <memory>
#include <string>

// Plain in-memory schematic objects that answer the ISch interfaces from public fields, so
// changing a field changes what the next getter call returns. Components and parameters hold their
// sheet by shared pointer: several can stand on one document, and each keeps it alive. The
// document holds no list of them in return.
class TSimSchDocument : public ISch_Document
{
public:
  explicit TSimSchDocument(std::string aDocumentName) : DocumentName(std::move(aDocumentName)) {}
  std::string GetState_DocumentName() override { return DocumentName; }
  std::string DocumentName;
};

/// A component; Document may be nullptr (a component not on a sheet).
class TSimSchComponent : public ISch_Component
{
public:
  TSimSchComponent(std::string aDesignator, TCoordRect aRect,
                   std::shared_ptr<TSimSchDocument> aDocument)
      : Designator(std::move(aDesignator)), Rect(aRect), Document(std::move(aDocument))
  {
  }
  TCoordRect BoundingRectangle() override { return Rect; }
  // Taken from the rectangle, not stored: moving Rect moves the location with it.
  TLocation GetState_Location() override { return {Rect.left, Rect.bottom}; }
  std::shared_ptr<ISch_Document> OwnerDocument() override { return Document; }
  std::string GetState_Designator() override { return Designator; }
  std::string GetState_LibReference() override { return LibReference; }

  std::string Designator;
  // Not set by the constructor, so it stays empty until assigned.
  std::string LibReference;
  TCoordRect Rect;
  std::shared_ptr<TSimSchDocument> Document;
};

/// A parameter text at a location.
class TSimSchParameter : public ISch_Parameter
{
public:
  TSimSchParameter(std::string aName, std::string aText, TLocation aLocation,
                   std::shared_ptr<TSimSchDocument> aDocument)
      : Name(std::move(aName)), Text(std::move(aText)), Location(aLocation),
        Document(std::move(aDocument))
  {
  }
  TCoordRect BoundingRectangle() override
  {
    // Both corners are the location, so the rectangle has no width or height, however long Text
    // is.
    return {Location.X, Location.Y, Location.X, Location.Y};
  }
  TLocation GetState_Location() override { return Location; }
  std::shared_ptr<ISch_Document> OwnerDocument() override { return Document; }
  std::string GetState_Name() override { return Name; }
  std::string GetState_Text() override { return Text; }

  std::string Name, Text;
  TLocation Location;
  // May be null like a component's; OwnerDocument then returns null.
  std::shared_ptr<TSimSchDocument> Document;
};
