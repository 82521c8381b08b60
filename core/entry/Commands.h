// Chief header of the extension's commands: the command table and the command bodies.
#pragma once

#include "core/entry/CheckCommands.h"
#include "core/entry/CommandTable.h"
#include "core/entry/ImportCommands.h"
#include "core/entry/ModelCommands.h"
#include "core/entry/PanelTreeData.h"
#include "core/entry/UtilityCommands.h"
