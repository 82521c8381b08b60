// Converters from host primitives to outline elements.
#include "pcbaccess/PrimitivesToOutline.h"

#include "pcbaccess/EditBracket.h"
#include "platform/host/HostUnits.h"
#include "platform/host/PcbStrokes.h"

#include <cmath>
#include <numbers>

namespace
{

/// Font name sketch texts of the stroke font carry (SolidWorks has no stroke font).
constexpr const char* cSketchStrokeFontName = "Arial";

// Shortens the element creation for the converters below. Fields a kind does not use are passed as
// 0: lines leave centre, radius and angles at 0, circles and arcs their end points.
std::shared_ptr<TOutlineObject> NewElement(TElementType aElement, double aX1, double aY1,
                                           double aX2, double aY2, double aXC, double aYC,
                                           double aRad, double aStartAngle, double aEndAngle)
{
  return TOutlineObject::Create(aElement, aX1, aY1, aX2, aY2, aXC, aYC, aRad, aStartAngle,
                                aEndAngle, false);
}

/// Name of a track's or arc's classic layer in the current board.
std::string ClassicLayerName(TV6_Layer aLayer)
{
  // The name lookup takes the newer layer type, so the classic number is converted back first. The
  // name comes from the current board, which need not be the one that owns the primitive.
  return GetCurrentBoardLayerName(V6LayerToV7Layer(aLayer));
}

/// Appends the closed chain of lines through the contour's points.
void AppendContourLines(IPCB_Contour& aContour, TBoardOutlineObjectList& aList)
{
  const int count = aContour.GetState_Count();
  for (int i = 0; i < count; ++i)
  {
    // The last point wraps to point 0, which closes the chain: four points give 0-1, 1-2, 2-3 and
    // 3-0. A single point is joined to itself, and a contour without points adds nothing.
    const int next = (i + 1 < count) ? i + 1 : 0;
    aList.AddLine(aContour.GetState_PointX(i), aContour.GetState_PointY(i),
                  aContour.GetState_PointX(next), aContour.GetState_PointY(next));
  }
}

} // namespace

int TrackToOutlineObject(const std::shared_ptr<IPCB_Track>& aTrack, TBoardOutlineObjectList& aList)
{
  if (!aTrack)
    return -1;
  auto obj = NewElement(etLine, aTrack->GetState_X1(), aTrack->GetState_Y1(), aTrack->GetState_X2(),
                        aTrack->GetState_Y2(), 0, 0, 0, 0, 0);
  obj->WidthOrHeight = aTrack->GetState_Width();
  obj->LayerName = ClassicLayerName(aTrack->GetState_Layer());
  // The attribute name belongs to the whole list, not to the element. When several converters fill
  // one list, the last one to set it wins.
  aList.AttributeName = "Track";
  return aList.Add(obj);
}

int ViaToOutlineObject(const std::shared_ptr<IPCB_Via>& aVia, TV7_Layer aLayer,
                       TBoardOutlineObjectList& aList)
{
  if (!aVia)
    return -1;
  const TCoord size = aVia->GetState_SizeOnLayer(aLayer);
  // A via without copper on this layer is left out before the list is touched, so both its
  // elements and its attribute name stay as they were.
  if (size <= 0)
    return -1;
  // Dividing by 2.0 keeps the half unit of an odd size: 25 gives a radius of 12.5.
  auto obj = NewElement(etCircle, 0, 0, 0, 0, aVia->GetState_XLocation(),
                        aVia->GetState_YLocation(), size / 2.0, 0, 360);
  aList.AttributeName = "via";
  return aList.Add(obj);
}

int ArcToOutlineObject(const std::shared_ptr<IPCB_Arc>& aArc, TBoardOutlineObjectList& aList)
{
  if (!aArc)
    return -1;
  const double startAngle = aArc->GetState_StartAngle();
  const double endAngle = aArc->GetState_EndAngle();
  const double xc = aArc->GetState_CenterX();
  const double yc = aArc->GetState_CenterY();
  const double radius = aArc->GetState_Radius();
  // The comparison is exact on purpose of the two fixed values: an arc from 90 to 450 also goes
  // all the way round, yet takes the etArc branch below.
  if (startAngle == 0.0 && endAngle == 360.0)
  {
    auto obj = NewElement(etCircle, 0, 0, 0, 0, xc, yc, radius, 0, 360);
    obj->WidthOrHeight = aArc->GetState_LineWidth();
    obj->LayerName = ClassicLayerName(aArc->GetState_Layer());
    // The end points were passed as 0 and are filled in here from the centre and radius, which
    // must therefore be set already.
    obj->CalculateCircleData();
    aList.AttributeName = "Circle";
    return aList.Add(obj);
  }
  auto obj = NewElement(etArc, 0, 0, 0, 0, xc, yc, radius, startAngle, endAngle);
  obj->WidthOrHeight = aArc->GetState_LineWidth();
  // Replaces the zero end points with those that follow from centre, radius and the two angles.
  obj->CalculateArcEndPointsUsingAngles();
  obj->LayerName = ClassicLayerName(aArc->GetState_Layer());
  aList.AttributeName = "Arc";
  return aList.Add(obj);
}

int FillToOutlineObjects(const std::shared_ptr<IPCB_Fill>& aFill, bool aAsRectangle,
                         TBoardOutlineObjectList& aList)
{
  if (!aFill)
    return -1;
  const double x1 = aFill->GetState_X1Location();
  const double y1 = aFill->GetState_Y1Location();
  const double x2 = aFill->GetState_X2Location();
  const double y2 = aFill->GetState_Y2Location();
  const double xl = aFill->GetState_XLocation();
  const double yl = aFill->GetState_YLocation();
  const double rotation = aFill->GetState_Rotation();
  const std::string layerName = GetCurrentBoardLayerName(aFill->GetState_V7Layer());

  if (aAsRectangle)
  {
    // The fill's location goes into the centre fields and the rotation into the start angle. The
    // corners stay unturned, so a reader of this element has to apply the rotation itself.
    auto obj = NewElement(etRectangle, x1, y1, x2, y2, xl, yl, 0, rotation, 0);
    obj->LayerName = layerName;
    aList.AttributeName = "Fill as Rectangle";
    return aList.Add(obj);
  }

  // The host gives degrees, while std::cos and std::sin take radians.
  const double theta = rotation * std::numbers::pi / 180.0;
  const double cosT = std::cos(theta);
  const double sinT = std::sin(theta);
  struct TPoint
  {
    double x, y;
  };
  // Moves the point so that the fill's location is the origin, turns it counter-clockwise and
  // moves it back. With location (10, 10) and 90 degrees, (20, 10) becomes (10, 20).
  auto turned = [&](double x, double y) {
    return TPoint{xl + (x - xl) * cosT - (y - yl) * sinT, yl + (x - xl) * sinT + (y - yl) * cosT};
  };
  // The order walks round the rectangle, so neighbours in the array share a side. Another order
  // could produce diagonals instead of edges.
  const TPoint corners[4] = {turned(x1, y1), turned(x2, y1), turned(x2, y2), turned(x1, y2)};
  int last = -1;
  for (int i = 0; i < 4; ++i)
  {
    const TPoint& from = corners[i];
    // The modulo leads the fourth edge from corner 3 back to corner 0.
    const TPoint& to = corners[(i + 1) % 4];
    auto obj = NewElement(etLine, from.x, from.y, to.x, to.y, 0, 0, 0, 0, 0);
    obj->LayerName = layerName;
    last = aList.Add(obj);
  }
  aList.AttributeName = "Fill as Lines";
  return last;
}

void StrokeTextToOutlineLines(const std::shared_ptr<IPCB_Text>& aText,
                              TBoardOutlineObjectList& aList)
{
  if (!aText)
    return;
  auto strokes = aText->ConvertToStrokeArray();
  if (strokes && strokes->GetState_Count() > 0)
  {
    const double width = aText->GetState_Width();
    const int count = strokes->GetState_Count();
    // Stroke records are numbered from 1 up to and including the count, unlike contour points and
    // holes, which start at 0.
    for (int i = 1; i <= count; ++i)
    {
      const TStrokeRecord stroke = strokes->GetState_StrokeRecord(i);
      const int index = aList.AddLine(stroke.x1, stroke.y1, stroke.x2, stroke.y2);
      // AddLine takes only coordinates, so the stroke width is set afterwards through the index it
      // returned.
      aList.Items(index)->WidthOrHeight = width;
    }
  }
  // The test covers the whole list, so a list with earlier elements is renamed even when this text
  // gave no strokes.
  if (aList.Count() > 0)
    aList.AttributeName = "Stroke Text";
}

int TrueTypeTextToOutlineObject(const std::shared_ptr<IPCB_Text>& aText,
                                TBoardOutlineObjectList& aList)
{
  if (!aText)
    return -1;
  const double x = aText->GetState_XLocation();
  const double y = aText->GetState_YLocation();
  // A text has a single position, which fills the start, end and centre fields alike; its rotation
  // goes into the start angle.
  auto obj = NewElement(etText, x, y, x, y, x, y, 0, aText->GetState_Rotation(), 0);
  obj->Comment = aText->GetState_Text();
  obj->FontName = aText->GetState_FontName();
  obj->LayerName = GetCurrentBoardLayerName(aText->GetState_V7Layer());
  if (aText->GetState_UseTTFonts())
  {
    obj->WidthOrHeight = aText->GetState_TTFTextWidth();
    obj->TextHeight = aText->GetState_TTFTextHeight();
    obj->IsTtFont = true;
  }
  else
  {
    obj->WidthOrHeight = aText->GetState_Width();
    obj->TextHeight = aText->GetState_Size();
    // Must come after the general assignment above, since it replaces the host's font name for
    // stroke-font texts.
    obj->FontName = cSketchStrokeFontName;
  }
  obj->TextIsBold = aText->GetState_Bold();
  obj->TextIsItalic = aText->GetState_Italic();
  aList.AttributeName = "Sketch Text";
  return aList.Add(obj);
}

void ContourToOutlineObjects(const std::shared_ptr<IPCB_Contour>& aContour,
                             TBoardOutlineObjectList& aList)
{
  if (!aContour)
    return;
  // Regions are appended one after another to a layer's list: only what this contour added is
  // counted.
  const int First = aList.Count();
  AppendContourLines(*aContour, aList);
  aList.CountElementsFrom(First);
}

void ContourToOutlineList(const std::shared_ptr<IPCB_Contour>& aContour, TOutlineLists& aLists)
{
  if (!aContour)
    return;
  // Each contour gets a list of its own, unlike ContourToOutlineObjects, which extends the
  // caller's list.
  auto list = std::make_shared<TBoardOutlineObjectList>();
  AppendContourLines(*aContour, *list);
  if (list->Count() == 0)
    return;
  // The joints are settled before the counting, so the counting works on the geometry that is
  // handed over.
  list->CloseGapsForShape();
  list->CountElements();
  aLists.Add(list);
}

void RegionToOutlineObjects(const std::shared_ptr<IPCB_Region>& aRegion,
                            TBoardOutlineObjectList& aList)
{
  if (!aRegion)
    return;
  // The main contour goes first so that its lines precede those of the holes; nothing in the
  // elements marks where one contour ends.
  ContourToOutlineObjects(aRegion->GetMainContour(), aList);
  const int holes = aRegion->GetHoleCount();
  for (int i = 0; i < holes; ++i)
    ContourToOutlineObjects(aRegion->GetHoleContour(i), aList);
  if (aList.Count() > 0)
    aList.AttributeName = "Region";
}

void RegionToOutlineLists(const std::shared_ptr<IPCB_Region>& aRegion, TOutlineLists& aLists)
{
  if (!aRegion)
    return;
  // A contour without points adds no list, so a position in aLists matches a contour number only
  // when none of them is empty.
  ContourToOutlineList(aRegion->GetMainContour(), aLists);
  const int holes = aRegion->GetHoleCount();
  for (int i = 0; i < holes; ++i)
    ContourToOutlineList(aRegion->GetHoleContour(i), aLists);
}

void GeometricPolygonToOutlineLists(const std::shared_ptr<IPCB_GeometricPolygon>& aPolygon,
                                    TOutlineLists& aLists)
{
  if (!aPolygon)
    return;
  const int count = aPolygon->GetState_Count();
  for (int i = 0; i < count; ++i)
    ContourToOutlineList(aPolygon->Contour(i), aLists);
}

void ShowContourData(const std::shared_ptr<IPCB_Contour>& aContour, double aX, double aY)
{
  TBoardOutlineObjectList list;
  list.ListName = "Contour Data";
  ContourToOutlineObjects(aContour, list);
  // The move comes before the scaling, so aX and aY are host units like the contour's points. Both
  // steps change only the local list, never the contour.
  list.AddOffsetToList(aX, aY);
  list.ApplyFactor(cMilsPerHostUnit);
  list.ShowOutlineObjects();
}
