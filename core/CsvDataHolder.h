// The separated-text table: lines of cells read from and written to text split at one separator
// character.
#pragma once

#include "core/DataHolderCell.h"
#include "core/DataHolderLine.h"
#include "core/DataHolderList.h"
