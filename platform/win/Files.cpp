// Files and folders on the native file system, with the platform's attributes, listings and share
// modes.
#include "platform/win/Files.h"

#include "platform/rtl/FaultInjection.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Carries out file and folder operations with POSIX calls, passing names through NativePath before
// they reach the system. Opened descriptors are recorded in a process-wide table behind a mutex:
// FileOpen and FileCreate check it for share conflicts, reading, writing and seeking refuse
// handles that are not in it, and FileClose takes them out. Share modes therefore bind handles
// opened through these functions in this process, not other programs. A search reads its whole
// listing in FindFirst, and FindNext walks that snapshot.
bool StatOf(const std::string& Native, struct stat& St)
{
  return ::stat(Native.c_str(), &St) == 0;
}
// Looks at a link itself, not its target, so a link whose target is gone still counts as present.
bool LStatOf(const std::string& Native, struct stat& St)
{
  return ::lstat(Native.c_str(), &St) == 0;
}

bool WritableBits(const struct stat& St)
{
  // Only the owner's write bit decides: mode 0644 is writable and 0464 is read-only, whoever runs
  // the process.
  return (St.st_mode & S_IWUSR) != 0;
}

TDateTime MTimeOf(const struct stat& St)
{
  return UnixToLocalDateTime(static_cast<int64_t>(St.st_mtim.tv_sec),
                             static_cast<int32_t>(St.st_mtim.tv_nsec));
}

int AttrOf(const std::string& Name, const struct stat& LSt)
{
  int A = 0;
  if (S_ISLNK(LSt.st_mode))
  {
    A |= faSymLink;
  }
  else if (S_ISDIR(LSt.st_mode))
  {
    A |= faDirectory;
  }
  else
  {
    A |= faArchive;
  }
  // A link's own mode bits say nothing about its target, so links are not marked read-only.
  if (!S_ISLNK(LSt.st_mode) && !WritableBits(LSt))
    A |= faReadOnly;
  // ".profile" is hidden, while "." fails the length test and ".." is excluded by name.
  if (Name.size() > 1 && Name[0] == '.' && Name != "..")
    A |= faHidden;
  return A;
}

// ---- open handles and their share modes

struct THandleInfo
{
  // Device and inode identify the file itself, so opens through different paths or hard links
  // still meet in the conflict check.
  dev_t Dev = 0;
  ino_t Ino = 0;
  bool CanRead = false;
  bool CanWrite = false;
  bool DenyWrite = false; // fmShareDenyWrite or fmShareExclusive
  bool DenyAll = false;   // fmShareExclusive or fmShareDenyRead (taken as exclusive)
};

std::mutex& HandleLock()
{
  static std::mutex M;
  return M;
}

std::map<int, THandleInfo>& Handles()
{
  static std::map<int, THandleInfo> H;
  return H;
}

/// Whether an open for (Read, Write) with these share flags conflicts with a handle already open on
/// the file.
bool ShareConflict(dev_t Dev, ino_t Ino, bool Write, bool DenyWrite, bool DenyAll)
{
  // The caller must hold HandleLock. Exclusive use on either side conflicts even with a reader;
  // otherwise a writer conflicts with a deny-write holder, whichever came first. Two readers that
  // both deny writing can coexist.
  for (const auto& [Fd, H] : Handles())
  {
    if (H.Dev != Dev || H.Ino != Ino)
      continue;
    if (H.DenyAll || DenyAll)
      return true;
    if (Write && H.DenyWrite)
      return true;
    if (DenyWrite && H.CanWrite)
      return true;
  }
  return false;
}

/// Copies content, the read-only bit and the last-write time; the destination is replaced.
bool CopyContent(const std::string& Src, const std::string& Dst)
{
  struct stat St;
  if (!StatOf(Src, St) || !S_ISREG(St.st_mode))
    return false;
  struct stat DSt;
  // Checked before the open below, whose O_TRUNC would already have emptied the destination.
  if (StatOf(Dst, DSt) && (!S_ISREG(DSt.st_mode) || !WritableBits(DSt)))
    return false;
  const int In = ::open(Src.c_str(), O_RDONLY | O_CLOEXEC);
  if (In < 0)
    return false;
  const int Out = ::open(Dst.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (Out < 0)
  {
    ::close(In);
    return false;
  }
  bool Ok = true;
  char Buf[65536];
  while (Ok)
  {
    const ssize_t Got = ::read(In, Buf, sizeof Buf);
    if (Got < 0 && errno == EINTR)
      continue;
    // Zero bytes means the end of the file and success; a negative count is a read error.
    if (Got <= 0)
    {
      Ok = Got == 0;
      break;
    }
    ssize_t Done = 0;
    // A write may take fewer bytes than offered, so the rest of the buffer is sent again from
    // Done.
    while (Done < Got)
    {
      const ssize_t W = ::write(Out, Buf + Done, static_cast<size_t>(Got - Done));
      if (W < 0 && errno == EINTR)
        continue;
      if (W <= 0)
      {
        Ok = false;
        break;
      }
      Done += W;
    }
  }
  ::close(In);
  // Some file systems report a failed write only on closing, so this result counts too.
  if (::close(Out) != 0)
    Ok = false;
  // A partial copy is not left behind. A destination that existed before is gone as well, since
  // opening it truncated it.
  if (!Ok)
  {
    ::unlink(Dst.c_str());
    return false;
  }
  // These times were taken before the source was read, so the copy gets the access time from
  // before this read.
  const struct timespec Times[2] = {St.st_atim, St.st_mtim};
  ::utimensat(AT_FDCWD, Dst.c_str(), Times, 0);
  // The mask 07555 drops the write bits of owner, group and others: a source of 0464 gives 0444.
  if (!WritableBits(St))
    ::chmod(Dst.c_str(), St.st_mode & 07555);
  return true;
}

/// Wildcard match ignoring case: "*" any run, "?" one character; "*.*" matches every name.
bool MatchesMask(const std::string& Name, const std::string& Mask)
{
  if (Mask.empty() || Mask == "*" || Mask == "*.*")
    return true;
  const std::string N = UpperCase(Name), M = UpperCase(Mask);
  // Star is the place of the last "*" and Mark the point in the name up to which it has matched.
  // On a mismatch the star takes one more character and matching resumes behind it. For "A*C" and
  // "ABBC", the star takes "B", then "BB", and then "C" matches.
  size_t Ni = 0, Mi = 0, Star = std::string::npos, Mark = 0;
  while (Ni < N.size())
  {
    if (Mi < M.size() && (M[Mi] == '?' || M[Mi] == N[Ni]))
    {
      ++Ni;
      ++Mi;
    }
    else if (Mi < M.size() && M[Mi] == '*')
    {
      Star = Mi++;
      Mark = Ni;
    }
    else if (Star != std::string::npos)
    {
      Mi = Star + 1;
      Ni = ++Mark;
    }
    else
    {
      return false;
    }
  }
  // Stars left over at the end may match nothing, so "AB*" accepts "AB".
  while (Mi < M.size() && M[Mi] == '*')
    ++Mi;
  return Mi == M.size();
}

bool DeleteTreeNative(const std::string& P)
{
  struct stat St;
  // An entry that is already gone counts as deleted.
  if (!LStatOf(P, St))
    return errno == ENOENT;
  // The type comes from lstat, so a link to a folder is unlinked below and the folder it points to
  // is left alone.
  if (S_ISDIR(St.st_mode))
  {
    ::chmod(P.c_str(), (St.st_mode & 07777) | S_IRWXU);
    bool Ok = true;
    if (DIR* D = ::opendir(P.c_str()))
    {
      // Names are gathered first, so entries are not removed while the folder is being read, and
      // its descriptor is closed before the recursion goes deeper.
      std::vector<std::string> Names;
      while (dirent* E = ::readdir(D))
      {
        const std::string N = E->d_name;
        if (N != "." && N != "..")
          Names.push_back(N);
      }
      ::closedir(D);
      // The call stands before "&& Ok" so that the remaining entries are still tried after one has
      // failed.
      for (const std::string& N : Names)
        Ok = DeleteTreeNative(P + "/" + N) && Ok;
    }
    return ::rmdir(P.c_str()) == 0 && Ok;
  }
  return ::unlink(P.c_str()) == 0;
}

} // namespace

bool FileExists(const std::string& FileName)
{
  struct stat St;
  // Links are followed, so a link without a target does not exist here. Anything but a folder
  // counts as a file.
  return !FileName.empty() && StatOf(NativePath(FileName), St) && !S_ISDIR(St.st_mode);
}

bool DirectoryExists(const std::string& Directory)
{
  struct stat St;
  return !Directory.empty() && StatOf(NativePath(Directory), St) && S_ISDIR(St.st_mode);
}

namespace
{

/// Whether a folder may be made at Native, the native path of the system name Directory: below
/// a network share only when the share is there, and never the share or its server.
bool MayMakeFolder(const std::string& Directory, const std::string& Native)
{
  std::string Share;
  if (!NetworkShareOf(Directory, Share))
    return true;
  // With Share "/m/s", the path "/m/s/a" passes; "/m/s" is too short and "/m/s2/a" has another
  // prefix. An empty Share is refused.
  return !Share.empty() && Native.size() > Share.size() + 1 && Native.rfind(Share + "/", 0) == 0 &&
         DirectoryExists(Share);
}

} // namespace

bool ForceDirectories(const std::string& Directory)
{
  if (Directory.empty())
    return false;
  const std::string N = NativePath(ExcludeTrailingPathDelimiter(Directory));
  // Nothing may be made here, but a folder that is already present still counts as success.
  if (!MayMakeFolder(Directory, N))
    return DirectoryExists(N);
  std::string Cur;
  size_t I = 0;
  // Makes the path one level at a time: "/a/b" yields an empty piece, which is skipped, then "/a"
  // and "/a/b".
  while (I <= N.size())
  {
    const size_t J = N.find('/', I);
    const size_t End = J == std::string::npos ? N.size() : J;
    Cur = N.substr(0, End);
    if (!Cur.empty())
    {
      struct stat St;
      // EEXIST is accepted because another process may have made the folder between the two calls.
      if (!StatOf(Cur, St) && ::mkdir(Cur.c_str(), 0755) != 0 && errno != EEXIST)
        return false;
    }
    if (J == std::string::npos)
      break;
    I = J + 1;
  }
  // Catches a last part that exists but is not a folder, which the loop passes over.
  return DirectoryExists(N);
}

bool CreateDir(const std::string& Directory)
{
  if (Directory.empty())
    return false;
  const std::string N = NativePath(ExcludeTrailingPathDelimiter(Directory));
  // Makes the last level only: a missing parent or an existing folder gives false.
  return MayMakeFolder(Directory, N) && ::mkdir(N.c_str(), 0755) == 0;
}

bool RemoveDir(const std::string& Directory)
{
  return !Directory.empty() &&
         ::rmdir(NativePath(ExcludeTrailingPathDelimiter(Directory)).c_str()) == 0;
}

bool DeleteFile(const std::string& FileName)
{
  if (TFaultInjection::ShouldFail("DeleteFile"))
    return false;
  const std::string N = NativePath(FileName);
  struct stat St;
  if (!LStatOf(N, St) || S_ISDIR(St.st_mode))
    return false;
  if (!S_ISLNK(St.st_mode) && !WritableBits(St))
    return false; // the platform refuses read-only files
  return ::unlink(N.c_str()) == 0;
}

bool RenameFile(const std::string& OldName, const std::string& NewName)
{
  if (TFaultInjection::ShouldFail("RenameFile"))
    return false;
  const std::string From = NativePath(OldName), To = NativePath(NewName);
  struct stat St;
  if (!LStatOf(From, St))
    return false;
  // rename would silently replace an existing target, so one is refused. The same file under both
  // names is let through, as when only the case changes on a file system that ignores case.
  if (LStatOf(To, St) && !IsSameFile(From, To))
    return false;
  return ::rename(From.c_str(), To.c_str()) == 0;
}

bool MoveFile(const std::string& Source, const std::string& Dest)
{
  if (TFaultInjection::ShouldFail("MoveFile"))
    return false;
  const std::string From = NativePath(Source), To = NativePath(Dest);
  struct stat St, DSt;
  if (!LStatOf(From, St))
    return false;
  if (LStatOf(To, DSt) && !IsSameFile(From, To))
    return false;
  if (::rename(From.c_str(), To.c_str()) == 0)
    return true;
  // EXDEV says the two names lie on different file systems; any other error is final.
  if (errno != EXDEV)
    return false;
  // another file system: a copy and a delete, which a read-only source does not allow
  if (!S_ISREG(St.st_mode) || !WritableBits(St))
    return false;
  if (!CopyContent(From, To))
    return false;
  // If the source cannot be removed, the new copy is dropped, so the file does not end up in both
  // places.
  if (::unlink(From.c_str()) != 0)
  {
    ::unlink(To.c_str());
    return false;
  }
  return true;
}

bool CopyFile(const std::string& Source, const std::string& Dest, bool FailIfExists)
{
  if (TFaultInjection::ShouldFail("CopyFile"))
    return false;
  const std::string From = NativePath(Source), To = NativePath(Dest);
  struct stat St;
  if (StatOf(To, St))
  {
    // Copying a file onto itself would empty it before it was read, so this is refused even when
    // overwriting is allowed.
    if (FailIfExists || IsSameFile(From, To))
      return false;
  }
  return CopyContent(From, To);
}

int FileGetAttr(const std::string& FileName)
{
  // With a trailing delimiter the system would follow a link to its folder; without it the link
  // itself is described.
  const std::string N = NativePath(ExcludeTrailingPathDelimiter(FileName));
  struct stat St;
  if (FileName.empty() || !LStatOf(N, St))
    return -1;
  return AttrOf(ExtractFileName(N), St);
}

bool FileSetReadOnly(const std::string& FileName, bool ReadOnly)
{
  if (TFaultInjection::ShouldFail("FileSetAttr"))
    return false;
  const std::string N = NativePath(FileName);
  struct stat St;
  if (!StatOf(N, St))
    return false;
  // 07777 keeps the permission bits and drops the file type. Read-only turns 0664 into 0444;
  // undoing it gives write access back to the owner alone, 0644.
  const mode_t Mode = ReadOnly
                          ? (St.st_mode & 07777 & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH))
                          : ((St.st_mode & 07777) | S_IWUSR);
  return ::chmod(N.c_str(), Mode) == 0;
}

bool FileIsReadOnly(const std::string& FileName)
{
  const int A = FileGetAttr(FileName);
  // -1 has every bit set, so a missing file must be ruled out before the mask test.
  return A != -1 && (A & faReadOnly) != 0;
}

bool FileAge(const std::string& FileName, TDateTime& FileDateTime)
{
  struct stat St;
  if (FileName.empty() || !StatOf(NativePath(FileName), St) || S_ISDIR(St.st_mode))
    return false;
  FileDateTime = MTimeOf(St);
  return true;
}

bool FileSetDate(const std::string& FileName, TDateTime Age)
{
  const int64_t Secs = LocalDateTimeToUnix(Age);
  int H, M, S, Ms;
  DecodeTime(Age, H, M, S, Ms);
  struct timespec Times[2];
  Times[0].tv_sec = 0;
  // Leaves the access time as it is; only the last-write time is set.
  Times[0].tv_nsec = UTIME_OMIT;
  Times[1].tv_sec = static_cast<time_t>(Secs);
  // The milliseconds of the time of day become nanoseconds: 250 ms gives 250000000.
  Times[1].tv_nsec = static_cast<long>(Ms) * 1000000L;
  return ::utimensat(AT_FDCWD, NativePath(FileName).c_str(), Times, 0) == 0;
}

int64_t GetFileSize(const std::string& FileName)
{
  struct stat St;
  if (FileName.empty() || !StatOf(NativePath(FileName), St) || S_ISDIR(St.st_mode))
    return -1;
  return static_cast<int64_t>(St.st_size);
}

bool IsSameFile(const std::string& A, const std::string& B)
{
  const std::string Na = NativePath(A), Nb = NativePath(B);
  struct stat Sa, Sb;
  // Stat follows links, so a link and its target, or two hard links, are the same file.
  if (StatOf(Na, Sa) && StatOf(Nb, Sb))
    return Sa.st_dev == Sb.st_dev && Sa.st_ino == Sb.st_ino;
  char Ra[PATH_MAX], Rb[PATH_MAX];
  if (::realpath(Na.c_str(), Ra) && ::realpath(Nb.c_str(), Rb))
    return std::string(Ra) == Rb;
  return false;
}

bool IsSymLink(const std::string& FileName)
{
  struct stat St;
  return LStatOf(NativePath(ExcludeTrailingPathDelimiter(FileName)), St) && S_ISLNK(St.st_mode);
}

std::string GetCurrentDir()
{
  char Buf[PATH_MAX];
  return ::getcwd(Buf, sizeof Buf) ? std::string(Buf) : std::string();
}

bool SetCurrentDir(const std::string& Dir)
{
  return !Dir.empty() && ::chdir(NativePath(Dir).c_str()) == 0;
}

std::string ExpandFileName(const std::string& FileName)
{
  if (FileName.empty())
    return {};
  const std::string Drive = ExtractFileDrive(FileName);
  std::string Full;
  char Sep = '/';
  std::string Prefix;
  if (!Drive.empty())
  {
    Sep = PathDelim;
    Prefix = Drive + PathDelim;
    Full = FileName.substr(2);
  }
  else if (IsPathDelimiter(FileName[0]))
  {
    Prefix = "/";
    Full = FileName;
  }
  else
  {
    Prefix = "/";
    Full = GetCurrentDir() + "/" + FileName;
  }
  // The path is resolved as text: links are not followed and nothing has to exist. "." and doubled
  // delimiters vanish, and ".." drops the part before it but cannot climb above the root, so
  // "/a/../../b" gives "/b".
  std::vector<std::string> Parts;
  std::string Cur;
  auto Flush = [&]()
  {
    if (Cur.empty() || Cur == ".")
    {
    }
    else if (Cur == "..")
    {
      if (!Parts.empty())
        Parts.pop_back();
    }
    else
    {
      Parts.push_back(Cur);
    }
    Cur.clear();
  };
  for (char C : Full)
  {
    if (IsPathDelimiter(C))
      Flush();
    else
      Cur += C;
  }
  Flush();
  std::string R = Prefix;
  for (size_t I = 0; I < Parts.size(); ++I)
  {
    if (I > 0)
      R += Sep;
    R += Parts[I];
  }
  // A trailing delimiter is kept, except when no parts remain, as Prefix already ends with one.
  if (IsPathDelimiter(FileName.back()) && !Parts.empty())
    R += Sep;
  return R;
}

std::string GetTempDirectory()
{
  const char* T = std::getenv("TMPDIR");
  // A relative TMPDIR is ignored, since its meaning would change with the current folder.
  std::string D = (T && *T == '/') ? std::string(T) : std::string("/tmp");
  if (D.back() != '/')
    D += '/';
  return D;
}

std::string CreateUniqueTempDir(const std::string& Prefix)
{
  std::string Templ = GetTempDirectory() + Prefix + "XXXXXX";
  // mkdtemp writes the chosen name over the six X's, so it needs a writable buffer ending in a
  // zero byte.
  std::vector<char> Buf(Templ.begin(), Templ.end());
  Buf.push_back('\0');
  if (!::mkdtemp(Buf.data()))
    throw EInOutError("Cannot create a temporary folder in " + GetTempDirectory());
  return std::string(Buf.data());
}

bool DeleteTree(const std::string& Directory)
{
  if (Directory.empty())
    return false;
  const std::string N = NativePath(ExcludeTrailingPathDelimiter(Directory));
  // Refuses the root folder before anything is deleted.
  if (N == "/" || N.empty())
    return false;
  return DeleteTreeNative(N);
}

// ---- listings

std::vector<TSearchRec> ListDirectory(const std::string& Folder, const std::string& Mask,
                                      int AttrFilter)
{
  std::vector<TSearchRec> R;
  const std::string N =
      Folder.empty() ? std::string(".") : NativePath(ExcludeTrailingPathDelimiter(Folder));
  DIR* D = ::opendir(N.c_str());
  if (!D)
    return R;
  std::vector<std::string> Names;
  while (dirent* E = ::readdir(D))
    Names.push_back(E->d_name);
  ::closedir(D);
  auto Rank = [](const std::string& S) { return S == "." ? 0 : S == ".." ? 1 : 2; };
  std::sort(Names.begin(), Names.end(),
            [&](const std::string& A, const std::string& B)
            {
              if (Rank(A) != Rank(B))
                return Rank(A) < Rank(B);
              const int C = CompareText(A, B);
              // Names equal but for case fall back to byte order, so the listing does not depend
              // on the order the system returns.
              return C != 0 ? C < 0 : A < B;
            });
  // Only these four attributes can keep an entry out. A filter of 0 drops folders and hidden
  // names; faDirectory lets folders in, but hidden ones stay out. Read-only files and links need
  // no flag.
  const int Exclude = ~AttrFilter & (faHidden | faSysFile | faVolumeID | faDirectory);
  for (const std::string& Name : Names)
  {
    if (!MatchesMask(Name, Mask))
      continue;
    struct stat St;
    // An entry that vanished since the folder was read is left out.
    if (!LStatOf(N + "/" + Name, St))
      continue;
    TSearchRec Rec;
    Rec.Name = Name;
    Rec.Attr = AttrOf(Name, St);
    if (Name == "." || Name == "..")
      Rec.Attr &= ~faHidden;
    if ((Rec.Attr & Exclude) != 0)
      continue;
    Rec.Size = S_ISREG(St.st_mode) ? static_cast<int64_t>(St.st_size) : 0;
    Rec.TimeStamp = MTimeOf(St);
    R.push_back(std::move(Rec));
  }
  return R;
}

namespace
{

void CopyEntry(const TSearchRec& From, TSearchRec& To)
{
  // Copies the visible fields one by one, because assigning the whole record would overwrite the
  // search state that FindNext still needs.
  To.Name = From.Name;
  To.Attr = From.Attr;
  To.Size = From.Size;
  To.TimeStamp = From.TimeStamp;
}

} // namespace

int FindFirst(const std::string& Path, int Attr, TSearchRec& F)
{
  // Ends an earlier search in F, so after a failed start FindNext reports no more files.
  FindClose(F);
  const std::string Folder = ExtractFilePath(Path);
  std::string Mask = ExtractFileName(Path);
  if (Mask.empty())
    Mask = "*";
  if (!Folder.empty() && !DirectoryExists(Folder))
    return 3; // path not found
  auto List = std::make_shared<std::vector<TSearchRec>>(ListDirectory(Folder, Mask, Attr));
  if (List->empty())
    return 2; // file not found
  CopyEntry((*List)[0], F);
  F.FRemaining = List;
  // Entry 0 has just been handed out, so FindNext goes on with entry 1.
  F.FNext = 1;
  F.FAttrFilter = Attr;
  return 0;
}

int FindNext(TSearchRec& F)
{
  if (!F.FRemaining || F.FNext >= F.FRemaining->size())
    return 18; // no more files
  CopyEntry((*F.FRemaining)[F.FNext], F);
  ++F.FNext;
  return 0;
}

void FindClose(TSearchRec& F)
{
  F.FRemaining.reset();
  F.FNext = 0;
}

// ---- handles

THandle FileOpen(const std::string& FileName, uint32_t Mode)
{
  if (TFaultInjection::ShouldFail("FileOpen"))
    return INVALID_HANDLE_VALUE;
  const std::string N = NativePath(FileName);
  struct stat St;
  if (!StatOf(N, St) || S_ISDIR(St.st_mode))
    return INVALID_HANDLE_VALUE;
  const uint32_t Access = Mode & 3;
  const uint32_t Share = Mode & 0xF0;
  const bool Read = Access == fmOpenRead || Access == fmOpenReadWrite;
  const bool Write = Access == fmOpenWrite || Access == fmOpenReadWrite;
  if (Write && !WritableBits(St))
    return INVALID_HANDLE_VALUE;
  const bool DenyWrite =
      Share == fmShareDenyWrite || Share == fmShareExclusive || Share == fmShareDenyRead;
  const bool DenyAll = Share == fmShareExclusive || Share == fmShareDenyRead;
  // Held from the conflict check until the handle is recorded; otherwise two threads could both
  // pass the check and open the file in conflicting modes.
  std::lock_guard<std::mutex> G(HandleLock());
  if (ShareConflict(St.st_dev, St.st_ino, Write, DenyWrite, DenyAll))
    return INVALID_HANDLE_VALUE;
  const int Flags = (Read && Write) ? O_RDWR : Write ? O_WRONLY : O_RDONLY;
  const int Fd = ::open(N.c_str(), Flags | O_CLOEXEC);
  if (Fd < 0)
    return INVALID_HANDLE_VALUE;
  Handles()[Fd] = THandleInfo{St.st_dev, St.st_ino, Read, Write, DenyWrite, DenyAll};
  return Fd;
}

THandle FileCreate(const std::string& FileName)
{
  if (TFaultInjection::ShouldFail("FileCreate"))
    return INVALID_HANDLE_VALUE;
  const std::string N = NativePath(FileName);
  std::lock_guard<std::mutex> G(HandleLock());
  struct stat St;
  if (StatOf(N, St))
  {
    if (S_ISDIR(St.st_mode) || !WritableBits(St))
      return INVALID_HANDLE_VALUE;
    // checked before the file is emptied, so a file held deny-write stays intact
    if (ShareConflict(St.st_dev, St.st_ino, true, false, false))
      return INVALID_HANDLE_VALUE;
  }
  const int Fd = ::open(N.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (Fd < 0)
    return INVALID_HANDLE_VALUE;
  // A file just created had no inode before the open, so its identity is read from the descriptor.
  struct stat Now;
  ::fstat(Fd, &Now);
  // A created file denies nothing to others, so later opens conflict with it only through what
  // they deny themselves.
  Handles()[Fd] = THandleInfo{Now.st_dev, Now.st_ino, true, true, false, false};
  return Fd;
}

int FileRead(THandle Handle, void* Buffer, int Count)
{
  if (TFaultInjection::ShouldFail("FileRead"))
    return -1;
  {
    // The lock covers the lookup only, so a slow read does not hold up other files.
    std::lock_guard<std::mutex> G(HandleLock());
    auto It = Handles().find(Handle);
    if (It == Handles().end() || !It->second.CanRead)
      return -1;
  }
  if (Count <= 0)
    return 0;
  int Total = 0;
  char* P = static_cast<char*>(Buffer);
  // Keeps reading until Count bytes are in or the file ends, so a shorter positive result means
  // the end was reached. An error gives -1 even if some bytes had already arrived.
  while (Total < Count)
  {
    const ssize_t Got = ::read(Handle, P + Total, static_cast<size_t>(Count - Total));
    if (Got < 0 && errno == EINTR)
      continue;
    if (Got < 0)
      return -1;
    if (Got == 0)
      break;
    Total += static_cast<int>(Got);
  }
  return Total;
}

int FileWrite(THandle Handle, const void* Buffer, int Count)
{
  if (TFaultInjection::ShouldFail("FileWrite"))
    return -1;
  {
    std::lock_guard<std::mutex> G(HandleLock());
    auto It = Handles().find(Handle);
    if (It == Handles().end() || !It->second.CanWrite)
      return -1;
  }
  if (Count <= 0)
    return 0;
  int Total = 0;
  const char* P = static_cast<const char*>(Buffer);
  while (Total < Count)
  {
    const ssize_t W = ::write(Handle, P + Total, static_cast<size_t>(Count - Total));
    if (W < 0 && errno == EINTR)
      continue;
    // Part of the data may already be in the file when this reports failure.
    if (W <= 0)
      return -1;
    Total += static_cast<int>(W);
  }
  return Total;
}

int64_t FileSeek(THandle Handle, int64_t Offset, int Origin)
{
  {
    std::lock_guard<std::mutex> G(HandleLock());
    if (Handles().find(Handle) == Handles().end())
      return -1;
  }
  // 1 counts from the current position and 2 from the end; any other value counts from the start.
  const int Whence = Origin == 1 ? SEEK_CUR : Origin == 2 ? SEEK_END : SEEK_SET;
  const off_t R = ::lseek(Handle, static_cast<off_t>(Offset), Whence);
  return R < 0 ? -1 : static_cast<int64_t>(R);
}

void FileClose(THandle Handle)
{
  std::lock_guard<std::mutex> G(HandleLock());
  auto It = Handles().find(Handle);
  if (It == Handles().end())
    return; // not ours: never close a descriptor we did not open
  // Forgetting and closing both happen under the lock: a closed number may be given to the next
  // open, whose new entry must not be the one erased here.
  Handles().erase(It);
  ::close(Handle);
}
