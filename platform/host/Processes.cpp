// Process parameter texts and running host processes.
#include "platform/host/Processes.h"

#include "platform/host/Client.h"
#include "platform/host/HostError.h"
#include "platform/rtl/SysUtils.h"

#include <vector>

namespace
{
// Splits "A=1|B=2" into its pairs; a pair without "=" is kept whole as a name.
std::vector<std::string> SplitPairs(const std::string& aParameters)
{
  std::vector<std::string> pairs;
  if (aParameters.empty())
    return pairs;
  size_t start = 0;
  while (true)
  {
    size_t bar = aParameters.find('|', start);
    pairs.push_back(
        aParameters.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos)
      break;
    start = bar + 1;
  }
  return pairs;
}

std::string NameOf(const std::string& aPair)
{
  return aPair.substr(0, aPair.find('='));
}
} // namespace

void PutParameter(std::string& aParameters, const std::string& aName, const std::string& aValue)
{
  const std::string value = Trim(aValue);
  // The text has no escape: a "|" would end the pair, and an "=" in the name would move where the
  // host splits it, so such a name or value (a file name, a name typed by a user) is refused whole.
  // The host splits a pair at its first "=", so a value may hold "=" (a query does).
  if (aName.find_first_of("|=") != std::string::npos || value.find('|') != std::string::npos)
    throw EHostError("The process parameter " + aName + " cannot carry \"|\" or \"=\": " + value);
  auto pairs = SplitPairs(aParameters);
  for (auto& pair : pairs)
  {
    if (SameText(NameOf(pair), aName))
    {
      pair = NameOf(pair) + "=" + value;
      std::string joined;
      for (size_t i = 0; i < pairs.size(); ++i)
        joined += (i ? "|" : "") + pairs[i];
      aParameters = joined;
      return;
    }
  }
  if (!aParameters.empty())
    aParameters += "|";
  aParameters += aName + "=" + value;
}

bool GetParameter(const std::string& aParameters, const std::string& aName, std::string& aValue)
{
  for (const auto& pair : SplitPairs(aParameters))
  {
    if (SameText(NameOf(pair), aName))
    {
      size_t eq = pair.find('=');
      aValue = eq == std::string::npos ? std::string() : pair.substr(eq + 1);
      return true;
    }
  }
  return false;
}

void RunHostProcess(const std::string& aProcess, const std::string& aParameters)
{
  auto client = GetClient();
  if (!client)
    return;
  auto launcher = client->GetProcessLauncher();
  if (!launcher)
    return;
  launcher->RunProcess(aProcess, aParameters, client->GetCurrentView());
}
