// The polygon clipper of board outlines: widening, sorting by role, uniting and cutting outline
// lists.
#include "geometry/GeometryNumbers.h"
#include "geometry/PackedShape.h"
#include "geometry/VedidiPolygonClipperUtils.h"
#include "platform/rtl/Classes.h"
#include "platform/win/Fonts.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A pixel counts as ink below this grey level.
constexpr int cInkLevel = 128;

const std::string KTrueTypeRole = "VedidiTrueTypeFontShapeId";
const std::string KPolygonRole = "VedidiPolygonShapeId";
const std::string KSketchTextRole = "VedidiSketchTextId";
const std::string KStrokeFontRole = "VedidiStrokeFontShapeId";

void DeleteZeroLengthLinesOfLists(TOutlineLists& aLists)
{
  for (const auto& L : aLists)
    L->DeleteZeroLengthLines(cUnionZeroLengthInHostUnits);
}

/// Keeps the lists of aLists for which aKeep holds, in order, in one pass
/// (deleting one by one would cost a shift per deleted list).
template <class TPredicate>
void KeepLists(TOutlineLists& aLists, TPredicate aKeep)
{
  std::vector<TOutlineLists::TItem> Kept;
  Kept.reserve(static_cast<size_t>(aLists.Count()));
  for (int i = 0; i < aLists.Count(); ++i)
    if (aKeep(i))
      Kept.push_back(aLists.Items(i));
  aLists.Clear();
  for (auto& L : Kept)
    aLists.Add(std::move(L));
}

/// Chains aList at the loose tolerance into aShapes and sets the gap list aside.
void ChainTextOutline(TBoardOutlineObjectList& aList, TOutlineLists& aShapes,
                      TBoardOutlineObjectList& aGaps)
{
  aList.CreateShapesWithErrorList(cTtTextToleranceInHostUnits, aShapes);
  if (aGaps.GetGapElements(aShapes))
    aShapes.Delete(aShapes.Count() - 1);
}

/// What ElementsToShapesExt does with one list of its input.
enum class TInputRole
{
  None,     // no elements: passed over
  Widened,  // one element, widened into polygons for the union
  TrueType, // the texts and polygons are held apart and follow the union unchanged
  Polygon,
  SketchText,
  StrokeFont,
  United // united as it is, its arcs stroked first
};

/// The role of each list of aList, in order; the lists to be united as they are get their arcs
/// stroked here.
std::vector<TInputRole> SortInput(const TOutlineLists& aList)
{
  std::vector<TInputRole> Roles;
  Roles.reserve(static_cast<size_t>(aList.Count()));
  for (const auto& L : aList)
  {
    // A packed list holds two or more elements: it is never widened, so it stays packed here.
    const int Elements = ElementCountOf(*L);
    TInputRole Role = TInputRole::United;
    // Roles are compared exactly: case matters here.
    if (Elements == 0)
      Role = TInputRole::None;
    else if (Elements == 1 && L->AttributeName != KSketchTextRole)
      Role = TInputRole::Widened;
    else if (L->AttributeName == KTrueTypeRole)
      Role = TInputRole::TrueType;
    else if (L->AttributeName == KPolygonRole)
      Role = TInputRole::Polygon;
    else if (L->AttributeName == KSketchTextRole)
      Role = TInputRole::SketchText;
    else if (L->AttributeName == KStrokeFontRole)
      Role = TInputRole::StrokeFont;
    else
      L->StrokeArcsWithSweepAngle(cUnionStrokeToleranceInHostUnits,
                                  cUnionShapeStrokeSweepInDegrees);
    Roles.push_back(Role);
  }
  return Roles;
}

/// Whether the union would refuse a list it is given: one of aShapes, a list united as it is, or
/// a polygon of a widened element (made here and dropped again).
bool UnionWouldRefuse(const TOutlineLists& aShapes, const TOutlineLists& aList,
                      const std::vector<TInputRole>& aRoles)
{
  for (const auto& L : aShapes)
    if (ClipperRefusesList(*L))
      return true;
  for (int i = 0; i < aList.Count(); ++i)
  {
    const auto& L = aList.Items(i);
    const TInputRole Role = aRoles[static_cast<size_t>(i)];
    if (Role == TInputRole::United && ClipperRefusesList(*L))
      return true;
    if (Role != TInputRole::Widened)
      continue;
    TOutlineLists Polygon(true);
    L->ElementsToPolygons(cWidenedPolygonToleranceInHostUnits, Polygon);
    for (const auto& P : Polygon)
      if (ClipperRefusesList(*P))
        return true;
  }
  return false;
}

/// aList's element widened and its polygons added to aUnion as group aGroup; an element that
/// cannot be widened is tallied.
void WidenIntoUnion(const TOutlineLists::TItem& aList, int aGroup, TClipInput& aUnion)
{
  TOutlineLists Polygon(true);
  const bool Widens = aList->ElementsToPolygons(cWidenedPolygonToleranceInHostUnits, Polygon);
  for (const auto& P : Polygon)
    aUnion.Add(P, aGroup);
  if (!Widens)
    NoteClipperInputProblem("Un-supported element in Polygon Clipper input data : ",
                            aList->ListComment.empty() && !Polygon.IsEmpty() ? *Polygon.Last()
                                                                             : *aList);
}
} // namespace

TVedidiPolygonClipper::TVedidiPolygonClipper(const TObject* /*AOwner*/) {}

bool TVedidiPolygonClipper::ElementsToShapes(TBoardOutlineObjectList& aList, TOutlineLists& Shapes)
{
  if (aList.IsEmpty())
    return true;
  if (!aList.ElementsToPolygons(cWidenedPolygonToleranceInHostUnits, Shapes) || Shapes.IsEmpty() ||
      !UnionOutlineLists(Shapes))
    return false;
  DeleteZeroLengthLinesOfLists(Shapes);
  return true;
}

bool TVedidiPolygonClipper::ElementsToShapesExt(TOutlineLists& aList, TOutlineLists& Shapes,
                                                bool aLetGo)
{
  if (aList.IsEmpty())
    return true;
  const std::vector<TInputRole> Roles = SortInput(aList);
  // An element's list is needed again only when the union refuses its input.
  const bool LetGo = aLetGo && !UnionWouldRefuse(Shapes, aList, Roles);
  // The union's input is gathered as it is made: Shapes' own lists first, then in aList's order
  // the polygons of each widened element and the other lists. The widened polygons go to the
  // clipping library one element at a time, so they are never all held as outline lists; should
  // the union refuse its input, they are widened again from their element.
  TClipInput Union;
  for (const auto& L : Shapes)
    Union.Add(L);
  Shapes.Clear();
  std::vector<TOutlineLists::TItem> Widened;
  TOutlineLists Polygons(true);
  TOutlineLists TrueTypeTexts(true);
  TOutlineLists SketchTexts(true);
  TOutlineLists StrokeFontTexts(true);
  std::vector<bool> Taken(static_cast<size_t>(aList.Count()), false);
  for (int i = 0; i < aList.Count(); ++i)
  {
    const auto L = aList.Items(i);
    switch (Roles[static_cast<size_t>(i)])
    {
    case TInputRole::None:
      continue;
    case TInputRole::Widened:
      WidenIntoUnion(L, static_cast<int>(Widened.size()), Union);
      Widened.push_back(LetGo ? nullptr : L);
      if (LetGo)
        aList.SetItem(i, nullptr);
      continue;
    case TInputRole::TrueType:
      TrueTypeTexts.Add(L);
      break;
    case TInputRole::Polygon:
      Polygons.Add(L);
      break;
    case TInputRole::SketchText:
      SketchTexts.Add(L);
      break;
    case TInputRole::StrokeFont:
      StrokeFontTexts.Add(L);
      break;
    case TInputRole::United:
      Union.Add(L);
      break;
    }
    Taken[static_cast<size_t>(i)] = true;
  }
  // Taken lists leave aList after the scan, without being freed.
  if (aLetGo)
    aList.Clear();
  else
    KeepLists(aList, [&](int i) { return !Taken[static_cast<size_t>(i)]; });

  if (Union.IsEmpty() && Polygons.IsEmpty() && TrueTypeTexts.IsEmpty() && SketchTexts.IsEmpty() &&
      StrokeFontTexts.IsEmpty())
    return false;
  const auto WidenAgain = [&](int aGroup, TOutlineLists& aTo)
  {
    Widened[static_cast<size_t>(aGroup)]->ElementsToPolygons(cWidenedPolygonToleranceInHostUnits,
                                                             aTo);
  };
  bool Result = false;
  if (!Union.IsEmpty() && Union.Execute(ctUnion, Shapes, WidenAgain))
  {
    DeleteZeroLengthLinesOfLists(Shapes);
    Result = true;
  }
  for (TOutlineLists* Holder : {&Polygons, &TrueTypeTexts, &SketchTexts, &StrokeFontTexts})
    TBoardOutlineObjectList::MoveObjectsFromListsToLists(*Holder, Shapes);
  if (!Shapes.IsEmpty())
    Result = true;
  return Result;
}

bool TVedidiPolygonClipper::ProcessRigidFlexPcbElements(
    const TBoardOutlineObjectList& aBoardOutline, const TOutlineLists& aPcbElements,
    TOutlineLists& Shapes)
{
  TOutlineLists Work(true);
  TBoardOutlineObjectList::AddListToObjectList(aBoardOutline, Work);
  for (const auto& L : aPcbElements)
    TBoardOutlineObjectList::AddListToObjectList(*L, Work);
  TBoardOutlineObjectList::StrokeObjectLists(Work, cRigidFlexListStrokeToleranceInHostUnits);
  const bool OutlineKept = Work.First()->ContainsLinesOnly();
  KeepLists(Work, [&](int i) { return Work.Items(i)->ContainsLinesOnly(); });
  // Without its board outline the first copper list would clip the others.
  if (!OutlineKept)
    return false;
  ValidateClipperInput(Work);
  if (!IntersectOutlineLists(Work))
    return false;
  TBoardOutlineObjectList::MoveObjectsFromListsToLists(Work, Shapes);
  return true;
}

bool TVedidiPolygonClipper::ProcessPolygons(TOutlineLists& aLists, TOutlineLists& Shapes)
{
  if (aLists.IsEmpty())
    return true;
  for (int i = 1; i < aLists.Count(); ++i)
    aLists.Items(i)->StrokeArcsWithSweepAngle(cUnionStrokeToleranceInHostUnits,
                                              cUnionPolygonStrokeSweepInDegrees);
  auto H = std::make_shared<TBoardOutlineObjectList>();
  H->MoveObjectsFromList(*aLists.First());
  aLists.Delete(0);
  TBoardOutlineObjectList::MoveObjectsFromListsToLists(aLists, Shapes);
  // The first list is kept whatever the union gives, so a polygon of one list is never lost.
  bool Result = true;
  if (!Shapes.IsEmpty())
    Result = UnionOutlineLists(Shapes);
  Shapes.Insert(0, H);
  TBoardOutlineObjectList::CopyListsToClipboard(aLists, false);
  return Result;
}

bool TVedidiPolygonClipper::ProcessSplitPlanes(TOutlineLists& aList, TOutlineLists& Shapes)
{
  if (aList.IsEmpty())
    return true;
  for (int i = 1; i < aList.Count(); ++i)
    aList.Items(i)->StrokeArcsWithSweepAngle(cUnionStrokeToleranceInHostUnits,
                                             cUnionPolygonStrokeSweepInDegrees);
  TBoardOutlineObjectList::MoveObjectsFromListsToLists(aList, Shapes);
  if (Shapes.IsEmpty())
    return false;
  return IntersectOutlineLists(Shapes);
}

bool TVedidiPolygonClipper::ProcessTtTextElement(TBoardOutlineObjectList& aList,
                                                 TOutlineLists& Shapes)
{
  if (aList.IsEmpty())
    return true;
  // The loose passes form the glyph shapes and their overlaps; the shapes
  // handed back come from the exact chaining of the input below.
  TOutlineLists Outlines(true);
  TOutlineLists Counters(true);
  TBoardOutlineObjectList OutlineGaps;
  TBoardOutlineObjectList CounterGaps;
  ChainTextOutline(aList, Outlines, OutlineGaps);
  ChainTextOutline(aList, Counters, CounterGaps);
  if (!Outlines.IsEmpty())
    IntersectOutlineLists(Outlines);
  if (!Counters.IsEmpty())
    XorOutlineLists(Counters);
  return aList.CreateShapesWithErrorList(cTtTextFinalToleranceInHostUnits, Shapes);
}

bool TVedidiPolygonClipper::BitMapToList(TBitmap& aBitMap, bool aRectangles, TOutlineLists& Shapes)
{
  aBitMap.SetPixelFormat(pf8bit);
  for (int Row = 0; Row < aBitMap.Height; ++Row)
  {
    const double y = aBitMap.Height - 1 - Row;
    int x = 0;
    while (x < aBitMap.Width)
    {
      if (aBitMap.GreyLevel(x, Row) >= cInkLevel)
      {
        ++x;
        continue;
      }
      const int x0 = x;
      while (x < aBitMap.Width && aBitMap.GreyLevel(x, Row) < cInkLevel)
        ++x;
      auto L = std::make_shared<TBoardOutlineObjectList>();
      if (aRectangles)
        L->AddRectangleAsLines(x0, y, x, y + 1.0, 0.0);
      else
      {
        const int i = L->AddLine(x0, y + 0.5, x, y + 0.5);
        L->GetRecord(i)->WidthOrHeight = 1.0;
      }
      Shapes.Add(L);
    }
  }
  return !Shapes.IsEmpty();
}

bool TVedidiPolygonClipper::BitMapListToShapes(TOutlineLists& aLists, TOutlineLists& Shapes)
{
  const bool Result = ElementsToShapesExt(aLists, Shapes);
  for (const auto& L : Shapes)
    L->SmoothBitMapShape();
  return Result;
}
