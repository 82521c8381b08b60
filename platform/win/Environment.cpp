// Environment variables, names compared ignoring case as the platform does; "APPDATA" never empty.
#include "platform/win/Environment.h"

#include "platform/rtl/FileIO.h"
#include "platform/rtl/SysUtils.h"

#include <cstdlib>

// Reads and changes the process's environment through the C runtime. A lookup tries the exact name
// first and then scans the entries ignoring case, while setting, removing and the scope class work
// on the exact name.
extern char** environ;

namespace
{

bool Lookup(const std::string& Name, std::string& Value)
{
  if (const char* V = std::getenv(Name.c_str()))
  {
    Value = V;
    return true;
  }
  for (char** E = environ; E && *E; ++E)
  {
    const std::string Entry = *E;
    const size_t Eq = Entry.find('=');
    // With no exact "PATH" present, an entry "Path=/bin" answers for it with "/bin".
    if (Eq != std::string::npos && SameText(Entry.substr(0, Eq), Name))
    {
      Value = Entry.substr(Eq + 1);
      return true;
    }
  }
  return false;
}

} // namespace

std::string GetEnvironmentVariable(const std::string& Name)
{
  std::string V;
  const bool Found = Lookup(Name, V);
  // A blank value or a bare root counts as unset here, so callers that append a folder name do not
  // end up in the root.
  if (SameText(Name, "APPDATA") && (!Found || Trim(V).empty() || V == "/" || V == "\\"))
    return UserDataFolder();
  return Found ? V : std::string();
}

bool SetEnvironmentVariable(const std::string& Name, const std::string& Value)
{
  if (Name.empty() || Name.find('=') != std::string::npos)
    return false;
  if (Value.empty())
    return ::unsetenv(Name.c_str()) == 0;
  return ::setenv(Name.c_str(), Value.c_str(), 1) == 0;
}

TEnvironmentScope::TEnvironmentScope(std::string Name, const std::string& Value)
    : FName(std::move(Name))
{
  if (const char* V = std::getenv(FName.c_str()))
  {
    // Tells a variable that was set to nothing from one that was absent, so the destructor can
    // restore either state.
    FWasSet = true;
    FOldValue = V;
  }
  if (Value.empty())
    ::unsetenv(FName.c_str());
  else
    ::setenv(FName.c_str(), Value.c_str(), 1);
}

TEnvironmentScope::~TEnvironmentScope()
{
  if (FWasSet)
    ::setenv(FName.c_str(), FOldValue.c_str(), 1);
  else
    ::unsetenv(FName.c_str());
}
