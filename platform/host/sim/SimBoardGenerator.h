// Seeded random boards for spatial cross-checks, benchmarks and the generated example board.
#pragma once

#include "platform/host/sim/SimPcbBoard.h"

#include <cstdint>

/// Fills aBoard with about aCount objects spread over the square (0, 0) to (aExtent, aExtent):
/// tracks, arcs, pads, vias, texts and fills on several layers, and components (about one object
/// in twenty) with pads, a track and their texts. The same seed gives the same board.
void GenerateBoardObjects(TSimBoard& aBoard, int aCount, uint32_t aSeed, TCoord aExtent);
