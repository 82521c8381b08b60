// The report of a command whose work is not part of this build.
#pragma once

#include <string>

/// Text of the Messages-panel row for a command not available in this build.
std::string CommandNotAvailableText(const std::string& aCommand);
/// Writes that row (class "Status", source "Sw Vantori", image 3) to the Messages panel; nothing
/// else changes.
void ReportCommandNotAvailable(const std::string& aCommand);
