// The storage seam under the registry object: hives of keys holding typed values.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// A root key handle (HKEY_CURRENT_USER ...), with the platform's numbers.
using HKEY = uint32_t;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr HKEY HKEY_USERS = 0x80000003u;
constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;

/// Name of a root key ("HKEY_CURRENT_USER"); empty for an unknown handle.
std::string RootKeyName(HKEY Root);
/// Root key of a name; 0 for an unknown name.
HKEY RootKeyFromName(const std::string& Name);

/// Registry value types, with the platform's numbers.
enum TRegValueType : uint32_t
{
  REG_NONE = 0,
  REG_SZ = 1,
  REG_EXPAND_SZ = 2,
  REG_BINARY = 3,
  REG_DWORD = 4,
  REG_MULTI_SZ = 7,
  REG_QWORD = 11,
};

/// One stored value: its type and raw content. REG_SZ / REG_EXPAND_SZ hold UTF-8 text (no
/// terminator); REG_DWORD 4 bytes and REG_QWORD 8 bytes little-endian; REG_BINARY any bytes;
/// REG_MULTI_SZ the texts joined by NUL characters.
struct TRegValue
{
  TRegValueType Type = REG_NONE;
  std::string Data;

  static TRegValue FromString(const std::string& Text, TRegValueType Type = REG_SZ);
  static TRegValue FromDword(int32_t Value);
  static TRegValue FromBinary(const void* Buffer, size_t Size);
  /// The 32-bit value of a REG_DWORD (0 for other types).
  int32_t AsDword() const;
  /// The size the platform reports: UTF-16 bytes with terminator for texts, the byte count
  /// otherwise.
  int DataSize() const;
  bool operator==(const TRegValue&) const = default;
};

/// Where registry keys and values live. Key paths are texts like "Software\Tessarynth\App" (no
/// leading
/// "\", "\" between components); key and value names compare ignoring case and keep the case they
/// were created with. Every operation is complete in itself: what one call writes, the next call of
/// any user of the same store sees. Implementations: the file-backed store
/// (platform/win/sim/FileRegistryStore.h) and the in-memory one for tests
/// (platform/win/sim/MemoryRegistryStore.h).
class IRegistryStore
{
public:
  virtual ~IRegistryStore() = default;
  virtual bool KeyExists(HKEY Root, const std::string& Path) = 0;
  /// Creates the key and any missing parents; false when it cannot be made.
  virtual bool CreateKey(HKEY Root, const std::string& Path) = 0;
  /// Deletes the key with everything below it; false when it does not exist or cannot be deleted.
  virtual bool DeleteKey(HKEY Root, const std::string& Path) = 0;
  /// Names of the direct sub-keys, in creation order; empty for a missing key.
  virtual std::vector<std::string> SubKeyNames(HKEY Root, const std::string& Path) = 0;
  /// Names of the values, in creation order; empty for a missing key.
  virtual std::vector<std::string> ValueNames(HKEY Root, const std::string& Path) = 0;
  /// The value, or nothing when the key or the value does not exist.
  virtual std::optional<TRegValue> GetValue(HKEY Root, const std::string& Path,
                                            const std::string& Name) = 0;
  /// Writes the value into an existing key; false when the key does not exist or the write fails.
  virtual bool SetValue(HKEY Root, const std::string& Path, const std::string& Name,
                        const TRegValue& Value) = 0;
  /// False when the value does not exist or cannot be deleted.
  virtual bool DeleteValue(HKEY Root, const std::string& Path, const std::string& Name) = 0;
};

/// The store every TRegistry created from now on uses, and those alive too (they ask for it on each
/// call). Created on first use: the file store at $VANTORI_REGISTRY, else
/// <XDG config folder>/vantori/registry.json.
std::shared_ptr<IRegistryStore> GetRegistryStore();
/// Installs Store as the process's registry (nullptr: back to the default file store on next use).
void SetRegistryStore(std::shared_ptr<IRegistryStore> Store);
/// Installs Store and gives the one installed before (nullptr when none was made yet); for scopes.
std::shared_ptr<IRegistryStore> ExchangeRegistryStore(std::shared_ptr<IRegistryStore> Store);
/// The file path the default store uses (VANTORI_REGISTRY or the XDG default).
std::string DefaultRegistryFileName();
