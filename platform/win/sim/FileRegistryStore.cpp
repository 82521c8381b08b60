// The registry kept in one JSON file: reloaded when changed outside, rewritten atomically after
// each change.
#include "platform/win/sim/FileRegistryStore.h"

#include "platform/rtl/FaultInjection.h"
#include "platform/rtl/FileIO.h"
#include "platform/rtl/JsonPath.h"
#include "platform/rtl/SysUtils.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

/// One warning line on standard error: the file's name and the problem may hold any bytes (a
/// value's type, a key read from the file), written so that none reaches the terminal as a
/// control sequence or a line of its own.
void Warn(const std::string& aFileName, const std::string& aText)
{
  std::fprintf(stderr, "%s\n",
               OneLineText("vantori: registry file " + aFileName + ": " + aText).c_str());
}

/// Another program's changes wait while this one holds the lock: an advisory lock on a file beside
/// the settings (the settings file itself is replaced by every save, so it cannot carry one).
class TSaveLock
{
public:
  explicit TSaveLock(const std::string& aFileName)
  {
    if (!MakeParentFolders(aFileName))
      return;
    FFd = ::open((aFileName + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (FFd < 0)
      return; // a folder that cannot be written: the save that follows fails and says so
    while (::flock(FFd, LOCK_EX) != 0 && errno == EINTR)
    {
    }
  }
  ~TSaveLock()
  {
    if (FFd >= 0)
      ::close(FFd); // closing the only descriptor releases the lock
  }
  TSaveLock(const TSaveLock&) = delete;
  TSaveLock& operator=(const TSaveLock&) = delete;

private:
  int FFd = -1;
};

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
  if (!FLookedForTemporaries)
  {
    // Temporaries that a crashed save left beside the file.
    FLookedForTemporaries = true;
    RemoveStaleTemporaries(FFileName);
  }
  const TStamp Now = ReadStamp(FFileName);
  if (Now == *FStamp)
    return;
  *FStamp = Now;
  FOriginal.reset();
  if (!Now.Exists)
  {
    FMemory.Clear();
    return;
  }
  std::string Bytes;
  std::vector<std::string> Problems;
  const bool Readable = ReadFileBytes(FFileName, Bytes);
  if (!Readable)
  {
    Problems.push_back("$: cannot read the file");
    FMemory.Clear();
  }
  else
  {
    try
    {
      Problems = FMemory.FromJson(nlohmann::json::parse(Bytes));
    }
    catch (const nlohmann::json::exception& E)
    {
      Problems.push_back("$: invalid JSON: " + OneLineText(E.what()));
      FMemory.Clear();
    }
    catch (const std::exception& E)
    {
      Problems.push_back(std::string("$: ") + E.what());
      FMemory.Clear();
    }
  }
  if (Problems.empty())
    return;
  // Every good value is in use; each bad one is named, and the file as it stands is kept as a
  // numbered copy before the first write replaces it.
  for (const std::string& Problem : Problems)
    Warn(FFileName, Problem + " (left out)");
  const bool WholeFile = Problems.size() == 1 && Problems.front().rfind("$: ", 0) == 0;
  Warn(FFileName, WholeFile ? "every setting takes its default" : "the other settings are in use");
  if (!Readable)
    return;
  Warn(FFileName, "the file as it is will be kept as a numbered copy (" + FFileName +
                      ".corrupt-N) when a setting is first saved");
  FOriginal = std::make_unique<std::string>(std::move(Bytes));
}

bool TFileRegistryStore::KeepOriginal()
{
  if (!FOriginal)
    return true;
  for (int Number = 1; Number < 100000; ++Number)
  {
    const std::string Copy = FFileName + ".corrupt-" + std::to_string(Number);
    // A new name each time: an earlier copy is never written over.
    const int Fd = ::open(Copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (Fd < 0)
    {
      if (errno == EEXIST)
        continue;
      return false;
    }
    size_t Done = 0;
    bool Ok = true;
    while (Ok && Done < FOriginal->size())
    {
      const ssize_t W = ::write(Fd, FOriginal->data() + Done, FOriginal->size() - Done);
      if (W < 0 && errno == EINTR)
        continue;
      Ok = W > 0;
      if (Ok)
        Done += static_cast<size_t>(W);
    }
    Ok = Ok && ::fsync(Fd) == 0;
    Ok = ::close(Fd) == 0 && Ok;
    if (!Ok)
    {
      ::unlink(Copy.c_str());
      return false;
    }
    Warn(FFileName, "the file as it was is kept as " + Copy);
    FOriginal.reset();
    return true;
  }
  return false;
}

bool TFileRegistryStore::Save()
{
  if (TFaultInjection::ShouldFail("RegSave"))
    return false;
  if (!MakeParentFolders(FFileName))
    return false;
  if (!KeepOriginal())
    return false;
  if (!WriteFileAtomically(FFileName, FMemory.ToJson().dump(2) + "\n"))
    return false;
  *FStamp = ReadStamp(FFileName);
  return true;
}

template <class F>
bool TFileRegistryStore::Change(F&& Mutate)
{
  // From the fresh read to the rename no other program saves: the change is made to what the
  // file holds now, so another program's values saved since our last read are kept, and a value
  // is lost only where both changed it (the later save wins).
  const TSaveLock Lock(FFileName);
  Refresh();
  const nlohmann::json Before = FMemory.ToJson();
  if (!Mutate())
    return false;
  if (Save())
    return true;
  FMemory.FromJson(Before); // the store's own form: nothing to report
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
