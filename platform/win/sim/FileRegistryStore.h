// File-backed registry store: the whole registry in one JSON file, rewritten atomically on every
// change.
#pragma once

#include "platform/win/RegistryStore.h"
#include "platform/win/sim/MemoryRegistryStore.h"

#include <memory>
#include <string>

/// Keeps the registry in a JSON file (format in docs/platform/system.md). Before each operation it
/// reloads the file when another process changed it (size, time or file identity differ); after
/// each change it writes the whole file through a temporary file and a rename, so a crash leaves
/// the old or the new file, never a torn one. A missing file is an empty registry. A file with bad
/// values gives every good one; each bad value (or the whole file, when it is not JSON) is named
/// with its JSON path on standard error, and before the first write replaces the file, the file
/// as it was is kept as "<file>.corrupt-<n>" (the first free number: no copy is written over).
/// Temporaries of crashed saves are removed when the file is first read. A failed write (fault
/// "RegSave") makes the change fail and leaves memory as the file is. Each change holds an
/// advisory lock (flock on "<file>.lock") from its fresh read of the file to the rename, so two
/// programs saving one file lose neither's values; warnings are written as one line each, control
/// characters escaped.
class TFileRegistryStore : public IRegistryStore
{
public:
  explicit TFileRegistryStore(std::string FileName);
  ~TFileRegistryStore() override;

  const std::string& FileName() const { return FFileName; }
  /// Identity of one version of the file (internal).
  struct TStamp;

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

private:
  void Refresh();
  bool Save();
  /// Writes the file as it was read to a new numbered copy when it had bad values.
  bool KeepOriginal();
  template <class F>
  bool Change(F&& Mutate);

  std::string FFileName;
  TMemoryRegistryStore FMemory;
  std::unique_ptr<TStamp> FStamp;
  /// The bytes of a file that had bad values, until they are kept as a copy.
  std::unique_ptr<std::string> FOriginal;
  bool FLookedForTemporaries = false;
};
