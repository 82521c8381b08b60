// Chief header of the extension's commands: the command table and the command bodies.
#pragma once

#include "entry/CheckCommands.h"
#include "entry/CommandTable.h"
#include "entry/ImportCommands.h"
#include "entry/ModelCommands.h"
#include "entry/PanelTreeData.h"
#include "entry/UtilityCommands.h"
