// The host object list.
#include "pcbaccess/HostObjectList.h"

#include "platform/rtl/Classes.h"

void TInterfaceList::CheckIndex(int aIndex) const
{
  // Tested as a signed number before any cast to size_t, so -1 raises EListError instead of
  // becoming a huge position.
  if (aIndex < 0 || aIndex >= Count())
    throw EListError("List index out of bounds (" + IntToStr(aIndex) + ")");
}

std::shared_ptr<IHostInterface> TInterfaceList::Items(int aIndex) const
{
  CheckIndex(aIndex);
  return FItems[static_cast<size_t>(aIndex)];
}

int TInterfaceList::Add(std::shared_ptr<IHostInterface> aItem)
{
  FItems.push_back(std::move(aItem));
  return Count() - 1;
}

void TInterfaceList::Delete(int aIndex)
{
  CheckIndex(aIndex);
  // Later items move down by one, so indexes held past aIndex become stale.
  FItems.erase(FItems.begin() + aIndex);
}
