// The creator of polygon pours from a list of outline segments.
#pragma once

#include "platform/host/Pcb.h"
#include "platform/host/PcbRegions.h"

#include <array>
#include <memory>

/// The host's fixed segment array: records 0 to 5000.
inline constexpr int cMaxPolySegments = 5000;
using TPolySegmentArray = std::array<TPolySegment, cMaxPolySegments + 1>;

/// A solid signal-layer polygon pour (dead copper removed, no octagons) of n vertices on aLayer,
/// added to the board: point count n and segments 0 to n (n + 1 records; segment n closes the
/// outline). Empty when nothing was added: no PCB editor, an empty factory result, an empty board,
/// or n outside 0 to 5000.
std::shared_ptr<IPCB_Polygon> AddPolygonToBoard(const std::shared_ptr<IPCB_Board>& aBoard,
                                                TV7_Layer aLayer, int aCount,
                                                const TPolySegmentArray& aSegments);
