// The board's component placement list: the placement list of the outline geometry, kept by the
// board 3D data object for the components it sends to the model.
#pragma once

#include "geometry/IdfPartPlacementList.h"

/// The PCB placement list of a request. Its records and lookups are those of the base list; the
/// operations that fill it from the board come with the placement records of the board data.
class TPartPlacementObjectList : public TIdfPartPlacementObjectList
{
public:
  TPartPlacementObjectList() = default;
};
