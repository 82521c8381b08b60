// Host processes: the parameter text of name=value pairs joined by "|", and running a process.
#pragma once

#include <string>

/// Sets aName in the parameter text aParameters: a name already present (any letter case) gets
/// the value, trimmed of surrounding blanks; a new name is appended as name=value, value trimmed.
/// The text has no escape, so a name or value holding "|" or "=" raises EHostError and the text
/// stays as it was.
void PutParameter(std::string& aParameters, const std::string& aName, const std::string& aValue);

/// Reads aName (any letter case) from a parameter text; false and aValue unchanged when absent.
bool GetParameter(const std::string& aParameters, const std::string& aName, std::string& aValue);

/// Runs the host process aProcess (server name, ":", process name) with the parameter text, in
/// the context of the host's current view. Errors of the host's process launcher reach the
/// caller; without a client or launcher nothing happens.
void RunHostProcess(const std::string& aProcess, const std::string& aParameters);
