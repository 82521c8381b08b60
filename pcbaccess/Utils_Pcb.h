// Chief header of the PCB utilities: the current board and library, the online check switch, name
// clean-up, pad names, component lists, layer names and lookups, plane geometry and default
// colours.
#pragma once

#include "pcbaccess/ComponentLists.h"
#include "pcbaccess/ComponentOutlines.h"
#include "pcbaccess/DefaultColours.h"
#include "pcbaccess/JumpBack.h"
#include "pcbaccess/LayerNames.h"
#include "pcbaccess/OutliningNames.h"
#include "pcbaccess/PadNames.h"
#include "pcbaccess/PcbEditorAccess.h"
#include "pcbaccess/PcbNames.h"
#include "pcbaccess/PlaneGeometry.h"
