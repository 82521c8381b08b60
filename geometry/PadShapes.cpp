// Pad, oval, octagon, slot and thermal-relief outlines added to an outline list.
#include "geometry/BoardOutlineObjectList.h"
#include "geometry/MathUtils.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace
{
double Rad(double Degrees)
{
  return Degrees * std::numbers::pi / 180.0;
}

/// Appends a counter-clockwise arc about (cx, cy) from angle a1 to a2 (degrees).
void AddArcByAngles(TBoardOutlineObjectList& aList, double cx, double cy, double r, double a1,
                    double a2)
{
  aList.AddArc(cx + r * std::cos(Rad(a1)), cy + r * std::sin(Rad(a1)), cx + r * std::cos(Rad(a2)),
               cy + r * std::sin(Rad(a2)), cx, cy, r, a1, a2);
}

/// A rectangle of half sizes hx, hy about (x, y) with quarter-arc corners of
/// radius r, counter-clockwise from the bottom side.
void AppendRoundedRectangle(TBoardOutlineObjectList& aList, double x, double y, double hx,
                            double hy, double r)
{
  aList.AddLine(x - hx + r, y - hy, x + hx - r, y - hy);
  AddArcByAngles(aList, x + hx - r, y - hy + r, r, 270.0, 360.0);
  aList.AddLine(x + hx, y - hy + r, x + hx, y + hy - r);
  AddArcByAngles(aList, x + hx - r, y + hy - r, r, 0.0, 90.0);
  aList.AddLine(x + hx - r, y + hy, x - hx + r, y + hy);
  AddArcByAngles(aList, x - hx + r, y + hy - r, r, 90.0, 180.0);
  aList.AddLine(x - hx, y + hy - r, x - hx, y - hy + r);
  AddArcByAngles(aList, x - hx + r, y - hy + r, r, 180.0, 270.0);
}

/// An oval about (x, y): straight sides from x - h to x + h at y -/+ r and
/// half-circle ends of radius r, counter-clockwise from the bottom side.
void AppendStadium(TBoardOutlineObjectList& aList, double x, double y, double h, double r)
{
  aList.AddLine(x - h, y - r, x + h, y - r);
  AddArcByAngles(aList, x + h, y, r, 270.0, 90.0);
  aList.AddLine(x + h, y + r, x - h, y + r);
  AddArcByAngles(aList, x - h, y, r, 90.0, 270.0);
}

/// Angle in [0, 360).
double Normalised(double a)
{
  a = std::fmod(a, 360.0);
  return a < 0.0 ? a + 360.0 : a;
}
} // namespace

void TBoardOutlineObjectList::TransformFromBottomForVedidiAscii(double AngleInDegress, double xo,
                                                                double yo)
{
  AddOffsetToList(-xo, -yo);
  RotateAroundPoint(-AngleInDegress, 0.0, 0.0);
  Mirror(true, false, true);
  // Mirroring leaves an arc's angles describing its former position; the
  // arcs here must stay drawable from their angles, so they follow the points.
  for (const auto& Obj : FItems)
    if (Obj->Element == etArc)
      Obj->CalculateArcAnglesUsingEndPoints();
  AddOffsetToList(xo, yo);
}

void TBoardOutlineObjectList::AddRoundedRectangle(double x, double y, double Xsize, double Ysize,
                                                  double AngleInDegrees, double CornerRadiusPercent,
                                                  bool aTop)
{
  if (Xsize == 0.0 || Ysize == 0.0)
    return;
  // The longer side lies along X.
  if (Ysize > Xsize)
  {
    std::swap(Xsize, Ysize);
    AngleInDegrees += 90.0;
  }
  const double r = CornerRadiusPercent / 100.0 * (Ysize / 2.0);
  if (r == 0.0)
  {
    AddRectangleAsLines(x - Xsize / 2.0, y - Ysize / 2.0, x + Xsize / 2.0, y + Ysize / 2.0,
                        AngleInDegrees);
    return;
  }
  TBoardOutlineObjectList Scratch;
  AppendRoundedRectangle(Scratch, x, y, Xsize / 2.0, Ysize / 2.0, r);
  if (aTop)
    Scratch.RotateAroundPoint(AngleInDegrees, x, y);
  else
    Scratch.TransformFromBottomForVedidiAscii(-AngleInDegrees, x, y);
  AddDataFromList(Scratch);
}

void TBoardOutlineObjectList::AddOctagon(double x, double y, double Xsize, double Ysize,
                                         double AngleInDegrees)
{
  if (Xsize == 0.0 || Ysize == 0.0)
    return;
  const double hx = Xsize / 2.0;
  const double qy = Ysize / 4.0;
  // The corner points (x +/- Xsize/2, y +/- Ysize/4) and (x +/- Ysize/4, y +/- Xsize/2).
  const double px[8] = {x + hx, x + hx, x + qy, x - qy, x - hx, x - hx, x - qy, x + qy};
  const double py[8] = {y - qy, y + qy, y + hx, y + hx, y + qy, y - qy, y - hx, y - hx};
  TBoardOutlineObjectList Scratch;
  for (int i = 0; i < 8; ++i)
    Scratch.AddLine(px[i], py[i], px[(i + 1) % 8], py[(i + 1) % 8]);
  Scratch.RotateAroundPoint(AngleInDegrees, x, y);
  AddDataFromList(Scratch);
}

void TBoardOutlineObjectList::AddPadsPadShape(double aX, double aY, double aWidth, double aLength,
                                              double aCornerRadius)
{
  const double hx = aLength / 2.0;
  const double hy = aWidth / 2.0;
  if (aCornerRadius > 0.0)
  {
    AppendRoundedRectangle(*this, aX, aY, hx, hy, aCornerRadius);
    return;
  }
  if (aCornerRadius < 0.0)
  {
    const double c = -aCornerRadius;
    const double px[8] = {aX - hx + c, aX + hx - c, aX + hx, aX + hx,
                          aX + hx - c, aX - hx + c, aX - hx, aX - hx};
    const double py[8] = {aY - hy, aY - hy, aY - hy + c, aY + hy - c,
                          aY + hy, aY + hy, aY + hy - c, aY - hy + c};
    for (int i = 0; i < 8; ++i)
      AddLine(px[i], py[i], px[(i + 1) % 8], py[(i + 1) % 8]);
  }
}

void TBoardOutlineObjectList::AddPadsOvalShape(double aX, double aY, double aWidth, double aLength)
{
  AppendStadium(*this, aX, aY, (aLength - aWidth) / 2.0, aWidth);
}

void TBoardOutlineObjectList::AddPadsRoundThermalShape(double aXC, double aYC, double aSpokeOri,
                                                       double aPadSize, double aOutsize,
                                                       double aSpokeWidth, int aSpokeNum)
{
  if (aSpokeNum != 2 && aSpokeNum != 4)
  {
    ShowMessage("Thermal Pad configuration not supported");
    return;
  }
  const double ri = aPadSize / 2.0;
  const double ro = aOutsize / 2.0;
  const double hw = aSpokeWidth / 2.0;
  // Spokes as wide as the pad, or a ring without width, leave no gap to draw.
  if (!(hw >= 0.0 && hw < ri && ri < ro))
    return;
  // Where a spoke's edge (parallel to its axis, hw off it) meets each circle.
  const double ai = std::asin(hw / ri) * 180.0 / std::numbers::pi;
  const double ao = std::asin(hw / ro) * 180.0 / std::numbers::pi;
  const double Step = 360.0 / aSpokeNum;

  TBoardOutlineObjectList Scratch;
  for (int k = 0; k < aSpokeNum; ++k)
  {
    const double t0 = k * Step;
    const double t1 = (k + 1) * Step;
    const int First = Scratch.Count();
    // One gap between two spokes: outer arc, spoke edge in, inner arc back, spoke edge out.
    AddArcByAngles(Scratch, 0.0, 0.0, ro, Normalised(t0 + ao), Normalised(t1 - ao));
    Scratch.AddLine(ro * std::cos(Rad(t1 - ao)), ro * std::sin(Rad(t1 - ao)),
                    ri * std::cos(Rad(t1 - ai)), ri * std::sin(Rad(t1 - ai)));
    AddArcByAngles(Scratch, 0.0, 0.0, ri, Normalised(t0 + ai), Normalised(t1 - ai));
    Scratch.GetRecord(Scratch.Count() - 1)->SwapPoints();
    Scratch.AddLine(ri * std::cos(Rad(t0 + ai)), ri * std::sin(Rad(t0 + ai)),
                    ro * std::cos(Rad(t0 + ao)), ro * std::sin(Rad(t0 + ao)));
    for (int i = First; i < Scratch.Count(); ++i)
      Scratch.GetRecord(i)->LoopLabel = k;
  }
  Scratch.RotateAroundPoint(-aSpokeOri, 0.0, 0.0);
  Scratch.AddOffsetToList(aXC, aYC);
  AddDataFromList(Scratch);
}

void TBoardOutlineObjectList::CreateOvalShape(double x, double y, double Xsize, double Ysize,
                                              double aRot, bool /*aTop*/)
{
  TBoardOutlineObjectList Scratch;
  AppendStadium(Scratch, x, y, Xsize / 2.0, Ysize / 2.0);
  Scratch.RotateAroundPoint(aRot, x, y);
  AddDataFromList(Scratch);
}

void TBoardOutlineObjectList::AddVedidiOvalShape(double x, double y, double Xsize, double Ysize,
                                                 double aRot, bool aTop)
{
  if (Xsize == 0.0 || Ysize == 0.0)
    return;
  TBoardOutlineObjectList Scratch;
  // The straight part runs along the longer size.
  Scratch.CreateOvalShape(x, y, std::fabs(Xsize - Ysize), std::min(Xsize, Ysize),
                          Ysize < Xsize ? 0.0 : 90.0, aTop);
  if (Top)
    Scratch.RotateAroundPoint(-aRot, x, y);
  else
    Scratch.TransformFromBottomForVedidiAscii(-aRot, x, y);
  AddDataFromList(Scratch);
}

void TBoardOutlineObjectList::AddOvalShape(double p1x, double p1y, double p2x, double p2y,
                                           double p3x, double p3y, double p4x, double p4y,
                                           double p5x, double p5y, double p6x, double p6y,
                                           double aTol)
{
  const double r1 = std::hypot(p1x - p6x, p1y - p6y);
  const double a1 = CalculateAngle(p1x, p1y, p6x, p6y, aTol);
  AddArc(p1x, p1y, p5x, p5y, p6x, p6y, r1, a1, Normalised(a1 + 180.0));
  AddLine(p5x, p5y, p4x, p4y);
  const double r2 = std::hypot(p4x - p3x, p4y - p3y);
  const double a2 = CalculateAngle(p4x, p4y, p3x, p3y, aTol);
  AddArc(p4x, p4y, p2x, p2y, p3x, p3y, r2, a2, Normalised(a2 + 180.0));
  AddLine(p2x, p2y, p1x, p1y);
}

void TBoardOutlineObjectList::AddSlotsFromListAsShapes(TBoardOutlineObjectList& List)
{
  // Every slot's outline is kept, one loop per slot (replacing the contents
  // slot by slot would keep only the last).
  TBoardOutlineObjectList Outlines;
  int Loop = 0;
  for (const auto& Slot : List)
  {
    if (Slot->Element != etSlot)
      continue;
    // Rad holds the slot's width, WidthOrHeight its overall length.
    const double r = Slot->Rad / 2.0;
    TBoardOutlineObjectList Scratch;
    AppendStadium(Scratch, Slot->xc, Slot->yc, (Slot->WidthOrHeight - 2.0 * r) / 2.0, r);
    if (Slot->StartAngle != 0.0)
      Scratch.RotateAroundPoint(Slot->StartAngle, Slot->xc, Slot->yc);
    Scratch.AssignLoopLabelForList(Loop++);
    Outlines.MoveObjectsFromList(Scratch);
  }
  List.ClearList();
  List.MoveObjectsFromList(Outlines);
}
