// Primitive helpers of the outline checks: end points, angles and the joins of tracks and arcs.
#include "outliner/PrimitiveJoins.h"

#include "geometry/BoardOutlineObjectList.h"
#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/EditBracket.h"
#include "pcbaccess/HostCoords.h"
#include "pcbaccess/PlaneGeometry.h"
#include "platform/rtl/Rounding.h"

#include <array>
#include <cmath>
#include <numbers>

namespace
{

// Finds which ends of two tracks or arcs nearly meet and edits the primitives so that these ends
// coincide. JoinPrimitiveEnds ties the steps together: GetMeetingEndCode names the pair of ends,
// then a track goes to SnapTrackEnd and two arcs go to JoinArcEnds, which picks a join from the
// centre distance and the radii. Arc ends are moved through angles, radius and centre rather than
// by setting coordinates, so the arc joins rest on GetPointAngle and its degrees from 0 up to 360.
// Several arc joins note a pair they give up on in a failure list instead of returning a result.
constexpr std::array<const char*, 27> cObjectKindNames{
    "NoObject",        "Arcs",       "Pads",        "Vias",           "Tracks",       "Text",
    "Fills",           "Connection", "Nets",        "Components",     "Poly",         "Region",
    "ComponentBodies", "Dimensions", "Coordinates", "Classes",        "Rules",        "From Tos",
    "Diff. Pairs",     "Violations", "Embedded",    "Embedded Board", "Split Planes", "Traces",
    "Spare Vias",      "Baord",      "BoardOutline"};

double Radians(double aDegrees)
{
  return aDegrees * std::numbers::pi / 180.0;
}

// Centre and radius stay as they are, so the end slides along the arc's own circle.
void SetArcAngle(const std::shared_ptr<IPCB_Arc>& aArc, bool aStart, double aAngle)
{
  ModifyPrimitive(aArc,
                  [&]
                  {
                    if (aStart)
                      aArc->SetState_StartAngle(aAngle);
                    else
                      aArc->SetState_EndAngle(aAngle);
                  });
}

// Takes 64 bits because callers work the radius out from sums and differences of distances; the
// value must fit a TCoord.
void SetArcRadius(const std::shared_ptr<IPCB_Arc>& aArc, int64_t aRadius)
{
  ModifyPrimitive(aArc, [&] { aArc->SetState_Radius(static_cast<TCoord>(aRadius)); });
}

/// True when each coordinate of the arc end lies within the tolerance of the point's.
bool EndNear(TCoord aX, TCoord aY, int64_t aPx, int64_t aPy, int64_t aTolerance)
{
  return ValuesWithinTolerance(aX, aPx, aTolerance) && ValuesWithinTolerance(aY, aPy, aTolerance);
}

/// Sets B's start angle, else its end angle, to w when that end lies within the tolerance of the
/// point; false when neither does.
bool MoveNearArcEnd(const std::shared_ptr<IPCB_Arc>& B, int64_t aPx, int64_t aPy, int aTolerance,
                    double w)
{
  // The start is tried first, so when both ends of a short arc lie near the point, only the start
  // moves.
  if (EndNear(B->GetState_StartX(), B->GetState_StartY(), aPx, aPy, aTolerance))
    SetArcAngle(B, true, w);
  else if (EndNear(B->GetState_EndX(), B->GetState_EndY(), aPx, aPy, aTolerance))
    SetArcAngle(B, false, w);
  else
    return false;
  return true;
}

int64_t RoundCoord(double aValue)
{
  return Round(aValue);
}

} // namespace

void CollectLayerObjects(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                         TObjectId aKind, TInterfaceList& aObjects)
{
  GetBoardObjects(aBoard, aObjects, TObjectSet{aKind}, OneLayerSet(aLayer));
}

void CollectNeighboursOfKind(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                             TObjectId aKind, const std::shared_ptr<IPCB_Primitive>& aPrimitive,
                             TInterfaceList& aNeighbours)
{
  const TCoordRect rect = aPrimitive->BoundingRectangle();
  // The search goes by bounding rectangle, so the result is a rough preselection whose ends still
  // need comparing. The primitive lies in its own rectangle and is therefore taken out again
  // below.
  GetBoardObjectsInArea(aBoard, aNeighbours, TObjectSet{aKind}, OneLayerSet(aLayer), rect.left,
                        rect.bottom, rect.right, rect.top);
  RemovePrimitiveFromList(aPrimitive, aNeighbours);
}

bool BelongsToDimension(const std::shared_ptr<IPCB_Primitive>& aPrimitive)
{
  if (auto track = std::dynamic_pointer_cast<IPCB_Track>(aPrimitive))
    return track->Dimension() != nullptr;
  if (auto arc = std::dynamic_pointer_cast<IPCB_Arc>(aPrimitive))
    return arc->Dimension() != nullptr;
  return false;
}

bool IsTrackOrArc(const std::shared_ptr<IPCB_Primitive>& aPrimitive)
{
  if (!aPrimitive)
    return false;
  const TObjectId kind = aPrimitive->GetState_ObjectId();
  return kind == eTrackObject || kind == eArcObject;
}

std::string GetObjectKindName(int aKind)
{
  // The kind number indexes the table directly, so the names must keep their order: 0 gives the
  // first entry and 26 the last, while -1 or 27 gives an empty string.
  if (aKind < 0 || aKind >= static_cast<int>(cObjectKindNames.size()))
    return "";
  return cObjectKindNames[static_cast<size_t>(aKind)];
}

bool ValuesWithinTolerance(int64_t a, int64_t b, int64_t t)
{
  return std::llabs(std::llabs(a) - std::llabs(b)) <= t;
}

bool RealsWithinTolerance(double a, double b, double t)
{
  return std::fabs(a - b) <= t;
}

bool PointsWithinDistance(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t aLimit)
{
  // This is the straight-line distance: offsets of 3 and 4 make 5, which passes a limit of 5 but
  // not one of 4, although each offset alone is within 4. Squaring in double keeps large offsets
  // from overflowing an integer.
  const double dx = static_cast<double>(x2 - x1), dy = static_cast<double>(y2 - y1);
  return std::sqrt(dx * dx + dy * dy) <= static_cast<double>(aLimit);
}

void GetPrimitiveEndPoints(const std::shared_ptr<IPCB_Primitive>& aPrimitive, TCoord& x1,
                           TCoord& y1, TCoord& x2, TCoord& y2)
{
  // A primitive that is neither track nor arc leaves the four outputs untouched, which is why
  // callers set them to 0 first.
  if (auto track = std::dynamic_pointer_cast<IPCB_Track>(aPrimitive))
  {
    x1 = track->GetState_X1(), y1 = track->GetState_Y1();
    x2 = track->GetState_X2(), y2 = track->GetState_Y2();
  }
  else if (auto arc = std::dynamic_pointer_cast<IPCB_Arc>(aPrimitive))
  {
    x1 = arc->GetState_StartX(), y1 = arc->GetState_StartY();
    x2 = arc->GetState_EndX(), y2 = arc->GetState_EndY();
  }
}

void RemovePrimitiveFromList(const std::shared_ptr<IHostInterface>& aPrimitive,
                             TInterfaceList& aList)
{
  for (int i = 0; i < aList.Count(); ++i)
    if (aList[i] == aPrimitive)
    {
      // Only the first match goes; returning at once also keeps the loop away from positions the
      // deletion has shifted.
      aList.Delete(i);
      return;
    }
}

int GetPointQuadrant(double px, double py, double cx, double cy)
{
  return TBoardOutlineObjectList::GetQuadrant(px, py, cx, cy);
}

double GetAxisAngle(double px, double py, double cx, double cy)
{
  if (px == cx && py > cy)
    return 90;
  if (px == cx && py < cy)
    return 270;
  if (py == cy && px > cx)
    return 0;
  if (py == cy && px < cx)
    return 180;
  // Means that the point lies on neither axis through the centre, or that it is the centre itself.
  // The comparisons above are exact.
  return -1;
}

double GetPointAngle(double px, double py, double cx, double cy)
{
  const double axis = GetAxisAngle(px, py, cx, cy);
  if (axis != -1)
    return axis;
  // After the axis cases, equal X values remain only for the centre itself, which has no
  // direction; leaving here also keeps the division below from a zero divisor.
  if (px == cx)
    return -1;
  // Absolute offsets give an angle between 0 and 90, which the quadrant then unfolds. Offsets of
  // 100 and 100 make t 45, which becomes 45, 135, 225 or 315 for quadrants 1 to 4.
  const double t = std::atan(std::fabs(py - cy) / std::fabs(px - cx)) * 180.0 / std::numbers::pi;
  switch (GetPointQuadrant(px, py, cx, cy))
  {
  case 1:
    return t;
  case 2:
    return 180 - t;
  case 3:
    return 180 + t;
  default:
    return 360 - t;
  }
}

void AddArcPairToList(TPrimitiveList& aFailures, const std::shared_ptr<IPCB_Arc>& A,
                      const std::shared_ptr<IPCB_Arc>& B)
{
  aFailures.AddOnce(A);
  aFailures.AddOnce(B);
}

bool ArcCentresMatch(const std::shared_ptr<IPCB_Arc>& A, const std::shared_ptr<IPCB_Arc>& B,
                     int aTolerance)
{
  return ValuesWithinTolerance(A->GetState_CenterX(), B->GetState_CenterX(), aTolerance) &&
         ValuesWithinTolerance(A->GetState_CenterY(), B->GetState_CenterY(), aTolerance);
}

bool GetCircleIntersections(double x0, double y0, double r0, double x1, double y1, double r1,
                            TRealPoint& P1, TRealPoint& P2)
{
  using real = long double;
  const real dx = real(x1) - x0, dy = real(y1) - y0;
  const real d = std::sqrt(dx * dx + dy * dy);
  // Circles with one centre have no line of centres to measure along, so they yield no points even
  // when they are equal.
  if (d == 0)
    return false;
  // The distance from the first centre, along the line of centres, to the chord through both
  // crossings; h below is half that chord. For radii 5 and 5 with centres (0, 0) and (6, 0), a is
  // 36 / 12 = 3, hh is 25 - 9 = 16 and h is 4, so P1 is (3, -4) and P2 is (3, 4).
  const real a = (real(r0) * r0 - real(r1) * r1 + d * d) / (2 * d);
  const real hh = real(r0) * r0 - a * a;
  // Negative when the circles do not reach each other, whether apart or one inside the other. At
  // exactly 0 they touch, and P1 and P2 are the same point.
  if (hh < 0)
    return false;
  const real h = std::sqrt(hh);
  const real x2 = x0 + a * dx / d, y2 = y0 + a * dy / d;
  P1 = {static_cast<double>(x2 + h * dy / d), static_cast<double>(y2 - h * dx / d)};
  P2 = {static_cast<double>(x2 - h * dy / d), static_cast<double>(y2 + h * dx / d)};
  return true;
}

void JoinArcsOnSameCircle(int aTolerance, const std::shared_ptr<IPCB_Arc>& A,
                          const std::shared_ptr<IPCB_Arc>& B, TPrimitiveList& aFailures)
{
  struct TPair
  {
    bool MoveStart; // B's end that moves
    TCoord X, Y;    // its target: one of A's ends
  };
  const TCoord aSX = A->GetState_StartX(), aSY = A->GetState_StartY();
  const TCoord aEX = A->GetState_EndX(), aEY = A->GetState_EndY();
  const TCoord bSX = B->GetState_StartX(), bSY = B->GetState_StartY();
  const TCoord bEX = B->GetState_EndX(), bEY = B->GetState_EndY();
  // The order is the priority: A's start is tried against both ends of B before A's end is. A
  // itself is only read, so B alone gives way.
  const std::array<std::pair<TPair, bool>, 4> pairs{
      std::pair{TPair{true, aSX, aSY}, EndNear(bSX, bSY, aSX, aSY, aTolerance)},
      std::pair{TPair{false, aSX, aSY}, EndNear(bEX, bEY, aSX, aSY, aTolerance)},
      std::pair{TPair{true, aEX, aEY}, EndNear(bSX, bSY, aEX, aEY, aTolerance)},
      std::pair{TPair{false, aEX, aEY}, EndNear(bEX, bEY, aEX, aEY, aTolerance)}};
  for (const auto& [pair, matches] : pairs)
  {
    if (!matches)
      continue;
    // A target on an axis of the board's coordinates counts as no match.
    if (pair.X != 0 && pair.Y != 0)
    {
      SetArcAngle(B, pair.MoveStart,
                  GetPointAngle(pair.X, pair.Y, B->GetState_CenterX(), B->GetState_CenterY()));
      return;
    }
    // Only the first near pair counts. When its target is refused, later pairs are not tried and
    // both arcs go on the failure list.
    break;
  }
  AddArcPairToList(aFailures, A, B);
}

void JoinTangentArcs(int aTolerance, bool aUseStart, const std::shared_ptr<IPCB_Arc>& A,
                     const std::shared_ptr<IPCB_Arc>& B, TPrimitiveList& aFailures)
{
  const double acx = A->GetState_CenterX(), acy = A->GetState_CenterY();
  // The touching point of two circles side by side lies on the line from A's centre to B's, one
  // radius of A away. With A at (10000, 20000), radius 3000, and B's centre at (18000, 20000), the
  // angle is 0 and the point is (13000, 20000).
  const double theta =
      Radians(GetPointAngle(B->GetState_CenterX(), B->GetState_CenterY(), acx, acy));
  const double r = A->GetState_Radius();
  const int64_t tx = RoundCoord(acx + r * std::cos(theta));
  const int64_t ty = RoundCoord(acy + r * std::sin(theta));
  // Tested before either arc is edited, so a refused pair keeps its angles.
  if (tx == 0 || ty == 0)
  {
    AddArcPairToList(aFailures, A, B);
    return;
  }
  SetArcAngle(A, aUseStart, GetPointAngle(double(tx), double(ty), acx, acy));
  const double w =
      GetPointAngle(double(tx), double(ty), B->GetState_CenterX(), B->GetState_CenterY());
  // A has its new angle by now and keeps it even when neither end of B is near the touching point.
  if (!MoveNearArcEnd(B, tx, ty, aTolerance, w))
    AddArcPairToList(aFailures, A, B);
}

bool JoinIntersectingArcs(int aTolerance, bool aUseStart, const std::shared_ptr<IPCB_Arc>& A,
                          const std::shared_ptr<IPCB_Arc>& B)
{
  const double S = cArcJoinScaleFactor;
  TRealPoint P1, P2;
  if (!GetCircleIntersections(A->GetState_CenterX() / S, A->GetState_CenterY() / S,
                              A->GetState_Radius() / S, B->GetState_CenterX() / S,
                              B->GetState_CenterY() / S, B->GetState_Radius() / S, P1, P2))
    return false;
  // The crossings were computed in scaled units; from here on they are host units again,
  // comparable with the arc ends.
  P1 = {P1.X * S, P1.Y * S};
  P2 = {P2.X * S, P2.Y * S};
  TCoord sx = 0, sy = 0, ex = 0, ey = 0;
  GetArcEndPoints(A, sx, sy, ex, ey);
  const TCoord endX = aUseStart ? sx : ex, endY = aUseStart ? sy : ey;
  const TRealPoint* Q = nullptr;
  // Of the two crossings, the one near the chosen end of A is used; P1 wins when both are near.
  if (EndNear(endX, endY, RoundCoord(P1.X), RoundCoord(P1.Y), aTolerance))
    Q = &P1;
  else if (EndNear(endX, endY, RoundCoord(P2.X), RoundCoord(P2.Y), aTolerance))
    Q = &P2;
  // Leaving here means neither arc has been changed, so the caller can try again with a larger
  // tolerance.
  if (!Q || Q->X == 0 || Q->Y == 0)
    return false;
  SetArcAngle(A, aUseStart,
              GetPointAngle(Q->X, Q->Y, A->GetState_CenterX(), A->GetState_CenterY()));
  const double w = GetPointAngle(Q->X, Q->Y, B->GetState_CenterX(), B->GetState_CenterY());
  // The result is not looked at, because the return value below measures whether the ends really
  // meet.
  MoveNearArcEnd(B, RoundCoord(Q->X), RoundCoord(Q->Y), aTolerance, w);
  const TCoord ax = aUseStart ? A->GetState_StartX() : A->GetState_EndX();
  const TCoord ay = aUseStart ? A->GetState_StartY() : A->GetState_EndY();
  // One unit of slack per coordinate allows for rounding when an angle is turned back into whole
  // coordinates.
  return EndNear(ax, ay, B->GetState_StartX(), B->GetState_StartY(), 1) ||
         EndNear(ax, ay, B->GetState_EndX(), B->GetState_EndY(), 1);
}

void JoinArcEnds(const std::shared_ptr<IPCB_Board>& /*aBoard*/, const std::shared_ptr<IPCB_Arc>& A,
                 const std::shared_ptr<IPCB_Arc>& B, bool aUseStart, int aTolerance,
                 TPrimitiveList& aFailures)
{
  const double S = cArcJoinScaleFactor;
  const double dx = (double(B->GetState_CenterX()) - A->GetState_CenterX()) / S;
  const double dy = (double(B->GetState_CenterY()) - A->GetState_CenterY()) / S;
  // Rounded to a whole host unit so that it can be compared exactly with the integer radii below;
  // the tangent case depends on D == R being reachable.
  const int64_t D = RoundCoord(S * std::sqrt(dx * dx + dy * dy));
  const int64_t ar = A->GetState_Radius(), br = B->GetState_Radius();
  const int64_t R = ar + br;
  if (D > R)
  {
    // The circles lie apart: grow B until they touch, when the gap is within the tolerance.
    if (D <= R + aTolerance)
    {
      // With ar 5000, br 3000, D 8400 and a tolerance of 1000, B grows to 3400. The radii then add
      // up to D, which the tangent join relies on.
      SetArcRadius(B, D - ar);
      JoinTangentArcs(aTolerance, aUseStart, A, B, aFailures);
    }
    else
      AddArcPairToList(aFailures, A, B);
  }
  else if (ar == br && ArcCentresMatch(A, B, aTolerance))
  {
    // The centres may still differ by up to the tolerance, so B takes A's centre first; otherwise
    // an angle measured from B's centre would not bring its end exactly onto A's. This case has to
    // come before the crossing one, since equal circles slightly apart do cross.
    ModifyPrimitive(B,
                    [&]
                    {
                      B->SetState_CenterX(A->GetState_CenterX());
                      B->SetState_CenterY(A->GetState_CenterY());
                    });
    JoinArcsOnSameCircle(aTolerance, A, B, aFailures);
  }
  else if (std::llabs(ar - br) > D)
  {
    // One circle inside the other: make them touch from inside.
    if (ar > br && ar - br + aTolerance >= D)
      SetArcRadius(B, ar - D);
    else if (ar < br && br - ar + aTolerance >= D)
      SetArcRadius(B, ar + D);
    else
    {
      AddArcPairToList(aFailures, A, B);
      return;
    }
    // Holds only when D is 0, as the radius was just set to ar - D or ar + D. Concentric arcs of
    // 5000 and 4800 thus both end up at 5000, on one circle, and are joined by their ends.
    if (B->GetState_Radius() == ar)
      JoinArcsOnSameCircle(aTolerance, A, B, aFailures);
  }
  else if (D == R)
    JoinTangentArcs(aTolerance, aUseStart, A, B, aFailures);
  else if (!JoinIntersectingArcs(aTolerance, aUseStart, A, B))
    JoinIntersectingArcs(cCrossingArcsRetryToleranceInHostUnits, aUseStart, A, B);
}

void SnapTrackEnd(const std::shared_ptr<IPCB_Board>& /*aBoard*/,
                  const std::shared_ptr<IPCB_Primitive>& A, const std::shared_ptr<IPCB_Track>& B,
                  int aEndCode)
{
  // Also turns away ecNone, so a code from a search without a result changes nothing.
  if (!B || aEndCode < ecStartStart || aEndCode > ecEndEnd)
    return;
  TCoord x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GetPrimitiveEndPoints(A, x1, y1, x2, y2);
  // The code is decoded by its number, so the values of the end codes must not be rearranged:
  // those from ecEndStart on take A's end as the target, and odd ones move B's end. The first word
  // of a code's name stands for A, the second for B.
  const bool fromAEnd = aEndCode >= ecEndStart;
  const bool moveBEnd = (aEndCode & 1) != 0;
  const TCoord x = fromAEnd ? x2 : x1, y = fromAEnd ? y2 : y1;
  ModifyPrimitive(B,
                  [&]
                  {
                    // The other end of B stays put, so the track changes its length or direction
                    // slightly, while A is not touched.
                    if (moveBEnd)
                    {
                      B->SetState_X2(x);
                      B->SetState_Y2(y);
                    }
                    else
                    {
                      B->SetState_X1(x);
                      B->SetState_Y1(y);
                    }
                  });
}

void FindMeetingEnds(const std::shared_ptr<IPCB_Primitive>& A,
                     const std::shared_ptr<IPCB_Primitive>& B, int aDistance, TEndFlags& aFlags)
{
  TCoord ax1 = 0, ay1 = 0, ax2 = 0, ay2 = 0, bx1 = 0, by1 = 0, bx2 = 0, by2 = 0;
  GetPrimitiveEndPoints(A, ax1, ay1, ax2, ay2);
  GetPrimitiveEndPoints(B, bx1, by1, bx2, by2);
  // Flags are only ever set here, so a caller can collect the ends met by several primitives in
  // one set, and must start with cleared flags for a fresh answer. Each end of B is credited to
  // one end of A at most, with A's start preferred.
  if (PointsWithinDistance(bx1, by1, ax1, ay1, aDistance))
    aFlags.StartStart = true;
  else if (PointsWithinDistance(bx1, by1, ax2, ay2, aDistance))
    aFlags.EndStart = true;
  if (PointsWithinDistance(bx2, by2, ax1, ay1, aDistance))
    aFlags.StartEnd = true;
  else if (PointsWithinDistance(bx2, by2, ax2, ay2, aDistance))
    aFlags.EndEnd = true;
}

int GetMeetingEndCode(const std::shared_ptr<IPCB_Primitive>& A,
                      const std::shared_ptr<IPCB_Primitive>& B, int aDistance)
{
  TCoord ax1 = 0, ay1 = 0, ax2 = 0, ay2 = 0, bx1 = 0, by1 = 0, bx2 = 0, by2 = 0;
  GetPrimitiveEndPoints(A, ax1, ay1, ax2, ay2);
  GetPrimitiveEndPoints(B, bx1, by1, bx2, by2);
  // The first hit wins, not the nearest: with a distance of 1000, starts 900 apart are reported
  // even when another pair of ends is only 10 apart. B's start is compared with both ends of A
  // before B's end is.
  if (PointsWithinDistance(ax1, ay1, bx1, by1, aDistance))
    return ecStartStart;
  if (PointsWithinDistance(ax2, ay2, bx1, by1, aDistance))
    return ecEndStart;
  if (PointsWithinDistance(ax1, ay1, bx2, by2, aDistance))
    return ecStartEnd;
  if (PointsWithinDistance(ax2, ay2, bx2, by2, aDistance))
    return ecEndEnd;
  return ecNone;
}

int JoinPrimitiveEnds(const std::shared_ptr<IPCB_Board>& aBoard,
                      const std::shared_ptr<IPCB_Primitive>& A,
                      const std::shared_ptr<IPCB_Primitive>& B, int aTolerance)
{
  // The narrow search comes first so that ends which already meet are not moved again. Its code is
  // returned just like that of a join, so a result other than ecNone means the ends were found
  // near each other, not that anything was edited.
  int code = GetMeetingEndCode(A, B, cEndsAlreadyMeetInHostUnits);
  if (code != ecNone)
    return code;
  code = GetMeetingEndCode(A, B, aTolerance);
  if (code == ecNone)
    return code;
  if (auto track = std::dynamic_pointer_cast<IPCB_Track>(B))
    SnapTrackEnd(aBoard, A, track, code);
  else if (auto arcB = std::dynamic_pointer_cast<IPCB_Arc>(B))
  {
    // Callers never pass a track followed by an arc; such a pair is left alone.
    if (auto arcA = std::dynamic_pointer_cast<IPCB_Arc>(A))
    {
      // The list lives only for this call, so callers do not learn of a failed arc join from it;
      // the code returned below is the same either way.
      TInterfaceList failures;
      TPrimitiveList failureList(failures);
      // Codes below ecEndStart name A's start, which tells JoinArcEnds which end of A to work on.
      // B's end is not passed along, as the joins find it by nearness.
      JoinArcEnds(aBoard, arcA, arcB, code < ecEndStart, aTolerance, failureList);
    }
  }
  return code;
}
