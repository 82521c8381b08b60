// The substitute PCB editor's polygon pour on the Clipper library. Obstacles are built at their
// grown size with their vertices on the grown curve (tracks, arcs, pads, vias, fills); regions
// are grown by an offset with round joins. The pour is the outline minus their union.
#include "platform/host/sim/SimPolygonPour.h"

#include "platform/host/sim/SimPcbBoard.h"
#include "platform/host/sim/SimPcbRegions.h"
#include "platform/host/sim/SimPcbRules.h"
#include "platform/rtl/SysUtils.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace
{

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

constexpr double cPi = std::numbers::pi;

struct TPoint
{
  double X = 0, Y = 0;
};

/// What every obstacle of one pour is grown with.
struct TGrowth
{
  /// The clearance, host units.
  double Gap = 0;
  /// Largest distance of a chord from its curve, host units (at least 1).
  double Tolerance = 1;
};

IntPoint ToPoint(double aX, double aY)
{
  return IntPoint(Round(aX), Round(aY));
}

void Push(Path& aPath, const IntPoint& aPoint)
{
  if (aPath.empty() || aPath.back() != aPoint)
    aPath.push_back(aPoint);
}

/// Drops a closing point that repeats the first.
void CloseUp(Path& aPath)
{
  while (aPath.size() > 1 && aPath.back() == aPath.front())
    aPath.pop_back();
}

/// Chords for a sweep of aSweep radians at aRadius: each strays at most aTolerance from the curve,
/// and a full circle gets at least 4.
int ChordCount(double aRadius, double aSweep, double aTolerance)
{
  const double maxStep = aTolerance >= aRadius ? cPi : 2.0 * std::acos(1.0 - aTolerance / aRadius);
  double count = std::max(std::ceil(aSweep / maxStep - 1e-9), std::ceil(aSweep / (cPi / 2) - 1e-9));
  count = std::min(count, std::ceil(cMaxChordsPerCircle * aSweep / (2 * cPi)));
  return std::max(1, static_cast<int>(count));
}

/// Points of an arc about (aCx, aCy) from angle aStart over aSweep radians (negative: clockwise),
/// both ends included.
void AddArc(Path& aPath, double aCx, double aCy, double aRadius, double aStart, double aSweep,
            const TGrowth& aGrowth)
{
  const int count = ChordCount(aRadius, std::fabs(aSweep), aGrowth.Tolerance);
  for (int k = 0; k <= count; ++k)
  {
    const double angle = aStart + aSweep * k / count;
    Push(aPath, ToPoint(aCx + aRadius * std::cos(angle), aCy + aRadius * std::sin(angle)));
  }
}

Path Circle(double aCx, double aCy, double aRadius, const TGrowth& aGrowth)
{
  Path path;
  const int count = ChordCount(aRadius, 2 * cPi, aGrowth.Tolerance);
  for (int k = 0; k < count; ++k)
  {
    const double angle = 2 * cPi * k / count;
    Push(path, ToPoint(aCx + aRadius * std::cos(angle), aCy + aRadius * std::sin(angle)));
  }
  CloseUp(path);
  return path;
}

/// The convex core (a point, a segment or a convex polygon) grown by aRadius: its edges moved out
/// by the radius and joined by arcs about its corners, so that every vertex lies on the grown
/// curve.
Path RoundedConvex(std::vector<TPoint> aCore, double aRadius, const TGrowth& aGrowth)
{
  // Repeated corners say nothing; the corners run counter-clockwise.
  std::vector<TPoint> core;
  for (const TPoint& p : aCore)
    if (core.empty() || std::hypot(p.X - core.back().X, p.Y - core.back().Y) > 1e-9)
      core.push_back(p);
  while (core.size() > 1 &&
         std::hypot(core.back().X - core.front().X, core.back().Y - core.front().Y) <= 1e-9)
    core.pop_back();
  if (core.empty())
    return {};
  double area = 0;
  for (size_t i = 0; i < core.size(); ++i)
  {
    const TPoint& a = core[i];
    const TPoint& b = core[(i + 1) % core.size()];
    area += a.X * b.Y - b.X * a.Y;
  }
  if (area < 0)
    std::reverse(core.begin(), core.end());
  if (aRadius <= 0)
  {
    Path path;
    if (core.size() >= 3)
      for (const TPoint& p : core)
        Push(path, ToPoint(p.X, p.Y));
    CloseUp(path);
    return path;
  }
  if (core.size() == 1)
    return Circle(core[0].X, core[0].Y, aRadius, aGrowth);
  Path path;
  const size_t n = core.size();
  for (size_t i = 0; i < n; ++i)
  {
    const TPoint& prev = core[(i + n - 1) % n];
    const TPoint& here = core[i];
    const TPoint& next = core[(i + 1) % n];
    // Outward normals of the edges into and out of the corner (right of the direction of travel).
    const double in = std::atan2(here.Y - prev.Y, here.X - prev.X) - cPi / 2;
    const double out = std::atan2(next.Y - here.Y, next.X - here.X) - cPi / 2;
    double sweep = std::fmod(out - in, 2 * cPi);
    if (sweep < 0)
      sweep += 2 * cPi;
    if (sweep > 2 * cPi - 1e-12)
      sweep = 0;
    AddArc(path, here.X, here.Y, aRadius, in, sweep, aGrowth);
  }
  CloseUp(path);
  return path;
}

TPoint Turned(double aX, double aY, double aCx, double aCy, double aDegrees)
{
  const double c = std::cos(aDegrees * cPi / 180), s = std::sin(aDegrees * cPi / 180);
  return {aCx + aX * c - aY * s, aCy + aX * s + aY * c};
}

void AddTrack(TSimTrack& aTrack, const TGrowth& aGrowth, Paths& aOut)
{
  aOut.push_back(RoundedConvex(
      {{double(aTrack.X1), double(aTrack.Y1)}, {double(aTrack.X2), double(aTrack.Y2)}},
      aTrack.Width / 2.0 + aGrowth.Gap, aGrowth));
}

/// A round-capped arc grown by the gap: an annular sector with a half disc on each end.
void AddArcObstacle(TSimArc& aArc, const TGrowth& aGrowth, Paths& aOut)
{
  const double cx = aArc.CenterX, cy = aArc.CenterY, r = aArc.Radius;
  const double half = aArc.LineWidth / 2.0 + aGrowth.Gap;
  const double outer = r + half, inner = r - half;
  if (std::fabs(aArc.EndAngle - aArc.StartAngle) >= 360.0)
  {
    aOut.push_back(Circle(cx, cy, outer, aGrowth));
    if (inner > 0)
    {
      aOut.push_back(Circle(cx, cy, inner, aGrowth));
      ClipperLib::ReversePath(aOut.back());
    }
    return;
  }
  double sweep = NormalizeAngle(aArc.EndAngle - aArc.StartAngle);
  if (sweep == 0)
    sweep = 360;
  const double a0 = aArc.StartAngle * cPi / 180, a1 = a0 + sweep * cPi / 180;
  const double sx = cx + r * std::cos(a0), sy = cy + r * std::sin(a0);
  const double ex = cx + r * std::cos(a1), ey = cy + r * std::sin(a1);
  if (inner <= 0)
  {
    // The grown arc covers its centre: the sector from the centre plus a disc on each end.
    Path sector;
    Push(sector, ToPoint(cx, cy));
    AddArc(sector, cx, cy, outer, a0, a1 - a0, aGrowth);
    CloseUp(sector);
    aOut.push_back(sector);
    aOut.push_back(Circle(sx, sy, half, aGrowth));
    aOut.push_back(Circle(ex, ey, half, aGrowth));
    return;
  }
  Path path;
  AddArc(path, cx, cy, outer, a0, a1 - a0, aGrowth);
  AddArc(path, ex, ey, half, a1, cPi, aGrowth);
  AddArc(path, cx, cy, inner, a1, a0 - a1, aGrowth);
  AddArc(path, sx, sy, half, a0 + cPi, cPi, aGrowth);
  CloseUp(path);
  aOut.push_back(path);
}

/// A pad's copper on the layer, grown: rounds and oblongs about their centre line, rectangles and
/// octagons about their corners, rounded rectangles about their corner centres.
void AddPad(TSimPad& aPad, TV7_Layer aLayer, const TGrowth& aGrowth, Paths& aOut)
{
  const double x = aPad.GetState_XStackSizeOnLayer(aLayer),
               y = aPad.GetState_YStackSizeOnLayer(aLayer);
  const TShape shape = aPad.GetState_StackShapeOnLayer(aLayer);
  if (x <= 0 || y <= 0 || shape == eNoShape)
    return;
  std::vector<TPoint> core;
  double radius = aGrowth.Gap;
  auto corners = [&](double aHalfX, double aHalfY) {
    core = {{aHalfX, -aHalfY}, {aHalfX, aHalfY}, {-aHalfX, aHalfY}, {-aHalfX, -aHalfY}};
  };
  switch (shape)
  {
  case eRectangular:
  case eRotatedRectShape:
    corners(x / 2, y / 2);
    break;
  case eOctagonal:
  {
    const double c = std::min(x, y) * cOctagonCut, hx = x / 2, hy = y / 2;
    core = {{hx, -hy + c}, {hx, hy - c},   {hx - c, hy},   {-hx + c, hy},
            {-hx, hy - c}, {-hx, -hy + c}, {-hx + c, -hy}, {hx - c, -hy}};
    break;
  }
  case eRoundRectShape:
  {
    const double corner = std::min(x, y) * cRoundRectCornerRadius;
    corners(x / 2 - corner, y / 2 - corner);
    radius += corner;
    break;
  }
  default:
  {
    // Round (a circle when square) and oblong: a segment along the long side, grown by half the
    // short side.
    const double half = std::fabs(x - y) / 2;
    core = x >= y ? std::vector<TPoint>{{-half, 0}, {half, 0}}
                  : std::vector<TPoint>{{0, -half}, {0, half}};
    radius += std::min(x, y) / 2;
    break;
  }
  }
  for (TPoint& p : core)
    p = Turned(p.X, p.Y, aPad.X, aPad.Y, aPad.Rotation);
  aOut.push_back(RoundedConvex(core, radius, aGrowth));
}

void AddFill(TSimFill& aFill, const TGrowth& aGrowth, Paths& aOut)
{
  const double w = double(aFill.X2) - aFill.X1, h = double(aFill.Y2) - aFill.Y1;
  std::vector<TPoint> core;
  for (auto [dx, dy] : {std::pair{0.0, 0.0}, {w, 0.0}, {w, h}, {0.0, h}})
    core.push_back(Turned(dx, dy, aFill.X1, aFill.Y1, aFill.Rotation));
  aOut.push_back(RoundedConvex(core, aGrowth.Gap, aGrowth));
}

Path ContourPath(const std::vector<TLocation>& aPoints)
{
  Path path;
  for (const TLocation& p : aPoints)
    Push(path, IntPoint(p.X, p.Y));
  CloseUp(path);
  return path;
}

/// A region's area (main contour minus holes) grown by an offset with round joins.
void AddRegion(TSimRegion& aRegion, const TGrowth& aGrowth, Paths& aOut)
{
  ClipperLib::Clipper clipper;
  if (!clipper.AddPath(ContourPath(aRegion.Main->Points), ClipperLib::ptSubject, true))
    return;
  for (const auto& hole : aRegion.Holes)
    clipper.AddPath(ContourPath(hole->Points), ClipperLib::ptClip, true);
  Paths area;
  clipper.Execute(ClipperLib::ctDifference, area, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  if (aGrowth.Gap <= 0)
  {
    aOut.insert(aOut.end(), area.begin(), area.end());
    return;
  }
  ClipperLib::ClipperOffset offset;
  offset.ArcTolerance = aGrowth.Tolerance;
  offset.AddPaths(area, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
  Paths grown;
  offset.Execute(grown, aGrowth.Gap);
  aOut.insert(aOut.end(), grown.begin(), grown.end());
}

bool SameNet(const std::shared_ptr<IPCB_Net>& aA, const std::shared_ptr<IPCB_Net>& aB)
{
  if (!aA || !aB)
    return false;
  return aA == aB || SameText(aA->GetState_Name(), aB->GetState_Name());
}

/// The obstacle's grown shape, or nothing when the object is none: a polygon, a pour child, an
/// object off the layer, a text, a cut-out or cavity, a pad or via without copper there, or an
/// object of the polygon's net poured over.
void AddObstacle(TSimPrimitive& aObject, TSimPolygon& aPolygon, const TGrowth& aGrowth, Paths& aOut)
{
  if (aObject.Kind == ePolyObject || aObject.Kind == eSplitPlaneObject || aObject.IsPourChild())
    return;
  const TV7_Layer layer = aPolygon.Layer;
  if (aObject.Net && aPolygon.PourOver && SameNet(aObject.Net, aPolygon.Net))
    return;
  switch (aObject.Kind)
  {
  case eTrackObject:
    if (auto* track = dynamic_cast<TSimTrack*>(&aObject); track && track->Layer == layer)
      AddTrack(*track, aGrowth, aOut);
    break;
  case eArcObject:
    if (auto* arc = dynamic_cast<TSimArc*>(&aObject); arc && arc->Layer == layer)
      AddArcObstacle(*arc, aGrowth, aOut);
    break;
  case ePadObject:
    if (auto* pad = dynamic_cast<TSimPad*>(&aObject);
        pad && (pad->Layer == layer || pad->Layer == MultiLayerV7()))
      AddPad(*pad, layer, aGrowth, aOut);
    break;
  case eViaObject:
    if (auto* via = dynamic_cast<TSimVia*>(&aObject))
      if (const TCoord size = via->GetState_SizeOnLayer(layer); size > 0)
        aOut.push_back(Circle(via->X, via->Y, size / 2.0 + aGrowth.Gap, aGrowth));
    break;
  case eFillObject:
    if (auto* fill = dynamic_cast<TSimFill*>(&aObject); fill && fill->Layer == layer)
      AddFill(*fill, aGrowth, aOut);
    break;
  case eRegionObject:
    if (auto* region = dynamic_cast<TSimRegion*>(&aObject);
        region && region->Layer == layer &&
        (region->RegionKind == eRegionKind_Copper || region->RegionKind == eRegionKind_NamedRegion))
      AddRegion(*region, aGrowth, aOut);
    break;
  default:
    break;
  }
}

TCoordRect Grown(const TCoordRect& aRect, int64_t aBy)
{
  auto clamp = [](int64_t aValue)
  {
    return static_cast<TCoord>(std::clamp<int64_t>(aValue, std::numeric_limits<TCoord>::min(),
                                                   std::numeric_limits<TCoord>::max()));
  };
  return {clamp(aRect.left - aBy), clamp(aRect.bottom - aBy), clamp(aRect.right + aBy),
          clamp(aRect.top + aBy)};
}

/// The grown obstacles that may meet the polygon's outline.
Paths Obstacles(TSimPolygon& aPolygon)
{
  Paths obstacles;
  auto board = aPolygon.IsOnBoard() ? aPolygon.OwnerBoard.lock() : nullptr;
  if (!board || aPolygon.PointCount <= 0)
    return obstacles;
  TGrowth growth;
  growth.Gap = PourClearance(*board);
  growth.Tolerance = std::max<double>(aPolygon.ArcApproximation, 1.0);
  const TCoordRect area =
      Grown(NormalizeRect(aPolygon.BoundingRectangle()), static_cast<int64_t>(growth.Gap) + 1);
  for (const auto& object : board->ObjectsInArea(area))
    AddObstacle(*object, aPolygon, growth, obstacles);
  std::erase_if(obstacles, [](const Path& aPath) { return aPath.size() < 3; });
  return obstacles;
}

std::vector<TLocation> ToLocations(const Path& aPath)
{
  std::vector<TLocation> points;
  points.reserve(aPath.size());
  for (const IntPoint& p : aPath)
    points.push_back({static_cast<TCoord>(p.X), static_cast<TCoord>(p.Y)});
  return points;
}

/// True when aRing runs through exactly the outline's points (repeats left out), in their order
/// or reversed, from any start.
bool SameRing(const Path& aRing, const Path& aOutline)
{
  if (aRing.size() != aOutline.size() || aRing.empty())
    return false;
  const size_t n = aRing.size();
  const auto start = std::find(aOutline.begin(), aOutline.end(), aRing[0]);
  if (start == aOutline.end())
    return false;
  const size_t offset = static_cast<size_t>(start - aOutline.begin());
  for (bool forward : {true, false})
  {
    bool same = true;
    for (size_t i = 0; i < n && same; ++i)
      same = aRing[i] == aOutline[forward ? (offset + i) % n : (offset + n - i) % n];
    if (same)
      return true;
  }
  return false;
}

/// Pieces of the pour tree below an outer boundary (its holes, then the islands in them).
void CollectPieces(const ClipperLib::PolyNode& aOuter, int64_t aThreshold,
                   std::vector<std::pair<TPourPiece, const Path*>>& aPieces)
{
  TPourPiece piece;
  piece.Outer = ToLocations(aOuter.Contour);
  double area = std::fabs(ClipperLib::Area(aOuter.Contour));
  for (const ClipperLib::PolyNode* hole : aOuter.Childs)
  {
    piece.Holes.push_back(ToLocations(hole->Contour));
    area -= std::fabs(ClipperLib::Area(hole->Contour));
  }
  if (area >= static_cast<double>(aThreshold))
    aPieces.push_back({std::move(piece), &aOuter.Contour});
  for (const ClipperLib::PolyNode* hole : aOuter.Childs)
    for (const ClipperLib::PolyNode* island : hole->Childs)
      CollectPieces(*island, aThreshold, aPieces);
}

} // namespace

TCoord PourClearance(TSimBoard& aBoard)
{
  bool any = false;
  TCoord gap = cDefaultPourClearance;
  for (const auto& object : aBoard.Objects())
  {
    if (object->Kind != eRuleObject)
      continue;
    auto* rule = dynamic_cast<TSimClearanceRule*>(object.get());
    if (!rule || !SameText(rule->Scope1, "All") || !SameText(rule->Scope2, "All"))
      continue;
    gap = any ? std::min(gap, rule->Gap) : rule->Gap;
    any = true;
  }
  return gap;
}

std::vector<std::vector<TLocation>> PourObstacleOutlines(TSimPolygon& aPolygon)
{
  std::vector<std::vector<TLocation>> outlines;
  for (const Path& path : Obstacles(aPolygon))
    outlines.push_back(ToLocations(path));
  return outlines;
}

std::vector<TPourPiece> PourPieces(TSimPolygon& aPolygon)
{
  std::vector<TLocation> outline = OutlinePoints(aPolygon.Segments, aPolygon.PointCount);
  if (outline.empty())
    return {};
  const Paths obstacles = Obstacles(aPolygon);
  const Path outlinePath = ContourPath(outline);
  ClipperLib::Clipper clipper;
  clipper.PreserveCollinear(true);
  // Without an obstacle in reach, or without an area to pour, the piece is the outline itself.
  if (obstacles.empty() || !clipper.AddPath(outlinePath, ClipperLib::ptSubject, true))
    return {TPourPiece{std::move(outline), {}}};
  clipper.AddPaths(obstacles, ClipperLib::ptClip, true);
  ClipperLib::PolyTree tree;
  clipper.Execute(ClipperLib::ctDifference, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  std::vector<std::pair<TPourPiece, const Path*>> found;
  for (const ClipperLib::PolyNode* outer : tree.Childs)
    CollectPieces(*outer, aPolygon.IslandAreaThreshold, found);
  std::vector<TPourPiece> pieces;
  pieces.reserve(found.size());
  bool kept = false;
  for (auto& [piece, contour] : found)
  {
    // An outer boundary that no obstacle touched is the outline: it keeps the outline's points in
    // their order.
    if (!kept && SameRing(*contour, outlinePath))
    {
      piece.Outer = outline;
      kept = true;
    }
    pieces.push_back(std::move(piece));
  }
  return pieces;
}
