// Retraction of rounded trace ends at pad and via holes.
#include "outliner/TraceRetraction.h"

#include "geometry/OutlineObject.h"
#include "outliner/OutlineCheckSupport.h"
#include "outliner/PrimitiveJoins.h"
#include "pcbaccess/BoardCollectors.h"
#include "platform/host/PcbLayers.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <numbers>

namespace
{

// The tolerance applies to X and Y separately, so the match area is a square around (ax, ay), not
// a circle.
bool PointAt(TCoord x, TCoord y, TCoord ax, TCoord ay)
{
  return ValuesWithinTolerance(x, ax, cTraceEndToleranceInHostUnits) &&
         ValuesWithinTolerance(y, ay, cTraceEndToleranceInHostUnits);
}

/// The code of the track point at (aX, aY): aFirstCode for its first point, aFirstCode + 1 for
/// its second; -1 when neither lies there.
int TrackPointAt(const std::shared_ptr<IPCB_Track>& aTrack, TCoord aX, TCoord aY, int aFirstCode)
{
  // The first point wins when a very short track has both points within tolerance, so one track
  // yields one code. Callers pass 0 for the arc's start and 2 for its end, which makes codes 0 and
  // 1 mean "at the start" and 2 and 3 "at the end".
  if (PointAt(aTrack->GetState_X1(), aTrack->GetState_Y1(), aX, aY))
    return aFirstCode;
  if (PointAt(aTrack->GetState_X2(), aTrack->GetState_Y2(), aX, aY))
    return aFirstCode + 1;
  return -1;
}

/// Sets the track's first (even code) or second (odd code) point.
void MoveTrackPoint(const std::shared_ptr<IPCB_Track>& aTrack, int aCode, TCoord aX, TCoord aY)
{
  ModifyPrimitive(aTrack,
                  [&]
                  {
                    // Only the parity matters here: 0 and 2 both name the track's first point, 1
                    // and 3 its second. Which arc end the code stood for is settled by the caller.
                    if (aCode % 2 == 0)
                      aTrack->SetState_X1(aX), aTrack->SetState_Y1(aY);
                    else
                      aTrack->SetState_X2(aX), aTrack->SetState_Y2(aY);
                  });
}

/// Collects the holes of the source board's objects on the multi-layer and retracts around each.
template <class Object>
void RetractAroundHoles(const std::shared_ptr<IPCB_Board>& aSourceBoard,
                        const std::shared_ptr<IPCB_Board>& aTempBoard, TV7_Layer aLayer,
                        TObjectId aKind)
{
  if (!aSourceBoard || !aTempBoard)
    return;
  TInterfaceList objects;
  // Positions and hole sizes come from the source board, while the tracks and arcs that change are
  // on the temporary board.
  GetBoardObjects(aSourceBoard, objects, TObjectSet{aKind}, TV6_LayerSet{eV6_MultiLayer});
  // The hole size is a diameter, so half of it is passed on as the radius. An object without a
  // hole gives radius 0, which WidenArcToHoleRadius later refuses, leaving the outline as it is.
  for (const auto& item : objects)
    if (auto object = std::dynamic_pointer_cast<Object>(item))
      RetractTrackEndsAroundHole(
          aTempBoard, object->GetState_XLocation(), object->GetState_YLocation(),
          static_cast<TCoord>(Round(object->GetState_HoleSize() / 2.0)), aLayer);
}

} // namespace

void RetractTracesFromPadHoles(const std::shared_ptr<IPCB_Board>& aSourceBoard,
                               const std::shared_ptr<IPCB_Board>& aTempBoard, TV7_Layer aLayer)
{
  RetractAroundHoles<IPCB_Pad>(aSourceBoard, aTempBoard, aLayer, ePadObject);
}

void RetractTracesFromViaHoles(const std::shared_ptr<IPCB_Board>& aSourceBoard,
                               const std::shared_ptr<IPCB_Board>& aTempBoard, TV7_Layer aLayer)
{
  RetractAroundHoles<IPCB_Via>(aSourceBoard, aTempBoard, aLayer, eViaObject);
}

void RetractTrackEndsAroundHole(const std::shared_ptr<IPCB_Board>& aBoard, TCoord aX, TCoord aY,
                                TCoord aR, TV7_Layer aLayer)
{
  if (!aBoard)
    return;
  TInterfaceList arcs, tracks, usedList;
  // One list serves all arcs at this hole, so a track that has been matched is not taken again for
  // another arc.
  TPrimitiveList used(usedList);
  const TV6_LayerSet layers = OneLayerSet(aLayer);
  // The search area is the square around the hole, so its corners reach beyond the hole circle.
  // Both lists are collected before the first change.
  GetBoardObjectsInArea(aBoard, arcs, TObjectSet{eArcObject}, layers, aX - aR, aY - aR, aX + aR,
                        aY + aR);
  GetBoardObjectsInArea(aBoard, tracks, TObjectSet{eTrackObject}, layers, aX - aR, aY - aR, aX + aR,
                        aY + aR);
  for (const auto& arcItem : arcs)
  {
    auto arc = std::dynamic_pointer_cast<IPCB_Arc>(arcItem);
    if (!arc || !IsHalfCircleArc(arc))
      continue;
    for (const auto& firstItem : tracks)
    {
      auto first = std::dynamic_pointer_cast<IPCB_Track>(firstItem);
      int firstCode = 0;
      if (!first || used.Contains(firstItem) || !TrackMeetsArcTangentially(arc, first, firstCode))
        continue;
      // The track is marked before its partner is sought, which keeps it from pairing with itself.
      // It stays marked even when no partner turns up.
      used.Add(firstItem);
      for (const auto& secondItem : tracks)
      {
        auto second = std::dynamic_pointer_cast<IPCB_Track>(secondItem);
        if (!second || used.Contains(secondItem))
          continue;
        int secondCode = 0;
        // The partner has to sit at the opposite end of the arc: a first track with code 0 or 1 is
        // at the start, so the second is tested at the end, and the other way round.
        const bool pairs = firstCode < 2 ? TrackMeetsArcEndTangentially(arc, second, secondCode)
                                         : TrackMeetsArcStartTangentially(arc, second, secondCode);
        if (!pairs)
          continue;
        used.Add(secondItem);
        RetractTracksAtHole(aBoard, arc, aR, first, second, firstCode, secondCode);
        // One partner is enough; this leaves only the partner search, and the loop over first
        // tracks goes on.
        break;
      }
    }
  }
}

void RetractTracksAtHole(const std::shared_ptr<IPCB_Board>& aBoard,
                         const std::shared_ptr<IPCB_Arc>& aArc, TCoord aR,
                         const std::shared_ptr<IPCB_Track>& aFirst,
                         const std::shared_ptr<IPCB_Track>& aSecond, int aFirstCode,
                         int aSecondCode)
{
  // The arc has to change first, because the tracks are then moved to its new end points. When it
  // is refused, the tracks stay untouched too.
  if (!WidenArcToHoleRadius(aBoard, aArc, aR))
    return;
  // The widened arc is the old one turned round: what met its start now meets its end.
  for (const auto& [track, code] : {std::pair{aFirst, aFirstCode}, std::pair{aSecond, aSecondCode}})
  {
    if (code < 2)
      MoveTrackPoint(track, code, aArc->GetState_EndX(), aArc->GetState_EndY());
    else
      MoveTrackPoint(track, code, aArc->GetState_StartX(), aArc->GetState_StartY());
  }
}

bool WidenArcToHoleRadius(const std::shared_ptr<IPCB_Board>& /*aBoard*/,
                          const std::shared_ptr<IPCB_Arc>& aArc, TCoord aR)
{
  // The check also protects the asin below: with 0 <= r <= aR and aR above 0 its argument lies
  // between 0 and 1. A radius equal to aR passes and gives d = 0, so the ends stay in place and
  // the half circle flips to the other side.
  const TCoord r = aArc->GetState_Radius();
  // A hole smaller than the rounded end (or none) has no point where the lines meet it.
  if (aR <= 0 || r > aR)
    return false;
  const double phi = GetArcChordAngle(aArc);
  const double theta = std::asin(double(r) / double(aR));
  // The lines run at distance r on either side of the centre line, and d is how far along it they
  // cross the hole circle. With r = 30000 and aR = 50000, theta is about 36.87 degrees and d is
  // 40000.
  const double d = double(Round(aR * std::cos(theta)));
  const double xc = aArc->GetState_CenterX(), yc = aArc->GetState_CenterY();
  // The arc is first built as if the track ran along +X, from (xc + d, yc - r) to (xc + d, yc +
  // r), and then turned by phi into the track's real direction. Phi has to be read from the old
  // end points, before the arc is modified.
  TOutlineObject element(etArc, xc + d, yc - r, xc + d, yc + r, xc, yc, aR, 0, 0, false);
  element.CalculateArcAnglesUsingEndPoints();
  element.RotateObject(xc, yc, phi);
  // The centre is not written because it stays the same; only the angles and the radius change.
  ModifyPrimitive(aArc,
                  [&]
                  {
                    aArc->SetState_EndAngle(element.EndAngle);
                    aArc->SetState_StartAngle(element.StartAngle);
                    aArc->SetState_Radius(static_cast<TCoord>(Round(element.Rad)));
                  });
  return true;
}

bool IsHalfCircleArc(const std::shared_ptr<IPCB_Arc>& aArc)
{
  // The outer absolute value is needed for arcs that cross 0 degrees: from 270 to 90 the plain
  // difference is -180, yet the arc is a half circle.
  return std::fabs(std::fabs(aArc->GetState_EndAngle() - aArc->GetState_StartAngle()) - 180.0) <=
         1.0;
}

bool TrackMeetsArcTangentially(const std::shared_ptr<IPCB_Arc>& aArc,
                               const std::shared_ptr<IPCB_Track>& aTrack, int& aCode)
{
  // The start test goes first, so its code is the one reported if both would succeed.
  return TrackMeetsArcStartTangentially(aArc, aTrack, aCode) ||
         TrackMeetsArcEndTangentially(aArc, aTrack, aCode);
}

bool TrackMeetsArcStartTangentially(const std::shared_ptr<IPCB_Arc>& aArc,
                                    const std::shared_ptr<IPCB_Track>& aTrack, int& aCode)
{
  const int code = TrackPointAt(aTrack, aArc->GetState_StartX(), aArc->GetState_StartY(), 0);
  if (code < 0)
    return false;
  // The code is written before the tangency test, so it may change even when the result is false;
  // it is meaningful only after true.
  aCode = code;
  return TrackIsTangentToArcEnd(aArc, aTrack, code);
}

bool TrackMeetsArcEndTangentially(const std::shared_ptr<IPCB_Arc>& aArc,
                                  const std::shared_ptr<IPCB_Track>& aTrack, int& aCode)
{
  const int code = TrackPointAt(aTrack, aArc->GetState_EndX(), aArc->GetState_EndY(), 2);
  if (code < 0)
    return false;
  aCode = code;
  return TrackIsTangentToArcEnd(aArc, aTrack, code);
}

bool TrackIsTangentToArcEnd(const std::shared_ptr<IPCB_Arc>& aArc,
                            const std::shared_ptr<IPCB_Track>& aTrack, int aCode)
{
  if (aCode < 2)
    return TrackIsTangentAtPoint(aArc->GetState_StartAngle(), aArc->GetState_StartX(),
                                 aArc->GetState_StartY(), aTrack);
  return TrackIsTangentAtPoint(aArc->GetState_EndAngle(), aArc->GetState_EndX(),
                               aArc->GetState_EndY(), aTrack);
}

bool TrackIsTangentAtPoint(double aAngle, TCoord aX, TCoord aY,
                           const std::shared_ptr<IPCB_Track>& aTrack)
{
  TOutlineObject line(etLine, aTrack->GetState_X1(), aTrack->GetState_Y1(), aTrack->GetState_X2(),
                      aTrack->GetState_Y2(), 0, 0, 0, 0, 0, false);
  // The radius to the arc end points along aAngle, so turning by -aAngle lays it along X, and a
  // tangent line then runs vertically. At angle 90 a horizontal track from (0, 30000) to (100000,
  // 30000) turns into one from (0, 30000) to (0, -70000), and its equal X values pass.
  line.RotateObject(aX, aY, -aAngle);
  // This limits a distance, not an angle: the longer the track, the smaller the deviation it may
  // have.
  return std::fabs(line.X1 - line.X2) <= cTraceEndToleranceInHostUnits;
}

double GetArcChordAngle(const std::shared_ptr<IPCB_Arc>& aArc)
{
  // Worked case: an arc from (30000, 0) over the top to (-30000, 0) sees its start at direction 0
  // from its end, giving -90. The arc built towards +X is thus turned to face down, where the two
  // lines run.
  return TOutlineObject::CalculateAngle(aArc->GetState_StartX(), aArc->GetState_StartY(),
                                        aArc->GetState_EndX(), aArc->GetState_EndY(),
                                        cTraceEndToleranceInHostUnits) -
         90.0;
}
