// The substitute PCB editor's polygon pour on the Clipper library. Obstacles are built at their
// grown size with their vertices on the grown curve (tracks, arcs, pads, vias, fills); regions
// are grown by an offset with round joins. The pour is the outline minus their union.
#include "platform/host/sim/SimPolygonPour.h"

#include "platform/host/sim/SimPcbBoard.h"
#include "platform/host/sim/SimPcbRegions.h"
#include "platform/host/sim/SimPcbRules.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/SysUtils.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <unordered_map>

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

/// The grown obstacles that may meet the polygon's outline, one group of contours per object.
std::vector<Paths> Obstacles(TSimPolygon& aPolygon)
{
  std::vector<Paths> obstacles;
  auto board = aPolygon.IsOnBoard() ? aPolygon.OwnerBoard.lock() : nullptr;
  if (!board || aPolygon.PointCount <= 0)
    return obstacles;
  TGrowth growth;
  growth.Gap = PourClearance(*board);
  growth.Tolerance = std::max<double>(aPolygon.ArcApproximation, 1.0);
  const TCoordRect area =
      Grown(NormalizeRect(aPolygon.BoundingRectangle()), static_cast<int64_t>(growth.Gap) + 1);
  for (const auto& object : board->ObjectsInArea(area))
  {
    Paths group;
    AddObstacle(*object, aPolygon, growth, group);
    std::erase_if(group, [](const Path& aPath) { return aPath.size() < 3; });
    if (!group.empty())
      obstacles.push_back(std::move(group));
  }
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

/// A piece as Clipper paths while the pour is put together.
struct TPathPiece
{
  Path Outer;
  Paths Holes;
  /// Set when the outer is the polygon's own outline, kept in the outline's order.
  bool IsOutline = false;
};

/// Pieces of a pour tree below an outer boundary: the piece with its holes, then the islands in
/// them.
void CollectPieces(const ClipperLib::PolyNode& aOuter, std::vector<TPathPiece>& aPieces)
{
  TPathPiece piece;
  piece.Outer = aOuter.Contour;
  for (const ClipperLib::PolyNode* hole : aOuter.Childs)
    piece.Holes.push_back(hole->Contour);
  aPieces.push_back(std::move(piece));
  for (const ClipperLib::PolyNode* hole : aOuter.Childs)
    for (const ClipperLib::PolyNode* island : hole->Childs)
      CollectPieces(*island, aPieces);
}

struct TBox
{
  ClipperLib::cInt Left = 0, Bottom = 0, Right = 0, Top = 0;
  bool Meets(const TBox& aOther) const
  {
    return Left <= aOther.Right && aOther.Left <= Right && Bottom <= aOther.Top &&
           aOther.Bottom <= Top;
  }
};

TBox BoxOf(const Paths& aPaths)
{
  TBox box{
      std::numeric_limits<ClipperLib::cInt>::max(), std::numeric_limits<ClipperLib::cInt>::max(),
      std::numeric_limits<ClipperLib::cInt>::min(), std::numeric_limits<ClipperLib::cInt>::min()};
  for (const Path& path : aPaths)
    for (const IntPoint& p : path)
      box = {std::min(box.Left, p.X), std::min(box.Bottom, p.Y), std::max(box.Right, p.X),
             std::max(box.Top, p.Y)};
  return box;
}

/// The bare area inside a hole of a united group of obstacles: a pour piece of its own.
struct TIsland
{
  const Path* Contour;
  TBox Box;
  double Area;
  size_t Group;
  size_t Piece;
};

/// A hole of a united group becomes an island: the hole's boundary is its outer, the group's parts
/// inside it its holes, and their holes islands again.
void CollectIslands(const ClipperLib::PolyNode& aHole, size_t aGroup,
                    std::vector<TPathPiece>& aPieces, std::vector<TIsland>& aIslands)
{
  TPathPiece island;
  island.Outer = aHole.Contour;
  for (const ClipperLib::PolyNode* inner : aHole.Childs)
    island.Holes.push_back(inner->Contour);
  aIslands.push_back({&aHole.Contour, BoxOf({aHole.Contour}),
                      std::fabs(ClipperLib::Area(aHole.Contour)), aGroup, aPieces.size()});
  aPieces.push_back(std::move(island));
  for (const ClipperLib::PolyNode* inner : aHole.Childs)
    for (const ClipperLib::PolyNode* hole : inner->Childs)
      CollectIslands(*hole, aGroup, aPieces, aIslands);
}

/// The islands filed by the cells of a grid their boxes cover, for finding the one that holds a
/// group.
class TIslandIndex
{
public:
  explicit TIslandIndex(const std::vector<TIsland>& aIslands) : FIslands(aIslands)
  {
    double mean = 1;
    for (const TIsland& island : aIslands)
      mean += std::max(island.Box.Right - island.Box.Left, island.Box.Top - island.Box.Bottom) /
              static_cast<double>(aIslands.size());
    FCell = mean;
    for (size_t i = 0; i < aIslands.size(); ++i)
    {
      const TBox& box = aIslands[i].Box;
      const int64_t x1 = Cell(box.Left), x2 = Cell(box.Right), y1 = Cell(box.Bottom),
                    y2 = Cell(box.Top);
      if ((x2 - x1 + 1) * (y2 - y1 + 1) > 64)
      {
        FLarge.push_back(i);
        continue;
      }
      for (int64_t x = x1; x <= x2; ++x)
        for (int64_t y = y1; y <= y2; ++y)
          FCells[Key(x, y)].push_back(i);
    }
  }

  /// The piece of the smallest island of another group that holds the point and the box;
  /// SIZE_MAX when none does.
  size_t Smallest(const IntPoint& aPoint, const TBox& aBox, size_t aGroup) const
  {
    const TIsland* best = nullptr;
    auto consider = [&](size_t aIndex)
    {
      const TIsland& island = FIslands[aIndex];
      if (island.Group == aGroup || (best && best->Area <= island.Area) ||
          aBox.Left < island.Box.Left || aBox.Right > island.Box.Right ||
          aBox.Bottom < island.Box.Bottom || aBox.Top > island.Box.Top ||
          ClipperLib::PointInPolygon(aPoint, *island.Contour) != 1)
        return;
      best = &island;
    };
    if (auto it = FCells.find(Key(Cell(aPoint.X), Cell(aPoint.Y))); it != FCells.end())
      for (size_t i : it->second)
        consider(i);
    for (size_t i : FLarge)
      consider(i);
    return best ? best->Piece : SIZE_MAX;
  }

private:
  int64_t Cell(ClipperLib::cInt aValue) const
  {
    return static_cast<int64_t>(std::floor(static_cast<double>(aValue) / FCell));
  }
  static uint64_t Key(int64_t aX, int64_t aY)
  {
    return (static_cast<uint64_t>(static_cast<uint32_t>(aX)) << 32) | static_cast<uint32_t>(aY);
  }
  const std::vector<TIsland>& FIslands;
  double FCell = 1;
  std::unordered_map<uint64_t, std::vector<size_t>> FCells;
  std::vector<size_t> FLarge;
};

/// Groups of obstacles whose boxes meet, directly or through others (each group's members in
/// board order, the groups in the order of their first member). Boxes are filed in a grid, so
/// the grouping takes time in proportion to the obstacles.
std::vector<std::vector<size_t>> Clusters(const std::vector<TBox>& aBoxes)
{
  const size_t n = aBoxes.size();
  std::vector<size_t> parent(n);
  for (size_t i = 0; i < n; ++i)
    parent[i] = i;
  auto find = [&](size_t aIndex)
  {
    while (parent[aIndex] != aIndex)
      aIndex = parent[aIndex] = parent[parent[aIndex]];
    return aIndex;
  };
  auto join = [&](size_t aA, size_t aB)
  {
    if (!aBoxes[aA].Meets(aBoxes[aB]))
      return;
    aA = find(aA), aB = find(aB);
    if (aA != aB)
      parent[std::max(aA, aB)] = std::min(aA, aB);
  };
  // Cells twice the mean box size; a box over more than 64 cells is checked against every box.
  double mean = 1;
  for (const TBox& box : aBoxes)
    mean += std::max(box.Right - box.Left, box.Top - box.Bottom) / static_cast<double>(n);
  const double cell = 2 * mean;
  auto cellOf = [&](ClipperLib::cInt aValue)
  { return static_cast<int64_t>(std::floor(static_cast<double>(aValue) / cell)); };
  std::unordered_map<uint64_t, std::vector<size_t>> cells;
  std::vector<size_t> large;
  for (size_t i = 0; i < n; ++i)
  {
    const TBox& box = aBoxes[i];
    const int64_t x1 = cellOf(box.Left), x2 = cellOf(box.Right), y1 = cellOf(box.Bottom),
                  y2 = cellOf(box.Top);
    if ((x2 - x1 + 1) * (y2 - y1 + 1) > 64)
    {
      large.push_back(i);
      continue;
    }
    for (int64_t x = x1; x <= x2; ++x)
      for (int64_t y = y1; y <= y2; ++y)
      {
        auto& members = cells[(static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) |
                              static_cast<uint32_t>(y)];
        for (size_t other : members)
          join(i, other);
        members.push_back(i);
      }
  }
  for (size_t i : large)
    for (size_t j = 0; j < n; ++j)
      join(i, j);
  std::vector<std::vector<size_t>> clusters;
  std::vector<size_t> slot(n, SIZE_MAX);
  for (size_t i = 0; i < n; ++i)
  {
    const size_t root = find(i);
    if (slot[root] == SIZE_MAX)
    {
      slot[root] = clusters.size();
      clusters.emplace_back();
    }
    clusters[slot[root]].push_back(i);
  }
  return clusters;
}

/// True when the segment meets the closed box.
bool SegmentMeetsBox(const IntPoint& aA, const IntPoint& aB, const TBox& aBox)
{
  if (std::max(aA.X, aB.X) < aBox.Left || std::min(aA.X, aB.X) > aBox.Right ||
      std::max(aA.Y, aB.Y) < aBox.Bottom || std::min(aA.Y, aB.Y) > aBox.Top)
    return false;
  // The segment's line meets the box when the corners do not all lie on one side of it.
  const double dx = static_cast<double>(aB.X - aA.X), dy = static_cast<double>(aB.Y - aA.Y);
  int sides = 0;
  for (auto [x, y] : {std::pair{aBox.Left, aBox.Bottom},
                      {aBox.Right, aBox.Bottom},
                      {aBox.Right, aBox.Top},
                      {aBox.Left, aBox.Top}})
  {
    const double cross = dx * static_cast<double>(y - aA.Y) - dy * static_cast<double>(x - aA.X);
    sides |= cross > 0 ? 1 : cross < 0 ? 2 : 3;
  }
  return sides == 3;
}

/// Winding number of the outline about a point that lies on none of its edges.
int Winding(const Path& aPath, const IntPoint& aPoint)
{
  int winding = 0;
  const size_t n = aPath.size();
  for (size_t i = 0; i < n; ++i)
  {
    const IntPoint& a = aPath[i];
    const IntPoint& b = aPath[(i + 1) % n];
    const double cross = static_cast<double>(b.X - a.X) * static_cast<double>(aPoint.Y - a.Y) -
                         static_cast<double>(aPoint.X - a.X) * static_cast<double>(b.Y - a.Y);
    if (a.Y <= aPoint.Y && b.Y > aPoint.Y && cross > 0)
      ++winding;
    else if (a.Y > aPoint.Y && b.Y <= aPoint.Y && cross < 0)
      --winding;
  }
  return winding;
}

/// True when the point lies inside the piece's area (inside its outer, in none of its first
/// aHoles holes).
bool PieceHolds(const TPathPiece& aPiece, const IntPoint& aPoint, size_t aHoles)
{
  if (ClipperLib::PointInPolygon(aPoint, aPiece.Outer) == 0)
    return false;
  for (size_t i = 0; i < aHoles && i < aPiece.Holes.size(); ++i)
    if (ClipperLib::PointInPolygon(aPoint, aPiece.Holes[i]) == 1)
      return false;
  return true;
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
  for (const Paths& group : Obstacles(aPolygon))
    for (const Path& path : group)
      outlines.push_back(ToLocations(path));
  return outlines;
}

namespace
{

/// Groups of obstacles by meeting boxes: the groups that meet the outline's edges go to aClipper
/// as clip paths (cut in one sweep); every other group inside the outline goes to aInner, its box
/// to aInnerBoxes. Groups outside the outline are dropped.
void SortObstacleGroups(const std::vector<Paths>& aObstacles, const Path& aOutlinePath,
                        ClipperLib::Clipper& aClipper, std::vector<std::vector<size_t>>& aInner,
                        std::vector<TBox>& aInnerBoxes)
{
  std::vector<TBox> boxes;
  boxes.reserve(aObstacles.size());
  for (const Paths& group : aObstacles)
    boxes.push_back(BoxOf(group));
  for (auto& cluster : Clusters(boxes))
  {
    TBox box = boxes[cluster[0]];
    for (size_t i : cluster)
      box = {std::min(box.Left, boxes[i].Left), std::min(box.Bottom, boxes[i].Bottom),
             std::max(box.Right, boxes[i].Right), std::max(box.Top, boxes[i].Top)};
    const TBox reach{box.Left - 1, box.Bottom - 1, box.Right + 1, box.Top + 1};
    bool crossed = false;
    for (size_t i = 0; i < aOutlinePath.size() && !crossed; ++i)
      crossed =
          SegmentMeetsBox(aOutlinePath[i], aOutlinePath[(i + 1) % aOutlinePath.size()], reach);
    if (crossed)
    {
      for (size_t i : cluster)
        aClipper.AddPaths(aObstacles[i], ClipperLib::ptClip, true);
    }
    else if (Winding(aOutlinePath, IntPoint(reach.Left, reach.Bottom)) != 0)
    {
      aInner.push_back(std::move(cluster));
      aInnerBoxes.push_back(box);
    }
  }
}

/// The pieces of the outline less the groups that meet its edges; the piece whose outer boundary
/// no obstacle touched is marked as the outline.
std::vector<TPathPiece> CutOutlinePieces(ClipperLib::Clipper& aClipper, const Path& aOutlinePath)
{
  ClipperLib::PolyTree tree;
  aClipper.Execute(ClipperLib::ctDifference, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  std::vector<TPathPiece> pieces;
  for (const ClipperLib::PolyNode* outer : tree.Childs)
    CollectPieces(*outer, pieces);
  // An outer boundary that no obstacle touched is the outline: it keeps the outline's points in
  // their order.
  for (auto& piece : pieces)
    if (SameRing(piece.Outer, aOutlinePath))
    {
      piece.IsOutline = true;
      break;
    }
  return pieces;
}

/// Every inner group united on its own and left as holes in the piece that holds it. Its holes are
/// islands; a group lies in the smallest island of another group that holds it, or else in the
/// piece of the cut outline that holds it.
void AddInnerGroupsAsHoles(const std::vector<Paths>& aObstacles,
                           const std::vector<std::vector<size_t>>& aInner,
                           const std::vector<TBox>& aInnerBoxes, std::vector<TPathPiece>& aPieces)
{
  const size_t cutPieces = aPieces.size();
  std::vector<TBox> cutBoxes;
  std::vector<size_t> cutHoles;
  for (const auto& piece : aPieces)
  {
    cutBoxes.push_back(BoxOf({piece.Outer}));
    cutHoles.push_back(piece.Holes.size());
  }
  std::vector<std::unique_ptr<ClipperLib::PolyTree>> united;
  std::vector<TIsland> islands;
  for (size_t c = 0; c < aInner.size(); ++c)
  {
    ClipperLib::Clipper unite;
    for (size_t i : aInner[c])
      unite.AddPaths(aObstacles[i], ClipperLib::ptSubject, true);
    united.push_back(std::make_unique<ClipperLib::PolyTree>());
    unite.Execute(ClipperLib::ctUnion, *united.back(), ClipperLib::pftNonZero,
                  ClipperLib::pftNonZero);
    for (const ClipperLib::PolyNode* part : united.back()->Childs)
      for (const ClipperLib::PolyNode* hole : part->Childs)
        CollectIslands(*hole, c, aPieces, islands);
  }
  const TIslandIndex index(islands);
  for (size_t c = 0; c < aInner.size(); ++c)
  {
    if (united[c]->Childs.empty())
      continue;
    const IntPoint probe = united[c]->Childs[0]->Contour[0];
    size_t host = index.Smallest(probe, aInnerBoxes[c], c);
    if (host == SIZE_MAX)
    {
      // Pieces of the cut outline whose box holds the point; with more than one, the one that
      // holds it (its holes from the cut only).
      std::vector<size_t> candidates;
      for (size_t p = 0; p < cutPieces; ++p)
        if (cutBoxes[p].Left <= probe.X && probe.X <= cutBoxes[p].Right &&
            cutBoxes[p].Bottom <= probe.Y && probe.Y <= cutBoxes[p].Top)
          candidates.push_back(p);
      for (size_t p : candidates)
        if (candidates.size() == 1 || PieceHolds(aPieces[p], probe, cutHoles[p]))
        {
          host = p;
          break;
        }
      if (host == SIZE_MAX)
        continue;
    }
    for (const ClipperLib::PolyNode* part : united[c]->Childs)
      aPieces[host].Holes.push_back(part->Contour);
  }
}

} // namespace

std::vector<TPourPiece> PourPieces(TSimPolygon& aPolygon)
{
  std::vector<TLocation> outline = OutlinePoints(aPolygon.Segments, aPolygon.PointCount);
  if (outline.empty())
    return {};
  const std::vector<Paths> obstacles = Obstacles(aPolygon);
  const Path outlinePath = ContourPath(outline);
  ClipperLib::Clipper clipper;
  clipper.PreserveCollinear(true);
  // Without an obstacle in reach, or without an area to pour, the piece is the outline itself.
  if (obstacles.empty() || !clipper.AddPath(outlinePath, ClipperLib::ptSubject, true))
    return {TPourPiece{std::move(outline), {}}};

  // One sweep over every obstacle grows faster than the obstacles do, so obstacles are grouped
  // by meeting boxes: the groups that meet the outline's edges are cut from the outline in one
  // sweep, every other group inside the outline is united on its own and lies wholly in one piece
  // of that first result, which it leaves a hole in (and islands in the hole's own holes).
  std::vector<std::vector<size_t>> inner;
  std::vector<TBox> innerBoxes;
  SortObstacleGroups(obstacles, outlinePath, clipper, inner, innerBoxes);
  std::vector<TPathPiece> pieces = CutOutlinePieces(clipper, outlinePath);
  AddInnerGroupsAsHoles(obstacles, inner, innerBoxes, pieces);

  // Pieces smaller than the island threshold are not poured.
  std::vector<TPourPiece> result;
  result.reserve(pieces.size());
  for (auto& piece : pieces)
  {
    double area = std::fabs(ClipperLib::Area(piece.Outer));
    for (const Path& hole : piece.Holes)
      area -= std::fabs(ClipperLib::Area(hole));
    if (area < static_cast<double>(aPolygon.IslandAreaThreshold))
      continue;
    TPourPiece out;
    out.Outer = piece.IsOutline ? outline : ToLocations(piece.Outer);
    for (const Path& hole : piece.Holes)
      out.Holes.push_back(ToLocations(hole));
    result.push_back(std::move(out));
  }
  return result;
}
