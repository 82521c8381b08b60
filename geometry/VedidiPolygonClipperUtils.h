// Door to polygon clipping: boolean operations on outline lists and the clipper of board outlines.
#pragma once

#include "geometry/GeometryNumbers.h"
#include "geometry/PcbObjectList.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TBitmap;

// Boolean operations on outline lists made of closed chains of lines. The first
// list of Lists is the clip polygon, every further list a subject polygon; only
// the start point of each element is used, rounded to whole units (halves to
// even), non-zero fill. The input is consumed: on every outcome past validation
// the input lists lose their elements and Lists is emptied, then receives one
// list of lines per result polygon (outer boundaries and holes alike), each with
// the first input list's properties. False, Lists unchanged, for an empty Lists
// or input that fails ValidateClipperInput.

bool UnionOutlineLists(TOutlineLists& Lists);
/// The first list clips each of the others; one list alone gives an empty Lists and true.
bool IntersectOutlineLists(TOutlineLists& Lists);
bool XorOutlineLists(TOutlineLists& Lists);

/// Boolean operation of ClipOutlineLists (the adapter maps it onto the library's own).
enum TClipType
{
  ctIntersection,
  ctUnion,
  ctDifference,
  ctXor
};
bool ClipOutlineLists(TOutlineLists& Lists, TClipType aClipType);

/// The input of one boolean operation given one list at a time, with the result ClipOutlineLists
/// gives for the same lists in the same order. A list that comes from a source the caller can
/// make it from again (aGroup >= 0) and that the operation can take goes to the clipping library
/// at once and is let go of, so the many small outlines of a large union (one or more per widened
/// track) are never all held as outline lists. The first list and every other list are kept as
/// given until the operation.
class TClipInput
{
public:
  TClipInput();
  ~TClipInput();
  TClipInput(const TClipInput&) = delete;
  TClipInput& operator=(const TClipInput&) = delete;

  /// aList is the next polygon: the first is the clip polygon, every further one a subject.
  /// aGroup names the caller's source that makes aList again, -1 for none; the lists of one group
  /// are added one after another.
  void Add(const std::shared_ptr<TBoardOutlineObjectList>& aList, int aGroup = -1);
  bool IsEmpty() const;
  /// Makes the lists of a group again, in the order they were added, appended to the lists given.
  using TRemake = std::function<void(int aGroup, TOutlineLists& aTo)>;
  /// The operation on the lists added, checked as ValidateClipperInput checks them (the same
  /// messages, the same indices). Lists is emptied and receives the result as ClipOutlineLists
  /// gives it; when the check fails, Lists receives the lists as they were added (aRemake makes
  /// those of a group let go of) and the result is false. False, Lists untouched, when nothing
  /// was added. The input is used up either way.
  bool Execute(TClipType aClipType, TOutlineLists& Lists, const TRemake& aRemake = nullptr);

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

/// Checks the lists before clipping. An empty list is tallied (NoteClipperInputProblem) and
/// passed over; a list holding anything but lines, or a start coordinate that is not finite or
/// whose magnitude reaches cClipperCoordinateLimitInHostUnits, is tallied and fails the check at
/// once. Lists is not changed.
bool ValidateClipperInput(const TOutlineLists& Lists);

/// A list the check before clipping fails on (anything but lines, or a start coordinate out of
/// range); an empty list is not refused. Nothing is tallied.
bool ClipperRefusesList(const TBoardOutlineObjectList& aList);

/// Input the clipping could not take is not shown list by list: each kind is tallied for the run,
/// with its count and the first list's comment (its name when it has none), and told once.
/// aKind is the kind's text, ending in " : ".
void NoteClipperInputProblem(const std::string& aKind, const TBoardOutlineObjectList& aList);
/// One row per kind tallied since the last call, in the order the kinds first came: the kind's
/// text, the count, " | " and the first comment. The tally starts again empty.
std::vector<std::string> TakeClipperInputProblems();

/// Prepares board-derived outline lists for extrusion: merges and cuts them
/// into closed polygons that do not overlap. Holds no state; Shapes receive
/// lists that the caller owns from then on.
class TVedidiPolygonClipper : public TObject
{
public:
  /// The owner is not used.
  explicit TVedidiPolygonClipper(const TObject* AOwner = nullptr);

  /// The elements of aList widened into polygons, appended to Shapes and united
  /// with everything Shapes holds. True with Shapes untouched for an empty
  /// aList; false when a polygon or the union fails or nothing results.
  bool ElementsToShapes(TBoardOutlineObjectList& aList, TOutlineLists& Shapes);
  /// Sorts aList's lists by their role (AttributeName): single elements are
  /// widened into Shapes and stay in aList; polygons, TrueType, sketch and
  /// stroke-font texts are kept apart and appended unchanged after the union of
  /// everything else. Lists moved out of aList are taken out of it. With
  /// aLetGo, for a caller done with aList afterwards, aList ends empty and each
  /// single element's list is let go of once its polygons are in the union,
  /// unless the union will refuse its input (its lists are then widened again).
  bool ElementsToShapesExt(TOutlineLists& aList, TOutlineLists& Shapes, bool aLetGo = false);
  /// The copper lists of one rigid-flex region cut to its board outline; the
  /// inputs are copied, not changed. False, nothing added, when the outline
  /// cannot be reduced to lines or the intersection fails.
  bool ProcessRigidFlexPcbElements(const TBoardOutlineObjectList& aBoardOutline,
                                   const TOutlineLists& aPcbElements, TOutlineLists& Shapes);
  /// The pieces of a host polygon: all lists but the first united in Shapes,
  /// the first list's elements (in a list of new properties) put at position 0
  /// of Shapes in every outcome. aLists ends empty. The union's result; true
  /// when the first list was the only one.
  bool ProcessPolygons(TOutlineLists& aLists, TOutlineLists& Shapes);
  /// The regions of a split plane cut to the plane's outline (aList's first
  /// list); aList's lists move to Shapes and are clipped there.
  bool ProcessSplitPlanes(TOutlineLists& aList, TOutlineLists& Shapes);
  /// Shapes of a TrueType text outline: two chainings at 100 (gap elements set
  /// aside), intersected and exclusive-ored, then the input chained once more
  /// at tolerance 0 into Shapes; the result of that last chaining. True for an
  /// empty list.
  bool ProcessTtTextElement(TBoardOutlineObjectList& aList, TOutlineLists& Shapes);
  /// Sets the bitmap to 8 bits per pixel and appends one outline list per run of
  /// dark pixels (grey level below 128) of each row, one unit per pixel, rows
  /// counted upwards from the bottom edge: the run's rectangle when
  /// aRectangles, else a line along its middle one pixel wide. True when Shapes
  /// is not empty.
  bool BitMapToList(TBitmap& aBitMap, bool aRectangles, TOutlineLists& Shapes);
  /// ElementsToShapesExt, then SmoothBitMapShape on every list of Shapes; the
  /// result of the first step.
  bool BitMapListToShapes(TOutlineLists& aLists, TOutlineLists& Shapes);
};
