// Environment variables as the system reads them; "APPDATA" always names a per-user folder.
#pragma once

#include <string>

/// The variable's value; empty when unset. "APPDATA" unset or empty gives the per-user data folder
/// (UserDataFolder(): XDG_DATA_HOME, else ~/.local/share), never the root folder.
std::string GetEnvironmentVariable(const std::string& Name);
/// Sets (or with an empty Value removes) a variable of this process; false on failure.
bool SetEnvironmentVariable(const std::string& Name, const std::string& Value);

/// Sets a variable for the lifetime of the scope and restores the old value (tests).
class TEnvironmentScope
{
public:
  TEnvironmentScope(std::string Name, const std::string& Value);
  ~TEnvironmentScope();
  TEnvironmentScope(const TEnvironmentScope&) = delete;
  TEnvironmentScope& operator=(const TEnvironmentScope&) = delete;

private:
  std::string FName;
  std::string FOldValue;
  bool FWasSet = false;
};
