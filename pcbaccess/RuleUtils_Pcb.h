// Chief header of the design-rule helpers (rooms, height, clearance and differential-pair rules),
// the pad, via and mounting-hole selection and counting, and the copper-on-layer and plane tests.
#pragma once

#include "pcbaccess/CopperTests.h"
#include "pcbaccess/PadsAndVias.h"
#include "pcbaccess/RuleLookup.h"
#include "pcbaccess/RuleMaking.h"
