// Outline list: construction, list properties, adders, loop access and the shared point tests.
#include "geometry/BoardOutlineObjectList.h"

#include "geometry/GeometryNumbers.h"
#include "geometry/MathUtils.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>

// Fills a list with outline elements (lines, arcs, circles, holes, texts), picks or drops them by
// loop, and tests whether points meet. Each adder builds an element through
// TOutlineObject::Create, sets what its kind needs and hands it to Add. A loop is no container of
// its own: elements carry a LoopLabel, and the loop methods select by it. NumLoops is a stored
// number that adding or relabelling elements does not refresh, so CountLoops has to run after
// labels change. Extracting or deleting a loop works on copies of the elements.
TBoardOutlineObjectList::TBoardOutlineObjectList() : TObjectListOf<TOutlineObject>(false) {}

// ---- Element access and list properties

const TBoardOutlineObjectList::TElement& TBoardOutlineObjectList::GetRecord(int index) const
{
  return Items(index);
}

int TBoardOutlineObjectList::AddFromRecord(const TOutlineObject& Rec)
{
  return Add(TOutlineObject::CreateFromRecord(Rec));
}

// Overwrites this list's properties and adds no elements. LineCount, ArcCount and NumLoops are
// taken over as numbers, not counted from the elements held here. Arc stroking calls this on its
// replacement list before filling it, so a property left out here does not reach that list.
void TBoardOutlineObjectList::AddListProperties(const TBoardOutlineObjectList& List)
{
  LineCount = List.LineCount;
  ArcCount = List.ArcCount;
  NumLoops = List.NumLoops;
  offset = List.offset;
  BodyHeight = List.BodyHeight;
  ListName = List.ListName;
  AttributeName = List.AttributeName;
  ParameterValue = List.ParameterValue;
  MlBaseFeatureAttributeName = List.MlBaseFeatureAttributeName;
  Top = List.Top;
  ExtrudeSingleDir = List.ExtrudeSingleDir;
  ReverseExtrudeDir = List.ReverseExtrudeDir;
  Colour = List.Colour;
  Opacity = List.Opacity;
  OutlineType = List.OutlineType;
  LogStr = List.LogStr;
  CylRx = List.CylRx;
  CylRy = List.CylRy;
  CylRz = List.CylRz;
  BodyBasePlaneId = List.BodyBasePlaneId;
  FolderName = List.FolderName;
  LayerName = List.LayerName;
  ListNetName = List.ListNetName;
  ListComment = List.ListComment;
  Priority = List.Priority;
  IsVedidiPolygon = List.IsVedidiPolygon;
  SketchRefIsPlane = List.SketchRefIsPlane;
  MergeExtrusion = List.MergeExtrusion;
}

// ---- Adding elements

int TBoardOutlineObjectList::AddLine(double X1, double Y1, double X2, double Y2)
{
  return Add(TOutlineObject::Create(etLine, X1, Y1, X2, Y2, 0, 0, 0, 0, 0, false));
}

int TBoardOutlineObjectList::AddArc(double X1, double Y1, double X2, double Y2, double xc,
                                    double yc, double Rad, double StartAngle, double EndAngle)
{
  auto Arc =
      TOutlineObject::Create(etArc, X1, Y1, X2, Y2, xc, yc, Rad, StartAngle, EndAngle, false);
  const int Result = Add(Arc);
  // An arc from 0 to 360 degrees becomes a circle and returns before the steps below, which would
  // otherwise take its zeroed end points as a request to compute them. Only this pair of angles
  // counts: 90 to 450 stays an arc.
  if (SameValue(StartAngle, 0.0, cAsciiFullCircleToleranceInDegrees) &&
      SameValue(EndAngle, 360.0, cAsciiFullCircleToleranceInDegrees))
  {
    Arc->Element = etCircle;
    Arc->X1 = 0.0;
    Arc->Y1 = 0.0;
    Arc->X2 = 0.0;
    Arc->Y2 = 0.0;
    return Result;
  }
  // Zeros stand for "not given": two zero angles are worked out from the end points, and four zero
  // coordinates from the angles. The comparisons are exact, so a tiny nonzero value counts as
  // given.
  if (StartAngle == 0.0 && EndAngle == 0.0)
    Arc->CalculateArcAnglesUsingEndPoints();
  if (X1 == 0.0 && Y1 == 0.0 && X2 == 0.0 && Y2 == 0.0)
    Arc->CalculateArcEndPointsUsingAngles();
  return Result;
}

int TBoardOutlineObjectList::AddCircle(double xc, double yc, double Rad)
{
  // Written as a negation so that a NaN radius is refused along with zero and negative ones; -1
  // then means nothing was added.
  if (!(Rad > 0.0))
    return -1;
  auto Circle = TOutlineObject::Create(etCircle, 0, 0, 0, 0, xc, yc, Rad, 0, 360, false);
  // Circles added here carry no end points; a completing copy gives them their box again.
  Circle->X1 = 0.0;
  Circle->Y1 = 0.0;
  Circle->X2 = 0.0;
  Circle->Y2 = 0.0;
  return Add(Circle);
}

int TBoardOutlineObjectList::AddPoint0(double x, double y)
{
  return AddLine(x, y, 0.0, 0.0);
}

int TBoardOutlineObjectList::AddHole(double xc, double yc, double Rad, bool aPlated,
                                     TIdfHoleType aHoleType)
{
  auto Hole = TOutlineObject::Create(etHole, 0, 0, 0, 0, xc, yc, Rad, 0, 360, false);
  Hole->Plated = aPlated;
  Hole->IdfHoleType = aHoleType;
  return Add(Hole);
}

int TBoardOutlineObjectList::AddText(double x, double y, double aRotation, double aHeight,
                                     const std::string& aFontName, const std::string& aText,
                                     bool aIsTtFont, bool aIsBold, bool aIsItalic)
{
  // The position goes in both as first point and as centre, and the rotation takes the start
  // angle's place. The text itself is kept in Comment.
  auto Text = TOutlineObject::Create(etText, x, y, 0, 0, x, y, 0, aRotation, 0, false);
  Text->FontName = aFontName;
  Text->TextHeight = aHeight;
  Text->Comment = aText;
  Text->IsTtFont = aIsTtFont;
  Text->TextIsBold = aIsBold;
  Text->TextIsItalic = aIsItalic;
  return Add(Text);
}

// The end point passed in is ignored. The direction comes from comparing the start point with the
// point at EndAngle: about (0, 0) with radius 10 and angles 0 to 90, that point is (0, 10), so a
// start of (0, 10) makes the arc clockwise and a start of (10, 0) does not.
int TBoardOutlineObjectList::AddVedidiAsciiArc(double X1, double Y1, double /*X2*/, double /*Y2*/,
                                               double xc, double yc, double Rad, double StartAngle,
                                               double EndAngle)
{
  auto Arc =
      TOutlineObject::Create(etArc, X1, Y1, 0.0, 0.0, xc, yc, Rad, StartAngle, EndAngle, false);
  const double e = DegreesToRadians(EndAngle);
  const double ex = xc + Rad * std::cos(e);
  const double ey = yc + Rad * std::sin(e);
  Arc->IsCW = SamePointWithin(X1, Y1, ex, ey, cAsciiArcDirectionToleranceInHostUnits);
  return Add(Arc);
}

// ---- Loops

int TBoardOutlineObjectList::CountLoops()
{
  // Gives the highest label plus one, so gaps count too: labels 0 and 2 give 3, and an empty list
  // gives 1.
  int Highest = 0;
  for (const auto& Obj : FItems)
    Highest = std::max(Highest, static_cast<int>(Obj->LoopLabel));
  NumLoops = Highest + 1;
  return NumLoops;
}

bool TBoardOutlineObjectList::GetLoopByIndex(int index, TBoardOutlineObjectList& OutList) const
{
  // Copy first: OutList may be this list.
  std::vector<TElement> Copies;
  for (const auto& Obj : FItems)
  {
    // Relies on labels rising through the list: with 0, 0, 1, 1, 2 and index 1 the search ends at
    // the 2. An element of the loop standing after a higher label would be missed.
    if (Obj->LoopLabel > index)
      break;
    if (Obj->LoopLabel == index)
    {
      auto Copy = TOutlineObject::CreateFromRecord(*Obj);
      Copy->LoopLabel = 0;
      Copies.push_back(Copy);
    }
  }
  // Copies are appended, as OutList is not cleared first. The properties below are set even when
  // no element matched.
  for (auto& Copy : Copies)
    OutList.Add(Copy);
  OutList.BodyHeight = BodyHeight;
  OutList.Colour = Colour;
  OutList.offset = offset;
  OutList.BodyBasePlaneId = BodyBasePlaneId;
  OutList.Opacity = Opacity;
  OutList.Top = Top;
  return !Copies.empty();
}

bool TBoardOutlineObjectList::GetLoopZero(TBoardOutlineObjectList& OutList) const
{
  return GetLoopByIndex(0, OutList);
}

int TBoardOutlineObjectList::GetStartIndexOfLoop(int LoopNum) const
{
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)]->LoopLabel == LoopNum)
      return i;
  return -1;
}

void TBoardOutlineObjectList::AssignLoopLabelForList(int aLoopNum)
{
  for (const auto& Obj : FItems)
    Obj->LoopLabel = aLoopNum;
}

void TBoardOutlineObjectList::SetLoopLabelsToZero()
{
  AssignLoopLabelForList(0);
  NumLoops = 1;
}

// Copies keep their labels here, unlike those of GetLoopByIndex. They are gathered first because
// adding to OutList inside the loop would disturb the iteration if it were this list.
bool TBoardOutlineObjectList::IgnoreLoopZero(TBoardOutlineObjectList& OutList) const
{
  std::vector<TElement> Copies;
  for (const auto& Obj : FItems)
    if (Obj->LoopLabel > 0)
      Copies.push_back(TOutlineObject::CreateFromRecord(*Obj));
  for (auto& Copy : Copies)
    OutList.Add(Copy);
  return !Copies.empty();
}

void TBoardOutlineObjectList::DeleteLoopByIndex(int index)
{
  TBoardOutlineObjectList Fresh;
  for (const auto& Obj : FItems)
    if (Obj->LoopLabel != index)
      Fresh.AddFromRecord(*Obj);
  // The list comes back with the properties of a new list.
  *this = Fresh;
}

void TBoardOutlineObjectList::DeleteLoopZero()
{
  TBoardOutlineObjectList Fresh;
  for (const auto& Obj : FItems)
    if (Obj->LoopLabel != 0)
      Fresh.AddFromRecord(*Obj);
  // The remaining labels are not renumbered, so the old count still agrees with CountLoops: labels
  // 0, 1, 2 become 1, 2, and the highest plus one is still 3.
  Fresh.NumLoops = NumLoops;
  Fresh.LineCount = LineCount;
  Fresh.ArcCount = ArcCount;
  Fresh.BodyHeight = BodyHeight;
  Fresh.offset = offset;
  Fresh.ListName = ListName;
  Fresh.AttributeName = AttributeName;
  Fresh.Top = Top;
  *this = Fresh;
}

// ---- Point tests

std::function<void(const std::string&)> TBoardOutlineObjectList::OnInvalidPointTest;

bool TBoardOutlineObjectList::PointsMatchWithin(double x1, double y1, double x2, double y2,
                                                double tol)
{
  const double dx = std::fabs(x1 - x2);
  const double dy = std::fabs(y1 - y2);
  // Infinite coordinates can land here too, since infinity minus infinity is NaN.
  if (std::isnan(dx) || std::isnan(dy) || std::isnan(tol))
  {
    // An invalid operation in the test: say which X values were compared.
    if (OnInvalidPointTest)
      OnInvalidPointTest(FloatToStr(x1) + " " + FloatToStr(x2));
    return false;
  }
  // The tolerance applies to each axis separately: with tol 1, points 0.9 apart in both X and Y
  // match, though they lie about 1.27 apart.
  return dx <= tol && dy <= tol;
}

bool TBoardOutlineObjectList::SameValueWithin(double a, double b, double tol)
{
  return SameValue(a, b, tol);
}

bool TBoardOutlineObjectList::SamePointWithin(double x1, double y1, double x2, double y2,
                                              double tol)
{
  return SameValue(x1, x2, tol) && SameValue(y1, y2, tol);
}

// Depends on direction: only the end of i1 against the start of i2 is tested, so two elements
// meeting end to end do not count.
bool TBoardOutlineObjectList::ElementEndMeetsStart(const TBoardOutlineObjectList& list, int i1,
                                                   int i2, double tol)
{
  const auto& a = list.GetRecord(i1);
  const auto& b = list.GetRecord(i2);
  return PointsMatchWithin(a->X2, a->Y2, b->X1, b->Y1, tol);
}

double TBoardOutlineObjectList::CalculateAngle(double xp, double yp, double xc, double yc,
                                               double tol)
{
  return TOutlineObject::CalculateAngle(xp, yp, xc, yc, tol);
}
