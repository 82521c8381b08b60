// Element polygons: the closed outlines that cover one wide line, wide arc, circle or pad.
#include "geometry/BoardOutlineObjectList.h"
#include "geometry/GeometryNumbers.h"
#include "geometry/MathUtils.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace
{

const char* const cZeroWidthComment = "Zero width line cannot be expanded";
const char* const cZeroWidthArcComment = "Zero width arc cannot be expanded";
const char* const cLineFailedComment = "Line expand failed";
const char* const cArcFailedComment = "Arc expand failed";

/// The outline of a line of width W: its two sides and two ends of three
/// segments each, whose corners lie on the half circle of radius W/2. Closed
/// into shapes appended to List; on failure the outline goes to List with a
/// comment. aLine is the caller's copy and is turned onto the X axis here.
bool WideLineToPolygon(TOutlineObject& aLine, double aTol, TOutlineLists& List)
{
  // A line without width has no outline: nothing is added, the caller's list says why.
  if (aLine.WidthOrHeight == 0.0)
    return false;
  auto L = std::make_shared<TBoardOutlineObjectList>();
  L->ListName = aLine.LayerName + "_Line_with_Error";
  L->ListNetName = aLine.NetName;
  // A vertical line has the gradient cVerticalGradientRatio, so a is a hair below 90 degrees.
  const double a = std::atan(aLine.CalcGradient()) * 180.0 / std::numbers::pi;
  const double xo = aLine.X1;
  const double yo = aLine.Y1;
  aLine.RotateObject(xo, yo, -a);
  const double xa = std::fmin(aLine.X1, aLine.X2);
  const double xb = std::fmax(aLine.X1, aLine.X2);
  const double y = aLine.Y1;
  const double d = aLine.WidthOrHeight / 2.0;
  const double k = std::cos(DegreesToRadians(45.0));
  // Upper side, the far end's three segments, lower side, the near end's three.
  const double P[11][2] = {
      {xa, y + d}, {xb, y + d}, {xb + k * d, y + k * d}, {xb + d, y}, {xb + k * d, y - k * d},
      {xb, y - d}, {xa, y - d}, {xa - k * d, y - k * d}, {xa - d, y}, {xa - k * d, y + k * d},
      {xa, y + d}};
  L->Reserve(10);
  for (int i = 0; i < 10; ++i)
    L->AddLine(P[i][0], P[i][1], P[i + 1][0], P[i + 1][1]);
  L->RotateAroundPoint(a, xo, yo);
  L->ListNetName = aLine.NetName;
  if (L->ChainShapesWithErrorList(aTol, List))
    return true;
  L->ListComment = cLineFailedComment;
  List.Add(L);
  return false;
}

/// A wide arc: its stroke segments widened one by one, or one sector when the
/// width reaches the centre.
bool WideArcToPolygon(const TOutlineObject& aArc, double aTol, TOutlineLists& List)
{
  const double W = aArc.WidthOrHeight;
  if (W == 0.0)
    return false;
  if (W / 2.0 < aArc.Rad)
  {
    TOutlineObject Copy(aArc);
    TOutlineLists Strokes;
    const int Index = Copy.ArcObjectToListInObjectList(aTol, cCircleStrokeSweepInDegrees, Strokes);
    if (Index >= 0)
      for (const auto& Stroke : *Strokes.Items(Index))
      {
        TOutlineObject Line(*Stroke);
        Line.WidthOrHeight = W;
        WideLineToPolygon(Line, aTol, List);
      }
    // Segments that could not be widened are in List with their comment.
    return true;
  }
  auto S = std::make_shared<TBoardOutlineObjectList>();
  S->ListName = aArc.LayerName + "_Arc_with_Error";
  S->ListNetName = aArc.NetName;
  TOutlineObject Outer(aArc);
  Outer.Rad = aArc.Rad + W / 2.0;
  Outer.CalculateArcEndPointsUsingAngles();
  S->AddFromRecord(Outer);
  S->AddLine(aArc.xc, aArc.yc, Outer.X1, Outer.Y1);
  S->AddLine(aArc.xc, aArc.yc, Outer.X2, Outer.Y2);
  S->StrokeArcsWithSweepAngle(aTol, cCircleStrokeSweepInDegrees);
  if (S->CreateShapesWithErrorList(aTol, List))
    return true;
  S->ListComment = cArcFailedComment;
  List.Add(S);
  return false;
}

/// The outline of a rounded (arcs) or chamfered (straight corners) rectangle
/// pad, its straight sides lying the margin outside the nominal edges.
std::shared_ptr<TBoardOutlineObjectList> CornerRectangle(const TOutlineObject& E, bool aRounded,
                                                         double aTol)
{
  auto R = std::make_shared<TBoardOutlineObjectList>();
  R->ListName = aRounded ? "RoundedRectangle_Pad_With_Error" : "ChampheredRectangle_Pad_With_Error";
  const double hw = E.WidthOrHeight / 2.0;
  const double hh = E.Rad / 2.0;
  const double d = E.EndAngle;
  // The corner centres are the nominal ones; a rounded corner's radius grows by the margin so
  // that its arc meets the sides, which lie the margin outside the nominal edges.
  const double c = aRounded ? E.TextHeight + d : E.TextHeight;
  const double a = hw - std::fabs(E.TextHeight);
  const double b = hh - std::fabs(E.TextHeight);
  const double top = E.yc + hh + d;
  const double bottom = E.yc - hh - d;
  const double left = E.xc - hw - d;
  const double right = E.xc + hw + d;
  const double XC = E.xc;
  const double YC = E.yc;
  auto Corner =
      [&](double x1, double y1, double x2, double y2, double cx, double cy, double s, double e)
  {
    if (aRounded)
      R->AddArc(0, 0, 0, 0, cx, cy, c, s, e);
    else
      R->AddLine(x1, y1, x2, y2);
  };
  R->AddLine(XC + a, top, XC - a, top);
  Corner(XC - a, top, left, YC + b, XC - a, YC + b, 90.0, 180.0);
  R->AddLine(left, YC + b, left, YC - b);
  Corner(left, YC - b, XC - a, bottom, XC - a, YC - b, 180.0, 270.0);
  R->AddLine(XC - a, bottom, XC + a, bottom);
  Corner(XC + a, bottom, right, YC - b, XC + a, YC - b, 270.0, 0.0);
  R->AddLine(right, YC - b, right, YC + b);
  Corner(right, YC + b, XC + a, top, XC + a, YC + b, 0.0, 90.0);
  if (aRounded)
    R->StrokeArcsWithSweepAngle(aTol, cRoundedCornerSweepInDegrees);
  return R;
}
} // namespace

bool TOutlineObject::ElementToPolygon(double aTol, TOutlineLists& List) const
{
  // Every conversion works on a copy: the caller's element stays as it was.
  switch (Element)
  {
  case etLine:
  {
    TOutlineObject Line(*this);
    return WideLineToPolygon(Line, aTol, List);
  }
  case etArc:
    return WideArcToPolygon(*this, aTol, List);
  case etCircle:
  {
    TOutlineObject Circle(*this);
    Circle.ArcObjectToListInObjectList(aTol, cCircleStrokeSweepInDegrees, List);
    return true;
  }
  case etCircularPad:
  {
    // The pad is the circle about its centre, whatever angles its record holds.
    TOutlineObject Circle(*this);
    Circle.Element = etCircle;
    Circle.StartAngle = 0.0;
    Circle.EndAngle = 360.0;
    Circle.IsCW = false;
    const int Index = Circle.ArcObjectToListInObjectList(aTol, cCircleStrokeSweepInDegrees, List);
    if (Index >= 0)
      List.Items(Index)->ListName = "Circlular_Pad_With_Error";
    return List.Count() > 0;
  }
  case etRectangle:
  {
    auto R = std::make_shared<TBoardOutlineObjectList>();
    R->AddRectangleAsLines(X1, Y1, X2, Y2, StartAngle);
    List.Add(R);
    return true;
  }
  case etRectangularPad:
  {
    auto R = std::make_shared<TBoardOutlineObjectList>();
    R->AddRectangleAsLines(xc - WidthOrHeight / 2.0, yc - Rad / 2.0, xc + WidthOrHeight / 2.0,
                           yc + Rad / 2.0, 0.0);
    List.Add(R);
    return true;
  }
  case etOval:
  {
    auto O = std::make_shared<TBoardOutlineObjectList>();
    O->ListName = "Oval_Pad_With_Error";
    const double h = Rad / 2.0;
    const double c = WidthOrHeight / 2.0 - h;
    O->AddLine(xc + c, yc + h, xc - c, yc + h);
    O->AddArc(xc - c, yc + h, xc - c, yc - h, xc - c, yc, h, 90.0, 270.0);
    O->AddLine(xc - c, yc - h, xc + c, yc - h);
    O->AddArc(xc + c, yc - h, xc + c, yc + h, xc + c, yc, h, 270.0, 90.0);
    O->StrokeArcsWithSweepAngle(aTol, cOvalStrokeSweepInDegrees);
    List.Add(O);
    return true;
  }
  case etText:
    return true;
  case etRoundedRectangle:
  case etChampheredRectangle:
    List.Add(CornerRectangle(*this, Element == etRoundedRectangle, aTol));
    return true;
  default:
    return false;
  }
}

bool TBoardOutlineObjectList::ElementsToPolygons(double aTol, TOutlineLists& List)
{
  for (const auto& Obj : *this)
  {
    Obj->LayerName = ListName;
    if (!Obj->ElementToPolygon(aTol, List))
    {
      if (Obj->Element == etLine && Obj->WidthOrHeight == 0.0)
        ListComment = cZeroWidthComment;
      else if (Obj->Element == etArc && Obj->WidthOrHeight == 0.0)
        ListComment = cZeroWidthArcComment;
      return false;
    }
  }
  return true;
}
