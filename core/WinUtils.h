// Windows, file and font helpers shared by the whole system.
#pragma once

#include "core/ColourUtils.h"
#include "core/FileHelpers.h"
#include "core/FileSearch.h"
#include "core/FontUtils.h"
#include "core/UiHelpers.h"
