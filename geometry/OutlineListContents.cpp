// Outline list contents: copying, moving, tests, per-element updates and whole-list transforms.
#include "geometry/BoardOutlineObjectList.h"
#include "geometry/GeometryNumbers.h"
#include "geometry/MathUtils.h"
#include "geometry/TurnedPoints.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using geometry_detail::RoundHalfEven;
using geometry_detail::ThroughFormat;

namespace
{

// Copies, moves, tests, counts and transforms the elements of one outline list. The methods walk
// FItems and leave the geometry of a single element to TOutlineObject or TurnObject, while offset
// and BodyHeight, which belong to the list itself, are scaled and rounded here. Elements are held
// by shared pointers, so a transform in place also shows in any other list holding the same
// element; InsertList and the two methods that reverse the element order build new elements
// instead. Whole-list rotations take degrees, the point and single-record methods radians. Loops
// are told apart by LoopLabel, which must be set before lists are merged.
bool IsLine(const std::shared_ptr<TOutlineObject>& Obj)
{
  return Obj->Element == etLine;
}
bool IsArc(const std::shared_ptr<TOutlineObject>& Obj)
{
  return Obj->Element == etArc;
}

} // namespace

// ---- Offsets, point transforms and extent

void TBoardOutlineObjectList::AddOffsetToList(double x, double y)
{
  for (const auto& Obj : FItems)
    Obj->OffsetObject(x, y);
}

void TBoardOutlineObjectList::RotatePoint(double xi, double yi, double xo, double yo, double angle,
                                          bool offset, double& x, double& y)
{
  TOutlineObject::RotatePoint(xi, yi, xo, yo, angle, offset, x, y);
}

void TBoardOutlineObjectList::TransformPointFromBottom(double xi, double yi, double xo, double yo,
                                                       double angle, double& x, double& y)
{
  // The turn is undone about (xo, yo) first, while the point still has its original handedness;
  // after the sign change the same angle would turn it the other way.
  RotatePoint(xi, yi, xo, yo, -angle, true, x, y);
  x = -x;
  // Negating x and then making half a turn amounts to negating y: (3, 2) becomes (-3, 2) and then
  // (3, -2). The inputs are passed by value, so x and y can serve as input and output at once.
  RotatePoint(x, y, 0.0, 0.0, std::numbers::pi, false, x, y);
}

// The low side is fed by first points and the high side by second points. In a closed chain each
// corner ends one element and starts the next, so both sides see it. Arc bulges are not included;
// GetTrueExtent adds them. An empty list leaves the outputs as they were, so the caller must
// preset them.
void TBoardOutlineObjectList::GetBoundingRectangle(double& xl, double& yl, double& xh,
                                                   double& yh) const
{
  if (FItems.empty())
    return;
  xl = cSearchStartHighInHostUnits;
  yl = cSearchStartHighInHostUnits;
  xh = cSearchStartLowInHostUnits;
  yh = cSearchStartLowInHostUnits;
  for (const auto& Obj : FItems)
  {
    xl = std::min(xl, Obj->X1);
    yl = std::min(yl, Obj->Y1);
    xh = std::max(xh, Obj->X2);
    yh = std::max(yh, Obj->Y2);
  }
}

// Circles count with centre and radius, other elements with their two points, and arcs also with
// the quarter points they pass through. An empty list leaves the outputs untouched.
void TBoardOutlineObjectList::GetTrueExtent(double& xl, double& yl, double& xh, double& yh) const
{
  if (FItems.empty())
    return;
  xl = yl = cSearchStartHighInHostUnits;
  xh = yh = cSearchStartLowInHostUnits;
  const auto Take = [&](double x, double y)
  {
    xl = std::min(xl, x);
    yl = std::min(yl, y);
    xh = std::max(xh, x);
    yh = std::max(yh, y);
  };
  for (const auto& Obj : FItems)
  {
    const TOutlineObject& E = *Obj;
    if (E.Element == etCircle)
    {
      Take(E.xc - E.Rad, E.yc - E.Rad);
      Take(E.xc + E.Rad, E.yc + E.Rad);
      continue;
    }
    Take(E.X1, E.Y1);
    Take(E.X2, E.Y2);
    if (E.Element != etArc || (E.X1 == E.X2 && E.Y1 == E.Y2))
      continue;
    // The sweep counter-clockwise from a1 to a2; a quarter point lies on the arc when its angle
    // from a1 is within the sweep.
    constexpr double TwoPi = 2.0 * std::numbers::pi;
    double a1 = std::atan2(E.Y1 - E.yc, E.X1 - E.xc);
    double a2 = std::atan2(E.Y2 - E.yc, E.X2 - E.xc);
    // A clockwise arc covers the same points as the counter-clockwise one from its end to its
    // start, so after the swap one sweep test serves both directions.
    if (E.IsCW)
      std::swap(a1, a2);
    const auto FromStart = [&](double a)
    {
      // fmod keeps the sign of a - a1, so a negative rest gets one turn added and the result runs
      // from 0 up to a full turn. From a1 = 135 degrees to -90 degrees the difference is -225,
      // which gives 135.
      double d = std::fmod(a - a1, TwoPi);
      return d < 0 ? d + TwoPi : d;
    };
    const double Sweep = FromStart(a2);
    // An arc whose Rad was never filled in still gets its bulge, measured from the centre to the
    // first point.
    const double R = E.Rad > 0 ? E.Rad : std::hypot(E.X1 - E.xc, E.Y1 - E.yc);
    const double Quarter[4][3] = {{0.0, R, 0.0},
                                  {std::numbers::pi / 2, 0.0, R},
                                  {std::numbers::pi, -R, 0.0},
                                  {-std::numbers::pi / 2, 0.0, -R}};
    // For a unit arc from 45 to 135 degrees the sweep is 90. The quarter point at 90 lies 45 after
    // the start and is taken, raising yh to yc + 1; the one at 0 lies 315 after the start and is
    // left out.
    for (const auto& Q : Quarter)
      if (FromStart(Q[0]) <= Sweep)
        Take(E.xc + Q[1], E.yc + Q[2]);
  }
}

// Gives the middle of the bounding rectangle, not the centre of area: corners (0, 0) and (10, 4)
// give (5, 2). An empty list gives (0, 0).
void TBoardOutlineObjectList::GetCentroid(double& xc, double& yc) const
{
  if (FItems.empty())
  {
    xc = 0.0;
    yc = 0.0;
    return;
  }
  // A lone circle answers with its own centre, so the result does not depend on its corner points
  // being up to date.
  if (FItems.size() == 1 && FItems.front()->Element == etCircle)
  {
    xc = FItems.front()->xc;
    yc = FItems.front()->yc;
    return;
  }
  double xl = 0, yl = 0, xh = 0, yh = 0;
  GetBoundingRectangle(xl, yl, xh, yh);
  xc = (xl + xh) / 2.0;
  yc = (yl + yh) / 2.0;
}

// ---- Copying and moving

void TBoardOutlineObjectList::AddDataFromList(const TBoardOutlineObjectList& aList)
{
  // Counted first so that copying a list into itself doubles it once.
  const int n = aList.Count();
  for (int i = 0; i < n; ++i)
    AddFromRecord(*aList.Items(i));
}

void TBoardOutlineObjectList::AddFromList(const TBoardOutlineObjectList& aList)
{
  AddDataFromList(aList);
  AddListProperties(aList);
}

void TBoardOutlineObjectList::MoveObjectsFromList(TBoardOutlineObjectList& aList)
{
  // Moving a list into itself would empty it.
  if (&aList == this)
    return;
  // The pointers themselves go over, so an element also held elsewhere stays shared with this
  // list.
  for (const auto& Obj : aList.FItems)
    Add(Obj);
  aList.ClearList();
}

void TBoardOutlineObjectList::ExtractObjectsFromList(TBoardOutlineObjectList& aList)
{
  MoveObjectsFromList(aList);
}

void TBoardOutlineObjectList::MoveObjectsFromLists(TOutlineLists& aLists)
{
  if (aLists.IsEmpty())
    return;
  AddListProperties(*aLists.Items(0));
  // Labelling must come before the move: once the elements stand in one list, the label is what
  // still tells which list they came from, and GetLoopPointCount and ReverseDirectionOfList rely
  // on it.
  for (int k = 0; k < aLists.Count(); ++k)
    aLists.Items(k)->AssignLoopLabelForList(k);
  for (int k = 0; k < aLists.Count(); ++k)
    MoveObjectsFromList(*aLists.Items(k));
  ExtractObjectsFromObjectList(aLists);
}

void TBoardOutlineObjectList::ClearList()
{
  // The last element first, as deleting them one by one from the end would.
  while (!FItems.empty())
    FItems.pop_back();
}

// Puts copies in front of the present elements and keeps their order; later changes to aList do
// not reach them.
void TBoardOutlineObjectList::InsertList(const TBoardOutlineObjectList& aList)
{
  // The copies are collected apart from FItems, so inserting a list into itself does not read a
  // vector that is being shifted.
  std::vector<TElement> Copies;
  Copies.reserve(aList.FItems.size());
  for (const auto& Obj : aList.FItems)
    Copies.push_back(TOutlineObject::CreateFromRecord(*Obj));
  FItems.insert(FItems.begin(), Copies.begin(), Copies.end());
}

void TBoardOutlineObjectList::AddTextToList(TBoardOutlineObjectList& List) const
{
  TextElementsToList(List);
}

void TBoardOutlineObjectList::TextElementsToList(TBoardOutlineObjectList& List) const
{
  // The count is fixed before the loop and elements are reached by index, so the call still ends,
  // and no iterator goes stale, when List is this same list and grows meanwhile.
  const int n = Count();
  for (int i = 0; i < n; ++i)
    if (FItems[static_cast<size_t>(i)]->Element == etText)
      List.AddFromRecord(*FItems[static_cast<size_t>(i)]);
}

// ---- Tests and counts

bool TBoardOutlineObjectList::ContainsArcs() const
{
  return std::any_of(FItems.begin(), FItems.end(), IsArc);
}

// An empty list counts as arcs only, since all_of is true for no elements.
// ContainsLinesAndArcsOnly and ContainsDrilledHolesOnly behave the same way, while
// ContainsLinesOnly demands at least one element.
bool TBoardOutlineObjectList::ContainsArcsOnly() const
{
  return std::all_of(FItems.begin(), FItems.end(), IsArc);
}

bool TBoardOutlineObjectList::ContainsLinesOnly() const
{
  return !FItems.empty() && std::all_of(FItems.begin(), FItems.end(), IsLine);
}

bool TBoardOutlineObjectList::ContainsLinesAndArcsOnly() const
{
  return std::all_of(FItems.begin(), FItems.end(),
                     [](const TElement& Obj) { return IsLine(Obj) || IsArc(Obj); });
}

// Circles pass as drilled holes here, although CountHoles does not count them.
bool TBoardOutlineObjectList::ContainsDrilledHolesOnly() const
{
  return std::all_of(FItems.begin(), FItems.end(),
                     [](const TElement& Obj)
                     { return Obj->Element == etHole || Obj->Element == etCircle; });
}

// False also when there is no arc; ask ContainsArcs first where the difference matters.
bool TBoardOutlineObjectList::FirstArcIsClockwise() const
{
  for (const auto& Obj : FItems)
    if (Obj->Element == etArc)
      return Obj->IsCW;
  return false;
}

void TBoardOutlineObjectList::CountElements()
{
  LineCount = 0;
  ArcCount = 0;
  CircleCount = 0;
  CountElementsFrom(0);
}

// Adds to the counters without resetting them, so a caller that has appended elements can count
// just the new ones. Covering the same range twice counts it twice. A negative aFirst starts at 0,
// and one past the end adds nothing.
void TBoardOutlineObjectList::CountElementsFrom(int aFirst)
{
  for (size_t I = static_cast<size_t>(std::max(aFirst, 0)); I < FItems.size(); ++I)
  {
    const TElementType Kind = FItems[I]->Element;
    if (Kind == etLine)
      ++LineCount;
    else if (Kind == etArc)
      ++ArcCount;
    else if (Kind == etCircle)
      ++CircleCount;
  }
}

// The number of holes is stored in NumLoops and replaces whatever stood there.
void TBoardOutlineObjectList::CountHoles()
{
  NumLoops = static_cast<int32_t>(std::count_if(
      FItems.begin(), FItems.end(), [](const TElement& Obj) { return Obj->Element == etHole; }));
}

// Counts the elements that carry the label, wherever they stand in the list; they need not be
// neighbours.
int TBoardOutlineObjectList::GetLoopPointCount(int index) const
{
  return static_cast<int>(std::count_if(FItems.begin(), FItems.end(),
                                        [index](const TElement& Obj)
                                        { return Obj->LoopLabel == index; }));
}

// Starting below zero lets even a line of length 0 be found, so -1 means that the list has no
// line. The strict comparison keeps the first of equals: lengths 3, 5, 5 give index 1.
int TBoardOutlineObjectList::GetIndexOfLongestLine() const
{
  int Result = -1;
  double Longest = -1.0;
  for (int i = 0; i < Count(); ++i)
  {
    const auto& Obj = FItems[static_cast<size_t>(i)];
    if (Obj->Element != etLine)
      continue;
    const double Length = Obj->CalcLineLength();
    if (Length > Longest)
    {
      Longest = Length;
      Result = i;
    }
  }
  return Result;
}

// Returns an index, so 0 is a hit and -1 a miss; it must not be tested as a truth value. The
// element type is not looked at.
int TBoardOutlineObjectList::CenterCoordExists(double NewXc, double NewYc) const
{
  for (int i = 0; i < Count(); ++i)
  {
    const auto& Obj = FItems[static_cast<size_t>(i)];
    // A tolerance of 0 is not an exact comparison: SameValue then derives a small tolerance from
    // the values.
    if (SameValue(Obj->xc, NewXc, 0.0) && SameValue(Obj->yc, NewYc, 0.0))
      return i;
  }
  return -1;
}

// Only the centres are compared, so a hole of another size at the same place matches too.
int TBoardOutlineObjectList::GetIndexOfMatchingHoleCoords(const TOutlineObject& aObj,
                                                          double aTol) const
{
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)]->CoordsMatch(aObj, aTol))
      return i;
  return -1;
}

// Adds to what List already holds; names present before the call stay and are not repeated.
void TBoardOutlineObjectList::GetLayerList(TStringList& List) const
{
  for (const auto& Obj : FItems)
    if (List.IndexOf(Obj->LayerName) < 0)
      List.Add(Obj->LayerName);
}

// ---- Per-element updates

void TBoardOutlineObjectList::ReverseArcs()
{
  for (const auto& Obj : FItems)
    if (Obj->Element == etArc)
      Obj->IsCW = !Obj->IsCW;
}

// The per-index updates ignore an index outside the list: geometry reports no errors.
void TBoardOutlineObjectList::CalcArcEndPoints(int index)
{
  if (index >= 0 && index < Count())
    FItems[static_cast<size_t>(index)]->CalculateArcEndPointsUsingAngles();
}

void TBoardOutlineObjectList::CalcCircleData(int index)
{
  if (index >= 0 && index < Count())
    FItems[static_cast<size_t>(index)]->CalculateCircleData();
}

void TBoardOutlineObjectList::CalcArcAnglesFromEndPoints(int index)
{
  if (index >= 0 && index < Count())
    FItems[static_cast<size_t>(index)]->CalculateArcAnglesUsingEndPoints();
}

// No type test is needed here because the element method returns at once for anything but an arc.
void TBoardOutlineObjectList::UpdateArcEndPoints()
{
  for (const auto& Obj : FItems)
    Obj->CalculateArcEndPointsUsingAngles();
}

void TBoardOutlineObjectList::CalculateArcEndPointsUsingAngles()
{
  UpdateArcEndPoints();
}

void TBoardOutlineObjectList::SetArcDirectionForAllArcs()
{
  for (const auto& Obj : FItems)
    Obj->SetArcDirection();
}

void TBoardOutlineObjectList::UpdateIdfDrilledHoleData()
{
  for (const auto& Obj : FItems)
  {
    // The order decides when both flags are set: a mounting hole wins over a via. An element with
    // neither flag becomes a pin, whatever its type.
    if (Obj->IsMountingHole)
      Obj->IdfHoleType = htIdfMounting;
    else if (Obj->IsVia)
      Obj->IdfHoleType = htIdfVia;
    else
      Obj->IdfHoleType = htIdfPin;
  }
}

void TBoardOutlineObjectList::ApplyWidth(double width)
{
  for (const auto& Obj : FItems)
    Obj->WidthOrHeight = width;
}

// Returns how many elements were removed. Only lines can go, because ZeroLengthCheck is false for
// other types.
int TBoardOutlineObjectList::DeleteZeroLengthLines(double MaxLength)
{
  // One pass that keeps the order of the others: the same result as removing
  // the collected indices from the highest down, in linear time.
  const size_t Before = FItems.size();
  std::erase_if(FItems,
                [MaxLength](const TElement& Obj) { return Obj->ZeroLengthCheck(MaxLength); });
  return static_cast<int>(Before - FItems.size());
}

// Counts like DeleteZeroLengthLines but removes nothing; hits are marked through IsMountingHole.
// That flag also steers UpdateIdfDrilledHoleData, so a later call there treats the marked lines as
// mounting holes.
int TBoardOutlineObjectList::FindZeroLengthLines(double MaxLength)
{
  int Result = 0;
  for (const auto& Obj : FItems)
    if (Obj->ZeroLengthCheck(MaxLength))
    {
      Obj->IsMountingHole = true;
      ++Result;
    }
  return Result;
}

// ---- Whole-list transforms

void TBoardOutlineObjectList::RotateAroundPointWithTolerance(double aAngleInDegress, double axo,
                                                             double ayo, double aTol)
{
  // Sine and cosine are worked out once, so each element turns by the same two numbers and no
  // trigonometry is repeated per element.
  const double a = DegreesToRadians(aAngleInDegress);
  const double c = std::cos(a);
  const double s = std::sin(a);
  for (const auto& Obj : FItems)
    TurnObject(*Obj, axo, ayo, c, s, aTol);
}

void TBoardOutlineObjectList::RotateAroundPoint(double AngleInDegress, double xo, double yo)
{
  RotateAroundPointWithTolerance(AngleInDegress, xo, yo, 0.0);
}

void TBoardOutlineObjectList::Mirror(bool AroundX, bool AroundY, bool ReverseArcs)
{
  for (const auto& Obj : FItems)
    Obj->MirrorObject(AroundX, AroundY, ReverseArcs);
}

void TBoardOutlineObjectList::MirrorAlt(int Xm, int Ym)
{
  const bool Flip = Xm == -1 || Ym == -1;
  for (const auto& Obj : FItems)
  {
    Obj->X1 *= Xm;
    Obj->X2 *= Xm;
    Obj->xc *= Xm;
    Obj->Y1 *= Ym;
    Obj->Y2 *= Ym;
    Obj->yc *= Ym;
    if (Flip)
      Obj->IsCW = !Obj->IsCW;
  }
}

// Brings elements to coordinates relative to (xo, yo) and does not shift them back. With the point
// (10, 0) and angle 0, (13, 2) becomes (3, 2), then (-3, 2) and finally (3, -2). The offset has to
// come first because the later steps work about the origin.
void TBoardOutlineObjectList::TransformFromBottom(double AngleInDegress, double xo, double yo)
{
  AddOffsetToList(-xo, -yo);
  RotateAroundPoint(-AngleInDegress, 0.0, 0.0);
  Mirror(true, false, false);
  RotateAroundPoint(180.0, 0.0, 0.0);
}

void TBoardOutlineObjectList::TransformToBottom(double AngleInDegress, double /*xo*/, double /*yo*/)
{
  // The order matters: if the mirroring came first, the same angle would turn the shape the
  // opposite way.
  RotateAroundPoint(AngleInDegress, 0.0, 0.0);
  Mirror(true, false, false);
}

void TBoardOutlineObjectList::RotateRecord(int index, double xp, double yp, double rotangle)
{
  if (index < 0 || index >= Count())
    return;
  auto& Obj = *FItems[static_cast<size_t>(index)];
  RotatePoint(Obj.X1, Obj.Y1, xp, yp, rotangle, true, Obj.X1, Obj.Y1);
  RotatePoint(Obj.X2, Obj.Y2, xp, yp, rotangle, true, Obj.X2, Obj.Y2);
  RotatePoint(Obj.xc, Obj.yc, xp, yp, rotangle, true, Obj.xc, Obj.yc);
  // The angles are derived from the points and the centre, so this has to wait until all three
  // have been turned.
  if (Obj.Element == etArc)
    Obj.CalculateArcAnglesUsingEndPoints();
}

void TBoardOutlineObjectList::TransformRecordFromBottom(int index, double xp, double yp,
                                                        double AngleInRadians)
{
  if (index < 0 || index >= Count())
    return;
  auto& Obj = *FItems[static_cast<size_t>(index)];
  TransformPointFromBottom(Obj.X1, Obj.Y1, xp, yp, AngleInRadians, Obj.X1, Obj.Y1);
  TransformPointFromBottom(Obj.X2, Obj.Y2, xp, yp, AngleInRadians, Obj.X2, Obj.Y2);
  TransformPointFromBottom(Obj.xc, Obj.yc, xp, yp, AngleInRadians, Obj.xc, Obj.yc);
}

void TBoardOutlineObjectList::ApplyFactor(double aFactor)
{
  for (const auto& Obj : FItems)
    Obj->ScaleObject(aFactor);
  // These two are lengths of the list itself and must follow the elements, or they would stay in
  // the old unit. Each further call scales again.
  offset *= aFactor;
  BodyHeight *= aFactor;
}

void TBoardOutlineObjectList::ApplyFactorExtended(double aFactor)
{
  for (const auto& Obj : FItems)
    Obj->ScaleObjectExtended(aFactor);
  offset *= aFactor;
  BodyHeight *= aFactor;
}

// An element held by two of the lists would be scaled once for each, so the lists should not share
// elements.
void TBoardOutlineObjectList::ScaleLists(TOutlineLists& aLists, double aFactor)
{
  for (const auto& List : aLists)
    List->ApplyFactor(aFactor);
}

void TBoardOutlineObjectList::ApplyPrecision(const std::string& aFormat)
{
  for (const auto& Obj : FItems)
    Obj->ApplyPrecisionToObject(aFormat);
  offset = ThroughFormat(aFormat, offset);
  BodyHeight = ThroughFormat(aFormat, BodyHeight);
}

void TBoardOutlineObjectList::ApplyRounding()
{
  for (const auto& Obj : FItems)
    Obj->ApplyRoundingToObject();
  offset = RoundHalfEven(offset);
  BodyHeight = RoundHalfEven(BodyHeight);
}

// Exchanges only the stored angles of arcs; points, IsCW and element order stay.
// ReverseDirectionOfShape is the method that turns the whole path round.
void TBoardOutlineObjectList::ReverseDirection()
{
  for (const auto& Obj : FItems)
    if (Obj->Element == etArc)
      std::swap(Obj->StartAngle, Obj->EndAngle);
}

// Reversing both the order and the ends of each element keeps the chain connected: A to B, B to C
// becomes C to B, B to A. The list then holds new elements, so pointers taken earlier no longer
// refer to its contents.
void TBoardOutlineObjectList::ReverseDirectionOfShape()
{
  std::vector<TElement> Reversed;
  Reversed.reserve(FItems.size());
  for (auto It = FItems.rbegin(); It != FItems.rend(); ++It)
  {
    auto Copy = TOutlineObject::CreateFromRecord(**It);
    Copy->ReversePoints();
    Reversed.push_back(Copy);
  }
  FItems = std::move(Reversed);
}

void TBoardOutlineObjectList::ReverseDirectionOfList()
{
  // Loops are the runs of equal labels; each run is reversed in place.
  std::vector<TElement> Reversed;
  Reversed.reserve(FItems.size());
  size_t Start = 0;
  while (Start < FItems.size())
  {
    // Labels 0, 0, 1, 1, 1 give the runs 0 to 1 and 2 to 4, and the loops keep their order. A
    // label that returns after another one starts a run of its own. End passes at least the
    // element at Start, so the outer loop advances.
    size_t End = Start;
    while (End < FItems.size() && FItems[End]->LoopLabel == FItems[Start]->LoopLabel)
      ++End;
    // i runs one above the element it means, because an unsigned index could not drop below 0 to
    // end the loop.
    for (size_t i = End; i > Start; --i)
    {
      auto Copy = TOutlineObject::CreateFromRecord(*FItems[i - 1]);
      Copy->ReversePoints();
      Reversed.push_back(Copy);
    }
    Start = End;
  }
  FItems = std::move(Reversed);
}

void TBoardOutlineObjectList::AddRectangleAsLines(double xl, double yl, double xh, double yh,
                                                  double RotInDegrees)
{
  // A separate list lets the rotation reach the four new lines without turning what this list
  // already holds.
  TBoardOutlineObjectList Scratch;
  Scratch.Reserve(4);
  Scratch.AddLine(xl, yl, xh, yl);
  Scratch.AddLine(xh, yl, xh, yh);
  Scratch.AddLine(xh, yh, xl, yh);
  Scratch.AddLine(xl, yh, xl, yl);
  double cx = 0, cy = 0;
  // The centre must be taken before the turn: the corners (0, 0) and (4, 2) give (2, 1), and the
  // rectangle then turns in place.
  Scratch.GetCentroid(cx, cy);
  Scratch.RotateAroundPoint(RotInDegrees, cx, cy);
  // The four lines are new and held by nothing else: taken over, not copied.
  MoveObjectsFromList(Scratch);
}
