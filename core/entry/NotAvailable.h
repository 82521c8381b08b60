// The report of a command whose work is not part of this build (kept in core, so that the panels
// can report a body the command table left empty).
#pragma once

#include "core/NotAvailable.h"
