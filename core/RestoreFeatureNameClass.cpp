// Unique feature names: the numbers behind a prefix are collected and the next one after the
// largest is used.
#include "core/RestoreFeatureNameClass.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"

#include <cstdint>
#include <limits>
#include <optional>

void TRestoreFeatureName::PopulatePreExistingNamesList(const TStringList& aAllExistingNames)
{
  if (fPrefix.empty())
  {
    ShowMessage("Prefix not defined, Rename feature may fail");
    return;
  }
  for (const std::string& Name : aAllExistingNames)
    if (Name.find(fPrefix) != std::string::npos)
      Add(Name);
}

std::string TRestoreFeatureName::GetNextRestoredFeatureName()
{
  if (fPrefix.empty())
    fPrefix = kDefaultPrefix;
  fIndexes.Clear();
  std::optional<int32_t> Largest;
  for (const std::string& Name : *this)
  {
    if (Name.compare(0, fPrefix.size(), fPrefix) != 0)
      continue;
    int32_t Number = 0;
    // The platform's integer reader: leading blanks, a sign and "$" hexadecimal are accepted.
    if (!TryStrToInt(Name.substr(fPrefix.size()), Number))
      continue;
    fIndexes.Add(IntToStr(Number));
    if (!Largest || Number > *Largest)
      Largest = Number;
  }
  int32_t Next = 1;
  if (Largest)
  {
    // One more than the largest 32-bit number would wrap and be handed out again on every call.
    if (*Largest == std::numeric_limits<int32_t>::max())
      return std::string();
    Next = *Largest + 1;
    if (Next == -1)
      return std::string();
  }
  const std::string Name = fPrefix + IntToStr(Next);
  Add(Name);
  return Name;
}
