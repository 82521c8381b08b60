// Opening the system's compiled help files at a topic.
#pragma once

#include <string>

/// Name of the main help file and the getting-started guide, relative to the host program's folder.
inline constexpr const char* cHelpFileName = "Help\\ZeZuzizev.iza";
inline constexpr const char* cGettingStartedFileName = "Help\\GettingStartedGuide.chm";

/// When aHelpFile exists, makes it the application's help file and opens aTopic in it; otherwise
/// shows "HTML file does not exist : " with the file's folder and name and offers to copy the text.
void ShowHelpTopic(const std::string& aHelpFile, const std::string& aTopic);
/// ShowHelpTopic(folder of the host program + aRelativeName, "Introduction").
void ShowHelpFileIntroduction(const std::string& aRelativeName);
