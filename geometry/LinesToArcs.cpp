// Lines back to arcs: runs of short chords of one circle replaced by arcs or one circle.
#include "geometry/BoardOutlineObjectList.h"
#include "geometry/ChainPool.h"
#include "geometry/GeometryNumbers.h"
#include "geometry/MathUtils.h"
#include "geometry/TurnedPoints.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

/// The end points of line i+1 turned about line i's start so that line i runs along +X: all the
/// callers read of the turned pair (turning line i itself, the centres or whole copies of both
/// elements would cost more than the questions they answer).
void TurnNextLineOntoXAxis(const TBoardOutlineObjectList& aList, int i, double aAngleTol,
                           TOutlineObject& aTurned)
{
  const TOutlineObject& Line = *aList.GetRecord(i);
  const TOutlineObject& Next = *aList.GetRecord(i + 1);
  const double Turn = DegreesToRadians(-Line.CalculateAngleOfLineExt(aAngleTol));
  const double c = std::cos(Turn);
  const double s = std::sin(Turn);
  TurnPoint(Next.X1, Next.Y1, Line.X1, Line.Y1, c, s, true, aTurned.X1, aTurned.Y1);
  TurnPoint(Next.X2, Next.Y2, Line.X1, Line.Y1, c, s, true, aTurned.X2, aTurned.Y2);
}

/// The open arc takes aLine's end point; its angles follow from its end points.
void ExtendArc(TOutlineObject& aArc, const TOutlineObject& aLine, double aTol)
{
  aArc.X2 = aLine.X2;
  aArc.Y2 = aLine.Y2;
  aArc.CalculateArcAnglesUsingEndPointsWithTolerance(aTol);
}

/// When the first and last elements are arcs of one circle whose joint closes
/// the loop, the first arc takes over the last one.
void MergeFirstAndLastArc(TBoardOutlineObjectList& aList, double aTol, bool aCompareRadii)
{
  if (aList.Count() < 2)
    return;
  TOutlineObject& First = *aList.First();
  const TOutlineObject& Last = *aList.Last();
  if (First.Element != etArc || Last.Element != etArc)
    return;
  const bool SameCircle =
      aCompareRadii
          ? TBoardOutlineObjectList::SameValueWithin(First.Rad, Last.Rad, aTol) &&
                TBoardOutlineObjectList::SameValueWithin(First.xc, Last.xc, aTol) &&
                TBoardOutlineObjectList::SameValueWithin(First.yc, Last.yc, aTol)
          : TBoardOutlineObjectList::PointsMatchWithin(First.xc, First.yc, Last.xc, Last.yc, aTol);
  if (!SameCircle)
    return;
  if (!TBoardOutlineObjectList::PointsMatchWithin(Last.X2, Last.Y2, First.X1, First.Y1, aTol))
    return;
  First.X1 = Last.X1;
  First.Y1 = Last.Y1;
  First.CalculateArcAnglesUsingEndPoints();
  aList.Delete(aList.Count() - 1);
}
} // namespace

void TBoardOutlineObjectList::ShiftUp()
{
  if (Count() > 1)
    Move(0, Count() - 1);
}

void TBoardOutlineObjectList::ShiftLongestLineToStartOfList()
{
  // One rotation of the sequence is the same as Index single shifts.
  const int Index = GetIndexOfLongestLine();
  if (Index > 0)
    std::rotate(FItems.begin(), FItems.begin() + Index, FItems.end());
}

bool TBoardOutlineObjectList::NextLineIsAtLessThanMinimumAngle(int aCurrentIndex,
                                                               double aTolerance) const
{
  if (aCurrentIndex < 0 || aCurrentIndex + 1 >= Count())
    return false;
  TOutlineObject b;
  TurnNextLineOntoXAxis(*this, aCurrentIndex, aTolerance, b);
  const double B = b.CalculateAngleOfLineExt(aTolerance);
  const int q = b.GetQuadrantOfLine();
  const double c = (q == 1 || q == 2) ? 180.0 - B : B - 180.0;
  return c < cMinimumArcJointAngleInDegrees;
}

bool TBoardOutlineObjectList::StartArcIsClockWiseUsingLines(int aCurrentLine,
                                                            double /*aTolerance*/) const
{
  if (aCurrentLine < 0 || aCurrentLine + 1 >= Count())
    return false;
  // From the two lines' directions as they stand: an angle snapped to an axis within the
  // tolerance can be off by more than the turn between two short chords of a finely stroked arc.
  const TOutlineObject& Line = *GetRecord(aCurrentLine);
  const TOutlineObject& Next = *GetRecord(aCurrentLine + 1);
  return (Line.X2 - Line.X1) * (Next.Y2 - Next.Y1) - (Line.Y2 - Line.Y1) * (Next.X2 - Next.X1) <= 0;
}

bool TBoardOutlineObjectList::LinesEqualLengthTest(int aIndex, double aArcCenterTol) const
{
  if (aIndex < 0 || aIndex + 2 >= Count())
    return false;
  return SameValueWithin(CalcLengthOfLine(aIndex + 1), CalcLengthOfLine(aIndex + 2), aArcCenterTol);
}

bool TBoardOutlineObjectList::NextTwoLinesArePartOfArcTest(int aIndex, double aArcCenterTol,
                                                           double& xc, double& yc) const
{
  xc = -1.0;
  yc = -1.0;
  if (aIndex < 0 || aIndex + 2 >= Count())
    return false;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  if (!CalcInterSectionOfBiSectors(aIndex, aIndex + 1, x1, y1) ||
      !CalcInterSectionOfBiSectors(aIndex + 1, aIndex + 2, x2, y2))
    return false;
  if (!PointsMatchWithin(x1, y1, x2, y2, aArcCenterTol))
    return false;
  xc = x1;
  yc = y1;
  return true;
}

bool TBoardOutlineObjectList::StartOfArcTest(int aIndex, double aArcCenterTol, double& xc,
                                             double& yc) const
{
  xc = -1.0;
  yc = -1.0;
  return LinesEqualLengthTest(aIndex, aArcCenterTol) &&
         NextTwoLinesArePartOfArcTest(aIndex, aArcCenterTol, xc, yc);
}

bool TBoardOutlineObjectList::NextLineIsPartOfArcTest(int aIndex, double aArcCenterTol, double aXC,
                                                      double aYC) const
{
  if (aIndex < 1 || aIndex + 1 >= Count() || GetRecord(aIndex + 1)->Element != etLine)
    return false;
  double x = 0.0, y = 0.0;
  return CalcInterSectionOfBiSectors(aIndex - 1, aIndex, x, y) &&
         PointsMatchWithin(x, y, aXC, aYC, aArcCenterTol);
}

bool TBoardOutlineObjectList::LastLineIsPartOfArcTest(double aArcCenterTol, double aXC,
                                                      double aYC) const
{
  const int n = Count();
  if (n < 2)
    return false;
  double x = 0.0, y = 0.0;
  return CalcInterSectionOfBiSectors(n - 2, n - 1, x, y) &&
         PointsMatchWithin(x, y, aXC, aYC, aArcCenterTol);
}

bool TBoardOutlineObjectList::LinesToArcs(double aTolerance, bool /*aTraces*/)
{
  const int n = Count();
  if (n == 1)
    return true;
  if (n == 0 || !ContainsLinesOnly())
    return false;
  if (IsRectExt(aTolerance))
    return true;
  ShiftLongestLineToStartOfList();

  TBoardOutlineObjectList O;
  O.AddListProperties(*this);
  std::shared_ptr<TOutlineObject> OpenArc;
  int OpenArcPos = -1;
  bool ArcStarted = false;
  double xc = -1.0, yc = -1.0;
  int i = 0;
  while (i < n - 1)
  {
    if (!OpenArc && NextLineIsAtLessThanMinimumAngle(i, aTolerance))
    {
      O.AddFromRecord(*GetRecord(i));
      ++i;
    }
    else if (OpenArc)
    {
      if (NextLineIsPartOfArcTest(i, aTolerance, xc, yc))
        ExtendArc(*OpenArc, *GetRecord(i), aTolerance);
      else
      {
        O.AddFromRecord(*GetRecord(i));
        OpenArc.reset();
      }
      ++i;
    }
    else if (StartOfArcTest(i, aTolerance, xc, yc))
    {
      auto Arc = TOutlineObject::CreateFromRecord(*GetRecord(i));
      Arc->Element = etArc;
      Arc->xc = xc;
      Arc->yc = yc;
      Arc->X2 = GetRecord(i + 2)->X2;
      Arc->Y2 = GetRecord(i + 2)->Y2;
      Arc->CalcRadius();
      Arc->CalculateArcAnglesUsingEndPointsWithTolerance(aTolerance);
      Arc->IsCW = StartArcIsClockWiseUsingLines(i, aTolerance);
      OpenArcPos = O.Add(Arc);
      OpenArc = Arc;
      ArcStarted = true;
      i += 3;
    }
    else
    {
      O.AddFromRecord(*GetRecord(i));
      ++i;
    }
  }
  if (i == n - 1)
  {
    if (OpenArc && LastLineIsPartOfArcTest(aTolerance, xc, yc))
    {
      ExtendArc(*OpenArc, *GetRecord(n - 1), aTolerance);
      // A run that went all the way round is the whole shape.
      if (OpenArcPos == 0)
      {
        OpenArc->Element = etCircle;
        OpenArc->StartAngle = 0.0;
        OpenArc->EndAngle = 360.0;
      }
    }
    else
      O.AddFromRecord(*GetRecord(n - 1));
  }
  if (!ArcStarted)
    return true;
  if (!O.MakeShape(aTolerance))
    return false;
  ClearList();
  // The shape's elements are this list's own now; copies of them only where a copy would differ
  // (a run gone all the way round, a circle).
  if (std::all_of(O.begin(), O.end(), [](const TElement& e) { return CopiesAsItIs(*e); }))
    MoveObjectsFromList(O);
  else
    AddDataFromList(O);
  MergeFirstAndLastArc(*this, aTolerance, true);
  return true;
}

bool TBoardOutlineObjectList::LinesToArcsForLists(TOutlineLists& aLists, double aTolerance,
                                                  bool /*aTraces*/)
{
  bool Result = true;
  for (const auto& List : aLists)
    if (!List->LinesToArcs(aTolerance, false))
      Result = false;
  return Result;
}

bool TBoardOutlineObjectList::InterpolatedLinesToArcs(double aTolerance)
{
  if (Count() == 1)
    return true;
  DeleteZeroLengthLines(aTolerance);
  ReCalculateEndPoints(aTolerance);
  if (IsRectExt(aTolerance))
    return true;
  if (IsCircleTestUsingStartPointAverage(aTolerance))
    return LinesToCircle();

  // Bisectors are always taken from the lines as they were before the walk,
  // although elements that start a run become arcs in the list itself.
  TBoardOutlineObjectList Before;
  Before.AddDataFromList(*this);
  auto Bisectors = [&Before](int a, int b, double& x, double& y)
  { return Before.CalcInterSectionOfBiSectors(a, b, x, y); };

  const int n = Count();
  std::vector<bool> Marked(static_cast<size_t>(n), false);
  int i = 0;
  while (i < n - 1)
  {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    const bool RunStarts = i + 2 < n - 1 && Bisectors(i, i + 1, x1, y1) &&
                           Bisectors(i, i + 2, x2, y2) &&
                           PointsMatchWithin(x1, y1, x2, y2, aTolerance);
    if (!RunStarts)
    {
      ++i;
      continue;
    }
    const int s = i;
    double cx = 0.0, cy = 0.0;
    Bisectors(s, s + 1, cx, cy);
    TOutlineObject& Arc = *GetRecord(s);
    Arc.Element = etArc;
    Arc.xc = cx;
    Arc.yc = cy;
    Arc.CalcRadius();
    Arc.CalculateArcAnglesUsingEndPointsWithTolerance(aTolerance);
    Arc.SetArcDirection();
    int p = s;
    while (p < n - 1)
    {
      double px = 0.0, py = 0.0;
      if (!Bisectors(p, p + 1, px, py) || !PointsMatchWithin(px, py, cx, cy, aTolerance))
      {
        ++p;
        break;
      }
      Marked[static_cast<size_t>(p + 1)] = true;
      Arc.X2 = GetRecord(p + 1)->X2;
      Arc.Y2 = GetRecord(p + 1)->Y2;
      ++p;
    }
    Arc.CalculateArcAnglesUsingEndPointsWithTolerance(aTolerance);
    i = p;
  }
  // The marked lines go in one pass (the same result as removing them from
  // the highest index down, without shifting the rest once per line).
  size_t Kept = 0;
  for (size_t k = 0; k < FItems.size(); ++k)
    if (!Marked[k])
      FItems[Kept++] = FItems[k];
  FItems.resize(Kept);

  TOutlineLists Shapes;
  const bool Result = CreateShapes(aTolerance, aTolerance, Shapes);
  if (Result)
  {
    ClearList();
    for (const auto& Shape : Shapes)
      AddDataFromList(*Shape);
  }
  MergeFirstAndLastArc(*this, aTolerance, false);
  return Result;
}

bool TBoardOutlineObjectList::UnStrokeArcs(double aTol, bool /*aForTraces*/)
{
  // A list that does not split into closed shapes is left whole rather than
  // refilled from the shapes found before the open chain.
  TOutlineLists Shapes;
  if (!CreateShapes(aTol, aTol, Shapes))
    return false;
  ClearList();
  for (const auto& Shape : Shapes)
  {
    Shape->LinesToArcs(aTol, false);
    AddDataFromList(*Shape);
  }
  return true;
}

bool TBoardOutlineObjectList::UnStrokeArcsInLists(TOutlineLists& List, double aTol)
{
  bool Result = true;
  for (const auto& Item : List)
    if (!Item->InterpolatedLinesToArcs(aTol))
      Result = false;
  return Result;
}

bool TBoardOutlineObjectList::LinesToArcsForTraces(double /*aTolerance*/)
{
  return false;
}
