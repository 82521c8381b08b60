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
  int32_t Next = 0;
  if (!fIndexes.IsEmpty())
  {
    int32_t Largest = StrToInt(fIndexes.First());
    for (const std::string& Entry : fIndexes)
      Largest = std::max(Largest, StrToInt(Entry));
    Next = Largest + 1;
  }
  const std::string Number = IntToStr(Next);
  fIndexes.Add(Number);
  return Add(fCutOutPrefix + Number);
}
