// Reading the host's board outline into outline lists and writing outline lists back as the
// board shape and its cut-out regions.
#include "pcbaccess/BoardShape.h"

#include "core/HostProcesses.h"
#include "pcbaccess/EditBracket.h"
#include "pcbaccess/HostCoords.h"
#include "pcbaccess/PlaceOutline.h"
#include "platform/rtl/ScopeExit.h"

#include <cmath>
#include <vector>

namespace
{

/// An arc segment of the host as an outline arc: counter-clockwise from Angle1 to Angle2, with
/// the host's 360 start read as 0 so that the sweep stays below a full turn.
std::shared_ptr<TOutlineObject> ArcFromSegment(const TPolySegment& aSegment)
{
  auto arc = std::make_shared<TOutlineObject>();
  arc->Element = etArc;
  arc->xc = aSegment.cx;
  arc->yc = aSegment.cy;
  arc->Rad = aSegment.Radius;
  arc->StartAngle = aSegment.Angle1 == 360.0 ? 0.0 : aSegment.Angle1;
  arc->EndAngle = aSegment.Angle2;
  arc->IsCW = false;
  arc->CalculateArcEndPointsUsingAngles();
  arc->LoopLabel = 0;
  return arc;
}

/// The segment an element of loop 0 gives; false for elements that give no vertex.
bool SegmentOfElement(const TOutlineObject& aElement, TPolySegment& aSegment)
{
  if (aElement.LoopLabel != 0)
    return false;
  aSegment = TPolySegment{};
  switch (aElement.Element)
  {
  case etLine:
    aSegment.Kind = ePolySegmentLine;
    aSegment.vx = ToHostCoord(aElement.X1);
    aSegment.vy = ToHostCoord(aElement.Y1);
    return true;
  case etArc:
    aSegment.Kind = ePolySegmentArc;
    aSegment.vx = ToHostCoord(aElement.X1);
    aSegment.vy = ToHostCoord(aElement.Y1);
    aSegment.cx = ToHostCoord(aElement.xc);
    aSegment.cy = ToHostCoord(aElement.yc);
    aSegment.Radius = ToHostCoord(aElement.Rad);
    // The host's arcs run counter-clockwise: a clockwise arc is the same curve swept back.
    aSegment.Angle1 = aElement.IsCW ? aElement.EndAngle : aElement.StartAngle;
    aSegment.Angle2 = aElement.IsCW ? aElement.StartAngle : aElement.EndAngle;
    return true;
  case etCircle:
    aSegment.Kind = ePolySegmentArc;
    aSegment.vx = ToHostCoord(aElement.xc + aElement.Rad);
    aSegment.vy = ToHostCoord(aElement.yc);
    aSegment.cx = ToHostCoord(aElement.xc);
    aSegment.cy = ToHostCoord(aElement.yc);
    aSegment.Radius = ToHostCoord(aElement.Rad);
    aSegment.Angle1 = 0.0;
    aSegment.Angle2 = 360.0;
    return true;
  default:
    return false;
  }
}

/// The area one chained closed shape encloses (arcs followed along their sweep, a circle whole).
double EnclosedArea(const TBoardOutlineObjectList& aShape)
{
  double twice = 0.0;
  for (const auto& e : aShape)
  {
    if (e->Element == etCircle)
      return M_PI * e->Rad * e->Rad;
    if (e->Element != etArc)
    {
      twice += e->X1 * e->Y2 - e->X2 * e->Y1;
      continue;
    }
    const double start = std::atan2(e->Y1 - e->yc, e->X1 - e->xc);
    double sweep = std::atan2(e->Y2 - e->yc, e->X2 - e->xc) - start;
    if (e->IsCW)
      sweep = sweep >= 0.0 ? sweep - 2 * M_PI : sweep;
    else
      sweep = sweep <= 0.0 ? sweep + 2 * M_PI : sweep;
    constexpr int cSteps = 64;
    double px = e->X1, py = e->Y1;
    for (int i = 1; i <= cSteps; ++i)
    {
      const double a = start + sweep * i / cSteps;
      const double x = i == cSteps ? e->X2 : e->xc + e->Rad * std::cos(a);
      const double y = i == cSteps ? e->Y2 : e->yc + e->Rad * std::sin(a);
      twice += px * y - x * py;
      px = x;
      py = y;
    }
  }
  return std::fabs(twice) / 2.0;
}

void WriteSegment(IPCB_BoardOutline& aOutline, int aIndex, const TPolySegment& aSegment)
{
  aOutline.BeginModify();
  aOutline.SetState_Segments(aIndex, aSegment);
  aOutline.EndModify();
}

} // namespace

// ---- reading

void BoardOutlineToList(const std::shared_ptr<IPCB_Board>& aBoard, TBoardOutlineObjectList& aList)
{
  if (!aBoard)
    return;
  const auto outline = aBoard->GetBoardOutline();
  if (!outline)
    return;
  outline->Invalidate();
  outline->Rebuild();
  outline->Validate();
  const int n = outline->GetState_PointCount();
  if (n <= 0)
    return;
  TPolySegment segment = outline->GetState_Segments(0);
  for (int i = 0; i < n; ++i)
  {
    // Segment n closes the shape, so segment i + 1 always exists.
    const TPolySegment next = outline->GetState_Segments(i + 1);
    if (segment.Kind == ePolySegmentArc)
      aList.Add(ArcFromSegment(segment));
    else
      aList.AddLine(segment.vx, segment.vy, next.vx, next.vy);
    segment = next;
  }
}

void GetBoardOutlineElements(const std::shared_ptr<IPCB_Board>& aBoard,
                             TBoardOutlineObjectList& aList)
{
  BoardOutlineToList(aBoard, aList);
  if (aList.CircleTest())
    aList.ConvertMultiArcShapesToCircles();
}

bool GetBoardShape(const std::shared_ptr<IPCB_Board>& aBoard, TBoardOutlineObjectList& aList,
                   double aTol)
{
  GetBoardOutlineElements(aBoard, aList);
  aList.DeleteZeroLengthLines(aTol);
  aList.ReCalculateEndPoints(aTol);
  if (!aBoard || !aList.MakeShape(aTol))
    return false;
  // A shape that closes but encloses nothing (out and back along one line) is no board.
  if (EnclosedArea(aList) < aTol * aTol)
    return false;
  aList.AddOffsetToList(-aBoard->GetState_XOrigin(), -aBoard->GetState_YOrigin());
  return true;
}

void GetBoardOutlineWithCutOuts(const std::shared_ptr<IPCB_Board>& aBoard,
                                TBoardOutlineObjectList& aList)
{
  if (!aBoard)
    return;
  GetBoardOutlineElements(aBoard, aList);
  GetCutOutElements(aBoard, aList);
  aList.AddOffsetToList(-aBoard->GetState_XOrigin(), -aBoard->GetState_YOrigin());
}

bool GetBoardShapeAndCutOutLists(const std::shared_ptr<IPCB_Board>& aBoard, bool aLinesToArcs,
                                 TOutlineLists& aLists)
{
  auto shape = std::make_shared<TBoardOutlineObjectList>();
  bool ok = GetBoardShape(aBoard, *shape, cBoardShapeToleranceInHostUnits);
  shape->ListName = cBoardOutlineListName;
  aLists.Add(shape);
  if (!ok)
    return false;
  TOutlineLists cutOuts;
  ok = GetCutOutLists(aBoard, aLinesToArcs, true, cutOuts, cCutOutToleranceInHostUnits);
  if (ok)
    for (const auto& list : cutOuts)
      aLists.Add(list);
  return ok;
}

// ---- writing

void WriteBoardOutlineSegments(const std::shared_ptr<IPCB_BoardOutline>& aOutline,
                               const TBoardOutlineObjectList& aList)
{
  if (!aOutline)
    return;
  // Only elements with a vertex of their own become segments, so the count matches what is
  // written and no stale or all-zero record stands in for an element the host cannot draw.
  std::vector<TPolySegment> segments;
  segments.reserve(static_cast<size_t>(aList.Count()));
  for (const auto& element : aList)
  {
    TPolySegment segment;
    if (element && SegmentOfElement(*element, segment))
      segments.push_back(segment);
  }
  // A list without any vertex would leave the board with no shape at all: the outline stays.
  if (segments.empty())
    return;
  const int count = static_cast<int>(segments.size());
  aOutline->SetState_PointCount(count);
  for (int i = 0; i < count; ++i)
    WriteSegment(*aOutline, i, segments[static_cast<size_t>(i)]);
  TPolySegment closing;
  closing.vx = segments.front().vx;
  closing.vy = segments.front().vy;
  WriteSegment(*aOutline, aOutline->GetState_PointCount(), closing);
}

void WriteCircularBoardOutline(const std::shared_ptr<IPCB_BoardOutline>& aOutline,
                               const TBoardOutlineObjectList& aList)
{
  if (!aOutline || aList.IsEmpty())
    return;
  const TOutlineObject& circle = *aList.GetRecord(0);
  const TCoord cx = ToHostCoord(circle.xc), cy = ToHostCoord(circle.yc),
               r = ToHostCoord(circle.Rad);
  const TCoord left = ToHostCoord(circle.xc - circle.Rad),
               bottom = ToHostCoord(circle.yc - circle.Rad);
  const TCoord right = ToHostCoord(circle.xc + circle.Rad),
               top = ToHostCoord(circle.yc + circle.Rad);
  const auto arc = [&](TCoord aX, TCoord aY, double aAngle1, double aAngle2)
  { return TPolySegment{ePolySegmentArc, aX, aY, cx, cy, r, aAngle1, aAngle2}; };
  aOutline->SetState_PointCount(4);
  WriteSegment(*aOutline, 0, arc(cx, bottom, 180, 270));
  WriteSegment(*aOutline, 1, arc(left, cy, 90, 180));
  WriteSegment(*aOutline, 2, arc(cx, top, 0, 90));
  WriteSegment(*aOutline, 3, arc(right, cy, 270, 360));
  WriteSegment(*aOutline, 4, TPolySegment{ePolySegmentLine, cx, bottom, 0, 0, 0, 0, 0});
}

void WriteBoardOutline(const std::shared_ptr<IPCB_Board>& aBoard,
                       const TBoardOutlineObjectList& aList)
{
  if (aList.IsEmpty() || !aBoard || !GetPCBEditor())
    return;
  bool written = false;
  {
    const auto server = PcbServerPreProcess();
    TScopeExit post([&] { PcbServerPostProcess(server); });
    // A board without outline handle gets nothing written; there is nothing to update or redraw.
    if (const auto outline = aBoard->GetBoardOutline())
    {
      outline->Invalidate();
      outline->Rebuild();
      outline->Validate();
      if (aList.Count() == 1 && aList.GetRecord(0)->Element == etCircle)
        WriteCircularBoardOutline(outline, aList);
      else
        WriteBoardOutlineSegments(outline, aList);
      aBoard->UpdateBoardOutline();
      written = true;
    }
  }
  if (written)
    PcbRedraw();
}

bool SetBoardShapeFromList(const std::shared_ptr<IPCB_Board>& aBoard, bool aMakeCutOuts,
                           TBoardOutlineObjectList& aList)
{
  if (!aBoard)
    return false;
  aList.AddOffsetToList(aBoard->GetState_XOrigin(), aBoard->GetState_YOrigin());
  TOutlineLists shapes;
  if (!aList.CreateShapes(cCutOutToleranceInHostUnits, cCutOutToleranceInHostUnits, shapes))
    return false;
  aList.SortShapes(shapes);
  shapes.Clear();
  // The cut-outs are written only together with the board shape they lie in.
  if (!aList.CreateShapes(cCutOutToleranceInHostUnits, cCutOutToleranceInHostUnits, shapes))
    return false;
  WriteBoardOutline(aBoard, *shapes.Items(0));
  if (aMakeCutOuts)
  {
    const auto server = PcbServerPreProcess();
    TScopeExit post([&] { PcbServerPostProcess(server); });
    for (int i = 1; i < shapes.Count(); ++i)
    {
      auto& shape = *shapes.Items(i);
      shape.StrokeArcs(cCutOutToleranceInHostUnits);
      shape.OutlineType = otBoardCutOut;
      if (shape.MakeShape(cCutOutToleranceInHostUnits))
        AddRegionFromOutlineList(aBoard, shape, 0);
    }
  }
  return true;
}
