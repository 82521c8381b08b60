// Shapes that wait packed: a layer of many shapes (a silkscreen's united stroke texts) holds each
// shape's elements as their numbers, a few dozen bytes an element instead of an element object
// each, and makes the elements again only while the shape is worked on.
#pragma once

#include "geometry/BoardOutlineObjectList.h"

#include <cstddef>
#include <memory>
#include <vector>

/// An outline list that can hold its elements packed. Packed, its own element list is empty and
/// the elements are kept as their kind, geometry, loop label and direction (a value that is zero
/// not kept, a start point that is the previous element's end not kept twice), every other field
/// once for the whole list (shared with the list packed before when the same). Unpack makes them
/// again bit for bit; the list's own properties stay as they were throughout.
///
/// Code that is not aware of packed lists sees an empty list: a packed list is handed only to the
/// steps that unpack it first (TShapeAtWork, ElementCountOf).
class TPackedShapeList : public TBoardOutlineObjectList
{
public:
  /// The list's properties and elements, held unpacked until Repack.
  explicit TPackedShapeList(const TBoardOutlineObjectList& aList);

  bool IsPacked() const { return FPacked; }
  /// Elements held, packed or not.
  int ElementCount() const { return FPacked ? FPackedCount : Count(); }
  /// Packs the elements when every one shares its other fields with the first and the list has
  /// two or more (a lone element is widened on its own by the clipper, so it stays as it is); a
  /// list that cannot be packed stays unpacked. aShared: the fields of the list packed before,
  /// taken over when equal, else replaced by this list's. False when left unpacked.
  bool Repack(std::shared_ptr<const TOutlineObject>& aShared);
  /// Makes the elements again (new objects, every field as packed) and lets the packed data go.
  void Unpack();

private:
  std::shared_ptr<const TOutlineObject> FFields; ///< the fields shared by every element
  std::vector<unsigned char> FData;              ///< the elements' kinds and numbers
  int FPackedCount = 0;
  bool FPacked = false;
};

/// Packs the shapes of a layer one after another, sharing their elements' other fields while they
/// are the same.
class TShapePacker
{
public:
  /// aShape packed (a new list of its properties), or aShape itself when it cannot be packed.
  std::shared_ptr<TBoardOutlineObjectList>
  Pack(const std::shared_ptr<TBoardOutlineObjectList>& aShape);
  /// Packs again a list unpacked for work (nothing for any other list).
  void Repack(TBoardOutlineObjectList& aList);

private:
  std::shared_ptr<const TOutlineObject> FShared;
};

/// The elements a list holds, a packed list's included.
int ElementCountOf(const TBoardOutlineObjectList& aList);
/// Unpacks aList when it is packed, for good.
void UnpackShape(TBoardOutlineObjectList& aList);
/// Unpacks every packed list of aLists, for a step that works on them all at once.
void UnpackShapes(const TOutlineLists& aLists);

/// While it lives a packed list's elements are at hand; it packs them again when it ends (with
/// aPacker's shared fields). Any other list is left as it is.
class TShapeAtWork
{
public:
  TShapeAtWork(TBoardOutlineObjectList& aList, TShapePacker& aPacker);
  ~TShapeAtWork();
  TShapeAtWork(const TShapeAtWork&) = delete;
  TShapeAtWork& operator=(const TShapeAtWork&) = delete;

private:
  TPackedShapeList* FList = nullptr;
  TShapePacker& FPacker;
};
