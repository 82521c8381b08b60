// Chief header of the object collectors: the host object list, the board, component and library
// collectors, the selection test, split-plane regions and the tests over a board's objects.
#pragma once

#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/BodyTests.h"
#include "pcbaccess/HostObjectList.h"
#include "pcbaccess/LayerTracks.h"
#include "pcbaccess/LibraryCollectors.h"
#include "pcbaccess/PolygonsAndTexts.h"
#include "pcbaccess/PrimitivesToOutline.h"
#include "pcbaccess/SplitPlaneRegions.h"
#include "platform/host/PcbLayers.h"
