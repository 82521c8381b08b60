// Outline element: construction, completion, copying, angles, equations, measures and transforms.
#include "geometry/OutlineObject.h"

#include "geometry/GeometryNumbers.h"
#include "geometry/MathUtils.h"
#include "geometry/RecyclingAllocator.h"
#include "geometry/TurnedPoints.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace
{

// Builds, completes, measures and transforms one outline element, made up of two points, a centre,
// a radius, two angles in degrees and a direction. An arc is stored twice over, as end points and
// as angles, so code that changes one side has to derive the other with
// CalculateArcEndPointsUsingAngles or CalculateArcAnglesUsingEndPoints. The constructor fills in
// what an arc or circle was not given, and the Create functions allocate shared elements through
// the recycling allocator. Moving, mirroring and scaling do not touch the stored angles. A
// tolerance of 0 leaves the choice to SameValue.
double RadToDeg(double r)
{
  return r * 180.0 / std::numbers::pi;
}
} // namespace

// ---- Construction and copying

TOutlineObject::TOutlineObject() : TOutlineObject(etLine, 0, 0, 0, 0, 0, 0, 0, 0, 0, false) {}

TOutlineObject::TOutlineObject(TElementType aElement, double aX1, double aY1, double aX2,
                               double aY2, double aXC, double aYC, double aRad, double aStartAngle,
                               double aEndAngle, bool aIsCw)
    : Element(aElement), X1(aX1), Y1(aY1), X2(aX2), Y2(aY2), xc(aXC), yc(aYC), Rad(aRad),
      StartAngle(aStartAngle), EndAngle(aEndAngle), IsCW(aIsCw)
{
  IdfHoleType = htIdfOther;
  IsMountingHole = false;
  IsVia = false;
  IsKeepout = false;
  IsTtFont = false;
  TextIsBold = false;
  TextIsItalic = false;
  TextWidthFactor = 1.0;
  TextHeightFactor = 1.0;
  PadDes.clear();
  ComponentDes.clear();

  if (Element == etArc)
  {
    // Four zero coordinates are read as end points not given, and they are computed from centre,
    // radius and angles.
    if (X1 == 0 && Y1 == 0 && X2 == 0 && Y2 == 0)
      CalculateArcEndPointsUsingAngles();
    // Likewise, zero radius and angles mean not given. The angles set here lie above -90 and up to
    // 270, unlike those of CalculateAngle: a point to the lower right at 45 degrees gets -45, not
    // 315.
    if (Rad == 0 && StartAngle == 0 && EndAngle == 0)
      ArcFromCentreAndEndPoints(xc, yc, X1, Y1, X2, Y2, Rad, StartAngle, EndAngle);
  }
  else if (Element == etCircle)
  {
    // The points passed in for a circle are overwritten by the corners of its bounding square.
    CalculateCircleData();
    StartAngle = 0.0;
    EndAngle = 360.0;
  }
}

std::shared_ptr<TOutlineObject> TOutlineObject::Create(TElementType aElement, double aX1,
                                                       double aY1, double aX2, double aY2,
                                                       double aXC, double aYC, double aRad,
                                                       double aStartAngle, double aEndAngle,
                                                       bool aIsCw)
{
  return std::allocate_shared<TOutlineObject>(TRecyclingAllocator<TOutlineObject>(), aElement, aX1,
                                              aY1, aX2, aY2, aXC, aYC, aRad, aStartAngle, aEndAngle,
                                              aIsCw);
}

// Copies the fields as they are, without the completion that the constructor behind
// CreateFromRecord performs.
std::shared_ptr<TOutlineObject> TOutlineObject::CreateCopy(const TOutlineObject& aOther)
{
  return std::allocate_shared<TOutlineObject>(TRecyclingAllocator<TOutlineObject>(), aOther);
}

// Runs the constructor again, so a circle gets fresh corners and the angles 0 and 360, and an arc
// without radius and angles is completed.
std::shared_ptr<TOutlineObject> TOutlineObject::CreateFromRecord(const TOutlineObject& aRec)
{
  auto Result = Create(aRec.Element, aRec.X1, aRec.Y1, aRec.X2, aRec.Y2, aRec.xc, aRec.yc, aRec.Rad,
                       aRec.StartAngle, aRec.EndAngle, aRec.IsCW);
  // Has to follow the construction, which resets the flags, text factors and designators to their
  // defaults.
  Result->AddProperties(aRec);
  return Result;
}

// Takes over the values without completing them. IsCW is missing in this list because
// AddProperties carries it.
void TOutlineObject::AsssignFromObject(const TOutlineObject& aRec)
{
  Element = aRec.Element;
  X1 = aRec.X1;
  Y1 = aRec.Y1;
  X2 = aRec.X2;
  Y2 = aRec.Y2;
  xc = aRec.xc;
  yc = aRec.yc;
  Rad = aRec.Rad;
  StartAngle = aRec.StartAngle;
  EndAngle = aRec.EndAngle;
  AddProperties(aRec);
}

// Besides names and flags this sets IsCW and the size fields, so applying it to an arc can change
// its direction.
void TOutlineObject::AddProperties(const TOutlineObject& aRec)
{
  LoopLabel = aRec.LoopLabel;
  IsCW = aRec.IsCW;
  IsMountingHole = aRec.IsMountingHole;
  IsVia = aRec.IsVia;
  IsKeepout = aRec.IsKeepout;
  KeepoutType = aRec.KeepoutType;
  Comment = aRec.Comment;
  FontName = aRec.FontName;
  LayerName = aRec.LayerName;
  NetName = aRec.NetName;
  IdfHoleType = aRec.IdfHoleType;
  Plated = aRec.Plated;
  WidthOrHeight = aRec.WidthOrHeight;
  HoleSize = aRec.HoleSize;
  TextHeight = aRec.TextHeight;
  IsTtFont = aRec.IsTtFont;
  TextIsBold = aRec.TextIsBold;
  TextIsItalic = aRec.TextIsItalic;
  TextWidthFactor = aRec.TextWidthFactor;
  TextHeightFactor = aRec.TextHeightFactor;
  PadDes = aRec.PadDes;
  ComponentDes = aRec.ComponentDes;
}

// ---- Geometry

void TOutlineObject::CalculateArcEndPointsUsingAngles()
{
  if (Element != etArc)
    return;
  const double s = DegreesToRadians(StartAngle);
  const double e = DegreesToRadians(EndAngle);
  // Centre and Rad must be valid beforehand. Centre (1, 1), radius 2 and angles 0 and 90 give the
  // points (3, 1) and (1, 3).
  X1 = xc + Rad * std::cos(s);
  Y1 = yc + Rad * std::sin(s);
  X2 = xc + Rad * std::cos(e);
  Y2 = yc + Rad * std::sin(e);
}

// There is no type test, so the angles of any element are overwritten; callers that must spare
// other types check first.
void TOutlineObject::CalculateArcAnglesUsingEndPointsWithTolerance(double aTol)
{
  StartAngle = CalculateAngle(X1, Y1, xc, yc, aTol);
  EndAngle = CalculateAngle(X2, Y2, xc, yc, aTol);
}

void TOutlineObject::CalculateArcAnglesUsingEndPoints()
{
  CalculateArcAnglesUsingEndPointsWithTolerance(0.0);
}

// Angle of (xp, yp) about (xc, yc), at least 0 and below 360, or -1 when the point lies on a
// centre away from the origin. With both at the origin it is 0.
double TOutlineObject::CalculateAngle(double xp, double yp, double xc, double yc, double tol)
{
  if (SameValue(xp, 0.0, tol) && SameValue(yp, 0.0, tol) && SameValue(xc, 0.0, tol) &&
      SameValue(yc, 0.0, tol))
    return 0.0;
  // The four axis directions are tested before any trigonometry so that nearly level or upright
  // directions give exact values. With tolerance 0.01, (10, 0.005) about the origin gives 0
  // instead of about 0.03.
  if (SameValue(yp, yc, tol) && xp > xc)
    return 0.0;
  if (SameValue(xp, xc, tol) && yp > yc)
    return 90.0;
  if (SameValue(yp, yc, tol) && xp < xc)
    return 180.0;
  if (SameValue(xp, xc, tol) && yp < yc)
    return 270.0;
  // Only a point equal to the centre gets here with the same x, as those above and below it have
  // returned. It also keeps the division below from having a zero divisor.
  if (xp == xc)
    return -1.0;
  const double dx = xp - xc;
  const double dy = yp - yc;
  // Absolute values give an angle between 0 and 90, which the signs then place in its quadrant:
  // for t = 45, dx and dy of -1 and 1 give 135, -1 and -1 give 225, 1 and -1 give 315.
  const double t = RadToDeg(std::atan(std::fabs(dy) / std::fabs(dx)));
  double Result = 0.0;
  if (dx > 0 && dy >= 0)
    Result = t;
  else if (dx < 0 && dy > 0)
    Result = 180.0 - t;
  else if (dx < 0 && dy <= 0)
    Result = 180.0 + t;
  else if (dx > 0 && dy < 0)
    Result = 360.0 - t;
  // A vanishing t below the axis can round 360 - t up to 360; keep 0 <= a < 360.
  if (Result >= 360.0)
    Result -= 360.0;
  return Result;
}

double TOutlineObject::CalculateAngleExt(double xp, double yp, double xc, double yc, double tol)
{
  return CalculateAngle(xp, yp, xc, yc, tol);
}

// The first point acts as the centre, so the angle runs from the first to the second point. A line
// without length gives -1, or 0 at the origin.
double TOutlineObject::CalculateAngleOfLineExt(double aTolerance) const
{
  return CalculateAngleExt(X2, Y2, X1, Y1, aTolerance);
}

// Quadrants count counter-clockwise from the upper right, unlike QuadrantAboutCentre, where 2 is
// the lower right. Directions along an axis fall to 1 (right, up) or 3 (left, down), and a line
// without length is 1.
int TOutlineObject::GetQuadrantOfLine() const
{
  const double dx = X2 - X1;
  const double dy = Y2 - Y1;
  if (dx >= 0 && dy >= 0)
    return 1;
  if (dx < 0 && dy > 0)
    return 2;
  if (dx <= 0 && dy <= 0)
    return 3;
  return 4;
}

// Stores the bounding square in the two points: centre (5, 5) and radius 2 give (3, 3) and (7, 7).
// It must be repeated after a change of centre or radius.
void TOutlineObject::CalculateCircleData()
{
  X1 = xc - Rad;
  Y1 = yc - Rad;
  X2 = xc + Rad;
  Y2 = yc + Rad;
}

double TOutlineObject::CalcLineLength() const
{
  // The length of a line cannot be negative, so -1 marks an element of another type.
  if (Element != etLine)
    return -1.0;
  return std::sqrt((X2 - X1) * (X2 - X1) + (Y2 - Y1) * (Y2 - Y1));
}

bool TOutlineObject::ZeroLengthCheck(double aTol) const
{
  // Without this test the -1 of CalcLineLength would be compared with 0, and a large tolerance
  // could accept it.
  if (Element != etLine)
    return false;
  return SameValue(CalcLineLength(), 0.0, aTol);
}

void TOutlineObject::CalcRadius()
{
  if (Element != etArc)
    return;
  Rad = std::sqrt((X1 - xc) * (X1 - xc) + (Y1 - yc) * (Y1 - yc));
}

void TOutlineObject::CalcCenterPointOfLine(double& axc, double& ayc) const
{
  axc = (X1 + X2) / 2.0;
  ayc = (Y1 + Y2) / 2.0;
}

double TOutlineObject::CalcGradient() const
{
  double dx = X2 - X1;
  double dy = Y2 - Y1;
  // Tiny differences count as zero, so a nearly upright line gets the vertical marker rather than
  // a huge slope, and a nearly level one gets slope 0.
  if (SameValue(dx, 0.0, cGradientZeroToleranceInHostUnits))
    dx = 0.0;
  if (SameValue(dy, 0.0, cGradientZeroToleranceInHostUnits))
    dy = 0.0;
  if (dx == 0.0)
    return cVerticalGradientRatio;
  return dy / dx;
}

// Solves y = m * x + c: (1, 3) to (3, 7) gives m = 2 and c = 1. A vertical line has no such form,
// so the result is false, m holds the marker and c is 0.
bool TOutlineObject::CalcEquationOfLine(double& m, double& c) const
{
  m = CalcGradient();
  if (m == cVerticalGradientRatio)
  {
    c = 0.0;
    return false;
  }
  c = Y1 - m * X1;
  return true;
}

// Turns the line a quarter about (px, py) and takes the equation of the result. It runs through
// the point only if the point lies on the line, as the midpoint in CalcEquationOfBisector does. A
// level line turns upright and yields false. For other element types m and c stay unset.
bool TOutlineObject::CalcEquationOfLineAtRightAngleThroughPoint(double px, double py, double& m,
                                                                double& c) const
{
  if (Element != etLine)
    return false;
  TOutlineObject Turned(etLine, 0, 0, 0, 0, 0, 0, 0, 0, 0, false);
  double Cos = 0, Sin = 0;
  QuarterTurn(Cos, Sin);
  TurnPoint(X1, Y1, px, py, Cos, Sin, true, Turned.X1, Turned.Y1);
  TurnPoint(X2, Y2, px, py, Cos, Sin, true, Turned.X2, Turned.Y2);
  return Turned.CalcEquationOfLine(m, c);
}

bool TOutlineObject::CalcEquationOfBisector(double& m, double& c) const
{
  if (Element != etLine)
    return false;
  double mx, my;
  CalcCenterPointOfLine(mx, my);
  return CalcEquationOfLineAtRightAngleThroughPoint(mx, my, m, c);
}

void TOutlineObject::SetArcDirection()
{
  if (Element != etArc)
    return;
  // Works on a copy turned back by StartAngle, which puts the start point at angle 0. An end point
  // below it means that the shorter way round is clockwise: start 90 and end 0 on a unit circle
  // become (1, 0) and (0, -1). StartAngle must therefore match the first point.
  TOutlineObject Copy(*this);
  Copy.RotateObjectWithTolerance(xc, yc, -StartAngle, 0.0);
  IsCW = Copy.X1 > Copy.X2 && Copy.Y1 > Copy.Y2;
}

// ---- Transforms

void TOutlineObject::RotatePoint(double xi, double yi, double xo, double yo, double AngleInRadians,
                                 bool offset, double& x, double& y)
{
  TurnPoint(xi, yi, xo, yo, std::cos(AngleInRadians), std::sin(AngleInRadians), offset, x, y);
}

void TOutlineObject::RotateObjectWithTolerance(double axo, double ayo, double aAngleInDegrees,
                                               double aTol)
{
  const double a = DegreesToRadians(aAngleInDegrees);
  TurnObject(*this, axo, ayo, std::cos(a), std::sin(a), aTol);
}

void TOutlineObject::RotateObject(double xo, double yo, double AngleInDegrees)
{
  RotateObjectWithTolerance(xo, yo, AngleInDegrees, 0.0);
}

// Recalculates the angles for any element type, whereas ReversePoints does so only for arcs.
void TOutlineObject::SwapPoints()
{
  std::swap(X1, X2);
  std::swap(Y1, Y2);
  IsCW = !IsCW;
  CalculateArcAnglesUsingEndPointsWithTolerance(0.0);
}

void TOutlineObject::ReversePointsWithTolerance(double aTol)
{
  std::swap(X1, X2);
  std::swap(Y1, Y2);
  // With its ends exchanged, an arc covers the same points only in the opposite direction: 0 to 90
  // counter-clockwise becomes 90 to 0 clockwise.
  IsCW = !IsCW;
  // Other types keep their angles, since GetRectangleVertices reads StartAngle as the rotation of
  // the rectangle.
  if (Element == etArc)
    CalculateArcAnglesUsingEndPointsWithTolerance(aTol);
}

void TOutlineObject::ReversePoints()
{
  ReversePointsWithTolerance(0.0);
}

void TOutlineObject::OffsetObject(double x, double y)
{
  X1 += x;
  X2 += x;
  xc += x;
  Y1 += y;
  Y2 += y;
  yc += y;
}

void TOutlineObject::MirrorObject(bool AroundX, bool AroundY, bool ReverseArcs)
{
  // AroundX changes the sign of the x coordinates, so (3, 2) becomes (-3, 2); AroundY does the
  // same for y.
  if (AroundX)
  {
    X1 = -X1;
    X2 = -X2;
    xc = -xc;
  }
  if (AroundY)
  {
    Y1 = -Y1;
    Y2 = -Y2;
    yc = -yc;
  }
  if ((AroundX || AroundY) && ReverseArcs && Element == etArc)
    IsCW = !IsCW;
}

// Only lengths are scaled. The angles and the two text factors do not depend on the unit and stay.
void TOutlineObject::ScaleObject(double aFactor)
{
  X1 *= aFactor;
  Y1 *= aFactor;
  X2 *= aFactor;
  Y2 *= aFactor;
  xc *= aFactor;
  yc *= aFactor;
  Rad *= aFactor;
  WidthOrHeight *= aFactor;
  HoleSize *= aFactor;
  TextHeight *= aFactor;
}

void TOutlineObject::ScaleObjectExtended(double aFactor)
{
  ScaleObject(aFactor);
}

// ---- Further element operations

void TOutlineObject::ExpandPadsRectangularPadPad(double aGap)
{
  // The gap counts twice here but once for circular pads: a gap of 0.5 adds 1 to Rad here and 0.5
  // there.
  if (Element == etRectangle || Element == etRectangularPad)
    Rad += 2.0 * aGap;
}

void TOutlineObject::ExpandPadsOvalPad(double aGap)
{
  if (Element == etOval)
    Rad += 2.0 * aGap;
}

void TOutlineObject::ExpandPadsCircularCopperPad(double aGap)
{
  if (Element == etCircle || Element == etCircularPad)
    Rad += aGap;
}

void TOutlineObject::CalcaluateArcCenterPointFromEndPoints()
{
  // Kept for callers of the old interface; the centre is always given.
}

// Uses its own tolerance so that end points close to an axis direction snap to exactly 0, 90, 180
// or 270.
void TOutlineObject::CalculateVedidiArcAnglesUsingEndPoints()
{
  CalculateArcAnglesUsingEndPointsWithTolerance(cVedidiArcAngleToleranceInHostUnits);
}

double TOutlineObject::CalculateAngleOfLine() const
{
  return CalculateAngle(X2, Y2, X1, Y1, 0.0);
}

// Recovers the centre from the corners that CalculateCircleData stores; Rad is not changed.
void TOutlineObject::CalculateCircleCentreFromBoundingRect()
{
  xc = (X1 + X2) / 2.0;
  yc = (Y1 + Y2) / 2.0;
}

void TOutlineObject::SetLoopLabelToZero()
{
  LoopLabel = 0;
}

// StartAngle is the rotation about (xc, yc), which must hold the middle for the rectangle to turn
// in place. The corners come out in order round the edge: (0, 0) and (4, 2) unrotated give (0, 0),
// (4, 0), (4, 2), (0, 2).
void TOutlineObject::GetRectangleVertices(double& aX1, double& aY1, double& aX2, double& aY2,
                                          double& x3, double& y3, double& x4, double& y4) const
{
  const double a = DegreesToRadians(StartAngle);
  RotatePoint(X1, Y1, xc, yc, a, true, aX1, aY1);
  RotatePoint(X2, Y1, xc, yc, a, true, aX2, aY2);
  RotatePoint(X2, Y2, xc, yc, a, true, x3, y3);
  RotatePoint(X1, Y2, xc, yc, a, true, x4, y4);
}

// Adds a single turn, so -45 becomes 315. That covers the range the constructor produces, but an
// angle below -360 stays negative.
void TOutlineObject::MakeAnglesPositive()
{
  if (Element != etArc)
    return;
  if (StartAngle < 0)
    StartAngle = 360.0 - std::fabs(StartAngle);
  if (EndAngle < 0)
    EndAngle = 360.0 - std::fabs(EndAngle);
}

// Makes a circle whose diameter runs from the first point to (x, y), which should lie level with
// or straight above or below it. First point (0, 0) and (4, 0) give centre (2, 0) and radius 2.
// The second point of the line is not read.
void TOutlineObject::PadsLineToCircle(double x, double y)
{
  if (Element != etLine)
    return;
  Element = etCircle;
  xc = (X1 + x) / 2.0;
  yc = (Y1 + y) / 2.0;
  if (X1 == x)
    Rad = std::fabs(y - Y1) / 2.0;
  else
    Rad = std::fabs(x - X1) / 2.0;
}

bool TOutlineObject::ZeroLengthArcCheck(double aTol)
{
  if (Element != etArc)
    return false;
  // ZeroLengthCheck measures only lines, so the arc becomes one first, and it stays a line
  // whatever the result.
  Element = etLine;
  return ZeroLengthCheck(aTol);
}

bool TOutlineObject::HoleFilterTest(bool aIsGreaterThan, double aHoleFilerDiameterValue,
                                    double aTolerance) const
{
  // The filter value is a diameter and Rad a radius, so it is halved. Sizes equal within the
  // tolerance pass in either filter direction.
  const double r = aHoleFilerDiameterValue / 2.0;
  if (SameValue(Rad, r, aTolerance))
    return true;
  return aIsGreaterThan ? Rad < r : Rad > r;
}

void TOutlineObject::CorrectVedidiArcAngles()
{
  if (SameValue(StartAngle, 0.0, cArcAngleSnapToleranceInDegrees))
    StartAngle = 0.0;
  if (SameValue(EndAngle, 0.0, cArcAngleSnapToleranceInDegrees))
    EndAngle = 0.0;
  if (SameValue(StartAngle, 360.0, cArcAngleSnapToleranceInDegrees))
    StartAngle = 360.0;
  if (SameValue(EndAngle, 360.0, cArcAngleSnapToleranceInDegrees))
    EndAngle = 360.0;
  // An end at 0 is read as the end of a full turn, so 270 to 0 becomes 270 to 360. The snapping
  // must come first: an end a trace below zero then becomes 0 and from there 360. Other negative
  // ends gain one turn, -90 becoming 270.
  if (EndAngle == 0.0 && StartAngle >= 0.0)
    EndAngle = 360.0;
  else if (EndAngle < 0.0)
    EndAngle = 360.0 - std::fabs(EndAngle);
}

bool TOutlineObject::CoordsMatch(const TOutlineObject& aObj, double aTol) const
{
  return SameValue(xc, aObj.xc, aTol) && SameValue(yc, aObj.yc, aTol);
}

// Here StartAngle and EndAngle hold the x and y of a point, and the result is its angle about the
// centre. They are placed in a copy as its first point, which leaves this element unchanged. With
// 0 and 5 about (0, 0) the result is 90.
double TOutlineObject::ParabolaAxisAngle() const
{
  TOutlineObject Copy(*this);
  Copy.X1 = StartAngle;
  Copy.Y1 = EndAngle;
  Copy.CalculateArcAnglesUsingEndPoints();
  return Copy.StartAngle;
}

// Divides the x extent by the step and rounds to the nearest whole number: an extent of 10 with
// step 3 gives 3.
int TOutlineObject::ParabolaSegmentCount(double aStep) const
{
  // Written as a negated comparison so that a step that is not a number also ends here, along with
  // zero and negative steps.
  if (!(aStep > 0.0))
    return 1;
  const double n = std::nearbyint(std::fabs(X2 - X1) / aStep);
  if (!(n >= 1.0))
    return 1;
  // Converting a double beyond the int range is undefined, so a huge extent or tiny step is held
  // at the largest int.
  if (n > 2147483647.0)
    return 2147483647;
  return static_cast<int>(n);
}
