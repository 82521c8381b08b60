// Zero-length objects: the tracks and arcs of a layer that have practically no length, found and
// deleted or selected before outlines are chained or checked for gaps.
#pragma once

#include "pcbaccess/HostObjectList.h"
#include "platform/host/Pcb.h"

#include <memory>

/// True for a track or arc of practically no length at aLimit (host units): a track whose ends
/// lie within aLimit; an arc sweeping more than 180 degrees whose length (radius x sweep) is at
/// most aLimit, any other arc whose end points differ by at most aLimit in X and in Y; never the
/// full circle from exactly 0 to exactly 360; and a small arc (radius up to 1 mil) whose angles
/// round to whole degrees at most 1 apart.
bool IsZeroLengthObject(const std::shared_ptr<IPCB_Primitive>& aPrimitive, int aLimit);
/// Appends the zero-length tracks and arcs of the candidates, under a progress run.
void CollectZeroLengthObjects(const TInterfaceList& aCandidates, TInterfaceList& aResult,
                              int aLimit);
/// The zero-length tracks and arcs of the layer (0: the classic layers 1 to 75), appended.
void FindZeroLengthObjects(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer, int aLimit,
                           TInterfaceList& aResult);
/// Deletes (aDelete) or selects and reports in a box the layer's zero-length objects; true when
/// it deleted any.
bool CheckLayerForZeroLengthObjects(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                                    bool aDelete, int aLimit);
/// As CheckLayerForZeroLengthObjects without the box; the number of objects found.
int ClearZeroLengthObjects(const std::shared_ptr<IPCB_Board>& aBoard, TV7_Layer aLayer,
                           bool aDelete, int aLimit);
