// The bridge to the clipping library: outline lists to integer polygons and back, and the boolean
// operations.
#include "core/WinUtils.h"
#include "geometry/VedidiPolygonClipperUtils.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace
{
// The clipping library's types under the names the system uses for them; they
// stay inside this file.
using TIntPoint = ClipperLib::IntPoint;
using TPolygon = ClipperLib::Path;
using TPolygons = ClipperLib::Paths;
using TPolyFillType = ClipperLib::PolyFillType;
using TPolyType = ClipperLib::PolyType;

// Subjects and clip are both filled by the non-zero rule.
constexpr TPolyFillType cFillRule = ClipperLib::pftNonZero;
constexpr TPolyType cSubject = ClipperLib::ptSubject;
constexpr TPolyType cClip = ClipperLib::ptClip;

const char* const cNoElementsText = "No elements in Polygon Clipper input data : ";
const char* const cUnsupportedText = "Un-supported element in Polygon Clipper input data : ";
const char* const cDebugLine = "!!! DEBUG MESSAGE !!!";

/// The listing of list aIndex under two header lines, offered for copying.
void ShowInputMessage(const char* aText, const TOutlineLists& Lists, int aIndex)
{
  TStringList Msg;
  Lists.Items(aIndex)->ShowOutlineObjectsToList(Msg);
  Msg.Insert(0, aText + Lists.Items(0)->ListName);
  Msg.Insert(1, "Index : " + IntToStr(aIndex));
  Msg.Add(cDebugLine);
  ShowListAndOfferCopy(Msg);
}

/// A start coordinate the integer conversion and the library's range check accept.
bool CoordinateInRange(double v)
{
  return std::isfinite(v) && std::fabs(v) < cClipperCoordinateLimit;
}

bool StartPointsInRange(const TBoardOutlineObjectList& aList)
{
  return std::all_of(aList.begin(), aList.end(),
                     [](const TBoardOutlineObjectList::TElement& Obj)
                     { return CoordinateInRange(Obj->X1) && CoordinateInRange(Obj->Y1); });
}

/// One vertex per element, its start point rounded halves to even, no scaling.
TPolygon OutlineListToPolygon(const TBoardOutlineObjectList& aList)
{
  TPolygon P;
  P.reserve(static_cast<size_t>(aList.Count()));
  for (const auto& Obj : aList)
    P.emplace_back(static_cast<ClipperLib::cInt>(Round(Obj->X1)),
                   static_cast<ClipperLib::cInt>(Round(Obj->Y1)));
  return P;
}

/// One point record per vertex plus the first again, joined into a closed chain
/// of lines. A polygon that runs through its first vertex again chains into
/// several shapes: the first stays in aList, the others go to aFurtherShapes.
bool PolygonToOutlineList(const TPolygon& aPolygon, TBoardOutlineObjectList& aList,
                          TOutlineLists& aFurtherShapes)
{
  if (aPolygon.empty())
    return false;
  for (const TIntPoint& P : aPolygon)
    aList.AddLine(static_cast<double>(P.X), static_cast<double>(P.Y), 0.0, 0.0);
  aList.AddLine(static_cast<double>(aPolygon.front().X), static_cast<double>(aPolygon.front().Y),
                0.0, 0.0);
  return aList.PolygonPointsToNormalList(0.0, aFurtherShapes);
}

/// One new list per polygon in solution order (further shapes of a polygon
/// right after its first); stops with false at the first polygon that fails.
bool PolygonsToOutlineLists(const TPolygons& aPolygons, TOutlineLists& aTarget)
{
  for (const TPolygon& P : aPolygons)
  {
    auto L = std::make_shared<TBoardOutlineObjectList>();
    TOutlineLists Further;
    if (!PolygonToOutlineList(P, *L, Further))
      return false;
    aTarget.Add(L);
    for (const auto& F : Further)
      aTarget.Add(F);
  }
  return true;
}

ClipperLib::ClipType ToClipperClipType(TClipType aClipType)
{
  switch (aClipType)
  {
  case ctIntersection:
    return ClipperLib::ctIntersection;
  case ctUnion:
    return ClipperLib::ctUnion;
  case ctDifference:
    return ClipperLib::ctDifference;
  case ctXor:
    return ClipperLib::ctXor;
  }
  return ClipperLib::ctUnion;
}
} // namespace

bool ValidateClipperInput(const TOutlineLists& Lists)
{
  for (int i = 0; i < Lists.Count(); ++i)
  {
    const TBoardOutlineObjectList& L = *Lists.Items(i);
    if (L.IsEmpty())
    {
      ShowInputMessage(cNoElementsText, Lists, i);
      continue;
    }
    // Coordinates the conversion cannot take are refused before anything is consumed.
    if (!L.ContainsLinesOnly() || !StartPointsInRange(L))
    {
      ShowInputMessage(cUnsupportedText, Lists, i);
      return false;
    }
  }
  return true;
}

bool ClipOutlineLists(TOutlineLists& Lists, TClipType aClipType)
{
  if (Lists.IsEmpty())
    return false;
  TBoardOutlineObjectList Properties;
  Properties.AddListProperties(*Lists.First());
  if (!ValidateClipperInput(Lists))
    return false;

  const TPolygon Clip = OutlineListToPolygon(*Lists.First());
  TPolygons Subjects;
  Subjects.reserve(static_cast<size_t>(Lists.Count() - 1));
  for (int i = 1; i < Lists.Count(); ++i)
  {
    Subjects.push_back(OutlineListToPolygon(*Lists.Items(i)));
    // All subjects run clockwise (negative area, Y up); the clip polygon stays as given.
    if (ClipperLib::Orientation(Subjects.back()))
      ClipperLib::ReversePath(Subjects.back());
  }

  for (const auto& L : Lists)
    L->FreeListObjects();
  Lists.Clear();

  ClipperLib::Clipper C;
  C.AddPaths(Subjects, cSubject, true);
  C.AddPath(Clip, cClip, true);
  TPolygons Solution;
  C.Execute(ToClipperClipType(aClipType), Solution, cFillRule, cFillRule);

  if (!PolygonsToOutlineLists(Solution, Lists))
    return false;
  for (const auto& L : Lists)
    L->AddListProperties(Properties);
  return true;
}

bool UnionOutlineLists(TOutlineLists& Lists)
{
  return ClipOutlineLists(Lists, ctUnion);
}

bool IntersectOutlineLists(TOutlineLists& Lists)
{
  return ClipOutlineLists(Lists, ctIntersection);
}

bool XorOutlineLists(TOutlineLists& Lists)
{
  return ClipOutlineLists(Lists, ctXor);
}
