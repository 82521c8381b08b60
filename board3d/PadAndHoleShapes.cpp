// The board 3D data object's pad and hole shapes: circle, oval and slot, rectangle and square
// hole, octagon and rounded rectangle, built about the pad centre and turned by the pad's rotation
// (plus the hole's for a hole), and the two point rotations.
#include "board3d/Board3dNumbers.h"
#include "board3d/Pcb3dData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

/// Direction of (x, y) seen from (xc, yc), degrees 0 <= a < 360.
double DirectionDegrees(double x, double y, double xc, double yc)
{
  // atan2 answers from -180 to 180 degrees, so the lower half plane comes out negative and gets a
  // full turn added: a point straight below the centre gives -90 and is returned as 270.
  double a = std::atan2(y - yc, x - xc) * 180.0 / std::numbers::pi;
  if (a < 0)
    a += 360.0;
  return a;
}

/// A counter-clockwise half circle from (x1, y1) about (xc, yc) to (x2, y2).
void AddHalfCircle(TBoardOutlineObjectList& aList, double x1, double y1, double x2, double y2,
                   double xc, double yc)
{
  // The end angle is derived from the start alone and (x2, y2) is not measured, so callers must
  // pass two points lying exactly opposite each other about the centre. A start of 270 gives 450,
  // wrapped to 90: the end may be the smaller number, and the arc then runs through 0.
  const double start = DirectionDegrees(x1, y1, xc, yc);
  const double end = std::fmod(start + 180.0, 360.0);
  aList.Add(TOutlineObject::Create(etArc, x1, y1, x2, y2, xc, yc, std::hypot(x1 - xc, y1 - yc),
                                   start, end, false));
}

/// Lines through the points in order, the last back to the first, turned by aRotation about
/// (x, y); copies appended to aList.
void AddTurnedPolygon(TBoardOutlineObjectList& aList, const double (*aPoints)[2], int aCount,
                      double x, double y, double aRotation)
{
  // The shape is built in a list of its own so that the turn moves only these lines and not what
  // aList already holds.
  TBoardOutlineObjectList work;
  for (int i = 0; i < aCount; ++i)
  {
    // The remainder closes the outline: with 4 points, i = 3 gives j = 0, the line back to the
    // first corner.
    const int j = (i + 1) % aCount;
    work.AddLine(aPoints[i][0], aPoints[i][1], aPoints[j][0], aPoints[j][1]);
  }
  work.RotateAroundPointWithTolerance(aRotation, x, y, cArcEndToleranceInHostUnits);
  aList.AddDataFromList(work);
}

/// The pad's turn, plus its hole's for a hole.
double ShapeRotation(IPCB_Pad& aPad, bool aHole)
{
  // Both angles are in degrees and simply add up: a pad turned by 30 whose hole is turned by a
  // further 45 gives a hole shape at 75.
  return aPad.GetState_Rotation() + (aHole ? aPad.GetState_HoleRotation() : 0.0);
}

} // namespace

// The circle takes Xsize as its diameter and ignores Ysize, so callers use it only where the two
// are equal. No rotation is applied because a circle about the pad centre looks the same at every
// angle. Dividing by 2.0 keeps half units: a size of 25 gives a radius of 12.5.
void TCommonPcb3DFormAdV8::GetCircularPadData(const std::shared_ptr<IPCB_Pad>& Pad, bool /*Top*/,
                                              int32_t Xsize, int32_t /*Ysize*/,
                                              TBoardOutlineObjectList& List)
{
  if (!Pad)
    return;
  List.Add(TOutlineObject::Create(etCircle, 0, 0, 0, 0, Pad->GetState_XLocation(),
                                  Pad->GetState_YLocation(), Xsize / 2.0, 0, 360, false));
}

// Gives the six key points of an unturned oval: p1, p2, p4 and p5 are the ends of the straight
// sides, p3 and p6 the centres of the round ends. For a null pad or equal sizes the outputs are
// left untouched, so the caller must set them beforehand and handle the round case itself.
void TCommonPcb3DFormAdV8::CreateOvalPadorHoleData(
    const std::shared_ptr<IPCB_Pad>& Pad, bool /*Top*/, bool /*Hole*/, int32_t Xsize, int32_t Ysize,
    double& p1x, double& p1y, double& p2x, double& p2y, double& p3x, double& p3y, double& p4x,
    double& p4y, double& p5x, double& p5y, double& p6x, double& p6y)
{
  if (!Pad || Xsize == Ysize)
    return;
  const double x = Pad->GetState_XLocation();
  const double y = Pad->GetState_YLocation();
  const double hx = Xsize / 2.0;
  const double hy = Ysize / 2.0;
  if (Xsize > Ysize)
  {
    // The round ends take half the short side as radius, and their centres lie d from the pad
    // centre. For 100 x 40 at (0, 0), r = 20 and d = 30: p1 (-30, 20), p2 (30, 20), p3 (30, 0), p4
    // (30, -20), p5 (-30, -20), p6 (-30, 0).
    const double d = hx - hy, r = hy;
    p1x = x - d, p1y = y + r;
    p2x = x + d, p2y = y + r;
    p3x = x + d, p3y = y;
    p4x = x + d, p4y = y - r;
    p5x = x - d, p5y = y - r;
    p6x = x - d, p6y = y;
  }
  else
  {
    // The upright oval has its round ends at top and bottom. For 40 x 100 at (0, 0), again r = 20
    // and d = 30: p1 (20, 30), p2 (20, -30), p3 (0, -30), p4 (-20, -30), p5 (-20, 30), p6 (0, 30).
    const double d = hy - hx, r = hx;
    p1x = x + r, p1y = y + d;
    p2x = x + r, p2y = y - d;
    p3x = x, p3y = y - d;
    p4x = x - r, p4y = y - d;
    p5x = x - r, p5y = y + d;
    p6x = x, p6y = y + d;
  }
}

void TCommonPcb3DFormAdV8::GetOvalPadOrHoleData(const std::shared_ptr<IPCB_Pad>& Pad, bool Top,
                                                bool Hole, int32_t Xsize, int32_t Ysize,
                                                TBoardOutlineObjectList& List)
{
  if (!Pad)
    return;
  if (Xsize == Ysize)
  {
    // The oval has no straight sides left: a slot as long as it is wide is a round hole.
    GetCircularPadData(Pad, Top, Xsize, Ysize, List);
    return;
  }
  double p1x = 0, p1y = 0, p2x = 0, p2y = 0, p3x = 0, p3y = 0, p4x = 0, p4y = 0, p5x = 0, p5y = 0,
         p6x = 0, p6y = 0;
  CreateOvalPadorHoleData(Pad, Top, Hole, Xsize, Ysize, p1x, p1y, p2x, p2y, p3x, p3y, p4x, p4y, p5x,
                          p5y, p6x, p6y);
  TBoardOutlineObjectList work;
  // The four elements join end to end, p1 to p5 to p4 to p2 and back to p1, which runs
  // counter-clockwise for the wide and the upright oval alike. In the wide one the first half
  // circle goes from 90 to 270 degrees round the left end and the second from 270 to 90 round the
  // right. Changing the point order in CreateOvalPadorHoleData would break this chain.
  AddHalfCircle(work, p1x, p1y, p5x, p5y, p6x, p6y);
  work.AddLine(p5x, p5y, p4x, p4y);
  AddHalfCircle(work, p4x, p4y, p2x, p2y, p3x, p3y);
  work.AddLine(p2x, p2y, p1x, p1y);
  if (Hole)
    work.ReverseArcs();
  work.RotateAroundPoint(ShapeRotation(*Pad, Hole), Pad->GetState_XLocation(),
                         Pad->GetState_YLocation());
  List.MoveObjectsFromList(work);
}

void TCommonPcb3DFormAdV8::CreateRectangularPadOrHole(const std::shared_ptr<IPCB_Pad>& Pad,
                                                      bool Hole, int32_t Xsize, int32_t Ysize,
                                                      TBoardOutlineObjectList& List)
{
  if (!Pad)
    return;
  const double x = Pad->GetState_XLocation();
  const double y = Pad->GetState_YLocation();
  const double hx = Xsize / 2.0;
  const double hy = Ysize / 2.0;
  // The corners run clockwise from the upper right, the opposite sense to the oval's outline. They
  // are laid out unturned, and AddTurnedPolygon then turns them about the pad centre.
  const double corners[4][2] = {
      {x + hx, y + hy}, {x + hx, y - hy}, {x - hx, y - hy}, {x - hx, y + hy}};
  AddTurnedPolygon(List, corners, 4, x, y, ShapeRotation(*Pad, Hole));
}

void TCommonPcb3DFormAdV8::CreateOctagonalPadData(const std::shared_ptr<IPCB_Pad>& Pad,
                                                  int32_t Xsize, int32_t Ysize,
                                                  TBoardOutlineObjectList& List)
{
  if (!Pad)
    return;
  const double x = Pad->GetState_XLocation();
  const double y = Pad->GetState_YLocation();
  const double hx = Xsize / 2.0;
  const double hy = Ysize / 2.0;
  // Each corner is cut back by a quarter of the shorter side along both edges, so at least half of
  // every side stays straight. A 100 x 60 pad has c = 15: its top edge runs from x - 35 to x + 35
  // and its right edge from y + 15 to y - 15.
  const double c = std::min(Xsize, Ysize) / 4.0;
  const double corners[8][2] = {{x - hx + c, y + hy}, {x + hx - c, y + hy}, {x + hx, y + hy - c},
                                {x + hx, y - hy + c}, {x + hx - c, y - hy}, {x - hx + c, y - hy},
                                {x - hx, y - hy + c}, {x - hx, y + hy - c}};
  AddTurnedPolygon(List, corners, 8, x, y, Pad->GetState_Rotation());
}

void TCommonPcb3DFormAdV8::CreateRoundRectanglePadData(const std::shared_ptr<IPCB_Pad>& Pad,
                                                       bool Top, TBoardOutlineObjectList& List)
{
  if (!Pad)
    return;
  const double x = Pad->GetState_XLocation();
  const double y = Pad->GetState_YLocation();
  // The size comes from the pad's top or bottom values, chosen by Top, and not from a layer size
  // as for the other pad shapes. The radius is read through IPCB_Pad2; a pad without that
  // interface gets radius 0.
  const double w = Top ? Pad->GetState_TopXSize() : Pad->GetState_BotXSize();
  const double h = Top ? Pad->GetState_TopYSize() : Pad->GetState_BotYSize();
  const auto pad2 = std::dynamic_pointer_cast<IPCB_Pad2>(Pad);
  const double r =
      pad2 ? pad2->GetState_CornerRadiusOnLayer(Top ? TopLayerV7() : BottomLayerV7()) : 0.0;
  // a and b are the distances from the pad centre to the corner arcs' centres. With w = 100, h =
  // 60 and r = 10 they are 40 and 20, so the first arc goes from (50, 20) to (40, 30) about (40,
  // 20), relative to the pad. This layout needs r to be at most half the shorter side; at exactly
  // half, two of the straight sides shrink to zero length.
  const double a = w / 2 - r;
  const double b = h / 2 - r;
  TBoardOutlineObjectList work;
  // The outline runs counter-clockwise from the right side, each element starting where the
  // previous one ends. The arcs' angles are passed as 0, so each corner is described by its ends,
  // centre and radius.
  work.AddArc(x + w / 2, y + b, x + a, y + h / 2, x + a, y + b, r, 0, 0);
  work.AddLine(x + a, y + h / 2, x - a, y + h / 2);
  work.AddArc(x - a, y + h / 2, x - w / 2, y + b, x - a, y + b, r, 0, 0);
  work.AddLine(x - w / 2, y + b, x - w / 2, y - b);
  work.AddArc(x - w / 2, y - b, x - a, y - h / 2, x - a, y - b, r, 0, 0);
  work.AddLine(x - a, y - h / 2, x + a, y - h / 2);
  work.AddArc(x + a, y - h / 2, x + w / 2, y - b, x + a, y - b, r, 0, 0);
  work.AddLine(x + w / 2, y - b, x + w / 2, y + b);
  work.RotateAroundPointWithTolerance(Pad->GetState_Rotation(), x, y, cArcEndToleranceInHostUnits);
  List.AddDataFromList(work);
}

bool TCommonPcb3DFormAdV8::RoundedRectangleZeroCornerRadiusCheck(
    const std::shared_ptr<IPCB_Pad>& aPad, bool OnTop)
{
  // A null pad or one without IPCB_Pad2 answers false, which sends PadShapeOnLayerToList on to the
  // rounded rectangle rather than the plain one.
  const auto pad2 = std::dynamic_pointer_cast<IPCB_Pad2>(aPad);
  if (!pad2)
    return false;
  const double radius = pad2->GetState_CornerRadiusOnLayer(OnTop ? TopLayerV7() : BottomLayerV7());
  return std::abs(radius) <= cZeroCornerRadiusInHostUnits;
}

// The result stays relative to (xo, yo), as the centre is not added back: (15, 5) turned by 90
// degrees about (5, 5) gives (0, 10). That suits turning a mere offset; RotatePointWithOffset
// gives the actual position, here (5, 15). The angle is in radians, unlike the pad rotations,
// which are in degrees.
void TCommonPcb3DFormAdV8::RotatePoint(double xi, double yi, double xo, double yo,
                                       double angleinradians, double& x, double& y)
{
  const double dx = xi - xo;
  const double dy = yi - yo;
  x = std::cos(angleinradians) * dx - std::sin(angleinradians) * dy;
  y = std::sin(angleinradians) * dx + std::cos(angleinradians) * dy;
}

void TCommonPcb3DFormAdV8::RotatePointWithOffset(double xi, double yi, double xo, double yo,
                                                 double angleinradians, double& x, double& y)
{
  RotatePoint(xi, yi, xo, yo, angleinradians, x, y);
  x += xo;
  y += yo;
}
