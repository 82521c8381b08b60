// Retraction of trace ends at drilled holes in a poured outline: where a track's rounded end (two
// parallel lines joined by a half-circle arc) lies inside a pad or via hole, the half circle
// becomes an arc of the hole's radius and both lines end on it. Works on the outline layer of the
// temporary board at the hole positions of the source board (both share their coordinates).
#pragma once

#include "outliner/OutlinerNumbers.h"
#include "pcbaccess/HostObjectList.h"
#include "platform/host/Pcb.h"

#include <memory>

/// One retraction per pad of the source board on the multi-layer, about the pad's hole.
void RetractTracesFromPadHoles(const std::shared_ptr<IPCB_Board>& aSourceBoard,
                               const std::shared_ptr<IPCB_Board>& aTempBoard, TV7_Layer aLayer);
/// One retraction per via of the source board, about the via's hole.
void RetractTracesFromViaHoles(const std::shared_ptr<IPCB_Board>& aSourceBoard,
                               const std::shared_ptr<IPCB_Board>& aTempBoard, TV7_Layer aLayer);
/// Retracts the rounded track ends of the layer that lie in the hole of radius aR about (aX, aY).
void RetractTrackEndsAroundHole(const std::shared_ptr<IPCB_Board>& aBoard, TCoord aX, TCoord aY,
                                TCoord aR, TV7_Layer aLayer);
/// Widens the half circle to the hole and moves the two tracks' ends (their end codes) onto it.
/// Nothing changes when the hole cannot take the arc (radius 0, or below the arc's).
void RetractTracksAtHole(const std::shared_ptr<IPCB_Board>& aBoard,
                         const std::shared_ptr<IPCB_Arc>& aArc, TCoord aR,
                         const std::shared_ptr<IPCB_Track>& aFirst,
                         const std::shared_ptr<IPCB_Track>& aSecond, int aFirstCode,
                         int aSecondCode);
/// Turns the half circle into the arc of radius aR about the same centre whose ends lie where the
/// lines through its old ends meet the hole circle; false (nothing changed) when aR is 0 or below
/// the arc's radius.
bool WidenArcToHoleRadius(const std::shared_ptr<IPCB_Board>& aBoard,
                          const std::shared_ptr<IPCB_Arc>& aArc, TCoord aR);

/// True for an arc whose plain sweep is 180 degrees within 1.
bool IsHalfCircleArc(const std::shared_ptr<IPCB_Arc>& aArc);
/// The start test, else the end test.
bool TrackMeetsArcTangentially(const std::shared_ptr<IPCB_Arc>& aArc,
                               const std::shared_ptr<IPCB_Track>& aTrack, int& aCode);
/// The track's first point (code 0), else its second (code 1), at the arc's start, and tangent.
bool TrackMeetsArcStartTangentially(const std::shared_ptr<IPCB_Arc>& aArc,
                                    const std::shared_ptr<IPCB_Track>& aTrack, int& aCode);
/// The track's first point (code 2), else its second (code 3), at the arc's end, and tangent.
bool TrackMeetsArcEndTangentially(const std::shared_ptr<IPCB_Arc>& aArc,
                                  const std::shared_ptr<IPCB_Track>& aTrack, int& aCode);
/// True when the track is tangent to the arc at the end the code names.
bool TrackIsTangentToArcEnd(const std::shared_ptr<IPCB_Arc>& aArc,
                            const std::shared_ptr<IPCB_Track>& aTrack, int aCode);
/// True when the track, turned by minus aAngle about (aX, aY), runs straight up or down (its X
/// coordinates within 1000).
bool TrackIsTangentAtPoint(double aAngle, TCoord aX, TCoord aY,
                           const std::shared_ptr<IPCB_Track>& aTrack);
/// The direction (degrees) of the arc's start point seen from its end point, minus 90.
double GetArcChordAngle(const std::shared_ptr<IPCB_Arc>& aArc);
