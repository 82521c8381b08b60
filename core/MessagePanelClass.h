// Messages-panel reports: rows, lists of rows, and a single row written straight to the panel.
#pragma once

#include "core/MessagePanelList.h"
#include "core/MessagePanelObject.h"

#include <string>

/// Writes one row (no process) straight to the host's Messages panel in its own update and shows
/// the panel; image -1 becomes 54. Nothing without workspace or Messages panel.
void AddOneMessage(const std::string& aClass, const std::string& aSource,
                   const std::string& aDocument, const std::string& aText, int aImageIndex);
