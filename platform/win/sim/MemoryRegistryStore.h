// In-memory registry store: a tree of keys and values, for tests and as the file store's working
// copy.
#pragma once

#include "platform/win/RegistryStore.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

/// Hives of keys kept in memory. Key and value names are matched ignoring case (ASCII) and keep the
/// case of their creation; enumerations give creation order. Fault names are checked by TRegistry,
/// not here.
class TMemoryRegistryStore : public IRegistryStore
{
public:
  /// The deepest key the platform allows (levels below the root key); deeper keys are refused.
  static constexpr size_t cMaxKeyDepth = 512;

  TMemoryRegistryStore();
  ~TMemoryRegistryStore() override;

  bool KeyExists(HKEY Root, const std::string& Path) override;
  bool CreateKey(HKEY Root, const std::string& Path) override;
  bool DeleteKey(HKEY Root, const std::string& Path) override;
  std::vector<std::string> SubKeyNames(HKEY Root, const std::string& Path) override;
  std::vector<std::string> ValueNames(HKEY Root, const std::string& Path) override;
  std::optional<TRegValue> GetValue(HKEY Root, const std::string& Path,
                                    const std::string& Name) override;
  bool SetValue(HKEY Root, const std::string& Path, const std::string& Name,
                const TRegValue& Value) override;
  bool DeleteValue(HKEY Root, const std::string& Path, const std::string& Name) override;

  /// The whole content in the registry file's JSON form (see docs/platform/system.md).
  nlohmann::json ToJson() const;
  /// Replaces the whole content by J; throws Exception when J is not a registry document. A key or
  /// value that cannot be taken (a wrong type, a number with a fraction or out of range, a key
  /// deeper than cMaxKeyDepth levels) is left out and reported, one "JSON PATH: WHAT" each; every
  /// other value is read.
  std::vector<std::string> FromJson(const nlohmann::json& J);
  /// Drops every key and value.
  void Clear();

private:
  struct TKeyNode;
  TKeyNode* FindKey(HKEY Root, const std::string& Path);
  std::map<HKEY, std::unique_ptr<TKeyNode>> FRoots;
};
