// Which pads and vias of a board a request works on (by layer, plated state, selection and the
// mounting-hole name prefix), and the counting and removal of what a write-back replaces.
#pragma once

#include "pcbaccess/HostObjectList.h"
#include "platform/host/Pcb.h"
#include "platform/rtl/Classes.h"

#include <memory>
#include <string>

/// Object set of the keep-out candidates: arcs, tracks, fills and regions.
inline constexpr uint32_t cKeepoutCandidateSet = 2130;

/// True when the pad's name starts with the mounting-hole prefix aPrefix (exact case). An empty
/// prefix names no mounting hole, so no pad matches it.
bool PadHasMountingHolePrefix(const std::shared_ptr<IPCB_Pad>& aPad, const std::string& aPrefix);

/// True when a selected pad counts for the classic layer: on the multi-layer (74) every pad, on a
/// signal layer (1-32) pads of that layer or the multi-layer, elsewhere multi-layer pads only.
bool AnySelectedPadOnLayer(const std::shared_ptr<IPCB_Board>& aBoard, TV6_Layer aLayer);
/// True when a selected via spans the classic layer (start layer <= layer <= stop layer).
bool AnySelectedViaThroughLayer(const std::shared_ptr<IPCB_Board>& aBoard, TV6_Layer aLayer);
/// Among the pads on that one layer, true when a selected pad counts: on the multi-layer a
/// mounting-hole pad when aMountingHole is set, any other pad when it is clear; on other layers
/// every pad.
bool AnySelectedPadByPrefix(const std::shared_ptr<IPCB_Board>& aBoard, const std::string& aPrefix,
                            TV6_Layer aLayer, bool aMountingHole);

/// Appends the pads (every layer) that are no mounting holes and whose plated state is aPlated;
/// only selected ones when a selected multi-layer pad that is no mounting hole exists.
void GetPadHolePads(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList, bool aPlated,
                    const std::string& aPrefix);
/// Appends the mounting-hole pads (every layer) with a hole above 0 whose plated state is aPlated;
/// only selected ones when a selected multi-layer mounting-hole pad exists.
void GetMountingHolePads(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList,
                         const std::string& aPrefix, bool aPlated);
/// Appends every via; only the selected ones when some via is selected.
void GetViasToProcess(const std::shared_ptr<IPCB_Board>& aBoard, TInterfaceList& aList);
/// Appends the names of the free multi-layer pads with the mounting-hole prefix.
void GetFreePadNamesWithPrefix(const std::shared_ptr<IPCB_Board>& aBoard,
                               const std::string& aPrefix, TStringList& aNames);

/// Appends the free pads (every layer) with the mounting-hole prefix; none for an empty prefix.
void GetFreePadsWithPrefix(const std::shared_ptr<IPCB_Board>& aBoard, const std::string& aPrefix,
                           TInterfaceList& aPads);
/// The number of free pads (every layer) with the mounting-hole prefix; with aDelete they are
/// removed in one deletion. 0 and nothing removed for an empty prefix.
int CountFreePadsWithPrefix(const std::string& aPrefix, bool aDelete,
                            const std::shared_ptr<IPCB_Board>& aBoard);
/// The number of keep-out arcs, tracks, fills and regions on that one classic layer; unless
/// aCountOnly they are removed in one deletion.
int CountKeepoutsOnLayer(const std::shared_ptr<IPCB_Board>& aBoard, TV6_Layer aLayer,
                         bool aCountOnly);
/// Removes the board's simple cut-out regions in one deletion.
void RemoveSimpleCutOutRegions(const std::shared_ptr<IPCB_Board>& aBoard);
