// The registry kept in one JSON file: reloaded when changed outside, rewritten atomically after
// each change.
#include "platform/win/sim/FileRegistryStore.h"

#include "platform/rtl/FaultInjection.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/SysUtils.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <sys/stat.h>

/// What identifies one version of the file: every save renames a new file into place, so the inode
/// changes with each write; size and time catch editors that rewrite in place.
struct TFileRegistryStore::TStamp
{
  bool Exists = false;
  dev_t Dev = 0;
  ino_t Ino = 0;
  off_t Size = 0;
  int64_t MTimeNs = 0;
  bool operator==(const TStamp&) const = default;
};

namespace
{

bool MakeParentFolders(const std::string& FileName)
{
  const std::string Dir = ExtractFileDir(FileName);
  if (Dir.empty())
    return true;
  std::string Cur;
  size_t I = 0;
  while (I <= Dir.size())
  {
    const size_t J = Dir.find('/', I);
    const size_t End = J == std::string::npos ? Dir.size() : J;
    Cur = Dir.substr(0, End);
    if (!Cur.empty())
    {
      struct stat St;
      if (::stat(Cur.c_str(), &St) != 0 && ::mkdir(Cur.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    }
    if (J == std::string::npos)
      break;
    I = J + 1;
  }
  return true;
}

} // namespace

TFileRegistryStore::TFileRegistryStore(std::string FileName)
    : FFileName(std::move(FileName)), FStamp(std::make_unique<TStamp>())
{
}

TFileRegistryStore::~TFileRegistryStore() = default;

namespace
{

TFileRegistryStore::TStamp ReadStamp(const std::string& FileName)
{
  TFileRegistryStore::TStamp S;
  struct stat St;
  if (::stat(FileName.c_str(), &St) != 0)
    return S;
  S.Exists = true;
  S.Dev = St.st_dev;
  S.Ino = St.st_ino;
  S.Size = St.st_size;
  S.MTimeNs = static_cast<int64_t>(St.st_mtim.tv_sec) * 1000000000 + St.st_mtim.tv_nsec;
  return S;
}

} // namespace

void TFileRegistryStore::Refresh()
{
  const TStamp Now = ReadStamp(FFileName);
  if (Now == *FStamp)
    return;
  *FStamp = Now;
  if (!Now.Exists)
  {
    FMemory.Clear();
    return;
  }
  std::string Bytes;
  bool Loaded = false;
  if (ReadFileBytes(FFileName, Bytes))
  {
    try
    {
      FMemory.FromJson(nlohmann::json::parse(Bytes));
      Loaded = true;
    }
    catch (const std::exception&)
    {
      Loaded = false;
    }
  }
  if (!Loaded)
  {
    // Keep the unreadable file for a person to look at, say where it went, and start from an empty
    // registry: every setting then takes its default.
    const std::string Aside = FFileName + ".corrupt";
    if (std::rename(FFileName.c_str(), Aside.c_str()) == 0)
      std::cerr << "vantori: the registry file " << FFileName << " cannot be read; it was moved to "
                << Aside << " and the settings start from their defaults\n";
    else
      std::cerr << "vantori: the registry file " << FFileName
                << " cannot be read and could not be moved aside; the settings start from their "
                   "defaults\n";
    FMemory.Clear();
    *FStamp = ReadStamp(FFileName);
  }
}

bool TFileRegistryStore::Save()
{
  if (TFaultInjection::ShouldFail("RegSave"))
    return false;
  if (!MakeParentFolders(FFileName))
    return false;
  if (!WriteFileAtomically(FFileName, FMemory.ToJson().dump(2) + "\n"))
    return false;
  *FStamp = ReadStamp(FFileName);
  return true;
}

template <class F>
bool TFileRegistryStore::Change(F&& Mutate)
{
  Refresh();
  const nlohmann::json Before = FMemory.ToJson();
  if (!Mutate())
    return false;
  if (Save())
    return true;
  FMemory.FromJson(Before);
  return false;
}

bool TFileRegistryStore::KeyExists(HKEY Root, const std::string& Path)
{
  Refresh();
  return FMemory.KeyExists(Root, Path);
}

bool TFileRegistryStore::CreateKey(HKEY Root, const std::string& Path)
{
  Refresh();
  if (FMemory.KeyExists(Root, Path))
    return true;
  return Change([&] { return FMemory.CreateKey(Root, Path); });
}

bool TFileRegistryStore::DeleteKey(HKEY Root, const std::string& Path)
{
  return Change([&] { return FMemory.DeleteKey(Root, Path); });
}

std::vector<std::string> TFileRegistryStore::SubKeyNames(HKEY Root, const std::string& Path)
{
  Refresh();
  return FMemory.SubKeyNames(Root, Path);
}

std::vector<std::string> TFileRegistryStore::ValueNames(HKEY Root, const std::string& Path)
{
  Refresh();
  return FMemory.ValueNames(Root, Path);
}

std::optional<TRegValue> TFileRegistryStore::GetValue(HKEY Root, const std::string& Path,
                                                      const std::string& Name)
{
  Refresh();
  return FMemory.GetValue(Root, Path, Name);
}

bool TFileRegistryStore::SetValue(HKEY Root, const std::string& Path, const std::string& Name,
                                  const TRegValue& Value)
{
  return Change([&] { return FMemory.SetValue(Root, Path, Name, Value); });
}

bool TFileRegistryStore::DeleteValue(HKEY Root, const std::string& Path, const std::string& Name)
{
  return Change([&] { return FMemory.DeleteValue(Root, Path, Name); });
}
