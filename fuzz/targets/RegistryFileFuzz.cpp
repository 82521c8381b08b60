// Registry files: any bytes give a registry (every good value, each bad one named by its JSON
// path) or are refused as a whole; what was read writes and reads back unchanged, and every value
// read through the registry object gives a value or the registry's own error.
#include "fuzz/FuzzTarget.h"
#include "platform/rtl/DateTime.h"
#include "platform/win/Registry.h"
#include "platform/win/sim/MemoryRegistryStore.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace
{

/// Reads every value of every key the way the system's settings code does.
void ReadEveryValue(const nlohmann::json& aKeys)
{
  for (const auto& key : aKeys)
  {
    const std::string full = key["key"].get<std::string>();
    const size_t sep = full.find('\\');
    TRegistry registry;
    registry.SetRootKey(RootKeyFromName(full.substr(0, sep)));
    if (!registry.OpenKeyReadOnly(sep == std::string::npos ? "\\" : full.substr(sep)))
      continue;
    TStringList names;
    registry.GetValueNames(names);
    for (const std::string& name : names)
    {
      try
      {
        FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", registry.ReadDateTime(name));
      }
      catch (const ERegistryException&)
      {
      }
      for (auto read : {+[](TRegistry&r, const std::string&n) { r.ReadInteger(n); },
                        +[](TRegistry&r, const std::string&n) { r.ReadString(n); },
                        +[](TRegistry&r, const std::string&n) { r.ReadFloat(n); },
                        +[](TRegistry&r, const std::string&n) { r.ReadBool(n); }})
        try
        {
          read(registry, name);
        }
        catch (const ERegistryException&)
        {
        }
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
  const nlohmann::json document = nlohmann::json::parse(FuzzText(aData, aSize), nullptr, false);
  if (document.is_discarded())
    return 0;
  auto store = std::make_shared<TMemoryRegistryStore>();
  std::vector<std::string> problems;
  try
  {
    problems = store->FromJson(document);
  }
  catch (const Exception&)
  {
    return 0; // not a registry document at all
  }
  for (const std::string& problem : problems)
    FUZZ_CHECK(problem.rfind("$.keys[", 0) == 0, "a problem names its JSON path: " + problem);
  const nlohmann::json written = store->ToJson();
  TMemoryRegistryStore back;
  FUZZ_CHECK(back.FromJson(written).empty(), "the store's own file has bad values");
  FUZZ_CHECK(back.ToJson() == written, "the round trip changed the registry");
  auto previous = ExchangeRegistryStore(store);
  ReadEveryValue(written["keys"]);
  ExchangeRegistryStore(previous);
  return 0;
}
