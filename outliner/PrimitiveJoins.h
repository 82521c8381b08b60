// Primitive helpers of the outline checks: report words for object kinds, tolerance comparisons,
// angles of points about a centre, the end points of tracks and arcs, and the joins that make the
// nearly meeting ends of two tracks or arcs meet exactly. Host units (10000 per mil); angles in
// degrees counter-clockwise from the positive X axis.
#pragma once

#include "outliner/OutlineCheckSupport.h"
#include "pcbaccess/HostObjectList.h"
#include "platform/host/Pcb.h"

#include <cstdint>
#include <memory>
#include <string>

/// Which ends of a first primitive A and a second primitive B meet: 2 x (A's end involved) + (B's
/// end involved); 4 when none.
enum TEndCode : int
{
  ecStartStart = 0,
  ecStartEnd = 1,
  ecEndStart = 2,
  ecEndEnd = 3,
  ecNone = 4
};

/// The flags FindMeetingEnds sets: the first word names A's end, the second B's.
struct TEndFlags
{
  bool StartStart = false;
  bool StartEnd = false;
  bool EndStart = false;
  bool EndEnd = false;
  bool StartFree() const { return !StartStart && !StartEnd; }
  bool EndFree() const { return !EndStart && !EndEnd; }
};

/// A point with real coordinates.
struct TRealPoint
{
  double X = 0;
  double Y = 0;
};

/// The report word of a host object kind ("Arcs", "Tracks" ... "Baord"); empty outside 0-26.
std::string GetObjectKindName(int aKind);
/// True when the magnitudes of a and b differ by at most t: abs(abs(a) - abs(b)) <= t.
bool ValuesWithinTolerance(int64_t a, int64_t b, int64_t t);
bool RealsWithinTolerance(double a, double b, double t);
/// True when the straight distance between the points, in floating point, is at most aLimit.
bool PointsWithinDistance(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t aLimit);
/// Start and end of a track or an arc; outputs untouched for an empty handle or another kind.
void GetPrimitiveEndPoints(const std::shared_ptr<IPCB_Primitive>& aPrimitive, TCoord& x1,
                           TCoord& y1, TCoord& x2, TCoord& y2);
/// Removes the primitive from the list when it is there.
void RemovePrimitiveFromList(const std::shared_ptr<IHostInterface>& aPrimitive,
                             TInterfaceList& aList);
/// Quadrant 1-4 of the point about the centre (axes go to the quadrants in the order 1, 2, 3, 4).
int GetPointQuadrant(double px, double py, double cx, double cy);
/// 0, 90, 180 or 270 for a point exactly on an axis through the centre; else -1.
double GetAxisAngle(double px, double py, double cx, double cy);
/// The point's angle about the centre, 0 <= angle < 360; -1 for the centre itself.
double GetPointAngle(double px, double py, double cx, double cy);
/// Adds A, then B, to the failure list, each unless already there.
void AddArcPairToList(TPrimitiveList& aFailures, const std::shared_ptr<IPCB_Arc>& A,
                      const std::shared_ptr<IPCB_Arc>& B);
/// True when the centres' X values and Y values are each ValuesWithinTolerance.
bool ArcCentresMatch(const std::shared_ptr<IPCB_Arc>& A, const std::shared_ptr<IPCB_Arc>& B,
                     int aTolerance);
/// The two intersection points of the circles (x0, y0, r0) and (x1, y1, r1); false (points
/// untouched) when the circles do not meet or share their centre.
bool GetCircleIntersections(double x0, double y0, double r0, double x1, double y1, double r1,
                            TRealPoint& P1, TRealPoint& P2);
/// A and B on the same circle: moves B's matching end onto A's end; else both to the failures.
void JoinArcsOnSameCircle(int aTolerance, const std::shared_ptr<IPCB_Arc>& A,
                          const std::shared_ptr<IPCB_Arc>& B, TPrimitiveList& aFailures);
/// Moves A's chosen end and B's near end to where the two circles touch.
void JoinTangentArcs(int aTolerance, bool aUseStart, const std::shared_ptr<IPCB_Arc>& A,
                     const std::shared_ptr<IPCB_Arc>& B, TPrimitiveList& aFailures);
/// Moves A's chosen end and B's near end to an intersection of the circles; true when they meet.
bool JoinIntersectingArcs(int aTolerance, bool aUseStart, const std::shared_ptr<IPCB_Arc>& A,
                          const std::shared_ptr<IPCB_Arc>& B);
/// Makes A and B share an end point; A stays on its circle, B's radius or centre may change.
void JoinArcEnds(const std::shared_ptr<IPCB_Board>& aBoard, const std::shared_ptr<IPCB_Arc>& A,
                 const std::shared_ptr<IPCB_Arc>& B, bool aUseStart, int aTolerance,
                 TPrimitiveList& aFailures);
/// Moves one end of track B exactly onto one end of A, as the end code names them.
void SnapTrackEnd(const std::shared_ptr<IPCB_Board>& aBoard,
                  const std::shared_ptr<IPCB_Primitive>& A, const std::shared_ptr<IPCB_Track>& B,
                  int aEndCode);
/// Sets the flags of the end pairs of A and B that meet within aDistance; never clears a flag.
/// B's start is tested against A's start, else A's end; then B's end the same way.
void FindMeetingEnds(const std::shared_ptr<IPCB_Primitive>& A,
                     const std::shared_ptr<IPCB_Primitive>& B, int aDistance, TEndFlags& aFlags);
/// The end code of the first pair that meets, in the order start-start, end-start, start-end,
/// end-end; ecNone when none does.
int GetMeetingEndCode(const std::shared_ptr<IPCB_Primitive>& A,
                      const std::shared_ptr<IPCB_Primitive>& B, int aDistance);
/// Joins the nearly meeting ends of two tracks, an arc and a track, or two arcs; B moves. Gives
/// the end code used (also when the ends already met within 5 units and nothing changed).
int JoinPrimitiveEnds(const std::shared_ptr<IPCB_Board>& aBoard,
                      const std::shared_ptr<IPCB_Primitive>& A,
                      const std::shared_ptr<IPCB_Primitive>& B, int aTolerance);
