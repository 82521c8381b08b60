// The source of numbered cut-out names.
#include "swlayer/CutOutUtils.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>

void TCutOutData::Build()
{
  for (const std::string& Item : *this)
    if (Item.compare(0, fCutOutPrefix.size(), fCutOutPrefix) == 0)
      fIndexes.Add(Item.substr(fCutOutPrefix.size()));
}

int TCutOutData::AddNext()
{
  // One more than the largest number in use, not than the last one: the tags of a part need not
  // stand in number order in its tree, and a number handed out twice names a feature twice.
  if (FLargestOf > fIndexes.Count())
    FLargestOf = 0; // the numbers were cleared or cut short: read them all again
  for (; FLargestOf < fIndexes.Count(); ++FLargestOf)
  {
    const int32_t Number = StrToInt(fIndexes[FLargestOf]);
    FLargest = FLargestOf == 0 ? Number : std::max(FLargest, Number);
  }
  const int32_t Next = FLargestOf == 0 ? 0 : FLargest + 1;
  const std::string Number = IntToStr(Next);
  fIndexes.Add(Number);
  ++FLargestOf;
  FLargest = FLargestOf == 1 ? Next : std::max(FLargest, Next);
  return Add(fCutOutPrefix + Number);
}
