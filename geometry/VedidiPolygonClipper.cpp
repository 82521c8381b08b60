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

bool TVedidiPolygonClipper::ElementsToShapesExt(TOutlineLists& aList, TOutlineLists& Shapes)
{
  if (aList.IsEmpty())
    return true;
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
    const auto& L = aList.Items(i);
    // A packed list holds two or more elements: it is never widened, so it stays packed here.
    const int Elements = ElementCountOf(*L);
    if (Elements == 0)
      continue;
    if (Elements == 1 && L->AttributeName != KSketchTextRole)
    {
      TOutlineLists Polygon(true);
      const bool Widens = L->ElementsToPolygons(cWidenedPolygonToleranceInHostUnits, Polygon);
      const int Group = static_cast<int>(Widened.size());
      Widened.push_back(L);
      for (const auto& P : Polygon)
        Union.Add(P, Group);
      if (!Widens)
        NoteClipperInputProblem("Un-supported element in Polygon Clipper input data : ",
                                L->ListComment.empty() && !Polygon.IsEmpty() ? *Polygon.Last()
                                                                             : *L);
      continue;
    }
    // Roles are compared exactly: case matters here.
    if (L->AttributeName == KTrueTypeRole)
      TrueTypeTexts.Add(L);
    else if (L->AttributeName == KPolygonRole)
      Polygons.Add(L);
    else if (L->AttributeName == KSketchTextRole)
      SketchTexts.Add(L);
    else if (L->AttributeName == KStrokeFontRole)
      StrokeFontTexts.Add(L);
    else
    {
      L->StrokeArcsWithSweepAngle(cUnionStrokeToleranceInHostUnits,
                                  cUnionShapeStrokeSweepInDegrees);
      Union.Add(L);
    }
    Taken[static_cast<size_t>(i)] = true;
  }
  // Taken lists leave aList after the scan, without being freed.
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
