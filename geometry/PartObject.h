// A simpler component record (name, footprint, comment, position, angle, side) and its list.
#pragma once

#include "geometry/ObjectListOf.h"
#include "platform/rtl/Classes.h"

#include <memory>
#include <string>

/// Component record of name, footprint, comment, position (caller's unit),
/// angle in degrees and side. Read-only apart from PdmKey and AttributeName.
class TPartObject : public TObject
{
public:
  TPartObject(const std::string& aName, const std::string& aFp, const std::string& aComment,
              double aX1, double aY1, double aAngle, bool aTop, const std::string& aPdmKey,
              const std::string& aAttribute);

  const std::string& Name() const { return fName; }
  const std::string& Fp() const { return FFp; }
  const std::string& Comment() const { return FComment; }
  double X1() const { return FX; }
  double Y1() const { return FY; }
  double angle() const { return FAngle; }
  bool Top() const { return fTop; }
  const std::string& PdmKey() const { return FPdmKey; }
  void SetPdmKey(const std::string& aValue) { FPdmKey = aValue; }
  const std::string& AttributeName() const { return fAttributeName; }
  void SetAttributeName(const std::string& aValue) { fAttributeName = aValue; }

private:
  std::string fName;
  std::string FFp;
  std::string FComment;
  double FX = 0.0;
  double FY = 0.0;
  double FAngle = 0.0;
  bool fTop = false;
  std::string FPdmKey;
  std::string fAttributeName;
};

/// An object list of TPartObject records.
class TPartObjectList : public TObjectListOf<TPartObject>
{
public:
  /// The record at index; EListIndexError outside the list.
  const std::shared_ptr<TPartObject>& GetPartRecord(int index) const;
  /// First record whose name equals Des exactly; -1 when none.
  int GetIndexOfObject(const std::string& Des) const;
  /// Fills SortedPartObjectList with new copies of the records in the case-insensitive
  /// text order of their names. False (the output untouched) when two names are
  /// equal ignoring case.
  bool SortBydesignator(TPartObjectList& SortedPartObjectList) const;
};
