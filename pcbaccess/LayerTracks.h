// Tracks and arcs of a layer as outline elements and back, the slope of a track, and the contours
// and shapes of a layer's split planes.
#pragma once

#include "geometry/PcbObjectList.h"
#include "pcbaccess/HostObjectList.h"
#include "pcbaccess/PcbAccessNumbers.h"
#include "platform/host/Pcb.h"

#include <memory>

/// Appends one bare element (no width, layer, name or net) per arc and track of the host list,
/// relative to the board origin; an arc from exactly 0 to exactly 360 becomes an etCircle. Other
/// kinds and empty handles are skipped; nothing for an empty board. Progress "Getting Tracks and
/// Arcs".
void TracksAndArcsToOutlineList(const std::shared_ptr<IPCB_Board>& aBoard,
                                const TInterfaceList& aPrimitives, TBoardOutlineObjectList& aList);
/// Appends the arcs and tracks as full elements (absolute, with width, layer name and the list's
/// AttributeName). Progress "Getting Tracks and Arcs".
void TracksAndArcsToOutlineObjects(const TInterfaceList& aPrimitives,
                                   TBoardOutlineObjectList& aList);
/// Appends arcs, tracks, texts (sketch texts with aTrueType, else stroke lines), fills (as
/// rectangles) and regions as elements; other kinds are skipped. No progress.
void PrimitivesToOutlineObjects(const TInterfaceList& aPrimitives, bool aTrueType,
                                TBoardOutlineObjectList& aList);
/// The list's lines, arcs and circles as tracks and arcs 1 mil wide on the classic layer, at the
/// coordinates as they stand (absolute); clockwise arc elements are turned round in place. No
/// edit bracket. Progress "Placing Tracks and Arcs on " + the layer's name.
void PlaceOutlineListAsTracks(const std::shared_ptr<IPCB_Board>& aBoard,
                              TBoardOutlineObjectList& aList, TV6_Layer aLayer);
/// As PlaceOutlineListAsTracks, each track and arc as wide as its element's WidthOrHeight.
void PlaceOutlineListAsWideTracks(const std::shared_ptr<IPCB_Board>& aBoard,
                                  TBoardOutlineObjectList& aList, TV6_Layer aLayer);
/// dy / dx of the track; cVerticalTrackSlopeRatio when X2 equals X1; 0 for an empty track.
double GetTrackSlope(const std::shared_ptr<IPCB_Track>& aTrack);
/// Appends, as lines in absolute coordinates, the main and hole contours of every region of every
/// split plane on the classic layer, in the host's order.
void SplitPlaneRegionsToLists(const std::shared_ptr<IPCB_Board>& aBoard, TV6_Layer aLayer,
                              TBoardOutlineObjectList& aList);
/// The layer's split-plane contours formed into closed shapes at aTolerance; the shapes and any
/// trailing "GapErrors" list are moved into aLists. When no shape forms aLists is left unchanged
/// and the result is false.
bool GetSplitPlaneShapes(const std::shared_ptr<IPCB_Board>& aBoard, TV6_Layer aLayer,
                         TOutlineLists& aLists, double aTolerance);
