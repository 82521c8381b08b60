// Ovals from their parallel sides or stroked ends, and SolidWorks parabolas as polylines.
#include "geometry/BoardOutlineObjectList.h"
#include "geometry/GeometryNumbers.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace
{
// A polygonal oval has more lines than this.
constexpr int cMinOvalLines = 7;

/// Perpendicular bisector of a line as (m, c); a vertical bisector takes the
/// midpoint's x as c so that two different vertical bisectors differ.
bool BisectorEquation(const TOutlineObject& aLine, double& m, double& c)
{
  if (aLine.Element != etLine)
    return false;
  if (!aLine.CalcEquationOfBisector(m, c))
  {
    if (m != cVerticalGradientRatio)
      return false;
    double mx = 0.0, my = 0.0;
    aLine.CalcCenterPointOfLine(mx, my);
    c = mx;
  }
  return true;
}
} // namespace

bool TBoardOutlineObjectList::IsOvalShapeTest(int& aLineIndex1, int& aLineIndex2, double aTol,
                                              int aElementCount) const
{
  if (Count() != aElementCount)
    return false;
  struct TBisector
  {
    int Index;
    double m;
    double c;
  };
  std::vector<TBisector> Lines;
  double Largest = 1.0;
  for (int i = 0; i < Count(); ++i)
  {
    double m = 0.0, c = 0.0;
    if (BisectorEquation(*GetRecord(i), m, c))
    {
      Lines.push_back({i, m, c});
      Largest = std::max({Largest, std::fabs(m), std::fabs(c)});
    }
  }
  const auto Same = [aTol](const TBisector& a, const TBisector& b)
  { return SameValueWithin(a.m, b.m, aTol) && SameValueWithin(a.c, b.c, aTol); };

  // Equal bisectors lie in the same or a neighbouring cell of a grid whose
  // cells are twice as wide as the tolerance (at tolerance 0, the relative
  // tolerance of the largest value), so each line is compared with the later
  // lines of nine cells only. Cells too fine to number exactly fall back to
  // comparing every pair.
  const double Cell = 2.0 * std::max(aTol, cRelativeResolutionRatio * Largest);
  const bool UseGrid = Cell > 0.0 && Largest / Cell < cLargestExactCellNumberRatio;
  std::map<std::pair<double, double>, std::vector<size_t>> Cells;
  if (UseGrid)
    for (size_t k = 0; k < Lines.size(); ++k)
      Cells[{std::floor(Lines[k].m / Cell), std::floor(Lines[k].c / Cell)}].push_back(k);

  for (size_t k = 0; k < Lines.size(); ++k)
  {
    size_t Best = Lines.size();
    if (UseGrid)
    {
      const double cm = std::floor(Lines[k].m / Cell);
      const double cc = std::floor(Lines[k].c / Cell);
      for (double dm = -1.0; dm <= 1.0; dm += 1.0)
        for (double dc = -1.0; dc <= 1.0; dc += 1.0)
        {
          const auto It = Cells.find({cm + dm, cc + dc});
          if (It == Cells.end())
            continue;
          // Positions in a cell ascend: the first later match is the cell's best.
          const auto& Members = It->second;
          for (auto p = std::upper_bound(Members.begin(), Members.end(), k);
               p != Members.end() && *p < Best; ++p)
            if (Same(Lines[k], Lines[*p]))
            {
              Best = *p;
              break;
            }
        }
    }
    else
      for (size_t p = k + 1; p < Lines.size() && Best == Lines.size(); ++p)
        if (Same(Lines[k], Lines[p]))
          Best = p;
    if (Best < Lines.size())
    {
      aLineIndex1 = Lines[k].Index;
      aLineIndex2 = Lines[Best].Index;
      return true;
    }
  }
  return false;
}

bool TBoardOutlineObjectList::IsOvalShapeTestExt(double aTol)
{
  if (Count() <= cMinOvalLines || !ContainsLinesOnly())
    return false;
  ShiftLongestLineToStartOfList();
  const int n = Count();
  const int h = n / 2;
  if (CalcGradientOfLine(h) < CalcGradientOfLine(0) - cOvalGradientSlackRatio)
    return false;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  if (!StartOfArcTest(1, aTol, x1, y1) || !StartOfArcTest(h + 1, aTol, x2, y2))
    return false;
  // Element 1 becomes the arc up to line h, element h + 1 the arc back to line 0.
  const auto MakeArc = [this](int aIndex, double cx, double cy, int aEndLine)
  {
    TOutlineObject& Arc = *GetRecord(aIndex);
    Arc.Element = etArc;
    Arc.xc = cx;
    Arc.yc = cy;
    Arc.X2 = GetRecord(aEndLine)->X1;
    Arc.Y2 = GetRecord(aEndLine)->Y1;
    Arc.CalcRadius();
    Arc.CalculateArcAnglesUsingEndPoints();
    Arc.SetArcDirection();
  };
  MakeArc(1, x1, y1, h);
  MakeArc(h + 1, x2, y2, 0);
  for (int k = n - 1; k >= h + 2; --k)
    Delete(k);
  for (int k = h - 1; k >= 2; --k)
    Delete(k);
  return true;
}

bool TBoardOutlineObjectList::OvalShapeLinesToArcs(int aLineIndex1, int aLineIndex2,
                                                   double aTolerance)
{
  if (!Top || aLineIndex1 < 0 || aLineIndex2 < 0 || aLineIndex1 >= Count() ||
      aLineIndex2 >= Count() || aLineIndex1 == aLineIndex2)
    return false;
  TOutlineObject a(*GetRecord(aLineIndex1));
  TOutlineObject b(*GetRecord(aLineIndex2));
  if (a.Element != etLine || b.Element != etLine)
    return false;
  // Work in the frame where the sides are horizontal.
  const double Angle = a.CalculateAngleOfLineExt(aTolerance);
  a.RotateObject(0.0, 0.0, -Angle);
  b.RotateObject(0.0, 0.0, -Angle);
  const double Right = (std::max(a.X1, a.X2) + std::max(b.X1, b.X2)) / 2.0;
  const double Left = (std::min(a.X1, a.X2) + std::min(b.X1, b.X2)) / 2.0;
  const double ya = (a.Y1 + a.Y2) / 2.0;
  const double yb = (b.Y1 + b.Y2) / 2.0;
  const double Low = std::min(ya, yb);
  const double High = std::max(ya, yb);
  const double Mid = (Low + High) / 2.0;
  const double r = (High - Low) / 2.0;
  if (!(r > 0.0) || !(Right > Left))
    return false;
  TBoardOutlineObjectList Oval;
  Oval.AddListProperties(*this);
  Oval.AddLine(Left, Low, Right, Low);
  Oval.AddArc(Right, Low, Right, High, Right, Mid, r, 270.0, 90.0);
  Oval.AddLine(Right, High, Left, High);
  Oval.AddArc(Left, High, Left, Low, Left, Mid, r, 90.0, 270.0);
  for (const auto& Obj : Oval)
  {
    Obj->AddProperties(a);
    Obj->IsCW = false;
  }
  Oval.RotateAroundPoint(Angle, 0.0, 0.0);
  TBoardOutlineObjectList Rebuilt;
  if (!Rebuilt.MakeListWithTolerance(Oval, aTolerance, aTolerance))
    return false;
  const std::string Name = ListName;
  ClearList();
  MoveObjectsFromList(Rebuilt);
  ListName = Name;
  return true;
}

void TBoardOutlineObjectList::SwParabolaToLines(int aIndex, double aTol)
{
  if (aIndex < 0 || aIndex >= Count() || !(aTol > 0.0))
    return;
  const TOutlineObject Para(*GetRecord(aIndex));
  // The parabola's own frame: vertex at the origin, axis along +Y.
  const double Turn = 90.0 - Para.ParabolaAxisAngle();
  TOutlineObject Local(Para);
  Local.Element = etLine;
  Local.RotateObject(Para.xc, Para.yc, Turn);
  Local.OffsetObject(-Para.xc, -Para.yc);
  const double u1 = Local.X1, v1 = Local.Y1, u2 = Local.X2, v2 = Local.Y2;
  // y = k x^2 through the end farther from the axis.
  const double uf = std::fabs(u1) >= std::fabs(u2) ? u1 : u2;
  const double vf = std::fabs(u1) >= std::fabs(u2) ? v1 : v2;
  const double k = uf != 0.0 ? vf / (uf * uf) : 0.0;
  const int Segments = Local.ParabolaSegmentCount(aTol);
  TBoardOutlineObjectList Poly;
  double pu = u1, pv = v1;
  for (int s = 1; s <= Segments; ++s)
  {
    const bool Last = s == Segments;
    const double u = Last ? u2 : u1 + (u2 - u1) * s / Segments;
    const double v = Last ? v2 : k * u * u;
    Poly.AddLine(pu, pv, u, v);
    pu = u;
    pv = v;
  }
  Poly.AddOffsetToList(Para.xc, Para.yc);
  Poly.RotateAroundPoint(-Turn, Para.xc, Para.yc);
  std::vector<TElement> Lines;
  Lines.reserve(static_cast<size_t>(Poly.Count()));
  for (const auto& Line : Poly)
  {
    Line->AddProperties(Para);
    Line->IsCW = false;
    // The polyline starts and ends exactly where the parabola did.
    if (Line == Poly.First())
    {
      Line->X1 = Para.X1;
      Line->Y1 = Para.Y1;
    }
    if (Line == Poly.Last())
    {
      Line->X2 = Para.X2;
      Line->Y2 = Para.Y2;
    }
    Lines.push_back(Line);
  }
  // The polyline takes the parabola's place in one step.
  const auto At = FItems.begin() + aIndex;
  FItems.insert(FItems.erase(At), Lines.begin(), Lines.end());
}
