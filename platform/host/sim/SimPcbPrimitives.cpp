// The substitute PCB editor's primitives: geometry, bounding rectangles and component children.
#include "platform/host/sim/SimPcbPrimitives.h"

#include "platform/host/sim/SimCoord.h"
#include "platform/host/sim/SimPcbBoard.h"
#include "platform/host/sim/SimPcbIterators.h"
#include "platform/host/sim/SimPcbRegions.h"
#include "platform/host/sim/SimStrokeFont.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <unordered_map>

namespace
{

double Radians(double aDegrees)
{
  return aDegrees * std::numbers::pi / 180.0;
}

/// Grows a rectangle by aAmount on every side.
TCoordRect Grow(TCoordRect aRect, TCoord aAmount)
{
  // The sums are formed in 64 bits and then clamped, so a rectangle near the end of the coordinate
  // range does not overflow.
  const int64_t a = aAmount;
  return {ClampCoord(aRect.left - a), ClampCoord(aRect.bottom - a), ClampCoord(aRect.right + a),
          ClampCoord(aRect.top + a)};
}

/// The bounding rectangle of a w x h box anchored at (x, y) at its lower left (or lower right when
/// mirrored) and turned by aAngle about the anchor.
TCoordRect TurnedBox(TCoord aX, TCoord aY, double aW, double aH, double aAngle, bool aMirror)
{
  const double c = std::cos(Radians(aAngle)), s = std::sin(Radians(aAngle));
  const double w = aMirror ? -aW : aW;
  const double xs[4] = {0, w, w, 0}, ys[4] = {0, 0, aH, aH};
  // The extremes may start at 0 because the anchor is itself a corner. A 100 x 20 box turned by 90
  // degrees has corners (0, 0), (0, 100), (-20, 100) and (-20, 0), so it spans aX - 20 to aX and
  // aY to aY + 100.
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int i = 0; i < 4; ++i)
  {
    const double x = xs[i] * c - ys[i] * s, y = xs[i] * s + ys[i] * c;
    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
    maxY = std::max(maxY, y);
  }
  return {RoundCoord(aX + minX), RoundCoord(aY + minY), RoundCoord(aX + maxX),
          RoundCoord(aY + maxY)};
}

/// Bounding rectangle of a centred w x h box turned by aAngle.
TCoordRect CentredBox(TCoord aX, TCoord aY, TCoord aW, TCoord aH, double aAngle)
{
  // Absolute values keep the two shares from cancelling at angles such as 135 degrees. A 100 x 20
  // box at 90 degrees gets the half extents 10 and 50.
  const double c = std::fabs(std::cos(Radians(aAngle))), s = std::fabs(std::sin(Radians(aAngle)));
  const double ex = (aW * c + aH * s) / 2.0, ey = (aW * s + aH * c) / 2.0;
  return {RoundCoord(aX - ex), RoundCoord(aY - ey), RoundCoord(aX + ex), RoundCoord(aY + ey)};
}

bool IsFullCircle(double aStart, double aEnd)
{
  // Judged on the angles as stored: 0 to 360 is a full circle, 0 to 0 is not.
  return std::fabs(aEnd - aStart) >= 360.0;
}

} // namespace

double NormalizeAngle(double aAngle)
{
  // fmod keeps the sign of its argument, so a negative rest is lifted by one turn: -90 becomes
  // 270, and 720 becomes 0.
  double a = std::fmod(aAngle, 360.0);
  if (a < 0)
    a += 360.0;
  return a;
}

void RotatePoint(TCoord& aX, TCoord& aY, TCoord aCx, TCoord aCy, double aAngle)
{
  const double c = std::cos(Radians(aAngle)), s = std::sin(Radians(aAngle));
  // Both offsets are taken before aX is overwritten, since the new y also depends on the old x.
  // Positive angles turn counter-clockwise: (10, 0) about the origin by 90 degrees becomes (0,
  // 10).
  const double dx = static_cast<double>(aX) - aCx, dy = static_cast<double>(aY) - aCy;
  aX = RoundCoord(aCx + dx * c - dy * s);
  aY = RoundCoord(aCy + dx * s + dy * c);
}

std::shared_ptr<TSimPrimitive> AsSimPrimitive(const std::shared_ptr<IHostInterface>& aObject)
{
  return std::dynamic_pointer_cast<TSimPrimitive>(aObject);
}

// ---- base

namespace
{

/// The stand-in rectangles other than (0, 0, 0, 0), by object (see RectHeld).
std::unordered_map<const TSimPrimitive*, TCoordRect>& StandInRects()
{
  // Never destroyed: objects in static storage may go after any other static.
  static auto* const rects = new std::unordered_map<const TSimPrimitive*, TCoordRect>;
  return *rects;
}

} // namespace

TSimPrimitive::~TSimPrimitive()
{
  // The map is keyed by address and knows nothing of the object's lifetime, so the entry has to be
  // taken out here or it would stay for good.
  if (RectHeld)
    StandInRects().erase(this);
}

TCoordRect TSimPrimitive::StandInRect() const
{
  // RectHeld must be true exactly when the map has an entry for this object; at() throws if the
  // flag is set without one.
  return RectHeld ? StandInRects().at(this) : TCoordRect{};
}

void TSimPrimitive::SetStandInRect(const TCoordRect& aRect)
{
  // The all-zero rectangle is stored as no entry at all, so objects that never get another one
  // cost no room in the map.
  if (aRect == TCoordRect{})
  {
    if (RectHeld)
      StandInRects().erase(this);
    RectHeld = false;
    return;
  }
  // The entry goes in before the flag is set: if the insertion throws, a flag that was false still
  // matches the map.
  StandInRects()[this] = aRect;
  RectHeld = true;
}

std::shared_ptr<IPCB_Board> TSimPrimitive::Board()
{
  return OwnerBoard.lock();
}

std::shared_ptr<IPCB_Component> TSimPrimitive::GetComponent()
{
  return OwnerComponent.lock();
}

bool TSimPrimitive::GetState_InComponent()
{
  return !OwnerComponent.expired();
}

bool TSimPrimitive::IsPourChild() const
{
  return !OwnerPolygon.expired();
}

void TSimPrimitive::SetState_V7Layer(TV7_Layer aLayer)
{
  Layer = aLayer;
  Changed();
}

void TSimPrimitive::MoveBy(TCoord aDx, TCoord aDy)
{
  const TCoordRect r = StandInRect();
  // A rectangle of zeros is moved like any other: by (5, 0) it becomes (5, 0, 5, 0) and takes an
  // entry, and moving it back drops the entry again.
  SetStandInRect({r.left + aDx, r.bottom + aDy, r.right + aDx, r.top + aDy});
  Changed();
}

void TSimPrimitive::MirrorAbout(TCoord aX0)
{
  const TCoordRect r = StandInRect();
  // Mirroring swaps left and right, hence the normalizing: 10 to 30 about 50 gives 90 and 70,
  // stored as 70 to 90.
  SetStandInRect(NormalizeRect({2 * aX0 - r.left, r.bottom, 2 * aX0 - r.right, r.top}));
  Changed();
}

void TSimPrimitive::RotateAbout(TCoord aX, TCoord aY, double aAngle)
{
  const TCoordRect r = StandInRect();
  TCoord x1 = r.left, y1 = r.bottom, x2 = r.right, y2 = r.top;
  RotatePoint(x1, y1, aX, aY, aAngle);
  RotatePoint(x2, y2, aX, aY, aAngle);
  // Turning can change which corner is the lower left: (0, 0, 10, 20) about the origin by 90
  // degrees gives the corners (0, 0) and (-20, 10), stored as (-20, 0, 0, 10).
  SetStandInRect(NormalizeRect({x1, y1, x2, y2}));
  Changed();
}

// To be called after the new geometry is in place, because the owning component reads the bounding
// rectangle again in ChildChanged. The board hears of the object first, then the component, then
// the board is marked modified. An object on no board tells only its component.
void TSimPrimitive::Changed()
{
  if (OnBoard)
    if (auto board = OwnerBoard.lock())
      board->ObjectChanged(this);
  if (auto component = OwnerComponent.lock())
    component->ChildChanged(*this);
  Edited();
}

// For changes that leave the bounding rectangle alone: the board is marked modified, but neither
// the board nor the component is told that the object changed.
void TSimPrimitive::Edited()
{
  if (OnBoard)
    if (auto board = OwnerBoard.lock())
      board->MarkModified();
}

// ---- track

TCoordRect TSimTrack::BoundingRectangle()
{
  // Half the width is a whole-number division. A track from (0, 0) to (100, 0) of width 10 gives
  // (-5, -5, 105, 5); width 5 grows it by 2.
  return Grow({std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2)}, Width / 2);
}

void TSimTrack::MoveBy(TCoord aDx, TCoord aDy)
{
  X1 += aDx, Y1 += aDy, X2 += aDx, Y2 += aDy;
  Changed();
}

void TSimTrack::MirrorAbout(TCoord aX0)
{
  X1 = 2 * aX0 - X1, X2 = 2 * aX0 - X2;
  Changed();
}

void TSimTrack::RotateAbout(TCoord aX, TCoord aY, double aAngle)
{
  RotatePoint(X1, Y1, aX, aY, aAngle);
  RotatePoint(X2, Y2, aX, aY, aAngle);
  Changed();
}

// ---- arc

TCoordRect TSimArc::BoundingRectangle()
{
  const TCoord half = LineWidth / 2;
  if (IsFullCircle(StartAngle, EndAngle))
    return Grow(Grow({CenterX, CenterY, CenterX, CenterY}, Radius), half);
  // The two end points bound the arc except where it passes an axis extreme; the loop below adds
  // those.
  TCoordRect rect{
      std::min(GetState_StartX(), GetState_EndX()), std::min(GetState_StartY(), GetState_EndY()),
      std::max(GetState_StartX(), GetState_EndX()), std::max(GetState_StartY(), GetState_EndY())};
  // The arc reaches an axis extreme when the counter-clockwise sweep passes its angle.
  const double start = NormalizeAngle(StartAngle);
  double sweep = NormalizeAngle(EndAngle - StartAngle);
  for (int quadrant = 0; quadrant < 4; ++quadrant)
  {
    const double angle = quadrant * 90.0;
    // Compares the counter-clockwise way from the start to the axis with the whole sweep, which
    // also works across 0 degrees. For an arc from 350 to 10 the sweep is 20: the axis at 0 lies
    // 10 on and counts, the one at 90 lies 100 on and does not.
    if (NormalizeAngle(angle - start) > sweep)
      continue;
    const int64_t x = CenterX, y = CenterY, r = Radius;
    if (quadrant == 0)
      rect.right = std::max(rect.right, ClampCoord(x + r));
    if (quadrant == 1)
      rect.top = std::max(rect.top, ClampCoord(y + r));
    if (quadrant == 2)
      rect.left = std::min(rect.left, ClampCoord(x - r));
    if (quadrant == 3)
      rect.bottom = std::min(rect.bottom, ClampCoord(y - r));
  }
  return Grow(rect, half);
}

TCoord TSimArc::GetState_StartX()
{
  return RoundCoord(Radius * std::cos(Radians(StartAngle)) + CenterX);
}
TCoord TSimArc::GetState_StartY()
{
  return RoundCoord(Radius * std::sin(Radians(StartAngle)) + CenterY);
}
TCoord TSimArc::GetState_EndX()
{
  return RoundCoord(Radius * std::cos(Radians(EndAngle)) + CenterX);
}
TCoord TSimArc::GetState_EndY()
{
  return RoundCoord(Radius * std::sin(Radians(EndAngle)) + CenterY);
}

void TSimArc::MoveBy(TCoord aDx, TCoord aDy)
{
  CenterX += aDx, CenterY += aDy;
  Changed();
}

void TSimArc::MirrorAbout(TCoord aX0)
{
  CenterX = 2 * aX0 - CenterX;
  // Mirrored about a vertical line, a counter-clockwise arc from a to b runs from 180 - b to
  // 180 - a.
  if (!IsFullCircle(StartAngle, EndAngle))
  {
    // StartAngle is overwritten before EndAngle is worked out from it, so the old value is kept.
    // An arc from 0 to 90 becomes one from 90 to 180.
    const double start = StartAngle;
    StartAngle = NormalizeAngle(180 - EndAngle);
    EndAngle = NormalizeAngle(180 - start);
  }
  Changed();
}

void TSimArc::RotateAbout(TCoord aX, TCoord aY, double aAngle)
{
  RotatePoint(CenterX, CenterY, aX, aY, aAngle);
  // A full circle keeps its angles: normalizing 0 and 360 would make both 0, and the arc would no
  // longer pass as a full circle.
  if (!IsFullCircle(StartAngle, EndAngle))
  {
    StartAngle = NormalizeAngle(StartAngle + aAngle);
    EndAngle = NormalizeAngle(EndAngle + aAngle);
  }
  Changed();
}

// ---- pads and vias

TPlaneConnectionStyle TSimPlaneConnected::PlaneConnectionStyleForLayer(TV6_Layer aLayer)
{
  // The range test relies on the internal planes having consecutive enum values. Layers other than
  // these report a direct connection whatever the pad or via has stored.
  return aLayer >= eV6_InternalPlane1 && aLayer <= eV6_InternalPlane16 ? PlaneConnectionStyle
                                                                       : ePlaneDirectConnect;
}

// Picks the set of stack values valid on a layer: 0 top, 1 middle, 2 bottom, -1 for no copper
// there. A multi-layer pad has values on top, middle, plane and bottom layers; a pad on a single
// layer has them on that layer only, so a top pad asked about the bottom layer gives -1.
int TSimPad::StackIndexOnLayer(TV7_Layer aLayer) const
{
  const TLayerPartition partition = GetLayerPartition(aLayer);
  const bool through = Layer == MultiLayerV7();
  if (partition == eV7_MultiLayer)
    return through ? 0 : -1;
  // The pad's own layer, which for a single-layer pad is the one match. A layer that is neither
  // bottom nor middle uses the top values.
  if (aLayer == Layer)
    return partition == eV7_BottomLayer ? 2 : partition == eMidLayers ? 1 : 0;
  if (!through)
    return -1;
  if (partition == eV7_TopLayer)
    return 0;
  if (partition == eV7_BottomLayer)
    return 2;
  if (partition == eMidLayers || partition == eInternalPlaneLayers)
    return 1;
  return -1;
}

// This getter and its siblings for size, shape, offset and corner radius turn the index into the
// matching field. Index -1 gives 0, or eNoShape for the shape.
TCoord TSimPad::GetState_XStackSizeOnLayer(TV7_Layer aLayer)
{
  const int i = StackIndexOnLayer(aLayer);
  return i == 0 ? TopXSize : i == 1 ? MidXSize : i == 2 ? BotXSize : 0;
}

TCoord TSimPad::GetState_YStackSizeOnLayer(TV7_Layer aLayer)
{
  const int i = StackIndexOnLayer(aLayer);
  return i == 0 ? TopYSize : i == 1 ? MidYSize : i == 2 ? BotYSize : 0;
}

TShape TSimPad::GetState_StackShapeOnLayer(TV7_Layer aLayer)
{
  const int i = StackIndexOnLayer(aLayer);
  return i == 0 ? TopShape : i == 1 ? MidShape : i == 2 ? BotShape : eNoShape;
}

TCoord TSimPad::GetState_XPadOffsetOnLayer(TV7_Layer aLayer)
{
  const int i = StackIndexOnLayer(aLayer);
  return i == 0 ? TopXOffset : i == 1 ? MidXOffset : i == 2 ? BotXOffset : 0;
}

TCoord TSimPad::GetState_YPadOffsetOnLayer(TV7_Layer aLayer)
{
  const int i = StackIndexOnLayer(aLayer);
  return i == 0 ? TopYOffset : i == 1 ? MidYOffset : i == 2 ? BotYOffset : 0;
}

TCoord TSimPad2::GetState_CornerRadiusOnLayer(TV7_Layer aLayer)
{
  const int i = StackIndexOnLayer(aLayer);
  return i == 0 ? TopCornerRadius : i == 1 ? MidCornerRadius : i == 2 ? BotCornerRadius : 0;
}

void TSimPad::SetState_TopXSize(TCoord aValue)
{
  // While all three sizes are equal, the middle and bottom follow the top. The test has to come
  // before TopXSize changes. Setting 80 turns 60/60/60 into 80/80/80, but 60/40/60 into 80/40/60.
  if (MidXSize == TopXSize && BotXSize == TopXSize)
    MidXSize = BotXSize = aValue;
  TopXSize = aValue;
  Changed();
}

void TSimPad::SetState_TopYSize(TCoord aValue)
{
  // Judged apart from the X sizes, so Y may still follow the top when X no longer does.
  if (MidYSize == TopYSize && BotYSize == TopYSize)
    MidYSize = BotYSize = aValue;
  TopYSize = aValue;
  Changed();
}

void TSimPad::SetState_TopShape(TShape aShape)
{
  if (MidShape == TopShape && BotShape == TopShape)
    MidShape = BotShape = aShape;
  TopShape = aShape;
  // The bounding rectangle depends on sizes, not on the shape, so the component's extent need not
  // be looked at again.
  Edited();
}

TCoordRect TSimPad::BoundingRectangle()
{
  // Width and height are each the largest over the three stack entries and may come from different
  // ones: 60 x 20 on top and 30 x 50 at the bottom give at least 60 x 50.
  const TCoord w = std::max({TopXSize, MidXSize, BotXSize}),
               h = std::max({TopYSize, MidYSize, BotYSize});
  return CentredBox(X, Y, w, h, Rotation);
}

void TSimPad::MoveBy(TCoord aDx, TCoord aDy)
{
  X += aDx, Y += aDy;
  Changed();
}

void TSimPad::MirrorAbout(TCoord aX0)
{
  X = 2 * aX0 - X;
  Changed();
}

void TSimPad::RotateAbout(TCoord aX, TCoord aY, double aAngle)
{
  RotatePoint(X, Y, aX, aY, aAngle);
  Rotation = NormalizeAngle(Rotation + aAngle);
  Changed();
}

TCoordRect TSimVia::BoundingRectangle()
{
  return Grow({X, Y, X, Y}, Size / 2);
}

TCoord TSimVia::GetState_SizeOnLayer(TV7_Layer aLayer)
{
  const TLayerPartition partition = GetLayerPartition(aLayer);
  if (partition == eV7_MultiLayer)
    return Size;
  const TV6_Layer low = V7LayerToV6Layer(LowLayer), high = V7LayerToV6Layer(HighLayer);
  // Only a via that runs from the top layer to the bottom layer has a size on the internal planes.
  if (partition == eInternalPlaneLayers)
    return low == eV6_TopLayer && high == eV6_BottomLayer ? Size : 0;
  if (partition != eV7_TopLayer && partition != eMidLayers && partition != eV7_BottomLayer)
    return 0;
  const TV6_Layer layer = V7LayerToV6Layer(aLayer);
  // min and max make the order of LowLayer and HighLayer irrelevant. The comparison relies on the
  // eV6 values rising from the top layer through the middle layers to the bottom one; both end
  // layers count.
  return layer >= std::min(low, high) && layer <= std::max(low, high) ? Size : 0;
}

std::shared_ptr<IPCB_LayerObject> TSimVia::StartLayer()
{
  auto board = OwnerBoard.lock();
  // A via on no board has no layer stack to ask, so callers must expect null here and from
  // StopLayer.
  return board ? board->LayerStack->LayerObject_1(LowLayer) : nullptr;
}

std::shared_ptr<IPCB_LayerObject> TSimVia::StopLayer()
{
  auto board = OwnerBoard.lock();
  return board ? board->LayerStack->LayerObject_1(HighLayer) : nullptr;
}

void TSimVia::MoveBy(TCoord aDx, TCoord aDy)
{
  X += aDx, Y += aDy;
  Changed();
}

void TSimVia::MirrorAbout(TCoord aX0)
{
  X = 2 * aX0 - X;
  Changed();
}

void TSimVia::RotateAbout(TCoord aX, TCoord aY, double aAngle)
{
  RotatePoint(X, Y, aX, aY, aAngle);
  Changed();
}

// ---- text

TCoord TSimText::GetState_TTFTextWidth()
{
  const TCoord width = TTFWidth();
  // A stored width of 0 means none is known, and one Size per byte of Text is used: Size 50 with 4
  // characters gives 200. The product is formed in 64 bits and clamped.
  return width != 0 ? width : ClampCoord(Size * static_cast<int64_t>(Text.size()));
}

TCoord TSimText::GetState_TTFTextHeight()
{
  const TCoord height = TTFHeight();
  return height != 0 ? height : Size;
}

TCoordRect TSimText::BoundingRectangle()
{
  // Stroke text is reckoned as one Size in width per byte of Text, without looking at the strokes
  // themselves.
  const double w = UseTTFonts ? GetState_TTFTextWidth()
                              : static_cast<double>(Size) * static_cast<double>(Text.size());
  const double h = UseTTFonts ? GetState_TTFTextHeight() : Size;
  return TurnedBox(X, Y, w, h, Rotation, Mirror);
}

void TSimText::MoveBy(TCoord aDx, TCoord aDy)
{
  X += aDx, Y += aDy;
  // Strokes and outline points are absolute coordinates, not relative to the anchor, so they must
  // be moved along with it. A text that holds no such data has nothing more to move.
  if (auto* rare = FRare.Held())
  {
    for (auto& stroke : rare->Strokes)
      stroke.x1 += aDx, stroke.y1 += aDy, stroke.x2 += aDx, stroke.y2 += aDy;
    for (auto& contour : rare->Outline)
      for (auto& point : contour)
        point.X += aDx, point.Y += aDy;
  }
  Changed();
}

void TSimText::MirrorAbout(TCoord aX0)
{
  X = 2 * aX0 - X;
  if (auto* rare = FRare.Held())
    for (auto& stroke : rare->Strokes)
      stroke.x1 = 2 * aX0 - stroke.x1, stroke.x2 = 2 * aX0 - stroke.x2;
  Mirror = !Mirror;
  Changed();
}

void TSimText::RotateAbout(TCoord aX, TCoord aY, double aAngle)
{
  RotatePoint(X, Y, aX, aY, aAngle);
  // The stored points are turned themselves, while BoundingRectangle works from the anchor and
  // Rotation; both must be updated together to stay in step.
  if (auto* rare = FRare.Held())
  {
    for (auto& stroke : rare->Strokes)
    {
      RotatePoint(stroke.x1, stroke.y1, aX, aY, aAngle);
      RotatePoint(stroke.x2, stroke.y2, aX, aY, aAngle);
    }
    for (auto& contour : rare->Outline)
      for (auto& point : contour)
        RotatePoint(point.X, point.Y, aX, aY, aAngle);
  }
  Rotation = NormalizeAngle(Rotation + aAngle);
  Changed();
}

std::shared_ptr<IPCB_GeometricPolygon> TSimText::GetTrueTypeTextOutlineGeometricPolygon()
{
  // A text without an outline gives null rather than a polygon without contours, so callers have
  // to check.
  if (Outline().empty())
    return nullptr;
  auto polygon = std::make_shared<TSimGeometricPolygon>();
  for (const auto& points : Outline())
  {
    auto contour = std::make_shared<TSimContour>();
    contour->Points = points;
    polygon->Contours.push_back(contour);
  }
  return polygon;
}

std::shared_ptr<IPCB_StrokeArray> TSimText::ConvertToStrokeArray()
{
  // Stored strokes take precedence; otherwise they are generated from the text and its placement
  // on each call and are not kept.
  return std::make_shared<TSimStrokeArray>(
      HasStrokes() ? Strokes() : StrokeFontStrokes(Text, X, Y, Size, Rotation, Mirror));
}

// ---- fill

TCoordRect TSimFill::BoundingRectangle()
{
  TCoord xs[4] = {X1, X2, X2, X1}, ys[4] = {Y1, Y1, Y2, Y2};
  TCoordRect rect{X1, Y1, X1, Y1};
  for (int i = 0; i < 4; ++i)
  {
    // The corners turn about the first one, which itself stays put. A fill from (0, 0) to (100,
    // 20) at 90 degrees gives (-20, 0, 0, 100). Taking minima and maxima also copes with X2 below
    // X1.
    if (Rotation != 0)
      RotatePoint(xs[i], ys[i], X1, Y1, Rotation);
    rect = {std::min(rect.left, xs[i]), std::min(rect.bottom, ys[i]), std::max(rect.right, xs[i]),
            std::max(rect.top, ys[i])};
  }
  return rect;
}

void TSimFill::MoveBy(TCoord aDx, TCoord aDy)
{
  X1 += aDx, Y1 += aDy, X2 += aDx, Y2 += aDy;
  Changed();
}

void TSimFill::MirrorAbout(TCoord aX0)
{
  // The fill turns about its first corner, so the mirrored fill keeps that corner's role.
  const TCoord width = X2 - X1;
  // With X1 = 10, X2 = 40 and the axis at 100, X1 becomes 190 and X2 becomes 160, while a rotation
  // of 30 becomes 330. X2 may thus end up left of X1.
  X1 = 2 * aX0 - X1;
  X2 = X1 - width;
  Rotation = NormalizeAngle(-Rotation);
  Changed();
}

void TSimFill::RotateAbout(TCoord aX, TCoord aY, double aAngle)
{
  // X2 and Y2 describe the fill before its rotation, so only the first corner is turned and the
  // offset is kept. A fill from (10, 0) to (30, 10) turned by 90 degrees about the origin becomes
  // (0, 10) to (20, 20) with 90 added to Rotation.
  const TCoord dx = X2 - X1, dy = Y2 - Y1;
  RotatePoint(X1, Y1, aX, aY, aAngle);
  X2 = X1 + dx, Y2 = Y1 + dy;
  Rotation = NormalizeAngle(Rotation + aAngle);
  Changed();
}

// ---- component

std::shared_ptr<TSimComponent> TSimComponent::Create()
{
  // AddPCBObject calls shared_from_this, which throws unless a shared_ptr already owns the
  // component. The two texts can therefore not be added in a constructor.
  auto component = std::make_shared<TSimComponent>();
  component->DesignatorText = std::make_shared<TSimText>();
  component->DesignatorText->Designator = true;
  component->CommentText = std::make_shared<TSimText>();
  component->CommentText->CommentText = true;
  // The text members are set before this call, because CountsInExtent recognises the designator
  // and the comment by comparing pointers with them.
  component->AddPCBObject(component->DesignatorText);
  component->AddPCBObject(component->CommentText);
  return component;
}

namespace
{
/// Counts one level up for its lifetime (also when left by an exception).
class TCounterScope
{
public:
  explicit TCounterScope(int& aCounter) : FCounter(aCounter) { ++FCounter; }
  ~TCounterScope() { --FCounter; }
  TCounterScope(const TCounterScope&) = delete;
  TCounterScope& operator=(const TCounterScope&) = delete;

private:
  int& FCounter;
};

/// What a child in the extent notes (TSimPrimitive::ExtentEdges): that it counts, and the edges
/// of the extent its rectangle lay on when it last gave it.
constexpr uint8_t cInExtent = 1, cOnLeft = 2, cOnBottom = 4, cOnRight = 8, cOnTop = 16;

// Compares exactly and may set several marks. A rectangle equal to the extent gets all four, 2 + 4
// + 8 + 16 = 30, so a component's sole counted child holds every edge.
uint8_t EdgesMet(const TCoordRect& aRect, const TCoordRect& aExtent)
{
  return static_cast<uint8_t>((aRect.left == aExtent.left ? cOnLeft : 0) |
                              (aRect.bottom == aExtent.bottom ? cOnBottom : 0) |
                              (aRect.right == aExtent.right ? cOnRight : 0) |
                              (aRect.top == aExtent.top ? cOnTop : 0));
}

TCoordRect Union(const TCoordRect& aA, const TCoordRect& aB)
{
  return {std::min(aA.left, aB.left), std::min(aA.bottom, aB.bottom), std::max(aA.right, aB.right),
          std::max(aA.top, aB.top)};
}

} // namespace

TCoordRect TSimComponent::BoundingRectangle()
{
  // The extent is kept between calls and worked out from all children only once something has made
  // it invalid. Each child's marks are renewed on the way, which is what lets ChildChanged and
  // DropFromExtent judge later changes cheaply.
  if (!FExtentValid)
  {
    FAnyInExtent = false;
    for (const auto& child : Children)
    {
      if (!CountsInExtent(*child))
      {
        child->ExtentEdges = 0;
        continue;
      }
      const TCoordRect r = NormalizeRect(child->BoundingRectangle());
      // The first counted child replaces FExtent, which may still hold the result of an earlier
      // round.
      FExtent = FAnyInExtent ? Union(FExtent, r) : r;
      FAnyInExtent = true;
      // An edge a later child pushes further out leaves this child's mark on it stale: that
      // only costs a working out again that was not needed, never a missed one.
      child->ExtentEdges = cInExtent | EdgesMet(r, FExtent);
    }
    FExtentValid = true;
  }
  // With no counted child the result is the reference point as it is now, not a stored rectangle.
  return FAnyInExtent ? FExtent : TCoordRect{X, Y, X, Y};
}

bool TSimComponent::CountsInExtent(const TSimPrimitive& aChild) const
{
  // The hidden designator or comment does not count.
  return !((&aChild == DesignatorText.get() && !NameOn) ||
           (&aChild == CommentText.get() && !CommentOn));
}

// Takes a child that was removed or hidden out of the account. Marks of 1 mean it lay inside and
// the extent stays valid; marks of 3 mean it also met the left edge, so the extent must be worked
// out again.
void TSimComponent::DropFromExtent(TSimPrimitive& aChild)
{
  const uint8_t edges = aChild.ExtentEdges;
  if (!(edges & cInExtent))
    return;
  aChild.ExtentEdges = 0;
  // A child inside the extent leaves it as it is; one on its edge may have held that edge.
  if (FExtentValid && (edges & ~cInExtent))
    FExtentValid = false;
}

void TSimComponent::ChildChanged(TSimPrimitive& aChild)
{
  // While the whole component moves, each child's Changed ends up here. Handling them singly would
  // compare moved children with an extent of unmoved ones; ChildrenMoved settles it once at the
  // end.
  if (FMovingChildren > 0)
    return;
  // An extent that is already invalid needs no care here, as the next BoundingRectangle goes
  // through all children anyway.
  if (FExtentValid)
  {
    if (!CountsInExtent(aChild))
    {
      DropFromExtent(aChild);
    }
    else
    {
      const TCoordRect r = NormalizeRect(aChild.BoundingRectangle());
      // With the extent's left edge at 0, a child marked on it that moves to 10 may uncover
      // another child's edge, so the extent becomes invalid. If it moves to -5 instead, the union
      // below is enough.
      const uint8_t had = aChild.ExtentEdges;
      // Shrinking away from an edge the child held: the edge must be found again.
      if (((had & cOnLeft) && r.left > FExtent.left) ||
          ((had & cOnBottom) && r.bottom > FExtent.bottom) ||
          ((had & cOnRight) && r.right < FExtent.right) || ((had & cOnTop) && r.top < FExtent.top))
      {
        FExtentValid = false;
      }
      else
      {
        // After a round without counted children, FExtent holds nothing usable, so this child's
        // rectangle replaces it.
        FExtent = FAnyInExtent ? Union(FExtent, r) : r;
        FAnyInExtent = true;
        aChild.ExtentEdges = cInExtent | EdgesMet(r, FExtent);
      }
    }
  }
  Changed();
}

// Discards the extent instead of shifting it, since turning or mirroring can change which child
// holds which edge.
void TSimComponent::ChildrenMoved()
{
  FExtentValid = false;
  Changed();
}

void TSimComponent::SetState_Rotation(double aValue)
{
  // The children are turned by the difference only: going from 90 to 270 turns them by 180 about
  // the reference point.
  const double delta = aValue - Rotation;
  Rotation = aValue;
  {
    const TCounterScope moving(FMovingChildren);
    for (const auto& child : Children)
      child->RotateAbout(X, Y, delta);
  }
  ChildrenMoved();
}

TSimComponent::~TSimComponent()
{
  // Children may be held elsewhere and outlive the component, so their links back to it have to be
  // cleared.
  for (const auto& child : Children)
    child->OwnerComponent.ResetIf(this);
}

void TSimComponent::AddPCBObject(const std::shared_ptr<IPCB_Primitive>& aPrimitive)
{
  auto object = AsSimPrimitive(aPrimitive);
  if (!object || object.get() == this)
    return;
  auto self = shared_from_this();
  if (object->OwnerComponent.lock() == self)
    return;
  // Must come before the new owner is set: RemovePCBObject resets OwnerComponent and would
  // otherwise wipe out the new link.
  if (auto previous = object->OwnerComponent.lock())
    previous->RemovePCBObject(object);
  object->OwnerComponent = this;
  // Marks from elsewhere refer to another extent. Starting from 0, ChildChanged cannot take the
  // newcomer for a child that shrank away from an edge.
  object->ExtentEdges = 0;
  Children.push_back(object);
  if (OnBoard)
    if (auto board = OwnerBoard.lock())
      board->AddPCBObject(object);
  ChildChanged(*object);
}

void TSimComponent::RemovePCBObject(const std::shared_ptr<IPCB_Primitive>& aPrimitive)
{
  auto object = AsSimPrimitive(aPrimitive);
  if (!object)
    return;
  auto it = std::find(Children.begin(), Children.end(), object);
  if (it == Children.end())
    return;
  Children.erase(it);
  object->OwnerComponent.reset();
  DropFromExtent(*object);
  // With no children left, the next working out must clear FAnyInExtent so that BoundingRectangle
  // falls back to the reference point.
  if (Children.empty())
    FExtentValid = false;
  Changed();
}

std::shared_ptr<IPCB_GroupIterator> TSimComponent::GroupIterator_Create()
{
  auto self = shared_from_this();
  auto board = OnBoard ? OwnerBoard.lock() : nullptr;
  auto iterator = std::make_shared<TSimGroupIterator>(self);
  // Only a board's iterators are counted (LiveIterators); one of a component on no board is not.
  if (board)
  {
    board->Hit("IPCB_Component.GroupIterator_Create");
    ++board->IteratorsMade;
    iterator->CountedOn = board;
  }
  return iterator;
}

void TSimComponent::GroupIterator_Destroy(const std::shared_ptr<IPCB_GroupIterator>& aIterator)
{
  auto iterator = std::dynamic_pointer_cast<TSimGroupIterator>(aIterator);
  // Ignores null, iterators of another component and ones already handed back, so none is counted
  // twice.
  if (!iterator || iterator->Freed || iterator->Component.lock().get() != this)
    return;
  iterator->Freed = true;
  // Counts on the board the iterator was made on, even if the component has left it since;
  // otherwise that board's made and freed counts would no longer match.
  if (auto board = iterator->CountedOn.lock())
    ++board->IteratorsFreed;
}

void TSimComponent::MoveBy(TCoord aDx, TCoord aDy)
{
  X += aDx, Y += aDy;
  {
    const TCounterScope moving(FMovingChildren);
    for (const auto& child : Children)
      child->MoveBy(aDx, aDy);
  }
  ChildrenMoved();
}

void TSimComponent::RotateAbout(TCoord aX, TCoord aY, double aAngle)
{
  const TCoord x0 = X, y0 = Y;
  RotatePoint(X, Y, aX, aY, aAngle);
  {
    const TCounterScope moving(FMovingChildren);
    for (const auto& child : Children)
    {
      // Each child is first carried along by the reference point's offset and then turned about
      // its new place. With the component at (100, 0), a child at (110, 0) and 90 degrees about
      // the origin, the reference point goes to (0, 100) and the child by way of (10, 100) to (0,
      // 110).
      child->MoveBy(X - x0, Y - y0);
      child->RotateAbout(X, Y, aAngle);
    }
  }
  Rotation = NormalizeAngle(Rotation + aAngle);
  ChildrenMoved();
}

namespace
{

/// The layer a flipped object moves to: the signal layers and the overlays swap sides.
TV7_Layer FlippedLayer(TV7_Layer aLayer)
{
  // Layers not named here, such as multi-layer, stay as they are, and flipping twice gives the
  // first layer back.
  if (aLayer == TopLayerV7())
    return BottomLayerV7();
  if (aLayer == BottomLayerV7())
    return TopLayerV7();
  if (aLayer == V6LayerToV7Layer(eV6_TopOverlay))
    return V6LayerToV7Layer(eV6_BottomOverlay);
  if (aLayer == V6LayerToV7Layer(eV6_BottomOverlay))
    return V6LayerToV7Layer(eV6_TopOverlay);
  return aLayer;
}

} // namespace

void TSimComponent::FlipComponent()
{
  {
    const TCounterScope moving(FMovingChildren);
    for (const auto& child : Children)
    {
      // The layer is set directly and before mirroring, so the single Changed call in MirrorAbout
      // already reports the child with its new layer.
      child->Layer = FlippedLayer(child->Layer);
      child->MirrorAbout(X);
    }
  }
  Layer = FlippedLayer(Layer);
  ChildrenMoved();
}

std::string TSimPrimitive::GetState_ObjectIDString()
{
  // Kinds without a case of their own, rules among them, are reported as "Object".
  switch (Kind)
  {
  case eArcObject:
    return "Arc";
  case ePadObject:
    return "Pad";
  case eViaObject:
    return "Via";
  case eTrackObject:
    return "Track";
  case eTextObject:
    return "Text";
  case eFillObject:
    return "Fill";
  case eComponentObject:
    return "Component";
  case ePolyObject:
    return "Polygon";
  case eRegionObject:
    return "Region";
  case eComponentBodyObject:
    return "ComponentBody";
  case eDimensionObject:
    return "Dimension";
  default:
    return "Object";
  }
}
