// Outline list: an ordered list of shared outline elements with the list properties of an outline.
#pragma once

#include "geometry/ObjectListOf.h"
#include "geometry/OutlineObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TListOfOutlines;

/// Outline list. Holds its elements as shared references and does not own them
/// (OwnsObjects false): removing an element never ends it while another list
/// still holds it. Copying operations make new elements (through the completing
/// CreateFromRecord); moving operations hand the same element objects over and
/// empty the source. Coordinates and tolerances are in the caller's unit.
/// Loop labels of a chained list run 0, 1, 2 ... in list order, loop 0 outer.
/// Shapes a pack holds (one model feature in large design mode) when the size asked is below one.
inline constexpr int cDefaultShapesPerPack = 500;

class TBoardOutlineObjectList : public TObjectListOf<TOutlineObject>
{
public:
  using TElement = std::shared_ptr<TOutlineObject>;

  // ---- List properties (AddListProperties copies all but CircleCount,
  //      Closed and RigidFlexPartName)
  int32_t LineCount = 0;
  int32_t ArcCount = 0;
  int32_t CircleCount = 0;
  int32_t NumLoops = 0;
  double offset = 0.0;     ///< offset of the body or extrusion from its base
  double BodyHeight = 0.0; ///< height of the body or extrusion
  TSharedText ListName;    ///< "GapErrors" names a list of elements left open
  TSharedText AttributeName;
  TSharedText ParameterValue;
  TSharedText MlBaseFeatureAttributeName;
  bool Top = true;
  bool ExtrudeSingleDir = true;
  bool ReverseExtrudeDir = false;
  int32_t Colour = 0; ///< display colour (black)
  double Opacity = 0.0;
  TOutlineType OutlineType = otBoardOutline;
  TSharedText LogStr;
  double CylRx = 0.0; ///< rotations of a cylinder body in degrees
  double CylRy = 0.0;
  double CylRz = 0.0;
  TSharedText BodyBasePlaneId; ///< "xy", "xz" or "yz" where set
  TSharedText FolderName;
  TSharedText LayerName;
  TSharedText ListNetName;
  TSharedText ListComment;
  int32_t Priority = 0;
  bool Closed = false;
  TSharedText RigidFlexPartName;
  bool IsVedidiPolygon = false;
  bool SketchRefIsPlane = false;
  bool MergeExtrusion = false;

  /// An empty list with the property values above; OwnsObjects false.
  TBoardOutlineObjectList();

  // ---- Element access and list properties

  /// The element at index; EListIndexError outside 0 .. Count - 1.
  const TElement& GetRecord(int index) const;
  /// Appends a completing copy of Rec with all its properties; the new index.
  int AddFromRecord(const TOutlineObject& Rec);
  void AddListProperties(const TBoardOutlineObjectList& List);

  // ---- Adding elements (each returns the new index, or -1 where stated)

  int AddLine(double X1, double Y1, double X2, double Y2);
  /// A counter-clockwise arc; angles 0 and 360 (within 0.01) make it a circle
  /// with zero end points; zero angles are computed from the end points and
  /// zero end points from centre, radius and angles.
  int AddArc(double X1, double Y1, double X2, double Y2, double xc, double yc, double Rad,
             double StartAngle, double EndAngle);
  /// A circle with zero end points; -1 and nothing added when Rad <= 0.
  int AddCircle(double xc, double yc, double Rad);
  int AddPoint0(double x, double y);
  int AddHole(double xc, double yc, double Rad, bool aPlated, TIdfHoleType aHoleType);
  int AddText(double x, double y, double aRotation, double aHeight, const std::string& aFontName,
              const std::string& aText, bool aIsTtFont, bool aIsBold, bool aIsItalic);
  int AddVedidiAsciiArc(double X1, double Y1, double X2, double Y2, double xc, double yc,
                        double Rad, double StartAngle, double EndAngle);

  // ---- Loops

  /// Sets NumLoops to the highest loop label + 1 (1 for an empty list) and returns it.
  int CountLoops();
  /// Copies the elements labelled index (relabelled 0) into OutList, stopping at
  /// the first greater label; OutList takes BodyHeight, Colour, offset,
  /// BodyBasePlaneId, Opacity and Top. True when anything was copied.
  bool GetLoopByIndex(int index, TBoardOutlineObjectList& OutList) const;
  bool GetLoopZero(TBoardOutlineObjectList& OutList) const;
  /// Index of the first element labelled LoopNum; -1 when none.
  int GetStartIndexOfLoop(int LoopNum) const;
  void AssignLoopLabelForList(int aLoopNum);
  void SetLoopLabelsToZero();
  bool IgnoreLoopZero(TBoardOutlineObjectList& OutList) const;
  void DeleteLoopByIndex(int index);
  void DeleteLoopZero();

  // ---- Point tests shared by the list operations

  /// |x1 - x2| <= tol and |y1 - y2| <= tol: a square window, exact at tol 0. False when a value
  /// is not a number; the compared X values ("x1 x2") then go to OnInvalidPointTest.
  static bool PointsMatchWithin(double x1, double y1, double x2, double y2, double tol);
  /// Receives the text of a point test that met an invalid number. The geometry shows nothing
  /// itself: the library installs a handler that shows the text in a message box when it loads.
  /// Empty: nothing is reported.
  static std::function<void(const std::string&)> OnInvalidPointTest;
  /// |a - b| <= tol; tol 0 means max(min(|a|, |b|) * cRelativeResolutionRatio,
  /// cRelativeResolutionRatio) (geometry/GeometryNumbers.h).
  static bool SameValueWithin(double a, double b, double tol);
  /// SameValueWithin on X and on Y.
  static bool SamePointWithin(double x1, double y1, double x2, double y2, double tol);
  /// End point of element i1 matches the start point of element i2 (PointsMatchWithin).
  static bool ElementEndMeetsStart(const TBoardOutlineObjectList& list, int i1, int i2, double tol);
  /// Angle of (xp, yp) about (xc, yc) by the element's angle routine.
  static double CalculateAngle(double xp, double yp, double xc, double yc, double tol);

  // ---- Offsets, point transforms and extent

  void AddOffsetToList(double x, double y);
  /// Turns (xi, yi) by angle (radians, counter-clockwise) about (xo, yo);
  /// (xo, yo) added back only when offset is true.
  static void RotatePoint(double xi, double yi, double xo, double yo, double angle, bool offset,
                          double& x, double& y);
  /// Bottom-side point transform: turn by -angle about (xo, yo), negate x, turn by pi.
  static void TransformPointFromBottom(double xi, double yi, double xo, double yo, double angle,
                                       double& x, double& y);
  /// Smallest start X/Y and greatest end X/Y of the elements (arc bulges and
  /// circle extents are not considered); an empty list leaves the outputs as they were.
  void GetBoundingRectangle(double& xl, double& yl, double& xh, double& yh) const;
  /// The rectangle that encloses the elements: every element's start and end point, and for an
  /// arc the points of its circle at 0, 90, 180 and 270 degrees that lie within its sweep (from
  /// its start to its end point, clockwise when IsCW), for a circle its centre +- its radius. An
  /// empty list leaves the outputs as they were.
  void GetTrueExtent(double& xl, double& yl, double& xh, double& yh) const;
  /// (0, 0) for an empty list; a lone circle's centre; else the middle of the
  /// bounding rectangle.
  void GetCentroid(double& xc, double& yc) const;

  // ---- Copying and moving

  void AddDataFromList(const TBoardOutlineObjectList& aList);
  void AddFromList(const TBoardOutlineObjectList& aList);
  void MoveObjectsFromList(TBoardOutlineObjectList& aList);
  void ExtractObjectsFromList(TBoardOutlineObjectList& aList);
  /// Properties of the first shape list, loop label k for shape k, elements
  /// moved in, shape lists removed from aLists. Nothing when aLists is empty.
  void MoveObjectsFromLists(TOutlineLists& aLists);
  /// Appends every item of aFromList to ToList, then empties aFromList.
  template <class T>
  static void MoveObjectsFromListsToLists(TObjectListOf<T>& aFromList, TObjectListOf<T>& ToList)
  {
    for (const auto& Item : aFromList)
      ToList.Add(Item);
    aFromList.Clear();
  }
  /// Removes every item of an object list, last to first.
  template <class T>
  static void ExtractObjectsFromObjectList(TObjectListOf<T>& aList)
  {
    for (int i = aList.Count() - 1; i >= 0; --i)
      aList.Delete(i);
  }
  /// Removes every element, last to first; elements held elsewhere stay intact.
  void ClearList();
  void InsertList(const TBoardOutlineObjectList& aList);
  void AddTextToList(TBoardOutlineObjectList& List) const;
  void TextElementsToList(TBoardOutlineObjectList& List) const;

  // ---- Tests and counts

  bool ContainsArcs() const;
  bool ContainsArcsOnly() const;
  bool ContainsLinesOnly() const;
  bool ContainsLinesAndArcsOnly() const;
  bool ContainsDrilledHolesOnly() const;
  bool FirstArcIsClockwise() const;
  void CountElements();
  /// Adds the lines, arcs and circles from index aFirst on to the counters: the counts of a list
  /// counted before elements were appended to it, without reading it all again.
  void CountElementsFrom(int aFirst);
  void CountHoles();
  int GetLoopPointCount(int index) const;
  /// First of equally long lines; -1 when the list holds no line.
  int GetIndexOfLongestLine() const;
  int CenterCoordExists(double NewXc, double NewYc) const;
  int GetIndexOfMatchingHoleCoords(const TOutlineObject& aObj, double aTol) const;
  void GetLayerList(TStringList& List) const;

  // ---- Per-element updates

  void ReverseArcs();
  void CalcArcEndPoints(int index);
  void CalcCircleData(int index);
  void CalcArcAnglesFromEndPoints(int index);
  void UpdateArcEndPoints();
  void CalculateArcEndPointsUsingAngles();
  void SetArcDirectionForAllArcs();
  void UpdateIdfDrilledHoleData();
  void ApplyWidth(double width);
  /// Removes lines of length 0 within MaxLength (never arcs) without ending
  /// them; returns how many.
  int DeleteZeroLengthLines(double MaxLength);
  int FindZeroLengthLines(double MaxLength);

  // ---- Whole-list transforms

  void RotateAroundPointWithTolerance(double aAngleInDegress, double axo, double ayo, double aTol);
  void RotateAroundPoint(double AngleInDegress, double xo, double yo);
  void Mirror(bool AroundX, bool AroundY, bool ReverseArcs);
  void MirrorAlt(int Xm, int Ym);
  /// Shift by (-xo, -yo), turn by -angle, reflect y; arcs keep IsCW.
  void TransformFromBottom(double AngleInDegress, double xo, double yo);
  void TransformToBottom(double AngleInDegress, double xo, double yo);
  void RotateRecord(int index, double xp, double yp, double rotangle);
  void TransformRecordFromBottom(int index, double xp, double yp, double AngleInRadians);
  /// Scales every element, offset and BodyHeight (to metres: 2.54e-9).
  void ApplyFactor(double aFactor);
  void ApplyFactorExtended(double aFactor);
  static void ScaleLists(TOutlineLists& aLists, double aFactor);
  /// Rounds every value through its text in aFormat ("0.0000"), user's number format.
  void ApplyPrecision(const std::string& aFormat);
  void ApplyRounding();
  void ReverseDirection();
  void ReverseDirectionOfShape();
  void ReverseDirectionOfList();
  /// Four chained lines round the rectangle, turned about its centre.
  void AddRectangleAsLines(double xl, double yl, double xh, double yh, double RotInDegrees);

  // ---- Loops, shapes and line measures (Chaining.cpp, LineMeasures.cpp)

  /// Chains copies of this list's elements into closed shape lists (copies of
  /// this list's properties, Closed left false) appended to Lists; joints
  /// within aTolerance, closing within aClosetolerance (square windows). Stops
  /// at the first open chain with false, keeping the shapes closed before it.
  /// Otherwise true when Lists is not empty (earlier lists count). This list
  /// is not changed.
  bool CreateShapes(double aTolerance, double aClosetolerance, TOutlineLists& Lists);
  /// Like CreateShapes with every joint's gap closed (CloseGapBetweenElements)
  /// and closed shapes marked Closed; chains that stay open are dropped, the
  /// last of them appended as a final list "GapErrors" when Lists is not
  /// empty. False for an empty list or when Lists ends empty.
  bool CreateShapesWithErrorList(double aTolerance, TOutlineLists& Lists);
  /// The chains of CreateShapesWithErrorList, every one kept: each closed shape (marked Closed)
  /// appended to aClosed, each chain that does not close to aOpen, both of copies with this list's
  /// properties; this list is not changed. False for an empty list.
  bool SeparateShapes(double aTolerance, TOutlineLists& aClosed, TOutlineLists& aOpen) const;
  /// CreateShapesWithErrorList made of this list's own elements instead of copies, for a list
  /// whose elements are given away: when it is true the list is left empty, its elements the
  /// shapes' (those of chains dropped are gone); when false the list is unchanged.
  bool ChainShapesWithErrorList(double aTolerance, TOutlineLists& Lists);
  /// CreateShapes (aTolerance both ways) made of this list's own elements instead of copies where
  /// they may be (no one else holds any, each equals its copy), for a list whose elements are
  /// given away: when every chain of them closes the list is left empty, its elements the
  /// shapes'; otherwise CreateShapes' lists and answer from copies, the list unchanged.
  bool ChainShapes(double aTolerance, TOutlineLists& Lists);
  /// Replaces the elements by the one closed shape they make (chain order);
  /// false and the list unchanged unless exactly one closed shape results.
  bool MakeShape(double aTol);
  /// MakeShape for a list whose elements already run as one loop, such as a clipped polygon's
  /// outline: where chaining from the first element closes early, because the outline passes
  /// within aTol of its start, the loop is chained from an element where it closes only at its
  /// end, and keeps its first element.
  bool MakeShapeOfLoop(double aTol);
  /// Moves theList's elements into closed loop lists appended to Temp_List.
  /// At the first open chain: false, and this list receives at its front the
  /// loops' elements then the open chain's (the loop lists stay, emptied);
  /// elements not reached stay in theList. True when Temp_List is not empty.
  bool CreateLoops(TBoardOutlineObjectList& theList, double tolerance, double closetolerance,
                   TOutlineLists& Temp_List);
  /// Rebuilds this list from theList's elements as sorted loops (outer loop
  /// first, counter-clockwise, label 0; others clockwise, labels 1, 2 ...).
  /// theList may be this list. ListName becomes theList's.
  bool MakeListWithTolerance(TBoardOutlineObjectList& theList, double tolerance,
                             double closetolerance);
  /// Empties this list, then AddShapesSorted (aShapes).
  void SortShapes(TOutlineLists& aShapes);
  /// Appends the element objects of every shape list, outer shape first and
  /// counter-clockwise, the others clockwise; loop label = shape number. Every
  /// shape list must hold an element.
  void AddShapesSorted(TOutlineLists& aShapes);
  void OuterShapeToStartOfList(TOutlineLists& aLists);
  void MoveLargestShapeToTopOfList(TOutlineLists& aLists);
  /// Index of the loop whose upper-right extent beats the others on both
  /// axes (first such winner kept); -1 for no loops.
  static int GetOuterLoopIndex(const TOutlineLists& Loops);
  /// The point standing for an element's upper-right extent.
  static void GetElementMaxPoint(const TOutlineObject& aObj, double& x, double& y);
  /// Greatest X and greatest Y of the elements' max points (list not empty).
  static void GetListMaxPoint(const TBoardOutlineObjectList& aList, double& x, double& y);
  /// Index of the element with the outermost max point; -1 for an empty list.
  static int GetOutermostElement(const TBoardOutlineObjectList& aList);
  /// Winding of one shape from its outermost element; a circle counts as
  /// clockwise except as the first shape (index 0), so it is never reversed.
  static bool ShapeIsClockwise(const TBoardOutlineObjectList& aList, int index);
  bool ShapeIsClockwiseTest() const;
  /// Sets each element's start onto the end of the one before (an ordered loop).
  void CloseGapsForShape();
  bool CloseGapsSimple(double aTolerance);
  /// Makes the end of element i1 and the start of element i2 of aList meet
  /// (moving points, joining two arcs at their circles' meeting point); true
  /// when they end within 10 units. Points may have moved also on false.
  static bool CloseGapBetweenAdjacentElements(int i1, int i2, double aTolerance,
                                              TBoardOutlineObjectList& aList);
  /// The joint of a first element's end with a second element's start when
  /// they are not two arcs, on their kinds and points alone (x1, y1, x2, y2
  /// each, moved in place): met already, or joined within aTolerance (a line
  /// gives way to its neighbour) and closed after. Chaining joins most
  /// elements this way without reading their objects.
  static bool CloseGapOnPoints(TElementType aKind1, double* aPoints1, TElementType aKind2,
                               double* aPoints2, double aTolerance);
  /// CloseGapBetweenAdjacentElements for aRec (first) and aNextRec (second).
  static bool CloseGapBetweenElements(const TElement& aNextRec, const TElement& aRec,
                                      double aTolerance);
  /// One chain step for one candidate NextRec after Rec: accepted when its start
  /// (or, reversing it, its end) matches Rec's end within tolerance; LoopClosed
  /// when its end then matches (StartX, StartY) within closetolerance.
  static bool MatchObjectAtEitherEndAndClose(const TElement& NextRec, const TElement& Rec,
                                             double StartX, double StartY, double tolerance,
                                             double closetolerance, bool& LoopClosed);
  /// The same with SamePointWithin and the joint's gap closed; false when the
  /// gap cannot be closed (a reversal made for the test stays).
  static bool MatchObjectAtEitherEndCloseGapAndCheckIfShapeIsClosed(
      const TElement& aNextRec, const TElement& aRec, double aStartX, double aStartY,
      double aTolerance, double aClosetolerance, bool& LoopClosed);
  /// MatchObjectAtEitherEndAndClose with the start point of StartRec.
  static bool MatchObjectAtEitherEnd(const TElement& NextRec, const TElement& StartRec,
                                     const TElement& Rec, double tolerance, double closetolerance,
                                     bool& LoopClosed);
  /// Appends aObj to ToList and takes it out of FromList (not ended); its index in ToList.
  static int AddThenRemoveObject(const TElement& aObj, TBoardOutlineObjectList& ToList,
                                 TBoardOutlineObjectList& FromList);
  static bool MakeShapeForLists(double aTol, TOutlineLists& aLists);
  void AssignLoopLabels(const TOutlineLists& Loops);
  bool AppendFromList(const TBoardOutlineObjectList& aList, double aTol);
  bool PopulateFromObjectLists(const TOutlineLists& aLists, double aTol);

  /// The area a closed shape encloses, signed by its direction (counter-clockwise positive), in
  /// the list's units squared: lines and arcs (an arc runs clockwise from its start to its end
  /// when IsCW, else counter-clockwise), a circle whole; other kinds add nothing.
  double SignedShapeArea() const;
  /// The summed length of the lines, arcs and circles.
  double OutlineLength() const;
  /// Gradient of a line element, 1e8 when vertical (dx within 1e-6) or not a line.
  double CalcGradientOfLine(int index) const;
  /// Length of a line element; 0 for other kinds.
  double CalcLengthOfLine(int index) const;
  /// Meeting point of the perpendicular bisectors of two elements (by rotation);
  /// xi, yi untouched when the bisectors have the same gradient.
  void GetIntersectionOfLineBiSectorsByIndex(int i1, int i2, double& xi, double& yi) const;
  /// Meeting point of the perpendicular bisectors of two lines (by line
  /// equations); false, x and y untouched, for non-lines or parallel bisectors.
  bool CalcInterSectionOfBiSectors(int index1, int index2, double& x, double& y) const;
  /// Moves the end points of two arcs that lie within aTol of a meeting point
  /// of their circles onto it. False, list unchanged, when an arc has no end
  /// there or the circles do not meet (also concentric circles).
  bool JointArcsAtIntersectionPointExt(int aIndex1, int aIndex2, double aTol);
  /// Crossing of y = m1 x + c1 and y = m2 x + c2 (m = 999999: vertical, c its x);
  /// false when m1 equals m2 within 1e-4.
  static bool LocalCalcIntersectionPointOfLines(double m1, double c1, double m2, double c2,
                                                double& x, double& y);
  bool GetIntersectionOfLinesByIndex(int i1, int i2, double& xi, double& yi) const;
  bool CalcInterSectionLinesByIndex(int index1, int index2, double& x, double& y) const;
  bool JointArcsAtIntersectionPoint(int aIndex1, int aIndex2);
  /// Angle in degrees (0 to 90) between two lines; 0 when either is not a line.
  double CalcAngleBetweenLinesByIndex(int index1, int index2) const;

  // ---- Repair, recognition, stroking (GapRepair.cpp, ShapeRecognition.cpp, ArcStroking.cpp)

  // End-point and gap repair (GapRepair.cpp, EndPointCorrection.cpp)

  /// Closes every joint of every closed shape of the list at aTolerance. False,
  /// list unchanged, when the list does not chain into closed shapes or a
  /// joint stays open; else the list holds copies of the repaired shapes.
  bool ReCalculateEndPoints(double aTolerance);
  /// Tries every joint of the shape aList (last with first too); returns how
  /// many stay open (0 for fewer than two elements). Repairs made stay.
  static int CloseGapsInSingleShapeList(TBoardOutlineObjectList& aList, double aTolerance);
  /// Turns one element per polygon vertex (its start point) into a closed
  /// chain. The first closed shape stays in this list; every further shape
  /// (a polygon that passes through its first vertex again) is appended to
  /// aFurtherShapes as a list of its own, so nothing is lost. False when the
  /// chain does not close (the list then holds the chain).
  bool PolygonPointsToNormalList(double aTol, TOutlineLists& aFurtherShapes);
  /// Names the list "GapErrors" (ListName).
  void AssignAsGapErrorList();
  /// When aLists ends (after at least one other list) with a list named
  /// "GapErrors" (any case): moves its elements here, names this list
  /// "GapErrors_" + the first list's name; true. Else false, nothing changes.
  bool GetGapElements(TOutlineLists& aLists);
  /// "GapErrors" occurs in ListName (case matters).
  bool IsGapErrorList() const;
  /// Closes the joints as one shape on a copy (tolerance 0, aTol unused);
  /// takes over the copy's elements when joints stay open; returns their number.
  int FixSingleShape(double aTol);
  /// Joins neighbouring elements of every loop whose joint lies within
  /// tolerance, then rebuilds the loops; two arcs whose circles do not meet get
  /// "Arcs do not intersect : ..." in the first arc's Comment.
  bool CorrectEndPoints(double tolerance);
  bool CorrectArcCentrePoint(int index, double tol);
  void CorrectArcCentrePoints(double tol);
  bool ConsolidateArcsAndReCalcCenterPoints(double aTolerance);
  void JoinAdjacentLinesWithSameGradient();
  bool ExtendTwoLinesToIntersectionPoint();
  /// Counts the joints (cyclic) that do not match within aTol and marks the
  /// first element of each with IsVia.
  int CheckForGapsSimple(double aTol);
  bool FixVedidiLineNextToArcProblem();
  void SeEdgesToLines();
  bool PadsPourPointsToNormalList();
  bool SmoothBitMapShape();

  // Shape recognition (ShapeRecognition.cpp). Tolerances apply alike to
  // gradients, lengths and coordinates; angles returned are in degrees.

  /// One circle element, or exactly four elements that are all arcs.
  bool CircleTest() const;
  /// Replaces every loop of arcs that all share the first arc's centre and
  /// radius by that circle; true when at least one loop was replaced.
  bool ConvertMultiArcShapesToCircles();
  bool IsRect(double tol, bool& DoSidesZeroAndTwo) const;
  /// Four lines whose corners lie on one circle (opposite sides parallel and
  /// at right angles).
  bool IsRectExt(double aTolerance) const;
  void CalcRectangleDetails(bool DoSidesZeroAndTwo, double& xc, double& yc, double& Length1,
                            double& Length2, double& angle) const;
  bool RectangleTest(double tol, double& xc, double& yc, double& Length1, double& Length2,
                     double& angle) const;
  bool SquareTest(double tol, double& xc, double& yc, double& Size, double& angle) const;
  bool SlottedHoleTest(int tol, double& xc, double& yc, double& HoleSize, double& holelength,
                       double& angle);
  bool RoundedRectangleTest(int tol, double& xc, double& yc, double& Xsize, double& Ysize,
                            double& angle, double& CornerRad);
  /// Average of the start points; an empty list leaves the outputs as they were.
  void CalcCentroidByAverage(double& xc, double& yc) const;
  bool IsCircleTestUsingStartPointAverage(double aTol) const;
  /// Replaces the elements by the circle through them (centre from the
  /// bisectors of elements 0 and 1); false, list unchanged, when they have none.
  bool LinesToCircle();
  bool IsCircleTestUsingLength(double aTolerance);
  bool IsCircleMadeFromLines(double aTolerance) const;
  bool ListHasSlots() const;

  // Arc stroking (ArcStroking.cpp); sweep angles in degrees.

  /// Strokes every arc, circle and hole into lines of at most aSweepAngle and
  /// re-chains; false, list unchanged, unless one closed shape results. A list
  /// of lines only gives true unchanged.
  bool StrokeArcsWithSweepAngle(double aTol, double aSweepAngle);
  bool StrokeArcs(double aTol);
  static void StrokeObjectLists(TOutlineLists& aLists, double aTol);
  /// Appends the counter-clockwise stroke lines of element aIndex to List.
  void ArcObjectToLines(int aIndex, double aTol, double aSweepAngle,
                        TBoardOutlineObjectList& List) const;

  // Lines back to arcs (LinesToArcs.cpp, OvalAndParabola.cpp)

  /// Replaces runs of lines on one circle by arcs (the whole shape by one
  /// circle); false for anything but lines, or when the result does not close
  /// (the list keeps its lines, longest line moved first). aTraces unused.
  bool LinesToArcs(double aTolerance, bool aTraces);
  /// LinesToArcs on every list; true only when all succeed (true for none).
  static bool LinesToArcsForLists(TOutlineLists& aLists, double aTolerance, bool aTraces);
  bool InterpolatedLinesToArcs(double aTolerance);
  void ShiftUp();
  void ShiftLongestLineToStartOfList();
  bool NextLineIsAtLessThanMinimumAngle(int aCurrentIndex, double aTolerance) const;
  bool StartArcIsClockWiseUsingLines(int aCurrentLine, double aTolerance) const;
  bool LinesEqualLengthTest(int aIndex, double aArcCenterTol) const;
  bool NextTwoLinesArePartOfArcTest(int aIndex, double aArcCenterTol, double& xc, double& yc) const;
  bool StartOfArcTest(int aIndex, double aArcCenterTol, double& xc, double& yc) const;
  bool NextLineIsPartOfArcTest(int aIndex, double aArcCenterTol, double aXC, double aYC) const;
  bool LastLineIsPartOfArcTest(double aArcCenterTol, double aXC, double aYC) const;
  bool UnStrokeArcs(double aTol, bool aForTraces);
  static bool UnStrokeArcsInLists(TOutlineLists& List, double aTol);
  bool LinesToArcsForTraces(double aTolerance);
  bool IsOvalShapeTest(int& aLineIndex1, int& aLineIndex2, double aTol, int aElementCount) const;
  bool IsOvalShapeTestExt(double aTol);
  bool OvalShapeLinesToArcs(int aLineIndex1, int aLineIndex2, double aTolerance);
  void SwParabolaToLines(int aIndex, double aTol);

  // ---- Queries, listing, grouping, pad and body shapes (ListQueries.cpp, Grouping.cpp,
  // PadShapes.cpp)

  // Whole object lists of outline lists (ListQueries.cpp)
  static void AddOffsetToListsInObjectList(double x, double y, TOutlineLists& aList);
  static void ApplyFactorToObjectLists(TOutlineLists& aList, double aFactor);
  static void RotateListsInObjectList(double angle, double xo, double yo, TOutlineLists& aList);
  static void MirrorListsInObjectList(bool AroundX, bool AroundY, bool ReverseArcs,
                                      TOutlineLists& aList);
  static void ReverseArcsInObjectLists(TOutlineLists& aLists);

  // Queries and measures (ListQueries.cpp)
  /// xo = xc - x, yo = yc - y with (xc, yc) from GetCentroid.
  void GetOffsetFromCentroid(double x, double y, double& xo, double& yo) const;
  /// "Top" or "Bottom".
  std::string GetLayerStr() const;
  /// Shortest element length (lines by length, arcs by chord, other kinds
  /// the length before them); length starts at 2147483647, index is only
  /// written when an element is shorter.
  void GetMinLengthLine(double& length, int& index) const;
  /// Widest gap from the end of element i to the start of i + 1 (the closing
  /// joint is not measured), for lists of at least two lines and arcs only;
  /// Gap starts at 0, index is only written when a gap is found.
  void GetMaxGap(double& Gap, int& index) const;
  /// Mean element length; 0 for an empty list.
  double GetAverageLength() const;
  /// Quadrant 1 to 4 of (xp, yp) about (xc, yc) (the element's line quadrant).
  static int GetQuadrant(double xp, double yp, double xc, double yc);
  void ListToBoundingRectangle();
  void MakeBoundingRectangle();
  void GetCentroidLocal(double& xc, double& yc) const;
  void GetOffsetFromBottomLeft(double x, double y, double& xo, double& yo) const;
  /// Which ends of elements i1 and i2 are closest (ties within 0.01 go to the
  /// first of start-start, start-end, end-start, end-end).
  void GetClosestEndPointsByIndex(int i1, int i2, bool& Ele1IsEnd2, bool& Ele2IsEnd2) const;
  void MakeAllAnglesPositive();
  void SetVedidiBodyCylinderOrigin();

  // Freeing (ListQueries.cpp): with shared elements, freeing means letting go.
  void FreeListObjects();
  static void FreeObjectListObjects(TOutlineLists& aList);

  // Lists of outline lists (ListsOfLists.cpp). Copies are AddFromList copies.
  /// Appends a copy of aList (new elements, aList's properties); its index.
  static int AddListToObjectList(const TBoardOutlineObjectList& aList, TOutlineLists& TargetList);
  static void AddListsToObjectListFromObjectList(const TOutlineLists& aLists,
                                                 TOutlineLists& TargetLists);
  /// Copies of all elements of aLists; ends with the properties of the last list.
  void AddObjectListsToList(const TOutlineLists& aLists);
  /// Moves the elements of every list of aLists in (sources end empty); this
  /// list's properties stay.
  void ExtractObjectListsToList(TOutlineLists& aLists);
  /// ExtractObjectListsToList, then MakeListWithTolerance (this, aTol, aTol).
  bool ExtractObjectsFromObjectLists(TOutlineLists& aLists, double aTol);
  /// aList ends with this list's properties and with new copies of its own
  /// elements in the same order; the element objects it held are removed.
  void CopyPropertiesToList(TBoardOutlineObjectList& aList) const;
  /// Every element of the k-th list gets loop label k.
  static void AssignIdfLoopNumberToLists(TOutlineLists& aLists);
  void ExtractObjectListsToListWithProperties(TOutlineLists& aLists);
  /// A copy of aListToInsert at position 0 of TargetObjectList.
  static void InsertListIntoObjectLists(const TBoardOutlineObjectList& aListToInsert,
                                        TOutlineLists& TargetObjectList);
  /// Chains theList's elements (moved out of it; joints and closing within
  /// tolerance), appends open and closed chains sorted; how many closed.
  int MakeListForVedidiAscii(TBoardOutlineObjectList& theList, double tolerance);

  // Listings (ListListing.cpp)
  /// Appends the diagnostic listing: two header lines, one line per element
  /// and, for a list with elements, four measure lines.
  void ShowOutlineObjectsToList(TStringList& List) const;
  /// The listing in an information box offering to copy it to the clipboard.
  void ShowOutlineObjects() const;
  /// The listing in name=value form.
  void FormattedOutputToList(TStringList& List) const;
  /// Listings of all lists of aLists in one box; this list's listing when
  /// aLists is empty, or "No Objects in List for : " when this is empty too.
  void ShowLists(const TOutlineLists& aLists) const;
  /// Each element's ShowAll text, one line each, offered for copying.
  void ShowTestData() const;
  static void ShowShapes(const TOutlineLists& aList);
  /// One IDF outline point record per element (loop label, end point X and
  /// Y divided by IDFFactor, included angle), fields joined by sep.
  void FormatForIDF(TStringList& IdfList, double IDFFactor, char sep) const;
  /// The same records for a keep-out outline, fields joined by a blank.
  void FormatForIdfKeepout(TStringList& IdfList, double IDFFactor, char sep) const;

  // Grouping and splitting (Grouping.cpp, BodyAndHoleGrouping.cpp)
  /// Copies of the closed shapes of this list, aShapesPerGroup to a list
  /// named ListName_g / AttributeName_g, appended to Lists; nothing when the
  /// element count is at most aShapesPerGroup. This list is not changed.
  void GroupLists(double aTolerance, int aShapesPerGroup, TOutlineLists& Lists);
  /// Packs copies of the shape lists of aLists, aShapesPerList to an output
  /// list with the first list's properties, named after it with _k. A pack size
  /// below one (a setting that was never valid) packs cDefaultShapesPerPack.
  static void ListsToMultipleLists(int aShapesPerList, const TOutlineLists& aLists,
                                   TOutlineLists& OutputLists);
  /// Closed shapes (and a final "GapErrors" list) packed into Lists; false
  /// when no shape results.
  bool CreateMultipleListsExt(int aShapesPerList, TOutlineLists& Lists, double aTol);
  /// Copies of the elements, NumPerList to a list named ListName_k.
  void CreateMultipleLists(int NumPerList, TOutlineLists& Lists) const;
  /// Takes every list out of aListOfLists (left empty) and appends to
  /// aCollections one collection per net name (sorted, case ignored, first
  /// spelling kept), outer shape first, named after the net.
  static void GroupListsByNetName(TOutlineLists& aListOfLists,
                                  TObjectListOf<TOutlineLists>& aCollections);
  /// Replaces Lists by one merged list per net (loop label per former list);
  /// false for an empty Lists.
  static bool GroupListsByNetNameForExtrusion(TOutlineLists& Lists);
  /// Merges body lists of one kind and like height, offset, colour and
  /// opacity (cylinders also like rotations); spheres are never merged.
  static void GroupBodies(TOutlineLists& Bodies);
  /// Lists of copies of the holes and circles of one hole type, plated
  /// first, one per radius text ("Plated"/"NonPlated" + type + "_" + radius).
  void GroupHolesByTypeSizeAndPlating(TOutlineLists& aLists, TIdfHoleType aHoleType,
                                      const std::string& aHoleSizeFormat) const;
  /// Moves the cut-outs' elements in and rebuilds the loops; on failure this
  /// list and every list of aLists get their elements back as they were.
  bool MoveCutOutsToBoardOrPanelOutline(TOutlineLists& aLists, double aTol);
  /// All shapes but the first, each turned into one circle.
  bool ConvertShapesToDrilledHoleElements(double aTol);
  /// All shapes but the first, rebuilt as sorted loops.
  bool ConvertShapesToCutOutElements(double aTol);

  // Cylinder and sphere bodies (BodyShapes.cpp)
  /// BodyBasePlaneId and ReverseExtrudeDir from the rotations (CylRz is made
  /// relative to the component and kept).
  void SetVedidiBodyCylinderBasePlaneId(double CompRotationInDegrees, bool aTop);
  /// Moves the circle into its base plane's coordinates, gives the plane
  /// offset and sets BodyHeight to the cylinder's length.
  void SetCylinderCenterHeightAndPlaneOffset(bool aOrientationIsFront, double& PlaneOffset);
  /// The sphere as a half-circle arc and its diameter line; true when the
  /// list then holds exactly these two.
  bool ConvertSphereToElements();
  /// The largest BodyHeight of the lists, at least 0.
  static double HeightFromLists(const TOutlineLists& aLists);

  // Pad, rectangle and outline builders (PadShapes.cpp, OutlineShapes.cpp)
  void AddRoundedRectangle(double x, double y, double Xsize, double Ysize, double AngleInDegrees,
                           double CornerRadiusPercent, bool aTop);
  void AddOctagon(double x, double y, double Xsize, double Ysize, double AngleInDegrees);
  void AddRectangle(double length, double width);
  /// One etRectangle element; its index.
  int AddBoundingRectangle(double xl, double yl, double xh, double yh);
  void AddFromBoundingRectangle(const TBoardOutlineObjectList& aList);
  /// A pad aLength along X and aWidth along Y with round (aCornerRadius > 0)
  /// or chamfered (< 0) corners; nothing for 0.
  void AddPadsPadShape(double aX, double aY, double aWidth, double aLength, double aCornerRadius);
  void AddPadsOvalShape(double aX, double aY, double aWidth, double aLength);
  /// The relief gaps of a round thermal with 2 or 4 spokes, one loop each;
  /// other spoke counts show "Thermal Pad configuration not supported".
  void AddPadsRoundThermalShape(double aXC, double aYC, double aSpokeOri, double aPadSize,
                                double aOutsize, double aSpokeWidth, int aSpokeNum);
  void CreateOvalShape(double x, double y, double Xsize, double Ysize, double aRot, bool aTop);
  void AddVedidiOvalShape(double x, double y, double Xsize, double Ysize, double aRot, bool aTop);
  void AddOvalShape(double p1x, double p1y, double p2x, double p2y, double p3x, double p3y,
                    double p4x, double p4y, double p5x, double p5y, double p6x, double p6y,
                    double aTol);
  /// List ends holding the outlines of its slots, one loop per slot.
  void AddSlotsFromListAsShapes(TBoardOutlineObjectList& List);
  void TransformFromBottomForVedidiAscii(double AngleInDegress, double xo, double yo);
  /// Copies of the closed-kind elements one list each, and the closed chains
  /// of the lines and arcs, appended to List.
  void CreateSilkScreenOutline(TOutlineLists& List, double tolerance) const;
  void ConvertRectanglesToLines();
  void ExpandCirclesByWidth();
  void OutlineFromLists(const TOutlineLists& aLists);
  std::string BuildSpecialPcbFeatureName() const;

  // ---- Element polygons and clipboard picture (ElementPolygons.cpp, ClipboardPicture.cpp)

  /// Each element in order takes the list's name as its LayerName and adds its polygons
  /// (ElementToPolygon at aTol) to List; false at the first element that fails
  /// (earlier elements keep what they added), else true.
  bool ElementsToPolygons(double aTol, TOutlineLists& List);
  /// Puts a picture of this list (host units) on the clipboard in the metafile
  /// picture and enhanced metafile forms, drawn in mils. Failures end in error
  /// boxes. An empty list leaves the clipboard as it was.
  void CopyToClipboard() const;
  /// CopyToClipboard of a copy of this list scaled from mils to host units.
  void CopyToClipboardInputInThou() const;
  /// CopyToClipboard of a copy of this list scaled from metres to host units.
  void CopyToClipboardInputInMeters() const;
  /// The elements of aList's lists gathered into one list, then CopyToClipboardInputInThou.
  void CopyObjectListToClipboardInputInThou(const TOutlineLists& aList) const;
  /// One picture of every element of every list of aLists (in mils when
  /// aInThou, else host units). An empty collection leaves the clipboard as it was.
  static void CopyListsToClipboard(const TOutlineLists& aLists, bool aInThou);
};
