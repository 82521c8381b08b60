// Named collection of outline lists that owns its lists (the bodies of one component, say).
#pragma once

#include "geometry/BoardOutlineObjectList.h"
#include "geometry/ObjectListOf.h"

#include <string>

/// A named object list of outline lists. It keeps the base's default set-up,
/// so it owns its outline lists (OwnsObjects true); the elements inside them
/// are shared as ever. Coordinates and factors are in the lists' own unit.
class TListOfOutlines : public TObjectListOf<TBoardOutlineObjectList>
{
public:
  TListOfOutlines() = default;

  const std::string& pName() const { return fName; }
  void SetpName(const std::string& aName) { fName = aName; }

  /// Appends a new outline list that is a copy of aList (new elements, aList's properties).
  void AddSingleList(const TBoardOutlineObjectList& aList);
  /// AddSingleList for every outline list of aList.
  void AddFromList(const TListOfOutlines& aList);
  void ApplyOffset(double aX, double aY);
  void ApplyScaleFactor(double aFactor);
  /// Index of the first list whose ListName equals aListName ignoring case; -1 when none.
  int GetIndexOfListByName(const std::string& aListName) const;
  /// The list at index; EListIndexError outside the list or on an empty entry.
  const TItem& GetRecord(int index) const;
  /// Moves the list whose bounding rectangle is wider and taller than every
  /// earlier candidate's to position 0 (both strictly; the first list starts).
  void MoveLargestShapeToStart();
  /// Union of the lists' bounding rectangles; outputs untouched without lists.
  void GetBoundingRect(double& xl, double& yl, double& xh, double& yh) const;

private:
  std::string fName;
};
