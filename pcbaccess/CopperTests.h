// Whether a pad or via leaves copper on a layer, the classic layer predicates, and the shapes a
// pad or via cuts into an internal plane (clearance circle or thermal-relief air gaps).
#pragma once

#include "geometry/PcbObjectList.h"
#include "pcbaccess/PcbAccessNumbers.h"
#include "platform/host/Pcb.h"

#include <memory>

/// True when the via's hole is at least its copper size on the classic layer.
bool ViaHasNoCopperOnLayer(const std::shared_ptr<IPCB_Via>& aVia, TV6_Layer aLayer);
/// True when the pad is a multi-layer pad whose hole (a slot lying along the pad's longer side)
/// covers its copper on the classic layer in both directions; false for every other pad.
bool PadHasNoCopperOnLayer(const std::shared_ptr<IPCB_Pad>& aPad, TV6_Layer aLayer);
/// Classic signal layers 1-32.
bool IsV6SignalLayer(int aLayer);
/// Classic internal planes 39-54.
bool IsV6InternalPlaneLayer(int aLayer);

/// Appends the pad's cut-out in the internal plane aLayer (absolute host units): a clearance circle
/// for no connection, thermal-relief pieces for a relief connection, nothing for a direct one.
void AddPadPlaneShape(const std::shared_ptr<IPCB_Pad>& aPad, TV6_Layer aLayer,
                      TOutlineLists& aLists);
/// The same for a via.
void AddViaPlaneShape(const std::shared_ptr<IPCB_Via>& aVia, TV6_Layer aLayer,
                      TOutlineLists& aLists);
/// Appends the air-gap pieces of a thermal relief about (aXC, aYC), one new closed list each:
/// 4 entries give four quarter pieces with the spokes on the diagonals, 2 entries two halves with
/// the spokes on the X axis, any other count nothing. Nothing either when half the conductor width
/// reaches past the inner or outer radius or fills a piece's whole span (no air gap is left).
void BuildThermalReliefOutline(double aXC, double aYC, double aHoleSize, double aReliefExpansion,
                               double aAirGap, double aConductorWidth, int aEntries,
                               TOutlineLists& aLists);
