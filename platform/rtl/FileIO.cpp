// Path texts to native paths (drives, "\" separators, case-insensitive names) and whole-file I/O.
#include "platform/rtl/FileIO.h"

#include "platform/rtl/FaultInjection.h"
#include "platform/rtl/SysUtils.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

std::mutex& DriveLock()
{
  static std::mutex M;
  return M;
}

std::map<char, std::string>& DriveMap()
{
  static std::map<char, std::string> M;
  return M;
}

std::string EnvOrEmpty(const char* Name)
{
  const char* V = std::getenv(Name);
  return V ? std::string(V) : std::string();
}

std::string TempFolder()
{
  std::string T = EnvOrEmpty("TMPDIR");
  if (T.empty() || T[0] != '/')
    T = "/tmp";
  return ExcludeTrailingPathDelimiter(T);
}

std::string DriveRoot(char Letter)
{
  const char Upper =
      static_cast<char>(Letter >= 'a' && Letter <= 'z' ? Letter - 'a' + 'A' : Letter);
  {
    std::lock_guard<std::mutex> G(DriveLock());
    auto It = DriveMap().find(Upper);
    if (It != DriveMap().end())
      return It->second;
  }
  const std::string Env = EnvOrEmpty((std::string("VANTORI_DRIVE_") + Upper).c_str());
  if (!Env.empty())
    return ExcludeTrailingPathDelimiter(Env);
  return UserDataFolder() + "/vantori/drives/" + static_cast<char>(Upper - 'A' + 'a');
}

bool Exists(const std::string& P)
{
  struct stat St;
  return ::lstat(P.c_str(), &St) == 0;
}

/// An entry of Folder whose name equals Name ignoring case; the first by byte order when several
/// do.
bool FindEntryIgnoringCase(const std::string& Folder, const std::string& Name, std::string& Found)
{
  DIR* D = ::opendir(Folder.empty() ? "." : Folder.c_str());
  if (!D)
    return false;
  bool Any = false;
  while (dirent* E = ::readdir(D))
  {
    const std::string N = E->d_name;
    if (N == "." || N == "..")
      continue;
    if (SameText(N, Name) && (!Any || N < Found))
    {
      Found = N;
      Any = true;
    }
  }
  ::closedir(D);
  return Any;
}

/// Matches each component that does not exist with its exact case to an entry that differs only in
/// case.
std::string ResolveCase(const std::string& P)
{
  if (P.empty() || Exists(P))
    return P;
  std::string Base = P[0] == '/' ? "/" : "";
  size_t I = P[0] == '/' ? 1 : 0;
  while (I <= P.size())
  {
    size_t J = P.find('/', I);
    if (J == std::string::npos)
      J = P.size();
    const std::string Comp = P.substr(I, J - I);
    if (Comp.empty())
    {
      if (J == P.size())
        return Base; // the text ended with a separator
      I = J + 1;
      continue;
    }
    std::string Next = Base + Comp;
    if (!Exists(Next) && Comp != "." && Comp != "..")
    {
      std::string Found;
      // nothing to match: the rest is new (or missing) and keeps the case it was given
      if (!FindEntryIgnoringCase(Base.empty() ? "." : Base, Comp, Found))
        return Base + P.substr(I);
      Next = Base + Found;
    }
    if (J == P.size())
      return Next + (P.back() == '/' ? "/" : "");
    Base = Next + "/";
    I = J + 1;
  }
  return P;
}

} // namespace

std::string UserDataFolder()
{
  const std::string Xdg = EnvOrEmpty("XDG_DATA_HOME");
  if (!Xdg.empty() && Xdg[0] == '/' && Xdg != "/")
    return ExcludeTrailingPathDelimiter(Xdg);
  const std::string Home = EnvOrEmpty("HOME");
  if (!Home.empty() && Home[0] == '/' && Home != "/")
    return ExcludeTrailingPathDelimiter(Home) + "/.local/share";
  return TempFolder() + "/vantori-data-" + std::to_string(::getuid());
}

std::string UserConfigFolder()
{
  const std::string Xdg = EnvOrEmpty("XDG_CONFIG_HOME");
  if (!Xdg.empty() && Xdg[0] == '/' && Xdg != "/")
    return ExcludeTrailingPathDelimiter(Xdg);
  const std::string Home = EnvOrEmpty("HOME");
  if (!Home.empty() && Home[0] == '/' && Home != "/")
    return ExcludeTrailingPathDelimiter(Home) + "/.config";
  return TempFolder() + "/vantori-config-" + std::to_string(::getuid());
}

void SetDriveRoot(const std::string& Drive, const std::string& Root)
{
  if (Drive.empty())
    return;
  char L = Drive[0];
  if (L >= 'a' && L <= 'z')
    L = static_cast<char>(L - 'a' + 'A');
  std::lock_guard<std::mutex> G(DriveLock());
  if (Root.empty())
    DriveMap().erase(L);
  else
    DriveMap()[L] = ExcludeTrailingPathDelimiter(Root);
}

std::string NativePath(const std::string& Path)
{
  std::string P = Path;
  for (char& C : P)
    if (C == '\\')
      C = '/';
  const std::string Drive = ExtractFileDrive(P);
  if (!Drive.empty())
  {
    std::string Rest = P.substr(2);
    if (Rest.empty() || Rest[0] != '/')
      Rest.insert(0, "/");
    P = DriveRoot(Drive[0]) + Rest;
  }
  // fold repeated separators (a folder text ending in "\" joined with "/name")
  std::string Folded;
  for (size_t I = 0; I < P.size(); ++I)
  {
    if (P[I] == '/' && !Folded.empty() && Folded.back() == '/')
      continue;
    Folded += P[I];
  }
  return ResolveCase(Folded);
}

bool ReadFileBytes(const std::string& Path, std::string& Bytes)
{
  if (TFaultInjection::ShouldFail("FileOpen"))
    return false;
  const std::string N = NativePath(Path);
  const int Fd = ::open(N.c_str(), O_RDONLY | O_CLOEXEC);
  if (Fd < 0)
    return false;
  struct stat St;
  if (::fstat(Fd, &St) != 0 || S_ISDIR(St.st_mode))
  {
    ::close(Fd);
    return false;
  }
  std::string R;
  char Buf[65536];
  while (true)
  {
    if (TFaultInjection::ShouldFail("FileRead"))
    {
      ::close(Fd);
      return false;
    }
    const ssize_t Got = ::read(Fd, Buf, sizeof Buf);
    if (Got < 0)
    {
      if (errno == EINTR)
        continue;
      ::close(Fd);
      return false;
    }
    if (Got == 0)
      break;
    R.append(Buf, static_cast<size_t>(Got));
  }
  ::close(Fd);
  Bytes = std::move(R);
  return true;
}

bool WriteFileAtomically(const std::string& Path, const std::string& Bytes)
{
  static std::atomic<unsigned> Counter{0};
  const std::string Target = NativePath(Path);
  if (Target.empty() || Target.back() == '/')
    return false;
  struct stat St;
  mode_t Mode = 0644;
  if (::stat(Target.c_str(), &St) == 0)
  {
    // a read-only or non-regular target is not replaced, as the platform refuses to open it for
    // writing
    if (!S_ISREG(St.st_mode) || (St.st_mode & S_IWUSR) == 0)
      return false;
    Mode = St.st_mode & 07777;
  }
  const std::string Temp =
      Target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(Counter++);
  const int Fd = ::open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, Mode);
  if (Fd < 0)
    return false;
  auto Fail = [&]()
  {
    ::close(Fd);
    ::unlink(Temp.c_str());
    return false;
  };
  const bool Crash = TFaultInjection::ShouldFail("AtomicWrite.Crash");
  const bool Break = TFaultInjection::ShouldFail("AtomicWrite.Write");
  const size_t Limit = (Crash || Break) ? Bytes.size() / 2 : Bytes.size();
  size_t Done = 0;
  while (Done < Limit)
  {
    const ssize_t W = ::write(Fd, Bytes.data() + Done, Limit - Done);
    if (W < 0)
    {
      if (errno == EINTR)
        continue;
      return Fail();
    }
    Done += static_cast<size_t>(W);
  }
  // A process killed here leaves only a partial temporary file; the target is untouched.
  if (Crash)
    std::_Exit(86);
  if (Break)
    return Fail();
  if (::fsync(Fd) != 0)
    return Fail();
  if (::close(Fd) != 0)
  {
    ::unlink(Temp.c_str());
    return false;
  }
  if (TFaultInjection::ShouldFail("AtomicWrite.Rename") ||
      ::rename(Temp.c_str(), Target.c_str()) != 0)
  {
    ::unlink(Temp.c_str());
    return false;
  }
  return true;
}
