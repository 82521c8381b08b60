// The forms' numbers in host units, all in one place (pixel widths stay with their forms).
// Constants take the prefix c.
#pragma once

#include "platform/host/HostUnits.h"

// ---- HeightEditorForVedidiAddins.cpp
/// The track that marks a changed board: from (0, 0) to (10000, 10000), 10000 wide.
inline constexpr TCoord cMarkTrackEndInHostUnits = 10000;
inline constexpr TCoord cMarkTrackWidthInHostUnits = 10000;
