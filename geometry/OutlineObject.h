// One two-dimensional outline element: line, arc, circle, pad or hole shape, text, body base.
#pragma once

#include "geometry/GeometryNumbers.h"
#include "geometry/SharedText.h"
#include "platform/rtl/Classes.h"

#include <cstdint>
#include <memory>
#include <string>

/// Kind of an outline element. Values are stored and compared as numbers.
enum TElementType : int32_t
{
  etLine = 0,
  etArc = 1,
  etCircle = 2,
  etRectangle = 3,
  etSquare = 4,
  etOval = 5,
  etSlot = 6,
  etCircularPad = 7,
  etRectangularPad = 8,
  etOctagonalPad = 9,
  etText = 10,
  etHole = 11,
  etCylinder = 12,
  etSphere = 13,
  etRoundedRectangle = 14,
  etChampheredRectangle = 15
};

/// Role of a hole in the board's drill data.
enum TIdfHoleType : int32_t
{
  htIdfNONE = 0,
  htIdfPin = 1,
  htIdfVia = 2,
  htIdfMounting = 3,
  htIdfTooling = 4,
  htIdfOther = 5
};

/// The word of a hole type in names and listings: "None", "Pin", "Via", "Mtg", "Tooling", and
/// "Other" for htIdfOther and any value outside the enumeration.
const char* HoleTypeWord(TIdfHoleType aType);

/// Kind of outline an outline list describes.
enum TOutlineType : int32_t
{
  otBoardOutline = 0,
  otBoardCutOut,
  otPlaceKeepout,
  otPlaceOutline,
  otRouteKeepout,
  otRouteOutline,
  otViaKeepout,
  otPlaceRegion,
  otBodyExtruded,
  otBodyCylinder,
  otBodySphere
};

class TBoardOutlineObjectList;
template <class T>
class TObjectListOf;
/// An object list of outline lists (shared items).
using TOutlineLists = TObjectListOf<TBoardOutlineObjectList>;

/// One outline element. Coordinates are in the caller's unit (host units on the
/// PCB side, metres on the SolidWorks side); angles are degrees counter-clockwise
/// from +X. An arc runs from (X1, Y1) to (X2, Y2) about (xc, yc), clockwise when
/// IsCW. The fields are public and carry the names the rest of the system uses
/// for them. Elements are shared between lists through std::shared_ptr.
class TOutlineObject : public TObject
{
public:
  TElementType Element = etLine;
  double X1 = 0.0;
  double Y1 = 0.0;
  double X2 = 0.0;
  double Y2 = 0.0;
  double xc = 0.0; ///< centre; reference point of a text
  double yc = 0.0;
  double Rad = 0.0;        ///< radius; a size for some pad kinds
  double StartAngle = 0.0; ///< also the rotation of a text, rectangle, square or slot
  double EndAngle = 0.0;
  int32_t LoopLabel = 0;
  bool IsCW = false;
  bool IsMountingHole = false;
  bool IsVia = false;
  bool IsKeepout = false;
  TSharedText KeepoutType;
  TSharedText Comment; ///< the text of a text element
  TSharedText FontName;
  std::string LayerName;
  TSharedText NetName;
  TIdfHoleType IdfHoleType = htIdfOther;
  bool Plated = false;
  double WidthOrHeight = 0.0; ///< track width; X size of a pad
  double HoleSize = 0.0;
  double TextHeight = 0.0; ///< text height; corner size of rounded/chamfered rectangles
  bool IsTtFont = false;
  bool TextIsBold = false;
  bool TextIsItalic = false;
  double TextWidthFactor = 1.0;
  double TextHeightFactor = 1.0;
  TSharedText PadDes;
  TSharedText ComponentDes;

  // ---- Construction and copying

  /// An etLine at the origin with the defaults of a new element.
  TOutlineObject();
  /// Stores the arguments and completes arcs (end points from angles or
  /// angles from end points) and circles (bounding box, angles 0 and 360).
  TOutlineObject(TElementType aElement, double aX1, double aY1, double aX2, double aY2, double aXC,
                 double aYC, double aRad, double aStartAngle, double aEndAngle, bool aIsCw);
  TOutlineObject(const TOutlineObject&) = default;
  TOutlineObject& operator=(const TOutlineObject&) = default;

  static std::shared_ptr<TOutlineObject> Create(TElementType aElement, double aX1, double aY1,
                                                double aX2, double aY2, double aXC, double aYC,
                                                double aRad, double aStartAngle, double aEndAngle,
                                                bool aIsCw);
  /// A new element made like aRec through the completing constructor, then all
  /// other properties of aRec.
  static std::shared_ptr<TOutlineObject> CreateFromRecord(const TOutlineObject& aRec);
  /// An exact copy of aOther (every field as it is, no completion), made as Create makes one.
  static std::shared_ptr<TOutlineObject> CreateCopy(const TOutlineObject& aOther);
  /// Copies kind and geometry unchanged (no completion), then all other properties.
  void AsssignFromObject(const TOutlineObject& aRec);
  /// Copies every field but the kind and the nine geometry values.
  void AddProperties(const TOutlineObject& aRec);

  /// -1 when IsCW, else 1: the direction argument of a SolidWorks sketch arc.
  int SwArcDir() const { return IsCW ? -1 : 1; }

  // ---- Geometry

  void CalculateArcEndPointsUsingAngles();
  void CalculateArcAnglesUsingEndPointsWithTolerance(double aTol);
  void CalculateArcAnglesUsingEndPoints();
  /// Angle 0 <= a < 360 of (xp, yp) about (xc, yc); points within tol of an
  /// axis through the centre snap to 0, 90, 180, 270; 0 when all four are ~0;
  /// -1 for a point exactly at the centre.
  static double CalculateAngle(double xp, double yp, double xc, double yc, double tol);
  static double CalculateAngleExt(double xp, double yp, double xc, double yc, double tol);
  double CalculateAngleOfLineExt(double aTolerance) const;
  int GetQuadrantOfLine() const;
  void CalculateCircleData();
  /// Length of an etLine; -1 for any other kind.
  double CalcLineLength() const;
  bool ZeroLengthCheck(double aTol) const;
  void CalcRadius();
  void CalcCenterPointOfLine(double& axc, double& ayc) const;
  /// dy / dx; cVerticalGradientRatio when dx is 0 within 1e-6.
  double CalcGradient() const;
  bool CalcEquationOfLine(double& m, double& c) const;
  bool CalcEquationOfLineAtRightAngleThroughPoint(double px, double py, double& m, double& c) const;
  bool CalcEquationOfBisector(double& m, double& c) const;
  /// Arcs only: IsCW from the geometry (the short way from start to end).
  void SetArcDirection();

  // ---- Transforms (in place)

  /// Turns (xi, yi) counter-clockwise by the angle about (xo, yo); (xo, yo) is
  /// added back only when offset is true.
  static void RotatePoint(double xi, double yi, double xo, double yo, double AngleInRadians,
                          bool offset, double& x, double& y);
  void RotateObjectWithTolerance(double axo, double ayo, double aAngleInDegrees, double aTol);
  void RotateObject(double xo, double yo, double AngleInDegrees);
  void SwapPoints();
  void ReversePointsWithTolerance(double aTol);
  void ReversePoints();
  void OffsetObject(double x, double y);
  void MirrorObject(bool AroundX, bool AroundY, bool ReverseArcs);
  void ScaleObject(double aFactor);
  void ScaleObjectExtended(double aFactor);
  /// Rounds the scaled values through their text in aFormat (e.g. "0.0000"),
  /// in the user's number format.
  void ApplyPrecisionToObject(const std::string& aFormat);
  /// Rounds the scaled values to whole numbers, halves to even.
  void ApplyRoundingToObject();

  // ---- Text

  /// Reads the font factor table "FontData" under aRegKey (writing the default
  /// table when empty, appending unknown fonts) and sets both text factors.
  void SetTextScaleFactors(const std::string& aRegKey);
  /// Height and length in metres of the text in a TrueType font (TextHeight in metres).
  void GetVedidiTtTextSize(double& aTextHeight, double& aTextLength) const;
  void GetSwTextParams(bool aTop, double& aX1, double& aY1, double& aX2, double& aY2,
                       double& SwTextHeight, int& VerticalFlip, int& HorizontalFlip) const;
  void GetSwTextSize(double& aTextHeight, double& aTextLength, double& aWidthFactor) const;
  void SetTextWidthFactor();
  void SetVedidiTextHeightAndWidthFactors(double& HeightFactor, double& WidthFactor) const;
  void GetVedidiStrokeTextSize(double& aTextHeight, double& aTextLength) const;
  void GetDoRovezavTextParams(bool aTop, double& aX1, double& aY1, double& aX2, double& aY2,
                              double& SwTextHeight, int& VerticalFlip, int& HorizontalFlip);
  void AdjustInventorTextBox(bool aTop, bool& JustifyLeft);

  // ---- Output

  std::string GetElementName() const;
  /// One-line description for element listings shown to the user.
  std::string GetInfo() const;
  std::string ShowAll() const;
  std::string FormattedOutput() const;

  // ---- Further element operations

  void ExpandPadsRectangularPadPad(double aGap);
  void ExpandPadsOvalPad(double aGap);
  void ExpandPadsCircularCopperPad(double aGap);
  void CalcaluateArcCenterPointFromEndPoints();
  void CalculateVedidiArcAnglesUsingEndPoints();
  double CalculateAngleOfLine() const;
  void CalculateCircleCentreFromBoundingRect();
  void SetLoopLabelToZero();
  void GetRectangleVertices(double& aX1, double& aY1, double& aX2, double& aY2, double& x3,
                            double& y3, double& x4, double& y4) const;
  void MakeAnglesPositive();
  void PadsLineToCircle(double x, double y);
  bool ZeroLengthArcCheck(double aTol);
  bool HoleFilterTest(bool aIsGreaterThan, double aHoleFilerDiameterValue, double aTolerance) const;
  void CorrectVedidiArcAngles();
  bool CoordsMatch(const TOutlineObject& aObj, double aTol) const;
  /// Parabola support: the angle of the axis point held in StartAngle/EndAngle
  /// about the vertex (xc, yc).
  double ParabolaAxisAngle() const;
  /// Parabola support: |X2 - X1| / aStep rounded, at least 1.
  int ParabolaSegmentCount(double aStep) const;

  // ---- Element polygons (owner of ElementPolygons.cpp)

  /// Appends to List the closed outline lists that cover this element (a wide
  /// line or arc, a circle, a pad); chaining joints within aTol. False for kinds
  /// that cannot be converted (nothing added) and when a line or arc cannot be
  /// expanded (a list commented with the reason is added). The element is not
  /// changed.
  bool ElementToPolygon(double aTol, TOutlineLists& List) const;

  // ---- Stroking (ArcStroking.cpp)

  /// Strokes this arc, circle or hole into lines of at most aSweepAngle
  /// degrees in a new outline list appended to List; returns its index there,
  /// or -1 when the list cannot be made. The element itself is left running
  /// counter-clockwise and turned so that it starts at angle 0.
  int ArcObjectToListInObjectList(double aTol, double aSweepAngle, TOutlineLists& List);
};
