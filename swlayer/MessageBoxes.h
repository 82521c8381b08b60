// The two plain message boxes of the SolidWorks helpers: an error and a piece of information,
// each with the one button OK.
#pragma once

#include <string>

void ShowErrorBox(const std::string& aText);
void ShowInformationBox(const std::string& aText);
