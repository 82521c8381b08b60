// The substitute PCB editor's regions, polygons and split planes.
#include "platform/host/sim/SimPcbRegions.h"

#include "platform/host/sim/SimCoord.h"
#include "platform/host/sim/SimPcb.h"
#include "platform/host/sim/SimPcbBoard.h"
#include "platform/host/sim/SimPolygonPour.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

/// Largest sweep of one straight piece when a pour strokes an arc of its outline (degrees).
constexpr double cPourArcStep = 10.0;

// Segment angles are stored in degrees, while std::cos and std::sin take radians.
double Radians(double aDegrees)
{
  return aDegrees * std::numbers::pi / 180.0;
}

// The first point replaces the rectangle outright, so the zeros it started with never count as a
// point. For example, (500, 700) gives left 500, bottom 700, right 500, top 700; a following (200,
// 900) gives left 200, bottom 700, right 500, top 900.
void Widen(TCoordRect& aRect, bool& aAny, TCoord aX, TCoord aY)
{
  if (!aAny)
  {
    aRect = {aX, aY, aX, aY};
    aAny = true;
    return;
  }
  aRect = {std::min(aRect.left, aX), std::min(aRect.bottom, aY), std::max(aRect.right, aX),
           std::max(aRect.top, aY)};
}

/// The counter-clockwise sweep from aStart to aEnd in (0, 360].
double Sweep(double aStart, double aEnd)
{
  double sweep = NormalizeAngle(aEnd - aStart);
  // Angles a full turn apart, such as 0 and 360, mean a whole circle. Equal angles keep a sweep of
  // 0.
  if (sweep == 0 && aEnd != aStart)
    sweep = 360;
  return sweep;
}

} // namespace

// ---- contour

void TSimContour::Changed()
{
  // The link is weak because the owner holds the contour; a strong one would keep both alive
  // forever. A contour that no region has adopted yet changes without telling anyone.
  if (auto owner = Owner.lock())
    owner->Changed();
}

void TSimContour::SetState_Count(int aCount)
{
  // A negative count empties the contour; unclamped, the cast would turn it into a huge size.
  // Shrinking drops points from the end.
  Points.resize(static_cast<size_t>(std::max(aCount, 0)));
  Changed();
}

TCoord TSimContour::GetState_PointX(int aIndex)
{
  // An index out of range reads as 0, which is also a valid coordinate, so callers have to check
  // the count to tell them apart.
  return aIndex >= 0 && aIndex < GetState_Count() ? Points[aIndex].X : 0;
}

TCoord TSimContour::GetState_PointY(int aIndex)
{
  return aIndex >= 0 && aIndex < GetState_Count() ? Points[aIndex].Y : 0;
}

void TSimContour::SetState_PointX(int aIndex, TCoord aValue)
{
  // Writes out of range are dropped and do not grow the contour; SetState_Count has to make room
  // first.
  if (aIndex < 0 || aIndex >= GetState_Count())
    return;
  Points[aIndex].X = aValue;
  Changed();
}

void TSimContour::SetState_PointY(int aIndex, TCoord aValue)
{
  if (aIndex < 0 || aIndex >= GetState_Count())
    return;
  Points[aIndex].Y = aValue;
  Changed();
}

void TSimContour::MoveBy(TCoord aDx, TCoord aDy)
{
  // The owner is not told here. The region shifts all its contours and then reports a single
  // change.
  for (auto& point : Points)
    point.X += aDx, point.Y += aDy;
}

void TSimContour::MirrorAbout(TCoord aX0)
{
  // Reflects in the vertical line x = aX0: with aX0 = 100, a point at 30 lands on 170. The order
  // of the points stays, so the winding direction flips.
  for (auto& point : Points)
    point.X = 2 * aX0 - point.X;
}

void TSimContour::RotateAbout(TCoord aX, TCoord aY, double aAngle)
{
  for (auto& point : Points)
    RotatePoint(point.X, point.Y, aX, aY, aAngle);
}

void TSimContour::AddToRect(TCoordRect& aRect, bool& aAny) const
{
  // A contour without points leaves both the rectangle and the flag as they were.
  for (const auto& point : Points)
    Widen(aRect, aAny, point.X, point.Y);
}

std::shared_ptr<IPCB_Contour> TSimGeometricPolygon::Contour(int aIndex)
{
  return aIndex >= 0 && aIndex < GetState_Count() ? Contours[aIndex] : nullptr;
}

// ---- outline segments

void AddSegmentsToRect(const std::vector<TPolySegment>& aSegments, int aCount, TCoordRect& aRect,
                       bool& aAny)
{
  // Callers pass the point count, which leaves out the closing record stored after the last
  // vertex. The vector's size caps it in case fewer records exist.
  const int count = std::min(aCount, static_cast<int>(aSegments.size()));
  for (int i = 0; i < count; ++i)
  {
    const TPolySegment& s = aSegments[i];
    Widen(aRect, aAny, s.vx, s.vy);
    if (s.Kind != ePolySegmentArc)
      continue;
    // The arc's end points and the axis extremes its counter-clockwise sweep passes.
    const double sweep = Sweep(s.Angle1, s.Angle2);
    for (double angle : {s.Angle1, s.Angle1 + sweep})
      Widen(aRect, aAny, RoundCoord(s.cx + s.Radius * std::cos(Radians(angle))),
            RoundCoord(s.cy + s.Radius * std::sin(Radians(angle))));
    for (int quadrant = 0; quadrant < 4; ++quadrant)
    {
      // The normalised difference is how far the sweep must run from the start to reach this axis.
      // For an arc from 45 to 135 degrees the sweep is 90: the axis at 90 lies 45 away and counts,
      // while the axis at 180 lies 135 away and is skipped.
      if (NormalizeAngle(quadrant * 90.0 - s.Angle1) > sweep)
        continue;
      // Centre and radius summed in 64 bits: near the range's ends the sum passes it.
      const int64_t cx = s.cx, cy = s.cy, r = s.Radius;
      const TCoord x = ClampCoord(quadrant == 0 ? cx + r : quadrant == 2 ? cx - r : cx);
      const TCoord y = ClampCoord(quadrant == 1 ? cy + r : quadrant == 3 ? cy - r : cy);
      Widen(aRect, aAny, x, y);
    }
  }
}

std::vector<TLocation> OutlinePoints(const std::vector<TPolySegment>& aSegments, int aCount)
{
  std::vector<TLocation> points;
  const int count = std::min(aCount, static_cast<int>(aSegments.size()));
  for (int i = 0; i < count; ++i)
  {
    const TPolySegment& s = aSegments[i];
    points.push_back({s.vx, s.vy});
    if (s.Kind != ePolySegmentArc)
      continue;
    const double sweep = Sweep(s.Angle1, s.Angle2);
    // Rounding up keeps each step within the limit: a sweep of 25 degrees gives 3 steps of about
    // 8.3 degrees, hence two points between the ends.
    const int steps = std::max(1, static_cast<int>(std::ceil(sweep / cPourArcStep)));
    // The vertex is the arc's start; the points in between follow the sweep, the end is the next
    // vertex.
    for (int k = 1; k < steps; ++k)
    {
      const double angle = Radians(s.Angle1 + sweep * k / steps);
      points.push_back({RoundCoord(s.cx + s.Radius * std::cos(angle)),
                        RoundCoord(s.cy + s.Radius * std::sin(angle))});
    }
  }
  return points;
}

void MoveSegments(std::vector<TPolySegment>& aSegments, TCoord aDx, TCoord aDy)
{
  for (auto& s : aSegments)
  {
    s.vx += aDx, s.vy += aDy;
    // Only arcs use the centre. Their angles and radius do not depend on position and stay as they
    // are.
    if (s.Kind == ePolySegmentArc)
      s.cx += aDx, s.cy += aDy;
  }
}

void RotateSegments(std::vector<TPolySegment>& aSegments, TCoord aX, TCoord aY, double aAngle)
{
  for (auto& s : aSegments)
  {
    RotatePoint(s.vx, s.vy, aX, aY, aAngle);
    if (s.Kind != ePolySegmentArc)
      continue;
    RotatePoint(s.cx, s.cy, aX, aY, aAngle);
    // The difference is taken before Angle1 is overwritten and added back without normalising, so
    // Angle2 may pass 360. A full circle from 0 to 360 turned by 90 becomes 90 to 450; normalising
    // both ends would make them equal, and Sweep would return 0.
    const double sweep = s.Angle2 - s.Angle1;
    s.Angle1 = NormalizeAngle(s.Angle1 + aAngle);
    s.Angle2 = s.Angle1 + sweep;
  }
}

// ---- region

TSimRegion::TSimRegion() : TSimPrimitive(eRegionObject, {}), Main(std::make_shared<TSimContour>())
{
}

// The owner is set when a contour is handed out, not in the constructor, because shared_from_this
// works only once a shared_ptr holds the region. Regions must therefore be created through one, as
// with std::make_shared.
std::shared_ptr<TSimContour> TSimRegion::Adopt(const std::shared_ptr<TSimContour>& aContour)
{
  aContour->Owner = std::static_pointer_cast<TSimPrimitive>(shared_from_this());
  return aContour;
}

TCoordRect TSimRegion::BoundingRectangle()
{
  TCoordRect rect{};
  bool any = false;
  Main->AddToRect(rect, any);
  return rect;
}

std::shared_ptr<IPCB_Contour> TSimRegion::GetMainContour()
{
  // Adopting on every request makes sure that edits through the returned contour reach the
  // region's Changed.
  return Adopt(Main);
}

std::shared_ptr<IPCB_Contour> TSimRegion::GetHoleContour(int aIndex)
{
  if (aIndex < 0)
    return nullptr;
  // Asking for a hole creates it along with any missing ones before it. Index 2 on a region
  // without holes adds three empty contours, after which GetHoleCount returns 3 and IsSimpleRegion
  // is false.
  while (static_cast<int>(Holes.size()) <= aIndex)
    Holes.push_back(std::make_shared<TSimContour>());
  return Adopt(Holes[aIndex]);
}

std::shared_ptr<IPCB_Polygon> TSimRegion::Polygon()
{
  // Null for a region that belongs to no pour, including one that ClearPour has released.
  return OwnerPolygon.lock();
}

std::shared_ptr<IPCB_LayerStack> TSimRegion::LayerStack()
{
  if (LayerStackName.empty())
    return nullptr;
  if (const auto board = std::dynamic_pointer_cast<TSimBoard>(Board()); board && board->MasterStack)
    for (const auto& substack : board->MasterStack->Substacks_)
      if (substack && substack->Name == LayerStackName)
        return substack;
  // Reached without a board, without a master stack or without a matching name. Each call builds a
  // new object, so changes made to it are not seen by the next caller.
  auto detached = std::make_shared<TSimSubStack>();
  detached->Name = LayerStackName;
  return detached;
}

// Index 0 is the main contour and the holes follow from 1. The list is a snapshot, so later holes
// do not appear in it, but the contours are shared: editing one edits the region.
std::shared_ptr<IPCB_GeometricPolygon> TSimRegion::GeometricPolygon()
{
  auto polygon = std::make_shared<TSimGeometricPolygon>();
  polygon->Contours.push_back(Adopt(Main));
  for (const auto& hole : Holes)
    polygon->Contours.push_back(Adopt(hole));
  return polygon;
}

void TSimRegion::Invoke(int aDispatchId)
{
  // The id is recorded even without a context; only the script hit and the log entry need one.
  Invocations.push_back(aDispatchId);
  if (Ctx)
  {
    Ctx->Script.Hit("IPCB_Region.Invoke");
    Ctx->Log.Add("region-invoke", {IntToStr(aDispatchId), Name});
  }
}

void TSimRegion::MoveBy(TCoord aDx, TCoord aDy)
{
  Main->MoveBy(aDx, aDy);
  for (const auto& hole : Holes)
    hole->MoveBy(aDx, aDy);
  // Reported once, after the main contour and all holes have moved, so the owner's observers do
  // not see a half-moved region.
  Changed();
}

void TSimRegion::MirrorAbout(TCoord aX0)
{
  Main->MirrorAbout(aX0);
  for (const auto& hole : Holes)
    hole->MirrorAbout(aX0);
  Changed();
}

void TSimRegion::RotateAbout(TCoord aX, TCoord aY, double aAngle)
{
  Main->RotateAbout(aX, aY, aAngle);
  for (const auto& hole : Holes)
    hole->RotateAbout(aX, aY, aAngle);
  Changed();
}

void TSimRegion::SetMainPoints(const std::vector<TLocation>& aPoints)
{
  // Writing Points directly bypasses the contour's own notification, so the region reports the
  // change itself.
  Main->Points = aPoints;
  Changed();
}

void TSimRegion::AddHole(const std::vector<TLocation>& aPoints)
{
  // No change is reported here. The bounding rectangle comes from the main contour alone, so a
  // hole cannot alter it.
  Holes.push_back(std::make_shared<TSimContour>());
  Holes.back()->Points = aPoints;
}

// ---- polygon

TSimPolygon::TSimPolygon(TObjectId aKind) : TSimPrimitive(aKind, {}) {}

// The children are shared and can live on in other hands, while their link was set from this
// polygon's plain address. It has to be cleared before that address goes stale.
TSimPolygon::~TSimPolygon()
{
  for (const auto& piece : Pieces)
    piece->OwnerPolygon.ResetIf(this);
  for (const auto& line : PourLines)
    line->OwnerPolygon.ResetIf(this);
}

TCoordRect TSimPolygon::BoundingRectangle()
{
  TCoordRect rect{};
  bool any = false;
  AddSegmentsToRect(Segments, PointCount, rect, any);
  return rect;
}

void TSimPolygon::SetState_PointCount(int aCount)
{
  PointCount = std::max(aCount, 0);
  // One record more than the count holds the closing vertex: 4 points give 5 records, and index 4
  // is still valid for GetState_Segments and SetState_Segments.
  Segments.resize(static_cast<size_t>(PointCount) + 1);
  Changed();
}

TPolySegment TSimPolygon::GetState_Segments(int aIndex)
{
  return aIndex >= 0 && aIndex < static_cast<int>(Segments.size()) ? Segments[aIndex]
                                                                   : TPolySegment{};
}

void TSimPolygon::SetState_Segments(int aIndex, const TPolySegment& aSegment)
{
  if (aIndex < 0 || aIndex >= static_cast<int>(Segments.size()))
    return;
  // Changing the outline does not pour again; the pieces keep their old shape until Pour is
  // called.
  Segments[aIndex] = aSegment;
  Changed();
}

std::shared_ptr<IPCB_Region> TSimPolygon::GetState_Piece(int aIndex)
{
  return aIndex >= 0 && aIndex < GetState_PieceCount() ? Pieces[aIndex] : nullptr;
}

void TSimPolygon::MoveBy(TCoord aDx, TCoord aDy)
{
  // The whole vector moves, closing record included, so it stays on the first vertex. The children
  // are shifted as they are instead of being poured again.
  MoveSegments(Segments, aDx, aDy);
  for (const auto& child : PourChildren())
    child->MoveBy(aDx, aDy);
  Changed();
}

void TSimPolygon::RotateAbout(TCoord aX, TCoord aY, double aAngle)
{
  RotateSegments(Segments, aX, aY, aAngle);
  for (const auto& child : PourChildren())
    child->RotateAbout(aX, aY, aAngle);
  Changed();
}

std::vector<std::shared_ptr<TSimPrimitive>> TSimPolygon::PourChildren() const
{
  // The result holds its own shared pointers, so callers can go through it while Pieces and
  // PourLines are being changed.
  std::vector<std::shared_ptr<TSimPrimitive>> children(Pieces.begin(), Pieces.end());
  children.insert(children.end(), PourLines.begin(), PourLines.end());
  return children;
}

namespace
{

/// Ties a pour child to its polygon and puts it on the polygon's board.
void Adopt(TSimPolygon& aPolygon, const std::shared_ptr<TSimPrimitive>& aChild)
{
  aChild->OwnerPolygon = &aPolygon;
  aChild->InPolygon = true;
  // For a polygon that is not on a board, only the link and the flag are set here.
  if (aPolygon.IsOnBoard())
    if (auto board = aPolygon.OwnerBoard.lock())
      board->AddPCBObject(aChild);
}

} // namespace

void TSimPolygon::AddPiece(const std::shared_ptr<TSimRegion>& aRegion)
{
  Pieces.push_back(aRegion);
  Adopt(*this, aRegion);
}

void TSimPolygon::AddPourLine(const std::shared_ptr<TSimPrimitive>& aLine)
{
  PourLines.push_back(aLine);
  Adopt(*this, aLine);
}

void TSimPolygon::ClearPour()
{
  auto board = OnBoard ? OwnerBoard.lock() : nullptr;
  // This copy keeps the children alive after both lists are cleared and until the board has let go
  // of them.
  const auto old = PourChildren();
  Pieces.clear();
  PourLines.clear();
  for (const auto& child : old)
  {
    // The link and the flag go first, so the board removes a child that no longer belongs to the
    // polygon.
    child->OwnerPolygon.reset();
    child->InPolygon = false;
    if (board && child->IsOnBoard())
      board->RemovePCBObject(child);
  }
}

// Rebuilds the pour from the current outline and settings. The old children leave first, so
// PourPieces runs without them. A split plane takes its outline as one piece without holes; other
// kinds ask PourPieces. The pieces then become tracks for a hatch-less polygon and regions
// otherwise.
void TSimPolygon::Pour()
{
  ClearPour();
  std::vector<TPourPiece> pieces;
  if (Kind == eSplitPlaneObject)
    pieces.push_back({OutlinePoints(Segments, PointCount), {}});
  else
    pieces = PourPieces(*this);
  if (HatchStyle == ePolyNoHatch && Kind != eSplitPlaneObject)
  {
    // A hatch-less pour is drawn as tracks along every boundary of its pieces.
    auto stroke = [&](const std::vector<TLocation>& aContour)
    {
      for (size_t i = 0; i < aContour.size(); ++i)
      {
        const TLocation& a = aContour[i];
        // The modulo joins the last point to the first: four points give the tracks 0-1, 1-2, 2-3
        // and 3-0.
        const TLocation& b = aContour[(i + 1) % aContour.size()];
        // Skips zero-length tracks, which arise from repeated neighbouring points or a contour of
        // a single point.
        if (a.X == b.X && a.Y == b.Y)
          continue;
        auto track = std::static_pointer_cast<TSimTrack>(NewSimObject(eTrackObject));
        track->X1 = a.X, track->Y1 = a.Y, track->X2 = b.X, track->Y2 = b.Y;
        track->Width = TrackSize, track->Layer = Layer, track->Net = Net;
        // Added only once all fields are set, because this may put the track on the board at once.
        AddPourLine(track);
      }
    };
    for (const auto& piece : pieces)
    {
      stroke(piece.Outer);
      for (const auto& hole : piece.Holes)
        stroke(hole);
    }
    return;
  }
  for (auto& piece : pieces)
  {
    // A split plane without an outline still yields one empty piece; it must not become a region.
    if (piece.Outer.empty())
      continue;
    auto region = std::make_shared<TSimRegion>();
    region->Layer = Layer;
    region->Net = Net;
    region->Main->Points = std::move(piece.Outer);
    for (auto& hole : piece.Holes)
      region->AddHole(hole);
    AddPiece(region);
  }
}

TSimSplitPlane::TSimSplitPlane() : TSimPolygon(eSplitPlaneObject)
{
  // Only a default: addSplitPlane replaces the layer with its own argument.
  Layer = InternalPlaneV7(1);
  PolygonType = eSplitPlanePolygon;
}

std::shared_ptr<IPCB_Polygon> TSimSplitPlane::Polygon()
{
  // Shares ownership with the plane itself, so the plane must already be held by a shared_ptr.
  return std::static_pointer_cast<TSimSplitPlane>(shared_from_this());
}

// ---- builders

namespace
{

// Three vertices give a PointCount of 3 and four records, the last repeating the first vertex. The
// fields are written without reporting a change, so the builders call this before the polygon
// joins the board.
void SetLineOutline(TSimPolygon& aPolygon, const std::vector<TLocation>& aVertices)
{
  aPolygon.PointCount = static_cast<int>(aVertices.size());
  aPolygon.Segments.clear();
  for (const auto& vertex : aVertices)
    aPolygon.Segments.push_back({ePolySegmentLine, vertex.X, vertex.Y});
  TPolySegment closing;
  if (!aVertices.empty())
    closing.vx = aVertices.front().X, closing.vy = aVertices.front().Y;
  aPolygon.Segments.push_back(closing);
}

} // namespace

std::shared_ptr<TSimRegion> addRegion(TSimBoard& aBoard, const std::vector<TLocation>& aPoints,
                                      TV7_Layer aLayer, TRegionKind aKind)
{
  auto region = std::make_shared<TSimRegion>();
  region->Main->Points = aPoints;
  region->Layer = aLayer;
  region->RegionKind = aKind;
  // The region joins the board last, with its points and layer already in place.
  aBoard.AddPCBObject(region);
  return region;
}

std::shared_ptr<TSimPolygon> addPolygon(TSimBoard& aBoard, const std::vector<TLocation>& aVertices,
                                        TV7_Layer aLayer, const std::string& aNet)
{
  auto polygon = std::make_shared<TSimPolygon>();
  polygon->Layer = aLayer;
  if (!aNet.empty())
    polygon->Net = aBoard.addNet(aNet);
  SetLineOutline(*polygon, aVertices);
  // The polygon must be on the board before it pours; otherwise its new children would be linked
  // to it but not added to the board.
  aBoard.AddPCBObject(polygon);
  polygon->Pour();
  return polygon;
}

std::shared_ptr<TSimSplitPlane> addSplitPlane(TSimBoard& aBoard,
                                              const std::vector<TLocation>& aVertices,
                                              TV7_Layer aLayer, const std::string& aNet)
{
  auto plane = std::make_shared<TSimSplitPlane>();
  plane->Layer = aLayer;
  // An empty name leaves the plane's net at its default and adds no net to the board.
  if (!aNet.empty())
    plane->Net = aBoard.addNet(aNet);
  SetLineOutline(*plane, aVertices);
  aBoard.AddPCBObject(plane);
  plane->Pour();
  return plane;
}

namespace
{

/// Puts a pour line on the polygon's layer and net and adopts it.
template <class T>
std::shared_ptr<T> AdoptLine(TSimPolygon& aPolygon, std::shared_ptr<T> aLine)
{
  // Layer and net are copied before AddPourLine, which may hand the line to the board. Later
  // changes to the polygon's layer or net do not reach it through this copy.
  aLine->Layer = aPolygon.Layer;
  aLine->Net = aPolygon.Net;
  aPolygon.AddPourLine(aLine);
  return aLine;
}

} // namespace

// Adds to the existing pour without clearing it. The next Pour or ClearPour drops the track along
// with the other children.
std::shared_ptr<TSimTrack> addPourTrack(TSimPolygon& aPolygon, TCoord aX1, TCoord aY1, TCoord aX2,
                                        TCoord aY2, TCoord aWidth)
{
  auto track = std::static_pointer_cast<TSimTrack>(NewSimObject(eTrackObject));
  track->X1 = aX1, track->Y1 = aY1, track->X2 = aX2, track->Y2 = aY2, track->Width = aWidth;
  return AdoptLine(aPolygon, track);
}

std::shared_ptr<TSimArc> addPourArc(TSimPolygon& aPolygon, TCoord aXC, TCoord aYC, TCoord aRadius,
                                    double aStart, double aEnd, TCoord aWidth)
{
  auto arc = std::static_pointer_cast<TSimArc>(NewSimObject(eArcObject));
  arc->CenterX = aXC, arc->CenterY = aYC, arc->Radius = aRadius, arc->StartAngle = aStart,
  arc->EndAngle = aEnd, arc->LineWidth = aWidth;
  // The arc joins PourLines beside the tracks, so it moves and turns with the polygon.
  return AdoptLine(aPolygon, arc);
}
