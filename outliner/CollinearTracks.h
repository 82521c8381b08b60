// Collinear tracks of a layer (as the pour's outline leaves them): the redundant track of a
// collinear pair deleted, or collinear tracks that meet merged into one; and the orphan tracks,
// neither of whose ends touches anything.
#pragma once

#include "outliner/OutlinerNumbers.h"
#include "outliner/PrimitiveJoins.h"
#include "pcbaccess/HostObjectList.h"
#include "platform/host/Pcb.h"

#include <memory>

/// True when T's start coincides (1 unit in X and in Y) with C's start (aAtStart true) or,
/// failing that, with C's end (aAtStart false).
bool TrackStartTouchesTrack(const std::shared_ptr<IPCB_Track>& T,
                            const std::shared_ptr<IPCB_Track>& C, bool& aAtStart);
/// The same for T's end.
bool TrackEndTouchesTrack(const std::shared_ptr<IPCB_Track>& T,
                          const std::shared_ptr<IPCB_Track>& C, bool& aAtStart);
/// True when both ends of P lie within Q's extent in X and in Y widened by aTolerance.
bool TrackLiesWithinTrack(const std::shared_ptr<IPCB_Track>& P,
                          const std::shared_ptr<IPCB_Track>& Q, double aTolerance);
/// The Euclidean length.
double GetTrackLength(const std::shared_ptr<IPCB_Track>& T);
/// True when T and C are collinear, share an end, and the shorter lies within the longer; that
/// shorter one, whichever of the two it is, comes back in aRedundant.
bool IsRedundantCollinearTrack(const std::shared_ptr<IPCB_Track>& T,
                               const std::shared_ptr<IPCB_Track>& C,
                               std::shared_ptr<IPCB_Track>& aRedundant);
/// Deletes the redundant track of every collinear pair on the layer.
void DeleteRedundantCollinearTracks(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer);
/// True when T and C have equal slopes and share an end; aCode: 0 T's start on C's start, 1 T's
/// start on C's end, 2 T's end on C's start, 3 T's end on C's end.
bool GetCollinearJoin(const std::shared_ptr<IPCB_Track>& T, const std::shared_ptr<IPCB_Track>& C,
                      int& aCode);
/// Makes T span both T and C (which share the ends aCode names), keeping T's direction.
void ExtendTrackOverTrack(const std::shared_ptr<IPCB_Track>& T,
                          const std::shared_ptr<IPCB_Track>& C, int aCode);
/// Merges the collinear tracks of the layer that share an end; the absorbed tracks are deleted.
void MergeCollinearTracks(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer);
/// True when none of the four end-connection flags is set.
bool HasNoConnectedEnd(const TEndFlags& aFlags);
/// Appends the layer's tracks neither of whose ends meets an arc or a track within 5 units.
void FindOrphanTracks(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                      TInterfaceList& aResult);
