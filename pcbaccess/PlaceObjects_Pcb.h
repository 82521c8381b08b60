// Chief header of the PCB edit bracket and primitive creation: pre- and post-process, board
// messages, removal, the creators of tracks, arcs, pads, fills, texts and polygons, and text
// copying.
#pragma once

#include "pcbaccess/ComponentBodies.h"
#include "pcbaccess/EditBracket.h"
#include "pcbaccess/PlaceOutline.h"
#include "pcbaccess/PolygonCreator.h"
#include "pcbaccess/PrimitiveCreators.h"
#include "pcbaccess/TextCreators.h"
