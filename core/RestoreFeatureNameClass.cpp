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

void TRestoreFeatureName::ReadNewNames()
{
  const bool Unchanged = fReadPrefix == fPrefix && fReadCount <= Count() &&
                         (fReadCount == 0 || Strings(fReadCount - 1) == fLastRead);
  if (!Unchanged)
  {
    fIndexes.Clear();
    fLargest.reset();
    fReadCount = 0;
    fReadPrefix = fPrefix;
  }
  for (int i = fReadCount; i < Count(); ++i)
  {
    const std::string& Name = Strings(i);
    if (Name.compare(0, fPrefix.size(), fPrefix) != 0)
      continue;
    int32_t Number = 0;
    // The platform's integer reader: leading blanks, a sign and "$" hexadecimal are accepted.
    if (!TryStrToInt(Name.substr(fPrefix.size()), Number))
      continue;
    fIndexes.Add(IntToStr(Number));
    if (!fLargest || Number > *fLargest)
      fLargest = Number;
  }
  fReadCount = Count();
  fLastRead = fReadCount > 0 ? Strings(fReadCount - 1) : std::string();
}

std::string TRestoreFeatureName::GetNextRestoredFeatureName()
{
  if (fPrefix.empty())
    fPrefix = kDefaultPrefix;
  ReadNewNames();
  int32_t Next = 1;
  if (fLargest)
  {
    // One more than the largest 32-bit number would wrap and be handed out again on every call.
    if (*fLargest == std::numeric_limits<int32_t>::max())
      return std::string();
    Next = *fLargest + 1;
    if (Next == -1)
      return std::string();
  }
  const std::string Name = fPrefix + IntToStr(Next);
  Add(Name);
  return Name;
}
