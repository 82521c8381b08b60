// Names of the default colours by colour key, for the preferences and colour dialogs.
#pragma once

#include <string>

/// The window library's name of the default colour for aKey (compared ignoring case); "clRed"
/// for an unknown key.
std::string GetDefaultColourName(const std::string& aKey);
