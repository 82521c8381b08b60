// The table of the nets that board objects hold (see SimNetLink.h).
#include "platform/host/sim/SimNetLink.h"

#include "platform/host/HostError.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace
{

class TNetTable
{
public:
  /// The place of aNet with one more holder; 0 for no net.
  uint32_t Hold(const std::shared_ptr<IPCB_Net>& aNet)
  {
    if (!aNet)
      return 0;
    if (const auto it = FPlaces.find(aNet.get()); it != FPlaces.end())
    {
      ++FEntries[it->second].Holders;
      return it->second;
    }
    uint32_t place = 0;
    if (!FFree.empty())
    {
      place = FFree.back();
      FFree.pop_back();
    }
    else
    {
      if (FEntries.size() >= UINT32_MAX)
        throw EHostError("Too many nets are held at once");
      place = static_cast<uint32_t>(FEntries.size());
      FEntries.emplace_back();
    }
    FEntries[place] = {aNet, 1};
    FPlaces.emplace(aNet.get(), place);
    return place;
  }

  void AddHolder(uint32_t aPlace)
  {
    if (aPlace)
      ++FEntries[aPlace].Holders;
  }

  void Release(uint32_t aPlace)
  {
    if (!aPlace || --FEntries[aPlace].Holders > 0)
      return;
    // Taken out of the table before it goes: a net's own end must find the table as it is.
    std::shared_ptr<IPCB_Net> net = std::move(FEntries[aPlace].Net);
    FPlaces.erase(net.get());
    FFree.push_back(aPlace);
  }

  const std::shared_ptr<IPCB_Net>& Net(uint32_t aPlace) const { return FEntries[aPlace].Net; }

private:
  struct TEntry
  {
    std::shared_ptr<IPCB_Net> Net;
    uint64_t Holders = 0;
  };
  std::vector<TEntry> FEntries = std::vector<TEntry>(1); // place 0: no net
  std::vector<uint32_t> FFree;
  std::unordered_map<const IPCB_Net*, uint32_t> FPlaces;
};

/// Never destroyed: objects in static storage may let their nets go after any other static.
TNetTable& Table()
{
  static TNetTable* const table = new TNetTable;
  return *table;
}

} // namespace

TSimNetLink::TSimNetLink(const TSimNetLink& aOther) : FPlace(aOther.FPlace)
{
  Table().AddHolder(FPlace);
}

TSimNetLink::~TSimNetLink()
{
  Table().Release(FPlace);
}

TSimNetLink& TSimNetLink::operator=(const std::shared_ptr<IPCB_Net>& aNet)
{
  const uint32_t place = Table().Hold(aNet);
  Table().Release(FPlace);
  FPlace = place;
  return *this;
}

std::shared_ptr<IPCB_Net> TSimNetLink::Get() const
{
  return Table().Net(FPlace);
}

IPCB_Net* TSimNetLink::get() const
{
  return Table().Net(FPlace).get();
}
